// A data grid over a table of N records (default 100,000), opened and paged
// to the end in the order of a text tag, on two cursors: ours, a data set over
// a DBF with its NSX index (opened shared, deleted records hidden, soft seek
// on, as the program runs), and SQLite's, a cursor over a database file with
// an index on the same field (keyset moves: the next rows after the current
// key). Both feed the same grid, model and view, which reads the rows on the
// screen through the cursor and paints them, so the two sides differ only in
// the cursor. Each cursor shows a grid once before the timed ones (the first
// grid of a run pays for code run for the first time). Prints both times and
// our time as a ratio to SQLite's, and our open beside the target that it
// does not grow with the table. Run by hand:
//   build/bin/kit_grid_bench [records]
#include "figures.h"

#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table_orders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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
QString codeOf(int i) {
    return QString::number(i).rightJustified(6, QLatin1Char('0'));
}

struct Result {
    double openMs = 0;
    double pageMs = 0;
    double jumpMs = 0; // Ctrl+End then Ctrl+Home
    qint64 pages = 0;
    QString lastRow; // the cells of the last row, the same on both sides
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
        fail(t.setString("CODE", codeOf(i)), "code");
        fail(t.setString("NAME", nameOf(i)), "name");
        fail(t.setInteger("AMT", qint64(i) * 100), "amount");
    }
    TableOrders orders(t);
    fail(orders.createTags({TagDesc("CODE", "CODE"), TagDesc("NAME", "NAME")}), "tags");
    fail(t.close(), "close");
}

void sq(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The same records in a database file, with an index on the name.
void makeDatabase(const QString& path, int n) {
    sqlite3* db = nullptr;
    sq(sqlite3_open(path.toUtf8().constData(), &db), db);
    sq(sqlite3_exec(db, "CREATE TABLE t(code TEXT, name TEXT, amt INTEGER); BEGIN;", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* ins = nullptr;
    sq(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?)", -1, &ins, nullptr), db);
    for (int i = 1; i <= n; ++i) {
        const QByteArray code = codeOf(i).toUtf8();
        const QByteArray name = nameOf(i).toUtf8();
        sqlite3_bind_text(ins, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 3, qint64(i) * 100);
        sq(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sq(sqlite3_exec(db, "COMMIT; CREATE INDEX t_name ON t(name);", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// A read-only cursor over the SQLite table in the order of (name, rowid):
// every move is a keyset query from the current row.
class LiteCursor : public qb::kit::TxCursor {
  public:
    explicit LiteCursor(const QString& path) {
        sq(sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr), m_db);
        const char* cols = "SELECT rowid, code, name, amt FROM t ";
        prepare(m_top, std::string(cols) + "ORDER BY name, rowid LIMIT 1");
        prepare(m_bottom, std::string(cols) + "ORDER BY name DESC, rowid DESC LIMIT 1");
        prepare(m_next, std::string(cols) + "WHERE (name, rowid) > (?1, ?2) ORDER BY name, rowid LIMIT ?3");
        prepare(m_prev,
                std::string(cols) + "WHERE (name, rowid) < (?1, ?2) ORDER BY name DESC, rowid DESC LIMIT ?3");
        prepare(m_go, std::string(cols) + "WHERE rowid = ?1");
        prepare(m_seek, std::string(cols) + "WHERE name >= ?1 ORDER BY name, rowid LIMIT 1");
        prepare(m_count, "SELECT count(*) FROM t");
        prepare(m_before, "SELECT count(*) FROM t WHERE (name, rowid) <= (?1, ?2)");
        prepare(m_last, "SELECT max(rowid) FROM t");
    }
    ~LiteCursor() override {
        for (sqlite3_stmt* s : {m_top, m_bottom, m_next, m_prev, m_go, m_seek, m_count, m_before, m_last})
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    int tagCount() const override { return 2; }
    QString tagName(int order) const override {
        return order == 1 ? QStringLiteral("CODE") : order == 2 ? QStringLiteral("NAME") : QString();
    }
    int order() const override { return 2; }
    void setOrder(int) override {}

    void goTop() override { land(m_top); }
    void goBottom() override { land(m_bottom); }
    qint64 skip(qint64 n) override {
        m_bof = false;
        if (n == 0 || (m_eof && n > 0)) return 0;
        if (m_eof) { // from the end: the last row is one step back
            goBottom();
            return n == -1 ? -1 : -1 + skip(n + 1);
        }
        sqlite3_stmt* s = n > 0 ? m_next : m_prev;
        const qint64 want = n > 0 ? n : -n;
        // Copied: the rows read replace the key.
        sqlite3_bind_text(s, 1, m_key.constData(), int(m_key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, m_rowid);
        sqlite3_bind_int64(s, 3, want);
        qint64 moved = 0;
        bool any = false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            take(s);
            any = true;
            ++moved;
        }
        sqlite3_reset(s);
        if (moved < want) {
            if (n > 0) {
                m_eof = true;
                ++moved;
            } else {
                m_bof = true;
                if (!any) return 0;
            }
        }
        return n > 0 ? moved : -moved;
    }
    bool eof() const override { return m_eof; }
    bool bof() const override { return m_bof; }
    bool seek(const QString& key) override {
        const QByteArray k = key.toUtf8();
        sqlite3_bind_text(m_seek, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        land(m_seek);
        return !m_eof && m_name.startsWith(key);
    }

    qint64 recNo() const override { return m_eof ? recCount() + 1 : m_rowid; }
    bool go(qint64 recNo) override {
        sqlite3_bind_int64(m_go, 1, recNo);
        land(m_go);
        return !m_eof;
    }
    qint64 recCount() const override { return single(m_last); }
    qint64 count() override { return single(m_count); }
    qint64 countBound() override { return recCount(); }
    qint64 position() override {
        if (m_eof) return 0;
        sqlite3_bind_text(m_before, 1, m_key.constData(), int(m_key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_before, 2, m_rowid);
        return single(m_before);
    }

    void setQuery(const QString& expression) override {
        if (!expression.isEmpty()) throw qb::Error(QStringLiteral("no query on this cursor"));
        goTop();
    }
    QString query() const override { return {}; }
    bool hasField(const QString& name) const override {
        return name == QLatin1String("CODE") || name == QLatin1String("NAME") || name == QLatin1String("AMT");
    }
    QString field(const QString& name) const override {
        if (m_eof) return {};
        if (name == QLatin1String("CODE")) return m_code;
        if (name == QLatin1String("NAME")) return m_name;
        return QString::number(m_amt);
    }
    void setField(const QString&, const QString&) override { readOnly(); }
    bool deleted() const override { return false; }
    void appendBlank() override { readOnly(); }
    void lock() override { readOnly(); }
    void unlock() override {}
    void commit() override {}
    void remove() override { readOnly(); }

  private:
    [[noreturn]] static void readOnly() { throw qb::Error(QStringLiteral("read only")); }
    void prepare(sqlite3_stmt*& s, const std::string& sql) {
        sq(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr), m_db);
    }
    qint64 single(sqlite3_stmt* s) const {
        const qint64 v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        return v;
    }
    void take(sqlite3_stmt* s) {
        m_rowid = sqlite3_column_int64(s, 0);
        m_code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        m_key = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2));
        m_name = QString::fromUtf8(m_key);
        m_amt = sqlite3_column_int64(s, 3);
    }
    // The row a one-row query gives, or the end.
    void land(sqlite3_stmt* s) {
        m_bof = false;
        m_eof = sqlite3_step(s) != SQLITE_ROW;
        if (!m_eof) take(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (m_eof) m_bof = true;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt *m_top = nullptr, *m_bottom = nullptr, *m_next = nullptr, *m_prev = nullptr, *m_go = nullptr,
                 *m_seek = nullptr, *m_count = nullptr, *m_before = nullptr, *m_last = nullptr;
    bool m_eof = true, m_bof = true;
    qint64 m_rowid = 0, m_amt = 0;
    QByteArray m_key;
    QString m_code, m_name;
};

// The grid of both runs on `cursor`, shown and painted.
void openGrid(qb::kit::TxDBGrid& grid, qb::kit::TxCursor& cursor) {
    grid.setColumns(
        {{QStringLiteral("CODE"), QStringLiteral("코드"), 60},
         {QStringLiteral("NAME"), QStringLiteral("고객명"), 160},
         {QStringLiteral("AMT"), QStringLiteral("금액"), 90, 'R', QStringLiteral("###,###,###")}});
    grid.resize(420, 640);
    grid.setCursor(&cursor);
    grid.show();
    grid.viewport()->repaint();
}

// The first grid of a run that shows rows runs much code for the first time
// (its symbols bound, its pages loaded), whichever cursor it is on: each
// cursor shows one once, not timed, so that neither open pays for the other.
void warmGrid(qb::kit::TxCursor& cursor) {
    {
        qb::kit::TxDBGrid grid;
        openGrid(grid, cursor);
    }
    cursor.goTop();
}

// Opens a grid on the cursor (standing on its first record), jumps to the
// end and back, then pages down to the last row.
Result runGrid(qb::kit::TxCursor& cursor, int n, int& rowsPerPage) {
    Result r;
    QElapsedTimer t;
    t.start();
    qb::kit::TxDBGrid grid;
    openGrid(grid, cursor);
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
    if (cursor.recNo() < 1 || cursor.eof()) std::fprintf(stderr, "the cursor lost its current record\n");
    if (r.pages + 1 < n / std::max(1, rowsPerPage)) std::fprintf(stderr, "the grid stopped early\n");
    const QModelIndex last = grid.currentIndex();
    for (int c = 0; c < 3; ++c)
        r.lastRow += grid.model()->index(last.row(), c).data().toString() + QLatin1Char('|');
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (n < 1) {
        std::fprintf(stderr, "usage: kit_grid_bench [records]\n");
        return 2;
    }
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
    const QString dbPath = dir.path() + "/grid.db";
    makeDatabase(dbPath, n);
    int rowsPerPage = 0;
    Result ours, lite;
    try {
        // Each cursor is opened and put on its first record before the clock
        // runs: the table's own open is not the grid's.
        qb::tables::DataSet table(QStringLiteral("GRID.DBF"));
        table.setDatabaseName(dir.path());
        table.open();
        table.setOrder(2);
        table.goTop();
        LiteCursor cursor(dbPath);
        cursor.goTop();
        warmGrid(table);
        warmGrid(cursor);
        ours = runGrid(table, n, rowsPerPage);
        lite = runGrid(cursor, n, rowsPerPage);
    } catch (const qb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    if (ours.lastRow != lite.lastRow)
        std::fprintf(stderr, "the last rows differ: %s / %s\n", qPrintable(ours.lastRow), qPrintable(lite.lastRow));
    std::printf("records %d, rows on a screen %d, the same grid on both cursors\n", n, rowsPerPage);
    std::printf("open:          ours %8.2f ms   sqlite %8.2f ms   ratio %6.2f   (target: ours below 10 ms at any size)\n",
                ours.openMs, lite.openMs, ours.openMs / lite.openMs);
    std::printf("page to end:   ours %8.2f ms   sqlite %8.2f ms   ratio %6.2f   (%lld / %lld pages)\n", ours.pageMs,
                lite.pageMs, ours.pageMs / lite.pageMs, ours.pages, lite.pages);
    std::printf("end and back:  ours %8.2f ms   sqlite %8.2f ms   ratio %6.2f\n", ours.jumpMs, lite.jumpMs,
                ours.jumpMs / lite.jumpMs);
    std::printf("per page:      ours %8.3f ms   sqlite %8.3f ms\n", ours.pageMs / double(std::max<qint64>(1, ours.pages)),
                lite.pageMs / double(std::max<qint64>(1, lite.pages)));
    bench_figures::print("kit_grid_bench", n, "open", "a grid opened on the first record", {ours.openMs}, {lite.openMs});
    bench_figures::print("kit_grid_bench", n, "end", "Ctrl+End and Ctrl+Home", {ours.jumpMs}, {lite.jumpMs});
    bench_figures::print("kit_grid_bench", n, "page", "paged to the end, a page",
                         {ours.pageMs / double(std::max<qint64>(1, ours.pages))},
                         {lite.pageMs / double(std::max<qint64>(1, lite.pages))});
    return 0;
}
