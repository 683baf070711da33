#pragma once
// Window state on show and close, applied to real windows: the background
// colour (ZNCOLOR.INI), the placement (ZNPOSITION.INI) and grid layouts
// (<name>.INI). The stores themselves are the procedures of core/module/xModule.h.

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;
class QAbstractButton;

namespace qb::kit {
class TxGridView;

// A Windows colour value ($BBGGRR) as a colour.
QColor toQColor(quint32 bgr);
// A colour as a Windows colour value ($BBGGRR).
quint32 toBgr(const QColor& c);
// Paints a window's (or a control's) background.
void setBackground(QWidget* w, quint32 bgr);
void setButtonColor(QAbstractButton* b, quint32 bgr);
// The colour of inputs: white while editable, $EBEBEB while browsing.
void setInputColor(QWidget* w, quint32 bgr);
// The window takes its background from xReadColor (which, in the automatic
// mode, steps to the next colour); returns the colour.
quint32 applyWindowColor(QWidget* w);
// A window that the user may resize (not of fixed size).
bool isSizeable(const QWidget* w);

// The frame a window manager puts around a window: as drawn once the window
// is shown framed, else what desktops commonly add (a title bar of 30 and
// borders of 4 pixels).
QMargins frameMargins(const QWidget* window);
// Where the window's frame begins: its outer corner, title bar included (a
// window's position is its frame's), as the window manager placed it.
QPoint framePosition(const QWidget* window);
// The window's place on the screen with that frame.
QRect frameRect(const QWidget* window);
// Moves a window's frame (not its client area) to the point, also while it
// is being shown for the first time and has no frame yet.
void moveFrame(QWidget* window, QPoint at);
// Keeps a window whole, frame included, on its screen's available area: a
// sizeable window larger than the area becomes smaller, then any window that
// would reach past the area's bottom or right edge moves up or left, and one
// above or left of it moves down or right (its title bar stays reachable).
void keepOnScreen(QWidget* window);

} // namespace qb::kit

// Places a window from ZNPOSITION.INI [key] (defaults: the given top and
// left, height 640, width 1022), moved back onto the screen; only a sizeable
// window takes the stored size. A window that would reach past the screen
// (a laptop's 768 lines are fewer than a default top of 120 and a height of
// 640 with a title bar need) is kept whole on it (keepOnScreen). Always true.
bool xReadPosition(QWidget* window, const QString& key, int defTop, int defLeft);
// Writes the given top and left and the window's present height and width.
bool xWritePosition(QWidget* window, const QString& key, int top, int left);
// The same with the window's own top and left (its frame's, framePosition).
bool xWritePosition(QWidget* window, const QString& key);

// A grid's columns and font from <program>\LOG\<name>.INI, and back.
bool xLoadGrid(const QString& name, qb::kit::TxGridView* grid);
bool xSaveGrid(const QString& name, qb::kit::TxGridView* grid);
