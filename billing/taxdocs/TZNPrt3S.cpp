// The tax invoice on form paper.
#include "billing/taxdocs/TZNPrt3S.h"

using namespace qb::billing;

namespace {

const QString Prt3SYes = QStringLiteral("Y");
// Each job name also stands for its layout: Execute and PrintDocument compare m_jobName with these
// four, so a name changed here must still equal what JobNameOf builds from the setting.
const QString JobS2 = QStringLiteral("ZNPRT#S2.TXT");
const QString JobS3 = QStringLiteral("ZNPRT#S3.TXT");
const QString JobS4 = QStringLiteral("ZNPRT#S4.TXT");
const QString JobS5 = QStringLiteral("ZNPRT#S5.TXT");

const QString MaskQuantity = QStringLiteral("999,999");
const QString MaskTotal = QStringLiteral("99,999,999,999");

// A party's address on one row: two lines moved up and down within it, or
// its first line alone.
void addressRow(const TaxCopy& c, int row, int column, const QString& line1, const QString& line2, double up,
                double down) {
    // A lone first line stays on the row itself, with neither offset. With two lines, `up` is
    // negative and `down` positive, so both share the row: -0.3 and 0.5 set them 0.8 of a line
    // apart.
    if (xIsBlank(line2)) {
        c.text(row, column, line1);
    } else {
        c.text(row, column, line1, 0, up);
        c.text(row, column, line2, 0, down);
    }
}

// Characters of a text at 1-based positions, one per box.
void boxes(const TaxCopy& c, int row, const QString& text, std::initializer_list<int> positions,
           std::initializer_list<int> columns, double dy) {
    // The two lists run in step and `col` is not checked, so `columns` needs at least as many
    // entries as `positions`. A position past the end of the text gives an empty string from
    // mid(), and its box stays empty.
    auto col = columns.begin();
    for (int pos : positions)
        c.text(row, *col++, text.mid(pos - 1, 1), 0, dy);
}

} // namespace

TZNPrt3S::TZNPrt3S() = default;
TZNPrt3S::~TZNPrt3S() = default;

QString TZNPrt3S::JobNameOf(const QString& layout) {
    return TaxDocumentPrint::JobNameOf(QLatin1Char('S'), layout);
}

void TZNPrt3S::Execute(const QString& title) {
    // Fixed before run(), whose document callback picks the layout from m_jobName; the documents
    // of one run therefore share one layout.
    m_jobName = JobNameOf(Settings.SGS_SFORM());
    Presets presets;
    if (m_jobName == JobS2 || m_jobName == JobS3 || m_jobName == JobS4) {
        presets.cpi = QStringLiteral("12");
        presets.lpi = 6;
    }
    run(
        title, m_jobName, presets, [this] { ClearLines(); }, [this] { PrintDocument(); });
}

void TZNPrt3S::ClearLines() {
    Lines = TaxInvoiceLines();
}

void TZNPrt3S::PrintDocument() {
    // Doc comes first, since the date, the slots and the buyer's spaced number derive from it; the
    // amount cells then need Lines.totals. The layouts only read these members, so both copies on
    // a page show the same values.
    Doc = readDocument();
    Date = TaxDateOf(Doc.date);
    Lines = TaxInvoiceSlots(Doc, Settings);
    // Layout 4 has eleven supply boxes, the others ten. The loops that print the cells must use
    // the same count, or digits would be missing.
    SupplyCells = qb::billing::TaxCells(Lines.totals.supply, m_jobName == JobS5 ? 11 : 10);
    TaxCells = qb::billing::TaxCells(Lines.totals.tax, 10);
    SpacedFrNo = TaxSpacedNumber(Settings.SGS_FRNO());
    SpacedBizNo = TaxSpacedNumber(Doc.party.bizNo);

    // The second copy counts its rows from the first copy's last row.
    if (m_jobName == JobS2) {
        PrintLayout1(2, 0.9, 0.5);
        PrintLayout1(6, 0.9, 0.4);
    } else if (m_jobName == JobS3) {
        PrintLayout2(1, 0.9, 0.5);
    } else if (m_jobName == JobS4) {
        PrintLayout3(2);
        PrintLayout3(8);
    } else if (m_jobName == JobS5) {
        PrintLayout4(0, 0.3);
        PrintLayout4(6, 0.2);
    }
}

// ---------------------------------------------------------------- layouts 1 and 2

void TZNPrt3S::PrintLayout1(int rowsDown, double x, double y) {
    printLayout12(rowsDown, x, y, true);
}

void TZNPrt3S::PrintLayout2(int rowsDown, double x, double y) {
    printLayout12(rowsDown, x, y, false);
}

void TZNPrt3S::printLayout12(int rowsDown, double x, double y, bool codedBusiness) {
    const TSGSet& s = Settings;
    // The top row is taken once, at entry. All rows below are relative to it, although printing
    // moves the current line on.
    const TaxCopy c{out(), out().CurLine() + rowsDown, x, y};
    c.text(0, 79, QString(), 0.5);
    c.text(1, 68, s.SGS_SEQOK() == Prt3SYes ? QString() : Doc.number, 0, 0.3);
    c.text(3, 18, SpacedFrNo);
    c.text(3, 54, SpacedBizNo);
    c.text(5, 15, s.SGS_FRCOMP());
    c.text(5, 35, s.SGS_FRNAME());
    c.text(5, 51, Doc.party.name);
    c.text(5, 74, Doc.party.representative);
    addressRow(c, 7, 15, s.SGS_FRADDR1(), xSgsPrinted(s.SGS_FRADDR2()), -0.3, 0.5);
    addressRow(c, 7, 51, Doc.party.addr1, Doc.party.addr2, -0.3, 0.5);

    // Texts and columns pair by index: the supplier's type and item, then the buyer's. Reordering
    // one array without the other would print a text in the wrong box.
    const QString business[] = {s.SGS_FRUP(), s.SGS_FRJONG(), Doc.party.businessType, Doc.party.businessItem};
    const int businessColumns[] = {15, 31, 51, 67};
    if (codedBusiness) {
        // Two rows in a 9-point font, the first 16 bytes above the rest.
        for (int i = 0; i < 4; ++i)
            c.text(9, businessColumns[i], TaxCoded9(TaxSplit(business[i], 16).first));
        for (int i = 0; i < 4; ++i)
            c.text(10, businessColumns[i], TaxCoded9(TaxSplit(business[i], 16).rest), 0, -0.2);
    } else {
        for (int i = 0; i < 4; ++i)
            c.text(9, businessColumns[i], business[i]);
    }

    c.text(13, 8, Date.year, 0.7);
    c.text(13, 13, Date.month, 0.4);
    c.text(13, 17, Date.day, 0.4);
    if (TaxShowsCells(Lines.totals, s)) {
        c.text(13, 22, QString::number(SupplyCells.blanks));
        // Ten supply characters stand two columns apart, k = 0 at 25 and k = 9 at 43. The tax
        // cells follow from 45 with k starting at 1, so their k = 9 lands at 45 + 16 = 61.
        for (int k = 0; k < 10; ++k)
            c.text(13, 25 + 2 * k, SupplyCells.text.mid(k, 1));
        // Nine tax cells: the first character has no box.
        if (s.SGS_BUGAOK() == Prt3SYes)
            for (int k = 1; k < 10; ++k)
                c.text(13, 45 + 2 * (k - 1), TaxCells.text.mid(k, 1));
    }
    c.bare(14, 0, QString());
    for (int k = 0; k < 4; ++k)
        slotRow12(c, 16 + 2 * k, Lines.rows[k]);
    c.bare(25, 0, QString());
    if (TaxShowsCells(Lines.totals, s)) c.text(25, 8, TaxFigure(Lines.totals.sum, MaskTotal), 0, 0.2);
    c.text(25, 77, Doc.issueKind, 0, -0.4);
    c.text(27, 9, s.SGS_SLINEOK() == Prt3SYes ? xSgsPrinted(s.SGS_SLINE()) : QString(), 0, 0.5);
}

// Columns print from left to right and each early return ends the row: a marker shows just its
// item text, and a slot without text stops after month and day.
void TZNPrt3S::slotRow12(const TaxCopy& c, int row, const TaxPrintSlot& slot) const {
    c.bare(row, 0, QString());
    if (slot.isMarker()) {
        c.text(row, 8, slot.item);
        return;
    }
    c.text(row, 8, slot.month, 0.7);
    c.text(row, 11, slot.day, 0.3);
    if (slot.noText()) return;
    c.text(row, 14, TaxItemText(slot, Settings));
    c.text(row, 39, slot.unit);
    if (TaxShowsQuantity(slot, Settings, Lines.summary, true))
        c.text(row, 44, TaxFigure(slot.quantity, MaskQuantity));
    if (TaxShowsUnitPrice(slot, Settings, Lines.summary, true))
        c.text(row, 51, TaxFigure(slot.unitPrice, QStringLiteral("999,999,999")), -0.4);
    // The tax is nested in the supply test: BUGAOK alone does not print it when the supply amount
    // is held back.
    if (TaxShowsSupply(slot, Settings)) {
        c.text(row, 61, TaxFigure(slot.supply, QStringLiteral("9,999,999,999")));
        if (Settings.SGS_BUGAOK() == Prt3SYes) c.text(row, 74, TaxFigure(slot.tax, QStringLiteral("999,999,999")));
    }
}

// ---------------------------------------------------------------- layout 3

void TZNPrt3S::PrintLayout3(int rowsDown) {
    const TSGSet& s = Settings;
    // In this layout bare() sets text on the plain grid and dots() adds printer-dot offsets, first
    // the vertical one, then the horizontal one.
    const TaxCopy c{out(), out().CurLine() + rowsDown};
    // The document number in its boxes, its third character skipped.
    {
        // The three arrays run in step. For a number like "AB-1234" the characters A, B, 1, 2, 3,
        // 4 go to columns 72, 75, 82, 86, 90 and 93, and the 1 and the 4 move 20 dots sideways.
        const int positions[] = {1, 2, 4, 5, 6, 7};
        const int columns[] = {72, 75, 82, 86, 90, 93};
        const int dx[] = {0, 0, 20, 0, 0, 20};
        for (int i = 0; i < 6; ++i)
            c.dots(0, columns[i], Doc.number.mid(positions[i] - 1, 1), 30, dx[i]);
    }
    c.bare(2, 22, SpacedFrNo);
    c.bare(2, 66, SpacedBizNo);

    // A company name of more than 14 bytes in two parts on rows 3 and 4.
    struct Party {
        QString name, addr1, addr2;
        int column;
    };
    const Party parties[] = {{xTrim(s.SGS_FRCOMP()), s.SGS_FRADDR1(), xSgsPrinted(s.SGS_FRADDR2()), 18},
                             {xTrim(Doc.party.name), Doc.party.addr1, Doc.party.addr2, 62}};
    // The loops go row by row over both parties instead of party by party, which keeps the output
    // running down the page: row 3, then 4, 5 and 6.
    for (const Party& p : parties)
        if (xLength(p.name) > 14) c.dots(3, p.column, TaxSplit(p.name, 14).first, 50, 0);
    for (const Party& p : parties) {
        if (xLength(p.name) > 14)
            c.dots(4, p.column, TaxSplit(p.name, 14).rest, 40, 0);
        else
            c.bare(4, p.column, p.name);
    }
    c.bare(4, 39, s.SGS_FRNAME());
    c.bare(4, 83, Doc.party.representative);
    for (const Party& p : parties)
        if (!xIsBlank(p.addr2)) c.dots(5, p.column, p.addr1, 50, 0);
    // A single address line takes row 6 on the grid; with two, the first went to row 5 above and
    // the second comes here, 50 dots off the grid.
    for (const Party& p : parties) {
        if (xIsBlank(p.addr2))
            c.bare(6, p.column, p.addr1);
        else
            c.dots(6, p.column, p.addr2, 50, 0);
    }
    c.bare(8, 18, s.SGS_FRUP());
    c.bare(8, 35, s.SGS_FRJONG());
    c.bare(8, 62, Doc.party.businessType);
    c.bare(8, 79, Doc.party.businessItem);

    c.bare(12, 6, Doc.date);
    c.dots(12, 17, QString::number(SupplyCells.blanks), 0, 40);
    // Puts ten characters into ten boxes on row 12. A zero in dx takes the plain grid position,
    // another value shifts that character sideways by so many dots. A shorter list would still
    // compile, with zeros at its end, so keep ten entries in both.
    auto cells = [&](const QString& text, const int(&columns)[10], const int(&dx)[10]) {
        for (int k = 0; k < 10; ++k) {
            if (dx[k] == 0)
                c.bare(12, columns[k], text.mid(k, 1));
            else
                c.dots(12, columns[k], text.mid(k, 1), 0, dx[k]);
        }
    };
    cells(SupplyCells.text, {22, 24, 27, 29, 32, 34, 37, 39, 42, 44}, {10, 0, 0, 20, 0, 20, -10, 4, -10, 0});
    if (s.SGS_BUGAOK() == Prt3SYes)
        cells(TaxCells.text, {52, 54, 55, 58, 60, 63, 65, 68, 70, 72}, {0, 0, 30, 0, 30, 0, 10, 0, 10, 30});
    c.bare(13, 0, QString());
    // Slots sit on rows 15, 17, 19 and 21, and the offset falls by 20 dots each time, so the real
    // pitch differs from two grid lines by 20 dots.
    const int dy[] = {20, 0, -20, -40};
    for (int k = 0; k < 4; ++k)
        slotRow3(c, 15 + 2 * k, dy[k], Lines.rows[k]);
    c.bare(23, 87, Doc.issueKind);
    c.dots(23, 5, TaxFigure(Lines.totals.sum, MaskTotal), 40, 0);
}

// A marker does not return early here: its month is blanked, while its item prints in the usual
// column and the tests below decide about its figures.
void TZNPrt3S::slotRow3(const TaxCopy& c, int row, int dy, const TaxPrintSlot& slot) const {
    c.dots(row, 6, slot.isMarker() ? QString() : slot.month, dy, 0);
    c.dots(row, 8, QStringLiteral("."), dy, 0);
    c.dots(row, 9, slot.day, dy, 0);
    c.dots(row, 12, slot.item, dy, 0);
    c.dots(row, 33, slot.spec, dy, 0);
    if (TaxShowsQuantity(slot, Settings, Lines.summary, false))
        c.dots(row, 44, TaxFigure(slot.quantity, QStringLiteral("999")), dy, 0);
    if (TaxShowsUnitPrice(slot, Settings, Lines.summary, false))
        c.dots(row, 48, TaxFigure(slot.unitPrice, QStringLiteral("99,999,999")), dy, 0);
    if (TaxShowsSupply(slot, Settings)) {
        c.dots(row, 59, TaxFigure(slot.supply, MaskTotal), dy, 0);
        if (Settings.SGS_BUGAOK() == Prt3SYes)
            c.dots(row, 74, TaxFigure(slot.tax, QStringLiteral("9,999,999,999")), dy, 0);
    }
}

// ---------------------------------------------------------------- layout 4

void TZNPrt3S::PrintLayout4(int rowsDown, double y) {
    const TSGSet& s = Settings;
    const TaxCopy c{out(), out().CurLine() + rowsDown, 0, y};
    boxes(c, 0, Doc.number, {1, 2, 4, 5, 6, 7}, {60, 63, 69, 72, 75, 78}, 0.2);
    c.text(2, 18, SpacedFrNo);
    // The ten digits of a number written 999-99-99999, one per box.
    boxes(c, 2, Doc.party.bizNo, {1, 2, 3, 5, 6, 8, 9, 10, 11, 12}, {51, 53, 55, 61, 63, 70, 72, 74, 76, 78},
          0);
    c.text(4, 16, s.SGS_FRCOMP());
    c.text(4, 33, s.SGS_FRNAME());
    c.text(4, 51, Doc.party.name);
    c.text(4, 69, Doc.party.representative);
    addressRow(c, 6, 16, s.SGS_FRADDR1(), xSgsPrinted(s.SGS_FRADDR2()), -0.4, 0.3);
    addressRow(c, 6, 51, Doc.party.addr1, Doc.party.addr2, -0.4, 0.3);
    c.text(8, 16, s.SGS_FRUP());
    c.text(8, 31, s.SGS_FRJONG());
    c.text(8, 51, Doc.party.businessType);
    c.text(8, 67, Doc.party.businessItem);
    // Characters 3 and 4 of the date, the year in two digits: "2024..." gives "24".
    c.text(12, 8, Doc.date.mid(2, 2));
    c.text(12, 11, Date.month);
    c.text(12, 14, Date.day);
    if (TaxShowsCells(Lines.totals, s)) {
        c.text(12, 17, QString::number(SupplyCells.blanks), 0.2);
        for (int k = 0; k < 11; ++k)
            c.text(12, 20 + 2 * k, SupplyCells.text.mid(k, 1));
        if (s.SGS_BUGAOK() == Prt3SYes)
            for (int k = 0; k < 10; ++k)
                c.text(12, 42 + 2 * k, TaxCells.text.mid(k, 1));
    }
    c.bare(13, 0, QString());
    for (int k = 0; k < 4; ++k)
        slotRow4(c, 15 + 2 * k, Lines.rows[k]);
    if (!TaxShowsCells(Lines.totals, s)) {
        // Keeps the copy ending on row 24, as it does with a total. The second copy starts six
        // rows below the current line and would otherwise sit higher on the page.
        c.bare(24, 0, QString());
        return;
    }
    const QString circle = QStringLiteral("○"), none = QStringLiteral("  ");
    // The circle marks one of two boxes, on rows 23 and 24, by the kind of issue; any other kind
    // leaves both with spaces.
    c.text(23, 73, Doc.issueKind == QStringLiteral("영수") ? circle : none, 0, -0.4);
    c.text(24, 7, TaxFigure(Lines.totals.sum, MaskTotal), 0, -0.4);
    c.text(24, 73, Doc.issueKind == QStringLiteral("청구") ? circle : none);
}

void TZNPrt3S::slotRow4(const TaxCopy& c, int row, const TaxPrintSlot& slot) const {
    c.bare(row, 0, QString());
    c.text(row, 8, slot.isMarker() ? QString() : slot.month);
    c.text(row, 11, slot.day);
    c.text(row, 14, slot.item);
    // DANOK "Y" starts the specification five columns further right; the quantity follows at 36
    // either way.
    c.text(row, Settings.SGS_DANOK() == Prt3SYes ? 31 : 26, slot.spec);
    if (TaxShowsQuantity(slot, Settings, Lines.summary, false))
        c.text(row, 36, TaxFigure(slot.quantity, MaskQuantity), -0.2);
    if (TaxShowsUnitPrice(slot, Settings, Lines.summary, false))
        c.text(row, 42, TaxFigure(slot.unitPrice, QStringLiteral("99,999,999")), -0.4);
    if (TaxShowsSupply(slot, Settings)) {
        c.text(row, 51, TaxFigure(slot.supply, MaskTotal));
        if (Settings.SGS_BUGAOK() == Prt3SYes)
            c.text(row, 64, TaxFigure(slot.tax, QStringLiteral("9,999,999,999")));
    }
}
