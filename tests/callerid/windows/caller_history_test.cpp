// The call history browser with its bulk delete, and the call volume with its
// print, over a history table and a recent-calls table in the data folder.
#include "../callerid_support.h"
#include "core/kit/kit_test_util.h"

#include "callerid/windows/CallHistory.h"
#include "callerid/windows/TFormZNCallerAll.h"
#include "callerid/windows/TFormZNCallerSum.h"
#include "common/files.h"
#include "common/tools.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/fs/fileio.h"
#include "platform/text/cp949.h"
#include "platform/xls/xlsreader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

// Runs the call history browser, its bulk delete and the call volume window against two real
// tables, and checks the grid, the messages, the records and the printed or exported files. A test
// writes calls into history and recent, opens a window that reads the same data folder, and drives
// it with key presses. Answers to questions and handlers for modal dialogs have to be in place
// before the key that brings them up. In the browser the history rows, marked D, come before the
// recent ones, marked T, so grid rows and record numbers can be matched by counting.
struct CallHistory : ::testing::Test, CallerFixture {
    DataSet history;
    DataSet recent;
    // The base fixture is complete before this body asks it for data(). On the way out the order
    // is reversed: both tables are destroyed before the base they were opened with.
    CallHistory() {
        OpenZNCID(data(), history, true, false);
        OpenZNCIDT(data(), recent, true, false);
    }
    // Splits "2025.02.27 09:00" into date and time by position, so the text must have exactly that
    // shape. The phone is kept as written and again without dashes and blanks: "02  -1234-5678"
    // gives 0212345678. The key is "k" plus the time, so two calls in one table need different
    // times to have different keys. The extra fields are ones the defaults leave out.
    static void call(DataSet& ds, const QString& when, const QString& tele, const CallerFields& more = {}) {
        add(ds, CallerFields{{"CIDDATE", when.left(10)}, {"CIDTIME", when.mid(11, 5)}, {"CIDTELE", tele},
                             {"CIDDATA", QString(tele).remove('-').remove(' ')}, {"CIDSTAT", "T"},
                             {"CIDSNUM", "k" + when}} +
                    more);
    }
    // Three history rows (one missed, one of a customer) and two recent ones.
    void sample() {
        // The order of these rows is relied on: history records 1 to 3 become grid rows 1 to 3,
        // recent records 1 and 2 become rows 4 and 5. The serial number is padded to ten
        // characters.
        call(history, "2025.02.27 09:00", "02  -1234-5678", {{"CIDSERI", "         7"}, {"CIDNAME", "홍길동"},
                                                             {"CIDMODE", "M"}});
        call(history, "2025.02.28 10:00", "041 -999-8888", {{"CIDBUFF", "B"}});
        call(history, "2025.02.28 11:00", "010 -5555-6666");
        call(recent, "2025.03.01 08:00", "031 -777-1111");
        call(recent, "2025.03.01 09:00", "02  -1234-5678");
    }
    QStringList column(const TFormZNCallerAll& w, int c) const {
        QStringList out;
        // Row 0 is the header and rowCount includes it, so five calls give a count of six.
        for (int r = 1; r < w.Grid->rowCount(); ++r)
            out << w.Grid->cell(r, c);
        return out;
    }
    static QColor textColor(const TFormZNCallerAll& w, int r, int c) {
        // Grid rows count the header and model rows do not, hence r - 1: grid row 2 is model row
        // 1.
        return w.Grid->model()->data(w.Grid->model()->index(r - 1, c), Qt::ForegroundRole).value<QColor>();
    }
};

} // namespace

TEST_F(CallHistory, BrowserListsHistoryBeforeRecentAndDeletesInPlace) {
    sample();
    TFormZNCallerAll w;
    w.LoadCalls();
    EXPECT_EQ(column(w, TFormZNCallerAll::ColTable), QStringList({"D", "D", "D", "T", "T"}));
    EXPECT_EQ(column(w, TFormZNCallerAll::ColDateTime).first(), "2025.02.27 09:00");
    EXPECT_EQ(column(w, TFormZNCallerAll::ColStat), QStringList({"T", "T", "T", "T", "T"}));
    EXPECT_EQ(w.Grid->cell(2, TFormZNCallerAll::ColSeq), "     2");
    // After loading, the last row is the current one, the newest call.
    EXPECT_EQ(w.Grid->currentDataRow(), 5);

    // F4 answered no leaves the record; yes deletes it and the row stays, red.
    w.Grid->setCurrentIndex(w.Grid->model()->index(1, 1));
    // The answer is queued first because the question comes up, and is answered, inside pressKey.
    messages.answer(false);
    pressKey(&w, Qt::Key_F4);
    EXPECT_EQ(history.recCount(), 3);
    // Moves the test's own table to the record behind grid row 2 before its mark is read.
    ASSERT_TRUE(history.go(2));
    EXPECT_FALSE(history.deleted());
    messages.answer(true);
    pressKey(&w, Qt::Key_F4);
    EXPECT_TRUE(messages.texts().last().contains("전화번호: 041 -999-8888"));
    history.go(2);
    // Deleting only marks the record: it can still be reached by its number, and the grid keeps
    // its six rows.
    EXPECT_TRUE(history.deleted());
    EXPECT_EQ(w.Grid->rowCount(), 6);
    EXPECT_EQ(textColor(w, 2, TFormZNCallerAll::ColTele), QColor(Qt::red));
    EXPECT_EQ(textColor(w, 2, TFormZNCallerAll::ColSeq), QColor(Qt::red));
    // The next row is checked as well, so that a grid painted red throughout would not pass.
    EXPECT_NE(textColor(w, 3, TFormZNCallerAll::ColTele), QColor(Qt::red));

    // F3 opens the record of a registered row only, the number padded to 10.
    QStringList opened;
    // Stands in for the program's own record window and notes what it is asked to open.
    w.OnOpenRecord = [&opened](QObject*, const TOpenRecordArgs& a) {
        opened << QStringList{a.Number, a.Kind, a.Phone, a.CidKey}.join('|');
        return true;
    };
    // Grid row 3 has no serial number, so F3 must not reach the callback.
    w.Grid->setCurrentIndex(w.Grid->model()->index(2, 1));
    pressKey(&w, Qt::Key_F3);
    EXPECT_TRUE(opened.isEmpty());
    w.Grid->setCurrentIndex(w.Grid->model()->index(0, 1));
    pressKey(&w, Qt::Key_F3);
    // Serial number, mode, phone and call key, the last being the "k" text that call() wrote.
    EXPECT_EQ(opened, QStringList({"         7|M|02  -1234-5678|k2025.02.27 09:00"}));
}

// Over the row limit the newest calls stay: every recent call, then the
// newest history rows.
TEST_F(CallHistory, BrowserKeepsTheNewestCallsOverItsLimit) {
    sample();
    TFormZNCallerAll w;
    // Has to be set before LoadCalls. Of five calls three stay: the two recent ones fill two
    // places and the newest history row, 28 February 11:00, takes the third.
    w.RowLimit = 3;
    w.LoadCalls();
    EXPECT_EQ(column(w, TFormZNCallerAll::ColDateTime),
              QStringList({"2025.02.28 11:00", "2025.03.01 08:00", "2025.03.01 09:00"}));
}

// A history longer than the rows the grid keeps is listed whole, each row
// read from its table when shown; closed, the window lets the list go.
TEST_F(CallHistory, ALongHistoryIsListedWholeAndLetGoOnClose) {
    // More than twice what the row model keeps, so reading from top to bottom must push the early
    // rows out again.
    const int calls = 2 * qb::kit::TxRowModel::kSourceRowsKept + 5;
    // Switched on for the mass adding alone and off again before the window reads the table.
    history.setSpeedMode(true);
    // Twenty calls a day, ten from 09:00 and ten from 10:00, so times rise with i and the listing
    // order equals the adding order. Call 1500 falls on day 75, 16 March 2024 at 09:00, with phone
    // 010 -2500-0000; it alone carries the B mark checked below.
    for (int i = 0; i < calls; ++i)
        call(history,
             QDate(2024, 1, 1).addDays(i / 20).toString("yyyy.MM.dd") +
                 QString(" %1:%2").arg(9 + i % 20 / 10, 2, 10, QChar('0')).arg(i % 10, 2, 10, QChar('0')),
             QString("010 -%1-0000").arg(1000 + i),
             i == 1500 ? CallerFields{{"CIDBUFF", "B"}} : CallerFields{});
    history.setSpeedMode(false);
    call(recent, "2025.03.01 08:00", "031 -777-1111");
    TFormZNCallerAll w;
    // Taken after the window is built, so that only the reading done by showing it is counted.
    const qint64 before = qb::fileio::bytesRead();
    w.show();
    // The rows measured for the columns' widths are read a row at a time, a
    // few times the table over at most: not once for every column (over
    // twice the table for each).
    const qint64 table = QFileInfo(path("ZNCID.DBF")).size();
    // The limit grows with the table and the number of columns, so it holds for any record size.
    // Measuring each column in a pass of its own would go over it.
    EXPECT_LT(qb::fileio::bytesRead() - before, w.Grid->colCount() * table)
        << "a table of " << table << " bytes, " << w.Grid->colCount() << " columns";
    // The history, one recent call and the header row.
    ASSERT_EQ(w.Grid->rowCount(), calls + 2);
    QStringList expected;
    for (int i = 0; i < calls; ++i)
        expected << QString("010 -%1-0000").arg(1000 + i);
    expected << "031 -777-1111";
    // The second pass starts at the top after the first ended at the bottom, so rows that were let
    // go have to be read again and must come back the same.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(column(w, TFormZNCallerAll::ColTele), expected);
    EXPECT_EQ(w.Grid->cell(1501, TFormZNCallerAll::ColSeq), "  1501");
    EXPECT_EQ(w.Grid->cell(calls + 1, TFormZNCallerAll::ColTable), "T");
    const auto background = [&w](int r) {
        return w.Grid->model()
            ->data(w.Grid->model()->index(r - 1, TFormZNCallerAll::ColTele), Qt::BackgroundRole)
            .value<QColor>();
    };
    // Row 1501 is the call with the B mark and is yellow. Its neighbours show the usual banding,
    // even rows grey and odd ones white, so the mark wins over the white it would have had.
    EXPECT_EQ(background(1501), QColor(255, 255, 0));
    EXPECT_EQ(background(1502), QColor(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(background(1503), QColor(Qt::white));
    w.close();
    // Only the header is left, although the window object still exists.
    EXPECT_EQ(w.Grid->rowCount(), 1);
}

TEST_F(CallHistory, RecheckFillsCallersFromTheSelectedRowOn) {
    sample();
    // Stored with a dash in another place than in the call, "010 -5555-6666", so a match cannot
    // rest on the text being equal.
    addCustomer("21", "김철수", "010-5555-6666");
    addCompany("12", "한빛상사", "031-777-1111");
    TFormZNCallerAll w;
    // The result goes back through the reference parameter, filled from the customers and
    // companies the fixture holds.
    w.OnLookup = [this](const QString& n, const QString&, TCallerData& d) { d = lookup(n); };
    w.LoadCalls();
    // Starts at grid row 2, leaving row 1 out. Of the four rows from there, only 010-5555-6666 and
    // 031-777-1111 are registered, which gives the two updates in the message.
    w.Grid->setCurrentIndex(w.Grid->model()->index(1, 1));
    messages.answer(true);
    pressKey(&w, Qt::Key_F6);
    EXPECT_EQ(messages.texts().last(), "2건의 자료가 갱신되었습니다.");
    EXPECT_EQ(w.Grid->cell(3, TFormZNCallerAll::ColSeri), "21");
    EXPECT_EQ(w.Grid->cell(3, TFormZNCallerAll::ColName), "김철수/VIP");
    EXPECT_EQ(w.Grid->cell(4, TFormZNCallerAll::ColSeri), "12");
    EXPECT_EQ(w.Grid->cell(4, TFormZNCallerAll::ColMode), "C");
    // Grid row 3 is history record 3, and grid row 4 is recent record 1, so this checks that each
    // result was written to the right table and not just shown.
    history.go(3);
    EXPECT_EQ(xTrim(history.field("CIDSERI")), "21");
    recent.go(1);
    EXPECT_EQ(xTrim(recent.field("CIDNAME")), "한빛상사");
    // Declined: nothing is asked of the lookup.
    messages.answer(false);
    pressKey(&w, Qt::Key_F6);
    // The question is still the last message: after a no, nothing reports a number of updated
    // calls. Eight characters cover its title, blank included.
    EXPECT_EQ(messages.texts().last().left(8), "고객정보 재확인");
}

TEST_F(CallHistory, ExcelExportProposesTheDayFileAndReadsBack) {
    sample();
    TFormZNCallerAll w;
    w.LoadCalls();
    QList<qb::kit::FileDialogRequest> asked;
    // Accepts whatever folder and name are proposed, and keeps the request so that both can be
    // checked afterwards.
    qb::kit::setFileDialogHandler([&asked](const qb::kit::FileDialogRequest& r) {
        asked << r;
        return r.folder + "/" + r.fileName;
    });
    // Registered before F7 because the export window is modal: control would not come back to the
    // test to press keys in it.
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    messages.answer(false);
    pressKey(&w, Qt::Key_F7);
    // The handler holds a reference to the local list, so it must be gone before this test ends.
    qb::kit::setFileDialogHandler({});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].fileName, "CID-25-03-01.XLS");
    EXPECT_EQ(asked[0].defaultExt, "XLS");
    const QString file = path("DOC/CID-25-03-01.XLS");
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(messages.texts().join('\n'));
    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    QStringList phones;
    // Title or blank rows may be shorter than three cells; the size check keeps row[2] within the
    // row.
    for (const QStringList& row : read.rows)
        if (row.size() > 2) phones << row[2];
    // One phone from each table, showing that the export covers both.
    EXPECT_TRUE(phones.contains("041 -999-8888"));
    EXPECT_TRUE(phones.contains("031 -777-1111"));
}

// The browser's bulk delete takes the range from both tables it lists: it
// names the range and how many calls it holds first, and says how many went;
// a range without calls, or with a bad day, deletes nothing.
TEST_F(CallHistory, BulkDeleteTakesTheRangeOrRefusesBadDays) {
    struct Case {
        const char* from;
        const char* to;
        QStringList historyLeft;
        QStringList recentLeft;
        QStringList messages;
    };
    // These build the exact texts, line breaks included, so a change of wording in the window has
    // to be made here too.
    const auto asked = [](const QString& range, int n) {
        return QString("수신일자 %1 범위의 수신자료 %2건을 삭제합니다.\r\r확실히 삭제하겠습니까 ?").arg(range).arg(n);
    };
    const auto told = [](int n) { return QString("%1건의 수신자료가 삭제되었습니다.").arg(n); };
    const auto none = [](const QString& range) {
        return QString("수신일자 %1 범위에 삭제할 수신자료가 없습니다.").arg(range);
    };
    const QStringList allHistory = {"2025.02.27", "2025.02.28", "2025.02.28"};
    const QStringList allRecent = {"2025.03.01", "2025.03.01"};
    // A range that ends before it starts, or has no end, gets the "nothing to delete" message and
    // no question. 30 February gets the message about a bad date. The last range spans both
    // tables: three history calls and two recent ones make five.
    const QList<Case> cases = {
        {"2025.02.28", "2025.02.28", {"2025.02.27"}, allRecent, {asked("2025.02.28 ~ 2025.02.28", 2), told(2)}},
        {"2025.03.01", "2025.03.01", allHistory, {}, {asked("2025.03.01 ~ 2025.03.01", 2), told(2)}},
        {"2025.02.27", "", allHistory, allRecent, {none("2025.02.27")}},
        {"2025.02.28", "2025.02.27", allHistory, allRecent, {none("2025.02.28 ~ 2025.02.27")}},
        {"2024.01.01", "2024.12.31", allHistory, allRecent, {none("2024.01.01 ~ 2024.12.31")}},
        {"2025.02.01", "2025.02.30", allHistory, allRecent, {"날짜가 올바르지 않습니다 : 2025.02.30"}},
        {"2025.01.01", "2025.12.31", {}, {}, {asked("2025.01.01 ~ 2025.12.31", 5), told(5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        // The calls of both tables afresh.
        for (DataSet* ds : {&history, &recent}) {
            // The previous round left the tables ordered by date; order 0 drops that before
            // clearing.
            ds->setOrder(0);
            // Going back to the top after each removal ends the loop only because goTop passes
            // over removed records. Each removal takes its own lock.
            for (ds->goTop(); !ds->eof(); ds->goTop()) {
                ds->lock();
                ds->remove();
                ds->unlock();
            }
        }
        sample();
        // Clears the messages of the previous case, since the texts are compared as a complete
        // list.
        messages.clear();
        messages.answer(true);
        TFormZNCallerComp comp;
        // "A" covers both tables, as the last case shows by emptying them. The next test uses "T",
        // which leaves the history alone.
        comp.TableKind = "A";
        comp.xEditFrom->SetText(c.from);
        comp.xEditTo->SetText(c.to);
        comp.Confirm();
        EXPECT_EQ(messages.texts(), c.messages);
        // Sets the order in which columnOf then lists the remaining dates, so the comparison does
        // not depend on where the records lie.
        history.setOrderTag("CIDDATE");
        recent.setOrderTag("CIDDATE");
        EXPECT_EQ(columnOf(history, "CIDDATE"), c.historyLeft);
        EXPECT_EQ(columnOf(recent, "CIDDATE"), c.recentLeft);
    }
}

TEST_F(CallHistory, BulkDeleteStartCopiesIntoABlankEndAndReloadsTheBrowser) {
    sample();
    TFormZNCallerComp comp;
    comp.xEditFrom->SetText("2025.03.01");
    // Setting the text does not leave the field, so the exit handler is called by hand. It is what
    // fills the blank end date.
    comp.xEditFrom->OnExit();
    EXPECT_EQ(comp.xEditTo->Text(), "2025.03.01");
    comp.TableKind = "T";
    // One answer for the question and one for the report of how many were deleted.
    messages.answers({true, true});
    comp.Confirm();
    EXPECT_EQ(comp.Deleted(), 2);
    // The engine's bulk delete keeps to the recent calls.
    EXPECT_EQ(messages.texts(),
              QStringList({"수신일자 2025.03.01 ~ 2025.03.01 범위의 수신자료 2건을 삭제합니다.\r\r확실히 삭제하겠습니까 ?",
                           "2건의 수신자료가 삭제되었습니다."}));
    history.setOrderTag("CIDDATE");
    EXPECT_EQ(columnOf(history, "CIDDATE"), QStringList({"2025.02.27", "2025.02.28", "2025.02.28"}));
    EXPECT_EQ(comp.result(), TFormZNCallerComp::ResultOK);

    TFormZNCallerAll w;
    w.LoadCalls();
    // The two recent calls are gone, leaving three history rows and the header.
    EXPECT_EQ(w.Grid->rowCount(), 4);
    // Set up before F5, which opens the delete window on top of the browser; F12 confirms it from
    // inside.
    whenModalOf<TFormZNCallerComp>([](TFormZNCallerComp* c) {
        c->xEditFrom->SetText("2025.02.27");
        c->xEditTo->SetText("2025.02.27");
        pressKey(c, Qt::Key_F12);
    });
    pressKey(&w, Qt::Key_F5);
    // No LoadCalls here: the browser has to read its list again by itself once the delete window
    // closes.
    EXPECT_EQ(column(w, TFormZNCallerAll::ColDateTime), QStringList({"2025.02.28 10:00", "2025.02.28 11:00"}));
}

// ---------------------------------------------------------------- the call volume

TEST_F(CallHistory, VolumeCountsRunsOfOneNumberOnce) {
    struct Case {
        const char* name;
        QList<TVolumeCall> calls;
        // Only days of interest are listed. Counts on any other day are caught by comparing the
        // sum with Total.
        QList<std::tuple<int, int, int>> counts; // month, day, count
    };
    // A call counts when its number differs from the one before it, so A B A gives 3 and A A A
    // gives 1. A run across midnight belongs to the day it began, leaving 1 February at 0. Month
    // 13, day 0 and day 32 count nowhere; slot 32 of a month is where its total is kept.
    const QList<Case> cases = {
        {"A A A", {{"2025.03.01", "09:00", "A"}, {"2025.03.01", "09:10", "A"}, {"2025.03.01", "09:20", "A"}},
         {{3, 1, 1}}},
        {"A B A", {{"2025.03.01", "09:00", "A"}, {"2025.03.01", "09:10", "B"}, {"2025.03.01", "09:20", "A"}},
         {{3, 1, 3}}},
        {"over midnight", {{"2025.01.31", "23:59", "A"}, {"2025.02.01", "00:01", "A"}}, {{1, 31, 1}, {2, 1, 0}}},
        {"bad days", {{"2025.13.01", "09:00", "A"}, {"2025.02.00", "09:00", "B"}, {"2025.02.32", "09:00", "C"}},
         {{2, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCallVolume v;
        CountCalls(c.calls, v);
        int total = 0;
        for (const auto& [m, d, n] : c.counts) {
            EXPECT_EQ(v.Counts[m][d], n) << m << "/" << d;
            total += n;
        }
        EXPECT_EQ(v.Total(), total);
    }
}

TEST_F(CallHistory, VolumeMergesBothTablesInTimeOrder) {
    // A run from one number across the two tables counts once; the tables interleave by time.
    call(history, "2025.03.01 09:00", "A");
    call(recent, "2025.03.01 09:05", "A");
    call(history, "2025.03.01 09:10", "B");
    call(recent, "2025.03.01 09:20", "A");
    // Added last but dated in the year before, so it must be left out by its date and not by its
    // position.
    call(history, "2024.12.31 23:00", "C");
    TCallVolume v;
    CountCalls(YearCalls(data(), 2025), v);
    // In time order the year reads A, A, B, A, which makes three runs. YearCallCount gives 4 for
    // the same data because it counts calls, not runs.
    EXPECT_EQ(v.Counts[3][1], 3);
    EXPECT_EQ(v.Total(), 3);
    EXPECT_EQ(YearCallCount(data(), 2025), 4);
}

TEST_F(CallHistory, VolumeWindowMarksTheBusiestDayAndTodayOnlyThisYear) {
    // Two different numbers on 5 January make that day count 2, above the single calls on the
    // other days.
    call(history, "2025.01.05 09:00", "A");
    call(history, "2025.01.05 09:10", "B");
    call(history, "2025.02.07 09:00", "A");
    call(recent, "2025.03.01 09:00", "B");
    TFormZNCallerSum w;
    w.show();
    const auto color = [&w](int r, int c) {
        return w.Grid->model()->data(w.Grid->model()->index(r - 1, c), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(w.Year, 2025);
    // Rows are days and columns are months, so this is 5 January. Row 32 holds the month totals,
    // and its column 0 the total of the year.
    EXPECT_EQ(w.Grid->cell(5, 1), "      2");
    EXPECT_EQ(w.Grid->cell(32, 1), "      2");
    EXPECT_EQ(w.Grid->cell(32, 0), "       4");
    EXPECT_EQ(w.Grid->columns()[0].title, "  2025年");
    EXPECT_EQ(w.Grid->columns()[1].title, "    1月");
    EXPECT_EQ(w.Grid->cell(31, 0), "    31");
    EXPECT_EQ(color(5, 1), QColor(Qt::red));
    EXPECT_NE(color(7, 2), QColor(Qt::red));
    EXPECT_EQ(color(1, 3), QColor(Qt::blue)); // today, 1 March
    // The totals row is red throughout, even for May, which has no calls.
    EXPECT_EQ(color(32, 5), QColor(Qt::red));
    w.ButtonPrev->click();
    EXPECT_EQ(w.Year, 2024);
    EXPECT_EQ(w.Volume().Total(), 0);
    EXPECT_NE(color(1, 3), QColor(Qt::blue));
    // With no calls every day ties at zero, and then no day is marked as the busiest.
    for (int m = 1; m <= 12; ++m)
        EXPECT_NE(color(1, m), QColor(Qt::red));
    w.ButtonThis->click();
    EXPECT_EQ(w.Year, 2025);
    w.close();
}

// On paper the volume is one landscape page with the year's figures, however
// many calls the history holds.
TEST_F(CallHistory, VolumePrintGivesOnePageOfFigures) {
    // The checks read the PDF with pdfinfo and pdftotext, so without them there is nothing to
    // compare and the test is skipped.
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    // An empty printer list keeps the test independent of the machine's printers; the output goes
    // to the file named by the handler below.
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return path("volume.pdf"); });
    // These calls are not among the figures printed. They would show as extra pages or lines if
    // the report walked through the history table.
    for (int i = 0; i < 14; ++i)
        call(history, QStringLiteral("2025.02.%1 09:00").arg(i + 1, 2, 10, QLatin1Char('0')), "02  -1234-5678");
    ReportScript script;
    // F5 leads to the PDF; the golden page test uses F7 for plain text. The script has to exist
    // before Print is called.
    script.steps = {ReportScript::answer(Qt::Key_F5)};
    TZNPrt32 p;
    // The figures are filled in by hand, so the month totals in slot 32 must be set too. Together
    // they give the year's 5 + 1,234 = 1,239.
    p.Counts.Counts[1][1] = 5;
    p.Counts.Counts[1][32] = 5;
    p.Counts.Counts[12][31] = 1234;
    p.Counts.Counts[12][32] = 1234;
    p.Print("2025년도 통화량 집계");
    ASSERT_TRUE(QFile::exists(path("volume.pdf")));
    const QString info = toolOutput("pdfinfo", {path("volume.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << qPrintable(info);
    // A4 on its side, in points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595"))) << qPrintable(info);
    // Blanks and control characters are removed so that the check depends on the order of the
    // figures and not on how pdftotext spaces the columns.
    const QRegularExpression blanks("[\\s\\x{1}-\\x{1f}]", QRegularExpression::UseUnicodePropertiesOption);
    const QString text = toolOutput("pdftotext", {"-layout", path("volume.pdf"), "-"}).remove(blanks);
    // Each row is its label followed by twelve months run together: day 1 is 5 and eleven zeros,
    // day 31 eleven zeros and 1,234. Months without a 31st print a zero too.
    for (const char* s : {"2025년도통화량집계", "1일500000000000", "31일000000000001,234", "합계500000000001,234",
                          "연간합계:1,239"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(800));
    // Both hooks are global and the file handler holds this fixture, so they are cleared before it
    // goes away.
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
}

TEST_F(CallHistory, VolumePrintMatchesItsGoldenPageAndPrintsAnEmptyYear) {
    qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
    qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return path("report.txt"); });
    const auto print = [this](const TCallVolume& v, const QString& title) {
        ReportScript script;
        script.steps = {ReportScript::answer(Qt::Key_F7)};
        TZNPrt32 p;
        p.Counts = v;
        p.Print(title);
        const QString t = qb::cp949::decode(fileBytes(path("report.txt")));
        // Removed after reading, so that the second print cannot pass on the text left by the
        // first.
        QFile::remove(path("report.txt"));
        return t;
    };
    // Month and day are one character each, going on with letters after 9: 12 is C, 31 is V, and
    // 32, the total, is W.
    EXPECT_EQ(TZNPrt32::CellName(1, 1), "CELL11");
    EXPECT_EQ(TZNPrt32::CellName(12, 31), "CELLCV");
    EXPECT_EQ(TZNPrt32::CellName(1, 32), "CELL1W");
    EXPECT_EQ(TZNPrt32::CellName(12, 32), "CELLCW");
    TCallVolume v;
    v.Counts[1][1] = 5;
    v.Counts[1][32] = 5;
    v.Counts[12][31] = 1234;
    v.Counts[12][32] = 1234;
    const QString out = print(v, "2025년도 통화량 집계");
    const QString golden = QString::fromUtf8(fileBytes(QB_FIXTURES_DIR "/callerid/znprt32.txt"));
    if (out != golden) {
        // A page that differs is saved in the temp folder, where it can be compared with the
        // golden file; the failure message names the place.
        QFile f(QDir::temp().filePath("znprt32.txt"));
        if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
    }
    EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath("znprt32.txt"));
    // A year without calls (and an empty history table) still prints its page.
    const QString empty = print(TCallVolume(), "2024년도 통화량 집계");
    EXPECT_TRUE(empty.contains("2024년도 통화량 집계"));
    EXPECT_TRUE(empty.contains("연간 합계 : 0"));
    qb::report::setPrinterSource({});
    qb::kit::setFileDialogHandler({});
}
