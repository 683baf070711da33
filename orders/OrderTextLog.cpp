/*
 * Adds a log row for a customer, kind and day unless one is already there. Log reads the clock,
 * asks Logged to seek the combined key, and appends only when the seek finds nothing. The order
 * tag that the seek depends on is chosen once, in the constructor.
 */
#include "orders/OrderTextLog.h"

#include "core/tables/uLibQB.h"
#include "core/xModule.h"
#include "platform/seams/clock.h"

namespace qb::orders {

OrderTextLog::OrderTextLog(const QString& dataFolder) {
    OpenQBT(dataFolder, m_qbt, true, false);
    m_qbt.setOrderTag(QStringLiteral("QBT01"));
}

bool OrderTextLog::Logged(const QString& customerNo, const QString& kind, const QString& date) {
    // The key as the tag holds it: each part at its field's full width.
    const QString key = xPadRight(xTrimRight(customerNo), m_qbt.fieldWidth(QStringLiteral("QBT01"))) +
                        xPadRight(kind, m_qbt.fieldWidth(QStringLiteral("QBT02"))) + date;
    return m_qbt.seek(key);
}

bool OrderTextLog::Log(const QString& customerNo, const QString& kind, const QString& mobile) {
    // One reading of the clock fills both QBT04 and QBT05, so a call at midnight cannot pair one
    // day's date with the other day's time.
    const QDateTime now = Clock::now();
    const QString today = xDateStr(now.date());
    if (Logged(customerNo, kind, today)) return false;
    m_qbt.append([&](tables::DataSet& d) {
        d.setField(QStringLiteral("QBT01"), xTrimRight(customerNo));
        d.setField(QStringLiteral("QBT02"), kind);
        d.setField(QStringLiteral("QBT03"), mobile);
        d.setField(QStringLiteral("QBT04"), today);
        d.setField(QStringLiteral("QBT05"), now.toString(QStringLiteral("HH:mm")));
    });
    return true;
}

} // namespace qb::orders
