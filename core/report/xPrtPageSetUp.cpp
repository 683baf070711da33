// The print-job dialog.
#include "core/report/xPrtPageSetUp.h"

#include "core/kit/xFileDialog.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/report/xPrintForm.h"
#include "core/report/xPrtCanvas.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace report = qb::report;

// ---------------------------------------------------------------- the window

namespace {
// The row number in ComboBoxRange is the index in this list, while the settings keep the text
// itself. FormShow finds the row by comparing texts, so a changed wording here makes choices
// stored earlier fall back to the first entry.
const QStringList Ranges = {QStringLiteral("처음부터"), QStringLiteral("현재위치"),
                            QStringLiteral("현재이하")};
// Hangul, Latin letters and digits together, so that showSample shows how the chosen font treats
// each of them.
const QString SampleText = QStringLiteral("가나다라 ABCD 1234");
} // namespace

// Builds and wires the controls but loads no settings; FormShow fills them in later. The change
// signals are connected after the lists have their items, so building the form does not run
// ReadControls on half-made controls.
TFormPrtPageSetUp::TFormPrtPageSetUp(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormPrtPageSetUp"));
    setWindowTitle(QStringLiteral(" 인쇄작업"));

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // The width argument counts characters, not pixels: 3 allows up to 999, or -99 with a sign. No
    // validator is set, so an empty or non-numeric text can reach xStrToInt.
    auto edit = [&](const char* name, int width) {
        auto* e = new QLineEdit(this);
        named(e, name);
        e->setMaxLength(width);
        e->setFixedWidth(48);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        named(b, name);
        // A push button in a QDialog is auto-default unless this is turned off, and Enter in an
        // edit field would then press it.
        b->setAutoDefault(false);
        return b;
    };

    // Printer.
    auto* printerBox = new QGroupBox(QStringLiteral("프린터 이름"), this);
    ComboBoxPrinter = new QComboBox(printerBox);
    named(ComboBoxPrinter, "ComboBoxPrinter");
    ButtonPrinterSetUp = button("ButtonPrinterSetUp", QStringLiteral("프린터설정"));
    auto* printerRow = new QHBoxLayout(printerBox);
    printerRow->addWidget(ComboBoxPrinter, 1);
    printerRow->addWidget(ButtonPrinterSetUp);

    // Spacing and font.
    auto* spacingBox = new QGroupBox(QStringLiteral("인쇄간격"), this);
    ComboBoxLPI = new QComboBox(spacingBox);
    named(ComboBoxLPI, "ComboBoxLPI");
    // Editable, so a spacing outside the list can be typed, up to two characters.
    ComboBoxLPI->setEditable(true);
    ComboBoxLPI->addItems({"6", "8", "7", "9", "10", "11"});
    ComboBoxLPI->lineEdit()->setMaxLength(2);
    ComboBoxCPI = new QComboBox(spacingBox);
    named(ComboBoxCPI, "ComboBoxCPI");
    ComboBoxCPI->setEditable(true);
    ComboBoxCPI->addItems({"12", "15"});
    ComboBoxCPI->lineEdit()->setMaxLength(2);
    auto* spacing = new QFormLayout(spacingBox);
    spacing->addRow(QStringLiteral("줄 간 격"), ComboBoxLPI);
    spacing->addRow(QStringLiteral("글자간격"), ComboBoxCPI);

    auto* fontBox = new QGroupBox(QStringLiteral("글씨체"), this);
    ComboBoxFont = new QComboBox(fontBox);
    named(ComboBoxFont, "ComboBoxFont");
    EditFontSize = edit("EditFontSize", 2);
    LabelSample = new QLabel(SampleText, fontBox);
    named(LabelSample, "LabelSample");
    auto* font = new QGridLayout(fontBox);
    font->addWidget(ComboBoxFont, 0, 0);
    font->addWidget(EditFontSize, 0, 1);
    font->addWidget(LabelSample, 1, 0, 1, 2);

    // Copies and margins.
    auto* marginBox = new QGroupBox(QStringLiteral("인쇄매수/여백(라인단위)조정"), this);
    EditLeftMargin = edit("EditLeftMargin", 3);
    EditTopMargin = edit("EditTopMargin", 3);
    EditBottomMargin = edit("EditBottomMargin", 3);
    EditCopies = edit("EditCopies", 3);
    // These two fields count printer dots, unlike the margins above them, which count lines.
    EditTopDots = edit("EditTopDots", 3);
    EditLeftDots = edit("EditLeftDots", 3);
    auto* margins = new QFormLayout(marginBox);
    margins->addRow(QStringLiteral("좌측여백(&L)"), EditLeftMargin);
    margins->addRow(QStringLiteral("상단여백(&T)"), EditTopMargin);
    margins->addRow(QStringLiteral("하단여백(&B)"), EditBottomMargin);
    margins->addRow(QStringLiteral("인쇄매수"), EditCopies);
    margins->addRow(QStringLiteral("상단여백 미세조정( DOT )"), EditTopDots);
    margins->addRow(QStringLiteral("좌측여백 미세조정( DOT )"), EditLeftDots);

    // Range and the other choices.
    ComboBoxRange = new QComboBox(this);
    named(ComboBoxRange, "ComboBoxRange");
    ComboBoxRange->addItems(Ranges);
    auto* otherBox = new QGroupBox(QStringLiteral("기타사항"), this);
    CheckBoxLoop = new QCheckBox(QStringLiteral("반복표시"), otherBox);
    named(CheckBoxLoop, "CheckBoxLoop");
    CheckBoxLandscape = new QCheckBox(QStringLiteral("넓은방향"), otherBox);
    named(CheckBoxLandscape, "CheckBoxLandscape");
    CheckBoxBold = new QCheckBox(QStringLiteral("굵은문자"), otherBox);
    named(CheckBoxBold, "CheckBoxBold");
    auto* other = new QVBoxLayout(otherBox);
    other->addWidget(ComboBoxRange);
    other->addWidget(CheckBoxLoop);
    other->addWidget(CheckBoxLandscape);
    other->addWidget(CheckBoxBold);

    // What the printer gives.
    auto* infoBox = new QGroupBox(QStringLiteral("프린트 해상도(DPI)"), this);
    auto info = [&](const char* name) {
        auto* l = new QLabel(infoBox);
        named(l, name);
        return l;
    };
    LabelDpi = info("LabelDpi");
    LabelDots = info("LabelDots");
    LabelInches = info("LabelInches");
    LabelMillimetres = info("LabelMillimetres");
    LabelLines = info("LabelLines");
    LabelChars = info("LabelChars");
    auto* infoForm = new QFormLayout(infoBox);
    infoForm->addRow(QStringLiteral("세로 x 가로"), LabelDpi);
    infoForm->addRow(QStringLiteral("용지(DOT)"), LabelDots);
    infoForm->addRow(QStringLiteral("용지(INCH)"), LabelInches);
    infoForm->addRow(QStringLiteral("용지(MM)"), LabelMillimetres);
    infoForm->addRow(new QLabel(QStringLiteral("인쇄방식"), infoBox));
    infoForm->addRow(LabelLines, LabelChars);

    LabelFit = new QLabel(this);
    named(LabelFit, "LabelFit");
    LabelFit->setWordWrap(true);
    LabelFit->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Hidden until showGeometry gets a note from State.fitNote.
    LabelFit->setVisible(false);

    ButtonPrint = button("ButtonPrint", QStringLiteral("인쇄시작[F5]"));
    ButtonPreview = button("ButtonPreview", QStringLiteral("미리보기[F6]"));
    ButtonTextFile = button("ButtonTextFile", QStringLiteral("문서파일[F7]"));
    ButtonTemplate = button("ButtonTemplate", QStringLiteral("양식변경[F8]"));
    ButtonExcel = button("ButtonExcel", QStringLiteral("엑셀저장[F9]"));
    ButtonCancel = button("ButtonCancel", QStringLiteral("인쇄취소[Esc]"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(printerBox, 0, 0, 1, 2);
    grid->addWidget(spacingBox, 1, 0);
    grid->addWidget(fontBox, 1, 1);
    grid->addWidget(marginBox, 2, 0);
    grid->addWidget(otherBox, 2, 1);
    grid->addWidget(infoBox, 3, 0, 1, 2);
    grid->addWidget(LabelFit, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {ButtonPrint, ButtonPreview, ButtonTextFile, ButtonTemplate, ButtonExcel, ButtonCancel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // Buttons answer and close; their keys press them only while enabled.
    onClick(ButtonPrint, [this] {
        // State has to match the controls before isPdf is asked. FormClose reads them again, but
        // that is too late to decide whether a PDF file name is needed.
        ReadControls();
        ApplyPrinter();
        if (State.isPdf()) {
            // An automatic print must not wait for a file dialog, so its file name is made from
            // the job name.
            if (State.AutoPrint) {
                State.PdfFileName = report::PrtPageSetUpState::automaticPdfName(State.JobName);
            } else {
                State.PdfFileName = xSaveFileDialog(this, xDataDocDir(), QStringLiteral("DOLVEN.PDF"),
                                                    QStringLiteral("PDF"), QStringLiteral("PDF 파일(*.pdf)|*.pdf"));
                // Cancelling the file dialog closes this dialog as well, with "LOOP" instead of
                // "PRT", so no print starts without a file name.
                if (State.PdfFileName.isEmpty()) return answer(QStringLiteral("LOOP"));
            }
        }
        answer(QStringLiteral("PRT"));
    });
    // Needs no ReadControls of its own, as FormClose reads the controls. The same goes for the
    // Excel and cancel buttons.
    onClick(ButtonPreview, [this] { answer(QStringLiteral("SCR")); });
    onClick(ButtonTextFile, [this] {
        ReadControls();
        // The filter picked here does not change the answer: a name ending in .doc or .hwp is
        // still answered as "TXT".
        State.FileName = xSaveFileDialog(
            this, xDataDocDir(), QStringLiteral("DOLVEN.TXT"), QStringLiteral("TXT"),
            QStringLiteral("텍스트화일(*.txt)|*.txt|노트패드화일(*.txt)|*.txt|워드패드화일(*.doc)|*.doc|"
                           "한글워드프로세서(*.hwp)|*.hwp"));
        answer(State.FileName.isEmpty() ? QStringLiteral("LOOP") : QStringLiteral("TXT"));
    });
    onClick(ButtonTemplate, [this] {
        const QString path = qb::paths::native(State.templatePath());
        // A template that has gone missing since FormShow is not opened, yet the dialog still
        // closes with "EXIT".
        if (QFileInfo::exists(path)) xOpenInEditor(path);
        answer(QStringLiteral("EXIT"));
    });
    onClick(ButtonExcel, [this] { answer(QStringLiteral("EXC")); });
    onClick(ButtonCancel, [this] { answer(QStringLiteral("EXIT")); });
    onClick(ButtonPrinterSetUp, [this] { PrinterSetUp(); });
    bindKey(Qt::Key_F5, ButtonPrint);
    bindKey(Qt::Key_F6, ButtonPreview);
    bindKey(Qt::Key_F7, ButtonTextFile);
    bindKey(Qt::Key_F8, ButtonTemplate);
    bindKey(Qt::Key_F9, ButtonExcel);
    bindKey(Qt::Key_Escape, ButtonCancel);

    // Choices that change the page show their effect at once.
    connect(ComboBoxPrinter, &QComboBox::activated, this, qb::kit::guard([this](int row) {
                ReadControls();
                // ReadControls does not read the printer combo box, so the row is stored here,
                // before ApplyPrinter refills the box from State. The activated signal comes from
                // the user's choice alone, so that refill does not lead back here.
                State.s.PRINTERINDEX = row;
                ApplyPrinter();
            }));
    // ReadControls comes first because ApplyPrinter works from State and writes the orientation
    // back to the box; the other way round it would work with the old values.
    auto reapply = qb::kit::guard([this] {
        ReadControls();
        ApplyPrinter();
    });
    // Sent for each keystroke too: typing 12 applies 1 first, then 12.
    connect(ComboBoxLPI, &QComboBox::currentTextChanged, this, reapply);
    connect(ComboBoxCPI, &QComboBox::currentTextChanged, this, reapply);
    // The toggled signal also follows a setChecked from code. FormShow and ApplyPrinter therefore
    // block it; otherwise a box set by the program would count as the user's choice, and
    // ApplyPrinter would call itself through this handler.
    connect(CheckBoxLandscape, &QCheckBox::toggled, this, qb::kit::guard([this] {
                State.TurnedLandscape = false; // the user's choice now
                ReadControls();
                ApplyPrinter();
            }));
    // Neither repeat nor bold leads to a new page calculation here, so these two handlers just
    // store the choice.
    connect(CheckBoxLoop, &QCheckBox::toggled, this,
            [this](bool on) { State.s.LOOPMENU = on ? QStringLiteral("Y") : QStringLiteral("N"); });
    connect(CheckBoxBold, &QCheckBox::toggled, this,
            [this](bool on) { State.s.FONTBOLD = on ? QStringLiteral("Y") : QStringLiteral("N"); });
    connect(ComboBoxFont, &QComboBox::currentTextChanged, this, [this] { showSample(); });
    // The size is stored before showGeometry because that method works from State, whereas
    // showSample reads the edit field directly.
    connect(EditFontSize, &QLineEdit::textChanged, this, [this] {
        showSample();
        State.s.FONTSIZE = xStrToInt(EditFontSize->text());
        showGeometry();
    });

    // FormShow starts this timer for an automatic print. The press then comes from the event loop,
    // after FormShow has returned, and takes the same path as the user's own press of the print
    // button.
    m_autoTimer.setSingleShot(true);
    m_autoTimer.setInterval(1);
    connect(&m_autoTimer, &QTimer::timeout, this, [this] {
        m_autoTimer.stop();
        press(ButtonPrint);
    });
}

void TFormPrtPageSetUp::LoadSettings() {
    State.load();
}

void TFormPrtPageSetUp::SaveSettings() {
    // Choices that cannot be kept still serve the print at hand; the user is told.
    xSettingsWritten(State.save(), qb::report::prtSettingsFile());
}

// Shows a control as fixed by the report. An edit field becomes read-only, so its text can still
// be selected and copied; other controls are disabled. Nothing in this form unlocks a control
// again.
void TFormPrtPageSetUp::lock(QWidget* control) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    control->setPalette(pal);
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setReadOnly(true);
    else
        control->setEnabled(false);
}

// Loads the settings, fills the controls, locks what the report fixes and only then works out the
// page. JobName, AutoPrint and the fixed values must be in State before the form is shown.
void TFormPrtPageSetUp::FormShow() {
    LoadSettings();
    const auto& f = State.fixed;
    const auto& s = State.s;
    setWindowTitle(QStringLiteral(" 인쇄작업 ") + xUpperAscii(State.JobName));
    setPositionKey(State.JobName, 100, 120);
    ButtonPreview->setEnabled(State.PreviewEnabled);
    ButtonExcel->setEnabled(State.ExcelEnabled);
    // Our own template of that name is put in place first when the shop has none.
    xInstallPrintForm(State.templatePath());
    // Asked after xInstallPrintForm, so a template it has just put in place enables the button.
    ButtonTemplate->setEnabled(QFileInfo::exists(qb::paths::native(State.templatePath())));

    {
        // Without the blockers the first setEditText would run ReadControls while the other
        // controls are still unfilled. Since s refers to State.s, the margins, copies and font
        // just loaded would be overwritten before the lines below could show them.
        const QSignalBlocker b1(ComboBoxLPI), b2(ComboBoxCPI), b3(ComboBoxFont), b4(CheckBoxLandscape),
            b5(EditFontSize), b6(CheckBoxLoop), b7(CheckBoxBold);
        ComboBoxLPI->setEditText(QString::number(s.LPI));
        ComboBoxCPI->setEditText(s.CPI);
        // The font list: the installed fonts, and the stored name even when it
        // is not installed, so that it is kept as it is.
        ComboBoxFont->clear();
        QStringList families = QFontDatabase::families();
        if (!families.contains(s.FONTNAME)) families.prepend(s.FONTNAME);
        ComboBoxFont->addItems(families);
        ComboBoxFont->setCurrentText(s.FONTNAME);
        EditFontSize->setText(QString::number(s.FONTSIZE));
        EditCopies->setText(QString::number(s.DUPEPAGE));
        EditLeftMargin->setText(QString::number(s.LEFTMARGIN));
        EditTopMargin->setText(QString::number(s.TOPMARGIN));
        EditBottomMargin->setText(QString::number(s.BOTTOMMARGIN));
        EditLeftDots->setText(QString::number(s.LEFTMISE));
        EditTopDots->setText(QString::number(s.TOPMISE));
        // An unknown or blank stored range gives -1, which the next line turns into row 0, "처음부터".
        const int range = int(Ranges.indexOf(xTrim(s.TARGETMODE)));
        ComboBoxRange->setCurrentIndex(range < 0 ? 0 : range);
        CheckBoxLoop->setChecked(s.LOOPMENU == QLatin1String("Y"));
        CheckBoxBold->setChecked(s.FONTBOLD == QLatin1String("Y"));
        // 1 is portrait; 0 and 2 both tick the box.
        CheckBoxLandscape->setChecked(s.ORIENTATIONS != 1);
    }
    // What the report fixes cannot be changed here.
    if (f.isFixedLpi()) lock(ComboBoxLPI);
    if (f.isFixedCpi()) lock(ComboBoxCPI);
    if (f.isFixedFont()) lock(ComboBoxFont);
    if (f.isFixedSize()) lock(EditFontSize);
    // Compared with 0 and not tested for being positive, because -1 also fixes a margin, at zero
    // lines.
    if (f.topMargin != 0) lock(EditTopMargin);
    if (f.bottomMargin != 0) lock(EditBottomMargin);
    if (f.leftMargin != 0) lock(EditLeftMargin);
    if (f.landscape) lock(CheckBoxLandscape);
    if (f.isFixedRange()) lock(ComboBoxRange);

    // The signals were blocked while the controls were filled, so the page figures and the sample
    // are brought up to date here once.
    ApplyPrinter();
    showSample();
    // Started last, so that the automatic press finds every control filled and the printer
    // applied.
    if (State.AutoPrint) m_autoTimer.start();
}

// Copies the controls, locked ones included, into State.s. The printer row is the exception: it is
// stored where it is chosen, in the combo box handler and in PrinterSetUp.
void TFormPrtPageSetUp::ReadControls() {
    auto& s = State.s;
    s.LPI = xStrToInt(ComboBoxLPI->currentText());
    // Kept as text, unlike the line spacing, which is stored as a number.
    s.CPI = xTrim(ComboBoxCPI->currentText());
    s.FONTNAME = ComboBoxFont->currentText();
    s.FONTSIZE = xStrToInt(EditFontSize->text());
    s.DUPEPAGE = xStrToInt(EditCopies->text());
    s.LEFTMARGIN = xStrToInt(EditLeftMargin->text());
    s.TOPMARGIN = xStrToInt(EditTopMargin->text());
    s.BOTTOMMARGIN = xStrToInt(EditBottomMargin->text());
    s.LEFTMISE = xStrToInt(EditLeftDots->text());
    s.TOPMISE = xStrToInt(EditTopDots->text());
    s.TARGETMODE = ComboBoxRange->currentText();
    s.LOOPMENU = CheckBoxLoop->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    s.FONTBOLD = CheckBoxBold->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    // The box stores 0 for landscape; a landscape chosen in the printer
    // set-up (2) is kept while the box stays ticked.
    if (!CheckBoxLandscape->isChecked())
        s.ORIENTATIONS = 1;
    else if (s.ORIENTATIONS == 1)
        s.ORIENTATIONS = 0;
}

// Applies State to the printer and shows the result. Values typed since the last ReadControls are
// not seen here, so handlers that follow a change by the user read the controls first.
void TFormPrtPageSetUp::ApplyPrinter() {
    State.applyPrinter();
    {
        const QSignalBlocker b1(ComboBoxPrinter), b2(CheckBoxLandscape);
        ComboBoxPrinter->clear();
        // The list, row and orientation are shown as State holds them after applyPrinter, not as
        // they were clicked.
        ComboBoxPrinter->addItems(State.Printers);
        ComboBoxPrinter->setCurrentIndex(State.PrinterRow);
        CheckBoxLandscape->setChecked(State.s.ORIENTATIONS != 1);
    }
    showGeometry();
}

// Shows what State last worked out and calculates no page itself, so State has to be up to date
// before the call.
void TFormPrtPageSetUp::showGeometry() {
    const auto& p = State.page;
    const auto& g = State.geometry;
    // Height comes before width here and in the lines below, as the caption "세로 x 가로" says.
    LabelDpi->setText(QStringLiteral("%1 x %2").arg(p.dpiY).arg(p.dpiX));
    LabelDots->setText(QStringLiteral("%1 x %2").arg(p.heightDots).arg(p.widthDots));
    LabelInches->setText(
        QStringLiteral("%1 x %2").arg(g.heightInches, 0, 'f', 2).arg(g.widthInches, 0, 'f', 2));
    // Rounded to whole millimetres: 11.69 inches is 296.93, shown as 297, and 8.27 inches is
    // 210.06, shown as 210.
    LabelMillimetres->setText(QStringLiteral("%1 x %2")
                                  .arg(std::lrint(g.heightInches * 25.4))
                                  .arg(std::lrint(g.widthInches * 25.4)));
    LabelLines->setText(QString::asprintf("%4.0f", g.linesPerPage) + QStringLiteral(" Line"));
    // The cast is needed because asprintf takes its arguments unchecked and %f expects a double.
    // The format rounds to a whole number and pads it to four places.
    LabelChars->setText(QString::asprintf("%4.0f", double(g.charsPerLine)) + QStringLiteral(" Char"));
    const QString fit = State.fitNote();
    LabelFit->setText(fit);
    LabelFit->setVisible(!fit.isEmpty());
}

// Reads the controls and not State, so the sample follows a font or size that has not been stored
// yet.
void TFormPrtPageSetUp::showSample() {
    QFont f;
    f.setFamilies(report::drawingFamilies(ComboBoxFont->currentText(), report::PrtLayout::Columns));
    const int size = xStrToInt(EditFontSize->text());
    // The field can be empty or zero while a size is being typed, and QFont accepts only point
    // sizes above zero; the default size then stays.
    if (size > 0) f.setPointSize(size);
    f.setFixedPitch(true);
    LabelSample->setFont(f);
}

QString TFormPrtPageSetUp::NoPrinterText() {
    return QStringLiteral("현재 설치되어있는 프린터가 없으므로 프린터로의 인쇄는 불가능합니다\r"
                          "미리보기 기능은 가능하므로 출력상태를 확인하려면 미리보기를 하세요");
}

void TFormPrtPageSetUp::PrinterSetUp() {
    // Keeps what was typed, since ApplyPrinter below works from State, and brings ORIENTATIONS in
    // line with the box before the set-up dialog starts from it.
    ReadControls();
    if (!State.hasPrinter()) {
        xMessage(NoPrinterText());
        return;
    }
    // The set-up starts on the default printer, as it does every time.
    const report::PrinterList installed = report::installedPrinters();
    // indexOf gives -1 when the default name is not in the list; the set-up then starts on row 0.
    const int row = std::max(0, int(installed.names.indexOf(installed.defaultName)));
    TFormPrinterSetUp dialog(State.Printers, row, State.s.ORIENTATIONS != 1, this);
    // Cancelling leaves the printer and the orientation as they were.
    if (dialog.exec() != QDialog::Accepted) return;
    // Stores 2, not 0, for landscape; ReadControls keeps the 2 for as long as the box stays
    // ticked.
    State.s.ORIENTATIONS = dialog.Landscape() ? 2 : 1;
    State.s.PRINTERINDEX = dialog.PrinterRow();
    ApplyPrinter();
}

// Only collects a choice: it changes no settings itself, and the caller reads PrinterRow and
// Landscape after exec returns Accepted.
TFormPrinterSetUp::TFormPrinterSetUp(const QStringList& printers, int row, bool landscape, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormPrinterSetUp"));
    setWindowTitle(QStringLiteral(" 프린터 설정"));
    ComboBoxPrinter = new QComboBox(this);
    ComboBoxPrinter->setObjectName(QStringLiteral("ComboBoxPrinter"));
    ComboBoxPrinter->addItems(printers);
    // A row past the end selects the last printer: row 5 of three becomes 2. The list must not be
    // empty, because std::clamp requires the upper bound, here size - 1, not to be below the lower
    // one.
    ComboBoxPrinter->setCurrentIndex(std::clamp(row, 0, int(printers.size()) - 1));
    ComboBoxPrinter->setMinimumWidth(260);

    auto* paper = new QGroupBox(QStringLiteral("용지방향"), this);
    RadioPortrait = new QRadioButton(QStringLiteral("세로"), paper);
    RadioPortrait->setObjectName(QStringLiteral("RadioPortrait"));
    // Both radio buttons have the same parent, which makes Qt clear one when the other is chosen.
    RadioLandscape = new QRadioButton(QStringLiteral("가로"), paper);
    RadioLandscape->setObjectName(QStringLiteral("RadioLandscape"));
    (landscape ? RadioLandscape : RadioPortrait)->setChecked(true);
    auto* paperRow = new QHBoxLayout(paper);
    paperRow->addWidget(RadioPortrait);
    paperRow->addWidget(RadioLandscape);

    ButtonOK = new QPushButton(QStringLiteral("확인"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    // Enter accepts the choice.
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("취소"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("프린터 이름"), ComboBoxPrinter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(paper);
    layout->addLayout(buttons);
}

// Counts in the order of the list passed to the constructor, so PrinterSetUp can store it directly
// as PRINTERINDEX.
int TFormPrinterSetUp::PrinterRow() const {
    return ComboBoxPrinter->currentIndex();
}

bool TFormPrinterSetUp::Landscape() const {
    return RadioLandscape->isChecked();
}

// Ends the dialog with the given target. Target is set before close, so it is already in place
// when FormClose runs.
void TFormPrtPageSetUp::answer(const QString& target) {
    State.Target = target;
    close();
}

// Stops a pending automatic print, then reads the controls once more, since some buttons answer
// without doing so. The settings are saved for every answer, "EXIT" and "LOOP" included.
void TFormPrtPageSetUp::FormClose() {
    m_autoTimer.stop();
    ReadControls();
    ApplyPrinter();
    // Comes after ApplyPrinter, so the saved values are the ones State holds once the printer has
    // been applied.
    SaveSettings();
}
