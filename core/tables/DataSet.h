#pragma once
// DataSet: one table as the program's windows and procedures hold it. The
// settings a data set carries (folder, file name, table type, Exclusive,
// commit level, password, speed mode, index order) are set while it is
// closed; an open routine (uLibQB.h, uLibZN.h, uZNEvent.h) binds it to its
// table, builds the index when it is missing and opens it. After that the
// data set reads and writes records of the table engine, in its current index
// order, through its query, with records marked deleted hidden as the table
// environment says.
//
// Engine failures (a missing table, a lock that another user holds, a field
// the file lacks, a value too wide for its field, a damaged file) are raised as
// qb::Error in the program's words, naming the file or field (EngineError.h);
// the default handler shows it. Expected outcomes (not found, end of file) are
// results.
//
// A write, or a change begun, while the table's file is gone from its folder
// (the data folder renamed away, a share that dropped) is refused as a
// missing table, though the file held open would still take it.
//
// Writing. Every writer follows one order: lock the record, write the fields,
// unlock, commit. The operations below (change, append, save, removeKey,
// bulkChange) do exactly that, so that no window spells it out. Texts are cut
// to their field's width on a CP949 character boundary. A new record is added
// only after its writer's values were checked against the fields (the writer
// runs twice, first without writing: writers only set fields), so a refused
// value leaves no record behind. A change finds the record afresh under its
// lock; one that another user deleted meanwhile is not written: the change
// raises kit::RecordDeleted, whose text is xRecordDeletedMessage's.
//
// Changes of a record shown earlier. A window that edits a record it has
// shown begins the change (beginChange): the record is read afresh, so the
// window shows what the file holds, and its image is kept (every field as
// field() reads it, memo contents included, and the files beside the record
// that the change writes too). From then on every locked write of that
// record, by change(), save(), a writer's own lock() or RowLocks, compares
// under the lock the stored values of the fields the write sets (all fields
// for a lock() without a writer, or a delete) with the image; when another
// user changed one, nothing is written and kit::RecordChanged is raised.
// Fields the write does not set are read afresh under the lock and written
// back as stored, so another user's change of them stays. After a write the
// image holds what was written of the fields written; endChange() forgets the
// images.
//
// A DataSet is also the kit's TxCursor, so list windows and grids run on it.

#include "core/kit/TxCursor.h"
#include "platform/fs/wholefile.h"
#include "platform/xbase/table.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qb::xbase {
class TableOrders;
}

namespace qb::tables {

struct TagDef;
struct EngineContext;

// An index made before the program had one of the tags its lists are found
// through (an old data folder moved over): the lists stay right but read the
// whole table. Says so, naming the index file, the tag and the system check
// that makes the index again, as a notice (once the work at hand is done,
// after the list that met it; the list goes on meanwhile), once
// for each data folder in a program run: the check makes every index of the
// folder at once, so one word of it is enough, and a folder left as it was
// is named again at the next start.
void tellMissingIndexTag(const QString& indexPath, const QString& tag);
QString missingIndexTagText(const QString& indexFile, const QString& tag);

// A file beside a record (a card's memo file) as it stands now; empty when
// it is missing. A window that writes such a file without its record (the
// notepad) keeps it when it shows the file and checks it before it writes:
// checkShownFile raises kit::RecordChanged when another user changed it.
QByteArray shownFile(const QString& path);
void checkShownFile(const QString& path, const QByteArray& shown);

// A record as a change began from it: its fields (kit::ShownRecord) and the
// files beside it.
struct RecordImage : kit::ShownRecord {
    QHash<QString, QByteArray> files; // by path; empty for a missing file
};

// A key range of a tag in the table's bytes (CP949), each bound compared on
// its own length as DataSet::setScope compares them; an empty bound is open.
struct KeyRange {
    QByteArray top, bottom;
};

class DataSet : public kit::TxCursor {
  public:
    DataSet();
    // A data set whose file name is set already ("ZNEVENT.DBF").
    explicit DataSet(const QString& tableName);
    ~DataSet() override;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // ---- settings --------------------------------------------------------------
    // The file name, Exclusive and the commit level cannot change while the data
    // set is open ("Cannot perform this operation on an open table", "Cannot
    // change the commit level while the table is opened").
    void setDatabaseName(const QString& folder);
    QString databaseName() const;
    void setTableName(const QString& fileName); // "QBM.DBF"
    QString tableName() const override;
    void setTableType(xbase::TableType type);
    xbase::TableType tableType() const;
    void setExclusive(bool exclusive) override;
    bool exclusive() const;
    void setCommitLevel(xbase::CommitLevel level);
    xbase::CommitLevel commitLevel() const;
    // The password of an encrypted table.
    void setPassword(const QByteArray& password);
    bool hasPassword() const;
    // Speed mode for bulk changes: no sync per record; turning it off commits.
    void setSpeedMode(bool on);
    bool speedMode() const;

    // ---- open and close --------------------------------------------------------
    // Opens with the settings above (shared unless Exclusive) and selects the
    // index order the data set holds when the index has it.
    void open() override;
    // Writes what is pending, releases every lock, closes. Closing a closed data
    // set does nothing.
    void close() override;
    void setActive(bool active);
    bool active() const override;
    // The table's ".DBF" and the ".NSX" beside it (the file name with ".DBF"
    // replaced), found case-insensitively.
    QString path() const;
    QString indexPath() const;

    // ---- index ---------------------------------------------------------------------
    // Creates the tags in this order (order n is the n-th tag of the index
    // file), creating the index file when it is absent.
    void createTags(const QList<TagDef>& tags);
    // Order of a tag name (case-insensitive); 0 when the index has no such tag.
    int orderOfTag(const QString& tagName) const;
    void setOrderTag(const QString& tagName);

    // ---- seek --------------------------------------------------------------------
    // Seek in the current order with the environment's soft seek; found()
    // tells whether a key beginning with `key` was found.
    bool found() const;
    bool seekLast(const QString& key);
    // Limits the current order to keys from top to bottom; empty bounds are open.
    void setScope(const QString& top, const QString& bottom);
    void clearScope();
    // Records that pass the query in the whole table (deleted ones hidden).
    qint64 queryCount();

    // ---- a few records of a large table --------------------------------------
    // The numbers of the visible records whose keys in tag `tag` lie from
    // `top` to `bottom` (as setScope takes them), in the order a walk of tag
    // `orderTag` meets them (that tag's FOR condition applies too). Only the
    // tag's range and those records are read, never the whole table: a window
    // lists one customer's orders, or one day's, in an order other than the
    // one that finds them. The current order, its scope and the record stay.
    QList<qint64> recordsInRange(const QString& tag, const QString& top, const QString& bottom,
                                 const QString& orderTag);
    // The same for the records that `"value" = FIELD` lets through (the
    // field equal to the value cut or padded to its width), found through
    // the tag named after the field, whose key begins with it.
    QList<qint64> recordsHolding(const QString& field, const QString& value, const QString& orderTag);
    // The numbers of the last `max` records a walk of the current order
    // meets (deleted ones hidden), in that order. With no query, from the
    // tag and the deleted records kept for the file (DeletedRecords.h): no
    // record is read while the file stays as it was. The record is left at
    // the end of file.
    QList<qint64> lastRecNos(int max);

    // ---- queries found through a tag ------------------------------------------
    // With this on, a query that compares a text field with a text, alone
    // or as one part of parts joined with .and. (`FIELD = "text"`, `FIELD <>
    // "text"`), where a tag's key begins with that field (and the tag holds
    // every record: no FOR condition, not unique), is served through the
    // tag: the records it lets through are found in the tag's ranges of
    // keys that such a comparison allows, reading those ranges and those
    // records only, instead of walking the order over the whole table.
    // Moves, seeks, counts and positions then run over them in the current
    // order, as a walk of the order meets them. They are found again when
    // the order changes, and whenever the table's file changed since (a
    // write here or on another PC) before a move to the top or the bottom,
    // a seek, a count or a position. For a list window whose rows are a few
    // of a large table, shown in an order other than the tag that finds
    // them. Off by default: a walk that writes as it goes would find them
    // again at every step.
    void setQueriesThroughTags(bool on);
    bool queriesThroughTags() const { return m_throughTags; }

    // ---- fields ---------------------------------------------------------------------
    QString fieldTrim(const QString& name) const; // field() without trailing blanks
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    void setInteger(const QString& name, qint64 value);
    void setNumber(const QString& name, double value);
    // A field's place in the table, for reading one field of many records by
    // place (a report's lines): the name is looked up once. A name the table
    // lacks raises as field() does. A place holds while the table stays open.
    int fieldPlace(const QString& name) const;
    // field() and integer() of the field at a place.
    QString fieldAt(int place) const;
    qint64 integerAt(int place) const;
    // Field widths and types as the file has them.
    int fieldWidth(const QString& name) const;
    char fieldType(const QString& name) const;

    // ---- the write discipline ----------------------------------------------------
    using Writer = std::function<void(DataSet&)>;
    // Change the current record: lock, write, unlock, commit.
    void change(const Writer& write);
    // As change(), checking only the fields named against a kept image
    // (a writer that merges its input into the stored record under the lock,
    // such as the planner's day with its sorted slots).
    void change(const Writer& write, const QStringList& checked);
    // New record: append a blank record, then as change.
    void append(const Writer& write);
    // New or reuse: seek `key` in the current order; when no record holds exactly
    // that key (blanks after it aside), append a blank record; then as change.
    // True when a record was appended.
    bool save(const QString& key, const Writer& write);
    // Delete: seek `key` exactly in the current order, lock, mark deleted, unlock,
    // commit. False when no record holds the key.
    bool removeKey(const QString& key);
    // A file beside the record (a card's memo, a picture), written by a
    // writer with the record's fields, once: for a new record before the
    // record is added, for a change with its fields. A file that cannot be
    // written raises, naming it and why, and nothing of the record is stored.
    void writeBeside(const std::function<fileio::Written()>& write);
    // Bulk change: every record that passes `query` (all records for an empty
    // one) and is not marked deleted is locked, written and unlocked in speed mode,
    // with one commit at the end. The records are chosen before the first is
    // written, so a change of the queried field or of the order's key neither
    // skips nor repeats records. The current record and the query stay as they
    // were. Returns the number of records written.
    qint64 bulkChange(const QString& query, const Writer& write);

    // ---- changes of a record shown earlier (see above)
    using kit::TxCursor::beginChange;
    bool beginChange(const QStringList& files) override;
    void endChange() override;
    // The current record's image as it stands in this data set now.
    RecordImage image(const QStringList& files = {}) const;
    // Keeps an image that another data set on the same table took when it
    // showed the record, for a writer that opens its own data set.
    void keepShown(const RecordImage& image);
    kit::ShownRecord shownRecord() const override;
    void keepShownRecord(const kit::ShownRecord& shown) override;
    bool hasShown(qint64 recNo) const { return m_shown.contains(recNo); }
    // For a writer that finds the row a window showed by its key, in a data
    // set of its own: `shown` is the row as shown (recNo 0: the window showed
    // none), `found` whether a live row holds the key where the data set now
    // stands. A row another user made since, a shown row deleted since
    // (kit::RecordDeleted) or moved to another key, or another row under the
    // key raise as the check does; otherwise the image is kept for the write.
    void keepShownRow(const RecordImage& shown, bool found);
    // beginChange() of each record (numbers 0 passed over), the rows a
    // change of several records shows; the current record stays current.
    void beginChanges(const QList<qint64>& recNos);
    // The check of such a change as a whole: `found`, the rows it finds now
    // (0s passed over), must be the rows whose images are kept; a row another
    // user added or took away since raises kit::RecordChanged.
    void checkShownRows(QList<qint64> found) const;
    // Locks the current record for `write` and makes the check above: a
    // record deleted meanwhile raises kit::RecordDeleted, one changed since its
    // image raises kit::RecordChanged; either way the lock is released again
    // and nothing is written. A writer that only deletes finds a record that
    // is deleted already (and was not shown for a change) done: false, not
    // locked. RowLocks locks its rows through this.
    bool lockForWrite(const Writer& write);

    // ---- cleaning (exclusive use) ------------------------------------------------
    void pack();
    void zap() override;

    // ---- TxCursor ------------------------------------------------------------------
    int tagCount() const override;
    QString tagName(int order) const override;
    int order() const override;
    void setOrder(int order) override;
    void goTop() override;
    void goBottom() override;
    qint64 skip(qint64 n) override;
    bool eof() const override;
    bool bof() const override;
    bool seek(const QString& key) override;
    qint64 recNo() const override;
    bool go(qint64 recNo) override;
    qint64 recCount() const override;
    qint64 count() override;
    QByteArray changeMark() const override; // the file's stamp
    // The records in the file, while no query or scope of the current order
    // narrows what is let through (only deleted records are hidden then).
    qint64 countBound() override;
    qint64 position() override;
    // One look at the index for the block (TableOrders::beginLook).
    void beginBlock() override;
    void endBlock() override;
    void setQuery(const QString& expression) override;
    QString query() const override;
    bool hasField(const QString& name) const override;
    QString field(const QString& name) const override;
    // As the table catalogue names them (TableDef::phones).
    bool isPhoneField(const QString& name) const override;
    void setField(const QString& name, const QString& value) override;
    // Told of every text that setField stores cut to its field (trailing
    // blanks aside), with the field and the whole text; a sheet import
    // lists them. None by default.
    using CutWatch = std::function<void(const QString& field, const QString& text)>;
    void setCutWatch(CutWatch watch) { m_cutWatch = std::move(watch); }
    bool deleted() const override;
    void appendBlank() override;
    void lock() override;
    void unlock() override;
    void commit() override;
    void remove() override;
    // As append() or change().
    void writeRecord(bool append, const std::function<void()>& write) override;

    // The engine's objects, for the table layer and the system check.
    xbase::Table& table() { return *m_table; }
    xbase::TableOrders& orders() { return *m_orders; }

  private:
    // What the setters do with a value: write it, only check it, or only
    // note the field (the check of a shown record).
    enum class SetMode { Write, Check, Note };

    void needOpen() const;
    // Open, and its file still where the data folder keeps it: a folder that
    // went away (a share that dropped, a folder renamed) takes no write.
    void needThere() const;
    // Raises a failed engine status in the program's words, naming this
    // table's file (or its index or memo file) and the field.
    EngineContext context(const QString& field = {}, const QString& value = {}) const;
    void check(const xbase::Status& s, const QString& field = {}, const QString& value = {}) const;
    template <class T> T value(xbase::Result<T> r, const QString& field = {}) const {
        check(r.status(), field);
        return std::move(r.value());
    }
    // Whether the value fits the field, as the engine would answer (nothing written).
    xbase::Status fits(const QString& name, const QString& text, const qint64* integer,
                       const double* number) const;
    // Runs a writer with the setters only checking their values.
    void checkValues(const Writer& write);
    // Runs a writer with the setters doing as `mode` says, then writing again.
    void runAs(SetMode mode, const Writer& write);
    // The check of a locked existing record (see lockForWrite); `write` null:
    // every field counts; `checked` names the fields in place of the writer's.
    // With `deletedCounts` false only a record with a kept image is checked for
    // deletion.
    void checkShown(const Writer* write, bool deletedCounts, const QStringList* checked = nullptr);
    // The fields `write` sets, the writer run without writing ("*": a delete).
    QStringList noted(const Writer& write);
    // The image of a record just written, when one is kept.
    void keepWritten(qint64 recNo);
    // Lock, write, unlock, commit; a failing writer leaves the record as it was.
    void writeLocked(const Writer& write, bool appended, bool commit, const QStringList* checked = nullptr);
    // The name of the field at a place, for an error's text.
    QString placeName(int place) const;
    // The current record's key in the current order equals `key` padded.
    bool holdsKey(const QString& key) const;

    // A record found through a tag, with its key in the order it is listed in.
    struct Found {
        QByteArray key;
        qint64 recNo;
    };
    // The visible records whose keys in `tag` lie in `ranges`, each once, in
    // the order of index order `order` (record order for 0).
    std::vector<Found> findInRanges(const QString& tag, const QList<KeyRange>& ranges, int order);
    // The tag and its ranges that serve a query, when one does.
    struct QueryRanges {
        QString tag;
        QList<KeyRange> ranges;
    };
    std::optional<QueryRanges> rangesOfQuery(const QByteArray& query) const;
    // Whether a tag whose key begins with the field could serve a part of a
    // query that compares it with these texts.
    bool servableByTag(const QByteArray& field, const QList<QByteArray>& texts) const;
    // A query no tag of the open index serves, where the table's catalogue
    // row has a tag that would: the index was made before that tag (an old
    // data folder), and tellMissingIndexTag says so.
    void tellMissingTag(const QByteArray& query) const;
    // The rows of the current query when a tag serves it, found again where
    // they may be stale (`strict`: also where the file's stamp was too young
    // to trust); null when no tag serves the query.
    struct QueryRows;
    QueryRows* queryRows(bool strict);
    void goRow(QueryRows& rows, qint64 row);
    // No query, no scope, deleted records hidden, shared: the list is the
    // whole table, whose deleted records are known (DeletedRecords.h).
    bool wholeTable() const;
    std::optional<qint64> wholeTablePosition();

    bool m_throughTags = false;
    QHash<QByteArray, std::optional<QueryRanges>> m_queryRanges; // by query text (CP949), once worked out
    std::unique_ptr<QueryRows> m_rows;
    bool m_rowsSeek = false;  // the last seek ran over the rows
    bool m_rowsFound = false; // and found its key
    // The keys in the current order of the deleted records, while the same
    // marks and order hold.
    struct DeletedKeys;
    std::unique_ptr<DeletedKeys> m_deletedKeys;

    std::unique_ptr<xbase::Table> m_table;
    std::unique_ptr<xbase::TableOrders> m_orders;
    int m_order = 0; // the order selected at open (until the index is there)
    SetMode m_setMode = SetMode::Write;
    CutWatch m_cutWatch;
    bool m_besideWritten = false; // the files beside a new record went with its check
    QStringList m_noted;          // the fields a writer set while noting; "*" for a delete
    QStringList m_written;        // the fields written since the lock, while images are kept
    QHash<qint64, RecordImage> m_shown;
    // Orders that had a scope set and not cleared since, with its bounds.
    QHash<int, std::pair<QString, QString>> m_scopes;
};

} // namespace qb::tables
