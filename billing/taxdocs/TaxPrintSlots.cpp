// The preparation of a printed trade document.
#include "billing/taxdocs/TaxPrintSlots.h"

#include "core/report/xDBReport2.h"
#include "core/tables/DataSet.h"

#include <QScopeGuard>

namespace qb::billing {

namespace {

const QString Yes = QStringLiteral("Y");

bool on(const QString& flag) {
    // The comparison is exact: "y", a blank or an empty setting counts as off.
    return flag == Yes;
}

// num / den to the nearest integer, halves to the even neighbour.
qint64 taxPrintSlotsDivideHalfEven(qint64 num, qint64 den) {
    // Makes the divisor positive, which the floor step and the tie test below rely on. The divisor
    // must not be 0; the caller checks the quantity first.
    if (den < 0) num = -num, den = -den;
    qint64 q = num / den;
    qint64 r = num % den;
    // C++ division cuts towards zero, so a negative remainder is moved up: -7 / 2 gives -3 rest
    // -1, then -4 rest 1. That is a tie with an even quotient, and -4 stays.
    if (r < 0) --q, r += den; // floor division, 0 <= r < den
    // "!= 0" and not "== 1", because an odd negative quotient leaves -1.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return q;
}

} // namespace

bool TaxPrintSlot::isMarker() const {
    // The month alone marks the slot, so this text must match the one TaxMarkerSlot sets.
    return month == QLatin1String("xx");
}

bool TaxPrintSlot::noText() const {
    return xIsBlank(item) && xIsBlank(spec);
}

QString TaxMarkerText() {
    return QStringLiteral("       --- 이하여백 ---");
}

TaxPrintSlot TaxMarkerSlot() {
    TaxPrintSlot s;
    s.month = QStringLiteral("xx");
    s.item = TaxMarkerText();
    return s;
}

TaxDateParts TaxDateOf(const QString& date) {
    // Cut by position from "YYYY.MM.DD"; a text too short gives empty parts.
    return {date.mid(0, 4), date.mid(5, 2), date.mid(8, 2)};
}

// ---------------------------------------------------------------- slots

TaxPrintSlot TaxSlotOfLine(const TaxLine& line, const TSGSet& settings) {
    TaxPrintSlot s;
    s.month = line.date.mid(5, 2);
    s.day = line.date.mid(8, 2);
    s.item = line.item;
    s.spec = line.spec;
    s.quantity = line.quantity;
    s.unit = xCenter(xTrim(line.unit), 6);
    s.unitPrice = line.unitPrice;
    s.supply = line.amount;
    s.tax = line.vat;
    if (line.vatIncluded) {
        // The amount of such a line contains its VAT: 11,000 with 1,000 VAT prints as supply
        // 10,000.
        s.supply -= s.tax;
        // The typed unit price contains VAT too, so this setting derives one from the net supply:
        // 10,000 / 3 gives 3,333. A quantity of 0 keeps the typed price.
        if (on(settings.SGS_ORGDAN()) && s.quantity != 0) s.unitPrice = taxPrintSlotsDivideHalfEven(s.supply, s.quantity);
    }
    // Comes last and so overrides the price above. It is the price with VAT, whether or not the
    // line included it, and it is cut, not rounded: 11,000 / 3 gives 3,666.
    if (on(settings.SGS_NEWDAN()) && s.quantity != 0) s.unitPrice = (s.supply + s.tax) / s.quantity;
    return s;
}

int TaxFillDetailSlots(const QList<TaxLine>& lines, int maxSlots, const TSGSet& settings,
                       QList<TaxPrintSlot>& rows, TaxPrintTotals& totals) {
    int n = 0;
    for (const TaxLine& line : lines) {
        // Lines past the last slot are left out of the totals as well as the rows.
        if (n >= maxSlots) break;
        const TaxPrintSlot s = TaxSlotOfLine(line, settings);
        // Grows the list as far as needed; slots already there beyond the filled ones stay as they
        // are.
        while (rows.size() <= n)
            rows.append(TaxPrintSlot());
        rows[n++] = s;
        // Added to what the caller passes in, so totals meant for one document must start at 0.
        totals.supply += s.supply;
        totals.tax += s.tax;
        totals.sum += s.supply + s.tax;
    }
    return n;
}

TaxPrintSlot TaxSummarySlot(const TaxDocument& doc) {
    const QList<TaxLine>& lines = doc.lines;
    TaxPrintSlot s;
    s.month = TaxDateOf(doc.date).month;
    s.day = TaxDateOf(doc.date).day;
    const QString first = lines.isEmpty() ? QString() : xTrim(lines.first().item);
    if (lines.size() < 2) {
        s.item = first;
        s.spec = lines.isEmpty() ? QString() : lines.first().spec;
    } else {
        // Five lines give the first item followed by " 외4건". figureShown() looks for this " 외", so
        // the two texts must stay in step.
        s.item = first + QStringLiteral(" 외") + QString::number(lines.size() - 1) + QStringLiteral("건");
    }
    s.quantity = 1;
    s.unitPrice = doc.supply;
    s.supply = doc.supply;
    s.tax = doc.vat;
    return s;
}

namespace {
constexpr int kInvoiceSlots = 4;

void markAfter(TaxInvoiceLines& out, int filled, const TSGSet& settings) {
    // With two lines the marker goes to the third slot; a full form has no room for it and an
    // empty one gets none. The slot is written by index, so it must exist already.
    if (on(settings.SGS_SSPCOK()) && filled >= 1 && filled < kInvoiceSlots)
        out.rows[filled] = TaxMarkerSlot();
}
} // namespace

TaxInvoiceLines LoadDetailLines(const TaxDocument& doc, const TSGSet& settings) {
    // Five or more lines do not fit, so the summary is returned even when details are set; callers
    // should go by the result's summary flag, not by the setting.
    if (doc.lines.size() > kInvoiceSlots) return LoadSummaryLine(doc, settings);
    TaxInvoiceLines out;
    // The slots are filled while the argument is evaluated, before markAfter runs, so the marker
    // lands behind the last line.
    markAfter(out, TaxFillDetailSlots(doc.lines, kInvoiceSlots, settings, out.rows, out.totals), settings);
    return out;
}

TaxInvoiceLines LoadSummaryLine(const TaxDocument& doc, const TSGSet& settings) {
    TaxInvoiceLines out;
    out.summary = true;
    out.rows[0] = TaxSummarySlot(doc);
    // The sum is worked out from supply and VAT; the document's stored total is not used.
    out.totals = {doc.supply, doc.vat, doc.supply + doc.vat};
    markAfter(out, 1, settings);
    return out;
}

TaxInvoiceLines TaxInvoiceSlots(const TaxDocument& doc, const TSGSet& settings) {
    return on(settings.SGS_DETOK()) ? LoadDetailLines(doc, settings) : LoadSummaryLine(doc, settings);
}

// ---------------------------------------------------------------- figures

QString TaxFigure(qint64 value, const QString& mask) {
    const QString digits = QString::number(value < 0 ? -value : value);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: in 1234567, before
        // the 2 and before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    if (value < 0) grouped.prepend(QLatin1Char('-'));
    // Just the mask's length counts, not its characters; a longer figure is not cut and takes more
    // room.
    return grouped.rightJustified(mask.size(), QLatin1Char(' '));
}

TaxAmountCells TaxCells(qint64 amount, int width) {
    TaxAmountCells c;
    c.text = xPadLeft(QString::number(amount), width);
    // Counts the leading blanks, so that a form with one cell per digit can tell how many stay
    // empty; a minus takes a cell like a digit.
    while (c.blanks < c.text.size() && c.text[c.blanks] == QLatin1Char(' '))
        ++c.blanks;
    return c;
}

TaxTextParts TaxSplit(const QString& text, int bytes) {
    TaxTextParts p;
    // The remainder is passed ahead of the first part; swapping the two would exchange the texts
    // without any compile error.
    xSplitText(text, 1, bytes, p.rest, p.first);
    return p;
}

QString TaxCoded9(const QString& text) {
    return QStringLiteral("#F09") + text + QStringLiteral("#L");
}

QString TaxSpacedNumber(const QString& number) {
    QString out;
    // Twelve places whatever the length: "123" gives "1 2 3 " and nine more blanks, and characters
    // after the twelfth are dropped.
    for (int i = 0; i < 12; ++i)
        out += number.mid(i, 1) + QLatin1Char(' ');
    return out;
}

// ---------------------------------------------------------------- rules

namespace {
bool figureShown(qint64 value, const TaxPrintSlot& slot, const TSGSet& settings, bool summary,
                 bool withNoDans) {
    if (on(settings.SGS_ZEROHIDE()) && value == 0) return false;
    // A summary of a single line has no " 외" in its item and keeps its quantity and unit price.
    if (summary && slot.item.contains(QStringLiteral(" 외"))) return false;
    return !(withNoDans && on(settings.SGS_NODANS()));
}
} // namespace

bool TaxShowsQuantity(const TaxPrintSlot& slot, const TSGSet& settings, bool summary, bool withNoDans) {
    return figureShown(slot.quantity, slot, settings, summary, withNoDans);
}

bool TaxShowsUnitPrice(const TaxPrintSlot& slot, const TSGSet& settings, bool summary, bool withNoDans) {
    return figureShown(slot.unitPrice, slot, settings, summary, withNoDans);
}

bool TaxShowsSupply(const TaxPrintSlot& slot, const TSGSet& settings) {
    // With the setting on, a supply of 5,000 with a tax of 0 is hidden too.
    return !on(settings.SGS_ZEROBUGA()) || (slot.supply != 0 && slot.tax != 0);
}

bool TaxShowsCells(const TaxPrintTotals& totals, const TSGSet& settings) {
    // Goes by the sum alone, so 5,000 without tax still shows its cells here.
    return !(on(settings.SGS_ZEROBUGA()) && totals.sum == 0);
}

QString TaxItemText(const TaxPrintSlot& slot, const TSGSet& settings) {
    if (on(settings.SGS_DANOK()) && !xIsBlank(slot.spec))
        return xTrim(slot.item) + QLatin1Char(' ') + xTrim(slot.spec);
    return xTrim(slot.item);
}

// ---------------------------------------------------------------- the run

TaxDocumentPrint::TaxDocumentPrint() = default;
TaxDocumentPrint::~TaxDocumentPrint() = default;

QString TaxDocumentPrint::JobNameOf(QChar kind, const QString& layout) {
    const QString l = xTrim(layout);
    // The character is tested before toInt(), so anything but a single "1" to "4" gives an empty
    // name. The file's number is one higher: kind "A" with layout "3" gives "ZNPRT#A4.TXT".
    if (l.size() != 1 || l[0] < QLatin1Char('1') || l[0] > QLatin1Char('4')) return QString();
    return QStringLiteral("ZNPRT#") + kind + QString::number(l.toInt() + 1) + QStringLiteral(".TXT");
}

void TaxDocumentPrint::run(const QString& title, const QString& jobName, const Presets& presets,
                           const std::function<void()>& prepare, const std::function<void()>& print) {
    if (!DocTable || !LineTable) return;
    report::TxDBReport2 r;
    r.Title = title;
    r.JobName = jobName;
    r.Table = DocTable;
    r.RangeFree = NoRangeDefault;
    r.FromStart = Marked;
    r.CPI = presets.cpi;
    r.LPI = presets.lpi;
    r.Landscape = presets.landscape;
    r.FontSize = presets.fontSize;
    // The forms print at fixed places: their preview shows the printed page.
    r.DrawnPreview = true;
    r.OnPrepare = prepare;
    r.OnPrint = [this, print] {
        // Lets print use out() without a check of its own. The prepare callback has no such test
        // and must ask running() first.
        if (running()) print();
    };
    m_report = &r;
    // r lives on this stack frame; the guard is declared after it and so clears the pointer before
    // r is destroyed, also when Execute raises an error.
    const auto done = qScopeGuard([this] { m_report = nullptr; });
    r.Execute();
}

bool TaxDocumentPrint::running() const {
    return m_report && m_report->PrtOn;
}

TxPrtOn& TaxDocumentPrint::out() const {
    // Valid only while running() is true, as neither pointer is tested here.
    return *m_report->PrtOn;
}

TaxDocument TaxDocumentPrint::readDocument() const {
    // Reads the current record of DocTable; both tables must be set, which run() has checked for
    // its callbacks.
    return TaxDocuments(*DocTable, *LineTable).Read();
}

} // namespace qb::billing
