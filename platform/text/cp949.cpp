#include "platform/text/cp949.h"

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

} // namespace

QByteArray encode(QStringView text) {
    if (isAscii(text)) return text.toLatin1();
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

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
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
        if (errno == EINVAL) break; // a lead byte cut off at the end
        ++src;                      // EILSEQ: drop one byte, go on
        --srcLeft;
        iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(done);
    return out;
}

qsizetype byteLength(QStringView text) {
    if (isAscii(text)) return text.size();
    return encode(text).size();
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
