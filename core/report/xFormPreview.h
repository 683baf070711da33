#pragma once
// TxFormPreview: the preview of a form of our own drawn on A4 portrait (a
// tax invoice, a quotation): the pages in Qt's print preview, a printer list
// that ends with the PDF target, "인쇄[F5]" and "닫기[Esc]". A form derives
// from it and draws each page through the report canvas, the same page
// function serving the preview, a printer and a PDF file.
//
// Pages are drawn in the printable area of A4 with 10 mm margins.

#include "core/kit/TxForm.h"

class QComboBox;
class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace qb::report {

class PrtCanvas;
struct PrtDevice;

class TxFormPreview : public kit::TxForm {
    Q_OBJECT
  public:
    // `pdfName`: the file name the PDF target proposes ("견적서.pdf").
    TxFormPreview(const QString& pdfName, QWidget* parent = nullptr);
    ~TxFormPreview() override;

    // The pages the form has made.
    virtual int pageCount() const = 0;
    // Draws a page (0-based) on a canvas whose origin is the printable
    // area's top-left corner.
    virtual void PaintPage(PrtCanvas& canvas, int page, double dotsPerInch) const = 0;

    // Prints every page to a printer or a PDF file; false when the device
    // cannot start a document. A PDF file is written whole: one that cannot
    // be written raises qb::Error, naming it and why.
    bool PrintTo(const PrtDevice& device);

    QPrintPreviewWidget* PreviewWidget = nullptr;
    QComboBox* ComboBoxPrinter = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;

  private:
    void paintPages(QPainter& painter, QPagedPaintDevice& device, int resolution) const;
    void printChosen();

    QString m_pdfName;
};

} // namespace qb::report
