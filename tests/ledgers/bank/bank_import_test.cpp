// The deposit ledger's sheet import: the ledger exported through the grid's
// item and read back through the other, and the rows the callback stores.
#include "../bank_support.h"

#include "core/excel/TFormExcel2Stat.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xFileDialog.h"
#include "common/files.h"
#include "common/sheet_rows.h"
#include "platform/text/cp949.h"
#include "ledgers/bank/TFormBankMain.h"
#include "ledgers/bank/TZNBankimport.h"

#include <QAction>
#include <QRadioButton>

using namespace bank_test;
using qb::ledgers::TFormBankMain;
using qb::ledgers::TZNBankimport;

namespace {

struct BankImport : BankFixture {
    qb::kit::FileDialogScript dialogs;
    std::unique_ptr<TFormBankMain> w;

    void open() {
        w = std::make_unique<TFormBankMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~BankImport() override {
        if (w) w->close();
    }
    // Every row in record order: "day|description|account|out|in|balance|note|other|memo".
    QStringList rows() {
        DataSet ds;
        OpenZNBANK(data(), ds, false, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << QStringList({ds.field("ZNB01"), ds.fieldTrim("ZNB02"), ds.fieldTrim("ZNB03"),
                                QString::number(ds.integer("ZNB12")), QString::number(ds.integer("ZNB11")),
                                QString::number(ds.integer("ZNB13")), ds.fieldTrim("ZNB04"), ds.fieldTrim("ZNB05"),
                                ds.field("ZNB09")})
                       .join('|');
        return out;
    }
    void exportLedger(const QString& file) {
        dialogs.answer(file);
        whenModal([](QWidget* x) {
            QTest::keyClick(x, Qt::Key_F6);
            QTest::keyClick(x, Qt::Key_Escape);
        });
        messages.answer(false); // not opened afterwards
        w->ActionExcel->trigger();
    }
    void importLedger(const QString& file, const char* choice) {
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

TFormExcel2DBF::Cells bankCells(const QStringList& values) {
    TFormExcel2DBF::Cells cells;
    for (qsizetype i = 0; i < values.size(); ++i)
        cells[size_t(i)] = values[i];
    return cells;
}

} // namespace

// The ledger exported and read back: "skip" stores nothing and counts every
// row as present; "over" rewrites amounts, notes and memo, each row into its
// own entry (one description on one day in two accounts are two entries);
// the sheet's balance stands until F7; rows the ledger cannot hold are
// refused and counted while the rest is read.
TEST_F(BankImport, ExportedLedgerReadBack) {
    fill({{"2024.03.01", "입금", "국민", 0, 100'000},
          {"2024.03.01", "입금", "하나", 0, 50'000},
          {"2024.03.05", "출금", "국민", 30'000, 0},
          {"2024.03.05", "가나다라마바", "국민", 1'000, 0}});
    {
        DataSet ds;
        OpenZNBANK(data(), ds, true, false);
        ds.goTop();
        ds.change([](DataSet& d) {
            d.setField("ZNB04", "비고1");
            d.setField("ZNB05", "기타1");
            d.setField("ZNB09", "첫줄\r\n둘째줄");
        });
        ASSERT_TRUE(qb::ledgers::RecalcBankAll(ds, true).done);
    }
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 4);
    ASSERT_EQ(before[0], "2024.03.01|입금|국민|0|100000|100000|비고1|기타1|첫줄\r\n둘째줄");
    open();
    const QString file = path("DOC/bank.xls");
    exportLedger(file);
    ASSERT_TRUE(QFile::exists(file));

    messages.clear();
    importLedger(file, "skip");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("기존에 존재하는 자료라서 제외된 자료가 4개")) << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("정상적으로 0개의 자료가 처리되었습니다.")) << qPrintable(messages.last());
    EXPECT_EQ(rows(), before);

    DataSet& t = w->Table();
    t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip(1))
        t.change([](DataSet& d) {
            d.setInteger("ZNB11", 1);
            d.setInteger("ZNB12", 1);
            d.setInteger("ZNB13", 5);
            d.setField("ZNB04", "");
            d.setField("ZNB09", "");
        });
    t.setOrder(1);
    messages.clear();
    importLedger(file, "over");
    EXPECT_TRUE(messages.last().contains("정상적으로 4개의 자료가 처리되었습니다.")) << qPrintable(messages.last());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(w->Table().order(), 1); // the window's order, put back

    // The sheet's balances stand until F7.
    t.goTop();
    t.change([](DataSet& d) { d.setInteger("ZNB13", 7); });
    importLedger(file, "over");
    EXPECT_EQ(rows(), before);

    appendSheetRows(file, {{"2024.03.06", "입금", "국민", "0", "1,000,000,000"},
                           {"2024.02.30", "입금", "국민", "0", "1"},
                           {"내일", "입금", "국민", "0", "1"},
                           {"2024.03.07", "입금", "우리", "0", "7,000"}});
    messages.clear();
    importLedger(file, "skip");
    EXPECT_TRUE(messages.last().contains("자료가 맞지 않아 제외된 자료가 3개")) << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("새로 추가된 자료가 1개")) << qPrintable(messages.last());
    EXPECT_EQ(rows(), before + QStringList{"2024.03.07|입금|우리|0|7000|0|||"});
}

// What the row makes of the cells: days in free forms, blank and impossible
// days, the description cut to its field.
TEST_F(BankImport, RowsAsStored) {
    DataSet ds;
    OpenZNBANK(data(), ds, true, false);
    TZNBankimport import;
    import.Table = &ds;
    using qb::excel::RowOutcome;
    qb::excel::ImportRun run("skip", path("DVERR.TXT"));
    const struct {
        QStringList cells;
        RowOutcome outcome;
    } steps[] = {
        {{"2024/3/5", "입금", "국민", "0", "1,000", "1,000", "비고", "기타", "메모"}, RowOutcome::Added},
        {{"    .  .  ", "입금"}, RowOutcome::Blank},
        {{"   ", "입금"}, RowOutcome::Blank},
        {{"2024.02.30", "입금"}, RowOutcome::Refused},
        {{"내일", "입금"}, RowOutcome::Refused},
        {{"2024.03.06", "ABCDEFGHIJKL", "국민", "5"}, RowOutcome::Added},
        // Longer than its field, the description would meet the entry above.
        {{"2024.03.06", "ABCDEFGHIJKLmn", "국민", "777"}, RowOutcome::Refused},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.cells.join('|').toStdString());
        EXPECT_EQ(run.row(run.rows() + 2, [&] { return import.ImportRow(run, bankCells(s.cells)); }), s.outcome);
    }
    // A day longer than its field is no day: under "over" it rewrites nothing.
    qb::excel::ImportRun over("over", path("DVERR.TXT"));
    EXPECT_EQ(
        over.row(2,
                 [&] {
                     return import.ImportRow(over, bankCells({"2024.03.051", "입금", "국민", "0", "9"}));
                 }),
        RowOutcome::Refused);
    EXPECT_EQ(rows(), QStringList({"2024.03.05|입금|국민|0|1000|1000|비고|기타|메모",
                                   "2024.03.06|ABCDEFGHIJKL|국민|5|0|0|||"}));
}

// A sheet LibreOffice saved: an amount summed by a formula is stored as its
// result, a text formula's digits as the number, and an error in a column the
// ledger does not read leaves its row alone; an error in an amount or a note,
// an amount with commas that are no thousands' groups and a row without its
// account are refused with the column's caption, and listed.
TEST_F(BankImport, ASheetFromLibreOffice) {
    open();
    importLedger(QStringLiteral(QB_FIXTURES_DIR "/xls/lo_bank.xls"), "skip");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("자료가 맞지 않아 제외된 자료가 4개"))
        << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("새로 추가된 자료가 2개")) << qPrintable(messages.last());
    EXPECT_EQ(rows(), QStringList({"2024.03.01|입금|국민|0|300|0|||", "2024.03.05|이체|하나|2500|0|0|||"}));
    const QString log = qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile()));
    for (const char* line : {"3행 2024.03.02 수수료 - 출금액 \"#DIV/0!\" : 오류 값 #DIV/0!",
                             "4행 2024.03.03 입금 - 입금액 \"1,2,3\" : 숫자가 아닙니다",
                             "5행 2024.03.04 입금 - 거래은행이 비어 있습니다",
                             "7행 입금 / 2024.03.06 / 국민 - 비고 \"#N/A\" : 오류 값 #N/A"})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << qPrintable(log);
    EXPECT_FALSE(log.contains("검산")) << qPrintable(log);
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): a description and an amount
// joined of constants are worked out; an amount by CONCATENATE and a
// description joining a cell refuse their rows, named in the log, and no
// amount is stored as 0.
TEST_F(BankImport, ASheetSavedAgainWithoutItsFormulasValues) {
    open();
    importLedger(QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_bank.xls"), "skip");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("자료가 맞지 않아 제외된 자료가 2개")) << qPrintable(messages.last());
    EXPECT_EQ(rows(), QStringList({"2024.03.01|이체|국민|0|10000|0|||"}));
    const QString log = qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile()));
    const QString noValue = "\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 않습니다)";
    for (const QString& line : {"3행 2024.03.02 입금 - 입금액 \"" + noValue, "4행 적요 \"" + noValue})
        EXPECT_TRUE(log.contains(line)) << qPrintable(line) << "\n" << qPrintable(log);
}

// Formulas read as their results, whatever their kind: a text result is the
// description and its digits the amount, a boolean or an error where an
// amount is needed refuses the row; a date cell is the day the sheet shows,
// to the end of the calendar.
TEST_F(BankImport, FormulaResultsAndDates) {
    const QString sheet = path("cells.xls");
    makeCellKindsSheet("bank", sheet);
    open();
    importLedger(sheet, "skip");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("자료가 맞지 않아 제외된 자료가 2개")) << qPrintable(messages.last());
    EXPECT_EQ(rows(), QStringList({"2024.03.05|고객갑|국민|0|1234|0|||", "2100.12.31|끝날|국민|0|5|0|||"}));
    const QString log = qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile()));
    for (const char* line : {"3행 2024-03-05 논리 - 입금액 \"TRUE\" : 숫자가 아닙니다",
                             "4행 2024-03-05 오류 - 입금액 \"#DIV/0!\" : 오류 값 #DIV/0!"})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << qPrintable(log);
}
