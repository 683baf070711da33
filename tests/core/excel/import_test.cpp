// The Excel import window: a sheet read into the grid, then handed row by row
// to the caller's callback under the user's choice.
#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/excel/TFormExcel2Stat.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/module/xModuleShell.h"
#include "excel_test_util.h"
#include "platform/xls/xlswriter.h"

#include <QPushButton>
#include <QLabel>
#include <QRadioButton>

namespace {

const QString kFixture = QStringLiteral(QB_FIXTURES_DIR "/xls/from_xlwt.xls");
const QString kUnreadable = QStringLiteral("엑셀파일을 열 수 없습니다.");
const QString kInitQuestion =
    QStringLiteral("기존 자료를 모두 삭제하고 초기화합니다.\r\r확실히 진행하겠습니까 ?");

QString summary(int total, int blank, int present, int added, int updated = 0) {
    return QString("전체 자료갯수 %1중에 \r자료가 공백이라서 제외된 자료가 %2개 이고\r자료가 맞지 않아 제외된 "
                   "자료가 0개 이고\r기존에 존재하는 자료라서 제외된 자료가 %3개 입니다.\r\r새로 추가된 자료가 "
                   "%4개, 덮어쓴 자료가 %5개로\r정상적으로 %6개의 자료가 처리되었습니다.")
        .arg(total)
        .arg(blank)
        .arg(present)
        .arg(added)
        .arg(updated)
        .arg(added + updated);
}

// A row callback over a table in memory: a blank key is blank; a key that
// exists is skipped under "skip", overwritten under "over"; otherwise added.
struct Importer {
    MemoryTable& table;
    QList<TFormExcel2DBF::Cells> seen;
    QStringList modes;

    qb::excel::RowOutcome operator()(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        seen.append(cells);
        modes.append(run.choice());
        const QString key = cells[0].text().trimmed();
        if (key.isEmpty()) return run.blank();
        const bool found = table.seek(key) && table.field("CODE").trimmed() == key;
        if (found && run.choice() == "skip") return qb::excel::RowOutcome::Skipped;
        if (!found) table.appendBlank();
        table.lock();
        table.setField("CODE", key);
        table.setField("NAME", cells[1]);
        table.setField("QTY", cells[2]);
        table.setField("ZIP", cells[3]);
        table.setField("NOTE", cells[4]);
        table.unlock();
        table.commit();
        return found ? qb::excel::RowOutcome::Updated : qb::excel::RowOutcome::Added;
    }
    TFormExcel2DBF::ImportRowFn fn() {
        return [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& c) { return (*this)(run, c); };
    }
};

struct ImportTest : ExcelFixture {
    MemoryTable table = customerTable();
    Importer importer{table, {}, {}};

    std::unique_ptr<TFormExcel2DBF> window() {
        auto w = std::make_unique<TFormExcel2DBF>();
        w->Title = "거래처 엑셀포맷을 지원합니다.";
        w->OnImportRow = importer.fn();
        w->Table = &table;
        w->show(); // the file dialog is cancelled (no answer queued)
        QCoreApplication::processEvents();
        return w;
    }
    QString sheetFile(const QList<QStringList>& rows) {
        const QString path = prog.path("sheet.xls");
        qb::xls::Sheet s;
        s.rows = rows;
        EXPECT_TRUE(qb::xls::writeXls(path, s).ok());
        return path;
    }
    QStringList record(qint64 recNo) {
        QStringList out;
        for (const char* f : {"CODE", "NAME", "QTY", "ZIP", "NOTE"})
            out.append(table.value(recNo, f).trimmed());
        return out;
    }
};

TEST_F(ImportTest, SheetFromAnotherProgramReachesTheCallbackAsText) {
    auto w = window();
    EXPECT_EQ(dialogs.count(), 1); // the file dialog came up with the window
    EXPECT_EQ(w->LabelTitle->text(), "거래처 엑셀포맷을 지원합니다.");
    EXPECT_FALSE(w->ButtonSave->isEnabled());
    ASSERT_TRUE(w->LoadFile(kFixture));
    EXPECT_TRUE(w->ButtonSave->isEnabled());
    // The first used row is the grid's header row.
    EXPECT_EQ(w->AdvStringGrid1->cell(0, 1), "상호");
    EXPECT_EQ(w->AdvStringGrid1->rowCount(), 6);

    w->StoreRows("skip");
    ASSERT_EQ(importer.seen.size(), 5);
    auto first = [&](int row, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(importer.seen[row][size_t(i)]);
        return out;
    };
    EXPECT_EQ(first(0, 7), QStringList({"0001", "해솔상회", "12", "3500.5", "2024-03-05", "", ""}));
    EXPECT_EQ(first(1, 6), QStringList({"0002", "똠방각하 (본점)", "0", "-0.25", "2023-12-31", "메모"}));
    EXPECT_EQ(first(2, 6), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(first(3, 6), QStringList({"10023", "Kim's \"Shop\", Ltd", "12345678901", "0.1",
                                        "2024-01-02 13:45:00", "x"}));
    EXPECT_EQ(first(4, 6),
              QStringList({"00-1", "여러 줄\n두 번째 줄", "-7", "0.0000001", "09:30:00", "1234567.125"}));
    EXPECT_TRUE(importer.seen[0][100].isEmpty());
    EXPECT_EQ(importer.modes, QStringList(5, "skip"));

    // 0001, 0002, 10023 and 00-1 exist: four present, one blank, nothing stored.
    EXPECT_EQ(messages.texts(), QStringList{summary(5, 1, 4, 0)});
    EXPECT_FALSE(w->isVisible()); // the window closes after the summary
    EXPECT_EQ(table.recCount(), 4);
}

TEST_F(ImportTest, OverwriteAndNewRows) {
    auto w = window();
    ASSERT_TRUE(
        w->LoadFile(sheetFile({{"코드", "상호", "수량"}, {"0001", "새 이름", "5"}, {"0100", "신규", "1"}})));
    w->StoreRows("over");
    EXPECT_EQ(messages.last(), summary(2, 0, 0, 1, 1));
    EXPECT_EQ(record(1).mid(0, 3), QStringList({"0001", "새 이름", "5"}));
    EXPECT_EQ(record(5).mid(0, 3), QStringList({"0100", "신규", "1"}));
}

TEST_F(ImportTest, HeaderOnlyAndWideSheets) {
    auto w = window();
    ASSERT_TRUE(w->LoadFile(sheetFile({{"코드", "상호"}})));
    w->StoreRows("skip");
    EXPECT_TRUE(importer.seen.isEmpty());
    EXPECT_EQ(messages.last(), summary(0, 0, 0, 0));

    // 105 used columns: entries 0 to 99 carry the first hundred, 100 stays empty.
    QStringList header, row;
    for (int c = 0; c < 105; ++c) {
        header.append(QString("H%1").arg(c));
        row.append(QString("v%1").arg(c));
    }
    row[0] = "";
    auto wide = window();
    ASSERT_TRUE(wide->LoadFile(sheetFile({header, row})));
    wide->StoreRows("skip");
    ASSERT_EQ(importer.seen.size(), 1);
    EXPECT_EQ(importer.seen[0][99], "v99");
    EXPECT_TRUE(importer.seen[0][100].isEmpty());

    // Cells beyond a row's last used column arrive empty.
    auto narrow = window();
    ASSERT_TRUE(narrow->LoadFile(sheetFile({{"코드", "상호", "비고"}, {"0200", "짧은 행"}})));
    narrow->StoreRows("skip");
    EXPECT_EQ(importer.seen.last()[1], "짧은 행");
    EXPECT_TRUE(importer.seen.last()[2].isEmpty());
}

TEST_F(ImportTest, AnUnreadableFileChangesNothing) {
    writeFile(prog.path("bad.xls"), "코드,상호\r\n0001,해솔\r\n");
    auto w = window();
    EXPECT_FALSE(w->LoadFile(prog.path("bad.xls")));
    // The file is named with the reason it cannot be read.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(kUnreadable + "\r\r" + prog.path("bad.xls") + ": ")) << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("XLS")) << qPrintable(messages.last());
    // Nothing to store: "init" cannot empty the table for a sheet that was never read.
    EXPECT_FALSE(w->ButtonSave->isEnabled());

    ASSERT_TRUE(w->LoadFile(kFixture));
    EXPECT_FALSE(w->LoadFile(prog.path("missing.xls")));
    EXPECT_EQ(w->AdvStringGrid1->rowCount(), 6); // the grid keeps the sheet it showed
    EXPECT_EQ(w->AdvStringGrid1->cell(1, 0), "0001");
    EXPECT_TRUE(importer.seen.isEmpty());
    EXPECT_EQ(table.recCount(), 4);
}

// "init": the question, then the table emptied alone and opened shared again.
TEST_F(ImportTest, InitEmptiesTheTableOnlyAfterYes) {
    MemoryTable view = customerTable();
    struct Case {
        const char* name;
        bool answer;
        bool inUse;
        QStringList messages;
        qint64 recordsAfter; // in the table once the rows are in
        int rowsHandedOver;
    } cases[] = {
        {"no", false, false, {kInitQuestion}, 4, 0},
        {"yes", true, false, {kInitQuestion, "관련 자료를 삭제하였습니다", summary(2, 0, 0, 2)}, 2, 2},
        {"in use elsewhere",
         true,
         true,
         {kInitQuestion,
          "데이타베이스를 다른곳에서 사용중이라 실패하였습니다.\r모든 프로그램을 종료하고 네트웍상에서 "
          "다른 사용자가 있는지 확인하시고\r컴퓨터를 껏다 키신후에 다시 실행하십시오."},
         4,
         0},
    };
    for (const Case& c : cases) {
        table = customerTable();
        table.setOpenElsewhere(c.inUse);
        importer.seen.clear();
        messages.clear();
        auto w = window();
        w->ViewDataSet = &view;
        ASSERT_TRUE(w->LoadFile(sheetFile({{"코드", "상호"}, {"0001", "첫째"}, {"0300", "둘째"}})));
        messages.answer(c.answer);
        w->StoreRows("init");
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(table.recCount(), c.recordsAfter) << c.name;
        EXPECT_EQ(importer.seen.size(), c.rowsHandedOver) << c.name;
        EXPECT_TRUE(table.active()) << c.name;
        EXPECT_FALSE(table.exclusive()) << c.name;
        EXPECT_TRUE(view.active()) << c.name;
        if (c.rowsHandedOver == 0) {
            EXPECT_EQ(record(1), QStringList({"0001", "해솔상회", "12", "01234", "첫 거래"})) << c.name;
        }
    }
}

TEST_F(ImportTest, TheChoiceDialog) {
    struct Case {
        const char* name;
        const char* radio; // checked before the key; empty: as designed
        Qt::Key key;
        QString choice;
    } cases[] = {
        {"as designed", "", Qt::Key_F12, "skip"},
        {"overwrite", "RadioButtonOver", Qt::Key_F12, "over"},
        {"empty first", "RadioButtonInit", Qt::Key_F12, "init"},
        {"cancelled", "RadioButtonInit", Qt::Key_Escape, "stop"},
    };
    for (const Case& c : cases) {
        TFormExcel2Stat stat;
        whenModal([&](QWidget* w) {
            if (*c.radio) w->findChild<QRadioButton*>(c.radio)->setChecked(true);
            QTest::keyClick(w, c.key);
        });
        stat.exec();
        EXPECT_EQ(stat.Choice, c.choice) << c.name;
    }
}

// The whole window as the user drives it: the file chosen as it opens, F12,
// the choice, the summary, and the window closes.
TEST_F(ImportTest, DrivenByKeys) {
    dialogs.answer(kFixture);
    TFormExcel2DBF w;
    w.OnImportRow = importer.fn();
    w.Table = &table;
    whenModal([&](QWidget* window) {
        ASSERT_EQ(window, &w);
        // Once the file dialog, which comes right after the window, is done: F12.
        QTimer::singleShot(20, window, [&, window] {
            EXPECT_EQ(dialogs.count(), 1);
            whenModalOf<TFormExcel2Stat>([](TFormExcel2Stat* stat) {
                stat->RadioButtonOver->setChecked(true);
                QTest::keyClick(stat, Qt::Key_F12);
            });
            QTest::keyClick(window, Qt::Key_F12);
        });
    });
    EXPECT_EQ(w.exec(), 1);
    EXPECT_EQ(importer.modes, QStringList(5, "over"));
    EXPECT_EQ(messages.texts(), QStringList{summary(5, 1, 0, 0, 4)});
    EXPECT_EQ(record(1).mid(0, 3), QStringList({"0001", "해솔상회", "12"}));
}

// An export read back through the import gives the same records, keys included.
TEST_F(ImportTest, ExportThenImportGivesTheSameRecords) {
    const QString path = prog.path("round.xls");
    MemoryTable source = customerTable();
    {
        TFormDBF2Excel w;
        w.SourceKind = "DBF";
        w.DataSet = &source;
        w.FieldList = {
            {"CODE", "코드"}, {"NAME", "상호"}, {"QTY", "수량"}, {"ZIP", "우편번호"}, {"NOTE", "비고"}};
        w.FileName = path;
        w.show();
        w.SaveClicked();
    }
    table = MemoryTable({{"CODE", 6}, {"NAME", 20}, {"QTY", 8, 'N'}, {"ZIP", 6}, {"NOTE", 30}},
                        {{"CODE", {"CODE"}}});
    auto w = window();
    ASSERT_TRUE(w->LoadFile(path));
    w->StoreRows("skip");
    EXPECT_EQ(messages.last(), summary(4, 0, 0, 4));
    // Records as stored (padded to their widths), in key order.
    auto records = [](MemoryTable& t) {
        QList<QStringList> out;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            QStringList r;
            for (const char* f : {"CODE", "NAME", "QTY", "ZIP", "NOTE"})
                r.append(t.field(f));
            out.append(r);
        }
        return out;
    };
    EXPECT_EQ(table.recCount(), source.recCount());
    EXPECT_EQ(records(table), records(source));
}

} // namespace

namespace {

// F1 and the help buttons open the windows' help pages; the import window
// leaves the key F1 alone.
TEST_F(ImportTest, HelpPages) {
    TFormDBF2Excel out;
    out.SourceKind = "ADV";
    out.show();
    QTest::keyClick(&out, Qt::Key_F1);
    auto in = window();
    QTest::keyClick(in.get(), Qt::Key_F1);
    EXPECT_EQ(launched.opened(), QStringList{xHelpAddress("u_cow134", "u")});
    in->ButtonHelp->click();
    EXPECT_EQ(launched.opened().value(1), xHelpAddress("u_cow135", "u"));
}

} // namespace
