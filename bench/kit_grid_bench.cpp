// Opening a data grid over a table of 100,000 records and paging it to the
// end, against SQLite doing the same work: count, first page, then every page
// to the end in index order (keyset paging), cells turned into text.
// The grid runs on a data set over a real DBF with its NSX index, opened
// shared with deleted records hidden and soft seek on, as the program runs.
// Prints both times and our time as a ratio to SQLite's. Run by hand:
//   build/bin/kit_grid_bench [records]
#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table_orders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

QString nameOf(int i) {
    return QStringLiteral("고객%1").arg((i * 7919) % 100003, 6, 10, QLatin1Char('0'));
}

struct Result {
    double jumpMs = 0; // Ctrl+End then Ctrl+Home
    double openMs = 0;
    double pageMs = 0;
    qint64 pages = 0;
};

void fail(const qb::xbase::Status& s, const char* what) {
    if (s) return;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(s.message()));
    std::exit(1);
}

// CODE C6, NAME C20, AMT N9 with the tags CODE and NAME, written exclusively.
void makeTable(const QString& dir, int n) {
    using namespace qb::xbase;
    fail(createTable(dir + "/GRID.DBF", {{"CODE", 'C', 6, 0}, {"NAME", 'C', 20, 0}, {"AMT", 'N', 9, 0}}),
         "create");
    Table t;
    fail(t.open(dir, "GRID.DBF", OpenMode::Exclusive), "open");
    fail(t.setSpeedMode(true), "speed mode");
    for (int i = 1; i <= n; ++i) {
        fail(t.appendBlank(), "append");
        fail(t.setString("CODE", QString::number(i).rightJustified(6, QLatin1Char('0'))), "code");
        fail(t.setString("NAME", nameOf(i)), "name");
        fail(t.setInteger("AMT", qint64(i) * 100), "amount");
    }
    TableOrders orders(t);
    fail(orders.createTags({TagDesc("CODE", "CODE"), TagDesc("NAME", "NAME")}), "tags");
    fail(t.close(), "close");
}

Result runGrid(const QString& dir, int n, int& rowsPerPage) {
    qb::tables::DataSet table(QStringLiteral("GRID.DBF"));
    table.setDatabaseName(dir);
    table.open();
    table.setOrder(2);
    table.goTop(); // the engine's own work (its index) is not the grid's

    Result r;
    QElapsedTimer t;
    t.start();
    qb::kit::TxDBGrid grid;
    grid.setColumns(
        {{QStringLiteral("CODE"), QStringLiteral("코드"), 60},
         {QStringLiteral("NAME"), QStringLiteral("고객명"), 160},
         {QStringLiteral("AMT"), QStringLiteral("금액"), 90, 'R', QStringLiteral("###,###,###")}});
    grid.resize(420, 640);
    grid.setCursor(&table);
    grid.show();
    grid.viewport()->repaint();
    r.openMs = double(t.nsecsElapsed()) / 1e6;
    rowsPerPage = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();

    t.restart();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    grid.viewport()->repaint();
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    grid.viewport()->repaint();
    r.jumpMs = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    while (grid.currentIndex().row() < n - 1) {
        QTest::keyClick(&grid, Qt::Key_PageDown);
        grid.viewport()->repaint();
        ++r.pages;
    }
    r.pageMs = double(t.nsecsElapsed()) / 1e6;
    if (table.recNo() < 1 || table.eof()) std::fprintf(stderr, "the table lost its current record\n");
    if (r.pages + 1 < n / std::max(1, rowsPerPage)) std::fprintf(stderr, "the grid stopped early\n");
    return r;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

Result runSqlite(int n, int rowsPerPage) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    check(sqlite3_exec(db, "CREATE TABLE t(code TEXT, name TEXT, amt INTEGER); BEGIN;", nullptr, nullptr,
                       nullptr),
          db);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?)", -1, &ins, nullptr);
    for (int i = 1; i <= n; ++i) {
        const QByteArray code = QString::number(i).rightJustified(6, QLatin1Char('0')).toUtf8();
        const QByteArray name = nameOf(i).toUtf8();
        sqlite3_bind_text(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 3, qint64(i) * 100);
        check(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "COMMIT; CREATE INDEX t_name ON t(name);", nullptr, nullptr, nullptr), db);

    Result r;
    QElapsedTimer t;
    t.start();
    QList<QStringList> screen;
    auto readPage = [&](sqlite3_stmt* s, QString& lastName, qint64& lastRow) {
        screen.clear();
        while (sqlite3_step(s) == SQLITE_ROW) {
            lastRow = sqlite3_column_int64(s, 0);
            lastName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            screen.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))),
                           lastName,
                           qb::kit::formatDisplay(QString::number(sqlite3_column_int64(s, 3)),
                                                  QStringLiteral("###,###,###"))});
        }
        sqlite3_reset(s);
        return screen.size();
    };
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &count, nullptr);
    sqlite3_step(count);
    const qint64 total = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_stmt* first = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, code, name, amt FROM t ORDER BY name, rowid LIMIT ?", -1, &first,
                       nullptr);
    sqlite3_bind_int(first, 1, rowsPerPage);
    QString lastName;
    qint64 lastRow = 0;
    readPage(first, lastName, lastRow);
    sqlite3_finalize(first);
    r.openMs = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    sqlite3_stmt* next = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid, code, name, amt FROM t WHERE name > ?1 OR (name = ?1 AND rowid > ?2) "
                       "ORDER BY name, rowid LIMIT ?3",
                       -1, &next, nullptr);
    qint64 seen = rowsPerPage;
    while (seen < total) {
        const QByteArray key = lastName.toUtf8();
        sqlite3_bind_text(next, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(next, 2, lastRow);
        sqlite3_bind_int(next, 3, rowsPerPage);
        const qsizetype got = readPage(next, lastName, lastRow);
        if (got == 0) break;
        seen += got;
        ++r.pages;
    }
    sqlite3_finalize(next);
    r.pageMs = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    {
        // Fonts and styles load with the first window of a run; not the grid's cost.
        qb::kit::TxDBGrid warm;
        warm.setColumns({{QStringLiteral("A"), QStringLiteral("가")}});
        warm.show();
        warm.viewport()->repaint();
    }
    qb::xbase::environment().hideDeleted = true;
    qb::xbase::environment().softSeek = true;
    QTemporaryDir dir;
    makeTable(dir.path(), n);
    int rowsPerPage = 0;
    Result grid;
    try {
        grid = runGrid(dir.path(), n, rowsPerPage);
    } catch (const qb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    const Result sql = runSqlite(n, rowsPerPage);
    std::printf("records %d, rows on a screen %d\n", n, rowsPerPage);
    std::printf("open:        grid %8.2f ms   sqlite %8.2f ms   ratio %6.2f\n", grid.openMs, sql.openMs,
                grid.openMs / sql.openMs);
    std::printf("page to end: grid %8.2f ms   sqlite %8.2f ms   ratio %6.2f   (%lld / %lld pages)\n",
                grid.pageMs, sql.pageMs, grid.pageMs / sql.pageMs, grid.pages, sql.pages);
    std::printf("jump to the last row and back: grid %.2f ms\n", grid.jumpMs);
    std::printf("per page:    grid %8.3f ms\n", grid.pageMs / double(std::max<qint64>(1, grid.pages)));
    return 0;
}
