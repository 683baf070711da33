// The order desk on a complete data folder, driven with keys: the day's
// orders and the state filter, the customer search, and the order windows it
// opens.
#include "../guest_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "orders/desk/OrderRecords.h"
#include "orders/desk/TFormQBOrder.h"
#include "orders/desk/TFormQBOrderData.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::kit;
using namespace qb::orders;

namespace {

enum { CState = 1, CName = 3, CAddress = 6, CWhen = 12, COrderNo = 13, CGuestNo = 14 };

struct DeskFixture : GuestFixture {
    QPointer<TFormQBOrder> window;

    DeskFixture() {
        addGuest("        12", {{"QBM02", "2020.05.01"},
                                {"QBM03", "김철수"},
                                {"QBM22", "서울 강남구"},
                                {"QBM23", "1층"},
                                {"QBM25", "010-3333-4444"},
                                {"ZNM55", ",01033334444,0212345678,"}});
        addGuest("         2", {{"QBM03", "이김수"}, {"ZNM55", ",01055556666,"}});
        addGuest("         3", {{"QBM03", "박영희"}, {"ZNM55", ",01077778888,"}});
        order("261211-090000000", "후불", "2026.12.11", "        12");
        order("261212-090000000", "입금", "2026.12.12", "        12");
        order("261212-100000000", "완결", "2026.12.12", "         3");
        order("261212-110000000", "후불", "2026.12.12", "         9"); // a customer that is gone
    }
    ~DeskFixture() {
        delete window;
        WindowRegistry::instance().clear();
    }
    void order(const char* key, const char* state, const char* date, const char* guest) {
        add(OpenQBH, {{"QBH01", key},
                      {"QBH02", state},
                      {"QBH03", date},
                      {"QBH04", "09:00"},
                      {"QBH05", guest},
                      {"QBH33", "30000"}});
    }
    TFormQBOrder& open() {
        if (!window) {
            window = new TFormQBOrder;
            WindowRegistry::instance().add(window);
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
        return *window;
    }
    QStringList listed(int column) const {
        QStringList out;
        for (int r = 1; r < window->AdvStringGrid1->rowCount(); ++r)
            out << xTrim(window->AdvStringGrid1->cell(r, column));
        return out;
    }
    void search(const QString& text) {
        pressKey(window, Qt::Key_F10);
        EXPECT_TRUE(window->xEditSeek->hasFocus());
        window->xEditSeek->SetText(QString());
        typeText(window->xEditSeek, text);
        QTest::keyClick(window->xEditSeek, Qt::Key_Return);
    }
    QString caption() const { return xTrim(window->ButtonChange->text()); }
    // The order window open in that mode.
    static TFormQBOrderData* orderWindow(const QString& mode) {
        for (QWidget* w : WindowRegistry::instance().windows())
            if (auto* o = qobject_cast<TFormQBOrderData*>(w); o && o->isVisible() && o->Mode == mode)
                return o;
        return nullptr;
    }
};

} // namespace

TEST(OrderDesk, TodayIsTheDayTheDeskWasShown) {
    DeskFixture f;
    TFormQBOrder& w = f.open();
    EXPECT_EQ(w.windowTitle(), " 오더관리");
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "금일");
    EXPECT_EQ(w.ComboBoxQBH02->count(), 2 + 6);
    EXPECT_EQ(f.listed(COrderNo), QStringList({"261212-090000000", "261212-100000000", "261212-110000000"}));
    EXPECT_EQ(
        QStringList({w.AdvStringGrid1->cell(1, 0), w.AdvStringGrid1->cell(1, CName),
                     w.AdvStringGrid1->cell(1, 5), w.AdvStringGrid1->cell(1, CAddress),
                     w.AdvStringGrid1->cell(1, CWhen), w.AdvStringGrid1->cell(1, CGuestNo)}),
        QStringList({"   1", "김철수", "     30,000", "서울 강남구 1층", "2026.12.12 09:00", "        12"}));
    EXPECT_EQ(f.listed(CName).last(), ""); // the customer is gone
    EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), 3);
    EXPECT_EQ(f.caption(), "오더변경[F3]");
    EXPECT_EQ(w.LabelMessage->text(), "찾을 고객은[F10]");
    EXPECT_EQ(w.xEditSeek->Text(), " ");

    // After midnight "금일" still means the day the desk was shown.
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(0, 5)));
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.listed(COrderNo).size(), 3);
    w.ComboBoxQBH02->setCurrentText("전체");
    EXPECT_EQ(f.listed(COrderNo).size(), 4);
    w.ComboBoxQBH02->setCurrentText("완결");
    EXPECT_EQ(f.listed(COrderNo), QStringList({"261212-100000000"}));
    pressKey(&w, Qt::Key_F4); // the refresh keeps the filter
    EXPECT_EQ(f.listed(COrderNo), QStringList({"261212-100000000"}));

    // Shown again, the desk starts on the new day: nothing yet.
    w.close();
    f.open();
    EXPECT_EQ(w.ComboBoxQBH02->currentText(), "금일");
    EXPECT_EQ(f.listed(COrderNo), QStringList());
    EXPECT_EQ(w.LabelMessage->text(), "해당 자료가 없습니다");
}

TEST(OrderDesk, TheSearchListsCustomersAndTheirOrders) {
    DeskFixture f;
    TFormQBOrder& w = f.open();
    struct Case {
        const char* text;
        QStringList names;
    } cases[] = {
        {"/12", {"김철수"}},           // a number as stored, right-aligned
        {"/1", {}},                    // exactly that number
        {"/", {}},                     // a blank number: nobody
        {"010-3333-4444", {"김철수"}}, // a telephone typed with dashes
        {"0103333", {"김철수"}},       // or without, part of it
        {"?김", {"이김수", "김철수"}}, // a part of the name anywhere, in number order
        {"김", {"김철수"}},            // the beginning of the name
        {"최", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.search(QString::fromUtf8(c.text));
        EXPECT_EQ(f.listed(CName), c.names);
        if (c.names.isEmpty()) {
            EXPECT_EQ(w.LabelMessage->text(), "해당 자료가 없습니다");
            EXPECT_TRUE(w.xEditSeek->hasFocus());
        } else {
            EXPECT_EQ(w.LabelMessage->text(), "찾을 고객은[F10]");
            EXPECT_EQ(f.listed(CState).first(), "검색");
            EXPECT_EQ(f.caption(), "오더이력[F3]");
        }
    }
    f.search("/12");
    EXPECT_EQ(QStringList({w.AdvStringGrid1->cell(1, CAddress), w.AdvStringGrid1->cell(1, CWhen),
                           w.AdvStringGrid1->cell(1, CGuestNo)}),
              QStringList({"서울 강남구 1층", "2020.05.01", "        12"}));
    // "오더이력[F3]" on a customer: his orders, and the caption turns back.
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(f.listed(COrderNo), QStringList({"261211-090000000", "261212-090000000"}));
    EXPECT_EQ(f.caption(), "오더변경[F3]");
    // A blank search only sets the label.
    f.search(" ");
    EXPECT_EQ(f.listed(COrderNo).size(), 2);
    EXPECT_EQ(f.messages.count(), 0);
}

TEST(OrderDesk, TheButtonsOpenOrderWindowsOrSayWhatIsMissing) {
    DeskFixture f;
    TFormQBOrder& w = f.open();

    // A listed order opens with the desk as its caller; closing it lists the orders again.
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 1));
    pressKey(&w, Qt::Key_F3);
    QPointer<TFormQBOrderData> order =
        WindowRegistry::instance().find<TFormQBOrderData>("QBOrder261212090000000");
    ASSERT_FALSE(order.isNull());
    EXPECT_EQ(QStringList({order->Caller, order->Mode, order->GuestNo, order->OrderNo}),
              QStringList({"QBOrder", "REP", "        12", "261212-090000000"}));
    f.order("261212-120000000", "입금", "2026.12.12", "        12");
    order->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.listed(COrderNo).size(), 4);

    // A further order of the customer of a listed order; a new customer.
    w.AdvStringGrid1->setCurrentIndex(w.AdvStringGrid1->model()->index(0, 1));
    pressKey(&w, Qt::Key_F9);
    TFormQBOrderData* added = DeskFixture::orderWindow("ADD");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(QStringList({added->Caller, added->Mode, added->GuestNo}),
              QStringList({"QBOrder", "ADD", "        12"}));
    EXPECT_TRUE(added->objectName().startsWith("QBOrder261212")) << added->objectName().toStdString();
    added->close();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    pressKey(&w, Qt::Key_F2);
    TFormQBOrderData* fresh = DeskFixture::orderWindow("NEW");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(QStringList({fresh->Caller, fresh->Mode}), QStringList({"QBOrder", "NEW"}));
    fresh->close();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // An order without customer number; then nothing listed at all.
    f.order("261212-130000000", "입금", "2026.12.12", "");
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(f.listed(COrderNo).last(), "261212-130000000");
    EXPECT_EQ(w.AdvStringGrid1->currentDataRow(), 5);
    pressKey(&w, Qt::Key_F3);
    pressKey(&w, Qt::Key_F9);
    f.search("최");
    pressKey(&w, Qt::Key_F3);
    pressKey(&w, Qt::Key_F9);
    EXPECT_EQ(f.messages.texts(),
              QStringList({"접수번호나 고객번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다",
                           "선택된 고객번호가 없습니다\r오더를 추가할 고객을 검색하여 선택하셔야합니다",
                           "선택된 오더가 없습니다", "선택된 고객이 없습니다"}));
}

// A payment saved in another window (the order window's header here) shows on
// the desk at once: no "후불" left over until F4.
TEST(OrderDesk, APaymentSavedElsewhereShowsAtOnce) {
    DeskFixture f;
    f.open();
    ASSERT_EQ(f.listed(COrderNo).last(), "261212-110000000");
    EXPECT_EQ(f.listed(CState).last(), "후불");
    EXPECT_EQ(OrderRecords(f.data()).SaveHeader("261212-110000000",
                                                {{"QBH02", "입금"}, {"QBH41", "2026.12.12"}, {"QBH43", "김철수"}},
                                                OrderRecords::Totals::AsTyped),
              OrderRecords::HeaderSave::Saved);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.listed(CState).last() == "입금"; }, int(kModalWaitMs)))
        << "the list did not show the payment";
    EXPECT_EQ(f.listed(COrderNo).size(), 3);
}

// The lists come in order-number order however the orders lie in the file,
// a deleted order left out: the day's, a state's and a customer's.
TEST(OrderDesk, ListsAreInOrderNumberOrderWhateverTheFileOrder) {
    DeskFixture f;
    f.order("261212-080000000", "입금", "2026.12.12", "         2");
    f.order("261210-070000000", "입금", "2026.12.10", "        12");
    f.order("261212-085000000", "입금", "2026.12.12", "        12");
    {
        DataSet qbh;
        OpenQBH(f.data(), qbh, true, false);
        qbh.setOrderTag("QBH01");
        ASSERT_TRUE(qbh.seek("261212-085000000"));
        qbh.change([](DataSet& d) { d.remove(); });
    }
    TFormQBOrder& w = f.open();
    EXPECT_EQ(f.listed(COrderNo),
              QStringList({"261212-080000000", "261212-090000000", "261212-100000000", "261212-110000000"}));
    w.ComboBoxQBH02->setCurrentText("입금");
    EXPECT_EQ(f.listed(COrderNo), QStringList({"261210-070000000", "261212-080000000", "261212-090000000"}));
    f.search("/12");
    pressKey(&w, Qt::Key_F3);
    EXPECT_EQ(f.listed(COrderNo), QStringList({"261210-070000000", "261211-090000000", "261212-090000000"}));
}
