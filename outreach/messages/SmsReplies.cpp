// The web gateways' reply readers.
#include "outreach/messages/SmsReplies.h"

#include <QStringList>

#include <climits>

namespace qb::outreach {

namespace {

// Turns the reply strings of the two web gateways into values, or into an answer that the reply
// cannot be read. The functions hold no state and talk to no service. Single fields pass through
// SmsWholeNumber or smsDecimal, which check the entire text before it counts as a number; the
// readers cut a reply at "|" and hand over the pieces. MunjaneReply separates the code from the
// rest for MunjaneBatch and MunjaneUploadName, while MunjaneBalance splits its reply itself.
constexpr qint64 kInt32Min = INT_MIN;
constexpr qint64 kInt32Max = INT_MAX;
constexpr double kMunjaneMaxPrice = 1000000;

// Only ASCII digits pass, because SmsWholeNumber subtracts '0' from the character; digits of other
// scripts would give wrong values.
bool asciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A decimal as the services write amounts: an optional "-" (when `negative`),
// digits, and at most two decimals after a ".". Its value, or nothing.
std::optional<double> smsDecimal(QStringView text, bool negative) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (negative && t.startsWith(QLatin1Char('-'))) ++i;
    const qsizetype wholeFrom = i;
    while (i < t.size() && asciiDigit(t[i]))
        ++i;
    const qsizetype wholeDigits = i - wholeFrom;
    // At least one digit must stand before the point, so ".5" is refused. Up to 15 digits a double
    // still holds every whole number exactly.
    if (wholeDigits == 0 || wholeDigits > 15) return std::nullopt;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        const qsizetype from = ++i;
        while (i < t.size() && asciiDigit(t[i]))
            ++i;
        // Refuses "12." as well as "1.234".
        if (i == from || i - from > 2) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    bool ok = false;
    const double v = t.toString().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

QString SmsReplyShown(const QString& reply) {
    constexpr qsizetype kShown = 80;
    const QString one = reply.simplified();
    return one.size() > kShown ? one.left(kShown) + QStringLiteral("…") : one;
}

std::optional<qint64> SmsWholeNumber(QStringView text, qint64 min, qint64 max) {
    const QStringView t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? t.mid(1) : t;
    // With at most 18 digits the loop below cannot overflow a qint64, so the range check can wait
    // until the end. Leading zeros count towards the 18.
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    qint64 v = 0;
    for (const QChar c : digits) {
        if (!asciiDigit(c)) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    if (negative) v = -v;
    if (v < min || v > max) return std::nullopt;
    return v;
}

// ---------------------------------------------------------------- M-Soft

std::optional<int> MSoftNumber(const QString& reply) {
    const std::optional<qint64> n = SmsWholeNumber(reply, kInt32Min, kInt32Max);
    if (!n) return std::nullopt;
    return int(*n);
}

std::optional<TMSoftPrices> MSoftPrices(const QString& reply) {
    const QStringList fields = reply.split(QLatin1Char('|'));
    // split always gives at least one field, and an empty one fails as a number, so prices.last()
    // below never meets an empty list.
    if (fields.size() > 3) return std::nullopt;
    QList<int> prices;
    for (const QString& f : fields) {
        const std::optional<qint64> p = SmsWholeNumber(f, 0, kInt32Max);
        if (!p) return std::nullopt;
        prices.append(int(*p));
    }
    TMSoftPrices out;
    out.Mms = prices.last();
    // "30|100" gives SMS 30 and MMS 100; "30|50|100" adds LMS 50.
    if (prices.size() >= 2) out.Sms = prices.first();
    if (prices.size() == 3) out.Lms = prices[1];
    return out;
}

// ---------------------------------------------------------------- Munjane

TMunjaneReply MunjaneReply(const QString& reply) {
    TMunjaneReply r;
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    if (bar < 0) return r;
    const std::optional<qint64> code = SmsWholeNumber(QStringView(reply).left(bar), kInt32Min, kInt32Max);
    if (!code) return r;
    r.Read = true;
    r.Code = int(*code);
    r.Rest = reply.mid(bar + 1);
    // "1|abc" leaves Detail empty and keeps "abc" in Rest.
    if (const qsizetype second = r.Rest.indexOf(QLatin1Char('|')); second >= 0) r.Detail = r.Rest.left(second);
    return r;
}

TMunjaneBalance MunjaneBalance(const QString& reply) {
    TMunjaneBalance b;
    // Fields after the sixth are the service's and not read.
    const QStringList f = reply.split(QLatin1Char('|'));
    if (f.size() < 6) return b;
    const std::optional<qint64> code = SmsWholeNumber(f[0], kInt32Min, kInt32Max);
    const std::optional<double> balance = smsDecimal(f[1], true);
    const std::optional<double> free = smsDecimal(f[5], false);
    if (!code || !balance || !free) return b;
    // Cut towards zero before the range check: 1234.56 counts as 1234 and -0.5 as 0.
    const double wholeBalance = std::trunc(*balance);
    if (wholeBalance < double(kInt32Min) || wholeBalance > double(kInt32Max) || *free > double(kInt32Max))
        return b;
    double prices[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> p = smsDecimal(f[2 + i], false);
        if (!p || *p > kMunjaneMaxPrice) return b;
        prices[i] = *p;
    }
    b.Read = true;
    b.Code = int(*code);
    b.Balance = wholeBalance;
    b.Sms = prices[0];
    b.Lms = prices[1];
    b.Mms = prices[2];
    b.Free = qint64(*free);
    return b;
}

TMunjaneBatch MunjaneBatch(const QString& reply, int size) {
    TMunjaneBatch b;
    const TMunjaneReply r = MunjaneReply(reply);
    if (!r.Read) {
        b.Code = -23;
        b.Detail = SmsReplyShown(reply);
        return b;
    }
    b.Code = r.Code;
    b.Detail = r.Detail;
    // Result still has its initial value Refused here, so a code of 0 or below needs no further
    // step.
    if (r.Code <= 0) return b;
    const QStringList counts = r.Rest.split(QLatin1Char('|'));
    const std::optional<qint64> sent = SmsWholeNumber(counts.value(0), 0, size);
    const std::optional<qint64> failed =
        counts.size() >= 2 ? SmsWholeNumber(counts[1], 0, size) : std::optional<qint64>();
    // For 500 numbers "1|480|20" is Taken, but "1|480|10" leaves ten unaccounted for and becomes
    // Unknown, as does a reply without the second count.
    if (!sent || !failed || *sent + *failed != size) {
        b.Result = TMunjaneBatch::State::Unknown;
        b.Detail = SmsReplyShown(reply);
        return b;
    }
    b.Result = TMunjaneBatch::State::Taken;
    b.Sent = int(*sent);
    b.Failed = int(*failed);
    return b;
}

QString MunjaneUploadName(const QString& reply) {
    const TMunjaneReply r = MunjaneReply(reply);
    if (!r.Read || r.Code != 1) return QString();
    return r.Rest.trimmed();
}

} // namespace qb::outreach
