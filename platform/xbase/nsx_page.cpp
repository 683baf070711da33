#include "platform/xbase/nsx_page.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace qb::xbase::nsx {
namespace {

Status damaged(const QString& what) {
    return {ErrorCode::Damaged, what};
}

[[gnu::always_inline]] inline void fillShort(std::uint8_t* d, std::uint8_t c, std::size_t n) {
    if (n >= 8) {
        if (n > 64) {
            std::memset(d, c, n);
            return;
        }
        const std::uint64_t w = 0x0101010101010101ull * c;
        const std::size_t last = n - 8;
        for (std::size_t i = 0; i < last; i += 8)
            std::memcpy(d + i, &w, 8);
        std::memcpy(d + last, &w, 8);
    } else if (n >= 2) { // (a loop here becomes a call of memset)
        const std::uint32_t w = 0x01010101u * c;
        if (n >= 4) {
            std::memcpy(d, &w, 4);
            std::memcpy(d + n - 4, &w, 4);
        } else {
            std::memcpy(d, &w, 2);
            std::memcpy(d + n - 2, &w, 2);
        }
    } else if (n == 1) {
        d[0] = c;
    }
}

// Whether s[0, n) holds a 0xFF byte, a word at a time (never reading
// outside the range).
inline bool holdsFF(const std::uint8_t* s, int n) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const auto ff = [](std::uint64_t x) { return (~(((~x & low7) + low7) | ~x | low7)) != 0; };
    if (n >= 8) {
        std::uint64_t x;
        for (int i = 0; i + 8 < n; i += 8) {
            std::memcpy(&x, s + i, 8);
            if (ff(x)) return true;
        }
        std::memcpy(&x, s + n - 8, 8);
        return ff(x);
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        return ff((std::uint64_t(a) << 32) | b);
    }
    for (int i = 0; i < n; ++i)
        if (s[i] == 0xFF) return true;
    return false;
}

// Run-length code of the key's rest: runs of four or more equal bytes become
// FF n c, a 0xFF byte is always escaped (FF 01 for one, FF n FF for more).
// End of the run of equal bytes starting at `i` (at most 255 long).
int runEnd(const std::uint8_t* s, int i, int n) {
    int j = i + 1;
    while (j < n && s[j] == s[i] && j - i < 255)
        ++j;
    return j;
}

int rleLength(const std::uint8_t* s, int n) {
    int len = 0;
    for (int i = 0; i < n;) {
        const std::uint8_t c = s[i];
        const int j = runEnd(s, i, n);
        const int run = j - i;
        if (c == 0xFF)
            len += run == 1 ? 2 : 3;
        else
            len += run >= 4 ? 3 : run;
        i = j;
    }
    return len;
}

int rleEncode(const std::uint8_t* s, int n, std::uint8_t* out) {
    int o = 0;
    for (int i = 0; i < n;) {
        const std::uint8_t c = s[i];
        const int j = runEnd(s, i, n);
        const int run = j - i;
        if (c == 0xFF && run == 1) {
            out[o++] = 0xFF;
            out[o++] = 0x01;
        } else if (c == 0xFF || run >= 4) {
            out[o++] = 0xFF;
            out[o++] = std::uint8_t(run);
            out[o++] = c;
        } else {
            for (int k = 0; k < run; ++k)
                out[o++] = c;
        }
        i = j;
    }
    return o;
}

struct Split {
    int end;   // end of the key without its trailing fill
    int rle;   // coded length of cur[dup..end)
    bool raw;  // stored uncoded: cur[dup..keySize)
    bool asIs; // the code of cur[dup..end) is those bytes themselves
};

// Bytes shared with the previous key, eight at a time.
int sharedPrefix(const std::uint8_t* a, const std::uint8_t* b, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const std::uint64_t d = x ^ y;
            // The lowest differing byte in memory order.
            const int bit =
                __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __builtin_ctzll(d) : __builtin_clzll(d);
            return i + bit / 8;
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// End of the key without its trailing fill, not below `from`.
int trimmedEnd(const std::uint8_t* k, int from, int n, std::uint8_t trail) {
    std::uint64_t fill;
    std::memset(&fill, trail, 8);
    int end = n;
    while (end - 8 >= from) {
        std::uint64_t x;
        std::memcpy(&x, k + end - 8, 8);
        if (x != fill) break;
        end -= 8;
    }
    while (end > from && k[end - 1] == trail)
        --end;
    return end;
}

// The eight bytes at `p` as one word, the first byte lowest.
inline std::uint64_t loadLe(const std::uint8_t* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) x = __builtin_bswap64(x);
    return x;
}

// 0x80 in each byte of `x` that is zero, nothing elsewhere.
inline std::uint64_t zeroBytes(std::uint64_t x) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & low7) + low7) | x | low7);
}

// Whether the run-length code leaves s[0, n) as it is: no 0xFF byte and no
// four equal bytes in a row. Keys mostly are such text, and this look goes
// a word at a time; false sends the caller to the exact byte-wise count.
bool codedAsIs(const std::uint8_t* s, int n) {
    int i = 0;
    // Windows of eight bytes five apart: each run of four lies inside one.
    for (; i + 8 <= n; i += 5) {
        const std::uint64_t x = loadLe(s + i);
        if (zeroBytes(~x)) return false; // a 0xFF byte
        // Bytes 0..6 equal to their next; three such in a row make a run of four.
        const std::uint64_t same = zeroBytes(x ^ (x >> 8)) & 0x0080808080808080ull;
        if (same & (same >> 8) & (same >> 16)) return false;
    }
    // The rest, byte by byte, from where a run the windows missed could start.
    int run = 0;
    std::uint8_t last = 0;
    for (int j = std::max(0, i - 3); j < n; ++j) {
        const std::uint8_t c = s[j];
        if (c == 0xFF) return false;
        run = (run && c == last) ? run + 1 : 1;
        if (run >= 4) return false;
        last = c;
    }
    return true;
}

// Whether two keys are the same, sixteen bytes at a time (leaves of a tag
// with many equal keys are mostly such repeats).
inline bool sameKey(const std::uint8_t* a, const std::uint8_t* b, int n) {
    if (n >= 16) {
        for (int i = 0; i + 16 < n; i += 16)
            if (std::memcmp(a + i, b + i, 16) != 0) return false;
        return std::memcmp(a + n - 16, b + n - 16, 16) == 0;
    }
    return std::memcmp(a, b, std::size_t(n)) == 0;
}

// Bytes of `cur` shared with the previous key (none without one).
inline int sharedWith(const std::uint8_t* prev, const std::uint8_t* cur, int ks) {
    if (!prev) return 0;
    return sameKey(prev, cur, ks) ? ks : sharedPrefix(prev, cur, ks);
}

// How the rest of a key after its `dup` shared bytes (dup < ks) is stored.
Split splitRest(const std::uint8_t* cur, int dup, int ks, std::uint8_t trail) {
    Split s{ks, 0, false, false};
    s.end = trimmedEnd(cur, dup, ks, trail);
    const int n = s.end - dup;
    s.asIs = codedAsIs(cur + dup, n);
    s.rle = s.asIs ? n : rleLength(cur + dup, n);
    // A coded rest exactly as long as the raw one would read as raw, so the
    // raw form is taken then too.
    s.raw = s.rle >= ks - dup;
    return s;
}

inline Body bodyOf(const std::uint8_t* prev, const std::uint8_t* cur, int ks, std::uint8_t trail) {
    const int dup = sharedWith(prev, cur, ks);
    if (dup == ks) return Body{1, 0, Body::Same}; // the same key as the previous one
    const Split s = splitRest(cur, dup, ks, trail);
    if (s.raw) return Body{std::uint16_t(2 + ks - dup), std::uint8_t(dup), Body::Raw};
    return Body{std::uint16_t(2 + s.rle), std::uint8_t(dup), s.asIs ? Body::AsIs : Body::Coded};
}

// Writes the body `b` of key `cur`; returns its size.
int writeBody(std::uint8_t* out, int recLen, const Body& b, const std::uint8_t* cur, int ks, std::uint8_t trail) {
    if (b.form == Body::Same) {
        out[0] = std::uint8_t(recLen + 1);
        return 1;
    }
    const int dup = b.dup;
    int m;
    if (b.form == Body::Coded) {
        m = rleEncode(cur + dup, trimmedEnd(cur, dup, ks, trail) - dup, out + 2);
    } else {
        // Raw: the whole rest; as it is: the rest without its fill, whose
        // code is those bytes.
        m = b.form == Body::Raw ? ks - dup : b.size - 2;
        std::memcpy(out + 2, cur + dup, std::size_t(m));
    }
    out[0] = std::uint8_t((recLen + 2 + m) & 0xFF); // 256 is stored as 0
    out[1] = std::uint8_t(dup);
    return 2 + m;
}

// A leaf entry's record number in `R` bytes, lowest first.
inline void putRecno(std::uint8_t* e, std::uint32_t rec, int R) {
    if (R == 4) {
        put32(e, rec);
    } else if (R == 2) {
        put16(e, std::uint16_t(rec));
    } else {
        for (int k = 0; k < R; ++k)
            e[k] = std::uint8_t(rec >> (8 * k));
    }
}

// Size of the leaf entry at `pos` (record number included); 256 is stored as 0.
inline int entrySize(const std::uint8_t* raw, int pos, int R) {
    const int s = raw[pos + R];
    return s ? s : 256;
}

} // namespace

Body entryBody(const std::uint8_t* prev, const std::uint8_t* cur, int ks, std::uint8_t trail) {
    return bodyOf(prev, cur, ks, trail);
}

int encodeEntryBody(std::uint8_t* out, int recLen, const std::uint8_t* prev, const std::uint8_t* cur, int ks,
                    std::uint8_t trail) {
    return writeBody(out, recLen, bodyOf(prev, cur, ks, trail), cur, ks, trail);
}

Status decodeRoot(const std::uint8_t* p, std::uint64_t fileSize, RootHeader& out) {
    if (p[0] != kSignature)
        return damaged(p[0] == 'I'
                           ? QStringLiteral("the index uses page numbers (a 64-bit lock scheme), which this "
                                            "engine does not read")
                           : QStringLiteral("the index file has no NSX signature"));
    if (p[1] != 0) return damaged(QStringLiteral("unknown index flags %1").arg(p[1]));
    const int count = get16(p + 2);
    if (count > kMaxTags) return damaged(QStringLiteral("the index claims %1 tags").arg(count));
    out.version = get16(p + 4);
    out.freePage = get32(p + 6);
    out.fileLength = get32(p + 10);
    out.tags.clear();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = p + 14 + 16 * i;
        int n = 0;
        while (n < kTagNameBytes && e[n])
            ++n;
        TagRef t;
        t.name = QByteArray(reinterpret_cast<const char*>(e), n);
        t.headerPage = get32(e + 12);
        if (n == 0 || t.headerPage == 0 || t.headerPage % kPageSize || t.headerPage + kPageSize > fileSize)
            return damaged(QStringLiteral("tag %1 of the index is not valid").arg(i + 1));
        out.tags.append(t);
    }
    return Status::ok();
}

void encodeRoot(const RootHeader& r, std::uint8_t* p) {
    std::memset(p, 0, kPageSize);
    p[0] = kSignature;
    put16(p + 2, std::uint16_t(r.tags.size()));
    put16(p + 4, r.version);
    put32(p + 6, r.freePage);
    put32(p + 10, r.fileLength);
    for (int i = 0; i < r.tags.size() && i < kMaxTags; ++i) {
        std::uint8_t* e = p + 14 + 16 * i;
        std::memcpy(e, r.tags[i].name.constData(),
                    std::size_t(std::min<qsizetype>(r.tags[i].name.size(), 11)));
        put32(e + 12, r.tags[i].headerPage);
    }
}

Status decodeTagHeader(const std::uint8_t* p, TagHeader& out) {
    if (p[0] != kSignature) return damaged(QStringLiteral("a tag header has no signature"));
    out.flags = p[1];
    out.rootPage = get32(p + 2);
    const std::uint16_t type = get16(p + 6);
    switch (type) {
    case std::uint16_t(KeyType::Char):
    case std::uint16_t(KeyType::Numeric):
    case std::uint16_t(KeyType::Long):
    case std::uint16_t(KeyType::Date):
    case std::uint16_t(KeyType::Timestamp):
    case std::uint16_t(KeyType::Logical):
        out.keyType = KeyType(type);
        break;
    default:
        return damaged(QStringLiteral("unknown key type 0x%1").arg(type, 4, 16, QLatin1Char('0')));
    }
    out.keySize = get16(p + 8);
    out.unique = get16(p + 10) != 0;
    out.descending = get16(p + 12) != 0;
    const auto cstr = [](const std::uint8_t* s) {
        int n = 0;
        while (n < kExprBytes && s[n])
            ++n;
        return QByteArray(reinterpret_cast<const char*>(s), n);
    };
    out.keyExpr = cstr(p + 14);
    out.forExpr = cstr(p + 14 + kExprBytes);
    if (out.keySize == 0 || out.keySize > 256)
        return damaged(QStringLiteral("a tag has key size %1").arg(out.keySize));
    if (isNumericKey(out.keyType) && out.keySize != 8)
        return damaged(QStringLiteral("a numeric tag has key size %1").arg(out.keySize));
    return Status::ok();
}

void encodeTagHeader(const TagHeader& t, std::uint8_t* p) {
    std::memset(p, 0, kPageSize);
    p[0] = kSignature;
    p[1] = t.flags;
    put32(p + 2, t.rootPage);
    put16(p + 6, std::uint16_t(t.keyType));
    put16(p + 8, t.keySize);
    put16(p + 10, t.unique ? 1 : 0);
    put16(p + 12, t.descending ? 1 : 0);
    std::memcpy(p + 14, t.keyExpr.constData(),
                std::size_t(std::min<qsizetype>(t.keyExpr.size(), kExprBytes - 1)));
    std::memcpy(p + 14 + kExprBytes, t.forExpr.constData(),
                std::size_t(std::min<qsizetype>(t.forExpr.size(), kExprBytes - 1)));
}

void recomputeBodies(Page& leaf, int ks, std::uint8_t trail) {
    const int n = leaf.count();
    leaf.bodies.resize(std::size_t(n));
    leaf.bodyTotal = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* prev = i ? leaf.key(i - 1, ks) : (leaf.hasPred ? leaf.pred.data() : nullptr);
        leaf.bodies[std::size_t(i)] = bodyOf(prev, leaf.key(i, ks), ks, trail);
        leaf.bodyTotal += leaf.bodies[std::size_t(i)].size;
    }
    leaf.bodiesValid = true;
}

Status decodePage(const std::uint8_t* p, std::uint32_t offset, int ks, std::uint8_t trail,
                  const std::uint8_t* pred, std::uint64_t fileSize, Page& out, bool keepRaw) {
    PageVector<std::uint32_t> recnos = std::move(out.recnos);
    PageVector<std::uint8_t> keys = std::move(out.keys);
    out.reset();
    out.offset = offset;
    const std::uint8_t type = p[0];
    if (type > 3) return damaged(QStringLiteral("index page %1 has node type %2").arg(offset).arg(type));
    out.root = type & kNodeRoot;
    out.leaf = type & kNodeLeaf;
    const int count = get16(p + 2);
    if (!out.leaf) {
        if (count > branchCapacity(ks) || count == 0)
            return damaged(QStringLiteral("index page %1 claims %2 keys").arg(offset).arg(count));
        out.children.resize(std::size_t(count) + 1);
        out.recnos.resize(std::size_t(count));
        out.keys.resize(std::size_t(count) * std::size_t(ks));
        out.children[0] = get32(p + 4);
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* e = p + kBranchHeader + i * (ks + 8);
            out.children[std::size_t(i) + 1] = get32(e);
            out.recnos[std::size_t(i)] = get32(e + 4);
            std::memcpy(out.keys.data() + std::size_t(i) * std::size_t(ks), e + 8, std::size_t(ks));
        }
        for (std::uint32_t c : out.children)
            if (c == 0 || c % kPageSize || std::uint64_t(c) + kPageSize > fileSize)
                return damaged(QStringLiteral("index page %1 points outside the file").arg(offset));
        return Status::ok();
    }
    const int R = p[1];
    const int used = get16(p + 4);
    if (R < 1 || R > 4 || used < kLeafHeader || used > kPageSize)
        return damaged(QStringLiteral("index leaf page %1 has a bad header").arg(offset));
    out.recLen = std::uint8_t(R);
    out.hasPred = pred != nullptr;
    if (pred) out.pred.assign(pred, pred + ks);
    // Sized as the page's entries, with the memory of the page decoded
    // into it before (only what grows is cleared first).
    out.recnos = std::move(recnos);
    out.keys = std::move(keys);
    out.recnos.resize(std::size_t(count));
    out.keys.resize(std::size_t(count) * std::size_t(ks));
    int pos = kLeafHeader;
    const std::uint8_t* prev = pred;
    const std::uint32_t recMask = R == 4 ? 0xFFFFFFFFu : (std::uint32_t(1) << (8 * R)) - 1;
    std::uint32_t* recnoAt = out.recnos.data();
    std::uint8_t* key = out.keys.data();
    for (int i = 0; i < count; ++i, key += ks) {
        if (pos + R + 1 > used) return damaged(QStringLiteral("index leaf page %1 is cut short").arg(offset));
        // The record number's bytes and those after it (inside the page) in
        // one load, the bytes past its width masked off.
        std::uint32_t rec;
        if (pos + 4 <= kPageSize) {
            rec = get32(p + pos) & recMask;
        } else {
            rec = 0;
            for (int k = R - 1; k >= 0; --k)
                rec = (rec << 8) | p[pos + k];
        }
        int size = p[pos + R];
        if (size == 0) size = 256;
        if (pos + size > used || size < R + 1)
            return damaged(QStringLiteral("index leaf page %1 has a bad entry").arg(offset));
        if (size == R + 1) {
            if (!prev)
                return damaged(
                    QStringLiteral("index leaf page %1 repeats a key it does not have").arg(offset));
            copyShort(key, prev, std::size_t(ks));
        } else {
            const int dup = p[pos + R + 1];
            const int m = size - R - 2;
            const std::uint8_t* data = p + pos + R + 2;
            if (dup > ks || (dup > 0 && !prev))
                return damaged(QStringLiteral("index leaf page %1 has a bad entry").arg(offset));
            copyShort(key, prev, std::size_t(dup));
            int k = dup;
            // A key of whole length holds no codes; most others hold none
            // either, and their bytes are copied at once too.
            if (m + dup == ks || (m + dup < ks && !holdsFF(data, m))) {
                copyShort(key + dup, data, std::size_t(m));
                k = dup + m;
            } else {
                for (int j = 0; j < m;) {
                    if (data[j] == 0xFF) {
                        if (j + 1 >= m)
                            return damaged(QStringLiteral("index leaf page %1 has a bad code").arg(offset));
                        const int n = data[j + 1];
                        if (n == 1) {
                            if (k >= ks)
                                return damaged(
                                    QStringLiteral("index leaf page %1 has a long key").arg(offset));
                            key[k++] = 0xFF;
                            j += 2;
                        } else {
                            if (j + 2 >= m || n == 0 || k + n > ks)
                                return damaged(
                                    QStringLiteral("index leaf page %1 has a bad code").arg(offset));
                            fillShort(key + k, data[j + 2], std::size_t(n));
                            k += n;
                            j += 3;
                        }
                    } else {
                        if (k >= ks)
                            return damaged(QStringLiteral("index leaf page %1 has a long key").arg(offset));
                        key[k++] = data[j++];
                    }
                }
            }
            if (k < ks) fillShort(key + k, trail, std::size_t(ks - k));
        }
        recnoAt[i] = rec;
        pos += size;
        prev = key;
    }
    if (keepRaw) {
        out.raw.assign(p, p + pos);
        out.raw.resize(kPageSize); // zeros after the entries
        put16(out.raw.data() + 4, std::uint16_t(pos)); // what the entries take
        out.rawValid = true;
    }
    return Status::ok();
}

bool spliceLeaf(Page& leaf, int at, int oldCount, int newCount, int ks, std::uint8_t trail) {
    assert(newCount <= 1);
    const auto drop = [&leaf] {
        leaf.rawValid = false;
        return false;
    };
    if (!leaf.rawValid) return false;
    std::uint8_t* raw = leaf.raw.data();
    const int R = leaf.recLen;
    const int used = get16(raw + 4);
    const int n = leaf.count();
    if (raw[1] != R || get16(raw + 2) + newCount - oldCount != n || at + newCount > n) return drop();
    // Where the old entries lie, walking the entry sizes.
    int pos = kLeafHeader, j = 0;
    for (; j < at && pos + R < used; ++j)
        pos += entrySize(raw, pos, R);
    int end = pos, k = 0;
    for (; k < oldCount && end + R < used; ++k)
        end += entrySize(raw, end, R);
    const int last = at + newCount; // the entry after the new ones: its key before changed
    const bool follows = last < n;
    if (j < at || k < oldCount || (follows && end + R >= used)) return drop();
    if (follows) end += entrySize(raw, end, R);
    if (end > used) return drop();
    std::uint8_t coded[2 * (4 + 2 + kMaxKeySize)];
    int m = 0;
    for (int j = at; j <= last && j < n; ++j) {
        const std::uint8_t* prev = j ? leaf.key(j - 1, ks) : (leaf.hasPred ? leaf.pred.data() : nullptr);
        putRecno(coded + m, leaf.recnos[std::size_t(j)], R);
        m += R + encodeEntryBody(coded + m + R, R, prev, leaf.key(j, ks), ks, trail);
    }
    const int now = used - (end - pos) + m;
    if (now > kPageSize) return drop();
    std::memmove(raw + pos + m, raw + end, std::size_t(used - end));
    std::memcpy(raw + pos, coded, std::size_t(m));
    if (now < used) std::memset(raw + now, 0, std::size_t(used - now));
    put16(raw + 2, std::uint16_t(n));
    put16(raw + 4, std::uint16_t(now));
    return true;
}

void encodePage(const Page& page, int ks, std::uint8_t trail, std::uint8_t* out) {
    const int count = page.count();
    const bool kept = page.leaf && page.rawValid && page.raw.size() == std::size_t(kPageSize) &&
                      page.raw[1] == page.recLen && get16(page.raw.data() + 2) == count;
    if (!kept) std::memset(out, 0, kPageSize);
    out[0] = std::uint8_t((page.root ? kNodeRoot : 0) | (page.leaf ? kNodeLeaf : 0));
    put16(out + 2, std::uint16_t(count));
    if (!page.leaf) {
        out[1] = 4;
        put32(out + 4, page.children[0]);
        for (int i = 0; i < count; ++i) {
            std::uint8_t* e = out + kBranchHeader + i * (ks + 8);
            put32(e, page.children[std::size_t(i) + 1]);
            put32(e + 4, page.recnos[std::size_t(i)]);
            std::memcpy(e + 8, page.key(i, ks), std::size_t(ks));
        }
        return;
    }
    const int R = page.recLen;
    out[1] = std::uint8_t(R);
    if (kept) {
        // The kept bytes, under a header made from the page as it is now.
        std::memcpy(out + kLeafHeader, page.raw.data() + kLeafHeader, kPageSize - kLeafHeader);
        put16(out + 4, get16(page.raw.data() + 4));
#ifndef NDEBUG
        Page back;
        const Status s = decodePage(out, page.offset, ks, trail, page.hasPred ? page.pred.data() : nullptr,
                                    ~std::uint64_t(0), back);
        assert(s.isOk() && back.keys == page.keys && back.recnos == page.recnos);
#endif
        return;
    }
    const bool known = page.bodiesValid && page.bodies.size() == std::size_t(count);
    int pos = kLeafHeader;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* e = out + pos;
        putRecno(e, page.recnos[std::size_t(i)], R);
        const std::uint8_t* cur = page.key(i, ks);
        if (known) {
            // The leaf's bookkeeping already holds how each body is stored.
            const Body& b = page.bodies[std::size_t(i)];
            assert((b == bodyOf(i ? page.key(i - 1, ks) : (page.hasPred ? page.pred.data() : nullptr), cur, ks,
                                trail)));
            pos += R + writeBody(e + R, R, b, cur, ks, trail);
            continue;
        }
        const std::uint8_t* prev = i ? page.key(i - 1, ks) : (page.hasPred ? page.pred.data() : nullptr);
        pos += R + writeBody(e + R, R, bodyOf(prev, cur, ks, trail), cur, ks, trail);
    }
    put16(out + 4, std::uint16_t(pos));
}

} // namespace qb::xbase::nsx
