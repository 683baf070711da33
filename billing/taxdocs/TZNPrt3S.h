#pragma once
// TZNPrt3S: prints the register's tax invoices on form paper whose boxes are
// printed already: each document of the chosen range on a page of its own,
// in one of four layouts (SGS_SFORM "1" to "4"), most of them twice per page
// (the buyer's and the supplier's copy). The register creates it for one
// print, sets the public fields, calls Execute and frees it. The A4 form of
// SGS_SFORM "5" is TFormZNPrt3SQuick's.
//
// Texts go through the report path at lines and columns of a 12 character,
// 6 line per inch grid (layout 4: the dialog's), with fine offsets in
// fractions of a character and a line; layout 3's offsets are printer dots,
// so they move with the printer's resolution.

#include "billing/taxdocs/TaxPrintSlots.h"

#include <QString>

class TZNPrt3S : public qb::billing::TaxDocumentPrint {
  public:
    TZNPrt3S();
    ~TZNPrt3S();

    // DocTable, LineTable, NoRangeDefault, Marked and Settings: see TaxDocumentPrint.

    // The print dialog under the layout's job name, then every document of
    // the chosen range. An unknown layout prints empty pages.
    void Execute(const QString& title);
    // "ZNPRT#S2.TXT" to "ZNPRT#S5.TXT" for layouts "1" to "4", else empty.
    static QString JobNameOf(const QString& layout);

    // The driver's events: before each document, and each document.
    void ClearLines();
    void PrintDocument();

    // One copy of a layout, `rowsDown` rows below the current line; layout 2
    // is layout 1 with the business texts whole on one row.
    void PrintLayout1(int rowsDown, double x, double y);
    void PrintLayout2(int rowsDown, double x, double y);
    void PrintLayout3(int rowsDown);
    void PrintLayout4(int rowsDown, double y);

    // The document under way.
    qb::billing::TaxDocument Doc;
    qb::billing::TaxDateParts Date;
    qb::billing::TaxInvoiceLines Lines;
    qb::billing::TaxAmountCells SupplyCells; // ten characters (layout 4: eleven)
    qb::billing::TaxAmountCells TaxCells;
    QString SpacedFrNo;
    QString SpacedBizNo;

  private:
    void printLayout12(int rowsDown, double x, double y, bool codedBusiness);
    void slotRow12(const qb::billing::TaxCopy& c, int row, const qb::billing::TaxPrintSlot& slot) const;
    void slotRow3(const qb::billing::TaxCopy& c, int row, int dy,
                  const qb::billing::TaxPrintSlot& slot) const;
    void slotRow4(const qb::billing::TaxCopy& c, int row, const qb::billing::TaxPrintSlot& slot) const;

    QString m_jobName;
};
