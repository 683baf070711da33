#pragma once
// What the printed tax invoice, the printed statement and the A4 invoice form
// make of one stored document (TaxDocuments::Read) before any layout places
// it: the line slots (one prepared item line each), the totals, the amount cells
// with their blank count and the spaced registration numbers, and the rules
// that decide which of a slot's figures a layout shows.
//
// Amounts are 64-bit: a document may hold up to 9,999,999,999, and every
// figure below keeps all its digits.

#include "billing/taxdocs/TaxDocuments.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"

#include <QList>
#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}
namespace qb::report {
class TxDBReport2;
}

namespace qb::billing {

// One prepared item line.
struct TaxPrintSlot {
    QString month; // two characters; "xx" marks the marker line
    QString day;
    QString item;
    QString spec;
    qint64 quantity = 0;
    QString unit; // centred in six characters
    qint64 unitPrice = 0;
    qint64 supply = 0;
    qint64 tax = 0;

    // The "이하여백" line after the last item line; layouts never print its month.
    bool isMarker() const;
    // Neither item nor specification: an empty slot, or a line without text.
    bool noText() const;
};

// "       --- 이하여백 ---" and the slot that carries it.
QString TaxMarkerText();
TaxPrintSlot TaxMarkerSlot();

struct TaxPrintTotals {
    qint64 supply = 0;
    qint64 tax = 0;
    qint64 sum = 0;
};

// Year, month and day of a date "YYYY.MM.DD".
struct TaxDateParts {
    QString year, month, day;
};
TaxDateParts TaxDateOf(const QString& date);

// ---- line slots ---------------------------------------------------------------------
// A stored line as a slot: month and day of its date, the unit centred; a
// line holding VAT-inclusive amounts gets its supply without the VAT and,
// with SGS_ORGDAN, the unit price supply / quantity (halves to even); then,
// with SGS_NEWDAN, the unit price (supply + VAT) / quantity, truncated. A
// quantity of 0 keeps the stored unit price.
TaxPrintSlot TaxSlotOfLine(const TaxLine& line, const TSGSet& settings);
// Fills rows[0 ..] from the lines in order, at most `maxSlots` of them, and
// adds them to the totals; returns the number filled.
int TaxFillDetailSlots(const QList<TaxLine>& lines, int maxSlots, const TSGSet& settings,
                       QList<TaxPrintSlot>& rows, TaxPrintTotals& totals);
// The one summary line of a document: its date, the first line's item (with
// " 외<n-1>건" when there are more lines), quantity 1, the header's supply as
// unit price and supply, the header's VAT; the totals are the header's.
TaxPrintSlot TaxSummarySlot(const TaxDocument& doc);

// The four item slots of a tax invoice and its totals. With SGS_SSPCOK the
// marker follows the last filled slot when one is free.
struct TaxInvoiceLines {
    QList<TaxPrintSlot> rows = QList<TaxPrintSlot>(4);
    TaxPrintTotals totals;
    bool summary = false; // printed as the summary line
};
// The lines one by one, their sums the totals; a document of more than four
// lines is printed as its summary line instead, since four of its lines would
// disagree with its totals (and with the electronic invoice).
TaxInvoiceLines LoadDetailLines(const TaxDocument& doc, const TSGSet& settings);
// The summary line with the header's totals.
TaxInvoiceLines LoadSummaryLine(const TaxDocument& doc, const TSGSet& settings);
// LoadDetailLines under SGS_DETOK "Y", else LoadSummaryLine.
TaxInvoiceLines TaxInvoiceSlots(const TaxDocument& doc, const TSGSet& settings);

// ---- figures -------------------------------------------------------------------------
// An amount as a number mask shows it ("999,999,999"): digits grouped by
// three with commas, right-aligned in the mask's width. An amount with more
// digits than the mask holds keeps them all and runs wider, where xFormat
// would drop the leading ones.
QString TaxFigure(qint64 value, const QString& mask);
// An amount right-aligned with blanks in `width` characters, one per printed
// cell, and the number of leading blanks (공란수).
struct TaxAmountCells {
    QString text;
    int blanks = 0;
};
TaxAmountCells TaxCells(qint64 amount, int width);
// A text cut after its first `bytes` bytes on a character boundary
// (xSplitText): the piece that fits and the rest.
struct TaxTextParts {
    QString first;
    QString rest;
};
TaxTextParts TaxSplit(const QString& text, int bytes);
// A text in the 9-point font code of the report path: "#F09" + text + "#L".
QString TaxCoded9(const QString& text);
// Positions 1 to 12 of a registration number, each followed by one blank
// (nothing past its end): "123-45-67890" -> "1 2 3 - 4 5 - 6 7 8 9 0 ".
QString TaxSpacedNumber(const QString& number);

// ---- what a layout shows of a slot ------------------------------------------------------
// Quantity and unit price: not a zero one under SGS_ZEROHIDE, not on a summary
// line of several items, and (`withNoDans`, the layouts that honour it) not at
// all under SGS_NODANS.
bool TaxShowsQuantity(const TaxPrintSlot& slot, const TSGSet& settings, bool summary, bool withNoDans);
bool TaxShowsUnitPrice(const TaxPrintSlot& slot, const TSGSet& settings, bool summary, bool withNoDans);
// Supply (and after it the VAT, under SGS_BUGAOK): not when SGS_ZEROBUGA hides
// a line whose supply or VAT is 0.
bool TaxShowsSupply(const TaxPrintSlot& slot, const TSGSet& settings);
// The amount cells, blank count and document total: not under SGS_ZEROBUGA
// for a document whose sum is 0.
bool TaxShowsCells(const TaxPrintTotals& totals, const TSGSet& settings);
// The item column of the invoice's layouts 1 and 2 and the form: the item,
// with SGS_DANOK followed by a blank and the specification.
QString TaxItemText(const TaxPrintSlot& slot, const TSGSet& settings);

// ---- writing a copy -----------------------------------------------------------------------
// One copy of a paper layout: rows count from the copy's first line, and the
// texts of text() get the copy's offsets (fractions of a character and a
// line) plus their own; bare() writes without any, dots() with printer dots.
struct TaxCopy {
    TxPrtOn& out;
    int first = 0;
    double x = 0;
    double y = 0;
    void text(int row, int column, const QString& s, double dx = 0, double dy = 0) const {
        out.PrtTextOffset(first + row, column, s, y + dy, x + dx);
    }
    void bare(int row, int column, const QString& s) const { out.PrtText(first + row, column, s); }
    void dots(int row, int column, const QString& s, int dy, int dx) const {
        out.PrtTextAt(first + row, column, s, dy, dx);
    }
};

// ---- the run -----------------------------------------------------------------------------
// What the invoice and the statement prints share: the register's fields, the
// one-record driver run under a job name, and its output.
class TaxDocumentPrint {
  public:
    TaxDocumentPrint(const TaxDocumentPrint&) = delete;
    TaxDocumentPrint& operator=(const TaxDocumentPrint&) = delete;

    // Set by the register: its ZNTAX.DBF data set (restricted to the marked
    // documents while some are marked) and ZNTAXB.DBF data set, the dialog's
    // switches (NoRangeDefault: "현재위치" is not preselected; Marked: the
    // range is "처음부터") and a copy of its settings.
    tables::DataSet* DocTable = nullptr;
    tables::DataSet* LineTable = nullptr;
    bool NoRangeDefault = false;
    bool Marked = false;
    TSGSet Settings;

    // "ZNPRT#<kind>2.TXT" to "ZNPRT#<kind>5.TXT" for layouts "1" to "4", else empty.
    static QString JobNameOf(QChar kind, const QString& layout);

  protected:
    TaxDocumentPrint();
    ~TaxDocumentPrint();

    // What a job fixes in the print dialog.
    struct Presets {
        QString cpi;
        int lpi = 0;
        bool landscape = false;
        int fontSize = 0;
    };
    // The print dialog under the job name, then for each document of the
    // range `prepare` and `print`.
    void run(const QString& title, const QString& jobName, const Presets& presets,
             const std::function<void()>& prepare, const std::function<void()>& print);
    bool running() const;
    TxPrtOn& out() const;
    // The driver's current document with its lines.
    TaxDocument readDocument() const;

  private:
    report::TxDBReport2* m_report = nullptr;
};

} // namespace qb::billing
