/*
 * Turns doubles into plain decimal text and back. exactNumber checks a text's shape, parses it,
 * then formats the result with numberText and accepts only an identical text. A change to
 * numberText's format therefore also changes which texts count as numbers.
 */
#include "platform/xls/xlscells.h"

#include <charconv>
#include <cmath>

namespace qb::xls {

QString numberText(double value) {
    if (!std::isfinite(value)) return QString();
    // Minus zero compares equal to 0 as well; to_chars would write it as "-0".
    if (value == 0) return QStringLiteral("0");
    // Shortest round-trip digits in fixed notation: the largest double gives
    // 309 digits, well inside the buffer.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return QString();
    return QString::fromLatin1(buf, res.ptr - buf);
}

std::optional<double> exactNumber(QStringView text) {
    // Only the shape numberText produces: [-]digits[.digits].
    const qsizetype n = text.size();
    if (n == 0 || n > 64) return std::nullopt;
    QByteArray latin;
    latin.reserve(n);
    qsizetype i = 0;
    if (text[0] == u'-') {
        latin.append('-');
        i = 1;
    }
    bool digitSeen = false, pointSeen = false;
    int significant = 0, pendingZeros = 0;
    bool nonZeroSeen = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (pointSeen || !digitSeen) return std::nullopt;
            pointSeen = true;
        } else if (c >= u'0' && c <= u'9') {
            digitSeen = true;
            // Significant digits run from the first to the last non-zero one.
            if (c == u'0') {
                // Zeros wait here until a later non-zero digit proves them significant: "1002"
                // counts 4, "1200" counts 2 and "0.05" counts 1.
                if (nonZeroSeen) ++pendingZeros;
            } else {
                significant += pendingZeros + 1;
                pendingZeros = 0;
                nonZeroSeen = true;
            }
        } else {
            return std::nullopt;
        }
        // Only ASCII gets this far, so narrowing to char loses nothing.
        latin.append(char(c.unicode()));
    }
    if (!digitSeen || latin.endsWith('.') || significant > 15) return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (res.ec != std::errc() || res.ptr != latin.constData() + latin.size()) return std::nullopt;
    // Rejects other spellings of a value: "1.50" comes back as "1.5", "007" as "7" and "-0" as
    // "0".
    if (numberText(value) != text) return std::nullopt;
    return value;
}

} // namespace qb::xls
