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
#include <QRegularExpression>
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

    // The selection's start and end, or the caret twice.
    std::pair<int, int> selection() const {
        if (!m_box->hasSelectedText()) return {m_box->cursorPosition(), m_box->cursorPosition()};
        return {m_box->selectionStart(), m_box->selectionStart() + int(m_box->selectedText().size())};
    }

    // The number rules for one typed character, from the state before it.
    void typeChar(char c) {
        const QString before = m_box->text();
        const auto [s, e] = selection();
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

    // A clip of any length and form: a figure of 1 to 14 digits, with or
    // without group separators, a sign, a fraction, a line break after it (a
    // sheet's cell), or one of the texts above; pasted by Ctrl+V, Shift+Insert
    // or an input method committing it at once (a paste into a number or date
    // box; typing, one character after another, into the other masks).
    QString anyClip() {
        if (m_gen.bounded(3) == 0) return QString::fromUtf8(kPastes[m_gen.bounded(int(std::size(kPastes)))]);
        QString digits;
        const int length = 1 + m_gen.bounded(14);
        for (int i = 0; i < length; ++i)
            digits.append(QChar(u'0' + (i == 0 ? 1 + m_gen.bounded(9) : m_gen.bounded(10))));
        QString clip = digits;
        if (m_gen.bounded(2) == 0)
            for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
                clip.insert(at, u',');
        if (m_gen.bounded(6) == 0) clip.prepend(u'-');
        if (m_gen.bounded(6) == 0) clip.append(QStringLiteral(".5"));
        if (m_gen.bounded(4) == 0) clip.append(u'\n');
        return clip;
    }

    // The digits of a pasted figure before its fraction; -1 when it is no figure.
    static int figureDigits(const QString& clip) {
        static const QRegularExpression figure(QStringLiteral("^-?(\\d[\\d,]*)(\\.\\d*)?$"));
        const QRegularExpressionMatch m = figure.match(clip.trimmed());
        if (!m.hasMatch()) return -1;
        QString whole = m.captured(1).remove(u',');
        while (whole.size() > 1 && whole.startsWith(u'0'))
            whole.remove(0, 1);
        return int(whole.size());
    }

    void paste() {
        const QString clip = anyClip();
        const QString before = m_box->text();
        const auto [s, e] = selection();
        const bool empty = holdsEmptyValue(before);
        const int errors = int(m_seams.errors.size());
        const int route = m_gen.bounded(3);
        note(QStringLiteral("paste \"%1\" over %2-%3 of \"%4\" by %5").arg(clip).arg(s).arg(e).arg(before).arg(route));
        if (route == 2) {
            QInputMethodEvent ev;
            ev.setCommitString(clip);
            QApplication::sendEvent(m_box, &ev);
        } else {
            QGuiApplication::clipboard()->setText(clip);
            if (route == 0)
                QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(m_box, Qt::Key_Insert, Qt::ShiftModifier);
        }
        m_entrySelection = false;
        const bool refused = int(m_seams.errors.size()) > errors;
        // Committed at once into a mask other than a number's or a date's, the
        // characters are typed one after another: those past the places are
        // refused, those before them taken.
        const bool typed = route == 2 && (clip.size() == 1 || (masked() && !numberBox() && !mask().isDateMask()));
        if (refused) {
            // Refused whole, with the box's limit named; the box as it was.
            ASSERT_TRUE(m_seams.errors.last().contains(numberBox() ? QStringLiteral("너무 큽니다")
                                                                   : QStringLiteral("너무 깁니다")))
                << log();
            if (typed) return;
            ASSERT_EQ(m_box->text(), before) << log();
        }
        // One character committed is typed, not pasted.
        if (route == 2 && clip.size() == 1) return;
        // A "." taken refuses the digits typed after it.
        if (numeric()) m_fraction = !refused && clip.contains(u'.');
        const int digits = figureDigits(clip);
        if (numeric() && digits >= 0) {
            // A figure fits when the digits it leaves in the box and its own
            // are no more than the format's; then it is taken as it shows.
            const bool replaces = empty;
            const QString kept = replaces ? QString() : before.left(s) + before.mid(e);
            const bool fits = digitCount(kept) + digits <= int(m_format.count(u'9'));
            ASSERT_EQ(refused, !fits) << log();
            if (fits) {
                QString figure = clip.trimmed().remove(u',');
                if (figure.contains(u'.')) figure = figure.left(figure.indexOf(u'.'));
                const QString expected = replaces ? figure : before.left(s) + figure + before.mid(e);
                ASSERT_EQ(shownNumber(m_box->text()).toLongLong(), shownNumber(expected).toLongLong()) << log();
            }
        } else if (numberBox() && digits >= 0) {
            // A mask of digits: the whole figure from its first place (or in
            // the places selected, when it fits there), or refused.
            // A sign has no place there: refused with a beep alone.
            ASSERT_EQ(refused, digits > mask().width() && !clip.trimmed().startsWith(u'-')) << log();
        } else if (masked() && !numberBox() && (route != 2 || mask().isDateMask())) {
            // More characters than the mask has places is never cut to a shorter value.
            if (clip.trimmed().size() > mask().width()) {
                ASSERT_TRUE(refused) << log();
            }
        }
    }

    void commit() {
        const QString text = QString::fromUtf8(kCommits[m_gen.bounded(int(std::size(kCommits)))]);
        note(QStringLiteral("commit \"%1\"").arg(text));
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(m_box, &ev);
        m_entrySelection = false;
        // A text committed at once is a paste, which ends a refused fraction.
        if (numeric() && text.size() > 1) m_fraction = false;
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
        } else if (mask().isDateMask() || m_format == QLatin1String("##:##")) {
            const QString error = mask().isDateMask() ? TxEdit::DateError(m_format, m_box->EditText())
                                                      : TxEdit::TimeError(m_format, m_box->EditText());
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
