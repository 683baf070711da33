/*
 * Builds month summaries of deliveries and orders, and the row lists behind their figures.
 * SummaryMonth lays a month out as a grid of days; CountDeliveries and CountOrders walk date tags
 * over that grid and add records to their day's cell and, for days of the month itself, to a total
 * cell. DeliveryFilter and OrderFilter express one cell as a filter text, which LoadDeliveryRows
 * and LoadOrderRows can take to read and format the matching records. Counting and filtering have
 * to use the same fields and state words, or a list no longer agrees with its figure.
 */
#include "orders/OrderSummary.h"

#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/xModule.h"
#include "core/xModuleQuery.h"
#include "orders/OrderRules.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xbase/table_orders.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace qb::orders {

using tables::DataSet;

namespace {

// Accepts only the characters 0 to 9, and a text that ends too early fails, so callers may convert
// the checked part with toInt without another test.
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
    // Each term gets its own parentheses, which lets orderSummaryAndTerms split the text again at
    // the top-level ".and." words.
    QStringList parts;
    for (const QString& t : terms)
        parts << QStringLiteral("( ") + t + QStringLiteral(" )");
    return parts.join(QStringLiteral(" .and. "));
}

// The filter terms of a date field on a cell: the day, or the month's days.
QStringList dateTerms(const SummaryMonth& month, int cell, const QString& field) {
    // The total covers the first to the last day of the month, not of the grid, just as the counts
    // add only inMonth cells to the total.
    if (cell == kMonthTotal)
        return {field + QStringLiteral(" >= ") + quoted(month.firstDay()),
                field + QStringLiteral(" <= ") + quoted(month.lastDay())};
    return {field + QStringLiteral(" = ") + quoted(month.day(cell).Date)};
}

// Walks the records whose `tag` key lies from the first to the last shown day.
void walkShownDays(DataSet& ds, const SummaryMonth& m, const QString& tag, const std::function<void()>& visit) {
    // The range is the whole grid, so days of the neighbouring months shown at its edges are
    // visited as well; the visitors keep those out of the month total.
    walkKeyRange(ds, tag, m.day(1).Date, m.day(kMonthDays).Date, visit);
}

// A field of the current record read from its bytes, each distinct value
// worked out once: a walk of a date's tag meets equal dates one after
// another, and a state field holds one of a few words.
template <typename T> class SummaryFieldMemo {
  public:
    // The data set must stay open as long as this object, which keeps a reference to its table.
    // The function has to depend on the field's text alone, since its result is reused for every
    // record with the same bytes.
    SummaryFieldMemo(DataSet& ds, const char* field, std::function<T(const QString&)> of)
        : m_table(ds.table()), m_index(ds.table().fieldIndex(field)), m_of(std::move(of)) {
        if (m_index < 0) ds.field(QLatin1String(field)); // raises the missing field
    }
    T operator()() {
        // The view points at the current record, so whatever is kept beyond this call is copied
        // into a QByteArray.
        const QByteArrayView bytes = m_table.fieldView(m_index);
        if (m_last && bytes == m_lastBytes) return *m_last;
        for (const auto& [known, value] : m_seen)
            if (bytes == known) return remember(known, value);
        const T value = m_of(cp949::decode(bytes.toByteArray()));
        // The limit keeps the linear search short when a field holds many different values. Past
        // 64 a new value is still worked out correctly, and remembered only until a different one
        // follows.
        if (m_seen.size() < 64) m_seen.append({bytes.toByteArray(), value});
        return remember(bytes.toByteArray(), value);
    }

  private:
    T remember(const QByteArray& bytes, T value) {
        m_lastBytes = bytes;
        m_last = value;
        return value;
    }
    xbase::Table& m_table;
    int m_index;
    std::function<T(const QString&)> m_of;
    QList<QPair<QByteArray, T>> m_seen;
    QByteArray m_lastBytes;
    std::optional<T> m_last;
};

QString trimmed(const DataSet& ds, const char* field) {
    return xTrimRight(ds.field(QLatin1String(field)));
}

QString orderSummaryNumber(qint64 value) {
    return QString::number(value);
}

} // namespace

// ---------------------------------------------------------------- the month

QDate calendarDay(const QString& stored) {
    // Takes "2024.05.17", with trailing blanks allowed. Other shapes return an invalid date here,
    // and an impossible day such as "2024.02.30" becomes invalid in the QDate constructor, so
    // callers need only test isValid.
    if (stored.size() < 10 || !digitsAt(stored, 0, 4) || stored[4] != u'.' || !digitsAt(stored, 5, 2) ||
        stored[7] != u'.' || !digitsAt(stored, 8, 2))
        return {};
    for (int i = 10; i < stored.size(); ++i)
        if (stored[i] != u' ') return {};
    return QDate(stored.left(4).toInt(), stored.mid(5, 2).toInt(), stored.mid(8, 2).toInt());
}

SummaryMonth::SummaryMonth(const QString& month) {
    // Only the first seven characters count, so "2024.05" and "2024.05.17" both give 2024.05.01. A
    // text that yields no valid date falls back to the current month.
    QDate first = calendarDay(xTrim(month).left(7) + QStringLiteral(".01"));
    if (!first.isValid()) {
        const QDate today = qb::Clock::today();
        first = QDate(today.year(), today.month(), 1);
    }
    m_firstDay = first;
    m_month = first.toString(QStringLiteral("yyyy.MM"));
    // Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday cell 1 and Saturday cell 7. A
    // 31-day month starting on a Wednesday (3) gets first cell 4 and last cell 34.
    m_first = first.dayOfWeek() % 7 + 1; // 1 for Sunday
    m_last = m_first + first.daysInMonth() - 1;
    // Goes back to the Sunday on or before the first: with first cell 4 that is three days
    // earlier.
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

// Returns 0 both for a text that is no date and for a day outside the grid; the counting code
// skips cell 0. Cells start at 1, so array positions are the cell less one.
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

// Visits the records in tag order between two keys. The visitor may read the current record but
// must not move the data set or change its order, because the loop steps on from wherever it
// stands.
void walkKeyRange(DataSet& ds, const QString& tag, const QString& from, const QString& to,
                  const std::function<void()>& visit) {
    ds.setOrderTag(tag);
    ds.setScope(from, to);
    // Clears the scope on every way out, also when the visitor throws, so the next walk on the
    // same data set starts unrestricted. CountDeliveries relies on this for its second walk.
    const auto unscoped = qScopeGuard([&] {
        try {
            // Nothing may escape from here: an exception leaving a scope guard's destructor ends
            // the program.
            if (ds.active()) ds.clearScope();
        } catch (...) { // the walk's own error is the one to show
        }
    });
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        visit();
}

// Widens the mask until it has a 9 for every digit, so that large values are not cut to the mask.
// The sign is not counted as a digit.
QString summaryAmount(qint64 value, const QString& mask) {
    QString m = mask;
    const qsizetype digits = orderSummaryNumber(value < 0 ? -value : value).size();
    while (m.count(QLatin1Char('9')) < digits) {
        const qsizetype group = m.indexOf(QLatin1Char(','));
        // A comma goes in once the leading group holds three digits. For 1234567 and "9,999" the
        // mask grows to "99,999", "999,999" and then "9,999,999".
        m.prepend(group == 3 ? QStringLiteral("9,") : QStringLiteral("9"));
    }
    return xFormat(orderSummaryNumber(value), m);
}

QString summaryFigure(qint64 amount, qint64 count, int countWidth) {
    // The count decides, not the amount: a cell without records stays blank, while records that
    // sum to zero still show a figure.
    if (count == 0) return {};
    const QString n = orderSummaryNumber(count);
    // Pads the count on the left so the brackets line up: 7 with width 3 ends in "(  7)". A count
    // wider than the width is shown in full.
    return summaryAmount(amount, QStringLiteral("999,999,999")) + QStringLiteral(" (") +
           QString(std::max<qsizetype>(0, countWidth - n.size()), QLatin1Char(' ')) + n + QLatin1Char(')');
}

// ---------------------------------------------------------------- deliveries

DeliveryMonthCount CountDeliveries(const QString& folder, const QString& month, DeliveryMeasure measure) {
    DeliveryMonthCount out{SummaryMonth(month)};
    const SummaryMonth& m = out.Month;
    DataSet qbd;
    OpenQBD(folder, qbd, false, false);
    const auto cellOf = [&m](const QString& stored) { return m.cellOf(stored); };
    // Each date field has its own memo because the two walks read different fields; both turn a
    // stored date into a cell.
    SummaryFieldMemo<int> sentCell(qbd, "QBD38", cellOf), plannedCell(qbd, "QBD42", cellOf);
    // Cancelled, planned, or neither (done).
    SummaryFieldMemo<int> plannedGroup(qbd, "QBD02", [](const QString& s) {
        // The -1 keeps finished deliveries out of the second walk. They are counted only through
        // their QBD38 date in the first.
        return isState(s, state::Cancelled) ? int(Cancelled) : isState(s, state::Done) ? -1 : int(Planned);
    });
    const auto add = [&](int cell, DeliveryGroup group) {
        if (cell == 0) return;
        const qint64 freight = qbd.integer(QStringLiteral("QBD34"));
        // With QBD33 at 50000, QBD34 at 3000 and QBD32 at 2, the Sales measure adds 53000 and a
        // count of 1, the other measure 3000 and a count of 2.
        const qint64 amount = measure == DeliveryMeasure::Sales ? qbd.integer(QStringLiteral("QBD33")) + freight
                                                                : freight;
        const qint64 count = measure == DeliveryMeasure::Sales ? 1 : qbd.integer(QStringLiteral("QBD32"));
        out.Cells[size_t(cell - 1)][group].add(amount, count);
        // The total has its own cell and is added to directly, so the edge days of other months
        // appear in their cells without swelling it.
        if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][group].add(amount, count);
    };
    // The two walks are independent: a record with a shown date in both fields can count once as
    // Sent and once more as Planned or Cancelled.
    walkShownDays(qbd, m, QStringLiteral("QBD38"), [&] { add(sentCell(), Sent); });
    walkShownDays(qbd, m, QStringLiteral("QBD42"), [&] {
        const int group = plannedGroup();
        if (group >= 0) add(plannedCell(), DeliveryGroup(group));
    });
    return out;
}

// Mirrors the grouping in CountDeliveries: Sent looks at QBD38 alone, the other groups at QBD42
// and the state. Planned is written as neither Cancelled nor Done, so any other state word, a
// blank one included, falls under it there too.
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
    // The position in this list is the line number used by orderLineOf, OrderFilter and the
    // count's cells, so reordering it moves every figure. It must hold at least kOrderLines words.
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
    SummaryFieldMemo<int> cellOf(qbh, "QBH03", [&m](const QString& stored) { return m.cellOf(stored); });
    SummaryFieldMemo<int> lineOf(qbh, "QBH02", orderLineOf);
    walkShownDays(qbh, m, QStringLiteral("QBH03"), [&] {
        const int cell = cellOf();
        if (cell == 0) return;
        const size_t line = size_t(lineOf());
        // An order's amount is the sum of both fields, and each order counts as one.
        const qint64 amount = qbh.integer(QStringLiteral("QBH33")) + qbh.integer(QStringLiteral("QBH34"));
        out.Cells[size_t(cell - 1)][line].add(amount, 1);
        if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][line].add(amount, 1);
    });
    return out;
}

QString OrderFilter(const SummaryMonth& month, int cell, int line) {
    // An equality on the day, or a lower and an upper bound for the month, gives
    // orderSummaryKeyRange a closed range on QBH03 to read.
    return allOf(dateTerms(month, cell, QStringLiteral("QBH03")) +
                 QStringList{QStringLiteral("QBH02 = ") + quoted(orderLineWords().value(line))});
}

// ---------------------------------------------------------------- the lists

namespace {

QString runningNumber(qsizetype n) {
    return xPadLeft(orderSummaryNumber(n), 4);
}

void addSums(SummaryList& list, const DataSet& ds, const char* bundles, const char* sales, const char* freight) {
    // Called once for each row put in a list, so the sums cover the rows shown and not the matches
    // beyond the row limit.
    list.Bundles += ds.integer(QLatin1String(bundles));
    list.Sales += ds.integer(QLatin1String(sales));
    list.Freight += ds.integer(QLatin1String(freight));
}

// True when the data set stands on the record whose key field holds `key`.
bool orderSummarySeekKey(DataSet& ds, const QString& field, const QString& key) {
    // The caller must have set the tag on `field` first. A blank key is refused, and the field is
    // compared after the seek, so a record that merely stands near the key is not taken for a
    // match.
    if (xIsBlank(key)) return false;
    return ds.seek(key) && !ds.eof() && xTrimRight(ds.field(field)) == xTrimRight(key);
}

// The terms of a filter's top-level ".and." chain, each without its outer
// parentheses; empty when the filter has a top-level ".or." (no term then
// narrows the whole).
QStringList orderSummaryAndTerms(const QString& filter) {
    QStringList terms;
    int depth = 0;
    QChar quote;
    qsizetype from = 0;
    const auto word = [&](qsizetype i, QLatin1StringView w) {
        return filter.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0;
    };
    for (qsizetype i = 0; i < filter.size(); ++i) {
        const QChar c = filter[i];
        // Inside quotes only the closing quote matters, so brackets or ".and." within a literal do
        // not split the filter. A doubled quote closes and reopens the literal, which leaves the
        // state right.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && word(i, QLatin1StringView(".or."))) {
            return {};
        } else if (depth == 0 && word(i, QLatin1StringView(".and."))) {
            terms << filter.mid(from, i - from);
            // Both steps pass over the five characters of ".and.", the fifth through the loop's
            // own increment. In "a .and. b" the word is found at 2 and the next term starts at 7.
            from = i + 5;
            i += 4;
        }
    }
    terms << filter.mid(from);
    for (QString& t : terms) {
        t = t.trimmed();
        // "( a )" loses its parentheses only when they enclose the whole term.
        while (t.startsWith(u'(') && t.endsWith(u')')) {
            int level = 0;
            bool whole = true;
            QChar in;
            // Stops before the last character: if the level is back at 0 by then, the first
            // bracket closed early. "( a ) + ( b )" is therefore left alone, while "( ( a ) )" is
            // reduced to "a" in two rounds.
            for (qsizetype i = 0; i < t.size() - 1 && whole; ++i) {
                if (!in.isNull()) {
                    if (t[i] == in) in = QChar();
                    continue;
                }
                if (t[i] == u'"' || t[i] == u'\'') in = t[i];
                if (t[i] == u'(') ++level;
                if (t[i] == u')') --level;
                if (level == 0) whole = false;
            }
            if (!whole) break;
            t = t.mid(1, t.size() - 2).trimmed();
        }
    }
    return terms;
}

// A key range of one of the table's tags that holds every record `filter`
// can let through: the bounds of its comparisons "FIELD >= lit",
// "FIELD <= lit" and "FIELD = lit" on a text field with a tag of its own
// (the field alone as key, no condition, ascending). A tag key and the
// filter's text comparison both look at as many bytes as the bound has, so
// the range is exact for such a term; the filter is still tested on every
// record in it. False when no term gives one.
bool orderSummaryKeyRange(DataSet& ds, const QString& filter, QString& tag, QString& from, QString& to) {
    // Group 3 holds a double-quoted literal, group 4 a single-quoted one in which '' stands for
    // one quote. Terms of another form, such as those with "<>", give no bound and are left to the
    // filter.
    static const QRegularExpression comparison(
        QStringLiteral(R"re(^([A-Za-z_][A-Za-z0-9_]*)\s*(>=|<=|=)\s*(?:"([^"]*)"|'((?:[^']|'')*)')$)re"));
    struct Bounds {
        QString from, to;
        bool low = false, high = false;
    };
    QList<QPair<QString, Bounds>> fields;
    for (const QString& term : orderSummaryAndTerms(filter)) {
        const QRegularExpressionMatch m = comparison.match(term);
        if (!m.hasMatch()) continue;
        const QString field = m.captured(1).toUpper();
        // Tests whether group 3 took part in the match, not whether it is empty, since "" is a
        // valid literal.
        QString text = m.capturedStart(3) >= 0 ? m.captured(3) : m.captured(4);
        if (m.capturedStart(3) < 0) text.replace(QStringLiteral("''"), QStringLiteral("'"));
        const int order = ds.orderOfTag(field);
        if (order <= 0 || !ds.hasField(field) || ds.fieldType(field) != 'C') continue;
        const xbase::TagDesc desc = ds.orders().tagDesc(order);
        // The key must be the bare field: a tag with a longer key, a condition or descending order
        // could miss records or run the wrong way for this range.
        if (desc.keyExpr.trimmed().toUpper() != field.toLatin1() || !desc.forExpr.isEmpty() || desc.descending)
            continue;
        // A literal longer than the field has more bytes than the key can hold, so it is not used
        // as a bound.
        if (cp949::encode(text).size() > ds.fieldWidth(field)) continue;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; });
        if (it == fields.end()) {
            fields.append({field, Bounds()});
            it = fields.end() - 1;
        }
        Bounds& b = it->second;
        const QString op = m.captured(2);
        // "=" sets both ends, ">=" only the lower and "<=" only the upper. The first bound for an
        // end stays; a later, tighter one would only shrink the range, and the filter still
        // applies it.
        if (op != QLatin1String("<=") && !b.low) {
            b.from = text;
            b.low = true;
        }
        if (op != QLatin1String(">=") && !b.high) {
            b.to = text;
            b.high = true;
        }
    }
    // A field bounded on both sides narrows most.
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        // True sorts before false here, so fields with both ends come first; among equals the
        // order of the filter's terms is kept.
        return (a.second.low && a.second.high) > (b.second.low && b.second.high);
    });
    for (const auto& [field, b] : fields) {
        if (b.from.isEmpty() && b.to.isEmpty()) continue; // an empty bound lets everything through
        tag = field;
        from = b.from;
        to = b.to;
        return true;
    }
    return false;
}

// The records that pass `filter`, in the order of their order number
// `keyField` (equal numbers by record number), as a walk of that field's tag
// with the filter would meet them. Where the filter bounds a tagged field
// (the summaries' dates) only that key range of its tag is read; otherwise
// one pass in record order reads the table once from front to back. Order
// numbers are digits, so their byte order is the tag's.
QList<qint64> matchesByOrderNo(DataSet& ds, const QString& keyField, const QString& filter) {
    QString tag, from, to;
    // The range only decides how many records are read, never which ones match, because the filter
    // is set in both cases.
    const bool ranged = orderSummaryKeyRange(ds, filter, tag, from, to);
    if (ranged) {
        ds.setOrderTag(tag);
        ds.setScope(from, to);
    } else {
        ds.setOrder(0);
    }
    const auto unscoped = qScopeGuard([&] {
        try {
            if (ranged && ds.active()) ds.clearScope();
        } catch (...) { // the walk's own error is the one to show
        }
    });
    ds.setQuery(filter);
    const int key = ds.table().fieldIndex(keyField.toLatin1());
    if (key < 0) ds.field(keyField); // raises the missing field
    QList<QPair<QByteArray, qint64>> found;
    // Only keys and record numbers are gathered, so sorting and the row limit need no formatted
    // rows.
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        found.append({ds.table().fieldView(key).toByteArray(), ds.recNo()});
    // Pairs compare by key bytes first and by record number second, which gives equal order
    // numbers a fixed order.
    std::sort(found.begin(), found.end());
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
    // Matches beyond the limit get neither a row nor a share in the sums.
    for (qsizetype i = 0; i < found.size() && i < kSummaryListRows; ++i) {
        qbd.go(found[i]);
        const QString orderNo = trimmed(qbd, "QBD01");
        // A delivery whose order is not found still gets its row, with the order's date and state
        // left blank.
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
        // States runs parallel to Rows, so exactly one entry must be added for each row, a blank
        // one included.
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
        // Looks up the customer for this order. The QBM01 tag set above must stay active through
        // the loop.
        const bool guest = orderSummarySeekKey(qbm, QStringLiteral("QBM01"), qbh.field(QStringLiteral("QBH05")));
        // Gives blanks when no customer was found, so that the columns keep their places and
        // nothing is read from an unrelated record.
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

// Opens the table for one call; a caller that already has it open can use the other overload. A
// blank number returns before any file is opened.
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
    // The comparison is exact and untrimmed, so `guestNo` must be aligned and padded as the field
    // holds it. The loop ends at the first record of another customer.
    for (; !qbh.eof() && qbh.field(customer) == guestNo; qbh.skip(1))
        found.append({qbh.field(QStringLiteral("QBH01")), qbh.recNo()});
    // By order number, equal numbers by record number.
    std::sort(found.begin(), found.end());
    // The newest 100 by order number, oldest first; the older ones counted.
    list.LeftOut = int(std::max<qsizetype>(0, found.size() - kGuestOrderRows));
    for (qsizetype i = list.LeftOut; i < found.size(); ++i) {
        // Goes back by record number, since sorting separated the list from the tag's order.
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
    // Returns an empty text when nothing was left out, so the caller has no notice to show.
    if (leftOut <= 0) return {};
    return QStringLiteral("최근 %1건만 표시합니다 (이전 오더 %2건 생략)").arg(kGuestOrderRows).arg(leftOut);
}

} // namespace qb::orders
