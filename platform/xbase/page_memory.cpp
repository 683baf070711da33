#include "platform/xbase/page_memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>
#include <sys/mman.h>

namespace qb::xbase::page_memory {
namespace {

constexpr std::size_t kRegionBytes = std::size_t(2) << 20;
// The region's bookkeeping sits in front of its blocks.
constexpr std::size_t kHeaderBytes = 64;
// Regions a process holds before new ones are asked for in large pages: a
// program that decodes a few pages does not hold whole large pages for them.
constexpr std::size_t kLargeAfter = 4;
// Empty regions kept for the pages decoded next (64 MB): an index opened
// again after another one closed takes memory already touched, as it took
// it from the heap before, without the process holding more than that.
constexpr std::size_t kSpareRegions = 32;

// Block sizes, each about half as large again as the one before (at most a
// third of a block unused).
constexpr std::array<std::uint32_t, 24> kClasses = {16,   32,   48,    64,    96,    128,   192,   256,
                                                    384,  512,  768,   1024,  1536,  2048,  3072,  4096,
                                                    6144, 8192, 12288, 16384, 24576, 32768, 49152, 65536};

struct FreeBlock {
    FreeBlock* next;
};

struct Region {
    std::uint32_t cls = 0;
    std::uint32_t live = 0;    // blocks handed out
    std::size_t bump = 0;      // first byte never handed out
    FreeBlock* free = nullptr; // blocks handed back
    Region* prev = nullptr;    // in its class's list of regions with room
    Region* next = nullptr;
    bool listed = false;
    bool large = false; // asked for in large pages
};
static_assert(sizeof(Region) <= kHeaderBytes);

struct Arena {
    std::mutex lock;
    std::array<Region*, kClasses.size()> open{}; // regions with room, by class
    std::vector<Region*> spares;                 // empty regions kept for the next needs
    std::array<std::size_t, kClasses.size()> held{}; // regions in use, by class
    std::size_t regions = 0, largeRegions = 0;
};

Arena& arena() {
    // Never destroyed: blocks may be handed back while the process ends.
    static Arena* a = new Arena();
    return *a;
}

int classOf(std::size_t bytes) {
    const auto it = std::lower_bound(kClasses.begin(), kClasses.end(), bytes);
    return it == kClasses.end() ? -1 : int(it - kClasses.begin());
}

bool fits(const Region& r) {
    return r.free || r.bump + kClasses[r.cls] <= kRegionBytes;
}

void link(Arena& a, Region* r) {
    r->prev = nullptr;
    r->next = a.open[r->cls];
    if (r->next) r->next->prev = r;
    a.open[r->cls] = r;
    r->listed = true;
}

void unlink(Arena& a, Region* r) {
    if (r->prev)
        r->prev->next = r->next;
    else
        a.open[r->cls] = r->next;
    if (r->next) r->next->prev = r->prev;
    r->prev = r->next = nullptr;
    r->listed = false;
}

// A new region; in large pages when `busy` and the process holds several
// already. A large page is cleared whole at its first touch (on a guest
// under load some milliseconds): worth it for a class that fills regions,
// not for one whose few pages (the edges of a tag, read once) would leave
// most of it unused; so a class's first region is in small pages.
Region* mapRegion(Arena& a, bool busy) {
    // Twice the size, then the ends cut off: a region starts on a 2 MB
    // boundary, so that a block finds its region by its address and the
    // region can lie in one large page.
    void* m = ::mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t start = (at + kRegionBytes - 1) & ~(std::uintptr_t(kRegionBytes) - 1);
    if (start > at) ::munmap(m, start - at);
    if (at + 2 * kRegionBytes > start + kRegionBytes)
        ::munmap(reinterpret_cast<void*>(start + kRegionBytes), at + 2 * kRegionBytes - start - kRegionBytes);
    void* region = reinterpret_cast<void*>(start);
    const bool large = busy && a.regions >= kLargeAfter && ::madvise(region, kRegionBytes, MADV_HUGEPAGE) == 0;
    ++a.regions;
    a.largeRegions += large ? 1 : 0;
    Region* r = new (region) Region();
    r->large = large;
    return r;
}

void unmapRegion(Arena& a, Region* r) {
    --a.regions;
    a.largeRegions -= r->large ? 1 : 0;
    r->~Region();
    ::munmap(r, kRegionBytes);
}

} // namespace

void* allocate(std::size_t bytes) {
    const int c = classOf(std::max<std::size_t>(bytes, 1));
    if (c < 0) return ::operator new(bytes);
    Arena& a = arena();
    std::lock_guard<std::mutex> guard(a.lock);
    Region* r = a.open[std::size_t(c)];
    if (!r) {
        if (!a.spares.empty()) {
            r = a.spares.back();
            a.spares.pop_back();
        } else {
            r = mapRegion(a, a.held[std::size_t(c)] > 0);
        }
        if (!r) throw std::bad_alloc();
        const bool large = r->large;
        *r = Region();
        r->large = large;
        r->cls = std::uint32_t(c);
        r->bump = kHeaderBytes;
        ++a.held[std::size_t(c)];
        link(a, r);
    }
    void* block;
    if (r->free) {
        block = r->free;
        r->free = r->free->next;
    } else {
        block = reinterpret_cast<char*>(r) + r->bump;
        r->bump += kClasses[std::size_t(c)];
    }
    ++r->live;
    if (!fits(*r)) unlink(a, r);
    return block;
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (classOf(std::max<std::size_t>(bytes, 1)) < 0) {
        ::operator delete(block);
        return;
    }
    Arena& a = arena();
    std::lock_guard<std::mutex> guard(a.lock);
    auto* r = reinterpret_cast<Region*>(reinterpret_cast<std::uintptr_t>(block) &
                                        ~(std::uintptr_t(kRegionBytes) - 1));
    auto* f = static_cast<FreeBlock*>(block);
    f->next = r->free;
    r->free = f;
    --r->live;
    if (r->live == 0) {
        --a.held[r->cls];
        if (r->listed) unlink(a, r);
        if (a.spares.size() < kSpareRegions)
            a.spares.push_back(r);
        else
            unmapRegion(a, r);
        return;
    }
    if (!r->listed) link(a, r);
}

Stats stats() {
    Arena& a = arena();
    std::lock_guard<std::mutex> guard(a.lock);
    return {a.regions, a.largeRegions};
}

void* allocateLarge(std::size_t bytes) {
    if (bytes < kRegionBytes) return ::operator new(bytes);
    // Mapped with room to start on a 2 MB boundary; the whole 2 MB stretches
    // in large pages, the rest in small ones (no large page half used).
    const std::size_t small = std::size_t(4) << 10;
    const std::size_t length = (bytes + small - 1) & ~(small - 1);
    void* m = ::mmap(nullptr, length + kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t start = (at + kRegionBytes - 1) & ~(std::uintptr_t(kRegionBytes) - 1);
    if (start > at) ::munmap(m, start - at);
    if (at + length + kRegionBytes > start + length)
        ::munmap(reinterpret_cast<void*>(start + length), at + length + kRegionBytes - start - length);
    ::madvise(reinterpret_cast<void*>(start), length & ~(kRegionBytes - 1), MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void releaseLarge(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kRegionBytes) {
        ::operator delete(block);
        return;
    }
    const std::size_t small = std::size_t(4) << 10;
    ::munmap(block, (bytes + small - 1) & ~(small - 1));
}

} // namespace qb::xbase::page_memory
