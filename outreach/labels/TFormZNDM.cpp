// The direct-mail label window.
#include "outreach/labels/TFormZNDM.h"

#include "core/kit/uZNMessage.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xFontChange.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/report/xPrtCanvas.h"
#include "core/module/xModule.h"
#include "outreach/labels/DMLabelPrint.h"
#include "outreach/labels/TFormZNDMPageSetUp.h"
#include "outreach/labels/TFormZNDMSet.h"
#include "platform/fs/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace qb::outreach;

namespace {

// The options in their order on the window, with their captions.
struct Option {
    DMKey key;
    const char* caption;
};
// The position in this table is the option's number: entry i fills CheckBoxOption[i], and FormShow
// and ShowPaper grey boxes by fixed index, such as 1 for SENDOK or 3 for REVEOK. An entry that
// moves must take those indices with it. The order differs from DMKey, where REVEOK stands before
// COMPOK, so a key cannot be computed from the position.
const Option kOptions[8] = {
    {DMKey::SEQOK, "1.관리번호(고객번호)를 출력합니다"},
    {DMKey::SENDOK, "2.보내는곳(발 신 자)을 출력합니다"},
    {DMKey::COMPOK, "3.직장상호, 부서명을 출력합니다"},
    {DMKey::REVEOK, "4.고객명+직책명+호칭순으로 출력합니다"},
    {DMKey::DAMDANGOK, "5.대표자명 대신 담당자명을 출력합니다"},
    {DMKey::CHANINFOOK, "6.고객성명 대신 고객정보를 출력합니다"},
    {DMKey::INFOOK, "7.고객성명 앞에 고객정보를 출력합니다"},
    {DMKey::AIROK, "8.미국식 주소형태로 라벨을 출력합니다."},
};

// The sample text of each line on the preview pages.
QString sampleText(DMLine line) {
    switch (line) {
    case DMLine::T1:
        return QStringLiteral("서울시 가나구 다라동");
    case DMLine::T2:
        return QStringLiteral("123번지 마바빌딩 4층");
    case DMLine::T3:
        return QStringLiteral("과장 홍길동 귀하");
    case DMLine::T4:
        return QStringLiteral("1 2 3 - 4 5 6");
    case DMLine::F1:
        return QStringLiteral("보내는곳 첫번째줄");
    case DMLine::F2:
        return QStringLiteral("보내는곳 두번째줄");
    case DMLine::F3:
        return QStringLiteral("보내는곳 세번째줄");
    case DMLine::F4:
        return QStringLiteral("6 5 4 - 3 2 1");
    }
    // Reached only by a value outside the eight enumerators; the switch has no default label, so a
    // compiler can warn when a new line is left out.
    return {};
}

// A sheet of the stock in miniature: the page divided into its positions,
// the first one marked, and the sender block where every position has one.
class SheetPicture : public QWidget {
  public:
    SheetPicture(const DMStock& stock, QWidget* parent) : QWidget(parent), m_stock(stock) {
        setFixedSize(150, 212);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The widget is 150 by 212, so the page runs from (2, 2) to (147, 209), 145 wide and 207
        // high. The extra pixel taken off right and bottom keeps the outline inside the widget.
        const QRectF page = QRectF(rect()).adjusted(2, 2, -3, -3);
        p.fillRect(page, Qt::white);
        p.setPen(Qt::darkGray);
        p.drawRect(page);
        // The columns and rows of a stock must be at least 1. The division is in floating point,
        // so the positions fill the page without a rounding gap: three columns are 48.33 wide
        // each.
        const double w = page.width() / m_stock.columns;
        const double h = page.height() / m_stock.rows;
        for (int i = 0; i < m_stock.rows; ++i)
            for (int j = 0; j < m_stock.columns; ++j) {
                const QRectF cell(page.left() + j * w + 2, page.top() + i * h + 2, w - 4, h - 4);
                // The fill comes before the outline, which would otherwise be partly painted over.
                if (i == 0 && j == 0) p.fillRect(cell, QColor(0xFF, 0xF4, 0xC0));
                p.setPen(Qt::lightGray);
                p.drawRect(cell);
                double y = cell.top() + 4;
                if (m_stock.senderOnLabel) {
                    p.fillRect(QRectF(cell.left() + 3, y, cell.width() * 0.35, 8), Qt::lightGray);
                    // The addressee bars start below the 8 pixel sender block, and 30% of the cell
                    // further right, as the two blocks lie on such a label.
                    y += 14;
                }
                const double x = cell.left() + (m_stock.senderOnLabel ? cell.width() * 0.3 : 3);
                // Draws up to four bars, the last one shorter, and stops where the next would
                // touch the cell's bottom. With ten rows a cell is 16.7 high: bars at 4 and 9 fit,
                // but the one at 14 would need 17, so two are drawn.
                for (int k = 0; k < 4 && y + 3 < cell.bottom(); ++k, y += 5)
                    p.fillRect(QRectF(x, y, (cell.right() - x - 3) * (k == 3 ? 0.4 : 0.8), 2), Qt::gray);
            }
    }

  private:
    // Held by reference, so the stock must outlive the picture. buildPages passes an element of
    // dmStocks(); a local copy of it would leave paintEvent reading a dead object.
    const DMStock& m_stock;
};

} // namespace

// Builds the controls and connects them last, so no handler runs on a half-built window. No
// settings are read here: FormShow loads them and fills the controls.
TFormZNDM::TFormZNDM(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNDM"));
    setWindowTitle(QStringLiteral(" D.M'출력"));

    // The stock chooser and the preview pages.
    auto* paperBox = new QGroupBox(QStringLiteral("용지선택"), this);
    ListBoxPaper = new QListWidget(paperBox);
    ListBoxPaper->setObjectName(QStringLiteral("ListBoxPaper"));
    // Row r of the list is stock r + 1, and the preview pages are added in the same order, so one
    // number selects the entry, the page and the element of Papers.
    for (const DMStock& s : dmStocks())
        ListBoxPaper->addItem(s.listText);
    ListBoxPaper->setFixedWidth(300);
    // The entries line up in columns of a fixed-pitch font.
    ListBoxPaper->setFont(QFont(qb::report::drawingFamily(QStringLiteral("굴림체"))));
    (new QVBoxLayout(paperBox))->addWidget(ListBoxPaper);

    auto* previewBox = new QGroupBox(QStringLiteral("미리보기"), this);
    NotebookPaper = new QStackedWidget(previewBox);
    NotebookPaper->setObjectName(QStringLiteral("NotebookPaper"));
    NotebookPaper->setFixedWidth(300);
    (new QVBoxLayout(previewBox))->addWidget(NotebookPaper);
    buildPages();

    // Margins, honorifics and options.
    auto* marginBox = new QGroupBox(QStringLiteral("기본여백 + 추가여백(mm)"), this);
    auto* margins = new QFormLayout(marginBox);
    auto edit = [](QWidget* box, const char* name, int bytes) {
        auto* e = new TxEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->SetMaxLength(bytes);
        e->setFixedWidth(bytes > 5 ? 200 : 60);
        return e;
    };
    EditTopMargin = edit(marginBox, "EditTopMargin", 5);
    EditLeftMargin = edit(marginBox, "EditLeftMargin", 5);
    EditRowMargin = edit(marginBox, "EditRowMargin", 5);
    EditColMargin = edit(marginBox, "EditColMargin", 5);
    EditCRowMargin = edit(marginBox, "EditCRowMargin", 5);
    EditPColMargin = edit(marginBox, "EditPColMargin", 5);
    EditNameColMargin = edit(marginBox, "EditNameColMargin", 5);
    EditPostColMargin = edit(marginBox, "EditPostColMargin", 5);
    margins->addRow(QStringLiteral("상단여백"), EditTopMargin);
    margins->addRow(QStringLiteral("좌측여백"), EditLeftMargin);
    margins->addRow(QStringLiteral("라벨간의 상하여백"), EditRowMargin);
    margins->addRow(QStringLiteral("라벨간의 좌우여백"), EditColMargin);
    margins->addRow(QStringLiteral("글자간의 상하여백"), EditCRowMargin);
    margins->addRow(QStringLiteral("용지간의 좌우여백"), EditPColMargin);
    margins->addRow(QStringLiteral("고객성명 좌측여백"), EditNameColMargin);
    margins->addRow(QStringLiteral("우편번호 좌측여백"), EditPostColMargin);

    auto* honourBox = new QGroupBox(QStringLiteral("호칭"), this);
    auto* honours = new QFormLayout(honourBox);
    EditToIs = edit(honourBox, "EditToIs", 30);
    EditFromIs = edit(honourBox, "EditFromIs", 30);
    honours->addRow(QStringLiteral("수 신 자"), EditToIs);
    honours->addRow(QStringLiteral("발 신 자"), EditFromIs);

    auto* optionBox = new QGroupBox(QStringLiteral("선택사양"), this);
    auto* options = new QVBoxLayout(optionBox);
    for (int i = 0; i < 8; ++i) {
        // The array counts from 0 and the object names from 1: CheckBoxOption[0] is named
        // CheckBoxOption1, matching the number in its caption.
        CheckBoxOption[size_t(i)] = new QCheckBox(QString::fromUtf8(kOptions[i].caption), optionBox);
        CheckBoxOption[size_t(i)]->setObjectName(QStringLiteral("CheckBoxOption%1").arg(i + 1));
        options->addWidget(CheckBoxOption[size_t(i)]);
    }

    // The one pairing of edit fields with settings, walked by ShowPaper to fill them and by
    // StorePaper to read them back. A field left out would neither show nor keep its value. It
    // copies the pointers, so it has to follow the creation of the fields.
    m_edits = {{{EditTopMargin, DMKey::TOPMARGIN},
                {EditLeftMargin, DMKey::LEFTMARGIN},
                {EditRowMargin, DMKey::ROWMARGIN},
                {EditColMargin, DMKey::COLMARGIN},
                {EditCRowMargin, DMKey::CROWMARGIN},
                {EditPColMargin, DMKey::PCOLMARGIN},
                {EditNameColMargin, DMKey::NAMECOLMARGIN},
                {EditPostColMargin, DMKey::POSTCOLMARGIN},
                {EditToIs, DMKey::TOIS},
                {EditFromIs, DMKey::FROMIS}}};

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a margin
        // field could then press one, perhaps starting a print.
        b->setAutoDefault(false);
        return b;
    };
    ButtonPrintCurrent = button("ButtonPrintCurrent", QStringLiteral("현재위치 하나만 인쇄[F7]"));
    ButtonPrintRange = button("ButtonPrintRange", QStringLiteral("현재위치 밑으로 인쇄[F8]"));
    ButtonPrintSelected = button("ButtonPrintSelected", QStringLiteral("선택된 자료만 인쇄[F9]"));
    ButtonSetUp = button("ButtonSetUp", QStringLiteral("환경설정[F10]"));
    ButtonClose = button("ButtonClose", QStringLiteral("완료[Esc]"));

    auto* right = new QVBoxLayout;
    right->addWidget(marginBox);
    right->addWidget(honourBox);
    right->addWidget(optionBox);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(paperBox);
    top->addWidget(previewBox);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonPrintCurrent, ButtonPrintRange, ButtonPrintSelected, ButtonSetUp})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Taken once all layouts are in place, since the hint is computed from them. The size then
    // stays fixed, even when a sample line gets a larger font.
    setFixedSize(sizeHint());

    bindControls();
}

// Makes one preview page per stock and records its sample labels in m_lines. The F1 to F4 entries
// are set only for stocks with a sender block; showLineFonts skips the empty ones.
void TFormZNDM::buildPages() {
    for (int n = 1; n <= DMStockCount; ++n) {
        const DMStock& stock = dmStocks()[size_t(n - 1)];
        auto* page = new QWidget(NotebookPaper);
        auto* sheet = new SheetPicture(stock, page);
        auto* sample = new QFrame(page);
        sample->setFrameShape(QFrame::Box);
        // Without this a child widget does not paint its own background, and the white set in the
        // palette would not show.
        sample->setAutoFillBackground(true);
        QPalette pal = sample->palette();
        pal.setColor(QPalette::Window, Qt::white);
        sample->setPalette(pal);
        auto* lines = new QVBoxLayout(sample);
        lines->setSpacing(2);
        auto addLine = [&](DMLine l, int indent) {
            auto* label = new QLabel(sampleText(l), sample);
            label->setObjectName(QStringLiteral("Line%1%2").arg(stock.key).arg(int(l)));
            label->setContentsMargins(indent, 0, 0, 0);
            label->setContextMenuPolicy(Qt::CustomContextMenu);
            label->setToolTip(QStringLiteral("마우스 오른쪽 버튼: 글씨체 지정"));
            // The inner lambda takes the line by value because it outlives this function. It needs
            // no stock number: only the visible page can be clicked, and ChangeLineFont works on
            // the current stock.
            connect(label, &QLabel::customContextMenuRequested, this,
                    qb::kit::guard([this, l] { ChangeLineFont(l); }));
            lines->addWidget(label);
            m_lines[size_t(n - 1)][size_t(l)] = label;
        };
        int indent = 0;
        if (stock.senderOnLabel) {
            for (DMLine l : {DMLine::F1, DMLine::F2, DMLine::F3, DMLine::F4})
                addLine(l, 0);
            lines->addSpacing(8);
            indent = 40;
        }
        for (DMLine l : {DMLine::T1, DMLine::T2, DMLine::T3, DMLine::T4})
            addLine(l, indent);
        lines->addStretch();
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(sheet, 0, Qt::AlignHCenter);
        v->addWidget(sample, 1);
        NotebookPaper->addWidget(page);
    }
}

void TFormZNDM::bindControls() {
    connect(ListBoxPaper, &QListWidget::currentRowChanged, this, qb::kit::guard([this](int row) {
                // The list reports row -1 when it has no current entry; that is not a stock and is
                // dropped.
                if (row >= 0) ChoosePaper(row + 1);
            }));
    onClick(ButtonPrintCurrent, [this] { runPrint(PrintKind::Current); });
    onClick(ButtonPrintRange, [this] { runPrint(PrintKind::Range); });
    onClick(ButtonPrintSelected, [this] { runPrint(PrintKind::Selected); });
    onClick(ButtonSetUp, [this] { editSender(); });
    onClick(ButtonClose, [this] { done(QDialog::Rejected); });
    bindKey(Qt::Key_F7, ButtonPrintCurrent);
    bindKey(Qt::Key_F8, ButtonPrintRange);
    bindKey(Qt::Key_F9, ButtonPrintSelected);
    bindKey(Qt::Key_F10, ButtonSetUp);
    bindKey(Qt::Key_Escape, ButtonClose);
}

// Null for a stock number outside 1 to 22. The line itself is not checked and must be one of the
// eight.
QLabel* TFormZNDM::SampleLine(int paperNo, DMLine line) const {
    if (paperNo < 1 || paperNo > DMStockCount) return nullptr;
    return m_lines[size_t(paperNo - 1)][size_t(line)];
}

void TFormZNDM::FormShow() {
    Papers = loadPapers();
    PaperNo = loadPaperNo();
    Sender = DMSender::load();
    for (QPushButton* b : {ButtonPrintCurrent, ButtonPrintRange, ButtonPrintSelected})
        b->setEnabled(SourceTable != nullptr);
    // Must follow the loop above, which would enable the button again.
    if (NoSelectedPrint) ButtonPrintSelected->setEnabled(false);
    // Options 4 to 7 need the fields they print.
    CheckBoxOption[3]->setEnabled(!TitleField.isEmpty());
    CheckBoxOption[4]->setEnabled(!ContactField.isEmpty());
    CheckBoxOption[5]->setEnabled(!InfoField.isEmpty());
    CheckBoxOption[6]->setEnabled(!InfoField.isEmpty());
    // Every page gets its fonts now, because ShowPaper does not set them when the user moves to
    // another stock.
    for (int n = 1; n <= DMStockCount; ++n)
        showLineFonts(n);
    // ChoosePaper would not do here: PaperNo already holds this number, so it would return without
    // filling anything.
    ShowPaper(PaperNo);
    qb::kit::centreOnScreen(this);
}

// The controls of the visible stock are stored first, as their edits are not yet in Papers. If the
// stocks cannot be written, the chosen number is not tried, and one message covers either failure.
void TFormZNDM::FormClose() {
    const qb::kit::WaitCursor busy;
    StorePaper();
    if (!savePapers(Papers) || !savePaperNo(PaperNo))
        xMessage(QStringLiteral("라벨 설정을 저장할 수 없습니다.\r\r") + qb::paths::native(dmSettingsFile()));
}

void TFormZNDM::ShowPaper(int paperNo) {
    // Set before paper() is asked for, so that the settings shown are those of the new stock.
    PaperNo = paperNo;
    const TPaperData& p = paper();
    NotebookPaper->setCurrentIndex(paperNo - 1);
    {
        // Keeps this change of row from coming back through the list's handler. The braces end the
        // block at once, so later clicks are heard.
        const QSignalBlocker block(ListBoxPaper);
        ListBoxPaper->setCurrentRow(paperNo - 1);
    }
    for (const EditKey& e : m_edits)
        e.edit->SetText(p[e.key]);
    // Any stored value other than "Y" shows as unchecked, and StorePaper then writes it back as
    // "N".
    for (int i = 0; i < 8; ++i)
        CheckBoxOption[size_t(i)]->setChecked(p.on(kOptions[i].key));
    const bool sender = p.stock->senderOnLabel;
    // Disabling only stops editing. StorePaper still reads the disabled controls, so a stock keeps
    // these settings even where it does not use them.
    EditFromIs->setEnabled(sender);
    CheckBoxOption[1]->setEnabled(sender);
    EditPColMargin->setEnabled(p.stock->sheetGap);
}

// Stores before showing, because ShowPaper overwrites the controls and unsaved edits of the old
// stock would be lost. The stock already shown, or a number such as 0 or 23, changes nothing.
void TFormZNDM::ChoosePaper(int paperNo) {
    if (paperNo == PaperNo || paperNo < 1 || paperNo > DMStockCount) return;
    StorePaper();
    ShowPaper(paperNo);
}

// Copies the controls into the current stock in memory; the file is written in FormClose. Margins
// are kept as typed, without a check. Fonts are not touched, since ChangeLineFont writes them
// straight into the stock.
void TFormZNDM::StorePaper() {
    TPaperData& p = paper();
    for (const EditKey& e : m_edits)
        p[e.key] = e.edit->Text();
    for (int i = 0; i < 8; ++i)
        p[kOptions[i].key] =
            CheckBoxOption[size_t(i)]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void TFormZNDM::showLineFonts(int paperNo) {
    const TPaperData& p = Papers[size_t(paperNo - 1)];
    for (int l = 0; l < 8; ++l) {
        QLabel* label = m_lines[size_t(paperNo - 1)][size_t(l)];
        if (!label) continue;
        const qb::report::PrtFont f = p.font(DMLine(l));
        QFont font(qb::report::drawingFamily(f.name));
        // Qt accepts only point sizes above zero, so a stored size of 0 or less is shown as 1. The
        // setting itself is left as it is.
        font.setPointSize(f.size > 0 ? f.size : 1);
        label->setFont(font);
    }
}

// Changes the font of one line on the current stock only. A cancelled dialog leaves the stock
// untouched; an accepted one changes it in memory, to be saved in FormClose.
void TFormZNDM::ChangeLineFont(DMLine line) {
    TPaperData& p = paper();
    TFormFontChange dialog(this);
    dialog.SampleText = sampleText(line);
    dialog.FontName = p[fontNameKey(line)];
    dialog.FontSize = p[fontSizeKey(line)];
    if (dialog.exec() != TFormFontChange::ResultOK) return;
    p[fontNameKey(line)] = dialog.ComboBoxFName->currentText();
    p[fontSizeKey(line)] = QString::number(dialog.SpinEditFSize->value());
    showLineFonts(PaperNo);
}

void TFormZNDM::editSender() {
    TFormZNDMSet dialog(this);
    // Read back from the settings file after an accepted dialog, so the next print uses the sender
    // lines as stored there.
    if (dialog.exec() == QDialog::Accepted) Sender = DMSender::load();
}

// Why a print put out no label, in the words of the button pressed; empty
// when it printed, or when the user already knows (a printer that could not
// start, a cancel).
QString TFormZNDM::nothingPrintedText(PrintKind kind, DMPrintOutcome outcome) {
    const QString wanted = QStringLiteral("라벨을 인쇄하려면 자료의 D.M 발송(우편발송) 여부를 '발송'으로 바꾼 후\r"
                                          "다시 작업하십시요.");
    // The outcome decides whether there is a message, and the kind only its wording. For NoRow, a
    // print of selected rows says none was selected, while the other two say there is no row at
    // the current position.
    switch (outcome) {
    case DMPrintOutcome::Printed:
    case DMPrintOutcome::Stopped:
        return {};
    case DMPrintOutcome::NoRow:
        if (kind == PrintKind::Selected)
            return QStringLiteral("인쇄로 선택된 자료가 하나도 없으므로\r라벨을 인쇄할 수 없습니다.\r\r"
                                  "확인후 다시 작업하십시요.!");
        return QStringLiteral("현재위치에 자료가 없으므로 라벨을 인쇄할 수 없습니다.\r\r"
                              "목록에서 인쇄를 시작할 자료를 선택한 후 다시 작업하십시요.");
    case DMPrintOutcome::NoneWanted:
        if (kind == PrintKind::Current)
            return QStringLiteral("현재위치의 자료는 D.M 발송 대상이 아니므로\r라벨을 인쇄하지 않았습니다.\r\r") +
                   wanted;
        if (kind == PrintKind::Range)
            return QStringLiteral("현재위치부터 마지막 자료까지 D.M 발송 대상인 자료가 없으므로\r"
                                  "라벨을 인쇄하지 않았습니다.\r\r") +
                   wanted;
        return QStringLiteral("선택된 자료중에 D.M 발송 대상인 자료가 없으므로\r라벨을 인쇄하지 않았습니다.\r\r") +
               wanted;
    }
    return {};
}

void TFormZNDM::runPrint(PrintKind kind) {
    // The print reads the stock in memory, so margins and options just typed have to be stored
    // first.
    StorePaper();
    const TPaperData& p = paper();
    TFormZNDMPageSetUp dialog(this);
    dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" ( ") + p.stock->key + QStringLiteral(" )"));
    const bool start = dialog.exec() == QDialog::Accepted;
    const std::array<QString, 4> sender = senderLines(Sender, p.on(DMKey::AIROK));
    // The print buttons are disabled without a table, but the pointer is checked again before the
    // print is built on it.
    if (start && SourceTable) {
        DMLabelPrint print(*this, p, dialog.Measure(), dialog.Device(), sender);
        DMPrintOutcome outcome = DMPrintOutcome::Printed;
        switch (kind) {
        case PrintKind::Current:
            outcome = print.PrintCurrent();
            break;
        case PrintKind::Range:
            outcome = print.PrintRange();
            break;
        case PrintKind::Selected:
            outcome = print.PrintSelected();
            break;
        }
        if (const QString why = nothingPrintedText(kind, outcome); !why.isEmpty()) xMessage(why);
    }
    // The window closes after a print, after a message and after a cancelled setup dialog alike.
    // The message comes first, while the window is still open.
    done(QDialog::Accepted);
}
