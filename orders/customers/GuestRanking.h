#pragma once
// GuestRanking: the best customers (the orders of a range of order dates
// totalled per customer, largest amount first) and the dormant customers
// (those without an order in the range), as the rows of their lists. Both
// read QBH.DBF and QBM.DBF on data sets of their own and write nothing;
// TFormQBWoosu and TFormQBHuman show what they return.
//
// An order's amount is its goods (QBH33) and freight (QBH34) in whole won;
// orders of every state count, cancelled ones too. Dates compare as text.
// Table failures are raised as qb::Error for the default handler.

#include <QList>
#include <QString>
#include <QStringList>

namespace qb::orders {

// The most customers a list holds.
inline constexpr int kRankedGuests = 30000;

struct BestGuest {
    QString GuestNo; // the orders' QBH05 as stored
    int Count = 0;   // orders in the range
    qint64 Amount = 0;
};

// The orders from `from` to `to` through the date tag, totalled per customer
// in the order the customers were first met. The scan stops at the first
// order of a customer beyond kRankedGuests; LastDate is then the date of the
// last order counted.
struct BestGuestScan {
    QList<BestGuest> Guests;
    bool Capped = false;
    QString LastDate;
};
BestGuestScan ScanBestGuests(const QString& folder, const QString& from, const QString& to);

// Largest amount first, equal amounts in the order that the exchange rule
// gives (for i from the first to the last but one, for j after i: exchange
// entries i and j when j's amount is greater): that order depends on where
// the customers were met. Computed without the rule's square cost.
void SortBestGuests(QList<BestGuest>& guests);

// Which of the sorted customers are listed: mode 1 (or 0) all; mode 2 those
// with at least the amount and the count; mode 3 those with a count from
// CountFrom to CountTo.
struct BestGuestLimits {
    int Mode = 1;
    qint64 MinAmount = 0;
    qint64 MinCount = 0;
    qint64 CountFrom = 0;
    qint64 CountTo = 0;
    bool Listed(const BestGuest& g) const;
};

// The rows of a list, and what the user is told when it was cut short.
struct GuestListRows {
    QList<QStringList> Rows;
    QString Notice;
};

// The best customers' rows: running number, count ("9,999"), amount
// ("999,999,999"), registration date, number, name, telephone, mobiles,
// address (road part and detail, trimmed, joined by a blank), receipt kind,
// last trade; a customer number the customer table lacks gets empty
// customer columns.
GuestListRows BestGuestRows(const QString& folder, const QString& from, const QString& to,
                            const BestGuestLimits& limits);
// Every customer (in number order) without an order from `from` to `to`:
// running number, registration date, number, name, telephones, address,
// receipt kind, last trade; at most kRankedGuests rows.
GuestListRows DormantGuestRows(const QString& folder, const QString& from, const QString& to);

QString bestGuestsCappedText(const QString& lastDate);
QString dormantGuestsCappedText(const QString& number, const QString& name);

} // namespace qb::orders
