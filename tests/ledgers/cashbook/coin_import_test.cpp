// The money ledger's sheet import: a month exported through the grid's item
// and read back through the other, and the rows the import callback stores.
#include "coin_support.h"

#include "core/excel/TFormExcel2Stat.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xFileDialog.h"
#include "common/files.h"
#include "common/sheet_rows.h"
#include "ledgers/cashbook/TFormCoinMain.h"
#include "ledgers/cashbook/TZNCoinImport.h"
#include "platform/text/cp949.h"

#include <QAction>
#include <QRadioButton>

using namespace coin_test;
using qb::ledgers::TFormCoinMain;
using qb::ledgers::TZNCoinImport;

namespace {

struct CoinImport : CoinFixture {
    qb::kit::FileDialogScript dialogs;
    std::unique_ptr<TFormCoinMain> w;

    void open() {
        w = std::make_unique<TFormCoinMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~CoinImport() override {
        if (w) w->close();
    }
    // Every entry in record order: "day|summary|remark|expense|income|balance|vat|mark|other|note".
    QStringList entries() {
        DataSet ds;
        qb::ledgers::OpenCoinMonth(data(), ds, {2024, 5}, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << QStringList({ds.field("ZNB01"), ds.fieldTrim("ZNB02"), ds.fieldTrim("ZNB03"),
                                QString::number(ds.integer("ZNB12")), QString::number(ds.integer("ZNB11")),
                                QString::number(ds.integer("ZNB13")), QString::number(ds.integer("ZNB14")),
                                ds.fieldTrim("ZNB05"), ds.fieldTrim("ZNB04"), ds.field("ZNB09")})
                       .join('|');
        return out;
    }
    void exportMonth(const QString& file) {
        dialogs.answer(file);
        whenModal([](QWidget* x) {
            QTest::keyClick(x, Qt::Key_F6);
            QTest::keyClick(x, Qt::Key_Escape);
        });
        messages.answer(false); // not opened afterwards
        w->ActionExcel->trigger();
    }
    // The grid's import item with the file and the choice.
    void importMonth(const QString& file, const char* choice) {
        dialogs.answer(file);
        whenModal([choice](QWidget* window) {
            QTimer::singleShot(20, window, [window, choice] {
                whenModalOf<TFormExcel2Stat>([choice](TFormExcel2Stat* stat) {
                    (QByteArray(choice) == "over" ? stat->RadioButtonOver : stat->RadioButtonSkip)->setChecked(true);
                    QTest::keyClick(stat, Qt::Key_F12);
                });
                QTest::keyClick(window, Qt::Key_F12);
            });
        });
        w->ActionImport->trigger();
    }
};

struct CoinMonthOf {
    int year, month;
};

TFormExcel2DBF::Cells row(const QStringList& values) {
    TFormExcel2DBF::Cells cells;
    for (qsizetype i = 0; i < values.size(); ++i)
        cells[size_t(i)] = values[i];
    return cells;
}

} // namespace

// A month exported and read back: "skip" stores nothing; "over" brings the
// amounts back while each entry keeps its VAT mark, the two entries of one
// summary, remark and day each from its own row; rows typed into the sheet
// that the month cannot hold are refused and counted while the rest is read.
TEST_F(CoinImport, ExportedMonthReadBack) {
    const char* const wide = "가나다라마바사아자차카타파"; // the remark's 26 bytes
    fill({2024, 5}, {{"03", "매출", "현금", 0, 11000, true, 1000, "", "첫줄\r\n둘째줄"},
                     {"07", "식대", "점심", 8000, 0, false, 0, "법인카드"},
                     {"07", "식대", "점심", 12000, 0},
                     {"09", "잡비", wide, 100, 0}});
    {
        DataSet ds;
        qb::ledgers::OpenCoinMonth(data(), ds, {2024, 5}, true);
        ASSERT_TRUE(qb::ledgers::RecomputeCoinMonth(ds).done);
    }
    const QStringList before = entries();
    EXPECT_EQ(before, QStringList({"03|매출|현금|0|11000|11000|1000|VAT||첫줄\r\n둘째줄",
                                   "07|식대|점심|8000|0|3000|0||법인카드|", "07|식대|점심|12000|0|-9000|0|||",
                                   "09|잡비|" + QString::fromUtf8(wide) + "|100|0|-9100|0|||"}));
    open();
    const QString file = path("DOC/coin.xls");
    exportMonth(file);
    ASSERT_TRUE(QFile::exists(file));

    messages.clear();
    importMonth(file, "skip");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("기존에 존재하는 자료라서 제외된 자료가 4개")) << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("정상적으로 0개의 자료가 처리되었습니다.")) << qPrintable(messages.last());
    EXPECT_EQ(entries(), before);

    // Amounts changed, the VAT mark moved to the second entry.
    DataSet& t = w->Table();
    t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip(1))
        t.change([](DataSet& d) {
            d.setInteger("ZNB11", 1);
            d.setInteger("ZNB12", 1);
            d.setField("ZNB05", d.recNo() == 2 ? "VAT" : "");
        });
    messages.clear();
    importMonth(file, "over");
    EXPECT_TRUE(messages.last().contains("정상적으로 4개의 자료가 처리되었습니다.")) << qPrintable(messages.last());
    QStringList marked = before;
    marked[0].replace("|VAT|", "||");
    marked[1].replace("|0||법인카드|", "|0|VAT|법인카드|");
    EXPECT_EQ(entries(), marked);
    EXPECT_EQ(w->Table().order(), 0); // the window's order, put back

    appendSheetRows(file, {{"10", "비품", "", "1,000,000,000", "0"},
                           {"32", "비품", "", "1", "0"},
                           {"10", "비품", "", "약 2만원", "0"},
                           {"11", "비품", "", "5,000", "0"}});
    messages.clear();
    importMonth(file, "over");
    EXPECT_TRUE(messages.last().contains("자료가 맞지 않아 제외된 자료가 3개")) << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("새로 추가된 자료가 1개, 덮어쓴 자료가 4개로")) << qPrintable(messages.last());
    EXPECT_EQ(entries(), marked + QStringList{"11|비품||5000|0|0|0|||"});
}

// What the row makes of the cells: a blank row, the day padded, the note
// with CR LF, the sheet's balance as it stands until F7.
TEST_F(CoinImport, RowsAsStored) {
    open();
    TZNCoinImport import;
    import.Table = &w->Table();
    import.Month = {2024, 5};
    qb::excel::ImportRun run("skip", path("DVERR.TXT"));
    const auto put = [&](const QStringList& cells) {
        return run.row(run.rows() + 2, [&] { return import.ImportRow(run, row(cells)); });
    };
    EXPECT_EQ(put({" ", "  ", "비고만"}), qb::excel::RowOutcome::Blank);
    EXPECT_EQ(put({"7", " 매출", "현금", "0", "5,000", "123", "0", "기타", "첫줄\n둘째줄"}), qb::excel::RowOutcome::Added);
    EXPECT_EQ(put({"8", "식대", "", "2000", "0", "-77", "0"}), qb::excel::RowOutcome::Added);
    EXPECT_EQ(put({"0", "식대", "", "2000"}), qb::excel::RowOutcome::Refused);
    // A day longer than its field is refused: under "over" it rewrites nothing.
    qb::excel::ImportRun over("over", path("DVERR.TXT"));
    EXPECT_EQ(over.row(2,
                       [&] {
                           return import.ImportRow(over, row({"008", "식대", "", "9999"}));
                       }),
              qb::excel::RowOutcome::Refused);
    EXPECT_EQ(entries(), QStringList({"07|매출|현금|0|5000|123|0||기타|첫줄\r\n둘째줄", "08|식대||2000|0|-77|0|||"}));

    w->RefreshList();
    w->ShowCurrent();
    activate(w.get());
    pressKey(w.get(), Qt::Key_F7);
    EXPECT_EQ(balances({2024, 5}), QStringList({"07 매출 5000", "08 식대 3000"}));
}

// A 비고 longer than its field is part of the key: under "over" or "skip" it
// is refused rather than cut into the stored payment it would then name.
TEST_F(CoinImport, ALongRemarkMeetsNoOtherEntry) {
    open();
    TZNCoinImport import;
    import.Table = &w->Table();
    import.Month = {2024, 5};
    const QString stored = "고객갑상사 12월분 물품대금"; // the field's 26 bytes
    {
        qb::excel::ImportRun run("skip", path("DVERR.TXT"));
        EXPECT_EQ(run.row(2, [&] { return import.ImportRow(run, row({"9", "입금", stored, "0", "50,000"})); }),
                  qb::excel::RowOutcome::Added);
    }
    for (const char* choice : {"over", "skip"}) {
        SCOPED_TRACE(choice);
        qb::excel::ImportRun run(choice, path("DVERR.TXT"));
        EXPECT_EQ(run.row(2, [&] { return import.ImportRow(run, row({"9", "입금", stored + " 2차분", "0", "777"})); }),
                  qb::excel::RowOutcome::Refused);
        EXPECT_TRUE(run.closingText().contains("비고 \"" + stored + " 2차분\" : 26바이트까지입니다"))
            << qPrintable(run.closingText());
    }
    EXPECT_EQ(entries(), QStringList({"09|입금|" + stored + "|0|50000|0|0|||"}));
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): a summary, a remark and an
// income joined of constants are worked out; a remark joining a cell and an
// income cut by LEFT refuse their rows, named in the log; no income is
// stored as 0 and no remark as "0".
TEST_F(CoinImport, ASheetSavedAgainWithoutItsFormulasValues) {
    open();
    importMonth(QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_coin.xls"), "skip");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("자료가 맞지 않아 제외된 자료가 2개")) << qPrintable(messages.last());
    EXPECT_EQ(entries(), QStringList({"01|점심|현금|0|10000|0|0|||"}));
    const QString log = qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile()));
    const QString noValue = "\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 않습니다)";
    for (const QString& line : {"3행 2 식대 - 비고 \"" + noValue, "4행 3 매출 - 수입 \"" + noValue})
        EXPECT_TRUE(log.contains(line)) << qPrintable(line) << "\n" << qPrintable(log);
}

// A day is one of the month the ledger shows: 29 in February 2024, not 30;
// 29 not in February 2023; 31 in May. The refusal says the month's days.
TEST_F(CoinImport, DaysOfTheMonth) {
    open();
    TZNCoinImport import;
    import.Table = &w->Table();
    const struct {
        CoinMonthOf month;
        const char* day;
        qb::excel::RowOutcome outcome;
    } cases[] = {
        {{2024, 2}, "29", qb::excel::RowOutcome::Added}, {{2024, 2}, "30", qb::excel::RowOutcome::Refused},
        {{2023, 2}, "29", qb::excel::RowOutcome::Refused}, {{2024, 5}, "31", qb::excel::RowOutcome::Added},
        {{2024, 4}, "31", qb::excel::RowOutcome::Refused}, {{2024, 5}, "1일", qb::excel::RowOutcome::Refused},
        {{2024, 5}, "123", qb::excel::RowOutcome::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        import.Month = {c.month.year, c.month.month};
        qb::excel::ImportRun run("skip", path("DVERR.TXT"));
        EXPECT_EQ(run.row(2, [&] { return import.ImportRow(run, row({c.day, "식대", QString(c.day) + "일"})); }),
                  c.outcome);
    }
    qb::excel::ImportRun run("skip", path("DVERR.TXT"));
    import.Month = {2024, 2};
    run.row(2, [&] { return import.ImportRow(run, row({"30", "식대"})); });
    EXPECT_TRUE(run.closingText().contains("일자 \"30\" : 2024년 2월은 1일부터 29일까지입니다")) << qPrintable(run.closingText());
}
