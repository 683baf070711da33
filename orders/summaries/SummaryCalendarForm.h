#pragma once
// TSummaryCalendarForm: what the delivery and the order summary share. A
// month is shown as a calendar of six weeks of seven days, Sunday first: 40
// day cells, each with its date "MM.DD (요)" (StaticTextS<nn>), its lunar
// date (StaticTextL<nn>) and a figure per line (StaticText<letter><nn>), and
// in the places of cells 41 and 42 the month's total: its caption
// (StaticTextS41), a legend and a figure per line. Below it the month
// buttons; each change of month counts again.
//
// A figure under the mouse turns white until the mouse leaves it; a click on
// a figure that is not empty asks the window for the list behind it.
//
// The window counts through OrderSummary.h and only paints: Recount clears
// every figure first and restores the cursor however the count ends; a table
// that cannot be read leaves the figures empty with the engine's message.

#include "core/kit/TxForm.h"
#include "core/kit/WindowRegistry.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

namespace qb::orders {
class SummaryMonth;
}

class TSummaryCalendarForm : public qb::kit::TxForm {
    Q_OBJECT
  public:
    ~TSummaryCalendarForm() override;

    // The month shown, "YYYY.MM".
    const QString& Month() const { return m_month; }
    // Shows another month ("YYYY.MM", or a date of it) and counts it.
    void SetMonth(const QString& month);
    // Counts the shown month again.
    void Recount();

    QLabel* DateLabel(int cell) const { return m_cells[cell - 1].date; }
    QLabel* LunarLabel(int cell) const { return m_cells[cell - 1].lunar; }
    // The figure of a cell (1 to 41) on a line (0 to lines - 1).
    QLabel* Figure(int cell, int line) const { return m_cells[cell - 1].figures[line]; }
    // The legend of a line in the total.
    QLabel* Legend(int line) const { return m_legends[line]; }
    int lineCount() const { return int(m_letters.size()); }

    QWidget* Calendar = nullptr;
    QPushButton* ButtonPrev = nullptr;     // " 이전◁"
    QPushButton* ButtonNext = nullptr;     // " 다음▷"
    QPushButton* ButtonThis = nullptr;     // " 금월□"
    QPushButton* ButtonCalendar = nullptr; // " 달력▦"
    QPushButton* ButtonRecount = nullptr;  // "   다시집계"
    QPushButton* ButtonPrint = nullptr;    // "  인쇄"
    QPushButton* ButtonClose = nullptr;    // " 닫기[Esc]"

  protected:
    // `letters` name the figure lines; `spacer`, when given, names an empty
    // line above them in the day cells.
    TSummaryCalendarForm(QWidget* parent, const QString& positionKey, const QStringList& letters,
                         const QStringList& legends, const QString& spacer = QString());

    // Counts `month` and shows its figures with setFigure (the figures are
    // empty when it is called).
    virtual void Count(const qb::orders::SummaryMonth& month) = 0;
    // The list behind a figure that is not empty.
    virtual void DrillDown(int cell, int line) = 0;
    virtual void PrintMonth() = 0;

    // The list window of the run registered as `name` (made when the run has
    // none), shown in front under `title`.
    template <class List> List* showList(const QString& name, const QString& title) {
        auto* list = qb::kit::WindowRegistry::instance().find<List>(name);
        if (!list) {
            list = new List(this);
            qb::kit::WindowRegistry::instance().add(list);
        }
        list->Title = title;
        list->show();
        list->raise();
        list->activateWindow();
        return list;
    }

    void setFigure(int cell, int line, const QString& text);
    // The colours of a line's figures (the window's background by default).
    void setLineColors(int line, const QColor& font, const QColor& background);
    // The bottom row beside the month buttons (the measure of the delivery
    // summary). The window fixes its size once its layout is complete.
    void addToButtonRow(QWidget* w);

    void FormShow() override;

  private:
    struct Cell {
        QFrame* frame = nullptr;
        QLabel* date = nullptr;
        QLabel* lunar = nullptr;
        QList<QLabel*> figures;
    };
    QFrame* makeDayCell(int cell, const QString& spacer);
    QFrame* makeTotal();
    void paintDays(const qb::orders::SummaryMonth& month);
    void paintFigure(QLabel* label, int line, bool highlighted);
    void unhighlight();
    bool eventFilter(QObject* obj, QEvent* e) override;

    QStringList m_letters;
    QStringList m_legendTexts;
    QList<Cell> m_cells;
    QList<QLabel*> m_legends;
    QList<QPair<QColor, QColor>> m_lineColors;
    QLabel* m_highlighted = nullptr;
    QString m_month;
    class QHBoxLayout* m_buttonRow = nullptr;
    int m_added = 0;
};
