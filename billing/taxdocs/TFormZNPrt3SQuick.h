#pragma once
// TFormZNPrt3SQuick: the tax invoice on blank A4 (SGS_SFORM "5"): the whole
// official form drawn twice a page, the buyer's copy above and the supplier's
// 522 pixels lower, both filled with the same document. The register creates
// it for one print, sets the public fields and calls Preview: the pages are
// made from the documents, shown in the print preview, and printed from
// there to a printer or a PDF file of the report path's printer list.
//
// Geometry is that of the form's design: pixels at 96 per inch from the
// top-left corner of the printable area of A4 with 10 mm margins. One page
// function draws a page on the report path's canvas for the preview, the
// printer and the PDF file alike.

#include "billing/taxdocs/TaxPrintSlots.h"
#include "core/report/xFormPreview.h"

#include <QList>
#include <QString>

class TFormZNPrt3SQuick : public qb::report::TxFormPreview {
    Q_OBJECT
  public:
    explicit TFormZNPrt3SQuick(QWidget* parent = nullptr);
    ~TFormZNPrt3SQuick() override;

    // Set by the register. Only "TAX" (this program's documents) prints; the
    // sources of other products have no tables here.
    QString PrintSource = QStringLiteral("TAX");
    qb::tables::DataSet* DocTable = nullptr; // restricted to the marked documents while marked
    qb::tables::DataSet* LineTable = nullptr;
    bool Marked = false;
    int PageCount = 1; // the number of marked documents, or 1
    TSGSet Settings;

    // One data label of a page: its name, caption and top-left corner in
    // pixels of the band. The lower copy's names insert "_" after "QRLabel".
    struct Label {
        QString name;
        QString caption;
        int left = 0;
        int top = 0;
    };

    // The report's run: the page counter starts at 0 (and DocTable at its
    // first record when marked); each NeedData fills the next page while the
    // counter is below PageCount and documents remain.
    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
    void ClearLines();
    void FillTaxPage();

    // Makes every page's labels afresh from the documents.
    void MakePages();
    int pageCount() const override { return int(m_pages.size()); }
    // The labels of a page (0-based), upper copy first.
    QList<Label> PageLabels(int page) const;
    // Draws a page (0-based): the form's design twice and the page's labels,
    // on a canvas whose origin is the printable area's top-left corner.
    void PaintPage(qb::report::PrtCanvas& canvas, int page, double dotsPerInch) const override;

    // Makes the pages and shows the preview; returns when it is closed.
    void Preview();

    // The document of the page under way.
    qb::billing::TaxDocument Doc;
    qb::billing::TaxInvoiceLines Lines;

  private:
    void set(const QString& name, const QString& caption);

    int m_pageCounter = 0;
    QList<Label> m_labels; // the page under way
    QList<QList<Label>> m_pages;
};
