/*
 * Shows a paged form on screen and prints it to an installed printer or into a PDF file. The
 * preview, the printer and the PDF all go through paintPages(), which takes its pages from
 * pageCount() and PaintPage(), and all use the page of formPreviewPage(), so the print matches the
 * view. FormShow() fills the printer list with the PDF target as its last row, and printChosen()
 * relies on that place to tell a file from a printer before it calls PrintTo().
 */
#include "core/report/xFormPreview.h"

#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/report/xPrtCanvas.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/module/xModule.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace qb::report {

namespace {
QPageLayout formPreviewPage() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}
} // namespace

TxFormPreview::TxFormPreview(const QString& pdfName, QWidget* parent) : TxForm(parent), m_pdfName(pdfName) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    setUsesColor(false);

    // The preview draws on its own PDF-format printer, so choosing another printer in the list
    // does not change the view. The printer is deleted on the widget's destroyed signal, which
    // comes after the preview widget's own destructor has run.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageLayout(formPreviewPage());
    PreviewWidget = new QPrintPreviewWidget(printer, this);
    PreviewWidget->setObjectName(QStringLiteral("PreviewWidget"));
    // The widget does not own the printer it is given.
    connect(PreviewWidget, &QObject::destroyed, [printer] { delete printer; });

    ComboBoxPrinter = new QComboBox(this);
    ComboBoxPrinter->setObjectName(QStringLiteral("ComboBoxPrinter"));
    ComboBoxPrinter->setMinimumWidth(240);
    ButtonPrint = new QPushButton(QStringLiteral("인쇄[F5]"), this);
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    ButtonClose = new QPushButton(QStringLiteral("닫기[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // With auto-default on, Enter in a dialog could press one of these buttons.
    for (QPushButton* b : {ButtonPrint, ButtonClose})
        b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("프린터"), this));
    bar->addWidget(ComboBoxPrinter);
    bar->addStretch(1);
    bar->addWidget(ButtonPrint);
    bar->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(PreviewWidget, 1);
    // 1024 wide; short enough for a laptop screen of 768 lines with its
    // title bar and task bar.
    resize(1024, 700);

    // Runs whenever the preview is built anew, as by updatePreview(). The painter has to work on
    // the printer handed in, and ends with the lambda.
    connect(PreviewWidget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        QPainter painter(p);
        paintPages(painter, *p, p->resolution());
    });
    onClick(ButtonPrint, [this] { printChosen(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F5, ButtonPrint);
    bindKey(Qt::Key_Escape, ButtonClose);
}

TxFormPreview::~TxFormPreview() = default;

void TxFormPreview::FormShow() {
    ComboBoxPrinter->clear();
    const PrinterList installed = installedPrinters();
    ComboBoxPrinter->addItems(installed.names);
    ComboBoxPrinter->addItem(pdfTargetName());
    // indexOf gives -1 when no default printer is among the names, and the last row, the PDF
    // target, is chosen: with three printers the count is 4 and the index 3.
    const int row = int(installed.names.indexOf(installed.defaultName));
    ComboBoxPrinter->setCurrentIndex(row >= 0 ? row : ComboBoxPrinter->count() - 1);
    PreviewWidget->setZoomMode(QPrintPreviewWidget::CustomZoom);
    PreviewWidget->setZoomFactor(1.0);
    PreviewWidget->updatePreview();
    // The view centres the first page; the operator reads it from its top.
    QTimer::singleShot(0, this, [this] {
        // Put off by a zero timer so that it runs once control is back in the event loop, after
        // the view's own centring. The scroll area is an inner child of Qt's widget, so it is
        // looked up and may not be found.
        if (auto* view = PreviewWidget->findChild<QAbstractScrollArea*>())
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    });
}

// The painter already stands on the first page, so three pages need two newPage() calls. The
// resolution is passed along because it differs between devices; PaintPage has to scale by it.
void TxFormPreview::paintPages(QPainter& painter, QPagedPaintDevice& device, int resolution) const {
    PainterCanvas canvas(&painter, &device);
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0) canvas.newPage();
        PaintPage(canvas, page, resolution);
    }
}

// Returns false, with the user told, when painting cannot begin on the device.
bool TxFormPreview::PrintTo(const PrtDevice& device) {
    if (device.pdf) {
        // Made in memory and written whole (a file that cannot be written raises, naming it).
        PdfFile pdf(device);
        pdf.writer().setTitle(windowTitle().trimmed());
        // The layout has to be set before the painter begins; set later, it would not apply to the
        // first page.
        pdf.writer().setPageLayout(formPreviewPage());
        QPainter painter;
        if (!painter.begin(&pdf.writer())) {
            xMessage(QStringLiteral("프린터를 사용할 수 없습니다"));
            return false;
        }
        paintPages(painter, pdf.writer(), pdf.writer().resolution());
        // Ends the painting first, so that the PDF is complete when finish() writes it out.
        painter.end();
        pdf.finish();
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Comes before the page layout, so the form's A4 portrait page stands over any layout set in
    // here.
    configurePrinter(printer, device);
    printer.setDocName(windowTitle().trimmed());
    printer.setPageLayout(formPreviewPage());
    QPainter painter;
    if (!painter.begin(&printer)) {
        xMessage(QStringLiteral("프린터를 사용할 수 없습니다"));
        return false;
    }
    // No explicit end() is needed: the painter is declared after the printer, so it is destroyed
    // first and ends the job while the printer still exists.
    paintPages(painter, printer, printer.resolution());
    return true;
}

void TxFormPreview::printChosen() {
    PrtDevice device;
    // Tested by place, not by name, so a printer that happens to bear the PDF target's name is
    // still printed to. An empty list also lands here, as -1 equals 0 - 1.
    if (ComboBoxPrinter->currentIndex() == ComboBoxPrinter->count() - 1) {
        device.pdf = true;
        device.pdfFileName = xSaveFileDialog(this, xDataDocDir(), m_pdfName, QStringLiteral("pdf"),
                                             QStringLiteral("PDF Files (*.PDF)|*.PDF"));
        // An empty name means no file was chosen, and nothing is printed.
        if (device.pdfFileName.isEmpty()) return;
    } else {
        device.printerName = ComboBoxPrinter->currentText();
    }
    PrintTo(device);
}

} // namespace qb::report
