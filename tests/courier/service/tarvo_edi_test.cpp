// The waybill control's rules over texts: the checks of a parcel, the
// service's answers taken apart, waybill numbers, the fare's display and the
// tracking list.
#include "courier/service/TarvoEdi.h"

#include <gtest/gtest.h>

using namespace qb::courier;
using F = WaybillRecord::Field;

namespace {

// A parcel that passes every check for the user "562xxxxx".
WaybillRecord goodParcel() {
    WaybillRecord r;
    r[F::FreightKind] = QStringLiteral("신용");
    r[F::ReceiverName] = QStringLiteral("김수하");
    r[F::ReceiverPhone] = "010-1234-5678";
    r[F::ReceiverAddr1] = QStringLiteral("서울 중구");
    r[F::ReceiverAddr2] = QStringLiteral("1번지");
    r[F::BranchCode] = "562";
    r[F::SortCode] = "B562";
    return r;
}

} // namespace

TEST(TarvoParcelChecks, TheFirstFailingCheckInTheirOrder) {
    const QString user = "56214930";
    EXPECT_EQ(shipmentCheck(goodParcel(), user), "");

    struct Case {
        const char* name;
        std::function<void(WaybillRecord&)> change;
        const char* expected;
    } cases[] = {
        {"no sort code", [](WaybillRecord& r) { r[F::SortCode] = ""; }, "분류코드가 잘못되었습니다."},
        {"no freight kind", [](WaybillRecord& r) { r[F::FreightKind] = ""; }, "운임구분값이 잘못되었습니다."},
        {"no recipient", [](WaybillRecord& r) { r[F::ReceiverName] = ""; }, "수하인명을 입력하십시요"},
        {"phone of dashes only", [](WaybillRecord& r) { r[F::ReceiverPhone] = "--"; },
         "수하인 연락처를 입력하십시요."},
        {"no address 1", [](WaybillRecord& r) { r[F::ReceiverAddr1] = ""; }, "수하인주소1을 입력하십시요."},
        {"no address 2", [](WaybillRecord& r) { r[F::ReceiverAddr2] = ""; }, "수하인주소2을 입력하십시요."},
        {"no branch", [](WaybillRecord& r) { r[F::BranchCode] = ""; }, "집하지점코드를 입력하십시요."},
        {"other branch", [](WaybillRecord& r) { r[F::BranchCode] = "563"; },
         "집하지점&거래처코드가 틀립니다. 코드 확인하십시요."},
        {"branch of two characters", [](WaybillRecord& r) { r[F::BranchCode] = "56"; },
         "집하지점&거래처코드가 틀립니다. 코드 확인하십시요."},
        {"collect with air prepaid",
         [](WaybillRecord& r) {
             r[F::FreightKind] = QStringLiteral("착불");
             r[F::AirFreightKind] = QStringLiteral("항공선불");
         },
         "택배운임과 항공운임값은 동일해야합니다.(착불)"},
        {"credit with air collect",
         [](WaybillRecord& r) { r[F::AirFreightKind] = QStringLiteral("항공착불"); },
         "택배운임과 항공운임값은 동일해야합니다.(선불)"},
        {"sort code and recipient missing: the first only",
         [](WaybillRecord& r) {
             r[F::SortCode] = "";
             r[F::ReceiverName] = "";
         },
         "분류코드가 잘못되었습니다."},
        // What passes: blanks are not empty, unknown kinds go as they are.
        {"collect with air collect",
         [](WaybillRecord& r) {
             r[F::FreightKind] = QStringLiteral("착불");
             r[F::AirFreightKind] = QStringLiteral("항공착불");
         },
         ""},
        {"a blank recipient", [](WaybillRecord& r) { r[F::ReceiverName] = " "; }, ""},
        {"another freight word", [](WaybillRecord& r) { r[F::FreightKind] = QStringLiteral("무료"); }, ""},
    };
    for (const Case& c : cases) {
        WaybillRecord r = goodParcel();
        c.change(r);
        EXPECT_EQ(shipmentCheck(r, user), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(TarvoAnswers, AuthorisationBlockAndSaveTakenApart) {
    struct Auth {
        const char* answer;
        AuthAnswer::Kind kind;
        const char* refusal;
    } auths[] = {
        {"TRUE", AuthAnswer::Granted, ""},
        {"TRUE-사용가능", AuthAnswer::Granted, ""},
        {"FALSE-사용 중지된 계정", AuthAnswer::Refused, "사용 중지된 계정"},
        {"FALSE-a-b", AuthAnswer::Refused, "a"},
        {"FALSE", AuthAnswer::Unreadable, ""},
        {"true-x", AuthAnswer::Invalid, ""},
        {"OK", AuthAnswer::Invalid, ""},
        {"", AuthAnswer::Invalid, ""},
    };
    for (const Auth& a : auths) {
        const AuthAnswer got = readAuthAnswer(QString::fromUtf8(a.answer));
        EXPECT_EQ(got.kind, a.kind) << a.answer;
        EXPECT_EQ(got.refusal, QString::fromUtf8(a.refusal)) << a.answer;
    }

    struct Block {
        const char* answer;
        bool taken;
    } blocks[] = {
        {"60000000012^60000010002", true},
        {"60000000012^6000001000", true},
        {"60000000012^", false},
        {"60000000012", false},
        {"6000000001^60000010002", false},
        {"6000000001x^6000001000", false},
        {"60000000012^600000100a", false},
        {"FALSE^계정 오류", false},
        {"", false},
    };
    for (const Block& b : blocks)
        EXPECT_EQ(readBlockAnswer(QString::fromUtf8(b.answer)).has_value(), b.taken) << b.answer;
    const auto block = readBlockAnswer("60000000012^60000010002^x");
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->first, "60000000012");
    EXPECT_EQ(block->end, "60000010002");

    const SaveAnswer both = readSaveAnswer(QStringLiteral("TRUEΞ서울 중구Ξ1번지"));
    EXPECT_EQ(both.kind, SaveAnswer::Registered);
    EXPECT_EQ(both.addr1, QStringLiteral("서울 중구"));
    EXPECT_EQ(both.addr2, QStringLiteral("1번지"));
    const SaveAnswer bare = readSaveAnswer("TRUE");
    EXPECT_EQ(bare.kind, SaveAnswer::Registered);
    EXPECT_FALSE(bare.addr1.has_value());
    EXPECT_FALSE(bare.addr2.has_value());
    const SaveAnswer refused = readSaveAnswer(QStringLiteral("FALSEΞ중복된 운송장번호"));
    EXPECT_EQ(refused.kind, SaveAnswer::Refused);
    EXPECT_EQ(refused.refusal, QStringLiteral("중복된 운송장번호"));
    EXPECT_EQ(readSaveAnswer("FALSE").kind, SaveAnswer::Unreadable);
    EXPECT_EQ(readSaveAnswer("").kind, SaveAnswer::Unreadable);
}

TEST(TarvoNumbers, CheckDigitAndTheNextNumberOfABlock) {
    struct Digit {
        qint64 base;
        int digit;
    } digits[] = {{600000001, 6}, {6500000000, 4}, {7200000000, 4}, {9999999999, 3}, {5027461939, 3}};
    for (const Digit& d : digits)
        EXPECT_EQ(waybillCheckDigit(d.base), d.digit) << d.base;
    EXPECT_EQ(waybillNumber(600000001), "06000000016"); // leading zero kept

    struct Next {
        const char* current;
        const char* end;
        std::optional<QString> next;
    } cases[] = {
        {"50274619385", "50274629385", QString("50274619393")},
        {"60000000012", "60000010002", QString("60000000023")},
        {"00600000006", "00700000000", QString("00600000015")}, // zeros kept: 0060000001 and 5
        {"99999999983", "99999999993", QString()},              // the next base reaches the limit
        {"60000009974", "60000009985", QString()},              // the next base reaches the limit
        {"60000009974", "60000009992", QString("60000009985")}, // the last base before it
        {"6000000001", "60000010002", std::nullopt},            // ten digits: no waybill number
        {"6000000001x", "60000010002", std::nullopt},
        {"60000000012", "", std::nullopt},
        {"60000000012", "6000x010002", std::nullopt},
    };
    for (const Next& c : cases)
        EXPECT_EQ(nextWaybillNumber(c.current, c.end), c.next) << c.current << " / " << c.end;
    EXPECT_TRUE(isWaybillNumber("60000000012"));
    EXPECT_FALSE(isWaybillNumber("6000000001-"));
    EXPECT_FALSE(isWaybillNumber(QStringLiteral("６0000000012")));
}

TEST(TarvoFare, WholeNumberAndDisplayCode) {
    struct Whole {
        const char* fare;
        std::optional<qint64> value;
    } wholes[] = {
        {"2,500", 2500},
        {" 2500 ", 2500},
        {"  2,000", 2000},
        {"2.5", 2},
        {"3.5", 4},
        {"-2,000", -2000},
        {" -2,000", -2000},
        {"35,000", 35000},
        {"1e3", 1000},
        {"0", 0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"2,5x", std::nullopt},
        {"1e20", std::nullopt},
        {"inf", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Whole& w : wholes)
        EXPECT_EQ(wholeFare(w.fare), w.value) << w.fare;

    struct Code {
        const char* fare;
        const char* shown;
        bool formed;
    } codes[] = {
        {"1800", "8(A)", true}, {"2,500", "5(B)", true},   {"2600", "6(C)", true}, {"3000", "0(D)", true},
        {"900", "900", true},   {"  2,000", "0(B)", true}, {"2", "", false},       {"2.5", "", false},
        {"1", "(A)", true},     {"0", "0", true},
    };
    for (const Code& c : codes) {
        const FareCode got = fareDisplayCode(c.fare);
        EXPECT_EQ(got.formed, c.formed) << c.fare;
        EXPECT_EQ(got.text, QString::fromUtf8(c.shown)) << c.fare;
    }
}

TEST(TarvoTracking, QuotedNumbersUpToTheFirstThatIsNone) {
    const QString sep(kWaybillSeparator);
    struct Case {
        QString numbers;
        QString list;
    } cases[] = {
        {"60000000012" + sep + "6000000002", "'60000000012','6000000002'"},
        {"60000000012" + sep + sep + "60000000023", "'60000000012'"},
        {"600000000", ""},   // nine characters
        {"6000000001'", ""}, // a quote is no digit
        {"60000000012" + sep + "6000000001' OR '1'='1", "'60000000012'"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(traceQueryList(c.numbers), c.list) << c.numbers.toStdString();

    QStringList many;
    for (int i = 0; i < 1200; ++i)
        many << QString::number(60000000000LL + i);
    EXPECT_EQ(traceQueryList(many.join(sep)).count(QLatin1Char(',')), 1000); // at most 1,001 numbers
}

TEST(TarvoOrderSave, KindsAreCoded) {
    struct Case {
        const char* freight;
        const char* air;
        const char* freightCode;
        const char* airCode;
    } cases[] = {
        {"선불", "항공선불", "010", "010"},
        {"착불", "항공착불", "020", "020"},
        {"신용", "", "030", ""},
        {"무료", "항공", "무료", "항공"},
    };
    for (const Case& c : cases) {
        WaybillRecord r = goodParcel();
        r[F::FreightKind] = QString::fromUtf8(c.freight);
        r[F::AirFreightKind] = QString::fromUtf8(c.air);
        const QStringList args = orderSaveArguments(r, "u", "p", QDate(2026, 12, 12));
        ASSERT_EQ(args.size(), 31);
        EXPECT_EQ(args[19], QString::fromUtf8(c.freightCode)) << c.freight;
        EXPECT_EQ(args[26], QString::fromUtf8(c.airCode)) << c.air;
        EXPECT_EQ(args[28], "20261212");
    }
}
