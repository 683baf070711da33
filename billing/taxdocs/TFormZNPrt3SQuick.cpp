// The tax invoice form on blank A4.
#include "billing/taxdocs/TFormZNPrt3SQuick.h"

#include "core/report/xPrtCanvas.h"
#include "core/tables/DataSet.h"

#include <cmath>

using namespace qb::billing;
using qb::report::PrtCanvas;
using qb::report::PrtFont;

namespace {

// The upper copy's frame ends at 452, so the lower one runs from 16 + 522 = 538 to 974, still
// inside an A4 page of about 1123 pixels at 96 dots per inch.
constexpr int kLowerCopy = 522; // pixels from the upper copy to the lower one
constexpr quint32 kNavy = 0xff000080;
constexpr quint32 kRed = 0xffd00000; // the supplier's copy, "( 적색 )"
constexpr quint32 kBlack = 0xff000000;
// The value at which a settings flag counts as on. SGS_SEQOK set to it leaves the serial number
// blank, while SGS_BUGAOK and SGS_SLINEOK need it before the tax and the bottom line are printed.
const QString Prt3SQuickYes = QStringLiteral("Y");

// The faces of the design: names as the form gives them, heights in pixels.
enum class Face { Caption, Title, CopyWord, Data12, Data13, Data15, Word12 };

PrtFont fontOf(Face face) {
    struct F {
        const char* name;
        int pixels;
        bool bold;
    };
    // Indexed by the number of the Face value, so the entries must stay in the order of the enum.
    static const F faces[] = {{"나눔고딕", 11, false},     {"돋움체", 32, true},
                              {"돋움체", 15, false},       {"Arial Narrow", 12, false},
                              {"Arial Narrow", 13, false}, {"Arial Narrow", 15, false},
                              {"나눔고딕", 12, false}};
    const F& f = faces[int(face)];
    PrtFont font;
    font.name = QString::fromUtf8(f.name);
    font.bold = f.bold;
    // Pixels of a 96 dpi form turned into points: the title's 32 pixels give 24 points, a 12 pixel
    // face gives 9.
    font.exactSize = f.pixels * 72.0 / 96.0;
    return font;
}

// Where a data label is drawn: its box and face (the upper copy's).
struct LabelPlace {
    // The name is the key that joins a place to its caption: set() fills labels by it and
    // PaintPage looks the box up by it.
    QString name;
    int left, top, width, height;
    Face face;
    int align;
};

// Built on the first call and unchanged afterwards, so the pointers placeOf hands out stay valid.
// The boxes have to sit inside the lines drawDesign draws; moving a line there means moving the
// labels here.
const QList<LabelPlace>& labelPlaces() {
    static const QList<LabelPlace> list = [] {
        const int L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
        QList<LabelPlace> s = {
            {"QRLabelPage", 560, 27, 150, 15, Face::Data13, L},
            {"QRLabelDoc01", 548, 47, 165, 15, Face::Data13, L},
            {"QRLabelFrNo", 83, 73, 115, 18, Face::Data15, L},
            {"QRLabelDoc12", 393, 73, 115, 18, Face::Data15, L},
            {"QRLabelFrNoJong", 249, 75, 73, 16, Face::Data13, L},
            {"QRLabelDOC34", 558, 75, 155, 16, Face::Data13, L},
            {"QRLabelFrComp", 75, 108, 123, 16, Face::Data12, L},
            {"QRLabelFrName", 242, 108, 80, 16, Face::Data12, L},
            {"QRLabelDoc03", 385, 108, 123, 16, Face::Data12, L},
            {"QRLabelDoc04", 551, 108, 162, 16, Face::Data12, L},
            {"QRLabelFrAddr1", 75, 135, 247, 14, Face::Data12, L},
            {"QRLabelFrAddr2", 75, 149, 247, 14, Face::Data12, L},
            {"QRLabelDoc05", 385, 135, 328, 14, Face::Data12, L},
            {"QRLabelDoc06", 385, 149, 328, 14, Face::Data12, L},
            {"QRLabelFrUp1", 74, 169, 114, 14, Face::Data12, L},
            {"QRLabelFrUp2", 74, 183, 114, 14, Face::Data12, L},
            {"QRLabelFrJong1", 218, 169, 104, 14, Face::Data12, L},
            {"QRLabelFrJong2", 218, 183, 104, 14, Face::Data12, L},
            {"QRLabelDoc071", 384, 169, 114, 14, Face::Data12, L},
            {"QRLabelDoc072", 384, 183, 114, 14, Face::Data12, L},
            {"QRLabelDoc091", 528, 169, 184, 14, Face::Data12, L},
            {"QRLabelDoc092", 528, 183, 184, 14, Face::Data12, L},
            {"QRLabelTax02Y", 22, 245, 34, 14, Face::Caption, C},
            {"QRLabelTax02M", 62, 245, 24, 14, Face::Caption, C},
            {"QRLabelTax02D", 93, 245, 21, 14, Face::Caption, C},
            {"QRLabelCntGong", 122, 245, 30, 14, Face::Caption, C},
        };
        // One label for each digit of the supply amount, 16 pixels apart like the ruled cells that
        // start at 154. QRLabelGong03, for example, lies at 158 + 32 = 190, inside the cell from
        // 186 to 202.
        for (int i = 1; i <= 10; ++i)
            s.append({QStringLiteral("QRLabelGong%1").arg(i, 2, 10, QLatin1Char('0')), 158 + 16 * (i - 1),
                      245, 12, 14, Face::Caption, C});
        // The tax has nine cells, so its numbering starts at 02; label and digit position then
        // agree with those of the supply amount. QRLabelSaes02 lies at 318, in the first cell
        // after the line at 314.
        for (int i = 2; i <= 10; ++i)
            s.append({QStringLiteral("QRLabelSaes%1").arg(i, 2, 10, QLatin1Char('0')), 318 + 16 * (i - 2),
                      245, 12, 14, Face::Caption, C});
        struct Column {
            const char* prefix;
            int left, width;
            Face face;
            int align;
        };
        const Column columns[] = {
            {"QRLabelMon", 21, 16, Face::Data12, C},  {"QRLabelDay", 41, 16, Face::Data12, C},
            {"QRLabelPum", 61, 205, Face::Data13, L}, {"QRLabelUnt", 272, 70, Face::Data12, C},
            {"QRLabelEas", 349, 54, Face::Data12, R}, {"QRLabelDan", 409, 70, Face::Data12, R},
            {"QRLabelGon", 486, 76, Face::Data12, R}, {"QRLabelSae", 570, 76, Face::Data12, R}};
        // Four item lines, 31 pixels apart as the ruled rows are: the labels start at 288, 319,
        // 350 and 381, each 4 pixels below its line.
        for (int k = 1; k <= 4; ++k)
            for (const Column& c : columns)
                s.append(
                    {QString::fromLatin1(c.prefix) + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')),
                     c.left, 288 + 31 * (k - 1), c.width, 16, c.face, c.align});
        s.append({"QRLabelSumTotal", 26, 432, 100, 16, Face::Data13, R});
        s.append({"QRLabelTax21", 575, 421, 40, 16, Face::Word12, C});
        s.append({"QRLabelSLine", 17, 461, 690, 16, Face::Data13, L});
        return s;
    }();
    return list;
}

// The place of an upper copy's name, or null when the list has none. Names of the lower copy must
// be turned back first, as PaintPage does.
const LabelPlace* placeOf(const QString& name) {
    for (const LabelPlace& s : labelPlaces())
        if (s.name == name) return &s;
    return nullptr;
}

// Puts an underscore after the seven letters of "QRLabel": QRLabelGong01 becomes QRLabel_Gong01.
// PaintPage undoes exactly this, so both must change together.
QString lowerName(const QString& name) {
    return QStringLiteral("QRLabel_") + name.mid(7);
}

// Draws in the form's pixels on a canvas of `dpi` dots per inch.
struct Pen {
    PrtCanvas& c;
    // Canvas dots per form pixel; at 300 dpi it is 3.125, and x = 714 lands on dot 2231.
    double scale;
    // Shift down in form pixels, added before scaling, so that lines and texts of the lower copy
    // round alike.
    int dy = 0;
    int d(double px) const { return int(std::lround(px * scale)); }
    // Takes edges, not a width and height. QRect built from two points includes both corners, so
    // boxes with a common edge share that row or column of dots.
    QRect box(int l, int t, int r, int b) const {
        return QRect(QPoint(d(l), d(t + dy)), QPoint(d(r), d(b + dy)));
    }
    void line(int x1, int y1, int x2, int y2) const { c.drawLine(d(x1), d(y1 + dy), d(x2), d(y2 + dy)); }
    void hline(int y, int x1, int x2) const { line(x1, y, x2, y); }
    void vline(int x, int y1, int y2) const { line(x, y1, x, y2); }
    void text(int l, int t, int r, int b, const QString& s, Face face = Face::Caption,
              int align = Qt::AlignCenter) const {
        // Leaves its font set on the canvas; whoever draws text next has to choose a font again.
        c.font = fontOf(face);
        c.drawTextIn(box(l, t, r, b), s, align, false);
    }
};

// The official form's boxes and captions of one copy.
void drawDesign(const Pen& p, bool upper) {
    PrtCanvas& c = p.c;
    // The width never falls below 1, since a pixel would round to 0 on a canvas of low resolution.
    // The colour applies to everything drawn for this copy until PaintPage changes the pen.
    c.pen = {upper ? kNavy : kRed, std::max(1, p.d(1))};
    p.text(4, 0, 200, 14, QStringLiteral("( 별지 제11호 서식)"), Face::Caption,
           Qt::AlignLeft | Qt::AlignVCenter);
    p.text(560, 0, 714, 14, upper ? QStringLiteral("( 청색 )") : QStringLiteral("( 적색 )"), Face::Caption,
           Qt::AlignRight | Qt::AlignVCenter);
    c.drawBox(p.box(4, 16, 714, 452), p.d(6));

    // Title row: the title, the copy's words, page and serial number.
    p.text(110, 18, 330, 62, QStringLiteral("세금계산서"), Face::Title);
    p.text(332, 18, 344, 62, QStringLiteral("("), Face::CopyWord);
    p.text(344, 18, 430, 40, upper ? QStringLiteral("공급받는자") : QStringLiteral("공  급  자"),
           Face::CopyWord);
    p.text(344, 40, 430, 62, QStringLiteral("보  관  용"), Face::CopyWord);
    p.text(430, 18, 442, 62, QStringLiteral(")"), Face::CopyWord);
    p.vline(470, 16, 64);
    p.vline(546, 16, 64);
    p.hline(40, 470, 714);
    p.text(470, 16, 546, 40, QStringLiteral("페  이  지"));
    p.text(470, 40, 546, 64, QStringLiteral("일련번호"));
    p.hline(64, 4, 714);

    // The two parties, four rows each.
    struct Party {
        // The x positions of one party's vertical lines, left to right within each row. Both
        // halves share the row heights, so only these and the words in the margin differ.
        int left, words, captions, right;
        QStringList vertical;
        int noSplit, jongSplit, nameSplit, nameValue, itemSplit, itemValue;
    };
    const Party parties[] = {
        {4, 20, 70, 324, {"공", "급", "자"}, 200, 244, 200, 238, 190, 214},
        {324, 340, 382, 714, {"공", "급", "받", "는", "자"}, 510, 554, 510, 546, 500, 526},
    };
    for (const Party& s : parties) {
        // Shares the 132 pixels between y 64 and 196 among the letters: three get 44 each, five
        // get 26, where the integer division leaves 2 pixels over at the bottom.
        const int step = 132 / int(s.vertical.size());
        for (int i = 0; i < s.vertical.size(); ++i)
            p.text(s.left, 64 + step * i, s.words, 64 + step * (i + 1), s.vertical[i]);
        p.vline(s.words, 64, 196);
        p.vline(s.captions, 64, 196);
        for (int y : {94, 126, 162})
            p.hline(y, s.words, s.right);
        p.text(s.words, 64, s.captions, 94, QStringLiteral("등   록\n번   호"));
        p.text(s.words, 94, s.captions, 126, QStringLiteral("상   호\n(법인명)"));
        p.text(s.words, 126, s.captions, 162, QStringLiteral("사업장\n주   소"));
        p.text(s.words, 162, s.captions, 196, QStringLiteral("업   태"));
        p.vline(s.noSplit, 64, 94);
        p.vline(s.jongSplit, 64, 94);
        p.text(s.noSplit, 64, s.jongSplit, 94, QStringLiteral("종사\n업장"));
        p.vline(s.nameSplit, 94, 126);
        p.vline(s.nameValue, 94, 126);
        p.text(s.nameSplit, 94, s.nameValue, 126, QStringLiteral("성\n명"));
        p.vline(s.itemSplit, 162, 196);
        p.vline(s.itemValue, 162, 196);
        p.text(s.itemSplit, 162, s.itemValue, 196, QStringLiteral("종\n목"));
    }
    p.vline(324, 64, 196);
    p.hline(196, 4, 714);

    // Date, supply and tax with their place names, remarks.
    for (int x : {154, 314, 458})
        p.vline(x, 196, 262);
    p.hline(214, 4, 458);
    p.hline(240, 4, 458);
    p.text(4, 196, 154, 214, QStringLiteral("작성일자"));
    p.text(154, 196, 314, 214, QStringLiteral("공      급      가      액"));
    p.text(314, 196, 458, 214, QStringLiteral("세            액"));
    p.text(458, 196, 714, 214, QStringLiteral("비           고"));
    // The left edges of the four date cells and the right edge of the last, which is why the loop
    // may read i + 1.
    const int dateColumns[] = {4, 58, 88, 116, 154};
    const char* dateWords[] = {"년", "월", "일", "공란수"};
    for (int i = 0; i < 4; ++i) {
        // The first cell draws no left line, because the frame or the section line is already
        // there; the loops below do the same.
        if (i > 0) p.vline(dateColumns[i], 214, 262);
        p.text(dateColumns[i], 214, dateColumns[i + 1], 240, QString::fromUtf8(dateWords[i]));
    }
    const QStringList supplyPlaces = {"십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};
    for (int i = 0; i < 10; ++i) {
        if (i > 0) p.vline(154 + 16 * i, 214, 262);
        p.text(154 + 16 * i, 214, 170 + 16 * i, 240, supplyPlaces[i]);
    }
    // Nine tax cells against ten for the supply amount. The i + 1 skips the topmost place, so the
    // first tax cell is headed "억".
    for (int i = 0; i < 9; ++i) {
        if (i > 0) p.vline(314 + 16 * i, 214, 262);
        p.text(314 + 16 * i, 214, 330 + 16 * i, 240, supplyPlaces[i + 1]);
    }
    p.hline(262, 4, 714);

    // The item lines.
    struct Head {
        // The caption spans from one x to the next. The foot uses the same struct, with each entry
        // beginning where the one before it ends.
        int from, to;
        const char* caption;
    };
    const Head heads[] = {{4, 58, "월   일"},    {58, 268, "품                       목"},
                          {268, 345, "단   위"}, {345, 405, "수   량"},
                          {405, 482, "단   가"}, {482, 566, "공급가액"},
                          {566, 650, "세  액"},  {650, 714, "비  고"}};
    for (const Head& h : heads) {
        if (h.from > 4) p.vline(h.from, 262, 408);
        p.text(h.from, 262, h.to, 284, QString::fromUtf8(h.caption));
    }
    // Parts month from day only below the heading, whose one caption covers both columns.
    p.vline(38, 284, 408);
    for (int y : {284, 315, 346, 377})
        p.hline(y, 4, 714);
    p.hline(408, 4, 714);

    // The foot.
    const Head foot[] = {{4, 130, "합 계 금 액"},
                         {130, 222, "현       금"},
                         {222, 314, "수       표"},
                         {314, 406, "어       음"},
                         {406, 500, "외상미수금"}};
    for (const Head& h : foot) {
        if (h.from > 4) p.vline(h.from, 408, 452);
        p.text(h.from, 408, h.to, 426, QString::fromUtf8(h.caption));
    }
    // Closes the last of the foot's cells. The line at 426 stops here as well, leaving the right
    // part as one field for the sentence.
    p.vline(500, 408, 452);
    p.hline(426, 4, 500);
    // The sentence leaves a gap from 572 to 620, where the label QRLabelTax21 (575 to 615) puts
    // the issue kind.
    p.text(505, 412, 572, 446, QStringLiteral("이 금액을"), Face::Caption, Qt::AlignRight | Qt::AlignVCenter);
    p.text(620, 412, 640, 446, QStringLiteral("함"), Face::Caption, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

TFormZNPrt3SQuick::TFormZNPrt3SQuick(QWidget* parent)
    : TxFormPreview(QStringLiteral("세금계산서.pdf"), parent) {
    setObjectName(QStringLiteral("FormZNPrt3SQuick"));
    setWindowTitle(QStringLiteral(" 세금계산서"));
}

TFormZNPrt3SQuick::~TFormZNPrt3SQuick() = default;

// ---------------------------------------------------------------- pages

void TFormZNPrt3SQuick::QuickRep1BeforePrint() {
    // Has to run before the first QuickRep1NeedData of a run. Only a marked run starts at the top
    // of the table; otherwise the record the table stands on is the one printed.
    m_pageCounter = 0;
    if (PrintSource == QLatin1String("TAX") && Marked && DocTable) DocTable->goTop();
}

bool TFormZNPrt3SQuick::QuickRep1NeedData() {
    // Any other source, or a missing table, gives no pages at all.
    if (PrintSource != QLatin1String("TAX") || !DocTable || !LineTable) return false;
    // The end of the data ends the pages too: another PC may have taken a
    // mark away since PageCount was counted.
    if (m_pageCounter >= PageCount || DocTable->eof()) return false;
    // The clearing comes first: set() only changes labels that exist, and a caption not set for
    // this document must not remain from the one before.
    ClearLines();
    FillTaxPage();
    ++m_pageCounter;
    return true;
}

void TFormZNPrt3SQuick::ClearLines() {
    // Rebuilds the upper copy's labels with empty captions, one for each place in the list. The
    // lower copy gets no labels of its own here; PageLabels derives them.
    Lines = TaxInvoiceLines();
    m_labels.clear();
    for (const LabelPlace& s : labelPlaces())
        m_labels.append({s.name, QString(), s.left, s.top});
}

void TFormZNPrt3SQuick::set(const QString& name, const QString& caption) {
    // A name that matches no label is passed over silently, so a misspelt one shows up only as an
    // empty field on the form.
    for (Label& l : m_labels)
        if (l.name == name) l.caption = caption;
}

void TFormZNPrt3SQuick::FillTaxPage() {
    const TSGSet& s = Settings;
    // Reads the document at the table's current record, which must therefore not move until the
    // page is filled.
    Doc = TaxDocuments(*DocTable, *LineTable).Read();
    const TaxDateParts Date = TaxDateOf(Doc.date);
    // The item lines, totals and summary state the rest of the method works from, laid out under
    // the settings.
    Lines = TaxInvoiceSlots(Doc, s);

    set("QRLabelDoc01", s.SGS_SEQOK() == Prt3SQuickYes ? QString() : Doc.number);
    set("QRLabelFrNo", TaxSpacedNumber(s.SGS_FRNO()));
    set("QRLabelDoc12", TaxSpacedNumber(Doc.party.bizNo));
    set("QRLabelFrNoJong", s.SGS_FRNOJONG());
    set("QRLabelDOC34", Doc.party.subNo);
    set("QRLabelFrComp", s.SGS_FRCOMP());
    set("QRLabelFrName", s.SGS_FRNAME());
    set("QRLabelDoc03", Doc.party.name);
    set("QRLabelDoc04", Doc.party.representative);
    set("QRLabelFrAddr1", s.SGS_FRADDR1());
    set("QRLabelFrAddr2", xSgsPrinted(s.SGS_FRADDR2()));
    set("QRLabelDoc05", Doc.party.addr1);
    set("QRLabelDoc06", Doc.party.addr2);
    // Business type and item: the first 20 bytes, the rest on the second label.
    const QPair<const char*, QString> business[] = {{"QRLabelFrUp", s.SGS_FRUP()},
                                                    {"QRLabelFrJong", s.SGS_FRJONG()},
                                                    {"QRLabelDoc07", Doc.party.businessType},
                                                    {"QRLabelDoc09", Doc.party.businessItem}};
    // The table holds name stems, and the digit is added here: "QRLabelDoc07" fills QRLabelDoc071
    // and QRLabelDoc072.
    for (const auto& [name, text] : business) {
        const TaxTextParts parts = TaxSplit(text, 20);
        set(QLatin1String(name) + QLatin1Char('1'), parts.first);
        set(QLatin1String(name) + QLatin1Char('2'), parts.rest);
    }
    set("QRLabelTax02Y", Date.year);
    set("QRLabelTax02M", Date.month);
    set("QRLabelTax02D", Date.day);
    // When the totals are not to be shown, the digit cells, the count of blanks and the sum all
    // stay empty together.
    if (TaxShowsCells(Lines.totals, s)) {
        // Both amounts are laid out over ten characters, one for each cell, so label i takes the
        // character at i - 1. For the tax, the first character has no cell and the loop starts at
        // 2.
        const TaxAmountCells supply = TaxCells(Lines.totals.supply, 10), tax = TaxCells(Lines.totals.tax, 10);
        set("QRLabelCntGong", QString::number(supply.blanks));
        for (int i = 1; i <= 10; ++i)
            set(QStringLiteral("QRLabelGong%1").arg(i, 2, 10, QLatin1Char('0')), supply.text.mid(i - 1, 1));
        if (s.SGS_BUGAOK() == Prt3SQuickYes)
            for (int i = 2; i <= 10; ++i)
                set(QStringLiteral("QRLabelSaes%1").arg(i, 2, 10, QLatin1Char('0')), tax.text.mid(i - 1, 1));
        set("QRLabelSumTotal", TaxFigure(Lines.totals.sum, QStringLiteral("99,999,999,999")));
    }
    // The form has four lines and the slots count from 0, so line k takes slot k - 1 and labels
    // ending in 01 to 04.
    for (int k = 1; k <= 4; ++k) {
        const TaxPrintSlot& slot = Lines.rows[k - 1];
        auto label = [k](const char* prefix) {
            return QLatin1String(prefix) + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        };
        // A marker line carries nothing but its wording in the item column; date, quantity and
        // amounts stay blank.
        if (slot.isMarker()) {
            set(label("QRLabelPum"), slot.item);
            continue;
        }
        set(label("QRLabelMon"), slot.month);
        set(label("QRLabelDay"), slot.day);
        // Placed after month and day on purpose: a slot without text still prints its date, but
        // nothing further.
        if (slot.noText()) continue;
        set(label("QRLabelPum"), TaxItemText(slot, s));
        set(label("QRLabelUnt"), xTrim(slot.unit));
        // Each figure has its own test, so a line may show its supply amount without quantity or
        // unit price. The tax depends on the supply test as well as on SGS_BUGAOK.
        if (TaxShowsQuantity(slot, s, Lines.summary, true))
            set(label("QRLabelEas"), TaxFigure(slot.quantity, QStringLiteral("999,999")));
        if (TaxShowsUnitPrice(slot, s, Lines.summary, true))
            set(label("QRLabelDan"), TaxFigure(slot.unitPrice, QStringLiteral("999,999,999")));
        if (TaxShowsSupply(slot, s)) {
            set(label("QRLabelGon"), TaxFigure(slot.supply, QStringLiteral("9,999,999,999")));
            if (s.SGS_BUGAOK() == Prt3SQuickYes)
                set(label("QRLabelSae"), TaxFigure(slot.tax, QStringLiteral("999,999,999")));
        }
    }
    set("QRLabelTax21", Doc.issueKind);
    set("QRLabelSLine", s.SGS_SLINEOK() == Prt3SQuickYes ? xSgsPrinted(s.SGS_SLINE()) : QString());
    // A marked run goes on to the next document, after all reading for this page is done. Without
    // marks the record stays, and PageCount alone ends the pages.
    if (Marked) DocTable->skip(1);
}

void TFormZNPrt3SQuick::MakePages() {
    // Starts over on each call, so a repeated preview does not add to the old pages. Each page
    // keeps its own copy of the labels, which the next ClearLines does not touch.
    m_pages.clear();
    QuickRep1BeforePrint();
    while (QuickRep1NeedData())
        m_pages.append(m_labels);
}

QList<TFormZNPrt3SQuick::Label> TFormZNPrt3SQuick::PageLabels(int page) const {
    // A page number out of range gives an empty list, and so no labels.
    QList<Label> out = m_pages.value(page);
    // Taken before the loop because the list grows inside it; testing against the live size would
    // never end.
    const qsizetype upper = out.size();
    for (qsizetype i = 0; i < upper; ++i) {
        // A copy, not a reference, since the append below may move the list's storage.
        Label l = out[i];
        l.name = lowerName(l.name);
        l.top += kLowerCopy;
        out.append(l);
    }
    return out;
}

void TFormZNPrt3SQuick::PaintPage(PrtCanvas& canvas, int page, double dotsPerInch) const {
    canvas.layout = qb::report::PrtLayout::Form;
    // The form is measured at 96 dots per inch, so a 600 dpi printer gets a scale of 6.25.
    const double scale = dotsPerInch / 96.0;
    for (bool upper : {true, false})
        drawDesign(Pen{canvas, scale, upper ? 0 : kLowerCopy}, upper);
    // No shift here, although the design of the lower copy needed one: PageLabels has already
    // moved those labels by 522, and a second shift would push them off their boxes.
    const Pen p{canvas, scale};
    // The data is black on both copies, so the red left by the lower design has to be replaced
    // first.
    canvas.pen = {kBlack, 1};
    for (const Label& l : PageLabels(page)) {
        if (l.caption.isEmpty()) continue;
        // Both copies share one entry for size, face and alignment, so a lower name is turned back
        // into the upper one. The position comes from the label itself, which holds the shift.
        const LabelPlace* s =
            placeOf(l.name.startsWith(QLatin1String("QRLabel_")) ? QStringLiteral("QRLabel") + l.name.mid(8)
                                                                 : l.name);
        if (!s) continue;
        canvas.font = fontOf(s->face);
        // Data labels keep their size and wrap at words.
        canvas.drawTextIn(p.box(l.left, l.top, l.left + s->width, l.top + s->height), l.caption,
                          s->align | Qt::AlignTop, true);
    }
}

// ---------------------------------------------------------------- preview

void TFormZNPrt3SQuick::Preview() {
    // The pages must exist before the window opens, because PaintPage draws only what MakePages
    // has stored.
    MakePages();
    exec();
}
