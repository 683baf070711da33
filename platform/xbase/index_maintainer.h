#pragma once
// The one hook through which index maintenance sees every change of a table.
//
// A Table calls its maintainer from inside its write path, after the record's
// bytes were written and while the table still holds the lock that covers the
// write (the record lock in shared mode, the exclusive open otherwise). In
// exclusive use, appended records may still wait in the table's write buffer,
// which every read through the Table sees.
// Bytes are always the plain record (decrypted for an encrypted table), byte 0
// being the deletion flag as ' ' or '*'. A failed Status from a hook is handed
// back to the caller of the operation that wrote; the DBF change itself stays.

#include "platform/xbase/status.h"

#include <QByteArrayView>

#include <cstdint>

namespace qb::xbase {

class Table;

class IndexMaintainer {
public:
    enum class Change {
        Append,  // a new record: `before` is empty
        Replace, // field bytes changed (the deletion flag may have changed too)
        Delete,  // only the deletion flag changed, from live to deleted
        Recall,  // only the deletion flag changed, from deleted to live
    };

    virtual ~IndexMaintainer() = default;

    // A record is about to be written: called before its bytes reach the file
    // (an Append also before the blank record claims its place in shared
    // use, with `after` blank), with the same arguments recordWritten will
    // get. A failed Status stops the write: nothing is written.
    virtual Status recordWriting(Table& /*table*/, Change /*change*/, std::uint32_t /*recno*/,
                                 QByteArrayView /*before*/, QByteArrayView /*after*/) {
        return Status::ok();
    }

    // One record was written. Called once per write, not per field: a record
    // with several changed fields reports one Replace. Records written
    // unchanged are not reported.
    virtual Status recordWritten(Table& table, Change change, std::uint32_t recno, QByteArrayView before,
                                 QByteArrayView after) = 0;

    // The table is about to be packed or zapped: called before the first
    // byte changes. A failed Status stops the operation.
    virtual Status tableChanging(Table& /*table*/) { return Status::ok(); }

    // The table was packed (records removed and renumbered) or zapped (no
    // records left). Both run under exclusive use; keys must be rebuilt.
    virtual Status tablePacked(Table& table) = 0;
    virtual Status tableZapped(Table& table) = 0;

    // The table just made its files durable (commit level Full: after each
    // write, at commit and at close; any level: the commit that ends speed
    // mode). The maintainer writes what its index still holds in memory and
    // makes the index file durable too, before the operation returns.
    virtual Status commit(Table& /*table*/) { return Status::ok(); }

    // The table is about to close (pending writes are done). The maintainer
    // closes its index files here; it stays attached until detached.
    virtual void tableClosing(Table& /*table*/) {}

    // Not a change: the table is about to read its current record `recno`
    // from the file and asks which records a walk in an index order will
    // read after it, to read them in the same go (see Table's load). Up to
    // `most` record numbers into `out`; how many (0: none known, the record
    // is read alone).
    virtual int recordsAhead(Table& /*table*/, std::uint32_t /*recno*/, std::uint32_t* /*out*/, int /*most*/) {
        return 0;
    }
};

} // namespace qb::xbase
