#pragma once
// Dialogs in front of the window that opened them. A modal window (a message,
// a question, a print or file dialog, any window run with exec()) or a tool
// window shown without a parent would otherwise be transient for nobody, and
// a window manager keeps it under a stay-on-top window such as the tax-invoice
// register. Once installed, every such window takes the window that was
// active when it was shown as its transient parent, so it stacks above that
// window (and in its layer). A modal window shown from a window that does not
// stay on top while one of the program does belongs to that one instead, so
// that it stands in front of every window of the program and takes the keys.

class QWidget;

namespace qb::kit {

// Installs the owner for the application's lifetime; calling it again does
// nothing. The kit's windows and message boxes install it themselves.
void installDialogOwner();

// The window a dialog shown now would belong to: the active window, else the
// modal window in front, else the window that was active last while it is
// shown, or the one before a modal window that has just closed (between a
// question closing and the window below it taking the focus back there is
// none active); never `dialog` itself. Null when there is none.
QWidget* dialogOpener(const QWidget* dialog);

// The window `dialog` belongs to whenever it is shown while `owner` is shown
// (a question about a pop-up belongs to the pop-up, whichever window is
// active); otherwise the rule above.
void setDialogOwner(QWidget* dialog, QWidget* owner);

// Shows a window the user asked for (a card opened from the caller-ID
// windows, which stay on top) in front of every window, those that stay on
// top included, and makes it the active one. It stays above them while it,
// or a window it opened, is active; once the user turns to another window it
// goes back to its own layer.
void showInFront(QWidget* window);

} // namespace qb::kit
