#pragma once
// The windows a live call finds open. The caller windows that the program
// block creates at start (the engine, the large pop-up, the confirmation, the
// caller bar, the cards) live for the run and are never work; what the user
// opened since is: order windows, which register themselves per use, and
// dialogs. The auto-close confirmation is offered only while one of those is
// shown, and its "yes" closes what is open.
//
// Qt refuses input to every window outside a running application-modal
// dialog, also to windows shown after it. A caller window shown during a
// modal dialog therefore goes over that dialog as its tool window, and
// returns to being a window of its own when the dialog goes.

#include <QStringList>

class QWidget;

namespace qb::callerid {

// The names (objectName, "FormZNCallerBig") of the windows the program block
// creates at start; the caller windows of this folder are always among them.
void SetStartWindowNames(const QStringList& names);
QStringList StartWindowNames();

// Shown top-level windows and dialogs that are neither start windows nor
// the caller bar (a name beginning with "FORMMAIN", in any case).
int CountWorkWindows();

// Shows a caller window in front, over the innermost running modal dialog
// when there is one, so that it takes clicks and keys; a caller window that
// waits for its answer (the confirmation) stays in front of it.
void ShowCallerWindow(QWidget* window);

// The confirmation's "yes": rejects the modal dialogs, innermost first, then
// closes every shown window except the caller bar, the engine and `self`,
// each through its own close handling. An error raised while closing ends
// the pass. Returns the windows closed.
int CloseWorkWindows(QWidget* self);

} // namespace qb::callerid
