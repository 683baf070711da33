#include "orders/OrderSummary.h"

#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/xModule.h"
#include "core/xModuleQuery.h"
#include "orders/OrderRules.h"
#include "platform/seams/clock.h"

#include <QScopeGuard>

#include <algorithm>

namespace qb::orders {

using tables::DataSet;

namespace {

bool digitsAt(const QString& s, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return false;
    return true;
}

QString quoted(const QString& text) {
    return xQuoted(text);
}

// "( a ) .and. ( b ) ..."
QString allOf(const QStringList& terms) {
    QStringList parts;
    for (const QString& t : terms)
        parts << QStringLiteral("( ") + t + QStringLiteral(" )");
    return parts.join(QStringLiteral(" .and. "));
}

// The filter terms of a date field on a cell: the day, or the month's days.
QStringList dateTerms(const SummaryMonth& month, int cell, const QString& field) {
    if (cell == kMonthTotal)
        return {field + QStringLiteral(" >= ") + quoted(month.firstDay()),
                field + QStringLiteral(" <= ") + quoted(month.lastDay())};
    return {field + QStringLiteral(" = ") + quoted(month.day(cell).Date)};
}

// Walks the records whose `tag` key lies from the first to the last shown day.
void walkShownDays(DataSet& ds, const SummaryMonth& m, const QString& tag, const std::function<void()>& visit) {
    walkKeyRange(ds, tag, m.day(1).Date, m.day(kMonthDays).Date, visit);
}

QString trimmed(const DataSet& ds, const char* field) {
    return xTrimRight(ds.field(QLatin1String(field)));
}

QString orderSummaryNumber(qint64 value) {
    return QString::number(value);
}

} // namespace

// ---------------------------------------------------------------- the month

QDate calendarDay(const QString& stored) {
    if (stored.size() < 10 || !digitsAt(stored, 0, 4) || stored[4] != u'.' || !digitsAt(stored, 5, 2) ||
        stored[7] != u'.' || !digitsAt(stored, 8, 2))
        return {};
    for (int i = 10; i < stored.size(); ++i)
        if (stored[i] != u' ') return {};
    return QDate(stored.left(4).toInt(), stored.mid(5, 2).toInt(), stored.mid(8, 2).toInt());
}

SummaryMonth::SummaryMonth(const QString& month) {
    QDate first = calendarDay(xTrim(month).left(7) + QStringLiteral(".01"));
    if (!first.isValid()) {
        const QDate today = qb::Clock::today();
        first = QDate(today.year(), today.month(), 1);
    }
    m_firstDay = first;
    m_month = first.toString(QStringLiteral("yyyy.MM"));
    m_first = first.dayOfWeek() % 7 + 1; // 1 for Sunday
    m_last = m_first + first.daysInMonth() - 1;
    const QDate cell1 = first.addDays(1 - m_first);
    for (int cell = 1; cell <= kMonthDays; ++cell) {
        SummaryDay& d = m_days[size_t(cell - 1)];
        d.Day = cell1.addDays(cell - 1);
        d.Date = xDateStr(d.Day);
        d.Weekday = xWeekday(d.Day);
        bool leap = false;
        d.Lunar = xCalendarPick(d.Date, leap, QStringLiteral("N"));
        d.InMonth = inMonth(cell);
    }
}

int SummaryMonth::cellOf(const QString& stored) const {
    const QDate d = calendarDay(stored);
    if (!d.isValid()) return 0;
    const qint64 cell = m_days[0].Day.daysTo(d) + 1;
    return cell >= 1 && cell <= kMonthDays ? int(cell) : 0;
}

QString SummaryMonth::firstDay() const {
    return xDateStr(m_firstDay);
}

QString SummaryMonth::lastDay() const {
    return xDateStr(m_firstDay.addDays(m_firstDay.daysInMonth() - 1));
}

QString SummaryMonth::totalCaption() const {
    return m_month.left(4) + QStringLiteral("년 ") + m_month.mid(5, 2) + QStringLiteral("월 합계");
}

void walkKeyRange(DataSet& ds, const QString& tag, const QString& from, const QString& to,
                  const std::function<void()>& visit) {
    ds.setOrderTag(tag);
    ds.setScope(from, to);
    const auto unscoped = qScopeGuard([&] {
        try {
            if (ds.active()) ds.clearScope();
        } catch (...) { // the walk's own error is the one to show
        }
    });
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        visit();
}

QString summaryAmount(qint64 value, const QString& mask) {
    QString m = mask;
    const qsizetype digits = orderSummaryNumber(value < 0 ? -value : value).size();
    while (m.count(QLatin1Char('9')) < digits) {
        const qsizetype group = m.indexOf(QLatin1Char(','));
        m.prepend(group == 3 ? QStringLiteral("9,") : QStringLiteral("9"));
    }
    return xFormat(orderSummaryNumber(value), m);
}

QString summaryFigure(qint64 amount, qint64 count, int countWidth) {
    if (count == 0) return {};
    const QString n = orderSummaryNumber(count);
    return summaryAmount(amount, QStringLiteral("999,999,999")) + QStringLiteral(" (") +
           QString(std::max<qsizetype>(0, countWidth - n.size()), QLatin1Char(' ')) + n + QLatin1Char(')');
}

// ---------------------------------------------------------------- deliveries

DeliveryMonthCount CountDeliveries(const QString& folder, const QString& month, DeliveryMeasure measure) {
    DeliveryMonthCount out{SummaryMonth(month)};
    const SummaryMonth& m = out.Month;
    DataSet qbd;
    OpenQBD(folder, qbd, false, false);
    const auto add = [&](const char* dateField, DeliveryGroup group) {
        const int cell = m.cellOf(qbd.field(QLatin1String(dateField)));
        if (cell == 0) return;
        const qint64 freight = qbd.integer(QStringLiteral("QBD34"));
        const qint64 amount = measure == DeliveryMeasure::Sales ? qbd.integer(QStringLiteral("QBD33")) + freight
                                                                : freight;
        const qint64 count = measure == DeliveryMeasure::Sales ? 1 : qbd.integer(QStringLiteral("QBD32"));
        out.Cells[size_t(cell - 1)][group].add(amount, count);
        if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][group].add(amount, count);
    };
    walkShownDays(qbd, m, QStringLiteral("QBD38"), [&] { add("QBD38", Sent); });
    walkShownDays(qbd, m, QStringLiteral("QBD42"), [&] {
        const QString s = qbd.field(QStringLiteral("QBD02"));
        if (isState(s, state::Cancelled))
            add("QBD42", Cancelled);
        else if (!isState(s, state::Done))
            add("QBD42", Planned);
    });
    return out;
}

QString DeliveryFilter(const SummaryMonth& month, int cell, DeliveryGroup group) {
    if (group == Sent) return allOf(dateTerms(month, cell, QStringLiteral("QBD38")));
    QStringList terms = dateTerms(month, cell, QStringLiteral("QBD42"));
    if (group == Cancelled) {
        terms << QStringLiteral("QBD02 = ") + quoted(state::Cancelled);
    } else {
        terms << QStringLiteral("QBD02 <> ") + quoted(state::Cancelled);
        terms << QStringLiteral("QBD02 <> ") + quoted(state::Done);
    }
    return allOf(terms);
}

// ---------------------------------------------------------------- orders

const QStringList& orderLineWords() {
    static const QStringList words = {state::Received, state::Paid,   state::PayLater,
                                      state::Settled,  state::Unpaid, state::Cancelled};
    return words;
}

int orderLineOf(const QString& state) {
    const QString s = xTrim(state);
    for (int line = 1; line < kOrderLines; ++line)
        if (orderLineWords()[line] == s) return line;
    return 0;
}

OrderMonthCount CountOrders(const QString& folder, const QString& month) {
    OrderMonthCount out{SummaryMonth(month)};
    const SummaryMonth& m = out.Month;
    DataSet qbh;
    OpenQBH(folder, qbh, false, false);
    walkShownDays(qbh, m, QStringLiteral("QBH03"), [&] {
        const int cell = m.cellOf(qbh.field(QStringLiteral("QBH03")));
        if (cell == 0) return;
        const size_t line = size_t(orderLineOf(qbh.field(QStringLiteral("QBH02"))));
        const qint64 amount = qbh.integer(QStringLiteral("QBH33")) + qbh.integer(QStringLiteral("QBH34"));
        out.Cells[size_t(cell - 1)][line].add(amount, 1);
        if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][line].add(amount, 1);
    });
    return out;
}

QString OrderFilter(const SummaryMonth& month, int cell, int line) {
    return allOf(dateTerms(month, cell, QStringLiteral("QBH03")) +
                 QStringList{QStringLiteral("QBH02 = ") + quoted(orderLineWords().value(line))});
}

// ---------------------------------------------------------------- the lists

namespace {

QString runningNumber(qsizetype n) {
    return xPadLeft(orderSummaryNumber(n), 4);
}

void addSums(SummaryList& list, const DataSet& ds, const char* bundles, const char* sales, const char* freight) {
    list.Bundles += ds.integer(QLatin1String(bundles));
    list.Sales += ds.integer(QLatin1String(sales));
    list.Freight += ds.integer(QLatin1String(freight));
}

// True when the data set stands on the record whose key field holds `key`.
bool orderSummarySeekKey(DataSet& ds, const QString& field, const QString& key) {
    if (xIsBlank(key)) return false;
    return ds.seek(key) && !ds.eof() && xTrimRight(ds.field(field)) == xTrimRight(key);
}

// The records that pass `filter`, in the order of their order number
// `keyField` (equal numbers by record number), as a walk of that field's tag
// with the filter would meet them. They are found in one pass in record order,
// which reads the table once from front to back; order numbers are digits, so
// their text order is the tag's.
QList<qint64> matchesByOrderNo(DataSet& ds, const QString& keyField, const QString& filter) {
    ds.setOrder(0);
    ds.setQuery(filter);
    QList<QPair<QString, qint64>> found;
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        found.append({ds.field(keyField), ds.recNo()});
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<qint64> out;
    out.reserve(found.size());
    for (const auto& f : found)
        out << f.second;
    return out;
}

} // namespace

SummaryList LoadDeliveryRows(const QString& folder, const QString& filter) {
    SummaryList list;
    DataSet qbd, qbh;
    OpenQBD(folder, qbd, false, false);
    OpenQBH(folder, qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH01"));
    const QList<qint64> found = matchesByOrderNo(qbd, QStringLiteral("QBD01"), filter);
    for (qsizetype i = 0; i < found.size() && i < kSummaryListRows; ++i) {
        qbd.go(found[i]);
        const QString orderNo = trimmed(qbd, "QBD01");
        const bool order = orderSummarySeekKey(qbh, QStringLiteral("QBH01"), orderNo);
        QStringList row;
        row << runningNumber(list.Rows.size() + 1) << trimmed(qbd, "QBD37") << trimmed(qbd, "QBD38")
            << (order ? trimmed(qbh, "QBH03") + QLatin1Char(' ') + trimmed(qbh, "QBH04") : QString())
            << (order ? trimmed(qbh, "QBH02") : QString()) << trimmed(qbd, "QBD31")
            << xPadLeft(orderSummaryNumber(qbd.integer(QStringLiteral("QBD32"))), 3)
            << summaryAmount(qbd.integer(QStringLiteral("QBD33")), QStringLiteral("999,999,999"))
            << qbd.field(QStringLiteral("QBD35")) +
                   summaryAmount(qbd.integer(QStringLiteral("QBD34")), QStringLiteral("999,999"))
            << trimmed(qbd, "QBD03") << xTrim(qbd.field(QStringLiteral("QBD22")))
            << xTrim(qbd.field(QStringLiteral("QBD23"))) << trimmed(qbd, "QBD24") << trimmed(qbd, "QBD25")
            << trimmed(qbd, "QBD41") << trimmed(qbd, "QBD05") << trimmed(qbd, "QBD42") << trimmed(qbd, "QBD36")
            << orderNo << orderSummaryNumber(qbd.recNo());
        list.Rows << row;
        list.States << (order ? trimmed(qbh, "QBH02") : QString());
        addSums(list, qbd, "QBD32", "QBD33", "QBD34");
    }
    return list;
}

SummaryList LoadOrderRows(const QString& folder, const QString& filter) {
    SummaryList list;
    DataSet qbm, qbh;
    OpenQBM(folder, qbm, false, false);
    OpenQBH(folder, qbh, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    const QList<qint64> found = matchesByOrderNo(qbh, QStringLiteral("QBH01"), filter);
    for (qsizetype i = 0; i < found.size() && i < kSummaryListRows; ++i) {
        qbh.go(found[i]);
        const bool guest = orderSummarySeekKey(qbm, QStringLiteral("QBM01"), qbh.field(QStringLiteral("QBH05")));
        const auto g = [&](const char* field) { return guest ? trimmed(qbm, field) : QString(); };
        QStringList row;
        row << runningNumber(list.Rows.size() + 1) << trimmed(qbh, "QBH02") << trimmed(qbh, "QBH06") << g("QBM03")
            << trimmed(qbh, "QBH31")
            << summaryAmount(qbh.integer(QStringLiteral("QBH33")), QStringLiteral("999,999,999"))
            << (guest ? xTrim(qbm.field(QStringLiteral("QBM22"))) + QLatin1Char(' ') +
                            xTrim(qbm.field(QStringLiteral("QBM23")))
                      : QString())
            << g("QBM24") << g("QBM25") << trimmed(qbh, "QBH41") << trimmed(qbh, "QBH43")
            << trimmed(qbh, "QBH03") + QLatin1Char(' ') + trimmed(qbh, "QBH04") << trimmed(qbh, "QBH01")
            << qbh.field(QStringLiteral("QBH05")) << g("QBM26")
            << xPadLeft(orderSummaryNumber(qbh.integer(QStringLiteral("QBH32"))), 3)
            << summaryAmount(qbh.integer(QStringLiteral("QBH34")), QStringLiteral("9,999,999"));
        list.Rows << row;
        list.States << trimmed(qbh, "QBH02");
        addSums(list, qbh, "QBH32", "QBH33", "QBH34");
    }
    return list;
}

SummaryList LoadGuestOrderRows(const QString& folder, const QString& guestNo) {
    if (xIsBlank(guestNo)) return {};
    DataSet qbh;
    OpenQBH(folder, qbh, false, false);
    return LoadGuestOrderRows(qbh, guestNo);
}

SummaryList LoadGuestOrderRows(DataSet& qbh, const QString& guestNo) {
    SummaryList list;
    if (xIsBlank(guestNo)) return list;
    // The customer's orders lie together in the tag on the customer number
    // (its key goes on with the order date): only they are read.
    const QString customer = QStringLiteral("QBH05");
    qbh.setOrderTag(customer);
    QList<QPair<QString, qint64>> found;
    qbh.seek(guestNo);
    for (; !qbh.eof() && qbh.field(customer) == guestNo; qbh.skip(1))
        found.append({qbh.field(QStringLiteral("QBH01")), qbh.recNo()});
    // By order number, equal numbers by record number.
    std::sort(found.begin(), found.end());
    // The newest 100 by order number, oldest first; the older ones counted.
    list.LeftOut = int(std::max<qsizetype>(0, found.size() - kGuestOrderRows));
    for (qsizetype i = list.LeftOut; i < found.size(); ++i) {
        qbh.go(found[i].second);
        QStringList row;
        row << runningNumber(list.Rows.size() + 1) << trimmed(qbh, "QBH01") << trimmed(qbh, "QBH02")
            << trimmed(qbh, "QBH03") + QLatin1Char(' ') + trimmed(qbh, "QBH04") << trimmed(qbh, "QBH31")
            << xPadLeft(orderSummaryNumber(qbh.integer(QStringLiteral("QBH32"))), 3)
            << summaryAmount(qbh.integer(QStringLiteral("QBH33")), QStringLiteral("999,999,999"))
            << summaryAmount(qbh.integer(QStringLiteral("QBH34")), QStringLiteral("9,999,999"))
            << trimmed(qbh, "QBH41") << trimmed(qbh, "QBH43");
        list.Rows << row;
        list.States << trimmed(qbh, "QBH02");
        addSums(list, qbh, "QBH32", "QBH33", "QBH34");
    }
    return list;
}

QString leftOutText(int leftOut) {
    if (leftOut <= 0) return {};
    return QStringLiteral("최근 %1건만 표시합니다 (이전 오더 %2건 생략)").arg(kGuestOrderRows).arg(leftOut);
}

} // namespace qb::orders
