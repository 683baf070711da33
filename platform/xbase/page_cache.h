#pragma once
// The index's page cache: pages by file offset in one open-addressed table
// (linear probing, deletion by shifting back), so a look-up reads one slot
// that holds the page itself. Which pages leave first is decided by a clock:
// a look-up only marks its page used, and the hand sweeping the table for a
// page to let go passes over (and unmarks) the used ones.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace qb::xbase {

template <class PageT>
class PageCache {
  public:
    struct Entry {
        std::uint32_t offset = kEmpty;
        int tag = 0;
        bool used = false;
        std::shared_ptr<PageT> page;
    };

    std::size_t size() const { return m_size; }
    bool contains(std::uint32_t offset) const { return find(offset) != nullptr; }

    // The page at `offset`, nullptr when not cached. The pointer holds until
    // the next insert or erase.
    Entry* find(std::uint32_t offset) {
        if (m_size == 0) return nullptr;
        for (std::size_t i = home(offset);; i = (i + 1) & m_mask) {
            Entry& e = m_slots[i];
            if (e.offset == offset) return &e;
            if (e.offset == kEmpty) return nullptr;
        }
    }
    const Entry* find(std::uint32_t offset) const { return const_cast<PageCache*>(this)->find(offset); }

    // Caches `page` at `offset`, marked used; returns the page it replaced
    // (none when the offset was not cached).
    std::shared_ptr<PageT> put(std::uint32_t offset, int tag, std::shared_ptr<PageT> page) {
        if ((m_size + 1) * 2 > m_slots.size()) grow();
        Entry& e = slotFor(offset);
        e.tag = tag;
        e.used = true;
        std::swap(e.page, page);
        return page;
    }

    void erase(Entry* e) { eraseAt(std::size_t(e - m_slots.data())); }
    void erase(std::uint32_t offset) {
        if (Entry* e = find(offset)) erase(e);
    }

    void clear() {
        m_slots.clear();
        m_mask = 0;
        m_shift = 63;
        m_size = 0;
        m_hand = 0;
    }

    // The clock: offers `take` the pages in turn from the hand on, passing
    // over (and unmarking) used ones, until `enough()` or every page was
    // offered twice. `take(entry)` returns whether the page leaves.
    template <class Take, class Enough>
    void sweep(Take take, Enough enough) {
        const std::size_t n = m_slots.size();
        if (n == 0) return;
        for (std::size_t step = 0; step < 2 * n && m_size > 0 && !enough(); ++step) {
            const std::size_t i = m_hand;
            Entry& e = m_slots[i];
            if (e.offset == kEmpty) {
                m_hand = (i + 1) & m_mask;
                continue;
            }
            if (e.used) {
                e.used = false;
                m_hand = (i + 1) & m_mask;
                continue;
            }
            if (!take(e)) {
                m_hand = (i + 1) & m_mask;
                continue;
            }
            // Shifting back may move a later page into this slot: look at it
            // again (the hand stays), at the cost of a page of the chain
            // moved behind the hand skipping this round.
            eraseAt(i);
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    std::size_t home(std::uint32_t offset) const {
        // Fibonacci hashing: the top bits of the offset times 2^64/phi.
        return std::size_t((std::uint64_t(offset) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void grow() {
        std::vector<Entry> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, Entry());
        m_mask = m_slots.size() - 1;
        m_shift = 64 - std::countr_zero(m_slots.size());
        m_size = 0;
        m_hand = 0;
        for (Entry& e : old)
            if (e.offset != kEmpty) slotFor(e.offset) = std::move(e);
    }

    // The slot of `offset`: its own, or the empty one that now holds it.
    Entry& slotFor(std::uint32_t offset) {
        std::size_t i = home(offset);
        while (m_slots[i].offset != kEmpty && m_slots[i].offset != offset)
            i = (i + 1) & m_mask;
        Entry& e = m_slots[i];
        if (e.offset == kEmpty) {
            e.offset = offset;
            ++m_size;
        }
        return e;
    }

    // Backward-shift deletion: later entries of the probe chain move up so
    // that no look-up stops at the hole.
    void eraseAt(std::size_t i) {
        m_slots[i] = Entry();
        --m_size;
        for (std::size_t j = (i + 1) & m_mask; m_slots[j].offset != kEmpty; j = (j + 1) & m_mask) {
            const std::size_t h = home(m_slots[j].offset);
            // Entry j may move to i when its home does not lie in (i, j].
            const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
            if (between) continue;
            m_slots[i] = std::move(m_slots[j]);
            m_slots[j] = Entry();
            i = j;
        }
    }

    std::vector<Entry> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 63;
    std::size_t m_size = 0;
    std::size_t m_hand = 0;
};

} // namespace qb::xbase
