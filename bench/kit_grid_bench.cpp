// A data grid over a table of N records (default 100,000) in the order of a
// text tag, opened, jumped to its end and back and paged down through its
// first 100,000 rows, on two cursors: ours, a data set over a DBF with its
// NSX index (opened shared, deleted records hidden, soft seek on, as the
// program runs), and SQLite's, a cursor over a database file with an index on
// the same field (keyset moves: the next rows after the current key). Both
// feed the same grid, model and view, which reads the rows on the screen
// through the cursor and paints them after every key, so the two sides differ
// only in the cursor. Each side runs in a process of its own, and which goes
// first alternates from round to round: what Qt pays the first time in a
// process (a view handed 1,000,000 rows takes fresh memory for its heading)
// each side pays alike. Each shows a grid once before the timed one (the
// first grid of a process pays for code run for the first time). Prints both
// times and our time as a ratio to SQLite's, and our open beside the target
// that it does not grow with the table; fails (exit 1) when the two sides
// show other rows. --data=DIR makes the files once in DIR and uses them again
// in later runs of the same size. Run by hand:
//   build/bin/kit_grid_bench [records] [rounds] [--data=DIR]
#include "args.h"
#include "figures.h"

#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/tables/DataSet.h"
#include "platform/xbase/create.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table_orders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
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
    QString lastRow; // the cells of the last row and of the row paged to, the same on both sides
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
    sq(sqlite3_exec(db, "CREATE TABLE t(code TEXT, name TEXT, amt INTEGER); BEGIN;", nullptr, nullptr,
                    nullptr),
       db);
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
        m_key =
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2));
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

// Counts the paints of a grid's rows: the run checks that every page it
// times was painted, not only laid out.
class PaintCount : public QObject {
  public:
    qint64 paints = 0;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, e);
    }
};

// The grid of both sides on `cursor`, shown and painted: a window that was
// only shown is not exposed until its events are handled, and until then it
// paints nothing.
void openGrid(qb::kit::TxDBGrid& grid, qb::kit::TxCursor& cursor, PaintCount* count = nullptr) {
    grid.setColumns(
        {{QStringLiteral("CODE"), QStringLiteral("코드"), 60},
         {QStringLiteral("NAME"), QStringLiteral("고객명"), 160},
         {QStringLiteral("AMT"), QStringLiteral("금액"), 90, 'R', QStringLiteral("###,###,###")}});
    grid.resize(420, 640);
    if (count) grid.viewport()->installEventFilter(count);
    grid.setCursor(&cursor);
    grid.show();
    QCoreApplication::processEvents();
    grid.viewport()->repaint();
}

// The first grid of a process that shows rows runs much code for the first
// time (its symbols bound, its pages loaded): the side shows one once, not
// timed.
void warmGrid(qb::kit::TxCursor& cursor) {
    {
        qb::kit::TxDBGrid grid;
        openGrid(grid, cursor);
    }
    cursor.goTop();
}

// The rows paged through from the top at most: a page of a large table
// costs what a page of its first rows costs, and painting every page of
// 1,000,000 rows takes minutes on each side.
constexpr int kPagedRows = 100000;

// The cells of the grid's current row.
QString currentRow(const qb::kit::TxDBGrid& grid) {
    QString cells;
    const QModelIndex at = grid.currentIndex();
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        cells += grid.model()->index(at.row(), c).data().toString() + QLatin1Char('|');
    return cells;
}

// Opens a grid on the cursor (standing on its first record), jumps to the
// end and back, then pages down through the first rows, painting after each
// key.
Result runGrid(qb::kit::TxCursor& cursor, int n, int& rowsPerPage) {
    Result r;
    PaintCount painted;
    QElapsedTimer t;
    t.start();
    qb::kit::TxDBGrid grid;
    openGrid(grid, cursor, &painted);
    r.openMs = double(t.nsecsElapsed()) / 1e6;
    rowsPerPage = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();

    t.restart();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    grid.viewport()->repaint();
    r.jumpMs = double(t.nsecsElapsed()) / 1e6;
    if (grid.currentIndex().row() != n - 1) {
        std::fprintf(stderr, "Ctrl+End went to row %d of %d\n", grid.currentIndex().row() + 1, n);
        std::exit(1);
    }
    r.lastRow = currentRow(grid);
    t.restart();
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    grid.viewport()->repaint();
    r.jumpMs += double(t.nsecsElapsed()) / 1e6;

    const int paged = std::min(n, kPagedRows);
    const qint64 before = painted.paints;
    t.restart();
    while (grid.currentIndex().row() < paged - 1) {
        QTest::keyClick(&grid, Qt::Key_PageDown);
        grid.viewport()->repaint();
        ++r.pages;
    }
    r.pageMs = double(t.nsecsElapsed()) / 1e6;
    if (painted.paints - before < r.pages) {
        std::fprintf(stderr, "the grid painted %lld of %lld pages\n", painted.paints - before, r.pages);
        std::exit(1);
    }
    if (cursor.recNo() < 1 || cursor.eof()) std::fprintf(stderr, "the cursor lost its current record\n");
    if (r.pages + 1 < paged / std::max(1, rowsPerPage)) std::fprintf(stderr, "the grid stopped early\n");
    r.lastRow += currentRow(grid);
    return r;
}

// One side in a process of its own: "kit_grid_bench N --side=ours|sqlite
// --in=DIR" prints its result as "result OPEN END PAGE PAGES ROWS" and the
// cells of the last row as "last CELLS".
int runSide(const QString& side, const QString& dir, int n) {
    qb::xbase::environment().hideDeleted = true;
    qb::xbase::environment().softSeek = true;
    {
        // Fonts and styles load with the first window of a process; not the grid's cost.
        qb::kit::TxDBGrid warm;
        warm.setColumns({{QStringLiteral("A"), QStringLiteral("가")}});
        warm.show();
        QCoreApplication::processEvents();
        warm.viewport()->repaint();
    }
    int rowsPerPage = 0;
    Result r;
    try {
        // The cursor is opened and put on its first record before the clock
        // runs: the table's own open is not the grid's.
        if (side == QLatin1String("ours")) {
            bench_figures::readThrough({dir + "/GRID.DBF", dir + "/GRID.NSX"});
            qb::tables::DataSet table(QStringLiteral("GRID.DBF"));
            table.setDatabaseName(dir);
            table.open();
            table.setOrder(2);
            table.goTop();
            warmGrid(table);
            r = runGrid(table, n, rowsPerPage);
        } else {
            bench_figures::readThrough({dir + "/grid.db"});
            LiteCursor cursor(dir + "/grid.db");
            cursor.goTop();
            warmGrid(cursor);
            r = runGrid(cursor, n, rowsPerPage);
        }
    } catch (const qb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    std::printf("result %.4f %.4f %.4f %lld %d\nlast %s\n", r.openMs, r.jumpMs, r.pageMs, r.pages,
                rowsPerPage, r.lastRow.toUtf8().constData());
    return 0;
}

// Runs one side in a process of its own.
Result sideInProcess(const char* side, const QString& dir, int n, int& rowsPerPage) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QString::number(n), QStringLiteral("--side=") + side, QStringLiteral("--in=") + dir});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the %s side failed\n", side);
        std::exit(1);
    }
    Result r;
    bool given = false;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("last ")) r.lastRow = QString::fromUtf8(line.mid(5));
        if (!line.startsWith("result ")) continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 6) break;
        r.openMs = f[1].toDouble();
        r.jumpMs = f[2].toDouble();
        r.pageMs = f[3].toDouble();
        r.pages = f[4].toLongLong();
        rowsPerPage = f[5].toInt();
        given = true;
    }
    if (!given) {
        std::fprintf(stderr, "the %s side gave no result\n", side);
        std::exit(1);
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    // --side and --in are the runs of one side, in a process of its own.
    bench_args::check(argc, argv,
                      {"usage: kit_grid_bench [records] [rounds] [--data=DIR]",
                       {{"--data", bench_args::Value::Joined},
                        {"--side", bench_args::Value::Joined},
                        {"--in", bench_args::Value::Joined}},
                       "nn"});
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The programs' own application: both sides run with the memory settings the programs have.
    qb::kit::KitApplication app(argc, argv);
    int n = 100000, rounds = 3, pos = 0;
    QString side, in, data;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--data=")))
            data = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--side=")))
            side = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--in=")))
            in = arg.mid(5);
        else if (pos++ == 0)
            n = arg.toInt();
        else
            rounds = arg.toInt();
    }
    if (n < 1 || rounds < 1 || (!side.isEmpty() && (in.isEmpty() || (side != "ours" && side != "sqlite")))) {
        std::fprintf(stderr, "usage: kit_grid_bench [records] [rounds] [--data=DIR]\n");
        return 2;
    }
    if (!side.isEmpty()) return runSide(side, in, n);

    // The table and the database, made in a scratch folder, or once in DIR
    // for the later runs of the same size.
    QTemporaryDir scratch;
    const QString dir = data.isEmpty() ? scratch.path() : data + "/grid-" + QString::number(n);
    const QString made = dir + "/made";
    if (!QFile::exists(made)) {
        QDir().mkpath(dir);
        QFile::remove(dir + "/grid.db");
        makeTable(dir, n);
        makeDatabase(dir + "/grid.db", n);
        QFile mark(made);
        if (!mark.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(made));
            return 1;
        }
    }
    int rowsPerPage = 0;
    std::vector<double> open[2], jump[2], page[2];
    std::printf("records %d, the same grid on both cursors, each side in a process of its own\n", n);
    std::printf("round  side     open ms    end and back ms   page ms\n");
    for (int round = 0; round < rounds; ++round) {
        // Which side goes first alternates: neither finds the machine as the other left it every time.
        const bool oursFirst = round % 2 == 0;
        Result ours, lite;
        if (oursFirst) ours = sideInProcess("ours", dir, n, rowsPerPage);
        lite = sideInProcess("sqlite", dir, n, rowsPerPage);
        if (!oursFirst) ours = sideInProcess("ours", dir, n, rowsPerPage);
        if (ours.lastRow != lite.lastRow || ours.pages != lite.pages) {
            std::fprintf(stderr, "the sides differ: rows %s / %s, pages %lld / %lld\n",
                         qPrintable(ours.lastRow), qPrintable(lite.lastRow), ours.pages, lite.pages);
            return 1;
        }
        const Result* sides[2] = {&ours, &lite};
        for (int s = 0; s < 2; ++s) {
            const Result& r = *sides[s];
            open[s].push_back(r.openMs);
            jump[s].push_back(r.jumpMs);
            page[s].push_back(r.pageMs / double(std::max<qint64>(1, r.pages)));
            std::printf("%5d  %-6s %9.2f %17.2f %9.3f\n", round + 1, s == 0 ? "ours" : "sqlite", r.openMs,
                        r.jumpMs, page[s].back());
        }
        std::printf("       ratio  %7.2f %17.2f %9.2f\n", ours.openMs / lite.openMs,
                    ours.jumpMs / lite.jumpMs, page[0].back() / page[1].back());
        std::fflush(stdout);
    }
    std::printf("rows on a screen %d; target of the open: ours below 10 ms at any size\n", rowsPerPage);
    bench_figures::print("kit_grid_bench", n, "open", "a grid opened on the first record", open[0], open[1]);
    bench_figures::print("kit_grid_bench", n, "end", "Ctrl+End and Ctrl+Home", jump[0], jump[1]);
    bench_figures::print("kit_grid_bench", n, "page", "paged through the first rows, a page", page[0], page[1]);
    return 0;
}
