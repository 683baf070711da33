#pragma once
// The settings every table of the process shares (the program sets them once,
// on its main window). Tests shorten the lock wait.

#include <chrono>

namespace qb::xbase {

struct Environment {
    // How long a record, header or file lock is retried before the operation
    // fails with the record-lock text.
    std::chrono::milliseconds lockWait{60000};
    // Physical moves (top, bottom, skip) step over records marked deleted.
    // The engine's own default is off; the program turns it on.
    bool hideDeleted = false;
    // A seek that finds no equal key stays on the next key of the order
    // instead of going to the end of file. Off by default; the program turns
    // it on.
    bool softSeek = false;
};

// The process-wide environment. Change it before tables are opened; a table
// reads it at each operation that needs it.
Environment& environment();

} // namespace qb::xbase
