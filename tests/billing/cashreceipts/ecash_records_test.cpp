// The rules of the cash-receipt table: receipt numbers, the search text, the
// words of requests, the writes of the entry window, the receipts window and
// the list, and the settings with their defaults.
#include "ecash_support.h"

#include "billing/cashreceipts/ECashService.h"

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct Records : ::testing::Test, ECashFixture {
    ECashRecords records{data()};

    ReceiptEntry entry(const QString& no) {
        ReceiptEntry e;
        e.month = "2026.12";
        e.kind = "개인";
        e.identity = "010-1234-5678";
        e.supply = 20000;
        e.vat = 2000;
        e.total = 22000;
        e.ownerNo = "         7";
        e.ownerName = "박 솔담";
        e.ownerKind = "P";
        e.item = "배추김치";
        e.receiptNo = no;
        return e;
    }
};

} // namespace

// The first receipt of an empty table is 1000-00001; then the last number
// counts up, and a number taken meanwhile is passed by.
TEST_F(Records, ReceiptNumbers) {
    EXPECT_EQ(records.NextReceiptNo(), "1000-00001");
    add("1000-00009", "");
    add("1000-00003", "");
    EXPECT_EQ(records.NextReceiptNo(), "1000-00010");

    // The entry window refuses a number another record holds.
    EXPECT_FALSE(records.SaveNew(entry("1000-00009")));
    EXPECT_TRUE(records.SaveNew(entry("1000-00010")));
    EXPECT_EQ(record("1000-00010")["ZNEC65"], "100000010,01012345678,,박솔담");

    // The receipts window counts on from a number another PC has just taken.
    add("1000-00011", "");
    ECashRequest r{true, "555666777", "정상승인", "20261212140509"};
    EXPECT_EQ(records.AppendIssued(entry("1000-00011"), r), "1000-00012");
    const Record issued = record("1000-00012");
    EXPECT_EQ(issued["ZNEC01"], "2026.12.12");
    EXPECT_EQ(issued["ZNEC05"], "555666777");
    EXPECT_EQ(issued["ZNEC09"], "22000");
    EXPECT_EQ(issued["ZNEC10"], ecash::Approved);
    EXPECT_EQ(issued["ZNEC16"], "P");
    EXPECT_EQ(issued["ZNEC24"], "20261212140509");
    EXPECT_EQ(issued["ZNEC65"], "100000012,01012345678,박솔담");
    EXPECT_EQ(issued["ZNEC99"], "");
}

// A changed receipt keeps its approval in the search text; a delete removes
// only the record.
TEST_F(Records, ChangeAndDelete) {
    add("1000-00001", ecash::Approved, {{"ZNEC05", "123456789"}, {"ZNEC13", "정상승인"}});
    DataSet ds;
    records.Open(ds);
    ASSERT_TRUE(SeekReceipt(ds, "1000-00001"));
    ECashRecords::SaveChanged(ds, entry("1000-00001"));
    const Record r = record("1000-00001");
    EXPECT_EQ(r["ZNEC65"], "100000001,01012345678,123456789,박솔담");
    EXPECT_EQ(r["ZNEC10"], ecash::Approved);
    EXPECT_EQ(r["ZNEC17"], "배추김치");
    ECashRecords::Delete(ds);
    EXPECT_TRUE(record("1000-00001").isEmpty());
    EXPECT_EQ(records.NextReceiptNo(), "1000-00001");
}

TEST(ECashWords, KindsIdentitiesAndResults) {
    EXPECT_EQ(TradeKind("개인"), 0);
    for (const char* kind : {"사업", "", "개 인", "기타"})
        EXPECT_EQ(TradeKind(kind), 1) << kind;
    EXPECT_EQ(IdentityDigits("010-12 34"), "0101234");
    EXPECT_EQ(IdentityDigits("없음"), "0");
    EXPECT_TRUE(IsLostRequest("승인실패", "자동취소            "));
    EXPECT_FALSE(IsLostRequest("승인실패", "망취소성공"));
    EXPECT_FALSE(IsLostRequest("", "자동취소"));
    EXPECT_EQ(ResultWord(0), "");
    EXPECT_EQ(ResultWord(-6), "");
}

// The list's cancel: only an approved receipt or one waiting to be cancelled
// is sent, with the reason typed; the outcome is written.
TEST_F(Records, TheListsCancel) {
    const QString no = service.approve("01012345678", 10000, 1000, "20261201080000");
    add("1000-00001", ecash::Approved, {{"ZNEC05", no}, {"ZNEC01", "2026.12.01"}});
    add("1000-00002", ecash::Failed, {{"ZNEC05", "99"}, {"ZNEC01", "2026.12.01"}});
    DataSet ds;
    records.Open(ds);
    ECashService s(data());

    SeekReceipt(ds, "1000-00002");
    EXPECT_FALSE(s.CancelRecord(ds, "고객요청").accepted);
    EXPECT_TRUE(service.calls.isEmpty());

    SeekReceipt(ds, "1000-00001");
    const Record before = record("1000-00001");
    EXPECT_TRUE(s.CancelRecord(ds, "고객요청").accepted);
    const Record after = record("1000-00001");
    EXPECT_EQ(changed(before, after), QStringList({"ZNEC10", "ZNEC13", "ZNEC21", "ZNEC22", "ZNEC23"}));
    EXPECT_EQ(after["ZNEC23"], "고객요청");
    // Once cancelled it is final.
    service.calls.clear();
    EXPECT_FALSE(s.CancelRecord(ds, "고객요청").accepted);
    EXPECT_TRUE(service.calls.isEmpty());
}

// Settings without their section take the defaults: printing uses COM4, the
// merchant number is zeros.
TEST_F(Records, SettingsDefaults) {
    TECashSet s;
    s.P1Port = "x";
    ReadECashSet(s);
    EXPECT_EQ(
        std::tuple(s.CFORM, s.PR1ON, s.P1Name, s.P1Port, s.P1Baud, s.P1Device),
        std::tuple(QString("0"), false, QString("SRP350"), QString("COM4"), QString("9600"), QString()));
    EXPECT_EQ(ReadMerchantNo(data()), "000-00-00000");
    EXPECT_EQ(ECashService(data()).MerchantNo(), "0000000000");

    setPrinter({{"pr1on", "Y"}, {"P1PORT", "LPT1"}, {"P1Baud", "38400"}, {"LptDevice", "/dev/usb/lp0"}});
    ReadECashSet(s);
    EXPECT_EQ(std::tuple(s.PR1ON, s.P1Port, s.P1Baud, s.LptDevice),
              std::tuple(true, QString("LPT1"), QString("38400"), QString("/dev/usb/lp0")));
}
