/*
 * Checks the text, number and date helpers by comparing their results with fixed examples. Larger
 * groups of examples stand in tables, and the loop prints the input of a failing row. Widths and
 * positions are counted in CP949 bytes, so a Hangul syllable takes two places and a letter one.
 * Tests that depend on today's date fix the shared clock through ClockGuard.
 */
#include "core/module/xModule.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// Holds the clock at 10:00 of the given day while in scope. The destructor resets it even when a
// failed ASSERT leaves the test early, so later tests do not inherit the date.
struct ClockGuard {
    ClockGuard(int y, int m, int d) { qb::Clock::setFixed(QDateTime(QDate(y, m, d), QTime(10, 0))); }
    ~ClockGuard() { qb::Clock::reset(); }
};
} // namespace

TEST(xModuleText, PaddingAndWidthsCountCp949Bytes) {
    EXPECT_EQ(xPadLeft("98765", 3), "987");
    EXPECT_EQ(xPadLeft("7", 3, '0'), "007");
    EXPECT_EQ(xPadLeft("7", 3, 0), "  7");
    EXPECT_EQ(xPadRight(QStringLiteral("가나"), 6, '.'), QStringLiteral("가나.."));
    // A cut inside a double-byte character leaves it out and keeps the width.
    EXPECT_EQ(xPadRight(QStringLiteral("가나다"), 5), QStringLiteral("가나 "));
    // xPadLeft keeps the text's left start: the lost byte's place goes after it.
    EXPECT_EQ(xPadLeft(QStringLiteral("가나다"), 5), QStringLiteral("가나 "));
    EXPECT_EQ(xPadLeft(QStringLiteral("가나다"), 3), QStringLiteral("가 "));
    EXPECT_EQ(xPadLeft(QStringLiteral("a가나"), 4, '0'), QStringLiteral("a가0"));
    // The 5 spare places are halved and rounded down to 2 a side, so the result is 6 wide, not 7.
    EXPECT_EQ(xCenter("ab", 7), "  ab  ");
    EXPECT_EQ(xCenter(QStringLiteral("가"), 3), QStringLiteral("가"));
    EXPECT_EQ(xLength(QStringLiteral("가a")), 3);
    EXPECT_EQ(xIntToStrPad(42, 5, '0'), "00042");
    EXPECT_EQ(xFloatToStrPad(6, ' ', 1.5), "   1.5");
    EXPECT_EQ(xSpace(-1), "");
    EXPECT_EQ(xRepeat("ab", 3), "ababab");
    EXPECT_EQ(xCopyPad("abc", 2, 5), "bc   ");
    EXPECT_EQ(xCopyPad("abcdef", 2, 3), "bcd");
    EXPECT_EQ(xCopyPad(QStringLiteral("가나다"), 3, 2), QStringLiteral("나"));
}

TEST(xModuleText, BlankAndTrim) {
    EXPECT_TRUE(xIsBlank(""));
    EXPECT_TRUE(xIsBlank(" \t\r\n"));
    // What an empty date mask leaves, 4, 2 and 2 blanks around the dots, counts as blank; with 3
    // blanks in front it does not.
    EXPECT_TRUE(xIsBlank("    .  .  "));
    EXPECT_FALSE(xIsBlank("   .  .  "));
    EXPECT_FALSE(xIsBlank(" a "));
    EXPECT_EQ(xControlText(" ab  "), ".ab");
}

TEST(xModuleText, SplitText) {
    QString rest, first;
    // Five bytes of Hangul: two syllables, the rest from the third.
    xSplitText(QStringLiteral("가나다라"), 1, 5, rest, first);
    EXPECT_EQ(first, QStringLiteral("가나"));
    EXPECT_EQ(rest, QStringLiteral("다라"));
    // Line breaks do not count; the rest does not start with a break.
    xSplitText("ab\r\ncdefgh", 1, 4, rest, first);
    EXPECT_EQ(first, "ab\r\ncd");
    EXPECT_EQ(rest, "efgh");
    xSplitText("abcd\nef", 1, 4, rest, first);
    EXPECT_EQ(first, "abcd");
    EXPECT_EQ(rest, "ef");
    // The CP949-only syllable 똠 ends in an ASCII letter byte: still not cut.
    xSplitText(QStringLiteral("a똠똠"), 1, 4, rest, first);
    EXPECT_EQ(first, QStringLiteral("a똠"));
    EXPECT_EQ(rest, QStringLiteral("똠"));
    xSplitText("abc", 9, 2, rest, first);
    EXPECT_EQ(first, "");
}

TEST(xModuleText, WrapLinesAndTags) {
    // A line that reaches the width gets a break after it, even the last one; the 5 letters left
    // over here get none.
    EXPECT_EQ(xWrapLines("abcdefghijklmnopqrstuvwxy", 10), "abcdefghij\r\nklmnopqrst\r\nuvwxy");
    EXPECT_EQ(xWrapLines("abcdefghij", 5), "abcde\r\nfghij\r\n");
    EXPECT_EQ(xWrapLines(QStringLiteral("a가나"), 2), QStringLiteral("a\r\n가\r\n나\r\n"));
    // One byte cannot hold a syllable: it is taken whole instead of looping for ever.
    EXPECT_EQ(xWrapLines(QStringLiteral("가나"), 1), QStringLiteral("가\r\n나\r\n"));
    EXPECT_EQ(xWrapLines("abc", 0), "");
    // The tag matches in either case. The piece between the tags is cut to 3 bytes, so fgh is
    // lost, while the last piece stays whole although it has 4.
    EXPECT_EQ(xBrToLines("ab<br>cdefgh<Br>tail", 3), "ab\r\ncde\r\ntail");
    EXPECT_EQ(xWrap("ab<BR>cd", 5), "ab\r\ncd");
    EXPECT_EQ(xWrap("abcdef", 3), "abc\r\ndef\r\n");
    EXPECT_EQ(xLinesText({" ab ", "cd"}, 3), "abc\r\nd");
    // Width 0 joins the trimmed, non-empty lines with commas; a width pads short lines instead and
    // leaves longer ones uncut.
    EXPECT_EQ(xMemoToText(" a \n\n b\n", 0), "a,b");
    EXPECT_EQ(xMemoToText("ab\ncdefg\n", 4), "ab  \ncdefg");
}

TEST(xModuleText, NumbersAndMasks) {
    // The number mask fixes the width at 11: short figures are right-aligned, and of 13 digits the
    // last nine remain. Empty text gives 0 there but stays empty under the date mask. Dots already
    // in the text are not doubled.
    struct Case {
        const char* text;
        const char* mask;
        const char* want;
    } cases[] = {
        {"567", "999,999,999", "        567"},
        {"-7654321", "999,999,999", " -7,654,321"},
        {"", "999,999,999", "          0"},
        {"1234567890123", "999,999,999", "567,890,123"},
        {"20240501", "9999.99.99", "2024.05.01"},
        {"2024.05.01", "9999.99.99", "2024.05.01"},
        {"1230", "99:99", "12:30"},
        {"", "9999.99.99", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(xFormat(c.text, c.mask), QString(c.want)) << c.text << " " << c.mask;

    // A decimal part is dropped, not rounded. Other characters are skipped, a minus between digits
    // too, so "4-2" is 42. Values beyond int stop at its limits.
    struct IntCase {
        QString text;
        int want;
    } ints[] = {{" -12.9 ", -12}, {QStringLiteral("1,000원"), 1000}, {"-", 0}, {"", 0}, {"abc", 0},
                {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"4-2", 42}};
    for (const IntCase& c : ints) EXPECT_EQ(xStrToInt(c.text), c.want) << c.text.toStdString();
    // Amounts: every digit counts (no decimal point is meant), a leading "-" is
    // the sign, and what passes 64 bits is clamped, not wrapped.
    struct AmountCase {
        QString text;
        qint64 want;
    } amounts[] = {{"1,005", 1005},
                   {" -1,234,567,890", -1234567890},
                   {"12,000,000,000", 12000000000},
                   {"", 0},
                   {"  ", 0},
                   {"-", 0},
                   {QStringLiteral("12원"), 12},
                   {"9223372036854775807", std::numeric_limits<qint64>::max()},
                   {"99999999999999999999999", std::numeric_limits<qint64>::max()},
                   {"-9223372036854775808", std::numeric_limits<qint64>::min()},
                   {"-99999999999999999999999", std::numeric_limits<qint64>::min()}};
    // The lowest qint64 has a magnitude one above the highest, so it cannot be reached by negating
    // a positive qint64.
    for (const AmountCase& c : amounts) EXPECT_EQ(xStrToInt64(c.text), c.want) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(xStrToFloat("1,234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(xStrToFloat("x"), 0);
    EXPECT_EQ(xDigits(QStringLiteral("없음")), "0");
    EXPECT_EQ(xDigits(QStringLiteral(" -5원"), true), "-5");
    EXPECT_EQ(xDigits("010-1234"), "0101234");
    EXPECT_TRUE(xIsDigits(""));
    EXPECT_FALSE(xIsDigits("1a"));
    EXPECT_EQ(xReplace("aXbxc", "x", "-"), "a-b-c");
    // Inserted text is not searched again, otherwise this replacement would never end.
    EXPECT_EQ(xReplace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(xReplace("abc", "", "z"), "abc");
    EXPECT_EQ(xWinVersion(), "98");
}

// The VAT of a gross amount, and of its return: the same figure with the
// sign turned, so a return beside its sale sums to nothing.
TEST(xModuleText, VatOfTotalMirrorsReturns) {
    // The tax is one eleventh of the total with the fraction dropped: 1000 / 11 = 90.9 gives 90.
    const std::pair<qint64, qint64> cases[] = {
        {1000, 90},    {10000, 909}, {26000, 2363}, {12, 1},
        {11000, 1000}, {10, 0},      {0, 0},        {9'999'999'999, 909'090'909}};
    for (const auto& [total, vat] : cases) {
        EXPECT_EQ(xVatOfTotal(total), vat) << total;
        // The fraction is dropped towards zero: -90.9 becomes -90, where rounding down would give
        // -91 and break the balance.
        EXPECT_EQ(xVatOfTotal(-total), -vat) << -total;
    }
}

TEST(xModuleText, NextNo) {
    // The number at the end is raised and keeps its leading zeros. At most its last nine digits
    // take part: of eleven nines the first two stay and the rest becomes 1000000000. Without a
    // number a 1 is put at the end and the first character drops out, so ABC loses its A but "
    // ABC" just a blank.
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"A-009", "A-010"}, {"999", "1000"},       {"B99", "B100"},        {"ABC", "BC1"},
        {"  ABC", "ABC1"},  {"", "1"},             {"         9", "10"},  {"1234560099", "1234560100"},
        {"9999990099", "9999990100"}, {"99999999999", "991000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(xNextNo(c.text), QString(c.want)) << c.text;
}

TEST(xModuleText, NumberToHangul) {
    // Digits are read in groups of four and an empty group is skipped. A one before ten, hundred
    // or thousand is silent below 억 but spoken from there on: 110 is 백십, 1000000000 is 일십억.
    struct Case {
        qint64 n;
        const char* want;
    } cases[] = {
        {0, "영"}, {-21, "-이십일"}, {15000, "일만오천"}, {1200000, "백이십만"}, {10000000, "천만"},
        {2147483647, "이십일억사천칠백사십팔만삼천육백사십칠"}, {110, "백십"}, {100000000, "일억"},
        {1000000000, "일십억"}, {101, "백일"},
        // Every group boundary up to the sixteen digits an amount field holds.
        {9999, "구천구백구십구"}, {10000, "일만"}, {10001, "일만일"}, {110000, "십일만"},
        {99999999, "구천구백구십구만구천구백구십구"}, {100000001, "일억일"},
        {10000000000, "일백억"}, {12345678901, "일백이십삼억사천오백육십칠만팔천구백일"},
        {999999999999, "구천구백구십구억구천구백구십구만구천구백구십구"}, {1000000000000, "일조"},
        {1000000010000, "일조일만"}, {1000100000000, "일조일억"}, {10000000000000, "일십조"},
        {9999999999999999, "구천구백구십구조구천구백구십구억구천구백구십구만구천구백구십구"},
        {-10000000000, "-일백억"},
    };
    for (const Case& c : cases) EXPECT_EQ(xNumberToHangul(c.n), QString::fromUtf8(c.want)) << c.n;
}

TEST(xModuleText, PhoneFormat) {
    // Area codes are padded with blanks before the hyphen; 010 and 011 are not. The middle group
    // has three digits when the number is too short for four: 021235678 gives 123 and 5678.
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"1234-5678", "1234-5678"},
        {"02-1234-5678", "02  -1234-5678"},
        {"021235678", "02  -123-5678"},
        {"031-123-4567", "031 -123-4567"},
        {"01012345678", "010-1234-5678"},
        {"0111234567", "011-123-4567"},
        {"011123456", "011-123-456"},
        {"03112345678", "031 -1234-5678"},
        {"050512345678", "0505 -1234-5678"},
        // Digits past the groups stay in the last one: never a shorter, other number.
        {"010123456789012", "010-1234-56789012"},
        {"0101234567890123", "010-1234-567890123"},
        {"021234567890123", "02  -1234-567890123"},
        {"0212345678901234", "02  -1234-5678901234"},
        {"031123456789012", "0311 -2345-6789012"},
    };
    for (const Case& c : cases) EXPECT_EQ(xPhoneFormat(c.text), QString(c.want)) << c.text;
}

TEST(xModuleText, BizNo) {
    // No number at all is accepted, be it empty, all zeros or bare hyphens.
    EXPECT_TRUE(xCheckBizNo(""));
    EXPECT_TRUE(xCheckBizNo("000-00-00000"));
    EXPECT_TRUE(xCheckBizNo("--"));
    EXPECT_FALSE(xCheckBizNo("123-45-678"));
    // The same nine digits with another last one fail: the tenth is a check digit.
    EXPECT_TRUE(xCheckBizNo("220-81-62517"));
    EXPECT_FALSE(xCheckBizNo("220-81-62518"));
}

// What a telephone box's mask leaves when nothing was typed is no number.
TEST(xModuleText, PhoneValue) {
    for (const char* blank : {"", "01 -", "01-", "    -", "02  -", "01", "010", " 010 ", "   -          ", "010-"})
        EXPECT_EQ(xPhoneValue(blank), QString()) << blank;
    // One digit more than a bare prefix is enough, and the text comes back as typed. "01 0" stays
    // although "010" is dropped, so the digits alone do not decide.
    for (const char* number : {"010-1234-5678", "02  -345-6789", "0212345678", "01012345678", "0-1", "1234", "0101",
                               "01 0", "0100"})
        EXPECT_EQ(xPhoneValue(number), QString(number)) << number;
}

TEST(xModuleText, Dates) {
    ClockGuard clock(2026, 12, 12);
    EXPECT_EQ(xWeekday(QDate(2026, 12, 13)), QStringLiteral("일"));
    EXPECT_EQ(xWeekday(QDate(2026, 12, 12)), QStringLiteral("토"));
    EXPECT_EQ(xDateStr(QDate(2024, 5, 1)), "2024.05.01");
    // A day past the end of the month is moved back to its last day; a month of 13 gives today.
    EXPECT_EQ(xStrToDate("2024.02.31").date(), QDate(2024, 2, 29));
    EXPECT_EQ(xStrToDate("2023.02.29").date(), QDate(2023, 2, 28));
    EXPECT_EQ(xStrToDate("2024.13.01").date(), QDate(2026, 12, 12));
    EXPECT_EQ(xStrToDate("").date(), QDate(2026, 12, 12));
    EXPECT_EQ(xStrToDate("1900.02.29").date(), QDate(2026, 12, 12)); // the month table says 29; no such day
    EXPECT_EQ(xDaysInMonth("1900.02.01"), "29");
    EXPECT_EQ(xDaysInMonth("2023.02.01"), "28");
    EXPECT_EQ(xDaysInMonth("2023.12"), "31");

    // Only the year and month digits change, so the 31 stays even in February. A month of one
    // digit leaves the text as it is.
    struct MonthCase {
        const char* text;
        const char* prev;
        const char* next;
    } months[] = {
        {"2024.01", "2023.12", "2024.02"}, {"202412", "202411", "202501"},
        {"2024.03.31", "2024.02.31", "2024.04.31"}, {"2024.1.5", "2024.1.5", "2024.1.5"},
    };
    for (const MonthCase& c : months) {
        EXPECT_EQ(xPrevMonth(c.text), QString(c.prev)) << c.text;
        EXPECT_EQ(xNextMonth(c.text), QString(c.next)) << c.text;
    }
    EXPECT_EQ(xNextMonth(""), "202701");

    EXPECT_EQ(xElapsed("23:50", "00:10"), "00:20:00");
    EXPECT_EQ(xElapsed("10:00:05", "11:01:06"), "01:01:01");
    EXPECT_EQ(xElapsed("1:0", "10:00"), "12:00:00");
    // The later time comes first here, the other way round from xElapsed.
    EXPECT_EQ(xTimeDiff("11:01:06", "10:00:05"), "01:01:01");
}

TEST(xModuleText, ParseDate) {
    ClockGuard clock(2026, 3, 4);
    // A missing year is taken from the clock, a missing day becomes 01, and a two-digit year gets
    // 20 in front. Eight digits without separators, like plain words, come back untouched.
    struct Case {
        QString text;
        QString want;
    } cases[] = {
        {"5/1", "2026.05.01"},
        {"5.12", "2026.05.12"},
        {"12.1", "2026.12.01"},
        {"12-25", "2026.12.25"},
        {"2024.05", "2024.05.01"},
        {QStringLiteral("2024년05월"), "2024.05.01"},
        {QStringLiteral("2024년5월"), "2024.05.01"},
        {"24.05.01", "2024.05.01"},
        {"2024.5.1", "2024.05.01"},
        {"2024/5/12", "2024.05.12"},
        {"2024.05.1", "2024.05.01"},
        {QStringLiteral("2024년5월3일"), "2024.05.03"},
        {"2024.05.01", "2024.05.01"},
        {"2024-03-05", "2024.03.05"},
        {"2024/03/05", "2024.03.05"},
        {"20240501", "20240501"},
        {"hello", "hello"},
    };
    for (const Case& c : cases) EXPECT_EQ(xParseDate(c.text), c.want) << c.text.toStdString();
}

TEST(xModuleText, Count99) {
    aString99 a;
    EXPECT_EQ(xCount99(a), 0);
    a[0] = "x";
    a[1] = "y";
    // Index 2 stays empty and ends the count, so z is not reached.
    a[3] = "z";
    EXPECT_EQ(xCount99(a), 2);
}
