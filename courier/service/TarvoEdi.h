#pragma once
// What the waybill control and the courier's EDI service say to each other,
// as plain functions over texts: the checks of a parcel before it is sent,
// the arguments of its registration, the service's answers taken apart, the
// waybill numbers of a block with their check digit, the fare as the waybill
// shows it and the number list of a tracking query. Nothing here talks to
// the network, reads a file or shows a message.

#include "courier/service/WaybillFiles.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb::courier {

// A run-time failure of a step of the control: the code and the description
// its message shows. The network layer's codes (NetError, 1 to 12) come as
// they are; the control's own start at 101.
struct TarvoFailure {
    int code = 0;
    QString description;

    bool failed() const { return code != 0; }
};

enum class TarvoError : int {
    ShortRecord = 101,         // a record of fewer than 31 fields
    FareNotNumber = 102,       // a fare that is no number
    NotANumber = 103,          // a stored waybill number or a block's end that is no number
    SettingsNotWritable = 104, // iTarvoReal.ini cannot be written
    NumbersBusy = 105,         // another program kept the waybill numbers locked
    DisplayCode = 106,         // the fare's display code cannot be formed
    Unexpected = 199           // an error raised inside a step
};

TarvoFailure tarvoFailure(TarvoError code, const QString& description);
// An answer of the service without the parts the control reads (NetError::BadReply).
TarvoFailure unreadableAnswer(const QString& operation, const QString& answer, const QString& missing);

// ---- the parcel ------------------------------------------------------------

// The service's codes of the kinds: "선불" 010, "착불" 020, "신용" 030; air
// "항공선불" 010, "항공착불" 020. Any other text stays as it is.
QString freightKindCode(const QString& kind);
QString airFreightKindCode(const QString& kind);

// The 31 arguments of an order's registration, in order.
QStringList orderSaveArguments(const WaybillRecord& r, const QString& userId, const QString& password,
                               const QDate& today);

// The checks before a parcel is sent: empty when it passes all, otherwise the
// text of the first that fails. Empty means empty (nothing is trimmed).
QString shipmentCheck(const WaybillRecord& r, const QString& userId);
// What of its delivery the courier would refuse a parcel for (the checks of
// shipmentCheck on the delivery's own fields, not on the shop's account),
// each named as the shop knows it: "받는 분 상세주소", "도착점 코드" ...
// Empty when the delivery would pass.
QStringList deliveryGaps(const WaybillRecord& r);

// ---- the service's answers ---------------------------------------------------

// W_OCX_AuthCheck, split at "-".
struct AuthAnswer {
    enum Kind { Granted, Refused, Invalid, Unreadable } kind = Invalid;
    QString refusal; // Refused: the service's text
};
AuthAnswer readAuthAnswer(const QString& answer);

// W_OCX_Tx_Get_SlipNo: "first^end". Taken only when the first is a waybill
// number (11 digits) and the end is a number.
struct SlipBlock {
    QString first, end;
};
std::optional<SlipBlock> readBlockAnswer(const QString& answer);

// W_OCX_Tx_Order_Save, split at "Ξ": "TRUE" with the address lines as the
// courier registered them (a line the answer lacks stays as it was), or the
// refusal text after the first part.
struct SaveAnswer {
    enum Kind { Registered, Refused, Unreadable } kind = Unreadable;
    QString refusal;
    std::optional<QString> addr1, addr2;
};
SaveAnswer readSaveAnswer(const QString& answer);

// ---- waybill numbers ----------------------------------------------------------

// Eleven digits: a ten-digit base and its check digit.
bool isWaybillNumber(const QString& text);
// A number as the courier hands numbers back and tracks them: 10 or 11
// digits (a base below 10^9 loses its leading zero when it is stored).
bool isCourierNumber(QStringView text);
// The remainder of the base divided by 7.
int waybillCheckDigit(qint64 base);
// The base written in ten digits (leading zeros kept) and its check digit.
QString waybillNumber(qint64 base);
// The number to hand out after `current` in a block ending at `end` (their
// first ten characters compared): empty when the block is spent. Nothing when
// `current` is no waybill number or `end` is no number.
std::optional<QString> nextWaybillNumber(const QString& current, const QString& end);

// ---- fare and tracking ------------------------------------------------------------

// The fare as a whole number: commas removed, blanks trimmed, rounded to the
// nearest (halves to the even one). Nothing when that is no number.
std::optional<qint64> wholeFare(const QString& fare);

// The display code of a small fare, read from the fare trimmed and without
// commas: its second character with (A) for a first "1", (B) or (C) for a
// first "2" (second digit up to 5, or above), (D) for a first "3", the fare
// as given otherwise. `formed` is false for a first "2" without a second
// digit; `text` is then empty.
struct FareCode {
    QString text;
    bool formed = true;
};
FareCode fareDisplayCode(const QString& fare);
// The fare a waybill prints: the display code of a fare below 4000 that is
// not collected on delivery ("착불"), otherwise the fare as given. `whole` is
// the fare read as a number.
FareCode printedFare(const QString& freightKind, const QString& fare, qint64 whole);

// The numbers of a tracking query as the service takes them, '…','…': the
// parts of the "Ξ"-separated list up to the first that is no courier number
// (at most 1,001 numbers). Empty when the first is none.
QString traceQueryList(const QString& traceNo);

} // namespace qb::courier
