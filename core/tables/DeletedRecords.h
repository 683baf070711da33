#pragma once
// The records of a table's file that are marked deleted, known to the whole
// program while the file stays as it was: what a list needs to show its
// counter ("position / records", deleted records hidden) on a large table
// without reading the table at every open of a window or move of its cursor.
//
// The marks are learnt by one pass over the file, each block read once (a
// deletion flag is one byte, which no write leaves half written), and kept
// with the file's stamp (its size, times and identity, xbase::FileStamp).
// Every write to the file, by this program or another one, on this PC or
// another, changes the stamp, and the next question reads the file again. A
// file whose last write came just before the pass is not kept: a write in
// the same tick of the file system's clock as that one would leave the stamp
// as it was (settledSince).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace qb::xbase {
class Table;
struct FileStamp;
}

namespace qb::tables {

struct DeletedRecords {
    std::uint32_t records = 0;          // the records of the file when it was read
    std::vector<std::uint32_t> numbers; // those marked deleted, ascending
    // Their bytes, in the same order, while they take little memory: what a
    // place in an index order needs of them (their keys). Empty otherwise.
    std::vector<QByteArray> bytes;

    bool hasBytes() const { return bytes.size() == numbers.size(); }
    std::uint32_t live() const { return records - std::uint32_t(numbers.size()); }
    // How many of them come before record `recno`.
    std::uint32_t before(std::uint32_t recno) const;
};

// The deleted records of the file `table` has open; read when not known or
// when the file changed since. Null for a table open alone (its handle keeps
// appended records back from the file), which the caller counts itself.
std::shared_ptr<const DeletedRecords> deletedRecords(xbase::Table& table);

// Whether a file last written at `mtimeNs` (the system clock) is settled: old
// enough that a later write cannot leave the file's stamp as it was on any
// file system a data folder lies on, and that what a write of a record goes
// on to write after it (the record's index entries) is written too.
bool settledStamp(std::int64_t mtimeNs);

// The system clock, which the file systems' times follow, in nanoseconds.
std::int64_t fileClockNs();
// Whether the stamp of the file at `path`, taken at `takenNs` (fileClockNs)
// or later, stays as it is only while the file's bytes do: its last write
// lies far enough before `takenNs` that a write after it cannot leave the
// stamp as it was. How far depends on how finely the file system keeps
// times: a tenth of a second where this PC's disk keeps parts of a second,
// as settledStamp where times come whole (FAT keeps two seconds) or from
// another computer's clock (a share).
bool settledSince(const xbase::FileStamp& stamp, std::int64_t takenNs, const QString& path);

} // namespace qb::tables
