// Fuzz target for the NSX index reader and tree code: the root header, tag
// headers, branch and leaf pages (keys, record numbers, run-length codes),
// walks both ways, seeks, positions and changes on whatever the file holds.
//
// Input: the bytes of an index file. Built for libFuzzer with -DQB_FUZZ=ON
// (clang), or with the replay driver.

#include "fuzz_support.h"

#include "platform/xbase/nsx_index.h"

#include <cstddef>
#include <cstdint>

using namespace qb::xbase;
using fuzz::workDir;

namespace {

void exercise(bool write) {
    NsxOptions o;
    o.shared = !write;
    o.readOnly = !write;
    o.lockWait = std::chrono::milliseconds(0);
    o.cacheBytes = 256 * 1024;
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(workDir() + QStringLiteral("/F.NSX"), o);
    if (!r) return;
    NsxIndex& ix = *r.value();
    for (int t = 0; t < ix.tagCount(); ++t) {
        (void)ix.checkTree(t);
        (void)ix.keyCount(t);
        NsxCursor c;
        int steps = 0;
        for (Status s = ix.first(t, c); s && c.valid && steps < 2000; s = ix.next(c), ++steps)
            if (steps == 7) (void)ix.position(c);
        steps = 0;
        for (Status s = ix.last(t, c); s && c.valid && steps < 2000; s = ix.prev(c), ++steps) {
        }
        const int ks = ix.tag(t).keySize();
        std::vector<std::uint8_t> key(std::size_t(ks), ' ');
        bool found = false;
        (void)ix.seekOrder(t, key.data(), ks, false, c, found);
        (void)ix.seekOrder(t, key.data(), 1, true, c, found);
        if (write) {
            for (std::uint32_t i = 0; i < 40; ++i) {
                key[0] = std::uint8_t('A' + i % 26);
                if (!ix.insert(t, key.data(), 70000 + i)) break;
            }
            for (std::uint32_t i = 0; i < 40; i += 2) {
                key[0] = std::uint8_t('A' + i % 26);
                if (!ix.remove(t, key.data(), 70000 + i)) break;
            }
            (void)ix.checkTree(t);
        }
    }
    (void)ix.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = workDir() + QStringLiteral("/F.NSX");
    for (bool write : {false, true}) {
        if (!fuzz::writeFile(path, data, size)) return 0;
        exercise(write);
    }
    return 0;
}
