// The caller-ID engine window, offscreen: a test source calls IncomingCall;
// the caller bar's hooks are the lookup on the fixture's tables and recorders.
#include "../callerid_support.h"
#include "common/full_disk.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/uZNMessage.h"

#include "callerid/engine/TFormZNCallerMain.h"
#include "callerid/windows/TFormZNCallerAll.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "core/module/xModuleShell.h"
#include "platform/xls/xlsreader.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

// Keeps just the latest caption, so a test clears it first when it wants to see that an event left
// the bar alone.
struct RecordingBar : TCallerBarButton {
    QString caption;
    void SetCaption(const QString& c) override { caption = c; }
};
// Appends instead of overwriting, so the tests can check how many pop-ups came and in which order,
// for rows taken from another PC as well.
struct RecordingBig : TCallerBigView {
    QList<TCallerPopupArgs> shown;
    void ShowCaller(const TCallerPopupArgs& a) override { shown.append(a); }
};
// Records the offer to confirm and opens nothing. The size of the list shows whether the engine
// made the offer at all.
struct RecordingAutoClose : TCallerAutoCloseView {
    QList<TCallerPopupArgs> shown;
    void Confirm(const TCallerPopupArgs& a) override { shown.append(a); }
};

// One PC's engine on its own data set of the call log.
struct Engine {
    // Declared before the window, which is handed its address: members are destroyed in reverse
    // order, so the data set outlives the window that reads it.
    DataSet log;
    TFormZNCallerMain w;
    QStringList opened; // OnOpenRecord: Kind|Number|Phone|CidKey
    QStringList newGuests;
    RecordingBar bar;

    // Opens a data set of its own on the fixture's folder, so two Engine objects in one test
    // behave as two PCs sharing one call log. The hooks capture this and the fixture by reference,
    // so an Engine has to stay where it was built and must not outlive the fixture. The grid is
    // set up before the log is loaded into it.
    Engine(CallerFixture& f) {
        OpenZNCIDT(f.data(), log, true, false);
        w.Settings.SCRON = false; // no window to bring forward offscreen unless a test wants it
        w.SetCallLog(&log);
        w.OnLookup = [&f](const QString& n, const QString&, TCallerData& d) { d = f.lookup(n); };
        // Asks the fixture's live tables, so a customer removed in the middle of a test is missing
        // at the next check. The copy command's refusal is tested that way.
        w.OnRecordExists = [&f](const QString& n, const QString& k) {
            return CallerRecordExists(f.customers, f.companies, n, k);
        };
        // Joins the arguments with a bar so that one string comparison covers them all, including
        // the blanks that pad the record number.
        w.OnOpenRecord = [this](QObject*, const TOpenRecordArgs& a) {
            opened << QStringList{a.Kind, a.Number, a.Phone, a.CidKey}.join('|');
            return true;
        };
        w.OnNewGuest = [this](const QString& p, const QString& l, const QString& k) {
            newGuests << QStringList{p, l, k}.join('|');
            return true;
        };
        w.BarButton = &bar;
        w.SetupCallGrid();
        w.LoadCallLog();
    }
    // Puts the number first and gives the rest defaults; IncomingCall takes them in another order.
    // With an empty key the engine makes one from the clock and the random source; a given key is
    // stored as it is, and a second event with that key then finds the logged call.
    void call(const QString& number, int group = 2, int index = 3, const QString& buff = {},
              const QString& key = {}, const QString& when = "2025.03.01 10:20") {
        w.IncomingCall(group, index, QString(), when, number, buff, key);
    }
    // The grid counts its heading as a row, so data rows run from 1 to rows(). Model indexes start
    // at 0: data row 1 is index(0, col).
    int rows() const { return w.Grid->rowCount() - 1; }
    QString cell(int row, int col) const { return w.Grid->cell(row, col); }
    // Reads the bottom row, which is where a new call is appended. On an empty grid this would be
    // the heading, so tests check rows() first where that matters.
    QString last(int col) const { return cell(rows(), col); }
    // The box's text, its line breaks as "\n".
    QString memo() const { return w.NewestBox()->toPlainText().remove('\r'); }
};

// GoogleTest builds a new fixture object for every test, so tables, scripted messages and recorded
// text messages do not carry over from one test to the next.
struct CallerWindow : ::testing::Test, CallerFixture {};

} // namespace

// Follows one number through all outputs: log record, grid row, box, bar caption and LastCall. It
// then repeats the call for a company and for an unknown number to show the three owner kinds M, C
// and P.
TEST_F(CallerWindow, ALiveCallIsLoggedLookedUpAndShown) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    addCompany("12", "해솔상사", "031-777-8888");
    Engine e(*this);
    // The array counts from 0 while calls count from 1: group 2, index 3, the defaults of call(),
    // is the entry [1][2].
    e.w.Settings.CIDN[1][2] = "안방";
    e.call("0212345678");
    // The expected key joins the date, the clock time down to milliseconds and a five-digit random
    // number, here 42 as 00042. The phone's area code is padded to four characters, and CIDSERI is
    // right-aligned in ten, while CIDDATA keeps the digits as they came.
    EXPECT_EQ(calls({"CIDSNUM", "CIDTELE", "CIDLINE", "CIDDATE", "CIDTIME", "CIDDATA", "CIDMODE", "CIDSERI",
                     "CIDNAME", "CIDADDR", "CIDSTAT", "CIDBUFF"}),
              QStringList({"c250301-102030123-00042|02  -1234-5678|안방|2025.03.01|10:20|0212345678|M|         7|"
                           "홍길동/VIP|서울 강남구 101호|T|"}));
    ASSERT_EQ(e.rows(), 1);
    EXPECT_EQ(e.w.Grid->currentDataRow(), 1);
    EXPECT_EQ(e.last(TFormZNCallerMain::ColSeq), "   1");
    EXPECT_EQ(e.last(TFormZNCallerMain::ColDateTime), "2025.03.01 10:20");
    // The grid shows the owner number without the padding the log stores, so the two must not be
    // compared directly.
    EXPECT_EQ(e.last(TFormZNCallerMain::ColSeri), "7");
    EXPECT_EQ(e.last(TFormZNCallerMain::ColRecNo), "1");
    // A customer's text has eight lines and a company's five, so the line count tells which layout
    // was built.
    EXPECT_EQ(e.last(TFormZNCallerMain::ColMemo).split("\r\n").size(), 8);
    EXPECT_TRUE(e.memo().startsWith(" 수신번호 : 02  -1234-5678  ( 10:20 )\n\n 고객번호 : 7"));
    EXPECT_EQ(e.bar.caption, "02  -1234-5678\r\n홍길동/VIP");
    EXPECT_EQ(e.w.LastCall().OwnerNo, "7");
    EXPECT_EQ(e.w.LastCall().Key, "c250301-102030123-00042");
    EXPECT_FALSE(e.w.Busy());

    e.call("0317778888");
    EXPECT_EQ(e.last(TFormZNCallerMain::ColMode), "C");
    EXPECT_EQ(e.last(TFormZNCallerMain::ColMemo).split("\r\n").size(), 5);
    e.call("0419998888");
    EXPECT_EQ(e.last(TFormZNCallerMain::ColMode), "P");
    EXPECT_TRUE(e.last(TFormZNCallerMain::ColSeri).isEmpty());
    EXPECT_TRUE(e.memo().endsWith("\n\n 등록 안된 곳에서 전화가 걸려왔습니다."));
    // The previous call moved to the other box.
    EXPECT_TRUE(e.w.MemoCID1->toPlainText().startsWith(" 수신번호 : 031 -777-8888"));
}

TEST_F(CallerWindow, NumbersAreFilteredBeforeTheyAreLogged) {
    // This number contains "12". If the engine looked up the short number "12", the case below
    // would be logged as M instead of P.
    addCustomer("1", "열둘", "1212-1212");
    // One row is one call under its own settings. NOBAL drops withheld and unavailable numbers,
    // NOLEN drops the short "12", and SPMON logs a suspicious number with a mark in CIDMEMO
    // instead of dropping it. The longest cases show the width limit: 16 digits format to 20
    // characters and fit, while 20 digits would format to 4+1+4+1+14 = 24 and are stored bare.
    struct Case {
        const char* number;
        bool nobal, nolen, spmon;
        int index;
        const char* logged; // CIDTELE|CIDDATA|CIDMEMO|CIDLINE|CIDMODE, empty: dropped
    } cases[] = {
        {"", false, false, false, 1, "발신자표시제한|||회선2x1|P"},
        {"", true, false, false, 1, ""},
        {"?", false, false, false, 1, "발신자표시제한|||회선2x1|P"},
        {"?", true, false, false, 1, ""},
        // The marks terminals send for a withheld ("P") or unavailable ("O") number.
        {"P", false, false, false, 1, "발신자표시제한|||회선2x1|P"},
        {"O", false, false, false, 1, "발신번호 없음|||회선2x1|P"},
        {"P", true, false, false, 1, ""},
        {"O", true, false, true, 1, ""},
        // Every digit of a long number is shown; past the field's width, bare.
        {"010123456789012", false, false, false, 1, "010-1234-56789012|010123456789012||회선2x1|P"},
        {"0212345678901234", false, false, false, 1, "02  -1234-5678901234|0212345678901234||회선2x1|P"},
        {"02123456789012345678", false, false, false, 1,
         "02123456789012345678|02123456789012345678||회선2x1|P"},
        {"12", false, true, false, 1, ""},
        {"12", false, false, false, 1, "12|12||회선2x1|P"}, // never looked up: "12" is in every number
        {"5557777", false, false, true, 1, "5557777|5557777|스팸|회선2x1|P"},
        {"5557777", false, false, false, 25, "5557777|5557777||회선2x25|P"},
        {"5557777", false, false, false, 7, "5557777|5557777||뒷문|P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " index " + std::to_string(c.index));
        // The log is shared by all cases while the engine is new for each, so its grid starts with
        // the calls earlier cases logged. That is why the row count is compared with the log's
        // size and not with 0 or 1.
        Engine e(*this);
        e.w.Settings.NOBAL = c.nobal;
        e.w.Settings.NOLEN = c.nolen;
        e.w.Settings.SPMON = c.spmon;
        // Set for every case but met by index 7 alone: in group 2 that line takes its name from
        // entry 1 here, while index 1 and index 25 get the generated group-and-index label.
        e.w.Settings.CIDx[1] = "뒷문";
        const QStringList before = calls({"CIDSNUM"});
        e.call(c.number, 2, c.index);
        QStringList now = calls({"CIDTELE", "CIDDATA", "CIDMEMO", "CIDLINE", "CIDMODE"});
        if (QString(c.logged).isEmpty()) {
            // A dropped call must leave neither a record nor a grid row.
            EXPECT_EQ(now.size(), before.size());
            EXPECT_EQ(e.rows(), before.size());
        } else {
            ASSERT_EQ(now.size(), before.size() + 1);
            EXPECT_EQ(now.last(), c.logged);
            EXPECT_EQ(e.rows(), now.size());
        }
        // Checked for dropped calls too: an early return must also clear the busy state and leave
        // no override cursor behind.
        EXPECT_FALSE(e.w.Busy());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(CallerWindow, ALaterEventOfALoggedCallOnlyChangesItsMark) {
    Engine e(*this);
    e.w.Settings.TOPON = true;
    // The key comes from the caller here, which is what lets the next event be recognised as the
    // same call.
    e.call("0212345678", 0, 0, {}, "q123");
    const QString shown = e.memo();
    // Emptied so that any caption set by the second event would show up in the check below.
    e.bar.caption.clear();
    // The number differs on purpose. The key decides, so the stored phone stays and only the mark
    // B is written.
    e.call("0299999999", 0, 0, "B", "q123");
    EXPECT_EQ(calls({"CIDSNUM", "CIDTELE", "CIDBUFF"}), QStringList({"q123|02  -1234-5678|B"}));
    ASSERT_EQ(e.rows(), 1);
    EXPECT_EQ(e.last(TFormZNCallerMain::ColBuff), "B");
    // The mark also turns the row yellow. Index 0 of the row model is data row 1 of the grid.
    EXPECT_EQ(e.w.Grid->rowModel()->data(e.w.Grid->model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 255, 0));
    EXPECT_EQ(e.memo(), shown);
    EXPECT_TRUE(e.bar.caption.isEmpty());
    EXPECT_FALSE(e.w.Busy());
}

// Two PCs on one data folder: every row B logs reaches A's grid once, in
// record order, whatever its date and however A's own calls fall between.
TEST_F(CallerWindow, RowsOfTheOtherPcReachTheGridOnceEach) {
    // Both engines are built while the log is empty, so everything A later shows of B's calls has
    // to come through the refresh.
    Engine a(*this);
    Engine b(*this);
    RecordingBig big;
    a.w.BigView = &big;
    a.w.Settings.BIGON = true;
    a.w.Settings.CIDSH = true;
    a.call("0211110001");
    b.call("0222220001");
    // An earlier date than the calls around it: a refresh that looked for new rows by date would
    // miss this one.
    b.call("0222220002", 2, 3, {}, {}, "2025.02.28 09:00"); // dated yesterday
    a.call("0211110002");
    b.call("0222220003");
    a.call("0211110003");
    // Three pop-ups for A's own three calls; B's calls have not reached A yet. The list is cleared
    // so that the next count covers the refresh alone.
    ASSERT_EQ(big.shown.size(), 3);
    big.shown.clear();
    // B's calls are records 2, 3 and 5, while A has already logged record 6. Remembering just the
    // highest record number would skip all three, so the refresh has to find the gaps as well.
    a.w.TimerNetworkTick();
    QStringList numbers;
    for (int r = 1; r <= a.rows(); ++r)
        numbers << a.cell(r, TFormZNCallerMain::ColData);
    // A's own calls stand first because they were appended as they came; B's follow in record
    // order when the refresh brings them.
    EXPECT_EQ(numbers, QStringList({"0211110001", "0211110002", "0211110003", "0222220001", "0222220002",
                                    "0222220003"}));
    ASSERT_EQ(big.shown.size(), 3);
    EXPECT_EQ(big.shown[1].Phone, "02  -2222-0002");
    // A second refresh with nothing new must add no row again.
    a.w.TimerNetworkTick();
    EXPECT_EQ(a.rows(), 6);
    // Without CIDSH the rows come, the alerts do not.
    a.w.Settings.CIDSH = false;
    big.shown.clear();
    b.call("0222220004");
    a.w.TimerNetworkTick();
    EXPECT_EQ(a.rows(), 7);
    EXPECT_TRUE(big.shown.isEmpty());
    EXPECT_FALSE(a.w.Busy());
}

// A range of days deleted by one PC's bulk delete: at their next refresh
// both PCs' grids leave the deleted calls out and number the rest again.
TEST_F(CallerWindow, CallsAnotherPcDeletedLeaveTheGridAtItsNextRefresh) {
    Engine a(*this);
    Engine b(*this);
    a.call("0211110001", 2, 3, {}, {}, "2025.02.27 09:00");
    a.call("0211110002", 2, 3, {}, {}, "2025.02.28 09:00");
    a.call("0211110003", 2, 3, {}, {}, "2025.03.01 09:00");
    // B gets A's three calls into its grid first, so that the deletion below has rows to take out
    // on both sides.
    b.w.TimerNetworkTick();
    ASSERT_EQ(b.rows(), 3);
    {
        // Scripts the yes to the window's question for this block alone.
        qb::kit::MessageScript said;
        said.answer(true);
        TFormZNCallerComp comp;
        comp.TableKind = "T";
        // Both ends of the range are included: the calls of 27 and 28 February go, the one of 1
        // March stays, which makes two deleted.
        comp.xEditFrom->SetText("2025.02.27");
        comp.xEditTo->SetText("2025.02.28");
        comp.Confirm();
        ASSERT_EQ(comp.Deleted(), 2);
    }
    // The deletion ran in a window of its own, so neither engine was told of it. Each has to
    // notice at its own refresh that records are gone.
    for (Engine* e : {&a, &b}) {
        e->w.TimerNetworkTick();
        ASSERT_EQ(e->rows(), 1);
        EXPECT_EQ(e->last(TFormZNCallerMain::ColData), "0211110003");
        EXPECT_EQ(e->last(TFormZNCallerMain::ColSeq), "   1");
    }
    // A call that comes after still finds its place.
    b.call("0222220001");
    a.w.TimerNetworkTick();
    EXPECT_EQ(a.rows(), 2);
    EXPECT_EQ(a.last(TFormZNCallerMain::ColSeq), "   2");
}

// While a report window of the grid's pop-up is open (the call volume, the
// whole history), the grid goes on taking the calls another PC logs.
TEST_F(CallerWindow, AnOpenReportWindowLeavesTheRefreshRunning) {
    Engine a(*this);
    Engine b(*this);
    // The real timer runs here instead of direct ticks, because the question is whether it still
    // fires while a command is busy. The short interval keeps the test quick.
    a.w.TimerNetwork->setInterval(20);
    a.w.TimerNetwork->start();
    int number = 0;
    bool arrived = false;
    // Stands in for an open report window: it lets B log a call, then keeps the event loop running
    // until A's grid grows or the time limit passes. The command does not return before that, just
    // as with a modal window.
    const auto report = [&] {
        const int before = a.rows();
        b.call(QString("022222000%1").arg(++number));
        QElapsedTimer clock;
        clock.start();
        // Waiting through the event loop is what lets A's timer fire; a plain sleep would block it
        // and the loop would run to its limit.
        while (a.rows() == before && clock.elapsed() < kModalWaitMs)
            QTest::qWait(10);
        arrived = a.rows() > before;
    };
    a.w.Services.CallVolume = report;
    a.w.Services.History = report;
    // Enables the two menu entries now that their hooks are set. Triggering a disabled QAction
    // does nothing, so without this the reports would never run.
    a.w.UpdateCommands();
    for (QAction* menu : {a.w.MenuVolume, a.w.MenuHistory}) {
        SCOPED_TRACE(menu->text().toStdString());
        // Reset for each command, so the second cannot pass on the result of the first.
        arrived = false;
        menu->trigger();
        EXPECT_TRUE(arrived) << "the other PC's call in the grid while the window was open";
        EXPECT_TRUE(a.w.TimerNetwork->isActive());
    }
    a.w.TimerNetwork->stop();
}

TEST_F(CallerWindow, TheLoadShowsTheLatestCalls) {
    {
        // Written alone, as a bulk job would: no record locks, one commit.
        DataSet ds;
        // Set before the table is opened, since it decides how the open is done.
        ds.setExclusive(true);
        OpenZNCIDT(data(), ds, false, false);
        ds.setSpeedMode(true);
        // Writes ten records more than the grid holds, k0 to k(MaxRows + 9). The load must leave
        // out the ten oldest, so its first row is k10.
        for (int i = 0; i < TFormZNCallerMain::MaxRows + 10; ++i) {
            TCallRow r;
            r.SNum = QString("k%1").arg(i);
            // A hundred calls a day, one a minute: i = 250 falls on 2020.01.03 at 00:50. Dates and
            // times thus rise with the record number.
            r.Date = QDate(2020, 1, 1).addDays(i / 100).toString("yyyy.MM.dd");
            r.Time = QTime(0, 0).addSecs((i % 100) * 60).toString("HH:mm");
            // The last record is a text message and the one before it carries the mark B, so the
            // row colours can be checked on loaded rows too.
            r.Stat = i == TFormZNCallerMain::MaxRows + 9 ? "S" : "T";
            r.Buff = i == TFormZNCallerMain::MaxRows + 8 ? "B" : "";
            CallLog(ds).Append(r);
        }
        // Ends the speed mode before the data set goes out of scope, and so before the engine
        // opens the same table.
        ds.setSpeedMode(false);
    }
    Engine e(*this);
    ASSERT_EQ(e.rows(), TFormZNCallerMain::MaxRows);
    EXPECT_EQ(e.cell(1, TFormZNCallerMain::ColSNum), "k10");
    EXPECT_EQ(e.last(TFormZNCallerMain::ColSNum), QString("k%1").arg(TFormZNCallerMain::MaxRows + 9));
    EXPECT_EQ(e.w.Grid->currentDataRow(), TFormZNCallerMain::MaxRows);
    const auto background = [&e](int row, int col) {
        // Takes a data row counted from 1 and lowers it for the model, which counts from 0.
        return e.w.Grid->rowModel()->data(e.w.Grid->model()->index(row - 1, col), Qt::BackgroundRole).value<QColor>();
    };
    // Green marks a text message (CIDSTAT S), yellow a call with the mark B.
    EXPECT_EQ(background(e.rows(), TFormZNCallerMain::ColLine), QColor(0, 255, 0));
    EXPECT_EQ(background(e.rows() - 1, TFormZNCallerMain::ColDateTime), QColor(255, 255, 0));
}

// ---------------------------------------------------------------- commands

TEST_F(CallerWindow, CopyMakesANewKeyAndOpensTheRecordWithIt) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    Engine e(*this);
    e.call("0212345678");
    e.call("0419998888");
    // Back to the registered caller's row: the second call made the unregistered one current, and
    // that could not be copied.
    e.w.Grid->setCurrentIndex(e.w.Grid->model()->index(0, 1));
    // The clock stands still, so only the random part can tell the copy's key from the original's.
    // With 7 instead of 42 the key ends in 00007.
    qb::Random::setSource([](int) { return 7; });
    pressKey(&e.w, Qt::Key_F6);
    const QStringList keys = calls({"CIDSNUM"});
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[2], "c250301-102030123-00007");
    EXPECT_EQ(calls({"CIDSERI", "CIDMODE", "CIDMEMO"})[2], "         7|M|");
    ASSERT_EQ(e.rows(), 3);
    // The copy becomes the current row, and the record is opened with the copy's key, not with the
    // key of the call it was made from.
    EXPECT_EQ(e.cell(e.w.Grid->currentDataRow(), TFormZNCallerMain::ColSNum), "c250301-102030123-00007");
    EXPECT_EQ(e.opened, QStringList({"M|         7|02  -1234-5678|c250301-102030123-00007"}));

    // With TIMON the copy takes the clock.
    e.w.Settings.TIMON = true;
    // A day later than the original call, so the expected 2025.03.02 and 08:05 can only come from
    // the clock.
    qb::Clock::setFixed(QDateTime(QDate(2025, 3, 2), QTime(8, 5)));
    // The first copy took the selection, so the original is selected again before the second one.
    e.w.Grid->setCurrentIndex(e.w.Grid->model()->index(0, 1));
    pressKey(&e.w, Qt::Key_F6);
    EXPECT_EQ(calls({"CIDDATE", "CIDTIME"}).last(), "2025.03.02|08:05");
    EXPECT_EQ(e.w.Grid->currentDataRow(), e.rows());
}

TEST_F(CallerWindow, ACallOfADeletedCustomerIsNotCopied) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    Engine e(*this);
    e.call("0212345678");
    // removeKey searches by the chosen order and needs the key as stored, right-aligned in ten
    // characters. Afterwards the order is set back, because the engine's hooks use this same table
    // object.
    customers.setOrderTag("QBM01");
    ASSERT_TRUE(customers.removeKey("         7"));
    customers.setOrder(0);
    // The call was logged with its owner, so the row still names customer 7. The copy asks
    // OnRecordExists first and stops before a record is written or opened.
    pressKey(&e.w, Qt::Key_F6);
    EXPECT_EQ(messages.last(), "고객번호( 7 )가 존재하지 않아 복사가 안됩니다");
    EXPECT_EQ(calls({"CIDSNUM"}).size(), 1);
    EXPECT_TRUE(e.opened.isEmpty());
    // An unregistered caller's row copies nothing and says nothing.
    e.call("0419998888");
    messages.clear();
    pressKey(&e.w, Qt::Key_F6);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(calls({"CIDSNUM"}).size(), 2);
}

TEST_F(CallerWindow, DeleteAsksAndRemoves) {
    Engine e(*this);
    e.call("0211110001");
    e.call("0211110002");
    // The refusal comes first, to show that a no leaves both records in place. The question
    // describes the current row, which is the newest call.
    messages.answer(false);
    e.w.MenuDelete->trigger();
    EXPECT_TRUE(messages.last().startsWith("확실히 자료를 삭제하겠습니까 ?\r\n\r\n수신일자: 2025.03.01\r\n수신시간: "
                                           "10:20\r\n전화번호: 02  -1111-0002\r\n"));
    EXPECT_EQ(calls({"CIDDATA"}).size(), 2);
    messages.answer(true);
    e.w.MenuDelete->trigger();
    // The current row's record is gone and the other one remains, in the log as well as in the
    // grid.
    EXPECT_EQ(calls({"CIDDATA"}), QStringList({"0211110001"}));
    EXPECT_EQ(e.rows(), 1);
}

TEST_F(CallerWindow, TheDataCheckRenamesDuplicateKeysAndReloads) {
    Engine e(*this);
    // Clock and random source are fixed, so the three calls get the same key. These are the
    // duplicates the check has to sort out.
    e.call("0211110001");
    e.call("0211110002");
    e.call("0211110003");
    messages.answer(true);
    e.w.MenuDataCheck->trigger();
    // The first record keeps its key, and the later ones get a counter appended: 00042, then
    // 000421 and 000422. The message counts the two renamed records.
    EXPECT_EQ(calls({"CIDSNUM"}), QStringList({"c250301-102030123-00042", "c250301-102030123-000421",
                                               "c250301-102030123-000422"}));
    EXPECT_EQ(messages.last(), "작업을 완료하였습니다 2");
    // The new key in the grid shows that it was loaded again after the renaming.
    EXPECT_EQ(e.last(TFormZNCallerMain::ColSNum), "c250301-102030123-000422");
}

TEST_F(CallerWindow, TheRecheckFillsOwnersOfLongNumbersOnly) {
    Engine e(*this);
    // All four calls are logged before any owner exists, so they start as unregistered. The owners
    // are added afterwards for the recheck to find.
    e.call("0212345678");
    e.call("12");
    e.call("0317778888");
    e.call("");
    addCustomer("7", "홍길동", "02  -1234-5678");
    addCompany("12", "해솔상사", "031-777-8888");
    addCustomer("8", "열둘", "1212-1212");
    // The recheck runs from the current row to the end. After the calls the current row is the
    // last one, so without this the first three would be left out.
    e.w.Grid->setCurrentIndex(e.w.Grid->model()->index(0, 1));
    messages.answer(true);
    e.w.MenuRecheck->trigger();
    EXPECT_EQ(messages.texts().first(),
              "고객정보 재확인\r\n\r\n등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 한번 확인합니다\r\n처음부터가 "
              "아닌 현재위치부터 마지막위치까지 처리됩니다\r\n확실히 진행하겠습니까 ?\r\n\r\n");
    // Two of four: "12" is too short to be looked up although customer 8's number contains it, and
    // the withheld call has no number at all.
    EXPECT_EQ(messages.last(), "2건의 자료가 갱신되었습니다.");
    EXPECT_EQ(calls({"CIDDATA", "CIDSERI", "CIDMODE"}),
              QStringList({"0212345678|         7|M", "12||P", "0317778888|        12|C", "||P"}));
    EXPECT_EQ(e.cell(1, TFormZNCallerMain::ColSeri), "7");
    EXPECT_EQ(e.cell(3, TFormZNCallerMain::ColName), "해솔상사");
    EXPECT_FALSE(e.w.Busy());
}

TEST_F(CallerWindow, TextMessagesGoToTheDispatcher) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    Engine e(*this);
    e.call("01098765432");
    // F10 on an unknown caller's mobile: the number goes to the dispatcher formatted, with an
    // empty text and AutoSend 0.
    pressKey(&e.w, Qt::Key_F10);
    ASSERT_EQ(sms.size(), 1);
    EXPECT_EQ(sms[0].Mode, "P");
    EXPECT_EQ(sms[0].Mobile, "010-9876-5432");
    EXPECT_EQ(sms[0].AutoSend, 0);
    EXPECT_TRUE(sms[0].Message.isEmpty());
    // A landline opens the gateway without a number.
    e.call("0212345678");
    pressKey(&e.w, Qt::Key_F10);
    ASSERT_EQ(sms.size(), 2);
    EXPECT_TRUE(sms[1].Mobile.isEmpty());
    EXPECT_EQ(sms[1].Name, "홍길동/VIP");

    // The absence notifier forwards each live call to the user's mobile.
    sms.clear();
    // The notifier needs both the switch and the user's own mobile number. ApplySettings makes the
    // change take effect and enables the test command.
    e.w.Settings.OKCALL = "Y";
    e.w.Settings.MYCALL = "010-5555-6666";
    e.w.ApplySettings();
    EXPECT_TRUE(e.w.MenuAbsence->isEnabled());
    // Three events, two messages: the last call carries the mark B and is not forwarded.
    e.call("0212345678");
    e.call("0419998888");
    e.call("0419998888", 2, 3, "B");
    ASSERT_EQ(sms.size(), 2);
    // The receiver is the user's own mobile, while the caller's number goes in as the sender.
    // AutoSend is 1 here, unlike the messages opened with F10.
    EXPECT_EQ(QStringList({sms[0].Name, sms[0].Mobile, sms[0].Sender, sms[0].Message}),
              QStringList({"알림이", "010-5555-6666", "02  -1234-5678", "홍길동/VIP"}));
    EXPECT_EQ(sms[0].AutoSend, 1);
    EXPECT_EQ(sms[1].Message, "등록 안된 곳에서 전화가 걸려왔습니다 [알림이]");
    EXPECT_EQ(sms[1].Sender, "041 -999-8888");
    // The test command has no caller to name, so the user's number is both receiver and sender.
    e.w.MenuAbsence->trigger();
    ASSERT_EQ(sms.size(), 3);
    EXPECT_EQ(QStringList({sms[2].Name, sms[2].Mobile, sms[2].Sender, sms[2].Message}),
              QStringList({"외출중", "010-5555-6666", "010-5555-6666", "알림이 테스트입니다"}));
}

TEST_F(CallerWindow, TheExportReadsBack) {
    Engine e(*this);
    e.call("0212345678");
    e.call("0419998888");
    // Has to be arranged before the trigger, because the export window is modal and the trigger
    // returns only after it is closed. F6 exports, Escape closes.
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    messages.answer(false);
    e.w.MenuExcel->trigger();
    // The file name carries the date of the fixed clock as yy-mm-dd.
    const QString file = path("DOC/DOLVEN-발신자-25-03-01.XLS");
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(messages.texts().join('\n'));
    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    bool found = false;
    // Looks through all the rows, so the check does not depend on how many heading lines the sheet
    // has.
    for (const QStringList& row : read.rows)
        found = found || row.contains("041 -999-8888");
    EXPECT_TRUE(found);
}

TEST_F(CallerWindow, KeysAndDoubleClicksOpenOrStartRecords) {
    addCustomer("7", "홍길동", "02  -1234-5678");
    Engine e(*this);
    e.call("0212345678");
    e.call("0419998888");
    // An unregistered row starts a new guest with phone, line and key; a registered one opens the
    // owner's record. Row 0 is the heading and does neither.
    e.w.DoubleClick(2);
    EXPECT_EQ(e.newGuests, QStringList({"041 -999-8888|회선2x3|c250301-102030123-00042"}));
    e.w.DoubleClick(1);
    EXPECT_EQ(e.opened, QStringList({"M|         7|02  -1234-5678|c250301-102030123-00042"}));
    e.w.DoubleClick(0);
    EXPECT_EQ(e.opened.size(), 1);
    // Return takes the same way as the double click on a registered row: the list of opened
    // records grows from one to two.
    pressKey(&e.w, Qt::Key_Return);
    EXPECT_EQ(e.opened.size(), 2);
    // F3 stays off without the company hook.
    EXPECT_FALSE(e.w.Row1.NewB->isEnabled());
    QStringList corps;
    // Setting the hook is not enough by itself; UpdateCommands has to run before the buttons take
    // notice of it.
    e.w.OnNewCorp = [&corps](const QString& p, const QString&, const QString&) {
        corps << p;
        return true;
    };
    e.w.UpdateCommands();
    // Sends the double click on an unregistered row to the company hook instead of the guest hook.
    e.w.Settings.COPON = true;
    e.w.DoubleClick(2);
    EXPECT_EQ(corps, QStringList({"041 -999-8888"}));
}

// The memo page follows the rows of registered callers; a typed key opens it
// for saving, and only an owner's memo is ever saved.
TEST_F(CallerWindow, TheMemoPageLoadsAndSavesTheOwnersMemo) {
    addCustomer("7", "홍길동", "02-1234-5678");
    Engine e(*this);
    QStringList loads;
    QStringList saves;
    // Stands in for the stored memo: it fills the page with one line and notes which owner was
    // asked for, with the number padded as in the log.
    e.w.OnLoadMemo = [&loads](QPlainTextEdit* box, const QString& no, const QString& kind) {
        loads << no + "|" + kind;
        box->setPlainText("첫 줄");
    };
    e.w.OnSaveMemo = [&saves](QPlainTextEdit* box, const QString& no, const QString& kind) {
        saves << no + "|" + kind + "|" + box->toPlainText();
    };
    e.w.Settings.MEMON = true;
    e.w.ApplySettings();
    // The registered call lies between two unregistered ones, so the test can select a row with an
    // owner and then one without. The calls alone load no memo; selecting the row does.
    e.call("0419998888");
    e.call("0212345678");
    e.call("0419998888");
    // Typing before any owner's memo was loaded opens nothing.
    QTest::keyClick(e.w.MemoPage, Qt::Key_A);
    EXPECT_FALSE(e.w.ButtonMemoSave->isEnabled());
    // Called directly, past the disabled button, to show that the save itself also refuses when no
    // owner's memo is loaded.
    e.w.MemoSaveClick();
    EXPECT_TRUE(saves.isEmpty());

    e.w.Grid->setCurrentIndex(e.w.Grid->model()->index(1, 1));
    EXPECT_EQ(loads, QStringList({"         7|M"}));
    EXPECT_EQ(e.w.LabelMemoName->text(), "홍길동/VIP");
    // The page adds an empty last line for typing, so the "b" lands below the loaded text and the
    // save receives both lines.
    EXPECT_EQ(e.w.MemoPage->toPlainText(), "첫 줄\n");
    QTest::keyClick(e.w.MemoPage, Qt::Key_B);
    EXPECT_TRUE(e.w.ButtonMemoSave->isEnabled());
    e.w.ButtonMemoSave->click();
    EXPECT_EQ(saves, QStringList({"         7|M|첫 줄\nb"}));
    // A save turns the button off again.
    EXPECT_FALSE(e.w.ButtonMemoSave->isEnabled());
    // A row without owner leaves the page as it is.
    e.w.Grid->setCurrentIndex(e.w.Grid->model()->index(2, 1));
    EXPECT_EQ(loads.size(), 1);
    // MEMGO starts the typing on a new first line.
    e.w.Settings.MEMGO = true;
    // Selecting the owner's row again loads the memo afresh. With MEMGO the empty line is put in
    // front and the cursor at position 0.
    e.w.Grid->setCurrentIndex(e.w.Grid->model()->index(1, 1));
    EXPECT_EQ(e.w.MemoPage->toPlainText(), "\n첫 줄");
    EXPECT_EQ(e.w.MemoPage->textCursor().position(), 0);
}

// Commands whose windows come later stay disabled until they are there.
TEST_F(CallerWindow, LaterWindowsAreOfferedOnlyOnceRegistered) {
    Engine e(*this);
    e.call("0212345678");
    // None of these has a hook, a view or the settings it needs yet, so all must be disabled.
    for (QAction* a : {e.w.MenuHistory, e.w.MenuVolume, e.w.MenuBulkDelete, e.w.MenuBigTest,
                       e.w.MenuAutoCloseTest, e.w.MenuAbsence})
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());
    // The terminals' test, the settings and the missed-call check are the engine's own.
    EXPECT_TRUE(e.w.Row1.Test->isEnabled());
    EXPECT_TRUE(e.w.Row1.Set->isEnabled());
    EXPECT_TRUE(e.w.MenuMissed->isEnabled());
    EXPECT_TRUE(e.w.MenuDial->isEnabled());
    int bulk = 0;
    QStringList dialled;
    e.w.Services.BulkDelete = [&bulk] { ++bulk; };
    e.w.Services.Dial = [&dialled](const QString& n) { dialled << n; };
    e.w.Services.TerminalTest = [](QPlainTextEdit* box) { box->appendPlainText("점검 전송"); };
    // The hooks are plain assignments, so the commands have to be refreshed after them.
    e.w.UpdateCommands();
    EXPECT_TRUE(e.w.MenuBulkDelete->isEnabled());
    EXPECT_TRUE(e.w.Row1.Test->isEnabled());
    pressKey(&e.w, Qt::Key_F7);
    EXPECT_EQ(dialled, QStringList({"02  -1234-5678"}));
    e.w.MenuBulkDelete->trigger();
    EXPECT_EQ(bulk, 1);
    e.w.Row1.Test->click();
    // The test hook is given the left box, and its text goes after what is already there.
    EXPECT_TRUE(e.w.MemoCID1->toPlainText().endsWith("점검 전송"));
    // Help is always there.
    qb::kit::LaunchScript launched;
    // The launch script records the address, so no browser is started.
    pressKey(&e.w, Qt::Key_F1);
    EXPECT_EQ(launched.opened(), QStringList({xHelpAddress("u_cow108", "u")}));
    // Ctrl+Up and Ctrl+Down move the window by 2 pixels.
    const int top = e.w.y();
    QTest::keyClick(&e.w, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(e.w.y(), top - 2);
}

// ---------------------------------------------------------------- display

TEST_F(CallerWindow, TheShownTextAndTheAlerts) {
    // The four arguments of CallText are state, number, date with time, and owner text. An empty
    // owner text is replaced by a line for unregistered callers, worded differently for messages
    // (S) and calls (T). Raw terminal marks and the wording stored in the log must give the same
    // heading, since both live and stored calls are shown through it.
    struct Case {
        const char* stat;
        const char* number;
        const char* info;
        const char* text;
    } cases[] = {
        {"S", "01012345678", "",
         " 문자수신 : 010-1234-5678  ( 10:20 )\r\n\r\n 등록 안된 곳에서 문자가 왔습니다."},
        {"T", "", "", " 발신자표시제한 : ---------  ( 10:20 )\r\n\r\n 등록 안된 곳에서 전화가 걸려왔습니다."},
        {"T", "?", "x", " 발신자표시제한 : ---------  ( 10:20 )\r\n\r\nx"},
        {"T", "발신자표시제한", "x", " 발신자표시제한 : ---------  ( 10:20 )\r\n\r\nx"},
        {"T", "P", "x", " 발신자표시제한 : ---------  ( 10:20 )\r\n\r\nx"},
        {"T", "O", "x", " 발신번호 없음 : ---------  ( 10:20 )\r\n\r\nx"},
        {"T", "발신번호 없음", "x", " 발신번호 없음 : ---------  ( 10:20 )\r\n\r\nx"},
        {"T", "010123456789012", "x", " 수신번호 : 010-1234-56789012  ( 10:20 )\r\n\r\nx"},
        {"T", "0212345678", "정보", " 수신번호 : 02  -1234-5678  ( 10:20 )\r\n\r\n정보"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFormZNCallerMain::CallText(c.stat, c.number, "2025.03.01 10:20", c.info), c.text);

    Engine e(*this);
    RecordingBig big;
    RecordingAutoClose autoClose;
    e.w.BigView = &big;
    e.w.AutoCloseView = &autoClose;
    // The views are used only when their settings are on, so both are switched on here.
    e.w.Settings.BIGON = true;
    e.w.Settings.AUTGO = true;
    TShownCall call;
    // Not the owner kind of the log: here "C" stands for a call coming in and "D" for a stored row
    // being shown.
    call.Mode = "C";
    call.Stat = "T";
    call.Number = "0212345678";
    call.Phone = "02  -1234-5678";
    call.DateTime = "2025.03.01 10:20";
    call.Info = "정보";
    call.Name = "홍길동";
    // SCRIS "1": the newest call in the right box; "2": in the left.
    e.w.ShowCall(call);
    EXPECT_TRUE(e.w.MemoCID2->toPlainText().endsWith("정보"));
    // The colour alternates with every new call, blue, red, blue, so two calls with the same text
    // can still be told apart.
    EXPECT_EQ(e.w.NewestColor(), QColor(Qt::blue));
    e.w.ShowCall(call);
    EXPECT_EQ(e.w.NewestColor(), QColor(Qt::red));
    e.w.ShowCall(call);
    EXPECT_EQ(e.w.NewestColor(), QColor(Qt::blue));
    EXPECT_EQ(big.shown.size(), 3);
    EXPECT_EQ(big.shown[0].Number, "02  -1234-5678");
    // No work window is open: the confirmation is not offered.
    EXPECT_TRUE(autoClose.shown.isEmpty());
    {
        // A shown window the user opened counts as work.
        QDialog work;
        // The scope matters: the dialog is destroyed at the closing brace, so it does not count as
        // open work in the checks after it.
        work.setObjectName("FormWork");
        work.show();
        e.w.ShowCall(call);
        ASSERT_EQ(autoClose.shown.size(), 1);
        EXPECT_EQ(autoClose.shown[0].Text, TFormZNCallerMain::CallText("T", "0212345678", call.DateTime, "정보"));
        // An unregistered caller is not offered either.
        call.Info.clear();
        e.w.ShowCall(call);
        EXPECT_EQ(autoClose.shown.size(), 1);
        call.Info = "정보";
    }
    // Stored rows, missed calls and text messages raise no alert.
    big.shown.clear();
    // Each triple breaks one condition for an alert and leaves the other two fulfilled, so a
    // missing test for any of them would show.
    for (const auto& [mode, buff, stat] : {std::tuple{"D", "", "T"}, {"C", "B", "T"}, {"C", "", "S"}}) {
        call.Mode = mode;
        call.Buff = buff;
        call.Stat = stat;
        e.w.ShowCall(call);
    }
    EXPECT_TRUE(big.shown.isEmpty());
    // "D" turns the newest box black; "C" moved the previous text to the other box.
    call.Mode = "D";
    call.Stat = "T";
    call.Buff = "";
    e.w.ShowCall(call);
    EXPECT_EQ(e.w.NewestColor(), QColor(Qt::black));

    // Settings take effect on the layout only through ApplySettings, which is why it follows each
    // change here.
    e.w.Settings.SCRIS = "2";
    e.w.ApplySettings();
    e.w.ShowCall(call);
    EXPECT_EQ(e.w.NewestBox(), e.w.MemoCID1);
    EXPECT_TRUE(e.w.MemoCID1->toPlainText().endsWith("정보"));
    EXPECT_EQ(e.w.size(), QSize(477, 550));
    // The memo page in place of the left box: the newest call goes to the right box.
    e.w.Settings.MEMON = true;
    e.w.ApplySettings();
    // SCRIS is still "2", but the left box has given its place to the memo page, so the setting is
    // overruled.
    EXPECT_EQ(e.w.NewestBox(), e.w.MemoCID2);
    e.w.Settings.MEMON = false;
    e.w.Settings.MEMOFF = true;
    e.w.Settings.LINIS = "06";
    e.w.ApplySettings();
    EXPECT_EQ(e.w.size(), QSize(477, 249));

    // The clipboard takes every shown number with CLPON, browsing included.
    e.w.Settings.CLPON = true;
    // The call is still in mode "D", so this is browsing. Phone keeps its old value, which shows
    // that the clipboard takes Number.
    call.Number = "02-5555-1111";
    e.w.ShowCall(call);
    EXPECT_EQ(QApplication::clipboard()->text(), "02-5555-1111");
}

TEST_F(CallerWindow, TheNewRecordButtonsTakeTheirCaptions) {
    Engine e(*this);
    e.w.Settings.ChkNA = "Y";
    // Captions are cut to a width of five, a Korean letter counting as two. "ABCDEF" keeps five
    // letters; the Korean caption keeps two letters, width 4, because a third would make 6.
    e.w.Settings.FLDNA = "ABCDEF";
    e.w.Settings.ChkNB = "Y";
    e.w.Settings.FLDNB = "거래처등록";
    e.w.ApplySettings();
    EXPECT_EQ(e.w.Row1.NewA->text(), " ABCDE[F2]");
    EXPECT_EQ(e.w.Row2.NewB->text(), " 거래[F3]");
}

TEST(ExtractMobile, TakesTheLastPrefixAndKeepsBlanksAndDashes) {
    // The last mobile prefix wins, and from there digits, blanks and dashes are taken, up to 15
    // characters. In the last case "010-12345678901" fills the 15 and "234567" goes to the rest.
    // Single letters around a number do not reach the rest, while the slash does.
    struct Case {
        const char* text;
        const char* mobile;
        const char* rest;
    } cases[] = {
        {"A 010-987 6543 B", "010-987 6543 ", ""},
        {"02  -1234-5678", "", "02  -1234-5678"},
        {"010-1234-5678", "010-1234-5678", ""},
        {"집 02-123-4567 011-222-3333", "011-222-3333", "02-123-4567"},
        {"010-1111-2222 / 019-3333-4444", "019-3333-4444", "010-1111-2222 /"},
        {"010-12345678901234567", "010-12345678901", "234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString rest;
        QString mobile;
        // The rest comes before the mobile number in the arguments, the other way round than in
        // the table above.
        TFormZNCallerMain::ExtractMobile(c.text, rest, mobile);
        EXPECT_EQ(mobile, c.mobile);
        EXPECT_EQ(rest, c.rest);
    }
}

// The call log on a full disk: the call is shown on the bar, in the pop-up
// and in the grid all the same, the user is told in a window that does not
// wait (the next call is shown while it is open), and the calls are logged
// in the order they came once there is space.
TEST_F(CallerWindow, ACallTheLogCannotTakeIsShownKeptAndLoggedLater) {
    QB_ON_FULL_DISK();
    addCustomer("7", "홍길동", "02  -1234-5678");
    Engine e(*this);
    RecordingBig big;
    e.w.BigView = &big;
    e.w.Settings.BIGON = true;
    e.w.Settings.TOPON = true;
    e.call("0211110001");
    {
        // The disk counts as full until the closing brace; the refresh after it is the first with
        // space again.
        fulldisk::Full full(data());
        e.call("0212345678", 2, 3, {}, {}, "2025.03.01 10:21");
        EXPECT_EQ(e.bar.caption, "02  -1234-5678\r\n홍길동/VIP");
        ASSERT_EQ(big.shown.size(), 2);
        EXPECT_EQ(big.shown.last().Phone, "02  -1234-5678");
        ASSERT_EQ(e.rows(), 2);
        EXPECT_EQ(e.last(TFormZNCallerMain::ColData), "0212345678");
        // No record number yet, since the call is in the grid but not in the log. Once it is
        // written the cell is filled in.
        EXPECT_TRUE(e.last(TFormZNCallerMain::ColRecNo).isEmpty());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().startsWith("전화 수신내역을 저장할 수 없습니다."))
            << qPrintable(messages.last());

        // Without the script: the window that says so does not wait.
        const qb::kit::MessageHandler scripted = qb::kit::setMessageHandler({});
        bool waited = false;
        QTimer modal;
        modal.setSingleShot(true);
        // Guards against a hang: if the notice were modal, its own event loop would run this
        // timer, which notes the fact and closes the window so that call() can return. If call()
        // does not wait, the flag stays false.
        QObject::connect(&modal, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                waited = true;
                m->close();
            }
        });
        modal.start(0);
        e.call("0319998888", 2, 3, {}, {}, "2025.03.01 10:22");
        EXPECT_FALSE(waited);
        EXPECT_EQ(big.shown.size(), 3);
        EXPECT_EQ(e.rows(), 3);
        // The notice is found among the visible top-level windows. There must be one for both
        // unlogged calls, and its text counts them.
        QList<TFormZNMessage*> open;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TFormZNMessage*>(top); m && m->isVisible()) open << m;
        ASSERT_EQ(open.size(), 1);
        EXPECT_TRUE(open.first()->Message.contains("2건")) << qPrintable(open.first()->Message);
        open.first()->close();
        qb::kit::setMessageHandler(scripted);
        EXPECT_EQ(calls({"CIDDATA"}), QStringList{"0211110001"});
    }
    // Space again: the calls kept go into the log in the order they came, once.
    e.w.TimerNetworkTick();
    // The calls keep the time they came in, not the time they were finally written.
    EXPECT_EQ(calls({"CIDDATA", "CIDDATE", "CIDTIME"}),
              QStringList({"0211110001|2025.03.01|10:20", "0212345678|2025.03.01|10:21",
                           "0319998888|2025.03.01|10:22"}));
    EXPECT_EQ(e.cell(2, TFormZNCallerMain::ColRecNo), "2");
    EXPECT_EQ(e.cell(3, TFormZNCallerMain::ColRecNo), "3");
    // Another refresh must neither write the kept calls twice nor add them to the grid as if they
    // came from another PC.
    e.w.TimerNetworkTick();
    EXPECT_EQ(e.rows(), 3);
    EXPECT_EQ(messages.count(), 1);
}

// The notice of calls the log cannot take names the table and the reason, at
// the first call and at the next ones (which meet the kept calls first), and
// closes itself once every call it speaks of is in the log; a notice shown
// after it by someone else stays.
TEST_F(CallerWindow, TheFullDiskNoticeNamesTheTableAndClosesWhenTheCallsAreLogged) {
    QB_ON_FULL_DISK();
    Engine e(*this);
    e.call("0211110001");
    // Message lines are separated by a bare carriage return. The path comes from the open data
    // set, so it is the table the notice has to name.
    const QString named = e.log.path() + "\r사유 : 디스크 공간 부족";
    // Collects the message windows that are visible now; closed ones that still exist are left
    // out.
    const auto shown = [] {
        QList<TFormZNMessage*> open;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TFormZNMessage*>(top); m && m->isVisible()) open << m;
        return open;
    };
    {
        fulldisk::Full full(data());
        e.call("0212345678", 2, 3, {}, {}, "2025.03.01 10:21");
        e.call("0319998888", 2, 3, {}, {}, "2025.03.01 10:22");
        // One message per call, since the script answers each at once. The second already speaks
        // of two calls, because the first is still kept.
        ASSERT_EQ(messages.count(), 2);
        for (const QString& text : messages.texts()) {
            EXPECT_TRUE(text.startsWith("전화 수신내역을 저장할 수 없습니다.\r\r" + named + "\r\r")) << qPrintable(text);
        }
        EXPECT_TRUE(messages.last().contains("2건")) << qPrintable(messages.last());

        // The window itself, without the script.
        const qb::kit::MessageHandler scripted = qb::kit::setMessageHandler({});
        // The third unlogged call is the first to meet the real window, so exactly one is open.
        e.call("0419997777", 2, 3, {}, {}, "2025.03.01 10:23");
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().first()->Message.contains(named)) << qPrintable(shown().first()->Message);
        // Still full: the notice stays.
        e.w.TimerNetworkTick();
        EXPECT_EQ(shown().size(), 1);
        qb::kit::setMessageHandler(scripted);
    }
    // Again without the script, so that the refresh deals with the real window opened above.
    const qb::kit::MessageHandler scripted = qb::kit::setMessageHandler({});
    e.w.TimerNetworkTick();
    // All kept calls are written in the order they came, and the notice goes away by itself.
    EXPECT_EQ(calls({"CIDDATA"}), QStringList({"0211110001", "0212345678", "0319998888", "0419997777"}));
    EXPECT_TRUE(shown().isEmpty());

    // A notice of something else is not closed by calls logged later.
    {
        fulldisk::Full full(data());
        // Leaves a new call unlogged, so the next refresh has a reason to close its own notice.
        e.call("0511112222", 2, 3, {}, {}, "2025.03.01 10:24");
    }
    xNotice("다른 알림");
    e.w.TimerNetworkTick();
    EXPECT_EQ(calls({"CIDDATA"}).size(), 5);
    // The call was logged, yet the other notice is still open: the engine may close only a window
    // that shows its own text.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().first()->Message, "다른 알림");
    // Closed by hand, so that no window is left for the tests that follow.
    shown().first()->close();
    qb::kit::setMessageHandler(scripted);
}
