// The drawn preview of forms.
#include "core/report/xPrtPages.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

using qb::report::PainterCanvas;

// Shows recorded drawing operations as a paged preview with zoom and page keys. The pages are not
// stored as pictures: whenever the preview widget asks for painting, Ops is replayed onto the
// printer it hands over. Ops and Device therefore need their values before the window is shown,
// when the printer is configured and the preview generated. The buttons and their keys share the
// same handlers, and the page label follows the widget's change signal.
TFormPrtPages::TFormPrtPages(QWidget* parent)
    : TxForm(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("FormPrtPages"));
    setWindowTitle(QStringLiteral(" 미리보기"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    setUsesColor(false);

    // The widget only borrows the printer, which m_printer owns, so configuring m_printer later
    // changes what the widget lays out.
    PreviewWidget = new QPrintPreviewWidget(m_printer.get(), this);
    PreviewWidget->setObjectName(QStringLiteral("PreviewWidget"));
    LabelPage = new QLabel(this);
    LabelPage->setObjectName(QStringLiteral("LabelPage"));
    ButtonPrevious = newButton("ButtonPrevious", QStringLiteral("◀ 이전페이지[PgUp]"));
    ButtonNext = newButton("ButtonNext", QStringLiteral("다음페이지[PgDn] ▶"));
    ButtonSmaller = newButton("ButtonSmaller", QStringLiteral("작게[-]"));
    ButtonLarger = newButton("ButtonLarger", QStringLiteral("크게[+]"));
    ButtonDone = newButton("ButtonDone", QStringLiteral("작업완료[Esc]"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(LabelPage);
    bar->addStretch(1);
    for (QPushButton* b : {ButtonPrevious, ButtonNext, ButtonSmaller, ButtonLarger, ButtonDone})
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(PreviewWidget, 1);
    // Fits a laptop's 1366x768 screen with its title bar and task bar.
    resize(1024, 700);

    connect(PreviewWidget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // The painter lives until the handler returns, which ends the drawing on this printer; the
        // canvas uses it and so is declared after it.
        QPainter painter(printer);
        PainterCanvas canvas(&painter, printer);
        qb::report::replay(Ops, canvas);
    });
    connect(PreviewWidget, &QPrintPreviewWidget::previewChanged, this, [this] { showCount(); });
    onClick(ButtonPrevious, [this] { ShowPage(CurrentPage() - 1); });
    onClick(ButtonNext, [this] { ShowPage(CurrentPage() + 1); });
    onClick(ButtonSmaller, [this] { PreviewWidget->zoomOut(); });
    onClick(ButtonLarger, [this] { PreviewWidget->zoomIn(); });
    onClick(ButtonDone, [this] { close(); });
    bindKey(Qt::Key_PageUp, ButtonPrevious);
    bindKey(Qt::Key_PageDown, ButtonNext);
    bindKey(Qt::Key_Minus, ButtonSmaller);
    bindKey(Qt::Key_Plus, ButtonLarger);
    bindKey(Qt::Key_Escape, ButtonDone);
}

// Defined here, where QPrinter is a complete type, as deleting it through the smart pointer
// requires.
TFormPrtPages::~TFormPrtPages() = default;

int TFormPrtPages::CurrentPage() const {
    return PreviewWidget->currentPage();
}

int TFormPrtPages::PageCount() const {
    return PreviewWidget->pageCount();
}

void TFormPrtPages::ShowPage(int page) {
    // Requests outside the range are ignored, so stepping back from page 1 asks for page 0 and
    // changes nothing. With no pages, every request is refused.
    if (page < 1 || page > PageCount()) return;
    PreviewWidget->setCurrentPage(page);
    showCount();
}

void TFormPrtPages::showCount() {
    LabelPage->setText(QStringLiteral("Page: %1 / %2").arg(CurrentPage()).arg(PageCount()));
}

void TFormPrtPages::FormShow() {
    // The pages of the printer the dialog chose, at its resolution: the
    // places were worked out for them.
    qb::report::configurePrinter(*m_printer, Device);
    PreviewWidget->setViewMode(QPrintPreviewWidget::SinglePageView);
    PreviewWidget->fitToWidth();
    // This triggers the repaint that replays Ops, so it must come after the printer has been
    // configured.
    PreviewWidget->updatePreview();
    showCount();
}
