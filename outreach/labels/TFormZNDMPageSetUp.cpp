// The print-job dialog of the labels.
#include "outreach/labels/TFormZNDMPageSetUp.h"

#include "core/kit/uZNMessage.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace report = qb::report;
using qb::outreach::DMPageMeasure;
using qb::outreach::DMPrintSettings;

// Only builds and wires the controls. The printer list, the figures and the check mark stay empty
// until ApplyPrinter fills them, which first happens in FormShow.
TFormZNDMPageSetUp::TFormZNDMPageSetUp(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNDMPageSetUp"));
    setWindowTitle(QStringLiteral(" 인쇄작업"));

    auto* printerBox = new QGroupBox(QStringLiteral("프린터"), this);
    ComboBoxPrinter = new QComboBox(printerBox);
    ComboBoxPrinter->setObjectName(QStringLiteral("ComboBoxPrinter"));
    ComboBoxPrinter->setMinimumWidth(260);
    auto* nameCaption = new QLabel(QStringLiteral("이름(&N)"), printerBox);
    nameCaption->setBuddy(ComboBoxPrinter);
    ButtonPrinterSetUp = new QPushButton(QStringLiteral("프린터설정[F3]"), printerBox);
    ButtonPrinterSetUp->setObjectName(QStringLiteral("ButtonPrinterSetUp"));
    auto* printerRow = new QHBoxLayout(printerBox);
    printerRow->addWidget(nameCaption);
    printerRow->addWidget(ComboBoxPrinter, 1);
    printerRow->addWidget(ButtonPrinterSetUp);

    // The figures start as children of the dialog; adding them to a grid below moves them into the
    // group box that owns that grid. They can therefore be made before the boxes exist.
    auto figure = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(70);
        return l;
    };
    LabelHeightPx = figure("LabelHeightPx");
    LabelWidthPx = figure("LabelWidthPx");
    LabelHeightInch = figure("LabelHeightInch");
    LabelWidthInch = figure("LabelWidthInch");
    LabelHeightMm = figure("LabelHeightMm");
    LabelWidthMm = figure("LabelWidthMm");
    LabelDpiY = figure("LabelDpiY");
    LabelDpiX = figure("LabelDpiX");

    auto* pageBox = new QGroupBox(QStringLiteral("용지크기"), this);
    auto* page = new QGridLayout(pageBox);
    page->addWidget(new QLabel(QStringLiteral("Pixel"), pageBox), 0, 1, Qt::AlignCenter);
    page->addWidget(new QLabel(QStringLiteral("Inch"), pageBox), 0, 2, Qt::AlignCenter);
    page->addWidget(new QLabel(QStringLiteral("mm"), pageBox), 0, 3, Qt::AlignCenter);
    page->addWidget(new QLabel(QStringLiteral("높이(Y)"), pageBox), 1, 0);
    page->addWidget(LabelHeightPx, 1, 1);
    page->addWidget(LabelHeightInch, 1, 2);
    page->addWidget(LabelHeightMm, 1, 3);
    page->addWidget(new QLabel(QStringLiteral("넓이(X)"), pageBox), 2, 0);
    page->addWidget(LabelWidthPx, 2, 1);
    page->addWidget(LabelWidthInch, 2, 2);
    page->addWidget(LabelWidthMm, 2, 3);

    auto* dpiBox = new QGroupBox(QStringLiteral("프린트 해상도(DPI)"), this);
    auto* dpi = new QGridLayout(dpiBox);
    dpi->addWidget(new QLabel(QStringLiteral("수직"), dpiBox), 0, 0);
    dpi->addWidget(LabelDpiY, 0, 1);
    dpi->addWidget(new QLabel(QStringLiteral("수평"), dpiBox), 1, 0);
    dpi->addWidget(LabelDpiX, 1, 1);
    CheckBoxLandscape = new QCheckBox(QStringLiteral("넓은방향"), this);
    CheckBoxLandscape->setObjectName(QStringLiteral("CheckBoxLandscape"));

    ButtonPrint = new QPushButton(QStringLiteral("인쇄시작[F5]"), this);
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    ButtonCancel = new QPushButton(QStringLiteral("인쇄취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Push buttons in a QDialog are auto-default, so without this Enter could start, cancel or
    // reconfigure the print.
    for (QPushButton* b : {ButtonPrinterSetUp, ButtonPrint, ButtonCancel})
        b->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(dpiBox);
    side->addWidget(CheckBoxLandscape);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(pageBox, 1);
    middle->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    // Taken once every layout is filled. The printer list is still empty here, so its minimum
    // width is what reserves room for the names.
    setFixedSize(sizeHint());

    onClick(ButtonPrint, [this] { startPrint(); });
    onClick(ButtonCancel, [this] { done(QDialog::Rejected); });
    onClick(ButtonPrinterSetUp, [this] { printerSetUp(); });
    bindKey(Qt::Key_F5, ButtonPrint);
    bindKey(Qt::Key_F3, ButtonPrinterSetUp);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // activated comes only from a choice by the user, so refilling the list in ApplyPrinter does
    // not lead back here. The row is used as PrinterIndex unchanged, which requires the box to
    // list the printers in the order of m_state.Printers.
    connect(ComboBoxPrinter, &QComboBox::activated, this, qb::kit::guard([this](int row) {
                PrinterIndex = row;
                ApplyPrinter();
            }));
    // The box changes the stored orientation; the printer follows at the next apply.
    connect(CheckBoxLandscape, &QCheckBox::toggled, this, [this](bool on) { Orientation = on ? 0 : 1; });
}

// Fills the two fields only. Neither the controls nor the measured page follow until ApplyPrinter
// is called.
void TFormZNDMPageSetUp::LoadPrinter() {
    const DMPrintSettings s = DMPrintSettings::load();
    Orientation = s.ORIENTATIONS;
    PrinterIndex = s.PRINTERINDEX;
}

// Writes the fields as they stand, so call it after ApplyPrinter, which has by then replaced an
// index beyond the list.
void TFormZNDMPageSetUp::SavePrinter() {
    DMPrintSettings s;
    s.ORIENTATIONS = Orientation;
    s.PRINTERINDEX = PrinterIndex;
    // A choice that cannot be kept still serves this print; the user is told.
    xSettingsWritten(s.save(), qb::outreach::dmSettingsFile());
}

// Carries the two fields into m_state, lets it select the printer, then measures the page and
// refreshes the controls. Whoever changes Orientation or PrinterIndex must call this before
// reading Device(), Measure() or the page fields.
void TFormZNDMPageSetUp::ApplyPrinter() {
    m_state.s.PRINTERINDEX = PrinterIndex;
    m_state.s.ORIENTATIONS = Orientation;
    m_state.applyPrinter();
    // Read back because applying may have corrected the index; the corrected value is the one
    // SavePrinter stores.
    PrinterIndex = m_state.s.PRINTERINDEX;
    m_measure = DMPageMeasure::of(m_state.page);
    PageHeightPx = m_measure.heightPx;
    PageWidthPx = m_measure.widthPx;
    PageHeightMm = m_measure.heightMm;
    PageWidthMm = m_measure.widthMm;
    {
        // Without the blockers setChecked could emit toggled and overwrite Orientation: a 2 set by
        // printerSetUp would turn into 0 just by being shown.
        const QSignalBlocker b1(ComboBoxPrinter), b2(CheckBoxLandscape);
        ComboBoxPrinter->clear();
        ComboBoxPrinter->addItems(m_state.Printers);
        // The row comes from PrinterRow because PrinterIndex may be -1, which a combo box takes as
        // no selection at all.
        ComboBoxPrinter->setCurrentIndex(m_state.PrinterRow);
        // Only 1 is portrait. Both landscape values in use, 0 from the check box and 2 from the
        // system dialog, tick the box.
        CheckBoxLandscape->setChecked(Orientation != 1);
    }
    showMeasure();
}

void TFormZNDMPageSetUp::showMeasure() {
    const report::PrtPage& p = m_state.page;
    // Dots divided by dots per inch, to two decimals: 3300 dots at 300 dpi show as 11.00. A
    // resolution of zero gives an empty text instead of a division by zero. Heights need the
    // vertical resolution and widths the horizontal one, as the two may differ.
    auto inches = [](int dots, int dpi) {
        return dpi > 0 ? QString::number(double(dots) / dpi, 'f', 2) : QString();
    };
    LabelHeightPx->setText(QString::number(PageHeightPx));
    LabelWidthPx->setText(QString::number(PageWidthPx));
    LabelHeightInch->setText(inches(PageHeightPx, p.dpiY));
    LabelWidthInch->setText(inches(PageWidthPx, p.dpiX));
    LabelHeightMm->setText(QString::number(PageHeightMm));
    LabelWidthMm->setText(QString::number(PageWidthMm));
    LabelDpiY->setText(QString::number(p.dpiY));
    LabelDpiX->setText(QString::number(p.dpiX));
}

// The stored choice has to be loaded first, since ApplyPrinter works from the fields and would
// otherwise show whatever they held before.
void TFormZNDMPageSetUp::FormShow() {
    LoadPrinter();
    ApplyPrinter();
    qb::kit::centreOnScreen(this);
}

void TFormZNDMPageSetUp::FormClose() {
    // The measurement matches the printer and orientation finally chosen.
    ApplyPrinter();
    // Stored after the apply, so that the file receives the corrected index.
    SavePrinter();
}

// Brings a changed orientation to the printer, then makes sure a PDF print has a file to go to. A
// file name already held is used without asking.
void TFormZNDMPageSetUp::startPrint() {
    ApplyPrinter();
    if (m_state.isPdf() && m_state.PdfFileName.isEmpty()) {
        m_state.PdfFileName = xSaveFileDialog(this, QDir::homePath(), QStringLiteral("DM.PDF"),
                                              QStringLiteral("PDF"), QStringLiteral("PDF 파일(*.pdf)|*.pdf"));
        // Giving up the file dialog does not end this one: the user can pick another printer or
        // press print again, and is then asked again because the name is still empty.
        if (m_state.PdfFileName.isEmpty()) return;
    }
    done(QDialog::Accepted);
}

// Opens the system's print dialog and takes printer and orientation back from it. It starts from
// the default printer, which also remains the choice when that dialog is cancelled.
void TFormZNDMPageSetUp::printerSetUp() {
    PrinterIndex = -1;
    ApplyPrinter();
    QPrinter printer(QPrinter::HighResolution);
    // The printer must be configured before the dialog is built on it, so that the dialog opens
    // with the device and orientation just applied.
    report::configurePrinter(printer, m_state.device());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Landscape is stored as 2 here and as 0 by the check box. Code reading Orientation must
    // therefore compare with 1 and not with one of the landscape values.
    Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The PDF target is the last entry of the list, so it is found by position: with three
        // installed printers the list holds four entries and the index is 3.
        PrinterIndex = int(m_state.Printers.size()) - 1;
        m_state.PdfFileName = printer.outputFileName();
    } else {
        // indexOf gives -1 for a name that is not in the list, which here means the default
        // printer.
        PrinterIndex = int(m_state.Printers.indexOf(printer.printerName()));
    }
    ApplyPrinter();
}
