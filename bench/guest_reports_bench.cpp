// The best and dormant customers and the period reports over a data folder
// of 20,000 customers (QBM), 100,000 orders (QBH) and 200,000 deliveries
// (QBD), each beside SQLite doing the same work on the same data in the same
// run, printed as a ratio to it (below 1: faster than SQLite).
//
//   guest_reports_bench [ORDERS] [REPEATS] [--keep-dir=DIR | --data=DIR] [--only=best,flat,dormant,rep33,rep34]
//
// --data=DIR: the tables and the SQLite database of ORDERS orders are made
// in DIR/guest-reports-ORDERS at the first run and used again by later ones.
//
// best     the best customers over every order date: the scan through the date
//          tag, the totals per customer, the exchange rule's order, the rows
//          with their customers                  (GROUP BY with the customer joined)
// flat     the same with 100,000 more customers that never ordered, as a ratio
//          to `best` on our side: the list must not grow with them
// dormant  the customers without an order over every date: one walk of the
//          orders' customer tag along the customers' numbers
//                                                 (NOT EXISTS per customer)
// rep33    report 33 over every order date to a text file, through the print
//          dialog (answered at once)               (the join, the same lines)
// rep34    report 34 over every delivery date to a text file
//
// The data are made from the customer workload of qbm_workload.h: one customer
// in ten never orders; amounts are whole thousands, so many totals tie. The
// reports' text files must come out byte for byte the same on both sides.

#include "qbm_workload.h"

#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/report/xPrintForm.h"
#include "core/report/xPrtPageSetUp.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRanking.h"
#include "orders/reports/OrderReports.h"
#include "orders/reports/TQBPrt33.h"
#include "orders/reports/TQBPrt34.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

using namespace qbm;
using qb::orders::ReportField;
namespace cp = qb::cp949;

namespace {

constexpr int kGuests = 20000;
constexpr int kOrdering = 18000; // customers 18,001 .. 20,000 never order
constexpr int kExtraGuests = 100000;

// ---- the data ------------------------------------------------------------------

// A record as the catalogue lists its fields: CP949 bytes, numbers in decimal.
using Row = std::vector<QByteArray>;

QByteArray b(const std::string& s) {
    return QByteArray::fromStdString(s);
}
QByteArray k(const char* utf8) {
    return cp::encode(QString::fromUtf8(utf8));
}
QByteArray guestNo(std::int64_t n) {
    return QByteArray::number(qint64(n)).rightJustified(10, ' ');
}
QByteArray dateOf(int day) {
    return QDate(2024, 1, 1).addDays(day).toString("yyyy.MM.dd").toLatin1();
}
int orderDay(std::int64_t n) {
    return int((n * 7919) % 730);
}
QByteArray orderKey(std::int64_t n) {
    return QDate(2024, 1, 1).addDays(orderDay(n)).toString("yyMMdd").toLatin1() + '-' +
           QByteArray::number(qint64(n)).rightJustified(9, '0');
}

const qb::tables::TableDef& def(const char* name) {
    return qb::tables::table(QString::fromLatin1(name));
}

Row row(const qb::tables::TableDef& d, const QList<QPair<const char*, QByteArray>>& values) {
    Row r(size_t(d.fields.size()));
    for (const auto& [field, value] : values) {
        int i = 0;
        while (i < d.fields.size() && d.fields[i].name != field)
            ++i;
        if (i == d.fields.size()) die("no such field", QString::fromLatin1(field));
        r[size_t(i)] = value;
    }
    return r;
}

Row guest(std::int64_t n) {
    const Rec w = makeRecord(n);
    return row(def("QBM"), {{"QBM01", guestNo(n)},
                            {"QBM02", dateOf(int(n % 700))},
                            {"QBM03", b(w.v[2])},
                            {"QBM04", n % 7 ? k("일반") : k("VIP")},
                            {"QBM05", dateOf(int(700 + n % 30))},
                            {"QBM07", k("발행안함")},
                            {"QBM21", b(w.v[7])},
                            {"QBM22", b(w.v[8])},
                            {"QBM23", b(w.v[21])},
                            {"QBM24", b(w.v[11])},
                            {"QBM25", b(w.v[10])},
                            {"QBM26", b(w.v[12])},
                            {"ZNM18", b(w.v[9])}});
}

const char* const kStates[] = {"접수", "입금", "완결", "후불", "취소"};

Row order(std::int64_t n) {
    const Rec w = makeRecord(1 + (n * 104729) % kOrdering);
    return row(def("QBH"), {{"QBH01", orderKey(n)},
                            {"QBH02", k(kStates[n % 5])},
                            {"QBH03", dateOf(orderDay(n))},
                            {"QBH04", QByteArray::number(10 + n % 8) + ":" + QByteArray::number(10 + n % 50)},
                            {"QBH05", guestNo(1 + (n * 104729) % kOrdering)},
                            {"QBH06", k("김직원")},
                            {"QBH31", b(W(3 * n)) + " " + QByteArray::number(1 + n % 20) + "kg"},
                            {"QBH32", QByteArray::number(1 + n % 3)},
                            {"QBH33", QByteArray::number(10000 + ((n * 31) % 90) * 1000)},
                            {"QBH34", n % 4 ? "3000" : "0"},
                            {"QBH41", dateOf(orderDay(n))},
                            {"QBH42", k("농협")},
                            {"QBH43", b(w.v[2])}});
}

Row delivery(std::int64_t n) {
    const std::int64_t o = (n + 1) / 2;
    const Rec w = makeRecord(1 + (n * 7919) % kGuests);
    return row(def("QBD"),
               {{"QBD01", orderKey(o)},
                {"QBD02", k(n % 10 ? "완료" : "접수")},
                {"QBD03", b(w.v[2])},
                {"QBD05", guestNo(1 + (o * 104729) % kOrdering)},
                {"QBD21", b(w.v[7])},
                {"QBD22", b(w.v[8])},
                {"QBD23", b(w.v[21])},
                {"QBD24", b(w.v[11])},
                {"QBD25", b(w.v[10])},
                {"QBD31", b(W(5 * n))},
                {"QBD32", "1"},
                {"QBD33", QByteArray::number(5000 + ((n * 17) % 45) * 1000)},
                {"QBD34", n % 3 ? "1500" : "0"},
                {"QBD35", k("선불")},
                {"QBD36", "A" + QByteArray::number(n % 9)},
                {"QBD37", n % 10 ? "6001-" + QByteArray::number(qint64(n)).rightJustified(9, '0') : ""},
                {"QBD38", n % 10 ? dateOf(orderDay(o) + 1) : ""},
                {"QBD41", k("문 앞에 놓아 주세요")},
                {"QBD42", dateOf(orderDay(o) + int(n % 3))},
                {"QBD77", orderKey(o) + QByteArray::number(n % 2)}});
}

// The table in `dir` written exclusively with rows 1..n, its index built by its open routine.
void writeTable(const QString& dir, const char* name, std::int64_t n,
                const std::function<Row(std::int64_t)>& make) {
    const qb::tables::TableDef& d = def(name);
    QFile::remove(dir + "/" + d.indexFileName());
    qb::tables::createTableFile(d, dir + "/" + d.fileName());
    qb::xbase::Table t;
    check(t.open(dir, d.fileName(), qb::xbase::OpenMode::Exclusive), "open");
    check(t.setSpeedMode(true), "speed");
    for (std::int64_t i = 1; i <= n; ++i) {
        check(t.appendBlank(), "append");
        const Row r = make(i);
        for (int f = 0; f < int(r.size()); ++f) {
            if (r[size_t(f)].isEmpty()) continue;
            if (d.fields[f].type == 'N')
                check(t.setInteger(d.fields[f].name, r[size_t(f)].toLongLong()), "set");
            else
                check(t.setBytes(f, r[size_t(f)]), "set");
        }
    }
    check(t.close(), "close");
    qb::tables::DataSet ds;
    qb::tables::openTable(d, dir, ds, false, false);
}

// The same rows in SQLite: texts without their trailing blanks, numbers as integers.
void liteTable(sqlite3* db, const char* name, std::int64_t n, const std::function<Row(std::int64_t)>& make) {
    const qb::tables::TableDef& d = def(name);
    std::string ddl = "CREATE TABLE " + std::string(name) + "(",
                ins = "INSERT INTO " + std::string(name) + " VALUES(";
    for (int f = 0; f < d.fields.size(); ++f) {
        ddl += (f ? "," : "") + d.fields[f].name.toStdString() +
               (d.fields[f].type == 'N' ? " INTEGER" : " TEXT");
        ins += f ? ",?" : "?";
    }
    sq(sqlite3_exec(db, (ddl + ")").c_str(), nullptr, nullptr, nullptr), db, "create");
    sqlite3_stmt* st = nullptr;
    sq(sqlite3_prepare_v2(db, (ins + ")").c_str(), -1, &st, nullptr), db, "prepare");
    sq(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (std::int64_t i = 1; i <= n; ++i) {
        const Row r = make(i);
        for (int f = 0; f < int(r.size()); ++f) {
            if (d.fields[f].type == 'N') {
                sqlite3_bind_int64(st, f + 1, r[size_t(f)].toLongLong());
            } else {
                const QByteArray& all = r[size_t(f)];
                const QByteArray v = all.left(cp::boundary(all, d.fields[f].length));
                qsizetype len = v.size();
                while (len > 0 && v[len - 1] == ' ')
                    --len;
                sqlite3_bind_text(st, f + 1, v.constData(), int(len), SQLITE_TRANSIENT);
            }
        }
        sq(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    sq(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_finalize(st);
}

// ---- SQLite doing what the program does -----------------------------------------------

// A column's text as SQLite holds it (without trailing blanks).
QString columnText(sqlite3_stmt* st, int col) {
    return cp::decode(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col)));
}

// The text of a column, padded as the table stores it; a number through its mask.
QString cell(sqlite3_stmt* st, int col, const qb::xbase::FieldDesc& f, const char* mask) {
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return xSpace(f.length);
    if (f.type == 'N') {
        const qint64 v = sqlite3_column_int64(st, col);
        if (mask && QByteArrayView(mask) == "999") return QString::number(v).rightJustified(3);
        return mask ? qb::orders::ReportAmount(v, QLatin1String(mask))
                    : QString::number(v).rightJustified(f.length);
    }
    return xPadRight(columnText(st, col), f.length);
}

// The columns of a statement by name.
int column(sqlite3_stmt* st, const QByteArray& name) {
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        if (name.compare(sqlite3_column_name(st, i), Qt::CaseInsensitive) == 0) return i;
    die("no column", QString::fromLatin1(name));
}

// The items of `fields` from the statement's current row, columns prefixed.
void appendItems(aReplaceItems& items, sqlite3_stmt* st, const char* table, const char* prefix,
                 const QList<ReportField>& fields) {
    const qb::tables::TableDef& d = def(table);
    for (const ReportField& f : fields) {
        const int col = column(st, QByteArray(prefix) + f.field);
        items.append({QLatin1String(f.placeholder), cell(st, col, *d.field(f.field), f.mask),
                      QString::fromUtf8(f.caption)});
    }
}

// A report written to a text file as the list driver pages it: the header,
// a record when the page has room (else footer, new page, header), the
// totals and the footer at the end.
class LiteReport {
  public:
    LiteReport(const qb::orders::OrderReportLayout& layout, const QString& title, const QString& file)
        : m_layout(layout), m_title(title), m_out(file) {
        if (!xLoadPrintForm(xPrintFormPath(QLatin1String(layout.Template)), m_lines, layout.LinesRead - 1))
            die("no template");
        qb::report::PrtPageSetUpState st;
        st.JobName = QLatin1String(layout.JobName);
        st.load();
        m_lastLine = int(std::lrint(st.geometry.linesPerPage)) - st.s.BOTTOMMARGIN;
        if (!m_out.open(QIODevice::WriteOnly | QIODevice::Truncate)) die("cannot write", file);
        header();
    }
    void record(const aReplaceItems& items, qint64 a33, qint64 a34) {
        if (m_cur > m_lastLine - 9) {
            footer(false);
            m_cur = 0;
            header();
        }
        if (!m_first) line(m_layout.Separator);
        for (int i = 0; i < m_layout.RecordLines; ++i)
            line(m_layout.Record + i, items);
        m_first = false;
        m_sum33 += a33;
        m_sum34 += a34;
        ++m_count;
    }
    qint64 finish() {
        footer(true);
        m_out.close();
        return m_out.size();
    }
    int count() const { return m_count; }

  private:
    void write(const QString& text) {
        m_out.write(cp::encode(text) + "\r\n");
        ++m_cur;
    }
    void line(int n, const aReplaceItems& items = {}) {
        const QString& l = m_lines.value(n - 1);
        write(items.isEmpty() ? l : xReplaceFields(l, items));
    }
    void header() {
        const aReplaceItems items{
            {QStringLiteral(".HEAD"), xCenter(m_title, xLength(m_lines.value(6)) - 4), {}},
            {QStringLiteral(".DATE"), qb::Clock::today().toString("yyyy.MM.dd"), {}},
            {QStringLiteral(".PG"), xIntToStrPad(m_page++, 3), {}}};
        for (int i = 0; i < m_layout.HeaderLines; ++i)
            write(xReplaceFields(m_lines.value(i), items));
        m_first = true;
    }
    void footer(bool end) {
        const aReplaceItems sums{{QStringLiteral(".SUM33"), qb::orders::ReportAmount(m_sum33), {}},
                                 {QStringLiteral(".SUM34"), qb::orders::ReportAmount(m_sum34), {}}};
        if (end) {
            line(m_layout.Totals, sums);
            line(m_layout.Totals + 1, sums);
        }
        line(m_layout.Footer, sums);
        line(m_layout.Footer + 1, sums);
    }

    qb::orders::OrderReportLayout m_layout;
    QString m_title;
    QFile m_out;
    QStringList m_lines;
    int m_lastLine = 0, m_cur = 0, m_page = 1, m_count = 0;
    bool m_first = true;
    qint64 m_sum33 = 0, m_sum34 = 0;
};

struct Lite {
    sqlite3* db = nullptr;
    QString dir;
    ~Lite() {
        if (db) sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sq(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, "prepare");
        return st;
    }

    // The best customers: totals per customer with the customer's columns, largest first.
    double best(std::int64_t& check) {
        const auto t0 = Clock::now();
        sqlite3_stmt* st = prepare(
            "SELECT g.qbh05, g.n, g.amount, m.qbm02, m.qbm03, m.qbm24, m.qbm25, m.qbm26, m.qbm22, m.qbm23, "
            "m.qbm07, m.qbm05 FROM (SELECT qbh05, count(*) AS n, sum(qbh33 + qbh34) AS amount FROM qbh "
            "WHERE qbh03 >= '2000.01.01' AND qbh03 <= '2099.12.31' GROUP BY qbh05) g "
            "LEFT JOIN qbm m ON m.qbm01 = g.qbh05 ORDER BY g.amount DESC LIMIT 30000");
        QList<QStringList> rows;
        qint64 total = 0;
        const auto text = [st](int c) { return columnText(st, c); };
        while (sqlite3_step(st) == SQLITE_ROW) {
            const qint64 amount = sqlite3_column_int64(st, 2);
            total += amount;
            rows.append({xIntToStrPad(rows.size() + 1, 4),
                         qb::orders::ReportAmount(sqlite3_column_int64(st, 1), "9,999"),
                         qb::orders::ReportAmount(amount), text(3), text(0), text(4), text(5), text(6),
                         text(7), xTrim(text(8)) + ' ' + xTrim(text(9)), text(10), text(11)});
        }
        sqlite3_finalize(st);
        const double r = ms(Clock::now() - t0);
        check = rows.size() * 1000000000LL + total % 1000000000LL;
        return r;
    }

    // Every customer without an order in the range, in number order.
    double dormant(std::int64_t& check) {
        const auto t0 = Clock::now();
        sqlite3_stmt* st = prepare(
            "SELECT m.qbm02, m.qbm01, m.qbm03, m.qbm24, m.qbm25, m.qbm26, m.qbm22, m.qbm23, m.qbm07, m.qbm05 "
            "FROM qbm m WHERE NOT EXISTS (SELECT 1 FROM qbh h WHERE h.qbh05 = m.qbm01 AND "
            "h.qbh03 >= '2000.01.01' AND h.qbh03 <= '2099.12.31') ORDER BY m.qbm01 LIMIT 30000");
        QList<QStringList> rows;
        const auto text = [st](int c) { return columnText(st, c); };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.append({xIntToStrPad(rows.size() + 1, 4), text(0), text(1), text(2), text(3), text(4),
                         text(5), xTrim(text(6)) + ' ' + xTrim(text(7)), text(8), text(9)});
        sqlite3_finalize(st);
        const double r = ms(Clock::now() - t0);
        check = rows.size();
        return r;
    }

    // A report over the rows of `sql`: the items of each row, the goods and
    // freight columns for the sums. The size of the file written is the check.
    double report(const qb::orders::OrderReportLayout& layout, const QString& title, const char* file,
                  const char* sql, const std::function<void(sqlite3_stmt*, aReplaceItems&)>& fill,
                  const char* goods, const char* freight, std::int64_t& check) {
        const auto t0 = Clock::now();
        LiteReport out(layout, title, dir + "/" + file);
        sqlite3_stmt* st = prepare(sql);
        const int g = column(st, goods), f = column(st, freight);
        while (sqlite3_step(st) == SQLITE_ROW) {
            aReplaceItems items{xSeqItem(out.count() + 1, 3)};
            fill(st, items);
            out.record(items, sqlite3_column_int64(st, g), sqlite3_column_int64(st, f));
        }
        sqlite3_finalize(st);
        check = out.finish();
        return ms(Clock::now() - t0);
    }

    // Report 33 over every order date, in order-number order, with its customers.
    double report33(std::int64_t& check) {
        return report(
            TQBPrt33::Layout, QStringLiteral("기간별 오더현황 ( 전체기간 )"), "lite33.txt",
            "SELECT h.*, m.* FROM qbh h LEFT JOIN qbm m ON m.qbm01 = h.qbh05 ORDER BY h.qbh01",
            [](sqlite3_stmt* st, aReplaceItems& items) {
                appendItems(items, st, "QBH", "", qb::orders::OrderReportFields(true));
                appendItems(items, st, "QBM", "", qb::orders::GuestReportFields());
            },
            "QBH33", "QBH34", check);
    }

    // Report 34 over every delivery date, in order-number order, with order date and orderer.
    double report34(std::int64_t& check) {
        return report(
            TQBPrt34::Layout, QStringLiteral("기간별 배송현황 ( 전체기간 )"), "lite34.txt",
            "SELECT d.*, h.qbh03 AS h_qbh03, m.* FROM qbd d LEFT JOIN qbh h ON h.qbh01 = d.qbd01 "
            "LEFT JOIN qbm m ON m.qbm01 = h.qbh05 WHERE d.qbd38 > '0' ORDER BY d.qbd01, d.rowid",
            [](sqlite3_stmt* st, aReplaceItems& items) {
                appendItems(items, st, "QBD", "", qb::orders::DeliveryReportFields(true));
                appendItems(items, st, "QBH", "h_", {{".H03", "QBH03", "접수일자"}});
                appendItems(items, st, "QBM", "", qb::orders::OrdererReportFields());
            },
            "QBD33", "QBD34", check);
    }
};

// ---- our side ------------------------------------------------------------------

// Runs a report with its print dialog answered "문서파일[F7]" into `file`.
template <typename Prt>
double ourReport(Prt& p, const QString& title, const QString& file, std::int64_t& check) {
    qb::kit::setFileDialogHandler([file](const qb::kit::FileDialogRequest&) { return file; });
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<TFormPrtPageSetUp*>(QApplication::activeModalWidget()))
            d->ButtonTextFile->click();
    });
    answer.start();
    const auto t0 = Clock::now();
    p.Execute(title);
    const double r = ms(Clock::now() - t0);
    check = QFileInfo(file).size();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Args args = parseArgs(argc, argv, {},
                          "usage: guest_reports_bench [ORDERS] [REPEATS] [--keep-dir=DIR | --data=DIR] "
                          "[--only=best,flat,dormant,rep33,rep34]");
    QApplication app(argc, argv);
    const std::int64_t orders = args.n;
    loadWords(QB_WORDS_FILE);
    QTemporaryDir tmp(args.keep.isEmpty() ? QDir::tempPath() + "/gbench-XXXXXX"
                                          : args.keep + "/gbench-XXXXXX");
    const QString dir = args.data.isEmpty()
                            ? tmp.path()
                            : QDir(args.data).absoluteFilePath(QStringLiteral("guest-reports-%1").arg(orders)),
                  wide = dir + "/wide", madeMark = dir + "/made";
    // The files a run with --data made before, once everything was made.
    const bool made = !args.data.isEmpty() && QFile::exists(madeMark);
    if (!QDir().mkpath(wide)) die("cannot make", wide);
    qb::paths::setProgramDir(dir); // the data folder is the program's own
    qb::xbase::Environment& env = qb::xbase::environment();
    env.hideDeleted = true;
    env.softSeek = true;
    qb::kit::MessageScript messages; // the text files' messages
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });

    Lite lite;
    lite.dir = dir;
    if (made) {
        std::printf("using the files made before in %s\n", qPrintable(dir));
        lite.db = liteOpen((dir + "/orders.sqlite").toStdString());
    } else {
        std::printf("making %d customers, %lld orders, %lld deliveries ...\n", kGuests,
                    static_cast<long long>(orders), static_cast<long long>(2 * orders));
        std::fflush(stdout);
        QFile::remove(madeMark);
        writeTable(dir, "QBM", kGuests, guest);
        writeTable(dir, "QBH", orders, order);
        writeTable(dir, "QBD", 2 * orders, delivery);
        // The same orders with 100,000 more customers who never order.
        writeTable(wide, "QBM", kGuests + kExtraGuests, guest);
        writeTable(wide, "QBH", orders, order);
        liteRemove((dir + "/orders.sqlite").toStdString());
        lite.db = liteOpen((dir + "/orders.sqlite").toStdString());
        liteTable(lite.db, "QBM", kGuests, guest);
        liteTable(lite.db, "QBH", orders, order);
        liteTable(lite.db, "QBD", 2 * orders, delivery);
        for (const char* index : {"CREATE INDEX qbm01 ON qbm(qbm01)", "CREATE INDEX qbh01 ON qbh(qbh01)",
                                  "CREATE INDEX qbh03 ON qbh(qbh03)", "CREATE INDEX qbh05 ON qbh(qbh05, qbh03)",
                                  "CREATE INDEX qbd01 ON qbd(qbd01)", "ANALYZE"})
            sq(sqlite3_exec(lite.db, index, nullptr, nullptr, nullptr), lite.db, index);
        if (!args.data.isEmpty()) {
            QFile mark(madeMark);
            if (!mark.open(QIODevice::WriteOnly)) die("cannot write", madeMark);
        }
    }

    const QString from = QStringLiteral("2000.01.01"), to = QStringLiteral("2099.12.31");
    const auto ourBest = [&](const QString& folder, std::int64_t& check) {
        const auto t0 = Clock::now();
        const qb::orders::GuestListRows list = qb::orders::BestGuestRows(folder, from, to, {1});
        const double r = ms(Clock::now() - t0);
        qint64 total = 0;
        for (const QStringList& row : list.Rows)
            total += QString(row[2]).remove(',').trimmed().toLongLong();
        check = list.Rows.size() * 1000000000LL + total % 1000000000LL;
        return r;
    };

    std::printf("guest lists and reports vs SQLite %s, %lld orders, median of %d (ms)\n",
                sqlite3_libversion(), static_cast<long long>(orders), args.repeats);
    std::printf("%-8s %-46s %10s %10s %7s  %s\n", "op", "work", "ours", "sqlite", "ratio", "check");
    // Before each operation both sides' files are read through once (not
    // timed): a table made minutes before would otherwise come partly from
    // the disk at the first run, for one side more than the other.
    const auto warm = [&] {
        warmFolder(dir);
        warmFolder(wide);
    };
    const auto print = [&](const char* id, const char* what, const Timing& t, const std::string& v) {
        std::printf("%-8s %-46s %10.1f %10.1f %7.2f  %s\n", id, what, t.ours, t.theirs, t.ours / t.theirs,
                    v.c_str());
        std::fflush(stdout);
        // "flat" compares two runs of ours, not SQLite.
        bench_figures::print("guest_reports_bench", orders, id, what, t.oursRuns, t.theirsRuns,
                             std::string(id) == "flat" ? "ours, fewer customers" : "SQLite");
    };
    Timing best;
    if (args.wanted("best") || args.wanted("flat")) {
        warm();
        best = timeBoth([&](std::int64_t& c) { return ourBest(dir, c); },
                        [&](std::int64_t& c) { return lite.best(c); }, args.repeats);
        if (args.wanted("best"))
            print("best", "best customers, every date", best, verdict(best, best.checkOurs));
    }
    if (args.wanted("flat")) {
        warm();
        const Timing flat = timeBoth([&](std::int64_t& c) { return ourBest(wide, c); },
                                     [&](std::int64_t& c) { return ourBest(dir, c); }, args.repeats);
        // Both columns are ours here: the wider customer table, then the usual one.
        print("flat", "best, 100,000 more idle customers (ours/ours)", flat, verdict(flat, best.checkOurs));
    }
    if (args.wanted("dormant")) {
        warm();
        const Timing t = timeBoth(
            [&](std::int64_t& c) {
                const auto t0 = Clock::now();
                c = qb::orders::DormantGuestRows(dir, from, to).Rows.size();
                return ms(Clock::now() - t0);
            },
            [&](std::int64_t& c) { return lite.dormant(c); }, args.repeats);
        print("dormant", "dormant customers, every date", t, verdict(t, kGuests - kOrdering));
    }
    // Both sides must write the same report text; a difference fails the run.
    bool reportsDiffer = false;
    const auto sameFile = [&](const char* ours, const char* theirs) {
        QFile a(dir + "/" + ours), b(dir + "/" + theirs);
        const bool same =
            a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
        reportsDiffer = reportsDiffer || !same;
        return same;
    };
    if (args.wanted("rep33")) {
        warm();
        const Timing t = timeBoth(
            [&](std::int64_t& c) {
                TQBPrt33 p;
                return ourReport(p, QStringLiteral("기간별 오더현황 ( 전체기간 )"), dir + "/ours33.txt", c);
            },
            [&](std::int64_t& c) { return lite.report33(c); }, args.repeats);
        print("rep33", "report 33, every date, to a text file", t,
              verdict(t, t.checkOurs) + (sameFile("ours33.txt", "lite33.txt") ? " identical" : " DIFFERENT"));
    }
    if (args.wanted("rep34")) {
        warm();
        const Timing t = timeBoth(
            [&](std::int64_t& c) {
                TQBPrt34 p;
                p.Filter = qb::orders::OrderReportScope().Filter(QStringLiteral("QBD38"), true);
                return ourReport(p, QStringLiteral("기간별 배송현황 ( 전체기간 )"), dir + "/ours34.txt", c);
            },
            [&](std::int64_t& c) { return lite.report34(c); }, args.repeats);
        print("rep34", "report 34, every date, to a text file", t,
              verdict(t, t.checkOurs) + (sameFile("ours34.txt", "lite34.txt") ? " identical" : " DIFFERENT"));
    }
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
    return reportsDiffer ? 1 : 0;
}
