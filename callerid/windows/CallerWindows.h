#pragma once
// The caller windows around the engine, for the program block that binds it.
// The block creates the large pop-up, the confirmation and the history
// browser at start (one maker each, rows "TFormZNCallerBig", "TFormZNCallerYN"
// and "TFormZNCallerAll"), registers them, and after binding the engine's
// hooks calls BindCallerWindows: the pop-up and the confirmation become the
// engine's alerts, and its menu opens the history, the call volume and the
// bulk delete of the recent calls.

#include <QStringList>

namespace qb::callerid {

class TFormZNCallerMain;

// `startWindows`: the names (objectName, "FormQBGuest") of every window the
// block created at start; the auto-close confirmation counts the others.
// The caller windows are found in the window registry; one that is missing
// leaves its alert off or is made for the one use.
void BindCallerWindows(TFormZNCallerMain& engine, const QStringList& startWindows);

} // namespace qb::callerid
