// The transaction statement.
#include "billing/taxdocs/TZNPrt3T.h"

using namespace qb::billing;

namespace {

const QString Prt3TYes = QStringLiteral("Y");
const QString JobT2 = QStringLiteral("ZNPRT#T2.TXT");
const QString JobT3 = QStringLiteral("ZNPRT#T3.TXT");
const QString JobT4 = QStringLiteral("ZNPRT#T4.TXT");
const QString JobT5 = QStringLiteral("ZNPRT#T5.TXT");
const QString Prt3TMaskTotal = QStringLiteral("99,999,999,999");

constexpr int kLines = 20;
// One slot more than the lines, so the marker still fits behind a full set of 20.
constexpr int kSlots = kLines + 1;
constexpr int kMaxPages = 6;
// Template lines read, and printed at most.
constexpr int kFormLast = 79;
constexpr int kFormPrinted = 60;

QString pageText(int page, int pages) {
    return QString::number(page) + QStringLiteral(" / ") + QString::number(pages);
}

} // namespace

TZNPrt3T::TZNPrt3T() = default;
TZNPrt3T::~TZNPrt3T() = default;

QString TZNPrt3T::JobNameOf(const QString& layout) {
    return TaxDocumentPrint::JobNameOf(QLatin1Char('T'), layout);
}

// These counts must match how the slots are divided elsewhere: 14 and 15 in the calls to pages(),
// 18 in the loop of PrintLayout2. PrintDocument uses them to see whether the last page has room
// for the marker.
int TZNPrt3T::SlotsPerPage(const QString& jobName) {
    if (jobName == JobT2) return 14;
    if (jobName == JobT3) return 18;
    return 15;
}

void TZNPrt3T::Execute(const QString& title) {
    if (!DocTable || !LineTable) return;
    m_jobName = JobNameOf(Settings.SGS_GFORM());
    const bool templated = m_jobName == JobT4 || m_jobName == JobT5;
    // The template is read once, before run(), so a form that cannot be loaded ends the call
    // without printing anything. Every page is then filled from the same Form.
    if (templated && !xLoadPrintForm(xPrintFormPath(m_jobName), Form, kFormLast)) return;
    Presets presets;
    if (m_jobName == JobT2) {
        presets.cpi = QStringLiteral("12");
        presets.lpi = 8;
    } else if (m_jobName == JobT4) {
        presets = {QStringLiteral("12"), 8, true, 8};
    }
    run(
        title, m_jobName, presets, [this] { ClearTotals(); }, [this] { PrintDocument(); });
}

void TZNPrt3T::ClearTotals() {
    Totals = TaxPrintTotals();
}

// Slot numbers start at 1. Numbers outside the list give a shared empty slot, which the pages rely
// on: page 2 of layout 1 asks for slots 15 to 28, while the list holds 21. The reference is valid
// only until Slots is assigned again.
const TaxPrintSlot& TZNPrt3T::slotAt(int slot) const {
    static const TaxPrintSlot empty;
    return slot >= 1 && slot <= Slots.size() ? Slots[slot - 1] : empty;
}

void TZNPrt3T::PrintDocument() {
    Doc = readDocument();
    Date = TaxDateOf(Doc.date);
    // A new list of empty slots, so a shorter document does not keep lines of a longer one before
    // it.
    Slots = QList<TaxPrintSlot>(kSlots);
    LineCount = TaxFillDetailSlots(Doc.lines, kLines, Settings, Slots, Totals);
    SlotCount = LineCount;
    // The marker goes behind the last line only when that page still has a free slot. In layout 1,
    // 10 lines leave it slot 11; 14 lines give 14 % 14 = 0 and none is added. No lines also give
    // 0, so the count stays 0.
    if (Settings.SGS_GSPCOK() == Prt3TYes && SlotCount % SlotsPerPage(m_jobName) != 0)
        Slots[SlotCount++] = TaxMarkerSlot();
    // The settings stay as they are: a second document would space the
    // spaced number again.
    SpacedBizNo = TaxSpacedNumber(Doc.party.bizNo);
    SpacedFrNo = TaxSpacedNumber(Settings.SGS_FRNO());

    if (m_jobName == JobT2) {
        // Both copies show the same slots. The second reads the current line after the first, so
        // its 5 rows count from where that one ended.
        pages(14, [this](int page, int count, int first) {
            PrintLayout1Copy(page, count, 2, -0.3, first);
            PrintLayout1Copy(page, count, 5, 0.44, first);
        });
    } else if (m_jobName == JobT3) {
        PrintLayout2();
    } else if (m_jobName == JobT4 || m_jobName == JobT5) {
        pages(15, [this](int page, int count, int first) { FillTemplatePage(page, count, first); });
    }
}

// Calls `print` with the page, the page count and the page's first slot. The division rounds up:
// 17 slots at 14 per page give (17 + 13) / 14 = 2, and page 2 starts at slot 15. Without slots
// nothing is printed, heading included.
void TZNPrt3T::pages(int perPage, const std::function<void(int, int, int)>& print) {
    if (SlotCount == 0) return;
    const int count = std::min(kMaxPages, (SlotCount + perPage - 1) / perPage);
    for (int page = 1; page <= count; ++page) {
        if (page > 1) out().NewPage();
        print(page, count, perPage * (page - 1) + 1);
    }
}

// ---------------------------------------------------------------- layout 1

void TZNPrt3T::PrintLayout1Copy(int page, int pages, int rowsDown, double y, int firstSlot) {
    const TSGSet& s = Settings;
    const TaxCopy c{out(), out().CurLine() + rowsDown, 0, y};
    const bool last = page == pages;
    if (pages > 1)
        c.text(0, 74, pageText(page, pages), 0, 0.5);
    else
        c.text(0, 74, QString());
    c.text(2, 6, Date.year, 0, -0.1);
    c.text(2, 14, Date.month, 0, -0.1);
    c.text(2, 21, Date.day, 0, -0.1);
    c.text(4, 18, SpacedFrNo, 0, -0.1);
    c.text(4, 58, SpacedBizNo, 0, -0.1);
    c.text(6, 16, s.SGS_FRCOMP(), 0, -0.1);
    c.text(6, 34, s.SGS_FRNAME(), 0, -0.1);
    c.text(6, 55, Doc.party.name, 0, -0.1);
    c.text(6, 73, Doc.party.representative, 0, -0.1);
    addresses1(c);

    // Business type and item in a 9-point font, two rows each.
    const TaxTextParts business[] = {TaxSplit(s.SGS_FRUP(), 14), TaxSplit(s.SGS_FRJONG(), 16),
                                     TaxSplit(Doc.party.businessType, 14),
                                     TaxSplit(Doc.party.businessItem, 16)};
    const int columns[] = {16, 31, 55, 70};
    for (int i = 0; i < 4; ++i)
        c.text(10, columns[i], TaxCoded9(business[i].first));
    for (int i = 0; i < 4; ++i)
        c.text(11, columns[i], TaxCoded9(business[i].rest));
    c.bare(13, 0, QString());
    for (int k = 1; k <= 14; ++k)
        lineRow1(c, k, slotAt(firstSlot + k - 1));

    c.text(36, 12, TaxFigure(Totals.supply, Prt3TMaskTotal), 0, -0.4);
    if (s.SGS_BUGAOK() == Prt3TYes) c.text(36, 31, TaxFigure(Totals.tax, Prt3TMaskTotal), 0, -0.4);
    // In modes "2" and "4" the total box takes the balance instead of this document's sum. Row 38
    // completes it: mode "1" shows the previous amount and the balance there, mode "2" only the
    // previous amount, its balance being above.
    const QString mode = xTrim(s.SGS_GMISMODE());
    const bool balanceTotal = mode == QLatin1String("2") || mode == QLatin1String("4");
    c.text(36, 52, TaxFigure(balanceTotal ? Doc.balance : Totals.sum, Prt3TMaskTotal), 0, -0.4);
    c.bare(38, 0, QString());
    if (last) {
        if (mode == QLatin1String("1") || mode == QLatin1String("2")) {
            c.text(38, 5, QStringLiteral("이전미수"), 0.4, -0.4);
            c.text(38, 12, TaxFigure(Doc.previous, Prt3TMaskTotal), 0, -0.4);
        }
        if (mode == QLatin1String("1")) {
            c.text(38, 24, QStringLiteral("결제잔액"), 0.2, -0.4);
            c.text(38, 31, TaxFigure(Doc.balance, Prt3TMaskTotal), 0, -0.4);
        }
        c.text(38, 45, s.SGS_GLINEOK() == Prt3TYes ? xSgsPrinted(s.SGS_GLINE()) : QString(), 0, -0.4);
    }
    // Ends the copy on row 39 whatever was printed on row 38, because the second copy is placed
    // from the current line.
    c.bare(39, 0, QString());
}

// Rows 7 and 8 are filled across both parties, so the output does not go back up a row. A lone
// address line takes row 8 and moves down 0.7 along with the other party's pair; when neither has
// a second line, both sit on row 8 without an offset.
void TZNPrt3T::addresses1(const TaxCopy& c) const {
    const TSGSet& s = Settings;
    const bool supplier2 = !xIsBlank(xSgsPrinted(s.SGS_FRADDR2())), buyer2 = !xIsBlank(Doc.party.addr2);
    const double down = 0.7;
    if (supplier2 && buyer2) {
        c.text(7, 16, s.SGS_FRADDR1(), 0, down);
        c.text(7, 55, Doc.party.addr1, 0, down);
        c.text(8, 16, xSgsPrinted(s.SGS_FRADDR2()), 0, down);
        c.text(8, 55, Doc.party.addr2, 0, down);
    } else if (supplier2) {
        c.text(7, 16, s.SGS_FRADDR1(), 0, down);
        c.text(8, 16, xSgsPrinted(s.SGS_FRADDR2()), 0, down);
        c.text(8, 55, Doc.party.addr1, 0, down);
    } else if (buyer2) {
        c.text(7, 16, s.SGS_FRADDR1(), 0, down);
        c.text(7, 55, Doc.party.addr1, 0, down);
        c.text(8, 55, Doc.party.addr2, 0, down);
    } else {
        c.text(8, 16, s.SGS_FRADDR1());
        c.text(8, 55, Doc.party.addr1);
    }
}

// Row k of the fourteen: the line counter moves one line, the text 1.46 lines.
void TZNPrt3T::lineRow1(const TaxCopy& c, int k, const TaxPrintSlot& slot) const {
    const TSGSet& s = Settings;
    const int row = 13 + k;
    // Before the copy's own shift, the first row lands at 14 + 0.76 = 14.76 and the last at 27 +
    // 6.74 = 33.74, which stays above the totals on row 36. A changed pitch must keep that gap.
    const double dy = 0.3 + 0.46 * k;
    c.text(row, 0, QString(), 0, dy);
    if (slot.isMarker()) {
        c.text(row, 6, slot.item, 0, dy);
        return;
    }
    if (xIsBlank(slot.item)) return;
    // GDATE wins over GTrmOK. Month "03", day "15", item "A4" and specification "80g" become
    // "03.15 A4 80g", one text from column 6; the outer xTrim drops the space left by an empty
    // specification.
    if (s.SGS_GDATE() == Prt3TYes) {
        c.text(row, 6,
               xTrim(slot.month + QLatin1Char('.') + slot.day + QLatin1Char(' ') + xTrim(slot.item) +
                     QLatin1Char(' ') + xTrim(slot.spec)),
               0, dy);
    } else if (s.SGS_GTrmOK() == Prt3TYes) {
        c.text(row, 6, xTrimRight(slot.item) + QLatin1Char(' ') + xTrim(slot.spec), 0, dy);
    } else {
        c.text(row, 6, xTrim(slot.item), 0, dy);
        c.text(row, 28, xTrim(slot.spec), 0, dy);
    }
    // Quantity and unit price need exactly "N"; a blank or other value hides them, unlike the "Y"
    // tests around it.
    if (s.SGS_NODANS() == QLatin1String("N")) {
        c.text(row, 38, TaxFigure(slot.quantity, QStringLiteral("9,999,999")), 0, dy);
        c.text(row, 46, TaxFigure(slot.unitPrice, QStringLiteral("999,999,999")), 0, dy);
    }
    c.text(row, 56, slot.unit, 0, dy);
    c.text(row, 61, TaxFigure(slot.supply, Prt3TMaskTotal), 0.2, dy);
    if (s.SGS_BUGAOK() == Prt3TYes) c.text(row, 72, TaxFigure(slot.tax, QStringLiteral("9,999,999,999")), 0.4, dy);
}

// ---------------------------------------------------------------- layout 2

void TZNPrt3T::PrintLayout2() {
    const TSGSet& s = Settings;
    // Only the buyer's data is printed, and of the settings just BUGAOK is read. Everything sits
    // on the plain grid, counted from the current line.
    const TaxCopy c{out(), out().CurLine()};
    c.bare(3, 46, SpacedBizNo);
    c.bare(6, 46, Doc.party.name);
    c.bare(6, 62, Doc.party.representative);
    c.bare(9, 46, Doc.party.addr1);
    // The mark starts at column 75, or three characters further right for "영수". Any other kind of
    // issue gets the first position.
    c.bare(9, 75, Doc.issueKind == QStringLiteral("영수") ? QStringLiteral("   ===") : QStringLiteral("==="));
    c.bare(10, 46, Doc.party.addr2);
    c.bare(12, 46, Doc.party.businessType);
    c.bare(12, 61, Doc.party.businessItem);
    c.bare(12, 74, TaxFigure(Totals.sum, Prt3TMaskTotal));
    c.bare(16, 0, QString());
    int row = 16;
    // Eighteen rows, 17 to 34, must agree with SlotsPerPage. Unused slots still print an empty
    // text on their row.
    for (int k = 1; k <= 18; ++k) {
        const TaxPrintSlot& slot = slotAt(k);
        ++row;
        if (slot.isMarker()) {
            c.bare(row, 7, slot.item);
        } else if (xIsBlank(slot.month)) {
            c.bare(row, 1, QString());
        } else {
            c.bare(row, 1, slot.month);
            c.bare(row, 4, slot.day);
            c.bare(row, 7, slot.item);
            c.bare(row, 26, slot.spec);
            c.bare(row, 35, TaxFigure(slot.quantity, QStringLiteral("99,999,999")));
            c.bare(row, 46, TaxFigure(slot.unitPrice, QStringLiteral("999,999")));
            c.bare(row, 55, TaxFigure(slot.supply, QStringLiteral("9,999,999,999")));
            if (s.SGS_BUGAOK() == Prt3TYes) c.bare(row, 69, TaxFigure(slot.tax, QStringLiteral("999,999,999")));
        }
    }
    // From row 34 this leads to the sums on row 37; the closing empty text then goes to row 44.
    row += 3;
    c.bare(row, 54, TaxFigure(Totals.supply, Prt3TMaskTotal));
    if (s.SGS_BUGAOK() == Prt3TYes) c.bare(row, 67, TaxFigure(Totals.tax, QStringLiteral("9,999,999,999")));
    c.bare(row + 7, 0, QString());
}

// ---------------------------------------------------------------- template

aReplaceItems TZNPrt3T::TemplateFields(int page, int pages, int firstSlot) const {
    const TSGSet& s = Settings;
    // The supply and tax sums .FS and .HS wait for the last page, while .SUMMONEY and .HANMONEY
    // appear on each page.
    const bool last = page == pages;
    // Each entry pairs a template code with its text. Codes with nothing to show are listed with
    // an empty text, since one left out would stay readable on the paper.
    aReplaceItems t = {
        {QStringLiteral(".PYYYY"), QStringLiteral(" ") + Date.year, {}},
        {QStringLiteral(".PMM"), QStringLiteral("  ") + Date.month, {}},
        {QStringLiteral(".PDD"), QStringLiteral("  ") + Date.day, {}},
        {QStringLiteral(".NAME"), Doc.party.name, {}},
        {QStringLiteral(".INFO"), Doc.party.representative, {}},
        {QStringLiteral(".BURU"), QString(), {}},
        {QStringLiteral(".GHOME"), QString(), {}},
        {QStringLiteral(".GMAIL"), QString(), {}},
        {QStringLiteral(".GLINE"), s.SGS_GLINEOK() == Prt3TYes ? xSgsPrinted(s.SGS_GLINE()) : QString(), {}},
        {QStringLiteral(".SUMMONEY"), TaxFigure(Totals.sum, QStringLiteral("999,999,999")), {}},
        {QStringLiteral(".HANMONEY"), xNumberToHangul(Totals.sum) + QStringLiteral(" 원정"), {}},
        {QStringLiteral(".FRNO"), SpacedFrNo, {}},
        {QStringLiteral(".FRCOMP"), s.SGS_FRCOMP(), {}},
        {QStringLiteral(".FRNAME"), s.SGS_FRNAME(), {}},
        {QStringLiteral(".FRADDR1"), s.SGS_FRADDR1(), {}},
        {QStringLiteral(".FRADDR2"), xSgsPrinted(s.SGS_FRADDR2()), {}},
        {QStringLiteral(".FRUP"), s.SGS_FRUP(), {}},
        {QStringLiteral(".FRJONG"), s.SGS_FRJONG(), {}},
        {QStringLiteral(".FS"),
         last ? TaxFigure(Totals.supply, QStringLiteral("9999,999,999")) : QString(),
         {}},
        {QStringLiteral(".HS"), last ? TaxFigure(Totals.tax, QStringLiteral("9,999,999")) : QString(), {}},
        {QStringLiteral(".SUMMISU"), QString(), {}},
        {QStringLiteral(".PAGE"), pages > 1 ? pageText(page, pages) : QString(), {}},
    };
    // Sixteen row sets; a page shows fifteen slots, so the sixteenth is the
    // next page's first (our templates stop at "F").
    for (int k = 1; k <= 16; ++k) {
        // Page 1 asks for slots 1 to 16, page 2 for 16 to 31; slotAt answers numbers beyond the
        // list with an empty slot.
        const int n = firstSlot + k - 1;
        const TaxPrintSlot& slot = slotAt(n);
        const QString c = TaxLineCode(k);
        // Rows without a line stay empty, the marker's figures too.
        const bool line = n <= LineCount;
        auto figure = [&](qint64 v, const char* mask) {
            return line ? TaxFigure(v, QLatin1String(mask)) : QString();
        };
        t.append({QStringLiteral(".B") + c, slot.isMarker() ? QString() : slot.month + slot.day, {}});
        // Only the first part of each split is used: bytes beyond 19 of the item and 16 of the
        // specification are dropped.
        t.append({QStringLiteral(".C") + c, TaxSplit(slot.item, 19).first, {}});
        t.append({QStringLiteral(".D") + c, TaxSplit(slot.spec, 16).first, {}});
        t.append({QStringLiteral(".E") + c, figure(slot.quantity, "9,999"), {}});
        t.append({QStringLiteral(".F") + c, figure(slot.supply, "999,999,999"), {}});
        t.append({QStringLiteral(".G") + c, figure(slot.unitPrice, "99,999,999"), {}});
        t.append({QStringLiteral(".H") + c, figure(slot.tax, "9,999,999"), {}});
    }
    return t;
}

void TZNPrt3T::FillTemplatePage(int page, int pages, int firstSlot) {
    const aReplaceItems fields = TemplateFields(page, pages, firstSlot);
    // Stops at whichever comes first: 60 lines, the end of the form, or a line holding .EOF, which
    // is not printed itself. Form counts from 0 and the paper from 1, hence i + 1.
    for (int i = 0; i < kFormPrinted && i < Form.size(); ++i) {
        if (Form[i].contains(QLatin1String(".EOF"))) break;
        out().PrtText(i + 1, 1, xReplaceFields(Form[i], fields));
    }
}
