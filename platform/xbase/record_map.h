#pragma once
// A guard for passes that read a mapping of a table file in code that cannot
// be left by a jump.
//
// A file cut short by something outside the engine must give errors, not
// bytes: pages past the new end fault (caught here: the page reads as zeros
// and the guard notes it), and the bytes past the end inside the last page
// read as zeros anyway.
#include <csignal>
#include <cstddef>
#include <cstdint>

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

} // namespace qb::xbase
