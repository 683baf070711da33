#pragma once
// Index orders on an open table: the table's NSX compound index (one file
// beside the DBF with the same base name), the current order, moves in that
// order, seek, scopes, the query, counts and positions.
//
// A TableOrders attaches itself to the table as its IndexMaintainer, so every
// record the table writes (append, field replace, delete, recall, pack, zap)
// keeps all tags current, in this process and, through the index lock and
// version counter, for every other one.
//
// Crash safety. Each change of a record's keys is announced in the table's
// intent log (platform/xbase/intent_log.h) before the record is written and
// cleared once the tags agree with it. Whoever opens the index, or takes its
// write lock, finds the intents of writers that died and repairs those
// records' keys from the records as stored (a dead writer that was writing
// index pages, or an exclusive writer, leaves the whole index to be built
// again from its tags). The repair is silent and can be done twice. An index
// is built, or built again by a pack, a zap or a reindex in exclusive use,
// into "<index>~" beside it and renamed into place with every tag in: a cut
// build leaves the old index or none. An index with no tags is damage. Every
// tag's expressions are compiled when the index opens; a tag this engine
// cannot evaluate leaves the table read-only (a write could not keep it).
//
// Visibility. Moves (top, bottom, skip) and seeks pass over records that do
// not pass the query, records marked deleted while the environment hides
// them, and keys outside the scope of the current order. go() goes to any
// record. Order 0 is the physical record order (no scope there).
//
// Seek. In the current order, a key text matches every key that begins with
// it (an empty text matches the first key). found() tells whether such a
// visible record was found. Otherwise a soft seek (the environment's, or the
// one asked for) stays on the next visible key in the order, else the table
// goes to the end of file. A descending tag is the whole ascending order read
// backwards, so equal keys come in descending record order there and a soft
// seek goes to the next smaller key. Keys compare byte by byte.
//
// Not thread-safe; one TableOrders per Table, and the Table outlives it.

#include "platform/xbase/expr.h"
#include "platform/xbase/index_maintainer.h"
#include "platform/xbase/intent_log.h"
#include "platform/xbase/nsx_index.h"
#include "platform/xbase/table.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qb::xbase {

struct TagDesc {
    TagDesc() = default;
    TagDesc(QByteArray name, QByteArray keyExpr, bool descending = false, QByteArray forExpr = {},
            bool unique = false)
        : name(std::move(name)), keyExpr(std::move(keyExpr)), descending(descending),
          forExpr(std::move(forExpr)), unique(unique) {}
    QByteArray name;    // at most 10 characters, stored upper-cased
    QByteArray keyExpr; // a field, or fields joined by "+"
    bool descending = false;
    QByteArray forExpr; // empty: every record
    bool unique = false;
};

struct SeekOptions {
    bool last = false;        // the last of the matching keys
    std::optional<bool> soft; // unset: the environment's soft seek
};

class TableOrders final : public IndexMaintainer {
  public:
    explicit TableOrders(Table& table);
    ~TableOrders() override;
    TableOrders(const TableOrders&) = delete;
    TableOrders& operator=(const TableOrders&) = delete;

    Table& table() { return m_table; }

    // ---- the index file ----------------------------------------------------------
    // "<folder>/<base name>.NSX" of the open table (an existing file of any case).
    QString indexPath() const;
    // The same before any look for the file in another case.
    QString indexPathAsNamed() const;
    bool indexExists() const;
    // Opens the index file with the table's share mode, repairing what
    // writers that died left unfinished. The production index also opens by
    // itself at the first operation that needs it. An index file without tags
    // is ErrorCode::Damaged naming the file.
    Status openIndex();
    Status closeIndex();
    bool hasIndex() const { return m_index != nullptr; }
    NsxIndex* index() { return m_index.get(); }

    // Adds tags built from the records (creating the index file when absent,
    // under a temporary name until every tag is in; a tag of the same name is
    // replaced), one pass over the records for all of them. In exclusive use
    // the table is marked as having a production index. The n-th tag of the
    // file is order n.
    Status createTags(const QList<TagDesc>& tags);
    Status createTag(const TagDesc& tag) { return createTags({tag}); }
    // Builds every tag of the index again from the records.
    Status reindex();

    int tagCount() const;
    // Tag of order n (1-based).
    TagDesc tagDesc(int order) const;
    // Order number of a tag name (case-insensitive), 0 when there is none.
    int orderOfTag(QByteArrayView name) const;

    // ---- orders ------------------------------------------------------------------
    // Selects an order without moving; 0 is record order. An order beyond the
    // tags is an error.
    Status setOrder(int order);
    Status setOrder(QByteArrayView tagName);
    int order() const { return m_order; }

    // ---- moves ---------------------------------------------------------------------
    Status goTop();
    Status goBottom();
    Status skip(std::int64_t n = 1);
    Status go(std::uint32_t recno);
    bool eof() const { return m_table.eof(); }
    bool bof() const { return m_bof; }
    std::uint32_t recNo() const { return m_table.recNo(); }

    // ---- seek ----------------------------------------------------------------------
    using SeekOptions = qb::xbase::SeekOptions;
    // A key text (CP949) in the current order; on a numeric or date tag the
    // text is read as a number or a date.
    Status seek(QByteArrayView key, SeekOptions options = {});
    // A number in a numeric or date tag (a text tag refuses it).
    Status seek(double number, SeekOptions options = {});
    bool found() const { return m_found; }

    // ---- scope ---------------------------------------------------------------------
    // Limits the current order to keys from `top` to `bottom` (in the order's
    // direction, each compared on its own length). An empty bound is open.
    Status setScope(QByteArrayView top, QByteArrayView bottom);
    Status clearScope();

    // ---- query ---------------------------------------------------------------------
    // An expression of the query language (CP949). An empty text removes the
    // query. A bad one is an error naming it, and the previous query stays.
    Status setQuery(QByteArrayView expression);
    Status setQueryText(QStringView expression);
    QByteArray query() const { return m_queryText; }
    // Records that pass the query (and the deleted filter), in the whole table.
    Result<std::uint32_t> queryCount();
    // The threads queryCount reads a table of so many bytes of records on.
    static int countWorkers(std::int64_t recordBytes);
    // Visible records of the current order and scope.
    Result<std::uint32_t> count();
    // Visits the visible records whose keys lie in the current order's scope
    // (every visible record in order 0) with their plain bytes, in record
    // number order: the tag is walked for the record numbers alone, then the
    // records are read from the file in ascending order, records lying close
    // together in one read. Each record is read from the file now, never from
    // a copy; one whose key left the scope before it was read (another user
    // changed it) is passed over. Neither the table nor the order moves.
    // `visit(recno, record)` returns false to stop.
    Status forEachInScope(const std::function<bool(std::uint32_t recno, QByteArrayView record)>& visit);
    // Records `recnos` (ascending, each once) as the file holds them now,
    // deleted ones too, read where they lie: records close together as one
    // stretch, stretches a batch at a time handed to the system together. A
    // number past the end of the file is passed over. `visit` returns false
    // to stop.
    Status forEachRecordOf(const std::vector<std::uint32_t>& recnos,
                           const std::function<bool(std::uint32_t recno, QByteArrayView record)>& visit);
    // The same for the records whose keys in the current order begin with
    // one of `keys` (as seek() matches them; an empty key matches nothing):
    // many seeks at once, each record read once, in record number order.
    Status forEachWithKeys(const QList<QByteArray>& keys,
                           const std::function<bool(std::uint32_t recno, QByteArrayView record)>& visit);
    // For each range (keys from `first` to `second` in the current order,
    // each bound compared on its own length as a scope compares it), whether
    // a visible record's key lies in it: many lookups of "is there one" at
    // once. The tag is walked for the ranges' record numbers; the records
    // are read from the file now, in record number order a stretch at a
    // time, and only where a record can still answer a range not answered
    // yet, so that most of a large table is never read. Neither the table
    // nor the order moves.
    Result<std::vector<bool>> anyInRanges(const QList<QPair<QByteArray, QByteArray>>& ranges);
    // The same for ranges of one shape: for each of `prefixes` (keys of
    // `width` bytes, side by side in one block, ascending, each once),
    // whether a visible record's key begins with it and goes on with
    // something from `first` to `last` (each compared on its own length; an
    // empty one is open). In an ascending order the tag is walked once from
    // the first range to the last, with seeks over what lies between ranges
    // further apart than a few leaves; of each range the entry of the lowest
    // record number is the one read, and only where it does not answer are
    // the range's other records read.
    Result<std::vector<bool>> anyInPrefixRanges(QByteArrayView prefixes, qsizetype width, QByteArrayView first,
                                                QByteArrayView last);

    // ---- one look at the index for several moves --------------------------------
    // Between beginLook() and endLook() (calls nest) the index's change
    // counter and the table's change mark, where they have to be read from
    // the files (files other computers change), are read once for all the
    // moves and seeks in between, instead of once for each (NsxIndex's and
    // Table's beginLook say why that is as current): for a block of rows
    // read as one. Each move, seek and count takes such a look of its own.
    void beginLook() {
        if (m_lookDepth++ == 0) takeLook();
    }
    void endLook() {
        if (m_lookDepth > 0 && --m_lookDepth == 0) leaveLook();
    }

    // ---- position ------------------------------------------------------------------
    // 1-based place of the current record among the visible records of the
    // current order (the record number in record order without filters).
    Result<std::uint64_t> orderPosition();
    // 1-based place of the current record's entry among all entries of the
    // current order, read from the tag alone: records marked deleted, the
    // query and the scope are not looked at, and no record is read (the
    // record number in order 0; 0 at the end of file). Where the tag's
    // entries are as many as the records (no FOR condition, not unique), the
    // tag is read from the end of the order nearer to the entry.
    Result<std::uint64_t> entryPosition();
    // The record numbers of the current order's entries inside its scope,
    // in that order (from its end backwards with `backward`), read from the
    // tag alone: no record is read, so records marked deleted and the query
    // are not looked at. `visit` returns false to stop.
    Status forEachEntry(const std::function<bool(std::uint32_t recno)>& visit, bool backward = false);
    // The same with each entry's key as the tag holds it (valid during the
    // call); in record order (no key) without a tag.
    Status forEachEntryKey(const std::function<bool(std::uint32_t recno, QByteArrayView key)>& visit,
                           bool backward = false);

    // ---- checking ------------------------------------------------------------------
    // Walks every tag and compares it with keys computed from the records,
    // and the free page list with the pages in use. Problems are listed, one
    // line each; an empty list means the index is good. The files are only
    // read (nothing is repaired).
    Result<QStringList> check();

    // IndexMaintainer
    Status recordWriting(Table& table, Change change, std::uint32_t recno, QByteArrayView before,
                         QByteArrayView after) override;
    Status recordWritten(Table& table, Change change, std::uint32_t recno, QByteArrayView before,
                         QByteArrayView after) override;
    Status tableChanging(Table& table) override;
    Status tablePacked(Table& table) override;
    Status tableZapped(Table& table) override;
    Status commit(Table& table) override;
    void tableClosing(Table& table) override;
    int recordsAhead(Table& table, std::uint32_t recno, std::uint32_t* out, int most) override;

  private:
    // A look held for the scope of a move (see beginLook).
    class LookHold {
      public:
        explicit LookHold(TableOrders& orders) : m_orders(orders) { m_orders.beginLook(); }
        ~LookHold() { m_orders.endLook(); }
        LookHold(const LookHold&) = delete;
        LookHold& operator=(const LookHold&) = delete;

      private:
        TableOrders& m_orders;
    };
    void takeLook();
    void leaveLook();
    // The index the outermost beginLook() took its look on (none where the
    // look costs no read): the look is let go on it only while it is still
    // the one open.
    NsxIndex* m_lookIndex = nullptr;
    int m_lookDepth = 0;

    struct TagRuntime {
        Expression key;
        Expression forCond;
        Status problem; // an expression this engine cannot evaluate
    };
    struct Scope {
        QByteArray top, bottom;
        bool active() const { return !top.isEmpty() || !bottom.isEmpty(); }
    };

    using TagDefinitions = std::vector<std::pair<QByteArray, nsx::TagHeader>>;

    // `flushFirst`: the table's pending record goes out first (not from
    // inside the table's own write).
    Status ensureIndex(bool flushFirst = true);
    NsxOptions indexOptions() const;
    // Opens the index file; `forCheck`: read-only, no intents, no repairs.
    Status openIndexFile(bool forCheck);
    void attachIndex(std::unique_ptr<NsxIndex> index);
    Status prepareTags();
    // The intent log beside a table this handle may write: opened where it
    // exists, made at the first change (`create`).
    void openIntents(bool create);
    bool syncIntents() const { return m_table.commitLevel() == CommitLevel::Full; }
    // Shared use, after a group of index changes: the slot is emptied, or
    // let go for repair when the changes failed.
    void settleIntents(bool done);
    Status settleIntents(Status s);
    // Before the index opens: a dead writer that was rewriting index pages
    // leaves the whole index to be built again from its tag definitions.
    Status rebuildAfterDeadRewrite();
    // The tags of the index file as its header pages define them (its tree
    // pages may be anything).
    Result<TagDefinitions> definitionsOnFile() const;
    // Builds the index file again with these tags: a new file in exclusive
    // use, in place under the write lock in shared use.
    Status rebuildFile(TagDefinitions defs);
    // Under the index write lock: the records of dead writers' intents get
    // their keys back from the records as stored. `everySlot`: also slots
    // found held a moment ago (an open looks at all).
    Status repairDeadWriters(bool everySlot);
    Status repairRecord(const IntentLog::Slot& slot);
    // The key and FOR condition of a tag, or why this engine cannot compute them.
    Status parseTag(const nsx::TagHeader& h, TagRuntime& rt) const;
    // (Each header's key size becomes the size its expression makes.)
    Status keysFor(TagDefinitions& tags, std::vector<NsxBuildData>& data);
    // Writes a new index file with these tags under "<index>~" and moves it
    // into place: over the old one (`replace`) or only where none is
    // (`existed` set, nothing changed, when another one appeared meanwhile).
    Status writeIndexFile(TagDefinitions tags, bool replace, bool* existed = nullptr);
    // The table refuses its writes from now on (until the index is built
    // again or the table closes): damage was met in its index.
    Status refuseForDamage(const Status& damage);
    Status needOrder() const;
    int tagIndex() const { return m_order - 1; }
    bool hasFilter() const;
    bool visibleRecord(QByteArrayView rec);
    int scopeSide(const std::vector<std::uint8_t>& key) const; // -1 before, 0 inside, 1 after
    int rangeSide(const Scope& range, const std::vector<std::uint8_t>& key) const;
    Status forEachInRanges(const std::vector<Scope>& ranges,
                           const std::function<bool(std::uint32_t recno, QByteArrayView record)>& visit);
    // The record numbers of the ranges' entries in the current order (with
    // the range each came from), from the tag alone.
    Status entriesOfRanges(const std::vector<Scope>& ranges,
                           std::vector<std::pair<std::uint32_t, std::uint32_t>>& found);
    Status settleForward(bool& ok);
    Status settleBackward(bool& ok);
    Status settleStep(bool forward);
    Status positionTable();
    Status goEof();
    Status syncCursor();
    Status buildData(const std::vector<const TagRuntime*>& tags, std::vector<NsxBuildData>& out);
    // The table file's records as a pass reads them straight from the file:
    // none where they need the table (encrypted, no records).
    struct ScanSource {
        int fd = -1;
        qint64 header = 0, reclen = 0;
        std::uint32_t records = 0;
    };
    Result<ScanSource> scanSource();
    // The answers of anyInRanges from the records: `first` holds an entry
    // of each range that has one (record number and range, by record
    // number), whose record is read; the range answers where it is visible
    // and its key, as the record stands on file now, still lies in the range
    // (`inRange`). The ranges whose entry did not answer have every entry of
    // their range (`rangeOf`) looked at, until one answers.
    Status answerFromRecords(const ScanSource& file, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& first,
                             const std::function<bool(std::uint32_t range, const std::vector<std::uint8_t>& key)>& inRange,
                             const std::function<Scope(std::uint32_t range)>& rangeOf, std::vector<bool>& any);
    // Every record in record order, read from the file a chunk at a time
    // when that is safe (else through the table).
    // `visit(recno, record)` returns false to stop.
    template <class Visit>
    Status scanRecords(Visit&& visit);
    Status rebuildAll();
    Status uniqueChange(int tag, const QByteArray* oldKey, const QByteArray* newKey, std::uint32_t recno);
    // The place of m_cursor's entry in the current order (see entryPosition).
    Result<std::uint64_t> cursorPlace();
    QByteArray seekKeyFor(QByteArrayView key) const;
    Status seekBytes(const QByteArray& key, SeekOptions options);

    Table& m_table;
    std::unique_ptr<NsxIndex> m_index;
    bool m_indexLooked = false; // the production index was looked for since the table opened
    std::vector<TagRuntime> m_tags;
    std::uint64_t m_tagsGeneration = 0; // of the index, when m_tags was made
    std::vector<Scope> m_scopes;        // per order
    int m_order = 0;
    NsxCursor m_cursor;
    bool m_bof = false;
    bool m_found = false;
    Expression m_query;
    QByteArray m_queryText;
    MemoLoader m_memo;
    IntentLog m_intents;
    bool m_intentsRefused = false; // the side file could not be made
    Status m_tagProblem; // a tag that cannot be kept: the table is read-only
    bool m_inWrite = false; // inside the table's write of a record: no flush from here
    QByteArray m_oldKey, m_newKey; // a record's keys before and after its change (kept for their memory)
    bool m_openedForCheck = false; // the index is open read-only for check()
    // Steps of one entry in a row (skip(1) or skip(-1) in the same
    // direction, no other move between): a walk, whose next records the
    // table reads together with the one it stands on.
    int m_steps = 0;
    bool m_stepForward = true;
    // Records read with the one a walk reads: twice as many as the steps
    // taken so far, at least kFirstAhead, at most the rest of the leaf.
    static constexpr int kFirstAhead = 15;
    // How often the last moves to a place (a seek, top, bottom, go) were
    // followed by a walk: up one for each that was, down one for each that
    // was not, from 0 to 3. From 2 on, the record such a move lands on is
    // read with as many after it as the last walk took steps; a handle that
    // seeks and reads one record keeps reading it alone.
    int m_walkScore = 0;
    int m_lastWalk = 0; // the steps of the last walk
    void positioned();
};

} // namespace qb::xbase
