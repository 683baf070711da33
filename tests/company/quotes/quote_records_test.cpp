// The quotation rules without windows: numbers, VAT, the save of header and
// rows with gapless row codes, copy, delete and the rows a print takes.
#include "../company_support.h"
#include "common/full_disk.h"

#include "company/quotes/QuoteRecords.h"
#include "core/tables/uLibZN.h"
#include "platform/seams/clock.h"

using namespace qb::company;

namespace {

struct Quotes : ::testing::Test, CompanyFixture {
    DataSet header, rows;
    Quotes() {
        create(u"ZNGJ");
        create(u"ZNGJS");
        OpenZNGJ(data(), header, true, false);
        OpenZNGJS(data(), rows, true, false);
        rows.setOrderTag("ZNGJS01");
        qb::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    }
    ~Quotes() override = default;
    QuoteRecords recs() { return QuoteRecords(header, rows); }

    static QuoteRow row(const QString& name, qint64 price, qint64 qty) {
        return {name, name + "-규격", price, qty, price * qty};
    }
    // A quotation with rows at the given places (1-based).
    Quote quote(const QString& number, const QList<std::pair<int, QuoteRow>>& at) {
        Quote q;
        q.number = number;
        q.date = "2026.12.01";
        q.buyer = "한빛상사";
        q.person = "김담당";
        q.note = "첫줄\r\n둘째줄";
        for (auto& [i, r] : at)
            q.rows[i - 1] = r;
        const QuoteTotals t = QuoteVat(QuoteSum(q.rows), q.rule);
        q.net = t.net;
        q.vat = t.vat;
        q.total = t.total;
        return q;
    }
    // The stored rows of a number as "code:name:qty", in key order.
    QStringList stored(const QString& number) {
        QStringList out;
        const QString key = QuoteNumberKey(number);
        for (rows.goTop(); !rows.eof(); rows.skip(1))
            if (rows.field("ZNGJS01") == key)
                out << rows.fieldTrim("ZNGJS07") + ":" + rows.fieldTrim("ZNGJS02") + ":" +
                           QString::number(rows.integer("ZNGJS05"));
        return out;
    }
    qint64 headerRec(const QString& number) {
        header.setOrderTag("ZNGJ01");
        return header.seek(QuoteNumberKey(number)) ? header.recNo() : 0;
    }
};

} // namespace

TEST(QuoteVat, ByRule) {
    struct Case {
        qint64 sum;
        const char* rule;
        qint64 net, vat;
    } cases[] = {
        {11000, "포함", 10000, 1000},
        {11000, "별도", 11000, 1100},
        {11000, "없음", 11000, 0},
        {17, "포함", 15, 2},
        {17, "별도", 17, 2},
        {25, "포함", 23, 2},
        {25, "별도", 25, 2},
        {35, "포함", 32, 3},
        {35, "별도", 35, 4},
        {5, "포함", 5, 0},
        {5, "별도", 5, 0},
        {11000, " 포함 ", 10000, 1000},
        {-25, "별도", -25, -2},
        {99, "", 99, 0},
    };
    for (const Case& c : cases) {
        const QuoteTotals t = QuoteVat(c.sum, c.rule);
        EXPECT_EQ(t.net, c.net) << c.sum << c.rule;
        EXPECT_EQ(t.vat, c.vat) << c.sum << c.rule;
        EXPECT_EQ(t.total, c.net + c.vat) << c.sum << c.rule;
    }
}

TEST_F(Quotes, NextNumbers) {
    EXPECT_EQ(recs().NextNumber(), "         1");
    for (int n = 1; n <= 9; ++n)
        ASSERT_EQ(recs().SaveQuote(quote(xPadLeft(QString::number(n), 10), {}), 0),
                  QuoteRecords::Save::Saved);
    // The list keeps its order and record.
    header.setOrderTag("ZNGJ04");
    header.goTop();
    const qint64 at = header.recNo();
    EXPECT_EQ(recs().NextNumber(), "        10");
    EXPECT_EQ(header.order(), header.orderOfTag("ZNGJ04"));
    EXPECT_EQ(header.recNo(), at);
    EXPECT_TRUE(recs().NumberTaken("         3"));
    EXPECT_TRUE(recs().NumberTaken("3")) << "the number typed is the number shown";
    EXPECT_FALSE(recs().NumberTaken("        30"));
}

// A number typed short is stored as the program writes its own; one that an
// older save left aligned to the left still counts by its value, so the next
// proposal is always free and the duplicate question ends.
TEST_F(Quotes, TypedNumbersCountByValue) {
    ASSERT_EQ(recs().SaveQuote(quote("         9", {}), 0), QuoteRecords::Save::Saved);
    header.append([](DataSet& d) { d.setField("ZNGJ01", "77        "); });
    header.append([](DataSet& d) { d.setField("ZNGJ01", "5         "); });
    EXPECT_EQ(recs().NextNumber(), "        78");
    EXPECT_TRUE(recs().NumberTaken("77"));
    EXPECT_TRUE(recs().NumberTaken("        77"));
    ASSERT_EQ(recs().SaveQuote(quote("78", {{1, row("배추", 1000, 2)}}), 0), QuoteRecords::Save::Saved);
    EXPECT_EQ(header.field("ZNGJ01"), "        78");
    EXPECT_EQ(stored("        78"), QStringList({"1:배추:2"}));
    EXPECT_TRUE(recs().NumberTaken("78"));
    EXPECT_EQ(recs().NextNumber(), "        79");
    EXPECT_FALSE(recs().NumberTaken(recs().NextNumber()));
}

TEST_F(Quotes, SaveRenumbersRowsWithoutGaps) {
    // Rows at the places 1, 2 and 4 of the editor become codes 1, 2, 3.
    Quote q =
        quote("         1", {{1, row("배추", 1000, 2)}, {2, row("무", 500, 3)}, {4, row("파", 200, 5)}});
    ASSERT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("         1"), QStringList({"1:배추:2", "2:무:3", "3:파:5"}));
    EXPECT_EQ(header.fieldTrim("ZNGJ04"), "한빛상사");
    EXPECT_EQ(header.integer("ZNGJ11"), 4500 + 450);
    EXPECT_EQ(header.field("ZNGJ88"), "첫줄\r\n둘째줄");

    // Read back: the editor's rows are 1 to 3 now; an absent row is empty with quantity 1.
    Quote back = recs().Read();
    EXPECT_EQ(back.rows[2].name, "파");
    EXPECT_EQ(back.rows[3].name, "");
    EXPECT_EQ(back.rows[3].qty, 1);

    // Quantity 0 on row 2 deletes it; row 3 moves up to code 2.
    back.rows[1].qty = 0;
    ASSERT_EQ(recs().SaveQuote(back, header.recNo()), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("         1"), QStringList({"1:배추:2", "2:파:5"}));

    // An empty row (blank name, quantity 1, nothing stored) is neither stored nor deleted.
    back = recs().Read();
    back.rows[5] = QuoteRow::empty();
    ASSERT_EQ(recs().SaveQuote(back, header.recNo()), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("         1"), QStringList({"1:배추:2", "2:파:5"}));
}

TEST_F(Quotes, ABlankedNameDeletesItsRowAndTheRestMoveUp) {
    Quote q = quote(
        "         1",
        {{1, row("배추", 1000, 2)}, {2, row("무", 500, 3)}, {3, row("파", 200, 5)}, {4, row("마늘", 10, 1)}});
    ASSERT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::Saved);
    Quote back = recs().Read();
    back.rows[1].name = "";
    back.rows[1].qty = 3;
    ASSERT_EQ(recs().SaveQuote(back, header.recNo()), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("         1"), QStringList({"1:배추:2", "2:파:5", "3:마늘:1"}));
}

TEST_F(Quotes, ShortTypedNumberFindsItsRowsAgain) {
    // A number typed without the program's padding keeps one set of rows.
    Quote q = quote("77", {{1, row("배추", 1000, 2)}});
    ASSERT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::Saved);
    Quote back = recs().Read();
    EXPECT_EQ(back.rows[0].name, "배추");
    ASSERT_EQ(recs().SaveQuote(back, header.recNo()), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("        77"), QStringList({"1:배추:2"}));
    EXPECT_TRUE(recs().NumberTaken("77"));
}

TEST_F(Quotes, CopyKeepsRowsTotalsRuleAndNote) {
    Quote q = quote("         1", {{1, row("배추", 1000, 2)}, {3, row("파", 200, 5)}});
    q.rule = "포함";
    ASSERT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::Saved);
    const Quote c = recs().CopyOf();
    EXPECT_EQ(c.number, "         2");
    EXPECT_EQ(c.date, "2026.12.13");
    EXPECT_EQ(c.buyer, "");
    EXPECT_EQ(c.person, "");
    EXPECT_EQ(c.rule, "포함");
    EXPECT_EQ(c.total, q.total);
    EXPECT_EQ(c.net, q.net);
    EXPECT_EQ(c.vat, q.vat);
    EXPECT_EQ(c.note, q.note);
    EXPECT_EQ(c.rows[0].name, "배추");
    EXPECT_EQ(c.rows[1].name, "파");
    ASSERT_EQ(recs().SaveQuote(c, 0), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("         2"), QStringList({"1:배추:2", "2:파:5"}));
    EXPECT_EQ(stored("         1"), QStringList({"1:배추:2", "2:파:5"}));
}

TEST_F(Quotes, DeleteRemovesEveryRowUpToTheThirtieth) {
    Quote q = quote("         1", {});
    for (int i = 1; i <= kQuoteRows; ++i)
        q.rows[i - 1] = row("품목" + QString::number(i), 10, 1);
    ASSERT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::Saved);
    ASSERT_EQ(recs().SaveQuote(quote("         2", {{1, row("남는것", 1, 1)}}), 0),
              QuoteRecords::Save::Saved);
    EXPECT_EQ(stored("         1").size(), 30);
    EXPECT_EQ(stored("         1").last(), "U:품목30:1");
    header.go(headerRec("         1"));
    EXPECT_TRUE(recs().DeleteCurrent());
    EXPECT_EQ(stored("         1"), QStringList());
    EXPECT_EQ(headerRec("         1"), 0);
    EXPECT_EQ(stored("         2"), QStringList({"1:남는것:1"}));
}

TEST_F(Quotes, ALockedRowStopsTheDeleteBeforeAnything) {
    ASSERT_EQ(recs().SaveQuote(quote("         1", {{1, row("배추", 1, 1)}, {2, row("무", 1, 1)}}), 0),
              QuoteRecords::Save::Saved);
    DataSet other;
    OpenZNGJS(data(), other, true, false);
    other.setOrderTag("ZNGJS01");
    ASSERT_TRUE(other.seek("         12"));
    other.lock();
    header.go(headerRec("         1"));
    EXPECT_NE(errorOf([&] { recs().DeleteCurrent(); }), QString());
    other.unlock();
    EXPECT_NE(headerRec("         1"), 0);
    EXPECT_EQ(stored("         1"), QStringList({"1:배추:1", "2:무:1"}));
}

TEST_F(Quotes, TooLargeAnAmountWritesNothing) {
    Quote q = quote("         1", {{1, row("배추", 1000, 2)}, {2, row("금괴", 99'999'999, 99'999'999)}});
    EXPECT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::TooLarge);
    EXPECT_EQ(QuoteRecords::TooLargeText(), "금액이 너무 큽니다.");
    EXPECT_EQ(header.recCount(), 0);
    EXPECT_EQ(rows.recCount(), 0);
    // The largest amount the fields hold is written.
    q.rows[1] = row("금괴", 99'999'999'999, 1);
    q.net = q.total = 99'999'999'999;
    q.vat = 0;
    EXPECT_EQ(recs().SaveQuote(q, 0), QuoteRecords::Save::Saved);
    EXPECT_EQ(header.integer("ZNGJ11"), 99'999'999'999);
}

TEST_F(Quotes, PrintRowsTakeTheCodesInOrder) {
    ASSERT_EQ(
        recs().SaveQuote(
            quote("         1", {{1, row("배추", 1, 1)}, {2, row("무", 1, 1)}, {3, row("파", 1, 1)}}), 0),
        QuoteRecords::Save::Saved);
    // A row stored under code 3 by another program leaves 4 behind it; a
    // blank-named row prints only in the form layouts.
    rows.seek("         13");
    rows.change([](DataSet& d) { d.setField("ZNGJS07", "4"); });
    rows.seek("         12");
    rows.change([](DataSet& d) { d.setField("ZNGJS02", ""); });
    const QList<QuotePrintRow> text = recs().PrintRows("         1", true);
    ASSERT_EQ(text.size(), 2);
    EXPECT_EQ(xTrim(text[1].name), "파");
    EXPECT_EQ(text[1].name, xPadRight("파", 22)); // as stored
    EXPECT_EQ(recs().PrintRows("         1", false).size(), 3);
}


// The disk fills while a quotation of thirty rows is written, a new one or a
// change: nothing of the save stays, the user is told, and the same save
// once there is room stores the quotation once.
TEST_F(Quotes, AFullDiskPartwayKeepsNoHalfQuotation) {
    QB_ON_FULL_DISK();
    QList<std::pair<int, QuoteRow>> all;
    for (int i = 1; i <= kQuoteRows; ++i)
        all.append({i, row(QStringLiteral("품목%1").arg(i), 100, i)});
    // What a further quotation of thirty rows takes, to leave room for about half of it.
    ASSERT_EQ(recs().SaveQuote(quote("1", all), 0), QuoteRecords::Save::Saved);
    const qint64 before = fulldisk::folderBytes(data());
    ASSERT_EQ(recs().SaveQuote(quote("2", all), 0), QuoteRecords::Save::Saved);
    const qint64 room = (fulldisk::folderBytes(data()) - before) / 2;
    ASSERT_GT(room, 0);

    const Quote fresh = quote("4", all);
    {
        fulldisk::Full full(data(), room);
        const QString error = errorOf([&] { recs().SaveQuote(fresh, 0); });
        EXPECT_TRUE(error.contains("문서를 저장하지 않았습니다")) << error.toStdString();
    }
    EXPECT_EQ(headerRec(QuoteNumberOf("4")), 0);
    EXPECT_EQ(stored(QuoteNumberOf("4")), QStringList());
    ASSERT_EQ(recs().SaveQuote(fresh, 0), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored(QuoteNumberOf("4")).size(), kQuoteRows);
    EXPECT_EQ(header.count(), 3);

    // A change of a quotation of two rows to thirty, its second row blanked.
    ASSERT_EQ(recs().SaveQuote(quote("3", {{1, row("배추", 1000, 1)}, {2, row("무", 500, 2)}}), 0),
              QuoteRecords::Save::Saved);
    const qint64 rec = headerRec(QuoteNumberOf("3"));
    ASSERT_GT(rec, 0);
    Quote change = quote("3", all);
    change.number = QuoteNumberOf("3");
    change.buyer = "다른상사";
    change.rows[1] = QuoteRow::empty();
    {
        fulldisk::Full full(data(), room);
        const QString error = errorOf([&] { recs().SaveQuote(change, rec); });
        EXPECT_TRUE(error.contains("문서를 저장하지 않았습니다")) << error.toStdString();
    }
    header.go(rec);
    EXPECT_EQ(header.fieldTrim("ZNGJ04"), "한빛상사");
    EXPECT_EQ(stored(QuoteNumberOf("3")), QStringList({"1:배추:1", "2:무:2"}));
    ASSERT_EQ(recs().SaveQuote(change, rec), QuoteRecords::Save::Saved);
    EXPECT_EQ(stored(QuoteNumberOf("3")).size(), kQuoteRows - 1);
    header.go(rec);
    EXPECT_EQ(header.fieldTrim("ZNGJ04"), "다른상사");
}
