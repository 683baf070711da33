// What the printed invoice and statement make of a document before a layout
// places it: the line slots, the summary line, the marker, the unit-price
// formulas, the amount cells and the spaced registration numbers.
#include "core/print_qstring.h"

#include "billing/taxdocs/TZNPrt3T.h"
#include "billing/taxdocs/TaxPrintSlots.h"

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

TaxLine line(const QString& item, qint64 price, qint64 qty, qint64 vat = 0, bool included = false) {
    TaxLine l;
    l.date = QStringLiteral("2013.05.07");
    l.item = item;
    l.spec = QStringLiteral("10kg");
    l.unitPrice = price;
    l.quantity = qty;
    l.amount = price * qty;
    l.vat = vat;
    l.vatIncluded = included;
    l.unit = QStringLiteral("BOX");
    return l;
}

QList<TaxLine> apples(int n) {
    QList<TaxLine> lines;
    for (int i = 0; i < n; ++i)
        lines << line(i == 0 ? QStringLiteral("사과") : QStringLiteral("배%1").arg(i), 10000, 2, 2000);
    return lines;
}

TaxDocument header(qint64 supply, qint64 tax, const QList<TaxLine>& lines = {}) {
    TaxDocument d;
    d.number = QStringLiteral("1000-00001");
    d.date = QStringLiteral("2013.05.20");
    d.supply = supply;
    d.vat = tax;
    d.lines = lines;
    return d;
}

TSGSet settings() {
    TSGSet s;
    s.SGS_DETOK() = "Y";
    s.SGS_BUGAOK() = "Y";
    return s;
}

// "xx" for the marker, "" for an empty slot, else the item.
QStringList items(const TaxInvoiceLines& l) {
    QStringList out;
    for (const TaxPrintSlot& s : l.rows)
        out << (s.isMarker() ? QStringLiteral("xx") : s.item);
    return out;
}

} // namespace

// The four slots of a tax invoice: lines one by one, the summary line, and
// the marker after the last filled slot.
TEST(TaxPrintSlots, InvoiceSlotsByMode) {
    const struct {
        const char* name;
        int lines;
        const char* detail;
        const char* marker;
        QStringList want;
        bool summary;
    } cases[] = {
        {"two lines, marker", 2, "Y", "Y", {"사과", "배1", "xx", ""}, false},
        {"four lines, no room for the marker", 4, "Y", "Y", {"사과", "배1", "배2", "배3"}, false},
        {"three lines, no marker asked", 3, "Y", "N", {"사과", "배1", "배2", ""}, false},
        // More than four lines: four of them would disagree with the totals.
        {"six lines in detail mode", 6, "Y", "N", {"사과 외5건", "", "", ""}, true},
        {"summary mode, marker in slot 2", 3, "N", "Y", {"사과 외2건", "xx", "", ""}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSGSet s = settings();
        s.SGS_DETOK() = c.detail;
        s.SGS_SSPCOK() = c.marker;
        const TaxInvoiceLines l = TaxInvoiceSlots(header(777777, 77777, apples(c.lines)), s);
        EXPECT_EQ(items(l), c.want);
        EXPECT_EQ(l.summary, c.summary);
        if (c.summary) {
            // The header's totals, and the header's supply as unit price and supply.
            EXPECT_EQ(l.totals.supply, 777777);
            EXPECT_EQ(l.totals.tax, 77777);
            EXPECT_EQ(l.totals.sum, 777777 + 77777);
            EXPECT_EQ(l.rows[0].unitPrice, 777777);
            EXPECT_EQ(l.rows[0].supply, 777777);
            EXPECT_EQ(l.rows[0].quantity, 1);
            EXPECT_EQ(l.rows[0].month + l.rows[0].day, "0520"); // the issue date
        } else {
            EXPECT_EQ(l.totals.supply, 20000 * c.lines);
            EXPECT_EQ(l.totals.sum, 22000 * c.lines);
            EXPECT_EQ(l.rows[0].month + l.rows[0].day, "0507"); // the line's date
        }
    }
}

TEST(TaxPrintSlots, SummaryOfOneLineKeepsItsTexts) {
    TSGSet s = settings();
    s.SGS_DETOK() = "N";
    const TaxInvoiceLines l = TaxInvoiceSlots(header(20000, 2000, apples(1)), s);
    EXPECT_EQ(l.rows[0].item, "사과");
    EXPECT_EQ(l.rows[0].spec, "10kg");
    EXPECT_EQ(l.rows[0].quantity, 1);
    EXPECT_EQ(l.rows[0].unitPrice, 20000);
    EXPECT_TRUE(l.rows[0].unit.isEmpty());
    // A one-item summary still shows its quantity and price; "외n건" does not.
    EXPECT_TRUE(TaxShowsQuantity(l.rows[0], s, l.summary, false));
    const TaxInvoiceLines many = TaxInvoiceSlots(header(60000, 6000, apples(3)), s);
    EXPECT_FALSE(TaxShowsQuantity(many.rows[0], s, many.summary, false));
    EXPECT_FALSE(TaxShowsUnitPrice(many.rows[0], s, many.summary, false));
    // In detail mode an item that happens to hold " 외" is an item like any other.
    TaxPrintSlot odd = TaxSlotOfLine(line(QStringLiteral("사과 외 배"), 1000, 1), s);
    EXPECT_TRUE(TaxShowsQuantity(odd, s, false, false));
}

// Unit price, supply and tax of a line under the two formulas.
TEST(TaxPrintSlots, UnitPriceFormulas) {
    const struct {
        const char* name;
        TaxLine line;
        const char* orgdan;
        const char* newdan;
        qint64 unitPrice, supply, tax;
    } cases[] = {
        {"VAT included, amount / quantity", line("사과", 5500, 2, 1000, true), "Y", "N", 5000, 10000, 1000},
        {"VAT included, (amount + VAT) / quantity", line("사과", 5500, 2, 1000, true), "Y", "Y", 5500, 10000,
         1000},
        {"VAT included, stored price", line("사과", 5500, 2, 1000, true), "N", "N", 5500, 10000, 1000},
        {"halves to even: 10,001 / 2", line("사과", 5501, 2, 1001, true), "Y", "N", 5000, 10001, 1001},
        {"halves to even: 10,003 / 2", line("사과", 5502, 2, 1001, true), "Y", "N", 5002, 10003, 1001},
        {"truncated: 10,001 / 3", line("사과", 3000, 3, 1001), "N", "Y", 3333, 9000, 1001},
        {"quantity 0 keeps the price", line("사과", 4000, 0, 0, true), "Y", "Y", 4000, 0, 0},
        {"VAT on top: the stored price stays", line("사과", 3000, 3, 900), "Y", "N", 3000, 9000, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSGSet s = settings();
        s.SGS_ORGDAN() = c.orgdan;
        s.SGS_NEWDAN() = c.newdan;
        const TaxPrintSlot slot = TaxSlotOfLine(c.line, s);
        EXPECT_EQ(slot.unitPrice, c.unitPrice);
        EXPECT_EQ(slot.supply, c.supply);
        EXPECT_EQ(slot.tax, c.tax);
    }
    TaxLine kg = line("사과", 1, 1);
    kg.unit = QStringLiteral(" EA");
    EXPECT_EQ(TaxSlotOfLine(kg, settings()).unit, "  EA  "); // trimmed, centred in six
}

TEST(TaxPrintSlots, CellsAndSpacedNumbers) {
    EXPECT_EQ(TaxSpacedNumber("123-45-67890"), "1 2 3 - 4 5 - 6 7 8 9 0 ");
    EXPECT_EQ(TaxSpacedNumber("1234567890"), "1 2 3 4 5 6 7 8 9 0   ");
    const struct {
        qint64 amount;
        int width;
        const char* text;
        int blanks;
    } cases[] = {
        {7654321, 10, "   7654321", 3},
        {7654321, 11, "    7654321", 4},
        {6000000000, 10, "6000000000", 0},
        {0, 10, "         0", 9},
    };
    for (const auto& c : cases) {
        const TaxAmountCells cells = TaxCells(c.amount, c.width);
        EXPECT_EQ(cells.text, c.text);
        EXPECT_EQ(cells.blanks, c.blanks);
    }
}

// An amount keeps its digits where the mask is too narrow for it; within
// the mask it is what xFormat gives.
TEST(TaxPrintSlots, FiguresNeverLoseDigits) {
    const struct {
        qint64 value;
        const char* mask;
        const char* want;
    } cases[] = {
        {1234, "999,999", "  1,234"},
        {0, "999,999", "      0"},
        {-7654321, "999,999,999", " -7,654,321"},
        {1000, "999", "1,000"},
        {6600000000, "999,999,999", "6,600,000,000"},
        {6000000000, "9999,999,999", "6,000,000,000"},
        {12345, "9,999", "12,345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaxFigure(c.value, c.mask), c.want) << c.value << " " << c.mask;
    for (qint64 v : {0LL, 7LL, 1234LL, 999999999LL})
        EXPECT_EQ(TaxFigure(v, "999,999,999"), xFormat(QString::number(v), "999,999,999"));
}

// A document of six billion: its summary slot, its cells and the
// statement's totals keep the figure.
TEST(TaxPrintSlots, SixBillionKeepsItsFigure) {
    TSGSet s = settings();
    const TaxInvoiceLines l = TaxInvoiceSlots(header(6000000000, 600000000, apples(5)), s);
    EXPECT_EQ(l.rows[0].supply, 6000000000);
    EXPECT_EQ(l.totals.sum, 6600000000);
    EXPECT_EQ(TaxCells(l.totals.supply, 10).blanks, 0);
    EXPECT_EQ(TaxCells(l.totals.supply, 10).text, "6000000000");

    TZNPrt3T t;
    t.Settings = s;
    t.Doc = header(6000000000, 600000000);
    t.Totals = {6000000000, 600000000, 6600000000};
    const aReplaceItems fields = t.TemplateFields(1, 1, 1);
    auto value = [&](const QString& key) {
        for (const aReplaceItem& e : fields)
            if (e.Placeholder == key) return e.Value;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(value(".FS"), "6,000,000,000");
    EXPECT_EQ(value(".SUMMONEY"), "6,600,000,000");
    EXPECT_EQ(value(".HANMONEY"), "육십육억 원정");
}
