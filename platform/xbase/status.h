#pragma once
// Errors inside the table engine are values. The table layer above turns a
// failed Status into the one exception type the program's default handler shows.

#include <QString>

#include <utility>

namespace qb::xbase {

enum class ErrorCode {
    Ok = 0,
    NotFound,      // a missing file
    Open,          // cannot open / share violation
    Damaged,       // a file that does not have the layout it claims
    NoField,       // a field name the table lacks
    BadValue,      // a value that cannot be stored
    LockFailed,    // record, header or file lock not granted in time
    ReadOnly,      // an operation that needs exclusive use or write access
    Syntax,        // a key or query expression that does not parse
    Io,            // the operating system refused a read or write
    Password,      // an encrypted table without a password
    InvalidState,  // an operation not allowed in the present state
};

class Status {
public:
    Status() = default;
    Status(ErrorCode code, QString message) : m_code(code), m_message(std::move(message)) {}
    static Status ok() { return {}; }

    bool isOk() const { return m_code == ErrorCode::Ok; }
    explicit operator bool() const { return isOk(); }
    ErrorCode code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    ErrorCode m_code = ErrorCode::Ok;
    QString m_message;
};

} // namespace qb::xbase
