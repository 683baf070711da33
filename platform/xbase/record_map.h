#pragma once
// Records read through a read-only shared mapping of a table file.
//
// A read through the mapping costs a copy, where a read of the file costs a
// system call and a copy; on a local disk the mapping shows what other
// processes wrote at once (one page cache), so a record read from it is as
// current as one read from the file. A table read record by record in file
// order (a scan) turns the mapping on after a few dozen reads: each page of
// the mapping then serves the several records it holds; so does one whose
// reads come back to pages it read before, once they make up half its reads.
// Short uses (open, read a few records, close) and reads scattered over a
// large file never pay for making it and for first reading its pages
// through it (unless there are more of them than the file has pages).
//
// A file cut short by something outside the engine must give errors, not
// bytes: pages past the new end fault (caught here and answered as "not
// read"), and the bytes past the end inside the last page read as zeros (a
// record showing them is left to the file read too, which reports the
// short file as it always did).
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qb::xbase {

// While it lives, a read on this thread of a mapped stretch of a file that
// faults because something outside the engine cut the file short under the
// mapping reads zeros instead of ending the process, and the guard notes
// it: what was read from the mapping since cannot be trusted. For passes
// whose reads lie in code that cannot be left by a jump (a filter, a key).
class MappingGuard {
  public:
    MappingGuard(const char* begin, std::size_t length);
    ~MappingGuard();
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;

    bool faulted() const { return m_faulted != 0; }

    // For the fault handler: whether the address lies in the stretch, and
    // a page of zeros put in place of the one holding it.
    bool covers(std::uintptr_t address) const { return address >= m_begin && address < m_end; }
    bool zeroPageAt(std::uintptr_t address);
    MappingGuard* outer() const { return m_outer; }

  private:
    std::uintptr_t m_begin, m_end, m_page;
    volatile std::sig_atomic_t m_faulted = 0;
    MappingGuard* m_outer;
};

// How a pass in record order reads the blocks it reads ahead: out of the
// file into a buffer, or copied out of a mapping of the file. Which costs
// less differs widely between machines (where the first touch of each page
// of a mapping costs a fault far dearer than a read of the same bytes, the
// file; where faults are cheap, the mapping, which spares the system call),
// so the first passes of the process time a few blocks each way, taking
// turns, and the cheaper way is kept from then on.
class BlockWay {
  public:
    enum Way { Unknown, File, Mapping };
    static Way chosen();
    // While none is chosen: the way the next block is to be read and timed.
    static Way toTime();
    // A block of `bytes` read that way took `ns`.
    static void timed(Way way, std::int64_t ns, std::int64_t bytes);
    // Blocks timed each way before the choice.
    static constexpr int kTimedBlocks = 3;
    // For tests: the way chosen (Unknown: time them again).
    static void choose(Way way);
};

class RecordMap {
  public:
    RecordMap() = default;
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;
    ~RecordMap() { drop(); }

    // Copies `n` bytes at `offset` of the file `fd` into `out`. False when
    // the caller must read the file instead: the mapping is not on (yet),
    // the bytes lie past what it covers, they show a cut-short file, or the
    // file lies where a mapping does not show other computers' writes.
    // `whole`: other processes may be writing the bytes (a shared table);
    // what is copied is what one write or another left, never half of one.
    bool read(int fd, std::uint64_t offset, char* out, std::size_t n, bool whole);
    // The same for a block a pass reads ahead: the mapping is made now where
    // there is none yet. False where the caller must read the file: no
    // mapping for it, or the bytes lie past what the mapping covers.
    bool readBlock(int fd, std::uint64_t offset, char* out, std::size_t n, bool whole);
    // Records of `n` bytes at `offsets`, one after the other into `out`,
    // out of the mapping (made as for as many reads as there are records):
    // with `whole`, every write under way is waited out once for all of
    // them. False where the caller must read the file: no mapping (yet), a
    // record past what it covers, or one showing a cut-short file.
    bool readScattered(int fd, std::span<const std::uint64_t> offsets, char* out, std::size_t n, bool whole);
    // Whether this file is one a mapping is not made of, or is mapped now.
    bool refused() const { return m_refused; }
    bool isMapped() const { return m_base != nullptr; }
    // Forgets the mapping (the file was closed, replaced or cut short).
    void drop();

    // File reads of records before the mapping is made, at the least; reads
    // in file order in a row (each at most a page past the one before), or
    // reads of pages read before, that make it.
    static constexpr int kReadsBeforeMap = 64;
    static constexpr std::size_t kWalkReadsBeforeMap = 512;

  private:
    bool makeMap(int fd);
    bool copyOut(int fd, std::span<const std::uint64_t> offsets, char* out, std::size_t n, bool whole);
    int readsBeforeMapOf(int fd); // (and makes the bits of the pages read)
    // Counts a file read of `n` bytes at `offset` (the mapping not made
    // yet): whether the reads so far make it worth making.
    bool readAndWorth(int fd, std::uint64_t offset, std::size_t n);

    const char* m_base = nullptr;
    std::size_t m_length = 0;
    int m_fd = -1;
    int m_reads = 0;       // file reads so far (until the mapping is made)
    int m_readsBeforeMap = 0; // for this file, once known
    int m_inOrder = 0;     // file reads in a row, each in file order after the one before
    std::uint64_t m_lastEnd = 0; // where the last file read ended
    int m_again = 0;       // file reads of pages read before
    std::vector<std::uint64_t> m_seen; // the pages read, a bit each (until the mapping is made)
    int m_pastEnd = 0;     // reads past the mapping since it was made
    std::size_t m_walkReads = 0; // records the walks read while there was no mapping
    bool m_refused = false; // no mapping for this file
};

} // namespace qb::xbase
