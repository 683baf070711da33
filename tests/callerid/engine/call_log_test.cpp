// The call log's record module and the caller lookup, without a window.
#include "../callerid_support.h"

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

struct CallLogTest : ::testing::Test, CallerFixture {
    DataSet log;
    CallLogTest() { OpenZNCIDT(data(), log, true, false); }

    qint64 addCall(const QString& key, const QString& date, const QString& time) {
        TCallRow r;
        r.SNum = key;
        r.Date = date;
        r.Time = time;
        r.Mode = "P";
        r.Stat = "T";
        return CallLog(log).Append(r);
    }
};

} // namespace

TEST_F(CallLogTest, KeysComeFromTheClockAndTheRandomNumber) {
    EXPECT_EQ(CallLog::NewKey(), "c250301-102030123-00042");
    qb::Random::setSource([](int bound) { return bound - 1; });
    qb::Clock::setFixed(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59, 7)));
    EXPECT_EQ(CallLog::NewKey(), "c091231-235959007-99998");
}

TEST_F(CallLogTest, RowsAreFoundByKeyChangedAndDeleted) {
    const qint64 a = addCall("c1", "2025.03.01", "10:00");
    const qint64 b = addCall("c12", "2025.03.01", "10:01");
    CallLog cl(log);
    // A key that begins another is not that key.
    EXPECT_EQ(cl.FindKey("c1"), a);
    EXPECT_EQ(cl.FindKey("c12"), b);
    EXPECT_EQ(cl.FindKey("c123"), 0);
    EXPECT_EQ(cl.FindKey(""), 0);

    EXPECT_TRUE(cl.SetBuff(b, "B"));
    TCallerData owner{"         7", "홍길동/VIP", "서울 ", " 101호", "정보", "M"};
    EXPECT_TRUE(cl.WriteOwner(a, owner));
    EXPECT_EQ(calls({"CIDSNUM", "CIDBUFF", "CIDSERI", "CIDNAME", "CIDADDR", "CIDMODE", "CIDMEMO"}),
              QStringList({"c1||         7|홍길동/VIP|서울 101호|M|정보", "c12|B||||P|"}));

    EXPECT_TRUE(cl.Remove(a));
    EXPECT_FALSE(cl.Remove(a));
    EXPECT_FALSE(cl.SetBuff(a, "B"));
    EXPECT_EQ(cl.FindKey("c1"), 0);
    EXPECT_EQ(calls({"CIDSNUM"}), QStringList({"c12"}));
}

// Neighbours in date order with one key: the second and later get a running number.
TEST_F(CallLogTest, TheDataCheckNumbersDuplicateKeys) {
    addCall("K", "2025.03.01", "10:02");
    addCall("K", "2025.03.01", "10:00");
    addCall("L", "2025.03.01", "10:03");
    addCall("K", "2025.03.01", "10:01");
    addCall("L", "2025.03.01", "10:04");
    addCall("1", "2025.02.01", "09:00"); // the first row compares with "1" as well
    EXPECT_EQ(CallLog(log).RenameDuplicateKeys(), 4);
    EXPECT_EQ(calls({"CIDSNUM"}), QStringList({"K3", "K", "L", "K2", "L4", "11"}));
    EXPECT_EQ(CallLog(log).RenameDuplicateKeys(), 0);
}

TEST_F(CallLogTest, LatestRowsInDateOrderAndRowsAfterARecord) {
    addCall("a", "2025.03.02", "10:00");
    addCall("b", "2025.03.01", "10:00");
    addCall("c", "2025.03.03", "10:00");
    const qint64 d = addCall("d", "2024.01.01", "10:00");
    CallLog cl(log);
    const auto keys = [](const QList<TCallRow>& rows) {
        QStringList k;
        for (const TCallRow& r : rows)
            k << r.SNum;
        return k;
    };
    EXPECT_EQ(keys(cl.Latest(3)), QStringList({"b", "a", "c"}));
    EXPECT_EQ(keys(cl.Latest(10)), QStringList({"d", "b", "a", "c"}));
    EXPECT_EQ(keys(cl.RowsAfter(1, {3})), QStringList({"b", "d"}));
    cl.Remove(d);
    EXPECT_EQ(keys(cl.RowsAfter(0, {})), QStringList({"a", "b", "c"}));
    EXPECT_EQ(cl.RecordCount(), 4);
}

// ---------------------------------------------------------------- lookup

TEST_F(CallLogTest, ACustomerIsFoundWithHisEightLines) {
    addCustomer("7", "홍길동", "02-1234-5678", "010-3333 4444");
    const TCallerData d = lookup("0212345678");
    EXPECT_EQ(d.Mode, "M");
    EXPECT_EQ(d.Number, "         7");
    EXPECT_EQ(d.Name, "홍길동/VIP");
    EXPECT_EQ(xTrim(d.Address1), "서울 강남구");
    EXPECT_EQ(xTrim(d.Address2), "101호");
    const QStringList lines = d.Info.split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], " 고객번호 : 7");
    EXPECT_EQ(xTrimRight(lines[1]), " 고 객 명 : 홍길동");
    EXPECT_EQ(xTrimRight(lines[2]), " 고객등급 : VIP");
    EXPECT_EQ(xTrimRight(lines[3]), " 고객주소 : 서울 강남구");
    EXPECT_EQ(xTrimRight(lines[4]), "            101호");
    EXPECT_EQ(lines[5], " 전화번호 : 02-1234-5678");
    EXPECT_EQ(lines[6], " 휴대폰#1 : 010-33334444");
    EXPECT_EQ(lines[7], " 휴대폰#2 : ");
    // The query is gone: the data set sees every record again.
    EXPECT_TRUE(customers.query().isEmpty());
    // A mobile stored as its box's mask shows as none.
    addCustomer("8", "김민수", "031-555-6666", "01 -");
    EXPECT_EQ(lookup("0315556666").Info.split("\r\n").value(6), " 휴대폰#1 : ");
}

TEST_F(CallLogTest, ACompanyIsFoundWithItsFiveLines) {
    addCompany("12", "해솔상사", "031-777-8888", {{"ZNM39", "2"}, {"ZNM32", "본사 주소"}, {"ZNM33", "5층"}});
    const TCallerData d = lookup("0317778888");
    EXPECT_EQ(d.Mode, "C");
    EXPECT_EQ(d.Number, "        12");
    EXPECT_EQ(xTrim(d.Name), "해솔상사");
    EXPECT_EQ(xTrim(d.Address1), "본사 주소");
    EXPECT_EQ(xTrim(d.Address2), "5층");
    const QStringList lines = d.Info.split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], " 관리번호 : 12");
    EXPECT_EQ(xTrimRight(lines[1]), " 업 체 명 : 해솔상사");
    EXPECT_EQ(lines[2], " 사 업 부 : 031-777-8888");
    EXPECT_EQ(lines[3], " 본사전화 : 02-5551234");
    EXPECT_EQ(lines[4], " 휴 대 폰 : 010-1111-2222");
    EXPECT_TRUE(companies.query().isEmpty());
}

TEST_F(CallLogTest, TheLookupFallsBackToTheNumberWithoutAreaCode) {
    addCustomer("1", "갑", "777-8888");   // found only without the area code
    addCustomer("2", "을", "0317778888"); // found with the whole number
    addCustomer("3", "병", "999-8888");
    addCustomer("4", "정", "010-7777-6666");
    addCompany("5", "무상사", "555-1212");
    struct Case {
        const char* number;
        TLookupOptions options;
        const char* mode;
        const char* no;
    } cases[] = {
        {"0317778888", {}, "M", "2"},         // the whole number first
        {"0327778888", {}, "M", "2"},         // then without "032": both match, the last counts
        {"029998888", {}, "M", "3"},          // "02" dropped
        {"01077776666", {}, "M", "4"},        // mobiles unchanged
        {"01177776666", {}, "P", ""},         // a "01" number is not shortened
        {"025551212", {}, "C", "5"},         // companies with the shortened number
        {"0327778888", {false, true}, "P", ""}, // without DDDNO no fallback
        {"", {}, "P", ""},
        {"02", {}, "P", ""}, // nothing left after the area code would match every company
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const TCallerData d = lookup(c.number, c.options);
        EXPECT_EQ(d.Mode, c.mode);
        EXPECT_EQ(xTrim(d.Number), c.no);
        if (QString(c.mode) == "P") {
            EXPECT_TRUE(d.Info.isEmpty());
        }
    }
    EXPECT_EQ(LookupShortNumber(" 0317778888 ", true), "7778888");
    EXPECT_EQ(LookupShortNumber("0317778888", false), "0317778888");
}

TEST_F(CallLogTest, CurGoTakesTheLastRegisteredOfTwoCustomers) {
    addCustomer("1", "먼저", "02-1234-5678");
    addCustomer("2", "나중", "02-1234-5678");
    EXPECT_EQ(xTrim(lookup("0212345678").Number), "2");
    EXPECT_EQ(xTrim(lookup("0212345678", {true, false}).Number), "1");
    // A customer and a company on one number: the customer.
    addCompany("9", "상사", "02-1234-5678");
    EXPECT_EQ(lookup("0212345678").Mode, "M");
}

// A quote in the number cannot end the query's literal.
TEST_F(CallLogTest, ANumberHoldingAQuoteIsSearchedSafely) {
    addCustomer("1", "갑", "02-1234-5678");
    const TCallerData d = lookup("02123\"45678");
    EXPECT_EQ(d.Mode, "M");
    EXPECT_EQ(lookup("\"").Mode, "P");
    EXPECT_EQ(lookup("\"\"").Mode, "P");
    EXPECT_TRUE(customers.query().isEmpty());
}

TEST_F(CallLogTest, AnOwnerExistsOnlyWhileItsRecordDoes) {
    addCustomer("7", "홍길동", "02-1234-5678");
    addCompany("12", "해솔상사", "031-777-8888");
    // A query left on the data set hides nothing from the check, and stays.
    customers.setQuery("\"없음\" $ ZNM55");
    EXPECT_TRUE(CallerRecordExists(customers, companies, "7", "M"));
    EXPECT_EQ(customers.query(), "\"없음\" $ ZNM55");
    customers.setQuery(QString());
    EXPECT_TRUE(CallerRecordExists(customers, companies, "        12", "C"));
    EXPECT_FALSE(CallerRecordExists(customers, companies, "12", "M"));
    EXPECT_FALSE(CallerRecordExists(customers, companies, "1", "M")); // not a prefix of 12 either
    EXPECT_FALSE(CallerRecordExists(customers, companies, "", "M"));
    customers.setOrderTag("QBM01");
    ASSERT_TRUE(customers.removeKey("         7"));
    customers.setOrder(0);
    EXPECT_FALSE(CallerRecordExists(customers, companies, "7", "M"));
    EXPECT_EQ(customers.order(), 0);
}
