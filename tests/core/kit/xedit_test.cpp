// The formatted input box: the mask language, and the box driven by keys,
// headless.
#include "core/print_qstring.h"
#include "edit_seams.h"
#include "core/kit/xEdit.h"
#include "core/kit/xEditLib.h"
#include "core/kit/TxForm.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

namespace cp = qb::cp949;
using xEditLib::EditMask;

namespace {

QByteArray enc(const char* utf8) {
    return cp::encode(QString::fromUtf8(utf8));
}

using Seams = EditSeams;

// A window of three boxes in tab order; `box` is the middle one.
struct EditWindow {
    QWidget window;
    TxEdit* before;
    TxEdit* box;
    TxEdit* after;
    EditWindow() {
        auto* l = new QVBoxLayout(&window);
        before = new TxEdit(&window);
        box = new TxEdit(&window);
        after = new TxEdit(&window);
        before->setObjectName("before");
        box->setObjectName("box");
        after->setObjectName("after");
        for (TxEdit* e : {before, box, after})
            l->addWidget(e);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

int cursorBytes(const TxEdit* e) {
    const int idx = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return int(cp::byteLength(QStringView(e->text()).left(idx)));
}

void commit(QWidget* w, const QString& text) {
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
}

// Plays a key script: characters are typed one by one; {Name} is a key.
void play(TxEdit* box, const QString& script) {
    struct Named {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    static const Named keys[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier},      {"Right", Qt::Key_Right, Qt::NoModifier},
        {"S-Left", Qt::Key_Left, Qt::ShiftModifier}, {"S-Right", Qt::Key_Right, Qt::ShiftModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},      {"End", Qt::Key_End, Qt::NoModifier},
        {"S-Home", Qt::Key_Home, Qt::ShiftModifier}, {"S-End", Qt::Key_End, Qt::ShiftModifier},
        {"Del", Qt::Key_Delete, Qt::NoModifier},     {"BS", Qt::Key_Backspace, Qt::NoModifier},
        {"Esc", Qt::Key_Escape, Qt::NoModifier},     {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},          {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Tab", Qt::Key_Tab, Qt::NoModifier},        {"Cut", Qt::Key_X, Qt::ControlModifier},
        {"Paste", Qt::Key_V, Qt::ControlModifier},   {"S-Ins", Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            QTest::keyClick(box, script[i].toLatin1());
            continue;
        }
        const qsizetype end = script.indexOf('}', i);
        const QString name = script.mid(i + 1, end - i - 1);
        i = end;
        if (name.startsWith("IME:")) {
            commit(box, name.mid(4));
            continue;
        }
        if (name.startsWith("Clip:")) {
            QGuiApplication::clipboard()->setText(name.mid(5));
            continue;
        }
        bool found = false;
        for (const Named& k : keys) {
            if (name == QLatin1String(k.name)) {
                QTest::keyClick(box, k.key, k.mods);
                found = true;
            }
        }
        ASSERT_TRUE(found) << name.toStdString();
    }
}

// Pastes `clip` with the box's context menu, as a right click and "붙여넣기" do.
void pasteFromMenu(TxEdit* box, const QString& clip) {
    QGuiApplication::clipboard()->setText(clip);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &ev);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = menu->findChild<QAction*>("edit-paste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
}

// The ways a clip reaches a box.
enum class PasteRoute { Keys, ShiftInsert, Menu, Middle, Commit };

// False where the platform has no selection to paste with the middle button.
bool canPasteBy(PasteRoute route) {
    return route != PasteRoute::Middle || QGuiApplication::clipboard()->supportsSelection();
}

void pasteBy(TxEdit* box, PasteRoute route, const QString& clip) {
    switch (route) {
    case PasteRoute::Keys:
        play(box, "{Clip:" + clip + "}{Paste}");
        break;
    case PasteRoute::ShiftInsert:
        play(box, "{Clip:" + clip + "}{S-Ins}");
        break;
    case PasteRoute::Menu:
        pasteFromMenu(box, clip);
        break;
    case PasteRoute::Middle:
        QGuiApplication::clipboard()->setText(clip, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(2, 2));
        break;
    case PasteRoute::Commit:
        commit(box, clip);
        break;
    }
}

// A caption laid out right above the window's box, for its messages to name it.
void captionAbove(EditWindow& w, const QString& caption) {
    static_cast<QVBoxLayout*>(w.window.layout())->insertWidget(1, new QLabel(caption, &w.window));
    QApplication::processEvents();
}

} // namespace

// ---------------------------------------------------------------- the mask language

TEST(EditMask, FieldsBlankAndWidth) {
    struct Case {
        const char* format;
        int width;
        bool keep;
        char blank;
        const char* empty;
    } cases[] = {
        {"9999.99.99", 10, true, ' ', "    .  .  "},
        {"999-999;0;_", 7, false, '_', "___-___"},
        {"999-999;1;*", 7, true, '*', "***-***"},
        {"!>LL<ll", 4, true, ' ', "    "},
        {"\\9\\;99", 4, true, ' ', "9;  "},          // escapes make literals
        {"99;9", 2, true, ' ', "  "},                // empty third field: a blank
        {"a;b", 3, true, ' ', " ;b"},                // too short for fields
        {"9999년99월", 10, true, ' ', "    년  월"}, // double-byte literals
    };
    for (const Case& c : cases) {
        const EditMask m(QString::fromUtf8(c.format));
        EXPECT_EQ(m.width(), c.width) << c.format;
        EXPECT_EQ(m.keepLiterals(), c.keep) << c.format;
        EXPECT_EQ(m.blank(), c.blank) << c.format;
        EXPECT_EQ(m.emptyDisplay(), enc(c.empty)) << c.format;
    }
}

TEST(EditMask, LayingAndReadingValues) {
    struct Case {
        const char* format;
        const char* value;
        const char* display;
        const char* text;
    } cases[] = {
        {"9999.99.99", "2024.01.15", "2024.01.15", "2024.01.15"},
        {"9999.99.99", "2024.1.5", "2024.1 .5 ", "2024.1 .5 "},
        {"9999.99.99", "20240105", "2024.  .  ", "2024.  .  "}, // a value must carry its literals
        {"9999.99.99", "", "    .  .  ", "    .  .  "},
        {"9999.99.99", "12345.6789.1", "1234.67.1 ", "1234.67.1 "},
        {"##:##", "", "  :  ", "  :  "},
        {"999-999;0;_", "123456", "123-456", "123456"},
        {"999-999;0;_", "12", "12_-___", "12"},
        {"999-999;1;_", "12-4", "12_-4__", "12 -4  "},
        {"!999", "5", "  5", "  5"},
        {"!999-99", "12345-6", "345- 6", "345- 6"},
        {"cccc", "가나", "가나", "가나"},
        {"cccc", "가", "가  ", "가  "},
    };
    for (const Case& c : cases) {
        const EditMask m(QString::fromUtf8(c.format));
        const QByteArray d = m.layValue(enc(c.value));
        EXPECT_EQ(d, enc(c.display)) << c.format << " / " << c.value;
        EXPECT_EQ(m.valueText(d), enc(c.text)) << c.format << " / " << c.value;
    }
}

TEST(EditMask, RequiredPositions) {
    struct Case {
        const char* format;
        const char* display;
        int failsAt;
    } cases[] = {
        {"000", "12 ", 2},
        {"000", "123", -1},
        {"000", "", -1}, // an empty text passes
        {"999", "   ", -1},
        {"L0", "a ", 1},
        {"L0", " 1", 0},
        {"CC", "  ", 0},
        {"CC;1;_", "  ", -1},
        {"CC;1;_", "a_", 1}, // a blank fills "C"
        {"9999.99.99", "    .  .  ", -1},
    };
    for (const Case& c : cases) {
        const EditMask m(QString::fromUtf8(c.format));
        EXPECT_EQ(m.validate(enc(c.display)), c.failsAt) << c.format << " / '" << c.display << "'";
    }
}

TEST(EditMask, AcceptingCharacters) {
    const EditMask m(QStringLiteral(">L<l#0cC9a")); // "<" is in force from the second position on
    const QByteArray d = m.emptyDisplay();
    struct Case {
        int pos;
        const char* ch;
        const char* result;
    } cases[] = {
        {0, "a", "A"},
        {0, "1", ""},
        {1, "B", "b"},
        {2, "+", "+"},
        {2, " ", " "},
        {2, "x", ""},
        {3, "7", "7"},
        {3, "-", ""},
        {4, "X", "x"},
        {7, "Z", "z"},
        {7, "7", "7"},
        {7, "-", ""},
        {6, "x", ""},
        {4, "가", "가"}, // "cC" pair up for a double-byte
                         // character
        {3, "가", ""},
        {5, "가", ""},
        {7, "가", ""}, // digits refuse it, "C9" is no pair, nor is the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.accept(d, c.pos, enc(c.ch)), enc(c.result)) << c.pos << " " << c.ch;

    // "LA" is no pair; a pair that would cut another double-byte character is refused.
    EXPECT_TRUE(EditMask("LA").accept("  ", 0, enc("가")).isEmpty());
    const EditMask three("ccc");
    EXPECT_TRUE(three.accept(enc("a가"), 0, enc("나")).isEmpty());
    EXPECT_EQ(three.accept(enc("가a"), 0, enc("나")), enc("나"));
}

TEST(EditMask, PositionArithmetic) {
    const EditMask date("9999.99.99");
    const QByteArray d = date.emptyDisplay();
    EXPECT_EQ(date.nextInput(d, 3), 5);  // over the literal
    EXPECT_EQ(date.nextInput(d, 9), 10); // to the display width
    EXPECT_EQ(date.prevInput(d, 5), 3);
    EXPECT_EQ(date.prevInput(d, 0), 0); // none before: the first input position
    EXPECT_EQ(date.jumpPastLiteral(1, '.'), 5);
    EXPECT_EQ(date.jumpPastLiteral(1, '-'), -1);

    const EditMask trailing("(99)");
    const QByteArray t = trailing.emptyDisplay();
    EXPECT_EQ(trailing.nextInput(t, 2), 2); // only literals follow: stays
    EXPECT_EQ(trailing.prevInput(t, 1), 1); // the first input position

    // Double-byte characters are stepped over whole.
    const EditMask cc("cccc");
    EXPECT_EQ(cc.nextInput(enc("가나"), 0), 2);
    EXPECT_EQ(cc.prevInput(enc("가나"), 4), 2);
    EXPECT_EQ(cc.blanked(enc("가나"), 1, 2), enc("  나"));
    EXPECT_EQ(cc.written(enc("가나"), 0, "x"), enc("x 나"));
    EXPECT_EQ(cc.written(enc("a가b"), 0, enc("다")), enc("다 b"));
}

// ---------------------------------------------------------------- typing into a mask box

TEST(TxEdit, MaskBoxKeys) {
    struct Case {
        const char* format;
        const char* value; // assigned before the keys (nullptr: none)
        const char* keys;
        const char* display;
        const char* text;
        int cursor;
        int beeps;
    } cases[] = {
        // Typing, and "." jumping from the year to the month.
        {"9999.99.99", nullptr, "{Home}20.", "20  .  .  ", "20  .  .  ", 5, 0},
        {"9999.99.99", nullptr, "{Home}a", "    .  .  ", "    .  .  ", 0, 1},
        {"9999.99.99", nullptr, "{Home}20240115", "2024.01.15", "2024.01.15", 10, 0},
        // Past the end: the figure refused, the next one typed starts anew.
        {"9999.99.99", "2024.01.15", "{End}{Left}{Right}5", "2024.01.15", "2024.01.15", 0, 1},
        {"9999.99.99", "2024.01.15", "{Home}-", "2024.01.15", "2024.01.15", 0, 1},
        // Home starts the figure anew; a move then overwrites in place.
        {"9999.99.99", "2024.01.15", "{Home}19", "19  .  .  ", "19  .  .  ", 2, 0},
        {"9999.99.99", "2024.01.15", "{Home}{Right}{Left}19", "1924.01.15", "1924.01.15", 2, 0},
        {"9999.99.99", "2024.01.15", "{End}{Left}9", "2024.01.19", "2024.01.19", 10, 0},
        // Typing over a wider selection blanks it first.
        {"9999.99.99", "2024.01.15", "{Home}{S-End}1", "1   .  .  ", "1   .  .  ", 1, 0},
        // Deleting.
        {"9999.99.99", "2024.01.15", "{Home}{Del}", " 024.01.15", " 024.01.15", 0, 0},
        {"9999.99.99", "2024.01.15", "{Home}{S-Right}{S-Right}{S-Right}{S-Right}{S-Right}{S-Right}{Del}",
         "    .  .15", "    .  .15", 0, 0},
        {"9999.99.99", "2024.01.15", "{End}{BS}", "2024.01.1 ", "2024.01.1 ", 9, 0},
        {"9999.99.99", "2024.01.15", "{End}{BS}{BS}{BS}", "2024.0 .  ", "2024.0 .  ", 6, 0},
        {"9999.99.99", "2024.01.15", "{Home}{BS}", " 024.01.15", " 024.01.15", 0, 0},
        {"9999.99.99", "2024.01.15", "{Home}{S-End}{Cut}", "    .  .  ", "    .  .  ", 0, 0},
        // Moving.
        {"9999.99.99", "2024.01.15", "{Home}{Right}{Right}{Right}{Right}", "2024.01.15", "2024.01.15", 5, 0},
        {"9999.99.99", "2024.01.15", "{Home}{Right}{Right}{Right}{Right}{Left}", "2024.01.15", "2024.01.15",
         3, 0},
        {"(999)", nullptr, "{Home}{Right}123", "(123)", "(123)", 3, 0}, // stays before trailing literals
        {"(999)", nullptr, "{Home}1", "(1  )", "(1  )", 2, 0},          // from the first place
        // Pasting: literals are consumed or put in front.
        {"9999.99.99", nullptr, "{Clip:20231231}{Home}{Paste}", "2023.12.31", "2023.12.31", 10, 0},
        {"9999.99.99", nullptr, "{Clip:2023.12.31}{Home}{S-Ins}", "2023.12.31", "2023.12.31", 10, 0},
        {"9999.99.99", nullptr, "{Clip:20x3}{Home}{Paste}", "20 3.  .  ", "20 3.  .  ", 4, 0},
        // Case directives; literals dropped from the value.
        {">LL<ll", nullptr, "{Home}abCD", "ABcd", "ABcd", 4, 0},
        {"999-999;0;_", nullptr, "{Home}12345", "123-45_", "12345", 6, 0},
        // Hangul through the input method: only at paired letter positions.
        {"cccc", nullptr, "{Home}{IME:가}", "가  ", "가  ", 2, 0},
        {"cccc", nullptr, "{Home}{IME:가나}", "가나", "가나", 4, 0},
        {"cccc", "가나", "{Home}a", "a   ", "a   ", 1, 0},
        {"cccc", "가나", "{Home}{Right}{Left}a", "a 나", "a 나", 1, 0},
        {"cccc", "가나", "{Home}{Right}{BS}", "  나", "  나", 0, 0},
        {"9999", nullptr, "{Home}{IME:가}", "    ", "    ", 0, 1},
        {"c9", nullptr, "{Home}{IME:가}", "  ", "  ", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.keys);
        EditWindow w;
        Seams seams;
        w.box->SetTextFormat(QString::fromUtf8(c.format));
        if (c.value) w.box->SetText(QString::fromUtf8(c.value));
        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, QString::fromUtf8(c.keys));
        EXPECT_EQ(w.box->EditText(), QString::fromUtf8(c.display));
        EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(cursorBytes(w.box), c.cursor);
        EXPECT_EQ(seams.beeps, c.beeps);
        // A character typed past the places is refused with a message.
        EXPECT_EQ(seams.errors.size(), QString::fromUtf8(c.keys).endsWith("{Right}5") ? 1 : 0);
    }
}

TEST(TxEdit, MaskBoxShowsTheCharacterAtTheCursorSelected) {
    EditWindow w;
    w.box->SetTextFormat("9999.99.99");
    w.box->SetText("2024.01.15");
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{Home}{Right}");
    EXPECT_EQ(w.box->selectedText(), "0");
    play(w.box, "{End}");
    EXPECT_FALSE(w.box->hasSelectedText()); // at the display width nothing is
    EXPECT_EQ(w.box->MaxLength(), 10);
    w.box->SetMaxLength(4);
    EXPECT_EQ(w.box->MaxLength(), 10);
}

TEST(TxEdit, LeavingAMaskBoxWithAnEmptyRequiredPosition) {
    EditWindow w;
    Seams seams;
    bool exited = false;
    w.box->SetTextFormat("000");
    w.box->OnExit = [&] { exited = true; };
    w.box->setFocus(Qt::OtherFocusReason);
    const QString onEntry = w.box->EditText();
    play(w.box, "{Home}12");
    EXPECT_EQ(w.box->EditText(), "12 ");

    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w.box->hasFocus());
    EXPECT_EQ(seams.beeps, 1);
    ASSERT_EQ(seams.errors.size(), 1);
    EXPECT_EQ(seams.errors[0], "Invalid input value.  Use escape key to abandon changes");
    EXPECT_EQ(cursorBytes(w.box), 2);
    EXPECT_EQ(w.box->selectedText(), " ");
    EXPECT_FALSE(exited);

    // Esc brings back the text the box had on entry, and the box can be left.
    play(w.box, "{Esc}");
    EXPECT_EQ(w.box->EditText(), onEntry);
    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w.after->hasFocus());
    EXPECT_TRUE(exited);
    EXPECT_EQ(seams.errors.size(), 1);

    // Enter runs the check too, and a box that was not changed is not checked.
    w.box->setFocus(Qt::OtherFocusReason);
    w.box->SetKeyEnter(false);
    play(w.box, "{Enter}");
    EXPECT_EQ(seams.errors.size(), 1);
    play(w.box, "{Home}1{Enter}");
    EXPECT_EQ(seams.errors.size(), 2);
    EXPECT_TRUE(w.box->hasFocus());
    EXPECT_EQ(cursorBytes(w.box), 1);

    // Raised directly, the error is an exception.
    EXPECT_THROW(w.box->ValidateEdit(), EDBEditError);
}

TEST(TxEdit, EscReachesTheWindowOnlyFromAnUnchangedMaskBox) {
    EditWindow w;
    int escapes = 0;
    struct Catcher : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } catcher;
    catcher.count = &escapes;
    w.window.installEventFilter(&catcher);
    w.box->SetTextFormat("9999.99.99");
    w.box->SetText("2024.01.15");
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{Esc}");
    EXPECT_EQ(escapes, 1);
    play(w.box, "{Home}1{Esc}");
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(w.box->EditText(), "2024.01.15");
}

// ---------------------------------------------------------------- numeric and plain boxes

TEST(TxEdit, NumericLayout) {
    struct Case {
        const char* value;
        const char* shown;
    } cases[] = {
        {"7654321", "  7,654,321"}, {"-4321", "     -4,321"},   {"9876543210", "###########"},
        {"0000000000123", "000,000,123"}, // leading zeros are no digits too many
        {"98.5", "        985"},    {"", "           "},        {"abc", "           "},
        {"567", "        567"},     {" 1,234 ", "      1,234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxEdit::FormatNumber(c.value, "999,999,999"), c.shown) << c.value;
    // A number wider than the format is never cut into another one.
    EXPECT_EQ(TxEdit::FormatNumber("1234567", "9,999"), "#####");
    EXPECT_EQ(TxEdit::FormatNumber("10000000000000", "999,999,999,999"), "###############");
    EXPECT_EQ(TxEdit::FormatNumber("999999999999", "999,999,999,999"), "999,999,999,999");
    EXPECT_EQ(TxEdit::FormatNumber("#####", "99,999"), "######"); // laid out again when left
    EXPECT_EQ(TxEdit::FormatNumber("12", " 9,999 "), "     12");

    EditWindow w;
    w.box->SetTextFormat("999,999,999");
    EXPECT_FALSE(w.box->IsMasked());
    EXPECT_EQ(w.box->MaxLength(), 0);
    w.box->SetText("7654321");
    EXPECT_EQ(w.box->Text(), "  7,654,321");
    w.box->Clear();
    EXPECT_EQ(w.box->Text(), "           ");

    // Typed as a plain box; laid out when left.
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{End}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}1,234");
    EXPECT_EQ(w.box->Text(), "1,234");
    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.box->Text(), "      1,234");
}

// A number typed into a numeric box never turns into another one: what the
// format cannot hold is refused as it is typed, with a beep.
TEST(TxEdit, NumericBoxKeys) {
    struct Case {
        const char* format;
        const char* keys;
        const char* typed; // the text while the box has the focus
        const char* shown; // laid out when left
        int beeps;
    } cases[] = {
        {"99,999,999", "12500", "12500", "    12,500", 0},
        {"99,999,999", "12500.50", "12500", "    12,500", 3},        // the fraction is refused
        {"99,999,999", "12500.50{BS}3", "12503", "    12,503", 3},    // until the text is edited
        {"99,999,999", "123456789", "12345678", "12,345,678", 1},     // beyond the "9"s
        {"99,999,999", "12,345,678", "12,345,678", "12,345,678", 0},  // separators typed are fine
        {"9,999,999", "-1000000", "-1000000", "-1,000,000", 0},       // a full negative keeps its digits
        {"9,999,999", "-12345678", "-1234567", "-1,234,567", 1},
        {"999,999,999", "{Clip:12,500.50}{Paste}", "12500", "     12,500", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.keys);
        EditWindow w;
        Seams seams;
        w.box->SetTextFormat(c.format);
        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, QString::fromUtf8(c.keys));
        EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.typed));
        w.after->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(xStrToInt(w.box->Text()), xStrToInt(QString::fromUtf8(c.shown)));
        EXPECT_EQ(seams.beeps, c.beeps);
    }
    // A selection typed over gives its digits back to the format.
    EditWindow w;
    Seams seams;
    w.box->SetTextFormat("9,999");
    w.box->SetText("9999");
    w.before->setFocus(Qt::OtherFocusReason);
    play(w.before, "{Tab}"); // entered with Tab: the text is selected
    play(w.box, "12");
    EXPECT_EQ(w.box->Text(), "12");
    EXPECT_EQ(seams.beeps, 0);
    // A value read back as it was laid: the assigned edge cases stay.
    EXPECT_EQ(TxEdit::FormatNumber("-1000000", "9,999,999"), "-1,000,000");
    EXPECT_EQ(xStrToInt(TxEdit::FormatNumber("-1000000", "9,999,999")), -1000000);
}

// Dates typed as people type them, with or without their dots.
TEST(TxEdit, DateBoxTypedWithDots) {
    struct Case {
        const char* keys;
        const char* typing; // while the box has the focus
        const char* left;   // after the box was left
        int beeps;
    } cases[] = {
        {"2023.12.25", "2023.12.25", "2023.12.25", 0},
        {"2023.2.5", "2023.02.5 ", "2023.02.05", 0},
        {"20231225", "2023.12.25", "2023.12.25", 0},
        {"20.", "20  .  .  ", "20  .  .  ", 0},
        {"2023.02.05", "2023.02.05", "2023.02.05", 0},
        {"2023..", "2023.  .  ", "2023.  .  ", 0},             // the second "." closes an empty month
        {"2023.12.25.", "2023.12.25", "2023.12.25", 1},        // nothing left to close
        {"2023{Left}{Right}.", "2023.  .  ", "2023.  .  ", 0}, // a move in between: "." jumps to the month
        {"2023{Left}.", "2023.  .  ", "2023.  .  ", 0},
        {"2023.2{Enter}", "2023.02.  ", "2023.02.  ", 0},
        // Typed over a date the box held after Home: the date typed is the
        // whole date; single digits put in place after a move stay
        // single-digit changes.
        {"=2026.12.12 2023.2.5", "2023.02.5 ", "2023.02.05", 0},
        {"=2026.12.12 2023.12.25", "2023.12.25", "2023.12.25", 0},
        {"=2026.12.12 20.", "20  .  .  ", "20  .  .  ", 0},
        {"=2026.12.12 2023.11", "2023.11.  ", "2023.11.  ", 0},
        {"=2026.12.12 {End}{Left}5", "2026.12.15", "2026.12.15", 0},
        // A month the calendar lacks stays as typed and is refused when left (the beep).
        {"=2026.12.12 {Right}{Right}{Right}{Right}3", "2026.32.12", "2026.32.12", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EditWindow w;
        Seams seams;
        w.box->SetTextFormat("9999.99.99");
        QString keys = QString::fromUtf8(c.keys);
        if (keys.startsWith('=')) { // a value the box holds before
            w.box->SetText(keys.mid(1, 10));
            keys = keys.mid(12);
        }
        w.box->SetKeyEnter(false);
        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, "{Home}" + keys);
        EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.typing));
        w.after->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.left));
        EXPECT_EQ(seams.beeps, c.beeps);
    }
    // Read as the date it shows once closed.
    EXPECT_EQ(xStrToDate("2023.02.05").date(), QDate(2023, 2, 5));

    // "99.99" months and days pad alike; a time box is no date box.
    EditWindow w;
    w.box->SetTextFormat("99.99");
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{Home}3.7");
    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.box->Text(), "03.07");
    w.box->SetTextFormat("99:99");
    w.box->Clear();
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{Home}3:7");
    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.box->Text(), "3 :7 ");

    // A window's function key pressed while the day is being typed reads it closed.
    qb::kit::TxForm form;
    auto* l = new QVBoxLayout(&form);
    auto* date = new TxEdit(&form);
    auto* save = new QPushButton(QStringLiteral("저장[F12]"), &form);
    l->addWidget(date);
    l->addWidget(save);
    date->SetTextFormat("9999.99.99");
    QString read;
    form.onClick(save, [&] { read = date->Text(); });
    form.bindKey(Qt::Key_F12, save);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    date->setFocus(Qt::OtherFocusReason);
    play(date, "{Home}2023.2.5");
    QTest::keyClick(date, Qt::Key_F12);
    EXPECT_EQ(read, "2023.02.05");
    form.hide();

    // An assigned value keeps its layout, also when the box is passed through.
    w.box->SetTextFormat("9999.99.99");
    w.box->SetText("2024.1.5");
    w.box->setFocus(Qt::OtherFocusReason);
    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.box->Text(), "2024.1 .5 ");
}

// A date the calendar lacks, in every kind of date box: refused with the days
// of its month; a field left blank is not judged.
TEST(TxEdit, DateErrorNamesTheDaysOfTheMonth) {
    using Cal = TxEdit::DateCalendar;
    const QString check = QStringLiteral("날짜를 확인하세요.\r\r");
    struct Case {
        const char* format;
        const char* display;
        Cal calendar;
        const char* error; // after the heading; "" when the date may stay
        int position;
    } cases[] = {
        {"9999.99.99", "2026.02.29", Cal::Solar, "2026년 2월은 1일부터 28일까지입니다.", 8},
        {"9999.99.99", "2024.02.29", Cal::Solar, "", -1},
        {"9999.99.99", "2100.02.29", Cal::Solar, "2100년 2월은 1일부터 28일까지입니다.", 8},
        {"9999.99.99", "2026.04.31", Cal::Solar, "2026년 4월은 1일부터 30일까지입니다.", 8},
        {"9999.99.99", "2026.01.00", Cal::Solar, "2026년 1월은 1일부터 31일까지입니다.", 8},
        {"9999.99.99", "2026.13.01", Cal::Solar, "월은 1월부터 12월까지입니다.", 5},
        {"9999.99.99", "2026.00.10", Cal::Solar, "월은 1월부터 12월까지입니다.", 5},
        {"9999.99.99", "2026.02.  ", Cal::Solar, "", -1},
        {"9999.99.99", "    .02.29", Cal::Solar, "", -1}, // no year: February may have 29 days
        {"9999.99.99", "20  .02.30", Cal::Solar, "2월은 1일부터 29일까지입니다.", 8},
        {"9999.99.99", "    .  .  ", Cal::Solar, "", -1},
        {"####.##.##", "2026.02.29", Cal::Solar, "2026년 2월은 1일부터 28일까지입니다.", 8},
        {"9999.99", "2026.13", Cal::Solar, "월은 1월부터 12월까지입니다.", 5},
        {"9999.99", "2026.12", Cal::Solar, "", -1},
        {"99.99", "02.29", Cal::Solar, "", -1},
        {"99.99", "02.30", Cal::Solar, "2월은 1일부터 29일까지입니다.", 3},
        {"99.99", "04.31", Cal::Solar, "4월은 1일부터 30일까지입니다.", 3},
        {"99.99", "13.01", Cal::Solar, "월은 1월부터 12월까지입니다.", 0},
        // A lunar month has up to 30 days; not known yet, either calendar's day passes.
        {"9999.99.99", "1970.02.30", Cal::Lunar, "", -1},
        {"9999.99.99", "1970.01.31", Cal::Lunar, "음력 1월은 1일부터 30일까지입니다.", 8},
        {"9999.99.99", "1970.02.30", Cal::Either, "", -1},
        {"9999.99.99", "1970.02.31", Cal::Either, "음력 2월은 1일부터 30일까지입니다.", 8},
        {"9999.99.99", "2026.04.31", Cal::Either, "2026년 4월은 1일부터 30일까지입니다.", 8},
        {"99.99", "02.30", Cal::Either, "", -1},
        // Not dates.
        {"99:99", "25:99", Cal::Solar, "", -1},
        {"999-99-99999", "123-45-67890", Cal::Solar, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.display);
        int position = -1;
        const QString error = TxEdit::DateError(c.format, c.display, c.calendar, &position);
        const QString expected = QString::fromUtf8(c.error);
        EXPECT_EQ(error, expected.isEmpty() ? QString() : check + expected);
        EXPECT_EQ(position, c.position);
    }
}

// A date typed that the calendar lacks is refused when the box is left and
// before a save, the input kept and the field at fault selected; a stored one
// is shown as it is.
TEST(TxEdit, DateBoxRefusesADateTheCalendarLacks) {
    const QString feb = QStringLiteral("날짜를 확인하세요.\r\r2026년 2월은 1일부터 28일까지입니다.");
    qb::kit::TxForm form;
    auto* l = new QVBoxLayout(&form);
    auto* date = new TxEdit(&form);
    auto* kind = new TxEdit(&form);
    auto* other = new TxEdit(&form);
    for (TxEdit* e : {date, kind, other})
        l->addWidget(e);
    date->SetTextFormat("9999.99.99");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Seams seams;

    other->setFocus(Qt::OtherFocusReason);
    date->setFocus(Qt::OtherFocusReason);
    play(date, "{Home}2026.2.29");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(seams.errors, QStringList{feb});
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->Text(), "2026.02.29");
    EXPECT_EQ(date->selectedText(), "29");
    EXPECT_FALSE(form.leaveFocusedBox());
    play(date, "28{Tab}");
    EXPECT_TRUE(kind->hasFocus());
    EXPECT_EQ(date->Text(), "2026.02.28");
    EXPECT_TRUE(form.leaveFocusedBox());

    // Left without its check (a pick list took the focus): the save refuses it.
    seams.errors.clear();
    date->setFocus(Qt::OtherFocusReason);
    play(date, "{Home}2026.04.31");
    other->setFocus(Qt::PopupFocusReason);
    EXPECT_TRUE(seams.errors.isEmpty());
    EXPECT_FALSE(form.leaveFocusedBox());
    EXPECT_EQ(seams.errors.size(), 1);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->Text(), "2026.04.31");

    // A stored impossible date is shown and left as it is.
    seams.errors.clear();
    date->SetText("2026.02.30");
    date->setFocus(Qt::OtherFocusReason);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(form.leaveFocusedBox());
    EXPECT_EQ(date->Text(), "2026.02.30");
    EXPECT_TRUE(seams.errors.isEmpty());

    // A lunar date: judged by the calendar its box names, once it names one.
    dateCalendarFrom(date, kind);
    date->Clear();
    date->setFocus(Qt::OtherFocusReason);
    play(date, "{Home}1970.02.30{Tab}");
    EXPECT_TRUE(kind->hasFocus());
    play(kind, "{IME:양}");
    EXPECT_FALSE(form.leaveFocusedBox());
    EXPECT_EQ(seams.errors, QStringList{"날짜를 확인하세요.\r\r1970년 2월은 1일부터 28일까지입니다."});
    kind->SetText(QStringLiteral("음"));
    EXPECT_TRUE(form.leaveFocusedBox());
    form.hide();
}

TEST(TxEdit, SwitchingTheFormatKeepsTheValue) {
    EditWindow w;
    w.box->SetText("987654");
    w.box->SetTextFormat("###-###");
    EXPECT_EQ(w.box->EditText(), "987-654");
    EXPECT_EQ(w.box->MaxLength(), 7);
    w.box->SetTextFormat("");
    EXPECT_EQ(w.box->EditText(), "987654");
    EXPECT_EQ(w.box->MaxLength(), 0);
    w.box->SetTextFormat("999,999");
    EXPECT_EQ(w.box->EditText(), "987,654");
}

TEST(TxEdit, HangulInPlainAndNumericBoxes) {
    EditWindow w;
    Seams seams;
    w.box->SetMaxLength(4);
    w.box->setFocus(Qt::OtherFocusReason);
    commit(w.box, QStringLiteral("가나"));
    EXPECT_EQ(w.box->Text(), QStringLiteral("가나"));
    EXPECT_EQ(w.box->GetTextLen(), 4);
    commit(w.box, QStringLiteral("다")); // past four bytes
    EXPECT_EQ(w.box->Text(), QStringLiteral("가나"));
    play(w.box, "{BS}");
    commit(w.box, QStringLiteral("a"));
    play(w.box, "b");
    EXPECT_EQ(w.box->Text(), QStringLiteral("가ab"));
    play(w.box, "c");
    EXPECT_EQ(w.box->Text(), QStringLiteral("가ab"));

    // A paste is cut to the room left, on a character boundary.
    w.before->SetMaxLength(5);
    w.before->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("a한글b"));
    play(w.before, "{Paste}");
    EXPECT_EQ(w.before->Text(), QStringLiteral("a한글"));

    // A numeric box takes any text while typing and keeps only digits when left.
    w.after->SetTextFormat("9,999");
    w.after->setFocus(Qt::OtherFocusReason);
    commit(w.after, QStringLiteral("일2삼"));
    EXPECT_EQ(w.after->Text(), QStringLiteral("일2삼"));
    w.box->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.after->Text(), "    2");
    EXPECT_EQ(seams.beeps, 0);
}

// ---------------------------------------------------------------- focus

TEST(TxEdit, EnterAndArrowsMoveTheFocus) {
    for (const char* format : {"", "999,999,999", "9999.99.99"}) {
        SCOPED_TRACE(format);
        EditWindow w;
        Seams seams;
        w.box->SetTextFormat(format);
        QList<int> seen;
        w.box->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) { seen << key; };

        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, "{Up}");
        EXPECT_TRUE(w.before->hasFocus());
        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, "{Down}");
        EXPECT_TRUE(w.after->hasFocus());
        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, "{Enter}");
        EXPECT_TRUE(w.after->hasFocus());
        EXPECT_EQ(seen, (QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}));

        // A handler that clears the key stops the move.
        w.box->OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Down) key = 0;
        };
        w.box->setFocus(Qt::OtherFocusReason);
        play(w.box, "{Down}");
        EXPECT_TRUE(w.box->hasFocus());
        // A character that comes without a key code (Hangul) still reaches a plain box.
        if (w.box->TextFormat().isEmpty()) {
            w.box->SetText(QString());
            QKeyEvent hangul(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("한"));
            QApplication::sendEvent(w.box, &hangul);
            EXPECT_EQ(w.box->Text(), QStringLiteral("한"));
        }

        // Without the switches the keys stay in the box.
        w.box->OnKeyDown = {};
        w.box->SetKeyEnter(false);
        w.box->SetKeyArrow(false);
        play(w.box, "{Enter}{Up}{Down}");
        EXPECT_TRUE(w.box->hasFocus());
        EXPECT_TRUE(seams.errors.isEmpty());
    }
}

TEST(TxEdit, FocusColour) {
    EditWindow w;
    constexpr quint32 white = 0xFFFFFF, yellow = 0x00FFFF, blue = 0xFFCC99;
    w.before->setFocus(Qt::OtherFocusReason);

    // Empty and entered with Tab: yellow, white again when left.
    play(w.before, "{Tab}");
    ASSERT_TRUE(w.box->hasFocus());
    EXPECT_EQ(w.box->Color(), yellow);
    EXPECT_EQ(w.box->palette().color(QPalette::Base), QColor(255, 255, 0));
    play(w.box, "{Tab}");
    EXPECT_EQ(w.box->Color(), white);

    // Holding text, entered with Tab: the text is selected and the box stays white.
    w.box->SetText("abc");
    w.before->setFocus(Qt::OtherFocusReason);
    play(w.before, "{Tab}");
    ASSERT_TRUE(w.box->hasFocus());
    EXPECT_EQ(w.box->selectedText(), "abc");
    EXPECT_EQ(w.box->Color(), white);

    // Another colour is kept.
    w.after->SetColor(blue);
    play(w.box, "{Tab}");
    ASSERT_TRUE(w.after->hasFocus());
    EXPECT_EQ(w.after->Color(), blue);
}

// However a number box was reached (Tab, then a click anywhere; Home; a
// double-click on its blanks), the number typed, pasted or committed is the
// number it holds once left. A box showing only "0" or the default the window
// laid takes the first digit in place of it; a value of its own is typed into.
TEST(TxEdit, NumberBoxTakesTheNumberTyped) {
    struct Case {
        const char* format;
        const char* value; // laid before; "=1" lays "1" as the default
        const char* reach; // after Tab: "click@<fraction of the width>", "dbl@...", or keys
        const char* keys;
        const char* stored; // Text() once left
        int beeps;
    } cases[] = {
        {"999,999,999", "0", "click@0.1", "7000", "      7,000", 0},
        {"999,999,999", "0", "click@0.95", "7000", "      7,000", 0},
        {"999,999,999", "0", "{Home}", "7000", "      7,000", 0},
        {"999,999,999", "0", "{End}{Left}", "-7000", "     -7,000", 0},
        {"999,999,999", "0", "{Home}", "{Clip:3000}{Paste}", "      3,000", 0},
        {"999,999,999", "0", "{Home}", "{IME:1000}", "      1,000", 0},
        {"999,999,999", "", "{Home}", "7000", "      7,000", 0},
        {"999,999,999", "12,500", "click@0.9", "7000", "      7,000", 0}, // the click keeps it selected
        {"9,999,999", "=1", "click@0.2", "3", "        3", 0},
        {"9,999,999", "=1", "{Home}", "3", "        3", 0},
        {"9,999,999", "=1", "dbl@0.2", "3", "        3", 0},
        {"9,999,999", "1", "{End}", "2", "       12", 0}, // a stored number is typed into
        {"9,999,999", "1", "dbl@0.2", "3", "        3", 0},
        // A part selected and typed over (Shift+Left over the last "0").
        {"9,999,999", "", "{Home}", "7000{S-Left}5", "    7,005", 0},
        {"9,999", "", "{Home}", "7000{S-Left}{S-Left}55", "7,055", 0},
        {"9,999", "", "{Home}", "7000{S-Left}55", "7,005", 1},
        // Masks of digits: the default and a blank box take the number from their start.
        {"999", "=1", "click@0.5", "7000", "1  ", 1}, // too long: refused, the default kept
        {"999", "=1", "{End}", "42", "42 ", 0},
        {"99", "", "{End}", "5", "5 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " [" + c.value + "] " + c.reach + " " + c.keys);
        EditWindow w;
        Seams seams;
        w.box->SetTextFormat(c.format);
        const QString value = QString::fromUtf8(c.value);
        if (value.startsWith('='))
            w.box->SetDefault(value.mid(1));
        else
            w.box->SetText(value);
        w.before->setFocus(Qt::OtherFocusReason);
        play(w.before, "{Tab}");
        ASSERT_TRUE(w.box->hasFocus());
        const QString reach = QString::fromUtf8(c.reach);
        const QPoint at(int(w.box->width() * reach.section('@', 1).toDouble()), w.box->height() / 2);
        if (reach.startsWith("click@"))
            QTest::mouseClick(w.box, Qt::LeftButton, {}, at);
        else if (reach.startsWith("dbl@"))
            QTest::mouseDClick(w.box, Qt::LeftButton, {}, at);
        else
            play(w.box, reach);
        play(w.box, QString::fromUtf8(c.keys));
        play(w.box, "{Tab}");
        EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(seams.beeps, c.beeps);
    }
}

// The click after a number box was entered keeps its whole text selected,
// wherever it lands; a drag selects what it passes over, and a later click
// places the caret.
TEST(TxEdit, ClickOnASelectedNumberKeepsItSelected) {
    EditWindow w;
    w.box->SetTextFormat("999,999,999");
    w.box->SetText("12345");
    const int y = w.box->height() / 2;
    w.before->setFocus(Qt::OtherFocusReason);
    play(w.before, "{Tab}");
    for (int x : {4, w.box->width() / 2, w.box->width() - 4}) {
        play(w.box, "{Tab}");
        w.before->setFocus(Qt::OtherFocusReason);
        play(w.before, "{Tab}");
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(x, y));
        EXPECT_EQ(w.box->selectedText(), w.box->text()) << x;
    }
    // Once clicked, the next click places the caret.
    QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(w.box->width() - 4, y));
    EXPECT_FALSE(w.box->hasSelectedText());
    // Entered again: a drag from the first press selects what it passes over.
    play(w.box, "{Tab}");
    w.before->setFocus(Qt::OtherFocusReason);
    play(w.before, "{Tab}");
    ASSERT_EQ(w.box->selectedText(), w.box->text());
    const int end = w.box->fontMetrics().horizontalAdvance(w.box->text());
    QTest::mousePress(w.box, Qt::LeftButton, {}, QPoint(end, y));
    QMouseEvent drag(QEvent::MouseMove, QPointF(end / 2, y), w.box->mapToGlobal(QPointF(end / 2, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.box, &drag);
    QTest::mouseRelease(w.box, Qt::LeftButton, {}, QPoint(end / 2, y));
    EXPECT_TRUE(w.box->hasSelectedText());
    EXPECT_NE(w.box->selectedText(), w.box->text());
    // The usual menu's paste goes through the number rules too.
    w.box->SetText("0");
    w.box->selectAll();
    w.box->setCursorPosition(0);
    pasteFromMenu(w.box, "2,500.75");
    play(w.box, "{Tab}");
    EXPECT_EQ(w.box->Text(), "      2,500");
}

// A number box entered by a click or a key has its whole text selected, so
// the digits typed replace a shown "0" wherever the click landed.
TEST(TxEdit, NumericBoxEnteredTakesTheTypedNumber) {
    for (int x : {4, 60, -1}) {
        SCOPED_TRACE(x);
        EditWindow w;
        w.box->SetTextFormat("999,999,999");
        w.box->SetText("0");
        if (x < 0) {
            w.before->setFocus(Qt::OtherFocusReason);
            play(w.before, "{Tab}");
        } else {
            QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(x, w.box->height() / 2));
        }
        ASSERT_TRUE(w.box->hasFocus());
        play(w.box, "7000");
        w.after->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w.box->Text(), "      7,000");
    }
    // Once in, a click places the caret as usual.
    EditWindow w;
    w.box->SetTextFormat("999,999,999");
    w.box->SetText("12");
    QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(4, w.box->height() / 2));
    QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(w.box->width() - 4, w.box->height() / 2));
    EXPECT_FALSE(w.box->hasSelectedText());
}

// A telephone box with nothing typed after its prefix has no value, however
// its mask shows it; a stored mask reads as blank too.
TEST(TxEdit, TelephoneBoxWithoutANumberIsBlank) {
    EXPECT_TRUE(TxEdit::IsPhoneFormat("###-##########"));
    EXPECT_TRUE(TxEdit::IsPhoneFormat("####-#########"));
    EXPECT_FALSE(TxEdit::IsPhoneFormat("9999.99.99"));
    EXPECT_FALSE(TxEdit::IsPhoneFormat("999999-9999999"));
    EditWindow w;
    w.box->SetTextFormat("###-##########");
    w.box->SetText("01");
    EXPECT_EQ(w.box->EditText().left(4), "01 -");
    EXPECT_EQ(w.box->Text(), "");
    w.box->SetText("01 -");
    EXPECT_EQ(w.box->Text(), "");
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{Home}{Right}{Right}0-1234-5678");
    EXPECT_EQ(w.box->Text().trimmed(), "010-1234-5678");
    w.after->SetTextFormat("####-#########");
    EXPECT_EQ(w.after->Text(), "");
}

// What leaving a box applies, applied with the focus staying in it.
TEST(TxEdit, ApplyExitLeavesInPlace) {
    EditWindow w;
    Seams seams;
    int exits = 0;
    w.box->SetTextFormat("999,999,999");
    w.box->OnExit = [&] { ++exits; };
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "62000");
    EXPECT_TRUE(w.box->ApplyExit());
    EXPECT_TRUE(w.box->hasFocus());
    EXPECT_EQ(w.box->Text(), "     62,000");
    EXPECT_EQ(exits, 1);
    // A date is closed; a required position left empty fails, shown once.
    w.before->SetTextFormat("9999.99.99");
    w.before->setFocus(Qt::OtherFocusReason);
    play(w.before, "2023.2.5");
    EXPECT_TRUE(w.before->ApplyExit());
    EXPECT_EQ(w.before->Text(), "2023.02.05");
    w.after->SetTextFormat("000");
    w.after->setFocus(Qt::OtherFocusReason);
    play(w.after, "{Home}12");
    EXPECT_FALSE(w.after->ApplyExit());
    EXPECT_EQ(seams.errors.size(), 1);
}

TEST(TxEdit, EntryAndExitHandlers) {
    EditWindow w;
    QStringList log;
    w.box->OnEnter = [&] { log << "enter"; };
    w.box->OnExit = [&] { log << "exit"; };
    w.box->OnKeyPress = [&](QChar& c) {
        if (c == 'x') c = QChar();
        if (c == 'u') c = 'U';
    };
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "axu");
    w.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(log, (QStringList{"enter", "exit"}));
    EXPECT_EQ(w.box->Text(), "aU");
}

TEST(TxEdit, ContextMenuPastesThroughTheMask) {
    EditWindow w;
    w.box->SetTextFormat("9999.99.99");
    w.box->setFocus(Qt::OtherFocusReason);
    play(w.box, "{Home}");
    pasteFromMenu(w.box, "20231231");
    EXPECT_EQ(w.box->EditText(), "2023.12.31");
    EXPECT_FALSE(w.box->acceptDrops());
}

// Whatever is laid, typed, deleted or committed, a mask display keeps exactly its
// width and never holds half a double-byte character.
TEST(EditMask, RandomEditingKeepsTheDisplayWhole) {
    const QString alphabet = QStringLiteral("LlAaCc09#:/!<>\\;._-가나 ");
    QRandomGenerator gen(7);
    auto pick = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += alphabet[gen.bounded(int(alphabet.size()))];
        return s;
    };
    for (int n = 0; n < 5000; ++n) {
        const QString format = pick(gen.bounded(12));
        const QString value = pick(gen.bounded(14));
        SCOPED_TRACE(format.toStdString() + " / " + value.toStdString());
        const EditMask m(format);
        const QByteArray d = m.layValue(cp::encode(value));
        ASSERT_EQ(d.size(), m.width());
        ASSERT_EQ(cp::encode(cp::decode(d)), d);
        for (int p = 0; p <= m.width(); ++p) {
            ASSERT_LE(m.nextInput(d, p), m.width());
            ASSERT_EQ(m.blanked(d, p, p + 2).size(), m.width());
            if (p < m.width()) {
                ASSERT_EQ(m.written(d, p, "x").size(), m.width());
            }
        }
    }

    Seams seams;
    const char* formats[] = {"9999.99.99", "cccc", ">LL<ll", "!999-99", "(999)", "999-999;0;_"};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Home,
                            Qt::Key_End,  Qt::Key_Delete, Qt::Key_Backspace};
    for (const char* format : formats) {
        EditWindow w;
        w.box->SetKeyEnter(false);
        w.box->SetKeyArrow(false);
        w.box->SetTextFormat(format);
        w.box->setFocus(Qt::OtherFocusReason);
        const int width = EditMask(format).width();
        for (int i = 0; i < 1500; ++i) {
            const int r = gen.bounded(10);
            if (r < 4)
                QTest::keyClick(w.box, keys[gen.bounded(6)],
                                gen.bounded(3) ? Qt::NoModifier : Qt::ShiftModifier);
            else if (r < 7)
                QTest::keyClick(w.box, "12a.-x "[gen.bounded(7)]);
            else
                commit(w.box, gen.bounded(2) ? QStringLiteral("가") : QStringLiteral("나다"));
            ASSERT_EQ(w.box->GetTextLen(), width) << format << " '" << w.box->EditText().toStdString() << "'";
        }
    }
}

// A paste into a number box is the figure it shows, taken whole or refused
// whole with a message naming the box by its caption and its limit; the same
// by keys, the menu, the middle button and an input method's commit.
TEST(TxEdit, PasteTakesTheFigureWholeOrRefusesIt) {
    struct Case {
        const char* format;
        const char* start;
        const char* clip;
        const char* stored; // read when left; the start when refused
        const char* message; // empty: taken
    } cases[] = {
        {"999,999,999", "0", "98765432109876543210", "          0",
         "입금액이 너무 큽니다 (999,999,999까지) : 98765432109876543210"},
        {"999,999,999", "0", "1234567890", "          0", "입금액이 너무 큽니다 (999,999,999까지) : 1234567890"},
        {"999,999,999", "0", "123,456,789\n", "123,456,789", ""},
        {"999,999,999", "0", "000000000123", "        123", ""}, // leading zeros are no digits of it
        {"999,999,999", "0", "-7,000", "     -7,000", ""},
        {"999,999,999", "5,000", "12,345,678", "      5,000",      // beside the 4 digits kept: 12 digits
         "입금액이 너무 큽니다 (999,999,999까지) : 12,345,678"},
        {"999", "", "7,000", "", "입금액이 너무 큽니다 (999까지) : 7,000"},
        {"9999", "", "7,000", "7000", ""},
        {"9999", "", "abc", "", ""}, // no figure: a beep, nothing taken
        {"9999.99.99", "", "2026.02.281", "    .  .  ", "입금액이 너무 깁니다 (8자리까지) : 2026.02.281"},
        {"9999.99.99", "", "2026.02.28\n", "2026.02.28", ""},
    };
    for (const Case& c : cases) {
        for (PasteRoute route : {PasteRoute::Keys, PasteRoute::ShiftInsert, PasteRoute::Menu, PasteRoute::Middle,
                                 PasteRoute::Commit}) {
            if (!canPasteBy(route)) continue;
            SCOPED_TRACE(std::string(c.format) + " " + c.clip + " route " + std::to_string(int(route)));
            EditWindow w;
            Seams seams;
            captionAbove(w, QStringLiteral(" 입 금 액"));
            w.box->SetTextFormat(c.format);
            w.box->SetText(c.start);
            w.box->setFocus(Qt::OtherFocusReason);
            play(w.box, "{End}"); // after what the box holds
            const QString before = w.box->EditText();
            pasteBy(w.box, route, QString::fromUtf8(c.clip));
            const QString message = QString::fromUtf8(c.message);
            if (message.isEmpty()) {
                EXPECT_TRUE(seams.errors.isEmpty()) << seams.errors.join('\n').toStdString();
            } else {
                ASSERT_EQ(seams.errors.size(), 1);
                EXPECT_EQ(seams.errors.last(), message);
                EXPECT_EQ(w.box->EditText(), before); // the box as it was
            }
            play(w.box, "{Tab}");
            EXPECT_EQ(w.box->Text().trimmed(), QString::fromUtf8(c.stored).trimmed());
        }
    }
}

// The caption a message names a box by: its own, a buddy label's, or the
// label laid out on its left or above it, without spacing or key hints.
TEST(TxEdit, BoxCaptionIsTheLabelBesideIt) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* left = new TxEdit(&window);
    auto* below = new TxEdit(&window);
    auto* buddy = new TxEdit(&window);
    auto* own = new TxEdit(&window);
    grid->addWidget(new QLabel(QStringLiteral("판 매 금 액[F5]"), &window), 0, 0);
    grid->addWidget(left, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("묶음 :"), &window), 1, 2);
    grid->addWidget(below, 2, 2);
    auto* far = new QLabel(QStringLiteral("단가"), &window);
    far->setBuddy(buddy);
    grid->addWidget(far, 3, 0);
    grid->addWidget(buddy, 3, 2);
    grid->addWidget(own, 4, 1);
    own->SetCaption(QStringLiteral("입금금액"));
    // A row of boxes under the columns' headings, its number on its left.
    auto* row = new TxEdit(&window);
    grid->addWidget(new QLabel(QStringLiteral("단   가"), &window), 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("1"), &window), 6, 0);
    grid->addWidget(row, 6, 3);
    // A caption with its own box, and a box of the row past it (a side panel beside the rows).
    auto* panelBox = new TxEdit(&window);
    auto* past = new TxEdit(&window);
    grid->addWidget(new QLabel(QStringLiteral("문서번호"), &window), 7, 0);
    grid->addWidget(panelBox, 7, 1);
    grid->addWidget(past, 7, 3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(boxCaption(left), QStringLiteral("판매금액"));
    EXPECT_EQ(boxCaption(below), QStringLiteral("묶음"));
    EXPECT_EQ(boxCaption(buddy), QStringLiteral("단가"));
    EXPECT_EQ(boxCaption(own), QStringLiteral("입금금액"));
    EXPECT_EQ(boxCaption(row), QStringLiteral("단가"));
    EXPECT_EQ(boxCaption(panelBox), QStringLiteral("문서번호"));
    EXPECT_EQ(boxCaption(past), QStringLiteral("단가"));
    // A caption with two boxes and no heading over them names both.
    QWidget pair;
    auto* line = new QHBoxLayout(&pair);
    auto* first = new TxEdit(&pair);
    auto* second = new TxEdit(&pair);
    line->addWidget(new QLabel(QStringLiteral("휴 대 폰"), &pair));
    line->addWidget(first);
    line->addWidget(second);
    pair.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pair));
    EXPECT_EQ(boxCaption(first), QStringLiteral("휴대폰"));
    EXPECT_EQ(boxCaption(second), QStringLiteral("휴대폰"));
}

// A time box takes the time typed from its first place however it was
// clicked, and refuses a time the clock lacks when it is left.
TEST(TxEdit, TimeBoxStartsAtItsFirstPlaceAndRefusesAnImpossibleTime) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* error;
    } cases[] = {
        {"0900", "09:00", ""},
        {"2359", "23:59", ""},
        {"2570", "", "시간을 확인하세요.\r\r시는 0시부터 23시까지입니다."},
        {"2400", "", "시간을 확인하세요.\r\r시는 0시부터 23시까지입니다."},
        {"1260", "", "시간을 확인하세요.\r\r분은 0분부터 59분까지입니다."},
    };
    for (const char* format : {"##:##", "99:99"}) {
        for (const Case& c : cases) {
            for (int x : {4, 30, 55}) { // on the hours, after the colon, past the end
                SCOPED_TRACE(std::string(format) + " " + c.typed + " clicked at " + std::to_string(x));
                EditWindow w;
                Seams seams;
                w.box->SetTextFormat(format);
                w.box->setFixedWidth(60);
                QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(x, w.box->height() / 2));
                ASSERT_TRUE(w.box->hasFocus());
                EXPECT_EQ(cursorBytes(w.box), 0);
                play(w.box, c.typed);
                play(w.box, "{Tab}");
                if (QByteArray(c.error).isEmpty()) {
                    EXPECT_TRUE(seams.errors.isEmpty());
                    EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.stored));
                    EXPECT_TRUE(w.after->hasFocus());
                } else {
                    ASSERT_EQ(seams.errors.size(), 1);
                    EXPECT_EQ(seams.errors.last(), QString::fromUtf8(c.error));
                    EXPECT_TRUE(w.box->hasFocus()) << "the focus back on the time";
                    EXPECT_EQ(w.box->EditText().remove(u':'), QString::fromUtf8(c.typed)) << "what was typed kept";
                }
            }
        }
    }
    // A box that holds a time places the caret where it is clicked.
    EditWindow w;
    w.box->SetTextFormat("##:##");
    w.box->setFixedWidth(60);
    w.box->SetText("09:30");
    w.box->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(55, w.box->height() / 2));
    EXPECT_GT(cursorBytes(w.box), 2);
}

// A mask box showing something (a stored figure, or what the window laid in:
// "01 -", today, the time) takes a figure typed or pasted after a click
// anywhere in it, after Home or after Tab as the whole figure, from its first
// place: what is read once it is left is exactly the figure typed, without a
// digit of what it showed.
TEST(TxEdit, AFigureTypedOverWhatAMaskBoxShowsReplacesItWhole) {
    struct Kind {
        const char* format;
        const char* shown; // laid in by the window or read from a record
        const char* typed; // digits only; the paste with separators is `stored`
        const char* stored;
    } kinds[] = {
        {"###-##########", "01", "01099998888", "010-99998888"},
        {"###-##########", "010-4444-55559", "01044445555", "010-44445555"},
        {"####-#########", "0311-1122-2267", "0311112222", "0311-112222"},
        {"999-99-99999", "123-45-67890", "2208112345", "220-81-12345"},
        {"999999-9999999", "900101-1234567", "0103154123456", "010315-4123456"},
        {"9999.99.99", "2026.12.02", "20261215", "2026.12.15"},
        {"9999.99.99", "2010.03.01", "20110401", "2011.04.01"},
        {"9999.99", "2026.12", "202611", "2026.11"},
        {"99.99", "03.01", "1225", "12.25"},
        {"99:99", "14:21", "0930", "09:30"},
        {"##:##", "09:00", "1430", "14:30"},
        {"999", "45", "7", "7"},
    };
    enum Route { Click, HomeKey, TabKey, PasteDigits, PasteShown, Commit };
    const char* const routeNames[] = {"click", "Home", "Tab", "paste digits", "paste as shown", "commit"};
    for (const Kind& k : kinds) {
        for (Route route : {Click, HomeKey, TabKey, PasteDigits, PasteShown, Commit}) {
            for (double at : {0.05, 0.5, 0.95}) {
                if (route != Click && route != PasteDigits && route != PasteShown && at != 0.5) continue;
                SCOPED_TRACE(std::string(k.format) + " showing \"" + k.shown + "\", " + routeNames[route] +
                             " at " + std::to_string(at));
                EditWindow w;
                Seams seams;
                w.box->SetTextFormat(k.format);
                w.box->setFixedWidth(150);
                w.box->SetText(QString::fromUtf8(k.shown));
                w.before->setFocus(Qt::OtherFocusReason);
                play(w.before, "{Tab}");
                ASSERT_TRUE(w.box->hasFocus());
                // The caret lands anywhere: a click there, or the first click after Tab.
                if (route != TabKey)
                    QTest::mouseClick(w.box, Qt::LeftButton, {},
                                      QPoint(int(w.box->width() * at), w.box->height() / 2));
                const QString typed = QString::fromUtf8(k.typed);
                switch (route) {
                case Click:
                case TabKey:
                    play(w.box, typed);
                    break;
                case HomeKey:
                    play(w.box, "{Right}{Home}" + typed);
                    break;
                case PasteDigits:
                    play(w.box, "{Clip:" + typed + "}{Paste}");
                    break;
                case PasteShown:
                    play(w.box, "{Clip:" + QString::fromUtf8(k.stored) + "\n}{S-Ins}");
                    break;
                case Commit:
                    commit(w.box, typed);
                    break;
                }
                play(w.box, "{Tab}");
                EXPECT_TRUE(seams.errors.isEmpty()) << seams.errors.join('\n').toStdString();
                EXPECT_EQ(w.box->Text().trimmed(), QString::fromUtf8(k.stored));
                EXPECT_TRUE(w.after->hasFocus());
            }
        }
    }
}

// A figure longer than the box's places, typed or pasted over what it shows,
// is refused with a message naming the box and its places; the box shows
// again what it showed before the figure, and one typed next starts anew.
TEST(TxEdit, AFigureTooLongForAMaskBoxIsRefusedNamingTheBox) {
    struct Case {
        const char* caption;
        const char* format;
        const char* shown;
        const char* input; // {Paste} and the like as in play()
        const char* kept;  // EditText() after the refusal
        const char* message;
    } cases[] = {
        {"휴 대 폰", "###-##########", "01", "01099998888777", "01 -          ",
         "휴대폰이 너무 깁니다 (13자리까지) : 01099998888777"},
        {"휴 대 폰", "###-##########", "01", "{Clip:010-9999-8888-7777}{Paste}", "01 -          ",
         "휴대폰이 너무 깁니다 (13자리까지) : 010-9999-8888-7777"},
        {"거래일자", "9999.99.99", "2026.12.02", "202612151", "2026.12.02",
         "거래일자가 너무 깁니다 (8자리까지) : 202612151"},
        {"상담시간", "99:99", "14:21", "{Clip:09:301}{Paste}", "14:21", "상담시간이 너무 깁니다 (4자리까지) : 09:301"},
        {"묶음", "999", "45", "1234", "45 ", "묶음이 너무 큽니다 (999까지) : 1234"},
        // Typed in place after a move: the box as it was before the typing.
        {"거래일자", "9999.99.99", "2026.12.02", "{End}{Left}{Left}155", "2026.12.02",
         "거래일자가 너무 깁니다 (8자리까지) : 202612155"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.input);
        EditWindow w;
        Seams seams;
        captionAbove(w, QString::fromUtf8(c.caption));
        w.box->SetTextFormat(c.format);
        w.box->SetText(QString::fromUtf8(c.shown));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(w.box->width() / 2, w.box->height() / 2));
        ASSERT_TRUE(w.box->hasFocus());
        play(w.box, QString::fromUtf8(c.input));
        ASSERT_EQ(seams.errors.size(), 1);
        EXPECT_EQ(seams.errors.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(w.box->EditText(), QString::fromUtf8(c.kept));
        play(w.box, "{Esc}");
        EXPECT_EQ(w.box->EditText(), QString::fromUtf8(c.kept)) << "nothing changed";
    }
}

// What is not a figure's start leaves the box as it was; keys that move the
// caret or edit in place keep the figure, and what is typed then overwrites
// from the caret. A paste is the whole figure wherever the caret stands; over
// several places selected it goes there, or is the whole figure when it does
// not fit there.
TEST(TxEdit, AMaskBoxIsEditedInPlaceAfterTheCaretMoved) {
    struct Case {
        const char* format;
        const char* shown;
        const char* keys; // after a click in the middle
        const char* shownAfter;
    } cases[] = {
        {"9999.99.99", "2026.12.02", "x", "2026.12.02"},             // a letter: a beep, nothing lost
        {"9999.99.99", "2026.12.02", "x2025", "2025.  .  "},          // the figure still starts anew
        {"9999.99.99", "2026.12.02", "{Home}{Right}{Right}{Right}{Right}{Right}{Right}15", "2026.12.15"},
        {"9999.99.99", "2026.12.02", "{End}{BS}{BS}31", "2026.12.31"},
        {"###-##########", "010-1234-5678", "{Home}{Right}{Right}{Right}9", "010-9234-5678 "},
        {"###-##########", "010-1234-5678", "{Home}{Right}{Clip:01099998888}{Paste}", "010-99998888  "},
        // The year selected, then the month (into which a whole date does not fit).
        {"9999.99.99", "2026.12.02", "{Home}{S-Right}{S-Right}{S-Right}{Clip:2027}{Paste}", "2027.12.02"},
        {"9999.99.99", "2026.12.02", "{Home}{Right}{Right}{Right}{Right}{S-Right}{Clip:20270105}{Paste}",
         "2027.01.05"},
        {"99:99", "14:21", "{Home}{Right}{Right}45", "14:45"},
        {"99:99", "14:21", "{Home}{Del}", " 4:21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.shown + " " + c.keys);
        EditWindow w;
        Seams seams;
        w.box->SetTextFormat(c.format);
        w.box->SetText(QString::fromUtf8(c.shown));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(w.box->width() / 2, w.box->height() / 2));
        ASSERT_TRUE(w.box->hasFocus());
        play(w.box, QString::fromUtf8(c.keys));
        EXPECT_EQ(w.box->EditText(), QString::fromUtf8(c.shownAfter));
    }
}

// A plain box that holds a figure (a label's margin, a postcode) takes a
// pasted figure whole or refuses it whole, naming the box and its places, by
// keys, the menu and the middle button; a text is cut to the room as before.
TEST(TxEdit, APlainBoxTakesAPastedFigureWholeOrNotAtAll) {
    struct Case {
        const char* clip;
        const char* kept;
        const char* message;
    } cases[] = {
        {"12345678901234567890", "0", "상단여백이 너무 깁니다 (5자리까지) : 12345678901234567890"},
        {"-12.5\n", "-12.5", ""},
        {"010-1234", "0", "상단여백이 너무 깁니다 (5자리까지) : 010-1234"},
        {"여백입니다", "여백", ""}, // not a figure: cut to the room
    };
    for (const Case& c : cases) {
        for (PasteRoute route : {PasteRoute::Keys, PasteRoute::Menu, PasteRoute::Middle}) {
            if (!canPasteBy(route)) continue;
            SCOPED_TRACE(std::string(c.clip) + " route " + std::to_string(int(route)));
            EditWindow w;
            Seams seams;
            captionAbove(w, QStringLiteral("상단여백"));
            w.box->SetMaxLength(5);
            w.box->SetText("0");
            w.box->setFocus(Qt::OtherFocusReason);
            w.box->selectAll();
            pasteBy(w.box, route, QString::fromUtf8(c.clip));
            EXPECT_EQ(w.box->Text(), QString::fromUtf8(c.kept));
            if (QByteArray(c.message).isEmpty()) {
                EXPECT_TRUE(seams.errors.isEmpty()) << seams.errors.join('\n').toStdString();
            } else {
                ASSERT_EQ(seams.errors.size(), 1);
                EXPECT_EQ(seams.errors.last(), QString::fromUtf8(c.message));
            }
        }
    }
}
