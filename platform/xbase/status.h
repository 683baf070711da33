#pragma once
// Errors inside the table engine are values. The table layer above turns a
// failed Status into the one exception type the program's default handler shows.

#include "platform/fs/fileio.h"

#include <QString>

#include <cerrno>
#include <memory>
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
    Status(ErrorCode code, QString message)
        : m_code(code), m_message(std::make_unique<QString>(std::move(message))) {}
    Status(const Status& o)
        : m_code(o.m_code), m_message(o.m_message ? std::make_unique<QString>(*o.m_message) : nullptr) {}
    Status(Status&&) noexcept = default;
    Status& operator=(const Status& o) {
        if (this != &o) {
            m_code = o.m_code;
            m_message = o.m_message ? std::make_unique<QString>(*o.m_message) : nullptr;
        }
        return *this;
    }
    Status& operator=(Status&&) noexcept = default;
    static Status ok() { return {}; }

    bool isOk() const { return m_code == ErrorCode::Ok; }
    explicit operator bool() const { return isOk(); }
    ErrorCode code() const { return m_code; }
    const QString& message() const {
        static const QString none;
        return m_message ? *m_message : none;
    }

private:
    // Most statuses are successes passed up through several calls: the
    // message lives apart so that making and dropping one costs nothing.
    ErrorCode m_code = ErrorCode::Ok;
    std::unique_ptr<QString> m_message;
};

inline Status ioError(const QString& path, const char* what) {
    const int err = errno;
    return {ErrorCode::Io,
            QStringLiteral("%1: %2 failed: %3").arg(path, QLatin1String(what), fileio::errorText(err))};
}

// A value or the Status that explains why there is none.
template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status status) : m_status(std::move(status)) {}

    bool isOk() const { return m_status.isOk(); }
    explicit operator bool() const { return isOk(); }
    const Status& status() const { return m_status; }
    // The value; a default-constructed one when the result failed.
    const T& value() const { return m_value; }
    T& value() { return m_value; }
    T valueOr(T fallback) const { return isOk() ? m_value : std::move(fallback); }

private:
    T m_value{};
    Status m_status;
};

} // namespace qb::xbase
