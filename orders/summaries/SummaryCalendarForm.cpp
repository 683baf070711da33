/*
 * Shows one month as 40 day cells and a total cell, each with one figure per line letter, and
 * keeps them in m_cells, where cell n stands at index n - 1. The navigation buttons go through
 * SetMonth, which brings the text to a month and hands over to Recount; that repaints the
 * captions, blanks the figures and then calls Count. Figures are written with setFigure, which
 * colours a label by its line and by whether it has text. Mouse events on the figures all come
 * through one event filter, which keeps at most one figure highlighted and opens the drill-down on
 * a left click.
 */
#include "orders/summaries/SummaryCalendarForm.h"

#include "core/kit/xCalendar.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "orders/summaries/OrderSummary.h"
#include "platform/seams/clock.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::orders;

namespace {

const QColor kCalendarGrey(0x80, 0x80, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
// Seven columns of 184 with six gaps of 2 between them make the calendar at least 1300 pixels
// wide.
constexpr int kCellWidth = 184;
constexpr int kLineHeight = 14;

// Two digits with a leading zero, so cell 3 of line "A" gets the object name "StaticTextA03".
QString cellNo(int cell) {
    return QStringLiteral("%1").arg(cell, 2, 10, QLatin1Char('0'));
}

// summaryFigure pads the count with blanks, which lines up from cell to cell only in a fixed-pitch
// font; the TypeWriter hint asks for such a font when the named one is not installed.
QFont figureFont() {
    QFont f(QStringLiteral("NanumGothicCoding"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(12);
    return f;
}

// The fixed height keeps a row in place while its text is empty, so the cells do not change size
// between blanking and counting.
QLabel* makeLabel(QWidget* parent, const QString& name, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFixedHeight(kLineHeight);
    l->setFont(figureFont());
    return l;
}

// A label does not fill its background by itself; without the auto fill the Window colour set here
// would not show.
void paint(QLabel* label, const QColor& font, const QColor& background) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, font);
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

} // namespace

TSummaryCalendarForm::TSummaryCalendarForm(QWidget* parent, const QString& positionKey, const QStringList& letters,
                                           const QStringList& legends, const QString& spacer)
    : TxForm(parent), m_letters(letters), m_legendTexts(legends) {
    setPositionKey(positionKey, 100, 280);
    // An invalid background means that the line has no colour of its own. One entry per letter
    // must exist before setLineColors or paintFigure indexes the list.
    for (int i = 0; i < letters.size(); ++i)
        m_lineColors.append({Qt::black, QColor()});

    Calendar = new QWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->installEventFilter(this);
    auto* grid = new QGridLayout(Calendar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Cells must be made in ascending order, because each one appends itself to m_cells. Cell 40
    // lands in row 5, column 4, which leaves columns 5 and 6 of that row for the total.
    for (int cell = 1; cell <= kMonthDays; ++cell)
        grid->addWidget(makeDayCell(cell, spacer), (cell - 1) / 7, (cell - 1) % 7);
    // Made after the 40 days so that it becomes entry 41 of m_cells, the place paintDays looks for
    // it.
    grid->addWidget(makeTotal(), 5, 5, 1, 2);

    ButtonPrev = newButton("ButtonPrev", QStringLiteral(" 이전◁"));
    ButtonNext = newButton("ButtonNext", QStringLiteral(" 다음▷"));
    ButtonThis = newButton("ButtonThis", QStringLiteral(" 금월□"));
    ButtonCalendar = newButton("ButtonCalendar", QStringLiteral(" 달력▦"));
    ButtonRecount = newButton("ButtonRecount", QStringLiteral("   다시집계"));
    ButtonPrint = newButton("ButtonPrint", QStringLiteral("  인쇄"));
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기[Esc]"));
    m_buttonRow = new QHBoxLayout;
    for (QPushButton* b : {ButtonPrev, ButtonNext, ButtonThis, ButtonCalendar})
        m_buttonRow->addWidget(b);
    m_buttonRow->addStretch();
    for (QPushButton* b : {ButtonRecount, ButtonPrint, ButtonClose})
        m_buttonRow->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(Calendar);
    l->addLayout(m_buttonRow);

    onClick(ButtonPrev, [this] { SetMonth(xPrevMonth(m_month)); });
    onClick(ButtonNext, [this] { SetMonth(xNextMonth(m_month)); });
    onClick(ButtonThis, [this] { SetMonth(xDateStr(qb::Clock::today())); });
    onClick(ButtonCalendar, [this] {
        QString picked;
        if (xCalendar(picked)) SetMonth(picked.left(7));
    });
    onClick(ButtonRecount, [this] { Recount(); });
    onClick(ButtonPrint, [this] { PrintMonth(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_Escape, ButtonClose);
}

TSummaryCalendarForm::~TSummaryCalendarForm() = default;

// The position of a label in c.figures is its line number; the event filter and the painting both
// rely on that.
QFrame* TSummaryCalendarForm::makeDayCell(int cell, const QString& spacer) {
    Cell c;
    c.frame = new QFrame(Calendar);
    c.frame->setFrameShape(QFrame::Box);
    c.frame->setFixedWidth(kCellWidth);
    c.frame->installEventFilter(this);
    auto* v = new QVBoxLayout(c.frame);
    v->setContentsMargins(3, 1, 3, 1);
    v->setSpacing(0);
    auto* caption = new QHBoxLayout;
    c.date = makeLabel(c.frame, QStringLiteral("StaticTextS") + cellNo(cell), Qt::AlignLeft);
    c.lunar = makeLabel(c.frame, QStringLiteral("StaticTextL") + cellNo(cell), Qt::AlignRight);
    caption->addWidget(c.date);
    caption->addWidget(c.lunar);
    v->addLayout(caption);
    // A blank row between the date and the figures. It is not added to c.figures, so it shifts no
    // line number and takes no part in highlighting.
    if (!spacer.isEmpty()) v->addWidget(makeLabel(c.frame, QStringLiteral("StaticText") + spacer + cellNo(cell), {}));
    for (int line = 0; line < m_letters.size(); ++line) {
        QLabel* f = makeLabel(c.frame, QStringLiteral("StaticText") + m_letters[line] + cellNo(cell), Qt::AlignRight);
        f->setToolTip(m_legendTexts.value(line)); // which line is which, as the total's legend says
        f->installEventFilter(this);
        c.figures << f;
        v->addWidget(f);
    }
    m_cells << c;
    return c.frame;
}

QFrame* TSummaryCalendarForm::makeTotal() {
    Cell c;
    c.frame = new QFrame(Calendar);
    c.frame->setFrameShape(QFrame::Box);
    c.frame->installEventFilter(this);
    auto* g = new QGridLayout(c.frame);
    g->setContentsMargins(3, 1, 3, 1);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(0);
    c.date = makeLabel(c.frame, QStringLiteral("StaticTextS41"), Qt::AlignLeft);
    c.lunar = makeLabel(c.frame, QStringLiteral("StaticTextL41"), Qt::AlignRight);
    g->addWidget(c.date, 0, 0, 1, 2);
    for (int line = 0; line < m_letters.size(); ++line) {
        QLabel* legend = makeLabel(c.frame, QStringLiteral("Legend") + m_letters[line], Qt::AlignLeft);
        legend->setText(m_legendTexts.value(line));
        m_legends << legend;
        QLabel* f = makeLabel(c.frame, QStringLiteral("StaticText") + m_letters[line] + QStringLiteral("41"),
                              Qt::AlignRight);
        f->installEventFilter(this);
        c.figures << f;
        g->addWidget(legend, line + 1, 0);
        g->addWidget(f, line + 1, 1);
    }
    g->setColumnStretch(1, 1);
    m_cells << c;
    return c.frame;
}

// Index 4 follows the four navigation buttons and precedes the stretch. Counting the additions
// keeps the widgets in the order of the calls.
void TSummaryCalendarForm::addToButtonRow(QWidget* w) {
    m_buttonRow->insertWidget(4 + m_added++, w);
}

// The line must lie from 0 to the number of letters less one. Nothing is repainted here; the
// colours show with the next Recount or setFigure.
void TSummaryCalendarForm::setLineColors(int line, const QColor& font, const QColor& background) {
    m_lineColors[line] = {font, background};
}

// The highlight wins over the line's colour. The label's text is read here, so it has to be set
// before the call.
void TSummaryCalendarForm::paintFigure(QLabel* label, int line, bool highlighted) {
    const QColor window = qb::kit::toQColor(formColor());
    const auto& [font, background] = m_lineColors[line];
    // An empty line keeps the window's colour: the figures stand out in their state's.
    const bool own = background.isValid() && !label->text().isEmpty();
    paint(label, font, highlighted ? QColor(Qt::white) : own ? background : window);
}

void TSummaryCalendarForm::FormShow() {
    m_month = xDateStr(qb::Clock::today()).left(7);
    Recount();
}

void TSummaryCalendarForm::SetMonth(const QString& month) {
    // SummaryMonth accepts a full date as well and falls back to the current month, so m_month
    // holds a proper "YYYY.MM" whatever was passed.
    m_month = SummaryMonth(month).month();
    Recount();
}

void TSummaryCalendarForm::paintDays(const SummaryMonth& m) {
    m_cells[kMonthTotal - 1].date->setText(m.totalCaption());
    for (int cell = 1; cell <= kMonthDays; ++cell) {
        const SummaryDay& d = m.day(cell);
        Cell& c = m_cells[cell - 1];
        // "2015.02.14" becomes "02.14 (토)"; the year stands in the total's caption only.
        c.date->setText(d.Date.mid(5, 5) + QStringLiteral(" (") + d.Weekday + QLatin1Char(')'));
        c.lunar->setText(d.Lunar.mid(5, 5));
        const QColor window = qb::kit::toQColor(formColor());
        if (!d.InMonth) {
            paint(c.date, kCalendarGrey, window);
            paint(c.lunar, kCalendarGrey, window);
        } else {
            // Cells start on a Sunday, so the remainder by 7 gives the weekday: 14 leaves 0, a
            // Saturday in blue, and 15 leaves 1, a Sunday in maroon.
            paint(c.date, cell % 7 == 1 ? kMaroon : cell % 7 == 0 ? kBlue : QColor(Qt::black), window);
            paint(c.lunar, Qt::black, window);
        }
    }
}

// All figures are blanked before Count runs, so a count that fails leaves none of the previous
// month's figures under the new dates.
void TSummaryCalendarForm::Recount() {
    m_highlighted = nullptr;
    const SummaryMonth month(m_month);
    m_month = month.month();
    paintDays(month);
    for (Cell& c : m_cells)
        for (int line = 0; line < c.figures.size(); ++line) {
            // Cleared first, because paintFigure gives the window's colour only to a label without
            // text.
            c.figures[line]->clear();
            paintFigure(c.figures[line], line, false);
        }
    // Unlike an empty figure, a legend always shows its line's background, so it serves as the key
    // to the colours.
    for (int line = 0; line < m_legends.size(); ++line)
        paint(m_legends[line], m_lineColors[line].first,
              m_lineColors[line].second.isValid() ? m_lineColors[line].second : qb::kit::toQColor(formColor()));
    // The hourglass ends before a message about the tables shows.
    qb::kit::guarded([&] {
        qb::kit::WaitCursor hourglass;
        Count(month);
    });
}

void TSummaryCalendarForm::setFigure(int cell, int line, const QString& text) {
    QLabel* f = Figure(cell, line);
    f->setText(text);
    paintFigure(f, line, false);
}

void TSummaryCalendarForm::unhighlight() {
    if (!m_highlighted) return;
    // Only the label is remembered, so its line is looked up again to find the colours it goes
    // back to.
    for (const Cell& c : m_cells)
        if (const qsizetype line = c.figures.indexOf(m_highlighted); line >= 0) paintFigure(m_highlighted, int(line), false);
    m_highlighted = nullptr;
}

bool TSummaryCalendarForm::eventFilter(QObject* obj, QEvent* e) {
    for (int cell = 1; cell <= int(m_cells.size()); ++cell) {
        // For anything but a label the cast gives null, which is in no figure list; such objects
        // fall through to the code after the loop.
        const qsizetype line = m_cells[cell - 1].figures.indexOf(qobject_cast<QLabel*>(obj));
        if (line < 0) continue;
        if (e->type() == QEvent::Enter) {
            // The previous figure is restored first, so two are not left white even if its Leave
            // did not arrive.
            unhighlight();
            m_highlighted = static_cast<QLabel*>(obj);
            paintFigure(m_highlighted, int(line), true);
        } else if (e->type() == QEvent::Leave) {
            unhighlight();
        } else if (e->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // A click on an empty figure opens nothing, but the press is still consumed below and
            // does not travel on to the widgets behind.
            if (!xIsBlank(static_cast<QLabel*>(obj)->text()))
                qb::kit::guarded([&] { DrillDown(cell, int(line)); });
            return true;
        }
        return TxForm::eventFilter(obj, e);
    }
    // The calendar's background gives every figure its colour back.
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) unhighlight();
    return TxForm::eventFilter(obj, e);
}
