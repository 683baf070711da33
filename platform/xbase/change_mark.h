#pragma once
// The change mark of a table in shared use: a word beside the table that
// every writer of this engine sets, after each record it writes into the
// table's file and before it lets the record's lock go, to a value no other
// write gives it (a key drawn at random for each process, counted on and
// mixed: two writers never store the same value, as two increments of one
// counter could). Records a handle read ahead of where it stands serve later
// reads only while the word holds the value it held before they were read:
// then nothing was written into the table since, by this process or another.
//
// The word lies in the table's side file (IntentLog::pathFor: the file holds
// no business data, other engines of the family never look at it), 8 bytes
// at kMarkAt. A program that writes the table without this engine leaves it
// as it was (README says what that means for what a PC shows).
//
// On a local disk the word is looked at through a shared map of the side
// file's first page: the system keeps one cache of the file, so what another
// process stored is there the moment it stored it, and a look costs no
// system call. A writer stores it there too where the page's blocks are
// allocated (a store through a map into a hole of a full disk would end the
// process), else with a write. Where other computers share the file (a
// network share, FUSE) a map is not kept current with their writes: the word
// is read from the file past this computer's cache (where the file system
// refuses that, through the cache, as the index reads its counter there).

#include <QString>

#include <cstdint>

namespace qb::xbase {

class ChangeMark {
  public:
    ChangeMark() = default;
    ChangeMark(const ChangeMark&) = delete;
    ChangeMark& operator=(const ChangeMark&) = delete;
    ~ChangeMark() { close(); }

    // The mark of the table at `tablePath`, whose file is open as `tableFd`.
    // With `make` (a writer) the side file is made where it is missing, with
    // the table's group and permissions, so that whoever may write the table
    // may write its mark; a reader makes no file in a folder it reads.
    // False where there is no mark to be had: then records read ahead never
    // serve a later read.
    bool open(const QString& tablePath, int tableFd, bool make);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Whether changed() can store a value (the side file may be written).
    bool writable() const { return m_writable; }
    // Whether a look costs no system call (the word is mapped).
    bool mapped() const { return m_map != nullptr; }

    // The value now. A failed read gives a value no write stores: whatever
    // was read before it does not stand.
    std::uint64_t now() const;
    // A write of this handle went into the table: a new value. False when
    // it could not be stored.
    bool changed();

    // Reads of the value from the file (not through the map), for tests.
    std::uint64_t fileReads() const { return m_fileReads; }

    static constexpr std::int64_t kMarkAt = 1016;
    static constexpr std::int64_t kMarkEnd = kMarkAt + 8;

    // A value no write has stored nor will: unique for every call in the
    // process, and never 0 (what a new side file holds).
    static std::uint64_t newValue();

  private:
    int m_fd = -1;
    mutable int m_directFd = -1; // the side file past this computer's cache (network)
    const char* m_map = nullptr;
    bool m_mapWritable = false;
    bool m_writable = false;
    bool m_network = false;
    mutable std::uint64_t m_fileReads = 0;
};

} // namespace qb::xbase
