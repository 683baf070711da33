#include "platform/text/cp949.h"

#include <gtest/gtest.h>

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
