// The receipts window over real tables: orders that want a cash receipt or a
// tax invoice, their customers and business registrations, the telecom
// library's fake and the fake tax-invoice service on the loopback. Issues and
// cancellations are pressed with F12 as the operator does.
#include "common/files.h"
#include "common/ftp_server.h"
#include "../etax_support.h"
#include "../cashreceipts/fake_ktauthcomm.h"

#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/KtAuthComm.h"
#include "billing/receivables/OrderPayments.h"
#include "billing/receivables/TFormQBCashSend.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/tables/xDataFolder.h"
#include "core/main/xModuleHooks.h"
#include "core/tables/uLibQB.h"
#include "orders/desk/TFormQBOrderData.h"

#include <QAction>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using qb::billing::OrderPayments;
using qb::kit::TxStringGrid;
using qb::kit::WindowRegistry;
using F = TFormQBCashSend;
// Every field of a record, blanks around it dropped.
using Record = QMap<QString, QString>;

namespace {

struct CashSend : ::testing::Test, EtaxFixture {
    FakeKtAuthComm cashService;
    std::unique_ptr<TFormQBCashSend> window;

    CashSend() {
        for (auto t : {u"QBH", u"QBM", u"QBD", u"HJDOC", u"ZNECASH"})
            create(t);
        qb::billing::setKtAuthComm(&cashService);
        qb::IniFile(path("LOG/ZNECASH.INI")).writeString("ECASH", "NO", "214-86-12345");
        addCustomer("1", "김사과");
        addCustomer("2", "이배");
    }
    ~CashSend() {
        window.reset();
        WindowRegistry::instance().clear();
        qb::billing::setKtAuthComm(nullptr);
    }

    // An order of a customer (as typed) with its receipt kind and sales; key "130520-10000000n".
    void addOrder(int n, const QString& customer, const QString& kind, qint64 sales,
                  const QList<QPair<QString, QString>>& more = {}) {
        DataSet ds;
        OpenQBH(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBH01", orderKey(n));
            d.setField("QBH02", QStringLiteral("완결"));
            d.setField("QBH03", "2013.05.1" + QString::number(n % 10));
            d.setField("QBH04", "09:30");
            d.setField("QBH05", xPadLeft(customer, 10));
            d.setField("QBH07", kind);
            d.setField("QBH10", QStringLiteral("승인대기"));
            d.setField("QBH31", QStringLiteral("사과 5kg"));
            d.setInteger("QBH32", 1);
            d.setInteger("QBH33", sales);
            d.setInteger("QBH34", 4000);
            for (const auto& [f, v] : more)
                d.setField(f, v);
        });
    }
    static QString orderKey(int n) { return QStringLiteral("130520-10000000%1").arg(n); }
    void addCustomer(const QString& no, const QString& name) {
        DataSet ds;
        OpenQBM(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("QBM01", xPadLeft(no, 10));
            d.setField("QBM03", name);
            d.setField("QBM24", "02-123-4567");
            d.setField("QBM25", "010-1234-5678");
        });
    }
    // A business registration of a customer (or, with `company`, of the company of that number).
    void addSaup(const QString& no, const QList<QPair<QString, QString>>& fields, bool company = false) {
        DataSet ds;
        OpenHJDOC(data(), ds, true, false);
        ds.append([&](DataSet& d) {
            d.setField("HJDOC01", xPadLeft(no, 10));
            if (company) d.setField("HJDOC35", "C");
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
    void addTaxSaup(const QString& no, const QString& bizNo = "123-45-67890") {
        addSaup(no, {{"HJDOC12", bizNo},
                     {"HJDOC03", "사과상회"},
                     {"HJDOC04", "김대표"},
                     {"HJDOC05", "경북 청송군 청송읍"},
                     {"HJDOC06", "1번지"},
                     {"HJDOC07", "도소매"},
                     {"HJDOC09", "과일"},
                     {"HJDOC24", "박담당"},
                     {"HJDOC25", "010-5555-6666"},
                     {"HJDOC26", "apple@example.com"}});
    }
    void addCashSaup(const QString& no, const QString& identity = "010-1234-5678") {
        addSaup(no, {{"HJDOC31", "개인"}, {"HJDOC32", identity}});
    }

    QString order(int n, const QString& field) {
        DataSet ds;
        OpenQBH(data(), ds, false, false);
        ds.setOrderTag("QBH01");
        if (!ds.seek(orderKey(n))) return "<none>";
        return xTrim(ds.field(field));
    }
    // "QBH08|QBH09|QBH10".
    QString receiptOf(int n) { return order(n, "QBH08") + '|' + order(n, "QBH09") + '|' + order(n, "QBH10"); }
    void setOrder(int n, const QString& field, const QString& value) {
        DataSet ds;
        OpenQBH(data(), ds, true, false);
        ds.setOrderTag("QBH01");
        ASSERT_TRUE(ds.seek(orderKey(n)));
        ds.change([&](DataSet& d) { d.setField(field, value); });
    }
    Record cash(const QString& no) {
        DataSet ds;
        OpenZNECASH(data(), ds, false, false);
        Record r;
        if (!qb::billing::SeekReceipt(ds, no)) return r;
        for (const qb::xbase::FieldDesc& f : ds.table().schema().fields)
            r.insert(QString::fromLatin1(f.name), xTrim(ds.field(QString::fromLatin1(f.name))));
        return r;
    }
    qint64 cashCount() {
        DataSet ds;
        OpenZNECASH(data(), ds, false, false);
        ds.setOrder(0);
        return ds.count();
    }

    TFormQBCashSend& open() {
        if (!window) {
            window = std::make_unique<TFormQBCashSend>();
            WindowRegistry::instance().add(window.get());
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    TxStringGrid* grid() { return window->activeGrid(); }
    int rowOf(int n) {
        const int column = window->ActiveTab() == 2 ? int(F::DColOrderNo) : int(F::PColOrderNo);
        for (int r = 1; r < grid()->rowCount(); ++r)
            if (grid()->cell(r, column) == orderKey(n)) return r;
        return 0;
    }
    // The box of an order's row turned over as a click does it.
    void toggle(int n) {
        const int row = rowOf(n);
        ASSERT_GT(row, 0);
        const QModelIndex i = grid()->model()->index(row - 1, F::PColTick);
        grid()->model()->setData(i, grid()->cellChecked(row, F::PColTick) ? Qt::Unchecked : Qt::Checked,
                                 Qt::CheckStateRole);
    }
    bool ticked(int n) { return grid()->cellChecked(rowOf(n), F::PColTick); }
    void tab(int list) { window->PageControl1->setCurrentIndex(list - 1); }
    void press(Qt::Key key) { pressKey(window.get(), key); }
};

// The pending list: every order that wants a receipt and has none issued,
// with its buyer; an order without a fitting registration comes ticked
// ("제외"). A company's registration under the customer's number is not the
// customer's.
TEST_F(CashSend, PendingListShowsTheOrdersAndTheirRegistrations) {
    addCustomer("3", "박감");
    addTaxSaup("1");
    addCashSaup("2");
    addTaxSaup("3", "123-45-67 "); // 9 characters
    addTaxSaup("5");
    addSaup("5", {{"HJDOC12", "999-99-99999"}}, true);
    addOrder(1, "1", "전자세금", 11000);
    addOrder(2, "2", "현금영수", 22000,
             {{"QBH10", "승인실패"}, {"QBH09", "한도초과"}, {"QBH08", "1000-00004"}});
    addOrder(3, "3", "전자세금", 5000);
    addOrder(4, "4", "현금영수", 5000); // no customer, no registration
    addOrder(5, "9", "전자세금", 5000); // only a company holds the number
    addOrder(6, "1", "발행안함", 5000);
    addOrder(7, "1", "전자세금", 5000, {{"QBH10", "승인완료"}, {"QBH08", "1000-00001"}});
    addSaup("9", {{"HJDOC12", "888-88-88888"}}, true);
    open();
    ASSERT_EQ(grid()->rowCount(), 6);
    EXPECT_EQ(grid()->colCount(), 33);
    EXPECT_EQ(window->windowTitle(), " 영수관리 - 전자세금계산서/현금영수증 발행");

    const int r1 = rowOf(1);
    QStringList cells;
    for (int c = 0; c < F::PendingColumns; ++c)
        cells << grid()->cell(r1, c);
    EXPECT_EQ(cells, QStringList({"   1",
                                  "",
                                  "완결",
                                  "2013.05.11 09:30",
                                  "         1",
                                  "김사과",
                                  "11,000",
                                  "4,000",
                                  "",
                                  "",
                                  "",
                                  "전자세금",
                                  "제외",
                                  "승인대기",
                                  "",
                                  "사업",
                                  "123-45-67890",
                                  "02-123-4567",
                                  "010-1234-5678",
                                  "",
                                  "사과 5kg",
                                  "  1",
                                  "김대표",
                                  "사과상회",
                                  "경북 청송군 청송읍",
                                  "1번지",
                                  "도소매",
                                  "과일",
                                  "박담당",
                                  "010-5555-6666",
                                  "apple@example.com",
                                  orderKey(1),
                                  "1"}));
    EXPECT_FALSE(ticked(1));
    // A cash receipt's identity, no buyer; the last failure shown.
    const int r2 = rowOf(2);
    EXPECT_EQ(grid()->cell(r2, F::PColIdKind) + '|' + grid()->cell(r2, F::PColIdNumber) + '|' +
                  grid()->cell(r2, F::PColCompany) + '|' + grid()->cell(r2, F::PColReceiptSt) + '|' +
                  grid()->cell(r2, F::PColResult) + '|' + grid()->cell(r2, F::PColReceiptNo),
              "개인|010-1234-5678||승인실패|한도초과|1000-00004");
    EXPECT_FALSE(ticked(2));
    for (int n : {3, 4, 5}) {
        EXPECT_TRUE(ticked(n)) << n;
        EXPECT_EQ(grid()->cell(rowOf(n), F::PColIdNumber), "") << n;
    }
    EXPECT_EQ(grid()->cell(rowOf(4), F::PColName), "");
    // The last row is current and the list has the focus.
    EXPECT_EQ(grid()->currentDataRow(), 5);
    EXPECT_TRUE(grid()->hasFocus());

    // The space bar turns the current row's box over and moves down; the last row stays.
    grid()->setCurrentIndex(grid()->model()->index(rowOf(3) - 1, F::PColName));
    press(Qt::Key_Space);
    EXPECT_FALSE(ticked(3));
    EXPECT_EQ(grid()->currentDataRow(), rowOf(3) + 1);

    // The completed list.
    tab(2);
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->colCount(), 19);
    EXPECT_EQ(grid()->cell(1, F::PColReceiptNo) + '|' + grid()->cell(1, F::PColTick) + '|' +
                  grid()->cell(1, F::DColGoods) + '|' + grid()->cell(1, F::DColOrderNo),
              "1000-00001|취소|사과 5kg|" + orderKey(7));
    EXPECT_FALSE(ticked(7));

    // Each list goes to Excel under its own default name.
    QStringList exports;
    for (int list : {2, 1}) {
        tab(list);
        whenModal([&](QWidget* m) {
            auto* x = qobject_cast<TFormDBF2Excel*>(m);
            ASSERT_NE(x, nullptr);
            exports << x->FileName + '|' + x->SourceKind + '|' + x->Section;
            x->close();
        });
        window->Tab(list).ActionExcel->trigger();
    }
    EXPECT_EQ(exports, QStringList({path("DOC/DOLVEN-승인완료-13-05-20.XLS") + "|ADV|PopUpExcel02",
                                    path("DOC/DOLVEN-승인대상-13-05-20.XLS") + "|ADV|PopUpExcel01"}));
}

// F12 issues a cash receipt and a tax invoice for sales of 11,000: supply
// 10,000 and tax 1,000 each, the receipt numbered 1000-00001, the invoice
// one line of 1 x 10,000 with tax 1,000. The orders leave the pending list.
// A ticked order stays out; cleared, it goes with empty buyer data.
TEST_F(CashSend, IssueWritesTheReceiptsAndTheOrders) {
    addCashSaup("1");
    addTaxSaup("2");
    addOrder(1, "1", "현금영수", 11000);
    addOrder(2, "2", "전자세금", 11000);
    addOrder(3, "1", "전자세금", 5500);                           // no tax registration: left out
    addOrder(4, "2", "현금영수", 22000, {{"QBH10", "승인취소"}}); // left out, then taken in
    open();
    ASSERT_TRUE(ticked(3));
    toggle(4);
    ASSERT_FALSE(ticked(4));
    toggle(4);
    EXPECT_TRUE(ticked(4));
    EXPECT_EQ(grid()->cell(rowOf(4), F::PColTick), "제외");
    baro.clearCalls();
    press(Qt::Key_F12);

    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    EXPECT_EQ(receiptOf(1), "1000-00001||승인완료");
    const Record r = cash("1000-00001");
    EXPECT_EQ(r.value("ZNEC06") + '|' + r.value("ZNEC07") + '|' + r.value("ZNEC09"), "10000|1000|11000");
    EXPECT_EQ(r.value("ZNEC01") + '|' + r.value("ZNEC02") + '|' + r.value("ZNEC03") + '|' + r.value("ZNEC04"),
              "2013.05.20|2013.05|개인|010-1234-5678");
    EXPECT_EQ(r.value("ZNEC10") + '|' + r.value("ZNEC13") + '|' + r.value("ZNEC05"),
              "승인완료|정상승인|300000001");
    EXPECT_EQ(r.value("ZNEC14") + '|' + r.value("ZNEC15") + '|' + r.value("ZNEC16") + '|' + r.value("ZNEC17"),
              "1|김사과|P|사과 5kg");
    EXPECT_EQ(r.value("ZNEC65"), "100000001,01012345678,김사과");
    const QStringList approval = cashService.argsOf("CaUserRequest").at(0);
    EXPECT_EQ(approval.mid(1, 2), QStringList({"10000", "1000"}));

    EXPECT_EQ(receiptOf(2), "1000-00001||승인완료");
    EXPECT_EQ(baro.operations(), std::vector<std::string>({"CheckMgtNumIsExists", "RegistTaxInvoice"}));
    const auto registered = baro.calls("RegistTaxInvoice");
    ASSERT_EQ(registered.size(), 1u);
    const auto invoice = registered[0].element("Invoice");
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->childText("AmountTotal"), "10000");
    EXPECT_EQ(invoice->childText("TaxTotal"), "1000");
    EXPECT_EQ(invoice->child("InvoiceeParty")->childText("CorpName"), "사과상회");
    const auto items = invoice->child("TaxInvoiceTradeLineItems");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->children.size(), 1u);
    EXPECT_EQ(items->children[0].childText("UnitPrice") + "|" + items->children[0].childText("Amount") + "|" +
                  items->children[0].childText("Tax") + "|" + items->children[0].childText("ChargeableUnit"),
              "10000|10000|1000|1");
    EXPECT_EQ(invoice->childText("PurposeType"), "1");
    EXPECT_EQ(invoice->childText("Cash"), "11000");
    const QString key = doc("1000-00001", "ZNTAX28");
    EXPECT_TRUE(key.startsWith("dv"));
    EXPECT_TRUE(baro.has(key.toStdString()));
    EXPECT_EQ(etaxOf("1000-00001"), "연동완료|" + key + '|');
    QStringList head;
    for (const char* f : {"ZNTAX02", "ZNTAX03", "ZNTAX04", "ZNTAX05", "ZNTAX06", "ZNTAX13", "ZNTAX14",
                          "ZNTAX15", "ZNTAX21", "ZNTAX22", "ZNTAX23", "ZNTAX24", "ZNTAX26", "ZNTAX65"})
        head << doc("1000-00001", f);
    EXPECT_EQ(head, QStringList({"2013.05.20", "2", "123-45-67890", "사과상회", "김대표", "10000", "1000",
                                 "11000", "영수", "P", "현금", "박담당", "apple@example.com",
                                 "100000001,1234567890,사과상회"}));
    {
        DataSet l;
        OpenZNTAXB(data(), l, false, false);
        ASSERT_TRUE(l.seek(qb::billing::TaxNumberKey("1000-00001")));
        QStringList v;
        for (const char* f :
             {"ZNTAXB02", "ZNTAXB03", "ZNTAXB04", "ZNTAXB06", "ZNTAXB07", "ZNTAXB08", "ZNTAXB09", "ZNTAXB10"})
            v << xTrim(l.field(f));
        EXPECT_EQ(v, QStringList({"1", "2013.05.20", "사과 5kg", "10000", "1", "10000", "N", "1000"}));
        EXPECT_EQ(count(u"ZNTAXB"), 1);
    }
    EXPECT_EQ(receiptOf(3), "||승인대기");
    EXPECT_EQ(receiptOf(4), "||승인취소");

    // Left: the two left out. Take order 3 in: it goes with empty buyer data.
    ASSERT_EQ(grid()->rowCount(), 3);
    toggle(3);
    baro.clearCalls();
    press(Qt::Key_F12);
    EXPECT_EQ(receiptOf(3), "1000-00002||승인완료");
    EXPECT_EQ(doc("1000-00002", "ZNTAX04") + '|' + doc("1000-00002", "ZNTAX05"), "|");
    const auto again = baro.calls("RegistTaxInvoice");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].element("Invoice")->childText("AmountTotal"), "5000");
    EXPECT_EQ(grid()->rowCount(), 2);

    // The completed list holds the three.
    tab(2);
    EXPECT_EQ(grid()->rowCount(), 4);
}

// An order of sales of 0 or less takes no receipt: the list shows it
// without a box and says why, and F12 sends nothing for it, nor for one
// whose sales were taken back after the list was read.
TEST_F(CashSend, OrdersWithoutSalesAreNotOffered) {
    addTaxSaup("2");
    addCashSaup("1");
    addOrder(1, "2", "전자세금", -11000);
    addOrder(2, "1", "현금영수", 0);
    addOrder(3, "1", "현금영수", 11000);
    open();
    for (int n : {1, 2}) {
        EXPECT_FALSE(grid()->hasCellCheck(rowOf(n), F::PColTick)) << n;
        EXPECT_EQ(grid()->cell(rowOf(n), F::PColTick), QStringLiteral("발행불가")) << n;
        EXPECT_EQ(grid()->cell(rowOf(n), F::PColResult), qb::billing::NoReceiptForSalesText()) << n;
    }
    EXPECT_TRUE(grid()->hasCellCheck(rowOf(3), F::PColTick));
    setOrder(3, "QBH33", "-11000");
    press(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    EXPECT_TRUE(cashService.calls.isEmpty());
    EXPECT_TRUE(baro.calls().empty());
    EXPECT_EQ(cashCount(), 0);
    EXPECT_EQ(count(u"ZNTAX"), 0);
    for (int n : {1, 2, 3})
        EXPECT_EQ(receiptOf(n), "||승인대기") << n;
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_FALSE(grid()->hasCellCheck(rowOf(3), F::PColTick));
}

// A receipt names the shop that issues it: while the shop's merchant number
// or its details for the tax invoices are the placeholders, the batch sends
// nothing and says what is missing and where it goes.
TEST_F(CashSend, NothingIsIssuedUnderTheShopsPlaceholders) {
    addCashSaup("1");
    addTaxSaup("2");
    addOrder(1, "1", "현금영수", 11000);
    addOrder(2, "2", "전자세금", 11000);
    qb::IniFile(path("LOG/ZNECASH.INI")).writeString("ECASH", "NO", "000-00-00000");
    etax({{"COMP", "회사명"}});
    open();
    press(Qt::Key_F12);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("현금영수증 가맹점의 사업자등록번호가 입력되어 있지 않아"))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("입력되지 않은 항목: 업체명")) << messages.last().toStdString();
    EXPECT_TRUE(cashService.calls.isEmpty());
    EXPECT_TRUE(baro.calls().empty());
    for (int n : {1, 2})
        EXPECT_EQ(receiptOf(n), "||승인대기") << n;
}

// Refusals are written into the order ("승인실패", the number tried, the
// text) with no receipt, and the batch goes on; the next batch tries again.
TEST_F(CashSend, ARefusalIsWrittenAndTheBatchGoesOn) {
    addCashSaup("1");
    addTaxSaup("2");
    addOrder(1, "1", "현금영수", 11000);
    addOrder(2, "2", "전자세금", 11000);
    addOrder(3, "1", "현금영수", 33000);
    cashService.answers = {{0, "8001", QStringLiteral("가맹점오류")}};
    baro.setErrString(-11010, "공급자 정보 오류");
    baro.scriptCall("RegistTaxInvoice", 1, {qbtest::SoapScripted::Answer, "-11010"});
    open();
    press(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    EXPECT_EQ(receiptOf(1), "1000-00001|가맹점오류|승인실패");
    EXPECT_EQ(receiptOf(2), "1000-00001|공급자 정보 오류|승인실패");
    // The number tried before is taken again by the next order.
    EXPECT_EQ(receiptOf(3), "1000-00001||승인완료");
    EXPECT_EQ(cashCount(), 1);
    EXPECT_EQ(count(u"ZNTAX"), 0);
    // Still pending, with the outcome shown.
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->cell(rowOf(1), F::PColReceiptSt) + '|' + grid()->cell(rowOf(1), F::PColResult),
              "승인실패|가맹점오류");
    EXPECT_FALSE(ticked(1));

    press(Qt::Key_F12);
    EXPECT_EQ(receiptOf(1), "1000-00002||승인완료");
    EXPECT_EQ(receiptOf(2), "1000-00001||승인완료");
    EXPECT_EQ(grid()->rowCount(), 1);
}

// A service that refuses the connection or stalls ends the batch at that row
// with the error shown: the rows before it are written, no later one is. A
// statement that cannot be written ends it the same way before its invoice
// is sent.
TEST_F(CashSend, AFailingServiceEndsTheBatchAtItsRow) {
    addTaxSaup("2");
    for (int n = 1; n <= 3; ++n)
        addOrder(n, "2", "전자세금", 11000);
    baro.scriptCall("RegistTaxInvoice", 2, {qbtest::SoapScripted::Stall, ""});
    open();
    press(Qt::Key_F12);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("제한 시간")) << messages.last().toStdString();
    EXPECT_EQ(receiptOf(1), "1000-00001||승인완료");
    EXPECT_EQ(receiptOf(2), "||승인대기");
    EXPECT_EQ(receiptOf(3), "||승인대기");
    EXPECT_EQ(count(u"ZNTAX"), 1);
    EXPECT_EQ(grid()->rowCount(), 3);

    // Refused.
    etax({{"HOST", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl())}});
    messages.clear();
    press(Qt::Key_F12);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("통신할 수 없습니다")) << messages.last().toStdString();
    EXPECT_EQ(receiptOf(2), "||승인대기");
    EXPECT_EQ(count(u"ZNTAX"), 1);

    // The statement cannot be written: nothing is registered for the order.
    etax({{"HOST", QString::fromStdString(baro.url())}, {"FILE", "Y"}});
    writeFile(path("DOC"), "not a folder");
    baro.clearScripts();
    baro.clearCalls();
    messages.clear();
    press(Qt::Key_F12);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("거래명세서 파일을 만들 수 없습니다"))
        << messages.last().toStdString();
    EXPECT_TRUE(baro.calls("RegistTaxInvoice").empty());
    EXPECT_EQ(count(u"ZNTAX"), 1);
    EXPECT_EQ(receiptOf(2), "||승인대기");
    EXPECT_EQ(receiptOf(3), "||승인대기");
}

// A statement that cannot be stored on the FTP host (a wrong password) ends
// the batch with the reason before the invoice is sent: the order stays as
// it was and the service holds nothing. An invoice registered whose
// attachment the service then refuses stands at the service: its document
// is written "수정예정" with the key and the refusal, and the order is issued
// with the refusal, so no second invoice is made for it.
TEST_F(CashSend, AnInvoiceWithoutItsAttachmentIsKept) {
    addTaxSaup("2");
    addOrder(1, "2", "전자세금", 11000);
    QDir().mkpath(path("sys"));
    QFile::copy(QStringLiteral(QB_FIXTURES_DIR "/billing/etax_template.TXT"), path("sys/ZNPRT#T5.TXT"));
    qbtest::FtpServer ftp("handeul", "pw3961");
    ASSERT_TRUE(ftp.ready()) << ftp.log();
    baro.setFtpFolder(ftp.root());
    baro.setErrString(qbtest::FakeBaroService::kNoFile, "첨부파일 없음");
    etax(
        {{"FILE", "Y"}, {"FTPHOST", "127.0.0.1"}, {"FTPPORT", QString::number(ftp.port())}, {"PW", "wrong"}});
    open();
    press(Qt::Key_F12);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("거래명세서를 전자세금계산서 서버에 올릴 수 없습니다"))
        << messages.last().toStdString();
    EXPECT_EQ(receiptOf(1), "||승인대기");
    EXPECT_TRUE(baro.calls("RegistTaxInvoice").empty());
    EXPECT_EQ(count(u"ZNTAX"), 0);

    etax({{"PW", "pw3961"}});
    baro.scriptCall("AttachFileByFTP", 1,
                    {qbtest::SoapScripted::Answer, std::to_string(qbtest::FakeBaroService::kNoFile)});
    messages.clear();
    press(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    const QString key = doc("1000-00001", "ZNTAX28");
    EXPECT_EQ(etaxOf("1000-00001"), "수정예정|" + key + "|첨부파일 없음");
    EXPECT_EQ(receiptOf(1), "1000-00001|첨부파일 없음|승인완료");
    EXPECT_EQ(baro.calls("RegistTaxInvoice").size(), 1u);
    EXPECT_EQ(grid()->rowCount(), 1);
}

// An order another PC has issued since the list was loaded is passed over:
// nothing is sent for it and nothing written. One that another PC holds
// locked ends the batch before its request is sent.
TEST_F(CashSend, AnOrderIssuedOrHeldElsewhereSendsNothing) {
    addCashSaup("1");
    for (int n = 1; n <= 3; ++n)
        addOrder(n, "1", "현금영수", 11000);
    open();
    setOrder(1, "QBH10", "승인완료");
    setOrder(1, "QBH08", "1000-00007");
    DataSet other;
    OpenQBH(data(), other, false, false);
    other.setOrderTag("QBH01");
    ASSERT_TRUE(other.seek(orderKey(3)));
    other.lock();
    press(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(cashService.argsOf("CaUserRequest").size(), 1);
    EXPECT_EQ(cashCount(), 1);
    EXPECT_EQ(receiptOf(1), "1000-00007||승인완료");
    EXPECT_EQ(receiptOf(2), "1000-00001||승인완료");
    EXPECT_EQ(receiptOf(3), "||승인대기");
    other.unlock();
}

// Another PC changed an order's amount (or its receipt kind) after the list
// was loaded: no receipt or invoice of the listed amount goes to a service;
// the row is left out, the operator is told which and sees the list as it is
// now, and the next F12 issues the stored amount.
TEST_F(CashSend, AnOrderChangedElsewhereIsLeftOutAndNamed) {
    addCashSaup("1");
    addTaxSaup("2");
    addOrder(1, "2", "전자세금", 7000);
    addOrder(2, "1", "현금영수", 11000);
    addOrder(3, "2", "전자세금", 11000);
    open();
    setOrder(1, "QBH33", "9000");
    setOrder(2, "QBH07", "전자세금");
    baro.clearCalls();
    press(Qt::Key_F12);

    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains(orderKey(1) + " 이배  판매금액 7,000 → 9,000"))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(orderKey(2) + " 김사과  영수증 현금영수 → 전자세금"))
        << messages.last().toStdString();
    EXPECT_FALSE(messages.last().contains(orderKey(3)));
    EXPECT_EQ(receiptOf(1), "||승인대기");
    EXPECT_EQ(receiptOf(2), "||승인대기");
    EXPECT_EQ(cashCount(), 0);
    EXPECT_EQ(order(3, "QBH10"), "승인완료");
    EXPECT_EQ(baro.calls("RegistTaxInvoice").size(), 1u);
    EXPECT_EQ(grid()->cell(rowOf(1), F::PColSales), "9,000");

    messages.clear();
    baro.clearCalls();
    press(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    EXPECT_EQ(order(1, "QBH10"), "승인완료");
    const QString number = order(1, "QBH08");
    EXPECT_EQ(doc(number, "ZNTAX13") + '|' + doc(number, "ZNTAX14") + '|' + doc(number, "ZNTAX15"),
              "8182|818|9000");
}

// Cancelling from the completed list: the cash receipt and the invoice are
// cancelled at their services and the orders show as pending again with
// "승인취소", their numbers kept; a receipt that cannot be found or a
// deletion the service refuses leaves the order issued with the text.
TEST_F(CashSend, CancelTakesTheReceiptsBack) {
    addCashSaup("1");
    addTaxSaup("2");
    addOrder(1, "1", "현금영수", 11000);
    addOrder(2, "2", "전자세금", 11000);
    addOrder(3, "2", "전자세금", 11000);
    addOrder(4, "1", "현금영수", 11000, {{"QBH10", "승인완료"}, {"QBH08", "1000-00099"}});
    open();
    press(Qt::Key_F12);
    ASSERT_EQ(receiptOf(1), "1000-00001||승인완료");
    ASSERT_EQ(receiptOf(3), "1000-00002||승인완료");
    baro.setErrString(-32000, "삭제할 수 없는 상태");
    baro.scriptCall("DeleteTaxInvoice", 2, {qbtest::SoapScripted::Answer, "-32000"});

    tab(2);
    ASSERT_EQ(grid()->rowCount(), 5);
    // Unticked rows are not cancelled.
    press(Qt::Key_F12);
    EXPECT_EQ(cashService.argsOf("CaUserRequest").size(), 1);
    for (int n = 1; n <= 4; ++n)
        toggle(n);
    const QString key2 = doc("1000-00001", "ZNTAX28"), key3 = doc("1000-00002", "ZNTAX28");
    press(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();

    EXPECT_EQ(receiptOf(1), "1000-00001||승인취소");
    const Record r = cash("1000-00001");
    EXPECT_EQ(r.value("ZNEC10") + '|' + r.value("ZNEC21") + '|' + r.value("ZNEC22") + '|' + r.value("ZNEC23"),
              "승인취소|2013.05.20|300000002|발행취소");
    const QStringList cancel = cashService.argsOf("CaUserRequest").at(1);
    EXPECT_EQ(cancel.mid(9), QStringList({"300000001", "20130520", "발행취소"}));

    EXPECT_EQ(receiptOf(2), "1000-00001||승인취소");
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "연동취소");
    EXPECT_FALSE(baro.has(key2.toStdString()));

    EXPECT_EQ(receiptOf(3), "1000-00002|삭제할 수 없는 상태|승인완료");
    EXPECT_EQ(etaxOf("1000-00002"), "연동완료|" + key3 + "|삭제할 수 없는 상태");
    EXPECT_TRUE(baro.has(key3.toStdString()));

    EXPECT_EQ(receiptOf(4), "1000-00099|영수번호없음|승인완료");

    // The completed list keeps the two still issued; the pending list shows the cancelled again.
    EXPECT_EQ(grid()->rowCount(), 3);
    tab(1);
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->cell(rowOf(1), F::PColReceiptSt), "승인취소");
    EXPECT_EQ(grid()->cell(rowOf(2), F::PColReceiptNo), "1000-00001");
}

// The customer card as the window reaches it.
class CashSendFakeGuestCard : public QWidget, public TGuestCard {
  public:
    CashSendFakeGuestCard() { setObjectName(QStringLiteral("FormQBGuest")); }
    void LocateGuest(QObject* sender, const TOpenRecordArgs& args) override {
        senders << sender;
        numbers << args.Number;
    }
    void NewGuestFromPhone(const QString&, const QString&) override {}
    QList<QObject*> senders;
    QStringList numbers;
};

// F2 shows the row's customer on the card, F3 opens the
// order window, which brings the receipts window forward when it closes.
TEST_F(CashSend, CustomerCardAndOrderWindow) {
    xPrepareDataFolder(data());
    messages.clear();
    CashSendFakeGuestCard card;
    WindowRegistry::instance().add(&card);
    addCashSaup("1");
    addOrder(1, "1", "현금영수", 11000);
    addOrder(2, "2", "현금영수", 5000);
    open();
    grid()->setCurrentIndex(grid()->model()->index(rowOf(2) - 1, F::PColName));
    press(Qt::Key_F2);
    EXPECT_EQ(card.numbers, QStringList({"         2"}));
    EXPECT_EQ(card.senders.value(0), window.get());

    activate(window.get());
    grid()->setCurrentIndex(grid()->model()->index(rowOf(1) - 1, F::PColName));
    press(Qt::Key_F3);
    QPointer<TFormQBOrderData> order =
        WindowRegistry::instance().find<TFormQBOrderData>(QStringLiteral("QBOrder130520100000001"));
    ASSERT_FALSE(order.isNull());
    EXPECT_EQ(order->Caller + "|" + order->Mode + "|" + order->GuestNo + "|" + order->OrderNo,
              "QBCashSend|REP|         1|" + orderKey(1));
    order->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(order.isNull());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    WindowRegistry::instance().remove(&card);
}

} // namespace
