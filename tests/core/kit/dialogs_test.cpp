// Progress, font and sort dialogs.
#include "kit_test_util.h"
#include "memory_table.h"

#include "common/paints.h"
#include "common/tempdir.h"
#include "core/kit/TxDaysDeleteDialog.h"
#include "core/kit/TxSortDialog.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xFontChange.h"
#include "core/kit/xProgress.h"
#include "core/kit/xProgressTerm.h"
#include "core/kit/xTranslations.h"
#include "core/kit/xEdit.h"
#include "core/kit/xZNScope92.h"
#include "platform/seams/clock.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>

using namespace qb::kit;

TEST(ProgressTerm, CountsStepsAndStopsOnTheButtonOrF12) {
    ProgramDirFixture dir;
    TFormProgressTerm p;
    // Before show() plain isVisible() is false for each child, so isVisibleTo() asks whether the
    // bar itself was hidden. It appears only with the window.
    EXPECT_FALSE(p.AdvSmoothProgressBar1->isVisibleTo(&p));
    p.show();
    EXPECT_EQ(p.pos(), QPoint(100, 100));
    EXPECT_TRUE(p.AdvSmoothProgressBar1->isVisible());
    p.SetTitle(QStringLiteral("  관리번호 자동변경 "));
    // Two blanks before the title and one after go in; one on each side comes out.
    EXPECT_EQ(p.GroupBoxData->title(), QStringLiteral(" 관리번호 자동변경 "));
    p.SetMax(40);
    // SetCount() sets the count that Step() goes on from: 5, then one step, reads "6 / 40" on the
    // label and 6 on the bar.
    p.SetCount(5);
    p.Step();
    EXPECT_EQ(p.LabelCnt->text(), QStringLiteral("6 / 40"));
    EXPECT_EQ(p.AdvSmoothProgressBar1->value(), 6);
    p.SetPosition(40); // the last step is always shown
    EXPECT_EQ(p.LabelCnt->text(), QStringLiteral("40 / 40"));
    EXPECT_FALSE(p.Cancelled);

    // The key goes to the button rather than to the window, so F12 has to work while a child
    // widget receives the keys.
    QTest::keyClick(p.ButtonStop, Qt::Key_F12);
    EXPECT_TRUE(p.Cancelled);
    EXPECT_FALSE(p.isVisible()); // only hidden: the caller frees it

    // The click needs a dialog of its own: Cancelled is already true on p and would prove nothing
    // there.
    TFormProgressTerm q;
    q.show();
    QTest::mouseClick(q.ButtonStop, Qt::LeftButton);
    EXPECT_TRUE(q.Cancelled);
}

// A loop of many short steps is shown a few times a second, not at every
// step: each showing repaints the window. The bound follows the time the
// loop took, so a slow machine allows more showings, never fewer.
TEST(ProgressTerm, ShowsALongLoopAFewTimesASecondAndItsLastStep) {
    ProgramDirFixture dir;
    qbtest::PaintCount paints;
    TFormProgressTerm p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // The filter goes on after the window is exposed, and on the counter label alone, so that n
    // follows the showings of the loop and not the opening of the window.
    p.LabelCnt->installEventFilter(&paints);
    const int steps = 20000;
    QElapsedTimer took;
    took.start();
    p.SetMax(steps);
    // The loop stops one step short of the maximum, so that the last step can be checked by itself
    // below.
    for (int i = 0; i < steps - 1; ++i) {
        p.Step();
        if (i == 0) {
            EXPECT_EQ(p.LabelCnt->text(), QStringLiteral("1 / 20000")) << "the first step is shown";
        }
    }
    const qint64 ms = took.elapsed();
    // Showings at least one interval apart number at most one per full interval plus the first;
    // the second extra is slack. A loop lasting ten intervals may thus paint up to 12 times.
    EXPECT_LE(paints.n, ms / qb::kit::ProgressPace::kIntervalMs + 2);
    // The count takes in each step, shown or not: 19999 here, whatever the label still reads.
    EXPECT_EQ(p.Count, steps - 1);
    p.Step();
    // Reaching the maximum is shown at once, even if the interval since the last showing has not
    // run out.
    EXPECT_EQ(p.LabelCnt->text(), QStringLiteral("20000 / 20000"));
    EXPECT_EQ(p.AdvSmoothProgressBar1->value(), steps);
    // Without this the upper bound would also hold for a label that is never painted, with n at 0.
    EXPECT_GE(paints.n, 1) << "the window was painted at all";
}

TEST(Progress, ShowsTheCounterOnlyBeyondAHundredSteps) {
    ProgramDirFixture dir;
    TFormProgress p;
    p.show();
    p.SetMax(80);
    p.SetPosition(40);
    EXPECT_TRUE(p.LabelCnt->text().isEmpty());
    // The bar moves whether or not the counter is shown.
    EXPECT_EQ(p.AdvSmoothProgressBar1->value(), 40);
    p.SetMax(500);
    p.SetPosition(250);
    EXPECT_EQ(p.LabelCnt->text(), QStringLiteral("250"));
    // Exactly 100 still counts as short. No SetPosition() follows, so SetMax() itself must clear
    // the "250" left on the label.
    p.SetMax(100);
    EXPECT_TRUE(p.LabelCnt->text().isEmpty());
}

TEST(FontDialog, PresetsShowsTheSampleAndAnswers) {
    ProgramDirFixture dir;
    {
        TFormFontChange f;
        f.FontName = QStringLiteral("굴림체");
        f.FontSize = QStringLiteral("11");
        // exec() blocks until the dialog closes, so what the user does has to be handed to
        // whenModal() beforehand.
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(f.exec(), TFormFontChange::ResultCancel);
        EXPECT_EQ(f.windowTitle(), QStringLiteral(" 폰트(Font)지정"));
        // No SampleText was given, so the label shows its standing sentence and the title has
        // nothing appended.
        EXPECT_EQ(f.LabelFont->text(), QStringLiteral("현재 지정된 글씨체와 크기입니다"));
        EXPECT_EQ(f.ComboBoxFName->currentText(), QStringLiteral("굴림체"));
        EXPECT_EQ(f.SpinEditFSize->value(), 11);
        EXPECT_EQ(f.LabelFont->font().pointSize(), 11);
    }
    TFormFontChange f;
    // The sample text appears twice: in the label in place of the standing sentence, and in the
    // window title after a colon.
    f.SampleText = QStringLiteral("홍길동 귀하");
    f.FontSize = QStringLiteral("9");
    whenModal([](QWidget* w) {
        auto* dlg = static_cast<TFormFontChange*>(w);
        // The size starts at the preset 9; the label's font must follow the box to 16.
        dlg->SpinEditFSize->setValue(16);
        QTest::mouseClick(dlg->ButtonOK, Qt::LeftButton);
    });
    EXPECT_EQ(f.exec(), TFormFontChange::ResultOK);
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" 폰트(Font)지정 : 홍길동 귀하"));
    EXPECT_EQ(f.LabelFont->text(), QStringLiteral("홍길동 귀하"));
    EXPECT_EQ(f.LabelFont->font().pointSize(), 16);
    EXPECT_EQ(f.SpinEditFSize->text(), QStringLiteral("16"));
}

namespace {

// Builds a table without records, with one tag over each field: 12 tags give F01 to F12. The sort
// tests look only at its order number, where order n is the nth tag.
std::unique_ptr<MemoryTable> tableWithTags(int tags) {
    QList<MemoryTable::Tag> list;
    QList<MemoryTable::Field> fields;
    for (int i = 1; i <= tags; ++i) {
        const QString name = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
        fields.append({name, 4});
        list.append({name, {name}});
    }
    return std::make_unique<MemoryTable>(fields, list);
}

// Captions "1.순서", "2.순서" and so on, with no order named, so that item n stands for order n.
QList<SortChoice> choices(int n) {
    QList<SortChoice> out;
    for (int i = 1; i <= n; ++i)
        out.append({QStringLiteral("%1.순서").arg(i)});
    return out;
}

} // namespace

TEST(SortDialog, KeysOfTheCodeAlphabetChooseAndClose) {
    ProgramDirFixture dir;
    struct Case {
        int items;
        char key;
        // The order the table must have afterwards; -1 marks a key that must leave the dialog
        // open.
        int expectedOrder;
    };
    // The digits 1 to 9 choose items 1 to 9 and the letters go on from there: A is 10, C is 12. E
    // would be 14, which nine items cut down to 9. The colon closes the dialog but leaves the
    // table at its starting order 1.
    const QList<Case> cases = {
        {5, '3', 3},  {12, 'C', 12}, {12, 'A', 10}, {9, 'E', 9}, // past the last item: the last
        {9, ':', 1},                                             // not in the alphabet: order kept
        {9, '0', -1},                                            // not a choosing key: stays open
    };
    for (const Case& c : cases) {
        auto table = tableWithTags(c.items);
        TxSortDialog d;
        d.setChoices(choices(c.items), 2);
        d.setTable(table.get());
        d.setPositionKey(QStringLiteral("ZNCorpSort"), 320, 370);
        // Starts as true, so a case that expects the dialog to close fails if the key was never
        // sent.
        bool open = true;
        whenModal([&](QWidget* w) {
            QTest::keyClick(w, c.key);
            open = w->isVisible();
            // A key that chooses nothing leaves exec() running; Escape ends it so that the loop
            // can go on.
            if (open) QTest::keyClick(w, Qt::Key_Escape);
        });
        d.exec();
        if (c.expectedOrder < 0) {
            EXPECT_TRUE(open) << c.key;
            EXPECT_EQ(table->order(), 1) << c.key;
        } else {
            EXPECT_FALSE(open) << c.key;
            EXPECT_EQ(table->order(), c.expectedOrder) << c.items << " " << c.key;
        }
    }
}

TEST(SortDialog, ShowsTheCurrentOrderAndAClickSwitchesAtOnce) {
    ProgramDirFixture dir;
    auto table = tableWithTags(9);
    table->setOrder(9);
    TxSortDialog d;
    d.setChoices(choices(9), 2);
    d.setTable(table.get());
    d.show();
    // Items count from 0 and orders from 1, so order 9 is item 8.
    EXPECT_EQ(d.selectedItem(), 8);
    auto buttons = d.RadioGroupSort->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 9);
    // The third button sets order 3 while the dialog is still up; Return afterwards has only to
    // close it.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(table->order(), 3);
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
}

TEST(SortDialog, ItemsMayNameTheirOrder) {
    ProgramDirFixture dir;
    auto table = tableWithTags(5);
    TxSortDialog d;
    d.setChoices({{QStringLiteral("1.일자순"), 1}, {QStringLiteral("2.금액순"), 4}});
    d.setTable(table.get());
    // The key picks by position, not by order: '2' is the second item, and that item names order
    // 4.
    whenModal([](QWidget* w) { QTest::keyClick(w, '2'); });
    d.exec();
    EXPECT_EQ(table->order(), 4);
}

// ---------------------------------------------------------------- range dialog

namespace {

// What a run of the dialog leaves behind, copied out because the dialog is gone when runScope()
// returns. The kind is 1 for a day, 2 for a month, 3 for a period and 0 after a cancel.
struct ScopeRun {
    int result = 0;
    int kind = -1;
    QString from, to;
};

// Runs a fresh dialog, lets act play the user while it is modal, and returns only once it has
// closed. An act must therefore end with a key or click that closes the dialog.
ScopeRun runScope(std::function<void(TFormZNScope92*)> act) {
    TFormZNScope92 d;
    whenModal([act](QWidget* w) { act(static_cast<TFormZNScope92*>(w)); });
    ScopeRun r;
    r.result = d.exec();
    r.kind = d.ScopeKind;
    r.from = d.FromText;
    r.to = d.ToText;
    return r;
}

} // namespace

TEST(RangeDialog, ReturnsADayAMonthOrAPeriod) {
    ProgramDirFixture dir;
    // The boxes are filled from this date: 2024.03.17 for the day, 2024.03 for the month, and the
    // first of the month as the start of a period.
    qb::Clock::setFixed(QDateTime(QDate(2024, 3, 17), QTime(10, 0)));

    ScopeRun day = runScope([](TFormZNScope92* d) {
        // A day is the kind offered on opening; no radio button has been touched yet.
        EXPECT_TRUE(d->xEditDay->isVisible());
        EXPECT_FALSE(d->xEditMonth->isVisible());
        EXPECT_EQ(d->xEditFrom->Text(), QStringLiteral("2024.03.01"));
        QTest::keyClick(d->xEditDay, Qt::Key_F12);
    });
    EXPECT_EQ(day.result, TFormZNScope92::ResultOK);
    EXPECT_EQ(day.kind, 1);
    EXPECT_EQ(day.from, QStringLiteral("2024.03.17"));

    ScopeRun month = runScope([](TFormZNScope92* d) {
        QTest::mouseClick(d->RadioButtonMonth, Qt::LeftButton);
        EXPECT_TRUE(d->xEditMonth->isVisible());
        EXPECT_FALSE(d->xEditDay->isVisible());
        QTest::mouseClick(d->ButtonSet, Qt::LeftButton);
    });
    EXPECT_EQ(month.kind, 2);
    EXPECT_EQ(month.from, QStringLiteral("2024.03"));

    // A period without its end, or ending before it starts, is refused: the
    // dialog stays, the focus on the box at fault.
    MessageScript script;
    // Three attempts within one exec(): no end date, then 03.20 to 03.10, then 03.01 to 03.10.
    // Only the last closes the dialog.
    ScopeRun term = runScope([](TFormZNScope92* d) {
        d->RadioButtonTerm->click();
        EXPECT_TRUE(d->xEditFrom->isVisible());
        EXPECT_TRUE(d->xEditTo->isVisible());
        d->xEditTo->SetText(QString()); // an emptied date box
        QTest::keyClick(d->xEditFrom, Qt::Key_F12);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->xEditTo);
        d->xEditFrom->SetText(QStringLiteral("2024.03.20"));
        d->xEditTo->SetText(QStringLiteral("2024.03.10"));
        QTest::keyClick(d->xEditTo, Qt::Key_F12);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->xEditFrom);
        // Only the start is put right; the end box still holds 2024.03.10 from the refused
        // attempt.
        d->xEditFrom->SetText(QStringLiteral("2024.03.01"));
        QTest::keyClick(d->xEditFrom, Qt::Key_F12);
    });
    // Exactly two messages, so the third attempt went through without one.
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("기간을 확인하세요.\r\r끝나는 날짜를 입력하세요."),
                           QStringLiteral("기간을 확인하세요.\r\r시작하는 날짜(2024.03.20)가 끝나는 날짜(2024.03.10)보다 늦습니다.")}));
    EXPECT_EQ(term.kind, 3);
    EXPECT_EQ(term.from, QStringLiteral("2024.03.01"));
    EXPECT_EQ(term.to, QStringLiteral("2024.03.10"));

    ScopeRun cancelled = runScope([](TFormZNScope92* d) { QTest::keyClick(d->xEditDay, Qt::Key_Escape); });
    EXPECT_EQ(cancelled.result, TFormZNScope92::ResultCancel);
    // A cancel reports kind 0 and empty texts, although the day box held a date.
    EXPECT_EQ(cancelled.kind, 0);
    EXPECT_TRUE(cancelled.from.isEmpty());
    EXPECT_TRUE(cancelled.to.isEmpty());
    EXPECT_TRUE(qb::paths::exists(dir.path(QStringLiteral("LOG/ZNPOSITION.INI"))));
}

TEST(RangeDialog, EnterInTheDayBoxGoesToTheSetButton) {
    ProgramDirFixture dir;
    bool onSet = false;
    runScope([&](TFormZNScope92* d) {
        // Focus moves dependably only in an active window, so the test waits for that before it
        // sets the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->xEditDay->setFocus();
        QTest::keyClick(d->xEditDay, Qt::Key_Return);
        // Noted before Escape closes the dialog; the widgets no longer exist once runScope()
        // returns.
        onSet = d->focusWidget() == d->ButtonSet;
        QTest::keyClick(d->ButtonSet, Qt::Key_Escape);
    });
    EXPECT_TRUE(onSet);
}

// The real file dialogs that FileDialogScript stands in for: the program's
// filter in Qt's form (names of either case), the folder, the proposed name,
// the default extension, and no overwrite question of their own.
TEST(FileDialogs, TheRealDialogs) {
    QTemporaryDir dir;
    // Empty files are enough: the dialog only needs the names to exist.
    for (const char* name : {"a.XLS", "b.xls"}) {
        QFile f(dir.path() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The program writes a filter as caption, bar, pattern; the dialog below must receive it as a
    // single Qt name filter.
    const QString filter = QStringLiteral("Excel Files (*.XLS)|*.XLS");
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->nameFilters(), QStringList{"Excel Files (*.XLS *.xls)"});
        EXPECT_EQ(d->defaultSuffix(), "XLS");
        EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(d->selectedFiles().value(0), dir.path() + "/DOLVEN-X.XLS");
        d->selectFile("b.xls"); // an existing file: the caller asks about it
        // accept() is protected in QFileDialog, so it is invoked by name.
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(xSaveFileDialog(nullptr, dir.path(), "DOLVEN-X.XLS", "XLS", filter), dir.path() + "/b.xls");

    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(d);
        // A name without an extension gets the default one and comes back as new.XLS, whereas
        // b.xls above already had one and stayed as it was.
        d->selectFile("new");
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(xSaveFileDialog(nullptr, dir.path(), "", "XLS", filter), dir.path() + "/new.XLS");

    whenModal([&](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // An empty string is how a cancelled dialog reaches the caller.
    EXPECT_EQ(xOpenFileDialog(nullptr, dir.path(), "XLS", filter), QString());
}

// Qt's own dialogs speak Korean once the program loaded Qt's translation.
TEST(QtTranslations, FileDialogShowsKoreanLabels) {
    QTranslator* translator = xLoadQtTranslations();
    ASSERT_NE(translator, nullptr) << "qtbase_ko.qm missing (Debian qt6-translations-l10n)";
    EXPECT_FALSE(translator->isEmpty());
    EXPECT_EQ(translator->language(), "ko");
    {
        QFileDialog dialog;
        // Only Qt's own dialog is built from widgets that findChild() can reach; a native one
        // would have no such label or buttons.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // This name and "buttonBox" below come from inside Qt's dialog, hence the null checks
        // before use.
        auto* name = dialog.findChild<QLabel*>("fileNameLabel");
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->text().contains(QStringLiteral("파일"))) << qPrintable(name->text());
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("취소")));
    }
    // A translator works for the whole process: left installed, it would turn Qt's labels Korean
    // for tests that run later. The caller owns it and deletes it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

namespace {

// The bulk delete by days with a delete that only records its range, over
// a range that holds `held` records.
class RecordingDaysDelete : public TxDaysDeleteDialog {
  public:
    // The first string names the dialog, which becomes the object name FormDaysDelete; the other
    // two are the words for the date and the records in its messages.
    RecordingDaysDelete() : TxDaysDeleteDialog(nullptr, QStringLiteral("DaysDelete"), QStringLiteral("상담일자"),
                                               QStringLiteral("상담자료")) {}
    QStringList ranges;
    qint64 held = 0;

  protected:
    // The range is ignored: each range is said to hold the number the test has set.
    qint64 countDays(const QString&, const QString&) override { return held; }
    qint64 deleteDays(const QString& from, const QString& to) override {
        // A blank end leaves the dash at the end of the text, as in "2024.03.01-".
        ranges << from + QLatin1Char('-') + to;
        return held;
    }
};

} // namespace

// The range is checked before the window's delete sees it: a blank start or
// a day not in the calendar deletes nothing and leaves the dialog open. A
// range that holds records is named with their number before anything goes,
// and a "no" keeps them; the number deleted is said after.
TEST(DaysDeleteDialog, ChecksTheRangeAndAsksBeforeTheDelete) {
    ProgramDirFixture dir;
    const QString asked = QStringLiteral("상담일자 %1 범위의 상담자료 %2건을 삭제합니다.\r\r확실히 삭제하겠습니까 ?");
    const QString told = QStringLiteral("%1건의 상담자료가 삭제되었습니다.");
    struct Case {
        const char* from;
        const char* to;
        qint64 held;
        bool yes;
        const char* range; // what the delete got; empty: not called
        QStringList messages;
    };
    // In the second case a blank end is passed on as blank and the question names the start alone,
    // with the number grouped as 88,000. With nothing held there is no question, only a notice. In
    // the last three the range is refused, so the count of 3 never comes up.
    const QList<Case> cases = {
        {"2024.03.01", "2024.03.04", 3, true, "2024.03.01-2024.03.04",
         {asked.arg("2024.03.01 ~ 2024.03.04", "3"), told.arg("3")}},
        {"2024.03.01", "", 88000, true, "2024.03.01-",
         {asked.arg("2024.03.01", "88,000"), told.arg("88,000")}},
        {"2024.03.01", "2024.03.04", 3, false, "", {asked.arg("2024.03.01 ~ 2024.03.04", "3")}},
        {"2024.03.01", "2024.03.04", 0, true, "", {"상담일자 2024.03.01 ~ 2024.03.04 범위에 삭제할 상담자료가 없습니다."}},
        {"", "2024.03.04", 3, true, "", {"시작일자를 YYYY.MM.DD 형식으로 입력하세요."}},
        {"2024.02.30", "", 3, true, "", {"날짜가 올바르지 않습니다 : 2024.02.30"}},
        {"2024.03.01", "2024.13.01", 3, true, "", {"날짜가 올바르지 않습니다 : 2024.13.01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to + " " + std::to_string(c.held));
        MessageScript script;
        // The answer is queued for each case, including those where no question is reached.
        script.answer(c.yes);
        RecordingDaysDelete d;
        d.held = c.held;
        d.xEditFrom->SetText(QString::fromUtf8(c.from));
        d.xEditTo->SetText(QString::fromUtf8(c.to));
        d.Confirm();
        EXPECT_EQ(d.ranges, *c.range ? QStringList{QString::fromUtf8(c.range)} : QStringList());
        EXPECT_EQ(script.texts(), c.messages);
        // The result stays at 0 unless the delete ran, which is how a dialog left open shows here:
        // it is never put on screen.
        EXPECT_EQ(d.result(), *c.range ? TxDaysDeleteDialog::ResultOK : 0);
    }
    // Leaving the start box fills a blank end with it.
    RecordingDaysDelete d;
    d.xEditFrom->SetText(QStringLiteral("2024.03.01"));
    // Called directly in place of moving the focus out of the box.
    d.xEditFrom->OnExit();
    EXPECT_EQ(d.xEditTo->Text(), QStringLiteral("2024.03.01"));
    EXPECT_EQ(d.objectName(), QStringLiteral("FormDaysDelete"));
}
