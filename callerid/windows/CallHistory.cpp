/*
 * Reads, counts and edits the call records of the history and the recent table. The two open
 * functions share one signature, so a HistoryOpener chooses the table and the same code serves
 * both. Lists and year reads open their own DataSet per call and keep no state between calls. The
 * day-range functions and the owner re-check work instead on a table or log the caller has opened.
 * YearCalls produces the ordered list that CountCalls needs.
 */
#include "callerid/windows/CallHistory.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QDate>
#include <QScopeGuard>

#include <algorithm>

namespace qb::callerid {

namespace {

using HistoryOpener = void (*)(const QString&, tables::DataSet&, bool, bool);

// A `max` of zero or less returns before the table is opened. CallHistoryRefs relies on this when
// the recent calls have used up the whole limit.
QList<THistoryRef> historyTail(const QString& folder, HistoryOpener open, QChar table, int max) {
    QList<THistoryRef> refs;
    if (max <= 0) return refs;
    tables::DataSet ds;
    open(folder, ds, false, false);
    CallLog log(ds);
    for (qint64 recNo : log.LatestRecNos(max))
        refs.append({table, recNo});
    return refs;
}

// The year's rows of one table in date-and-time order.
void readYear(const QString& folder, HistoryOpener open, int year, QList<TVolumeCall>& out,
              const std::function<bool()>& step, bool& stopped) {
    tables::DataSet ds;
    open(folder, ds, false, false);
    // Speed mode, order and scope are set once before goTop, so the loop meets only this year's
    // keys.
    ds.setSpeedMode(true);
    ds.setOrderTag(QStringLiteral("CIDDATE"));
    const QString y = QString::number(year);
    ds.setScope(y + QStringLiteral(".01.01"), y + QStringLiteral(".12.31"));
    for (ds.goTop(); !ds.eof() && !stopped; ds.skip(1)) {
        // The step is asked before the row is taken, so the row at which it answers false is left
        // out. An empty `step` means the read cannot be stopped.
        if (step && !step()) {
            stopped = true;
            break;
        }
        out.append({ds.field(QStringLiteral("CIDDATE")), ds.field(QStringLiteral("CIDTIME")),
                    ds.field(QStringLiteral("CIDTELE"))});
    }
}

} // namespace

QList<THistoryRef> CallHistoryRefs(const QString& dataFolder, int max) {
    const QList<THistoryRef> recent = historyTail(dataFolder, OpenZNCIDT, QLatin1Char('T'), max);
    // History gets what the recent calls leave over: with `max` 100 and 30 recent calls, 70
    // history rows are asked for.
    QList<THistoryRef> refs = historyTail(dataFolder, OpenZNCID, QLatin1Char('D'), max - int(recent.size()));
    refs.append(recent);
    return refs;
}

bool RecheckCallOwner(CallLog& log, qint64 recNo, const QString& number, const TLookupEvent& lookup,
                      const QString& addNo, TCallerData& data) {
    const QString n = xTrim(number);
    if (n.size() < 8 || CallWithheld(n) || !lookup) return false;
    // Emptied first, because a filled Number after the lookup is the only sign that an owner was
    // found; an old value would pass for a hit.
    data = TCallerData();
    lookup(n, addNo, data);
    if (xTrim(data.Number).isEmpty()) return false;
    return log.WriteOwner(recNo, data);
}

bool CallDayBlank(const QString& day) {
    QString d = day;
    // An unfilled box such as "    .  .  " keeps only blanks once the dots are gone, and trimming
    // leaves nothing.
    d.remove(QLatin1Char('.'));
    return xTrim(d).isEmpty();
}

qint64 CountCallDays(tables::DataSet& table, const QString& from, const QString& to) {
    // Comparing as text works because year, month and day stand in that order with fixed widths:
    // "2024.03.31" sorts before "2024.04.01".
    if (CallDayBlank(to) || to < from) return 0;
    const int order = table.order();
    table.setOrderTag(QStringLiteral("CIDDATE"));
    // The days' keys: each bound is compared on its own ten characters.
    table.setScope(from, to);
    // The caller's table gets its own order back on every way out. The count is taken before the
    // guard runs, so it still sees the scope.
    const auto restore = qScopeGuard([&] {
        table.clearScope();
        table.setOrder(order);
    });
    return table.count();
}

int DeleteCallDays(tables::DataSet& table, const QString& from, const QString& to) {
    if (CallDayBlank(to) || to < from) return 0;
    const int order = table.order();
    const auto restore = qScopeGuard([&] { table.setOrder(order); });
    table.setOrderTag(QStringLiteral("CIDDATE"));
    int deleted = 0;
    table.goTop();
    table.seek(from);
    while (!table.eof()) {
        // The range is checked here row by row, without a scope; the date order lets the first day
        // outside it end the loop.
        const QString day = table.field(QStringLiteral("CIDDATE")).left(10);
        if (day < from || day > to) break;
        // The next row is found before this one goes: deleted rows leave the order.
        const qint64 recNo = table.recNo();
        table.skip(1);
        // Zero stands for "no row follows". With rows 7 and 9 in range and nothing after them, 7
        // is removed with `next` 9, then 9 with `next` 0, which ends the loop.
        const qint64 next = table.eof() ? 0 : table.recNo();
        table.go(recNo);
        table.lock();
        {
            // The inner block releases the lock before the commit, and also when remove throws.
            const auto unlock = qScopeGuard([&] { table.unlock(); });
            table.remove();
        }
        table.commit();
        ++deleted;
        if (next == 0) break;
        table.go(next);
    }
    return deleted;
}

// Adds the month totals in column 32, not the days, which would count each call twice if both were
// summed.
int TCallVolume::Total() const {
    int total = 0;
    for (int m = 1; m <= 12; ++m)
        total += Counts[m][32];
    return total;
}

void CountCalls(const QList<TVolumeCall>& calls, TCallVolume& volume) {
    // A start value unlike a real number, so that a first call with an empty number is still
    // counted.
    QString previous = QStringLiteral("xxxxxx");
    for (const TVolumeCall& c : calls) {
        if (c.Tele == previous) continue;
        // Remembered before the date is checked: a call with an unusable date is not counted, yet
        // it still hides a following call from the same number. Numbers A, A, B, A with good dates
        // count as 3.
        previous = c.Tele;
        // "2024.03.15" gives month 3 from position 5 and day 15 from position 8. The range check
        // below keeps the indexes inside the array and off column 32.
        const int month = xStrToInt(c.Date.mid(5, 2));
        const int day = xStrToInt(c.Date.mid(8, 2));
        if (month < 1 || month > 12 || day < 1 || day > 31) continue;
        ++volume.Counts[month][day];
        ++volume.Counts[month][32];
    }
}

QList<TVolumeCall> YearCalls(const QString& dataFolder, int year, const std::function<bool()>& step) {
    QList<TVolumeCall> history;
    QList<TVolumeCall> recent;
    bool stopped = false;
    readYear(dataFolder, OpenZNCID, year, history, step, stopped);
    // A stop during the history skips the recent table too; what was read until then is still
    // merged and returned.
    if (!stopped) readYear(dataFolder, OpenZNCIDT, year, recent, step, stopped);
    QList<TVolumeCall> merged;
    merged.reserve(history.size() + recent.size());
    const auto earlier = [](const TVolumeCall& a, const TVolumeCall& b) {
        // std::merge needs both lists sorted by this same comparison, and on equal keys it takes
        // from the first list, here the history.
        return a.Date + a.Time < b.Date + b.Time;
    };
    std::merge(history.begin(), history.end(), recent.begin(), recent.end(), std::back_inserter(merged),
               earlier);
    return merged;
}

qint64 YearCallCount(const QString& dataFolder, int year) {
    qint64 n = 0;
    // Uses the same scope as readYear, so the result can serve as the total for YearCalls' steps.
    for (HistoryOpener open : {HistoryOpener(OpenZNCID), HistoryOpener(OpenZNCIDT)}) {
        tables::DataSet ds;
        open(dataFolder, ds, false, false);
        ds.setOrderTag(QStringLiteral("CIDDATE"));
        const QString y = QString::number(year);
        ds.setScope(y + QStringLiteral(".01.01"), y + QStringLiteral(".12.31"));
        n += ds.count();
    }
    return n;
}

} // namespace qb::callerid
