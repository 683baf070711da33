// The query language: every filter form the program builds, the family's
// text comparison, containment on CP949 text, and clear errors.
#include "platform/text/cp949.h"
#include "platform/xbase/expr.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

using namespace qb::xbase;
using qb::cp949::encode;

namespace {

QByteArray b(const char* utf8) {
    return encode(QString::fromUtf8(utf8));
}

TEST(ExprCompare, TextComparisonFollowsTheFamilyWithExactOff) {
    struct Case {
        QByteArray left;
        QByteArray right;
        int sign;
    } cases[] = {
        {"가나다", "가나", 0},  // the left begins with the right
        {"가나", "가나다", -1}, // the right is longer with content
        {"ABC", "", 0},         // an empty right side matches everything
        {"", "", 0},
        {"", "A", -1},
        {"미결      ", "미결", 0},                            // a padded field against a literal
        {"01012345678", "01012345678                   ", 0}, // a padded field on the right
        {"01012345678", "010123456789                  ", -1},
        {"0000000012", "          ", 1},   // a blank field on the right is no match
        {"0000000012", "            ", 1}, // not even a longer one
        {"2024.01.05", "2024.01.00", 1},
        {"2024.01.05", "2024.01.32", -1},
        {"B", "A", 1},
        {QByteArray("\xB0\xA1"), "A", 1}, // bytes compare unsigned
    };
    for (Case& c : cases) {
        // Hangul literals above are UTF-8: the table holds CP949.
        if (c.left != QByteArray("\xB0\xA1")) c.left = b(c.left.constData());
        c.right = b(c.right.constData());
        const int got = compareText(c.left, c.right);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.left.toStdString() << " vs " << c.right.toStdString();
    }
}

TEST(ExprContains, ContainmentStaysOnCharacterBoundaries) {
    struct Case {
        QByteArray needle; // CP949
        QByteArray hay;
        bool found;
    } cases[] = {
        {b("대한"), b("우리 대한민국"), true},
        {b("c"), b("똠"), false},  // 똠 = 8C 63: 'c' is its second byte
        {b("d"), b("햏a"), false}, // 햏 = C1 64
        {b("c"), b("똠c"), true},  // a real 'c' after it is found
        {b("a"), b("가a"), true},
        {b(""), b("abc"), false}, // an empty text is contained in nothing
        {b("abc"), b("ab"), false},
        {b("010"), b("01012345678"), true},
        {"\xB0\xA1", QByteArray("A\xB0\xA1\xB0"), true},     // on a boundary after a Latin letter
        {"\xB0\xA1", QByteArray("\x8C\xB0\xA1\xB0"), false}, // 8C B0 is one character
        {"\xA1\xB0", QByteArray("\xB0\xA1\xB0\xA1"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(containsText(c.needle, c.hay), c.found) << c.needle.toHex().toStdString();
}

// Fields of a few dozen bytes, where the search looks at many places at once:
// a text met in the middle of a character is passed over wherever it lies,
// and one further on, across the places looked at together or in the last
// few bytes of the field, is still found.
TEST(ExprContains, LongFieldsKeepCharacterBoundaries) {
    const QByteArray word = b("대한"); // B4 EB C7 D1
    const QByteArray ga = b("가");     // B0 A1
    const QByteArray fake = QByteArray(17, 'a') + "\xB0" + word + "\xA1"; // B0 B4 and D1 A1 are characters
    struct Case {
        const char* what;
        QByteArray needle;
        QByteArray hay;
        bool found;
    } cases[] = {
        {"a trail byte past the sixteenth", "c", QByteArray(20, 'a') + "\x8C" "c" + QByteArray(18, 'a'), false},
        {"then a real one as the last byte", "c", QByteArray(20, 'a') + "\x8C" "c" + QByteArray(17, 'a') + "c", true},
        {"inside characters only", word, fake + QByteArray(40 - fake.size(), ' '), false},
        {"then a real one further on", word, fake + QByteArray(7, ' ') + word + QByteArray(6, ' '), true},
        {"across places looked at together", word, QByteArray(14, 'a') + word + QByteArray(22, ' '), true},
        {"at the field's end", word, ga.repeated(18) + word, true},
        {"at the end after a lead byte", word, "a" + ga.repeated(17) + "\xB0" + word, false},
        {"the whole field", QByteArray(40, 'x'), QByteArray(40, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(containsText(c.needle, c.hay), c.found);
        // The same with the field inside a longer record: no byte past it counts.
        const QByteArray record = "*" + c.hay + c.needle;
        EXPECT_EQ(containsText(c.needle, QByteArrayView(record).sliced(1, c.hay.size())), c.found);
    }
}

// A small table with the fields the program's filters name, and a memo.
class ExprFilters : public ::testing::Test {
  protected:
    Schema schema;
    std::vector<QByteArray> records;
    std::map<int, QByteArray> memos; // by record number
    MemoLoader loader;

    void SetUpField(const char* name, char type, int len) { schema.append({name, type, len}); }

    void SetUp() override {
        SetUpField("QBH02", 'C', 10);
        SetUpField("QBH03", 'C', 10);
        SetUpField("QBH44", 'N', 12);
        SetUpField("QBH05", 'C', 10);
        SetUpField("QBH07", 'C', 8);
        SetUpField("QBH10", 'C', 8);
        SetUpField("QBM01", 'C', 10);
        SetUpField("QBM03", 'C', 26);
        SetUpField("QBM04", 'C', 10);
        SetUpField("QBM22", 'C', 40);
        SetUpField("QBM23", 'C', 50);
        SetUpField("ZNM39", 'C', 1);
        SetUpField("ZNTAX05", 'C', 26);
        SetUpField("ZNTAX27", 'C', 20);
        SetUpField("CIDSERI", 'C', 12);
        SetUpField("CIDMODE", 'C', 1);
        SetUpField("ZNFRONT05", 'C', 30);
        SetUpField("ZNFRONT12", 'C', 30);
        SetUpField("ZNFRONT88", 'M', 10);
        SetUpField("ZNMS01", 'C', 10);
        SetUpField("ZNMS02", 'C', 10);
        SetUpField("FLAG", 'L', 1);
        loader = [this](int, QByteArrayView ptr) { return memos[ptr.toByteArray().trimmed().toInt()]; };
        add(1,
            {{"QBH02", "미결"},
             {"QBH03", "2024.01.05"},
             {"QBH44", "0"},
             {"QBH05", "0000000012"},
             {"QBH07", "현금영수"},
             {"QBH10", "승인대기"},
             {"QBM01", "1"},
             {"QBM03", "홍길동 상사"},
             {"QBM04", "VIP"},
             {"QBM22", "서울특별시 강남구"},
             {"QBM23", "hong@mail.kr"},
             {"ZNM39", "0"},
             {"ZNTAX05", "O'Brien 상사"},
             {"ZNTAX27", "성공 2024"},
             {"CIDSERI", "0000000012"},
             {"CIDMODE", "M"},
             {"ZNFRONT05", "01012345678"},
             {"ZNMS01", "0000000012"},
             {"ZNMS02", "2024.03.01"},
             {"FLAG", "T"}},
            "상담 내용: 대한민국 배송");
        add(2,
            {{"QBH02", "미결"},
             {"QBH03", "2024.01.31"},
             {"QBH44", "15000"},
             {"QBH07", "전자세금"},
             {"QBH10", "승인완료"},
             {"QBM01", "20"},
             {"QBM03", "김철수"},
             {"QBM04", "VIP "},
             {"QBM22", "부산광역시"},
             {"QBM23", "kim@대한.kr"},
             {"ZNM39", "2"},
             {"ZNTAX05", "대한상사"},
             {"ZNTAX27", "실패"},
             {"CIDSERI", "0000000012"},
             {"CIDMODE", "C"},
             {"ZNFRONT12", "01012345678"},
             {"ZNMS02", "2024.03.01"},
             {"FLAG", "F"}},
            "");
        add(3,
            {{"QBH02", "입금"},
             {"QBH03", "2024.02.01"},
             {"QBH44", "-500"},
             {"QBH05", "0000000013"},
             {"QBH07", "발행안함"},
             {"QBH10", "승인제외"},
             {"QBM01", "21"},
             {"QBM03", "똠방각하"},
             {"QBM04", "일반"},
             {"QBM22", "대전"},
             {"ZNM39", "0"},
             {"ZNTAX05", "O'Brien"},
             {"ZNFRONT05", "010123456789"},
             {"ZNMS01", "A"},
             {"ZNMS02", "1900.00.00"},
             {"FLAG", "T"}},
            "c");
    }

    void add(int recno, std::initializer_list<std::pair<const char*, const char*>> values, const char* memo) {
        QByteArray rec(schema.recordLength, ' ');
        for (const auto& [name, value] : values) {
            const FieldDesc& f = schema.fields[schema.indexOf(name)];
            QByteArray v = encode(QString::fromUtf8(value));
            if (f.type == 'N') v = v.rightJustified(f.length, ' ');
            if (f.name == "QBM01") v = v.rightJustified(10, ' ');
            rec.replace(f.offset, std::min<qsizetype>(v.size(), f.length), v.left(f.length));
        }
        const FieldDesc& m = schema.fields[schema.indexOf("ZNFRONT88")];
        rec.replace(m.offset, m.length, QByteArray::number(recno).leftJustified(m.length, ' '));
        memos[recno] = encode(QString::fromUtf8(memo));
        records.push_back(rec);
    }

    QList<int> select(const char* filter) {
        Result<Expression> e = Expression::parseCondition(encode(QString::fromUtf8(filter)), schema);
        EXPECT_TRUE(e.isOk()) << filter << ": " << e.status().message().toStdString();
        QList<int> out;
        if (!e) return out;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (e.value().test(records[i].constData(), &loader)) out.append(int(i) + 1);
        return out;
    }
};

TEST_F(ExprFilters, EveryFilterFormOfTheProgramSelectsTheRightRecords) {
    struct Case {
        const char* filter;
        QList<int> expected;
    } cases[] = {
        // order states, receipts, pending lists
        {R"(QBH02 = "미결")", {1, 2}},
        {R"(( QBH02 = "미결" ) .and. ( QBH44 = 0 ))", {1}},
        {R"(( QBH02 = "미결" ) .and. ( QBH44 > 0 ))", {2}},
        {R"(( QBH10 <> "승인완료" ) .and. ( ( QBH07 = "현금영수" ) .or. ( QBH07 = "전자세금" ) ))", {1}},
        // day, month and period of a date text
        {R"(( QBH03 = "2024.01.05" ) .and. ( QBH02 = "미결" ))", {1}},
        {R"(( QBH03 > "2024.01.00" ) .and. ( QBH03 < "2024.01.32" ) .and. ( QBH02 = "미결" ))", {1, 2}},
        {R"(( QBH03 >= "2024.01.05" .and. QBH03 <= "2024.01.31" ))", {1, 2}},
        {R"(( QBH03 >= "2024.01.05" ) .and. ( QBH03 < "2024.01.31" ))", {1}},
        {R"(( substr(QBH03,1,7) = "2024.01" ))", {1, 2}},
        {R"(.T. .and. ( substr(ZNTAX27,1,4) <> "성공" ))", {2, 3}},
        {R"(( substr(ZNTAX27,1,4) = "성공" ))", {1}},
        // the multi-condition customer selection (grade as typed, range right-aligned)
        {R"( ( QBM01 >= "         1" ) .and. ( QBM01 <= "        20"))", {1, 2}},
        {R"( ( "홍길" $ QBM03 ) .and. ( QBM04 = "VIP" ))", {1}},
        {R"(( QBM04 = "VIP " ))", {1, 2}},
        {R"(( ( "대한" $ QBM22 ) .or. ( "대한" $ QBM23 ) ))", {2}},
        {R"(( ZNM39 <> "0" ))", {2}},
        {R"(( ZNM39 = "0" ))", {1, 3}},
        {R"(( (  QBH07 = "전자세금" ) .or. ( QBH07 = "현금영수" ) ))", {1, 2}},
        {R"(.T.)", {1, 2, 3}},
        {R"(.F. .or. FLAG)", {1, 3}},
        // a company name in single quotes with the quote doubled, padded to the width
        {R"(.T. .and. ( ZNTAX05 = 'O''Brien 상사              '))", {1}},
        {R"(( ZNTAX05 = 'O''Brien' ))", {1, 3}},
        // the caller's number and kind: the literal on the left, a blank at the end
        {R"(( "0000000012" = CIDSERI ) .and. ( "M" = CIDMODE ) )", {1}},
        // the telephone match: equal to the telephone or to the mobile field
        {R"(( "01012345678" = ZNFRONT05 ) .or. ( "01012345678" = ZNFRONT12 ))", {1, 2}},
        // a customer number against a blank field never matches
        {R"("0000000012" = QBH05)", {1}},
        {R"("0000000013" = QBH05)", {3}},
        // the default list of the anniversary window
        {R"(( ( ZNMS01 > "          " ) .and. ( ZNMS02 > "1900.00.00" ) ))", {1}},
        // containment in a memo, and a Latin letter inside a double-byte character
        {R"("대한민국" $ ZNFRONT88)", {1}},
        {R"("c" $ ZNFRONT88)", {3}},
        {R"("c" $ QBM03)", {}},
        {R"("" $ QBM03)", {}},
        // operators written in upper case, the field names in lower case
        {R"(qbh02 = "입금" .OR. QBH44 < -100)", {3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(select(c.filter), c.expected) << c.filter;
}

TEST_F(ExprFilters, BadExpressionsAreClearErrorsNamingTheExpression) {
    struct Case {
        const char* text;
        ErrorCode code;
    } cases[] = {
        {R"(( QBH02 = "미결")", ErrorCode::Syntax},
        {R"(QBH02 = "미결)", ErrorCode::Syntax},
        {R"(QBH02 = )", ErrorCode::Syntax},
        {R"(QBH02 "미결")", ErrorCode::Syntax},
        {R"(NOPE = "1")", ErrorCode::NoField},
        {R"(QBH44 = "0")", ErrorCode::Syntax},
        {R"(QBH02 .and. QBH03)", ErrorCode::Syntax},
        {R"(upper(QBH02) = "A")", ErrorCode::Syntax},
        {R"(QBH02)", ErrorCode::Syntax}, // a text is no condition
        {"", ErrorCode::Syntax},
        {R"(QBH02 = "A" .and.)", ErrorCode::Syntax},
        {R"(substr(QBH02,1 = "A")", ErrorCode::Syntax},
    };
    for (const Case& c : cases) {
        Result<Expression> e = Expression::parseCondition(encode(QString::fromUtf8(c.text)), schema);
        ASSERT_FALSE(e.isOk()) << c.text;
        EXPECT_EQ(e.status().code(), c.code) << c.text;
        EXPECT_TRUE(e.status().message().contains(QString::fromUtf8(c.text)))
            << e.status().message().toStdString();
    }
}

TEST_F(ExprFilters, KeyExpressionsGiveFixedWidthKeys) {
    Result<Expression> k = Expression::parseKey("qbh05+QBH03", schema);
    ASSERT_TRUE(k.isOk());
    EXPECT_EQ(k.value().keyType(), KeyType::Char);
    EXPECT_EQ(k.value().keySize(), 20);
    EXPECT_EQ(k.value().key(records[0].constData()), QByteArray("00000000122024.01.05"));
    EXPECT_EQ(k.value().key(records[1].constData()), QByteArray("          2024.01.31"));

    Result<Expression> n = Expression::parseKey("QBH44", schema);
    ASSERT_TRUE(n.isOk());
    EXPECT_EQ(n.value().keyType(), KeyType::Numeric);
    EXPECT_LT(n.value().key(records[2].constData()), n.value().key(records[0].constData())); // -500 < 0
    EXPECT_LT(n.value().key(records[0].constData()), n.value().key(records[1].constData())); // 0 < 15000

    Result<Expression> s = Expression::parseKey("substr(QBH03,1,7)+QBH02", schema);
    ASSERT_TRUE(s.isOk());
    EXPECT_EQ(s.value().keySize(), 17);
    EXPECT_EQ(s.value().key(records[0].constData()), encode(QString::fromUtf8("2024.01미결      ")));

    EXPECT_FALSE(Expression::parseKey("ZNFRONT88", schema).isOk()); // a memo is no key
}

TEST(ExprDepth, DeepNestingIsASyntaxErrorAndLongChainsStillWork) {
    Schema schema;
    schema.append({"CODE", 'C', 6});
    schema.append({"QTY", 'N', 8});
    const QByteArray rec = " ABC00        7";
    const auto repeat = [](const QByteArray& part, int n) { return part.repeated(n); };
    // Nested past a few hundred levels: refused with a syntax error naming
    // the expression, before the parser or evaluator run out of stack.
    struct Deep {
        const char* name;
        QByteArray text;
    };
    const QList<Deep> deep = {
        {"3,000 parentheses", repeat("(", 3000) + "CODE=\"A\"" + repeat(")", 3000)},
        {"5,000 substr(", repeat("substr(", 5000) + "CODE" + repeat(",1)", 5000) + "=\"A\""},
        {"50,000 signs", repeat("-", 50000) + "QTY=1"},
        {"600 additions", "QTY" + repeat("+QTY", 600) + "=1"},
    };
    for (const Deep& d : deep) {
        SCOPED_TRACE(d.name);
        const Result<Expression> e = Expression::parseCondition(d.text, schema);
        ASSERT_FALSE(e.isOk());
        EXPECT_EQ(e.status().code(), ErrorCode::Syntax);
        EXPECT_TRUE(e.status().message().contains(QStringLiteral("levels deep")))
            << e.status().message().left(200).toStdString();
        EXPECT_TRUE(e.status().message().contains(QStringLiteral("Syntax error in expression \"")));
    }
    // A long flat chain is no nesting: 60,000 ".or." terms are evaluated in
    // order, and as many ".and." terms too.
    QByteArray ors = "CODE=\"Z0\"";
    for (int i = 1; i < 60000; ++i) ors += " .or. CODE=\"Z" + QByteArray::number(i) + "\"";
    Result<Expression> any = Expression::parseCondition(ors + " .or. CODE=\"ABC\"", schema);
    ASSERT_TRUE(any.isOk()) << any.status().message().left(200).toStdString();
    EXPECT_TRUE(any.value().test(rec.constData()));
    Result<Expression> none = Expression::parseCondition(ors, schema);
    ASSERT_TRUE(none.isOk());
    EXPECT_FALSE(none.value().test(rec.constData()));
    Result<Expression> all = Expression::parseCondition("QTY=7" + repeat(" .and. QTY=7", 59999), schema);
    ASSERT_TRUE(all.isOk());
    EXPECT_TRUE(all.value().test(rec.constData()));
    // Numbers far outside any text's length are cut before they are used.
    struct Clamp {
        const char* text;
        bool result;
    };
    const QByteArray huge = "99999999999999999999999", infinite = "1" + QByteArray(400, '0');
    for (const Clamp& c : {Clamp{"substr(CODE,HUGE,2)=\"A\"", false}, Clamp{"substr(CODE,-HUGE)=\"ABC\"", true},
                           Clamp{"substr(CODE,2,HUGE)=\"BC00\"", true}, Clamp{"substr(CODE,2,-HUGE)=\"B\"", false},
                           Clamp{"substr(CODE,QTY+HUGE,2)=\"A\"", false}, Clamp{"substr(CODE,INF,INF)=\"A\"", false},
                           Clamp{"substr(CODE,-INF,-INF+QTY)=\"A\"", false}}) {
        SCOPED_TRACE(c.text);
        const QByteArray text = QByteArray(c.text).replace("HUGE", huge).replace("INF", infinite);
        Result<Expression> e = Expression::parseCondition(text, schema);
        ASSERT_TRUE(e.isOk()) << e.status().message().toStdString();
        EXPECT_EQ(e.value().test(rec.constData()), c.result);
    }
    Result<Expression> key = Expression::parseKey("substr(CODE,2," + huge + ")", schema);
    ASSERT_TRUE(key.isOk());
    EXPECT_EQ(key.value().keySize(), 5);
    EXPECT_EQ(key.value().key(rec.constData()), QByteArray("BC00 "));
}

// The direct tests of the common shapes, and the way .and. and .or. skip
// what cannot change the answer, give what the general rules of each
// operator give, on the records where a shortcut could go wrong.
TEST(ExprShortcuts, AnswerAsTheGeneralRulesDo) {
    Schema schema;
    schema.append({"NAME", 'C', 6});
    schema.append({"CODE", 'C', 3});
    schema.append({"AMT", 'N', 10, 2});
    schema.append({"QTY", 'N', 6});
    schema.append({"FLAG", 'L', 1});
    schema.append({"DAY", 'D', 8});
    schema.append({"WIDE", 'N', 16});
    schema.append({"MID", 'N', 8});
    const auto record = [&](const char* name, const char* code, const char* amt, const char* qty, char flag,
                            const char* day, const char* wide, const char* mid) {
        QByteArray rec = " " + b(name).leftJustified(6, ' ') + QByteArray(code).leftJustified(3, ' ') +
                         QByteArray(amt).rightJustified(10, ' ') + QByteArray(qty).rightJustified(6, ' ') +
                         flag + QByteArray(day).leftJustified(8, ' ') + QByteArray(wide).rightJustified(16, ' ') +
                         QByteArray(mid).leftJustified(8, ' ');
        EXPECT_EQ(rec.size(), schema.recordLength);
        return rec;
    };
    const std::vector<QByteArray> records = {
        record("가나", "A", "-12.50", "7", 'T', "20240105", "12", "      12"),
        record("가나다", "AB", "0.00", "-30", 'F', "20231231", "0000000000000012", "-1234567"),
        record("", "", "", "", ' ', "", "", ""), // every field blank
        record("abcdef", "ABC", "1234567.89", "******", 'y', "19000101", "9999999999999999", "12345678"),
        record("ab", "a", "  12 34", "+5", 't', "2024", "12345678        ", "12  "), // numbers read the long way
        record("똠c", "A", "12", "-0", 'N', "20240105", "12.5", "0"), // 'c' only after a double-byte character
        record("x", "B", "  00001234", "12", 'T', "20240101", "1", "00000012"), // leading zeros
    };
    const char* filters[] = {
        // a text field against a text: trailing blanks, shorter and longer texts
        R"(NAME = "가나")", R"(NAME = "가나  ")", R"(NAME = "가나      ")", R"(NAME = "가나다라")",
        R"(NAME = "")", R"(NAME > "")", R"(NAME <> "가")", R"(NAME < "가나다")", R"(NAME >= "ab")",
        R"(NAME <= "ab      x")", R"(CODE = "A")", R"(CODE > "A  ")", R"(CODE = "ABCD")",
        // a text against a text field
        R"("가나" = NAME)", R"("가나    " = NAME)", R"("" = NAME)", R"("ab" < NAME)", R"("abcdefg" >= NAME)",
        R"("A" = CODE)", R"("AB " <> CODE)",
        // a number field against a number: signs, decimals, blanks, the long way
        R"(AMT > -12.5)", R"(AMT = -12.5)", R"(AMT >= 0)", R"(AMT < 0)", R"(AMT = 0)", R"(AMT = 12)",
        R"(AMT > 1234567.88)", R"(AMT <= -0.01)", R"(QTY <> 0)", R"(QTY > 4.5)", R"(QTY = 5)",
        R"(QTY < -29.999)", R"(QTY = 0)", R"(WIDE = 12)", R"(WIDE > 11)", R"(WIDE >= 9999999999999999)",
        R"(WIDE < 1)", R"(WIDE < 100000000)", R"(MID = 12)", R"(MID < 0)", R"(MID <> 0)", R"(MID > 12345677)",
        R"(MID = 12.5)", R"(MID >= 12)", R"(MID <= 0)", R"(AMT = 1234)", R"(AMT > 999)",
        R"(AMT < 9999999999999999)", R"(AMT < 10000000000000000)",
        // containment
        R"("가" $ NAME)", R"("나다" $ NAME)", R"("b" $ NAME)", R"("c" $ NAME)", R"("" $ NAME)", R"("  " $ NAME)",
        // logical fields and constants
        R"(FLAG)", R"(.T.)", R"(.F.)", R"(.F. .or. FLAG)", R"(.T. .and. .F.)", R"(FLAG .and. .T.)",
        R"(FLAG .or. .T.)", R"(CODE = "A" .and. .F.)",
        // mixes of .and. and .or. with the shapes and with the rest
        R"((NAME = "가" .or. CODE = "AB") .and. AMT < 1)", R"(NAME = "x" .or. (QTY > 0 .and. FLAG))",
        R"((CODE = "A" .or. CODE = "AB") .and. (QTY < 0 .or. AMT < 0))",
        R"(substr(NAME,1,2) = "가" .or. QTY = 7)", R"(DAY > "2024" .and. CODE = "A")",
        R"(DAY = "20240105" .or. .F.)", R"(NAME + CODE = "가나  A" .or. AMT + 1 > 1)",
    };
    for (const char* filter : filters) {
        SCOPED_TRACE(filter);
        // A copy, tested after what it was copied from is gone.
        const Expression copy = [&] {
            const Result<Expression> e = Expression::parseCondition(b(filter), schema);
            EXPECT_TRUE(e.isOk()) << e.status().message().toStdString();
            return e ? Expression(e.value()) : Expression();
        }();
        ASSERT_FALSE(copy.isNull());
        for (std::size_t r = 0; r < records.size(); ++r)
            EXPECT_EQ(copy.test(records[r].constData()), copy.testByTree(records[r].constData()))
                << "record " << r + 1;
        // Many records at once (all of them, then every other one backwards)
        // answer as each does alone.
        const QByteArray all = std::accumulate(records.begin(), records.end(), QByteArray());
        std::vector<std::uint32_t> every, some;
        for (std::uint32_t r = 0; r < records.size(); ++r)
            every.push_back(r);
        for (int r = int(records.size()) - 1; r >= 0; r -= 2)
            some.push_back(std::uint32_t(r));
        for (const std::vector<std::uint32_t>& at : {every, some}) {
            std::vector<std::uint8_t> pass(at.size(), 7);
            const std::uint32_t n = copy.testMany(all.constData(), std::size_t(schema.recordLength), at.data(),
                                                  std::uint32_t(at.size()), pass.data());
            std::uint32_t expected = 0;
            for (std::size_t k = 0; k < at.size(); ++k) {
                const bool alone = copy.test(records[at[k]].constData());
                EXPECT_EQ(pass[k], alone ? 1 : 0) << "record " << at[k] + 1 << " of " << at.size();
                expected += alone ? 1 : 0;
            }
            EXPECT_EQ(n, expected);
            EXPECT_EQ(copy.testMany(all.constData(), std::size_t(schema.recordLength), at.data(),
                                    std::uint32_t(at.size())),
                      expected);
        }
    }
}

TEST(ExprKeys, NumberKeysSortAsNumbers) {
    const double values[] = {-1e12, -99999999999.0, -8952.71,     -1, -0.01, 0, 0.01, 1,
                             12,    8952.71,        99999999999.0};
    for (std::size_t i = 0; i + 1 < std::size(values); ++i) {
        EXPECT_LT(numberKey(values[i]), numberKey(values[i + 1])) << values[i];
        EXPECT_EQ(decodeNumberKey(reinterpret_cast<const std::uint8_t*>(numberKey(values[i]).constData())),
                  values[i]);
    }
    EXPECT_EQ(numberKey(-0.0), numberKey(0.0));
    // Field texts as the table stores them.
    EXPECT_EQ(parseNumber("  -8952.71", 10), -8952.71);
    EXPECT_EQ(parseNumber("          ", 10), 0);
    EXPECT_EQ(parseNumber("**********", 10), 0);
    EXPECT_EQ(parseNumber(" 99999999999", 12), 99999999999.0);
    EXPECT_EQ(julianDay("2000.01.01"), 2451545);
    EXPECT_EQ(julianDay("20000101"), 2451545);
    EXPECT_EQ(julianDay("        "), 0);
    EXPECT_EQ(dateOfJulianDay(2451545), QByteArray("20000101"));
}

} // namespace
