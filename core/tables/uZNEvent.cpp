/*
 * Opens the ZNEVENT table and appends rows stamped with the date, time and current user.
 * AddZNEvent opens nothing itself, so the data set must already be open on that table, as
 * OpenZNEVENT leaves it.
 */
#include "core/tables/uZNEvent.h"

#include "core/tables/TableOpen.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

using qb::tables::DataSet;

void OpenZNEVENT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    qb::tables::openTable(qb::tables::table(u"ZNEVENT"), folder, ds, commit, rebuild);
}

void AddZNEvent(const QString& module, const QString& action, const QString& key, DataSet& ds,
                const QString& note) {
    // Read once, so that a row written around midnight cannot pair 23:59 with the next day's date.
    const QDateTime now = qb::Clock::now();
    ds.append([&](DataSet& d) {
        d.setField(QStringLiteral("ZNEVENT01"), now.toString(QStringLiteral("yyyy.MM.dd")));
        d.setField(QStringLiteral("ZNEVENT02"), now.toString(QStringLiteral("HH:mm")));
        d.setField(QStringLiteral("ZNEVENT03"), module);
        d.setField(QStringLiteral("ZNEVENT04"), action);
        d.setField(QStringLiteral("ZNEVENT05"), key);
        d.setField(QStringLiteral("ZNEVENT06"), note);
        d.setField(QStringLiteral("ZNEVENT07"), xUserID());
    });
}
