// The day planner's window and the yearly-events list as the operator uses
// them: an unused year, the slots sorted on leaving a time box, the memo
// state, the monthly dialog, the yearly import, the export of the 64 columns,
// and the list's save, kind choice, search and print.
#include "year_support.h"

#include "common/elsewhere.h"
#include "common/files.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/uZNMessageYN.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/requests/xOutreachWindows.h"
#include "core/requests/xYearMemo.h"
#include "ledgers/planner/TFormDateAdd.h"
#include "ledgers/planner/TFormYearData.h"
#include "ledgers/planner/TFormYearFound.h"
#include "ledgers/planner/TFormYearMain.h"
#include "ledgers/planner/TFormYearMonth.h"
#include "ledgers/planner/TZNPrt31.h"
#include "ledgers/planner/YearRecords.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlsreader.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

using namespace year_test;
using qb::ledgers::TFormDateAdd;
using qb::ledgers::TFormYearData;
using qb::ledgers::TFormYearMain;
using qb::ledgers::TFormYearMonth;

namespace {

struct PlannerWindow : YearFixture {
    std::unique_ptr<TFormYearMain> w;
    void open() {
        w = std::make_unique<TFormYearMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~PlannerWindow() override {
        if (w) w->close();
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
    // Day rows written before the window opens.
    void day(const QString& date, const QString& memo = {}) {
        DataSet ds;
        OpenTIMEZN(data(), ds, true, false, date.left(4).toInt());
        ds.setOrderTag("DATE");
        YearMemoNewDay(ds, date);
        if (!memo.isEmpty()) qb::ledgers::StoreYearMemo(ds, memo);
    }
    QString current() const { return w->Table().eof() ? QString() : w->Table().fieldTrim("DATE"); }
    // Another PC's change of a slot of a day.
    void slotElsewhere(const QString& date, int n, const QString& time, const QString& text) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet ds;
            OpenTIMEZN(data(), ds, true, false, date.left(4).toInt());
            ds.setOrderTag("DATE");
            ds.seek(date);
            ds.change([&](DataSet& d) {
                d.setField(qb::ledgers::YearTimeField(n), time);
                d.setField(qb::ledgers::YearTextField(n), text);
            });
        }));
    }
    // The first three slots of a day as stored.
    QList<qb::ledgers::YearSlot> stored(const QString& date) {
        DataSet ds;
        OpenTIMEZN(data(), ds, false, false, date.left(4).toInt());
        ds.setOrderTag("DATE");
        ds.seek(date);
        return qb::ledgers::ReadYearSlots(ds).mid(0, 3);
    }
    // The focus moved to a box as Tab or a click moves it.
    static void leaveTo(QWidget* box) {
        box->setFocus();
        QCoreApplication::processEvents();
    }
};

} // namespace

// A year never used gets its table, empty, with the planner's fields and tag;
// nothing to write to: slots and memo are off, F4 finds nothing to delete.
TEST_F(PlannerWindow, AnUnusedYearIsMadeEmpty) {
    open();
    EXPECT_EQ(w->LabelYear->text(), "2025");
    const QString file = data() + "/TIME/ZN2031.DBF";
    ASSERT_FALSE(QFile::exists(file));
    w->SetYear(2031);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(w->LabelCount->text(), "0 / 0");
    EXPECT_FALSE(w->xEditH[0]->isEnabled());
    EXPECT_FALSE(w->xEditT[29]->isEnabled());
    EXPECT_FALSE(w->MemoYear->isEnabled());
    key(Qt::Key_F4);
    EXPECT_EQ(messages.texts(), QStringList{"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."});

    w->Table().close(); // dbftool opens the table for itself
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/dbftool", {"dump", file});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString dump = QString::fromLatin1(tool.readAllStandardOutput());
    EXPECT_EQ(dump.count("fielddesc@"), 65);
    EXPECT_TRUE(dump.contains("[tag "));
    EXPECT_EQ(dump.count("[tag "), 1);
    EXPECT_TRUE(dump.contains("=DATE\n")) << dump.left(2000).toStdString();
    EXPECT_TRUE(dump.contains("records=0") || dump.contains("recCount=0") || !dump.contains("[record "));
}

// Leaving a time box sorts the slots and stores them; the focus goes to the
// text of the slot whose time was left. The week day shows in the list.
TEST_F(PlannerWindow, LeavingATimeBoxSortsTheSlots) {
    day("2025.03.10");
    open();
    ASSERT_EQ(current(), "2025.03.10");
    EXPECT_EQ(w->GroupBoxDay->title(), "금일일정(03월10일)");
    EXPECT_EQ(w->DBGrid1->model()->index(0, 2).data().toString(), "월");
    ASSERT_TRUE(w->xEditH[0]->isEnabled());
    activate(w.get());
    w->xEditH[0]->setFocus();
    w->xEditH[0]->SetText("14:00");
    w->xEditT[0]->SetText("회의");
    w->xEditT[1]->SetText("메모");
    w->xEditH[2]->SetText("09:30");
    w->xEditT[2]->SetText("출근");
    w->xEditT[6]->setFocus();
    QCoreApplication::processEvents();

    EXPECT_EQ(w->xEditH[0]->Text(), "09:30");
    EXPECT_EQ(w->xEditT[0]->Text(), "출근");
    EXPECT_EQ(w->xEditH[1]->Text(), "14:00");
    EXPECT_EQ(w->xEditH[2]->Text(), "  :  ");
    EXPECT_EQ(w->xEditT[2]->Text(), "메모");
    EXPECT_EQ(QApplication::focusWidget(), w->xEditT[1]);
    const QList<qb::ledgers::YearSlot> stored = qb::ledgers::ReadYearSlots(w->Table());
    EXPECT_EQ(stored.mid(0, 3),
              QList<qb::ledgers::YearSlot>({{"09:30", "출근"}, {"14:00", "회의"}, {"  :  ", "메모"}}));

    // Leaving a text box stores the texts as typed.
    w->xEditT[1]->SetText("회의 취소");
    w->xEditT[3]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(qb::ledgers::ReadYearSlots(w->Table())[1].text, "회의 취소");
}

// A click anywhere in an empty time box starts the time at its first place;
// a time the clock lacks is refused where it was typed and not stored.
TEST_F(PlannerWindow, ATimeTypedAfterAClickIsTheTimeStored) {
    day("2025.03.10");
    open();
    activate(w.get());
    TxEdit* time = w->xEditH[0];
    const QPoint afterTheColon(time->width() - 4, time->height() / 2);
    QTest::mouseClick(time, Qt::LeftButton, {}, afterTheColon);
    ASSERT_TRUE(time->hasFocus());
    typeText(time, "0900");
    leaveTo(w->xEditT[0]);
    EXPECT_EQ(qb::ledgers::ReadYearSlots(w->Table())[0].time, "09:00");
    EXPECT_EQ(stored("2025.03.10")[0].time, "09:00");

    TxEdit* second = w->xEditH[1];
    QTest::mouseClick(second, Qt::LeftButton, {}, afterTheColon);
    typeText(second, "2570");
    leaveTo(w->xEditT[1]);
    EXPECT_EQ(messages.texts(), QStringList{"시간을 확인하세요.\r\r시는 0시부터 23시까지입니다."});
    EXPECT_TRUE(second->hasFocus()) << "the focus back on the time";
    EXPECT_EQ(second->EditText(), "25:70") << "what was typed kept";
    EXPECT_EQ(stored("2025.03.10")[1].time.trimmed(), ":");
}

// While the memo is edited F2 and F4 add and delete nothing, the list stands
// still, and "메모저장" stores the memo with its headline on the day it was
// typed for.
TEST_F(PlannerWindow, TheMemoStateKeepsItsDay) {
    day("2025.03.10", "old");
    day("2025.03.12");
    open();
    ASSERT_EQ(current(), "2025.03.10");
    activate(w.get());
    w->MemoYear->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->editing());
    EXPECT_FALSE(w->ButtonAdd->isEnabled());
    EXPECT_TRUE(w->ButtonMemoSave->isEnabled());
    key(Qt::Key_F2);
    key(Qt::Key_F4);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(days(2025).size(), 2);
    w->MemoYear->setPlainText("first\n\nthird");
    w->ButtonMemoSave->click();
    EXPECT_FALSE(w->editing());
    EXPECT_EQ(current(), "2025.03.10");
    EXPECT_EQ(days(2025).first(), "2025.03.10|" + lunarOf("2025.03.10") + "|first,third|first//third");

    // "저장취소" writes nothing.
    w->MemoYear->setFocus();
    QCoreApplication::processEvents();
    w->MemoYear->setPlainText("lost");
    w->ButtonMemoCancel->click();
    EXPECT_EQ(memo("2025.03.10"), "first//third");
}

// F2 adds a day through the date dialog, or moves to the day's row; F4 asks
// with the date and deletes on yes.
TEST_F(PlannerWindow, DaysAddedAndDeleted) {
    open();
    // A day refused is named and the dialog stays with it, to be put right.
    bool stayed = false;
    QString kept;
    whenModalOf<TFormDateAdd>([&](TFormDateAdd* d) {
        EXPECT_EQ(d->xEditMonth->Text() + d->xEditDay->Text(), "0310");
        d->xEditMonth->SetText("04");
        d->xEditDay->SetText("31");
        pressKey(d, Qt::Key_F12);
        stayed = d->isVisible();
        kept = d->xEditMonth->Text() + d->xEditDay->Text();
        EXPECT_TRUE(d->xEditDay->hasFocus());
        d->xEditMonth->SetText("03");
        d->xEditDay->SetText("10");
        pressKey(d, Qt::Key_F12);
    });
    key(Qt::Key_F2);
    EXPECT_EQ(messages.texts(), QStringList{"날짜가 올바르지 않습니다 : 2025.04.31"});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, "0431");
    EXPECT_EQ(current(), "2025.03.10");
    EXPECT_EQ(w->LabelCount->text(), "1 / 1");
    EXPECT_TRUE(w->xEditH[0]->isEnabled());

    messages.clear();
    messages.answer(true);
    key(Qt::Key_F4);
    EXPECT_EQ(messages.texts(),
              QStringList{"2025.03.10\r\r자료를 삭제하면 오늘의 행사와 메모등 관련자료가\r모두 "
                          "사라지게 됩니다.\r\r확실히 삭제하겠습니까 ?"});
    EXPECT_TRUE(days(2025).isEmpty());
}

// The monthly dialog refuses an empty content and files the line otherwise.
TEST_F(PlannerWindow, TheMonthlyDialog) {
    open();
    bool refused = false;
    whenModalOf<TFormYearMonth>([&](TFormYearMonth* d) {
        EXPECT_EQ(d->Year, "2025");
        d->xEditDay->SetText("32");
        pressKey(d, Qt::Key_F12);
        refused = d->isVisible();
        typeText(d->xEditCont, "월말정산");
        pressKey(d, Qt::Key_F12);
    });
    w->ButtonMonth->click();
    EXPECT_TRUE(refused);
    EXPECT_EQ(messages.texts(), QStringList{"기념내용을 입력하십시오."});
    const QStringList all = days(2025);
    ASSERT_EQ(all.size(), 12);
    EXPECT_TRUE(all[1].startsWith("2025.02.28|"));
    EXPECT_EQ(w->LabelCount->text().section(" / ", 1), "12");
}

// "행사등록" brings the yearly events into the year the window shows and says
// how many it took; with none listed it says where they are entered.
TEST_F(PlannerWindow, TheYearlyImportButton) {
    open();
    w->SetYear(2025);
    w->ButtonImport->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("가져올 연중행사가 없습니다.")) << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("[연중행사 (국경일,기념일)]"));
    w->close();
    messages.clear();
    events({{"05.05", "양", "어린이날"}, {"12.20", "음", "제사", "김", "조부"}});
    open();
    w->SetYear(2025);
    w->ButtonImport->click();
    EXPECT_EQ(messages.texts(), QStringList{"연중행사 2건을 가져왔습니다."});
    EXPECT_EQ(memo("2025.05.05"), "어린이날");
    EXPECT_EQ(memo(solarOf("2024.12.20")), "(제사/조부)김");
    EXPECT_EQ(w->LabelCount->text().section(" / ", 1), "2");

    // AddEventLine files one line; a day of another year is not filed here.
    w->AddEventLine("2025.06.06", lunarOf("2025.06.06"), "", "", "현충일");
    w->AddEventLine("2026.01.01", lunarOf("2026.01.01"), "", "", "신정");
    EXPECT_EQ(memo("2025.06.06"), "현충일");
    EXPECT_EQ(days(2025).size(), 3);
}

// "엑셀저장" with no stored column choice writes the 64 columns.
TEST_F(PlannerWindow, TheExportWritesSixtyFourColumns) {
    day("2025.03.10", "memo");
    qb::kit::FileDialogScript dialogs;
    const QString sheet = path("year.xls");
    dialogs.answer(sheet);
    open();
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        x->ButtonSave->click();
        x->ButtonClose->click();
    });
    w->ButtonExcel->click();
    ASSERT_TRUE(QFile::exists(sheet));
    const qb::xls::ReadResult read = qb::xls::readXls(sheet);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const QList<QStringList> rows = qb::xls::rowsFromA1(read);
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[0].size(), 64);
    EXPECT_EQ(rows[0].mid(0, 6),
              QStringList({"양력일자", "음력일자", "중요행사", "메모내용", "시간01", "일정01"}));
    EXPECT_EQ(rows[0].mid(62), QStringList({"시간30", "일정30"}));
    EXPECT_EQ(rows[1][0], "2025.03.10");
    EXPECT_EQ(rows[1][3], "memo");
}

// ---------------------------------------------------------------- the yearly events list

namespace {

struct EventsWindow : YearFixture {
    std::unique_ptr<TFormYearData> w;
    ReportScript script;
    EventsWindow() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler(
            [this](const qb::kit::FileDialogRequest&) { return path("report.txt"); });
    }
    ~EventsWindow() override {
        if (w) w->close();
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
        setSolarLunarChoice({});
    }
    void open() {
        w = std::make_unique<TFormYearData>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
};

} // namespace

// Only rows marked "Y" are listed, in month-and-day order; a new event is
// saved with "Y" and the kind "모름" as two blanks.
TEST_F(EventsWindow, ANewEventIsAYearlyOne) {
    events(
        {{"12.25", "양", "성탄절"}, {"03.01", "양", "삼일절"}, {"05.01", "양", "근로자의날", "", "", " "}});
    open();
    EXPECT_EQ(w->LabelCount->text(), "1 / 2");
    EXPECT_EQ(w->Table().fieldTrim("ZNMS04"), "삼일절");
    setSolarLunarChoice([](QWidget*, QString& answer) {
        answer = "  ";
        return true;
    });
    key(Qt::Key_F2);
    w->xEditZNMS02M->SetText("08.15");
    typeText(w->xEditZNMS04, "광복절");
    w->PickKind();
    typeText(w->xEditZNMS08, "태극기");
    key(Qt::Key_F12);
    EXPECT_FALSE(w->editing());
    EXPECT_EQ(w->LabelCount->text().section(" / ", 1), "3");

    DataSet ds;
    OpenZNMS(data(), ds, false, false);
    ds.setOrderTag("ZNMS02M");
    ASSERT_TRUE(ds.seek("08.15"));
    EXPECT_EQ(ds.field("ZNMS03"), "  ");
    EXPECT_EQ(ds.field("ZNMS05"), "Y");
    EXPECT_EQ(ds.fieldTrim("ZNMS04"), "광복절");
    EXPECT_EQ(ds.fieldTrim("ZNMS08"), "태극기");
}

// The search finds a note text and shows the day with the content.
TEST_F(EventsWindow, TheSearchFindsANote) {
    events({{"01.01", "양", "신정"},
            {"03.01", "양", "삼일절", "", "태극기 게양"},
            {"06.06", "양", "현충일", "", "조기 게양"}});
    open();
    qb::ledgers::TFormYearFound find(w.get());
    find.Table = &w->Table();
    find.show();
    find.Row().Box->SetText("조기");
    EXPECT_TRUE(find.Search());
    EXPECT_EQ(w->Table().fieldTrim("ZNMS04"), "현충일");
    EXPECT_EQ(find.ResultText(), "06.06 (현충일)");
}

// The list through the text-file target: numbered from 1 in the list's
// order, the kind " 양" or "*음".
TEST_F(EventsWindow, ThePrintMatchesItsGoldenFile) {
    events({{"12.25", "양", "성탄절"},
            {"05.08", "음", "생일", "김철수", "어버이"},
            {"01.15", "  ", "정월대보름"},
            {"06.06", "양", "현충일", "", "", "N"}});
    open();
    script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
    key(Qt::Key_F9);
    const QString out = qb::cp949::decode(fileBytes(path("report.txt")));
    const QString file = QStringLiteral(QB_FIXTURES_DIR "/ledgers/znprt31.txt");
    const QString golden = QString::fromUtf8(fileBytes(file));
    if (out != golden) {
        QFile f(QDir::temp().filePath("znprt31.txt"));
        if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
    }
    EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath("znprt31.txt"));
}

// Two PCs on one day. Tabbing through the slots writes only the slots this
// PC changed, merged into the stored day: the appointment the other PC added
// meanwhile stays. A slot the other PC changed since it was shown is not
// overwritten: the change asks, and "예" shows the stored day.
TEST_F(PlannerWindow, SlotsAnotherPCChangedMeanwhileStay) {
    day("2025.03.10");
    open();
    ASSERT_EQ(current(), "2025.03.10");
    const QString today = "2025.03.10";
    activate(w.get());
    leaveTo(w->xEditH[0]);
    slotElsewhere(today, 1, "10:00", "거래처 방문");
    // Through the first slot untouched, into the second.
    leaveTo(w->xEditT[0]);
    leaveTo(w->xEditH[1]);
    w->xEditH[1]->SetText("14:00");
    leaveTo(w->xEditT[1]);
    w->xEditT[1]->SetText("회의");
    leaveTo(w->xEditH[2]);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('|').toStdString();
    EXPECT_EQ(stored(today),
              QList<qb::ledgers::YearSlot>({{"10:00", "거래처 방문"}, {"14:00", "회의"}, {"  :  ", ""}}));
    EXPECT_EQ(w->xEditT[0]->Text(), "거래처 방문");

    // Both change the first slot's text.
    slotElsewhere(today, 1, "10:00", "방문 취소");
    leaveTo(w->xEditT[0]);
    w->xEditT[0]->SetText("방문 연기");
    messages.answer(false);
    leaveTo(w->xEditT[2]);
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(stored(today)[0], qb::ledgers::YearSlot({"10:00", "방문 취소"}));
    EXPECT_EQ(w->xEditT[0]->Text(), "방문 연기");
    messages.clear();
    messages.answer(true);
    leaveTo(w->xEditT[0]);
    leaveTo(w->xEditT[2]);
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w->xEditT[0]->Text(), "방문 취소");
    EXPECT_EQ(stored(today)[0], qb::ledgers::YearSlot({"10:00", "방문 취소"}));
}

// A slot whose save was refused ("아니오": the input stays) is not dropped
// by a click on another day: the planner asks, "아니오" stays on the day with
// the input, "예" goes to the other day and lets the input go.
TEST_F(PlannerWindow, LeavingARefusedDayAsksBeforeDroppingTheInput) {
    const QString today = "2025.03.10", next = "2025.03.11";
    day(today);
    day(next);
    open();
    ASSERT_EQ(current(), today);
    activate(w.get());
    leaveTo(w->xEditT[0]);
    slotElsewhere(today, 1, "10:00", "방문 취소");
    w->xEditT[0]->SetText("방문 연기");
    messages.answer(false);
    leaveTo(w->xEditT[2]);
    ASSERT_EQ(messages.texts(), QStringList{xRecordChangedText()});

    const auto clickDay = [&](int row) {
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(row, 0));
        QCoreApplication::processEvents();
    };
    messages.clear();
    messages.answer(false);
    clickDay(1);
    EXPECT_EQ(messages.texts(), QStringList{TFormYearMain::unsavedDayQuestion()});
    EXPECT_EQ(current(), today);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(w->xEditT[0]->Text(), "방문 연기");

    messages.clear();
    messages.answer(true);
    clickDay(1);
    EXPECT_EQ(messages.texts(), QStringList{TFormYearMain::unsavedDayQuestion()});
    EXPECT_EQ(current(), next);
    EXPECT_EQ(w->xEditT[0]->Text(), "");
    EXPECT_EQ(stored(today)[0], qb::ledgers::YearSlot({"10:00", "방문 취소"}));

    // A day left with nothing unsaved asks nothing.
    messages.clear();
    clickDay(0);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(current(), today);
}

// Two PCs on a day not used yet: the first appointment of each, in different
// slots, merge without a question, on a day made with "일자추가" as on one an
// The stale-save message in its own window takes the focus from the planner;
// after "아니오" it is back in a box, which counts as entered: typed into and
// The stale-save message in its own window takes the focus from the planner.
// A time left with Tab meets another PC's change of its slot; after "아니오"
// the focus is back in the slot's text box, which counts as entered: typed
// into and left, it stores or asks again, never neither.
TEST_F(PlannerWindow, TheBoxTheFocusReturnsToAfterAMessageCountsAsEntered) {
    day("2025.03.10");
    open();
    const QString today = "2025.03.10";
    activate(w.get());
    leaveTo(w->xEditH[0]);
    slotElsewhere(today, 1, "09:00", "callX");
    typeText(w->xEditH[0], "1000");

    const qb::kit::MessageHandler script = qb::kit::setMessageHandler({});
    const auto restore = qScopeGuard([&] { qb::kit::setMessageHandler(script); });
    QStringList asked;
    const auto tabAnsweringNo = [&](QWidget* box) {
        whenModalOf<TFormZNMessageYN>([&](TFormZNMessageYN* m) {
            asked << m->Message;
            m->ButtonNo->click();
        });
        QTest::keyClick(box, Qt::Key_Tab);
        activate(w.get());
        QCoreApplication::processEvents();
    };
    tabAnsweringNo(w->xEditH[0]);
    ASSERT_EQ(asked, QStringList{xRecordChangedText()});
    ASSERT_EQ(QApplication::focusWidget(), w->xEditT[0]);

    typeText(w->xEditT[0], "callB");
    tabAnsweringNo(w->xEditT[0]);
    EXPECT_EQ(asked.size(), 2) << "leaving the box asked again";
    EXPECT_EQ(stored(today)[0], qb::ledgers::YearSlot({"09:00", "callX"}));
    EXPECT_EQ(w->xEditT[0]->Text(), "callB");
}

// earlier version stored with its times blank.
TEST_F(PlannerWindow, FirstAppointmentsOfTwoPCsOnANewDayMerge) {
    {
        DataSet ds;
        OpenTIMEZN(data(), ds, true, false, 2025);
        ds.append([](DataSet& d) {
            d.setField("DATE", "2025.04.02");
            d.setField("LUNAR", "2025.03.05");
        });
    }
    open();
    whenModalOf<TFormDateAdd>([](TFormDateAdd* d) {
        d->xEditMonth->SetText("04");
        d->xEditDay->SetText("01");
        pressKey(d, Qt::Key_F12);
    });
    key(Qt::Key_F2);
    ASSERT_EQ(current(), "2025.04.01");
    for (const QString date : {"2025.04.01", "2025.04.02"}) {
        SCOPED_TRACE(date.toStdString());
        if (current() != date) {
            w->Table().seek(date);
            w->ShowCurrent();
        }
        // The other PC's first appointment, as its window stores it.
        ASSERT_TRUE(runElsewhere([&] {
            DataSet ds;
            OpenTIMEZN(data(), ds, true, false, 2025);
            ds.setOrderTag("DATE");
            ds.seek(date);
            ds.beginChange();
            const QList<qb::ledgers::YearSlot> shown = qb::ledgers::ReadYearSlots(ds);
            QList<qb::ledgers::YearSlot> typed = shown;
            typed[0] = {"10:00", "방문"};
            qb::ledgers::StoreYearSlotChanges(ds, shown, typed, true);
        }));
        activate(w.get());
        leaveTo(w->xEditH[2]);
        w->xEditH[2]->SetText("14:00");
        leaveTo(w->xEditT[2]);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('|').toStdString();
        EXPECT_EQ(stored(date), QList<qb::ledgers::YearSlot>({{"10:00", "방문"}, {"14:00", ""}, {"  :  ", ""}}));
    }
}
