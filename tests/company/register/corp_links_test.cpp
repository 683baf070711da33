// A company's new number: everything kept under the old number follows, all
// or nothing, and nothing of the new number is overwritten.
#include "orders/guest_support.h"

#include "company/card/CorpRecords.h"
#include "core/tables/uLibZN.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qb::company;

namespace {

// Right-aligns a number in ten characters: no("1") is nine spaces and "1". Rows are compared as
// text, so an unpadded number would match no stored key.
QString no(const QString& n) {
    return xPadLeft(n, 10);
}

// Companies "1" and "2" with rows in every table that keeps a company's
// number, their files, and a customer's registration under number "1".
struct CorpLinks : GuestFixture {
    CorpRecords records{folder()};

    CorpLinks() {
        for (const QString& n : {QString("1"), QString("2")}) {
            // The tables keep the number in three forms: bare as here, with "C" behind it as in
            // key, and with "C" in front in ZNDOC01. The move has to rebuild each form for the new
            // number.
            const QString number = no(n), key = no(n) + "C";
            add(OpenZNC, {{"ZNM05", number}, {"ZNM01", "업체" + n}});
            add(OpenZNLST, {{"ZNLST01", key}, {"ZNLST02", "2026.12.01"}});
            // A second row under the same key, so a move that stops after the first match fails
            // the test. It is also record 2 of the table, which the lock test holds.
            add(OpenZNLST, {{"ZNLST01", key}, {"ZNLST02", "2026.12.02"}});
            add(OpenZNCOM, {{"ZNCOM01", key}});
            add(OpenZNCMEM, {{"ZNCMEM01", "사원" + n}, {"ZNCMEM06", number}});
            add(OpenZNMODEL, {{"ZNMODEL01", "S" + n}, {"ZNMODEL07", number}});
            add(OpenZNREL, {{"ZNREL01", key}, {"ZNREL02", "관계" + n}});
            add(OpenZNDOC, {{"ZNDOC01", "C" + number}, {"ZNDOC02", "1"}});
            add(OpenHJDOC, {{"HJDOC01", number}, {"HJDOC03", "상호" + n}, {"HJDOC35", "C"}});
            add(OpenZNTAX, {{"ZNTAX01", "세금" + n}, {"ZNTAX03", number}});
        }
        // Same number as company 1 but without the "C" in HJDOC35, so the number alone cannot tell
        // the two rows apart. Added after the loop, which leaves company 1's registration as
        // record 1.
        add(OpenHJDOC, {{"HJDOC01", no("1")}, {"HJDOC03", "고객상호"}});
        // Calls matched to company 1 in both logs, and one of customer 1.
        add(OpenZNCIDT, {{"CIDSERI", no("1")}, {"CIDMODE", "C"}, {"CIDDATE", "2026.12.01"}});
        add(OpenZNCIDT, {{"CIDSERI", no("1")}, {"CIDMODE", "M"}, {"CIDDATE", "2026.12.02"}});
        add(OpenZNCID, {{"CIDSERI", no("1")}, {"CIDMODE", "C"}, {"CIDDATE", "2025.12.01"}});
        // QFile creates no folders, so both must exist before write() is called.
        QDir().mkpath(path("MEMO"));
        QDir().mkpath(path("IMAGE"));
        for (const char* file : {"MEMO/ZNC-1.TXT", "IMAGE/MC1.OLE", "MEMO/ZNC-2.TXT"})
            write(file, "old");
    }
    // Returns void because ASSERT_TRUE leaves by a plain return; a failure ends this helper only,
    // not its caller.
    void write(const QString& rel, const QByteArray& bytes) {
        QFile out(path(rel));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Lists each file as path=content, MEMO before IMAGE and by name within each, so a lost,
    // renamed or overwritten file shows up in one comparison.
    QStringList files() {
        QStringList names;
        for (const char* folder : {"MEMO", "IMAGE"})
            for (const QString& f : QDir(path(folder)).entryList(QDir::Files, QDir::Name))
                names << QString(folder) + "/" + f + "=" + fileText(QString(folder) + "/" + f);
        return names;
    }
    // Every key the move may touch, table by table.
    QStringList keys() {
        QStringList all;
        // The number's field comes first in each table, so the start of a row tells whose it is.
        // Tax and call rows are not included; the first test compares them itself.
        all << rows(OpenZNLST, {"ZNLST01", "ZNLST02"}) << rows(OpenZNCOM, {"ZNCOM01"})
            << rows(OpenZNCMEM, {"ZNCMEM06", "ZNCMEM01"}) << rows(OpenZNMODEL, {"ZNMODEL07", "ZNMODEL01"})
            << rows(OpenZNREL, {"ZNREL01", "ZNREL02"}) << rows(OpenZNDOC, {"ZNDOC01", "ZNDOC02"})
            << rows(OpenHJDOC, {"HJDOC01", "HJDOC35", "HJDOC03"});
        return all;
    }
};

} // namespace

TEST(CorpLinksMove, EveryRowAndFileOfTheOldNumberFollows) {
    CorpLinks f;
    // An empty list means nothing had to stay behind under the old number.
    EXPECT_TRUE(f.records.MoveCorpLinks(no("1"), no("7")).isEmpty());
    const QString n7 = no("7"), n2 = no("2");
    // Company 7 stands before company 2: the moved rows keep their place in the table instead of
    // being sorted by the new key.
    EXPECT_EQ(f.rows(OpenZNLST, {"ZNLST01", "ZNLST02"}),
              QStringList({n7 + "C|2026.12.01", n7 + "C|2026.12.02", n2 + "C|2026.12.01", n2 + "C|2026.12.02"}));
    EXPECT_EQ(f.rows(OpenZNCOM, {"ZNCOM01"}), QStringList({n7 + "C", n2 + "C"}));
    EXPECT_EQ(f.rows(OpenZNCMEM, {"ZNCMEM06"}), QStringList({n7, n2}));
    EXPECT_EQ(f.rows(OpenZNMODEL, {"ZNMODEL07"}), QStringList({n7, n2}));
    EXPECT_EQ(f.rows(OpenZNREL, {"ZNREL01"}), QStringList({n7 + "C", n2 + "C"}));
    EXPECT_EQ(f.rows(OpenZNDOC, {"ZNDOC01"}), QStringList({"C" + n7, "C" + n2}));
    // The company's registration follows; the customer's of the same number stays.
    EXPECT_EQ(f.rows(OpenHJDOC, {"HJDOC01", "HJDOC35"}), QStringList({n7 + "|C", n2 + "|C", no("1") + "|"}));
    EXPECT_EQ(f.rows(OpenZNTAX, {"ZNTAX01", "ZNTAX03"}), QStringList({"세금1|" + n7, "세금2|" + n2}));
    // So do its calls, the customer's of the same number staying.
    EXPECT_EQ(f.rows(OpenZNCIDT, {"CIDSERI", "CIDMODE"}), QStringList({n7 + "|C", no("1") + "|M"}));
    EXPECT_EQ(f.rows(OpenZNCID, {"CIDSERI", "CIDMODE"}), QStringList({n7 + "|C"}));
    EXPECT_EQ(f.files(), QStringList({"MEMO/ZNC-2.TXT=old", "MEMO/ZNC-7.TXT=old", "IMAGE/MC7.OLE=old"}));
    // The padding makes the prefix exact: a number such as 10 has one space less and would not
    // match. The one row allowed is the customer's registration, whose blank HJDOC35 leaves the
    // empty middle part.
    for (const QString& row : f.keys())
        if (row.startsWith(no("1")) || row.startsWith("C" + no("1"))) {
            EXPECT_EQ(row, no("1") + "||고객상호") << "an old key stays";
        }
}

TEST(CorpLinksMove, ARowAnotherUserHoldsChangesNothing) {
    struct Case {
        const char* what;
        // Record numbers follow the order of the fixture's adds, so all three belong to company 1.
        // Holding transaction 2 leaves transaction 1 free, which shows whether a row moved alone.
        OpenProc open;
        qint64 recNo;
    } cases[] = {{"a transaction", OpenZNLST, 2}, {"a related person", OpenZNREL, 1},
                 {"the registration", OpenHJDOC, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so rows changed by one cannot affect the next.
        CorpLinks f;
        const QStringList before = f.keys();
        {
            // The inner block ends the other user's hold before the tables are read again.
            OtherUser other(f.data(), c.open, c.recNo);
            EXPECT_EQ(errorOf([&] { f.records.MoveCorpLinks(no("1"), no("7")); }), qb::recordLockFailureText());
        }
        EXPECT_EQ(f.keys(), before);
        // The files keep their old names too, so a refused row must also stop the renaming.
        EXPECT_EQ(f.files(), QStringList({"MEMO/ZNC-1.TXT=old", "MEMO/ZNC-2.TXT=old", "IMAGE/MC1.OLE=old"}));
    }
}

TEST(CorpLinksMove, WhatTheNewNumberHasAlreadyIsNeverOverwritten) {
    // A deleted company "7" left its document row, registration and picture behind.
    CorpLinks f;
    // The leftovers differ from company 1's data ("2" against "1", "new" against "old"), so the
    // checks below can tell which one survived.
    f.add(OpenZNDOC, {{"ZNDOC01", "C" + no("7")}, {"ZNDOC02", "2"}});
    f.add(OpenHJDOC, {{"HJDOC01", no("7")}, {"HJDOC03", "남은상호"}, {"HJDOC35", "C"}});
    f.write("IMAGE/MC7.OLE", "new");
    const QStringList notes = f.records.MoveCorpLinks(no("1"), no("7"));
    // One note for each thing left behind, in the order document, registration, picture. The memo
    // has no counterpart under 7, so it moves without a note.
    EXPECT_EQ(notes, QStringList({"새 관리번호(7)의 문서자료가 이미 있어서 이전 번호(1)의 문서자료는 그대로 두었습니다.",
                                  "새 관리번호(7)의 사업자정보가 이미 있어서 이전 번호(1)의 사업자정보는 그대로 "
                                  "두었습니다.",
                                  "새 번호의 그림파일이 이미 있어서 이전 번호의 그림파일(MC1.OLE)은 그대로 두었습니다."}));
    // ZNDOC02 was added as "1" and reads back with a space in front.
    EXPECT_EQ(f.rows(OpenZNDOC, {"ZNDOC01", "ZNDOC02"}),
              QStringList({"C" + no("1") + "| 1", "C" + no("2") + "| 1", "C" + no("7") + "| 2"}));
    EXPECT_EQ(f.rows(OpenHJDOC, {"HJDOC01", "HJDOC03"}),
              QStringList({no("1") + "|상호1", no("2") + "|상호2", no("1") + "|고객상호", no("7") + "|남은상호"}));
    EXPECT_EQ(f.files(), QStringList({"MEMO/ZNC-2.TXT=old", "MEMO/ZNC-7.TXT=old", "IMAGE/MC1.OLE=old",
                                      "IMAGE/MC7.OLE=new"}));
    // The rows without a counterpart moved all the same.
    EXPECT_EQ(f.rows(OpenZNLST, {"ZNLST01"}).first(), no("7") + "C");
}
