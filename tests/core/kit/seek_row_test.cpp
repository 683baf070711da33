// The search row of the quick-search windows: its keys and what a search
// reports, in a small window over a list of three records.
#include "kit_test_util.h"
#include "memory_table.h"

#include "core/kit/TxForm.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xSeekRow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

using namespace qb::kit;

namespace {

// Hosts a search row and its list, and counts the row's two callbacks instead of acting on them,
// so a test can tell a search from a choice.
class SeekWindow : public TxForm {
  public:
    SeekWindow() : row(this, {QStringLiteral("EditSeek"), 36, QStringLiteral("blue")}), table(fields(), tags()) {
        for (const char* code : {"A1", "B2", "C3"})
            table.add({QString::fromLatin1(code)});
        list = new TxDBGrid(this);
        list->setColumns({{QStringLiteral("CODE"), QStringLiteral("코드"), 60}});
        list->setCursor(&table);
        auto* l = new QVBoxLayout(this);
        l->addLayout(row.Layout);
        l->addWidget(row.Result);
        l->addWidget(list);
        row.serve(list, [this] { ++searches; }, [this] { ++choices; });
        resize(300, 240);
    }

    SeekRow row;
    MemoryTable table;
    TxDBGrid* list = nullptr;
    int searches = 0;
    int choices = 0;

  protected:
    // The row sees keys only because the form passes them on here.
    bool FormKeyDown(QKeyEvent* e) override { return row.keyDown(e); }

  private:
    static QList<MemoryTable::Field> fields() { return {{QStringLiteral("CODE"), 4}}; }
    static QList<MemoryTable::Tag> tags() { return {{QStringLiteral("CODE"), {QStringLiteral("CODE")}}}; }
};

// Sends the key to whatever holds the focus in the window, not to w itself, so each key in a
// sequence lands where the previous one left the focus.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(w->window()->focusWidget(), Qt::Key(k), mods);
}

} // namespace

TEST(SeekRow, EnterArrowsAndF8BetweenTheBoxAndTheList) {
    SeekWindow w;
    w.show();
    activate(&w);
    w.table.goTop();
    // The cursor was moved directly on the table, so the list has to be told before the keys start
    // from record 1.
    w.list->syncToCursor();
    w.row.start();
    EXPECT_EQ(w.row.Box->Text(), " ");
    EXPECT_TRUE(w.row.Box->hasFocus());
    EXPECT_EQ(w.row.Box->selectedText(), " ");

    key(&w, Qt::Key_Return);
    EXPECT_EQ(w.searches, 1) << "Enter in the box searches";
    EXPECT_TRUE(w.row.Box->hasFocus()) << "and does not move on";

    key(&w, Qt::Key_Down);
    EXPECT_TRUE(w.list->hasFocus());
    EXPECT_EQ(w.table.recNo(), 2) << "the arrow moved the list one record";
    key(&w, Qt::Key_Return);
    EXPECT_EQ(w.choices, 1) << "Enter in the list chooses";
    // Still one: Enter in the list must not search as well.
    EXPECT_EQ(w.searches, 1);

    key(&w, Qt::Key_F8);
    EXPECT_TRUE(w.row.Box->hasFocus());
    EXPECT_EQ(w.row.Box->selectedText(), " ");

    // Past the last record the list stays on the last.
    w.table.goBottom();
    // The list stands on record 3 of 3, so the arrow has nowhere to go but must still hand over
    // the focus.
    w.list->syncToCursor();
    w.row.focus();
    key(&w, Qt::Key_Down);
    EXPECT_TRUE(w.list->hasFocus());
    EXPECT_EQ(w.table.recNo(), 3);
    EXPECT_FALSE(w.table.eof());

    // An arrow with a modifier is not the list's.
    w.row.focus();
    // A plain Up would have moved to record 2 and focused the list, so both the record and the
    // focus are checked.
    key(&w, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(w.table.recNo(), 3);
    EXPECT_FALSE(w.list->hasFocus());

    // A list without its table (it could not be opened) still takes the focus.
    w.list->setCursor(nullptr);
    w.row.focus();
    key(&w, Qt::Key_Up);
    EXPECT_TRUE(w.list->hasFocus());
    w.list->setCursor(&w.table);

    // The signal is emitted directly, without a mouse. The count going from 1 to 2 also shows that
    // none of the arrows or F8 above made a choice.
    emit w.list->doubleClicked(w.list->model()->index(0, 0));
    EXPECT_EQ(w.choices, 2) << "a double click in the list chooses";
}

TEST(SeekRow, WhatASearchReports) {
    // The hit count is passed in directly, so 12 works although the list holds three records. A
    // single hit says nothing and chooses at once.
    struct Case {
        qint64 hits;
        QString said;
        bool listFocused;
        int choices;
    } cases[] = {
        {0, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"), false, 0},
        {1, QString(), false, 1},
        {12, QStringLiteral("해당자료가 12개 존재합니다."), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        // A fresh window for each case starts the counters at 0.
        SeekWindow w;
        w.show();
        activate(&w);
        w.row.start();
        w.row.Box->SetText(QStringLiteral("B2"));
        // Puts the focus away from the box, so that the case without hits proves the row brings it
        // back.
        w.list->setFocus();
        w.row.showHits(c.hits);
        EXPECT_EQ(w.row.Result->text(), c.said);
        EXPECT_EQ(w.choices, c.choices);
        if (c.hits == 1) continue; // chosen: where the focus goes is the window's
        EXPECT_EQ(w.list->hasFocus(), c.listFocused);
        if (!c.listFocused) {
            EXPECT_EQ(w.row.Box->selectedText(), "B2") << "the text selected to type again";
        }
    }
}
