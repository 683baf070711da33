/*
 * Hands report messages to the installed sink, or writes them to the log as warnings while it is
 * empty; installing an empty one brings the log back.
 */
#include "core/report/prtui.h"

#include <QDebug>

namespace qb::report {

namespace {
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}
} // namespace

void showMessage(const QString& text) {
    if (sink())
        sink()(text);
    else
        qWarning().noquote() << text;
}

void setMessageSink(std::function<void(const QString&)> s) {
    sink() = std::move(s);
}

} // namespace qb::report
