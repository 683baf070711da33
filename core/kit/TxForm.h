#pragma once
// TxForm: the base of every window of the program.
//
// - Keys reach the window before its controls: a key bound with bindKey()
//   presses its button (or triggers its action) only while that is enabled;
//   formKeyDown() sees every key first for what a window does itself.
// - On show: the background colour (xReadColor), FormShow() of the window,
//   then the placement under its position key. On close (any hide that is not
//   a minimise): FormClose(), then the placement is written back.
// - FormShow, FormClose, key handlers and the slots connected through onClick()
//   run under the default handler: an error is shown and abandons that event.
// - Esc never closes a window by itself; a window binds it to its button.

#include <QDialog>
#include <QKeyCombination>
#include <QList>

#include <functional>

class QAbstractButton;
class QAction;
class QPushButton;
class QVBoxLayout;

namespace qb::kit {

class TxForm : public QDialog {
    Q_OBJECT
  public:
    explicit TxForm(QWidget* parent = nullptr);
    ~TxForm() override;

    // Placement under ZNPOSITION.INI [key]; empty key: the window is not placed.
    void setPositionKey(const QString& key, int defTop, int defLeft);
    const QString& positionKey() const { return m_positionKey; }
    // Off for windows that keep their designed colour.
    void setUsesColor(bool on) { m_usesColor = on; }
    // The colour taken on the last show ($BBGGRR).
    quint32 formColor() const { return m_color; }

    // Binds a key (with its modifiers) to a button or an action. Several may
    // share a key: the first one enabled is pressed.
    void bindKey(QKeyCombination key, QAbstractButton* button);
    void bindKey(QKeyCombination key, QAction* action);
    // A key that runs a handler; the handler answers whether it acted.
    void bindKey(QKeyCombination key, std::function<bool()> handler);
    void unbindKey(QKeyCombination key);

    // Connects a button's click to a handler run under the default handler.
    void onClick(QAbstractButton* button, std::function<void()> handler);

    // Presses a button the way its key does: only when it is enabled and shown.
    static bool press(QAbstractButton* button);

    // A push button of the window, named (tests find it by name), with its
    // hint; Enter does not press it by itself: the window binds its keys.
    QPushButton* newButton(const char* name, const QString& caption, const QString& hint = QString());

    // A small dialog's layout: `body` above `ok` and `cancel` on the right;
    // `ok` (F12) runs `act`, `cancel` (Esc) closes the dialog with `cancelResult`.
    QVBoxLayout* layOutOkCancel(QWidget* body, QPushButton* ok, QPushButton* cancel, std::function<void()> act,
                                int cancelResult);

    // Back in `box` after a modal question or pick list of the window closed,
    // and on to the next control when `moveOn`. The window asks to be active
    // again; on a display where that comes later the focus moves once it is,
    // so each box sees a real exit (a box's entry colour does not stay behind).
    void returnToBox(QWidget* box, bool moveOn);

    // A save pressed by its key leaves the focus in the box typed last: what
    // leaving that box applies (TxEdit::ApplyExit) is applied first, so the
    // save stores what a click on its button would. False when the box's
    // check failed; the save then stops. So does a date the user typed into
    // another box of the window that the calendar lacks (TxEdit::CheckDate).
    bool leaveFocusedBox();

  protected:
    // The window's own part of showing and closing.
    virtual void FormShow() {}
    virtual void FormClose() {}
    // Every key pressed in the window, before the bound keys and the controls;
    // true when the window acted on it. A key nothing took travels up through
    // the parents and may be offered again: act only when answering true.
    virtual bool FormKeyDown(QKeyEvent*) { return false; }

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    bool event(QEvent* e) override;

  private:
    bool dispatchKey(QKeyEvent* e);

    struct Binding {
        QKeyCombination key;
        std::function<bool()> press;
    };
    QList<Binding> m_keys;
    QString m_positionKey;
    int m_defTop = 0;
    int m_defLeft = 0;
    bool m_usesColor = true;
    bool m_open = false; // between a show and its close
    std::function<void()> m_onActive; // a focus move waiting for the window to be active
    quint32 m_color = 0xFFFFFF;
};

} // namespace qb::kit
