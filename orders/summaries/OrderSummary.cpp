#include "orders/summaries/OrderSummary.h"

#include "core/kit/xCalendar.h"
#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/kit/error.h"
#include "core/module/xModuleQuery.h"
#include "orders/desk/OrderRules.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/table_orders.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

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

// A field's place in the records of a data set's table, found once by name.
struct SummaryField {
    const char* name = nullptr;
    int offset = 0;
    int length = 0;
    bool phone = false; // read as shown: a bare mask is blank
};

SummaryField summaryField(DataSet& ds, const char* name) {
    const int i = ds.table().fieldIndex(name);
    if (i < 0) ds.field(QLatin1String(name)); // raises the missing field
    const xbase::FieldDesc& f = ds.table().schema().fields[i];
    return {name, f.offset, f.length, ds.isPhoneField(QLatin1String(name))};
}

// A field of a record handed over as its bytes, read as the data set's
// field() and integer() read it.
QByteArrayView summaryBytes(QByteArrayView rec, const SummaryField& f) {
    return rec.sliced(f.offset, f.length);
}
QString summaryText(QByteArrayView rec, const SummaryField& f) {
    return cp949::decode(summaryBytes(rec, f));
}
// The bytes of a field without the blanks after them.
QByteArrayView summaryTrimmedBytes(QByteArrayView rec, const SummaryField& f) {
    // Blanks and control bytes are single bytes in CP949: cut before decoding.
    QByteArrayView b = summaryBytes(rec, f);
    while (!b.isEmpty() && quint8(b.back()) <= 32)
        b.chop(1);
    return b;
}
QString summaryTrimmed(QByteArrayView rec, const SummaryField& f) {
    const QByteArrayView b = summaryTrimmedBytes(rec, f);
    return f.phone ? xPhoneValue(cp949::decode(b)) : cp949::decode(b);
}
// The field as xTrim() shows its text: without the blanks on either side.
QString summaryTrimmedBoth(QByteArrayView rec, const SummaryField& f) {
    QByteArrayView b = summaryTrimmedBytes(rec, f);
    while (!b.isEmpty() && quint8(b.front()) <= 32)
        b = b.sliced(1);
    return cp949::decode(b);
}
qint64 summaryInteger(QByteArrayView rec, const SummaryField& f) {
    const std::optional<std::int64_t> n = xbase::codec::parseInteger(summaryBytes(rec, f));
    if (!n) throw Error(QStringLiteral("Field %1 holds a number beyond 64 bits").arg(QLatin1String(f.name)));
    return *n;
}

// The records the data set's order, scope and query let through, each as
// its bytes on file now, in record number order (TableOrders::forEachInScope).
void summaryForEachInScope(DataSet& ds, const std::function<void(qint64 recNo, QByteArrayView rec)>& visit) {
    const xbase::Status s = ds.orders().forEachInScope([&](std::uint32_t recno, QByteArrayView rec) {
        visit(qint64(recno), rec);
        return true;
    });
    if (!s) tables::raiseEngineError(s, ds.path());
}

// The records of `ds` whose `tag` key lies from `from` to `to` (compared as
// text), as bytes in record number order; the scope is cleared afterwards.
void summaryKeyRange(DataSet& ds, const QString& tag, const QString& from, const QString& to,
                  const std::function<void(qint64 recNo, QByteArrayView rec)>& visit) {
    ds.setOrderTag(tag);
    ds.setScope(from, to);
    const auto unscoped = qScopeGuard([&] {
        try {
            if (ds.active()) ds.clearScope();
        } catch (...) { // the pass's own error is the one to show
        }
    });
    summaryForEachInScope(ds, visit);
}

// The records whose `tag` key lies from the first to the last shown day.
void summaryShownDays(DataSet& ds, const SummaryMonth& m, const QString& tag,
                   const std::function<void(QByteArrayView rec)>& visit) {
    summaryKeyRange(ds, tag, m.day(1).Date, m.day(kMonthDays).Date, [&](qint64, QByteArrayView rec) { visit(rec); });
}

// A field worked out from its bytes, each distinct value once: the records
// of a date's key range come in date order nearly, and a state field holds
// one of a few words.
template <typename T> class SummaryFieldMemo {
  public:
    SummaryFieldMemo(DataSet& ds, const char* field, std::function<T(const QString&)> of)
        : m_field(summaryField(ds, field)), m_of(std::move(of)) {}
    T operator()(QByteArrayView rec) {
        const QByteArrayView bytes = summaryBytes(rec, m_field);
        if (m_last && bytes == m_lastBytes) return *m_last;
        for (const auto& [known, value] : m_seen)
            if (bytes == known) return remember(known, value);
        const T value = m_of(cp949::decode(bytes));
        if (m_seen.size() < 64) m_seen.append({bytes.toByteArray(), value});
        return remember(bytes.toByteArray(), value);
    }

  private:
    T remember(const QByteArray& bytes, T value) {
        m_lastBytes = bytes;
        m_last = value;
        return value;
    }
    SummaryField m_field;
    std::function<T(const QString&)> m_of;
    QList<QPair<QByteArray, T>> m_seen;
    QByteArray m_lastBytes;
    std::optional<T> m_last;
};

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

// A mask of nines in groups of three ("9,999,999", "999,999,999").
static bool summaryGroupedMask(const QString& mask) {
    const qsizetype n = mask.size();
    if (n < 5) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (mask[i] != ((n - i) % 4 == 0 ? u',' : u'9')) return false;
    return true;
}

QString summaryAmount(qint64 value, const QString& mask) {
    if (summaryGroupedMask(mask)) {
        // The digits grouped by three under the mask's width, as the mask
        // shows them; a wider number is shown whole.
        char16_t out[32];
        int at = 32;
        quint64 v = value < 0 ? 0 - quint64(value) : quint64(value);
        for (int digits = 0; digits == 0 || v > 0; ++digits, v /= 10) {
            if (digits > 0 && digits % 3 == 0) out[--at] = u',';
            out[--at] = char16_t(u'0' + v % 10);
        }
        if (value < 0) out[--at] = u'-';
        const qsizetype width = 32 - at;
        QString text(std::max(width, mask.size()), u' ');
        std::copy(out + at, out + 32, text.data() + (text.size() - width));
        return text;
    }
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
    const auto cellOf = [&m](const QString& stored) { return m.cellOf(stored); };
    SummaryFieldMemo<int> sentCell(qbd, "QBD38", cellOf), plannedCell(qbd, "QBD42", cellOf);
    // Cancelled, planned, or neither (done).
    SummaryFieldMemo<int> plannedGroup(qbd, "QBD02", [](const QString& s) {
        return isState(s, state::Cancelled) ? int(Cancelled) : isState(s, state::Done) ? -1 : int(Planned);
    });
    const SummaryField bundles = summaryField(qbd, "QBD32"), sales = summaryField(qbd, "QBD33"),
                       freight = summaryField(qbd, "QBD34");
    const auto add = [&](QByteArrayView rec, int cell, DeliveryGroup group) {
        if (cell == 0) return;
        const qint64 f = summaryInteger(rec, freight);
        const qint64 amount = measure == DeliveryMeasure::Sales ? summaryInteger(rec, sales) + f : f;
        const qint64 count = measure == DeliveryMeasure::Sales ? 1 : summaryInteger(rec, bundles);
        out.Cells[size_t(cell - 1)][group].add(amount, count);
        if (m.inMonth(cell)) out.Cells[kMonthTotal - 1][group].add(amount, count);
    };
    summaryShownDays(qbd, m, QStringLiteral("QBD38"), [&](QByteArrayView rec) { add(rec, sentCell(rec), Sent); });
    summaryShownDays(qbd, m, QStringLiteral("QBD42"), [&](QByteArrayView rec) {
        const int group = plannedGroup(rec);
        if (group >= 0) add(rec, plannedCell(rec), DeliveryGroup(group));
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
    SummaryFieldMemo<int> cellOf(qbh, "QBH03", [&m](const QString& stored) { return m.cellOf(stored); });
    SummaryFieldMemo<int> lineOf(qbh, "QBH02", orderLineOf);
    const SummaryField sales = summaryField(qbh, "QBH33"), freight = summaryField(qbh, "QBH34");
    summaryShownDays(qbh, m, QStringLiteral("QBH03"), [&](QByteArrayView rec) {
        const int cell = cellOf(rec);
        if (cell == 0) return;
        const size_t line = size_t(lineOf(rec));
        const qint64 amount = summaryInteger(rec, sales) + summaryInteger(rec, freight);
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

// A number right-aligned in `width` places as xPadLeft() shows its digits
// (their first `width` where there are more), made at once.
QString summaryPadded(qint64 value, int width) {
    if (width <= 0) return {};
    char16_t digits[24];
    int at = 24;
    quint64 v = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[--at] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (value < 0) digits[--at] = u'-';
    QString out(width, u' ');
    const int shown = std::min(24 - at, width);
    std::copy(digits + at, digits + at + shown, out.data() + (width - shown));
    return out;
}

QString runningNumber(qsizetype n) {
    return summaryPadded(n, 4);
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
        QString text = m.capturedStart(3) >= 0 ? m.captured(3) : m.captured(4);
        if (m.capturedStart(3) < 0) text.replace(QStringLiteral("''"), QStringLiteral("'"));
        const int order = ds.orderOfTag(field);
        if (order <= 0 || !ds.hasField(field) || ds.fieldType(field) != 'C') continue;
        const xbase::TagDesc desc = ds.orders().tagDesc(order);
        if (desc.keyExpr.trimmed().toUpper() != field.toLatin1() || !desc.forExpr.isEmpty() || desc.descending)
            continue;
        if (cp949::encode(text).size() > ds.fieldWidth(field)) continue;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; });
        if (it == fields.end()) {
            fields.append({field, Bounds()});
            it = fields.end() - 1;
        }
        Bounds& b = it->second;
        const QString op = m.captured(2);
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

// Records read in one pass, put in the order of one of their fields (equal
// values by record number), of which the first `limit` (or, `last`, the
// last) are kept with their bytes: a record that would not be shown is not
// copied.
class SummaryMatches {
    struct Match {
        qint64 recNo;
        qsizetype at, size;
    };
    QByteArrayView record(const Match& m) const { return QByteArrayView(m_bytes).sliced(m.at, m.size); }
    // The order numbers are digits, so their byte order is their tag's.
    bool inOrder(QByteArrayView a, qint64 aNo, QByteArrayView b, qint64 bNo) const {
        const int c = summaryBytes(a, m_key).compare(summaryBytes(b, m_key));
        return c != 0 ? c < 0 : aNo < bNo;
    }
    // Whether record a is kept before record b.
    bool precedes(QByteArrayView a, qint64 aNo, QByteArrayView b, qint64 bNo) const {
        return m_last ? inOrder(b, bNo, a, aNo) : inOrder(a, aNo, b, bNo);
    }
    auto keptBefore() const {
        return [this](const Match& a, const Match& b) { return precedes(record(a), a.recNo, record(b), b.recNo); };
    }

  public:
    SummaryMatches(DataSet& ds, const char* keyField, qsizetype limit, bool last = false)
        : m_key(summaryField(ds, keyField)), m_limit(limit), m_last(last) {}

    void add(qint64 recNo, QByteArrayView rec) {
        ++m_total;
        if (m_limit <= 0) return;
        if (qsizetype(m_kept.size()) < m_limit) {
            if (m_bytes.isEmpty()) m_bytes.reserve(m_limit * rec.size());
            m_kept.push_back({recNo, m_bytes.size(), rec.size()});
            m_bytes.append(rec);
            std::push_heap(m_kept.begin(), m_kept.end(), keptBefore());
            return;
        }
        // The heap's top is the kept record that would go first.
        const Match& top = m_kept.front();
        if (rec.size() != top.size || !precedes(rec, recNo, record(top), top.recNo)) return;
        std::pop_heap(m_kept.begin(), m_kept.end(), keptBefore());
        Match& slot = m_kept.back();
        std::memcpy(m_bytes.data() + slot.at, rec.data(), size_t(rec.size()));
        slot.recNo = recNo;
        std::push_heap(m_kept.begin(), m_kept.end(), keptBefore());
    }
    // The kept records in order.
    void sort() {
        std::sort(m_kept.begin(), m_kept.end(), [this](const Match& a, const Match& b) {
            return inOrder(record(a), a.recNo, record(b), b.recNo);
        });
    }
    qsizetype size() const { return qsizetype(m_kept.size()); }
    qsizetype total() const { return m_total; }
    qint64 recNo(qsizetype i) const { return m_kept[size_t(i)].recNo; }
    QByteArrayView record(qsizetype i) const { return record(m_kept[size_t(i)]); }

  private:
    SummaryField m_key;
    qsizetype m_limit;
    bool m_last;
    qsizetype m_total = 0;
    QByteArray m_bytes;
    std::vector<Match> m_kept;
};

// The records that pass `filter`, in the order of their order number
// `keyField` (equal numbers by record number), as a walk of that field's tag
// with the filter would meet them. Where the filter bounds a tagged field
// (the summaries' dates) only that key range of its tag is read; otherwise
// one pass in record order reads the table once from front to back.
SummaryMatches matchesByOrderNo(DataSet& ds, const char* keyField, const QString& filter, qsizetype limit) {
    QString tag, from, to;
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
        } catch (...) { // the pass's own error is the one to show
        }
    });
    // The pass reads the records itself: the filter is set without moving
    // the data set to the first record it lets through.
    if (const xbase::Status s = ds.orders().setQueryText(filter); !s) tables::raiseEngineError(s, ds.path());
    SummaryMatches found(ds, keyField, limit);
    summaryForEachInScope(ds, [&](qint64 recNo, QByteArrayView rec) { found.add(recNo, rec); });
    found.sort();
    return found;
}

// What a list shows of the records another table holds (the orders of
// deliveries, the customers of orders), read at once for every key the list
// needs: the record whose key field holds the key, the first in the order
// of `ds` (on that field) where several do.
// The keys go in and are looked up as the bytes the records hold.
template <typename T> class SummaryJoin {
  public:
    SummaryJoin(DataSet& ds, const char* keyField, QList<QByteArray> keys,
                const std::function<T(QByteArrayView)>& take) {
        const SummaryField key = summaryField(ds, keyField);
        // A blank key (or a blank date) joins nothing.
        keys.removeIf([](const QByteArray& k) {
            return std::all_of(k.begin(), k.end(), [](char c) { return quint8(c) <= 32; }) ||
                   k == QByteArrayView("    .  .  ");
        });
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        const xbase::Status s = ds.orders().forEachWithKeys(keys, [&](std::uint32_t, QByteArrayView rec) {
            m_known.try_emplace(trimmedKey(summaryBytes(rec, key)), rec, take);
            return true;
        });
        if (!s) tables::raiseEngineError(s, ds.path());
    }
    // Null when no record holds the key.
    const T* operator()(QByteArrayView key) const {
        const auto it = m_known.find(trimmedKey(key));
        return it == m_known.end() ? nullptr : &it->second.value;
    }

  private:
    static std::string trimmedKey(QByteArrayView b) {
        while (!b.isEmpty() && quint8(b.back()) <= 32)
            b.chop(1);
        return std::string(b.data(), size_t(b.size()));
    }
    // Made only for the first record of a key.
    struct Known {
        Known(QByteArrayView rec, const std::function<T(QByteArrayView)>& take) : value(take(rec)) {}
        T value;
    };
    std::unordered_map<std::string, Known> m_known;
};

} // namespace

SummaryList LoadDeliveryRows(const QString& folder, const QString& filter) {
    SummaryList list;
    DataSet qbd, qbh;
    OpenQBD(folder, qbd, false, false);
    OpenQBH(folder, qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH01"));
    const SummaryMatches found = matchesByOrderNo(qbd, "QBD01", filter, kSummaryListRows);
    const qsizetype rows = std::min<qsizetype>(found.size(), kSummaryListRows);
    const auto f = [&](const char* name) { return summaryField(qbd, name); };
    const SummaryField orderNoF = f("QBD01"), waybill = f("QBD37"), sent = f("QBD38"), goods = f("QBD31"),
                       bundles = f("QBD32"), sales = f("QBD33"), kind = f("QBD35"), freight = f("QBD34"),
                       name = f("QBD03"), address = f("QBD22"), address2 = f("QBD23"), phone = f("QBD24"),
                       phone2 = f("QBD25"), note = f("QBD41"), guest = f("QBD05"), planned = f("QBD42"),
                       message = f("QBD36");
    struct Order {
        QString when, state;
    };
    QStringList orderNos;
    QList<QByteArray> orderKeys;
    for (qsizetype i = 0; i < rows; ++i) {
        orderNos << summaryTrimmed(found.record(i), orderNoF);
        orderKeys << summaryTrimmedBytes(found.record(i), orderNoF).toByteArray();
    }
    const SummaryField when = summaryField(qbh, "QBH03"), time = summaryField(qbh, "QBH04"),
                       state = summaryField(qbh, "QBH02");
    const SummaryJoin<Order> orderOf(qbh, "QBH01", orderKeys, [&](QByteArrayView rec) {
        return Order{summaryTrimmed(rec, when) + QLatin1Char(' ') + summaryTrimmed(rec, time),
                     summaryTrimmed(rec, state)};
    });
    for (qsizetype i = 0; i < rows; ++i) {
        const QByteArrayView rec = found.record(i);
        const QString& orderNo = orderNos[i];
        const Order* order = orderOf(summaryBytes(rec, orderNoF));
        const qint64 bundleCount = summaryInteger(rec, bundles), salesAmount = summaryInteger(rec, sales),
                     freightAmount = summaryInteger(rec, freight);
        const QStringList row{runningNumber(list.Rows.size() + 1),
                              summaryTrimmed(rec, waybill),
                              summaryTrimmed(rec, sent),
                              (order ? order->when : QString()),
                              (order ? order->state : QString()),
                              summaryTrimmed(rec, goods),
                              summaryPadded(bundleCount, 3),
                              summaryAmount(salesAmount, QStringLiteral("999,999,999")),
                              summaryText(rec, kind) +
                                  summaryAmount(freightAmount, QStringLiteral("999,999")),
                              summaryTrimmed(rec, name),
                              summaryTrimmedBoth(rec, address),
                              summaryTrimmedBoth(rec, address2),
                              summaryTrimmed(rec, phone),
                              summaryTrimmed(rec, phone2),
                              summaryTrimmed(rec, note),
                              summaryTrimmed(rec, guest),
                              summaryTrimmed(rec, planned),
                              summaryTrimmed(rec, message),
                              orderNo,
                              orderSummaryNumber(found.recNo(i))};
        list.Rows << row;
        list.States << (order ? order->state : QString());
        list.Bundles += bundleCount;
        list.Sales += salesAmount;
        list.Freight += freightAmount;
    }
    return list;
}

SummaryList LoadOrderRows(const QString& folder, const QString& filter) {
    SummaryList list;
    DataSet qbm, qbh;
    OpenQBM(folder, qbm, false, false);
    OpenQBH(folder, qbh, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    const SummaryMatches found = matchesByOrderNo(qbh, "QBH01", filter, kSummaryListRows);
    const qsizetype rows = std::min<qsizetype>(found.size(), kSummaryListRows);
    const auto f = [&](const char* name) { return summaryField(qbh, name); };
    const SummaryField orderNo = f("QBH01"), state = f("QBH02"), date = f("QBH03"), time = f("QBH04"),
                       guestNo = f("QBH05"), sender = f("QBH06"), goods = f("QBH31"), bundles = f("QBH32"),
                       sales = f("QBH33"), freight = f("QBH34"), note = f("QBH41"), memo = f("QBH43");
    struct Guest {
        QString name, address, phone, phone2, note;
    };
    QStringList guestNos;
    QList<QByteArray> guestKeys;
    for (qsizetype i = 0; i < rows; ++i) {
        guestNos << summaryText(found.record(i), guestNo);
        guestKeys << summaryBytes(found.record(i), guestNo).toByteArray();
    }
    const auto g = [&](const char* name) { return summaryField(qbm, name); };
    const SummaryField guestName = g("QBM03"), address = g("QBM22"), address2 = g("QBM23"), phone = g("QBM24"),
                       phone2 = g("QBM25"), guestNote = g("QBM26");
    const SummaryJoin<Guest> guestOf(qbm, "QBM01", guestKeys, [&](QByteArrayView rec) {
        return Guest{summaryTrimmed(rec, guestName),
                     summaryTrimmedBoth(rec, address) + QLatin1Char(' ') + summaryTrimmedBoth(rec, address2),
                     summaryTrimmed(rec, phone), summaryTrimmed(rec, phone2), summaryTrimmed(rec, guestNote)};
    });
    for (qsizetype i = 0; i < rows; ++i) {
        const QByteArrayView rec = found.record(i);
        const Guest* guest = guestOf(summaryBytes(rec, guestNo));
        const auto part = [&](QString Guest::*p) { return guest ? guest->*p : QString(); };
        const qint64 bundleCount = summaryInteger(rec, bundles), salesAmount = summaryInteger(rec, sales),
                     freightAmount = summaryInteger(rec, freight);
        const QStringList row{runningNumber(list.Rows.size() + 1),
                              summaryTrimmed(rec, state),
                              summaryTrimmed(rec, sender),
                              part(&Guest::name),
                              summaryTrimmed(rec, goods),
                              summaryAmount(salesAmount, QStringLiteral("999,999,999")),
                              part(&Guest::address),
                              part(&Guest::phone),
                              part(&Guest::phone2),
                              summaryTrimmed(rec, note),
                              summaryTrimmed(rec, memo),
                              summaryTrimmed(rec, date) + QLatin1Char(' ') + summaryTrimmed(rec, time),
                              summaryTrimmed(rec, orderNo),
                              guestNos[i],
                              part(&Guest::note),
                              summaryPadded(bundleCount, 3),
                              summaryAmount(freightAmount, QStringLiteral("9,999,999"))};
        list.Rows << row;
        list.States << row[1];
        list.Bundles += bundleCount;
        list.Sales += salesAmount;
        list.Freight += freightAmount;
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
    const SummaryField customer = summaryField(qbh, "QBH05");
    const QByteArray stored = cp949::encode(guestNo);
    SummaryMatches found(qbh, "QBH01", kGuestOrderRows, true);
    summaryKeyRange(qbh, QStringLiteral("QBH05"), guestNo, guestNo, [&](qint64 recNo, QByteArrayView rec) {
        if (summaryBytes(rec, customer) == stored) found.add(recNo, rec);
    });
    found.sort();
    const auto f = [&](const char* name) { return summaryField(qbh, name); };
    const SummaryField orderNo = f("QBH01"), state = f("QBH02"), date = f("QBH03"), time = f("QBH04"),
                       goods = f("QBH31"), bundles = f("QBH32"), sales = f("QBH33"), freight = f("QBH34"),
                       note = f("QBH41"), memo = f("QBH43");
    // The newest 100 by order number, oldest first; the older ones counted.
    list.LeftOut = int(found.total() - found.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QByteArrayView rec = found.record(i);
        const qint64 bundleCount = summaryInteger(rec, bundles), salesAmount = summaryInteger(rec, sales),
                     freightAmount = summaryInteger(rec, freight);
        const QStringList row{runningNumber(list.Rows.size() + 1),
                              summaryTrimmed(rec, orderNo),
                              summaryTrimmed(rec, state),
                              summaryTrimmed(rec, date) + QLatin1Char(' ') + summaryTrimmed(rec, time),
                              summaryTrimmed(rec, goods),
                              summaryPadded(bundleCount, 3),
                              summaryAmount(salesAmount, QStringLiteral("999,999,999")),
                              summaryAmount(freightAmount, QStringLiteral("9,999,999")),
                              summaryTrimmed(rec, note),
                              summaryTrimmed(rec, memo)};
        list.Rows << row;
        list.States << row[2];
        list.Bundles += bundleCount;
        list.Sales += salesAmount;
        list.Freight += freightAmount;
    }
    return list;
}

QString leftOutText(int leftOut) {
    if (leftOut <= 0) return {};
    return QStringLiteral("최근 %1건만 표시합니다 (이전 오더 %2건 생략)").arg(kGuestOrderRows).arg(leftOut);
}

} // namespace qb::orders
