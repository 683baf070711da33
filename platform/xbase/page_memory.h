#pragma once
// The memory of decoded index pages: blocks of a few size classes carved
// from regions of 2 MB of their own.
//
// An index read at random over a large file decodes a page for nearly every
// look-up until its cache holds the tag, and each decoded page is a few KB
// of new memory. Memory a process touches for the first time costs a fault
// and, on a virtual machine, often the hypervisor's work for each 4 KB page
// as well: on some guests far more than reading the page from the file. So
// once the process holds several regions, new regions of a block size
// that holds one already are asked for in large pages (one fault for 2 MB;
// a size's first region stays in small pages, its few blocks do not pay
// for clearing a whole large page). A region with nothing left in it is
// kept for the pages decoded next, up to 64 MB of such regions (an index
// opened again, or the next one, takes memory already touched); beyond that
// it goes back to the system.
//
// Blocks larger than the largest class come from the ordinary heap. Safe to
// use from several threads.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qb::xbase {

namespace page_memory {

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// A block of its own for a large list (an index build's keys): from 2 MB on
// mapped on its own and asked for in large pages where whole ones fit, so
// that filling it costs a fault a 2 MB rather than one every 4 KB; smaller
// blocks come from the ordinary heap. Given back to the system when
// released.
void* allocateLarge(std::size_t bytes);
void releaseLarge(void* block, std::size_t bytes) noexcept;

// For tests: regions mapped now (empty ones kept included), and how many of
// them were asked for in large pages.
struct Stats {
    std::size_t regions = 0;
    std::size_t largeRegions = 0;
};
Stats stats();

} // namespace page_memory

// The blocks an allocator takes: decoded pages' (a list grown to a page's
// size is written over at once by the decoding that grew it, so its new
// elements are left as they come, not zeroed) or large lists'.
struct PageBlocks {
    static void* take(std::size_t bytes) { return page_memory::allocate(bytes); }
    static void give(void* block, std::size_t bytes) noexcept { page_memory::release(block, bytes); }
    static constexpr bool kLeaveNew = true;
};
struct LargeBlocks {
    static void* take(std::size_t bytes) { return page_memory::allocateLarge(bytes); }
    static void give(void* block, std::size_t bytes) noexcept { page_memory::releaseLarge(block, bytes); }
    static constexpr bool kLeaveNew = false;
};

template <class T, class Blocks> struct BlockAllocator {
    using value_type = T;
    template <class U> struct rebind {
        using other = BlockAllocator<U, Blocks>;
    };
    BlockAllocator() noexcept = default;
    template <class U> BlockAllocator(const BlockAllocator<U, Blocks>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        static_assert(alignof(T) <= 16, "page memory blocks are aligned to 16 bytes");
        return static_cast<T*>(Blocks::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Blocks::give(p, n * sizeof(T)); }
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        if constexpr (Blocks::kLeaveNew)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U();
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const BlockAllocator<U, Blocks>&) const noexcept { return true; }
};

template <class T> using PageAllocator = BlockAllocator<T, PageBlocks>;
template <class T> using PageVector = std::vector<T, PageAllocator<T>>;
template <class T> using LargeAllocator = BlockAllocator<T, LargeBlocks>;
template <class T> using LargeVector = std::vector<T, LargeAllocator<T>>;

} // namespace qb::xbase
