#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

using namespace qb::cp949;

TEST(Cp949, RoundTripsHangulIncludingExtendedSyllables) {
    const QString text = QStringLiteral("가나다 똠햏 abc");
    const QByteArray b = encode(text);
    // 똠 = 8C 63 and 햏 = C1 64: second bytes are ASCII letters.
    EXPECT_TRUE(b.contains(QByteArray("\x8c\x63", 2)));
    EXPECT_TRUE(b.contains(QByteArray("\xc1\x64", 2)));
    EXPECT_EQ(b.size(), 3 * 2 + 1 + 2 * 2 + 1 + 3);
    EXPECT_EQ(decode(b), text);
    EXPECT_EQ(byteLength(text), b.size());
}

TEST(Cp949, BadInputHasDefinedResults) {
    // A character CP949 lacks becomes '?'; the rest survives.
    EXPECT_EQ(encode(QStringLiteral("a😀b")), QByteArray("a?b"));
    // An invalid byte becomes U+FFFD and decoding goes on.
    EXPECT_EQ(decode(QByteArray("a\xff" "b")), QStringLiteral("a\uFFFDb"));
    // A lead byte cut off at the end.
    EXPECT_EQ(decode(QByteArray("ab\xb0")), QStringLiteral("ab\uFFFD"));
    // Nothing but bytes that read as nothing: one replacement each.
    EXPECT_EQ(decode(QByteArray("\xff\x80\xff")), QStringLiteral("\uFFFD\uFFFD\uFFFD"));
    EXPECT_EQ(decode(QByteArray()), QString());
    // A text far longer than any buffer of the conversion comes back whole.
    const QString memo = QStringLiteral("가나다라 마바사 똠방각하 ").repeated(500);
    EXPECT_EQ(decode(encode(memo)), memo);
}

TEST(Cp949, CutsNeverSplitADoubleByteCharacter) {
    const QByteArray b = encode(QStringLiteral("a똠b가"));  // a 8C63 b B0A1
    struct Case {
        qsizetype n;
        qsizetype boundary;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 4}, {6, 6}, {99, 6}, {-3, 0}};
    for (const Case& c : cases) EXPECT_EQ(boundary(b, c.n), c.boundary) << c.n;
    EXPECT_EQ(decode(leftBytes(b, 2)), QStringLiteral("a"));
    EXPECT_EQ(decode(midBytes(b, 2, 3)), QStringLiteral("b"));  // starts inside 똠: moves forward
    EXPECT_EQ(decode(midBytes(b, 1, 3)), QStringLiteral("똠b"));
    EXPECT_EQ(fitBytes(b, 2), QByteArray("a "));                // width kept exact
    EXPECT_EQ(fit(QStringLiteral("가"), 5, '*'), QStringLiteral("가***"));
    EXPECT_EQ(left(QStringLiteral("가나다"), 5), QStringLiteral("가나"));
}

// Every two bytes that start with a byte of 0x80 or above, and each such byte
// at the end of a text, read as the C library's converter reads them (a byte
// it cannot read is one U+FFFD, and reading goes on at the next byte): the
// first time they are met and again after, alone and inside a longer text.
TEST(Cp949, EveryPairReadsAsTheLibraryReadsIt) {
    iconv_t cd = iconv_open("UTF-16LE", "CP949");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const auto library = [&](const QByteArray& bytes) {
        QString out;
        char* src = const_cast<char*>(bytes.constData());
        size_t left = size_t(bytes.size());
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (left > 0) {
            char16_t units[64];
            char* dst = reinterpret_cast<char*>(units);
            size_t room = sizeof units;
            const char* const from = src;
            const size_t r = iconv(cd, &src, &left, &dst, &room);
            const qsizetype made = (dst - reinterpret_cast<char*>(units)) / 2;
            out.append(QStringView(units, made));
            if (r != size_t(-1)) break;
            out.append(QChar(0xFFFD));
            if (errno == EINVAL) break;
            // Bytes taken without a character made: they were the unreadable one.
            if (made == 0 && src > from) continue;
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    };
    int mismatches = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        const QByteArray last = QByteArray(1, char(lead));
        for (const QByteArray& text : {last, "a" + last})
            for (int twice = 0; twice < 2; ++twice)
                if (decode(text) != library(text) && ++mismatches < 10) ADD_FAILURE() << "last byte " << lead;
        for (int next = 0; next <= 0xFF; ++next) {
            const QByteArray pair = QByteArray(1, char(lead)) + char(next);
            // Behind a whole character the library is asked from the pair on.
            const QString after = library(pair + "z");
            for (int twice = 0; twice < 2; ++twice)
                if ((decode(pair) != library(pair) || decode(pair + "z") != after ||
                     decode(encode(u"가") + pair + "z") != QStringLiteral("가") + after) &&
                    ++mismatches < 10)
                    ADD_FAILURE() << "bytes " << lead << " " << next;
        }
    }
    EXPECT_EQ(mismatches, 0);
    iconv_close(cd);
    // The two bytes the library takes without a character: one replacement,
    // and what follows them kept.
    EXPECT_EQ(decode(QByteArray("\xa2\xe8")), QStringLiteral("\uFFFD"));
    EXPECT_EQ(decode(QByteArray("\xa2\xe8z")), QStringLiteral("\uFFFDz"));
}

// Every UTF-16 unit, alone and between other text, written as the C
// library's converter writes it (a character CP949 lacks as one '?'), with
// as many bytes counted as are written: the first time it is met and again
// after.
TEST(Cp949, EveryUnitIsWrittenAsTheLibraryWritesIt) {
    iconv_t cd = iconv_open("CP949", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const auto library = [&](QStringView text) {
        QByteArray in = text.toUtf8(), out;
        char* src = in.data();
        size_t left = size_t(in.size());
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (left > 0) {
            char bytes[64];
            char* dst = bytes;
            size_t room = sizeof bytes;
            const size_t r = iconv(cd, &src, &left, &dst, &room);
            out.append(bytes, dst - bytes);
            if (r != size_t(-1) || errno == E2BIG) continue;
            out.append('?');
            // One character passed over: its UTF-8 sequence.
            const unsigned char c = static_cast<unsigned char>(*src);
            const size_t skip = std::min<size_t>(left, c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4);
            src += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    };
    int mismatches = 0;
    for (int u = 0x80; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const QChar unit = QChar(char16_t(u));
        const QString alone(unit), inside = QStringLiteral("a가") + unit + QStringLiteral("b");
        for (int twice = 0; twice < 2; ++twice)
            for (const QString& text : {alone, inside})
                if ((encode(text) != library(text) || byteLength(text) != library(text).size()) && ++mismatches < 10)
                    ADD_FAILURE() << "unit " << u;
    }
    EXPECT_EQ(mismatches, 0);
    iconv_close(cd);
    // A character beyond the units (two surrogates) and a lone surrogate.
    EXPECT_EQ(encode(QStringLiteral("가😀나")), encode(u"가") + "?" + encode(u"나"));
    EXPECT_EQ(byteLength(QStringLiteral("가😀나")), 5);
    EXPECT_EQ(encode(QString(QChar(0xD800))), QByteArray("?"));
}
