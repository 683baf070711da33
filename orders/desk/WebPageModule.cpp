// The web engine's side of the notice page: a module of its own that the page
// loads when it shows its first address (TFormDVBoard.cpp), so that a run
// which shows no page never loads the engine's libraries.
#include <QWebEngineView>

// A browser view, child of `parent`; `view` receives it as the view it is.
extern "C" Q_DECL_EXPORT QWidget* qbMakeWebPage(QWidget* parent, QWebEngineView** view) {
    auto* page = new QWebEngineView(parent);
    *view = page;
    return page;
}
