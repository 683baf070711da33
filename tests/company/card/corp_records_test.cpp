// The company record module: numbers, keys, the direct-mail choice, the save
// with what it writes beside the company, the delete and the recall.
#include "orders/guest_support.h"

#include "company/card/CorpRecords.h"
#include "core/tables/uLibZN.h"
#include "core/tables/uZNEvent.h"
#include "core/tables/xDataFolder.h"

#include <gtest/gtest.h>

using namespace qb::company;

namespace {

// The number goes in as typed, without padding. ZNM27 has blanks inside the number, so the tests
// can tell the stored text, which keeps them, from the search key, which drops them.
CorpInput sampleCorp(const QString& number) {
    CorpInput in;
    in.Text = {{"ZNM05", number},       {"ZNM07", "2015.03.02"},     {"ZNM01", "가나 상사"},
               {"ZNC08", "홍 대표"},    {"ZNM13", "010-1234-5678"},  {"ZNM12", "01"},
               {"ZNM27", "02  -123-4567"}, {"ZNC41", "기타 하나"},   {"ZNC42", "셋"}};
    // The members are the road-name flag, postcode, address and detail, then postcode, address and
    // detail of the other form. The last three stay empty in the input; the save fills them on a
    // switch.
    in.Unit = {false, "135-080", "서울 강남구 역삼동 100", "2층", {}, {}, {}};
    in.Head = {false, "463-400", "경기 성남시 분당구", "본관", {}, {}, {}};
    in.UnitMail = true;
    in.Memo = "거래 시작";
    return in;
}

// Opens the table afresh, so a save depends on what is on disk and not on an earlier cursor.
// Records count from 1: recNo 0 means no move, and a Change save needs its record number.
void saveCorp(GuestFixture& f, CorpRecords::SaveMode mode, const CorpInput& in, const QString& cidKey = {},
              qint64 recNo = 0) {
    DataSet znc;
    OpenZNC(f.folder(), znc, true, false);
    if (recNo > 0) znc.go(recNo);
    CorpRecords(f.folder()).SaveCorp(znc, mode, in, cidKey);
}

// The number must be padded as it is stored, since it is looked up as a key of the ZNM05 order.
// ASSERT_TRUE needs a void function, and on failure it leaves this helper but not the calling
// test.
void removeCorp(GuestFixture& f, const char* number) {
    DataSet znc;
    OpenZNC(f.data(), znc, true, false);
    znc.setOrderTag("ZNM05");
    ASSERT_TRUE(znc.removeKey(number));
}

} // namespace

// The highest number counts, not the newest row: with 20 live and 13 added later and deleted, the
// next is 21. Leading zeros keep their width, so 0099 is followed by 0100.
TEST(CorpRecords, NewNumbersCountOnFromTheLastNumberDeletedOnesIncluded) {
    struct Case {
        QStringList live;
        QStringList deleted;
        const char* next;
    } cases[] = {
        {{}, {}, "         1"},
        {{"      0099"}, {}, "      0100"},
        {{"         9", "        12"}, {}, "        13"},
        // A deleted company keeps its files under its number: it is not given again.
        {{"        12"}, {"        13"}, "        14"},
        {{"        20"}, {"        13"}, "        21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // A fresh folder for each case, or the numbers of the case before would raise the result.
        GuestFixture f;
        for (const QString& n : c.live + c.deleted)
            f.add(OpenZNC, {{"ZNM05", n}});
        // Deleted numbers are first added like live ones, because a deleted row must have existed
        // to count.
        for (const QString& n : c.deleted)
            removeCorp(f, n.toLatin1().constData());
        EXPECT_EQ(CorpRecords(f.folder()).NextCorpNo(), c.next);
    }
    // CorpNo trims, then right-aligns to ten characters: "12" gets eight blanks before it, "  7 "
    // becomes "7" with nine.
    EXPECT_EQ(CorpRecords::CorpNo("12"), "        12");
    EXPECT_EQ(CorpRecords::CorpNo("  7 "), "         7");
}

TEST(CorpRecords, ATypedNumberClashesOnlyWithALiveCompany) {
    GuestFixture f;
    f.add(OpenZNC, {{"ZNM05", "         1"}});
    f.add(OpenZNC, {{"ZNM05", "         2"}});
    removeCorp(f, "         2");
    CorpRecords r(f.folder());
    EXPECT_TRUE(r.NumberTaken("1"));
    // A deleted number may be typed again by hand, although NextCorpNo does not offer it.
    EXPECT_FALSE(r.NumberTaken("2"));
    EXPECT_FALSE(r.NumberTaken("3"));
}

TEST(CorpRecords, SearchKeysJoinTheBoxesWithoutBlanksAndDashes) {
    const CorpInput in = sampleCorp("1");
    // The address boxes are not in Text but in Unit and Head, so these four fields are answered
    // from there.
    const CorpKeys keys = BuildCorpKeys([&](const QString& field) {
        if (field == "ZNM22") return in.Unit.Address;
        if (field == "ZNM23") return in.Unit.Detail;
        if (field == "ZNM32") return in.Head.Address;
        if (field == "ZNM33") return in.Head.Detail;
        return in.value(field);
    });
    EXPECT_TRUE(keys.People.startsWith("2015.03.02가나상사홍대표01012345678,")) << keys.People.toStdString();
    // Dots stay while blanks and dashes go: "02  -123-4567" becomes "021234567". Boxes left empty
    // still leave their comma, hence the five at the end.
    EXPECT_EQ(keys.People, "2015.03.02가나상사홍대표01012345678,01,021234567,,,,,");
    EXPECT_EQ(keys.Other, "기타하나셋");
    // Address parts join with no separator, so "100" and "2층" run together as "1002층".
    EXPECT_EQ(keys.Address, "서울강남구역삼동1002층경기성남시분당구본관");
    // The second argument decides about dashes: true drops them, as for a phone number, false
    // keeps them, as in "A-1". Blanks go either way.
    EXPECT_EQ(CorpSearchText(" 010-7777 ", true), "0107777");
    EXPECT_EQ(CorpSearchText(" 역삼 A-1 ", false), "역삼A-1");
}

TEST(CorpRecords, TheDirectMailBoxesChooseTheAddressAndItsPostcode) {
    // The choice is 1 for the unit plus 2 for the head office. The head office's postcode wins
    // whenever its box is ticked, and also when neither is.
    struct Case {
        bool unit, head;
        const char* choice;
        const char* postCode;
    } cases[] = {
        {true, true, "3", "463-400"},
        {true, false, "1", "135-080"},
        {false, true, "2", "463-400"},
        {false, false, "0", "463-400"},
    };
    GuestFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        CorpInput in = sampleCorp("1");
        in.UnitMail = c.unit;
        in.HeadMail = c.head;
        saveCorp(f, CorpRecords::SaveMode::New, in);
        // The four saves share one folder, so last() picks the row of the save just made.
        EXPECT_EQ(f.rows(OpenZNC, {"ZNM39", "ZNM17"}).last(), QString(c.choice) + "|" + c.postCode);
    }
}

TEST(CorpRecords, ASaveWritesTheCompanyThenItsAuditRowCallAndMemo) {
    GuestFixture f;
    f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030400-12345"}, {"CIDMODE", "P"}});
    f.add(OpenZNCIDT, {{"CIDSNUM", "c261212-102030401-00001"}, {"CIDMODE", "P"}});
    {
        DataSet cid;
        OpenZNCIDT(f.data(), cid, true, false);
        cid.setOrderTag("CIDSNUM");
        ASSERT_TRUE(cid.removeKey("c261212-102030401-00001"));
    }
    // The key ties the save to its call-log row, which takes the padded number, the name and the
    // address joined to its detail by a blank, while its mode goes from P to C.
    saveCorp(f, CorpRecords::SaveMode::New, sampleCorp("7"), "c261212-102030400-12345");
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01", "ZNM13", "ZNM27", "ZNC41", "ZNM49", "ZNM64", "ZNM66"}),
              QStringList({"         7|가나 상사|010-1234-5678|02  -123-4567|기타 하나|1|기타하나셋|"
                           "서울강남구역삼동1002층경기성남시분당구본관"}));
    EXPECT_EQ(f.events(), QStringList({"ZNC|입력|         7"}));
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI", "CIDNAME", "CIDMODE", "CIDADDR"}),
              QStringList({"         7|가나 상사|C|서울 강남구 역삼동 100 2층"}));
    // The memo file is named by the trimmed number, unlike the padded one in the tables, and the
    // text gets a closing line end.
    EXPECT_EQ(f.fileText("MEMO/ZNC-7.TXT"), "거래 시작\r\n");

    // A deleted call-log row, and one that is missing, are passed over.
    CorpInput in = sampleCorp("7");
    in.Text["ZNM01"] = "가나 상사 2";
    for (const char* key : {"c261212-102030401-00001", "c000000-000000000-00000"})
        saveCorp(f, CorpRecords::SaveMode::Change, in, key, 1);
    // Still one row: a Change save rewrites record 1 and appends nothing.
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM01"}), QStringList({"가나 상사 2"}));
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI", "CIDMODE"}), QStringList({"         7|C"}));

    // A cleared memo empties its file.
    in.Memo.clear();
    saveCorp(f, CorpRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.fileText("MEMO/ZNC-7.TXT"), "");
    // One row for the New save and one for each of the three Change saves, including the two whose
    // call-log row was not found.
    EXPECT_EQ(f.events(), QStringList({"ZNC|입력|         7", "ZNC|수정|         7", "ZNC|수정|         7",
                                       "ZNC|수정|         7"}));
}

TEST(CorpRecords, EachAddressKeepsItsOtherFormOnASwitch) {
    GuestFixture f;
    CorpInput in = sampleCorp("1");
    saveCorp(f, CorpRecords::SaveMode::New, in);
    const QStringList unit = {"ZNM80", "ZNM21", "ZNM22", "ZNM23", "ZNM81", "ZNM82", "ZNM83"};
    const QStringList head = {"ZNM90", "ZNM31", "ZNM32", "ZNM33", "ZNM91", "ZNM92", "ZNM93"};
    // The business unit switches to its road name; the head office stays.
    in.Unit = {true, "06236", "서울 강남구 테헤란로 1", "2층", {}, {}, {}};
    // The input carries no other form, so the old address has to come from the stored record
    // before it is overwritten.
    saveCorp(f, CorpRecords::SaveMode::Change, in, {}, 1);
    EXPECT_EQ(f.rows(OpenZNC, unit),
              QStringList({"Y|06236|서울 강남구 테헤란로 1|2층|135-080|서울 강남구 역삼동 100|2층"}));
    // The head office's flag did not change, so its other-form fields stay empty.
    EXPECT_EQ(f.rows(OpenZNC, head), QStringList({"N|463-400|경기 성남시 분당구|본관|||"}));
    // Then the head office, and the business unit back: each keeps the form it left.
    in.Head = {true, "13487", "경기 성남시 분당구 판교로 1", "본관", {}, {}, {}};
    in.Unit = {false, "135-080", "서울 강남구 역삼동 100", "3층", {}, {}, {}};
    saveCorp(f, CorpRecords::SaveMode::Change, in, {}, 1);
    // The detail is the one just entered, "3층"; the "2층" at the end belongs to the road-name form
    // that was left.
    EXPECT_EQ(f.rows(OpenZNC, unit),
              QStringList({"N|135-080|서울 강남구 역삼동 100|3층|06236|서울 강남구 테헤란로 1|2층"}));
    EXPECT_EQ(f.rows(OpenZNC, head),
              QStringList({"Y|13487|경기 성남시 분당구 판교로 1|본관|463-400|경기 성남시 분당구|본관"}));
}

TEST(CorpRecords, ALockedCompanyIsNotSavedAndLeavesNoAuditRow) {
    GuestFixture f;
    saveCorp(f, CorpRecords::SaveMode::New, sampleCorp("1"));
    const QStringList before = f.events();
    CorpInput in = sampleCorp("1");
    in.Text["ZNM01"] = "다른 상사";
    in.Memo = "바뀐 메모";
    {
        // The other user holds record 1 until this block ends, so the checks below read the table
        // after the lock is gone.
        OtherUser other(f.data(), OpenZNC, 1);
        EXPECT_EQ(errorOf([&] { saveCorp(f, CorpRecords::SaveMode::Change, in, {}, 1); }),
                  qb::recordLockFailureText());
    }
    EXPECT_EQ(f.events(), before);
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM01"}), QStringList({"가나 상사"}));
    // The memo is unchanged too, so the lock must be had before anything beside the company is
    // written.
    EXPECT_EQ(f.fileText("MEMO/ZNC-1.TXT"), "거래 시작\r\n");
}

TEST(CorpRecords, ADeletedCompanyComesBackWhileItsNumberIsFree) {
    GuestFixture f;
    saveCorp(f, CorpRecords::SaveMode::New, sampleCorp("1"));
    {
        DataSet znc;
        OpenZNC(f.folder(), znc, true, false);
        znc.setOrderTag("ZNM05");
        znc.goTop();
        CorpRecords(f.folder()).DeleteCorp(znc, znc.field("ZNM05"));
    }
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05"}), QStringList());
    EXPECT_EQ(f.events().last(), "ZNC|삭제|         1");
    EXPECT_EQ(f.fileText("MEMO/ZNC-1.TXT"), "거래 시작\r\n"); // the files stay

    CorpRecall r = RecallCorp(f.folder(), "1");
    EXPECT_TRUE(r.restored);
    EXPECT_TRUE(r.text.contains("복구하였습니다")) << r.text.toStdString();
    // The name is back although RecallCorp was given just a number: the deleted row itself is
    // revived.
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01"}), QStringList({"         1|가나 상사"}));
    // With a live company on the number nothing comes back, and the text says why.
    r = RecallCorp(f.folder(), "         1");
    EXPECT_FALSE(r.restored);
    EXPECT_TRUE(r.text.contains("이미 있으므로")) << r.text.toStdString();
    // A number that no company ever had restores nothing either.
    r = RecallCorp(f.folder(), "9");
    EXPECT_FALSE(r.restored);
}
