#pragma once
// Holding a table file against the program's other users, with the locks the
// table engine takes, without opening the table itself (no header is read or
// written, no password needed).
//
// Deleting or replacing a table's files while another process works on them
// leaves that process on files nobody sees any more (Linux removes a name,
// not an open file); the administration work therefore holds a table first
// and leaves alone what it cannot hold.

#include "platform/xbase/status.h"

#include <QString>

namespace qb::admin {

class TableHold {
  public:
    TableHold() = default;
    ~TableHold() { release(); }
    TableHold(TableHold&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TableHold& operator=(TableHold&& other) noexcept;
    TableHold(const TableHold&) = delete;
    TableHold& operator=(const TableHold&) = delete;

    // The engine's exclusive open: refused at once while any other handle, of
    // this process or another, has the table open.
    bool holdExclusive(const QString& dbfPath);
    // A shared open with a read lock over the range of the engine's whole-file
    // lock: others may keep the table open and read it, and so may other
    // holds for reading, but nobody changes a record or appends until
    // release(). Opens the file for reading only, so that a table of a
    // read-only folder can be held. Waits for record locks others hold for
    // the environment's lock wait; refused while someone has the table open
    // exclusively.
    bool holdForReading(const QString& dbfPath);
    void release();
    bool held() const { return m_fd >= 0; }
    // Why the last hold was refused: "path: reason".
    const QString& error() const { return m_error; }
    // The last hold was refused because another handle has the table (open
    // exclusively, or locked for changes); otherwise it could not be opened
    // or locked at all, as error() says.
    bool inUse() const { return m_inUse; }

  private:
    bool open(const QString& dbfPath, bool exclusive);
    bool refuse(const xbase::Status& s, const QString& dbfPath);

    int m_fd = -1;
    QString m_error;
    bool m_inUse = false;
};

} // namespace qb::admin
