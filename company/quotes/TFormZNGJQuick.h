#pragma once
// TFormZNGJQuick (" 견적서"): the quotation on A4 in our own layouts "3" (the
// supplier from the settings, VAT rule, note) and "4" (a customer company's
// page with its own supplier block and remarks). The print class fills
// Pages (QuoteFormPages) and calls Preview; the pages are shown in the print
// preview and printed from there to a printer or a PDF file.
//
// Geometry in pixels at 96 per inch from the top-left corner of the
// printable area (A4 with 10 mm margins, 718 x 1047).

#include "company/quotes/QuotePrint.h"
#include "core/report/xFormPreview.h"

namespace qb::company {

class TFormZNGJQuick : public report::TxFormPreview {
    Q_OBJECT
  public:
    explicit TFormZNGJQuick(QWidget* parent = nullptr);
    ~TFormZNGJQuick() override;

    QString Form = QStringLiteral("3"); // "3" or "4"
    QList<QuoteLabels> Pages;

    int pageCount() const override { return int(Pages.size()); }
    void PaintPage(report::PrtCanvas& canvas, int page, double dotsPerInch) const override;
    // Shows the preview; returns when it is closed.
    void Preview();
};

} // namespace qb::company
