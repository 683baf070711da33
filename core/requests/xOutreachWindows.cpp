// The entries of the outreach windows that the cards open, and their runners.
#include "core/requests/xOutreachWindows.h"

#include <utility>

namespace {

// The one installed runner of each kind.
template <typename Runner> Runner& installed() {
    static Runner runner;
    return runner;
}

} // namespace

TAnniversaryRunner setAnniversaryRunner(TAnniversaryRunner runner) {
    return std::exchange(installed<TAnniversaryRunner>(), std::move(runner));
}

TCallListRunner setCallListRunner(TCallListRunner runner) {
    return std::exchange(installed<TCallListRunner>(), std::move(runner));
}

TSolarLunarChoice setSolarLunarChoice(TSolarLunarChoice choice) {
    return std::exchange(installed<TSolarLunarChoice>(), std::move(choice));
}

bool xAnniversariesReady() {
    return bool(installed<TAnniversaryRunner>());
}

bool xCallsReady() {
    return bool(installed<TCallListRunner>());
}

bool xShowAnniversaries(QWidget* parent, const TAnniversaryOwner& owner) {
    // A copy: the window may replace the runner while it is shown.
    const TAnniversaryRunner run = installed<TAnniversaryRunner>();
    if (!run) return false;
    run(parent, owner);
    return true;
}

bool xShowCalls(QWidget* parent, const QString& kind, const QString& number) {
    const TCallListRunner run = installed<TCallListRunner>();
    if (!run) return false;
    run(parent, kind, number);
    return true;
}

bool xChooseSolarLunar(QWidget* parent, QString& answer) {
    const TSolarLunarChoice choose = installed<TSolarLunarChoice>();
    return choose && choose(parent, answer);
}
