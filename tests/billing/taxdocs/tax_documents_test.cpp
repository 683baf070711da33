// The record module of the trade documents: numbers, lines, saves, deletes,
// the amounts rule, over real table files.
#include "../billing_support.h"
#include "common/full_disk.h"
#include "core/print_qstring.h"

#include "platform/xbase/table.h"

#include <gtest/gtest.h>

using qb::billing::SumTaxLines;
using qb::billing::TaxBalance;
using qb::billing::TaxLineAmount;
using qb::billing::TaxLineCode;
using qb::billing::TaxLineOfCode;
using qb::billing::TaxLineVat;
using Save = TaxDocuments::Save;

// A line's code is a single character: rows 1 to 9 use the digit, and rows 10 to 20 use A to K, so
// 10 is "A" and 20 is "K". Both directions must agree, because codes stored in the line table are
// turned back into rows.
TEST(TaxLineCodes, DigitsThenCapitalsBothWays) {
    const QList<QPair<int, QString>> cases = {{1, "1"}, {9, "9"}, {10, "A"}, {11, "B"}, {20, "K"}};
    for (const auto& [line, code] : cases) {
        EXPECT_EQ(TaxLineCode(line), code) << line;
        EXPECT_EQ(TaxLineOfCode(code), line) << code.toStdString();
    }
    // Only rows 1 to 20 have a code; anything outside gives an empty string, not some neighbouring
    // character.
    for (int line : {0, 21, -1})
        EXPECT_EQ(TaxLineCode(line), QString()) << line;
    // Zero stands for "no such line". Lower case is not folded, "L" would be row 21, and "10"
    // fails because a code has one character.
    for (const char* code : {"", "0", "L", "a", "k", "10", " "})
        EXPECT_EQ(TaxLineOfCode(code), 0) << code;
}

TEST(TaxDocumentNumbers, ProposalAndTheFreeNumberAfterADuplicate) {
    TaxFixture f;
    TaxDocuments docs(f.header, f.lines);
    EXPECT_EQ(docs.NextDocumentNo(), "1000-00001") << "an empty table";
    f.add("1000-00001");
    // The same object, built while the table was empty, sees the added record, so the proposal has
    // to be worked out from the table at each call.
    EXPECT_EQ(docs.NextDocumentNo(), "1000-00002");

    // Numbers compare as text: with 9 and 10 the greatest is 9, the proposal
    // 10 again, which is taken; the automatic number runs on to 11.
    TaxFixture g;
    TaxDocuments other(g.header, g.lines);
    g.add("9");
    g.add("10");
    EXPECT_EQ(other.NextDocumentNo(), "10");
    EXPECT_TRUE(other.NumberTaken("10"));
    EXPECT_EQ(other.FreeDocumentNo(), "11");
    // The greatest text is still "9", so the search starts again at 10, finds 10 and 11 taken and
    // stops at 12.
    g.add("11");
    EXPECT_EQ(other.FreeDocumentNo(), "12");
}

TEST(TaxDocumentNumbers, LookupsSeeEveryLiveDocumentAndLeaveTheCallersPlace) {
    TaxFixture f;
    f.add("1000-00001");
    f.add("1000-00007");
    f.add("1000-00003");
    TaxDocuments docs(f.header, f.lines);

    // The register's range filter and order do not hide the greatest number.
    f.header.setOrderTag("ZNTAX02");
    // The $ operator tests for contained text, so this filter shows only 1000-00003, while the
    // lookups below must still find 1000-00007.
    f.header.setQuery(R"("1000-00003" $ ZNTAX01)");
    // The lookups get the very table the caller is browsing, so record, filter and order are each
    // compared afterwards.
    const qint64 current = f.header.recNo();
    EXPECT_EQ(docs.NextDocumentNo(), "1000-00008");
    EXPECT_TRUE(docs.NumberTaken("1000-00007"));
    EXPECT_TRUE(docs.NumberTaken(" 1000-00007 ")) << "typed with blanks";
    EXPECT_FALSE(docs.NumberTaken("1000-0000")) << "a number is no prefix";
    EXPECT_EQ(f.header.recNo(), current);
    EXPECT_EQ(f.header.query(), R"("1000-00003" $ ZNTAX01)");
    EXPECT_EQ(f.header.tagName(f.header.order()), "ZNTAX02");

    // The document's own record is no duplicate of itself; a deleted one holds nothing.
    f.header.setQuery(QString());
    ASSERT_TRUE(f.go("1000-00007"));
    // The second argument names a record to leave out of the search. Without it, saving a change
    // under an unchanged number would be refused as a duplicate.
    EXPECT_FALSE(docs.NumberTaken("1000-00007", f.header.recNo()));
    // Takes no number: it deletes the document at the header's current record, so the go() above
    // has to come first.
    docs.DeleteDocument();
    EXPECT_FALSE(docs.NumberTaken("1000-00007"));
    // With 7 deleted, the greatest live number is 3, hence 4; numbers of deleted documents may be
    // given out again.
    EXPECT_EQ(docs.NextDocumentNo(), "1000-00004");
}

TEST(TaxDocumentSave, NewDocumentWritesHeaderSearchTextAndLinesInRowOrder) {
    TaxFixture f;
    TaxDocument d =
        TaxFixture::document(" 1000-00001 ", {TaxFixture::line("사과", 1000, 2), TaxLine(),
                                              TaxFixture::line("배", 500, 3), TaxFixture::line("감", 10)});
    d.party.subNo = QStringLiteral("000-00-00000");
    d.supply = 3510;
    d.total = 3510;
    TaxDocuments docs(f.header, f.lines);
    // Record number 0 asks for a new document; a change passes the record number of the existing
    // header instead.
    ASSERT_EQ(docs.SaveDocument(d, 0), Save::Saved);

    EXPECT_EQ(f.lineList("1000-00001"), (QStringList{"1:사과", "2:배", "3:감"})) << "rows 1, 3 and 4";
    // The search text joins number, registration digits and name with commas, dropping the dash
    // and the blanks inside each part. The subNo of zeros set above adds nothing to it.
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX65"), "100000001,1234567890,대한상사");
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX22"), "C");
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX13"), "3510");
    EXPECT_EQ(f.header.field("ZNTAX03"), "       123") << "right-aligned";
    EXPECT_EQ(f.header.field("ZNTAX01"), "1000-00001") << "the saved header is current";

    const QList<TaxLine> back = docs.Lines("1000-00001");
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[1].item, "배");
    EXPECT_EQ(back[1].unitPrice, 500);
    EXPECT_EQ(back[1].quantity, 3);
    EXPECT_EQ(back[1].amount, 1500);
    EXPECT_EQ(back[1].date, "2013.05.20");
}

TEST(TaxDocumentSave, ChangeDeletesBlankedLinesAndMovesEveryLineToANewNumber) {
    TaxFixture f;
    QList<TaxLine> five;
    for (const char* item : {"가", "나", "다", "라", "마"})
        five << TaxFixture::line(item, 100);
    f.add("A-1", five);
    f.add("A-2", {TaxFixture::line("남의것", 1)});
    TaxDocuments docs(f.header, f.lines);

    ASSERT_TRUE(f.go("A-1"));
    TaxDocument d = docs.Read();
    ASSERT_EQ(d.lines.size(), 5);
    // Two ways to blank a row: a default line here, and below it an item of blanks only on a row
    // that still has its price. Both count as no line and their stored records must go.
    d.lines[3] = TaxLine();
    d.lines[4].item = QStringLiteral("  ");
    ASSERT_EQ(docs.SaveDocument(d, f.header.recNo()), Save::Saved);
    EXPECT_EQ(f.lineList("A-1"), (QStringList{"1:가", "2:나", "3:다"}));
    // Three lines left of A-1 and the one of A-2.
    EXPECT_EQ(f.count(u"ZNTAXB"), 4);

    // Blank the middle one and renumber in one save.
    ASSERT_TRUE(f.go("A-1"));
    d = docs.Read();
    d.lines[1] = TaxLine();
    d.number = QStringLiteral("A-9");
    ASSERT_EQ(docs.SaveDocument(d, f.header.recNo()), Save::Saved);
    EXPECT_EQ(f.lineList("A-1"), QStringList());
    EXPECT_EQ(f.lineList("A-9"), (QStringList{"1:가", "2:다"}));
    EXPECT_EQ(f.doc("A-9", "ZNTAX65"), "A9,1234567890,대한상사");
    EXPECT_EQ(f.lineList("A-2"), QStringList{"1:남의것"});
    // Renumbering rewrites the existing header record; a second header would make this 3.
    EXPECT_EQ(f.count(u"ZNTAX"), 2);
}

TEST(TaxDocumentSave, LinesLeftUnderANumberJoinNoNewDocument) {
    TaxFixture f;
    // Lines whose document is gone (written by an older run or another writer).
    for (const char* code : {"1", "2", "3"})
        f.lines.append([&](DataSet& d) {
            d.setField("ZNTAXB01", "B-1");
            d.setField("ZNTAXB02", code);
            d.setField("ZNTAXB04", QStringLiteral("옛품목"));
        });
    // The new document has one row, but the leftovers hold codes 1 to 3. Overwriting code 1 alone
    // would let 2 and 3 show up as its lines.
    f.add("B-1", {TaxFixture::line("새품목", 10)});
    EXPECT_EQ(f.lineList("B-1"), QStringList{"1:새품목"});

    for (const char* code : {"1", "2"})
        f.lines.append([&](DataSet& d) {
            d.setField("ZNTAXB01", "B-7");
            d.setField("ZNTAXB02", code);
            d.setField("ZNTAXB04", QStringLiteral("옛품목"));
        });
    TaxDocuments docs(f.header, f.lines);
    ASSERT_TRUE(f.go("B-1"));
    TaxDocument d = docs.Read();
    // The same rule for a change: moving to B-7 must clear the leftovers already there before the
    // document's own line takes code 1.
    d.number = QStringLiteral("B-7");
    ASSERT_EQ(docs.SaveDocument(d, f.header.recNo()), Save::Saved);
    EXPECT_EQ(f.lineList("B-7"), QStringList{"1:새품목"});
    // One line in the whole table: the two leftovers are gone and the line of B-1 was moved, not
    // copied.
    EXPECT_EQ(f.count(u"ZNTAXB"), 1);
}

TEST(TaxDocumentSave, RefusalsWriteNothing) {
    TaxFixture f;
    f.add("1000-00001", {TaxFixture::line("사과", 1)});
    f.add("1000-00002", {TaxFixture::line("배", 1)});
    TaxDocuments docs(f.header, f.lines);

    EXPECT_EQ(docs.SaveDocument(TaxFixture::document("  "), 0), Save::BlankNumber);
    EXPECT_EQ(docs.SaveDocument(TaxFixture::document("1000-00001"), 0), Save::Duplicate);
    ASSERT_TRUE(f.go("1000-00002"));
    TaxDocument d = docs.Read();
    d.number = QStringLiteral("1000-00001");
    // Leaving out the document's own record does not excuse a number that another document holds.
    EXPECT_EQ(docs.SaveDocument(d, f.header.recNo()), Save::Duplicate);
    EXPECT_EQ(f.count(u"ZNTAX"), 2);
    EXPECT_EQ(f.lineList("1000-00002"), QStringList{"1:배"});
}

TEST(TaxDocumentSave, ALockAnotherUserHoldsWritesNothing) {
    TaxFixture f;
    f.add("1000-00001", {TaxFixture::line("사과", 100), TaxFixture::line("배", 200)});
    TaxDocuments docs(f.header, f.lines);
    ASSERT_TRUE(f.go("1000-00001"));
    TaxDocument d = docs.Read();
    d.number = QStringLiteral("1000-00005");
    d.party.name = QStringLiteral("바뀐상호");
    d.lines[0].item = QStringLiteral("바뀐품목");
    // Blanking the second row means the save must delete exactly the line that is locked below,
    // while header and first line are free. A save that wrote as it went would already have
    // changed those two.
    d.lines[1] = TaxLine();

    // Another user holds the second line (a handle of its own: the locks are
    // the file's, as between two PCs).
    DataSet other;
    OpenZNTAXB(f.data(), other, true, false);
    // A line's key is the padded document number followed by the one-character line code.
    ASSERT_TRUE(other.seek(qb::billing::TaxNumberKey("1000-00001") + "2"));
    other.lock();

    const qint64 rec = f.header.recNo();
    // A failed lock comes out as an exception, not as a Save value, so callers must handle both.
    // errorOf() returns the text, or an empty string if nothing was thrown.
    EXPECT_EQ(errorOf([&] { docs.SaveDocument(d, rec); }), qb::recordLockFailureText());
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX05"), "대한 상사");
    EXPECT_EQ(f.doc("1000-00005", "ZNTAX05"), "<none>");
    EXPECT_EQ(f.lineList("1000-00001"), (QStringList{"1:사과", "2:배"}));

    // Once it is free the same save goes through, and no lock is left behind.
    other.unlock();
    // The record number noted before the failure still serves, and so does the edited document:
    // the failed try altered neither.
    ASSERT_EQ(docs.SaveDocument(d, rec), Save::Saved);
    EXPECT_EQ(f.lineList("1000-00005"), QStringList{"1:바뀐품목"});
    EXPECT_EQ(f.lineList("1000-00001"), QStringList());
    // Locking the saved line, and then the header, through separate handles proves that the save
    // released its own locks.
    ASSERT_TRUE(other.seek(qb::billing::TaxNumberKey("1000-00005") + "1"));
    EXPECT_EQ(errorOf([&] { other.lock(); }), QString());
    ASSERT_TRUE(f.go("1000-00005"));
    DataSet otherHeader;
    OpenZNTAX(f.data(), otherHeader, true, false);
    otherHeader.go(f.header.recNo());
    EXPECT_EQ(errorOf([&] { otherHeader.lock(); }), QString());
}

TEST(TaxDocumentDelete, RemovesTheDocumentAndOnlyItsLines) {
    TaxFixture f;
    f.add("1000-00001", {TaxFixture::line("사과", 1), TaxFixture::line("배", 1), TaxFixture::line("감", 1)});
    f.add("1000-00002", {TaxFixture::line("귤", 1)});
    TaxDocuments docs(f.header, f.lines);
    ASSERT_TRUE(f.go("1000-00001"));
    docs.DeleteDocument();
    EXPECT_EQ(f.doc("1000-00001", "ZNTAX01"), "<none>");
    EXPECT_EQ(f.lineList("1000-00001"), QStringList());
    EXPECT_EQ(f.lineList("1000-00002"), QStringList{"1:귤"});
    EXPECT_EQ(f.count(u"ZNTAX"), 1);
}

TEST(TaxDocumentSave, TwentyRowsEndWithLineK) {
    TaxFixture f;
    QList<TaxLine> rows;
    for (int i = 1; i <= 20; ++i)
        rows << TaxFixture::line(QStringLiteral("품목%1").arg(i), i);
    f.add("C-1", rows);
    const QStringList stored = f.lineList("C-1");
    ASSERT_EQ(stored.size(), 20);
    // Index 9 is the tenth row, the first with a letter. Digits come before capitals in ASCII, so
    // the codes in text order remain in row order.
    EXPECT_EQ(stored[9], "A:품목10");
    EXPECT_EQ(stored[19], "K:품목20");
    TaxDocuments docs(f.header, f.lines);
    EXPECT_EQ(docs.Lines("C-1").size(), 20);
}


// The disk fills while a document of twenty rows is written, a new one or a
// change: nothing of the save stays, the user is told so, and the same save
// once there is room stores the document once.
TEST(TaxDocumentSave, AFullDiskPartwayKeepsNoHalfDocument) {
    QB_ON_FULL_DISK();
    TaxFixture f;
    QList<TaxLine> rows;
    for (int i = 1; i <= 20; ++i)
        rows << TaxFixture::line(QStringLiteral("품목%1").arg(i), 100 * i);
    // What a further document of twenty rows takes, to leave room for about
    // half of it.
    f.add("1000-00001", rows);
    const qint64 before = fulldisk::folderBytes(f.data());
    f.add("1000-00002", rows);
    // Half of what the second document added to the folder: enough for writing to begin, too
    // little for it to finish.
    const qint64 room = (fulldisk::folderBytes(f.data()) - before) / 2;
    // With no room at all the save would fail at its first write and the undoing of a partial one
    // would go untested.
    ASSERT_GT(room, 0);
    TaxDocuments docs(f.header, f.lines);

    TaxDocument d = TaxFixture::document("1000-00004", rows);
    {
        // The disk counts as full only while this object lives; the block ends before the checks
        // and the retry, which need room again.
        fulldisk::Full full(f.data(), room);
        const QString error = errorOf([&] { docs.SaveDocument(d, 0); });
        EXPECT_TRUE(error.contains("문서를 저장하지 않았습니다")) << error.toStdString();
    }
    EXPECT_EQ(f.doc("1000-00004", "ZNTAX05"), "<none>");
    EXPECT_EQ(f.lineList("1000-00004"), QStringList());
    EXPECT_EQ(f.count(u"ZNTAX"), 2);
    // Two documents of twenty lines, with none left over from the failed third.
    EXPECT_EQ(f.count(u"ZNTAXB"), 40);
    ASSERT_EQ(docs.SaveDocument(d, 0), Save::Saved);
    EXPECT_EQ(f.count(u"ZNTAX"), 3);
    EXPECT_EQ(f.lineList("1000-00004").size(), 20);

    // A change that adds rows to a document of three: the rows it had come
    // back as they were.
    f.add("1000-00003", rows.mid(0, 3));
    ASSERT_TRUE(f.go("1000-00003"));
    TaxDocument change = docs.Read();
    change.party.name = QStringLiteral("바뀐상호");
    // Three rows become twenty, so this save both overwrites existing records and appends
    // seventeen. Undoing it means restoring old contents as well as removing new records.
    change.lines = rows;
    change.lines[0].item = QStringLiteral("바뀐품목");
    const qint64 rec = f.header.recNo();
    {
        fulldisk::Full full(f.data(), room);
        const QString error = errorOf([&] { docs.SaveDocument(change, rec); });
        EXPECT_TRUE(error.contains("문서를 저장하지 않았습니다")) << error.toStdString();
    }
    EXPECT_EQ(f.doc("1000-00003", "ZNTAX05"), "대한 상사");
    EXPECT_EQ(f.lineList("1000-00003"), (QStringList{"1:품목1", "2:품목2", "3:품목3"}));
    ASSERT_EQ(docs.SaveDocument(change, rec), Save::Saved);
    EXPECT_EQ(f.lineList("1000-00003").size(), 20);
    EXPECT_EQ(f.lineList("1000-00003").first(), "1:바뀐품목");
    EXPECT_EQ(f.count(u"ZNTAX"), 4);
}

// ---------------------------------------------------------------- amounts

TEST(TaxAmounts, LineVatBySettings) {
    TSGSet on; // VAT used at 10 %
    on.SGS_BUGAOK() = "Y";
    on.SGS_BUGAPER() = "10";
    TSGSet off = on;
    off.SGS_BUGAOK() = "N";
    TSGSet five = on;
    five.SGS_BUGAPER() = "5";
    // The cases point at the settings above instead of copying them, so those objects must outlive
    // the list.
    struct Case {
        qint64 amount;
        bool included;
        const TSGSet* settings;
        qint64 vat;
    };
    // Included VAT is amount × 10 / 110 with the fraction cut: 1000 gives 90.9, stored as 90. VAT
    // on top is rounded, with halves going to the even number: 1005 gives 100.5 and so 100, 1015
    // gives 101.5 and so 102, and -1005 gives -100.
    const QList<Case> cases = {
        {11000, true, &on, 1000},
        {1000, true, &on, 90},
        {1000, true, &five, 90}, // included: always 10 %
        {1005, false, &on, 100},
        {1015, false, &on, 102},
        {1000, false, &five, 50},
        {-1005, false, &on, -100},
        {11000, true, &off, 0},
        {1000, false, &off, 0},
        {2140000000, false, &on, 214000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaxLineVat(c.amount, c.included, *c.settings), c.vat) << c.amount << ' ' << c.included;
}

TEST(TaxAmounts, LineAmountSumsAndBalance) {
    EXPECT_EQ(TaxLineAmount(100000, 30000), std::nullopt) << "3,000,000,000 passes the line limit";
    EXPECT_EQ(TaxLineAmount(2140000000, 1), 2140000000);
    // The limit applies upwards only; this product is far beyond it in size but still fits 64
    // bits.
    EXPECT_EQ(TaxLineAmount(-999999999, 9999999), -999999999LL * 9999999) << "negative amounts pass";
    // The product would overflow a signed 64-bit integer, which is undefined in C++, so it has to
    // be caught without relying on the multiplied value.
    EXPECT_EQ(TaxLineAmount(INT64_MAX / 2, 3), std::nullopt);

    TaxLine included = TaxFixture::line("포함", 11000, 1, 1000);
    included.vatIncluded = true;
    TaxLine itemless = TaxFixture::line("", 5000, 1, 500);
    const qb::billing::TaxTotals t =
        SumTaxLines({included, TaxFixture::line("별도", 1005, 1, 100), itemless});
    EXPECT_EQ(t.supply, 11005) << "10,000 of the included line, 1,005; the row without item is no line";
    // 1000 and 100; the 500 of the row without an item stays out, as its amount does.
    EXPECT_EQ(t.vat, 1100);
    EXPECT_EQ(t.total, 12105);

    // Previous 1000 plus 500 less 300. A zero in the second place, as in the next check, gives no
    // value at all, so the caller keeps what is there.
    EXPECT_EQ(TaxBalance(1000, 500, 300), 1200);
    EXPECT_EQ(TaxBalance(1000, 0, 300), std::nullopt) << "the balance stays as typed";
}

TEST(TaxAmounts, DocumentsPastTwoBillionSaveExactlyAndPastTenBillionAreRefused) {
    TaxFixture f;
    TaxDocuments docs(f.header, f.lines);
    QList<TaxLine> ten;
    for (int i = 0; i < 10; ++i)
        ten << TaxFixture::line("대형", 600000000);
    TaxDocument d = TaxFixture::document("D-1", ten);
    const qb::billing::TaxTotals t = SumTaxLines(d.lines);
    d.supply = t.supply;
    d.total = t.total;
    ASSERT_EQ(docs.SaveDocument(d, 0), Save::Saved);
    // Looks at the stored characters themselves, so a rounded or exponent form could not hide
    // behind the numeric read below.
    EXPECT_EQ(f.header.table().fieldBytes("ZNTAX13").value().trimmed(), "6000000000");
    EXPECT_EQ(f.header.integer("ZNTAX13"), 6000000000);
    ASSERT_TRUE(f.go("D-1"));
    EXPECT_EQ(docs.Read().total, 6000000000);

    QList<TaxLine> twenty = ten + ten;
    TaxDocument big = TaxFixture::document("D-2", twenty);
    // Twenty lines make 12,000,000,000 while the typed supply still has ten digits, so the check
    // must add up the lines and not trust the header's figure.
    big.supply = 9999999999; // what a box could hold; the lines say more
    EXPECT_EQ(docs.SaveDocument(big, 0), Save::TooLarge);
    TaxDocument typed = TaxFixture::document("D-3");
    // Here no line is large: the typed balance alone, with its eleven digits, must be enough for a
    // refusal.
    typed.balance = 10000000000;
    EXPECT_EQ(docs.SaveDocument(typed, 0), Save::TooLarge);
    EXPECT_EQ(f.count(u"ZNTAX"), 1);
    // Just the ten lines of D-1; both refusals came before any line was written.
    EXPECT_EQ(f.count(u"ZNTAXB"), 10);
}
