/*
 * Keeps padded records in memory and shows them through a view: the indices of the records that
 * are not deleted and satisfy the query, sorted by the key of the chosen tag. Changes to data,
 * order or query only mark the view stale, and rebuild() makes it anew when a method next needs
 * it. The current record is held as a 0-based index into the records, not as a place in the view,
 * so it survives a rebuild and may lie outside the view.
 */
#include "memory_table.h"

#include "core/kit/error.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

MemoryTable::MemoryTable(QList<Field> fields, QList<Tag> tags)
    : m_fields(std::move(fields)), m_tags(std::move(tags)) {
    m_order = m_tags.isEmpty() ? 0 : 1;
}

int MemoryTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Cuts or fills a value to the field's width, so that joined keys compare column by column. In an
// N field of width 5, 9 sorts before 10 because a space comes before a digit.
QString MemoryTable::pad(int f, const QString& value) const {
    const Field& d = m_fields[f];
    if (d.type == 'M') return value;
    QString v = value.left(d.width);
    return d.type == 'N' ? v.rightJustified(d.width, QLatin1Char(' '))
                         : v.leftJustified(d.width, QLatin1Char(' '));
}

qint64 MemoryTable::add(const QStringList& values) {
    Record r;
    for (int i = 0; i < m_fields.size(); ++i)
        r.values.append(pad(i, values.value(i)));
    m_records.push_back(r);
    m_dirty = true;
    return qint64(m_records.size());
}

QString MemoryTable::value(qint64 recNo, const QString& field) const {
    return m_records[size_t(recNo - 1)].values.value(fieldIndex(field));
}

void MemoryTable::setLockedByOther(qint64 recNo, bool locked) {
    if (locked)
        m_lockedByOther.insert(recNo);
    else
        m_lockedByOther.remove(recNo);
}

QString MemoryTable::tagName(int order) const {
    return order >= 1 && order <= m_tags.size() ? m_tags[order - 1].name : QString();
}

void MemoryTable::setOrder(int order) {
    m_order = std::clamp(order, 0, int(m_tags.size()));
    m_dirty = true;
}

QString MemoryTable::keyOf(int rec) const {
    if (m_order == 0) return QString();
    QString key;
    for (const QString& f : m_tags[m_order - 1].fields)
        key += m_records[size_t(rec)].values.value(fieldIndex(f));
    return key;
}

bool MemoryTable::passes(int rec) const {
    if (m_records[size_t(rec)].deleted) return false;
    return !m_predicate || m_predicate(rec);
}

void MemoryTable::rebuild() {
    if (!m_dirty) return;
    m_view.clear();
    for (int i = 0; i < int(m_records.size()); ++i)
        if (passes(i)) m_view.push_back(i);
    std::vector<QString> keys(m_records.size());
    for (int i : m_view)
        keys[size_t(i)] = keyOf(i);
    const bool desc = m_order > 0 && m_tags[m_order - 1].descending;
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        if (c != 0) return desc ? c > 0 : c < 0;
        // Equal keys stay in record order, in a descending tag too; placeOfCurrent() relies on the
        // same rule.
        return a < b;
    });
    m_keys.clear();
    m_posOf.clear();
    for (size_t p = 0; p < m_view.size(); ++p) {
        m_keys.push_back(keys[size_t(m_view[p])]);
        m_posOf.insert(m_view[p], qint64(p));
    }
    m_dirty = false;
}

// Expects a fresh view. A place before the start lands on the first record with bof set; one past
// the end leaves no current record (-1) and sets eof. An empty view sets both flags.
void MemoryTable::setCurrent(qint64 pos) {
    if (m_view.empty()) {
        m_cur = -1;
        m_eof = m_bof = true;
        return;
    }
    m_bof = false;
    m_eof = false;
    if (pos < 0) {
        pos = 0;
        m_bof = true;
    }
    if (pos >= qint64(m_view.size())) {
        m_cur = -1;
        m_eof = true;
        return;
    }
    m_cur = m_view[size_t(pos)];
}

void MemoryTable::goTop() {
    rebuild();
    setCurrent(0);
}

void MemoryTable::goBottom() {
    rebuild();
    setCurrent(qint64(m_view.size()) - 1);
    if (!m_view.empty()) m_bof = false;
}

qint64 MemoryTable::placeOfCurrent(bool& inView) {
    rebuild();
    inView = false;
    if (m_cur < 0) return qint64(m_view.size());
    const auto it = m_posOf.constFind(m_cur);
    if (it != m_posOf.constEnd()) {
        inView = true;
        return *it;
    }
    // A record not let through (just deleted, or outside the query): where its key would stand.
    const QString key = keyOf(m_cur);
    const bool desc = m_order > 0 && m_tags[m_order - 1].descending;
    qint64 p = 0;
    // Walks to the first entry that belongs after the current record. With keys A, B, B at record
    // indices 0, 1, 4 and a current index 2 whose key is B, it passes A and the first B and stops
    // at the second, giving 2.
    while (p < qint64(m_view.size())) {
        const int c = m_keys[size_t(p)].compare(key);
        if (desc ? c < 0 : c > 0) break;
        if (c == 0 && m_view[size_t(p)] > m_cur) break;
        ++p;
    }
    return p;
}

// The distance returned is cut short at either end: in a view of 5, from place 3, skip(4) returns
// 2 and skip(-7) returns -3.
qint64 MemoryTable::skip(qint64 n) {
    bool inView = false;
    const qint64 from = placeOfCurrent(inView);
    if (n == 0) return 0;
    qint64 to = from + n;
    // A record outside the view has no place of its own: the entry at from is already the next
    // one, so skip(1) must stop there. Going back needs no correction.
    if (!inView && n > 0) to = from + n - 1;
    if (m_cur < 0 && n > 0) return 0; // already at the end
    const qint64 size = qint64(m_view.size());
    setCurrent(to);
    if (to < 0) return -from;
    if (to >= size) return size - from;
    return to - from;
}

// With ascending keys 10, 20, 30, seeking 15 stops on 20 and returns false; seeking 2 also stops
// on 20 but returns true, since only the beginning has to match. Without a tag the cursor goes to
// the end.
bool MemoryTable::seek(const QString& key) {
    rebuild();
    if (m_order == 0) {
        setCurrent(qint64(m_view.size()));
        return false;
    }
    qint64 p = 0;
    while (p < qint64(m_view.size()) && m_keys[size_t(p)].left(key.size()) < key)
        ++p;
    setCurrent(p);
    // At the end p equals the number of keys, so m_eof has to be tested before p is used as an
    // index.
    return !m_eof && m_keys[size_t(p)].startsWith(key);
}

// Does not consult the view, so it can reach a deleted record or one outside the query. A number
// out of range leaves no current record.
bool MemoryTable::go(qint64 recNo) {
    if (recNo < 1 || recNo > qint64(m_records.size())) {
        m_cur = -1;
        m_eof = true;
        return false;
    }
    m_cur = int(recNo - 1);
    m_eof = m_bof = false;
    return true;
}

qint64 MemoryTable::count() {
    rebuild();
    return qint64(m_view.size());
}

qint64 MemoryTable::position() {
    bool inView = false;
    const qint64 p = placeOfCurrent(inView);
    return inView ? p + 1 : 0;
}

// Builds a list of alternatives, each a list of conditions, and joins them into one predicate. The
// text is split before parentheses are stripped, so a pair can enclose one term but not group
// several.
void MemoryTable::setQuery(const QString& expression) {
    m_query = expression.trimmed();
    m_predicate = nullptr;
    if (!m_query.isEmpty()) {
        QList<QList<std::function<bool(int)>>> anyOf; // or of ands
        for (const QString& alt :
             m_query.split(QStringLiteral(".or."), Qt::SkipEmptyParts, Qt::CaseInsensitive)) {
            QList<std::function<bool(int)>> all;
            for (QString term : alt.split(QStringLiteral(".and."), Qt::SkipEmptyParts, Qt::CaseInsensitive)) {
                term = term.trimmed();
                while (term.startsWith(QLatin1Char('(')) && term.endsWith(QLatin1Char(')')))
                    term = term.mid(1, term.size() - 2).trimmed();
                static const QRegularExpression contains(QStringLiteral("^\"([^\"]*)\"\\s*\\$\\s*(\\w+)$"));
                static const QRegularExpression compare(QStringLiteral("^(\\w+)\\s*(=|<>)\\s*\"([^\"]*)\"$"));
                if (auto m = contains.match(term); m.hasMatch()) {
                    const QString text = m.captured(1);
                    const int f = fieldIndex(m.captured(2));
                    all.append(
                        [this, f, text](int r) { return m_records[size_t(r)].values[f].contains(text); });
                } else if (auto c = compare.match(term); c.hasMatch()) {
                    const int f = fieldIndex(c.captured(1));
                    const bool equal = c.captured(2) == QLatin1String("=");
                    const QString text = c.captured(3);
                    // The test runs on the padded value: in an N field of width 3, 5 is stored
                    // after two spaces, so = "5" does not match it. For <> the result is compared
                    // with false.
                    all.append([this, f, equal, text](int r) {
                        return m_records[size_t(r)].values[f].startsWith(text) == equal;
                    });
                } else {
                    throw qb::Error(QStringLiteral("Syntax error in expression: ") + term);
                }
            }
            anyOf.append(all);
        }
        m_predicate = [anyOf](int r) {
            return std::any_of(anyOf.begin(), anyOf.end(), [r](const auto& all) {
                return std::all_of(all.begin(), all.end(), [r](const auto& t) { return t(r); });
            });
        };
    }
    m_dirty = true;
    goTop();
}

QString MemoryTable::field(const QString& name) const {
    ++m_reads;
    if (!m_failText.isEmpty()) throw qb::Error(m_failText);
    const int f = fieldIndex(name);
    if (f < 0) throw qb::Error(QStringLiteral("Field not found: ") + name);
    if (m_cur < 0) return pad(f, QString());
    return m_records[size_t(m_cur)].values[f];
}

// The current record must be locked first. The view goes stale because the new value can change
// the record's key or its standing in the query.
void MemoryTable::setField(const QString& name, const QString& value) {
    const int f = fieldIndex(name);
    if (f < 0) throw qb::Error(QStringLiteral("Field not found: ") + name);
    if (m_cur < 0 || !m_locked.contains(m_cur + 1)) throw qb::Error(QStringLiteral("Record not locked"));
    m_records[size_t(m_cur)].values[f] = pad(f, value);
    m_dirty = true;
}

// The new record becomes current even if the query would hide it, but it is not locked: lock() has
// to come before setField().
void MemoryTable::appendBlank() {
    add({});
    m_cur = int(m_records.size()) - 1;
    m_eof = m_bof = false;
}

void MemoryTable::lock() {
    if (m_cur < 0) throw qb::Error(QStringLiteral("No current record"));
    if (m_lockedByOther.contains(m_cur + 1)) throw qb::Error(qb::recordLockFailureText());
    m_locked.insert(m_cur + 1);
}

void MemoryTable::unlock() {
    if (m_cur >= 0) m_locked.remove(m_cur + 1);
}

// Only marks the record, so the other record numbers stay valid. It also stays current, and
// skip(1) from it reaches the record that followed.
void MemoryTable::remove() {
    if (m_cur < 0 || !m_locked.contains(m_cur + 1)) throw qb::Error(QStringLiteral("Record not locked"));
    m_records[size_t(m_cur)].deleted = true;
    m_dirty = true;
}

// Gives up the locks and the position but keeps the records for the next open().
void MemoryTable::close() {
    m_open = false;
    m_locked.clear();
    m_cur = -1;
    m_eof = m_bof = true;
}

void MemoryTable::open() {
    if (m_exclusive && m_openElsewhere) throw qb::Error(QStringLiteral("File is in use by another user"));
    m_open = true;
    m_dirty = true;
    goTop();
}

// goTop() also drops the current index, which would otherwise point into the emptied list.
void MemoryTable::zap() {
    if (!m_open || !m_exclusive) throw qb::Error(QStringLiteral("Exclusive use required"));
    m_records.clear();
    m_locked.clear();
    m_dirty = true;
    goTop();
}
