#pragma once
// The pages of an NSX compound index file (1024 bytes each) and their codec.
//
// Page 0 is the root header: signature 'i', flags, tag count, a 16-bit
// version counter that every change bumps, the first free page, the file
// length and the tag list (name and header page of up to 50 tags, in creation
// order). Each tag has a header page (key type, size, flags, key and FOR
// expressions, root page) and a B-tree in which every key appears once, in a
// branch page or in a leaf page; all leaves lie at the same depth and an
// in-order walk gives (key, record number) in ascending order.
//
// Branch page: node type, 4, key count, lower page, then per key the child
// page of the keys above it, the record number and the key, uncompressed.
// Leaf page: node type, record-number width R, key count, used bytes, then
// entries of R record-number bytes, the entry size and either nothing (the
// key equals the previous one) or the count of bytes shared with the previous
// key and the rest of the key, run-length coded with 0xFF as escape and its
// trailing fill left out. The previous key of a leaf's first entry is the key
// that precedes it in the whole tree (a branch key above), none for the
// leftmost leaf.

#include "platform/xbase/key.h"
#include "platform/xbase/page_memory.h"
#include "platform/xbase/status.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qb::xbase::nsx {

constexpr int kPageSize = 1024;
constexpr int kMaxTags = 50;
constexpr int kMaxKeySize = 250;
constexpr int kTagNameBytes = 12; // 11 characters and a NUL
constexpr std::uint8_t kSignature = 'i';
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr int kExprBytes = 256;
constexpr int kLeafHeader = 6;
constexpr int kBranchHeader = 8;
// No real tree comes near this many levels (even two keys per page would hold
// 2^64 keys); a walk that gets deeper is following a loop in a damaged file.
constexpr int kMaxTreeDepth = 64;

// Node type bits (byte 0 of a tree page).
constexpr std::uint8_t kNodeRoot = 1;
constexpr std::uint8_t kNodeLeaf = 2;

// Tag header flags the family's engines set; we create none and read all.
constexpr std::uint8_t kTagPartial = 0x01, kTagTemplate = 0x02, kTagChangeOnly = 0x04, kTagNoUpdate = 0x08,
                       kTagShadow = 0x10, kTagMultiKey = 0x20;

struct TagRef {
    QByteArray name; // as stored (upper case)
    std::uint32_t headerPage = 0;
};

struct RootHeader {
    std::uint16_t version = 0;
    std::uint32_t freePage = kNoPage;
    std::uint32_t fileLength = kPageSize;
    QList<TagRef> tags;
};

struct TagHeader {
    std::uint8_t flags = 0;
    std::uint32_t rootPage = 0;
    KeyType keyType = KeyType::Char;
    std::uint16_t keySize = 0;
    bool unique = false;
    bool descending = false;
    QByteArray keyExpr;
    QByteArray forExpr;
};

// Little-endian helpers.
inline std::uint16_t get16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// Keys are short: copies and fills of a few bytes done with word moves,
// which start faster than the string instructions a variable-length
// memcpy or memset turns into.
[[gnu::always_inline]] inline void copyShort(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 8) {
        if (n > 64) {
            std::memcpy(d, s, n);
            return;
        }
        const std::size_t last = n - 8;
        for (std::size_t i = 0; i < last; i += 8)
            std::memcpy(d + i, s + i, 8);
        std::memcpy(d + last, s + last, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n >= 2) { // (a loop here becomes a call of memcpy)
        std::memcpy(d, s, 2);
        std::memcpy(d + n - 2, s + n - 2, 2);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// memcmp's order of two keys' first `n` bytes (negative, zero, positive),
// a word at a time: keys are short, and a binary search in a page makes
// several comparisons, each costing more as a library call than its bytes.
[[gnu::always_inline]] inline int compareKeys(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    const auto order = [](std::uint64_t x, std::uint64_t y) {
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
            x = __builtin_bswap64(x);
            y = __builtin_bswap64(y);
        }
        return x < y ? -1 : 1;
    };
    std::uint64_t x, y;
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 < n; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return order(x, y);
        }
        // The last eight bytes (those before them are equal).
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y ? 0 : order(x, y);
    }
    if (n >= 4) {
        std::uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&a1, a + n - 4, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&b1, b + n - 4, 4);
        // The first four bytes, then the last four, as one word each side.
        x = (std::uint64_t(a1) << 32) | a0;
        y = (std::uint64_t(b1) << 32) | b0;
        if (x == y) return 0;
        if (a0 != b0) return order(a0, b0);
        return order(a1, b1);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Root header. decodeRoot checks the signature, the flags, the tag count and
// that every page reference lies inside `fileSize`.
Status decodeRoot(const std::uint8_t* page, std::uint64_t fileSize, RootHeader& out);
void encodeRoot(const RootHeader& root, std::uint8_t* page);

Status decodeTagHeader(const std::uint8_t* page, TagHeader& out);
void encodeTagHeader(const TagHeader& tag, std::uint8_t* page);

// Record-number width a leaf needs for `recno`.
inline int recnoWidth(std::uint32_t recno) {
    return recno <= 0xFFFFu ? 2 : (recno <= 0xFFFFFFu ? 3 : 4);
}

// How a leaf entry's body (size byte, shared count and data; without the
// record number) stores its key after the key before it.
struct Body {
    enum Form : std::uint8_t { Same, Raw, AsIs, Coded };
    std::uint16_t size = 0; // bytes
    std::uint8_t dup = 0;   // bytes shared with the key before
    Form form = Same;       // the same key; the rest raw; the rest without its
                            // trailing fill, as it is or run-length coded
    bool operator==(const Body&) const = default;
};
// The body of key `cur` after `prev` (nullptr: no previous key).
Body entryBody(const std::uint8_t* prev, const std::uint8_t* cur, int keySize, std::uint8_t trail);
inline int entryBodySize(const std::uint8_t* prev, const std::uint8_t* cur, int keySize, std::uint8_t trail) {
    return entryBody(prev, cur, keySize, trail).size;
}
// Writes the body and returns its size.
int encodeEntryBody(std::uint8_t* out, int recLen, const std::uint8_t* prev, const std::uint8_t* cur,
                    int keySize, std::uint8_t trail);

// One tree page in memory, keys decoded.
struct Page {
    std::uint32_t offset = 0;
    bool leaf = true;
    bool root = false;
    bool dirty = false;
    std::uint8_t recLen = 2;             // leaf
    // The lists a page holds while cached come from page memory.
    PageVector<std::uint32_t> recnos;   // per key
    PageVector<std::uint8_t> keys;      // count * keySize
    PageVector<std::uint32_t> children; // branch: count + 1, children[0] the lower page
    // Leaf bookkeeping: body size of each entry (relative to the previous key,
    // the first one to `pred`) and the key that precedes the leaf in the tree.
    // Computed when the leaf is first changed (reading needs none of it).
    std::vector<Body> bodies;
    int bodyTotal = 0;
    bool bodiesValid = false;
    bool hasPred = false;
    std::vector<std::uint8_t> pred;
    // A leaf read to be changed keeps its page bytes (zeros after the used
    // ones). An entry coming in or leaving is spliced into them, and writing
    // the leaf then copies them; any other change drops them, and the leaf
    // is coded from its keys as before. A splice marks them kept until the
    // change is marked dirty, which drops bytes no splice kept in step.
    std::vector<std::uint8_t> raw;
    bool rawValid = false;
    bool rawKept = false;
    // The parent page and child slot this page was last found to belong
    // under (its keys between the entries around that slot); a walk that
    // comes the same way again need not look at its keys.
    std::uint32_t linkParent = 0;
    int linkSlot = -1;
    // Read ahead by a walk: once the walk has passed it, it leaves the cache
    // and its memory serves the next pages decoded.
    bool readAhead = false;
    // Decoded for one cursor's seek and never cached: the page's bytes stay
    // kept as they were read, and its memory serves the next seek's leaf.
    bool loose = false;

    int count() const { return int(recnos.size()); }
    // Back to a fresh page, its lists emptied but keeping their memory for
    // the next page decoded into it.
    void reset() {
        auto r = std::move(recnos);
        auto k = std::move(keys);
        auto c = std::move(children);
        auto b = std::move(bodies);
        auto p = std::move(pred);
        auto w = std::move(raw);
        *this = Page();
        r.clear();
        k.clear();
        c.clear();
        b.clear();
        p.clear();
        w.clear();
        recnos = std::move(r);
        keys = std::move(k);
        children = std::move(c);
        bodies = std::move(b);
        pred = std::move(p);
        raw = std::move(w);
    }
    const std::uint8_t* key(int i, int keySize) const {
        return keys.data() + std::size_t(i) * std::size_t(keySize);
    }
    // Bytes the leaf takes: from its kept bytes, else from the bookkeeping
    // (which must then be valid).
    int leafBytes() const {
        return rawValid ? int(get16(raw.data() + 4)) : kLeafHeader + count() * recLen + bodyTotal;
    }
};

// Decodes page bytes. `pred` is the key before the leaf (nullptr for none).
// A page whose counts, sizes or codes do not add up is ErrorCode::Damaged.
// `keepRaw`: a leaf keeps its bytes for splicing (a page read to be changed).
Status decodePage(const std::uint8_t* bytes, std::uint32_t offset, int keySize, std::uint8_t trail,
                  const std::uint8_t* pred, std::uint64_t fileSize, Page& out, bool keepRaw = false);
// Brings a leaf's kept bytes in step after its entries [at, at + oldCount)
// became the entries [at, at + newCount) of its keys (newCount at most 1);
// the entry after them is coded again against its new neighbour. False, and
// the bytes dropped, when none are kept, the record number width changed or
// the result does not fit the page.
bool spliceLeaf(Page& leaf, int at, int oldCount, int newCount, int keySize, std::uint8_t trail);
// Encodes a page (a leaf must fit: leafBytes() <= kPageSize).
void encodePage(const Page& page, int keySize, std::uint8_t trail, std::uint8_t* out);

// Recomputes a leaf's body sizes from its keys and pred.
void recomputeBodies(Page& leaf, int keySize, std::uint8_t trail);
inline void ensureBodies(Page& leaf, int keySize, std::uint8_t trail) {
    if (!leaf.bodiesValid) recomputeBodies(leaf, keySize, trail);
}

// Most keys a branch page holds.
inline int branchCapacity(int keySize) {
    return (kPageSize - kBranchHeader) / (keySize + 8);
}

} // namespace qb::xbase::nsx
