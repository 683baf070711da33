// The audit-log browser: the list, the restore through the opener's hook and
// the export of a range of days.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/kit_test_util.h"
#include "core/excel/excel_test_util.h"

#include "core/admin/TFormZNEvent.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xZNScope92.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

// Each test builds its own log of five records, and the numbers used later follow the order of the
// add calls: record 3 is the deletion of customer 2, record 4 the CRD one, record 5 the ZNC one.
// Changing or reordering them shifts the rows and results expected below.
struct EventLog : TablesFixture {
    qb::kit::MessageScript messages;
    EventLog() {
        create(u"ZNEVENT");
        DataSet log;
        OpenZNEVENT(data(), log, true, false);
        add(log, "2024.02.29", "QBM", "입력", "         1");
        add(log, "2024.03.01", "QBM", "수정", "         1");
        add(log, "2024.03.15", "QBM", "삭제", "         2");
        add(log, "2024.03.31", "CRD", "삭제", "         7");
        add(log, "2024.04.01", "ZNC", "삭제", "        11");
    }
    void add(DataSet& log, const char* day, const char* module, const char* action, const char* key) {
        // AddZNEvent takes no day, so the clock is set first and the record gets its date from it.
        // The clock stays at the last day added.
        qb::Clock::setFixed(QDateTime(QDate::fromString(day, "yyyy.MM.dd"), QTime(9, 30)));
        AddZNEvent(module, QString::fromUtf8(action), key, log);
    }
    // Field of the records as the file holds them now.
    QStringList column(const char* field) {
        DataSet log;
        OpenZNEVENT(data(), log, false, false);
        // Order 0 is record order, so entry n of the result belongs to record n + 1.
        log.setOrder(0);
        return columnOf(log, field);
    }
};

// Answers the coming range dialog with a month.
void chooseMonth(const QString& month) {
    // Call this before the action that opens the dialog: trigger() does not return until the modal
    // dialog has been answered.
    whenModal([month](QWidget* m) {
        auto* d = qobject_cast<TFormZNScope92*>(m);
        ASSERT_TRUE(d);
        d->RadioButtonMonth->click();
        d->xEditMonth->SetText(month);
        d->ButtonSet->click();
    });
}

} // namespace

TEST(EventBrowser, ListsTheLogAndRestoresOnlyDeletions) {
    EventLog e;
    QStringList calls;
    TFormZNEvent w;
    // Stands in for the opener: it notes each call and reports success for key 2 alone. Keys come
    // padded to ten characters, hence the trim here and the blanks in the expected calls.
    w.OnRecall = [&](const QString& key, const QString& module) {
        calls << module + "/" + key;
        return key.trimmed() == "2";
    };
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" 이벤트관리자"));
    EXPECT_EQ(w.Grid->model()->rowCount(), 5);
    EXPECT_EQ(w.Table().recNo(), 5) << "on the last record";
    EXPECT_TRUE(w.ButtonRecall->isEnabled());

    // A record that is no deletion: F2 does nothing.
    w.Table().go(2);
    w.Grid->syncToCursor();
    // Row 0 is made current first so that the step to row 1 is a real change; a selection model
    // signals nothing when the index is already current.
    w.Grid->setCurrentIndex(w.Grid->model()->index(0, 0));
    w.Grid->setCurrentIndex(w.Grid->model()->index(1, 0));
    EXPECT_FALSE(w.ButtonRecall->isEnabled());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(calls.isEmpty());

    // A deleted customer: the hook restores it; the note says so; on to the next record.
    w.Grid->setCurrentIndex(w.Grid->model()->index(2, 0));
    EXPECT_TRUE(w.ButtonRecall->isEnabled());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(calls, QStringList{"QBM/         2"});
    EXPECT_EQ(w.Table().recNo(), 4);
    // Restored once, the deletion is not offered again (a second try would note a failure).
    w.Grid->setCurrentIndex(w.Grid->model()->index(2, 0));
    EXPECT_FALSE(w.ButtonRecall->isEnabled());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(calls.size(), 1);
    w.Grid->setCurrentIndex(w.Grid->model()->index(3, 0));

    // The parking module's records are never handed to the hook.
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(e.messages.last(), QStringLiteral("주차관리에서는 지원되지 않는 기능입니다"));
    EXPECT_EQ(calls.size(), 1);

    // A hook that cannot restore: "복구실패".
    w.Grid->setCurrentIndex(w.Grid->model()->index(4, 0));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(calls.last(), "ZNC/        11");
    w.close();
    // Read after the window is closed, from the file itself. Record 4 stays blank because the
    // refusal comes before any restore is tried, while record 5 was tried and failed.
    EXPECT_EQ(e.column("ZNEVENT06"),
              (QStringList{"", "", QStringLiteral("복구성공"), "", QStringLiteral("복구실패")}));

    // No hook at all: the restore fails plainly.
    {
        // The block closes this data set before the next window opens the log. The new deletion is
        // record 6, hence go(6) and index 5 below.
        DataSet log;
        OpenZNEVENT(e.data(), log, true, false);
        e.add(log, "2024.04.02", "QBM", "삭제", "         9");
    }
    TFormZNEvent bare;
    bare.show();
    bare.Table().go(6);
    bare.RecallRecord();
    bare.close();
    EXPECT_EQ(e.column("ZNEVENT06")[5], QStringLiteral("복구실패"));
}

TEST(EventBrowser, OrdersAndColours) {
    EventLog e;
    TFormZNEvent w;
    w.show();
    w.ItemOrderKey->trigger();
    EXPECT_EQ(w.Table().tagName(w.Table().order()), "ZNEVENT05");
    w.ItemOrderDate->trigger();
    EXPECT_EQ(w.Table().order(), 1);
    w.close();

    EXPECT_EQ(TFormZNEvent::TextColour("ZNEVENT04", QStringLiteral("삭제"), false), QColor(Qt::red));
    EXPECT_EQ(TFormZNEvent::TextColour("ZNEVENT04", QStringLiteral("수정"), false), QColor(Qt::blue));
    EXPECT_EQ(TFormZNEvent::TextColour("ZNEVENT04", QStringLiteral("수정"), true), QColor(Qt::yellow));
    EXPECT_EQ(TFormZNEvent::TextColour("ZNEVENT05", QStringLiteral("시작"), false), QColor(Qt::red));
    // The colour depends on the field as well as the text: the word that is red in ZNEVENT04 gets
    // none in ZNEVENT05. An invalid QColor means no colour of its own.
    EXPECT_FALSE(TFormZNEvent::TextColour("ZNEVENT05", QStringLiteral("삭제"), false).isValid());
    EXPECT_FALSE(TFormZNEvent::TextColour("ZNEVENT04", QStringLiteral("입력"), true).isValid());
}

TEST(EventBrowser, ExportsAMonthOrAPeriodWithBothEnds) {
    EventLog e;
    TFormZNEvent w;
    QStringList exported;
    QString order;
    // The hook takes the place of the Excel window. It reads from where the cursor stands to the
    // end, so the cursor must arrive on the first record of the range. The order is noted here
    // because it is put back after the export.
    w.OnExport = [&](QWidget*, qb::kit::TxCursor& t) {
        order = t.tagName(t.order());
        exported.clear();
        for (; !t.eof(); t.skip(1))
            exported << xTrim(t.field("ZNEVENT01"));
    };
    w.show();
    EXPECT_TRUE(w.ItemExport->isEnabled());
    // A record that is neither the first nor the last, so finding it again afterwards shows the
    // position was restored.
    w.Table().go(2);

    chooseMonth("2024.03");
    w.ItemExport->trigger();
    EXPECT_EQ(order, "ZNEVENT05");
    exported.sort();
    EXPECT_EQ(exported, (QStringList{"2024.03.01", "2024.03.15", "2024.03.31"}));
    // Order, query and record as before.
    EXPECT_EQ(w.Table().order(), 1);
    EXPECT_EQ(w.Table().query(), "");
    EXPECT_EQ(w.Table().recNo(), 2);

    // Both ends are days that have a record, so a bound that left out its own day would lose one
    // of the three.
    whenModal([](QWidget* m) {
        auto* d = qobject_cast<TFormZNScope92*>(m);
        d->RadioButtonTerm->click();
        d->xEditFrom->SetText("2024.02.29");
        d->xEditTo->SetText("2024.03.15");
        d->ButtonSet->click();
    });
    w.ItemExport->trigger();
    exported.sort();
    EXPECT_EQ(exported, (QStringList{"2024.02.29", "2024.03.01", "2024.03.15"}));

    // Cancelled: nothing exported.
    exported.clear();
    whenModal([](QWidget* m) { qobject_cast<TFormZNScope92*>(m)->ButtonCancel->click(); });
    w.ItemExport->trigger();
    EXPECT_TRUE(exported.isEmpty());
    w.close();

    // Kind 1 asks for one day by equality.
    EXPECT_EQ(TFormZNEvent::RangeQuery(1, "2024.03.01", ""), "ZNEVENT01 = \"2024.03.01\"");
    // Kind 2 takes a month between two impossible days, compared as text: 2024.03.01 is above
    // 2024.03.00 and 2024.03.31 below 2024.03.32, whatever the month's length. The quote in the
    // input is dropped, since it would end the text constant in the query.
    EXPECT_EQ(TFormZNEvent::RangeQuery(2, "2024\".03", ""),
              "( \"2024.03.00\" < ZNEVENT01 ) .and. ( \"2024.03.32\" > ZNEVENT01 )");
}

TEST(EventBrowser, MonthExportWritesAWorkbook) {
    EventLog e;
    qb::kit::FileDialogScript dialogs;
    const QString path = e.path("DOC/EVENTS.XLS");
    QDir().mkpath(e.path("DOC"));
    dialogs.answer(path);
    TFormZNEvent w;
    w.show();
    chooseMonth("2024.03");
    // No OnExport is set, so the built-in export opens this window after the range dialog. Both
    // answers must be waiting before trigger().
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        x->ButtonSave->click();
        x->ButtonClose->click();
    });
    w.ItemExport->trigger();
    w.close();

    const qb::xls::ReadResult r = qb::xls::readXls(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The heading and the three records of March; the assertion stops the test before rows that do
    // not exist are indexed.
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[0],
              (QStringList{QStringLiteral("작업일자"), QStringLiteral("시간"), QStringLiteral("구분"),
                           QStringLiteral("작업"), QStringLiteral("변경전번호"), QStringLiteral("변경후번호"),
                           QStringLiteral("작업자ID")}));
    // In key order: customer 1, 2, then the parking record 7.
    EXPECT_EQ(r.rows[1].value(0), "2024.03.01");
    EXPECT_EQ(r.rows[2].value(0), "2024.03.15");
    EXPECT_EQ(r.rows[3].value(0), "2024.03.31");
    EXPECT_EQ(r.rows[3].value(2), "CRD");
}
