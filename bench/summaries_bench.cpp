// The delivery and order summaries on a data folder of N orders (100 a day)
// with two deliveries each and the customers of the QBM workload, beside
// SQLite doing the same work on the same rows (indexes on the same fields), in
// the same run. Each line prints both medians and our time as a ratio to
// SQLite's (below 1: faster than SQLite).
//
//   summaries_bench [N] [REPEATS] [--keep-dir=DIR | --data=DIR] [--only=list-d,history,...]
//
// --data=DIR: each folder and its SQLite database are made in DIR at the
// first run and used again by later runs of the same size.
//
// count-d   a month of deliveries counted (sent, cancelled, planned)    program: CountDeliveries
// count-o   a month of orders counted by state line                     program: CountOrders
// list-d    the month total of the sent deliveries listed (1,000 rows)  program: LoadDeliveryRows
// list-o    the month total of one state listed                         program: LoadOrderRows
// history   one customer's orders (the newest 100), the order table    program: LoadGuestOrderRows
//           opened for it and closed again as the window does; SQLite
//           opens its database read-only for it and closes it again
// history-o the same on a table (and a database) kept open
// scan-d    every delivery read in record order (the raw scan)
// scan-o    every order read in record order
//
// Before each operation both sides' files are read through once (not
// timed): a table made minutes before would otherwise come partly from the
// disk at the first run, for one side more than the other.
//
// Both sides make each list's rows as the program shows them (numbers
// grouped and aligned, date and time and the two address lines joined), and
// a list's check covers the text of every cell: the lists must come out the
// same, cell for cell.
//
// Targets: the month's counts and lists below SQLite's time at both sizes
// (N/10 and N orders); a month's count stays flat when the table grows tenfold at the same
// orders a day (the counts also run on a folder of N/10 orders: "flat" is the
// ratio of the two); the filtered loads stay within twice the raw scan of
// their table ("/scan"); a customer's history, which also runs on both
// folders, stays below SQLite's time at both sizes (10 and 100 orders a
// customer at N = 1,000,000).

#include "qbm_workload.h"

#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/summaries/OrderSummary.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <map>

using namespace qbm;
using namespace qb::orders;

namespace {

constexpr int kOrdersPerDay = 100;
constexpr int kCustomers = 10000;
const QDate kFirstDay(2015, 1, 1);
// The month the counts and lists run on: inside both folders.
const QString kMonth = QStringLiteral("2015.03");
// The customers whose histories are read, one after another, in each timed
// run of the history (one call alone is too short to time).
constexpr int kHistoryGuests = 100;
QString historyGuest(int i) {
    return QString::number(1 + (4241 + 97 * i) % kCustomers).rightJustified(10, u' ');
}

// ---- the rows, the same on both sides -----------------------------------------------------

struct OrderRow {
    std::string key, state, date, time, guest, goods;
    std::int64_t bundles, sales, freight;
};
struct DeliveryRow {
    std::string key, order, state, name, guest, address, goods, kind, waybill, sent, planned;
    std::int64_t bundles, sales, freight;
};

const char* const kStates[] = {"접수", "입금", "후불", "완결", "미결", "취소", "보류"};

std::string cp(const QString& s) {
    return qb::cp949::encode(s).toStdString();
}
std::string cp(const char* utf8) {
    return cp(QString::fromUtf8(utf8));
}

std::string date(std::int64_t dayNo) {
    return kFirstDay.addDays(dayNo).toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

OrderRow orderRow(std::int64_t n) {
    const std::int64_t day = (n - 1) / kOrdersPerDay;
    OrderRow o;
    o.key = date(day).substr(2, 2) + date(day).substr(5, 2) + date(day).substr(8, 2) + "-" + Z(9, n);
    o.state = cp(kStates[(7919 * n) % 7]);
    o.date = date(day);
    o.time = Z(2, 9 + n % 9) + ":" + Z(2, n % 60);
    o.guest = std::string(10 - D(1 + (7919 * n) % kCustomers).size(), ' ') + D(1 + (7919 * n) % kCustomers);
    o.goods = cp(QStringLiteral("곶감(%1)").arg(1 + n % 3));
    o.bundles = 1 + n % 3;
    o.sales = 10000 * o.bundles;
    o.freight = (n % 4) * 2500;
    return o;
}

// Delivery k (0 or 1) of order n.
DeliveryRow deliveryRow(std::int64_t n, int k) {
    const OrderRow o = orderRow(n);
    const std::int64_t day = (n - 1) / kOrdersPerDay;
    const std::int64_t m = 2 * n + k;
    DeliveryRow d;
    d.key = o.key.substr(0, 7) + Z(9, m);
    d.order = o.key;
    const int s = int((104729 * m) % 10);
    d.state = cp(s < 7 ? "완료" : s < 9 ? "접수" : "취소");
    d.name = cp(QStringLiteral("받는분%1").arg(m % 1000));
    d.guest = o.guest;
    d.address = W(m) + " " + D(1 + m % 999);
    d.goods = o.goods;
    d.kind = cp("선불");
    d.bundles = 1 + k;
    d.sales = 5000 * (1 + k);
    d.freight = 2500;
    d.planned = date(day + 1 + m % 2);
    if (s < 7) {
        d.waybill = "6000" + Z(8, m);
        d.sent = date(day + m % 3);
    }
    return d;
}

// ---- our side: the data folder -----------------------------------------------------------

void put(qb::xbase::Table& t, const char* field, const std::string& v) {
    check(t.setBytes(QByteArrayView(field), QByteArrayView(v.data(), qsizetype(v.size()))), field);
}

// The three tables of the catalogue, filled exclusively; their indexes are
// built by the open routines at the first open.
void makeFolder(const QString& dir, std::int64_t orders) {
    using namespace qb::xbase;
    for (auto name : {u"QBM", u"QBH", u"QBD"}) {
        const qb::tables::TableDef& def = qb::tables::table(name);
        QFile::remove(dir + "/" + def.fileName());
        QFile::remove(dir + "/" + def.indexFileName());
        qb::tables::createTableFile(def, dir + "/" + def.fileName());
    }
    Table qbm, qbh, qbd;
    check(qbm.open(dir, "QBM.DBF", OpenMode::Exclusive), "open QBM");
    for (std::int64_t i = 1; i <= kCustomers; ++i) {
        const Rec r = makeRecord(i);
        check(qbm.appendBlank(), "append");
        for (int f : {0, 2, 8, 9, 10, 11, 12})
            put(qbm, kFields[f].name, r.v[f]);
    }
    check(qbh.open(dir, "QBH.DBF", OpenMode::Exclusive), "open QBH");
    check(qbd.open(dir, "QBD.DBF", OpenMode::Exclusive), "open QBD");
    char num[16];
    const auto number = [&](Table& t, const char* field, std::int64_t v, int width) {
        std::snprintf(num, sizeof num, "%*lld", width, static_cast<long long>(v));
        put(t, field, num);
    };
    for (std::int64_t n = 1; n <= orders; ++n) {
        const OrderRow o = orderRow(n);
        check(qbh.appendBlank(), "append");
        put(qbh, "QBH01", o.key);
        put(qbh, "QBH02", o.state);
        put(qbh, "QBH03", o.date);
        put(qbh, "QBH04", o.time);
        put(qbh, "QBH05", o.guest);
        put(qbh, "QBH31", o.goods);
        number(qbh, "QBH32", o.bundles, 3);
        number(qbh, "QBH33", o.sales, 9);
        number(qbh, "QBH34", o.freight, 7);
        for (int k = 0; k < 2; ++k) {
            const DeliveryRow d = deliveryRow(n, k);
            check(qbd.appendBlank(), "append");
            put(qbd, "QBD77", d.key);
            put(qbd, "QBD01", d.order);
            put(qbd, "QBD02", d.state);
            put(qbd, "QBD03", d.name);
            put(qbd, "QBD05", d.guest);
            put(qbd, "QBD22", d.address);
            put(qbd, "QBD31", d.goods);
            put(qbd, "QBD35", d.kind);
            put(qbd, "QBD37", d.waybill);
            put(qbd, "QBD38", d.sent);
            put(qbd, "QBD42", d.planned);
            number(qbd, "QBD32", d.bundles, 3);
            number(qbd, "QBD33", d.sales, 9);
            number(qbd, "QBD34", d.freight, 6);
        }
    }
    for (Table* t : {&qbm, &qbh, &qbd})
        check(t->close(), "close");
    // The first open builds the production index of each.
    for (auto open : {OpenQBM, OpenQBH, OpenQBD}) {
        qb::tables::DataSet ds;
        open(dir, ds, false, false);
    }
}

// Every record in record order through the engine, its key field looked at.
double rawScan(const QString& dir, const char* file, std::int64_t& check) {
    const auto t0 = Clock::now();
    qb::xbase::Table t;
    qbm::check(t.open(dir, file, qb::xbase::OpenMode::Shared), "open");
    check = 0;
    for (qbm::check(t.goTop(), "top"); !t.eof(); qbm::check(t.skip(1), "skip"))
        if (!t.deleted() && t.fieldView(0).size() > 0) ++check;
    qbm::check(t.close(), "close");
    return ms(Clock::now() - t0);
}

std::int64_t figures(const DeliveryMonthCount& c) {
    std::int64_t sum = 0;
    for (const auto& cell : c.Cells)
        for (const SummaryCell& g : cell)
            sum += g.Amount + g.Count;
    return sum;
}
std::int64_t figures(const OrderMonthCount& c) {
    std::int64_t sum = 0;
    for (const auto& cell : c.Cells)
        for (const SummaryCell& g : cell)
            sum += g.Amount + g.Count;
    return sum;
}
// The rows' count and sums, and their text: both sides must show the same
// rows, cell for cell (worked out after the clock stops).
std::int64_t listCheck(const SummaryList& l) {
    std::uint64_t text = 14695981039346656037ull;
    for (const QStringList& row : l.Rows)
        for (const QString& cell : row) {
            for (const QChar c : cell)
                text = (text ^ c.unicode()) * 1099511628211ull;
            text = (text ^ 0xFFFFu) * 1099511628211ull;
        }
    return std::int64_t(l.Rows.size()) * 1000000 + l.Sales + l.Freight + l.Bundles + l.LeftOut +
           std::int64_t(text % 1000003u) * 1000000007;
}

// ---- the SQLite side ------------------------------------------------------------------------

void liteFolder(sqlite3* db, std::int64_t orders) {
    sq(sqlite3_exec(db,
                    "DROP TABLE IF EXISTS qbm; DROP TABLE IF EXISTS qbh; DROP TABLE IF EXISTS qbd;"
                    "CREATE TABLE qbm(qbm01 TEXT, qbm03 TEXT, qbm22 TEXT, qbm23 TEXT, qbm24 TEXT, qbm25 TEXT, "
                    "qbm26 TEXT);"
                    "CREATE TABLE qbh(qbh01 TEXT, qbh02 TEXT, qbh03 TEXT, qbh04 TEXT, qbh05 TEXT, qbh06 TEXT, "
                    "qbh31 TEXT, qbh32 INTEGER, qbh33 INTEGER, qbh34 INTEGER, qbh41 TEXT, qbh43 TEXT);"
                    "CREATE TABLE qbd(qbd01 TEXT, qbd02 TEXT, qbd03 TEXT, qbd05 TEXT, qbd22 TEXT, qbd23 TEXT, "
                    "qbd24 TEXT, qbd25 TEXT, qbd31 TEXT, qbd32 INTEGER, qbd33 INTEGER, qbd34 INTEGER, qbd35 TEXT, "
                    "qbd36 TEXT, qbd37 TEXT, qbd38 TEXT, qbd41 TEXT, qbd42 TEXT, qbd77 TEXT);",
                    nullptr, nullptr, nullptr),
       db, "create");
    sq(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* m = nullptr;
    sqlite3_stmt* h = nullptr;
    sqlite3_stmt* d = nullptr;
    sq(sqlite3_prepare_v2(db, "INSERT INTO qbm VALUES(?,?,?,?,?,?,?)", -1, &m, nullptr), db, "prepare");
    sq(sqlite3_prepare_v2(db, "INSERT INTO qbh VALUES(?,?,?,?,?,'',?,?,?,?,'','')", -1, &h, nullptr), db, "prepare");
    sq(sqlite3_prepare_v2(db, "INSERT INTO qbd VALUES(?,?,?,?,?,'','','',?,?,?,?,?,'',?,?,'',?,?)", -1, &d, nullptr),
       db, "prepare");
    const auto text = [](sqlite3_stmt* st, int i, const std::string& v) {
        sqlite3_bind_text(st, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    };
    for (std::int64_t i = 1; i <= kCustomers; ++i) {
        const Rec r = makeRecord(i);
        int col = 1;
        for (int f : {0, 2, 8, 9, 10, 11, 12})
            text(m, col++, r.v[f]);
        sq(sqlite3_step(m), db, "insert");
        sqlite3_reset(m);
    }
    for (std::int64_t n = 1; n <= orders; ++n) {
        const OrderRow o = orderRow(n);
        text(h, 1, o.key);
        text(h, 2, o.state);
        text(h, 3, o.date);
        text(h, 4, o.time);
        text(h, 5, o.guest);
        text(h, 6, o.goods);
        sqlite3_bind_int64(h, 7, o.bundles);
        sqlite3_bind_int64(h, 8, o.sales);
        sqlite3_bind_int64(h, 9, o.freight);
        sq(sqlite3_step(h), db, "insert");
        sqlite3_reset(h);
        for (int k = 0; k < 2; ++k) {
            const DeliveryRow r = deliveryRow(n, k);
            text(d, 1, r.order);
            text(d, 2, r.state);
            text(d, 3, r.name);
            text(d, 4, r.guest);
            text(d, 5, r.address);
            text(d, 6, r.goods);
            sqlite3_bind_int64(d, 7, r.bundles);
            sqlite3_bind_int64(d, 8, r.sales);
            sqlite3_bind_int64(d, 9, r.freight);
            text(d, 10, r.kind);
            text(d, 11, r.waybill);
            text(d, 12, r.sent);
            text(d, 13, r.planned);
            text(d, 14, r.key);
            sq(sqlite3_step(d), db, "insert");
            sqlite3_reset(d);
        }
    }
    for (sqlite3_stmt* st : {m, h, d})
        sqlite3_finalize(st);
    sq(sqlite3_exec(db,
                    "COMMIT; CREATE INDEX qbm01 ON qbm(qbm01); CREATE INDEX qbh01 ON qbh(qbh01);"
                    "CREATE INDEX qbh03 ON qbh(qbh03); CREATE INDEX qbh05 ON qbh(qbh05, qbh03);"
                    "CREATE INDEX qbd01 ON qbd(qbd01); CREATE INDEX qbd38 ON qbd(qbd38);"
                    "CREATE INDEX qbd42 ON qbd(qbd42); ANALYZE;",
                    nullptr, nullptr, nullptr),
       db, "index");
}

QString col(sqlite3_stmt* st, int i) {
    return qb::cp949::decode(
        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
}

// A text column as the lists show a field: without the blanks after it.
QString trimmed(sqlite3_stmt* st, int i) {
    return xTrimRight(col(st, i));
}
// A number right-aligned in `width` places, as the lists show counts.
QString number(qint64 n, int width) {
    return xPadLeft(QString::number(n), width);
}
QString amount(sqlite3_stmt* st, int i, const char16_t* mask) {
    return summaryAmount(sqlite3_column_int64(st, i), QString::fromUtf16(mask));
}

struct Lite {
    std::string path;
    sqlite3* db = nullptr;

    template <typename F> void rows(const char* sql, const std::function<void(sqlite3_stmt*)>& bind, F each) {
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, "prepare");
        bind(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            if (!each(st)) break;
        sqlite3_finalize(st);
    }
    static std::function<void(sqlite3_stmt*)> texts(std::initializer_list<QString> values) {
        QList<QByteArray> v;
        for (const QString& s : values)
            v << qb::cp949::encode(s);
        return [v](sqlite3_stmt* st) {
            for (int i = 0; i < v.size(); ++i)
                sqlite3_bind_text(st, i + 1, v[i].constData(), int(v[i].size()), SQLITE_TRANSIENT);
        };
    }

    // The month's cells as CountDeliveries makes them.
    double countDeliveries(std::int64_t& check) {
        const auto t0 = Clock::now();
        DeliveryMonthCount out{SummaryMonth(kMonth)};
        const SummaryMonth& m = out.Month;
        const auto add = [&](sqlite3_stmt* st, DeliveryGroup g) {
            const int cell = m.cellOf(col(st, 0));
            if (cell == 0) return true;
            const std::int64_t amount = sqlite3_column_int64(st, 1) + sqlite3_column_int64(st, 2);
            out.Cells[size_t(cell - 1)][g].add(amount, 1);
            if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][g].add(amount, 1);
            return true;
        };
        const auto range = texts({m.day(1).Date, m.day(kMonthDays).Date});
        rows("SELECT qbd38, qbd33, qbd34 FROM qbd WHERE qbd38 BETWEEN ? AND ? ORDER BY qbd38", range,
             [&](sqlite3_stmt* st) { return add(st, Sent); });
        const QString cancelled = QStringLiteral("취소"), done = QStringLiteral("완료");
        rows("SELECT qbd42, qbd33, qbd34, qbd02 FROM qbd WHERE qbd42 BETWEEN ? AND ? ORDER BY qbd42", range,
             [&](sqlite3_stmt* st) {
                 const QString s = col(st, 3);
                 return s == cancelled ? add(st, Cancelled) : s == done ? true : add(st, Planned);
             });
        check = figures(out);
        return ms(Clock::now() - t0);
    }

    double countOrders(std::int64_t& check) {
        const auto t0 = Clock::now();
        OrderMonthCount out{SummaryMonth(kMonth)};
        const SummaryMonth& m = out.Month;
        rows("SELECT qbh03, qbh02, qbh33, qbh34 FROM qbh WHERE qbh03 BETWEEN ? AND ? ORDER BY qbh03",
             texts({m.day(1).Date, m.day(kMonthDays).Date}), [&](sqlite3_stmt* st) {
                 const int cell = m.cellOf(col(st, 0));
                 if (cell == 0) return true;
                 const size_t line = size_t(orderLineOf(col(st, 1)));
                 const std::int64_t amount = sqlite3_column_int64(st, 2) + sqlite3_column_int64(st, 3);
                 out.Cells[size_t(cell - 1)][line].add(amount, 1);
                 if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][line].add(amount, 1);
                 return true;
             });
        check = figures(out);
        return ms(Clock::now() - t0);
    }

    // The rows of a list as the program shows them, each made by `row` from
    // a result row; `bundles`, `sales` and `freight` are the columns summed.
    // The list comes back for its check, worked out after the clock stops.
    double list(const char* sql, const std::function<void(sqlite3_stmt*)>& bind,
                const std::function<QStringList(sqlite3_stmt*, qsizetype)>& row, int bundles, int sales, int freight,
                SummaryList& list) {
        const auto t0 = Clock::now();
        list = SummaryList();
        rows(sql, bind, [&](sqlite3_stmt* st) {
            list.Rows << row(st, list.Rows.size() + 1);
            list.Bundles += sqlite3_column_int64(st, bundles);
            list.Sales += sqlite3_column_int64(st, sales);
            list.Freight += sqlite3_column_int64(st, freight);
            return true;
        });
        return ms(Clock::now() - t0);
    }

    // The sent deliveries of the month with their orders, in order-number order, 1,000 at most.
    double listDeliveries(SummaryList& out) {
        const SummaryMonth m(kMonth);
        return list("SELECT qbd37, qbd38, qbh03, qbh04, qbh02, qbd31, qbd32, qbd33, qbd35, qbd34, qbd03, qbd22, "
                    "qbd23, qbd24, qbd25, qbd41, qbd05, qbd42, qbd36, qbd01, qbd.rowid FROM qbd LEFT JOIN qbh ON "
                    "qbh01 = qbd01 WHERE qbd38 >= ? AND qbd38 <= ? ORDER BY qbd01, qbd.rowid LIMIT 1000",
                    texts({m.firstDay(), m.lastDay()}),
                    [](sqlite3_stmt* st, qsizetype n) {
                        const bool order = sqlite3_column_type(st, 2) != SQLITE_NULL;
                        return QStringList{number(n, 4), trimmed(st, 0), trimmed(st, 1),
                                           order ? trimmed(st, 2) + u' ' + trimmed(st, 3) : QString(),
                                           trimmed(st, 4), trimmed(st, 5), number(sqlite3_column_int64(st, 6), 3),
                                           amount(st, 7, u"999,999,999"), col(st, 8) + amount(st, 9, u"999,999"),
                                           trimmed(st, 10), xTrim(col(st, 11)), xTrim(col(st, 12)), trimmed(st, 13),
                                           trimmed(st, 14), trimmed(st, 15), trimmed(st, 16), trimmed(st, 17),
                                           trimmed(st, 18), trimmed(st, 19),
                                           QString::number(sqlite3_column_int64(st, 20))};
                    },
                    6, 7, 9, out);
    }

    // The paid orders of the month with their customers, in order-number order, 1,000 at most.
    double listOrders(SummaryList& out) {
        const SummaryMonth m(kMonth);
        return list("SELECT qbh02, qbh06, qbm03, qbh31, qbh33, qbm22, qbm23, qbm24, qbm25, qbh41, qbh43, qbh03, "
                    "qbh04, qbh01, qbh05, qbm26, qbh32, qbh34 FROM qbh LEFT JOIN qbm ON qbm01 = qbh05 "
                    "WHERE qbh03 >= ? AND qbh03 <= ? AND qbh02 = ? ORDER BY qbh01 LIMIT 1000",
                    texts({m.firstDay(), m.lastDay(), QStringLiteral("입금")}),
                    [](sqlite3_stmt* st, qsizetype n) {
                        const bool guest = sqlite3_column_type(st, 2) != SQLITE_NULL;
                        return QStringList{number(n, 4), trimmed(st, 0), trimmed(st, 1), trimmed(st, 2),
                                           trimmed(st, 3), amount(st, 4, u"999,999,999"),
                                           guest ? xTrim(col(st, 5)) + u' ' + xTrim(col(st, 6)) : QString(),
                                           trimmed(st, 7), trimmed(st, 8), trimmed(st, 9), trimmed(st, 10),
                                           trimmed(st, 11) + u' ' + trimmed(st, 12), trimmed(st, 13), col(st, 14),
                                           trimmed(st, 15), number(sqlite3_column_int64(st, 16), 3),
                                           amount(st, 17, u"9,999,999")};
                    },
                    16, 4, 17, out);
    }

    // The customer's orders from the newest back: 100 listed, the rest
    // counted; with `ownOpen` on a connection of its own, read-only, opened
    // for it and closed again.
    SummaryList history(const QString& guest, bool ownOpen) {
        sqlite3* shared = db;
        if (ownOpen && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die("sqlite open");
        SummaryList list;
        rows("SELECT qbh01, qbh02, qbh03, qbh04, qbh31, qbh32, qbh33, qbh34, qbh41, qbh43 FROM qbh "
             "WHERE qbh05 = ? ORDER BY qbh01 DESC",
             texts({guest}), [&](sqlite3_stmt* st) {
                 if (list.Rows.size() == kGuestOrderRows) {
                     ++list.LeftOut;
                     return true;
                 }
                 list.Rows.prepend({QString(), trimmed(st, 0), trimmed(st, 1), trimmed(st, 2) + u' ' + trimmed(st, 3),
                                    trimmed(st, 4), number(sqlite3_column_int64(st, 5), 3),
                                    amount(st, 6, u"999,999,999"), amount(st, 7, u"9,999,999"), trimmed(st, 8),
                                    trimmed(st, 9)});
                 list.Bundles += sqlite3_column_int64(st, 5);
                 list.Sales += sqlite3_column_int64(st, 6);
                 list.Freight += sqlite3_column_int64(st, 7);
                 return true;
             });
        for (qsizetype i = 0; i < list.Rows.size(); ++i)
            list.Rows[i][0] = number(i + 1, 4);
        if (ownOpen) {
            sqlite3_close(db);
            db = shared;
        }
        return list;
    }

    double scan(const char* table, std::int64_t& check) {
        const auto t0 = Clock::now();
        check = 0;
        rows((std::string("SELECT * FROM ") + table + " ORDER BY rowid").c_str(), [](sqlite3_stmt*) {},
             [&](sqlite3_stmt* st) {
                 if (sqlite3_column_bytes(st, 0) > 0) ++check;
                 return true;
             });
        return ms(Clock::now() - t0);
    }
};

// ---- the run ----------------------------------------------------------------------------------

struct Line {
    const char* id;
    const char* what;
    Timing t;
    std::int64_t want;
};

void print(const Line& l, std::int64_t orders) {
    std::printf("%-8s %-46s ours %9.2f ms  sqlite %9.2f ms  ratio %6.2f  %s\n", l.id, l.what, l.t.ours, l.t.theirs,
                l.t.ours / l.t.theirs, verdict(l.t, l.want).c_str());
    bench_figures::print("summaries_bench", orders, l.id, l.what, l.t.oursRuns, l.t.theirsRuns);
}

std::int64_t oursOf(const std::function<std::int64_t()>& f, double& msOut) {
    const auto t0 = Clock::now();
    const std::int64_t v = f();
    msOut = ms(Clock::now() - t0);
    return v;
}

// The operations on one folder of `orders` orders; the lines printed.
std::map<std::string, Line> runFolder(const QString& dir, std::int64_t orders, int repeats, bool all,
                                      const Args& args) {
    const bool keepData = !args.data.isEmpty();
    std::printf("-- %lld orders, %lld deliveries, %d customers (%d orders a day)\n", static_cast<long long>(orders),
                static_cast<long long>(2 * orders), kCustomers, kOrdersPerDay);
    // A folder made by an earlier run with --data is used again.
    const QString madeMark = dir + "/made";
    const bool made = keepData && QFile::exists(madeMark);
    Lite lite;
    lite.path = (dir + "/summaries.db").toStdString();
    if (made) {
        lite.db = liteOpen(lite.path);
        std::printf("   using the files made before in %s\n", qPrintable(dir));
    } else {
        QFile::remove(madeMark);
        auto t0 = Clock::now();
        makeFolder(dir, orders);
        const double madeOurs = ms(Clock::now() - t0);
        liteRemove(lite.path);
        lite.db = liteOpen(lite.path);
        t0 = Clock::now();
        liteFolder(lite.db, orders);
        std::printf("   made in %.0f ms (ours, with the indexes) and %.0f ms (SQLite)\n", madeOurs,
                    ms(Clock::now() - t0));
        QFile mark(madeMark);
        if (keepData && !mark.open(QIODevice::WriteOnly)) die("cannot write", madeMark);
    }

    const auto timed = [&](std::function<std::int64_t()> f) {
        return [f](std::int64_t& check) {
            double t = 0;
            check = oursOf(f, t);
            return t;
        };
    };
    std::map<std::string, Line> out;
    const auto run = [&](const char* id, const char* what, std::function<double(std::int64_t&)> a,
                         std::function<double(std::int64_t&)> b) {
        if (!args.wanted(id)) return;
        // Both sides' files in the page cache, however long they lay idle.
        warmFolder(dir);
        Line l{id, what, timeBoth(a, b, repeats), 0};
        l.want = l.t.checkTheirs;
        print(l, orders);
        out.emplace(id, l);
    };
    run("count-d", "a month of deliveries counted",
        timed([&] { return figures(CountDeliveries(dir, kMonth, DeliveryMeasure::Sales)); }),
        [&](std::int64_t& c) { return lite.countDeliveries(c); });
    run("count-o", "a month of orders counted",
        timed([&] { return figures(CountOrders(dir, kMonth)); }), [&](std::int64_t& c) { return lite.countOrders(c); });
    // Lists timed as they are loaded; their checks are worked out after the
    // clock stops, on both sides.
    const auto lists = [&](std::function<void(std::vector<SummaryList>&)> load) {
        return [load](std::int64_t& check) {
            std::vector<SummaryList> loaded;
            const auto start = Clock::now();
            load(loaded);
            const double t = ms(Clock::now() - start);
            check = 0;
            for (const SummaryList& l : loaded)
                check += listCheck(l);
            return t;
        };
    };
    // Each timed run reads the histories of kHistoryGuests customers.
    const auto histories = [&](const std::function<SummaryList(const QString&)>& one) {
        return lists([one](std::vector<SummaryList>& loaded) {
            for (int i = 0; i < kHistoryGuests; ++i)
                loaded.push_back(one(historyGuest(i)));
        });
    };
    run("history", "100 customers' orders, table opened for each",
        histories([&](const QString& g) { return LoadGuestOrderRows(dir, g); }),
        histories([&](const QString& g) { return lite.history(g, true); }));
    {
        qb::tables::DataSet qbh;
        OpenQBH(dir, qbh, false, false);
        run("history-o", "100 customers' orders, table kept open",
            histories([&](const QString& g) { return LoadGuestOrderRows(qbh, g); }),
            histories([&](const QString& g) { return lite.history(g, false); }));
    }
    const SummaryMonth month(kMonth);
    const auto liteList = [&](double (Lite::*load)(SummaryList&)) {
        return [&lite, load](std::int64_t& check) {
            SummaryList l;
            const double t = (lite.*load)(l);
            check = listCheck(l);
            return t;
        };
    };
    run("list-d", "the month's sent deliveries listed",
        lists([&](std::vector<SummaryList>& l) {
            l.push_back(LoadDeliveryRows(dir, DeliveryFilter(month, kMonthTotal, Sent)));
        }),
        liteList(&Lite::listDeliveries));
    run("list-o", "the month's paid orders listed",
        lists([&](std::vector<SummaryList>& l) { l.push_back(LoadOrderRows(dir, OrderFilter(month, kMonthTotal, 1))); }),
        liteList(&Lite::listOrders));
    if (all) {
        run("scan-d", "every delivery read in record order",
            [&](std::int64_t& c) { return rawScan(dir, "QBD.DBF", c); },
            [&](std::int64_t& c) { return lite.scan("qbd", c); });
        run("scan-o", "every order read in record order",
            [&](std::int64_t& c) { return rawScan(dir, "QBH.DBF", c); },
            [&](std::int64_t& c) { return lite.scan("qbh", c); });
    }
    sqlite3_close(lite.db);
    if (!keepData) liteRemove(lite.path);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const Args a = parseArgs(argc, argv, {}, "usage: summaries_bench [N] [REPEATS] [--keep-dir=DIR | --data=DIR] [--only=ID,...]");
    QCoreApplication app(argc, argv);
    loadWords(QB_WORDS_FILE);
    // The table environment the program runs with.
    qb::xbase::Environment& env = qb::xbase::environment();
    env.hideDeleted = true;
    env.softSeek = true;
    QTemporaryDir temp;
    const QString dir = a.keep.isEmpty() ? temp.path() : a.keep;
    // With --data each size has a folder of its own, kept.
    const auto folder = [&](std::int64_t orders) {
        const QString d = a.data.isEmpty() ? dir : QDir(a.data).absoluteFilePath(QStringLiteral("summaries-%1").arg(orders));
        if (!QDir().mkpath(d)) die("cannot make", d);
        return d;
    };

    const auto small = runFolder(folder(a.n / 10), a.n / 10, a.repeats, false, a);
    const auto large = runFolder(folder(a.n), a.n, a.repeats, true, a);
    std::printf("-- targets\n");
    const auto both = [&](const char* id) { return small.count(id) && large.count(id); };
    for (const char* id : {"count-d", "count-o"})
        if (both(id))
            std::printf("flat     %-8s ours %lld -> %lld orders: %.2f x the time (SQLite %.2f x)\n", id,
                    static_cast<long long>(a.n / 10), static_cast<long long>(a.n),
                    large.at(id).t.ours / small.at(id).t.ours, large.at(id).t.theirs / small.at(id).t.theirs);
    for (const char* id : {"count-d", "count-o", "list-d", "list-o"})
        if (both(id))
            std::printf("sqlite   %-9s ratio %.2f at %lld orders, %.2f at %lld orders (target: below 1)\n", id,
                    small.at(id).t.ours / small.at(id).t.theirs, static_cast<long long>(a.n / 10),
                    large.at(id).t.ours / large.at(id).t.theirs, static_cast<long long>(a.n));
    for (const char* id : {"history", "history-o"})
        if (both(id))
            std::printf("sqlite   %-9s ratio %.2f at %lld orders, %.2f at %lld orders (target: below 1)\n", id,
                    small.at(id).t.ours / small.at(id).t.theirs, static_cast<long long>(a.n / 10),
                    large.at(id).t.ours / large.at(id).t.theirs, static_cast<long long>(a.n));
    for (const auto& [list, scan] : {std::pair{"list-d", "scan-d"}, std::pair{"list-o", "scan-o"}})
        if (large.count(list) && large.count(scan))
            std::printf("/scan    %-8s %.2f x the raw scan of its table (%.2f ms / %.2f ms)\n", list,
                    large.at(list).t.ours / large.at(scan).t.ours, large.at(list).t.ours, large.at(scan).t.ours);
    return 0;
}
