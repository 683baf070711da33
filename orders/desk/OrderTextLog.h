#pragma once
// OrderTextLog: the log of the text messages sent about orders (QBT.DBF), one
// row per customer, kind and day: QBT01 the customer number, QBT02 the kind
// ("배송" a delivery notice, "미결" a dunning text about an unpaid order,
// "부분" one about a partly paid order), QBT03 the mobile number texted,
// QBT04 the date "YYYY.MM.DD", QBT05 the time "HH:MM". However many texts go
// out, the day's first is the one logged; the lists leave a customer out of
// the day's group texts once a row is there.
//
// The log opens QBT.DBF on tag QBT01 (customer number + kind + date, each at
// its field's width) for its lifetime, so that a list of many orders asks it
// once per row without opening the table again.

#include "core/tables/DataSet.h"

#include <QString>

namespace qb::orders {

namespace textkind {
inline const QString Delivery = QStringLiteral("배송");
inline const QString Unpaid = QStringLiteral("미결");
inline const QString PartPaid = QStringLiteral("부분");
} // namespace textkind

class OrderTextLog {
  public:
    explicit OrderTextLog(const QString& dataFolder);

    // The key of tag QBT01: the customer number as stored (ten characters),
    // the kind (four), the date "YYYY.MM.DD".
    static QString Key(const QString& customerNo, const QString& kind, const QString& date);

    // Whether the customer (number as stored) has a row of that kind on the day "YYYY.MM.DD".
    bool Logged(const QString& customerNo, const QString& kind, const QString& date);
    // Appends the row of today, at the clock's time, unless the customer has
    // one of that kind today. True when a row was written.
    bool Log(const QString& customerNo, const QString& kind, const QString& mobile);

  private:
    tables::DataSet m_qbt;
};

} // namespace qb::orders
