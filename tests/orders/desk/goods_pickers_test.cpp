// The product pickers: the order window's goods cells and the product list of
// the quotation window's hook.
#include "../guest_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "orders/desk/TFormQBGoodMenu.h"
#include "orders/desk/TFormQBOrderGood.h"
#include "orders/customers/uLibQBPrt.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Four products, of which 003 is marked "품절". The picker leaves that one out, so its cells 0, 1
// and 2 are 곶감, 햇 사과 and 한과, while the product list of the quotation hook shows four rows.
struct GoodsFixture : GuestFixture {
    GoodsFixture() {
        add(OpenQBG, {{"QBG01", "001"}, {"QBG02", "곶감"}, {"QBG03", "30000"}});
        add(OpenQBG, {{"QBG01", "002"}, {"QBG02", "햇 사과"}, {"QBG03", "20000"}});
        add(OpenQBG, {{"QBG01", "003"}, {"QBG02", "배"}, {"QBG03", "15000"}, {"QBG04", "품절"}});
        add(OpenQBG, {{"QBG01", "004"}, {"QBG02", "한과"}, {"QBG03", "12500"}});
    }
};

struct Picked {
    QString text;
    // Stays -1 unless the picker is accepted, which keeps a cancelled run apart from a confirmed
    // empty choice, whose amount is 0.
    qint64 amount = -1;
    QStringList cells; // the quantity cells of the offered products
};

// The picker run on a goods text; `clicks` on name cells (+) and quantity cells (-, as -1 - i).
Picked pick(const QString& goods, std::initializer_list<int> clicks = {}) {
    TFormQBOrderGood p;
    p.GoodsText = goods;
    Picked out;
    // Has to be set up before exec(), which blocks until the dialog closes.
    whenModal([&](QWidget* m) {
        auto* w = static_cast<TFormQBOrderGood*>(m);
        // Rejects a picker that F12 left open, since exec() would otherwise not return.
        const auto close = qScopeGuard([w] {
            if (w->isVisible()) w->reject();
        });
        // Read before any click, so the cells hold the quantities taken from the goods text and
        // not the final ones.
        for (int i = 0; i < w->Entries().size(); ++i)
            out.cells << w->StaticTextB[i]->text();
        // The offset of one gives cell 0 a negative form too: -1 is quantity cell 0 and -3 is
        // quantity cell 2.
        for (int c : clicks)
            QTest::mouseClick(c >= 0 ? w->StaticTextA[c] : w->StaticTextB[-1 - c], Qt::LeftButton);
        pressKey(w, Qt::Key_F12);
    });
    if (p.exec() == QDialog::Accepted) {
        out.text = p.ChosenText;
        out.amount = p.ChosenAmount;
    }
    return out;
}

} // namespace

// The chosen text follows the product order, not the typed one: "한과(2) 곶감(1)" returns as "곶감(1)
// 한과(2)", for 2 x 12500 + 30000 = 55000. In the click case 한과 goes 0, 1, 2, 1 and 곶감 goes 1, 0 and
// stays at 0 on the second click, which leaves 12500.
TEST(GoodsPicker, StartsFromTheGoodsTextAndReturnsWhatIsChosen) {
    GoodsFixture f;
    struct Case {
        const char* name;
        const char* goods;
        std::initializer_list<int> clicks;
        QStringList cells;
        const char* text;
        qint64 amount;
    } cases[] = {
        {"P twice and Q, confirmed as they are",
         "한과(2) 곶감(1)",
         {},
         {"1", "0", "2"},
         "곶감(1) 한과(2)",
         55000},
        {"a name with a blank of its own", "햇 사과(3)", {}, {"0", "3", "0"}, "햇 사과(3)", 60000},
        {"sold out and unknown names dropped",
         "배(2) 감자(1) 곶감(1)",
         {},
         {"1", "0", "0"},
         "곶감(1)",
         30000},
        {"a name twice is summed", "곶감(1) 곶감(2)", {}, {"3", "0", "0"}, "곶감(3)", 90000},
        {"a click adds, a click on the quantity takes away",
         "곶감(1)",
         {2, 2, -3, -1, -1},
         {"1", "0", "0"},
         "한과(1)",
         12500},
        {"all at zero", "곶감(1)", {-1}, {"1", "0", "0"}, "", 0},
        {"an empty text", "", {}, {"0", "0", "0"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picked p = pick(QString::fromUtf8(c.goods), c.clicks);
        EXPECT_EQ(p.cells, c.cells);
        EXPECT_EQ(p.text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.amount, c.amount);
    }
}

// With P2 sold out, the hundred offered products are P1 and P3 to P101. Cell 98 is therefore P100
// and cell 99 is P101, and P102 falls beyond the limit although the goods text names it.
TEST(GoodsPicker, OffersTheFirstHundredProductsNotSoldOutAndEscCancels) {
    GuestFixture f;
    for (int i = 1; i <= 103; ++i)
        f.add(OpenQBG, {{"QBG01", QString::number(i).rightJustified(3, '0')},
                        {"QBG02", "P" + QString::number(i)},
                        {"QBG03", "100"},
                        {"QBG04", i == 2 ? "품절" : ""}});
    TFormQBOrderGood p;
    p.GoodsText = "P101(1) P102(1)";
    QStringList last;
    whenModal([&](QWidget* m) {
        auto* w = static_cast<TFormQBOrderGood*>(m);
        // The labels are copied while the picker is still open, ahead of the Escape that cancels
        // it.
        last = {w->StaticTextA[98]->text(), w->StaticTextA[99]->text(), w->StaticTextB[99]->text()};
        pressKey(w, Qt::Key_Escape);
    });
    EXPECT_EQ(p.exec(), QDialog::Rejected);
    EXPECT_EQ(p.Entries().size(), 100);
    EXPECT_EQ(last, QStringList({"P100", "P101", "1"}));
    EXPECT_TRUE(p.ChosenText.isEmpty());
}

TEST(GoodsPicker, ProductListForTheQuotationHook) {
    GoodsFixture f;
    TPickGoodResult r;
    // A marker value, to show that cancelling does not touch the caller's result.
    r.Name = "그대로";
    // Cancelled: false, the result as it was.
    whenModal([](QWidget* m) { pressKey(m, Qt::Key_Escape); });
    EXPECT_FALSE(PickGoodItem("typed", r));
    EXPECT_EQ(r.Name, "그대로");

    whenModal([](QWidget* m) {
        auto* menu = qobject_cast<TFormQBGoodMenu*>(m);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->windowTitle(), " 품목선택");
        EXPECT_EQ(menu->DBGrid1->model()->rowCount(), 4); // every product, the sold-out one too
        // Row 3 counts from zero and includes the sold-out product, so it is the fourth one, 한과.
        menu->DBGrid1->setCurrentIndex(menu->DBGrid1->model()->index(3, 1));
        pressKey(menu, Qt::Key_F12);
    });
    ASSERT_TRUE(PickGoodItem("typed", r));
    EXPECT_EQ(r.Name, "한과");
    EXPECT_EQ(r.Standard, "");
    EXPECT_EQ(r.UnitPrice, 12500);
    EXPECT_EQ(r.Qty, 1);
    // One piece at the unit price: 1 x 12500.
    EXPECT_EQ(r.Amount, 12500);
}
