#pragma once
// What the web gateways (M-Soft, Munjane) take from their services' replies,
// apart from the wire and the windows, so that the fuzz target reads them as
// the links do. A reader gives the values a reply states, or says that the
// reply does not state them; nothing passes for a number it is not (an error
// page holding digits, "code=-3", a price of "1e-300", a count larger than
// the batch).

#include <QString>
#include <QStringView>

#include <optional>

namespace qb::outreach {

// A reply as a message quotes it: blanks and line ends run together, at most
// 80 characters (an error page is cut, never shown whole).
QString SmsReplyShown(const QString& reply);

// The text as a whole number within [min, max]: ASCII digits with an optional
// leading "-", blanks around it allowed; anything else is no number.
std::optional<qint64> SmsWholeNumber(QStringView text, qint64 min, qint64 max);

// ---------------------------------------------------------------- M-Soft

// A login's, a send's or the balance's reply: wholly a 32-bit number.
std::optional<int> MSoftNumber(const QString& reply);

// The price reply "SMS|LMS|MMS"; with one "|" the SMS and the MMS price;
// without any, the MMS price alone (the SMS price then reads 0). Each price a
// whole number of won, 0 or more.
struct TMSoftPrices {
    int Sms = 0;
    std::optional<int> Lms; // only a reply of three prices states it
    int Mms = 0;
};
std::optional<TMSoftPrices> MSoftPrices(const QString& reply);

// ---------------------------------------------------------------- Munjane

// A reply's code (before the first "|") and detail (between the first and the
// second "|"; empty without a second one). Read is false when the reply has
// no "|" or its code is not a whole number.
struct TMunjaneReply {
    bool Read = false;
    int Code = 0;
    QString Detail;
    QString Rest; // everything after the first "|"
};
TMunjaneReply MunjaneReply(const QString& reply);

// The balance reply "code|balance|SMS|LMS|MMS|free": the balance in won
// (two decimals at most; its whole part counts), prices of 0 to 1,000,000 won
// with two decimals at most, and the free texts a whole number of 0 or more.
// Read is false when any field is missing or out of range.
struct TMunjaneBalance {
    bool Read = false;
    int Code = 0;
    double Balance = 0;
    double Sms = 0;
    double Lms = 0;
    double Mms = 0;
    qint64 Free = 0;
};
TMunjaneBalance MunjaneBalance(const QString& reply);

// A group batch's reply "code|sent|failed" for a batch of `size` numbers.
// Taken: a code above 0 with both counts between 0 and the size, summing to
// it. Refused: a code of 0 or below, or no readable code (Code -23 then, and
// Detail the reply as shown): nothing of the batch went. Unknown: a code
// above 0 whose counts do not say what went.
struct TMunjaneBatch {
    enum class State { Taken, Refused, Unknown };
    State Result = State::Refused;
    int Code = 0;
    QString Detail;
    int Sent = 0;
    int Failed = 0;
};
TMunjaneBatch MunjaneBatch(const QString& reply, int size);

// The upload's reply "1|" and the service's name for the file; empty when the
// code is not 1 or no name follows.
QString MunjaneUploadName(const QString& reply);

} // namespace qb::outreach
