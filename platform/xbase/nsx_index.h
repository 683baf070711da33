#pragma once
// An NSX compound index file: its tags and their B-trees, for reading,
// seeking, walking and keeping current.
//
// The index knows keys and record numbers, not tables: the table layer
// computes keys from records (platform/xbase/table_orders.h) and tells the
// index what to insert and remove.
//
// Sharing. Pages read from the file are kept decoded in a cache (but for
// the leaves seeks decode once the cache is large, see seekLeaf). In shared
// use every change is made under the index write lock (scheme 3: one byte at
// 0x7FFFFFFE, exclusive) and ends by writing the changed pages and then the
// root header with its version counter raised. Readers compare the header's
// version, free page and file length with what their cache was read under
// before they use it and read pages under the shared index lock; a
// difference drops the cache. On a local disk that look goes to a memory map
// of the first page (no system call). A map is not kept current with other
// computers' writes, so where the file lies on a network file system or a
// FUSE mount the look is one read of the file per operation instead,
// bypassing this computer's cache of the file where the file system allows. A
// cursor notices a dropped cache or a change and finds its entry again.
// Exclusive use keeps changed pages in memory until flush() or close().
//
// Errors are Status values; a damaged page is ErrorCode::Damaged naming the
// file and is never written over. Every step from a branch to a child, in
// walks, seeks, counts and changes alike, checks that the child belongs
// there: inside the file, no root and no page the step came through, its
// keys between the branch entries around it (so a child pointer that loops,
// that two entries share, or that leads into another branch's subtree is
// met, not followed). Once damage is met the handle refuses every change
// (damage()) until the file is built again.

#include "platform/xbase/nsx_page.h"
#include "platform/xbase/page_cache.h"
#include "platform/xbase/page_memory.h"
#include "platform/xbase/status.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qb::xbase {

// Leaves a forward walk reads at a time, when they lie side by side in the
// file; and pages a seek that has to read one reads with it.
constexpr int kNsxReadAhead = 32;
// Pages read beside those seeks wanted kept as the file holds them (1 KB each).
constexpr std::size_t kNsxRawPagesKept = 32768;
// Decoded pages (an estimate in bytes) past which a seek no longer caches
// the leaf it decodes.
constexpr std::size_t kNsxSeekCachedBytes = std::size_t(32) << 20;

struct NsxOptions {
    bool shared = true;
    bool readOnly = false;
    // How long the index lock is retried before an operation fails.
    std::chrono::milliseconds lockWait{60000};
    // Decoded pages kept in memory (an estimate in bytes).
    std::size_t cacheBytes = std::size_t(256) << 20;
    // Opens an index whose tag root pages may lie anywhere (a file written
    // halfway): enough to read the tags' definitions and rebuild them.
    bool forRebuild = false;
};

// Sorted runs of a build's keys set aside in an unnamed temporary file, so
// that a build of many records holds only a bounded part of its keys in
// memory (NsxIndex::spill).
struct NsxSpill {
    int fd = -1;
    std::uint64_t size = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs; // file offset, entries
    std::uint32_t maxRecno = 0;
    NsxSpill() = default;
    NsxSpill(const NsxSpill&) = delete;
    NsxSpill& operator=(const NsxSpill&) = delete;
    ~NsxSpill();
};

// Keys of one tag for a bulk build: count * keySize key bytes and the record
// number of each, in any order, and the runs set aside before them.
// The lists a build's sort works in, shared by the tags of one build (made
// by NsxBuildData::shareSort): each tag sorts in the memory the one before
// it used instead of taking fresh memory from the system.
struct NsxSortLists;

struct NsxBuildData {
    LargeVector<std::uint8_t> keys;
    LargeVector<std::uint32_t> recnos;
    std::shared_ptr<NsxSpill> spill;
    std::shared_ptr<NsxSortLists> sort; // null: lists of its own

    // One set of sort lists for all of `builds`.
    static void shareSort(std::vector<NsxBuildData>& builds);
};

// A position on one entry of a tag, in ascending (key, record number) order.
struct NsxCursor {
    struct Frame {
        std::shared_ptr<nsx::Page> page;
        int index; // the entry (last frame) or the child followed (the others)
    };
    int tag = -1;
    std::vector<Frame> path;
    std::uint64_t epoch = 0;
    bool valid = false;
    std::vector<std::uint8_t> key; // the entry's key and record number
    std::uint32_t recno = 0;
    int run = 0; // leaves crossed walking forward since the last positioning
};

class NsxIndex {
  public:
    struct Tag {
        QByteArray name;
        nsx::TagHeader header;
        std::uint32_t headerPage = 0;
        int keySize() const { return header.keySize; }
        std::uint8_t trail() const { return keyTrail(header.keyType); }
    };

    // A file as the system describes it: which one, its size and times.
    struct FileState {
        std::uint64_t dev = 0, ino = 0;
        std::int64_t size = -1, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const FileState&) const = default;
    };

    ~NsxIndex();
    NsxIndex(const NsxIndex&) = delete;
    NsxIndex& operator=(const NsxIndex&) = delete;

    // Opens an existing index. ErrorCode::NotFound for a missing file,
    // ErrorCode::Damaged (naming the file) for one that is not an NSX index,
    // ErrorCode::Open when the share mode is refused.
    static Result<std::unique_ptr<NsxIndex>> open(const QString& path, const NsxOptions& options);
    // Creates a new, empty index (no tags), replacing any file of that name.
    static Result<std::unique_ptr<NsxIndex>> create(const QString& path, const NsxOptions& options);
    // Creates a new, empty index, exclusive, as a file of its own under
    // `path` (a build's temporary name). A file of that name that a build
    // that died left is removed first, never written into; one another
    // build holds is ErrorCode::Open. `indexPath`: the index the build is
    // for (a temporary name left beside it as a second name of that index
    // is only removed).
    static Result<std::unique_ptr<NsxIndex>> createNew(const QString& path, const QString& indexPath,
                                                       const NsxOptions& options);

    // Writes what is pending and closes the file.
    Status close();
    // Closes the file without writing what is pending (an index about to be
    // replaced by a new file).
    void discard();
    // Called before anything is written into the file (pages, headers, a
    // truncation); a failed Status stops the write.
    void setWriteHook(std::function<Status()> hook) { m_writeHook = std::move(hook); }
    Status flush();
    // flush(), then makes the file durable (fdatasync).
    Status sync();
    const QString& path() const { return m_path; }
    bool shared() const { return m_opt.shared; }
    bool readOnly() const { return m_opt.readOnly; }

    // ---- tags --------------------------------------------------------------------
    Status refresh(); // re-reads the header when another process changed it
    int tagCount() const { return int(m_tags.size()); }
    const Tag& tag(int i) const { return m_tags[std::size_t(i)]; }
    // Index of the tag named `name` (case-insensitive), -1 when there is none.
    int findTag(QByteArrayView name) const;

    // Adds a tag built from `data` (sorted here; a unique tag keeps the lowest
    // record number of each key). A tag of the same name is replaced. The
    // header's name, key type, size, flags and expressions are taken as given.
    Status addTag(const QByteArray& name, const nsx::TagHeader& header, NsxBuildData data);
    // Empties the file and builds these tags, in this order (reindex, pack).
    Status rebuild(const std::vector<std::pair<QByteArray, nsx::TagHeader>>& tags,
                   std::vector<NsxBuildData> data);
    // Sorts the keys `data` holds, sets them aside as one run in its spill
    // file (made here at the first run) and empties the keys and record
    // numbers, keeping their memory for the next run.
    static Status spill(NsxBuildData& data, int keySize);

    // ---- changes -------------------------------------------------------------------
    // A group of changes under one index lock and one version step. Changes
    // outside a group form a group of their own.
    Status beginUpdate();
    Status endUpdate();
    // Inserting an entry that is there already and removing one that is not
    // are no errors (returns ok).
    Status insert(int tag, const std::uint8_t* key, std::uint32_t recno);
    Status remove(int tag, const std::uint8_t* key, std::uint32_t recno);

    // ---- reading -------------------------------------------------------------------
    // Positions in ascending order; the cursor is invalid (end) when there is
    // no such entry.
    Status first(int tag, NsxCursor& c);
    Status last(int tag, NsxCursor& c);
    Status next(NsxCursor& c);
    Status prev(NsxCursor& c);
    // The first entry whose key, compared on its first `len` bytes, is >= `key`.
    Status seekFirst(int tag, const std::uint8_t* key, int len, NsxCursor& c);
    // The last entry whose first `len` bytes are <= `key`.
    Status seekLast(int tag, const std::uint8_t* key, int len, NsxCursor& c);
    // seekFirst() where every entry before the cursor's is before `key` (seeks
    // of rising keys, one after another): looked for in the cursor's leaf and the few
    // leaves a forward walk reads after it, which a run of such seeks reads
    // ahead as a walk does, and from the top of the tree only beyond them or
    // when the cursor is not current.
    Status seekOnward(int tag, const std::uint8_t* key, int len, NsxCursor& c);
    // Seek in the tag's own order (a descending tag read backwards): the
    // first entry in that order whose key begins with the `len` bytes of
    // `key`, or the last such entry with `last`. Without one, `found` is false
    // and the cursor stands where a soft seek stops: on the next entry in
    // the order, or invalid (end of file) when there is none.
    Status seekOrder(int tag, const std::uint8_t* key, int len, bool last, NsxCursor& c, bool& found);
    // First, last, next and previous in the tag's own order.
    Status orderFirst(int tag, NsxCursor& c) { return descending(tag) ? this->last(tag, c) : first(tag, c); }
    Status orderLast(int tag, NsxCursor& c) { return descending(tag) ? first(tag, c) : this->last(tag, c); }
    Status orderNext(NsxCursor& c) { return descending(c.tag) ? prev(c) : next(c); }
    // The entries of the cursor's leaf from the cursor's entry on, for a
    // caller that looks at many entries in a row: their keys (key size bytes
    // each) and record numbers, valid until the next operation on the
    // index. 0 where the cursor does not stand on a leaf entry, or the cursor
    // or the cache is not current (the caller then steps with next()).
    int leafRest(const NsxCursor& c, const std::uint8_t*& keys, const std::uint32_t*& recnos);
    // Moves the cursor `n` entries on inside its leaf (fewer than leafRest() gave).
    void skipInLeaf(NsxCursor& c, int n);
    // One step in ascending order that stays inside the cursor's leaf, taken
    // only while the cursor and the cache are current (the file unchanged
    // since they were read): true when taken, false when the caller must
    // take the step through next() or prev().
    inline bool stepInLeaf(NsxCursor& c, bool forward);
    // The record numbers of up to `most` entries after the cursor's (before
    // it: `forward` false) in its leaf, as the leaf was read: where a walk
    // goes next without another page. 0 where the cursor is not current.
    int recnosAheadInLeaf(const NsxCursor& c, bool forward, std::uint32_t* out, int most) const {
        if (!c.valid || c.epoch != m_epoch || c.path.empty() || most <= 0) return 0;
        const NsxCursor::Frame& f = c.path.back();
        if (!f.page->leaf) return 0;
        const int left = forward ? f.page->count() - 1 - f.index : f.index;
        const int k = std::clamp(left, 0, most);
        for (int i = 0; i < k; ++i)
            out[i] = f.page->recnos[std::size_t(forward ? f.index + 1 + i : f.index - 1 - i)];
        return k;
    }
    Status orderPrev(NsxCursor& c) { return descending(c.tag) ? next(c) : prev(c); }
    // 1-based place in the tag's own order.
    Result<std::uint64_t> orderPosition(NsxCursor& c);
    bool descending(int tag) const { return m_tags[std::size_t(tag)].header.descending; }
    // The entry (key, recno), or else the first entry after it.
    Status seekEntry(int tag, const std::uint8_t* key, std::uint32_t recno, NsxCursor& c);
    // 1-based place of the cursor's entry in ascending order.
    Result<std::uint64_t> position(NsxCursor& c);
    // The entries after the cursor's entry in ascending order: the pages
    // right of its path are read, as position() reads those left of it.
    Result<std::uint64_t> entriesAfter(NsxCursor& c);
    Result<std::uint64_t> keyCount(int tag);

    // Walks the whole tree of `tag` and checks its structure: page types and
    // references, one depth for all leaves, ascending unique entries, key
    // counts within page limits. `visit` (optional) sees every entry in order.
    Status checkTree(int tag,
                     const std::function<void(const std::uint8_t* key, std::uint32_t recno)>& visit = {});

    // The free page list against the pages the tags use: one line per page
    // that is both free and in use, and a line for a list that loops or leaves
    // the file. Empty when the list is sound.
    Result<QStringList> checkFreeList();

    // Raised by every change and whenever the cache is dropped: a cursor of
    // an older epoch finds its entry again before it moves.
    std::uint64_t epoch() const { return m_epoch; }
    // Raised whenever the list of tags or a tag's definition changes (here or,
    // seen at a refresh, in another process).
    std::uint64_t tagsGeneration() const { return m_tagsGeneration; }

    // The damage this handle met in the file (ok: none). While it stands,
    // changes are refused with it; it goes when the index is built again
    // (here, or by another process).
    const Status& damage() const { return m_damage; }

    // ---- one look at the change counter for several operations
    // Where the counter is read from the file (files other computers
    // change, see the top of this file), every operation reads it: a walk's
    // step, a seek. Between beginLook() and endLook() (calls nest) the
    // counter is read once, at the first of them, and the operations after
    // it take that look as current: a caller's step that moves the cursor
    // several times, or a block of rows read as one, reads it once.
    //
    // What was read under the look is as current as what a single operation
    // reads: every change another process made before the look began is
    // seen (the look catches up with it, as an operation does), and a page
    // that has to be read from the file later is read under the read lock
    // after the header on disk is compared with the look (readAccess), so
    // a change made after the look is never mixed with pages cached before
    // it; the operation then starts over from the file as it is. A change
    // made after the look is seen at the first operation after endLook().
    // Where the counter is looked at through a map, every operation still
    // looks (it costs no read).
    void beginLook();
    void endLook();

    // Statistics for tests.
    // Reads of the change counter from the file (not through a map).
    std::uint64_t counterReads() const { return m_counterReads; }
    // Reads of tree pages from the file (one read may bring several).
    std::uint64_t pageReads() const { return m_pageReads; }
    std::uint16_t version() const { return m_root.version; }
    std::uint32_t fileLength() const { return m_root.fileLength; }
    std::size_t cachedPages() const { return m_cache.size(); }
    std::uint64_t syncCount() const { return m_syncs; }
    // Shared use: whether the change counter is looked at through a memory
    // map (else it is read from the file at each operation).
    bool headerMapped() const { return m_map != nullptr; }

  private:
    using Cache = PageCache<nsx::Page>;
    struct Frame {
        std::shared_ptr<nsx::Page> page;
        int index;
        std::vector<std::uint8_t> pred; // the key before this page's subtree
        bool hasPred = false;
    };

    // An entry that bounds a subtree (none: the tree's edge).
    struct Bound {
        const std::uint8_t* key = nullptr;
        std::uint32_t recno = 0;
    };

    NsxIndex() = default;
    // The pages of a closed handle kept for the next open of the same file
    // in this process (see nsx_index.cpp).
    struct KeptPages;
    static std::vector<KeptPages>& keptPages();
    bool keepsPages() const;
    // At open, under the read lock: the root header just read; takes the
    // pages and tags kept for the file as it is now, if any.
    bool takeKeptPages(const FileState& file, const nsx::RootHeader& root);
    // At close, once everything is written: hands this handle's pages over
    // when they are what the file holds now.
    void keepPages();
    // A file made anew in place: what was kept of it is old.
    void forgetKeptPages();
    enum class Making { No, Replace, New };
    Status openFile(const QString& path, const NsxOptions& options, Making make);
    // `takeKept`: the pages and tags kept for the file as it is now serve
    // instead, when there are any. `seen`: the file as looked at for it.
    Status readHeaderAndTags(bool takeKept = false, FileState* seen = nullptr);
    // Damage in the file: the Status naming it, which the handle keeps (damage()).
    Status damaged(const QString& what) const;
    Status ioError(const char* what) const;

    // Locks and freshness.
    QString lockedText() const;
    Status lockRead();
    void unlockRead();
    Status lockWrite();
    void unlockWrite();
    // Inline where the counter is mapped (a walk's every step looks).
    [[gnu::always_inline]] bool headerChangedCheap() {
        if (m_map)
            return nsx::get16(m_map + 4) != m_root.version || nsx::get32(m_map + 6) != m_root.freePage ||
                   nsx::get32(m_map + 10) != m_root.fileLength;
        return counterChangedOnDisk();
    }
    bool counterChangedOnDisk();
    bool sameCounter(const nsx::RootHeader& disk) const;
    // Under a lock: reads the header and tags again (dropping the cache) when
    // the file changed since they were read.
    Status catchUp();
    bool readCounter(std::uint8_t (&out)[10]);
    Status headerOnDisk(nsx::RootHeader& out, FileState* file = nullptr);
    void dropCache();
    template <class F> Status readOp(F&& body);
    // A group of changes of its own; a failed one drops the cache.
    template <class F> Status updateOp(F&& body);

    // Pages.
    Status readAccess();
    // `forChange`: a leaf read by a change keeps its bytes for splicing.
    Result<std::shared_ptr<nsx::Page>> loadPage(int tag, std::uint32_t offset, const std::uint8_t* pred,
                                                bool forChange = false);
    // Before a seek loads child `slot` of `parent`, not in the cache: when it
    // has to be read, the children beside it in the file come with it (see
    // nsx_index.cpp).
    Status readBeside(const nsx::Page& parent, int slot);
    void forgetRawPages();
    Status loadSiblings(int tag, const std::shared_ptr<nsx::Page>& parent, int from);
    // A leaf a forward walk read ahead and has now passed leaves the cache
    // once the walk is a run of leaves further: a walk over a whole tag holds
    // a few runs of pages at a time, not the tag.
    void letWalkedLeafGo(std::shared_ptr<nsx::Page> leaf);
    void insertCache(int tag, const std::shared_ptr<nsx::Page>& page);
    void evictIfNeeded();
    // A page to decode or build into: one let go before, else a new one.
    std::shared_ptr<nsx::Page> blankPage();
    // Shared use, after a change: leaves of older changes leave the cache.
    void letChangeLeavesGo();
    void markDirty(const std::shared_ptr<nsx::Page>& page);
    Status writePage(const nsx::Page& page, int tag);
    Status writeDirty();
    Status writeHeader();
    Result<std::uint32_t> allocPage();
    Status freePage(std::uint32_t offset);
    Status writeRaw(std::uint32_t offset, const std::uint8_t* bytes, std::size_t n);
    Status readRaw(std::uint64_t offset, std::uint8_t* bytes, std::size_t n);
    Status writeTagHeader(int tag);

    // Whether `child`, reached from `parent` through child slot `slot`, lies
    // where the parent says (see the top of this file); `lo` and `hi` are
    // the entries around the slot.
    Status checkLink(int tag, const nsx::Page& parent, int slot, nsx::Page& child, Bound lo, Bound hi);
    // The same for a child entered through the last frame of `path` (frames
    // of branches and the child slot each leads to).
    template <class Path> Status checkPathChild(int tag, const Path& path, nsx::Page& child);

    // Tree work (the caller holds what the mode needs).
    Result<std::shared_ptr<nsx::Page>> startAt(int tag, NsxCursor& c);
    // `seeking`: a leaf the cache lacks is decoded for the cursor alone
    // (seekLeaf).
    Result<std::shared_ptr<nsx::Page>> descend(NsxCursor& c, const std::shared_ptr<nsx::Page>& page, int i,
                                               bool seeking = false);
    Result<std::shared_ptr<nsx::Page>> seekLeaf(int tag, std::uint32_t offset, const std::uint8_t* pred);
    // The leaf a cursor decoded for itself, when nothing else holds it: its
    // memory serves the next page decoded.
    void takeBackLeaf(NsxCursor& c);
    Status firstIn(std::shared_ptr<nsx::Page> page, NsxCursor& c, bool leftmost);
    Status edge(int tag, NsxCursor& c, bool leftmost);
    Status step(NsxCursor& c, bool forward);
    Status seekPrefix(int tag, const std::uint8_t* key, int len, bool last, NsxCursor& c);
    Status stepNext(NsxCursor& c);
    Status stepPrev(NsxCursor& c);
    Status reposition(NsxCursor& c, bool forward, bool& moved);
    inline void fillCursor(NsxCursor& c);
    Result<std::shared_ptr<nsx::Page>> followChild(int tag, std::vector<Frame>& path,
                                                   const std::shared_ptr<nsx::Page>& page, int i,
                                                   std::vector<std::uint8_t>& pred, bool& hasPred);
    Status insertLocked(int tag, const std::uint8_t* key, std::uint32_t recno);
    Status removeLocked(int tag, const std::uint8_t* key, std::uint32_t recno);
    Status splitUp(int tag, std::vector<Frame>& path);
    Result<std::shared_ptr<nsx::Page>> growRoot(int tag, const std::shared_ptr<nsx::Page>& left,
                                                const std::shared_ptr<nsx::Page>& right,
                                                const std::vector<std::uint8_t>& sep, std::uint32_t sepRec);
    Status fixEmpty(int tag, std::vector<Frame>& path);
    Status setRoot(int tag, const std::shared_ptr<nsx::Page>& page);
    // Keys below the child `slot` of `parent` (the root: no parent), which
    // lies `depth` levels under the root between `lo` and `hi`.
    Result<std::uint64_t> subtreeCount(int tag, const nsx::Page* parent, int slot, Bound lo, Bound hi, int depth);
    // Writes the tag's leaves and branches after its header page at
    // `firstOffset` (the header page itself is the caller's); `endOffset`
    // is past the last page written.
    Status buildPages(const Tag& tag, NsxBuildData& data, std::uint32_t firstOffset, std::uint32_t& rootOffset,
                      std::uint32_t& endOffset);
    Status freeTree(int tag);
    // Every page the tags use (tag headers, branches, leaves), read from the
    // branches alone; a loop or a page used twice is damage.
    Status collectLivePages(std::unordered_set<std::uint32_t>& out);
    // The page at the head of the free list may be taken: it is no page of a
    // tag (whatever another engine left in it).
    Status checkFreeHead(std::uint32_t head, const std::uint8_t* page);

    QString m_path;
    NsxOptions m_opt;
    int m_fd = -1;
    const std::uint8_t* m_map = nullptr; // first page, shared mapping (shared use, local disk)
    bool m_mapWritable = false;          // ... through which a writer writes the header
    std::shared_ptr<void> m_mapKeep;     // keeps m_map mapped (shared with other handles of the file)
    int m_directFd = -1;                 // the file again, uncached (shared use, network file system)
    nsx::RootHeader m_root;
    std::vector<Tag> m_tags;
    Cache m_cache;
    std::size_t m_cacheBytes = 0;
    std::vector<std::uint32_t> m_dirty;
    // Shared use: the leaves changes read or made, oldest first. A change
    // meets leaves all over a tag and seldom the same one again, and each
    // decoded leaf is several pages of fresh memory, which costs more to
    // touch than reading the page again: past the last few hundred they
    // leave the cache once their change is written (what readers read
    // stays), and their memory serves the next pages decoded.
    std::deque<std::uint32_t> m_changeLeaves;
    std::vector<std::shared_ptr<nsx::Page>> m_sparePages;
    // Leaves read ahead that walks have passed, the last passed at the back.
    std::deque<std::uint32_t> m_walkedLeaves;
    // The bytes of the pages a walk reads ahead in one go.
    std::vector<std::uint8_t> m_aheadBytes;
    // Pages read beside those seeks wanted, as the file holds them, until
    // they are wanted (then decoded) or the cache goes; the oldest first.
    // A leaf a seek decodes for its cursor alone keeps its bytes here.
    std::unordered_map<std::uint32_t, PageVector<std::uint8_t>> m_rawPages;
    std::deque<std::uint32_t> m_rawOrder;
    // The leaf the last step forward over a leaf's end entered, and how many
    // such steps in a row each left the leaf the one before entered: a walk
    // whose cursor is placed again between its steps (a grid reading a
    // block of rows at a time) reads ahead as one that never stops.
    std::uint32_t m_leafEntered = 0;
    int m_leafChain = 0;
    bool m_rootDirty = false;
    std::uint64_t m_epoch = 1;         // a range of its own for each handle (see openFile)
    bool m_keepsPages = false;         // hands its pages over at close (local file, plain reads)
    int m_keptPin = -1;                // the pin of the pages taken at open (see KeptPages)
    std::uint64_t m_tagsGeneration = 1;
    int m_updateDepth = 0;
    bool m_writeLocked = false;
    bool m_readLocked = false;
    bool m_stale = false;
    int m_lookDepth = 0;
    bool m_lookFresh = false; // a look is held and the counter was read for it
    std::uint64_t m_counterReads = 0;
    std::uint64_t m_pageReads = 0;
    std::uint64_t m_syncs = 0;
    bool m_changed = false;                                    // something was written in the current update
    // Subtree key counts of this epoch, by page, with the parent and slot
    // the page was counted under (a page met under another is damage).
    struct SubtreeCount {
        std::uint64_t keys;
        std::uint32_t parent;
        int slot;
    };
    std::unordered_map<std::uint32_t, SubtreeCount> m_counts;
    // Pages in use, known while m_liveKnown (built when a free page that is
    // not blank is about to be reused, then kept current by this handle's
    // own changes until the file changes otherwise).
    std::unordered_set<std::uint32_t> m_live;
    bool m_liveKnown = false;
    std::function<Status()> m_writeHook;
    mutable Status m_damage; // the first damage met (see damage())
};

// A walk's steps: inline, as they are most of what a walk does.
[[gnu::always_inline]] inline void NsxIndex::fillCursor(NsxCursor& c) {
    const NsxCursor::Frame& f = c.path.back();
    const std::size_t ks = m_tags[std::size_t(c.tag)].header.keySize;
    if (c.key.size() != ks) c.key.resize(ks);
    nsx::copyShort(c.key.data(), f.page->key(f.index, int(ks)), ks);
    c.recno = f.page->recnos[std::size_t(f.index)];
    c.valid = true;
    c.epoch = m_epoch;
}

[[gnu::always_inline]] inline bool NsxIndex::stepInLeaf(NsxCursor& c, bool forward) {
    if (!c.valid || c.epoch != m_epoch || c.path.empty() || m_fd < 0) return false;
    NsxCursor::Frame& f = c.path.back();
    if (!f.page->leaf || (forward ? f.index + 1 >= f.page->count() : f.index <= 0)) return false;
    // What another process committed is seen at the next move (under a
    // look, at the next look).
    if (m_opt.shared && !m_writeLocked && !m_readLocked && !m_lookFresh && headerChangedCheap()) return false;
    f.index += forward ? 1 : -1;
    fillCursor(c);
    return true;
}

} // namespace qb::xbase
