#include "platform/text/cp949.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <iconv.h>

namespace qb::cp949 {
namespace {

// One converter per direction and thread; iconv_open is far too slow to run
// per field.
struct Converter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

Converter& toCp949() {
    thread_local Converter c("CP949", "UTF-8");
    return c;
}
Converter& fromCp949() {
    // Straight into a QString's UTF-16, not through UTF-8 and a second pass.
    thread_local Converter c(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", "CP949");
    return c;
}

bool isAscii(QByteArrayView b) {
    for (char ch : b)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

bool isAscii(QStringView s) {
    for (QChar ch : s)
        if (ch.unicode() >= 0x80) return false;
    return true;
}

// Length of the UTF-8 sequence that starts with c (1 for a stray byte).
int utf8Len(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// The whole text through iconv: a character CP949 lacks becomes one '?'.
QByteArray encodeByIconv(QStringView text) {
    QByteArray in = text.toUtf8();
    Converter& cv = toCp949();
    QByteArray out;
    out.reserve(in.size());
    if (!cv.ok()) {
        for (QChar ch : text) out.append(ch.unicode() < 0x80 ? char(ch.unicode()) : '?');
        return out;
    }
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == size_t(-1)) {
            if (errno == E2BIG) continue;
            // Not representable (EILSEQ) or cut (EINVAL): one '?' per character.
            out.append('?');
            size_t skip = std::min<size_t>(srcLeft, utf8Len(static_cast<unsigned char>(*src)));
            src += skip;
            srcLeft -= skip;
            iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// What iconv makes of a UTF-16 unit of 0x80 or above: its one or two bytes,
// learnt from iconv the first time the unit is met and kept for the process,
// as the reading's table below. 0: not learnt yet; kWriteSlow: a surrogate,
// or a character CP949 lacks, so the text goes through iconv whole.
constexpr std::uint32_t kWriteLearnt = 0x80000000u, kWriteSlow = 0x40000000u;
std::atomic<std::uint32_t> g_writing[0x10000];

std::uint32_t learnWriting(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return kWriteSlow;
    Converter& cv = toCp949();
    if (!cv.ok()) return kWriteSlow;
    const QByteArray utf8 = QStringView(&unit, 1).toUtf8();
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(utf8.constData());
    size_t srcLeft = size_t(utf8.size());
    char bytes[8];
    char* dst = bytes;
    size_t dstLeft = sizeof bytes;
    const size_t r = iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft);
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    const qsizetype made = dst - bytes;
    if (r == size_t(-1) || srcLeft != 0 || made < 1 || made > 2) return kWriteSlow;
    return kWriteLearnt | (std::uint32_t(made) << 16) |
           (made == 2 ? std::uint32_t(static_cast<unsigned char>(bytes[0])) << 8 | static_cast<unsigned char>(bytes[1])
                      : std::uint32_t(static_cast<unsigned char>(bytes[0])));
}

// The learnt bytes of a unit of 0x80 or above.
std::uint32_t writing(char16_t unit) {
    std::uint32_t e = g_writing[unit].load(std::memory_order_relaxed);
    if (e == 0) {
        e = learnWriting(unit);
        g_writing[unit].store(e, std::memory_order_relaxed);
    }
    return e;
}

} // namespace

QByteArray encode(QStringView text) {
    if (isAscii(text)) return text.toLatin1();
    // A unit gives at most two bytes.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* d = out.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *d++ = char(u);
            continue;
        }
        const std::uint32_t e = writing(u);
        if (e & kWriteSlow) return encodeByIconv(text);
        if (((e >> 16) & 3u) == 2) *d++ = char((e >> 8) & 0xFFu);
        *d++ = char(e & 0xFFu);
    }
    out.truncate(d - out.constData());
    return out;
}

namespace {

// The whole text through iconv.
QString decodeByIconv(QByteArrayView bytes) {
    Converter& cv = fromCp949();
    if (!cv.ok()) {
        QString s;
        for (char ch : bytes) s.append(static_cast<unsigned char>(ch) < 0x80 ? QChar(ch) : QChar(0xFFFD));
        return s;
    }
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    // A byte gives at most one UTF-16 unit: a double-byte character one, a
    // byte that reads as nothing one replacement.
    QString out(bytes.size(), Qt::Uninitialized);
    char* src = const_cast<char*>(bytes.data());
    size_t srcLeft = size_t(bytes.size());
    qsizetype done = 0; // units written
    while (srcLeft > 0) {
        char* dst = reinterpret_cast<char*>(out.data() + done);
        size_t dstLeft = size_t(out.size() - done) * sizeof(char16_t);
        const size_t r = iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft);
        done = (dst - reinterpret_cast<char*>(out.data())) / qsizetype(sizeof(char16_t));
        if (r != size_t(-1)) break;
        if (errno == E2BIG) { // not expected; room for more all the same
            out.resize(out.size() + qsizetype(srcLeft) + 16);
            continue;
        }
        if (done == out.size()) out.resize(out.size() + qsizetype(srcLeft) + 16);
        out[done++] = QChar(0xFFFD);
        // A lead byte cut off at the end, or the last bytes taken without a
        // character made of them: nothing is left.
        if (errno == EINVAL || srcLeft == 0) break;
        ++src; // EILSEQ: drop one byte, go on
        --srcLeft;
        iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(done);
    return out;
}

// What iconv makes of the text at a byte of 0x80 or above: one UTF-16 unit
// and the bytes it takes (1 or 2), learnt from iconv the first time the byte
// and the one after it (or the byte at the end of a text) are met, and kept
// for the process. A look-up costs a small part of what a call into iconv
// does. 0: not learnt yet; kSlow: not one unit for one or two bytes, so the
// text goes through iconv whole.
constexpr std::uint32_t kLearnt = 0x80000000u, kSlow = 0x40000000u;
constexpr int kAtEnd = 128 * 256; // entries of a last byte, after those of the pairs
std::atomic<std::uint32_t> g_reading[kAtEnd + 128];

std::uint32_t learn(const char* at, int length) {
    Converter& cv = fromCp949();
    if (!cv.ok()) return kSlow;
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {at[0], length > 1 ? at[1] : '\0'};
    char16_t units[4];
    char* src = in;
    size_t srcLeft = size_t(length);
    char* dst = reinterpret_cast<char*>(units);
    size_t dstLeft = sizeof units;
    const size_t r = iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft);
    const int error = r == size_t(-1) ? errno : 0;
    const int took = int(src - in);
    const int made = int((dst - reinterpret_cast<char*>(units)) / qsizetype(sizeof(char16_t)));
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    if (made == 0) {
        // Nothing read at this byte: a replacement, then on at the next
        // byte, or the end for a lead byte cut off there.
        if (took == 0 && (error == EILSEQ || (error == EINVAL && length == 1)))
            return kLearnt | (1u << 16) | 0xFFFDu;
        // Both bytes taken as one character that has no reading (the C
        // library does so with A2 E8): one replacement for the two, and on
        // after them.
        if (took == 2 && error == EILSEQ) return kLearnt | (2u << 16) | 0xFFFDu;
        return kSlow;
    }
    // The first unit and the bytes it took: all of them for one unit, the
    // first byte where each byte made one.
    if (made == 1 && took >= 1) return kLearnt | (std::uint32_t(took) << 16) | units[0];
    if (made == 2 && took == 2) return kLearnt | (1u << 16) | units[0];
    return kSlow;
}

} // namespace

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
    // A byte gives at most one UTF-16 unit.
    const qsizetype n = bytes.size();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const char* p = bytes.data();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            *d++ = b;
            ++i;
            continue;
        }
        const int entry = i + 1 < n ? (b - 0x80) * 256 + static_cast<unsigned char>(p[i + 1]) : kAtEnd + (b - 0x80);
        std::uint32_t e = g_reading[entry].load(std::memory_order_relaxed);
        if (e == 0) {
            e = learn(p + i, i + 1 < n ? 2 : 1);
            g_reading[entry].store(e, std::memory_order_relaxed);
        }
        if (e & kSlow) return decodeByIconv(bytes);
        *d++ = char16_t(e & 0xFFFFu);
        i += qsizetype((e >> 16) & 3u);
    }
    out.truncate(d - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

qsizetype byteLength(QStringView text) {
    qsizetype n = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            ++n;
            continue;
        }
        const std::uint32_t e = writing(u);
        if (e & kWriteSlow) return encodeByIconv(text).size();
        n += qsizetype((e >> 16) & 3u);
    }
    return n;
}

qsizetype boundary(QByteArrayView bytes, qsizetype n) {
    if (n <= 0) return 0;
    if (n >= bytes.size()) return bytes.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype step = isLead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    return i;
}

bool isBoundary(QByteArrayView bytes, qsizetype n) { return boundary(bytes, n) == std::clamp<qsizetype>(n, 0, bytes.size()); }

QByteArray leftBytes(QByteArrayView bytes, qsizetype n) {
    return QByteArray(bytes.data(), boundary(bytes, n));
}

QByteArray midBytes(QByteArrayView bytes, qsizetype from, qsizetype n) {
    if (from < 0) from = 0;
    if (from >= bytes.size() || n <= 0) return {};
    qsizetype start = boundary(bytes, from);
    if (start < from) start += 2; // `from` was inside a double-byte character
    if (start >= bytes.size()) return {};
    qsizetype end = boundary(bytes, std::min<qsizetype>(bytes.size(), from + n));
    if (end <= start) return {};
    return QByteArray(bytes.data() + start, end - start);
}

QByteArray fitBytes(QByteArrayView bytes, qsizetype width, char fill) {
    if (width <= 0) return {};
    QByteArray out = leftBytes(bytes, width);
    if (out.size() < width) out.append(width - out.size(), fill);
    return out;
}

QString left(QStringView text, qsizetype width) {
    if (isAscii(text)) return text.left(std::max<qsizetype>(width, 0)).toString();
    return decode(leftBytes(encode(text), width));
}

QString fit(QStringView text, qsizetype width, char fill) { return decode(fitBytes(encode(text), width, fill)); }

} // namespace qb::cp949
