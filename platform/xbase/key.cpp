/*
 * Turns field values into the byte strings an index compares with memcmp, and back again. Field
 * text goes through parseNumber, or a date through julianDay, to a double; encodeNumberKey then
 * lays that double out so that byte order is numeric order, and numberKey wraps the result in an
 * array. decodeNumberKey and dateOfJulianDay lead the other way. Character keys need no conversion
 * beyond fitting them to the key size. The functions share no changing state and may be called in
 * any order.
 */
#include "platform/xbase/key.h"

#include <cmath>

namespace qb::xbase {

// 1.0 has the bits 3FF0 followed by zeros and is stored as BF F0 00 ..., while -1.0 (BFF0...) is
// stored as 40 0F FF ..., so -1.0 sorts first. Zero becomes 80 followed by zeros, between the two.
void encodeNumberKey(double value, std::uint8_t out[8]) {
    if (value == 0) value = 0; // -0 sorts as +0
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    // Among negative doubles a larger magnitude has larger bits, so all bits are inverted to
    // reverse their order; for the others, setting the top bit is enough to put them after every
    // negative.
    if (bits >> 63)
        bits = ~bits;
    else
        bits |= std::uint64_t(1) << 63;
    // Filling from the last byte backwards puts the highest byte first, whatever the byte order of
    // the machine.
    for (int i = 7; i >= 0; --i) {
        out[i] = std::uint8_t(bits);
        bits >>= 8;
    }
}

double decodeNumberKey(const std::uint8_t in[8]) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | in[i];
    // A set top bit marks a value that was not negative, the opposite of the sign bit in the
    // double itself.
    if (bits >> 63)
        bits &= ~(std::uint64_t(1) << 63);
    else
        bits = ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

QByteArray numberKey(double value) {
    QByteArray k(8, '\0');
    encodeNumberKey(value, reinterpret_cast<std::uint8_t*>(k.data()));
    return k;
}

namespace {
double parseNumberSlow(const char* p, int n);
}

// "   -12.50" gives mant 1250 and decimals 2, so 1250 / 100 with the sign put back is -12.5.
// Blanks or a leading '*' leave mant at 0 and the result is 0.
double parseNumber(const char* p, int n) {
    // The common case in one pass: blanks, a sign, at most 18 digits with an
    // optional point, then blanks or the end.
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    const bool neg = i < n && p[i] == '-';
    if (neg) ++i;
    std::uint64_t mant = 0;
    int digits = 0, decimals = 0;
    for (; i < n; ++i) {
        const unsigned d = unsigned(p[i] - '0');
        if (d > 9) break;
        mant = mant * 10 + d;
        ++digits;
    }
    if (i < n && p[i] == '.') {
        for (++i; i < n; ++i) {
            const unsigned d = unsigned(p[i] - '0');
            if (d > 9) break;
            mant = mant * 10 + d;
            ++digits;
            ++decimals;
        }
    }
    // Past 18 digits mant may have wrapped, so it is thrown away and the text read again. A '+', a
    // blank after the sign or a second point also goes the slow way. What stays here has at most
    // 18 decimals, the last entry of pow10.
    if (digits > 18 || (i < n && p[i] != ' ' && p[i] != '*')) return parseNumberSlow(p, n);
    static const double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const double v = decimals ? double(mant) / pow10[decimals] : double(mant);
    return neg ? -v : v;
}

namespace {
double parseNumberSlow(const char* p, int n) {
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    bool neg = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) {
        neg = p[i] == '-';
        ++i;
        while (i < n && p[i] == ' ')
            ++i;
    }
    // Digits into an exact integer, then one division by the power of ten:
    // the result is the double nearest to the text, as a text-to-number
    // conversion gives it.
    std::uint64_t mant = 0;
    int digits = 0, decimals = 0;
    bool point = false, exact = true;
    double big = 0;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            if (digits < 18) {
                mant = mant * 10 + std::uint64_t(c - '0');
            } else {
                // From the 19th digit on the value moves from the integer, which could overflow,
                // to a double that takes further digits approximately.
                if (exact) big = double(mant);
                exact = false;
                big = big * 10 + (c - '0');
            }
            // Leading zeros are not counted, so a long zero-filled field stays exact; behind the
            // point they still count as decimals.
            if (mant || !exact) ++digits;
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break; // trailing blanks or garbage such as '*'
        }
    }
    double v = exact ? double(mant) : big;
    if (decimals > 0) {
        static const double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // Powers of ten up to 1e22 are exact as doubles, which is why the table ends there.
        v = decimals <= 22 ? v / pow10[decimals] : v / std::pow(10.0, decimals);
    }
    return neg ? -v : v;
}
} // namespace

namespace {
// The caller makes sure that s holds from + n bytes. On false, out may hold the digits read so
// far.
bool digitsAt(QByteArrayView s, int from, int n, int& out) {
    out = 0;
    for (int i = from; i < from + n; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}
} // namespace

double julianDay(QByteArrayView d) {
    int y, m, day;
    if (d.size() >= 10 && d[4] == '.' && d[7] == '.') {
        if (!digitsAt(d, 0, 4, y) || !digitsAt(d, 5, 2, m) || !digitsAt(d, 8, 2, day)) return 0;
    } else if (d.size() >= 8) {
        if (!digitsAt(d, 0, 4, y) || !digitsAt(d, 4, 2, m) || !digitsAt(d, 6, 2, day)) return 0;
    } else {
        return 0;
    }
    if (m < 1 || m > 12 || day < 1 || day > 31 || y < 1) return 0;
    // Gregorian calendar to Julian day number.
    const int a = (14 - m) / 12;
    // The year is counted from March, so the leap day comes last: for 20000101 a is 1, yy 6799 and
    // mm 10, and the sum below gives 2451545.
    const int yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return double(day + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045);
}

// Undoes julianDay by peeling off centuries (b), years (d) and months from March (m). 2451545
// gives b 67, d 99, e 306 and m 10, which is 20000101. A fraction of a day is dropped.
QByteArray dateOfJulianDay(double jd) {
    if (jd <= 0) return QByteArray(8, ' ');
    const long long j = static_cast<long long>(jd);
    const long long a = j + 32044;
    const long long b = (4 * a + 3) / 146097;
    const long long c = a - 146097 * b / 4;
    const long long d = (4 * c + 3) / 1461;
    const long long e = c - 1461 * d / 4;
    const long long m = (5 * e + 2) / 153;
    const long long day = e - (153 * m + 2) / 5 + 1;
    const long long month = m + 3 - 12 * (m / 10);
    const long long year = 100 * b + d - 4800 + m / 10;
    return QByteArray::number(year).rightJustified(4, '0') +
           QByteArray::number(month).rightJustified(2, '0') + QByteArray::number(day).rightJustified(2, '0');
}

// The key starts as all blanks, so a short value is padded by what the copy leaves: "AB" at size 4
// keeps two blanks at its end.
QByteArray charKey(QByteArrayView bytes, int size) {
    QByteArray k(size, ' ');
    std::memcpy(k.data(), bytes.data(), std::size_t(std::min<qsizetype>(bytes.size(), size)));
    return k;
}

} // namespace qb::xbase
