#pragma once
// The notice page as the windows that show the maker's pages reach it: the
// program block creates the page window (TFormDVBoard, registered as
// "FormDVBoard") and a window that wants a page shown finds it by that name.
// The page window lies in a library of its own, for it carries the web
// engine; the windows that call it need only this.

#include <QString>

class TNoticeBoard {
  public:
    virtual ~TNoticeBoard() = default;
    // Shows the window and the page at that address.
    virtual void ShowPage(const QString& url) = 0;
};
