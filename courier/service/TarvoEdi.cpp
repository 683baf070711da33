/*
 * Turns a waybill record into the argument list for registering it with the courier, and the
 * courier's answers back into typed results. Before sending, the record can be checked against the
 * courier's required fields and freight rules. Other functions step through a block of waybill
 * numbers, reduce a fare to its printed code and build a quoted list for tracing. All work on
 * their arguments alone and keep no state, so the caller does the sending and sets the order.
 */
#include "courier/service/TarvoEdi.h"

#include "platform/net/outcome.h"

#include <QRegularExpression>

#include <cmath>

namespace qb::courier {
namespace {

using F = WaybillRecord::Field;

QString withoutDashes(QString text) {
    return text.remove(QLatin1Char('-'));
}

QString withoutCommas(QString text) {
    return text.remove(QLatin1Char(','));
}

// Accepts ASCII digits only, which QChar::isDigit would not ensure, and counts an empty text as no
// number.
bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The base of a number: its first ten characters, which must be digits.
std::optional<qint64> baseOf(const QString& number) {
    // Drops the check digit: 12345678903 gives 1234567890. What follows the tenth character is not
    // examined here.
    const QString head = number.left(10);
    if (!allDigits(head)) return std::nullopt;
    return head.toLongLong();
}

const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");

} // namespace

TarvoFailure tarvoFailure(TarvoError code, const QString& description) {
    return {int(code), description};
}

// Quotes at most 200 characters of the answer, so a long page sent in error does not fill the
// message.
TarvoFailure unreadableAnswer(const QString& operation, const QString& answer, const QString& missing) {
    return {int(net::NetError::BadReply),
            QStringLiteral("서버의 응답을 읽을 수 없습니다 (%1: \"%2\"가 없습니다): %3")
                .arg(operation, missing, answer.left(200))};
}

QString freightKindCode(const QString& kind) {
    if (kind == QStringLiteral("선불")) return QStringLiteral("010");
    if (kind == QStringLiteral("착불")) return QStringLiteral("020");
    if (kind == QStringLiteral("신용")) return QStringLiteral("030");
    // Any other text passes unchanged, so a value that is already a code survives a second
    // conversion.
    return kind;
}

QString airFreightKindCode(const QString& kind) {
    if (kind == QStringLiteral("항공선불")) return QStringLiteral("010");
    if (kind == QStringLiteral("항공착불")) return QStringLiteral("020");
    return kind;
}

// The courier reads these by position, so the empty strings hold places and must stay. Telephones
// lose their dashes and amounts their commas.
QStringList orderSaveArguments(const WaybillRecord& r, const QString& userId, const QString& password,
                               const QDate& today) {
    return {userId,
            password,
            QStringLiteral("Y"),
            withoutDashes(r[F::WaybillNo]),
            userId,
            r[F::SenderName],
            withoutDashes(r[F::SenderPhone]),
            withoutDashes(r[F::SenderMobile]),
            QString(),
            QString(),
            r[F::SenderAddr1],
            r[F::SenderAddr2],
            r[F::ReceiverName],
            withoutDashes(r[F::ReceiverPhone]),
            withoutDashes(r[F::ReceiverMobile]),
            QString(),
            QString(),
            r[F::ReceiverAddr1],
            r[F::ReceiverAddr2],
            freightKindCode(r[F::FreightKind]),
            QStringLiteral("1"),
            r[F::SortCode].right(3),
            r[F::GoodsName],
            withoutCommas(r[F::Fare]),
            withoutCommas(r[F::Surcharge]),
            QStringLiteral("0"),
            airFreightKindCode(r[F::AirFreightKind]),
            r[F::SeaArea],
            today.toString(QStringLiteral("yyyyMMdd")),
            r[F::Note],
            r[F::OrderRef]};
}

namespace {

// A field of the delivery the courier requires: the courier's words when it is
// missing, and the shop's.
struct Required {
    F field;
    const char* courierText;
    const char* gap;
};
constexpr Required kSortCode{F::SortCode, "분류코드가 잘못되었습니다.", "도착점 코드"};
constexpr Required kReceiver[] = {
    {F::ReceiverName, "수하인명을 입력하십시요", "받는 분 이름"},
    {F::ReceiverPhone, "수하인 연락처를 입력하십시요.", "받는 분 전화번호"},
    {F::ReceiverAddr1, "수하인주소1을 입력하십시요.", "받는 분 주소"},
    {F::ReceiverAddr2, "수하인주소2을 입력하십시요.", "받는 분 상세주소(주소 둘째 줄)"},
};

bool missing(const WaybillRecord& r, const Required& q) {
    // A telephone of dashes alone is none.
    return (q.field == F::ReceiverPhone ? withoutDashes(r[q.field]) : r[q.field]).isEmpty();
}

} // namespace

// Collects all gaps for the shop to mend at once, whereas shipmentCheck stops at the first.
QStringList deliveryGaps(const WaybillRecord& r) {
    QStringList gaps;
    for (const Required& q : kReceiver)
        if (missing(r, q)) gaps << QString::fromUtf8(q.gap);
    if (missing(r, kSortCode)) gaps << QString::fromUtf8(kSortCode.gap);
    return gaps;
}

// The order of the tests decides which message is shown when several things are wrong; an empty
// result means the record passed.
QString shipmentCheck(const WaybillRecord& r, const QString& userId) {
    const QString freight = freightKindCode(r[F::FreightKind]);
    const QString air = airFreightKindCode(r[F::AirFreightKind]);
    const QString collect = QStringLiteral("020");
    if (missing(r, kSortCode)) return QString::fromUtf8(kSortCode.courierText);
    if (freight.isEmpty()) return QStringLiteral("운임구분값이 잘못되었습니다.");
    for (const Required& q : kReceiver)
        if (missing(r, q)) return QString::fromUtf8(q.courierText);
    if (r[F::BranchCode].isEmpty()) return QStringLiteral("집하지점코드를 입력하십시요.");
    if (r[F::BranchCode] != userId.left(3))
        return QStringLiteral("집하지점&거래처코드가 틀립니다. 코드 확인하십시요.");
    // Collect must go with collect on both fares. Credit freight (030) with prepaid air (010)
    // passes.
    if (air == QStringLiteral("010") && freight == collect)
        return QStringLiteral("택배운임과 항공운임값은 동일해야합니다.(착불)");
    if (air == collect && freight != collect)
        return QStringLiteral("택배운임과 항공운임값은 동일해야합니다.(선불)");
    return {};
}

AuthAnswer readAuthAnswer(const QString& answer) {
    // split returns at least one part even for an empty answer, so reading parts[0] is always
    // valid.
    const QStringList parts = answer.split(QLatin1Char('-'));
    AuthAnswer a;
    if (parts[0] == kTrue) {
        a.kind = AuthAnswer::Granted;
    } else if (parts[0] == kFalse) {
        a.kind = parts.size() > 1 ? AuthAnswer::Refused : AuthAnswer::Unreadable;
        if (parts.size() > 1) a.refusal = parts[1];
    }
    return a;
}

std::optional<SlipBlock> readBlockAnswer(const QString& answer) {
    const QStringList parts = answer.split(QLatin1Char('^'));
    // The first part must be a full eleven-digit number; the second may have any length of digits.
    if (parts.size() < 2 || !isWaybillNumber(parts[0]) || !allDigits(parts[1])) return std::nullopt;
    return SlipBlock{parts[0], parts[1]};
}

SaveAnswer readSaveAnswer(const QString& answer) {
    const QStringList parts = answer.split(QChar(kWaybillSeparator));
    SaveAnswer s;
    // The addresses are optional in a success. Any other first part counts as a refusal if a
    // second part gives the reason.
    if (parts[0] == kTrue) {
        s.kind = SaveAnswer::Registered;
        if (parts.size() > 1) s.addr1 = parts[1];
        if (parts.size() > 2) s.addr2 = parts[2];
    } else if (parts.size() > 1) {
        s.kind = SaveAnswer::Refused;
        s.refusal = parts[1];
    }
    return s;
}

bool isWaybillNumber(const QString& text) {
    return text.size() == 11 && allDigits(text);
}

bool isCourierNumber(QStringView text) {
    return (text.size() == 10 || text.size() == 11) && allDigits(text);
}

int waybillCheckDigit(qint64 base) {
    // For 1234567890 the remainder is 3, so the full number is 12345678903.
    return int(base % 7);
}

QString waybillNumber(qint64 base) {
    // Leading zeros keep the length at eleven: 42 gives 00000000420.
    return QStringLiteral("%1%2").arg(base, 10, 10, QLatin1Char('0')).arg(waybillCheckDigit(base));
}

// Three results: nothing for unreadable input, an empty string when the block is used up,
// otherwise the next number.
std::optional<QString> nextWaybillNumber(const QString& current, const QString& end) {
    if (!isWaybillNumber(current)) return std::nullopt;
    const std::optional<qint64> base = baseOf(current), limit = baseOf(end);
    if (!base || !limit || !allDigits(end)) return std::nullopt;
    const qint64 next = *base + 1;
    // The end itself is not given out: with an end base of 1234567892, base 1234567891 is the
    // last.
    if (next >= *limit) return QString();
    return waybillNumber(next);
}

std::optional<qint64> wholeFare(const QString& fare) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = withoutCommas(fare).trimmed();
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Beyond what a whole number holds exactly the fare is no number either.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9.0e15) return std::nullopt;
    return qint64(std::nearbyint(value));
}

// The first digit picks the letter and the second is shown: 1500 gives 5(A), 2500 gives 5(B), 2600
// gives 6(C).
FareCode fareDisplayCode(const QString& fare) {
    const QString text = withoutCommas(fare).trimmed();
    const QString d = text.mid(1, 1);
    const QChar first = text.isEmpty() ? QChar() : text[0];
    if (first == QLatin1Char('1')) return {d + QStringLiteral("(A)")};
    if (first == QLatin1Char('2')) {
        // Without a second digit d may be empty, and d[0] below needs a character.
        if (!allDigits(d)) return {QString(), false};
        return {d + (d[0] <= QLatin1Char('5') ? QStringLiteral("(B)") : QStringLiteral("(C)"))};
    }
    if (first == QLatin1Char('3')) return {d + QStringLiteral("(D)")};
    return {fare};
}

FareCode printedFare(const QString& freightKind, const QString& fare, qint64 whole) {
    // The code looks at leading digits alone, so without this limit 15000 would print as 5(A),
    // like 1500.
    if (freightKind == QStringLiteral("착불") || whole >= 4000) return {fare};
    return fareDisplayCode(fare);
}

QString traceQueryList(const QString& traceNo) {
    // The added separator leaves an empty last part, which ends the loop below.
    const QStringList parts = (traceNo + QChar(kWaybillSeparator)).split(QChar(kWaybillSeparator));
    QStringList quoted;
    for (qsizetype i = 0; i < parts.size() && i < 1001; ++i) {
        const QString& p = parts[i];
        // Stops at the first part that is no number and drops the rest. As digits alone pass, the
        // text cannot bring in a quote of its own.
        if (!isCourierNumber(p)) break;
        quoted << QLatin1Char('\'') + p + QLatin1Char('\'');
    }
    return quoted.join(QLatin1Char(','));
}

} // namespace qb::courier
