#include "platform/xbase/fieldcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qb::xbase::codec {
namespace {

bool placeRight(const char* text, int len, char* out, int width) {
    if (len > width) {
        std::memset(out, '*', size_t(width));
        return false;
    }
    std::memset(out, ' ', size_t(width - len));
    std::memcpy(out + (width - len), text, size_t(len));
    return true;
}

// An integer count of 10^-decimals units, written with its decimal point.
// Whatever the decimals, nothing is written past `width` bytes of `out`: a
// text longer than the field is refused with '*' before it is put together.
bool formatScaled(std::int64_t units, int decimals, char* out, int width) {
    char digits[32];
    const bool neg = units < 0;
    const std::uint64_t u = neg ? 0 - std::uint64_t(units) : std::uint64_t(units);
    const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(u));
    decimals = std::max(decimals, 0);
    const int sign = neg && u != 0 ? 1 : 0;
    const int whole = decimals > 0 ? std::max(n - decimals, 1) : n; // "0" before the point when all are decimals
    const std::int64_t need = std::int64_t(sign) + whole + (decimals > 0 ? 1 + std::int64_t(decimals) : 0);
    char buf[300];
    if (need > width || need > std::int64_t(sizeof buf)) {
        std::memset(out, '*', size_t(std::max(width, 0)));
        return false;
    }
    int len = 0;
    if (sign) buf[len++] = '-';
    if (decimals > 0) {
        if (n <= decimals) {
            buf[len++] = '0';
            buf[len++] = '.';
            for (int i = n; i < decimals; ++i) buf[len++] = '0';
            std::memcpy(buf + len, digits, size_t(n));
            len += n;
        } else {
            std::memcpy(buf + len, digits, size_t(n - decimals));
            len += n - decimals;
            buf[len++] = '.';
            std::memcpy(buf + len, digits + n - decimals, size_t(decimals));
            len += decimals;
        }
    } else {
        std::memcpy(buf + len, digits, size_t(n));
        len += n;
    }
    return placeRight(buf, len, out, width);
}

} // namespace

bool formatNumber(double value, int decimals, char* out, int width) {
    if (!std::isfinite(value)) {
        std::memset(out, '*', size_t(width));
        return false;
    }
    // Round half away from zero on the decimal digits, one guard digit past
    // them, so 12.345 gives 12.35 as typed rather than as the nearest double.
    const double scaled = value * std::pow(10.0, decimals);
    if (std::fabs(scaled) < 9e15) {
        double guard = scaled * 10.0;
        guard += value < 0 ? -5.0 : 5.0;
        const double r = std::trunc(guard / 10.0);
        return formatScaled(std::int64_t(r), decimals, out, width);
    }
    char buf[400];
    int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (len < 0 || len >= int(sizeof buf)) {
        std::memset(out, '*', size_t(width));
        return false;
    }
    return placeRight(buf, len, out, width);
}

bool formatInteger(std::int64_t value, int decimals, char* out, int width) {
    char buf[64];
    int len = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    if (decimals > 0) {
        if (len + 1 + decimals >= int(sizeof buf)) {
            std::memset(out, '*', size_t(width));
            return false;
        }
        buf[len++] = '.';
        for (int i = 0; i < decimals; ++i) buf[len++] = '0';
    }
    return placeRight(buf, len, out, width);
}

double parseDouble(QByteArrayView f) {
    char buf[64];
    qsizetype i = 0, n = f.size();
    while (i < n && f[i] == ' ') ++i;
    int k = 0;
    if (i < n && (f[i] == '-' || f[i] == '+')) buf[k++] = f[i++];
    bool dot = false;
    while (i < n && k < int(sizeof buf) - 1) {
        const char c = f[i];
        if (c >= '0' && c <= '9') {
            buf[k++] = c;
        } else if (c == '.' && !dot) {
            dot = true;
            buf[k++] = c;
        } else {
            break;
        }
        ++i;
    }
    buf[k] = '\0';
    if (k == 0) return 0.0;
    return std::strtod(buf, nullptr);
}

std::optional<std::int64_t> parseInteger(QByteArrayView f) {
    qsizetype i = 0, n = f.size();
    while (i < n && f[i] == ' ') ++i;
    bool neg = false;
    if (i < n && (f[i] == '-' || f[i] == '+')) neg = f[i++] == '-';
    std::uint64_t v = 0;
    const std::uint64_t limit = neg ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    // Below this no digit can take the value past the limit: the division
    // of the exact check is paid only by numbers of 19 digits and more.
    constexpr std::uint64_t kSafe = std::uint64_t(INT64_MAX) / 10 - 1;
    for (; i < n && f[i] >= '0' && f[i] <= '9'; ++i) {
        const unsigned d = unsigned(f[i] - '0');
        if (v >= kSafe && v > (limit - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    if (neg) return v == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -std::int64_t(v);
    return std::int64_t(v);
}

std::optional<double> textToNumber(QByteArrayView t, bool* blank) {
    qsizetype b = 0, e = t.size();
    while (b < e && (t[b] == ' ' || t[b] == '\t')) ++b;
    while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
    if (blank) *blank = b == e;
    if (b == e) return 0.0;
    const QByteArray s = t.sliced(b, e - b).toByteArray();
    char* end = nullptr;
    const double v = std::strtod(s.constData(), &end);
    if (end != s.constData() + s.size() || !std::isfinite(v)) return std::nullopt;
    // strtod takes hex and "inf"; a field takes only plain decimals.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    return v;
}

} // namespace qb::xbase::codec
