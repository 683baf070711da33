#pragma once
// TxCursor: a table as a list window and its grid see it. The table layer
// implements it over the table engine (one open table with its compound
// index); the kit never touches the engine itself.
//
// The records a cursor lets through are those of the table in its current
// index order that pass its current query, records marked deleted hidden (the
// table environment of the program). Moves, counts and positions below are
// all over these records. One record is current, or none (past the end).
//
// Engine failures (a lock refused, a field the file lacks, a closed table) are
// raised as qb::Error (core/kit/error.h), which the default handler shows.
// Expected outcomes (not found, end of file) are results, never exceptions.
//
// A grid over a cursor reads only the rows it shows: it moves the cursor to
// read them and puts it back on the record that was current, so a cursor must
// return to a record by its number cheaply (go) and skip cheaply.

#include "core/kit/error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qb::kit {

// A record as a window showed it: its number and every field as the
// cursor's field() read it, by upper-case name.
struct ShownRecord {
    qint64 recNo = 0;
    QHash<QString, QString> fields;
};

class TxCursor {
  public:
    virtual ~TxCursor() = default;

    // ---- index orders
    // Order n (from 1) is the n-th tag of the index file; 0 is record order.
    virtual int tagCount() const = 0;
    // The tag's name (named after its first field); empty for 0 or a bad n.
    virtual QString tagName(int order) const = 0;
    virtual int order() const = 0;
    // Selects an order; the current record stays current.
    virtual void setOrder(int order) = 0;

    // ---- moves
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    // Moves n records forward (back when n < 0). Moving past the last record
    // leaves no record current and eof() true; moving before the first leaves
    // the first record current and bof() true. Returns the records moved.
    // When no record is let through, goTop and goBottom leave both eof() and
    // bof() true: that is how callers see an empty list.
    virtual qint64 skip(qint64 n) = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    // Soft seek in the current order: true when a record's key begins with
    // `key`; otherwise false, standing on the first greater key, or at the end.
    virtual bool seek(const QString& key) = 0;

    // ---- positions
    // Physical record number (from 1) of the current record; stays valid while
    // the table is open. At the end it is the record count + 1.
    virtual qint64 recNo() const = 0;
    // Makes that record current, whether or not the query lets it through;
    // false (and nothing current) when no such record exists.
    virtual bool go(qint64 recNo) = 0;
    // Records in the file, deleted ones included.
    virtual qint64 recCount() const = 0;
    // Number of records let through. May scan the table when a query is set.
    virtual qint64 count() = 0;
    // An upper bound of count() known without reading the table, or -1 when
    // only count() can tell. A grid shows that many rows until it meets the
    // end, so that opening it does not read the whole table.
    virtual qint64 countBound() { return -1; }
    // Bytes that change whenever the records change, here or in another
    // program (empty when not known): a count taken stays right while they
    // stay the same.
    virtual QByteArray changeMark() const { return {}; }
    // Position (from 1) of the current record among the records let through;
    // 0 when none is current. May scan the table when a query is set.
    virtual qint64 position() = 0;

    // ---- query: an xBase condition ("QBH02 = \"미결\"", "\"025\" $ ZNM55",
    // .and., .or.); an empty text removes it. Goes to the first record.
    virtual void setQuery(const QString& expression) = 0;
    virtual QString query() const = 0;

    // ---- fields, by name, of the current record
    virtual bool hasField(const QString& name) const = 0;
    // As stored: text padded with blanks to the field's width, numbers as
    // their text, memos whole. Callers trim where they need to.
    virtual QString field(const QString& name) const = 0;
    // Whether the field holds a telephone number (the table layer knows its
    // tables' telephones; a cursor of no table has none).
    virtual bool isPhoneField(const QString& name) const {
        (void)name;
        return false;
    }
    // The field as it is shown, printed, exported, searched or sent: as
    // field(), but a telephone holding nothing after its area code or mobile
    // prefix ("01 -", as an input box's mask left it in records stored
    // earlier) is blanks of the field's width (xPhoneValue). Stored records
    // are not changed.
    QString shownField(const QString& name) const;
    // Into the current record, which must be locked.
    virtual void setField(const QString& name, const QString& value) = 0;
    virtual bool deleted() const = 0;

    // ---- the write discipline: lock, write fields, unlock, commit
    virtual void appendBlank() = 0; // a blank record, made current
    virtual void lock() = 0;        // the current record; qb::Error when another user holds it
    virtual void unlock() = 0;
    virtual void commit() = 0;
    virtual void remove() = 0; // marks the current (locked) record deleted
    // One save in that order: a blank record appended (append) or the current
    // one, locked; `write` sets its fields; unlocked, committed. A `write` that
    // fails unlocks the record and passes the error on. The table layer also
    // puts the record back as it was, so a half-written record never reaches
    // the file and a record appended for it does not show up.
    virtual void writeRecord(bool append, const std::function<void()>& write);

    // ---- a change of a record shown earlier
    // Reads the current record afresh from the file and keeps it as the
    // start of a change, with the files beside the record that the change
    // also writes (a card's memo file). Every later locked write of that
    // record compares what is stored then with what was kept: when another
    // user changed a field the write sets (or a kept file), nothing is
    // written and RecordChanged is raised; a record deleted meanwhile raises
    // RecordDeleted. False, keeping nothing, when no record is current or
    // another user deleted it. A cursor without a file keeps nothing.
    bool beginChange() { return beginChange(QStringList()); }
    virtual bool beginChange(const QStringList& files) {
        (void)files;
        return !eof() && !deleted();
    }
    // Forgets what beginChange kept: the change was saved or dropped.
    virtual void endChange() {}
    // The current record as this cursor holds it now, without reading it
    // afresh: what a window shows of it. Empty for a cursor without a file.
    virtual ShownRecord shownRecord() const { return {}; }
    // Keeps a record as a window showed it earlier as the start of a change
    // (what beginChange keeps, taken when the record was shown): lock() and
    // every locked write of it compare with it from then on.
    virtual void keepShownRecord(const ShownRecord& shown) { (void)shown; }

    // ---- a block of records read as one
    // A grid reads the rows it shows a block at a time. Between beginBlock()
    // and endBlock() (calls nest) the moves may take what the first of them
    // learnt of other users' changes as current: the block's rows are as the
    // table stood when its reading began, and what changed after that shows
    // at the next block. Where learning that costs a read of the data
    // folder, a block costs one instead of one per row.
    virtual void beginBlock() {}
    virtual void endBlock() {}

    // ---- the table as a whole
    // The table's file name ("QBM.DBF"), for the names of exports; empty when
    // the cursor is not over a table file.
    virtual QString tableName() const { return QString(); }
    // Emptying a table (the import's "init"): close, setExclusive(true), open,
    // zap, then close, setExclusive(false) and open again. open() raises
    // qb::Error when the table cannot be had that way (another user has it
    // open, or holds it alone); setExclusive is for a closed cursor. While a
    // cursor is closed only active(), setExclusive() and open() may be called.
    // A cursor that cannot do this raises qb::Error.
    virtual bool active() const { return true; }
    virtual void close() { throw Error(QStringLiteral("이 자료는 닫을 수 없습니다.")); }
    virtual void setExclusive(bool exclusive) { (void)exclusive; }
    virtual void open() { throw Error(QStringLiteral("이 자료는 다시 열 수 없습니다.")); }
    // Removes every record, deleted ones included; the table must be open alone.
    virtual void zap() { throw Error(QStringLiteral("이 자료는 비울 수 없습니다.")); }

    // ---- the grids over this cursor (DisableControls / EnableControls)
    // A run that walks the table (a report) suspends them first: while
    // suspended a grid neither reads nor moves the cursor and keeps what it
    // showed; when the last suspension ends (calls nest) every grid reads
    // afresh and follows the current record.
    void disableControls() { ++m_controls->disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controls->disabled > 0; }

    // What the grids subscribe to; shared, so that a grid that outlives its
    // cursor (a window's data set goes before the window's child widgets) can
    // still let go of it.
    struct Controls {
        int disabled = 0;
        int nextId = 0;
        QList<std::pair<int, std::function<void()>>> listeners;
    };
    std::shared_ptr<Controls> controls() const { return m_controls; }

  private:
    std::shared_ptr<Controls> m_controls = std::make_shared<Controls>();
};

// A block of records read as one (TxCursor::beginBlock) for a scope.
class BlockRead {
  public:
    explicit BlockRead(TxCursor& cursor) : m_cursor(cursor) { m_cursor.beginBlock(); }
    ~BlockRead() { m_cursor.endBlock(); }
    BlockRead(const BlockRead&) = delete;
    BlockRead& operator=(const BlockRead&) = delete;

  private:
    TxCursor& m_cursor;
};

// Suspends the grids of a cursor for a scope.
class ControlsDisabled {
  public:
    explicit ControlsDisabled(TxCursor& cursor) : m_cursor(cursor) { m_cursor.disableControls(); }
    ~ControlsDisabled() { m_cursor.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

  private:
    TxCursor& m_cursor;
};

// A grid's call for the end of a cursor's suspensions, for its lifetime.
class ControlsListener {
  public:
    ControlsListener(TxCursor& cursor, std::function<void()> resumed);
    ~ControlsListener();
    ControlsListener(const ControlsListener&) = delete;
    ControlsListener& operator=(const ControlsListener&) = delete;

  private:
    std::weak_ptr<TxCursor::Controls> m_controls;
    int m_id = 0;
};

} // namespace qb::kit
