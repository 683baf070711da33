// The best- and dormant-customer windows as the operator uses them: the
// range dialogs with their defaults and keys, the lists filled, the customer
// card over the modal list taking typing, the Excel file proposed, and a
// table held by another program.
#include "../report_support.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBHuman.h"
#include "orders/reports/TFormQBScope01.h"
#include "orders/reports/TFormQBScope02.h"
#include "orders/customers/TFormQBWoosu.h"

#include <QAction>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using qb::kit::WindowRegistry;

namespace {

struct Lists : ::testing::Test, ReportFixture {
    Lists() { sample(); }

    // Runs `drive` on the list once it is shown modally, as the menu shows it.
    template <typename W> void runModal(W& w, std::function<void(W*)> drive) {
        whenModalOf<W>([&w, drive](W* shown) {
            const auto close = qScopeGuard([&w] {
                if (w.isVisible()) w.reject();
            });
            drive(shown);
        });
        w.exec();
    }
    // The range dialog answered with the dates typed and "설정[F12]".
    template <typename D>
    void answerRange(const QString& from, const QString& to, std::function<void(D*)> more = {}) {
        whenModalOf<D>([=](D* d) {
            for (auto [box, text] : {std::pair{d->xEditFrom, from}, std::pair{d->xEditTo, to}}) {
                box->setFocus();
                box->selectAll();
                typeText(box, text);
            }
            if (more) more(d);
            pressKey(d, Qt::Key_F12);
        });
    }
    static QStringList column(qb::kit::TxStringGrid* g, int c) {
        QStringList out;
        for (int r = 1; r < g->rowCount(); ++r)
            out << xTrim(g->cell(r, c));
        return out;
    }
};

// The range dialogs: the month so far and mode 1 with zeros on show; Enter
// goes from the start date to the end date and on; Esc gives 2.
TEST_F(Lists, RangeDialogs) {
    TFormQBScope01 best;
    whenModalOf<TFormQBScope01>([](TFormQBScope01* d) {
        EXPECT_EQ(d->windowTitle(), " 범위설정");
        EXPECT_EQ(d->GroupBoxMode->title(), " 금액&&갯수 범위지정 ");
        EXPECT_EQ(d->xEditFrom->Text(), "2026.12.01");
        EXPECT_EQ(d->xEditTo->Text(), "2026.12.12");
        EXPECT_TRUE(d->RadioButtonAll->isChecked());
        EXPECT_EQ(xTrim(d->xEditAmount->Text()), "0");
        EXPECT_EQ(xTrim(d->xEditCountTo->Text()), "0");
        EXPECT_TRUE(d->xEditFrom->hasFocus());
        pressKey(d, Qt::Key_Return);
        EXPECT_TRUE(d->xEditTo->hasFocus());
        pressKey(d, Qt::Key_Return);
        EXPECT_TRUE(d->xEditAmount->hasFocus());
        typeText(d->xEditAmount, "50000");
        d->RadioButtonAmount->click();
        pressKey(d, Qt::Key_F12);
    });
    EXPECT_EQ(best.exec(), TFormQBScope01::ResultOK);
    EXPECT_EQ(best.FromDate, "2026.12.01");
    EXPECT_EQ(best.Limits.Mode, 2);
    EXPECT_EQ(best.Limits.MinAmount, 50000);

    TFormQBScope02 dormant;
    whenModalOf<TFormQBScope02>([](TFormQBScope02* d) {
        pressKey(d, Qt::Key_Return);
        pressKey(d, Qt::Key_Return);
        EXPECT_TRUE(d->ButtonSet->hasFocus());
        pressKey(d, Qt::Key_Escape);
    });
    EXPECT_EQ(dormant.exec(), TFormQBScope02::ResultCancel);
}

// The best customers of December so far, then those of one day; the
// proposed Excel file.
TEST_F(Lists, BestCustomers) {
    TFormQBWoosu w;
    EXPECT_EQ(w.windowTitle(), " 우수고객현황");
    runModal<TFormQBWoosu>(w, [&](TFormQBWoosu* l) {
        EXPECT_EQ(l->AdvStringGrid1->rowCount(), 1); // empty until a range is set
        answerRange<TFormQBScope01>("20261201", "20261212");
        pressKey(l, Qt::Key_F5);
        // 홍길동 96,000 + 12,000; 김영희 45,000 + 3,000 and 38,000 + 3,000; 9 (unknown) 25,000.
        EXPECT_EQ(column(l->AdvStringGrid1, 5), QStringList({"홍길동", "김영희", ""}));
        EXPECT_EQ(column(l->AdvStringGrid1, 2), QStringList({"99,000", "89,000", "25,000"}));
        EXPECT_EQ(column(l->AdvStringGrid1, 1), QStringList({"2", "2", "1"}));
        EXPECT_EQ(l->AdvStringGrid1->cell(1, 9), "서울 강남구 역삼동 100번지");
        EXPECT_EQ(l->focusWidget(), l->AdvStringGrid1);
        EXPECT_EQ(l->AdvStringGrid1->currentDataRow(), 1);
        answerRange<TFormQBScope01>("20261205", "20261205");
        pressKey(l, Qt::Key_F5);
        EXPECT_EQ(column(l->AdvStringGrid1, 5), QStringList({"김영희"}));
        // A cancelled range leaves the list as it is.
        whenModalOf<TFormQBScope01>([](TFormQBScope01* d) { pressKey(d, Qt::Key_Escape); });
        pressKey(l, Qt::Key_F5);
        EXPECT_EQ(l->AdvStringGrid1->rowCount(), 2);
        QString proposed;
        whenModalOf<TFormDBF2Excel>([&](TFormDBF2Excel* x) {
            proposed = x->FileName;
            x->close();
        });
        l->ActionExcel->trigger();
        EXPECT_EQ(QDir::fromNativeSeparators(proposed), path("DOC/DOLVEN-우수고객-26-12-12.XLS"));
        pressKey(l, Qt::Key_Escape);
    });
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages.count(), 0);
}

// F2 on a row shows its customer in the card over the modal list; the card
// takes keys and typing, and closing it returns to the list.
TEST_F(Lists, TheCardOfARowTakesTyping) {
    TFormQBGuest card;
    WindowRegistry::instance().add(&card);
    const auto forget = qScopeGuard([&] { WindowRegistry::instance().remove(&card); });
    TFormQBHuman w;
    runModal<TFormQBHuman>(w, [&](TFormQBHuman* l) {
        answerRange<TFormQBScope02>("20261201", "20261212");
        pressKey(l, Qt::Key_F5);
        ASSERT_EQ(column(l->AdvStringGrid1, 3), QStringList({"박철수"}));
        pressKey(l, Qt::Key_F2);
        ASSERT_TRUE(card.isVisible());
        EXPECT_EQ(QGuiApplication::modalWindow(), card.windowHandle());
        EXPECT_EQ(xTrim(card.xEditQBM03->Text()), "박철수");
        // Keys as the window system delivers them, which a blocked window never gets.
        QTest::keyClick(card.windowHandle(), Qt::Key_F3);
        ASSERT_TRUE(card.editing());
        card.MemoGuest->setFocus();
        for (char c : std::string("vip"))
            QTest::keyClick(card.windowHandle(), c);
        EXPECT_EQ(card.MemoGuest->toPlainText().trimmed(), "vip");
        QTest::keyClick(card.windowHandle(), Qt::Key_F12);
        EXPECT_FALSE(card.editing());
        QTest::keyClick(card.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(card.isVisible());
        EXPECT_EQ(card.windowModality(), Qt::NonModal);
        EXPECT_EQ(QGuiApplication::modalWindow(), l->windowHandle());
        pressKey(l, Qt::Key_Escape);
    });
    EXPECT_EQ(fileText("MEMO/QBM-3.TXT").trimmed(), "vip");
}

// With the orders held exclusively by another program either list shows the
// engine's error over an empty grid and the normal cursor.
TEST_F(Lists, OrdersHeldByAnotherProgram) {
    DataSet other;
    other.setTableName("QBH.DBF");
    other.setDatabaseName(data());
    other.setExclusive(true);
    TFormQBWoosu best;
    TFormQBHuman dormant;
    const QList<std::pair<TFormQBRanking*, bool>> lists = {{&best, true}, {&dormant, false}};
    for (const auto& [list, isBest] : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        messages.clear();
        runModal<TFormQBRanking>(*list, [&, isBest = isBest](TFormQBRanking* l) {
            if (isBest)
                answerRange<TFormQBScope01>("20261201", "20261212");
            else
                answerRange<TFormQBScope02>("20261201", "20261212");
            pressKey(l, Qt::Key_F5);
            ASSERT_GT(l->AdvStringGrid1->rowCount(), 1);
            other.open();
            if (isBest)
                answerRange<TFormQBScope01>("20261201", "20261212");
            else
                answerRange<TFormQBScope02>("20261201", "20261212");
            pressKey(l, Qt::Key_F5);
            other.close();
            EXPECT_EQ(l->AdvStringGrid1->rowCount(), 1);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.last().contains("사용중이므로 열 수 없습니다"))
                << qPrintable(messages.last());
            pressKey(l, Qt::Key_Escape);
        });
    }
}

} // namespace
