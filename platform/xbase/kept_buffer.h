#pragma once
// A buffer for one pass's reads that the next pass on the same thread takes
// over. Memory fresh from the system costs a fault on each 4 KB page at its
// first touch, and on a paravirtualized guest that is dearer than reading
// the bytes into it; a pass that allocates its buffer and frees it again
// gets fresh memory each time once the allocator has handed the freed block
// back. One buffer is kept per thread, up to kKeptBytes; a pass that runs
// inside another (its buffer taken) gets one of its own.

#include <cstddef>
#include <memory>

namespace qb::xbase {

class KeptBuffer {
  public:
    static constexpr std::size_t kKeptBytes = std::size_t(1) << 20;

    explicit KeptBuffer(std::size_t bytes) {
        Slot& s = slot();
        if (s.bytes && s.size >= bytes) {
            m_bytes = std::move(s.bytes);
            m_size = s.size;
            s.size = 0;
        } else {
            m_bytes = std::make_unique_for_overwrite<char[]>(bytes > 0 ? bytes : 1);
            m_size = bytes;
        }
    }
    ~KeptBuffer() {
        Slot& s = slot();
        if (m_size > kKeptBytes || m_size <= s.size) return;
        s.bytes = std::move(m_bytes);
        s.size = m_size;
    }
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;

    char* get() const { return m_bytes.get(); }

  private:
    struct Slot {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    static Slot& slot() {
        thread_local Slot kept;
        return kept;
    }
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
};

} // namespace qb::xbase
