// The NSX index against the reference files of another engine of the family:
// tag order both ways, seeks, key encoding, and a bulk build that comes out
// byte for byte as that engine wrote it.
#include "platform/xbase/environment.h"
#include "platform/xbase/expr.h"
#include "platform/xbase/nsx_index.h"
#include "platform/xbase/page_cache.h"
#include "platform/xbase/page_memory.h"
#include "xbase_fixture.h"
#include "xbase_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <numeric>
#include <random>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace qb::xbase;

namespace {

NsxOptions readOnlyOptions() {
    NsxOptions o;
    o.shared = true;
    o.readOnly = true;
    return o;
}

std::vector<std::uint32_t> walk(NsxIndex& ix, int tag, bool backwards) {
    std::vector<std::uint32_t> out;
    NsxCursor c;
    EXPECT_TRUE((backwards ? ix.orderLast(tag, c) : ix.orderFirst(tag, c)).isOk());
    while (c.valid) {
        out.push_back(c.recno);
        EXPECT_TRUE((backwards ? ix.orderPrev(c) : ix.orderNext(c)).isOk());
        if (out.size() > 100000) break;
    }
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

class NsxFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(NsxFixture, EveryTagWalksAndSeeksAsTheReferenceDump) {
    const QString folder = fixture::dir(QString::fromLatin1(GetParam()));
    const std::vector<fixture::TagDump> dump = fixture::readTagDumps(folder + "/DUMP.txt");
    ASSERT_EQ(dump.size(), 6u);
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(folder + "/TEST.NSX", readOnlyOptions());
    ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
    NsxIndex& ix = *r.value();
    ASSERT_EQ(ix.tagCount(), 6);
    for (int t = 0; t < 6; ++t) {
        const fixture::TagDump& d = dump[std::size_t(t)];
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(ix.tag(t).name, d.name);
        EXPECT_EQ(ix.tag(t).header.keyExpr, d.key);
        EXPECT_EQ(ix.tag(t).header.descending, d.descending);
        EXPECT_EQ(ix.tag(t).keySize(), d.keySize);
        EXPECT_EQ(ix.findTag(d.name.toLower()), t);
        EXPECT_TRUE(ix.checkTree(t).isOk());
        EXPECT_EQ(ix.keyCount(t).value(), 1000u);
        EXPECT_EQ(walk(ix, t, false), d.order);
        EXPECT_EQ(walk(ix, t, true), d.order);

        for (const fixture::SeekLine& s : d.seeks) {
            SCOPED_TRACE(s.line.toStdString());
            const QByteArray key = s.numeric ? numberKey(s.number) : s.text;
            NsxCursor c;
            bool found = false;
            ASSERT_TRUE(ix.seekOrder(t, reinterpret_cast<const std::uint8_t*>(key.constData()),
                                     int(key.size()), s.last, c, found)
                            .isOk());
            // Without soft seek a miss goes to the end of file.
            const bool eof = !c.valid || (!found && !s.soft);
            EXPECT_EQ(found, s.found);
            EXPECT_EQ(eof, s.eof);
            if (!eof) {
                EXPECT_EQ(c.recno, s.recno);
                EXPECT_EQ(ix.orderPosition(c).value(), s.keyno);
            }
        }
    }
}

TEST_P(NsxFixture, KeysComputedFromTheRecordsAreTheStoredKeys) {
    const QString folder = fixture::dir(QString::fromLatin1(GetParam()));
    const fixture::Dbf dbf = fixture::readDbf(folder + "/TEST.DBF");
    ASSERT_EQ(dbf.records.size(), 1000u);
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(folder + "/TEST.NSX", readOnlyOptions());
    ASSERT_TRUE(r.isOk());
    NsxIndex& ix = *r.value();
    for (int t = 0; t < ix.tagCount(); ++t) {
        Result<Expression> e = Expression::parseKey(ix.tag(t).header.keyExpr, dbf.schema);
        ASSERT_TRUE(e.isOk()) << e.status().message().toStdString();
        EXPECT_EQ(e.value().keySize(), ix.tag(t).keySize());
        EXPECT_EQ(e.value().keyType(), ix.tag(t).header.keyType);
        int checked = 0;
        ASSERT_TRUE(ix.checkTree(t, [&](const std::uint8_t* key, std::uint32_t recno) {
                          const QByteArray mine = e.value().key(dbf.records[recno - 1].constData());
                          EXPECT_EQ(mine, QByteArray(reinterpret_cast<const char*>(key), mine.size()))
                              << ix.tag(t).name.toStdString() << " record " << recno;
                          ++checked;
                      }).isOk());
        EXPECT_EQ(checked, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NsxFixture, ::testing::Values("nsx_bulk", "nsx_incr"));

// Builds the reference table's standard tags from its records, as the other
// engine's INDEX ON did, into a fresh file.
void buildStandardTags(NsxIndex& ix, const fixture::Dbf& dbf, const std::vector<fixture::TagDump>& dump) {
    for (const fixture::TagDump& d : dump) {
        Result<Expression> e = Expression::parseKey(d.key, dbf.schema);
        ASSERT_TRUE(e.isOk());
        nsx::TagHeader h;
        h.keyType = e.value().keyType();
        h.keySize = std::uint16_t(e.value().keySize());
        h.descending = d.descending;
        h.keyExpr = d.key;
        NsxBuildData data;
        for (std::size_t i = 0; i < dbf.records.size(); ++i) {
            const QByteArray k = e.value().key(dbf.records[i].constData());
            data.keys.insert(data.keys.end(), k.begin(), k.end());
            data.recnos.push_back(std::uint32_t(i + 1));
        }
        ASSERT_TRUE(ix.addTag(d.name, h, std::move(data)).isOk());
    }
}

TEST(NsxBuild, BulkBuildWritesThePagesTheReferenceEngineWrote) {
    const QString folder = fixture::dir(QStringLiteral("nsx_bulk"));
    const fixture::Dbf dbf = fixture::readDbf(folder + "/TEST.DBF");
    const std::vector<fixture::TagDump> dump = fixture::readTagDumps(folder + "/DUMP.txt");
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("TEST.NSX"));
    {
        NsxOptions o;
        o.shared = false;
        Result<std::unique_ptr<NsxIndex>> r = NsxIndex::create(path, o);
        ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
        buildStandardTags(*r.value(), dbf, dump);
        ASSERT_TRUE(r.value()->close().isOk());
    }
    QFile mine(path), theirs(folder + "/TEST.NSX");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    const QByteArray a = mine.readAll(), b = theirs.readAll();
    ASSERT_EQ(a.size(), b.size());
    // Page by page, so that a difference names its page.
    for (qsizetype off = 0; off < a.size(); off += 1024)
        EXPECT_EQ(a.mid(off, 1024).toHex().toStdString(), b.mid(off, 1024).toHex().toStdString())
            << "page at " << off;
}

// ---- leaf entry code ---------------------------------------------------------------------

// A run of four or more equal bytes is coded FF n c and a 0xFF byte is always
// escaped, wherever it lies in the part of a key after what it shares with
// the key before: the coded size says so, and the leaf reads back the keys.
TEST(NsxLeafCode, RunsAndEscapesAnywhereInAKeyAreCoded) {
    for (int len = 1; len <= 40; ++len) {
        const int ks = len + 4; // the trailing fill is left out: the rest is coded, never raw
        for (const int shared : {0, 3}) {
            if (shared >= len) continue;
            // (what, first byte, length of the run or escape)
            struct Mark {
                const char* what;
                int at, length;
                std::uint8_t byte;
            };
            std::vector<Mark> marks;
            for (int at = shared; at < len; ++at) {
                marks.push_back({"escape", at, 1, 0xFF});
                for (const int n : {3, 4, 5, 9})
                    if (at + n <= len) marks.push_back({"run", at, n, 'z'});
            }
            for (const Mark& m : marks) {
                std::vector<std::uint8_t> key(std::size_t(ks), ' ');
                for (int i = 0; i < len; ++i)
                    key[std::size_t(i)] = std::uint8_t('A' + i % 7);
                for (int i = 0; i < m.length; ++i)
                    key[std::size_t(m.at + i)] = m.byte;
                std::vector<std::uint8_t> prev(key.begin(), key.end());
                if (shared < ks) prev[std::size_t(shared)] = '!'; // shares exactly `shared` bytes
                const int rest = len - shared;
                const int coded = m.byte == 0xFF ? rest + 1 : rest - m.length + std::min(m.length, 3);
                const std::uint8_t* before = shared ? prev.data() : nullptr;
                const std::string where =
                    std::string(m.what) + " at " + std::to_string(m.at) + " of " + std::to_string(m.length) +
                    " in a key of " + std::to_string(len) + " bytes after " + std::to_string(shared) + " shared";
                EXPECT_EQ(nsx::entryBodySize(before, key.data(), ks, ' '), 2 + coded) << where;

                nsx::Page page;
                page.recLen = 2;
                page.hasPred = shared > 0;
                if (shared) page.pred = prev;
                page.keys.assign(key.begin(), key.end());
                page.recnos = {7};
                std::uint8_t bytes[nsx::kPageSize];
                nsx::encodePage(page, ks, ' ', bytes);
                nsx::Page back;
                ASSERT_TRUE(nsx::decodePage(bytes, 1024, ks, ' ', before, 1 << 20, back).isOk()) << where;
                EXPECT_EQ(std::vector<std::uint8_t>(back.keys.begin(), back.keys.end()), key) << where;
                EXPECT_EQ(nsx::get16(bytes + 4), nsx::kLeafHeader + 2 + 2 + coded) << where;
            }
        }
    }
}

// A leaf read to be changed keeps its bytes, and an entry coming in or leaving
// is spliced into them. The bytes need not be coded as this engine would code
// them (another engine wrote them): a raw rest with its fill, a key sharing
// nothing with the one before, slack after the used bytes. Whatever the
// splice leaves must read back as the keys the leaf holds.
TEST(NsxLeafSplice, EntriesComeAndGoInBytesAnotherEngineWrote) {
    constexpr int ks = 8;
    const std::vector<std::uint8_t> entries = {
        1, 0, 12, 0, 'A', 'A', 'A', 'A', ' ', ' ', ' ', ' ', // "AAAA", the whole rest raw
        2, 0, 8,  0, 'A', 'A', 'A', 'B',                     // "AAAB", sharing nothing
        3, 0, 3,                                             // "AAAB" again
        4, 0, 5,  0, 'B'};                                   // "B"
    std::uint8_t foreign[nsx::kPageSize] = {};
    foreign[0] = nsx::kNodeLeaf;
    foreign[1] = 2;
    nsx::put16(foreign + 2, 4);
    nsx::put16(foreign + 4, std::uint16_t(nsx::kLeafHeader + entries.size() + 5));
    std::memcpy(foreign + nsx::kLeafHeader, entries.data(), entries.size());
    std::memset(foreign + nsx::kLeafHeader + entries.size(), 0xEE, 5); // slack
    struct Case {
        const char* what;
        int at;
        std::string key; // empty: the entry at `at` leaves
        std::uint32_t recno;
        bool spliced;
    };
    const Case cases[] = {
        {"first leaves", 0, "", 0, true},
        {"one after a raw rest leaves", 1, "", 0, true},
        {"a repeat leaves", 2, "", 0, true},
        {"the last leaves", 3, "", 0, true},
        {"a first key comes", 0, "A", 9, true},
        {"a key between equal ones comes", 2, "AAAB", 2, true},
        {"a key comes at the end", 4, "BBBBBB", 10, true},
        {"a coded run and escape come", 3, "AAB\xFFZZZZ", 11, true},
        {"a record number wider than the leaf's", 4, "C", 70000, false},
    };
    for (const Case& c : cases) {
        nsx::Page page;
        ASSERT_TRUE(nsx::decodePage(foreign, 2048, ks, ' ', nullptr, 1 << 20, page, true).isOk());
        ASSERT_TRUE(page.rawValid);
        const int before = page.count();
        const bool comes = !c.key.empty();
        if (comes) {
            std::vector<std::uint8_t> key(c.key.begin(), c.key.end());
            key.resize(ks, ' ');
            page.keys.insert(page.keys.begin() + c.at * ks, key.begin(), key.end());
            page.recnos.insert(page.recnos.begin() + c.at, c.recno);
            page.recLen = std::uint8_t(std::max(int(page.recLen), nsx::recnoWidth(c.recno)));
        } else {
            page.keys.erase(page.keys.begin() + c.at * ks, page.keys.begin() + (c.at + 1) * ks);
            page.recnos.erase(page.recnos.begin() + c.at);
        }
        EXPECT_EQ(nsx::spliceLeaf(page, c.at, comes ? 0 : 1, comes ? 1 : 0, ks, ' '), c.spliced) << c.what;
        EXPECT_EQ(page.rawValid, c.spliced) << c.what;
        EXPECT_EQ(page.count(), before + (comes ? 1 : -1)) << c.what;
        std::uint8_t bytes[nsx::kPageSize];
        nsx::encodePage(page, ks, ' ', bytes);
        nsx::Page back;
        ASSERT_TRUE(nsx::decodePage(bytes, 2048, ks, ' ', nullptr, 1 << 20, back).isOk()) << c.what;
        EXPECT_EQ(back.keys, page.keys) << c.what;
        EXPECT_EQ(back.recnos, page.recnos) << c.what;
        const int used = nsx::get16(bytes + 4);
        EXPECT_EQ(std::count(bytes + used, bytes + nsx::kPageSize, 0), nsx::kPageSize - used) << c.what;
    }
}

// ---- page cache ------------------------------------------------------------------------

// Pages come and go at random offsets (long probe chains: offsets that share
// their home slot), and the cache finds exactly what a plain map holds; the
// clock lets unmarked pages go before marked ones, keeps what `take` refuses
// and leaves nothing findable twice.
TEST(NsxPageCache, FindsWhatAMapHoldsAndLetsUnusedPagesGoFirst) {
    struct P {
        int id;
    };
    PageCache<P> cache;
    std::map<std::uint32_t, int> model;
    std::mt19937 rng(7);
    for (int op = 0; op < 20000; ++op) {
        const std::uint32_t off = 1024 * (1 + rng() % 3000);
        const int what = int(rng() % 10);
        if (what < 5) {
            cache.put(off, 0, std::make_shared<P>(P{op}));
            model[off] = op;
        } else if (what < 8) {
            cache.erase(off);
            model.erase(off);
        } else {
            auto* e = cache.find(off);
            ASSERT_EQ(e != nullptr, model.count(off) == 1) << "op " << op;
            if (e) {
                ASSERT_EQ(e->page->id, model[off]) << "op " << op;
            }
        }
        if (op % 1000 == 999) {
            ASSERT_EQ(cache.size(), model.size());
            for (const auto& [o, id] : model) {
                auto* e = cache.find(o);
                ASSERT_TRUE(e && e->page->id == id) << "op " << op;
            }
        }
    }

    // The clock: every page marked used, then half of them used again.
    cache.clear();
    for (std::uint32_t i = 1; i <= 400; ++i)
        cache.put(1024 * i, 0, std::make_shared<P>(P{int(i)}));
    std::size_t left = 0;
    cache.sweep([&](auto&) { return false; }, [] { return false; }); // unmarks all, takes none
    EXPECT_EQ(cache.size(), 400u);
    for (std::uint32_t i = 1; i <= 400; i += 2)
        cache.find(1024 * i)->used = true;
    std::set<int> gone;
    cache.sweep(
        [&](auto& e) {
            if (e.page->id == 100) return false; // a page that cannot leave yet (say, unwritten)
            gone.insert(e.page->id);
            return true;
        },
        [&] { return gone.size() >= 150; });
    for (int id : gone)
        EXPECT_EQ(id % 2, 0) << "a page used since the last sweep left first";
    EXPECT_EQ(gone.count(100), 0u);
    EXPECT_EQ(cache.size(), 400u - gone.size());
    for (std::uint32_t i = 1; i <= 400; ++i) {
        left += cache.contains(1024 * i);
        EXPECT_EQ(cache.contains(1024 * i), gone.count(int(i)) == 0) << i;
    }
    EXPECT_EQ(left, cache.size());
}

// ---- changes against a model ------------------------------------------------------------

struct Model {
    std::set<std::pair<std::string, std::uint32_t>> entries;
};

void expectSame(NsxIndex& ix, int tag, const Model& m) {
    ASSERT_TRUE(ix.checkTree(tag).isOk());
    std::vector<std::pair<std::string, std::uint32_t>> got, want(m.entries.begin(), m.entries.end());
    NsxCursor c;
    ASSERT_TRUE(ix.first(tag, c).isOk());
    while (c.valid) {
        got.emplace_back(std::string(c.key.begin(), c.key.end()), c.recno);
        ASSERT_TRUE(ix.next(c).isOk());
    }
    ASSERT_EQ(got, want);
    std::vector<std::pair<std::string, std::uint32_t>> back;
    ASSERT_TRUE(ix.last(tag, c).isOk());
    while (c.valid) {
        back.emplace_back(std::string(c.key.begin(), c.key.end()), c.recno);
        ASSERT_TRUE(ix.prev(c).isOk());
    }
    std::reverse(back.begin(), back.end());
    ASSERT_EQ(back, want);
    EXPECT_EQ(ix.keyCount(tag).value(), m.entries.size());
}

struct ChurnCase {
    const char* name;
    int keySize;
    int alphabet; // distinct key bytes: few give long shared prefixes and runs
    std::uint32_t recnoBase;
    int operations;
    bool shared = false; // each change under the index lock, its leaves written at its end
    std::size_t cacheBytes = 64 * 1024; // small: pages leave the cache while changed
};

class NsxChurn : public ::testing::TestWithParam<ChurnCase> {};

// Random inserts and removals keep the tree equal to a plain ordered set, in
// memory and after the file is written and opened again: page splits, root
// growth, merges, key moves from branches, and leaves whose record numbers
// outgrow two bytes.
TEST_P(NsxChurn, TreeFollowsAnOrderedSet) {
    const ChurnCase& cc = GetParam();
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("T.NSX"));
    NsxOptions o;
    o.shared = cc.shared;
    o.cacheBytes = cc.cacheBytes;
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::create(path, o);
    ASSERT_TRUE(r.isOk());
    std::unique_ptr<NsxIndex> ix = std::move(r.value());
    nsx::TagHeader h;
    h.keySize = std::uint16_t(cc.keySize);
    h.keyExpr = "K";
    ASSERT_TRUE(ix->addTag("K", h, NsxBuildData()).isOk());
    Model m;
    std::mt19937 rng(12345);
    std::vector<std::pair<std::string, std::uint32_t>> live;
    for (int op = 0; op < cc.operations; ++op) {
        const bool add = live.empty() || rng() % 100 < 60;
        if (add) {
            std::string key(std::size_t(cc.keySize), ' ');
            const int len = int(rng() % std::uint32_t(cc.keySize)) + 1;
            for (int i = 0; i < len; ++i)
                key[std::size_t(i)] = char('A' + rng() % std::uint32_t(cc.alphabet));
            if (rng() % 10 == 0) key[0] = char(0xFF); // escaped bytes
            const std::uint32_t rec = cc.recnoBase + rng() % 100000;
            ASSERT_TRUE(ix->insert(0, reinterpret_cast<const std::uint8_t*>(key.data()), rec).isOk());
            if (m.entries.insert({key, rec}).second) live.emplace_back(key, rec);
        } else {
            const std::size_t pick = rng() % live.size();
            const auto e = live[pick];
            live[pick] = live.back();
            live.pop_back();
            ASSERT_TRUE(
                ix->remove(0, reinterpret_cast<const std::uint8_t*>(e.first.data()), e.second).isOk());
            m.entries.erase(e);
        }
        if (op % 500 == 499) expectSame(*ix, 0, m);
    }
    expectSame(*ix, 0, m);
    // Positions agree with the model.
    NsxCursor c;
    ASSERT_TRUE(ix->first(0, c).isOk());
    for (std::uint64_t expect = 1; c.valid && expect < 300; ++expect) {
        EXPECT_EQ(ix->position(c).value(), expect);
        ASSERT_TRUE(ix->next(c).isOk());
    }
    ASSERT_TRUE(ix->close().isOk());
    r = NsxIndex::open(path, o);
    ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
    expectSame(*r.value(), 0, m);
    // Empty it completely: the tree collapses to an empty root leaf.
    for (const auto& e : m.entries)
        ASSERT_TRUE(
            r.value()->remove(0, reinterpret_cast<const std::uint8_t*>(e.first.data()), e.second).isOk());
    expectSame(*r.value(), 0, Model());
}

INSTANTIATE_TEST_SUITE_P(Shapes, NsxChurn,
                         ::testing::Values(ChurnCase{"short_keys", 10, 3, 1, 6000},
                                           ChurnCase{"long_keys_deep_tree", 120, 2, 1, 4000},
                                           ChurnCase{"wide_record_numbers", 20, 4, 70000, 4000},
                                           ChurnCase{"widest_keys", 250, 2, 16700000, 1500},
                                           // Leaves read again at almost every change.
                                           ChurnCase{"shared_writer", 20, 3, 1, 4000, true, 2048},
                                           // Hundreds of leaves, few entries each, a cache that
                                           // never fills: leaves of older changes leave it anyway
                                           // and their pages are decoded into again.
                                           ChurnCase{"shared_writer_many_leaves", 250, 26, 1, 12000, true,
                                                     std::size_t(256) << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

const std::uint8_t* key(const char* text) {
    return reinterpret_cast<const std::uint8_t*>(text);
}

// A new index file with one tag "K" of the 2000 four-digit keys "0000" to
// "1999", key i at record i + 1.
std::unique_ptr<NsxIndex> numberedIndex(const QString& path, const NsxOptions& o) {
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::create(path, o);
    EXPECT_TRUE(r.isOk()) << r.status().message().toStdString();
    if (!r) return nullptr;
    nsx::TagHeader h;
    h.keySize = 4;
    h.keyExpr = "K";
    NsxBuildData data;
    for (std::uint32_t i = 0; i < 2000; ++i) {
        const std::string k = QByteArray::number(i).rightJustified(4, '0').toStdString();
        data.keys.insert(data.keys.end(), k.begin(), k.end());
        data.recnos.push_back(i + 1);
    }
    EXPECT_TRUE(r.value()->addTag("K", h, std::move(data)).isOk());
    return std::move(r.value());
}

// A cursor standing on an entry that another change removed moves on to its
// neighbour instead of reading freed pages.
TEST(NsxCursor, FindsItsPlaceAgainAfterChanges) {
    QTemporaryDir tmp;
    NsxOptions o;
    o.shared = false;
    std::unique_ptr<NsxIndex> index = numberedIndex(tmp.filePath(QStringLiteral("C.NSX")), o);
    ASSERT_TRUE(index);
    NsxIndex& ix = *index;
    NsxCursor c;
    bool found = false;
    ASSERT_TRUE(ix.seekOrder(0, key("1000"), 4, false, c, found).isOk());
    ASSERT_TRUE(found);
    ASSERT_TRUE(ix.remove(0, key("1000"), 1001).isOk());
    ASSERT_TRUE(ix.next(c).isOk());
    EXPECT_EQ(c.recno, 1002u); // "1001": the removed entry's successor
    ASSERT_TRUE(ix.remove(0, key("1001"), 1002).isOk());
    ASSERT_TRUE(ix.prev(c).isOk());
    EXPECT_EQ(c.recno, 1000u); // "0999"
}

// A walk over a whole tag reads its leaves ahead in runs and lets each go
// once it has passed it: the handle holds a few runs of leaves, not the tag,
// whether the walk is the only cursor or another stands on a leaf it passes
// (that one keeps its leaf and moves on from it as before).
TEST(NsxWalk, AWholeTagIsWalkedInAFewPagesOfMemory) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("W.NSX"));
    NsxOptions o;
    constexpr std::uint32_t n = 90000;
    {
        Result<std::unique_ptr<NsxIndex>> r = NsxIndex::create(path, o);
        ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
        nsx::TagHeader h;
        h.keySize = 8;
        h.keyExpr = "K";
        NsxBuildData data;
        for (std::uint32_t i = 0; i < n; ++i) {
            const QByteArray k = QByteArray::number(i).rightJustified(8, '0');
            data.keys.insert(data.keys.end(), k.begin(), k.end());
            data.recnos.push_back(i + 1);
        }
        ASSERT_TRUE(r.value()->addTag("K", h, std::move(data)).isOk());
        ASSERT_TRUE(r.value()->close().isOk());
    }
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(path, o);
    ASSERT_TRUE(r.isOk());
    NsxIndex& ix = *r.value();
    NsxCursor other;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::size_t most = 0;
        std::uint32_t seen = 0;
        bool inOrder = true;
        NsxCursor c;
        ASSERT_TRUE(ix.first(0, c).isOk());
        while (c.valid) {
            inOrder = inOrder && c.recno == seen + 1 &&
                      std::memcmp(c.key.data(), QByteArray::number(seen).rightJustified(8, '0').constData(), 8) == 0;
            ++seen;
            most = std::max(most, ix.cachedPages());
            if (round == 0 && seen == 33000) {
                // The other cursor, on a leaf the walk has read ahead and
                // will pass.
                bool found = false;
                ASSERT_TRUE(ix.seekOrder(0, key("00033333"), 8, false, other, found).isOk());
                ASSERT_TRUE(found);
            }
            ASSERT_TRUE(ix.next(c).isOk());
        }
        EXPECT_EQ(seen, n);
        EXPECT_TRUE(inOrder);
        // The tag has several hundred leaves.
        EXPECT_LE(most, std::size_t(3 * kNsxReadAhead + 16));
    }
    EXPECT_EQ(other.recno, 33334u);
    ASSERT_TRUE(ix.next(other).isOk());
    EXPECT_EQ(other.recno, 33335u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(other.key.data()), 8), "00033334");
    // Backwards from the end, read again where the walk let leaves go.
    EXPECT_EQ(walk(ix, 0, true).size(), std::size_t(n));
}

// Seeks spread over a large tag read its leaves a run at a time (those side
// by side in the file come with the one a seek wants), and what this
// handle's own change wrote is what the seeks after it find, not the bytes
// read before it. With a cache that holds few pages, the leaves seeks decode
// for their cursor alone (from the bytes read beside) serve the same: the
// cursor steps on from them and a change elsewhere is seen at the next seek.
class NsxSeek : public ::testing::TestWithParam<std::size_t> {}; // cache bytes

TEST_P(NsxSeek, SeeksOverALargeTagReadItsLeavesInRuns) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("S.NSX"));
    NsxOptions o;
    o.cacheBytes = GetParam();
    constexpr std::uint32_t n = 90000;
    {
        Result<std::unique_ptr<NsxIndex>> r = NsxIndex::create(path, o);
        ASSERT_TRUE(r.isOk()) << r.status().message().toStdString();
        nsx::TagHeader h;
        h.keySize = 8;
        h.keyExpr = "K";
        NsxBuildData data;
        for (std::uint32_t i = 0; i < n; ++i) {
            const QByteArray k = QByteArray::number(i).rightJustified(8, '0');
            data.keys.insert(data.keys.end(), k.begin(), k.end());
            data.recnos.push_back(i + 1);
        }
        ASSERT_TRUE(r.value()->addTag("K", h, std::move(data)).isOk());
        ASSERT_TRUE(r.value()->close().isOk());
    }
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(path, o);
    ASSERT_TRUE(r.isOk());
    NsxIndex& ix = *r.value();
    const auto seek = [&](NsxIndex& in, std::uint32_t i, NsxCursor& c) {
        bool found = false;
        const QByteArray k = QByteArray::number(i).rightJustified(8, '0');
        EXPECT_TRUE(in.seekOrder(0, key(k.constData()), 8, false, c, found).isOk());
        return found;
    };
    std::mt19937 rng(11);
    NsxCursor c;
    for (int k = 0; k < 3000; ++k) {
        const std::uint32_t i = rng() % (n - 1);
        ASSERT_TRUE(seek(ix, i, c)) << i;
        ASSERT_EQ(c.recno, i + 1);
        // On over the leaf's end now and then, and back.
        ASSERT_TRUE(ix.next(c).isOk());
        ASSERT_EQ(c.recno, i + 2);
        ASSERT_TRUE(ix.prev(c).isOk());
        ASSERT_EQ(c.recno, i + 1);
    }
    // Several hundred leaves, a run of up to kNsxReadAhead of them a read
    // (a small cache lets the leaves the steps read go again).
    if (GetParam() > kNsxSeekCachedBytes)
        EXPECT_LE(ix.pageReads(), std::uint64_t(2 * n / 100 / kNsxReadAhead + 40));

    // On a handle of its own, a key in a leaf read beside another and not
    // looked at since goes; the seeks after it, of both handles, find the
    // file as that handle left it.
    Result<std::unique_ptr<NsxIndex>> r2 = NsxIndex::open(path, o);
    ASSERT_TRUE(r2.isOk());
    NsxIndex& iy = *r2.value();
    ASSERT_TRUE(seek(iy, 50000, c));
    ASSERT_TRUE(iy.remove(0, key("00050400"), 50401).isOk());
    for (NsxIndex* in : {&iy, &ix}) {
        EXPECT_FALSE(seek(*in, 50400, c));
        EXPECT_EQ(c.recno, 50402u);
        EXPECT_TRUE(seek(*in, 50399, c));
    }
    ASSERT_TRUE(iy.insert(0, key("00050400"), 50401).isOk());
    EXPECT_TRUE(seek(iy, 50400, c));
    EXPECT_EQ(c.recno, 50401u);
    // A key new to a leaf the first handle has sought in, and one that ends
    // up in a leaf split off it, found there at once.
    // ("0006A000" to "0006A199" lie between "00069999" and "00070000".)
    ASSERT_TRUE(seek(ix, 69999, c));
    const auto added = [](int j) { return "0006A" + QByteArray::number(j).rightJustified(3, '0'); };
    for (int j = 0; j < 200; ++j)
        ASSERT_TRUE(iy.insert(0, key(added(j).constData()), n + 1 + std::uint32_t(j)).isOk());
    for (int j = 0; j < 200; j += 37) {
        bool found = false;
        ASSERT_TRUE(ix.seekOrder(0, key(added(j).constData()), 8, false, c, found).isOk());
        EXPECT_TRUE(found) << j;
        EXPECT_EQ(c.recno, n + 1 + std::uint32_t(j));
    }
}

INSTANTIATE_TEST_SUITE_P(Caches, NsxSeek, ::testing::Values(std::size_t(256) << 20, std::size_t(64) << 10),
                         [](const auto& info) { return info.param > (1u << 20) ? "large" : "small"; });

// The memory of decoded pages: blocks of every size are distinct and
// aligned, and once they are all given back the regions they came from go
// back to the system, but for the few kept for the next pages.
TEST(NsxPageMemory, BlocksComeBackAndEmptyRegionsGoBackToTheSystem) {
    const std::size_t regionsBefore = page_memory::stats().regions;
    struct Block {
        unsigned char* p;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Block> blocks;
    unsigned char mark = 1;
    const auto take = [&](std::size_t size, int count) {
        for (int i = 0; i < count; ++i, ++mark) {
            auto* p = static_cast<unsigned char*>(page_memory::allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
            p[0] = p[size - 1] = mark;
            blocks.push_back({p, size, mark});
        }
    };
    for (const std::size_t size : {1, 16, 17, 100, 1000, 1024, 1500, 5000, 65537, 200000})
        take(size, 200);
    take(65536, 3000); // some 200 MB, more regions than are kept empty
    EXPECT_GT(page_memory::stats().regions, regionsBefore + 64);
    // Every other one back first, then the rest: none was handed out twice.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = std::size_t(round); i < blocks.size(); i += 2) {
            const Block& b = blocks[i];
            ASSERT_EQ(b.p[0], b.mark);
            ASSERT_EQ(b.p[b.size - 1], b.mark);
            page_memory::release(b.p, b.size);
        }
    }
    EXPECT_LE(page_memory::stats().regions, regionsBefore + 32);
}

// The large blocks of an index build: below 2 MB from the heap, from 2 MB on
// mapped on a 2 MB boundary (whatever their size); a list grown across that
// size keeps its contents, and every byte of a block can be written.
TEST(NsxPageMemory, LargeBlocksHoldTheirBytesOnEitherSideOfTwoMegabytes) {
    for (const std::size_t size : {std::size_t(1), std::size_t(2 << 20) - 1, std::size_t(2 << 20),
                                   std::size_t(5 << 20) + 4097}) {
        auto* p = static_cast<unsigned char*>(page_memory::allocateLarge(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (size >= (2u << 20) ? (2u << 20) : 16u), 0u) << size;
        std::memset(p, 0x5A, size);
        EXPECT_EQ(p[size - 1], 0x5A);
        page_memory::releaseLarge(p, size);
    }
    LargeVector<std::uint32_t> v;
    for (std::uint32_t i = 0; i < 3000000; ++i) // 12 MB, grown from nothing
        v.push_back(i * 7u);
    for (std::uint32_t i = 0; i < v.size(); i += 4099)
        ASSERT_EQ(v[i], i * 7u);
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v[9], 63u);
}

// ---- two handles in shared use ---------------------------------------------------------

// Handles in shared use see each other's changes at their next operation,
// whether the change counter is looked at through a memory map (a local disk)
// or read from the file each time (a network file system, where a map is not
// kept current with another computer's writes).
class NsxSharedHandles : public ::testing::TestWithParam<bool> {
  protected:
    xbase_test::ForcedNetworkFiles files{GetParam()};
};

TEST_P(NsxSharedHandles, SeeEachOthersChangesAtTheNextOperation) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("S.NSX"));
    NsxOptions o;
    o.lockWait = std::chrono::milliseconds(2000);
    std::unique_ptr<NsxIndex> ia = numberedIndex(path, o);
    ASSERT_TRUE(ia);
    NsxIndex& a = *ia;
    Result<std::unique_ptr<NsxIndex>> rb = NsxIndex::open(path, o);
    ASSERT_TRUE(rb.isOk());
    NsxIndex& b = *rb.value();
    EXPECT_EQ(a.headerMapped(), !GetParam());
    EXPECT_EQ(b.headerMapped(), !GetParam());

    // A reads (and caches pages); B changes; A's next look finds the change.
    NsxCursor c;
    ASSERT_TRUE(a.first(0, c).isOk());
    EXPECT_EQ(c.recno, 1u);
    EXPECT_EQ(a.keyCount(0).value(), 2000u);
    ASSERT_TRUE(b.insert(0, key("!!!!"), 7777).isOk());
    {
        // The raised counter is in the file itself, as a plain read finds it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(14);
        ASSERT_EQ(head.size(), 14);
        EXPECT_EQ(nsx::get16(reinterpret_cast<const std::uint8_t*>(head.constData()) + 4), b.version());
        EXPECT_EQ(nsx::get32(reinterpret_cast<const std::uint8_t*>(head.constData()) + 10), b.fileLength());
    }
    ASSERT_TRUE(a.first(0, c).isOk());
    EXPECT_EQ(c.recno, 7777u);
    EXPECT_EQ(a.keyCount(0).value(), 2001u);
    // And the other way round, a removal and a new tag.
    ASSERT_TRUE(a.remove(0, key("!!!!"), 7777).isOk());
    ASSERT_TRUE(b.first(0, c).isOk());
    EXPECT_EQ(c.recno, 1u);
    nsx::TagHeader h = a.tag(0).header;
    h.keyExpr = "L";
    ASSERT_TRUE(a.addTag("L", h, NsxBuildData()).isOk());
    ASSERT_TRUE(b.keyCount(0).isOk());
    EXPECT_EQ(b.tagCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(CounterLooks, NsxSharedHandles, ::testing::Values(false, true),
                         [](const auto& info) { return xbase_test::counterLookName(info.param); });

// ---- pages kept from one open to the next --------------------------------------------------

// A closing handle leaves its pages to the next open of the same file in
// this process. That open takes them only while the file is as the pages
// show it: a change made in between by another handle or another process is
// read from the file, also one that frees pages and fills them again, and
// one after which the change counter was put back as it was.
class NsxKeptPages : public ::testing::TestWithParam<bool> { // true: the change comes from another process
  protected:
    void SetUp() override {
        path = tmp.filePath(QStringLiteral("K.NSX"));
        o.lockWait = std::chrono::milliseconds(2000);
        ASSERT_TRUE(numberedIndex(path, o));
        all.resize(2000);
        std::iota(all.begin(), all.end(), 1u);
    }
    std::unique_ptr<NsxIndex> open() {
        Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(path, o);
        EXPECT_TRUE(r.isOk()) << r.status().message().toStdString();
        return r ? std::move(r.value()) : nullptr;
    }
    // Runs `change` on a handle of its own: in a child process, or here on
    // a handle opened before the pages were left (which therefore did not
    // take them) and kept open, so that it leaves nothing either.
    void changeElsewhere(std::unique_ptr<NsxIndex>& early, const std::function<bool(NsxIndex&)>& change) {
        if (!GetParam()) {
            ASSERT_TRUE(change(*early));
            return;
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(path, o);
            ::_exit(r && change(*r.value()) && r.value()->close().isOk() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QTemporaryDir tmp;
    QString path;
    NsxOptions o;
    std::vector<std::uint32_t> all;
};

TEST_P(NsxKeptPages, NextOpenTakesThemOnlyWhileTheFileIsUnchanged) {
    {
        std::unique_ptr<NsxIndex> a = open();
        ASSERT_TRUE(a);
        EXPECT_EQ(walk(*a, 0, false), all);
    }
    std::unique_ptr<NsxIndex> b = open();
    ASSERT_TRUE(b);
    EXPECT_GT(b->cachedPages(), 0u);
    EXPECT_EQ(walk(*b, 0, false), all);
    // A second handle open at the same time starts with nothing of them.
    std::unique_ptr<NsxIndex> c = open();
    EXPECT_EQ(c->cachedPages(), 0u);
    c.reset();
    b.reset();
    // On a network file system nothing is kept.
    {
        xbase_test::ForcedNetworkFiles network(true);
        std::unique_ptr<NsxIndex> d = open();
        EXPECT_EQ(d->cachedPages(), 0u);
        EXPECT_EQ(walk(*d, 0, false), all);
        d.reset();
        EXPECT_EQ(open()->cachedPages(), 0u);
    }
}

// A handle that read no page (a record read by number) still leaves its
// tags, taken on the same terms.
TEST_P(NsxKeptPages, TagsLeftWithoutPagesAreTakenOnlyWhileTheFileIsUnchanged) {
    std::unique_ptr<NsxIndex> early = open();
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<NsxIndex> a = open();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->tagCount(), 1);
        EXPECT_EQ(a->cachedPages(), 0u);
    }
    changeElsewhere(early, [](NsxIndex& w) {
        nsx::TagHeader h = w.tag(0).header;
        h.keyExpr = "L";
        return w.addTag("L", h, NsxBuildData()).isOk();
    });
    std::unique_ptr<NsxIndex> b = open();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->tagCount(), 2);
    EXPECT_EQ(walk(*b, 0, false), all);
}

TEST_P(NsxKeptPages, FreedAndReusedPagesAreReadAgain) {
    std::unique_ptr<NsxIndex> early = open();
    {
        std::unique_ptr<NsxIndex> a = open();
        EXPECT_EQ(walk(*a, 0, false), all);
    }
    // Half the keys go (their leaves are freed) and as many new ones come,
    // in pages taken from the free list.
    changeElsewhere(early, [](NsxIndex& w) {
        for (std::uint32_t i = 500; i < 1500; ++i) {
            const QByteArray k = QByteArray::number(i).rightJustified(4, '0');
            if (!w.remove(0, key(k.constData()), i + 1).isOk()) return false;
        }
        for (std::uint32_t i = 0; i < 1000; ++i) {
            const QByteArray k = "A" + QByteArray::number(i).rightJustified(3, '0');
            if (!w.insert(0, key(k.constData()), 5001 + i).isOk()) return false;
        }
        return true;
    });
    std::vector<std::uint32_t> want(all.begin(), all.begin() + 500);
    want.insert(want.end(), all.begin() + 1500, all.end());
    for (std::uint32_t i = 0; i < 1000; ++i)
        want.push_back(5001 + i);
    std::unique_ptr<NsxIndex> b = open();
    EXPECT_EQ(b->cachedPages(), 0u);
    EXPECT_EQ(walk(*b, 0, false), want);
    EXPECT_EQ(b->keyCount(0).value(), 2000u);
}

TEST_P(NsxKeptPages, ACounterPutBackDoesNotHideAChange) {
    std::unique_ptr<NsxIndex> early = open();
    QByteArray counter;
    {
        std::unique_ptr<NsxIndex> a = open();
        EXPECT_EQ(walk(*a, 0, false), all);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        counter = f.read(14).mid(4);
    }
    // Past the grain of the file times on any system, so that the change
    // shows in them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A removal takes no page: the file's length and free page stay; then
    // the counter is put back (as after 65,536 changes).
    changeElsewhere(early, [](NsxIndex& w) { return w.remove(0, key("0000"), 1).isOk(); });
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.read(14).mid(6), counter.mid(2)) << "the removal took a page";
        ASSERT_TRUE(f.seek(4));
        ASSERT_EQ(f.write(counter), counter.size());
    }
    std::unique_ptr<NsxIndex> b = open();
    EXPECT_EQ(b->cachedPages(), 0u);
    EXPECT_EQ(walk(*b, 0, false), std::vector<std::uint32_t>(all.begin() + 1, all.end()));
}

INSTANTIATE_TEST_SUITE_P(ChangedBy, NsxKeptPages, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AnotherProcess" : "AnotherHandle"; });

// ---- damaged files ----------------------------------------------------------------------

TEST(NsxDamage, ForeignOrBrokenFilesAreReportedNotRead) {
    const QString good = fixture::dir(QStringLiteral("nsx_bulk/TEST.NSX"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        bool opens; // the header is fine, a page is not
    } cases[] = {
        {"empty file", [](QByteArray) { return QByteArray(); }, false},
        {"not an index", [](QByteArray b) { return b.fill('x'); }, false},
        {"tag count too high",
         [](QByteArray b) {
             b[2] = char(60);
             return b;
         },
         false},
        {"tag header outside the file",
         [](QByteArray b) {
             b[14 + 12 + 2] = char(0x7f);
             return b;
         },
         false},
        {"cut short", [](QByteArray b) { return b.left(0x1000); }, false},
        {"leaf entry size garbage",
         [](QByteArray b) {
             for (int i = 0x800 + 6; i < 0x800 + 200; ++i)
                 b[i] = char(0xFF);
             return b;
         },
         true},
        {"branch child outside the file",
         [](QByteArray b) {
             b[0x1800 + 4] = char(0xFF);
             b[0x1800 + 7] = char(0x7F);
             return b;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("BAD.NSX"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.damage(original));
        out.close();
        Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(path, readOnlyOptions());
        if (!c.opens) {
            ASSERT_FALSE(r.isOk());
            EXPECT_EQ(r.status().code(), ErrorCode::Damaged);
            EXPECT_TRUE(r.status().message().contains(path));
            continue;
        }
        ASSERT_TRUE(r.isOk());
        const Status s = r.value()->checkTree(0);
        EXPECT_EQ(s.code(), ErrorCode::Damaged) << s.message().toStdString();
        NsxCursor cur;
        EXPECT_FALSE(r.value()->first(0, cur).isOk() && r.value()->last(0, cur).isOk() &&
                     r.value()->checkTree(0).isOk());
    }
}

} // namespace
