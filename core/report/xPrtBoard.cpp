// The screen preview of text reports.
#include "core/report/xPrtBoard.h"

#include "core/report/xPrtCanvas.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace workfile = qb::report::workfile;

namespace {
// The whole trimmed line has to equal a marker, case included, so a marker word inside a longer
// report line does not split a page.
bool isPageMarker(const QString& line) {
    const QString t = xTrim(line);
    return t == QLatin1String(".TopPage") || t == QLatin1String(".NewPage") || t == QLatin1String(".EndPage");
}
} // namespace

TFormPrtBoard::TFormPrtBoard(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormPrtBoard"));
    setWindowTitle(QStringLiteral(" 미리보기"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);

    LabelPage = new QLabel(this);
    LabelPage->setObjectName(QStringLiteral("LabelPage"));
    ScrollBarPage = new QScrollBar(Qt::Horizontal, this);
    ScrollBarPage->setObjectName(QStringLiteral("ScrollBarPage"));
    ScrollBarPage->setMinimumWidth(200);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, Enter presses an auto-default button; switched off so that Enter does not
        // trigger one of these by accident.
        b->setAutoDefault(false);
        return b;
    };
    ButtonFirst = button("ButtonFirst", QStringLiteral("첫페이지"));
    ButtonLast = button("ButtonLast", QStringLiteral("마지막페이지"));
    ButtonSmaller = button("ButtonSmaller", QStringLiteral("더작게"));
    ButtonSmall = button("ButtonSmall", QStringLiteral("작 게"));
    ButtonNormal = button("ButtonNormal", QStringLiteral("보 통"));
    ButtonLarge = button("ButtonLarge", QStringLiteral("크게"));
    ButtonDone = button("ButtonDone", QStringLiteral("작업완료[Esc]"));

    MemoPage = new QPlainTextEdit(this);
    MemoPage->setObjectName(QStringLiteral("MemoPage"));
    MemoPage->setReadOnly(true);
    // A wrapped line would break the columns of the layout, so wide lines are scrolled instead.
    MemoPage->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoPage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMemoSize(9);

    auto* bar = new QHBoxLayout;
    bar->addWidget(LabelPage);
    bar->addWidget(ScrollBarPage, 1);
    for (QPushButton* b :
         {ButtonFirst, ButtonLast, ButtonSmaller, ButtonSmall, ButtonNormal, ButtonLarge, ButtonDone})
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(MemoPage, 1);

    connect(ScrollBarPage, &QScrollBar::valueChanged, this, [this](int v) { ShowPage(v); });
    // setValue() signals only when the value changes. The direct ShowPage() covers a bar that
    // already stands at 1.
    connect(ButtonFirst, &QPushButton::clicked, this, [this] { ScrollBarPage->setValue(1), ShowPage(1); });
    connect(ButtonLast, &QPushButton::clicked, this,
            [this] { ScrollBarPage->setValue(PageCount), ShowPage(PageCount); });
    connect(ButtonSmaller, &QPushButton::clicked, this, [this] { setMemoSize(4); });
    connect(ButtonSmall, &QPushButton::clicked, this, [this] { setMemoSize(6); });
    connect(ButtonNormal, &QPushButton::clicked, this, [this] { setMemoSize(9); });
    connect(ButtonLarge, &QPushButton::clicked, this, [this] { setMemoSize(12); });
    connect(ButtonDone, &QPushButton::clicked, this, &QDialog::close);
    bindKey(Qt::Key_Escape, ButtonDone);
}

TFormPrtBoard::~TFormPrtBoard() = default;

void TFormPrtBoard::setMemoSize(int points) {
    QFont f(qb::report::drawingFamily(QStringLiteral("굴림체")), points);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    MemoPage->setFont(f);
}

void TFormPrtBoard::FormShow() {
    // The form can be shown again for another work file; a QFile has to be closed before its name
    // is changed.
    if (m_file.isOpen()) m_file.close();
    m_file.setFileName(FileName);
    m_file.open(QIODevice::ReadOnly);
    if (PageCount < 1) PageCount = 1;
    {
        // Without the blocker a changed value would load a page here, and ShowPage(1) below would
        // load it again.
        const QSignalBlocker block(ScrollBarPage);
        ScrollBarPage->setRange(1, PageCount);
        ScrollBarPage->setValue(1);
    }
    ShowPage(1);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Reads the file from its start on every call. For page 2, lines are skipped until the second
// marker raises the counter to 2, collected from there, and the third marker ends the loop. Lines
// before the first marker belong to no page, and a page past the last one shows as empty. When the
// file could not be opened, the label is still set and the text is empty.
void TFormPrtBoard::ShowPage(int page) {
    LabelPage->setText(QStringLiteral("Page: %1 / %2").arg(page).arg(PageCount));
    QStringList lines;
    if (m_file.isOpen()) {
        // Pages are found by counting markers from the start: the records
        // have a fixed length and hold no page numbers.
        m_file.seek(0);
        int counter = 0;
        for (;;) {
            const QByteArray record = m_file.read(workfile::RecordSize);
            // A short or empty read is the end of the file; an incomplete last record is not
            // shown.
            if (record.size() < workfile::RecordSize) break;
            const QString line = workfile::lineOf(record);
            if (isPageMarker(line)) {
                if (++counter > page) break;
            } else if (counter == page) {
                lines.append(line);
            }
        }
    }
    MemoPage->setPlainText(lines.join(QLatin1Char('\n')));
}

// The file stays open between page turns, and closing the form releases it.
void TFormPrtBoard::FormClose() {
    m_file.close();
}
