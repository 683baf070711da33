#pragma once
// The default handler: an error raised inside an event handler (a record lock
// refused, a missing table) is shown with its text through xMessage and the
// rest of that event is abandoned; the program goes on. No exception crosses
// Qt's event loop: the kit runs every handler it dispatches (button clicks,
// keys, show and close) through guarded(), and KitApplication catches what
// any other event handler lets escape.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace qb::kit {

// The text the default handler shows for an exception.
QString errorText(std::exception_ptr error);

// Shows an exception's text through xMessage.
void showError(std::exception_ptr error);

// Makes the default handler the one of the input boxes too (TxEdit shows its
// own errors through it). The kit's windows and KitApplication call it.
void installDefaultHandler();

// Runs fn. When it raises, the error is shown and false is returned.
bool guarded(const std::function<void()>& fn);

// Calls f with the signal's arguments when it takes them, else without.
template <typename F, typename... A> void callWithOrWithout(const F& f, A&&... args) {
    if constexpr (std::is_invocable_v<const F&, A...>)
        f(std::forward<A>(args)...);
    else
        f();
}

// A slot that runs f through guarded(): connect(button, &QPushButton::clicked, this, guard([this] {...})).
// A signal's arguments are passed on when f takes them.
template <typename F> auto guard(F f) {
    return [f = std::move(f)](auto&&... args) { guarded([&] { callWithOrWithout(f, args...); }); };
}

// The application object of the programs: the last line of defence for
// handlers that do not run through guarded(). The error is shown once the
// event has been abandoned, from the event loop. Menu bars are the windows' own.
class KitApplication : public QApplication {
  public:
    KitApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qb::kit
