#pragma once
// The memory of decoded index pages: blocks of a few size classes carved
// from regions of 2 MB of their own.
//
// An index read at random over a large file decodes a page for nearly every
// look-up until its cache holds the tag, and each decoded page is a few KB
// of new memory. Memory a process touches for the first time costs a fault
// and, on a virtual machine, often the hypervisor's work for each 4 KB page
// as well: on some guests far more than reading the page from the file. So
// once the process holds several regions, new regions are asked for in
// large pages (one fault for 2 MB). A region with nothing left in it is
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

template <class T> struct PageAllocator {
    using value_type = T;
    PageAllocator() noexcept = default;
    template <class U> PageAllocator(const PageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        static_assert(alignof(T) <= 16, "page memory blocks are aligned to 16 bytes");
        return static_cast<T*>(page_memory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { page_memory::release(p, n * sizeof(T)); }
    // A list grown to a page's size is written over at once by the decoding
    // that grew it: its new elements are left as they come, not zeroed.
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const PageAllocator<U>&) const noexcept { return true; }
};

template <class T> using PageVector = std::vector<T, PageAllocator<T>>;

template <class T> struct LargeAllocator {
    using value_type = T;
    LargeAllocator() noexcept = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        static_assert(alignof(T) <= 16, "large blocks are aligned to 16 bytes");
        return static_cast<T*>(page_memory::allocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { page_memory::releaseLarge(p, n * sizeof(T)); }
    template <class U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

template <class T> using LargeVector = std::vector<T, LargeAllocator<T>>;

} // namespace qb::xbase
