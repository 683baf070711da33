#pragma once
// The settings every table of the process shares (the program sets them once,
// on its main window). Tests shorten the lock wait.

#include <chrono>
#include <cstddef>
#include <optional>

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
    // Whether table files are handled as files that other computers change
    // (qb::paths::isSharedAcrossComputers): a shared index then reads its
    // change counter from the file at each operation instead of through a
    // memory map. Unset: each index file is judged by its file system when it
    // opens. Tests set it to cover both ways.
    std::optional<bool> networkFiles;
    // Memory a tag build fills with keys before it sorts them into a run set
    // aside in a temporary file (the runs are merged as the tags are
    // written). Tests make it small.
    std::size_t buildMemory = std::size_t(48) << 20;
};

// The process-wide environment. Change it before tables are opened; a table
// reads it at each operation that needs it.
Environment& environment();

} // namespace qb::xbase
