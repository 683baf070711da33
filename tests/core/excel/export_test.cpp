// The Excel export window: tables, filled grids and report rows into .XLS
// files that FreeXL (and LibreOffice, where installed) read back intact.
#include "common/full_disk.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xProgressTerm.h"
#include "core/report/xPrtOn.h"
#include "core/module/xModule.h"
#include "excel_test_util.h"
#include "platform/ini/inifile.h"
#include "platform/xls/xlscells.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

namespace {

using qb::kit::BoxKind;

const QString kDone = QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r");
const QString kFailed = QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다.");

QList<TFormDBF2Excel::FieldPair> customerFields() {
    const QStringList fields{"CODE", "NAME", "QTY", "ZIP", "NOTE"};
    QList<TFormDBF2Excel::FieldPair> out;
    for (int i = 0; i < fields.size(); ++i)
        out.append({fields[i], customerCaptions()[i]});
    return out;
}

// The records of customerTable() as the sheet must hold them, in code order.
QList<QStringList> customerSheet() {
    return {customerCaptions(),
            {"00-1", "", "0", "", "여러 줄\r\n두 번째 줄"},
            {"0001", "해솔상회", "12", "01234", "첫 거래"},
            {"0002", "똠방각하 (본점)", "3500.5", "", ""},
            {"10023", "Kim's \"Shop\", Ltd", "-7", "06236", "x"}};
}

// Blank cells at the end of a row read back as empty texts up to the sheet's width.
QList<QStringList> padded(QList<QStringList> rows) {
    qsizetype width = 0;
    for (const QStringList& r : rows)
        width = std::max(width, r.size());
    for (QStringList& r : rows)
        while (r.size() < width)
            r.append(QString());
    return rows;
}

struct ExportTest : ExcelFixture {
    MemoryTable table = customerTable();

    // A table export window, shown as its caller shows it (not modally here).
    std::unique_ptr<TFormDBF2Excel> tableWindow(const QString& section, const QString& fileName) {
        auto w = std::make_unique<TFormDBF2Excel>();
        w->SourceKind = "DBF";
        w->DataSet = &table;
        w->FieldList = customerFields();
        w->Section = section;
        w->FileName = fileName;
        w->show();
        return w;
    }
    QStringList comboTexts(const TFormDBF2Excel& w) {
        QStringList out;
        for (const QComboBox* c : w.ComboBoxes)
            out.append(c->currentText());
        return out;
    }
};

TEST_F(ExportTest, TableReadsBackCellForCellAndOpensAfterwards) {
    const QString path = prog.path("OUT/SUB/CUSTOMERS.XLS"); // the folder is created
    table.go(3);
    auto w = tableWindow("QBGuest", path);
    EXPECT_EQ(w->StaticTextMsg->text(), "해당자료가 4개 존재합니다");
    EXPECT_EQ(w->Offered(), customerCaptions());
    messages.answer(true);
    w->SaveClicked();

    EXPECT_EQ(readBack(path), padded(customerSheet()));
    EXPECT_EQ(table.recNo(), 3); // the caller's record is current again
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown()[0].kind, BoxKind::Question);
    EXPECT_EQ(messages.last(), kDone + path + " 엑셀파일을 지금 열어보겠습니끼 ?");
    EXPECT_EQ(launched.opened(), QStringList{path});
    // The staging grid is widened to its contents.
    EXPECT_GT(w->Staged().columnWidths.value(1), w->Staged().columnWidths.value(2));

    // Answered no, nothing is opened.
    messages.clear();
    messages.answers({true, false}); // overwrite, then do not open
    w->SaveClicked();
    EXPECT_EQ(launched.opened().size(), 1);
}

// LibreOffice reads the export as FreeXL does: text stays text (leading zeros,
// postcodes), numbers are numbers.
TEST_F(ExportTest, LibreOfficeReadsTheTableExport) {
    const QString path = prog.path("export.xls");
    auto w = tableWindow("QBGuest", path);
    w->SaveClicked();
    QByteArray csv;
    for (const QStringList& row : padded(customerSheet())) {
        QStringList fields;
        for (const QString& t : row) {
            if (t.isEmpty() || qb::xls::exactNumber(t))
                fields.append(t);
            else
                fields.append('"' + QString(t).replace("\r\n", "\n").replace('"', "\"\"") + '"');
        }
        csv += fields.join(',').toUtf8() + '\n';
    }
    writeFile(prog.path("expected.csv"), csv);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QB_SOURCE_DIR "/scripts/xls-libreoffice-check"),
            {path, prog.path("expected.csv")});
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString out = QString::fromUtf8(p.readAll());
    if (p.exitCode() == 77) GTEST_SKIP() << out.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
}

TEST_F(ExportTest, ColumnChoiceFollowsTheDropDownsAndIsKeptPerCaller) {
    const QString path = prog.path("choice.xls");
    // Drop-downs C, A, E chosen, B and D left empty: the sheet has no gaps and
    // follows the drop-downs, not the order of the captions.
    {
        auto w = tableWindow("QBGuest.export", path);
        for (QComboBox* c : w->ComboBoxes)
            EXPECT_EQ(c->count(), 6);           // an empty entry and the five captions
        EXPECT_EQ(comboTexts(*w).join(""), ""); // nothing kept yet
        w->ComboBoxes[0]->setCurrentText("우편번호");
        w->ComboBoxes[2]->setCurrentText("코드");
        w->ComboBoxes[4]->setCurrentText("우편번호"); // the same caption twice
        w->SaveClicked();
        EXPECT_EQ(readBack(path).value(0), QStringList({"우편번호", "코드", "우편번호"}));
        EXPECT_EQ(readBack(path).value(2), QStringList({"01234", "0001", "01234"}));
        w->done(0); // closing keeps the choice
    }
    const qb::IniFile ini(xProgramLogFile("DBF2XLS.INI"));
    EXPECT_EQ(ini.readString("QBGuest", "F01"), "우편번호");
    EXPECT_EQ(ini.readString("QBGuest", "F02"), "");
    EXPECT_EQ(ini.readString("QBGuest", "F03"), "코드");

    // The same caller, under another suffix, finds its choice again.
    {
        auto w = tableWindow("QBGuest.other", path);
        EXPECT_EQ(comboTexts(*w).mid(0, 5), QStringList({"우편번호", "", "코드", "", "우편번호"}));
        w->done(0);
    }
    // A stored caption that is no longer offered selects nothing; with nothing
    // chosen every column goes out in its order.
    qb::IniFile(xProgramLogFile("DBF2XLS.INI")).writeString("Other", "F01", "사라진 항목");
    auto w = tableWindow("Other", path);
    EXPECT_EQ(w->ComboBoxes[0]->currentIndex(), -1);
    EXPECT_EQ(w->ChosenColumns(), QList<int>({0, 1, 2, 3, 4}));
}

// A caller may pad its captions for its own grid; the drop-downs list them
// trimmed, and choosing one must take that column.
TEST_F(ExportTest, PaddedCaptionsCanBeChosen) {
    auto w = std::make_unique<TFormDBF2Excel>();
    w->SourceKind = "DBF";
    w->DataSet = &table;
    w->FieldList = {{"CODE", "  고객번호"}, {"NAME", "고객명"}, {"", "끝"}, {"ZIP", "뒤"}};
    w->FileName = prog.path("pad.xls");
    w->show();
    EXPECT_EQ(w->Offered(), QStringList({"  고객번호", "고객명"})); // a blank field ends the list
    w->ComboBoxes[0]->setCurrentText("고객번호");
    w->SaveClicked();
    EXPECT_EQ(readBack(prog.path("pad.xls")).value(0), QStringList({"고객번호"}));
}

TEST_F(ExportTest, SaveDialogProposesADatedNameInTheDocFolder) {
    auto w = tableWindow("QBM", QString());
    w->SaveClicked(); // the dialog is cancelled
    ASSERT_EQ(dialogs.count(), 1);
    const qb::kit::FileDialogRequest r = dialogs.requests()[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(QDir(r.folder).canonicalPath(), QDir(prog.path("DOC")).canonicalPath());
    EXPECT_EQ(r.fileName, "DOLVEN-QBM-25-03-04.XLS");
    EXPECT_EQ(r.defaultExt, "XLS");
    EXPECT_EQ(r.filter, "Excel Files (*.XLS)|*.XLS");
    EXPECT_TRUE(QDir(prog.path("DOC")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(w->isVisible());

    dialogs.answer(prog.path("DOC/chosen.XLS"));
    w->SaveClicked();
    EXPECT_EQ(readBack(prog.path("DOC/chosen.XLS")).size(), 5);

    // The other sources' names.
    TFormDBF2Excel grid, report;
    grid.SourceKind = "ADV";
    report.SourceKind = "SDF";
    EXPECT_EQ(grid.DefaultName(), "DOLVEN-ADV-25-03-04.XLS");
    EXPECT_EQ(report.DefaultName(), "DOLVEN-SDF-25-03-04.XLS");
}

TEST_F(ExportTest, DecliningToOverwriteKeepsTheOldFileAndAsksNothingMore) {
    const QString path = prog.path("old.xls");
    writeFile(path, "old contents");
    auto w = tableWindow("QBM", path);
    messages.answer(false);
    w->SaveClicked();
    EXPECT_EQ(fileBytes(path), "old contents");
    EXPECT_EQ(messages.texts(), QStringList{"파일 " + path + " 이미 존재합니다. 덮어쓰시겠습니까  ?"});

    messages.clear();
    messages.answers({true, false});
    w->SaveClicked();
    EXPECT_EQ(readBack(path).size(), 5);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().startsWith(kDone));
}

TEST_F(ExportTest, AFailedWriteIsReportedAndLeavesNoFile) {
    writeFile(prog.path("blocker"), "a file where a folder should be");
    const QString path = prog.path("blocker/out.xls");
    auto w = tableWindow("QBM", path);
    w->SaveClicked();
    // The file and why it could not be written follow the message.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(kFailed + "\r\r" + path + "\r")) << qPrintable(messages.last());
    EXPECT_TRUE(launched.opened().isEmpty());

    // A text too long for a cell: the writer refuses the sheet, the old file stays.
    const QString kept = prog.path("kept.xls");
    writeFile(kept, "previous export");
    MemoryTable memo({{"KEY", 4}, {"MEMO", 0, 'M'}}, {});
    memo.add({"1", QString(40000, QChar(u'가'))});
    TFormDBF2Excel m;
    m.SourceKind = "DBF";
    m.DataSet = &memo;
    m.FieldList = {{"KEY", "번호"}, {"MEMO", "메모"}};
    m.FileName = kept;
    m.show();
    messages.clear();
    messages.answer(true); // overwrite
    m.SaveClicked();
    EXPECT_TRUE(messages.last().startsWith(kFailed + "\r\r" + kept + "\r")) << qPrintable(messages.last());
    EXPECT_EQ(fileBytes(kept), "previous export");
    EXPECT_EQ(QDir(prog.path()).entryList({"*.xls*"}, QDir::Files), QStringList{"kept.xls"});
}

// On a full disk no success is said: the message names the file and why, the
// old file stays byte for byte; with space again the same save succeeds.
TEST_F(ExportTest, AFullDiskSaysWhichFileAndKeepsTheOldOne) {
    QB_ON_FULL_DISK();
    QDir().mkpath(prog.path("OUT"));
    const QString path = prog.path("OUT/CUSTOMERS.XLS");
    writeFile(path, "previous export");
    auto w = tableWindow("QBGuest", path);
    {
        fulldisk::Full full(prog.path("OUT"), 4096);
        messages.answer(true); // overwrite
        w->SaveClicked();
        ASSERT_EQ(messages.count(), 2);
        EXPECT_TRUE(messages.last().startsWith(kFailed)) << qPrintable(messages.last());
        EXPECT_TRUE(messages.last().contains(path)) << qPrintable(messages.last());
        EXPECT_TRUE(messages.last().contains(QStringLiteral("디스크 공간 부족")))
            << qPrintable(messages.last());
        EXPECT_EQ(fileBytes(path), "previous export");
        EXPECT_EQ(QDir(prog.path("OUT")).entryList(QDir::Files | QDir::Hidden), QStringList{"CUSTOMERS.XLS"});
        EXPECT_TRUE(launched.opened().isEmpty());
    }
    messages.clear();
    messages.answers({true, false}); // overwrite, then do not open
    w->SaveClicked();
    EXPECT_EQ(readBack(path), padded(customerSheet()));
    EXPECT_TRUE(messages.last().startsWith(kDone)) << qPrintable(messages.last());
}

// The scan follows the caller's order and query, leaves deleted records out,
// writes no empty rows for them, and puts the caller's record back.
TEST_F(ExportTest, ScanFollowsTheQueryAndSkipsDeletedRecords) {
    table.add({"0003", "삭제될 거래처", "1", "", ""});
    table.go(5);
    table.lock();
    table.remove();
    table.unlock();
    table.setQuery("\"0\" $ CODE");
    table.go(2);
    auto w = tableWindow("QBM", prog.path("q.xls"));
    EXPECT_EQ(w->StaticTextMsg->text(), "해당자료가 4개 존재합니다");
    w->SaveClicked();
    const QList<QStringList> rows = readBack(prog.path("q.xls"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[4].value(0), "10023"); // in CODE order, "00-1" first
    EXPECT_EQ(rows[1].value(0), "00-1");
    EXPECT_EQ(table.recNo(), 2);
}

// A table that presses the stop button of the progress window while its
// fourth record is read.
class StoppingTable : public MemoryTable {
  public:
    using MemoryTable::MemoryTable;
    mutable int rowsRead = 0;
    QString field(const QString& name) const override {
        if (name == "CODE" && ++rowsRead == 4)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TFormProgressTerm*>(w)) p->ButtonStop->click();
        return MemoryTable::field(name);
    }
};

TEST_F(ExportTest, StopWritesTheRowsStagedAndSaysSo) {
    StoppingTable t({{"CODE", 6}, {"NAME", 20}}, {});
    for (int i = 1; i <= 10; ++i)
        t.add({QString("%1").arg(i, 4, 10, QChar('0')), QString("거래처%1").arg(i)});
    t.go(7);
    TFormDBF2Excel w;
    w.SourceKind = "DBF";
    w.DataSet = &t;
    w.FieldList = {{"CODE", "코드"}, {"NAME", "상호"}};
    w.FileName = prog.path("stopped.xls");
    w.show();
    w.SaveClicked();
    EXPECT_TRUE(w.Stopped());
    const QList<QStringList> rows = readBack(prog.path("stopped.xls"));
    ASSERT_EQ(rows.size(), 5); // captions and the four rows staged, no empty rows after them
    EXPECT_EQ(rows[4], QStringList({"0004", "거래처4"}));
    EXPECT_EQ(messages.texts(), QStringList{"작업이 중지되어 4건만 저장하였습니다."});
    EXPECT_TRUE(launched.opened().isEmpty());
    EXPECT_EQ(t.recNo(), 7);
}

// A column naming a field the table lacks: the error reaches the user, no
// file is written, and the table and the window are as they were.
TEST_F(ExportTest, AFieldTheTableLacksEndsTheExportCleanly) {
    table.go(3);
    auto w = std::make_unique<TFormDBF2Excel>();
    w->SourceKind = "DBF";
    w->DataSet = &table;
    w->FieldList = {{"CODE", "코드"}, {"NOPE", "없는 항목"}};
    w->FileName = prog.path("lacking.xls");
    w->show();
    QTest::keyClick(w.get(), Qt::Key_F6);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("NOPE")) << messages.last().toStdString();
    EXPECT_FALSE(QFile::exists(prog.path("lacking.xls")));
    EXPECT_EQ(table.recNo(), 3);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFormProgressTerm*>(top) && top->isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ExportTest, SeventyThousandRecordsAreCappedWithAWarning) {
    MemoryTable big({{"N", 6}}, {});
    for (int i = 0; i < 70000; ++i)
        big.add({QString::number(i)});
    TFormDBF2Excel w;
    w.SourceKind = "DBF";
    w.DataSet = &big;
    w.FieldList = {{"N", "번호"}};
    w.FileName = prog.path("big.xls");
    w.show();
    w.SaveClicked();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].text,
              "엑셀로 저장가능한 자료갯수는 65,530개 입니다.\r\n나머지 자료는 엑셀로 "
              "저장되지 않으니 주의 바랍니다.");
    EXPECT_TRUE(messages.last().startsWith(kDone));
    const QList<QStringList> rows = readBack(prog.path("big.xls"));
    ASSERT_EQ(rows.size(), 65531);
    EXPECT_EQ(rows.last().value(0), "65529");
}

TEST_F(ExportTest, UserFieldColumnsAreComputedByBothCallbacks) {
    QStringList calls;
    auto w = std::make_unique<TFormDBF2Excel>();
    w->SourceKind = "DBF";
    w->DataSet = &table;
    w->FieldList = {{"CODE", "코드"}, {"UDF-07", "계산"}};
    w->UserFieldTag = 42;
    w->UserFieldProc = [&](const QString& folder, int nn, qb::kit::TxCursor& ds, QString& value, int tag) {
        calls.append(QString("proc %1 %2 %3").arg(nn).arg(tag).arg(folder == xServerName()));
        value += ":" + ds.field("NAME").trimmed();
    };
    w->OnUserField = [&](const QString&, int, qb::kit::TxCursor&, QString& value, int) { value += "  "; };
    w->FileName = prog.path("udf.xls");
    w->show();
    w->SaveClicked();
    const QList<QStringList> rows = readBack(prog.path("udf.xls"));
    EXPECT_EQ(rows.value(2), QStringList({"0001", "UDF:해솔상회"})); // in code order, after "00-1"
    EXPECT_EQ(calls.value(0), "proc 7 42 1");
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(ExportTest, GridRowsGoOutTrimmedAndTheGridStaysAsItWas) {
    qb::kit::TxStringGrid grid;
    grid.setColumns({{"", " 순번"}, {"", "고객명  "}, {"", "  금액"}});
    grid.setRowCount(3);
    grid.setCell(1, 0, "1");
    grid.setCell(1, 1, " 홍길동 ");
    grid.setCell(1, 2, "  12,000");
    grid.setCell(2, 0, "2");
    grid.setCell(2, 2, "0012");
    TFormDBF2Excel w;
    w.SourceKind = "ADV";
    w.SourceGrid = &grid;
    w.FileName = prog.path("grid.xls");
    w.show();
    EXPECT_EQ(w.StaticTextMsg->text(), "해당자료가 2개 존재합니다");
    EXPECT_EQ(w.Offered(), QStringList({"순번", "고객명", "금액"}));
    w.ComboBoxes[0]->setCurrentText("금액");
    w.ComboBoxes[1]->setCurrentText("고객명");
    w.SaveClicked();
    EXPECT_EQ(readBack(prog.path("grid.xls")),
              QList<QStringList>({{"금액", "고객명"}, {"12,000", "홍길동"}, {"0012", ""}}));
    EXPECT_EQ(grid.cell(1, 1), " 홍길동 ");
    EXPECT_EQ(grid.cell(0, 1), "고객명  ");
}

struct ReportExportTest : ExcelFixture {
    // Writes a report's Excel rows through the report object, as a print class does.
    void writeReport(int lines) {
        TxPrtOn p;
        p.Target = "EXC";
        ASSERT_TRUE(p.OpenOutput("t"));
        for (int i = 1; i <= lines; ++i)
            p.PrtRow({{".D01", QString("%1").arg(i, 3, 10, QChar('0')), "번호"},
                      {".D02", i % 2 ? "09:30" : "오후 12:30", "시간"},
                      {".SEQ", QString::number(i), "순번"},
                      {".D03", "김" + QString::number(i), "고객명"}});
        p.CloseOutput();
    }
};

TEST_F(ReportExportTest, ReportRowsGoOutWithTimesQuoted) {
    writeReport(10);
    TFormDBF2Excel w;
    w.SourceKind = "SDF";
    w.Section = "QBPRT#31";
    w.ReportFile = qb::report::workfile::path();
    w.FileName = prog.path("report.xls");
    w.show();
    EXPECT_EQ(w.Offered(), QStringList({"번호", "시간", "고객명"}));
    EXPECT_TRUE(w.ButtonSave->isEnabled());
    w.SaveClicked();
    EXPECT_EQ(w.StaticTextMsg->text(), "해당자료가 10개 존재합니다");
    const QList<QStringList> rows = readBack(prog.path("report.xls"));
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], QStringList({"번호", "시간", "고객명"}));
    EXPECT_EQ(rows[1], QStringList({"001", "\"09:30\"", "김1"}));
    EXPECT_EQ(rows[2], QStringList({"002", "오후 12:30", "김2"}));
}

TEST_F(ReportExportTest, AnEmptyOrCaptionlessReportCannotBeSaved) {
    const QString path = qb::report::workfile::path();
    struct Case {
        const char* name;
        QByteArray content;
        QString message;
    } cases[] = {
        {"no file", QByteArray(), "엑셀로 전환할 자료가 존재하지 않아서 더 이상의 진행이 불가능합니다."},
        {"empty", QByteArray(""), "엑셀로 전환할 자료가 존재하지 않아서 더 이상의 진행이 불가능합니다."},
        {"no captions", qb::report::workfile::makeRecord({}),
         "셀이 존재하지 않아서 엑셀로의 전환이 불가능합니다."},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        if (qstrcmp(c.name, "no file") != 0) writeFile(path, c.content);
        messages.clear();
        TFormDBF2Excel w;
        w.SourceKind = "SDF";
        w.ReportFile = path;
        w.FileName = prog.path("none.xls");
        w.show();
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.name;
        EXPECT_FALSE(w.ButtonSave->isEnabled()) << c.name;
        QTest::keyClick(&w, Qt::Key_F6);
        EXPECT_FALSE(QFile::exists(prog.path("none.xls"))) << c.name;
        EXPECT_TRUE(w.isVisible()) << c.name;
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << c.name;
    }
}

// The grids' pop-up item runs the export over what the grid shows.
TEST_F(ExportTest, GridPopupItemsExport) {
    qb::kit::TxDBGrid dbGrid;
    dbGrid.setColumns(
        {{"CODE", "코드"},
         qb::kit::TxColumn("SEL", "선택").computed([](const qb::kit::TxCursor&) { return "V"; }),
         {"NAME", "상호"}});
    dbGrid.setCursor(&table);
    table.go(2);
    dbGrid.syncToCursor();
    QAction* item = xAddExcelItem(&dbGrid, "&1. 엑셀로 저장하기", "QBGuest", {}, prog.path("DOC/table.XLS"));
    EXPECT_EQ(dbGrid.popupMenu()->actions().value(0), item);
    whenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_F6);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    messages.answer(false);
    item->trigger();
    // The grid's own columns that name a field, the computed one left out.
    EXPECT_EQ(readBack(prog.path("DOC/table.XLS")).value(0), QStringList({"코드", "상호"}));
    EXPECT_EQ(readBack(prog.path("DOC/table.XLS")).size(), 5);
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_FALSE(dbGrid.cursorModel()->frozen());

    qb::kit::TxStringGrid rows;
    rows.setColumns({{"", "순번"}, {"", "상호"}});
    rows.setRowCount(2);
    rows.setCell(1, 0, "1");
    rows.setCell(1, 1, "해솔");
    QAction* rowItem = xAddExcelItem(&rows, "&1. 엑셀로 저장하기", "QBOrder", prog.path("DOC/rows.XLS"));
    whenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_F6);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    messages.answer(false);
    rowItem->trigger();
    EXPECT_EQ(readBack(prog.path("DOC/rows.XLS")), QList<QStringList>({{"순번", "상호"}, {"1", "해솔"}}));
}

// A telephone that an input box's mask left without a number ("01 -", as
// records of earlier versions hold it) is none on a data grid and in its
// export; a real number, and the same text in a field that is no telephone,
// stay as stored.
TEST_F(ExportTest, ATelephoneLeftAsItsMaskIsNoneOnTheGridAndInTheSheet) {
    struct Phones : MemoryTable {
        using MemoryTable::MemoryTable;
        bool isPhoneField(const QString& name) const override { return name == "TEL" || name == "HP"; }
    };
    Phones phones({{"CODE", 4}, {"TEL", 14}, {"HP", 14}, {"NOTE", 14}}, {{"CODE", {"CODE"}}});
    phones.add({"0001", "02  -123-4567", "01 -", "01 -"});
    phones.add({"0002", "    -", "01-", ""});
    phones.add({"0003", "02  -", "010-1234-5678", ""});
    phones.go(1);
    EXPECT_EQ(phones.shownField("HP"), QString(14, ' ')); // as wide as the field, for a print's columns
    EXPECT_EQ(phones.shownField("NOTE"), "01 -          ");

    qb::kit::TxDBGrid grid;
    grid.setColumns({{"CODE", "코드"}, {"TEL", "전화"}, {"HP", "휴대폰"}, {"NOTE", "비고"}});
    grid.setCursor(&phones);
    QList<QStringList> shown;
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << grid.model()->data(grid.model()->index(r, c)).toString();
        shown << row;
    }
    const QList<QStringList> expected = {
        {"0001", "02  -123-4567", "", "01 -"}, {"0002", "", "", ""}, {"0003", "", "010-1234-5678", ""}};
    EXPECT_EQ(shown, expected);

    whenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_F6);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    messages.answer(false);
    xAddExcelItem(&grid, "&1. 엑셀로 저장하기", "Phones", {}, prog.path("DOC/phones.XLS"))->trigger();
    EXPECT_EQ(readBack(prog.path("DOC/phones.XLS")),
              QList<QStringList>({{"코드", "전화", "휴대폰", "비고"}}) + expected);
}

} // namespace
