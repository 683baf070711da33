// Random operator sequences on input boxes of every kind the windows use:
// keys (digits, minus, Backspace, Delete, Home, End, arrows with and without
// Shift), clicks, double-clicks, drags, pastes and input-method commits, then
// the box left with Tab. Nothing may crash; a digit typed takes the place the
// rules give it; once left, what the box holds is the number (or date) it
// shows. Each sequence has its number, named on failure; QB_EDIT_PLAY=<number>
// plays that one sequence alone.
#include "core/print_qstring.h"
#include "edit_seams.h"
#include "core/kit/xEdit.h"
#include "core/kit/xEditLib.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

// Named: the suite is compiled in unity batches beside the other box tests.
namespace edit_property {

struct Kind {
    const char* format;
    int maxLength; // plain boxes
};

// The formats the windows give their boxes.
const Kind kKinds[] = {
    {"999,999,999", 0},
    {"9,999,999", 0},
    {"99,999,999,999", 0},
    {"9,999", 0},
    {"999", 0},
    {"99", 0},
    {"9999.99.99", 0},
    {"9999.99", 0},
    {"99.99", 0},
    {"###-##########", 0},
    {"999-99-99999", 0},
    {"##:##", 0},
    {"", 20},
};

// What the window may have laid in before the operator came.
const char* const kStarts[] = {"", "0", "=1", "12,500", "7", "2026.02.28", "2026.02.30", "02.29", "13:05"};
const char* const kPastes[] = {"7000",     "12,500", "12,500.75", "-30", "2026.02.29",
                               "20260431", "abc",    "가1",       "0"};
const char* const kCommits[] = {"1", "7000", "가", "일2", "-", "0"};

int digitCount(const QString& s) {
    return int(std::count_if(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
}

// The number a laid-out numeric text shows: blanks and separators dropped.
QString shownNumber(const QString& text) {
    QString s = text;
    s.remove(u' ').remove(u',');
    return s;
}

class Sequence {
  public:
    Sequence(quint32 play, TxEdit* before, TxEdit* box, TxEdit* after)
        : m_play(play), m_gen(play), m_before(before), m_box(box), m_after(after) {}

    void run() {
        const Kind& kind = kKinds[m_play % std::size(kKinds)];
        m_format = QString::fromLatin1(kind.format);
        m_box->SetTextFormat(m_format);
        if (m_format.isEmpty()) m_box->SetMaxLength(kind.maxLength);
        QString start = QString::fromUtf8(kStarts[m_gen.bounded(int(std::size(kStarts)))]);
        // A window lays into a number box only what its format holds.
        if (numeric() && digitCount(start) > m_format.count(u'9')) start.clear();
        if (start.startsWith(u'=')) {
            m_box->SetDefault(start.mid(1));
            m_defaultShown = m_box->text();
        } else {
            m_box->SetText(start);
        }
        note(QStringLiteral("format \"%1\" start \"%2\"").arg(m_format, start));
        m_before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(m_before, Qt::Key_Tab);
        ASSERT_TRUE(m_box->hasFocus()) << log();
        m_entrySelection = m_box->hasSelectedText() && m_box->selectedText() == m_box->text();
        const int steps = 5 + m_gen.bounded(30);
        for (int i = 0; i < steps; ++i) {
            step();
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) return;
        }
        leave();
    }

  private:
    bool numeric() const { return m_format.contains(QLatin1String(",999")); }
    bool masked() const { return !m_format.isEmpty() && !numeric(); }
    xEditLib::EditMask mask() const { return xEditLib::EditMask(m_format); }
    bool numberBox() const { return numeric() || (masked() && mask().isNumberMask()); }

    void note(const QString& what) { m_log << what; }
    std::string log() const {
        return QStringLiteral("sequence %1 (QB_EDIT_PLAY=%1 plays it alone): %2")
            .arg(m_play)
            .arg(m_log.join(QStringLiteral(" | ")))
            .toStdString();
    }

    QPoint at(int x) const { return QPoint(std::clamp(x, 1, m_box->width() - 2), m_box->height() / 2); }
    int anyX() { return m_gen.bounded(m_box->width()); }

    void step() {
        const int r = m_gen.bounded(100);
        if (r < 40) {
            typeChar("0123456789012345-.a"[m_gen.bounded(19)]);
        } else if (r < 60) {
            static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
                {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::NoModifier},
                {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Left, Qt::ShiftModifier},   {Qt::Key_Right, Qt::ShiftModifier},
                {Qt::Key_Home, Qt::ShiftModifier},   {Qt::Key_End, Qt::ShiftModifier},
            };
            const auto& [key, mods] = keys[m_gen.bounded(int(std::size(keys)))];
            note(
                QStringLiteral("key %1%2").arg(mods ? QStringLiteral("S-") : QString()).arg(int(key), 0, 16));
            QTest::keyClick(m_box, key, mods);
            m_fraction = false;
            m_entrySelection = false;
        } else if (r < 70) {
            click();
        } else if (r < 76) {
            const int x = anyX();
            note(QStringLiteral("double-click %1").arg(x));
            QTest::mouseDClick(m_box, Qt::LeftButton, {}, at(x));
            m_fraction = false;
            m_entrySelection = false;
        } else if (r < 84) {
            drag();
        } else if (r < 92) {
            paste();
        } else {
            commit();
        }
        checkAlways();
    }

    // The number rules for one typed character, from the state before it.
    void typeChar(char c) {
        const QString before = m_box->text();
        int s = m_box->cursorPosition(), e = s;
        if (m_box->hasSelectedText()) {
            s = m_box->selectionStart();
            e = s + int(m_box->selectedText().size());
        }
        const bool empty = holdsEmptyValue(before);
        note(QStringLiteral("type %1 at %2-%3 in \"%4\"").arg(QLatin1Char(c)).arg(s).arg(e).arg(before));
        QTest::keyClick(m_box, c);
        m_entrySelection = false;
        if (!numeric()) return;
        const QString typed{QLatin1Char(c)};
        QString expected;
        if (c == '.') {
            m_fraction = true;
            expected = before;
        } else if (c >= '0' && c <= '9') {
            const int room = int(m_format.count(u'9'));
            const QString replaced = empty ? QString() : before.left(s) + before.mid(e);
            if (m_fraction || digitCount(replaced) + 1 > room)
                expected = before;
            else
                expected = empty ? typed : before.left(s) + typed + before.mid(e);
        } else if (c == '-' && empty) {
            expected = typed;
        } else {
            expected = before.left(s) + typed + before.mid(e);
        }
        ASSERT_EQ(m_box->text(), expected) << log();
    }

    bool holdsEmptyValue(const QString& text) const {
        if (!numberBox()) return false;
        if (!m_defaultShown.isEmpty() && text == m_defaultShown) return true;
        if (masked()) return text.trimmed().isEmpty();
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c == u'0' || c == u' ' || c == u','; });
    }

    void click() {
        const int x = anyX();
        const bool kept = m_entrySelection && numberBox() && !m_box->text().isEmpty() &&
                          m_box->selectedText() == m_box->text();
        note(QStringLiteral("click %1").arg(x));
        QTest::mouseClick(m_box, Qt::LeftButton, {}, at(x));
        m_fraction = false;
        m_entrySelection = false;
        // The click after the box was entered keeps the whole number selected.
        if (kept) {
            ASSERT_EQ(m_box->selectedText(), m_box->text()) << log();
        }
    }

    void drag() {
        const int x1 = anyX(), x2 = anyX();
        note(QStringLiteral("drag %1-%2").arg(x1).arg(x2));
        QTest::mousePress(m_box, Qt::LeftButton, {}, at(x1));
        QMouseEvent move(QEvent::MouseMove, QPointF(at(x2)), m_box->mapToGlobal(QPointF(at(x2))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_box, &move);
        QTest::mouseRelease(m_box, Qt::LeftButton, {}, at(x2));
        m_fraction = false;
        m_entrySelection = false;
    }

    void paste() {
        const QString clip = QString::fromUtf8(kPastes[m_gen.bounded(int(std::size(kPastes)))]);
        note(QStringLiteral("paste \"%1\" over \"%2\"").arg(clip, m_box->selectedText()));
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
        m_fraction = clip.contains(u'.') && numeric();
        m_entrySelection = false;
    }

    void commit() {
        const QString text = QString::fromUtf8(kCommits[m_gen.bounded(int(std::size(kCommits)))]);
        note(QStringLiteral("commit \"%1\"").arg(text));
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(m_box, &ev);
        m_entrySelection = false;
    }

    void checkAlways() {
        if (numeric()) {
            // No more digits than the format holds: none is lost when laid out.
            ASSERT_LE(digitCount(m_box->text()), int(m_format.count(u'9'))) << log();
        } else if (masked()) {
            ASSERT_EQ(m_box->GetTextLen(), mask().width()) << log();
        }
    }

    void leave() {
        const QString typed = m_box->text();
        const bool modified = m_box->isModified();
        const int errors = int(m_seams.errors.size());
        note(QStringLiteral("leave \"%1\"").arg(typed));
        QTest::keyClick(m_box, Qt::Key_Tab);
        const QString left = m_box->Text();
        if (numeric()) {
            ASSERT_TRUE(m_after->hasFocus()) << log();
            // What the save reads is the number the box shows, laid out whole.
            ASSERT_EQ(left, TxEdit::FormatNumber(typed, m_format)) << log();
            ASSERT_FALSE(left.contains(u'#')) << log();
            const QString shown = shownNumber(left);
            ASSERT_EQ(xStrToInt64(left), shown.isEmpty() ? 0 : shown.toLongLong()) << log();
        } else if (mask().isDateMask()) {
            const QString error = TxEdit::DateError(m_format, m_box->EditText());
            if (int(m_seams.errors.size()) > errors) {
                // Refused: the input stays, and so does the focus.
                ASSERT_TRUE(m_box->hasFocus()) << log();
                ASSERT_FALSE(error.isEmpty()) << log();
                ASSERT_EQ(m_seams.errors.last(), error) << log();
                m_box->SetText(QString());
                m_after->setFocus(Qt::TabFocusReason);
            } else {
                ASSERT_TRUE(!modified || error.isEmpty()) << log();
            }
        }
    }

    quint32 m_play;
    QRandomGenerator m_gen;
    TxEdit* m_before;
    TxEdit* m_box;
    TxEdit* m_after;
    QString m_format;
    QString m_defaultShown;
    bool m_fraction = false;
    bool m_entrySelection = false;
    QStringList m_log;
    EditSeams m_seams;
};

} // namespace edit_property

using edit_property::kKinds;
using edit_property::Sequence;

TEST(TxEditProperty, RandomOperatorSequencesKeepWhatIsTypedWhatIsStored) {
    QWidget window;
    auto* l = new QVBoxLayout(&window);
    auto* before = new TxEdit(&window);
    auto* box = new TxEdit(&window);
    auto* after = new TxEdit(&window);
    for (TxEdit* e : {before, box, after}) {
        e->SetKeyEnter(false);
        e->SetKeyArrow(false);
        e->setFixedWidth(170);
        l->addWidget(e);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QList<quint32> plays;
    if (const char* one = std::getenv("QB_EDIT_PLAY")) {
        plays << quint32(std::strtoul(one, nullptr, 10));
    } else {
        const quint32 base = QRandomGenerator::global()->generate();
        for (quint32 i = 0; i < 40 * std::size(kKinds); ++i)
            plays << base + i;
    }
    for (quint32 play : plays) {
        Sequence sequence(play, before, box, after);
        sequence.run();
        if (::testing::Test::HasFailure()) break;
    }
}
