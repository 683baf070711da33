// The customer record module: numbers, the card's save with everything it
// writes elsewhere, the deletion of a customer, the addressee copy.
#include "../guest_support.h"

#include "core/requests/xYearMemo.h"
#include "orders/customers/GuestRecords.h"
#include "platform/text/cp949.h"

#include <QDir>

#include <tuple>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

GuestInput sampleInput(const QString& number) {
    GuestInput in;
    in.Number = number;
    in.RegDate = "2026.12.12";
    in.Name = "홍길동";
    in.Grade = "VIP";
    in.Address.PostCode = "123-456";
    in.Address.Address = "서울 강남구 역삼동 100";
    in.Address.Detail = "2층";
    in.Phone = "02  -1234-5678";
    in.Mobile1 = "010-3333-4444";
    in.Mobile2 = "01";
    in.Email = "hong@example.com";
    in.Receipt = "현금영수";
    in.Memo = "첫 줄\n둘째 줄";
    return in;
}

// The card's save as the card runs it: on the customer's record of an open data set.
void save(GuestFixture& f, GuestRecords::SaveMode mode, const GuestInput& in, const QString& cidKey = {},
          qint64 recNo = 0) {
    DataSet qbm;
    OpenQBM(f.folder(), qbm, true, false);
    if (recNo > 0) qbm.go(recNo);
    GuestRecords(f.folder()).SaveGuest(qbm, mode, in, cidKey);
}

} // namespace

TEST(GuestRecords, NewNumbersCountOnFromTheLastInNumberOrder) {
    struct Case {
        QStringList stored;
        const char* next;
    } cases[] = {
        {{}, "         1"},
        {{"         9"}, "        10"},
        {{"        10", "         9"}, "        11"},
        {{"      A009"}, "      A010"},
        {{"      0009"}, "      0010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.join(',').toStdString());
        GuestFixture f;
        for (const QString& no : c.stored)
            f.addGuest(no);
        GuestRecords r(f.folder());
        EXPECT_EQ(r.NextGuestNo(), c.next);
    }
    // A deleted last customer does not count, and a typed number is stored right-aligned.
    GuestFixture f;
    f.addGuest("         1");
    f.addGuest("         7");
    {
        DataSet qbm;
        OpenQBM(f.data(), qbm, true, false);
        qbm.setOrderTag("QBM01");
        ASSERT_TRUE(qbm.removeKey("         7"));
    }
    GuestRecords r(f.folder());
    EXPECT_EQ(r.NextGuestNo(), "         2");
    EXPECT_FALSE(r.NumberTaken("7"));
    EXPECT_TRUE(r.NumberTaken("1"));
    EXPECT_EQ(GuestRecords::GuestNo("12"), "        12");
}

TEST(GuestRecords, ThePhoneKeyKeepsItsCommas) {
    // A mobile left at its "01" is no number to be found by.
    EXPECT_EQ(GuestRecords::PhoneKey("02  -1234-5678", "010-3333-4444", "01"), "0212345678,01033334444,");
    EXPECT_EQ(GuestRecords::PhoneKey("02  -1234-5678", "01 -", "    -"), "0212345678,,");
    EXPECT_EQ(GuestRecords::PhoneKey("", "010-3333-4444", ""), ",01033334444,");
    EXPECT_EQ(GuestRecords::PhoneKey("ext 12", "", ""), "EXT12,,");
}

TEST(GuestRecords, ANewCustomerIsStoredWithKeyFlagsMemoAndOneAuditRow) {
    GuestFixture f;
    GuestInput in = sampleInput("1");
    save(f, GuestRecords::SaveMode::New, in);
    EXPECT_EQ(f.guest("1", "QBM01"), "         1");
    EXPECT_EQ(xTrim(f.guest("1", "QBM03")), "홍길동");
    EXPECT_EQ(xTrim(f.guest("1", "ZNM55")), "0212345678,01033334444,");
    EXPECT_EQ(f.guest("1", "ZNM39"), "2");
    EXPECT_EQ(f.guest("1", "ZNM49"), "1");
    EXPECT_EQ(f.guest("1", "ZNM80"), "N");
    EXPECT_EQ(xTrim(f.guest("1", "QBM07")), "현금영수");
    EXPECT_EQ(f.events(), QStringList({"QBM|입력|         1"}));
    // The memo in code page 949 with CR LF.
    QFile memo(f.path("MEMO/QBM-1.TXT"));
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    EXPECT_EQ(memo.readAll(), qb::cp949::encode(QString("첫 줄\r\n둘째 줄\r\n")));

    // Unticked flags are "0".
    in.Number = "2";
    in.DirectMail = false;
    in.TextMessage = false;
    in.Memo.clear();
    save(f, GuestRecords::SaveMode::New, in);
    EXPECT_EQ(f.guest("2", "ZNM39"), "0");
    EXPECT_EQ(f.guest("2", "ZNM49"), "0");
    EXPECT_FALSE(QFile::exists(f.path("MEMO/QBM-2.TXT"))); // an empty memo without a file writes nothing
    EXPECT_EQ(f.events().size(), 2);
}

TEST(GuestRecords, MailingRowsFollowANewNameOrPostcodeOnly) {
    GuestFixture f;
    save(f, GuestRecords::SaveMode::New, sampleInput("1"));
    const QString owner = "M         1";
    // Two anniversaries with the customer's addressee data, the family's birthday
    // row between them (it carries none), and another customer's row.
    const auto anniversary = [&](const QString& ownerKey, const QString& kind, const QString& number) {
        f.add(OpenZNMS, {{"ZNMS00", number}, {"ZNMS01", ownerKey}, {"ZNMS04", kind}, {"ZNMS06", "홍길동"},
                         {"ZNDM13", "M"}, {"ZNDM09", "02  -1234-5678"}});
    };
    anniversary(owner, "결혼기념", "         1");
    f.add(OpenZNMS, {{"ZNMS01", owner}, {"ZNMS04", "생일기념"}, {"ZNMS06", "홍길동"}, {"ZNMS07", "1"}});
    anniversary(owner, "회갑", "         1");
    anniversary("M         2", "결혼기념", "         2");
    const QStringList before = f.rows(OpenZNMS, {"ZNMS04", "ZNMS06", "ZNDM09", "ZNDM11"});

    // Telephones, grade and flags only: the rows stay as they are.
    GuestInput in = sampleInput("1");
    in.Phone = "031 -777-8888";
    in.Mobile1 = "010-5555-6666";
    in.Grade = "일반";
    in.DirectMail = false;
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenZNMS, {"ZNMS04", "ZNMS06", "ZNDM09", "ZNDM11"}), before);

    // A new name: every anniversary row of the customer that carries its
    // addressee data, also one that sorts after the family's birthday row.
    in.Name = "홍길순";
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenZNMS, {"ZNMS04", "ZNMS06", "ZNDM09", "ZNDM11", "ZNDM12", "ZNDM39", "ZNDM49"}),
              QStringList({"결혼기념|홍길순|031 -777-8888|010-5555-6666|일반|0|1", "생일기념|홍길동|||||",
                           "회갑|홍길순|031 -777-8888|010-5555-6666|일반|0|1", "결혼기념|홍길동|02  -1234-5678||||"}));
    // A new postcode alone does it too.
    in.Address.PostCode = "999-999";
    in.Mobile1 = "010-1111-2222";
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenZNMS, {"ZNDM31", "ZNDM11"}).first(), "999-999|010-1111-2222");
    EXPECT_EQ(f.events(), QStringList({"QBM|입력|         1", "QBM|수정|         1", "QBM|수정|         1",
                                       "QBM|수정|         1"}));
}

TEST(GuestRecords, SwitchingTheAddressFormKeepsTheOtherForm) {
    GuestFixture f;
    GuestInput in = sampleInput("1");
    in.Address = {false, "135-080", "서울 강남구 역삼동 100", "2층", {}, {}, {}};
    save(f, GuestRecords::SaveMode::New, in);
    const QStringList fields = {"ZNM80", "QBM21", "QBM22", "QBM23", "ZNM81", "ZNM82", "ZNM83"};
    EXPECT_EQ(f.rows(OpenQBM, fields), QStringList({"N|135-080|서울 강남구 역삼동 100|2층|||"}));

    // Lot number to road name: the lot-number form is kept.
    in.Address = {true, "06236", "서울 강남구 테헤란로 1", "2층", {}, {}, {}};
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenQBM, fields),
              QStringList({"Y|06236|서울 강남구 테헤란로 1|2층|135-080|서울 강남구 역삼동 100|2층"}));
    // The same form again: the other form stays.
    in.Address.Detail = "3층";
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenQBM, fields),
              QStringList({"Y|06236|서울 강남구 테헤란로 1|3층|135-080|서울 강남구 역삼동 100|2층"}));
    // And back: the road-name form is kept.
    in.Address = {false, "135-080", "서울 강남구 역삼동 100", "3층", {}, {}, {}};
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenQBM, fields),
              QStringList({"N|135-080|서울 강남구 역삼동 100|3층|06236|서울 강남구 테헤란로 1|3층"}));
}

TEST(GuestRecords, ALockedCustomerIsNotSavedAndLeavesNoAuditRow) {
    GuestFixture f;
    save(f, GuestRecords::SaveMode::New, sampleInput("1"));
    f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030400-12345"}, {"CIDMODE", "P"}});
    const QStringList before = f.events();
    GuestInput in = sampleInput("1");
    in.Name = "다른이름";
    in.Memo = "새 메모";
    {
        OtherUser other(f.data(), OpenQBM, 1);
        EXPECT_EQ(errorOf([&] { save(f, GuestRecords::SaveMode::Change, in, "c261212-102030400-12345", 1); }),
                  qb::recordLockFailureText());
    }
    EXPECT_EQ(f.events(), before);
    EXPECT_EQ(xTrim(f.guest("1", "QBM03")), "홍길동");
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDMODE", "CIDSERI"}), QStringList({"P|"}));
    EXPECT_EQ(f.fileText("MEMO/QBM-1.TXT"), QString("첫 줄\r\n둘째 줄\r\n"));
}

TEST(GuestRecords, ASaveLinksTheReceivedCallItCameFrom) {
    GuestFixture f;
    f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030400-12345"}, {"CIDMODE", "P"}, {"CIDTELE", "010-3333-4444"}});
    f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030401-99999"}, {"CIDMODE", "P"}});
    save(f, GuestRecords::SaveMode::New, sampleInput("1"), "c261212-102030400-12345");
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSNUM", "CIDSERI", "CIDNAME", "CIDMODE", "CIDADDR"}),
              QStringList({"c261212-102030400-12345|         1|홍길동|M|서울 강남구 역삼동 100 2층",
                           "c261212-102030401-99999|||P|"}));
    // A key that is no longer there changes nothing.
    save(f, GuestRecords::SaveMode::New, sampleInput("2"), "c261212-000000000-00000");
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI"}), QStringList({"         1", ""}));
}

TEST(GuestRecords, AClearedMemoEmptiesItsFile) {
    GuestFixture f;
    save(f, GuestRecords::SaveMode::New, sampleInput("1"));
    GuestInput in = sampleInput("1");
    in.Memo.clear();
    save(f, GuestRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.fileText("MEMO/QBM-1.TXT"), "");
}

TEST(GuestRecords, FillGuestDMRecordCopiesALiveCustomerOnly) {
    GuestFixture f;
    f.addGuest("         1", {{"QBM03", "홍길동"}, {"QBM24", "02  -1234-5678"}, {"QBM25", "010-3333-4444"},
                              {"QBM04", "VIP"}, {"QBM21", "123-456"}, {"QBM22", "서울"}, {"QBM23", "2층"},
                              {"ZNM39", "2"}, {"ZNM49", "1"}});
    f.addGuest("         2", {{"QBM03", "지운이"}, {"ZNM39", "2"}, {"ZNM49", "1"}});
    DataSet qbm;
    OpenQBM(f.data(), qbm, true, false);
    qbm.setOrderTag("QBM01");
    ASSERT_TRUE(qbm.removeKey("         2"));

    aDMRecord rec;
    FillGuestDMRecord(qbm, "         1", rec);
    EXPECT_EQ(rec[0], xPadRight("홍길동", 20)); // as stored, padded
    EXPECT_EQ(xTrim(rec[3]), "02  -1234-5678");
    EXPECT_EQ(xTrim(rec[4]), "010-3333-4444");
    EXPECT_EQ(xTrim(rec[5]), "VIP");
    EXPECT_EQ(rec[12], "123-456");
    EXPECT_EQ(xTrim(rec[13]), "서울");
    EXPECT_EQ(xTrim(rec[14]), "2층");
    EXPECT_EQ(rec[15], "2");
    EXPECT_EQ(rec[16], "1");
    for (int slot : {1, 2, 6, 7, 8, 9, 10, 11})
        EXPECT_TRUE(rec[size_t(slot)].isEmpty()) << slot;

    for (const char* key : {"         2", "         9", ""}) {
        SCOPED_TRACE(key);
        rec.fill("x");
        FillGuestDMRecord(qbm, key, rec);
        for (int slot = 0; slot < 15; ++slot)
            EXPECT_TRUE(rec[size_t(slot)].isEmpty()) << slot;
        EXPECT_EQ(rec[15], "0");
        EXPECT_EQ(rec[16], "0");
    }
}

namespace {

// A customer with a row of every kind, another customer's rows beside them,
// and a company's registration under the same number.
struct CascadeFixture : GuestFixture {
    const QString no = "         1";
    const QString owner = "M         1";
    CascadeFixture() {
        addGuest(no, {{"QBM03", "홍길동"}});
        addGuest("         2", {{"QBM03", "이웃"}});
        for (const QString& n : {no, QString("         2")}) {
            const QString o = "M" + n;
            add(OpenQBH, {{"QBH01", "261201-10000000" + n.right(1)}, {"QBH05", n}});
            add(OpenQBH, {{"QBH01", "261202-10000000" + n.right(1)}, {"QBH05", n}});
            add(OpenQBD, {{"QBD77", "261201-10000000" + n.right(1)},
                          {"QBD01", "261201-10000000" + n.right(1)},
                          {"QBD05", n}});
            add(OpenZNFAM, {{"ZNFAM01", o}, {"ZNFAM02", "1"}, {"ZNFAM07", "아들"}});
            add(OpenZNMS, {{"ZNMS01", o}, {"ZNMS02", "1990.03.05"}, {"ZNMS04", "생일기념"},
                           {"ZNMS06", "홍길동"}, {"ZNMS07", "1"}, {"ZNMS08", "아들"}});
            add(OpenZNDOC, {{"ZNDOC01", o}, {"ZNDOC02", "1"}});
            add(OpenHJDOC, {{"HJDOC01", n}, {"HJDOC03", "상호"}});
        }
        add(OpenZNMS, {{"ZNMS01", owner}, {"ZNMS02", "2000.06.01"}, {"ZNMS04", "결혼기념"}, {"ZNMS06", "홍길동"},
                       {"ZNMS00", no}, {"ZNDM13", "M"}});
        add(OpenHJDOC, {{"HJDOC01", no}, {"HJDOC03", "회사"}, {"HJDOC35", "C"}});
        // This year's planner lines of the two anniversaries, and the files.
        for (const YearMemoLine& l : {YearMemoLine{"A", "2026.03.05", "", "생일기념", "아들", "홍길동"},
                                      YearMemoLine{"A", "2026.06.01", "", "결혼기념", "", "홍길동"},
                                      YearMemoLine{"A", "2026.03.05", "", "생일기념", "아들", "이웃"}})
            UpdateYearMemo(folder(), l);
        QDir().mkpath(path("MEMO"));
        QDir().mkpath(path("IMAGE"));
        for (const char* file : {"MEMO/QBM-1.TXT", "IMAGE/M1.OLE", "MEMO/QBM-2.TXT"}) {
            QFile out(path(file));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("x");
        }
    }
    // Rows of every table the deletion touches, with their keys.
    QStringList everything() {
        QStringList all;
        all << rows(OpenQBM, {"QBM01"}) << rows(OpenQBH, {"QBH05"}) << rows(OpenQBD, {"QBD05"})
            << rows(OpenZNFAM, {"ZNFAM01"}) << rows(OpenZNMS, {"ZNMS01", "ZNMS04"}) << rows(OpenZNDOC, {"ZNDOC01"})
            << rows(OpenHJDOC, {"HJDOC01", "HJDOC35"});
        return all;
    }
    void cascade() {
        DataSet qbm;
        OpenQBM(folder(), qbm, true, false);
        qbm.setOrderTag("QBM01");
        ASSERT_TRUE(qbm.seek(no));
        GuestRecords(folder()).DeleteGuestCascade(qbm, no);
    }
};

} // namespace

TEST(GuestRecords, DeletingACustomerTakesEverythingKeyedByItsNumber) {
    CascadeFixture f;
    f.cascade();
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}), QStringList({"         2"}));
    EXPECT_EQ(f.rows(OpenQBH, {"QBH05"}), QStringList({"         2", "         2"}));
    EXPECT_EQ(f.rows(OpenQBD, {"QBD05"}), QStringList({"         2"}));
    EXPECT_EQ(f.rows(OpenZNFAM, {"ZNFAM01"}), QStringList({"M         2"}));
    EXPECT_EQ(f.rows(OpenZNMS, {"ZNMS01"}), QStringList({"M         2"}));
    EXPECT_EQ(f.rows(OpenZNDOC, {"ZNDOC01"}), QStringList({"M         2"}));
    // The company's registration under the same number stays.
    EXPECT_EQ(f.rows(OpenHJDOC, {"HJDOC01", "HJDOC35"}), QStringList({"         2|", "         1|C"}));
    EXPECT_FALSE(QFile::exists(f.path("MEMO/QBM-1.TXT")));
    EXPECT_FALSE(QFile::exists(f.path("IMAGE/M1.OLE")));
    EXPECT_TRUE(QFile::exists(f.path("MEMO/QBM-2.TXT")));
    EXPECT_EQ(f.planner("2026.03.05"), "(생일기념/아들)이웃");
    EXPECT_EQ(f.planner("2026.06.01"), "<none>");
    EXPECT_EQ(f.events(), QStringList({"QBM|삭제|         1"}));
}

// A gift: customer 1's order with one delivery to customer 1 and one to
// customer 2, shipped with its waybill number. The deliveries belong to the
// order: they go with the orderer, and stay when the recipient goes.
TEST(GuestRecords, DeletingACustomerTakesItsOrdersDeliveriesAndLeavesOtherOrdersDeliveriesToIt) {
    GuestFixture f;
    f.addGuest("         1", {{"QBM03", "홍길동"}});
    f.addGuest("         2", {{"QBM03", "김선물"}});
    f.add(OpenQBH, {{"QBH01", "261201-100000001"}, {"QBH02", "완결"}, {"QBH05", "         1"}});
    f.add(OpenQBD, {{"QBD77", "261201-100000011"}, {"QBD01", "261201-100000001"}, {"QBD02", "완료"},
                    {"QBD03", "홍길동"}, {"QBD05", "         1"}, {"QBD22", "서울 종로구"}, {"QBD37", "600012345678"}});
    f.add(OpenQBD, {{"QBD77", "261201-100000012"}, {"QBD01", "261201-100000001"}, {"QBD02", "완료"},
                    {"QBD03", "김선물"}, {"QBD05", "         2"}, {"QBD22", "부산 해운대구"}, {"QBD23", "우동 1"},
                    {"QBD24", "051 -777-8888"}, {"QBD25", "010-5555-6666"}, {"QBD37", "600012345679"}});
    const QStringList fields = {"QBD77", "QBD01", "QBD02", "QBD03", "QBD05", "QBD22",
                                "QBD23", "QBD24", "QBD25", "QBD37"};
    const QStringList orders = f.rows(OpenQBH, {"QBH01", "QBH02", "QBH05"});
    const QStringList deliveries = f.rows(OpenQBD, fields);
    const auto remove = [&](const QString& no) {
        DataSet qbm;
        OpenQBM(f.folder(), qbm, true, false);
        qbm.setOrderTag("QBM01");
        ASSERT_TRUE(qbm.seek(no));
        GuestRecords(f.folder()).DeleteGuestCascade(qbm, no);
    };
    GuestRecords r(f.folder());

    // The recipient: its question counts nothing of the order, and says what stays.
    GuestRecords::DeletionCount c = r.CountDeletion("2");
    EXPECT_EQ(std::tuple(c.Orders, c.Deliveries, c.KeptDeliveries), std::tuple(0, 0, 1));
    EXPECT_EQ(r.DeletionNote("2"), "함께 삭제되는 자료 : 오더 0건, 배송 0건\r"
                                   "다른 고객의 오더로 이 고객에게 가는 배송 1건은 그대로 남습니다");
    remove("         2");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}), QStringList({"         1"}));
    EXPECT_EQ(f.rows(OpenQBH, {"QBH01", "QBH02", "QBH05"}), orders);
    EXPECT_EQ(f.rows(OpenQBD, fields), deliveries);

    // The orderer: its order and both deliveries.
    c = r.CountDeletion("1");
    EXPECT_EQ(std::tuple(c.Orders, c.Deliveries, c.KeptDeliveries), std::tuple(1, 2, 0));
    EXPECT_EQ(r.DeletionNote("1"), "함께 삭제되는 자료 : 오더 1건, 배송 2건");
    remove("         1");
    EXPECT_TRUE(f.rows(OpenQBH, {"QBH01"}).isEmpty());
    EXPECT_TRUE(f.rows(OpenQBD, {"QBD77"}).isEmpty());
}

TEST(GuestRecords, ALockedRowStopsTheDeletionBeforeAnythingIsGone) {
    struct Case {
        const char* what;
        OpenProc open;
        qint64 recNo;
    } cases[] = {
        {"the second order", OpenQBH, 2},
        {"the customer", OpenQBM, 1},
        {"an anniversary", OpenZNMS, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CascadeFixture f;
        const QStringList before = f.everything();
        const QString plannerBefore = f.planner("2026.03.05");
        {
            OtherUser other(f.data(), c.open, c.recNo);
            EXPECT_EQ(errorOf([&] { f.cascade(); }), qb::recordLockFailureText());
        }
        EXPECT_EQ(f.everything(), before);
        EXPECT_EQ(f.planner("2026.03.05"), plannerBefore);
        EXPECT_TRUE(QFile::exists(f.path("MEMO/QBM-1.TXT")));
        EXPECT_TRUE(QFile::exists(f.path("IMAGE/M1.OLE")));
        EXPECT_TRUE(f.events().isEmpty());
        // Nothing stays locked: the deletion runs once the other user lets go.
        f.cascade();
        EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}), QStringList({"         2"}));
    }
}

// The anniversary window puts a row's line on the row's own date as well as on
// this year's day; the deletion of the customer takes both, on both calendars,
// and leaves the lines of other customers and the operator's own notes.
TEST(GuestRecords, DeletingACustomerTakesTheLinesOnTheAnniversariesOwnDates) {
    CascadeFixture f;
    f.add(OpenZNMS, {{"ZNMS01", f.owner}, {"ZNMS02", "1985.08.15"}, {"ZNMS03", "음"}, {"ZNMS04", "회갑"},
                     {"ZNMS05", "Y"}, {"ZNMS06", "홍길동"}});
    f.add(OpenZNMS, {{"ZNMS01", f.owner}, {"ZNMS02", "2024.11.20"}, {"ZNMS03", "양"}, {"ZNMS04", "개업"},
                     {"ZNMS05", "N"}, {"ZNMS06", "홍길동"}, {"ZNMS08", "본점"}});
    const QList<YearMemoLine> lines = {
        // The customer's: the wedding's own date, the lunar row's two days, the one-off event.
        {"A", "2000.06.01", "", "결혼기념", "", "홍길동"},
        {"A", "1985.08.15", "음", "회갑", "", "홍길동"},
        {"A", "2026.08.15", "음", "회갑", "", "홍길동"},
        {"A", "2024.11.20", "양", "개업", "본점", "홍길동"},
        // Beside them on the same days: another customer's line and notes the operator typed.
        {"A", "2000.06.01", "", "결혼기념", "", "이웃"},
        {"A", "2024.11.20", "양", "개업", "", "홍길동"},
    };
    for (const YearMemoLine& l : lines)
        UpdateYearMemo(f.folder(), l);
    const QString lunarOwn = YearMemoDay("1985.08.15", "음");
    const QString lunarThisYear = YearMemoDay("2026.08.15", "음");
    ASSERT_EQ(f.planner(lunarOwn), "(회갑)홍길동");

    f.cascade();
    const struct {
        QString day, memo;
    } after[] = {
        {"2000.06.01", "(결혼기념)이웃"},
        {lunarOwn, "<none>"},
        {lunarThisYear, "<none>"},
        {"2024.11.20", "(개업)홍길동"},
        {"2026.06.01", "<none>"},
        {"2026.03.05", "(생일기념/아들)이웃"},
    };
    for (const auto& a : after)
        EXPECT_EQ(f.planner(a.day), a.memo) << a.day.toStdString();
}

// What an order window writes: the orderer from its customer part, a recipient
// from its delivery part.
TEST(GuestRecords, TheOrderWindowsWritesKeepTheAddressFormAndMoveTheLastTradeOn) {
    GuestFixture f;
    f.addGuest("         1", {{"QBM03", "홍길동"},
                              {"ZNM80", "Y"},
                              {"QBM21", "135-081"},
                              {"QBM22", "서울 테헤란로 1"},
                              {"QBM05", "2030.01.01"},
                              {"QBM07", "전자세금"},
                              {"ZNM18", "hong@example.com"}});
    f.addGuest("         2", {{"QBM03", "김영희"}, {"QBM05", "2026.01.01"}});
    GuestRecords r(f.folder());
    GuestParticulars p;
    p.Number = "1";
    p.RegDate = "2020.02.02";
    p.Name = "홍길순";
    p.Grade = "일반";
    p.Address.PostCode = "135-080";
    p.Address.Address = "서울 역삼동 100";
    p.Phone = "02  -1234-5678";
    p.Mobile1 = "010-1111-2222";
    p.Mobile2 = "01";
    p.Memo = "단골";
    // The orderer, switched to the lot-number form; a last trade later than today stays.
    r.SaveOrderer(p, "현금영수");
    const QStringList fields = {"QBM01", "QBM02", "QBM03", "QBM04", "QBM05", "QBM06", "QBM07",
                                "QBM21", "QBM22", "ZNM18", "ZNM55", "ZNM80", "ZNM81", "ZNM82"};
    EXPECT_EQ(f.rows(OpenQBM, fields, "QBM01 = \"         1\""),
              QStringList({"         1|2020.02.02|홍길순|일반|2030.01.01||현금영수|135-080|서울 역삼동 100|"
                           "hong@example.com|0212345678,01011112222,|N|135-081|서울 테헤란로 1"}));
    EXPECT_EQ(f.fileText("MEMO/QBM-1.TXT"), "단골\r\n");

    // A recipient: his record takes the delivery's particulars, the receipt kind stays.
    p.Number = "         2";
    p.Name = "김영희";
    p.Memo.clear();
    EXPECT_TRUE(r.UpdateRecipient(p));
    EXPECT_EQ(f.rows(OpenQBM, {"QBM03", "QBM05", "QBM07", "QBM22"}, "QBM01 = \"         2\""),
              QStringList({"김영희|2026.12.12||서울 역삼동 100"}));
    EXPECT_EQ(f.fileText("MEMO/QBM-2.TXT"), "<none>"); // no memo, no file

    // One that is not there is not made; one registered now is made whole.
    p.Number = "3";
    EXPECT_FALSE(r.UpdateRecipient(p));
    EXPECT_EQ(f.guest("3", "QBM03"), "<none>");
    p.Name = "박새로";
    r.RegisterRecipient(p, "         1");
    EXPECT_EQ(
        f.rows(OpenQBM, {"QBM01", "QBM03", "QBM05", "QBM06", "QBM22", "ZNM55"}, "QBM01 = \"         3\""),
        QStringList({"         3|박새로|2026.12.12|         1|서울 역삼동 100|0212345678,01011112222,"}));
    // The orderer saved again appends nothing.
    r.SaveOrderer(p, "발행안함");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01"}).size(), 3);
}

// A customer registered from an order window (as the orderer or as a
// recipient) takes the new card's flags; one already there keeps his own.
TEST(GuestRecords, ACustomerRegisteredFromAnOrderGetsTheCardsMailAndTextFlags) {
    GuestFixture f;
    save(f, GuestRecords::SaveMode::New, sampleInput("1")); // on the card, boxes as a new card has them
    f.addGuest("         4", {{"QBM03", "수신거부"}, {"ZNM39", "0"}, {"ZNM49", "0"}});
    GuestRecords r(f.folder());
    GuestParticulars p;
    p.Name = "주문고객";
    p.Number = "2";
    r.SaveOrderer(p, "발행안함");
    p.Number = "3";
    r.RegisterRecipient(p, "         2");
    p.Number = "4";
    r.SaveOrderer(p, "발행안함");
    for (const char* no : {"1", "2", "3"}) {
        SCOPED_TRACE(no);
        EXPECT_EQ(f.guest(no, "ZNM39"), "2");
        EXPECT_EQ(f.guest(no, "ZNM49"), "1");
    }
    EXPECT_EQ(f.guest("4", "ZNM39"), "0");
    EXPECT_EQ(f.guest("4", "ZNM49"), "0");
}
