#pragma once
// The one exception type of the program. The table layer raises it for an
// engine failure (a record lock refused, a missing table, a field the file
// lacks); the window kit's default handler shows its text and abandons the
// event that raised it. Expected failures are not exceptions: they are
// results, reported where they happen.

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
} // namespace kit

// The engine's text for a record that another user holds locked.
inline QString recordLockFailureText() {
    return QStringLiteral("Record Lock Failure. May be locked by another user or task.");
}

} // namespace qb
