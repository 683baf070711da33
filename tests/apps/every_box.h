#pragma once
// Every number and date box of every window a program builds, reached as an
// operator reaches it: by Tab from the control before it, then a click on its
// left end (where a shown "0" used to keep the caret in front of it), then
// 7000 typed (2026.02.29 in a date box, 02.30 in a month-day box, 2026.13 in a
// year-month box; a day no month has where the date may be lunar). Then what
// every save runs first (TxForm::leaveFocusedBox) and what the save reads
// (the box's Text()): a number is the one typed and shows whole; a date the
// calendar lacks is refused with the days of its month, the focus back on it
// and the input kept.
//
// Every mask box besides (telephones, registration numbers, dates, times...)
// is typed over as a shop types over what a box shows: what the window laid
// in, then a figure a record holds, clicked in the middle and the whole
// figure typed; Home and the figure typed; the figure pasted with and
// without its separators. What the save reads is exactly the figure typed.
//
// A Round visits a window: its boxes, then (a few steps from the program's own
// windows) F2 and its boxes again, then each of its buttons and pop-up items
// but those that close, delete or send; every window they show is visited in
// turn, each class once. Modal windows are visited as they come up, then
// closed. The boxes come from the windows themselves.
#include "core/kit/TxForm.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xEditLib.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <optional>

namespace every_box {

enum class BoxKind { None, Number, Date, YearMonth, MonthDay };

// A figure of a mask box's kind: as typed (digits only), as the box shows it
// when left, and another one a record holds.
struct Figure {
    QString typed;
    QString shown;
    QString stored;
    bool phone = false; // compared by its digits: the windows lay telephones out
    bool number = false; // compared as a number: a window may lay it out with zeros ("07")

    bool is(const QString& text) const {
        if (phone) return xDigits(text) == typed;
        if (number) return xStrToInt(text) == typed.toInt();
        return text.trimmed() == shown;
    }
};

inline std::optional<Figure> figureFor(const TxEdit* e) {
    const QString format = e->TextFormat();
    const xEditLib::EditMask mask(format);
    if (TxEdit::IsPhoneFormat(format))
        return format.indexOf(u'-') == 3
                   ? Figure{QStringLiteral("01099998888"), QString(), QStringLiteral("010-1234-5678"), true}
                   : Figure{QStringLiteral("0311112222"), QString(), QStringLiteral("02  -1234-5678"), true};
    if (mask.isNumberMask()) return Figure{QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("45"), false, true};
    if (mask.isDateMask()) {
        if (mask.width() == 10)
            return Figure{QStringLiteral("20261130"), QStringLiteral("2026.11.30"), QStringLiteral("2010.03.01")};
        if (mask.width() == 7)
            return Figure{QStringLiteral("202611"), QStringLiteral("2026.11"), QStringLiteral("2025.12")};
        return Figure{QStringLiteral("1130"), QStringLiteral("11.30"), QStringLiteral("03.01")};
    }
    if (format == QLatin1String("99:99") || format == QLatin1String("##:##"))
        return Figure{QStringLiteral("0930"), QStringLiteral("09:30"), QStringLiteral("14:21")};
    if (format == QLatin1String("999-99-99999"))
        return Figure{QStringLiteral("2208112341"), QStringLiteral("220-81-12341"), QStringLiteral("123-45-67891")};
    if (format == QLatin1String("999999-9999999"))
        return Figure{QStringLiteral("0103154123456"), QStringLiteral("010315-4123456"),
                      QStringLiteral("900101-1234567")};
    return std::nullopt;
}

inline BoxKind kindOf(const TxEdit* e) {
    const QString format = e->TextFormat();
    if (format.contains(QLatin1String(",999"))) return BoxKind::Number;
    const xEditLib::EditMask mask(format);
    if (format.isEmpty()) return BoxKind::None;
    if (mask.isNumberMask()) return BoxKind::Number;
    if (!mask.isDateMask()) return BoxKind::None;
    if (mask.width() == 10) return BoxKind::Date;
    return mask.at(2).kind == xEditLib::MaskKind::Literal ? BoxKind::MonthDay : BoxKind::YearMonth;
}

inline QString nameOf(const QWidget* w) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Drives the windows and records what does not hold.
class Round {
  public:
    explicit Round(qb::kit::MessageScript& messages) : m_messages(messages) {}

    QStringList problems;
    QStringList windows;
    int numbers = 0;
    int dates = 0;
    int byTab = 0;
    int pastes = 0;
    int masks = 0;

    // Modal windows that come up are visited, then closed; until stop().
    void watch() {
        m_watching = true;
        poll();
    }
    void stop() { m_watching = false; }

    // A window: its boxes; then, for a window reached in few steps, F2 and its
    // boxes again (an entry started), and each of its buttons, whose windows
    // are visited in turn. Windows of one class are visited once.
    void visit(QWidget* w, int level) {
        if (!w || !w->isVisible()) return;
        const QString name = nameOf(w);
        if (m_visited.contains(w->metaObject())) return;
        m_visited.insert(w->metaObject());
        windows << name;
        std::printf("visiting %s (%d)\n", qPrintable(name), level);
        std::fflush(stdout);
        const int outer = std::exchange(m_level, level);
        visitBoxes(w);
        if (level < kDeepest && qobject_cast<qb::kit::TxForm*>(w) && w->isVisible()) {
            ::activate(w);
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F2);
            QTest::qWait(20);
            if (w->isVisible()) visitBoxes(w);
        }
        if (level < kDeepest) pressButtons(w, level);
        m_level = outer;
    }

    // The windows of a program's run but `skipped` (its main window), each
    // made and shown through the window registry, visited and closed.
    template <typename Start> void visitRun(const QList<Start>& starts, const QString& skipped) {
        for (const Start& start : starts) {
            if (!start.create || start.className == skipped) continue;
            const QString name = start.className.mid(1);
            if (!qb::kit::WindowRegistry::instance().showWindow(name)) continue;
            QPointer<QWidget> w = qb::kit::WindowRegistry::instance().findMade(name);
            visit(w, 0);
            if (w) w->close();
        }
    }

    // A window shown by some step, not modal: visited, then closed.
    void visitShown(const QList<QWidget*>& before, int level) {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (before.contains(t) || !t->isVisible() || t->isModal() || qobject_cast<QMenu*>(t)) continue;
            QPointer<QWidget> shown(t);
            visit(t, level);
            if (shown) shown->close();
        }
    }

    static QList<QWidget*> shownWindows() {
        QList<QWidget*> shown;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) shown << t;
        return shown;
    }

    // What the round met: the counts printed, every problem a failure.
    void finish() {
        stop();
        std::printf("%d windows, %d number boxes, %d date boxes, %d of them reached by Tab, %d pasted into, "
                    "%d mask boxes typed over\n",
                    int(windows.size()), numbers, dates, byTab, pastes, masks);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }

  private:
    void poll() {
        if (!m_watching) return;
        // Tied to the round: a poll still queued when the round ends is dropped with it.
        QTimer::singleShot(20, &m_timerContext, [this] { poll(); });
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m_handling.contains(m)) return;
        QPointer<QWidget> modal(m);
        m_handling << modal;
        visit(m, m_level + 1);
        closeModal(modal);
        m_handling.removeAll(modal);
    }

    void closeModal(QPointer<QWidget> m) {
        if (!m || !m->isVisible()) return;
        if (auto* d = qobject_cast<QDialog*>(m.data()))
            d->done(QDialog::Rejected);
        else
            m->close();
        if (m && m->isVisible()) m->hide();
    }

    // Each push and tool button of the window but those that close it, delete,
    // send or leave the program; what a click shows is visited.
    void pressButtons(QWidget* w, int level) {
        static const QStringList skipped = {
            QStringLiteral("완료"),   QStringLiteral("종료"), QStringLiteral("닫기"),
            QStringLiteral("삭제"),   QStringLiteral("전송"), QStringLiteral("발송"),
            QStringLiteral("보내기"), QStringLiteral("취소"), QStringLiteral("Esc")};
        const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            QPointer<QAbstractButton> button(b);
            if (!w->isVisible()) return;
            if (!button || b->window() != w || !b->isVisible() || !b->isEnabled() || b->isCheckable() ||
                (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)))
                continue;
            const QString caption = b->text();
            if (std::any_of(skipped.cbegin(), skipped.cend(),
                            [&](const QString& s) { return caption.contains(s); }))
                continue;
            const QList<QWidget*> before = shownWindows();
            b->click();
            QTest::qWait(10);
            visitShown(before, level + 1);
        }
        // The items of the window's pop-up menus (a grid's), the same way.
        QList<QPointer<QAction>> items;
        for (QMenu* menu : w->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                items << a;
        for (const QPointer<QAction>& a : items) {
            {
                if (!w->isVisible()) return;
                if (!a || a->isSeparator() || a->menu() || !a->isEnabled() || !a->isVisible() ||
                    std::any_of(skipped.cbegin(), skipped.cend(), [&](const QString& s) {
                        return s != QStringLiteral("삭제") && a->text().contains(s);
                    }))
                    continue;
                const QList<QWidget*> before = shownWindows();
                a->trigger();
                QTest::qWait(10);
                visitShown(before, level + 1);
            }
        }
    }

    void visitBoxes(QWidget* w) {
        const QList<TxEdit*> boxes = w->findChildren<TxEdit*>();
        for (TxEdit* box : boxes) {
            QPointer<TxEdit> alive(box);
            if (!alive || box->window() != w || m_boxes.contains(box)) continue;
            const BoxKind kind = kindOf(box);
            if ((kind == BoxKind::None && !box->IsMasked()) || !box->isVisible() || !box->isEnabled() ||
                box->isReadOnly() || !(box->focusPolicy() & Qt::TabFocus))
                continue;
            m_boxes.insert(box);
            if (kind != BoxKind::None) tryBox(w, box, kind);
            if (alive && w->isVisible() && box->IsMasked()) typeOver(w, box);
            if (!w->isVisible()) break;
        }
    }

    // The control before `box` in the Tab order, focused, and Tab pressed.
    bool reachByTab(QWidget* w, TxEdit* box) {
        QWidget* prev = box->previousInFocusChain();
        while (prev && prev != box &&
               (!(prev->focusPolicy() & Qt::TabFocus) || !prev->isVisible() || !prev->isEnabled() ||
                prev->window() != w))
            prev = prev->previousInFocusChain();
        if (prev && prev != box) {
            prev->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(prev, Qt::Key_Tab);
            if (box->hasFocus()) return true;
        }
        box->setFocus(Qt::TabFocusReason);
        return false;
    }

    void tryBox(QWidget* w, TxEdit* box, BoxKind kind) {
        QPointer<TxEdit> alive(box);
        const QString where = nameOf(w) + " / " + box->objectName() + " \"" + box->TextFormat() + "\"";
        const QString before = box->EditText();
        ::activate(w);
        if (reachByTab(w, box)) ++byTab;
        if (!alive || !box->hasFocus()) {
            problems << where + ": not reached " +
                            QString::fromLatin1(QApplication::activeWindow()
                                                    ? QApplication::activeWindow()->metaObject()->className()
                                                    : "none") +
                            " " +
                            (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : QString("none"));
            return;
        }
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        m_messages.clear();
        QString typed;
        switch (kind) {
        case BoxKind::Number: {
            const int room = box->IsMasked() ? xEditLib::EditMask(box->TextFormat()).width()
                                             : int(box->TextFormat().count(QLatin1Char('9')));
            typed = QStringLiteral("7000").left(room);
            break;
        }
        case BoxKind::Date:
            // A box whose date may be lunar gets a day no month has.
            typed = box->CalendarOfDate ? QStringLiteral("2026.04.31") : QStringLiteral("2026.02.29");
            break;
        case BoxKind::YearMonth:
            typed = QStringLiteral("2026.13");
            break;
        case BoxKind::MonthDay:
            typed = box->CalendarOfDate ? QStringLiteral("04.31") : QStringLiteral("02.30");
            break;
        case BoxKind::None:
            break;
        }
        QTest::keyClicks(box, typed);
        if (!alive) return;
        auto* form = qobject_cast<qb::kit::TxForm*>(w);
        const bool left = !form || form->leaveFocusedBox();
        if (!alive) return;
        const QString stored = box->Text();
        if (kind == BoxKind::Number) {
            ++numbers;
            if (!left) problems << where + ": the save stopped: " + m_messages.texts().join(" / ");
            if (xStrToInt64(stored) != typed.toLongLong())
                problems << where + QStringLiteral(": %1 typed, %2 stored").arg(typed, stored);
            // The whole number shows: its first digit (or sign) and its last lie in the box.
            const QString shown = box->text();
            qsizetype from = 0;
            while (from < shown.size() && shown[from] == u' ')
                ++from;
            box->setSelection(int(from), int(shown.size() - from));
            const QRect first = box->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
            const QRect last = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            if (first.center().x() < 0 || last.center().x() > box->width())
                problems << where + QStringLiteral(": \"%1\" does not show whole %2 %3 %4")
                                        .arg(box->text())
                                        .arg(first.left())
                                        .arg(last.left())
                                        .arg(box->width());
            if (alive && box->hasFocus()) pasteTooLong(w, box, where, stored);
        } else {
            ++dates;
            if (left || !box->hasFocus() || m_messages.texts().isEmpty() ||
                !m_messages.last().startsWith(QStringLiteral("날짜를 확인하세요.")))
                problems << where + QStringLiteral(": %1 was taken (%2)")
                                        .arg(typed, m_messages.texts().join(" / "));
            if (!box->EditText().startsWith(typed))
                problems << where + QStringLiteral(": %1 typed, \"%2\" kept").arg(typed, box->EditText());
        }
        box->SetText(before);
    }

    // A mask box typed over as a shop types over what it shows (see the top).
    void typeOver(QWidget* w, TxEdit* box) {
        QPointer<TxEdit> alive(box);
        const QString where = nameOf(w) + " / " + box->objectName() + " \"" + box->TextFormat() + "\"";
        const std::optional<Figure> figure = figureFor(box);
        if (!figure) {
            problems << where + ": a mask with no figure to type";
            return;
        }
        ++masks;
        const QString before = box->EditText();
        enum Route { Typed, Home, PasteDigits, PasteShown };
        struct Try {
            bool stored; // a figure a record holds laid in, else what the window shows
            Route route;
            const char* name;
        } tries[] = {{false, Typed, "typed over what the window shows"},
                     {true, Typed, "typed over a stored figure"},
                     {true, Home, "typed after Home"},
                     {true, PasteDigits, "pasted as digits"},
                     {true, PasteShown, "pasted with its separators"}};
        for (const Try& t : tries) {
            if (!alive || !w->isVisible()) return;
            ::activate(w);
            if (t.stored) box->SetText(figure->stored);
            const QString shown = box->EditText();
            reachByTab(w, box);
            if (!alive || !box->hasFocus()) {
                problems << where + ": not reached to type over";
                return;
            }
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
            m_messages.clear();
            const QString clip = t.route == PasteShown ? (figure->phone ? xPhoneFormat(figure->typed) : figure->shown)
                                                       : figure->typed;
            switch (t.route) {
            case Typed:
                QTest::keyClicks(box, figure->typed);
                break;
            case Home:
                QTest::keyClick(box, Qt::Key_Home);
                QTest::keyClicks(box, figure->typed);
                break;
            case PasteDigits:
            case PasteShown:
                QGuiApplication::clipboard()->setText(clip);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            if (!alive) return;
            const QString typed = box->Text();
            auto* form = qobject_cast<qb::kit::TxForm*>(w);
            const bool left = !form || form->leaveFocusedBox();
            if (!alive) return;
            // What the box took, and what the save reads: a window that sorts its
            // rows when a box is left (the planner's times) shows it in another row.
            const QString stored = box->Text();
            const bool exact = figure->is(typed) && (figure->is(stored) || heldByAnother(w, box, *figure));
            const QString refusal = m_messages.texts().filter(QRegularExpression(
                                                                   QStringLiteral("너무|확인하세요")))
                                        .join(" / ");
            if (!left || !exact || !refusal.isEmpty())
                problems << where +
                                QStringLiteral(": %1 %2 over \"%3\", \"%4\" taken, %5 stored %6")
                                    .arg(figure->typed, QString::fromLatin1(t.name), shown, typed, stored, refusal);
        }
        if (alive) box->SetText(before);
    }

    // Another box of the window with `box`'s format (a row sorted) holds the figure.
    static bool heldByAnother(QWidget* w, const TxEdit* box, const Figure& figure) {
        const QList<TxEdit*> boxes = w->findChildren<TxEdit*>();
        return std::any_of(boxes.cbegin(), boxes.cend(), [&](const TxEdit* other) {
            return other != box && other->TextFormat() == box->TextFormat() && figure.is(other->Text());
        });
    }

    // A figure one digit longer than the box holds, pasted over its whole
    // number: refused with a message naming the box's caption, the box and
    // what the save reads as they were.
    void pasteTooLong(QWidget* w, TxEdit* box, const QString& where, const QString& stored) {
        QPointer<TxEdit> alive(box);
        const int room = box->IsMasked() ? xEditLib::EditMask(box->TextFormat()).width()
                                         : int(box->TextFormat().count(QLatin1Char('9')));
        const QString clip = QStringLiteral("1") + QString(room, QLatin1Char('0'));
        const QString shown = box->EditText();
        m_messages.clear();
        box->selectAll();
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        if (!alive) return;
        ++pastes;
        const QString message = m_messages.texts().join(" / ");
        const QString caption = ::boxCaption(box);
        if (!message.contains(QStringLiteral("너무 큽니다")) || caption.isEmpty() || !message.startsWith(caption))
            problems << where + QStringLiteral(": %1 pasted, message \"%2\" (caption \"%3\")").arg(clip, message, caption);
        if (box->EditText() != shown)
            problems << where + QStringLiteral(": %1 pasted, \"%2\" shown").arg(clip, box->EditText());
        auto* form = qobject_cast<qb::kit::TxForm*>(w);
        const bool left = !form || form->leaveFocusedBox();
        if (!alive) return;
        if (!left || box->Text() != stored)
            problems << where + QStringLiteral(": %1 pasted, %2 stored").arg(clip, box->Text());
    }

    qb::kit::MessageScript& m_messages;
    QObject m_timerContext;
    // Windows more steps away than this have their boxes visited only.
    static constexpr int kDeepest = 2;
    bool m_watching = false;
    int m_level = 0;
    QSet<const QMetaObject*> m_visited;
    QList<QPointer<QWidget>> m_handling; // modal windows being visited
    QSet<TxEdit*> m_boxes;
};

} // namespace every_box
