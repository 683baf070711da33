#pragma once
// MemoryTable: a TxCursor over records held in memory, standing in for a table
// of the engine in the kit's tests and benchmark. It keeps the contract of
// core/kit/TxCursor.h: index orders over field concatenations, soft seek,
// deleted records hidden, a small query language, record locks (another
// user's lock can be simulated) and writes only into a locked record.
//
// Queries: terms `FIELD = "text"` (the field begins with the text), `FIELD <>
// "text"`, `"text" $ FIELD` (contains), joined by .and. / .or. (.and. binds
// tighter), each term optionally in parentheses.

#include "core/kit/TxCursor.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class MemoryTable : public qb::kit::TxCursor {
  public:
    struct Field {
        QString name;
        int width = 10;
        char type = 'C'; // C text, N number (right-aligned), M memo
    };
    struct Tag {
        QString name;
        QStringList fields; // key = the fields joined
        bool descending = false;
    };

    MemoryTable(QList<Field> fields, QList<Tag> tags);

    // ---- test side
    // Appends a record with values in field order (missing ones blank); its number.
    qint64 add(const QStringList& values);
    QString value(qint64 recNo, const QString& field) const;
    bool isDeleted(qint64 recNo) const { return m_records[size_t(recNo - 1)].deleted; }
    void setLockedByOther(qint64 recNo, bool locked);
    bool isLocked(qint64 recNo) const { return m_locked.contains(recNo); }
    int lockedCount() const { return int(m_locked.size()); }
    int commits() const { return m_commits; }
    // Field reads since the last reset: shows how much of the table a grid read.
    qint64 reads() const { return m_reads; }
    void resetReads() { m_reads = 0; }
    // Every field read fails with this text while it is not empty.
    void failReads(const QString& text) { m_failText = text; }
    void setTableName(const QString& name) { m_name = name; }
    // Another user has the table open: opening it alone fails.
    void setOpenElsewhere(bool on) { m_openElsewhere = on; }
    bool exclusive() const { return m_exclusive; }

    // ---- TxCursor
    int tagCount() const override { return int(m_tags.size()); }
    QString tagName(int order) const override;
    int order() const override { return m_order; }
    void setOrder(int order) override;
    void goTop() override;
    void goBottom() override;
    qint64 skip(qint64 n) override;
    bool eof() const override { return m_eof; }
    bool bof() const override { return m_bof; }
    bool seek(const QString& key) override;
    qint64 recNo() const override { return m_cur >= 0 ? m_cur + 1 : qint64(m_records.size()) + 1; }
    bool go(qint64 recNo) override;
    qint64 recCount() const override { return qint64(m_records.size()); }
    qint64 count() override;
    qint64 position() override;
    void setQuery(const QString& expression) override;
    QString query() const override { return m_query; }
    bool hasField(const QString& name) const override { return fieldIndex(name) >= 0; }
    QString field(const QString& name) const override;
    void setField(const QString& name, const QString& value) override;
    bool deleted() const override { return m_cur >= 0 && m_records[size_t(m_cur)].deleted; }
    void appendBlank() override;
    void lock() override;
    void unlock() override;
    void commit() override { ++m_commits; }
    void remove() override;
    QString tableName() const override { return m_name; }
    bool active() const override { return m_open; }
    void close() override;
    void setExclusive(bool on) override { m_exclusive = on; }
    void open() override;
    void zap() override;

  private:
    struct Record {
        QStringList values;
        bool deleted = false;
    };
    int fieldIndex(const QString& name) const;
    QString pad(int field, const QString& value) const;
    QString keyOf(int rec) const;
    bool passes(int rec) const;
    void rebuild();
    // Position of the current record in the view, or where it would stand.
    qint64 placeOfCurrent(bool& inView);
    void setCurrent(qint64 pos);

    QList<Field> m_fields;
    QList<Tag> m_tags;
    std::vector<Record> m_records;
    int m_order = 0;
    QString m_query;
    std::function<bool(int)> m_predicate;
    std::vector<int> m_view;     // records let through, in order
    std::vector<QString> m_keys; // their keys
    QHash<int, qint64> m_posOf;
    bool m_dirty = true;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    QSet<qint64> m_locked;
    QSet<qint64> m_lockedByOther;
    int m_commits = 0;
    mutable qint64 m_reads = 0;
    QString m_failText;
    QString m_name;
    bool m_open = true;
    bool m_exclusive = false;
    bool m_openElsewhere = false;
};
