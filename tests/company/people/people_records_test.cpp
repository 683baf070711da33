// The employees with their person cards, the other details with their
// captions, and the pick lists of the details, on real tables without windows.
#include "orders/guest_support.h"

#include "company/people/DetailRecords.h"
#include "company/people/PersonRecords.h"
#include "core/codes/xTable.h"
#include "platform/ini/inifile.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qb::company;

namespace {

// The number is right-aligned in ten characters, as ZNCMEM06 holds it. The telephone carries
// filler blanks that the search keys drop: "02  -555-1234" becomes 025551234. The expected cards
// and keys below are built from these texts, so a change here must be carried into them.
const TCorpMemberArgs kPeopleCorp = {"         7", "가나상사", "135-080", "서울 강남구 역삼동", "100번지 2층",
                                     "02  -555-1234", "02-555-9999"};

// A test makes its own fixture, so tables start fresh and record numbers count from 1 within it.
// `records` is initialised after the GuestFixture base, which is why data() can be used for it.
struct PeopleFixture : GuestFixture {
    PersonRecords records{data()};

    // The employees of every company: number|department|title|name|flag|company.
    QStringList members() {
        return rows(OpenZNCMEM, {"ZNCMEM01", "ZNCMEM02", "ZNCMEM03", "ZNCMEM04", "ZNCMEM05", "ZNCMEM06"});
    }
    QStringList cards(const QStringList& fields) { return rows(OpenZNM, fields); }
    // Saves an employee of `corp` the way the window does: a new row, or the row `rec`.
    MemberSave save(const MemberInput& in, qint64 rec = 0, const TCorpMemberArgs& corp = kPeopleCorp) {
        // The table is opened anew for a save, so no cursor position carries over from an earlier
        // one.
        DataSet ds;
        OpenZNCMEM(data(), ds, true, false);
        // `rec` is a record number counted from 1 over the whole table, whatever company the rows
        // belong to. 0 stands for a new row and leaves the cursor alone.
        if (rec > 0) ds.go(rec);
        return records.SaveEmployee(ds, rec == 0, corp, in);
    }
};

} // namespace

// The last number is the highest one, not the one added last: 9 is added before 3 and 9 is still
// found. The next is 9 + 1 = 10, padded to ten characters. With no card at all the last number is
// 0 and the proposal 1.
TEST(PersonRecords, NumbersAreProposedAfterTheLastCardAndStoredRightAligned) {
    PeopleFixture f;
    EXPECT_EQ(f.records.LastPersonNo(), "         0");
    EXPECT_EQ(PersonRecords::NextPersonNo(f.records.LastPersonNo()), "         1");
    f.add(OpenZNM, {{"ZNM05", "         9"}, {"ZNM01", "나중"}});
    f.add(OpenZNM, {{"ZNM05", "         3"}, {"ZNM01", "먼저"}});
    EXPECT_EQ(f.records.LastPersonNo(), "         9");
    EXPECT_EQ(PersonRecords::NextPersonNo(f.records.LastPersonNo()), "        10");
    // Blanks on both sides are dropped before the padding, so a number typed in a box compares
    // equal to the stored one.
    EXPECT_EQ(PersonRecords::PersonNo(" 12 "), "        12");

    // 12 is accepted although 10 would be proposed: a proposal does not bind the user, and gaps
    // may arise.
    ASSERT_TRUE(f.save({"12", "영업부", "과장", "홍길동", "등록"}).saved);
    EXPECT_EQ(f.members(), QStringList({"        12|영업부|과장|홍길동|등록|         7"}));
}

TEST(PersonRecords, ARegisteredEmployeeGetsACardThatLaterSavesUpdate) {
    PeopleFixture f;
    ASSERT_TRUE(f.save({"1", "영업부", "과장", "홍길동", "등록"}).saved);
    // The order of these fields is the order of the parts in the expected text. The last two are
    // ZNM39, expected as 1, and ZNM07, the card's date.
    const QStringList cardFields = {"ZNM05", "ZNM01", "ZNM24", "ZNM25", "ZNM26", "ZNM21", "ZNM22",
                                    "ZNM23", "ZNM27", "ZNM28", "ZNM39", "ZNM07"};
    EXPECT_EQ(f.cards(cardFields), QStringList({"         1|홍길동|가나상사|영업부|과장|135-080|서울 강남구 역삼동|"
                                                "100번지 2층|02  -555-1234|02-555-9999|1|2026.12.12"}));
    // The search keys: no blank, no "-".
    EXPECT_EQ(f.cards({"ZNM65", "ZNM66"}),
              QStringList({"2026.12.12홍길동가나상사025551234,,,,,,025559999,|서울강남구역삼동100번지2층"}));

    // A later save on another day changes the card, keeps its date and adds none.
    qb::Clock::setFixed(QDateTime(QDate(2027, 1, 5), QTime(9, 0)));
    ASSERT_TRUE(f.save({"         1", "총무부", "부장", "홍길순", "등록"}, 1).saved);
    // The clock now says 2027.01.05, yet both ZNM07 and the start of ZNM65 keep 2026.12.12. The
    // search key is rebuilt with the new name but from the date stored on the card, not from
    // today's.
    EXPECT_EQ(f.cards({"ZNM05", "ZNM01", "ZNM25", "ZNM26", "ZNM07", "ZNM65"}),
              QStringList({"         1|홍길순|총무부|부장|2026.12.12|2026.12.12홍길순가나상사025551234,,,,,,025559999,"}));
    EXPECT_EQ(f.members(), QStringList({"         1|총무부|부장|홍길순|등록|         7"}));
}

// A typed 5 finds the card stored as "         5". Name and company come from the save, while the
// date, ZNM34 and ZNM32 stay and enter the rebuilt keys. The telephones are kept in fixed places
// between commas: 025551234 is first, 0317778888 third and 025559999 seventh, and an empty place
// still keeps its comma.
TEST(PersonRecords, ACardWithoutEmployeeIsTakenOverWithItsOwnFields) {
    PeopleFixture f;
    f.add(OpenZNM, {{"ZNM05", "         5"}, {"ZNM01", "옛이름"}, {"ZNM07", "2020.01.02"}, {"ZNM34", "031-777-8888"},
                    {"ZNM32", "경기 성남시"}});
    ASSERT_TRUE(f.save({"5", "", "", "새이름", "등록"}).saved);
    EXPECT_EQ(f.cards({"ZNM05", "ZNM01", "ZNM07", "ZNM24", "ZNM65", "ZNM66"}),
              QStringList({"         5|새이름|2020.01.02|가나상사|2020.01.02새이름가나상사025551234,,0317778888,,,,"
                           "025559999,|서울강남구역삼동100번지2층경기성남시"}));
}

TEST(PersonRecords, SavesThatAreRefusedWriteNothing) {
    PeopleFixture f;
    const TCorpMemberArgs other = {"         8", "다라물산", "", "", "", "", ""};
    // Number 3 now belongs to an employee of company 8. The cases below save for company 7, so the
    // second one shows that a number must be unique over the companies together, not just within
    // one.
    ASSERT_TRUE(f.save({"3", "", "", "다른회사사람", "등록"}, 0, other).saved);
    // Employees and cards are both recorded before the refused saves. A save touches two tables,
    // and a refusal must come before either is written.
    const QStringList members = f.members();
    const QStringList cards = f.cards({"ZNM05", "ZNM01", "ZNM24"});
    struct Case {
        const char* what;
        MemberInput input;
        QString message;
    } cases[] = {
        {"blank number", {"   ", "", "", "홍길동", "등록"}, "관리번호는 공백이서는 안됩니다"},
        {"another company's employee", {"3", "", "", "홍길동", "등록"}, "관리번호는\r중복되어서는 안됩니다.!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved without a record number, so the input counts as a new row and has no number of its
        // own to be compared with.
        const MemberSave r = f.save(c.input);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(f.members(), members);
        EXPECT_EQ(f.cards({"ZNM05", "ZNM01", "ZNM24"}), cards);
    }
    // A row keeps its own number on a change.
    ASSERT_TRUE(f.save({"3", "", "", "다른회사사람2", "등록"}, 1, other).saved);
}

TEST(PersonRecords, AnUnregisteredEmployeeHasNoCardAndLeavesOthersCards) {
    PeopleFixture f;
    // A blank number is accepted here because the flag is "안함". With "등록" the same blank is
    // refused, as the test above shows.
    ASSERT_TRUE(f.save({"", "생산부", "", "김안함", "안함"}).saved);
    EXPECT_TRUE(f.cards({"ZNM05"}).isEmpty());
    EXPECT_EQ(f.members(), QStringList({"|생산부||김안함|안함|         7"}));

    // Two rows naming card 4 (an old data folder may hold them): saving one of
    // them unregistered keeps the card the other still names.
    f.add(OpenZNM, {{"ZNM05", "         4"}, {"ZNM01", "공유"}});
    // Written straight into the table, since SaveEmployee would refuse the second row as a
    // duplicate. The save above took record 1, so these two are records 2 and 3.
    f.add(OpenZNCMEM, {{"ZNCMEM01", "         4"}, {"ZNCMEM04", "공유"}, {"ZNCMEM05", "등록"}, {"ZNCMEM06", "         7"}});
    f.add(OpenZNCMEM, {{"ZNCMEM01", "         4"}, {"ZNCMEM04", "공유"}, {"ZNCMEM05", "등록"}, {"ZNCMEM06", "         8"}});
    ASSERT_TRUE(f.save({"         4", "", "", "공유", "안함"}, 2).saved);
    EXPECT_EQ(f.cards({"ZNM05"}), QStringList({"         4"}));
    // The last row naming it: its card goes.
    ASSERT_TRUE(f.save({"         4", "", "", "공유", "안함"}, 3).saved);
    // No registered row names card 4 any more, which is what lets the card go.
    EXPECT_TRUE(f.cards({"ZNM05"}).isEmpty());
}

// A new row, or one never registered, saved "안함" with the number of someone's
// card deletes nothing: a row deletes at most the card it had itself.
TEST(PersonRecords, AnUnregisteredRowDeletesNoCardItNeverHad) {
    PeopleFixture f;
    f.add(OpenZNM, {{"ZNM05", "         9"}, {"ZNM01", "남의카드"}});
    // Accepted although card 9 exists: a number is checked against the other employees, and no
    // employee has it.
    ASSERT_TRUE(f.save({"9", "", "", "새사원", "안함"}).saved);
    EXPECT_EQ(f.cards({"ZNM05"}), QStringList({"         9"}));
    // Record 1 already names number 9, but it was stored as "안함". The number alone does not make
    // the card its own.
    ASSERT_TRUE(f.save({"9", "", "", "새사원", "안함"}, 1).saved);
    EXPECT_EQ(f.cards({"ZNM05"}), QStringList({"         9"}));
    // Registered with it, the row's own card goes when it is unregistered.
    ASSERT_TRUE(f.save({"9", "", "", "새사원", "등록"}, 1).saved);
    // The save before this one registered the row and so took card 9 over. That earlier state of
    // the row, not the new input, decides that the card is deleted.
    ASSERT_TRUE(f.save({"9", "", "", "새사원", "안함"}, 1).saved);
    EXPECT_TRUE(f.cards({"ZNM05"}).isEmpty());
}

// ---------------------------------------------------------------- other details

TEST(DetailRecords, CaptionsComeFromTheSharedFileOrTheirDefaults) {
    PeopleFixture f;
    QStringList defaults = LoadDetailCaptions(f.data());
    EXPECT_EQ(defaults.size(), 20);
    EXPECT_EQ(defaults.mid(0, 3), QStringList({"Computer", "MainBoard", "HardDisk"}));
    // Ten named captions come first, then the ETC ones, numbered in two places: index 10 is "ETC(
    // 1)" and index 19 is "ETC(10)".
    EXPECT_EQ(defaults.mid(9, 3), QStringList({"Printer", "ETC( 1)", "ETC( 2)"}));
    EXPECT_EQ(defaults.last(), "ETC(10)");

    QDir().mkpath(f.path("LOG"));
    qb::IniFile ini(f.path("LOG/ZNCOM.INI"));
    // Caption keys start at FLD02, so index 0 is FLD02 and index 1 is FLD03.
    ini.writeString("FORM", "FLD02", "PC본체");
    ini.writeString("FORM", "FLD03", "");
    QStringList captions = LoadDetailCaptions(f.data());
    EXPECT_EQ(captions[0], "PC본체");
    EXPECT_EQ(captions[1], ""); // present but empty
    EXPECT_EQ(captions[2], "HardDisk");

    captions[19] = "보증기간";
    ASSERT_TRUE(SaveDetailCaptions(f.data(), captions));
    // The empty caption at index 1 must survive too. It has to be written as a present, empty
    // entry, or loading would bring back "MainBoard".
    EXPECT_EQ(LoadDetailCaptions(f.data()), captions);
}

TEST(DetailRecords, AFirstSaveCreatesTheCompanysRowAndALaterOneRewritesIt) {
    PeopleFixture f;
    // The key is the company's ten-character number followed by "C".
    const QString key = "         7C";
    // A company without a row gives twenty empty values, not an empty list, so callers may index
    // all twenty.
    EXPECT_EQ(LoadDetails(f.data(), key), QStringList(20, QString()));
    QStringList values(20);
    values[0] = "i7";
    values[19] = "2년";
    SaveDetails(f.data(), key, values);
    values[0] = "i9";
    SaveDetails(f.data(), key, values);
    // Still one row after two saves. Value 0 lies in ZNCOM02 and value 19 in ZNCOM21, two above
    // the index, because ZNCOM01 holds the key.
    EXPECT_EQ(f.rows(OpenZNCOM, {"ZNCOM01", "ZNCOM02", "ZNCOM21"}), QStringList({"         7C|i9|2년"}));
    EXPECT_EQ(LoadDetails(f.data(), key), values);
    EXPECT_EQ(LoadDetails(f.data(), "         8C"), QStringList(20, QString()));
}

// The box takes 20 bytes and a Hangul syllable counts as two. Ten syllables fill it exactly. After
// a leading "A", nine syllables reach byte 19 and a tenth would end at 21, so it is left out
// whole. Trailing blanks are dropped as well.
TEST(DetailRecords, APickIsCutToTheBoxWithoutSplittingASyllable) {
    struct Case {
        const char* entry;
        const char* box;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
        {"가나다라마바사아자차카", "가나다라마바사아자차"},
        {"A가나다라마바사아자차카", "A가나다라마바사아자"},
        {"SSD 512G            ", "SSD 512G"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detailPick(c.entry), c.box) << c.entry;
}

// The pick lists share the rows of ZNCOMT.DBF: a list's entries move without
// touching the other lists, and a held record stops the move before it starts.
TEST(DetailLists, RemoveAndInsertMoveOneColumnOnly) {
    struct Case {
        const char* what;
        QStringList list; // ZNCOMT03 before
        // The record the list stands on, counted from 1: the entry to remove, or the one after
        // which the blank goes.
        qint64 at;
        bool insert;
        QStringList after;
    } cases[] = {
        {"remove entry 2", {"A", "B", "C"}, 2, false, {"A", "C", ""}},
        {"blank after entry 1", {"A", "B"}, 1, true, {"A", "", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeopleFixture f;
        for (const QString& e : c.list)
            f.add(OpenZNCOMT, {{"ZNCOMT02", "x" + e}, {"ZNCOMT03", e}});
        {
            // This block closes the table before the rows are read back, so the check sees what
            // was stored.
            DataSet ds;
            OpenZNCOMT(f.data(), ds, true, false);
            ds.go(c.at);
            // CodeList works from the record the table stands on, so go() has to come first. The
            // columns named here are the ones that move.
            qb::CodeList list(ds, {"ZNCOMT03"});
            if (c.insert)
                list.InsertBlank();
            else
                list.DeleteEntry();
        }
        // Removing keeps the number of records and leaves a blank at the end. The records are
        // shared, so dropping one would take an entry from the other lists.
        EXPECT_EQ(f.rows(OpenZNCOMT, {"ZNCOMT03"}), c.after);
        QStringList other;
        for (const QString& e : c.list)
            other << "x" + e;
        // Inserting needs one record more, and the other lists see it as a blank last entry.
        if (c.insert) other << "";
        EXPECT_EQ(f.rows(OpenZNCOMT, {"ZNCOMT02"}), other);
    }
}

TEST(DetailLists, ARecordHeldByAnotherUserStopsRemoveAndInsert) {
    PeopleFixture f;
    for (const char* e : {"A", "B", "C"})
        f.add(OpenZNCOMT, {{"ZNCOMT02", e}});
    // The held record is the last one and the list stands on the first. A move that locked records
    // as it went would have changed records 1 and 2 before meeting it.
    OtherUser other(f.data(), OpenZNCOMT, 3);
    DataSet ds;
    OpenZNCOMT(f.data(), ds, true, false);
    ds.go(1);
    qb::CodeList list(ds, {"ZNCOMT02"});
    EXPECT_EQ(errorOf([&] { list.DeleteEntry(); }), qb::recordLockFailureText());
    EXPECT_EQ(errorOf([&] { list.InsertBlank(); }), qb::recordLockFailureText());
    // Neither call shifted an entry, and the refused insert left no extra record behind.
    EXPECT_EQ(f.rows(OpenZNCOMT, {"ZNCOMT02"}), QStringList({"A", "B", "C"}));
}
