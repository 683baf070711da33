/*
 * Keeps one row per customer, kind and day by looking for the row before appending it. Log and
 * Logged share one open table and one key layout, and each lookup moves that table's current
 * record.
 */
#include "orders/desk/OrderTextLog.h"

#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

namespace qb::orders {

QString OrderTextLog::Key(const QString& customerNo, const QString& kind, const QString& date) {
    // Padding starts the kind at the same place for every customer: number "123" is followed by
    // seven blanks. Without it the text would not line up with the tag's fields.
    return xPadRight(xTrimRight(customerNo), 10) + xPadRight(kind, 4) + date;
}

OrderTextLog::OrderTextLog(const QString& dataFolder) {
    OpenQBT(dataFolder, m_qbt, true, false);
    m_qbt.setOrderTag(QStringLiteral("QBT01"));
}

bool OrderTextLog::Logged(const QString& customerNo, const QString& kind, const QString& date) {
    const QString key = Key(customerNo, kind, date);
    m_qbt.seek(key);
    // Only a live row of exactly that key counts, not the next one of the tag.
    return !m_qbt.eof() && !m_qbt.deleted() &&
           Key(m_qbt.field(QStringLiteral("QBT01")), m_qbt.field(QStringLiteral("QBT02")),
               m_qbt.field(QStringLiteral("QBT04"))) == key;
}

bool OrderTextLog::Log(const QString& customerNo, const QString& kind, const QString& mobile) {
    // One clock reading serves both date and time, so a text logged around midnight cannot pair
    // one day's date with the next day's time.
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
