// The one import rule every sheet import goes through: keys compared as they
// are stored, rows of one key matched to the records of that key in turn,
// refused rows counted and logged while the import goes on.
#include "common/files.h"
#include "common/full_disk.h"
#include "core/tables/tables_support.h"

#include <QFileInfo>
#include "core/excel/ImportRule.h"
#include "core/module/xModule.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "platform/text/cp949.h"

using qb::excel::ImportRun;
using qb::excel::KeyPart;
using qb::excel::RowKey;
using qb::excel::RowOutcome;
using qb::tables::DataSet;

namespace {

// The deposit ledger's table: description and day in the tag, the account
// beside it, amounts nine digits wide.
struct ImportRuleTest : ::testing::Test {
    TablesFixture folder;
    QString where = folder.data();
    DataSet bank;

    ImportRuleTest() { openIn(folder.data()); }
    // A new, empty ledger in `dir`.
    void openIn(const QString& dir) {
        bank.close();
        where = dir;
        folder.create(u"ZNBANK", dir);
        OpenZNBANK(dir, bank, true, false);
    }
    void add(const QString& what, const QString& day, const QString& account, qint64 amount) {
        bank.append([&](DataSet& d) {
            d.setField("ZNB02", what);
            d.setField("ZNB01", day);
            d.setField("ZNB03", account);
            d.setInteger("ZNB11", amount);
        });
    }
    static RowKey key(const QString& what, const QString& day, const QString& account) {
        return {"ZNB02", 2, {{"ZNB02", what}, {"ZNB01", day}, {"ZNB03", account}}};
    }
    // One sheet row through the run.
    RowOutcome row(ImportRun& run, const QString& what, const QString& day, const QString& account,
                   const QString& amount) {
        return run.row(run.rows() + 2, [&] {
            const qint64 n = qb::excel::NumberCell(amount, "입금액");
            return run.store(bank, key(what, day, account), [&] {
                bank.setField("ZNB02", what);
                bank.setField("ZNB01", day);
                bank.setField("ZNB03", account);
                bank.setInteger("ZNB11", n);
            });
        });
    }
    // Every record in the order it was added: "description|day|account|amount".
    QStringList records() {
        DataSet ds;
        OpenZNBANK(where, ds, false, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << QStringList{ds.field("ZNB02"), ds.field("ZNB01"), ds.fieldTrim("ZNB03"),
                               QString::number(ds.integer("ZNB11"))}
                       .join('|');
        return out;
    }
    QString log() const { return folder.path("DVERR.TXT"); }
};

const QString kDay = "2024.03.07";

} // namespace

// Rows of one key meet the stored records of that key one by one: "over"
// rewrites each once and adds the rows beyond them, "skip" leaves as many
// rows as there are records and adds the rest, and after "init" (nothing
// stored before) every row is added.
TEST_F(ImportRuleTest, RowsOfOneKeyMeetItsRecordsInTurn) {
    struct Case {
        const char* choice;
        bool emptied;
        QList<RowOutcome> outcomes;
        QStringList amounts; // of the three records of the key afterwards
    } cases[] = {
        {"over", false, {RowOutcome::Updated, RowOutcome::Updated, RowOutcome::Added}, {"1", "2", "3"}},
        {"skip", false, {RowOutcome::Skipped, RowOutcome::Skipped, RowOutcome::Added}, {"8000", "12000", "3"}},
        {"init", true, {RowOutcome::Added, RowOutcome::Added, RowOutcome::Added}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        openIn(folder.path(c.choice));
        if (!c.emptied) {
            add("식대", kDay, "국민", 8000);
            add("식대", kDay, "국민", 12000);
        }
        add("교통비", kDay, "국민", 500);
        ImportRun run(c.choice, log());
        QList<RowOutcome> outcomes;
        for (const char* amount : {"1", "2", "3"})
            outcomes << row(run, "식대", kDay, "국민", amount);
        EXPECT_EQ(outcomes, c.outcomes);
        QStringList amounts;
        for (const QString& r : records())
            if (r.startsWith("식대")) amounts << r.section('|', 3);
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_TRUE(records().contains(qb::cp949::fit(u"교통비", 12) + "|" + kDay + "|국민|500"));
    }
}

// The same day and description on two accounts are two keys; a description
// that fills its field, or whose padding follows a Hangul syllable, meets its
// record; a window's filter hides no record from a row.
TEST_F(ImportRuleTest, KeysAsTheFieldsHoldThem) {
    add("입금", kDay, "국민", 1);
    add("입금", kDay, "하나", 2);
    add("가나다라마바", kDay, "국민", 3); // twelve bytes: the whole field
    add("a가나다라마", kDay, "국민", 4);  // eleven bytes and a blank
    const QString oneAccount = "\"하나\" $ ZNB03";
    bank.setQuery(oneAccount);
    ImportRun run("over", log());
    EXPECT_EQ(row(run, "입금", kDay, "하나", "20"), RowOutcome::Updated);
    EXPECT_EQ(row(run, "입금", kDay, "국민", "10"), RowOutcome::Updated);
    EXPECT_EQ(row(run, "가나다라마바", kDay, "국민", "30"), RowOutcome::Updated);
    EXPECT_EQ(row(run, "a가나다라마", kDay, "국민", "40"), RowOutcome::Updated);
    EXPECT_EQ(row(run, "입금", kDay, "우리", "50"), RowOutcome::Added);
    EXPECT_EQ(bank.query(), oneAccount);
    EXPECT_EQ(records().mid(0, 4),
              QStringList({"입금        |" + kDay + "|국민|10", "입금        |" + kDay + "|하나|20",
                           "가나다라마바|" + kDay + "|국민|30", "a가나다라마 |" + kDay + "|국민|40"}));
    EXPECT_EQ(records().size(), 5);
}

// A text of the key longer than its field would meet the record its cut copy
// names: wherever rows meet stored records ("over", "skip") the row is
// refused, named by its column, and the stored record stays; where rows are
// only added ("init") it is stored cut and listed.
TEST_F(ImportRuleTest, ACutTextNeverMeetsAnotherRecord) {
    const QString stored = "가나다라마바";     // twelve bytes: the whole field
    const QString longer = "가나다라마바사아"; // the same twelve bytes and more
    for (const char* choice : {"over", "skip"}) {
        SCOPED_TRACE(choice);
        openIn(folder.path(choice));
        add(stored, kDay, "국민", 5);
        {
            ImportRun run(choice, log());
            run.setCaptions({{"ZNB02", "적요"}});
            EXPECT_EQ(row(run, longer, kDay, "국민", "777"), RowOutcome::Refused);
            EXPECT_EQ(row(run, "a가나다라마바", kDay, "하나", "1"), RowOutcome::Refused); // the cut inside a syllable
            EXPECT_TRUE(run.finish().contains("2행 가나다라마바사아 / 2024.03.07 / 국민 - 적요 \"가나다라마바사아\" : "
                                              "12바이트까지입니다 (한글은 2바이트)"));
        }
        EXPECT_EQ(records(), QStringList({stored + "|" + kDay + "|국민|5"}));
        EXPECT_TRUE(qb::cp949::decode(fileBytes(log())).contains("[오류] 2행"));
    }
    openIn(folder.path("init"));
    ImportRun run("init", log());
    run.setCaptions({{"ZNB02", "적요"}});
    EXPECT_EQ(row(run, longer, kDay, "국민", "777"), RowOutcome::Added);
    EXPECT_EQ(run.cutRows(), 1);
    EXPECT_EQ(records(), QStringList({stored + "|" + kDay + "|국민|777"}));
}

// A row the table cannot hold is refused with its reason in the log and the
// import goes on; the closing text counts every kind of row.
TEST_F(ImportRuleTest, RefusedRowsAreLoggedAndTheImportGoesOn) {
    add("식대", kDay, "국민", 8000);
    {
        ImportRun run("skip", log());
        run.setCaptions({{"ZNB11", "입금액"}});
        EXPECT_EQ(row(run, "식대", kDay, "국민", "8,000"), RowOutcome::Skipped);
        EXPECT_EQ(row(run, "식대", kDay, "국민", "1,000,000,000"), RowOutcome::Refused);
        EXPECT_EQ(row(run, "식대", kDay, "국민", "약 20명"), RowOutcome::Refused);
        EXPECT_EQ(row(run, "비품", kDay, "국민", "-5,000"), RowOutcome::Added);
        EXPECT_EQ(run.row(9, [&] { return run.blank(); }), RowOutcome::Blank);
        const QString text = run.finish();
        EXPECT_TRUE(text.startsWith(
            "전체 자료갯수 5중에 \r자료가 공백이라서 제외된 자료가 1개 이고\r자료가 맞지 않아 제외된 자료가 "
            "2개 이고\r기존에 존재하는 자료라서 제외된 자료가 1개 입니다.\r\r새로 추가된 자료가 1개, 덮어쓴 "
            "자료가 0개로\r정상적으로 1개의 자료가 처리되었습니다.\r\r3행 식대 / 2024.03.07 / 국민 - "))
            << qPrintable(text);
        EXPECT_TRUE(text.endsWith("\r4행 입금액 \"약 20명\" : 숫자가 아닙니다\r\r제외된 자료와 그 사유는 " +
                                  QDir::toNativeSeparators(log()) + " 에 있습니다."))
            << qPrintable(text);
    }
    EXPECT_EQ(records(), QStringList({"식대        |" + kDay + "|국민|8000", "비품        |" + kDay + "|국민|-5000"}));
    QFile f(log());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = qb::cp949::decode(f.readAll()).split("\r\n\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "   1  [중복] 2행 식대 / 2024.03.07 / 국민 - 이미 있는 자료입니다");
    EXPECT_TRUE(lines[1].startsWith("   2  [오류] 3행 식대 / 2024.03.07 / 국민 - ")) << qPrintable(lines[1]);
    // The column by its caption, never the field's code or the data file.
    EXPECT_TRUE(lines[1].endsWith("입금액 \"1000000000\" : 9자리까지입니다")) << qPrintable(lines[1]);
    EXPECT_EQ(lines[2], "   3  [오류] 4행 입금액 \"약 20명\" : 숫자가 아닙니다");
}

// A log the full disk cannot take: the closing text says so with the file and
// why instead of pointing at it, and the last run's log stays as it was.
TEST_F(ImportRuleTest, ALogTheDiskCannotTakeIsSaidWithItsFile) {
    QB_ON_FULL_DISK();
    writeFile(log(), "the last run's log");
    ImportRun run("skip", log());
    EXPECT_EQ(row(run, "식대", kDay, "국민", "약 20명"), RowOutcome::Refused);
    QString text;
    {
        fulldisk::Full full(folder.data());
        text = run.finish();
    }
    EXPECT_TRUE(text.contains("제외된 자료와 그 사유를 저장할 수 없습니다.\r" + log())) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("디스크 공간 부족"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(" 에 있습니다.")) << qPrintable(text);
    EXPECT_EQ(fileBytes(log()), "the last run's log");
}

// Rows a full disk refuses are counted apart from rows that do not fit, the
// closing text gives the file and the reason and calls the run no normal one.
TEST_F(ImportRuleTest, RowsAFullDiskRefusesAreCountedApart) {
    QB_ON_FULL_DISK();
    ImportRun run("skip", log());
    EXPECT_EQ(row(run, "식대", kDay, "국민", "8,000"), RowOutcome::Added);
    {
        fulldisk::Full full(folder.data());
        EXPECT_EQ(row(run, "비품", kDay, "국민", "5,000"), RowOutcome::DiskRefused);
        EXPECT_EQ(row(run, "교통", kDay, "국민", "약 20명"), RowOutcome::Refused);
        EXPECT_EQ(row(run, "교통", kDay, "국민", "3,000"), RowOutcome::DiskRefused);
    }
    const QString text = run.finish();
    EXPECT_TRUE(text.contains("자료가 맞지 않아 제외된 자료가 1개 이고")) << qPrintable(text);
    EXPECT_TRUE(text.contains("1개의 자료만 처리되었습니다.")) << qPrintable(text);
    EXPECT_TRUE(text.contains("디스크에 저장하지 못하여 제외된 자료가 2개 있습니다.")) << qPrintable(text);
    EXPECT_TRUE(text.contains("ZNBANK.") && text.contains(QStringLiteral("사유 : 디스크 공간 부족")))
        << qPrintable(text);
    EXPECT_FALSE(text.contains("정상적으로")) << qPrintable(text);
    EXPECT_EQ(records(), QStringList({"식대        |" + kDay + "|국민|8000"}));
}

// A number that names one record: longer than its field it is refused, never
// cut into another record's number, and a second row of it in one sheet is
// refused too.
TEST_F(ImportRuleTest, UniqueNumbers) {
    folder.create(u"QBM");
    DataSet qbm;
    OpenQBM(folder.data(), qbm, true, false);
    const auto store = [&](ImportRun& run, const QString& number, const QString& name) {
        return run.row(run.rows() + 2, [&] {
            const RowKey k{"QBM01", 1, {{"QBM01", number, true, true}}, true};
            return run.store(qbm, k, [&] {
                qbm.setField("QBM01", xPadLeft(xTrim(number), 10));
                qbm.setField("QBM03", name);
            });
        });
    };
    ImportRun run("over", log());
    EXPECT_EQ(store(run, "1234567890", "갑"), RowOutcome::Added);
    EXPECT_EQ(store(run, "12345678901", "을"), RowOutcome::Refused);
    EXPECT_EQ(store(run, " 1234567890", "병"), RowOutcome::Refused);
    EXPECT_EQ(store(run, "7", "정"), RowOutcome::Added);
    EXPECT_EQ(columnOf(qbm, "QBM03"), QStringList({"정", "갑"})); // in number order
    ImportRun again("over", log());
    EXPECT_EQ(store(again, "1234567890", "무"), RowOutcome::Updated);
    EXPECT_EQ(columnOf(qbm, "QBM03"), QStringList({"정", "무"}));
}

// Cells as the fields take them.
TEST(ImportCells, DatesNumbersAndCodes) {
    using qb::excel::RowRefused;
    const struct {
        const char* cell;
        const char* date; // nullptr: refused
    } dates[] = {{"", ""},
                 {"    .  .  ", ""},
                 {"2024-03-05", "2024.03.05"},
                 {"2024.3.5", "2024.03.05"},
                 {"2024-01-02 13:45:00", "2024.01.02"},
                 {"2024.02.30", nullptr},
                 {"12345", nullptr}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.cell);
        if (d.date)
            EXPECT_EQ(qb::excel::DateCell(d.cell, "일자"), d.date);
        else
            EXPECT_THROW(qb::excel::DateCell(d.cell, "일자"), RowRefused);
    }
    const struct {
        const char* cell;
        qint64 number;
        bool refused;
    } numbers[] = {{"", 0, false},          {"1,200,000", 1200000, false}, {" -3 ", -3, false},
                   {"3000000000", 3000000000LL, false}, {"12.0", 12, false}, {"12.5", 0, true},
                   {"1.5억", 0, true},     {"약 20명", 0, true},         {"-", 0, true},
                   // Commas only between thousands.
                   {"-1,000", -1000, false}, {"1,200.00", 1200, false}, {"1,2,3", 0, true},
                   {"12,34", 0, true},      {"1234,567", 0, true},     {",123", 0, true},
                   {"1 000", 0, true}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.cell);
        if (n.refused)
            EXPECT_THROW(qb::excel::NumberCell(n.cell, "금액"), RowRefused);
        else
            EXPECT_EQ(qb::excel::NumberCell(n.cell, "금액"), n.number);
    }
    EXPECT_EQ(qb::excel::CodeCell(" 가나다 ", 6, "코드"), "가나다");
    EXPECT_THROW(qb::excel::CodeCell("가나다라", 6, "코드"), RowRefused);
    EXPECT_EQ(*qb::excel::StoredKey({"F", "가나다", false, true, '0'}, 8), "00가나다");
    EXPECT_EQ(*qb::excel::StoredKey({"F", "가나다라", false}, 7), "가나다 ");
    EXPECT_FALSE(qb::excel::StoredKey({"F", "가나다라", true}, 7));
}

// Cells the sheet held as no plain value: an error, and a formula whose
// value the file does not hold, refuse every reader; a formula whose value is
// an empty text and a boolean refuse a number, a date and a code, while a
// text reader takes them as they show.
TEST(ImportCells, FlaggedCellsAreRefusedWhereAValueIsNeeded) {
    using qb::excel::RowRefused;
    using qb::excel::SheetCell;
    using F = qb::xls::CellFlag;
    const auto why = [](auto read) -> QString {
        try {
            read();
        } catch (const RowRefused& e) {
            return e.text();
        }
        return "taken";
    };
    const SheetCell error("#DIV/0!", F::Error), empty("", F::Empty), boolean("TRUE", F::Boolean);
    EXPECT_EQ(why([&] { qb::excel::NumberCell(error, "금액"); }), "금액 \"#DIV/0!\" : 오류 값 #DIV/0!");
    EXPECT_EQ(why([&] { qb::excel::NumberCell(empty, "금액"); }), "금액 \"\" : 수식의 값이 없습니다");
    EXPECT_EQ(why([&] { qb::excel::NumberCell(boolean, "금액"); }), "금액 \"TRUE\" : 숫자가 아닙니다");
    EXPECT_EQ(why([&] { qb::excel::DateCell(boolean, "일자"); }), "일자 \"TRUE\" : 날짜가 아닙니다");
    EXPECT_EQ(why([&] { qb::excel::DateCell(empty, "일자"); }), "일자 \"\" : 수식의 값이 없습니다");
    EXPECT_EQ(why([&] { qb::excel::CodeCell(empty, 5, "코드"); }), "코드 \"\" : 수식의 값이 없습니다");
    EXPECT_EQ(why([&] { qb::excel::CodeCell("123456", 5, "코드"); }),
              "코드 \"123456\" : 5바이트까지입니다 (한글은 2바이트)");
    // Read as a text: an error or a formula without its value names its
    // column; the others show as they are.
    EXPECT_EQ(why([] { (void)QString(SheetCell("#N/A", F::Error, "비고")); }),
              "비고 \"#N/A\" : 오류 값 #N/A");
    const QString noValue = "수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 않습니다)";
    EXPECT_EQ(why([] { (void)QString(SheetCell("", F::NoValue, "적요")); }), "적요 \"\" : " + noValue);
    EXPECT_EQ(why([] { qb::excel::NumberCell(SheetCell("", F::NoValue), "금액"); }), "금액 \"\" : " + noValue);
    EXPECT_EQ(why([] { qb::excel::PhoneCell(SheetCell("", F::NoValue), "전화"); }), "전화 \"\" : " + noValue);
    EXPECT_FALSE(SheetCell("", F::NoValue).readable());
    EXPECT_TRUE(empty.readable());
    EXPECT_EQ(QString(boolean) + "|" + QString(empty), "TRUE|");
}

// Telephones: digits a spreadsheet kept as a number get their leading 0 back
// when they then make a Korean number; a local or nationwide number is
// written as typed with its dash; digits that make none refuse the row;
// typed numbers stay as typed.
TEST(ImportCells, PhonesFromNumberCells) {
    const struct {
        const char* cell;
        const char* phone; // nullptr: refused
    } cases[] = {
        {"212345678", "0212345678"},   {"21234567", "021234567"},   {"1012345678", "01012345678"},
        {"311234567", "0311234567"},   {"7012345678", "07012345678"}, {"3212345", "321-2345"},
        {"15881234", "1588-1234"},     {"1588-1234", "1588-1234"},   {"16001234", "1600-1234"},
        {"0212345678", "0212345678"},  {"02-123-4567", "02-123-4567"},
        {"", ""},                      {"12345", nullptr},          {"91234567890", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        if (c.phone)
            EXPECT_EQ(qb::excel::PhoneCell(c.cell, "전화"), c.phone);
        else
            EXPECT_THROW(qb::excel::PhoneCell(c.cell, "전화"), qb::excel::RowRefused);
    }
}

// A text longer than its field is stored cut on a character boundary and
// listed with the column's caption and the whole text; the closing text
// counts the row as cut. A field that is no column (no caption) is not
// listed. The log holds the present run only.
TEST_F(ImportRuleTest, CutTextsAreListedAndCounted) {
    const QString longText = "가나다라마바사"; // 14 bytes in a field of 12
    {
        ImportRun run("init", log());
        run.setCaptions({{"ZNB02", "적요"}});
        EXPECT_EQ(row(run, longText, kDay, "국민", "1"), RowOutcome::Added);
        EXPECT_EQ(run.cutRows(), 1);
        EXPECT_TRUE(run.closingText().contains("그 중 1개는 글자가 칸보다 길어서 잘린 채 저장되었습니다 (잘림)."))
            << qPrintable(run.closingText());
        run.finish();
    }
    EXPECT_EQ(records(), QStringList({"가나다라마바|" + kDay + "|국민|1"}));
    QFile f(log());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(qb::cp949::decode(f.readAll()),
              "   1  [잘림] 2행 가나다라마바사 / 2024.03.07 / 국민 - 적요 \"가나다라마바사\" : 12바이트까지만 "
              "저장되었습니다 (한글은 2바이트)\r\n\r\n");
    f.close();

    // A clean run leaves no line of the one before.
    ImportRun clean("skip", log());
    EXPECT_EQ(row(clean, "교통비", kDay, "국민", "2"), RowOutcome::Added);
    EXPECT_FALSE(clean.finish().contains("잘림"));
    EXPECT_EQ(QFileInfo(log()).size(), 0);
}

// A telephone as a card's box stores it: every digit kept whatever the length
// of its first group, as long as the number fits the field; only a number
// longer than the field loses digits, and is noted as cut.
TEST_F(ImportRuleTest, PhonesKeepEveryDigitThatFits) {
    const QString mobile = "###-##########", phone = "####-#########";
    const struct {
        const char* typed;
        const QString& mask;
        const char* stored;
        bool cut;
    } cases[] = {
        {"1588-1234", mobile, "1588-1234", false},      {"1588-1234", phone, "1588-1234", false},
        {"010-1234-5678", mobile, "010-1234-5678", false}, {"0212345678", phone, "02  -1234-5678", false},
        {"", mobile, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ImportRun run("init", log());
        run.setCaptions({{"ZNB04", "휴대폰"}});
        QString stored;
        run.row(2, [&] {
            stored = qb::excel::MaskedPhone(run, c.typed, c.mask, "ZNB04");
            return run.written(bank, true, c.typed);
        });
        EXPECT_EQ(xTrimRight(stored), c.stored);
        EXPECT_EQ(run.cutRows(), c.cut ? 1 : 0);
    }
}
