#pragma once
// TZNPrt3T: prints the register's documents as transaction statements, each
// document from a page of its own: on form paper (SGS_GFORM "1": two copies
// per page, fourteen lines a page; "2": continuous paper, eighteen lines) or
// through the template ZNPRT#T4.TXT (landscape, two copies side by side) or
// ZNPRT#T5.TXT (one copy, also the e-tax attachment) on blank A4, fifteen
// lines a page. A statement holds up to twenty lines and, with SGS_GSPCOK, a
// "이하여백" marker after the last one when its page has room left.
//
// The register creates it for one print, sets the public fields, calls
// Execute and frees it.

#include "billing/taxdocs/TaxPrintSlots.h"
#include "core/report/xPrintForm.h"

#include <QString>
#include <QStringList>

#include <functional>

class TZNPrt3T : public qb::billing::TaxDocumentPrint {
  public:
    TZNPrt3T();
    ~TZNPrt3T();

    // DocTable, LineTable, NoRangeDefault, Marked and Settings: see TaxDocumentPrint.

    // Loads the template of layouts "3" and "4" (a template that is missing
    // and cannot be installed ends the print with the loader's message, before
    // the dialog), then the print dialog and every document of the range.
    void Execute(const QString& title);
    // "ZNPRT#T2.TXT" to "ZNPRT#T5.TXT" for layouts "1" to "4", else empty.
    static QString JobNameOf(const QString& layout);

    // The driver's events.
    void ClearTotals();
    void PrintDocument();

    // Layout 1, one copy of page `page` of `pages`: `rowsDown` rows below the
    // current line, `y` lines down, the page's slots from `firstSlot` (1-based).
    void PrintLayout1Copy(int page, int pages, int rowsDown, double y, int firstSlot);
    void PrintLayout2();
    // One page of the template: its first 60 lines up to ".EOF", filled.
    void FillTemplatePage(int page, int pages, int firstSlot);
    // The placeholders of a template page, in the order they are replaced.
    aReplaceItems TemplateFields(int page, int pages, int firstSlot) const;

    // Slots a page of the layout holds; the marker follows the last line only
    // when its page has room left.
    static int SlotsPerPage(const QString& jobName);

    QStringList Form;             // the template of layouts "3" and "4"
    qb::billing::TaxDocument Doc; // the buyer's texts trimmed
    qb::billing::TaxDateParts Date;
    QList<qb::billing::TaxPrintSlot> Slots; // 21: twenty lines and a marker
    int LineCount = 0;                      // lines filled
    int SlotCount = 0;                      // lines and the marker
    qb::billing::TaxPrintTotals Totals;
    QString SpacedFrNo;
    QString SpacedBizNo;

  private:
    const qb::billing::TaxPrintSlot& slotAt(int slot) const; // 1-based; an empty slot past the end
    void lineRow1(const qb::billing::TaxCopy& c, int k, const qb::billing::TaxPrintSlot& slot) const;
    void addresses1(const qb::billing::TaxCopy& c) const;
    void pages(int perPage, const std::function<void(int page, int pages, int firstSlot)>& print);

    QString m_jobName;
};
