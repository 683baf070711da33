// The summary windows, their drill-down lists and the customer's order
// history, shown headless on the fixture's data folder and driven with clicks
// and keys.
#include "summaries_support.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TFormZNCalendar.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xWindowState.h"
#include "orders/summaries/OrderSummary.h"
#include "orders/summaries/TFormQBGuestSum.h"
#include "orders/desk/TFormQBOrderData.h"
#include "orders/summaries/TFormQBQueryShow.h"
#include "orders/summaries/TFormQBResvShow.h"
#include "orders/summaries/TFormQBSongResv.h"
#include "orders/summaries/TFormQBSumOrder.h"
#include "platform/fs/paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace qb::orders;
using qb::kit::WindowRegistry;

namespace {

// The windows of the run that these open, registered as the program does.
struct SummaryWindows : SummaryFixture {
    // The SummaryFixture base is built before these windows and destroyed after them, so its data
    // folder is there for as long as they live.
    TFormQBResvShow deliveries;
    TFormQBQueryShow orders;
    TFormQBGuestSum history;
    SummaryWindows() {
        // The registry is a single instance for the whole process, so entries of an earlier test
        // would still be in it and could point to windows already destroyed.
        WindowRegistry::instance().clear();
        for (QWidget* w : std::initializer_list<QWidget*>{&deliveries, &orders, &history})
            WindowRegistry::instance().add(w);
    }
    // Order windows belong to no member here. One that a test leaves open is deleted now, or
    // orderWindows() in the next test would find it. The registry is emptied before the three
    // member windows are destroyed, so it keeps no pointer to them.
    ~SummaryWindows() {
        for (TFormQBOrderData* w : orderWindows())
            delete w;
        WindowRegistry::instance().clear();
    }
    // Looks through the whole application, hidden windows included. A closed order window
    // therefore still counts until its deferred deletion has run, and tests flush DeferredDelete
    // before they expect an empty list. The result is a copy, so the destructor can delete windows
    // while it walks through it.
    static QList<TFormQBOrderData*> orderWindows() {
        QList<TFormQBOrderData*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<TFormQBOrderData*>(w)) out << o;
        return out;
    }
    void show(QWidget& w) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // The order numbers a list shows.
    static QStringList listed(TSummaryListForm& list, int column) {
        // Row 0 of the grid is its header, so data starts at row 1 and rowCount() is one more than
        // the number of records. The order number is in column 18 for deliveries, 12 for orders
        // and 1 for the history.
        QStringList out;
        for (int row = 1; row < list.AdvStringGrid1->rowCount(); ++row)
            out << list.AdvStringGrid1->cell(row, column);
        return out;
    }
    // Data row `row` (from 1) current.
    static void selectRow(TSummaryListForm& list, int row) {
        // The model numbers data rows from 0 while cell() counts the header as row 0, hence the
        // minus one: row 1 here is model row 0 and cell(1, ...).
        list.AdvStringGrid1->setCurrentIndex(list.AdvStringGrid1->model()->index(row - 1, 1));
    }
    // All messages since the last clear are joined, so comparing this with one text also checks
    // that no second message appeared.
    QString shown() const { return messages.texts().join('\n'); }
};

QColor textColor(QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
QColor background(QLabel* l) {
    return l->palette().color(QPalette::Window);
}

// Delivers the event directly and at once, so the hover checks do not depend on where the real
// mouse pointer is.
void hover(QWidget* w, QEvent::Type type) {
    QEvent e(type);
    QApplication::sendEvent(w, &e);
}

// Every figure of the window.
QStringList figures(TSummaryCalendarForm& w) {
    QStringList out;
    for (int cell = 1; cell <= kMonthTotal; ++cell)
        for (int line = 0; line < w.lineCount(); ++line)
            if (!w.Figure(cell, line)->text().isEmpty()) out << w.Figure(cell, line)->objectName();
    return out;
}

} // namespace

TEST(DeliverySummary, TheMonthItsDaysAndBothMeasures) {
    SummaryWindows f;
    // This window is given no pointer to f.deliveries; the list it opens further down is the one
    // the fixture has registered.
    TFormQBSongResv w;
    f.show(w);
    EXPECT_EQ(w.windowTitle(), " 배송집계");
    EXPECT_EQ(w.Month(), "2015.02");
    const QColor window = qb::kit::toQColor(w.formColor());
    // Sunday maroon, Saturday blue, the days of March grey, the lunar new year on the 19th.
    const struct {
        int cell;
        const char* date;
        QColor colour;
    } days[] = {{1, "02.01 (일)", QColor(0x80, 0, 0)},
                {7, "02.07 (토)", QColor(0, 0, 0xFF)},
                {11, "02.11 (수)", Qt::black},
                {29, "03.01 (일)", QColor(0x80, 0x80, 0x80)}};
    for (const auto& d : days) {
        EXPECT_EQ(w.DateLabel(d.cell)->text(), d.date);
        EXPECT_EQ(textColor(w.DateLabel(d.cell)), d.colour) << d.date;
    }
    EXPECT_EQ(w.LunarLabel(19)->text(), "01.01");
    EXPECT_EQ(textColor(w.LunarLabel(29)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(w.DateLabel(41)->text(), "2015년 02월 합계");
    EXPECT_EQ(w.findChild<QLabel*>("StaticTextA03")->text(), "");
    // The object name joins a letter for the group with the two-digit cell, so Sent in cell 3 ends
    // in B03.
    EXPECT_EQ(w.Figure(3, Sent)->objectName(), "StaticTextB03");
    EXPECT_EQ(w.Figure(3, Sent)->text(), summaryFigure(30000, 1));
    EXPECT_EQ(w.Figure(30, Planned)->text(), summaryFigure(45000, 1)); // a grey day keeps its figure
    // 12,500 on the 5th and 17,500 on the 10th make 30,000 from 2 deliveries. The 45,000 in cell
    // 30 belongs to 2 March and stays out of February's total.
    EXPECT_EQ(w.Figure(41, Planned)->text(), summaryFigure(30000, 2));
    // Three Sent (cells 3, 4, 41), two Cancelled (28, 41) and four Planned (5, 10, 30, 41).
    EXPECT_EQ(figures(w).size(), 9);
    EXPECT_EQ(background(w.Figure(3, Sent)), window);

    // In this measure the number in brackets counts bundles, not deliveries: cell 3 has no freight
    // and 1 bundle, cell 4 has 5,000 and 3, so the total reads 5,000 and 4.
    w.RadioButtonFreight->click();
    EXPECT_EQ(w.Figure(4, Sent)->text(), summaryFigure(5000, 3));
    EXPECT_EQ(w.Figure(41, Sent)->text(), summaryFigure(5000, 4));
    // Back to sales, because the August figure checked below is a sales amount.
    w.RadioButtonSales->click();

    // The month buttons; the calendar opens on today.
    const struct {
        // The steps build on each other: one month forward from February, two back to January,
        // then a jump to the current month.
        QPushButton* button;
        const char* month;
    } moves[] = {{w.ButtonNext, "2015.03"}, {w.ButtonPrev, "2015.02"}, {w.ButtonPrev, "2015.01"},
                 {w.ButtonThis, "2015.02"}};
    for (const auto& m : moves) {
        m.button->click();
        EXPECT_EQ(w.Month(), m.month);
    }
    w.SetMonth("2020.08");
    // 1 August 2020 is a Saturday and takes cell 7, so cell 1 falls on 26 July and the 31st lands
    // in cell 37.
    EXPECT_EQ(w.DateLabel(1)->text(), "07.26 (일)");
    EXPECT_EQ(textColor(w.DateLabel(1)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(w.DateLabel(37)->text(), "08.31 (월)");
    EXPECT_EQ(w.Figure(7, Sent)->text(), summaryFigure(25000, 1));
    EXPECT_EQ(w.Figure(41, Cancelled)->text(), ""); // the cancellation lies in September
    // Set up before the click, because the click does not return until the modal calendar closes.
    // F12 takes the date it opened on, which brings the window from August 2020 back to the
    // current month.
    whenModal([](QWidget* m) { QTest::keyClick(qobject_cast<TFormZNCalendar*>(m), Qt::Key_F12); });
    w.ButtonCalendar->click();
    EXPECT_EQ(w.Month(), "2015.02");

    // Hover: white under the mouse, the window's colour again when it leaves.
    QLabel* figure = w.Figure(3, Sent);
    hover(figure, QEvent::Enter);
    EXPECT_EQ(background(figure), QColor(Qt::white));
    // The figure gets no Leave event here; the mouse entering the calendar around it is enough to
    // restore its colour.
    hover(w.Calendar, QEvent::Enter);
    EXPECT_EQ(background(figure), window);

    // A click on an empty figure does nothing; on a figure, its deliveries are listed.
    QTest::mouseClick(w.Figure(2, Sent), Qt::LeftButton);
    EXPECT_FALSE(f.deliveries.isVisible());
    QTest::mouseClick(w.Figure(41, Planned), Qt::LeftButton);
    ASSERT_TRUE(f.deliveries.isVisible());
    EXPECT_EQ(f.deliveries.windowTitle(), " 배송현황 > 자료보기");
    EXPECT_EQ(SummaryWindows::listed(f.deliveries, 18), QStringList({"150201-090000000", "150210-120000000"}));
    // The sums agree with the figure clicked: 2 deliveries, and 25,000 sales plus 5,000 freight
    // make its 30,000.
    EXPECT_EQ(f.deliveries.EditBundles->text().trimmed(), "2");
    EXPECT_EQ(f.deliveries.EditSales->text().trimmed(), "25,000");
    EXPECT_EQ(f.deliveries.EditFreight->text().trimmed(), "5,000");
    // The window fits a laptop's screen.
    EXPECT_LE(qb::kit::frameRect(&w).width(), 1366);
    EXPECT_LE(qb::kit::frameRect(&w).height(), 768);
    f.deliveries.close();
    w.close();
}

TEST(DeliverySummary, TheListOpensOrdersAsTheDeliveryWindowDoes) {
    SummaryWindows f;
    // The three deliveries planned for the 6th each lack something different: the customer of an
    // existing order, the order number, or the order itself. 6 February has no other planned
    // delivery, so the filter further down lists just these.
    f.order("150205-100000000", "접수", "2015.02.05", "          ", 1000, 0, 1); // an order without a customer
    f.delivery("150205-100000001", "150205-100000000", "접수", "", "2015.02.06", 1, 1000, 0);
    f.delivery("150206-100000001", "", "접수", "", "2015.02.06", 1, 1000, 0);                 // no order number
    f.delivery("150206-200000001", "150206-200000000", "접수", "", "2015.02.06", 1, 1000, 0); // its order gone
    TFormQBResvShow& list = f.deliveries;
    f.show(list);
    list.LoadList(R"(QBD01 = "150203-100000000")");
    // The header and two deliveries that share one order.
    ASSERT_EQ(list.AdvStringGrid1->rowCount(), 3);
    SummaryWindows::selectRow(list, 1);
    pressKey(&list, Qt::Key_F3);
    QList<TFormQBOrderData*> opened = SummaryWindows::orderWindows();
    ASSERT_EQ(opened.size(), 1);
    // The window's name is the order number without its hyphen. That makes it unique per order,
    // and the second F3 below must find this window instead of opening another.
    EXPECT_EQ(opened[0]->objectName(), "QBOrder150203100000000");
    EXPECT_EQ(opened[0]->Caller, "QBResvShow");
    EXPECT_EQ(opened[0]->Mode, "REP");
    EXPECT_EQ(opened[0]->GuestNo, "         1");
    list.activateWindow();
    pressKey(&list, Qt::Key_F3); // the same order again: the open window comes forward
    EXPECT_EQ(SummaryWindows::orderWindows().size(), 1);
    opened[0]->close();

    list.LoadList(R"(QBD42 = "2015.02.06")");
    const struct {
        int row;
        QString message;
    } refused[] = {{1, TSummaryListForm::blankOrderText()},
                   {2, TSummaryListForm::blankGuestText()},
                   {3, TSummaryListForm::blankGuestText()}};
    // The list follows the order number and a blank one sorts first, which fixes the rows that the
    // refusals above refer to. A delivery whose order is gone gets the same message as an order
    // without a customer.
    ASSERT_EQ(SummaryWindows::listed(list, 18), QStringList({"", "150205-100000000", "150206-200000000"}));
    for (const auto& r : refused) {
        // Messages pile up across rows, so each row starts with none.
        f.messages.clear();
        SummaryWindows::selectRow(list, r.row);
        list.ButtonChange->click();
        EXPECT_EQ(f.shown(), r.message) << r.row;
    }
    // Carries out the pending deletion of the order window closed earlier. After that, an empty
    // list shows that none of the refused rows opened a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SummaryWindows::orderWindows().isEmpty());
    list.close();
}

TEST(OrderSummary, StateLinesInTheirColoursAndTheirLists) {
    SummaryWindows f;
    TFormQBSumOrder w;
    f.show(w);
    EXPECT_EQ(w.windowTitle(), " 오더집계");
    EXPECT_EQ(w.Figure(3, 1)->text(), summaryFigure(53000, 2));
    EXPECT_EQ(w.Figure(10, 0)->text(), summaryFigure(22500, 2)); // "보류" counts in line A
    EXPECT_EQ(w.Figure(41, 0)->text(), summaryFigure(35000, 3));
    EXPECT_EQ(w.Figure(30, 2)->text(), summaryFigure(45000, 1));
    // The 45,000 in line C lies in cell 30, which is 2 March, so February's total for that line
    // stays empty.
    EXPECT_EQ(w.Figure(41, 2)->text(), "");
    EXPECT_EQ(figures(w).size(), 8);
    // The colours of the status table: "취소" red on grey, "입금" black on green.
    EXPECT_EQ(textColor(w.Figure(28, 5)), qb::kit::toQColor(0x0000FF));
    EXPECT_EQ(background(w.Figure(28, 5)), qb::kit::toQColor(0xE0E0E0));
    EXPECT_EQ(background(w.Figure(3, 1)), qb::kit::toQColor(0xCCFFCC));
    EXPECT_EQ(w.Legend(5)->text(), "취소");
    EXPECT_EQ(textColor(w.Legend(5)), qb::kit::toQColor(0x0000FF));
    hover(w.Figure(3, 1), QEvent::Enter);
    EXPECT_EQ(background(w.Figure(3, 1)), QColor(Qt::white));
    hover(w.Figure(3, 1), QEvent::Leave);
    // A figure returns to the colour of its own state line, not to the window's colour as in the
    // delivery summary.
    EXPECT_EQ(background(w.Figure(3, 1)), qb::kit::toQColor(0xCCFFCC));

    // Line A's total lists the "접수" orders only.
    QTest::mouseClick(w.Figure(41, 0), Qt::LeftButton);
    TFormQBQueryShow& list = f.orders;
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), " 오더집계 > 자료보기");
    // The figure counts 3 orders for 35,000 but 2 are listed: the "보류" order of 17,500 is counted
    // in line A, yet the filter asks for "접수". The remaining 17,500 is 15,000 sales and 2,500
    // freight.
    EXPECT_EQ(SummaryWindows::listed(list, 12), QStringList({"150201-090000000", "150210-130000000"}));
    EXPECT_EQ(list.AdvStringGrid1->rowModel()->data(list.AdvStringGrid1->model()->index(0, 1), Qt::BackgroundRole)
                  .value<QColor>(),
              qb::kit::toQColor(0xC0FFFF));
    EXPECT_EQ(list.EditSales->text().trimmed(), "15,000");

    // An order opens in its window; closing it brings the list forward without loading it again.
    SummaryWindows::selectRow(list, 1);
    pressKey(&list, Qt::Key_F3);
    ASSERT_EQ(SummaryWindows::orderWindows().size(), 1);
    TFormQBOrderData* order = SummaryWindows::orderWindows()[0];
    EXPECT_EQ(order->Caller, "QBQueryShow");
    EXPECT_EQ(order->GuestNo, "         1");
    // Its state and date match the list's filter, so a reload would show it. The unchanged row
    // count after closing proves that none took place.
    f.order("150201-090000009", "접수", "2015.02.01", "         1", 1, 0, 1); // not listed until asked again
    order->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.AdvStringGrid1->rowCount(), 3);
    EXPECT_LE(qb::kit::frameRect(&w).height(), 768);
    EXPECT_LE(qb::kit::frameRect(&w).width(), 1366);
    list.close();
    w.close();
}

// A table another program holds exclusively: the engine's message, no
// figure or row, the normal cursor, and the window counts again once the
// table is free.
TEST(SummaryWindowsHeldTable, ShowTheMessageAndNothingElse) {
    SummaryWindows f;
    TFormQBSongResv deliveries;
    TFormQBSumOrder orders;
    const struct {
        const char* table;
        // load fills a window again and shownCount tells how many figures or rows it then shows,
        // so one loop can serve three different windows.
        std::function<void()> load;
        std::function<int()> shownCount;
    } cases[] = {
        {"QBD.DBF", [&] { deliveries.Recount(); }, [&] { return int(figures(deliveries).size()); }},
        {"QBH.DBF", [&] { orders.Recount(); }, [&] { return int(figures(orders).size()); }},
        {"QBH.DBF", [&] { f.history.LoadGuestOrders("         1"); },
         [&] { return f.history.AdvStringGrid1->rowCount() - 1; }},
    };
    f.show(deliveries);
    f.show(orders);
    f.show(f.history);
    // The hourglass is gone by the time the message shows.
    bool hourglassAtMessage = false;
    // Declared before the handler is set because the lambda refers to it. setMessageHandler
    // returns the handler it replaces, and calls are passed on to that one so that f.messages goes
    // on recording.
    qb::kit::MessageHandler script;
    script = qb::kit::setMessageHandler([&](qb::kit::BoxKind kind, const QString& text) {
        // Once true it stays true, so a single message shown under the hourglass is enough to fail
        // the check.
        hourglassAtMessage = hourglassAtMessage || QApplication::overrideCursor() != nullptr;
        return script(kind, text);
    });
    // Declared after the variables the lambda refers to, so it runs before they go and the earlier
    // handler is back in place by then.
    const auto unscripted = qScopeGuard([&] { qb::kit::setMessageHandler(script); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        c.load();
        // Without figures before the lock, the zero expected during it would prove nothing.
        EXPECT_GT(c.shownCount(), 0);
        {
            // The exclusive hold lasts until the end of this block. The load after it must find
            // the table free again.
            DataSet other(c.table);
            other.setDatabaseName(f.data());
            other.setExclusive(true);
            other.open();
            f.messages.clear();
            c.load();
            EXPECT_TRUE(f.shown().startsWith("다른 사용자나 다른 작업이 자료파일을 사용중이므로 열 수 없습니다."))
                << qPrintable(f.shown());
            // Figures from the load before must be cleared too; old numbers next to an error
            // message would look current.
            EXPECT_EQ(c.shownCount(), 0);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_FALSE(hourglassAtMessage);
        }
        c.load();
        EXPECT_GT(c.shownCount(), 0);
    }
    EXPECT_EQ(f.history.EditSales->text().trimmed(), "311,000");
}

TEST(GuestOrderHistory, ChangeAddAndReloadThroughOrderWindows) {
    SummaryWindows f;
    TFormQBGuestSum& w = f.history;
    f.show(w);
    EXPECT_EQ(w.windowTitle(), " 개인별 오더관리 ");
    w.LoadGuestOrders("1", "홍길동"); // a number as typed is the number as stored
    EXPECT_EQ(w.GuestNo(), "         1");
    // The header and the customer's ten orders. That is below the limit of a hundred, so the note
    // about orders left out is empty.
    ASSERT_EQ(w.AdvStringGrid1->rowCount(), 11);
    EXPECT_EQ(w.AdvStringGrid1->cell(1, 1), "150131-170000000");
    EXPECT_EQ(w.LabelNote->text(), "");

    // F3 twice: one order window.
    SummaryWindows::selectRow(w, 2);
    pressKey(&w, Qt::Key_F3);
    w.activateWindow();
    pressKey(&w, Qt::Key_F3);
    QList<TFormQBOrderData*> opened = SummaryWindows::orderWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->objectName(), "QBOrder150201090000000");
    EXPECT_EQ(opened[0]->Caller, "QBGuestSum");
    opened[0]->close();
    // The closed window has to be really gone, or the count after F9 would find two.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // F9, the customer saved with a new order, closed: the list shows the new order.
    w.activateWindow();
    pressKey(&w, Qt::Key_F9);
    opened = SummaryWindows::orderWindows();
    ASSERT_EQ(opened.size(), 1);
    // Becomes null by itself when the window is deleted, which lets the test check the deletion
    // without touching a dead pointer.
    QPointer<TFormQBOrderData> added = opened[0];
    EXPECT_EQ(added->Mode, "ADD");
    EXPECT_EQ(added->GuestNo, "         1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(added.data()));
    pressKey(added, Qt::Key_F12);
    // An empty key means the order was not saved; the test stops here and prints the messages
    // shown.
    ASSERT_FALSE(added->OrderKey().isEmpty()) << qPrintable(f.shown());
    // Copied now, because the window no longer exists when the list is searched for it.
    const QString key = added->OrderKey();
    added->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(added.isNull());
    // The header, the ten orders and the new one. Unlike the list of the order summary, the
    // history loads again after its order window closes.
    EXPECT_EQ(w.AdvStringGrid1->rowCount(), 12);
    EXPECT_TRUE(SummaryWindows::listed(w, 1).contains(key));

    // A row without an order number is refused with the message.
    f.order("", "접수", "2015.01.01", "         1", 1000, 0, 1);
    w.LoadGuestOrders("         1");
    // The blank number sorts before all the others. If it were not in row 1, the refusal below
    // would be tried on an ordinary order.
    ASSERT_EQ(w.AdvStringGrid1->cell(1, 1), "");
    f.messages.clear();
    SummaryWindows::selectRow(w, 1);
    w.ButtonChange->click();
    EXPECT_EQ(f.shown(), TSummaryListForm::blankOrderText());
    EXPECT_TRUE(SummaryWindows::orderWindows().isEmpty());

    // No customer loaded: nothing listed, zero totals.
    w.LoadGuestOrders("");
    EXPECT_EQ(w.AdvStringGrid1->rowCount(), 1);
    EXPECT_EQ(w.EditSales->text().trimmed(), "0");
    EXPECT_LE(qb::kit::frameRect(&w).width(), 1366);
    w.close();
}

TEST(GuestOrderHistory, AHundredOfManyWithANote) {
    SummaryWindows f;
    f.addOrders("         2", 120);
    f.show(f.history);
    f.history.LoadGuestOrders("         2");
    // The header and a hundred orders. The customer has 122, the 120 added here and two older
    // ones, which leaves the 22 named in the note. The newest order is in the last row.
    EXPECT_EQ(f.history.AdvStringGrid1->rowCount(), 101);
    EXPECT_EQ(f.history.AdvStringGrid1->cell(100, 1), "210101-000000120");
    EXPECT_EQ(f.history.LabelNote->text(), "최근 100건만 표시합니다 (이전 오더 22건 생략)");
    f.history.close();
}

// The pop-up's export of each list: the grid's rows under the window's
// section, into a dated file of its own in <program>\DOC.
TEST(SummaryListExports, EachListToItsDatedFile) {
    SummaryWindows f;
    const struct {
        TSummaryListForm* list;
        const char* section;
        const char* file;
    } cases[] = {{&f.deliveries, "QBResvShow", "DOLVEN-배송현황-15-02-14.XLS"},
                 {&f.orders, "QBQueryShow", "DOLVEN-집계관리-15-02-14.XLS"},
                 {&f.history, "QBGuestSum", "DOLVEN-개인별오더-15-02-14.XLS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        QString kind, section, file;
        // Has to be in place before the action is triggered, since the export dialog is modal. The
        // values are copied out while the dialog exists, and reject() closes it so that trigger()
        // can return.
        whenModal([&](QWidget* m) {
            auto* x = qobject_cast<TFormDBF2Excel*>(m);
            ASSERT_NE(x, nullptr);
            kind = x->SourceKind;
            section = x->Section;
            file = x->FileName;
            x->reject();
        });
        c.list->ActionExcel->trigger();
        // The strings are new for each list, so a dialog that never appeared leaves them empty and
        // these checks fail.
        EXPECT_EQ(kind, "ADV");
        EXPECT_EQ(section, c.section);
        EXPECT_EQ(file, qb::paths::join(qb::paths::join(xProgramDir(), "DOC"), QString::fromUtf8(c.file)));
    }
}
