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
// Writing. Every writer follows one order: lock the record, write the fields,
// unlock, commit. The operations below (change, append, save, removeKey,
// bulkChange) do exactly that, so that no window spells it out. Texts are cut
// to their field's width on a CP949 character boundary. A new record is added
// only after its writer's values were checked against the fields (the writer
// runs twice, first without writing: writers only set fields), so a refused
// value leaves no record behind. A change finds the record afresh under its
// lock; one that another user deleted meanwhile is not written: the change
// raises kit::RecordDeleted, whose text is xDBErrorMessage's.
//
// A DataSet is also the kit's TxCursor, so list windows and grids run on it.

#include "core/kit/TxCursor.h"
#include "platform/xbase/table.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qb::xbase {
class TableOrders;
}

namespace qb::tables {

struct TagDef;
struct EngineContext;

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

    // ---- fields ---------------------------------------------------------------------
    QString fieldTrim(const QString& name) const; // field() without trailing blanks
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    void setInteger(const QString& name, qint64 value);
    void setNumber(const QString& name, double value);
    // Field widths and types as the file has them.
    int fieldWidth(const QString& name) const;
    char fieldType(const QString& name) const;

    // ---- the write discipline ----------------------------------------------------
    using Writer = std::function<void(DataSet&)>;
    // Change the current record: lock, write, unlock, commit.
    void change(const Writer& write);
    // New record: append a blank record, then as change.
    void append(const Writer& write);
    // New or reuse: seek `key` in the current order; when no record holds exactly
    // that key (blanks after it aside), append a blank record; then as change.
    // True when a record was appended.
    bool save(const QString& key, const Writer& write);
    // Delete: seek `key` exactly in the current order, lock, mark deleted, unlock,
    // commit. False when no record holds the key.
    bool removeKey(const QString& key);
    // Bulk change: every record that passes `query` (all records for an empty
    // one) and is not marked deleted is locked, written and unlocked in speed mode,
    // with one commit at the end. The records are chosen before the first is
    // written, so a change of the queried field or of the order's key neither
    // skips nor repeats records. The current record and the query stay as they
    // were. Returns the number of records written.
    qint64 bulkChange(const QString& query, const Writer& write);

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
    // The records in the file, while no query or scope of the current order
    // narrows what is let through (only deleted records are hidden then).
    qint64 countBound() override;
    qint64 position() override;
    void setQuery(const QString& expression) override;
    QString query() const override;
    bool hasField(const QString& name) const override;
    QString field(const QString& name) const override;
    // As the table catalogue names them (TableDef::phones).
    bool isPhoneField(const QString& name) const override;
    void setField(const QString& name, const QString& value) override;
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
    void needOpen() const;
    // Raises a failed engine status in the program's words, naming this
    // table's file (or its index or memo file) and the field.
    EngineContext context(const QString& field = {}, const QString& value = {}) const;
    void check(const xbase::Status& s, const QString& field = {}, const QString& value = {}) const;
    template <class T> T value(xbase::Result<T> r, const QString& field = {}) const {
        check(r.status(), field);
        return std::move(r.value());
    }
    // Whether the value fits the field, as the engine would answer (nothing written).
    xbase::Status fits(const QString& name, const QString& text, const qint64* integer, const double* number) const;
    // Runs a writer with the setters only checking their values.
    void checkValues(const Writer& write);
    // Lock, write, unlock, commit; a failing writer leaves the record as it was.
    void writeLocked(const Writer& write, bool appended, bool commit);
    // The current record's key in the current order equals `key` padded.
    bool holdsKey(const QString& key) const;

    std::unique_ptr<xbase::Table> m_table;
    std::unique_ptr<xbase::TableOrders> m_orders;
    int m_order = 0; // the order selected at open (until the index is there)
    bool m_checking = false;
    QList<int> m_scopedOrders; // orders that had a scope set and not cleared since
};

} // namespace qb::tables
