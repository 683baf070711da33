#pragma once
// The one place where the report code shows a message to the user.

#include <QString>
#include <functional>

namespace qb::report {

void showMessage(const QString& text);

// Until the window kit's message box is wired in, the message goes to this
// sink (tests record it); the default writes it to the log.
void setMessageSink(std::function<void(const QString&)> sink);

} // namespace qb::report
