#include "platform/xbase/fieldcodec.h"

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

// "-0.00" reads as a negative zero to no one: drop the sign of a zero.
int dropNegativeZero(char* s, int len) {
    if (len < 2 || s[0] != '-') return len;
    for (int i = 1; i < len; ++i)
        if (s[i] != '0' && s[i] != '.') return len;
    std::memmove(s, s + 1, size_t(len - 1));
    return len - 1;
}

} // namespace

bool formatNumber(double value, int decimals, char* out, int width) {
    if (!std::isfinite(value)) {
        std::memset(out, '*', size_t(width));
        return false;
    }
    char buf[400];
    int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (len < 0 || len >= int(sizeof buf)) {
        std::memset(out, '*', size_t(width));
        return false;
    }
    len = dropNegativeZero(buf, len);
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
    for (; i < n && f[i] >= '0' && f[i] <= '9'; ++i) {
        const unsigned d = unsigned(f[i] - '0');
        if (v > (limit - d) / 10) return std::nullopt;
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
