// window_bench [--scale=K] DIR [ROUNDS [WINDOW]]: the main windows on a large
// shop's data folder and on its hundredth (with --scale, on that large folder
// K times smaller and the same small one: the tests run the check so).
//
// DIR/large holds 100,000 customers, 1,000,000 orders with 1,500,000
// deliveries over five years, 20,000 companies with 300,000 transactions and
// 200,000 calls; DIR/small a hundredth of each. Both are written through the
// program's own table layer (the catalogue's files, filled by the engine,
// indexed by the open routines) the first time and kept for later runs
// (DIR/<size>/READY-2); beside each, DIR/<size>-old-index holds the same
// files linked but for the orders' index, made without its state tag (an
// old folder moved over). What the windows show is the same on both: a customer
// with 500 orders, 300 orders today, 200 deliveries sent today, 150 due for
// the courier and 100 planned later, 40 orders delivered and not paid and
// 20 partly paid among the first, a company with 15 transactions, and 25
// customers who never ordered.
//
// Each window is opened cold (the folder's files dropped from the page
// cache) and warm (ROUNDS times, 3 by default); for each the benchmark
// prints the time to its settled state, the bytes the program read from the
// files (the engine's own count; warm, and at the first, cold open), the resident memory it added at its peak
// and what stayed after it closed (before it was destroyed). Its check: a window whose bytes read grow
// with the tables rather than with the rows it shows fails, and the program
// exits 1. The dormant customers over every date are the 25 who never
// ordered, but the report judges every customer: its rows are the customers.
// No SQLite side: what is compared is the window on two folders.
#include "args.h"

#include "billing/receivables/TFormQBMisu.h"
#include "billing/taxdocs/TFormZNTaxPri.h"
#include "callerid/windows/TFormZNCallerAll.h"
#include "callerid/windows/TFormZNCallerSum.h"
#include "company/counselling/TFormZNFront.h"
#include "company/shipments/TFormZNModelMain.h"
#include "company/transactions/TFormZNLstMain.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "core/tables/DataSet.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "core/kit/xEdit.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/customers/TFormQBHuman.h"
#include "orders/desk/TFormQBOrder.h"
#include "orders/desk/TFormQBSong.h"
#include "orders/reports/TFormQBScope02.h"
#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using qb::xbase::OpenMode;
using qb::xbase::Table;

// What the windows show, the same on both folders.
constexpr int kGuest = 77; // the customer with 500 orders
constexpr int kGuestOrders = 500;
constexpr int kTodayOrders = 300; // 450 deliveries: 200 sent, 150 due, 100 planned later
constexpr int kSentToday = 200, kDueToday = 150;
constexpr int kCorp = 7; // the company with 15 transactions
constexpr int kCorpRows = 15;
constexpr int kCorpDocs = 20;      // its tax documents
constexpr int kCorpShipments = 40; // its serial-number shipments
constexpr int kOpenCounsels = 60;  // counselling records not finished yet
// Every hundredth customer and counselling record is deleted, as in a shop's
// tables: a counter that hides them cannot take the file's record count.
constexpr int kDeletedEvery = 100;
constexpr int kRecentCalls = 50; // the recent-calls table
constexpr int kUnpaid = 40, kPartPaid = 20; // the receivables: the first orders of others, "미결"
constexpr int kNeverOrdered = 25;           // the last customers: the dormant ones over every date
const QDate kToday(2025, 6, 30);
const QDate kFirstDay = kToday.addYears(-5).addDays(1);
const int kDays = int(kFirstDay.daysTo(kToday)); // the days before today

[[noreturn]] void die(const QString& what) {
    std::fprintf(stderr, "window_bench: %s\n", qPrintable(what));
    std::exit(2);
}

void check(const qb::xbase::Status& s, const char* what) {
    if (!s) die(QString::fromLatin1(what) + ": " + s.message());
}

QByteArray cp(const QString& s) {
    return qb::cp949::encode(s);
}

QString number(int n, int width = 10) {
    return QString::number(n).rightJustified(width, QLatin1Char(' '));
}

QString day(const QDate& d) {
    return d.toString(QStringLiteral("yyyy.MM.dd"));
}

// Items spread evenly over the days before today: how many fall on day d.
int onDay(qint64 items, int d) {
    return int((d + 1) * items / kDays - d * items / kDays);
}

struct Writer {
    Table t;
    Writer(const QString& dir, QStringView name) {
        const qb::tables::TableDef& def = qb::tables::table(name);
        QFile::remove(dir + '/' + def.fileName());
        QFile::remove(dir + '/' + def.indexFileName());
        qb::tables::createTableFile(def, dir + '/' + def.fileName());
        check(t.open(dir, def.fileName(), OpenMode::Exclusive), "open");
    }
    void add() { check(t.appendBlank(), "append"); }
    void put(const char* field, const QString& v) { check(t.setBytes(QByteArrayView(field), cp(v)), field); }
    void num(const char* field, qint64 v) { check(t.setInteger(QByteArrayView(field), v), field); }
    void remove() { check(t.deleteRecord(), "delete"); }
    ~Writer() { check(t.close(), "close"); }
};

// ---------------------------------------------------------------- the folders

struct Size {
    const char* name;
    qint64 customers, orders, companies, transactions, calls, taxDocs, shipments, counsels;
};
const Size kLarge{"large", 100000, 1000000, 20000, 300000, 200000, 100000, 200000, 100000};
const Size kSmall{"small", 1000, 10000, 200, 3000, 2000, 1000, 2000, 1000};

// --scale=K: the large folder K times smaller, in a folder of its own
// (large-K), so that the tests can run the check in a minute or less. The
// small folder keeps its size (what the windows show needs it), so K stops
// where the large one still holds ten times its records.
constexpr int kMaxScale = 10;

Size scaledDown(const Size& s, int k) {
    return Size{s.name,          s.customers / k, s.orders / k,   s.companies / k, s.transactions / k,
                s.calls / k,     s.taxDocs / k,   s.shipments / k, s.counsels / k};
}

bool deletedRow(qint64 n) {
    return n % kDeletedEvery == kDeletedEvery / 2;
}

// A customer of the other orders: any but the one with 500.
int otherGuest(qint64 i, const Size& s) {
    const int g = 1 + int((i * 7919) % (s.customers - 1 - kNeverOrdered));
    return g >= kGuest ? g + 1 : g;
}

QString bizNo(int corp) {
    return QStringLiteral("107-81-%1").arg(corp, 5, 10, QLatin1Char('0'));
}

// Another company than the one the windows show.
int otherCorp(qint64 i, const Size& s) {
    const int corp = 1 + int((i * 104729) % (s.companies - 1));
    return corp >= kCorp ? corp + 1 : corp;
}

void makeOrders(const QString& dir, const Size& s) {
    {
        Writer m(dir, u"QBM");
        for (int n = 1; n <= s.customers; ++n) {
            m.add();
            m.put("QBM01", number(n));
            m.put("QBM02", day(kFirstDay.addDays(n % kDays)));
            m.put("QBM03", QStringLiteral("고객%1").arg(n));
            m.put("QBM04", QStringLiteral("일반"));
            m.put("QBM21", QStringLiteral("04%1").arg(n % 1000, 3, 10, QLatin1Char('0')));
            m.put("QBM22", QStringLiteral("서울시 중구 을지로 %1").arg(n % 300));
            m.put("QBM23", QStringLiteral("%1호").arg(n % 50));
            m.put("QBM24",
                  QStringLiteral("02  -%1-%2").arg(1000 + n % 9000).arg(n % 10000, 4, 10, QLatin1Char('0')));
            m.put("QBM25",
                  QStringLiteral("010-%1-%2").arg(2000 + n % 8000).arg(n % 10000, 4, 10, QLatin1Char('0')));
            if (deletedRow(n) && n != kGuest && n != kGuest + 1) m.remove();
        }
    }
    Writer h(dir, u"QBH"), dv(dir, u"QBD");
    qint64 seq = 0, dseq = 0;
    const qint64 others = s.orders - kGuestOrders - kTodayOrders;
    int todayDelivery = 0, owed = 0;
    const auto order = [&](const QDate& d, int guest, bool today) {
        ++seq;
        const QString key =
            d.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-%1").arg(seq, 9, 10, QLatin1Char('0'));
        const QString date = day(d);
        // The first orders of others were delivered and are not paid, or in part.
        const bool unpaid = !today && guest != kGuest && owed < kUnpaid + kPartPaid;
        const QString state = today    ? (seq % 2 ? QStringLiteral("입금") : QStringLiteral("후불"))
                              : unpaid ? QStringLiteral("미결")
                                       : (seq % 10 == 0 ? QStringLiteral("취소") : QStringLiteral("완결"));
        if (unpaid) ++owed;
        h.add();
        h.put("QBH01", key);
        h.put("QBH02", state);
        h.put("QBH03", date);
        h.put("QBH04", QStringLiteral("%1:%2")
                           .arg(9 + seq % 9, 2, 10, QLatin1Char('0'))
                           .arg(seq % 60, 2, 10, QLatin1Char('0')));
        h.put("QBH05", number(guest));
        h.put("QBH06", QStringLiteral("접수자"));
        h.put("QBH31", QStringLiteral("곶감(%1)").arg(1 + seq % 3));
        h.num("QBH32", 1 + seq % 3);
        h.num("QBH33", 10000 * (1 + seq % 3));
        h.num("QBH34", 2500);
        if (!unpaid) h.put("QBH41", date);
        if (unpaid && owed > kUnpaid) h.num("QBH44", 5000);
        h.put("QBH43", QStringLiteral("고객%1").arg(guest));
        for (int k = 0, n = seq % 2 ? 2 : 1; k < n; ++k) {
            ++dseq;
            dv.add();
            dv.put("QBD77", QStringLiteral("D") + d.toString(QStringLiteral("yyMMdd")) +
                                QStringLiteral("%1").arg(dseq, 9, 10, QLatin1Char('0')));
            dv.put("QBD01", key);
            dv.put("QBD03", QStringLiteral("받는분%1").arg(dseq % 1000));
            dv.put("QBD05", number(guest));
            dv.put("QBD21", QStringLiteral("04%1").arg(dseq % 1000, 3, 10, QLatin1Char('0')));
            dv.put("QBD22", QStringLiteral("경기 수원시 팔달구 %1").arg(dseq % 500));
            dv.put("QBD23", QStringLiteral("%1동 %2호").arg(dseq % 30).arg(dseq % 400));
            dv.put("QBD25", QStringLiteral("010-%1-%2")
                                .arg(3000 + dseq % 7000)
                                .arg(dseq % 10000, 4, 10, QLatin1Char('0')));
            dv.put("QBD31", QStringLiteral("곶감(%1)").arg(1 + seq % 3));
            dv.num("QBD32", 1 + k);
            dv.num("QBD33", 5000 * (1 + k));
            dv.num("QBD34", 2500);
            dv.put("QBD35", QStringLiteral("선불"));
            dv.put("QBD36", QStringLiteral("A1"));
            QDate planned = d;
            bool sent = true;
            if (today) {
                const int j = todayDelivery++;
                sent = j < kSentToday;
                if (j >= kSentToday + kDueToday) planned = d.addDays(1 + j % 5);
            }
            dv.put("QBD02", sent ? QStringLiteral("완료") : QStringLiteral("접수"));
            dv.put("QBD42", day(planned));
            if (sent) {
                dv.put("QBD37", QStringLiteral("6000%1").arg(dseq, 8, 10, QLatin1Char('0')));
                dv.put("QBD38", day(d));
            }
        }
    };
    qint64 i = 0;
    for (int dd = 0; dd < kDays; ++dd) {
        const QDate d = kFirstDay.addDays(dd);
        for (int n = onDay(others, dd); n > 0; --n)
            order(d, otherGuest(i++, s), false);
        if (onDay(kGuestOrders, dd)) order(d, kGuest, false);
    }
    for (int n = 0; n < kTodayOrders; ++n)
        order(kToday, otherGuest(i++, s), true);
}

void makeCompanies(const QString& dir, const Size& s) {
    {
        Writer c(dir, u"ZNC");
        for (int n = 1; n <= s.companies; ++n) {
            c.add();
            c.put("ZNM05", number(n));
            c.put("ZNM01", QStringLiteral("업체%1").arg(n));
            c.put("ZNM04", QStringLiteral("도매"));
            c.put("ZNM22", QStringLiteral("서울시 중구 %1").arg(n % 300));
        }
    }
    Writer l(dir, u"ZNLST");
    const qint64 others = s.transactions - kCorpRows;
    qint64 i = 0;
    const auto row = [&](const QDate& d, int corp) {
        l.add();
        l.put("ZNLST01", number(corp) + QStringLiteral("C"));
        l.put("ZNLST02", day(d));
        l.put("ZNLST03", QStringLiteral("상품%1").arg(i % 40));
        l.num("ZNLST04", 10000 + i % 50 * 1000);
        l.num("ZNLST05", 0);
        l.num("ZNLST06", 10000 + i % 50 * 1000);
        l.num("ZNLST07", 0);
        l.put("ZNLST08", QStringLiteral("10:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        ++i;
    };
    for (int dd = 0; dd < kDays; ++dd) {
        const QDate d = kFirstDay.addDays(dd);
        for (int n = onDay(others, dd); n > 0; --n) {
            row(d, otherCorp(i, s));
        }
        if (onDay(kCorpRows, dd)) row(d, kCorp);
    }
}

void makeTaxDocs(const QString& dir, const Size& s) {
    Writer t(dir, u"ZNTAX");
    qint64 i = 0;
    const auto doc = [&](const QDate& d, int corp) {
        ++i;
        t.add();
        t.put("ZNTAX01", QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')));
        t.put("ZNTAX02", day(d));
        t.put("ZNTAX03", number(corp));
        t.put("ZNTAX04", bizNo(corp));
        t.put("ZNTAX05", QStringLiteral("업체%1").arg(corp));
        t.put("ZNTAX06", QStringLiteral("대표%1").arg(corp % 100));
        t.put("ZNTAX07", QStringLiteral("서울시 중구 %1").arg(corp % 300));
        t.num("ZNTAX13", 100000 + i % 50 * 1000);
        t.num("ZNTAX14", 10000 + i % 50 * 100);
        t.num("ZNTAX15", 110000 + i % 50 * 1100);
        t.put("ZNTAX29", QStringLiteral("발행"));
    };
    for (int dd = 0; dd < kDays; ++dd) {
        const QDate d = kFirstDay.addDays(dd);
        for (int n = onDay(s.taxDocs - kCorpDocs, dd); n > 0; --n)
            doc(d, otherCorp(i, s));
        if (onDay(kCorpDocs, dd)) doc(d, kCorp);
    }
}

void makeShipments(const QString& dir, const Size& s) {
    Writer m(dir, u"ZNMODEL");
    qint64 i = 0;
    const auto shipment = [&](const QDate& d, int corp) {
        ++i;
        m.add();
        // Serial numbers in another order than the days.
        const qint64 serial = (i * 7877) % 100000000;
        m.put("ZNMODEL01", QStringLiteral("SN%1").arg(serial, 10, 10, QLatin1Char('0')));
        m.put("ZNMODEL02", QStringLiteral("SN%1").arg(serial + 9, 10, 10, QLatin1Char('0')));
        m.put("ZNMODEL03", day(d));
        m.put("ZNMODEL04", QStringLiteral("모델%1").arg(i % 70));
        m.put("ZNMODEL05", QStringLiteral("사양%1").arg(i % 9));
        m.put("ZNMODEL06", QStringLiteral("수입원%1").arg(i % 5));
        m.put("ZNMODEL07", number(corp));
        m.put("ZNMODEL08", QStringLiteral("업체%1").arg(corp));
        m.put("ZNMODEL09", QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')));
    };
    for (int dd = 0; dd < kDays; ++dd) {
        const QDate d = kFirstDay.addDays(dd);
        for (int n = onDay(s.shipments - kCorpShipments, dd); n > 0; --n)
            shipment(d, otherCorp(i, s));
        if (onDay(kCorpShipments, dd)) shipment(d, kCorp);
    }
}

// The counselling log: finished but for the last few, every hundredth deleted.
void makeCounsels(const QString& dir, const Size& s) {
    Writer f(dir, u"ZNFRONT");
    qint64 i = 0;
    for (int dd = 0; dd < kDays; ++dd) {
        const QDate d = kFirstDay.addDays(dd);
        for (int n = onDay(s.counsels, dd); n > 0; --n) {
            ++i;
            const int guest = 1 + int((i * 7919) % s.customers);
            f.add();
            f.put("ZNFRONT01", day(d));
            f.put("ZNFRONT02", QStringLiteral("%1:%2")
                                   .arg(9 + i % 9, 2, 10, QLatin1Char('0'))
                                   .arg(i % 60, 2, 10, QLatin1Char('0')));
            f.put("ZNFRONT03", QStringLiteral("상담%1").arg(i % 4));
            f.put("ZNFRONT04", QStringLiteral("고객%1").arg(guest));
            f.put("ZNFRONT05", QStringLiteral("02-%1-%2").arg(1000 + guest % 9000).arg(guest % 10000));
            f.put("ZNFRONT06", QStringLiteral("문의 %1").arg(i % 30));
            f.put("ZNFRONT10", number(guest));
            if (i <= s.counsels - kOpenCounsels) {
                f.put("ZNFRONT07", day(d));
                f.put("ZNFRONT09", QStringLiteral("처리%1").arg(i % 3));
                f.put("ZNFRONT77", QStringLiteral("완료"));
            }
            if (deletedRow(i)) f.remove();
        }
    }
}

void makeCalls(const QString& dir, const Size& s) {
    for (const auto& [name, calls] :
         {std::pair{u"ZNCID", s.calls}, std::pair{u"ZNCIDT", qint64(kRecentCalls)}}) {
        Writer c(dir, name);
        const bool recent = QStringView(name) == u"ZNCIDT";
        for (qint64 i = 0; i < calls; ++i) {
            // The history over five years before today, the recent calls today.
            const QDate d = recent ? kToday : kFirstDay.addDays(int(i * kDays / calls));
            const int guest = 1 + int((i * 7919) % s.customers);
            c.add();
            c.put("CIDDATE", day(d));
            c.put("CIDTIME", QStringLiteral("%1:%2")
                                 .arg(9 + i % 9, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0')));
            c.put("CIDTELE", QStringLiteral("010%1").arg(10000000 + (i * 31) % 90000000));
            c.put("CIDLINE", QStringLiteral("1"));
            c.put("CIDNAME", QStringLiteral("고객%1").arg(guest));
            c.put("CIDSERI", QString::number(guest));
            c.put("CIDSNUM", QStringLiteral("%1").arg(i + 1, 12, 10, QLatin1Char('0')));
            c.put("CIDMODE", QStringLiteral("M"));
            c.put("CIDSTAT", QStringLiteral("T"));
        }
    }
}

// The folder of one size (in root/name), made when it is not there yet.
QString folder(const QString& root, const Size& s, const QString& name) {
    const QString dir = root + '/' + name;
    // Made again when the folders gain what a window shows.
    const QString ready = dir + QStringLiteral("/READY-2");
    if (QFile::exists(ready)) return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    std::printf("making the %s folder in %s ...\n", s.name, qPrintable(dir));
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    makeOrders(dir, s);
    makeCompanies(dir, s);
    makeTaxDocs(dir, s);
    makeShipments(dir, s);
    makeCounsels(dir, s);
    makeCalls(dir, s);
    // The open routines build the indexes; the other tables come empty.
    for (auto open : {OpenQBM, OpenQBH, OpenQBD}) {
        qb::tables::DataSet ds;
        open(dir, ds, false, false);
    }
    for (auto open : {OpenZNC, OpenZNLST, OpenZNCID, OpenZNCIDT, OpenZNTAX, OpenZNMODEL, OpenZNFRONT}) {
        qb::tables::DataSet ds;
        open(dir, ds, false, false);
    }
    qb::tables::createMissingTables(dir);
    QFile f(ready);
    if (!f.open(QIODevice::WriteOnly)) die("cannot write " + ready);
    std::printf("  made in %.0f s\n", t.elapsed() / 1000.0);
    return dir;
}

// The folder as an old one moved over (in <dir>-old-index): the files of
// `dir` linked, but for the orders' index, made again without its state
// tag, as an index made before the program had it.
QString oldIndexFolder(const QString& dir) {
    const QString old = dir + QStringLiteral("-old-index");
    const QString ready = old + QStringLiteral("/READY");
    if (QFile::exists(ready)) return old;
    QDir(old).removeRecursively();
    QDir().mkpath(old);
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (fi.fileName() != QStringLiteral("QBH.NSX") && !QFile::link(fi.absoluteFilePath(), old + '/' + fi.fileName()))
            die("cannot link " + fi.absoluteFilePath());
    {
        qb::tables::DataSet ds(QStringLiteral("QBH.DBF"));
        ds.setDatabaseName(old);
        ds.setExclusive(true);
        ds.open();
        QList<qb::tables::TagDef> tags = qb::tables::table(u"QBH").tags;
        tags.removeIf([](const qb::tables::TagDef& t) { return t.name == "QBH02"; });
        ds.createTags(tags);
    }
    QFile f(ready);
    if (!f.open(QIODevice::WriteOnly)) die("cannot write " + ready);
    return old;
}

// ---------------------------------------------------------------- measuring

qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The peak of the resident size starts again from what is resident now.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The folder's files out of the page cache, as after a restart.
void dropCache(const QString& dir) {
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files)) {
        const int fd = ::open(QFile::encodeName(fi.filePath()).constData(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct Opened {
    std::unique_ptr<QWidget> window;
    qint64 rows = 0; // what it shows
};
// Opens a window on the folder, or makes a step in one opened before.
struct Step {
    QString name;
    std::function<Opened()> open;
    // A step inside a window: opened first (not measured), then the step.
    std::function<qint64(QWidget*)> inside;
    // It reads the whole table on purpose (an index without the tag it
    // needs): measured, not checked.
    bool wholeTable = false;
};

struct Figures {
    double ms = 0;
    qint64 bytes = 0, peakKb = 0, keptKb = 0, rows = 0;
};

Figures measure(const Step& step, const QString& dir, bool cold) {
    Opened o;
    if (step.inside) o = step.open();
    settle();
    if (cold) dropCache(dir);
    Figures f;
    // What the heap holds free goes back first: the window's own growth counts.
    malloc_trim(0);
    const qint64 rss0 = statusKb("VmRSS:");
    resetPeak();
    const qint64 bytes0 = qb::fileio::bytesRead();
    QElapsedTimer t;
    t.start();
    if (step.inside) {
        f.rows = step.inside(o.window.get());
    } else {
        o = step.open();
        f.rows = o.rows;
    }
    settle();
    f.ms = t.nsecsElapsed() / 1e6;
    f.bytes = qb::fileio::bytesRead() - bytes0;
    f.peakKb = statusKb("VmHWM:") - rss0;
    // Closed, not yet destroyed: the program keeps some windows made for the
    // next time (the call history of the caller-ID edition).
    o.window->close();
    settle();
    f.keptKb = statusKb("VmRSS:") - rss0;
    o.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return f;
}

// The rows a grid shows in its view.
qint64 viewRows(QTableView* g) {
    const int top = g->rowAt(0);
    if (top < 0) return 0;
    const int bottom = g->rowAt(g->viewport()->height() - 1);
    return (bottom < 0 ? g->model()->rowCount() - 1 : bottom) - top + 1;
}

int gridRows(qb::kit::TxStringGrid* g) {
    return g->rowCount() - 1;
}

template <class W> std::unique_ptr<QWidget> shown(std::unique_ptr<W> w) {
    qb::kit::WindowRegistry::instance().add(w.get());
    w->show();
    settle();
    return std::unique_ptr<QWidget>(std::move(w));
}

// A window of type W opened (made here unless given), with the data rows of
// its grid `grid` as what it shows.
template <class W>
Opened openWith(qb::kit::TxStringGrid* W::*grid, std::unique_ptr<W> w = std::make_unique<W>()) {
    W* p = w.get();
    Opened o{shown(std::move(w)), 0};
    o.rows = gridRows(p->*grid);
    return o;
}

// The customers' records in the data folder's QBM.DBF, from its header (not
// counted as read by the program).
qint64 customersInFile() {
    QFile f(qb::paths::programDir() + QStringLiteral("/QBM.DBF"));
    if (!f.open(QIODevice::ReadOnly)) die("cannot read QBM.DBF");
    const QByteArray head = f.read(8);
    if (head.size() < 8) die("QBM.DBF has no header");
    return qint64(quint8(head[4])) | qint64(quint8(head[5])) << 8 | qint64(quint8(head[6])) << 16 |
           qint64(quint8(head[7])) << 24;
}

QList<Step> steps() {
    using namespace qb::callerid;
    QList<Step> list;
    const auto card = [] {
        xWriteString(QStringLiteral("QBGuest"), QStringLiteral("GuestNo"), number(kGuest));
        return openWith(&TFormQBGuest::AdvStringGrid1);
    };
    list << Step{QStringLiteral("customer card, 500 orders"), card, {}};
    list << Step{QStringLiteral("customer card, Page Down"), card, [](QWidget* w) {
                     auto* c = static_cast<TFormQBGuest*>(w);
                     QTest::keyClick(c, Qt::Key_PageDown);
                     return qint64(gridRows(c->AdvStringGrid1));
                 }};
    // The customers whose names begin with the card's customer's: it and
    // those whose numbers begin with its number.
    list << Step{QStringLiteral("customer name search"),
                 [] {
                     auto w = std::make_unique<TFormQBGuestSeek>();
                     w->SeekText = QStringLiteral("고객%1").arg(kGuest);
                     return openWith(&TFormQBGuestSeek::AdvStringGrid1, std::move(w));
                 },
                 {}};
    list << Step{
        QStringLiteral("today's orders"), [] { return openWith(&TFormQBOrder::AdvStringGrid1); }, {}};
    const auto song = [] { return openWith(&TFormQBSong::AdvStringGrid1); };
    list << Step{QStringLiteral("delivery window, due"), song, {}};
    const auto tab = [](int index, qb::kit::TxStringGrid* TFormQBSong::*grid) {
        return [index, grid](QWidget* w) {
            auto* p = static_cast<TFormQBSong*>(w);
            p->PageControl1->setCurrentIndex(index);
            return qint64(gridRows(p->*grid));
        };
    };
    list << Step{QStringLiteral("delivery window, sent today"), song, tab(1, &TFormQBSong::AdvStringGrid2)};
    list << Step{QStringLiteral("delivery window, planned"), song, tab(2, &TFormQBSong::AdvStringGrid3)};
    list << Step{QStringLiteral("company transactions"),
                 [] {
                     auto w = std::make_unique<TFormZNLstMain>();
                     w->OwnerNo = number(kCorp);
                     w->OwnerName = QStringLiteral("업체%1").arg(kCorp);
                     TFormZNLstMain* p = w.get();
                     Opened o{shown(std::move(w)), 0};
                     o.rows = p->findChild<qb::kit::TxDBGrid*>()->model()->rowCount();
                     return o;
                 },
                 {}};
    list << Step{QStringLiteral("serial shipments"),
                 [] {
                     auto w = std::make_unique<TFormZNModelMain>();
                     w->CorpNo = number(kCorp);
                     w->CorpName = QStringLiteral("업체%1").arg(kCorp);
                     TFormZNModelMain* p = w.get();
                     Opened o{shown(std::move(w)), 0};
                     o.rows = p->DBGrid1->model()->rowCount();
                     return o;
                 },
                 {}};
    list << Step{QStringLiteral("tax documents of a company"),
                 [] {
                     auto w = std::make_unique<TFormZNTaxPri>();
                     w->CorpNo = bizNo(kCorp);
                     w->CorpName = QStringLiteral("업체%1").arg(kCorp);
                     TFormZNTaxPri* p = w.get();
                     Opened o{shown(std::move(w)), 0};
                     p->ShowCompany();
                     settle();
                     o.rows = p->DBGrid1->model()->rowCount();
                     return o;
                 },
                 {}};
    // The log's last rows: what the grid shows of it.
    const auto counsels = [] {
        auto w = std::make_unique<TFormZNFront>();
        TFormZNFront* p = w.get();
        Opened o{shown(std::move(w)), 0};
        o.rows = viewRows(p->DBGrid1);
        return o;
    };
    list << Step{QStringLiteral("counselling log"), counsels, {}};
    list << Step{QStringLiteral("counselling log, open only"), counsels, [](QWidget* w) {
                     auto* p = static_cast<TFormZNFront*>(w);
                     p->ButtonOpen->click();
                     return qint64(p->DBGrid1->model()->rowCount());
                 }};
    list << Step{QStringLiteral("call history"), [] { return openWith(&TFormZNCallerAll::Grid); }, {}};
    list << Step{QStringLiteral("call volume of the year"),
                 [] {
                     Opened o = openWith(&TFormZNCallerSum::Grid);
                     auto* p = static_cast<TFormZNCallerSum*>(o.window.get());
                     o.rows = p->Grid->cell(32, 0).remove(QLatin1Char(',')).trimmed().toLongLong();
                     return o;
                 },
                 {}};
    // The receivables: orders delivered and not paid, then those paid in part.
    const auto misu = [] {
        auto w = std::make_unique<TFormQBMisu>();
        TFormQBMisu* p = w.get();
        Opened o{shown(std::move(w)), 0};
        o.rows = gridRows(p->Tab1.Grid);
        return o;
    };
    list << Step{QStringLiteral("receivables, unpaid"), misu, {}};
    // The same on an old folder whose orders' index lacks the state tag: the
    // list walks every order, and says once that the system check mends it.
    list << Step{QStringLiteral("receivables, old index"),
                 [misu] {
                     const QString dir = qb::paths::programDir();
                     qb::paths::setProgramDir(QDir::cleanPath(dir) + QStringLiteral("-old-index"));
                     Opened o = misu();
                     qb::paths::setProgramDir(dir);
                     return o;
                 },
                 {},
                 true};
    list << Step{QStringLiteral("receivables, partly paid"), misu, [](QWidget* w) {
                     auto* p = static_cast<TFormQBMisu*>(w);
                     p->PageControl1->setCurrentIndex(1);
                     return qint64(gridRows(p->Tab2.Grid));
                 }};
    // The customers without an order over every date: the few who never
    // ordered. The report judges every customer, through the tags, and reads
    // the records of those it lists: its rows are the customers it judges.
    list << Step{QStringLiteral("dormant customers, all judged"),
                 [] {
                     auto w = std::make_unique<TFormQBHuman>();
                     return Opened{shown(std::move(w)), 0};
                 },
                 [](QWidget* w) {
                     auto* p = static_cast<TFormQBHuman*>(w);
                     // The range dialog answered once it shows.
                     QTimer answer;
                     answer.setInterval(0);
                     QObject::connect(&answer, &QTimer::timeout, [&answer] {
                         auto* d = qobject_cast<TFormQBScope02*>(QApplication::activeModalWidget());
                         if (!d) return;
                         answer.stop();
                         d->xEditFrom->SetText(day(kFirstDay));
                         d->xEditTo->SetText(day(kToday));
                         d->ButtonSet->click();
                     });
                     answer.start();
                     p->ButtonScope->click();
                     if (gridRows(p->AdvStringGrid1) != kNeverOrdered) die("the dormant customers are not those made");
                     return customersInFile();
                 }};
    return list;
}

QString kb(qint64 bytes) {
    return bytes >= 10 * 1024 * 1024 ? QStringLiteral("%1 MB").arg(bytes / (1024 * 1024))
                                     : QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    const bench_args::Usage usage{
        "usage: window_bench [--scale=K] DIR [ROUNDS [WINDOW]]\n"
        "  DIR        where the large and the small data folder are made the first time (about 1.4 GB)\n"
        "  ROUNDS     warm opens of each window (default 3)\n"
        "  WINDOW     only the windows whose names hold this text\n"
        "  --scale=K  the large folder K times smaller (1 to 10; made in DIR/large-K), the check's\n"
        "             allowance with it (the tests' check)",
        {{"--scale", bench_args::Value::Joined}},
        "tnt",
        1};
    bench_args::check(argc, argv, usage);
    int scale = 1;
    QStringList plain;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--scale=", 0) != 0) {
            plain << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        const std::string k = a.substr(std::strlen("--scale="));
        if (!bench_args::detail::wholeNumber(k) || std::stoll(k) > kMaxScale)
            bench_args::detail::refuse(
                "window_bench", "--scale wants a whole number from 1 to " + std::to_string(kMaxScale) + ": \"" + k + "\"",
                usage);
        scale = int(std::stoll(k));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = plain[0];
    const int rounds = plain.size() > 1 ? std::max(1, plain[1].toInt()) : 3;
    qb::Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    qb::xbase::Environment& env = qb::xbase::environment();
    env.hideDeleted = true;
    env.softSeek = true;
    qb::kit::MessageScript messages; // a message would wait for a user: it is noted instead

    const QString large = scale == 1 ? QStringLiteral("large") : QStringLiteral("large-%1").arg(scale);
    const QString dirs[2] = {folder(root, kSmall, QStringLiteral("small")),
                             folder(root, scaledDown(kLarge, scale), large)};
    for (const QString& dir : dirs)
        oldIndexFolder(dir);
    struct Result {
        Figures cold, warmMin, warmMax;
    };
    QList<Step> all = steps();
    if (plain.size() > 2) // only the windows whose names hold this text
        all.removeIf([&](const Step& st) { return !st.name.contains(plain[2]); });
    QList<std::array<Result, 2>> results(all.size());
    for (int size = 0; size < 2; ++size) {
        qb::paths::setProgramDir(dirs[size]);
        for (int i = 0; i < all.size(); ++i) {
            Result& r = results[i][size];
            r.cold = measure(all[i], dirs[size], true);
            for (int k = 0; k < rounds; ++k) {
                const Figures f = measure(all[i], dirs[size], false);
                if (k == 0) r.warmMin = r.warmMax = f;
                r.warmMin.ms = std::min(r.warmMin.ms, f.ms);
                r.warmMax.ms = std::max(r.warmMax.ms, f.ms);
                r.warmMax.peakKb = std::max(r.warmMax.peakKb, f.peakKb);
                r.warmMax.keptKb = std::max(r.warmMax.keptKb, f.keptKb);
                r.warmMax.bytes = std::max(r.warmMax.bytes, f.bytes);
            }
        }
    }

    std::printf("\n%-30s %6s | %-8s %14s %9s %9s %9s %9s | %s\n", "window", "rows", "folder", "warm ms",
                "cold ms", "read", "cold read", "peak", "check");
    bool failed = false;
    for (int i = 0; i < all.size(); ++i) {
        const Result& small = results[i][0];
        const Result& large = results[i][1];
        // Bytes may grow with the rows shown (and an index level or two), not with the tables.
        const double rowsGrowth =
            std::max(1.0, double(large.cold.rows) / std::max<qint64>(1, small.cold.rows));
        // The allowance beside that shrinks with the large folder.
        const double allowed = 4.0 * rowsGrowth * double(small.warmMax.bytes) + 4.0 * 1024 * 1024 / scale;
        const bool ok = all[i].wholeTable || double(large.warmMax.bytes) <= allowed;
        failed = failed || !ok;
        for (int size = 0; size < 2; ++size) {
            const Result& r = results[i][size];
            std::printf("%-30s %6lld | %-8s %6.0f-%-7.0f %9.0f %9s %9s %6lld MB | %s\n",
                        size == 0 ? qPrintable(all[i].name) : "", static_cast<long long>(r.cold.rows),
                        size == 0 ? "small" : "large", r.warmMin.ms, r.warmMax.ms, r.cold.ms,
                        qPrintable(kb(r.warmMax.bytes)), qPrintable(kb(r.cold.bytes)),
                        static_cast<long long>(r.warmMax.peakKb / 1024),
                        size == 0              ? ""
                        : all[i].wholeTable ? "reads the table (not checked)"
                        : ok                   ? "ok"
                                               : "FAILS: reads grow with the table");
        }
        std::printf("%-30s %6s   kept after close: %lld MB (small) %lld MB (large)\n", "", "",
                    static_cast<long long>(small.warmMax.keptKb / 1024),
                    static_cast<long long>(large.warmMax.keptKb / 1024));
    }
    // What the windows said (a message would have waited for a user).
    QStringList said = messages.texts();
    said.removeDuplicates();
    for (const QString& text : said)
        std::printf("\nsaid: %s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    std::printf("\n%s\n",
                failed ? "FAILED: a window reads more than it shows" : "every window reads what it shows");
    qb::kit::WindowRegistry::instance().clear();
    return failed ? 1 : 0;
}
