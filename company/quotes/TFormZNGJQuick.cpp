/*
 * Paints one A4 page of a quotation from label texts prepared by the print class, and shows the
 * pages in a modal preview. PaintPage keeps nothing between calls: it takes the labels of the page
 * asked for and draws from top to bottom through QuickPen, which turns design pixels into canvas
 * dots. The blocks down to the amount line have fixed places, while the total row and the remarks
 * box move with the number of item rows. Layout "4" differs in its row count and in its fixed
 * supplier, VAT text and remarks.
 */
#include "company/quotes/TFormZNGJQuick.h"

#include "core/report/xPrtCanvas.h"

#include <cmath>

namespace qb::company {

using report::PrtCanvas;

namespace {

// 190 mm, the 210 mm of A4 less two 10 mm margins, at 96 pixels per inch: 190 / 25.4 * 96 = 718.
constexpr int kQuickWidth = 718;
// Top of the first item row. The heading takes one row height above it and so starts at 304, just
// below the amount line that ends at 300.
constexpr int kQuickRowTop = 330;
constexpr int kQuickRowHeight = 26;

// Pixels of the design on a canvas of `dpi` dots per inch.
struct QuickPen {
    PrtCanvas& c;
    // Canvas dots per design pixel, for example 300 / 96 = 3.125.
    double scale;
    // Positions are rounded, not widths, so cells that share an edge in the design share it on the
    // canvas at any resolution: 718 at 300 dpi gives 2243.75 and always 2244.
    int d(double px) const { return int(std::lround(px * scale)); }
    // A QRect built from two points includes both corners, so the right and bottom edges fall on
    // the same dots as a line drawn at r or b.
    QRect box(int l, int t, int r, int b) const { return QRect(QPoint(d(l), d(t)), QPoint(d(r), d(b))); }
    void line(int x1, int y1, int x2, int y2) const { c.drawLine(d(x1), d(y1), d(x2), d(y2)); }
    void frame(int l, int t, int r, int b) const { c.drawBox(box(l, t, r, b), 0); }
    void text(int l, int t, int r, int b, const QString& s, double px = 12, bool bold = false,
              int align = Qt::AlignCenter) const {
        report::PrtFont f;
        f.name = QStringLiteral("나눔고딕");
        f.bold = bold;
        // Design pixels into points: 12 becomes 9 and the title's 30 becomes 22.5.
        f.exactSize = px * 72.0 / 96.0;
        c.font = f;
        c.drawTextIn(box(l, t, r, b), s, align | Qt::AlignVCenter, true);
    }
};

// The columns of the item table: NO, name, specification, quantity, unit price, amount.
struct QuickColumn {
    int from, to;
    const char* head;
    const char* label;
    int align;
};
// Each column starts where the one before ends, and the last ends at the page width. The amount
// must stay at index 5, because the total row takes its divider and its cell from there.
const QuickColumn kQuickColumns[] = {
    {0, 36, "NO", "Seq", Qt::AlignHCenter},         {36, 270, "품      명", "Name", Qt::AlignLeft},
    {270, 390, "규     격", "Spec", Qt::AlignLeft}, {390, 460, "수량", "Qty", Qt::AlignRight},
    {460, 575, "단가", "Price", Qt::AlignRight},    {575, kQuickWidth, "금액", "Amount", Qt::AlignRight},
};

// Keeps the order of the FrNo to FrFax list in PaintPage, which reads both by index; the empty
// fifth entry is the second address line.
QStringList quickE4Supplier() {
    return {QStringLiteral("123-45-67890"),
            QStringLiteral("한빛식품"),
            QStringLiteral("이한빛"),
            QStringLiteral("전라남도 해남군 해남읍 한빛로 12"),
            QString(),
            QStringLiteral("도소매"),
            QStringLiteral("농수산물"),
            QStringLiteral("061-123-4567"),
            QStringLiteral("061-123-4568")};
}

} // namespace

TFormZNGJQuick::TFormZNGJQuick(QWidget* parent) : TxFormPreview(QStringLiteral("견적서.pdf"), parent) {
    setObjectName(QStringLiteral("FormZNGJQuick"));
    setWindowTitle(QStringLiteral(" 견적서"));
}

TFormZNGJQuick::~TFormZNGJQuick() = default;

void TFormZNGJQuick::Preview() {
    exec();
}

void TFormZNGJQuick::PaintPage(PrtCanvas& canvas, int page, double dotsPerInch) const {
    canvas.layout = report::PrtLayout::Form;
    // About one design pixel wide, but never under one dot: 300 dpi gives 3 and 600 dpi gives 6.
    canvas.pen = {0xff000000, std::max(1, int(std::lround(dotsPerInch / 96.0)))};
    const QuickPen p{canvas, dotsPerInch / 96.0};
    // QList::value returns an empty set of labels for a page number out of range instead of
    // failing.
    const QuoteLabels labels = Pages.value(page);
    const auto v = [&labels](const QString& name) { return labels.value(name); };
    // Any form other than "4" is painted as layout "3".
    const bool e3 = Form != QLatin1String("4");
    const int rows = e3 ? kQuoteRowsE3 : kQuoteRowsE4;

    // Title, day and buyer.
    p.text(0, 0, kQuickWidth, 60, QStringLiteral("見    積    書"), 30, true);
    p.line(200, 58, 518, 58);
    p.text(0, 80, 340, 104, v(QStringLiteral("Date")), 13, false, Qt::AlignLeft);
    p.text(0, 120, 300, 148, v(QStringLiteral("Buyer")), 16, true, Qt::AlignLeft);
    p.text(300, 120, 340, 148, QStringLiteral("貴下"), 14, false, Qt::AlignLeft);
    p.line(0, 150, 340, 150);
    p.text(0, 170, 340, 196, QStringLiteral("아래와 같이 견적합니다."), 12, false, Qt::AlignLeft);

    // The supplier block.
    const QStringList supplier =
        e3 ? QStringList{v("FrNo"), v("FrComp"), v("FrName"), v("FrAddr1"), v("FrAddr2"),
                         v("FrUp"), v("FrJong"), v("FrTel"),  v("FrFax")}
           : quickE4Supplier();
    // The vertical edges of the supplier block: left side, end of the upright title, end of the
    // captions, right side. Its five lines are 36 high each, from 70 to 250.
    const int L = 360, W = 386, C = 452, R = kQuickWidth;
    p.frame(L, 70, R, 250);
    p.line(W, 70, W, 250);
    p.line(C, 70, C, 250);
    const QStringList vertical = {QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("자")};
    for (int i = 0; i < 3; ++i)
        p.text(L, 70 + 60 * i, W, 130 + 60 * i, vertical[i], 13, true);
    for (int y : {106, 142, 178, 214})
        p.line(W, y, R, y);
    p.text(W, 70, C, 106, QStringLiteral("등록번호"));
    p.text(C + 4, 70, R - 4, 106, supplier[0], 14, true, Qt::AlignLeft);
    p.text(W, 106, C, 142, QStringLiteral("상    호"));
    p.line(585, 106, 585, 142);
    p.line(625, 106, 625, 142);
    p.text(C + 4, 106, 583, 142, supplier[1], 12, false, Qt::AlignLeft);
    p.text(585, 106, 625, 142, QStringLiteral("대    표"), 11);
    p.text(627, 106, R - 4, 142, supplier[2], 12, false, Qt::AlignLeft);
    p.text(W, 142, C, 178, QStringLiteral("사 업 장"));
    p.text(C + 4, 142, R - 4, 178, supplier[3] + QLatin1Char(' ') + supplier[4], 11, false, Qt::AlignLeft);
    p.text(W, 178, C, 214, QStringLiteral("업    태"));
    p.line(585, 178, 585, 214);
    p.line(625, 178, 625, 214);
    p.text(C + 4, 178, 583, 214, supplier[5], 11, false, Qt::AlignLeft);
    p.text(585, 178, 625, 214, QStringLiteral("종    목"), 11);
    p.text(627, 178, R - 4, 214, supplier[6], 11, false, Qt::AlignLeft);
    p.text(W, 214, C, 250, QStringLiteral("전화번호"));
    p.text(C + 4, 214, R - 4, 250,
           supplier[7] + (supplier[8].isEmpty() ? QString() : QStringLiteral("  FAX ") + supplier[8]), 11,
           false, Qt::AlignLeft);

    // The amount line.
    p.frame(0, 262, R, 300);
    p.text(6, 262, 110, 300, QStringLiteral("금 액 일 금:"), 13, true, Qt::AlignLeft);
    p.text(110, 262, 440, 300, v(QStringLiteral("AmountWords")), 14, true, Qt::AlignLeft);
    p.text(440, 262, 470, 300, QStringLiteral("￦"), 14, true);
    p.text(470, 262, 590, 300, v(QStringLiteral("Total1")), 14, true, Qt::AlignRight);
    p.text(596, 262, R - 4, 300, e3 ? v(QStringLiteral("Vat")) : QStringLiteral("부가세포함"), 12, false,
           Qt::AlignLeft);

    // The item table with its heading, rows and total.
    const int top = kQuickRowTop - kQuickRowHeight;
    // The extra row is the total. With 10 item rows the table would end at 330 + 26 * 11 = 616 and
    // the total row would start at 590.
    const int bottom = kQuickRowTop + kQuickRowHeight * (rows + 1);
    p.frame(0, top, R, bottom);
    for (const QuickColumn& c : kQuickColumns) {
        // The frame already draws the left edge, and the dividers stop above the total row because
        // its caption spans the first five columns.
        if (c.from > 0) p.line(c.from, top, c.from, bottom - kQuickRowHeight);
        p.text(c.from, top, c.to, kQuickRowTop, QString::fromUtf8(c.head), 12, true);
    }
    // One line more than there are rows: the first closes the heading, the last separates the
    // total.
    for (int k = 0; k <= rows; ++k)
        p.line(0, kQuickRowTop + kQuickRowHeight * k, R, kQuickRowTop + kQuickRowHeight * k);
    for (int k = 0; k < rows; ++k) {
        // Row labels count from 01 with two digits, so the first row reads "Seq01" and "Qty01" and
        // the tenth "Name10". The labels in Pages must be named the same way to be found.
        const QString nn = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        const int y = kQuickRowTop + kQuickRowHeight * k;
        for (const QuickColumn& c : kQuickColumns)
            p.text(c.from + 4, y, c.to - 4, y + kQuickRowHeight, v(QLatin1String(c.label) + nn), 12, false,
                   c.align);
    }
    const int totalTop = bottom - kQuickRowHeight;
    p.line(kQuickColumns[5].from, totalTop, kQuickColumns[5].from, bottom);
    p.text(0, totalTop, kQuickColumns[5].from, bottom, QStringLiteral("총     계"), 12, true);
    p.text(kQuickColumns[5].from + 4, totalTop, R - 4, bottom, v(QStringLiteral("Total2")), 12, true,
           Qt::AlignRight);

    // Remarks: the note's first lines, or the customer company's own.
    const int remarkTop = bottom + 14;
    const QStringList remarks =
        e3 ? QStringList{v("Memo1"), v("Memo2"), v("Memo3"), v("Memo4"), v("Memo5"), v("Memo6")}
           : QuoteE4Remarks();
    // 22 for each remark plus 4 above and below, so six remarks make a box 140 high.
    const int remarkBottom = remarkTop + 22 * int(remarks.size()) + 8;
    p.frame(0, remarkTop, R, remarkBottom);
    p.line(60, remarkTop, 60, remarkBottom);
    p.text(0, remarkTop, 60, remarkBottom, QStringLiteral("비고"), 12, true);
    for (int i = 0; i < remarks.size(); ++i)
        p.text(68, remarkTop + 4 + 22 * i, R - 6, remarkTop + 26 + 22 * i, remarks[i], 12, false,
               Qt::AlignLeft);
    // Stays at the foot of the page whatever the table does; every item row added to a layout
    // pushes the remarks box 26 closer to it.
    p.text(0, 1010, R, 1040, v(QStringLiteral("Page")), 11);
}

} // namespace qb::company
