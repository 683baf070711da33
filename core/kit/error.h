#pragma once
// The one exception type of the program. The table layer raises it for an
// engine failure (a record lock refused, a missing table, a field the file
// lacks); the window kit's default handler shows its text and abandons the
// event that raised it. Expected failures are not exceptions: they are
// results, reported where they happen.

#include "platform/fs/wholefile.h"

#include <QString>

#include <stdexcept>

namespace qb {

class Error : public std::runtime_error {
  public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

  private:
    QString m_text;
};

namespace kit {
// A change of a record that another user deleted meanwhile: nothing was written.
class RecordDeleted : public Error {
  public:
    using Error::Error;
};
// A save of a record that another user changed since this window began its
// change (core/tables/DataSet.h, beginChange): nothing was written.
class RecordChanged : public Error {
  public:
    using Error::Error;
};
} // namespace kit

// A file that could not be written (platform/fs/wholefile.h) raised as an
// error that names it and why.
inline void raiseIfNotWritten(const fileio::Written& written) {
    if (!written) throw Error(written.message());
}

// What the user reads when the engine refuses a lock: what happened and what
// to do, the engine's own words after them in brackets ("Record Lock
// Failure. May be locked by another user or task.").
inline QString lockFailureText(const QString& engineText) {
    return QStringLiteral("다른 사용자나 다른 작업이 이 자료를 사용중이므로 지금은 고칠 수 없습니다.\r"
                          "잠시 후 다시 작업하십시요.\r\r[") +
           engineText + QLatin1Char(']');
}
// The same for a record that another user holds locked.
inline QString recordLockFailureText() {
    return lockFailureText(QStringLiteral("Record Lock Failure. May be locked by another user or task."));
}

} // namespace qb
