#pragma once
// OrderSummary: the counting behind the delivery and order summaries and the
// lists behind their figures, without a window. A month goes in and its 41
// cells come out (40 calendar days, Sunday first, from the Sunday on or
// before the 1st, and the month's total in cell 41); a filter goes in and the
// rows and sums of a drill-down list come out. The summary windows, the
// drill-down windows, the customer's order history and the printed sheets
// only paint what these return.
//
// Dates are read as stored ("YYYY.MM.DD"). A stored date that is no calendar
// day ("2015.02.30", "2015.02.1 ") lies in no cell and in no total: the month
// runs from its first to its last real day. Each routine opens the tables it
// reads on data sets of its own and closes them before it returns; table
// failures are raised as qb::Error for the default handler.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::orders {

// ---------------------------------------------------------------- the month

inline constexpr int kMonthDays = 40;  // calendar cells 1 to 40
inline constexpr int kMonthTotal = 41; // the month's total

// A stored date as a calendar day; invalid for anything else.
QDate calendarDay(const QString& stored);

// One cell of the calendar.
struct SummaryDay {
    QDate Day;
    QString Date;    // "YYYY.MM.DD"
    QString Weekday; // "일" to "토"
    QString Lunar;   // the calendar's lunar date "YYYY.MM.DD"; "0000.00.00" outside its table
    bool InMonth = false;
};

class SummaryMonth {
  public:
    // "YYYY.MM" (or a date, of which the month is taken). A text that names
    // no month gives the current month.
    explicit SummaryMonth(const QString& month);

    const QString& month() const { return m_month; }
    // Cells of the month's first and last day (the weekday number of the 1st,
    // 1 for Sunday, and that plus the month's length less one).
    int firstCell() const { return m_first; }
    int lastCell() const { return m_last; }
    // Cell 1 to 40; cell 41 carries no date.
    const SummaryDay& day(int cell) const { return m_days[size_t(cell - 1)]; }
    bool inMonth(int cell) const { return cell >= m_first && cell <= m_last; }
    // The cell of a stored date; 0 when it is no calendar day or not shown.
    int cellOf(const QString& stored) const;
    QString firstDay() const; // "YYYY.MM.01"
    QString lastDay() const;  // "YYYY.MM.28" to "YYYY.MM.31"
    // The caption of the total: "2015년 02월 합계".
    QString totalCaption() const;

  private:
    QString m_month;
    QDate m_firstDay;
    int m_first = 1;
    int m_last = 1;
    std::array<SummaryDay, kMonthDays> m_days;
};

// Runs `visit` on each record of `ds` whose `tag` key lies from `from` to
// `to` (compared as text), in the tag's order; the data set's scope is
// cleared afterwards.
void walkKeyRange(tables::DataSet& ds, const QString& tag, const QString& from, const QString& to,
                  const std::function<void()>& visit);

// A number through a mask such as "999,999,999"; a number with more digits
// than the mask gets a wider mask: it is never cut.
QString summaryAmount(qint64 value, const QString& mask);
// A figure: the amount through "999,999,999", " (", the count right-aligned
// in `countWidth`, ")"; empty when the count is 0.
QString summaryFigure(qint64 amount, qint64 count, int countWidth = 4);

struct SummaryCell {
    qint64 Amount = 0;
    qint64 Count = 0;
    void add(qint64 amount, qint64 count) {
        Amount += amount;
        Count += count;
    }
    QString text(int countWidth = 4) const { return summaryFigure(Amount, Count, countWidth); }
};

// ---------------------------------------------------------------- deliveries

enum class DeliveryMeasure {
    Sales,  // "판매금액(건수)": sales + freight, one per delivery
    Freight // "택배비(묶음)": freight, the bundles
};
// The three figures of a day: sent (by QBD38), cancelled and planned (by QBD42).
enum DeliveryGroup { Sent = 0, Cancelled = 1, Planned = 2 };
inline constexpr int kDeliveryGroups = 3;

struct DeliveryMonthCount {
    SummaryMonth Month;
    std::array<std::array<SummaryCell, kDeliveryGroups>, kMonthTotal> Cells{};
    const SummaryCell& at(int cell, DeliveryGroup g) const { return Cells[size_t(cell - 1)][g]; }
};

// The month's deliveries, walked on the sent date and on the planned date
// from cell 1 to cell 40. A delivery planned in a cell is cancelled when its
// state is "취소", planned when it is neither "취소" nor "완료".
DeliveryMonthCount CountDeliveries(const QString& folder, const QString& month, DeliveryMeasure measure);

// The filter of the deliveries behind a figure: exactly those the figure
// counts. Cell 41 stands for the month (its first to its last day).
QString DeliveryFilter(const SummaryMonth& month, int cell, DeliveryGroup group);

// ---------------------------------------------------------------- orders

// The six lines of the order summary, A to F. Every state that is none of
// the last five counts in line A.
inline constexpr int kOrderLines = 6;
const QStringList& orderLineWords(); // "접수", "입금", "후불", "완결", "미결", "취소"
int orderLineOf(const QString& state); // 0 to 5

struct OrderMonthCount {
    SummaryMonth Month;
    std::array<std::array<SummaryCell, kOrderLines>, kMonthTotal> Cells{};
    const SummaryCell& at(int cell, int line) const { return Cells[size_t(cell - 1)][size_t(line)]; }
};

// The month's orders, one pass over the order date from cell 1 to cell 40;
// the amount of an order is goods plus freight.
OrderMonthCount CountOrders(const QString& folder, const QString& month);

// The filter of the orders behind a figure: the day (or, for cell 41, the
// month) and the line's state word. Line A asks for "접수" itself, so an
// order in a state of the shop's own is counted there but not listed.
QString OrderFilter(const SummaryMonth& month, int cell, int line);

// ---------------------------------------------------------------- the lists

inline constexpr int kSummaryListRows = 1000;
inline constexpr int kGuestOrderRows = 100;

struct SummaryList {
    QList<QStringList> Rows; // the grid's rows, from column 0 ("순번")
    QStringList States;      // per row, the order state its colour comes from
    qint64 Bundles = 0;
    qint64 Sales = 0;
    qint64 Freight = 0;
    int LeftOut = 0; // the history: the customer's older orders not listed
};

// The deliveries that pass the filter in order-number order, at most 1,000,
// in the 20 columns of the delivery list, with their order's date, time and
// state; the sums of bundles, sales and freight over the rows listed.
SummaryList LoadDeliveryRows(const QString& folder, const QString& filter);
// The orders that pass the filter in order-number order, at most 1,000, in
// the 17 columns of the order list, with their customer's name, address and
// telephones (empty when the customer is missing); the sums as above.
SummaryList LoadOrderRows(const QString& folder, const QString& filter);
// The orders of a customer (the number as stored, ten characters): the newest
// 100 by order number, oldest first, in the 10 columns of the history, and
// in LeftOut how many older ones are not listed. A blank number lists nothing.
SummaryList LoadGuestOrderRows(const QString& folder, const QString& guestNo);
// The same on the orders' data set, open and shared; its order and position
// change.
SummaryList LoadGuestOrderRows(tables::DataSet& qbh, const QString& guestNo);
// The note under a history that left orders out; empty when none was.
QString leftOutText(int leftOut);

} // namespace qb::orders
