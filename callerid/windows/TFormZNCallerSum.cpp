/*
 * Counts one year's calls into a table of months and days, shows it in a grid and prints the same
 * figures on a form. Opening the window and the three year keys all lead to CountCalls, which
 * refills m_volume and then has ShowCounts draw it. PrintClick copies m_volume into a TZNPrt32, so
 * the paper repeats the counts on screen without reading the calls again. Grid and form both take
 * entry 32 of a month as its total.
 */
#include "callerid/windows/TFormZNCallerSum.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xProgressTerm.h"
#include "core/kit/xWaitCursor.h"
#include "core/report/xDBReport2.h"
#include "core/report/xPrintForm.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::callerid {

namespace {

QString volumeFigure(qint64 n, const char* mask = "999,999") {
    return xFormat(QString::number(n), QString::fromLatin1(mask));
}

} // namespace

// ---------------------------------------------------------------- the print

QString TZNPrt32::CellName(int month, int entry) {
    // Base 36 keeps a code to one character up to 35, so a name has a fixed length. Month 12 gives
    // "C" and entry 32 gives "W", so CellName(12, 32) is "CELLCW".
    const auto code = [](int n) { return QString::number(n, 36).toUpper(); };
    return QStringLiteral("CELL") + code(month) + code(entry);
}

QStringList TZNPrt32::FillPage(const QStringList& form, const QString& title) const {
    aReplaceItems items;
    // Fills all 12 x 32 names, also for days a month does not have, such as CELL2V for 31
    // February, so that their places in the form are replaced too.
    for (int m = 1; m <= 12; ++m)
        for (int j = 1; j <= 32; ++j)
            items.append({CellName(m, j), volumeFigure(Counts.Counts[m][j]), QString()});
    items.append({QStringLiteral(".HEAD"), title, QString()});
    items.append({QStringLiteral(".SUM"), xTrim(volumeFigure(Counts.Total(), "999,999,999")), QString()});
    QStringList lines;
    // value() gives an empty string past the end of the form, so a template with fewer than 75
    // lines still yields 75 lines here.
    for (int i = 1; i <= FormLines; ++i)
        lines.append(xReplaceFields(form.value(i - 1), items));
    return lines;
}

void TZNPrt32::Print(const QString& title) {
    QStringList form;
    if (!xLoadPrintForm(xPrintFormPath(QStringLiteral("ZNPRT#32")), form, 98)) return;
    // Declared before the report, which keeps its address: locals are destroyed in reverse order,
    // so the table outlives r.
    tables::DataSet table;
    OpenZNCID(xServerName(), table, false, false);
    TxDBReport2 r;
    r.Title = title;
    r.JobName = QStringLiteral("ZNPRT#32");
    r.Table = &table;
    r.RangeFree = RangeFree;
    r.Landscape = true;
    // The lambda refers to form, title and r by reference, so it may run only while this call of
    // Print lasts.
    r.OnPrint = [&] {
        QStringList lines = FillPage(form, title);
        // The form's blank lines below the figures would each break a page
        // once the page is full: the page ends with its last line of text.
        while (!lines.isEmpty() && xTrim(lines.last()).isEmpty())
            lines.removeLast();
        for (int i = 0; i < lines.size(); ++i)
            r.PrtOn->PrtText(i + 1, 1, lines[i]);
    };
    r.Execute();
}

// ---------------------------------------------------------------- the window

TFormZNCallerSum::TFormZNCallerSum(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerSum"));
    setWindowTitle(QStringLiteral(" 통화량 집계"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNCallerSum"), 100, 20);

    Grid = new kit::TxStringGrid(this);
    Grid->setObjectName(QStringLiteral("AdvStringGridSum"));
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->hide();
    Grid->setFixedColumns(1);

    ButtonPrev = newButton("ButtonPrev", QStringLiteral("이전년도"));
    ButtonNext = newButton("ButtonNext", QStringLiteral("다음년도"));
    ButtonThis = newButton("ButtonThis", QStringLiteral("금년도"));
    ButtonPrint = newButton("ButtonPrint", QStringLiteral("보 고 서[F9]"), QStringLiteral("현재 화면의 내용을 프린터로 인쇄합니다."));
    ButtonClose = newButton("ButtonClose", QStringLiteral("확인[Esc]"));
    onClick(ButtonPrev, [this] {
        --Year;
        CountCalls();
    });
    onClick(ButtonNext, [this] {
        ++Year;
        CountCalls();
    });
    onClick(ButtonThis, [this] {
        Year = qb::Clock::today().year();
        CountCalls();
    });
    onClick(ButtonPrint, [this] { PrintClick(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F9, ButtonPrint);
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* note = new QLabel(QStringLiteral("통화량 집계시 연속으로\n걸려온 전화번호는 집계에서 제외시킵니다."), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonPrev, ButtonNext, ButtonThis})
        buttons->addWidget(b);
    buttons->addWidget(note);
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(Grid, 1);
    l->addLayout(buttons);
    resize(980, 640);
    // A first value that the opener can replace before the window is shown; FormShow only steps in
    // for zero or less.
    Year = qb::Clock::today().year();
}

void TFormZNCallerSum::FormShow() {
    ButtonPrint->setEnabled(xRightPrt());
    if (Year <= 0) Year = qb::Clock::today().year();
    CountCalls();
}

void TFormZNCallerSum::CountCalls() {
    kit::WaitCursor wait;
    // Emptied before the reading starts, so no figure of the year shown before carries over.
    m_volume = TCallVolume();
    {
        // The inner block ends the life of the progress window before ShowCounts fills the grid.
        TFormProgressTerm progress(this);
        progress.show();
        progress.SetTitle(QStringLiteral("통화량 집계"));
        // The number of calls is 64-bit and the maximum an int: 3,000,000,000 calls are capped at
        // 2,147,483,647 instead of being cut to a wrong number.
        progress.SetMax(int(std::min<qint64>(YearCallCount(xServerName(), Year), INT_MAX)));
        // A stopped count shows what was counted so far.
        const QList<TVolumeCall> calls = YearCalls(xServerName(), Year, [&progress] {
            progress.Step();
            return !progress.Cancelled;
        });
        // The namespace is needed: inside this class the plain name finds the member, which takes
        // no arguments, and the call would not compile.
        qb::callerid::CountCalls(calls, m_volume);
    }
    ShowCounts();
}

void TFormZNCallerSum::ShowCounts() {
    QList<kit::TxColumn> columns;
    columns.append(kit::TxColumn(QStringLiteral("DAY"), QStringLiteral("  ") + QString::number(Year) + QStringLiteral("年"), 80, 'R'));
    for (int m = 1; m <= 12; ++m)
        columns.append(kit::TxColumn(QStringLiteral("M%1").arg(m), xIntToStrPad(m, 5) + QStringLiteral("月"), 66, 'R'));
    Grid->setColumns(columns);
    Grid->clearRows();
    // Rows 0 to 32. Row 0 is not written here, so that a day's number is also its row.
    Grid->setRowCount(33);
    for (int d = 1; d <= 31; ++d)
        Grid->setCell(d, 0, xIntToStrPad(d, 6));
    int bestMonth = 0;
    int bestDay = 0;
    int best = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const int n = m_volume.Counts[m][d];
            Grid->setCell(d, m, volumeFigure(n));
            // Each day goes back to black first; the red and blue marks are set only after the
            // loops, when the largest day is known.
            Grid->setCellColors(d, m, Qt::black, QColor());
            // Strictly greater, so the earliest of equal days wins: with 12 calls on 3 March and
            // 12 on 9 May, 3 March is marked. A year without calls leaves best at 0 and marks no
            // day.
            if (n > best) {
                best = n;
                bestMonth = m;
                bestDay = d;
            }
        }
        Grid->setCell(32, m, volumeFigure(m_volume.Counts[m][32]));
        Grid->setCellColors(32, m, Qt::red, QColor());
    }
    Grid->setCell(32, 0, QLatin1Char(' ') + volumeFigure(m_volume.Total()));
    Grid->setCellColors(32, 0, Qt::red, QColor());
    if (best > 0) Grid->setCellColors(bestDay, bestMonth, Qt::red, QColor());
    const QDate today = qb::Clock::today();
    // Set last, so blue replaces red when today is also the largest day. Other years have no blue
    // cell.
    if (Year == today.year()) Grid->setCellColors(today.day(), today.month(), Qt::blue, QColor());
}

// After a stopped count this prints the same partial figures as the grid, under the full year's
// title.
void TFormZNCallerSum::PrintClick() {
    TZNPrt32 print;
    print.Counts = m_volume;
    print.Print(QString::number(Year) + QStringLiteral("년도 통화량 집계"));
}

} // namespace qb::callerid
