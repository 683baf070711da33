// The anniversary list window: the default list and ranges, marks, the
// hand-overs to the text dispatcher, the label window and the owner's record,
// and its search and sort dialogs.
#include "anniversary_list_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/requests/xDMLabels.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/requests/xSMSRequest.h"
#include "outreach/anniversaries/TFormDMMake.h"
#include "outreach/anniversaries/TFormDMSeek.h"
#include "outreach/anniversaries/TFormDMSort.h"
#include "outreach/anniversaries/TFormZNScope94.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace qb::outreach;
using namespace anniversary_list;

namespace {

// Records what a request hands over: its mode and fields and, for a group,
// the rows of the table as queried.
struct RecordingDispatcher : TSmsDispatcher {
    // Points to the fixture's list and does not own it; the recorder must therefore be gone before
    // that list is.
    QStringList* log;
    explicit RecordingDispatcher(QStringList* l) : log(l) {}
    bool Ready() const override { return true; }
    void Send(TxSMS& r) override {
        *log << "send " + r.Mode + " " + r.KeyField + " " + r.SmsFlagField + " " + r.Name + " " + r.Mobile;
        // For a group the table itself is the message: the rows are read under whatever query is
        // set at this moment. The walk also moves the table's position, which the sender has to
        // put back.
        if (r.Mode != "A" || !r.Table) return;
        for (r.Table->goTop(); !r.Table->eof(); r.Table->skip(1))
            *log << "row " + xTrim(r.Table->field("ZNMS00")) + " " + xTrim(r.Table->field("ZNMS06"));
    }
    void Show() override { *log << "show"; }
};

struct ListWindow : ListFixture {
    std::unique_ptr<TFormDMMake> w;
    QStringList log;
    std::unique_ptr<TSmsDispatcher> savedSms;
    QList<TOpenRecordArgs> opened;

    ListWindow() {
        recompute();
        // Puts "this month" in April, the month in which the fixture's list has a single row, 옛고객.
        qb::Clock::setFixed(QDateTime(QDate(2025, 4, 10), QTime(10, 0)));
        savedSms = setSmsDispatcher(std::make_unique<RecordingDispatcher>(&log));
    }
    ~ListWindow() override {
        if (w) w->close();
        // Putting the former dispatcher back drops the recorder while the log it points to still
        // exists.
        setSmsDispatcher(std::move(savedSms));
    }
    void open() {
        w = std::make_unique<TFormDMMake>();
        w->OpenMasterTable = OpenQBM;
        w->NameField = "QBM01";
        w->FillDMRecordHook = qb::orders::FillGuestDMRecord;
        // Stands in for the program's record window: it keeps the arguments and reports success.
        w->OnOpenRecord = [this](QObject*, const TOpenRecordArgs& a) {
            opened << a;
            return true;
        };
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The owners' names of the listed rows, in the list's order.
    QStringList listed() {
        QStringList out;
        DataSet& t = w->Table();
        // Zero stands for "no current row", as in an empty list, where there is nothing to go back
        // to.
        const qint64 rec = t.eof() ? 0 : t.recNo();
        for (t.goTop(); !t.eof(); t.skip(1))
            out << xTrim(t.field("ZNMS06"));
        // Puts the table back on its row, so a test can call this in mid-course without disturbing
        // what it checks next.
        if (rec > 0) t.go(rec);
        return out;
    }
    // Marks the rows of these owner numbers with Space in the grid.
    void mark(const QStringList& numbers) {
        DataSet& t = w->Table();
        // A number alone does not name a row, since an owner can have several anniversaries; hence
        // "number/content", such as "1/생일기념". The walk goes in record order, and the table stays
        // in that order afterwards.
        for (const QString& n : numbers) {
            t.setOrder(0);
            for (t.goTop(); !t.eof() && xTrim(t.field("ZNMS00")) + "/" + xTrim(t.field("ZNMS04")) != n;)
                t.skip(1);
            ASSERT_FALSE(t.eof()) << qPrintable(n);
            // The row was found in the table behind the grid's back; the grid must be brought to
            // it before Space marks the current row.
            w->ShowCurrent();
            w->DBGrid1->setFocus();
            QTest::keyClick(w->DBGrid1, Qt::Key_Space);
        }
    }
};

TEST_F(ListWindow, DefaultListAndRanges) {
    open();
    EXPECT_EQ(w->ListCount, 6);
    EXPECT_EQ(w->LabelCount->text(), "6");
    EXPECT_EQ(w->LabelTitle->text(), "마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다");

    // First use: the dialog offers this month and no content; confirmed, it lists April.
    whenModalOf<TFormZNScope94>([](TFormZNScope94* s) {
        // The preset runs from day 01 to day 31 whatever the month's length, and the title later
        // shows it the same way.
        EXPECT_EQ(s->xEditFrom->Text(), "2025.04.01");
        EXPECT_EQ(s->xEditTo->Text(), "2025.04.31");
        EXPECT_EQ(s->xEditContent->Text(), "");
        QTest::keyClick(s, Qt::Key_F12);
    });
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_EQ(listed(), QStringList("옛고객"));
    EXPECT_EQ(w->LabelTitle->text(), "2025.04.01~2025.04.31");

    // Ranges add up: March, then April, lists nothing; F11 and April lists April.
    w->ApplyRange({"2025.03.01", "2025.03.31", "", ""});
    w->ApplyRange({"2025.04.01", "2025.04.30", "", ""});
    // No date lies in both March and April, so the two conditions together leave nothing.
    EXPECT_EQ(w->ListCount, 0);
    EXPECT_EQ(w->LabelCount->text(), "0");
    QTest::keyClick(w.get(), Qt::Key_F11);
    EXPECT_EQ(w->ListCount, 6);
    w->ApplyRange({"2025.04.01", "2025.04.30", "", ""});
    EXPECT_EQ(listed(), QStringList("옛고객"));

    // A cancelled dialog changes nothing; its stored range presets the next one.
    whenModalOf<TFormZNScope94>([](TFormZNScope94* s) {
        // This end date came from ApplyRange and not from the dialog, so ranges set by either way
        // are kept as the next preset.
        EXPECT_EQ(s->xEditTo->Text(), "2025.04.30");
        QTest::keyClick(s, Qt::Key_Escape);
    });
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_EQ(w->ListCount, 1);
}

TEST_F(ListWindow, GroupTextGoesToTheMarkedRowsOrTheWholeList) {
    open();
    mark({"1/생일기념", "2/개업"});
    EXPECT_EQ(w->SelCount, 2);
    DataSet& t = w->Table();
    // Remembered because sending sets another query on the same table and walks through it; both
    // the list's filter and this position must be back afterwards.
    const qint64 rec = t.recNo();
    w->ButtonSmsAll->click();
    EXPECT_EQ(log.join("\n").toStdString(),
              QStringList({"send A ZNMS00 ZNDM49 ZNMS06 ZNDM11", "row 1 고객갑", "row 2 고객을", "show"})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(t.query(), w->ListFilter);
    EXPECT_EQ(t.recNo(), rec);

    // Without marks: the listed rows.
    log.clear();
    // F11 also ends the earlier marking: owner 9 was never marked, yet his row is sent below.
    QTest::keyClick(w.get(), Qt::Key_F11);
    w->ApplyRange({"2025.01.01", "2025.05.31", "생일기념", ""});
    w->ButtonSmsAll->click();
    EXPECT_EQ(log.join("\n").toStdString(),
              QStringList({"send A ZNMS00 ZNDM49 ZNMS06 ZNDM11", "row 1 고객갑", "row 2 고객을", "row 9 옛고객",
                           "show"})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(t.query(), w->ListFilter);

    // One text: the current row's name and mobile.
    log.clear();
    t.goTop();
    // goTop moved the table alone; the window has to follow before its button uses the current
    // row.
    w->ShowCurrent();
    w->ButtonSmsOne->click();
    // In a group request Name and Mobile carry field names, here they carry the values themselves.
    // KeyField and SmsFlagField are empty, which leaves three blanks after "P".
    EXPECT_EQ(log, QStringList("send P   고객갑 010-1234-5678"));
}

TEST_F(ListWindow, LabelsAndTheOwnersRecord) {
    QList<TDMLabelRequest> requests;
    // Takes the place of the label window and hands back the former runner, which is needed to
    // restore it.
    const TDMLabelRunner saved = setDMLabelRunner([&](const TDMLabelRequest& r) { requests << r; });
    open();
    w->ButtonLabels->click();
    // Restored before the first check that could end the test, because the runner refers to the
    // local list of requests.
    setDMLabelRunner(saved);
    ASSERT_EQ(requests.size(), 1);
    // The label run finds its rows by the window's own mark in ZNDM99, not by the list's filter,
    // which must be in force again afterwards.
    EXPECT_EQ(requests[0].SourceFilter, "ZNDM99 = \"" + w->SelMark + "\"");
    EXPECT_EQ(requests[0].MailFlagField, "ZNDM39");
    EXPECT_EQ(requests[0].Address1Field, "ZNDM22");
    EXPECT_EQ(requests[0].Address2Field, "ZNDM32");
    EXPECT_EQ(w->Table().query(), w->ListFilter);

    w->Table().goTop();
    w->ShowCurrent();
    QTest::keyClick(w.get(), Qt::Key_F7);
    ASSERT_EQ(opened.size(), 1);
    // The owner key comes apart here into the padded number and the kind letter.
    EXPECT_EQ(opened[0].Number, "         1");
    EXPECT_EQ(opened[0].Kind, "M");
    EXPECT_EQ(opened[0].Phone, "");
}

TEST_F(ListWindow, SearchItems) {
    open();
    auto search = [&](int item, const QString& text, const QString& expect) {
        QString result;
        whenModalOf<TFormDMSeek>([&](TFormDMSeek* s) {
            // Alt with a digit picks the item to search by: item 3 gives Alt+3.
            QTest::keyClick(s, Qt::Key(Qt::Key_1 + item - 1), Qt::AltModifier);
            s->EditSeek->SetText(text);
            QTest::keyClick(s->EditSeek, Qt::Key_Return);
            // Read while the dialog still exists. After a single match it has closed itself and
            // the text is empty; with several matches or none it says so and stays open.
            result = s->LabelResult->text();
            // Without this Escape a dialog that stayed open would keep the F5 key press below from
            // returning.
            if (s->isVisible()) QTest::keyClick(s, Qt::Key_Escape);
        });
        QTest::keyClick(w.get(), Qt::Key_F5);
        EXPECT_EQ(result, expect) << item << qPrintable(text);
    };
    // One match is chosen at once: the list stands on it.
    search(1, "2", "");
    EXPECT_EQ(xTrim(w->Table().field("ZNMS00")), "2");
    search(3, "꽃", "");
    EXPECT_EQ(xTrim(w->Table().field("ZNMS08")), "꽃배달");
    search(4, "2025.10.06", "");
    EXPECT_EQ(xTrim(w->Table().field("ZNMS04")), "결혼기념");
    search(2, "고객", "해당자료가 5개 존재합니다.");
    search(2, " ", "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    search(1, "77", "해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
    // The item is kept for the next search.
    EXPECT_EQ(xReadFound("DMMakeSeek"), 1);
}

TEST_F(ListWindow, SortKeys) {
    open();
    const struct {
        char key;
        // The keys 8, A and E share order 7. The last case goes back to 1, so a choice that merely
        // stayed on the previous order would fail.
        int order;
    } cases[] = {{'3', 3}, {'8', 7}, {'A', 7}, {'E', 7}, {'1', 1}};
    for (const auto& c : cases) {
        bool closed = false;
        whenModalOf<TFormDMSort>([&](TFormDMSort* s) {
            QTest::keyClick(s, c.key);
            closed = !s->isVisible();
            // Ends a dialog the key did not close, so a failing case is reported and does not hang
            // in F6.
            if (!closed) QTest::keyClick(s, Qt::Key_Escape);
        });
        QTest::keyClick(w.get(), Qt::Key_F6);
        EXPECT_TRUE(closed) << c.key;
        EXPECT_EQ(w->Table().order(), c.order) << c.key;
    }
}

TEST_F(ListWindow, RecomputationFromThePopUp) {
    // The customer was renamed, and a one-off lunar event lies past the calendar.
    {
        DataSet qbm;
        OpenQBM(data(), qbm, false, false);
        // The seek goes by the active order, so the number's index has to be chosen first.
        qbm.setOrderTag("QBM01");
        ASSERT_TRUE(qbm.seek("         1"));
        qbm.change([](DataSet& d) { d.setField("QBM03", "고객갑순"); });
        DataSet ms;
        OpenZNMS(data(), ms, false, false);
        ms.append([](DataSet& d) {
            d.setField("ZNMS01", "M         2");
            d.setField("ZNMS02", "2060.01.01");
            d.setField("ZNMS03", "음");
            d.setField("ZNMS05", "N");
            // Filled by hand, so the check after the run can tell an untouched date from one that
            // was emptied.
            d.setField("ZNDM05", "2060.02.01");
        });
    }
    open();
    messages.answer(false);
    w->PopUpAgeClick();
    EXPECT_TRUE(messages.last().startsWith("올해(2025)를 기준으로 생년월일을 다시 계산합니다.\r"));
    // After a "no" the row still has the old name: nothing is written before the answer.
    EXPECT_EQ(rows({"ZNMS06"}, "ZNMS00 = \"         1\"").value(0), "고객갑");

    messages.clear();
    messages.answer(true);
    w->PopUpAgeClick();
    // The company row of the same number keeps its own name.
    EXPECT_EQ(rows({"ZNMS06"}, "ZNMS00 = \"         1\""), QStringList({"고객갑순", "고객갑순", "회사갑"}));
    // The row the calendar cannot convert keeps its dates and is counted.
    EXPECT_EQ(rows({"ZNDM05"}, "ZNMS02 = \"2060.01.01\""), QStringList("2060.02.01"));
    EXPECT_EQ(messages.last(), "1건의 기념일은 양력과 음력을 서로 바꿀 수 없어 날짜를 바꾸지 않았습니다.");
    EXPECT_EQ(w->Table().query(), w->ListFilter);
    // The six rows of the fixture and the one appended above; the row that could not be converted
    // stays in the list.
    EXPECT_EQ(w->LabelCount->text(), "7");
}

TEST_F(ListWindow, ExcelExportTakesTheRowsFields) {
    open();
    QStringList captions;
    QString first;
    whenModalOf<TFormDBF2Excel>([&](TFormDBF2Excel* x) {
        // Loads the rows into the export window's staging area, where row 0 holds the captions and
        // row 1 the first record. The test reads them there and closes the window without writing
        // a file.
        x->FillFromTable();
        captions = x->Staged().rows.value(0);
        first = x->Staged().rows.value(1).value(1);
        x->close();
    });
    w->ExportExcel();
    EXPECT_EQ(captions.mid(0, 4), QStringList({"고객번호", "고객정보", "性", "참고사항"}));
    EXPECT_EQ(captions.value(7), "음");
    EXPECT_EQ(captions.size(), 21);
    EXPECT_EQ(xTrim(first), "고객갑");
}

} // namespace
