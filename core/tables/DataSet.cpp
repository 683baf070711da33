/*
 * Joins an engine table and its index orders into one data set for reading, moving, seeking and
 * writing, and raises failed engine calls as errors. When queries run through tags, the text
 * comparisons of a query become key ranges; queryRows collects the matching records in the current
 * order, and moves, seeks and counts then work on that list while query, order and file stamp stay
 * the same. Changes pass through writeLocked, which locks the record, compares it with the image
 * kept when it was shown, runs the caller's writer and puts the old bytes back if it throws. A
 * writer may run several times for one change, to note its fields, to check its values and to
 * write, so it must give the same calls each time.
 */
#include "core/tables/DataSet.h"

#include "core/kit/error.h"
#include "core/tables/DeletedRecords.h"
#include "core/kit/xMessage.h"
#include "core/tables/EngineError.h"
#include "core/tables/TableCatalogue.h"
#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/expr.h"
#include "platform/xbase/fieldcodec.h"
#include "platform/xbase/table_orders.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QScopedValueRollback>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>
#include <utility>

namespace qb::tables {

namespace {

QByteArray fieldName(const QString& name) {
    return name.trimmed().toLatin1();
}

xbase::Status badValue(const char* what) {
    return {xbase::ErrorCode::BadValue, QString::fromLatin1(what)};
}

// A part of a query joined to the others with .and.: a text field compared
// with a text, not equal, or equal to one of a few texts (parts joined with
// .or.).
struct QueryPart {
    QByteArray field;
    QList<QByteArray> texts;
    // False goes with exactly one text, since queryParts drops alternatives as soon as one of them
    // is a `<>`.
    bool equal = true;
};

// The pieces of `text` between the operator `op` (".and.", ".or.") where it
// stands outside quotes and parentheses.
// Where a scan of an expression stands: how deep in parentheses, and in
// which quote if any.
struct Nesting {
    // A closing parenthesis without its opening one makes this negative, and splitOutside then
    // finds no operator until it is 0 again.
    int depth = 0;
    char quote = 0;
    // Takes `c`; false when `c` is a plain character outside any quote.
    bool take(char c) {
        // Inside a quote only the same quote character ends it; parentheses and the other kind of
        // quote are plain text there. A doubled quote closes and opens again, which leaves the
        // scan inside the text.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else {
            return false;
        }
        return true;
    }
};

// `op` must be given in lower case, as the text is lowered before the comparison. There is at
// least one piece, the whole text when the operator is not found, and the pieces keep their
// surrounding blanks.
QList<QByteArray> splitOutside(const QByteArray& text, const QByteArray& op) {
    QList<QByteArray> pieces;
    Nesting at;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (at.take(c)) continue;
        if (at.depth == 0 && c == '.' && text.mid(i, op.size()).toLower() == op) {
            pieces << text.mid(from, i - from);
            from = i + op.size();
            // One less than the operator's length, because the loop adds the last step itself.
            i += op.size() - 1;
        }
    }
    pieces << text.mid(from);
    return pieces;
}

// The text without the parentheses that enclose all of it.
QByteArray withoutOuterParens(QByteArray p) {
    // Goes on while another enclosing pair is there: "((A))" becomes "A". "(A) .and. (B)" stays as
    // it is, because its first parenthesis closes before the end.
    for (p = p.trimmed(); p.startsWith('(') && p.endsWith(')');) {
        Nesting at;
        bool whole = true;
        for (qsizetype i = 0; i + 1 < p.size() && whole; ++i) {
            at.take(p[i]);
            whole = at.depth > 0 || at.quote; // the first parenthesis closes at the end only
        }
        if (!whole) break;
        p = p.mid(1, p.size() - 2).trimmed();
    }
    return p;
}

// `FIELD = "text"` or `FIELD <> "text"` (the text in double or single
// quotes); nothing for another shape.
std::optional<QueryPart> comparison(const QByteArray& piece) {
    const QByteArray p = withoutOuterParens(piece);
    qsizetype i = 0;
    while (i < p.size() && (std::isalnum(std::uint8_t(p[i])) || p[i] == '_'))
        ++i;
    QueryPart part;
    part.field = p.left(i);
    QByteArray rest = p.mid(i).trimmed();
    // A piece that begins with a digit, a quote or a sign is no field name, so the comparison is
    // not of the shape looked for.
    if (part.field.isEmpty() || std::isdigit(std::uint8_t(part.field[0]))) return std::nullopt;
    if (rest.startsWith("<>")) {
        part.equal = false;
        rest = rest.mid(2).trimmed();
    } else if (rest.startsWith('=')) {
        // Of `==` a second sign is left at the front here, and the test for a quote below refuses
        // the piece.
        rest = rest.mid(1).trimmed();
    } else {
        return std::nullopt;
    }
    // The length test keeps a single quote character from serving as both the opening and the
    // closing one.
    if (rest.size() < 2 || (rest[0] != '"' && rest[0] != '\'') || !rest.endsWith(rest[0])) return std::nullopt;
    const char q = rest[0];
    QByteArray text = rest.mid(1, rest.size() - 2);
    // A double quote within means that the piece holds more than one literal, as in `"a" + "b"`,
    // though it begins and ends with a quote.
    if (q == '"' && text.contains('"')) return std::nullopt;
    if (q == '\'') {
        // '' inside single quotes stands for one quote.
        QByteArray plain;
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k] == '\'') {
                // A lone single quote ends the literal early, as in `'a' + 'b'`; only a doubled
                // one belongs to the text.
                if (k + 1 >= text.size() || text[k + 1] != '\'') return std::nullopt;
                ++k;
            }
            plain += text[k];
        }
        text = plain;
    }
    part.texts = {text};
    return part;
}

// The query's parts of the shapes above, each alone or in parentheses;
// parts of other shapes are left out.
QList<QueryPart> queryParts(const QByteArray& query) {
    // .and. binds closer than .or.: a query with .or. outside parentheses is
    // one part.
    const QByteArray whole = withoutOuterParens(query);
    // In `A = "1" .and. B = "2" .or. C = "3"` a record may pass through C alone, so neither A nor
    // B may limit the search. Taken as one part, it is refused by comparison() below.
    const QList<QByteArray> parts =
        splitOutside(whole, ".or.").size() > 1 ? QList<QByteArray>{whole} : splitOutside(whole, ".and.");
    QList<QueryPart> out;
    for (const QByteArray& p : parts) {
        std::optional<QueryPart> part;
        for (const QByteArray& alternative : splitOutside(withoutOuterParens(p), ".or.")) {
            const std::optional<QueryPart> one = comparison(alternative);
            // Alternatives limit the records only as equalities on one field.
            if (!one || (part && (!part->equal || !one->equal ||
                                  part->field.compare(one->field, Qt::CaseInsensitive) != 0))) {
                // One unfit alternative spoils the whole part: for `A = "1" .or. B = "2"` a range
                // on A would miss the records that match through B.
                part.reset();
                break;
            }
            if (part)
                part->texts += one->texts;
            else
                part = one;
        }
        if (part) out << *part;
    }
    return out;
}

// Whether a key expression ("A", "A+B") begins with the field.
bool keyLeadsWith(const QByteArray& keyExpr, const QByteArray& field) {
    // Only a bare field name at the front counts: "NAME+DATE" leads with NAME, while "UPPER(NAME)"
    // does not, since the keys then differ from the field's text.
    return keyExpr.split('+').value(0).trimmed().compare(field, Qt::CaseInsensitive) == 0;
}

// The ranges that hold every key but those beginning with `key`: keys that
// begin as the key does up to a byte, which is smaller or greater.
QList<KeyRange> rangesOtherThan(const QByteArray& key) {
    // For "B2" the ranges are: up to "A", from "C", "B" to "B1", and "B3" to "B". An empty bound
    // is open and a bound stands for all keys beginning with it, so just the keys beginning with
    // "B2" are left out.
    QList<KeyRange> ranges;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QByteArray head = key.left(i);
        const auto b = std::uint8_t(key[i]);
        // A byte of 0 has nothing smaller and a byte of 0xFF nothing greater; without these tests
        // the neighbour would wrap round to the other end.
        if (b > 0) ranges.append({head, head + char(b - 1)});
        if (b < 0xFF) ranges.append({head + char(b + 1), head});
    }
    return ranges;
}

} // namespace

QByteArray shownFile(const QString& path) {
    QFile f(paths::native(path));
    // A file that cannot be opened reads like an empty one, so a file missing both when shown and
    // when checked counts as unchanged.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void checkShownFile(const QString& path, const QByteArray& shown) {
    if (shownFile(path) != shown) throw kit::RecordChanged(xRecordChangedText());
}

QString missingIndexTagText(const QString& indexFile, const QString& tag) {
    return QStringLiteral("자료폴더의 색인파일 %1에 %2 색인이 없어서 이 목록은 자료 전체를 읽어서 만듭니다.\r"
                          "(예전 자료폴더를 옮겨온 경우입니다. 목록의 내용은 바릅니다.)\r\r"
                          "프로그램내에서 열려있는 모든 창을 닫고 { 환경정보-시스템점검 }을 하면\r"
                          "색인을 새로 만들어 목록이 빨리 열립니다.")
        .arg(indexFile, tag);
}

void tellMissingIndexTag(const QString& indexPath, const QString& tag) {
    static QMutex lock;
    static QSet<QString> told; // the data folders named in this run
    const QFileInfo index(indexPath);
    {
        const QMutexLocker hold(&lock);
        const QString folder = index.absolutePath();
        // The folder alone is the key: once one tag has been named, other tags missing in the same
        // folder are not announced in this run.
        if (told.contains(folder)) return;
        told.insert(folder);
    }
    // Said once the work at hand is done: a list window being opened is
    // shown first.
    const QString text = missingIndexTagText(index.fileName(), tag);
    // The queued call also carries the notice to the thread of the application object, whichever
    // thread found the tag missing. Without an application there is no event loop to wait for.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [text] { xNotice(text); }, Qt::QueuedConnection);
    else
        xNotice(text);
}

// The rows of a query found through its ranges (setQueryRanges).
struct DataSet::QueryRows {
    QByteArray query;
    // False until a pass has filled the rows; a pass that throws on a new list leaves it false, so
    // the next call searches again.
    bool known = false;
    // The order the rows are sorted for, 0 for record order. queryRows finds the rows anew when
    // the data set has changed to another.
    int order = -1;
    xbase::FileStamp stamp; // of the file before they were found
    bool settled = false;   // the stamp can be trusted to change with the file
    bool textKeys = true;   // the order's keys are texts: a seek runs over the rows
    bool descending = false;
    std::vector<Found> rows; // in the order
    // From a record number to its place in `rows`, counted from 0.
    QHash<qint64, qint64> rowOf;
    // Whether a move ran into the beginning of the rows; DataSet::bof answers with it while the
    // list belongs to the current query.
    bool bof = false;
};

struct DataSet::DeletedKeys {
    // Held and not just compared: while this pointer lives no newer set can take its address, so
    // an equal pointer in wholeTablePosition means the same marks.
    std::shared_ptr<const DeletedRecords> marks;
    int order = 0;
    QByteArray keyExpr, forExpr;
    xbase::Expression key;
    // The keys and numbers of the deleted records the tag holds, ascending.
    std::vector<std::pair<QByteArray, std::uint32_t>> entries;
};

EngineContext DataSet::context(const QString& field, const QString& value) const {
    EngineContext c;
    c.file = path();
    c.otherFiles = {indexPath()};
    c.field = field;
    c.value = value;
    if (!field.isEmpty()) {
        const int i = m_table->fieldIndex(fieldName(field));
        if (i >= 0) c.width = m_table->schema().fields[i].length;
    }
    return c;
}

void DataSet::check(const xbase::Status& s, const QString& field, const QString& value) const {
    if (!s) raiseEngineError(s, context(field, value));
}

DataSet::DataSet() : m_table(std::make_unique<xbase::Table>()) {
    // The orders work on this very table object, so it has to exist before them; the destructor
    // lets the orders go first.
    m_orders = std::make_unique<xbase::TableOrders>(*m_table);
    m_table->setTableType(xbase::TableType::Nsx);
}

DataSet::DataSet(const QString& tableName) : DataSet() {
    setTableName(tableName);
}

DataSet::~DataSet() {
    // Pending writes go out and locks are released; a failure here has no one to tell.
    if (m_table->isOpen()) m_table->close();
    m_orders.reset();
}

// ---------------------------------------------------------------- settings

void DataSet::setDatabaseName(const QString& folder) {
    check(m_table->setFolder(folder));
}
QString DataSet::databaseName() const {
    return m_table->folder();
}
void DataSet::setTableName(const QString& fileName) {
    check(m_table->setFileName(fileName));
    // Ranges name a tag of the old table, and the rows are its records; neither means anything for
    // another file.
    m_queryRanges.clear();
    m_rows.reset();
}
QString DataSet::tableName() const {
    return m_table->fileName();
}
void DataSet::setTableType(xbase::TableType type) {
    check(m_table->setTableType(type));
}
xbase::TableType DataSet::tableType() const {
    return m_table->tableType();
}
void DataSet::setExclusive(bool exclusive) {
    check(m_table->setExclusive(exclusive));
}
bool DataSet::exclusive() const {
    return m_table->exclusive();
}
void DataSet::setCommitLevel(xbase::CommitLevel level) {
    check(m_table->setCommitLevel(level));
}
xbase::CommitLevel DataSet::commitLevel() const {
    return m_table->commitLevel();
}
void DataSet::setPassword(const QByteArray& password) {
    check(m_table->setPassword(password));
}
bool DataSet::hasPassword() const {
    return m_table->hasPassword();
}
void DataSet::setSpeedMode(bool on) {
    check(m_table->setSpeedMode(on));
}
bool DataSet::speedMode() const {
    return m_table->speedMode();
}

// ---------------------------------------------------------------- open and close

void DataSet::open() {
    check(m_table->open());
    if (m_order == 0) return;
    const xbase::Status s = m_orders->setOrder(m_order);
    if (!s) {
        // Taken while the table is still open, since the paths then come from the engine. The
        // table is closed before the error is raised, so a failed open leaves nothing open.
        const EngineContext where = context();
        m_table->close();
        raiseEngineError(s, where);
    }
}

void DataSet::close() {
    if (!m_table->isOpen()) return;
    m_rows.reset();
    m_queryRanges.clear(); // the tags may be others at the next open
    m_deletedKeys.reset();
    // Read before the close, so that the next open() sets the same order again.
    m_order = m_orders->order();
    check(m_table->close());
}

void DataSet::setActive(bool active) {
    if (active)
        open();
    else
        close();
}

bool DataSet::active() const {
    return m_table->isOpen();
}

QString DataSet::path() const {
    if (m_table->isOpen()) return m_table->path();
    QString name = tableName();
    // A name with a dot is taken to have its extension already.
    if (!name.isEmpty() && !name.contains(u'.')) name += QStringLiteral(".DBF");
    return paths::native(paths::join(databaseName(), name));
}

QString DataSet::indexPath() const {
    if (m_table->isOpen()) return m_orders->indexPath();
    const QFileInfo dbf(path());
    return paths::resolve(paths::join(dbf.path(), dbf.completeBaseName() + QStringLiteral(".NSX")));
}

void DataSet::needOpen() const {
    if (!m_table->isOpen()) throw Error(QStringLiteral("The table %1 is not open").arg(tableName()));
}

void DataSet::needThere() const {
    needOpen();
    // The open file would still take the write; the other PCs would not see it.
    if (!QFileInfo::exists(m_table->path()))
        check({xbase::ErrorCode::NotFound, QStringLiteral("%1: no such file").arg(m_table->path())});
}

// ---------------------------------------------------------------- index

void DataSet::createTags(const QList<TagDef>& tags) {
    needOpen();
    QList<xbase::TagDesc> engineTags;
    for (const TagDef& t : tags)
        engineTags.append(xbase::TagDesc{t.name, t.expression, t.descending, {}, false});
    check(m_orders->createTags(engineTags));
}

int DataSet::orderOfTag(const QString& tagName) const {
    return m_orders->orderOfTag(tagName.trimmed().toLatin1());
}

void DataSet::setOrderTag(const QString& tagName) {
    needOpen();
    // A tag the engine does not accept raises here, and the remembered order stays the old one.
    check(m_orders->setOrder(QByteArrayView(tagName.trimmed().toLatin1())));
    m_order = m_orders->order();
}

int DataSet::tagCount() const {
    return m_table->isOpen() ? m_orders->tagCount() : 0;
}

QString DataSet::tagName(int order) const {
    // Orders count from 1; 0 stands for record order and has no tag name.
    if (order < 1 || order > tagCount()) return QString();
    return QString::fromLatin1(m_orders->tagDesc(order).name);
}

int DataSet::order() const {
    return m_table->isOpen() ? m_orders->order() : m_order;
}

void DataSet::setOrder(int order) {
    if (!m_table->isOpen()) {
        // On a closed table the number is just remembered. Whether the table has such an order
        // shows at open(), which raises if not.
        m_order = order;
        return;
    }
    check(m_orders->setOrder(order));
    m_order = order;
}

// ---------------------------------------------------------------- moves and seek

void DataSet::goTop() {
    if (QueryRows* r = queryRows(true)) {
        // With no rows, row 0 lies outside the list and goRow moves past the end; eof() and bof()
        // are then both true.
        goRow(*r, 0);
        r->bof = r->rows.empty();
        return;
    }
    m_rowsSeek = false;
    check(m_orders->goTop());
}

void DataSet::goBottom() {
    if (QueryRows* r = queryRows(true)) {
        goRow(*r, qint64(r->rows.size()) - 1);
        r->bof = r->rows.empty();
        return;
    }
    m_rowsSeek = false;
    check(m_orders->goBottom());
}

void DataSet::goRow(QueryRows& rows, qint64 row) {
    m_rowsSeek = false;
    const bool in = row >= 0 && row < qint64(rows.rows.size());
    // Record 0 is the engine's place past the end, used here for a row before the first or after
    // the last. The list's bof is left to the callers, which know the direction of the move.
    check(m_orders->go(in ? std::uint32_t(rows.rows[std::size_t(row)].recNo) : 0));
}

qint64 DataSet::skip(qint64 n) {
    m_rowsSeek = false;
    if (QueryRows* r = queryRows(false)) {
        // Where the current record stands among the rows: on one, or (a
        // record the query does not let through) between two, after those
        // that come before it in the order.
        const qint64 size = qint64(r->rows.size());
        qint64 at = size; // past the end
        bool on = false;
        if (!m_table->eof()) {
            const auto it = r->rowOf.constFind(m_table->recNo());
            on = it != r->rowOf.constEnd();
            if (on) {
                at = it.value();
            } else if (r->order > 0) {
                const xbase::TagDesc desc = m_orders->tagDesc(r->order);
                const xbase::Expression key =
                    value(xbase::Expression::parseKey(desc.keyExpr, m_table->schema()));
                // Built like the entries of the list, so that the current record can be placed
                // among them although it is not one of them.
                const Found here{key.key(m_table->recordBytes().data()), m_table->recNo()};
                at = std::partition_point(r->rows.begin(), r->rows.end(),
                                          [&](const Found& f) {
                                              const int c = f.key.compare(here.key);
                                              const bool less = c != 0 ? c < 0 : f.recNo < here.recNo;
                                              // The list of a descending order is the ascending
                                              // one reversed, so the rows that come before the
                                              // record are those not less than it.
                                              return r->descending ? !less : less;
                                          }) -
                     r->rows.begin();
            } else {
                at = std::partition_point(r->rows.begin(), r->rows.end(),
                                          [&](const Found& f) { return f.recNo < m_table->recNo(); }) -
                     r->rows.begin();
            }
        }
        if (n > 0) {
            // From a record between rows the first step lands on the next
            // row, or past the end as the walk does.
            const qint64 from = on || m_table->eof() ? at : at - 1;
            // The step past the last row counts as a move: on row 3 of 5, skip(10) returns 2 and
            // ends past the end.
            const qint64 moved = std::min(n, size - from);
            goRow(*r, from + moved);
            r->bof = false;
            return moved;
        }
        if (n < 0) {
            // There are `at` rows before this place: from row 2, skip(-5) goes to row 0, returns
            // -2 and sets bof. From past the end, skip(-1) reaches the last row.
            const qint64 back = std::min(-n, at);
            r->bof = back < -n;
            goRow(*r, size == 0 ? 0 : std::max<qint64>(0, at - back));
            return -back;
        }
        return 0;
    }
    // One step at a time: the engine's skip walks record by record as well, and
    // the caller learns how far it came.
    qint64 moved = 0;
    while (moved < n) {
        if (m_table->eof()) break;
        check(m_orders->skip(1));
        ++moved;
        // The step that reached the end has been counted, as in the list above; a further one
        // would not be.
        if (m_table->eof()) break;
    }
    while (moved > n) {
        check(m_orders->skip(-1));
        // A step that hits the beginning does not count, so skip(-1) on the first record returns
        // 0. lastRecNos ends its walk on that.
        if (m_orders->bof()) break;
        --moved;
    }
    return moved;
}

bool DataSet::eof() const {
    return !m_table->isOpen() || m_table->eof();
}

bool DataSet::bof() const {
    // A closed table is at its beginning and at its end at once, so a loop in either direction
    // stops.
    if (!m_table->isOpen()) return true;
    if (m_throughTags && m_rows && m_rows->known && m_rows->query == m_orders->query()) return m_rows->bof;
    return m_orders->bof();
}

bool DataSet::seek(const QString& key) {
    // Rows with numeric or other non-text keys are not searched here; such a seek goes to the
    // engine.
    if (QueryRows* r = queryRows(true); r && r->textKeys) {
        // The first row in the order whose key, compared on the length of
        // the text, is not before it.
        const QByteArray k = cp949::encode(key);
        // Says where a row's key lies against the text: below 0 before it, 0 beginning with it,
        // above 0 after it. "ABC" sought with "AB" gives 0, while "A" is shorter than the text and
        // counts as before it.
        const auto side = [&](const Found& f) {
            const qsizetype n = std::min(f.key.size(), k.size());
            const int c = std::memcmp(f.key.constData(), k.constData(), std::size_t(n));
            return c != 0 ? c : f.key.size() < k.size() ? -1 : 0;
        };
        const qint64 at =
            std::partition_point(r->rows.begin(), r->rows.end(),
                                 [&](const Found& f) { return r->descending ? side(f) > 0 : side(f) < 0; }) -
            r->rows.begin();
        const bool found = at < qint64(r->rows.size()) && side(r->rows[std::size_t(at)]) == 0;
        // Without a hit a soft seek stays on the next row in the order; otherwise the table goes
        // past the end.
        goRow(*r, found || xbase::environment().softSeek ? at : qint64(r->rows.size()));
        r->bof = false;
        // From here until the next move found() answers from m_rowsFound, because the engine did
        // not do this seek. The moves set the flag back.
        m_rowsSeek = true;
        m_rowsFound = found;
        return found;
    }
    m_rowsSeek = false;
    check(m_orders->seek(cp949::encode(key)));
    return m_orders->found();
}

bool DataSet::seekLast(const QString& key) {
    // The search for the last match is the engine's even when a list of rows exists, so found()
    // must ask the engine afterwards.
    m_rowsSeek = false;
    xbase::SeekOptions options;
    options.last = true;
    check(m_orders->seek(cp949::encode(key), options));
    return m_orders->found();
}

bool DataSet::found() const {
    return m_rowsSeek ? m_rowsFound : m_orders->found();
}

void DataSet::setScope(const QString& top, const QString& bottom) {
    check(m_orders->setScope(cp949::encode(top), cp949::encode(bottom)));
    // Kept for each order because findInRanges sets scopes of its own on a tag and has to put the
    // caller's back. It is noted after the check, so a refused scope is not remembered.
    m_scopes.insert(order(), {top, bottom});
}

void DataSet::clearScope() {
    check(m_orders->clearScope());
    m_scopes.remove(order());
}

qint64 DataSet::recNo() const {
    return m_table->recNo();
}

bool DataSet::go(qint64 recNo) {
    needOpen();
    // Record numbers are 32 bits wide and start at 1. Anything else goes to 0, the place past the
    // end, and the answer is false.
    if (recNo < 1 || recNo > 0xFFFFFFFFLL) recNo = 0;
    m_rowsSeek = false;
    check(m_orders->go(std::uint32_t(recNo)));
    if (m_rows) m_rows->bof = false;
    return !m_table->eof();
}

qint64 DataSet::recCount() const {
    needOpen();
    return value(m_table->recordCount());
}

bool DataSet::wholeTable() const {
    // The conditions for the shortcuts through the list of deleted records: a shared table,
    // deleted records hidden, no query, and no scope on the current order. When one fails, the
    // callers fall back on the engine or on a walk.
    return m_table->isOpen() && !m_table->exclusive() && xbase::environment().hideDeleted &&
           m_orders->query().isEmpty() && !m_scopes.contains(order());
}

qint64 DataSet::count() {
    if (QueryRows* r = queryRows(true)) return qint64(r->rows.size());
    if (wholeTable()) {
        // The records less those marked deleted, which are known while the
        // file stays as it was.
        check(m_table->flushRecord());
        if (const auto marks = deletedRecords(*m_table)) return marks->live();
    }
    return value(m_orders->count());
}

QByteArray DataSet::changeMark() const {
    if (!m_table->isOpen()) return {};
    // The stamp's bytes are copied out as one value to be compared for equality. A closed table or
    // a stamp that cannot be read gives an empty mark.
    const xbase::Result<xbase::FileStamp> stamp = m_table->fileStamp();
    if (!stamp) return {};
    return QByteArray(reinterpret_cast<const char*>(&stamp.value()), sizeof(xbase::FileStamp));
}

qint64 DataSet::countBound() {
    if (QueryRows* r = queryRows(true)) return qint64(r->rows.size());
    // -1 says that no bound is known without counting. Otherwise the record count serves; it
    // includes deleted records and so may be greater than what is shown.
    if (!m_orders->query().isEmpty() || m_scopes.contains(order())) return -1;
    return recCount();
}

qint64 DataSet::queryCount() {
    if (QueryRows* r = queryRows(true); r && !m_scopes.contains(order())) return qint64(r->rows.size());
    return value(m_orders->queryCount());
}

// Collects through one tag what is wanted in another order: each range is set as a scope on `tag`,
// each record gets its key for `order`, and sorting by that key gives the order. With order 0 the
// keys stay empty and the record number decides.
std::vector<DataSet::Found> DataSet::findInRanges(const QString& tag, const QList<KeyRange>& ranges,
                                                  int order) {
    needOpen();
    std::optional<xbase::Expression> key, cond;
    bool descending = false;
    if (order > 0) {
        const xbase::TagDesc desc = m_orders->tagDesc(order);
        const xbase::Schema& schema = m_table->schema();
        key = value(xbase::Expression::parseKey(desc.keyExpr, schema));
        // The condition of the target order, not of the searched tag: a record that order does not
        // hold must not turn up in its rows.
        if (!desc.forExpr.isEmpty()) cond = value(xbase::Expression::parseCondition(desc.forExpr, schema));
        descending = desc.descending;
    }
    std::vector<Found> found;
    const int saved = this->order();
    setOrderTag(tag);
    // The caller's own scope on the searched tag, if there is one; the ranges below overwrite it.
    const std::optional<std::pair<QString, QString>> tagScope =
        m_scopes.contains(this->order()) ? std::optional(m_scopes.value(this->order())) : std::nullopt;
    xbase::Status s;
    for (const KeyRange& range : ranges) {
        s = m_orders->setScope(range.top, range.bottom);
        if (s)
            s = m_orders->forEachInScope([&](std::uint32_t recno, QByteArrayView rec) {
                if (!cond || cond->test(rec.data()))
                    found.push_back({key ? key->key(rec.data()) : QByteArray(), qint64(recno)});
                return true;
            });
        if (!s) break;
    }
    // Put back what was there, the failure of the pass being the one to raise.
    xbase::Status back =
        tagScope ? m_orders->setScope(cp949::encode(tagScope->first), cp949::encode(tagScope->second))
                 : m_orders->clearScope();
    if (back) back = m_orders->setOrder(saved);
    // setOrderTag above has stored the searched tag as the order to remember, so the value is
    // taken anew from the engine.
    m_order = m_orders->order();
    check(s);
    check(back);
    // Equal keys come in record order; a descending tag is the ascending one
    // read backwards. A record two ranges found comes once.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.recNo < b.recNo;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& a, const Found& b) { return a.recNo == b.recNo; }),
                found.end());
    if (descending) std::reverse(found.begin(), found.end());
    return found;
}

QList<qint64> DataSet::recordsInRange(const QString& tag, const QString& top, const QString& bottom,
                                      const QString& orderTag) {
    needOpen();
    int target = orderOfTag(orderTag);
    // With no tag of that name the engine is asked to set it, so that its own error is raised. If
    // it accepts the name, the number is looked up again.
    if (target == 0) {
        check(m_orders->setOrder(QByteArrayView(orderTag.trimmed().toLatin1())));
        target = orderOfTag(orderTag);
    }
    QList<qint64> recNos;
    for (const Found& f : findInRanges(tag, {KeyRange{cp949::encode(top), cp949::encode(bottom)}}, target))
        recNos << f.recNo;
    return recNos;
}

QList<qint64> DataSet::recordsHolding(const QString& field, const QString& value, const QString& orderTag) {
    const QString key = cp949::fit(value, fieldWidth(field));
    // The field's name serves as the tag's name too, so this works for a field that has a tag
    // named after it.
    return recordsInRange(field, key, key, orderTag);
}

QList<qint64> DataSet::lastRecNos(int max) {
    needOpen();
    QList<qint64> recNos;
    // Also keeps a zero or negative number from reaching the walk below, which would add a record
    // before comparing.
    if (max <= 0) return recNos;
    if (wholeTable()) {
        check(m_table->flushRecord());
        if (const std::shared_ptr<const DeletedRecords> marks = deletedRecords(*m_table)) {
            // Reads entry numbers from the end of the order without fetching records, and stops
            // once `max` are collected. With records 1 to 10, 9 deleted and max 3, it collects 10,
            // 8, 7 and returns them as 7, 8, 10.
            check(m_orders->forEachEntry(
                [&](std::uint32_t recno) {
                    // The binary search relies on the numbers of the deleted records being in
                    // ascending order.
                    if (!std::binary_search(marks->numbers.begin(), marks->numbers.end(), recno))
                        recNos.append(recno);
                    return recNos.size() < max;
                },
                true));
            std::reverse(recNos.begin(), recNos.end());
            check(m_orders->go(0));
            return recNos;
        }
    }
    for (goBottom(); !bof() && !eof() && recNos.size() < max;) {
        recNos.append(recNo());
        // No further row before this one: without the break the first row would be added again
        // until `max` was reached.
        if (skip(-1) == 0) break;
    }
    std::reverse(recNos.begin(), recNos.end());
    // Both ways end past the end of the table, so the caller has to move before reading a field.
    go(0);
    return recNos;
}

void DataSet::setQueriesThroughTags(bool on) {
    m_throughTags = on;
    // The rows found under the old setting are dropped. The ranges worked out for queries remain,
    // as they depend on the tags and not on this switch.
    m_rows.reset();
}

bool DataSet::servableByTag(const QByteArray& fieldName, const QList<QByteArray>& texts) const {
    const int f = m_table->fieldIndex(fieldName);
    if (f < 0) return false;
    const xbase::FieldDesc& field = m_table->schema().fields[f];
    // An empty text matches every record (and `<>` none): no range.
    return field.type == 'C' && std::none_of(texts.begin(), texts.end(), [&](const QByteArray& t) {
               return t.isEmpty() || t.size() > field.length;
           });
}

std::optional<DataSet::QueryRanges> DataSet::rangesOfQuery(const QByteArray& query) const {
    // The first part that has a usable tag decides, and the other parts add no ranges. `KIND = "A"
    // .or. KIND = "B"` gives one range for A and one for B.
    for (const QueryPart& part : queryParts(query)) {
        if (!servableByTag(part.field, part.texts)) continue;
        for (int order = 1; order <= m_orders->tagCount(); ++order) {
            const xbase::TagDesc desc = m_orders->tagDesc(order);
            // A unique tag or one with a condition leaves records out, so a search through it
            // could miss matches. The field must also lead the key, or its values do not lie
            // together.
            if (desc.unique || !desc.forExpr.isEmpty() || !keyLeadsWith(desc.keyExpr, part.field)) continue;
            QList<KeyRange> ranges;
            if (part.equal)
                for (const QByteArray& t : part.texts)
                    ranges.append({t, t});
            else
                ranges = rangesOtherThan(part.texts.first());
            // A descending tag's scope runs from its greater bound.
            if (desc.descending)
                for (KeyRange& r : ranges)
                    std::swap(r.top, r.bottom);
            return QueryRanges{QString::fromLatin1(desc.name), ranges};
        }
    }
    return std::nullopt;
}

void DataSet::tellMissingTag(const QByteArray& query) const {
    const TableDef* def = findTable(QFileInfo(m_table->path()).completeBaseName().toUpper());
    // Only tables of the catalogue are looked at, because only there it is known which tags the
    // index file should have.
    if (!def) return;
    for (const QueryPart& part : queryParts(query)) {
        if (!servableByTag(part.field, part.texts)) continue;
        for (const TagDef& tag : def->tags) {
            if (!keyLeadsWith(tag.expression, part.field)) continue;
            bool there = false;
            for (int order = 1; order <= m_orders->tagCount() && !there; ++order)
                there = m_orders->tagDesc(order).name.compare(tag.name, Qt::CaseInsensitive) == 0;
            if (there) continue;
            tellMissingIndexTag(indexPath(), QString::fromLatin1(tag.name));
            return;
        }
    }
}

// Returns the rows of the current query, or null when the engine has to do the work: switch off,
// table closed, no query, or no tag for it. With `strict` a list is reused only if its stamp is
// settled; skip() passes false and keeps an unsettled list with an equal stamp, which spares it a
// new search at each step.
DataSet::QueryRows* DataSet::queryRows(bool strict) {
    if (!m_throughTags || !m_table->isOpen()) return nullptr;
    const QByteArray query = m_orders->query();
    if (query.isEmpty()) return nullptr;
    auto known = m_queryRanges.find(query);
    if (known == m_queryRanges.end()) {
        // A query without a usable tag is stored as well, so that it is taken apart, and a missing
        // tag looked for, once per query text.
        known = m_queryRanges.insert(query, rangesOfQuery(query));
        if (!known.value()) tellMissingTag(query);
    }
    const std::optional<QueryRanges>& ranges = known.value();
    if (!ranges) return nullptr;
    if (!m_rows || m_rows->query != query) {
        m_rows = std::make_unique<QueryRows>();
        m_rows->query = query;
    }
    QueryRows& r = *m_rows;
    // This handle's own change goes to the file before the file is looked at.
    check(m_table->flushRecord());
    // Taken before the search: a change another PC makes during the pass gives a different stamp
    // at the next call, and the rows are found again.
    const xbase::FileStamp stamp = value(m_table->fileStamp());
    if (r.known && r.order == order() && r.stamp == stamp && (r.settled || !strict)) return &r;
    const bool bof = r.bof;
    r.rows = findInRanges(ranges->tag, ranges->ranges, order());
    r.known = true;
    r.order = order();
    r.stamp = stamp;
    r.settled = settledStamp(stamp.mtimeNs);
    r.descending = false;
    r.textKeys = true;
    if (r.order > 0) {
        const xbase::TagDesc desc = m_orders->tagDesc(r.order);
        r.descending = desc.descending;
        // Kept for seek(), which compares texts and may use the rows only when the order's keys
        // are of character type.
        r.textKeys = value(xbase::Expression::parseKey(desc.keyExpr, m_table->schema())).keyType() ==
                     xbase::KeyType::Char;
    }
    r.rowOf.clear();
    r.rowOf.reserve(qsizetype(r.rows.size()));
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        r.rowOf.insert(r.rows[i].recNo, qint64(i));
    r.bof = bof;
    return &r;
}

// Works out the place of the current record without counting the records before it one by one.
// Nothing is returned where the shortcut does not hold, and position() then asks the engine.
std::optional<qint64> DataSet::wholeTablePosition() {
    if (!wholeTable() || m_table->eof()) return std::nullopt;
    check(m_table->flushRecord());
    if (m_table->deleted()) return std::nullopt;
    const std::shared_ptr<const DeletedRecords> marks = deletedRecords(*m_table);
    if (!marks) return std::nullopt;
    const std::uint32_t rec = m_table->recNo();
    const int ord = order();
    // In record order the place is the number less the deleted records before it: record 10 with
    // three deleted below it is the 7th.
    if (ord == 0) return qint64(rec) - qint64(marks->before(rec));
    // The entry's place among all entries of the tag, less the deleted
    // records whose entries come before it.
    if (marks->numbers.empty()) return qint64(value(m_orders->entryPosition()));
    const xbase::TagDesc desc = m_orders->tagDesc(ord);
    // The keys of the deleted records are computed from their bytes, so those must be at hand. In
    // a unique tag a deleted record need not have an entry, and subtracting it could be wrong.
    if (!marks->hasBytes() || desc.unique) return std::nullopt;
    // The keys are kept between calls and built again when the marks, the order or the tag's
    // expressions are no longer the same.
    if (!m_deletedKeys || m_deletedKeys->marks != marks || m_deletedKeys->order != ord ||
        m_deletedKeys->keyExpr != desc.keyExpr || m_deletedKeys->forExpr != desc.forExpr) {
        auto k = std::make_unique<DeletedKeys>();
        k->marks = marks;
        k->order = ord;
        k->keyExpr = desc.keyExpr;
        k->forExpr = desc.forExpr;
        const xbase::Schema& schema = m_table->schema();
        k->key = value(xbase::Expression::parseKey(desc.keyExpr, schema));
        std::optional<xbase::Expression> cond;
        if (!desc.forExpr.isEmpty()) cond = value(xbase::Expression::parseCondition(desc.forExpr, schema));
        for (std::size_t i = 0; i < marks->numbers.size(); ++i) {
            const char* bytes = marks->bytes[i].constData();
            // A record outside the tag's condition has no entry there and must not be subtracted.
            if (!cond || cond->test(bytes)) k->entries.push_back({k->key.key(bytes), marks->numbers[i]});
        }
        std::sort(k->entries.begin(), k->entries.end());
        m_deletedKeys = std::move(k);
    }
    const auto& entries = m_deletedKeys->entries;
    // Key and record number together, as in the sorted entries, so that records with equal keys
    // are told apart by their numbers.
    const std::pair<QByteArray, std::uint32_t> here{m_deletedKeys->key.key(m_table->recordBytes().data()),
                                                    rec};
    const qint64 below = std::lower_bound(entries.begin(), entries.end(), here) - entries.begin();
    // In a descending tag the greater keys come first: with five deleted entries and two of them
    // below this one, three stand before it. An entry position of 8 then gives place 5.
    const qint64 before = desc.descending ? qint64(entries.size()) - below : below;
    return qint64(value(m_orders->entryPosition())) - before;
}

qint64 DataSet::position() {
    if (eof()) return 0;
    // Places count from 1. A current record that is not among the rows gives -1 + 1, that is 0,
    // the same answer as past the end.
    if (QueryRows* r = queryRows(true)) return r->rowOf.value(m_table->recNo(), -1) + 1;
    if (const std::optional<qint64> p = wholeTablePosition()) return *p;
    return qint64(value(m_orders->orderPosition()));
}

void DataSet::beginBlock() {
    m_orders->beginLook();
}

void DataSet::endBlock() {
    m_orders->endLook();
}

void DataSet::setQuery(const QString& expression) {
    needOpen();
    check(m_orders->setQueryText(expression));
    // The record that was current may not match the new query, so the table moves to the first one
    // that does.
    goTop();
}

QString DataSet::query() const {
    return cp949::decode(m_orders->query());
}

// ---------------------------------------------------------------- fields

bool DataSet::hasField(const QString& name) const {
    return m_table->fieldIndex(fieldName(name)) >= 0;
}

QString DataSet::field(const QString& name) const {
    needOpen();
    return value(m_table->getString(fieldName(name)), name);
}

int DataSet::fieldPlace(const QString& name) const {
    needOpen();
    const int i = m_table->fieldIndex(fieldName(name));
    if (i < 0) (void)field(name); // raises the missing field as a read by name does
    return i;
}

QString DataSet::fieldAt(int place) const {
    needOpen();
    xbase::Result<QString> r = m_table->getString(place);
    // The field's name is looked up only here, for the message of a failed read; a place out of
    // range gives an empty name.
    if (!r) check(r.status(), placeName(place));
    return std::move(r.value());
}

qint64 DataSet::integerAt(int place) const {
    needOpen();
    const xbase::Result<std::int64_t> r = m_table->getLong(place);
    if (!r) check(r.status(), placeName(place));
    return r.value();
}

QString DataSet::placeName(int place) const {
    const QList<xbase::FieldDesc>& fields = m_table->schema().fields;
    return place >= 0 && place < fields.size() ? QString::fromLatin1(fields[place].name) : QString();
}

bool DataSet::isPhoneField(const QString& name) const {
    return tables::isPhoneField(name);
}

QString DataSet::fieldTrim(const QString& name) const {
    QString text = field(name);
    qsizetype n = text.size();
    // Only trailing blanks go, the padding of a fixed-width field; leading blanks and other white
    // space stay.
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    text.truncate(n);
    return text;
}

qint64 DataSet::integer(const QString& name) const {
    needOpen();
    return value(m_table->getLong(fieldName(name)), name);
}

double DataSet::number(const QString& name) const {
    needOpen();
    return value(m_table->getDouble(fieldName(name)), name);
}

int DataSet::fieldWidth(const QString& name) const {
    const int i = m_table->fieldIndex(fieldName(name));
    if (i < 0) check({xbase::ErrorCode::NoField, QStringLiteral("Field not found: %1").arg(name)}, name);
    return m_table->schema().fields[i].length;
}

char DataSet::fieldType(const QString& name) const {
    const int i = m_table->fieldIndex(fieldName(name));
    if (i < 0) check({xbase::ErrorCode::NoField, QStringLiteral("Field not found: %1").arg(name)}, name);
    return m_table->schema().fields[i].type;
}

void DataSet::setField(const QString& name, const QString& value) {
    needOpen();
    // While a writer is run to note its fields, the setters only collect names. Nothing is tested
    // or written, and the value is ignored.
    if (m_setMode == SetMode::Note) return m_noted.append(name);
    if (m_setMode == SetMode::Check) return check(fits(name, value, nullptr, nullptr), name, value);
    check(m_table->setString(fieldName(name), value), name, value);
    // Names are collected only while images of shown records are held; keepWritten uses them to
    // bring the image up to date.
    if (!m_shown.isEmpty()) m_written.append(name);
    // Reports a text cut to its field. Trailing blanks do not count as lost, and the width is
    // compared in CP949 bytes: ten Hangul syllables need a field of 20.
    if (m_cutWatch && fieldType(name) == 'C') {
        qsizetype end = value.size();
        while (end > 0 && value[end - 1] == u' ')
            --end;
        if (cp949::byteLength(QStringView(value).first(end)) > fieldWidth(name)) m_cutWatch(name, value);
    }
}

void DataSet::setInteger(const QString& name, qint64 value) {
    needOpen();
    if (m_setMode == SetMode::Note) return m_noted.append(name);
    if (m_setMode == SetMode::Check)
        return check(fits(name, {}, &value, nullptr), name, QString::number(value));
    check(m_table->setInteger(fieldName(name), value), name, QString::number(value));
    if (!m_shown.isEmpty()) m_written.append(name);
}

void DataSet::setNumber(const QString& name, double value) {
    needOpen();
    if (m_setMode == SetMode::Note) return m_noted.append(name);
    if (m_setMode == SetMode::Check)
        return check(fits(name, {}, nullptr, &value), name, QString::number(value, 'g', 15));
    check(m_table->setDouble(fieldName(name), value), name, QString::number(value, 'g', 15));
    if (!m_shown.isEmpty()) m_written.append(name);
}

// What the engine would answer to the value, without writing it: a field the
// file lacks, text that is no number for a numeric field, a number wider than
// its field. Texts are cut to their field and never refused.
xbase::Status DataSet::fits(const QString& name, const QString& text, const qint64* integer,
                            const double* number) const {
    const int i = m_table->fieldIndex(fieldName(name));
    if (i < 0) return {xbase::ErrorCode::NoField, QStringLiteral("Field not found: %1").arg(name)};
    const xbase::FieldDesc& f = m_table->schema().fields[i];
    // Only numeric types can refuse a value here; a text for a character field is cut and so
    // passes.
    if (f.type != 'N' && f.type != 'F') return xbase::Status::ok();
    // A scratch buffer of the field's size: the number is formatted as for the record and the
    // result thrown away. In a field 3 wide without decimals 999 passes and 1000 does not.
    QByteArray buf(f.length, ' ');
    if (integer)
        return xbase::codec::formatInteger(*integer, f.decimals, buf.data(), f.length)
                   ? xbase::Status::ok()
                   : badValue("Data width error");
    double v = 0;
    if (number) {
        v = *number;
    } else {
        bool blank = false;
        const std::optional<double> parsed = xbase::codec::textToNumber(cp949::encode(text), &blank);
        // A blank text is allowed in a numeric field, while text that is neither blank nor a
        // number is refused.
        if (blank) return xbase::Status::ok();
        if (!parsed) return badValue("not a number");
        v = *parsed;
    }
    return xbase::codec::formatNumber(v, f.decimals, buf.data(), f.length) ? xbase::Status::ok()
                                                                           : badValue("Data width error");
}

void DataSet::runAs(SetMode mode, const Writer& write) {
    m_setMode = mode;
    try {
        write(*this);
    } catch (...) {
        // Without this a writer that throws would leave the data set in a trial mode, and later
        // setters would silently write nothing.
        m_setMode = SetMode::Write;
        throw;
    }
    m_setMode = SetMode::Write;
}

void DataSet::checkValues(const Writer& write) {
    runAs(SetMode::Check, write);
}

bool DataSet::deleted() const {
    return m_table->isOpen() && !m_table->eof() && m_table->deleted();
}

// ---------------------------------------------------------------- records and locks

void DataSet::appendBlank() {
    needThere();
    check(m_table->appendBlank());
}

void DataSet::lock() {
    needThere();
    check(m_table->beginEdit());
    // The list belongs to one lock: names left from an earlier record would otherwise enter the
    // image of this one.
    m_written.clear();
    // A writer of its own that changes a record shown earlier: every field counts.
    if (!m_table->eof() && m_shown.contains(m_table->recNo())) checkShown(nullptr, false);
}

void DataSet::unlock() {
    if (!m_table->isOpen() || m_table->eof()) return;
    const qint64 rec = m_table->recNo();
    // Asked before the unlock, because afterwards nothing tells whether this data set held the
    // record. The image is brought up to date only if it did.
    const bool held = m_table->isRecordLocked(std::uint32_t(rec));
    check(m_table->unlockRecord(std::uint32_t(rec)));
    if (held) keepWritten(rec);
}

void DataSet::commit() {
    needOpen();
    check(m_table->commit());
}

void DataSet::remove() {
    needOpen();
    // "*" stands for the whole record: checkShown then compares all fields, so a record is not
    // deleted over another user's change.
    if (m_setMode == SetMode::Note) return m_noted.append(QStringLiteral("*"));
    if (m_setMode == SetMode::Check) return;
    check(m_table->deleteRecord());
}

void DataSet::pack() {
    needOpen();
    check(m_table->pack());
}

void DataSet::zap() {
    needOpen();
    check(m_table->zap());
}

// ---------------------------------------------------------------- changes of a record shown earlier

RecordImage DataSet::image(const QStringList& files) const {
    needOpen();
    RecordImage image;
    // Past the end the image comes back without a record, and keepShown ignores it.
    if (m_table->eof()) return image;
    image.recNo = m_table->recNo();
    for (const xbase::FieldDesc& f : m_table->schema().fields) {
        // Names are stored in upper case because checkShown and keepWritten look them up that way.
        const QString name = QString::fromLatin1(f.name).toUpper();
        image.fields.insert(name, field(name));
    }
    for (const QString& path : files)
        image.files.insert(path, shownFile(path));
    return image;
}

bool DataSet::beginChange(const QStringList& files) {
    needThere();
    if (m_table->eof()) return false;
    // The old image goes first, so that a record found deleted below is left without one. The
    // refresh then makes the new image show the file's present state and not a buffered one.
    m_shown.remove(m_table->recNo());
    check(m_table->refresh());
    if (m_table->deleted()) return false;
    m_shown.insert(m_table->recNo(), image(files));
    return true;
}

void DataSet::endChange() {
    m_shown.clear();
}

void DataSet::keepShown(const RecordImage& image) {
    if (image.recNo > 0) m_shown.insert(image.recNo, image);
}

kit::ShownRecord DataSet::shownRecord() const {
    if (!m_table->isOpen()) return {};
    return image();
}

void DataSet::keepShownRecord(const kit::ShownRecord& shown) {
    RecordImage image;
    // Only the fields and the record number come over; the image names no files, so a later check
    // of it compares none.
    static_cast<kit::ShownRecord&>(image) = shown;
    keepShown(image);
}

void DataSet::keepShownRow(const RecordImage& shown, bool found) {
    needOpen();
    if (shown.recNo == 0) {
        // The row was missing when shown and is there now, so someone else has added it; writing
        // over it would lose that entry.
        if (found) throw kit::RecordChanged(xRecordChangedText());
        return;
    }
    if (!found) {
        // Gone from its key: deleted, or given another key.
        if (go(shown.recNo) && !deleted()) throw kit::RecordChanged(xRecordChangedText());
        throw kit::RecordDeleted(xRecordDeletedText());
    }
    if (recNo() != shown.recNo) throw kit::RecordChanged(xRecordChangedText());
    keepShown(shown);
}

bool DataSet::lockForWrite(const Writer& write) {
    needThere();
    check(m_table->beginEdit());
    m_written.clear();
    // Holds only if no image of the record was kept and the writer does nothing but remove(). Any
    // other write to a deleted record goes on to checkShown, which raises RecordDeleted.
    if (m_table->deleted() && !m_shown.contains(m_table->recNo()) &&
        noted(write) == QStringList{QStringLiteral("*")}) {
        // A delete of a record another user deleted meanwhile: nothing to do.
        m_table->unlockRecord(m_table->recNo());
        return false;
    }
    checkShown(&write, true);
    return true;
}

QStringList DataSet::noted(const Writer& write) {
    m_noted.clear();
    runAs(SetMode::Note, write);
    // Hands the list over and leaves m_noted empty for the next run.
    return std::exchange(m_noted, {});
}

void DataSet::beginChanges(const QList<qint64>& recNos) {
    needOpen();
    // 0 when the table stands past its end, so that the last go() returns there as well.
    const qint64 current = m_table->eof() ? 0 : m_table->recNo();
    for (const qint64 rec : recNos)
        if (rec > 0 && go(rec)) beginChange();
    go(current);
}

void DataSet::checkShownRows(QList<qint64> found) const {
    // 0 stands for no record. After that both lists must hold the same numbers, so a row added or
    // gone since the images were taken raises RecordChanged.
    found.removeAll(0);
    QList<qint64> shown = m_shown.keys();
    std::sort(found.begin(), found.end());
    std::sort(shown.begin(), shown.end());
    if (found != shown) throw kit::RecordChanged(xRecordChangedText());
}

// Expects the record to be locked by the caller and releases that lock before it throws. The
// fields compared are those in `checked`, else those the writer sets, else all fields of the
// image; a change to other fields is let through, so two users can edit different fields of one
// record.
void DataSet::checkShown(const Writer* write, bool deletedCounts, const QStringList* checked) {
    const qint64 rec = m_table->recNo();
    const auto shown = m_shown.constFind(rec);
    // With `deletedCounts` false, a deleted record raises only if it was shown earlier.
    if (m_table->deleted() && (deletedCounts || shown != m_shown.cend())) {
        m_table->unlockRecord(std::uint32_t(rec));
        throw kit::RecordDeleted(xRecordDeletedText());
    }
    if (shown == m_shown.cend()) return;

    // The fields the write sets: the writer runs once only noting them.
    QStringList fields;
    bool all = !write && !checked;
    if (checked) {
        fields = *checked;
    } else if (write) {
        try {
            // An error thrown by the writer itself during this trial run has to release the lock
            // too.
            fields = noted(*write);
        } catch (...) {
            m_table->unlockRecord(std::uint32_t(rec));
            throw;
        }
        all = fields.contains(QStringLiteral("*"));
    }
    if (all) fields = shown->fields.keys();
    bool same = true;
    try {
        for (const QString& f : std::as_const(fields)) {
            const QString name = f.trimmed().toUpper();
            const auto was = shown->fields.constFind(name);
            // A field the image does not hold has nothing to be compared with and is passed over.
            if (was != shown->fields.cend() && field(name) != *was) {
                same = false;
                break;
            }
        }
        if (!same) throw kit::RecordChanged(xRecordChangedText());
        for (auto file = shown->files.cbegin(); file != shown->files.cend(); ++file)
            checkShownFile(file.key(), file.value());
    } catch (...) {
        m_table->unlockRecord(std::uint32_t(rec));
        throw;
    }
}

void DataSet::keepWritten(qint64 recNo) {
    // The list is emptied even if the function returns below, so its names cannot be added to the
    // next record's image.
    const QStringList written = std::exchange(m_written, {});
    const auto shown = m_shown.find(recNo);
    if (shown == m_shown.end() || m_table->eof() || m_table->recNo() != recNo) return;
    // What this data set wrote is the image from now on; a field another
    // user changed and this one did not write stays as it was shown, so a
    // later write of it is still checked. The files stay as they were shown:
    // their writers follow the record.
    for (const QString& f : written) {
        const QString name = f.trimmed().toUpper();
        shown->fields.insert(name, field(name));
    }
}

// ---------------------------------------------------------------- the write discipline

void DataSet::writeLocked(const Writer& write, bool appended, bool commit, const QStringList* checked) {
    if (!appended) needThere();
    const std::uint32_t rec = m_table->recNo();
    check(m_table->beginEdit());
    m_written.clear();
    // The lock reads the record afresh: another user may have deleted or
    // changed it since it was shown. Nothing is written then.
    if (!appended) checkShown(&write, true, checked);
    // Copied after the lock and the check, so an undo goes back to the record as last read and not
    // to an older copy.
    const QByteArray before = m_table->recordBytes().toByteArray();
    try {
        write(*this);
    } catch (...) {
        // Put back what the writer had changed, so that a half-written record
        // never reaches the file; a record appended for it is marked deleted.
        if (m_table->recNo() == rec && !m_table->eof()) {
            const xbase::Schema& schema = m_table->schema();
            for (int i = 0; i < schema.fields.size(); ++i) {
                const xbase::FieldDesc& f = schema.fields[i];
                if (f.type != 'M') m_table->setBytes(i, QByteArrayView(before).sliced(f.offset, f.length));
            }
            // The first byte of a record is its deletion mark, "*" when deleted. It lies outside
            // the fields, so the old state is restored through deleteRecord() or recall().
            if (appended || before.at(0) == '*') {
                if (!m_table->deleted()) m_table->deleteRecord();
            } else if (m_table->deleted()) {
                m_table->recall();
            }
        }
        // The results of the unlock and the commit are not checked here, so that the writer's own
        // exception is the one the caller receives.
        m_table->unlockRecord(rec);
        if (commit) m_table->commit();
        throw;
    }
    check(m_table->unlockRecord(rec));
    keepWritten(rec);
    if (commit) check(m_table->commit());
}

void DataSet::change(const Writer& write) {
    needOpen();
    if (m_table->eof()) throw Error(QStringLiteral("No current record in %1").arg(tableName()));
    writeLocked(write, false, true);
}

void DataSet::change(const Writer& write, const QStringList& checked) {
    needOpen();
    if (m_table->eof()) throw Error(QStringLiteral("No current record in %1").arg(tableName()));
    // Here the caller names the fields to be compared with the image, in place of those the writer
    // sets.
    writeLocked(write, false, true, &checked);
}

void DataSet::append(const Writer& write) {
    needThere();
    // A value the record cannot take, or a file beside it that cannot be
    // written, is refused before a record is added for it.
    checkValues(write);
    // The check just made has already run the writer's writeBeside calls; the flag makes the
    // writing run skip them. It goes back to its old value when the scope ends, also after an
    // exception.
    const QScopedValueRollback<bool> written(m_besideWritten, true);
    check(m_table->appendBlank());
    writeLocked(write, true, true);
}

void DataSet::writeBeside(const std::function<fileio::Written()>& write) {
    // A new record's files are written by the check that runs before the
    // record is added, so that a file that cannot be written leaves no record
    // behind; a change's with its fields.
    if (m_setMode == SetMode::Note || (m_setMode == SetMode::Write && m_besideWritten)) return;
    raiseIfNotWritten(write());
}

void DataSet::writeRecord(bool appendNew, const std::function<void()>& write) {
    const Writer writer = [&write](DataSet&) { write(); };
    if (appendNew)
        append(writer);
    else
        change(writer);
}

// Stricter than seek, which accepts a key that merely begins with the text. The key sought is
// padded with blanks to full width: "AB" holds for "AB      " but not for "ABC     ".
bool DataSet::holdsKey(const QString& key) const {
    if (m_table->eof() || m_table->deleted()) return false;
    const int order = m_orders->order();
    if (order == 0) return false;
    const xbase::TagDesc tag = m_orders->tagDesc(order);
    xbase::Result<xbase::Expression> e = xbase::Expression::parseKey(tag.keyExpr, m_table->schema());
    check(e.status());
    // Keys of other types have no text to pad and compare, so the result of the last seek stands.
    if (e.value().keyType() != xbase::KeyType::Char) return m_orders->found();
    const QByteArray have = e.value().key(m_table->recordBytes().data());
    QByteArray want = cp949::encode(key);
    if (want.size() > have.size()) return false;
    want.append(QByteArray(have.size() - want.size(), ' '));
    return have == want;
}

// Changes the record with this key or appends one, and returns true when it was appended. The
// current order must be a tag: in record order holdsKey is false and the record is appended.
bool DataSet::save(const QString& key, const Writer& write) {
    needThere();
    seek(key);
    const bool appendNew = !holdsKey(key);
    // Values are tested before the blank record is added, so a refused value leaves no empty
    // record. For an existing record writeLocked undoes a failed write instead.
    if (appendNew) checkValues(write);
    const QScopedValueRollback<bool> written(m_besideWritten, appendNew);
    if (appendNew) check(m_table->appendBlank());
    writeLocked(write, appendNew, true);
    return appendNew;
}

bool DataSet::removeKey(const QString& key) {
    needThere();
    seek(key);
    if (!holdsKey(key)) return false;
    const std::uint32_t rec = m_table->recNo();
    check(m_table->beginEdit());
    const xbase::Status s = m_table->deleteRecord();
    // The lock is released before either result is looked at; a failed deletion would otherwise
    // leave the record locked.
    const xbase::Status u = m_table->unlockRecord(rec);
    check(s);
    check(u);
    check(m_table->commit());
    return true;
}

qint64 DataSet::bulkChange(const QString& query, const Writer& write) {
    needThere();
    const QByteArray condition = cp949::encode(query);
    xbase::Expression test;
    // A blank query leaves the test null, which below lets every live record through.
    if (!condition.trimmed().isEmpty()) {
        xbase::Result<xbase::Expression> e = xbase::Expression::parseCondition(condition, m_table->schema());
        check(e.status());
        test = std::move(e.value());
    }

    // Choose the records first, in record order, through the query.
    const QByteArray savedQuery = m_orders->query();
    const int savedOrder = m_orders->order();
    const std::uint32_t savedRec = m_table->eof() ? 0 : m_table->recNo();
    QList<std::uint32_t> records;
    // The numbers are collected in record order before the first write, because a write may change
    // the very fields the query tests or the key the record is sorted by.
    xbase::Status s = m_orders->setOrder(0);
    if (s) s = m_orders->setQuery(condition);
    for (s = s ? m_orders->goTop() : s; s && !m_table->eof(); s = m_orders->skip(1))
        if (!m_table->deleted()) records.append(m_table->recNo());
    // Query and order are put back before the result of the pass is checked, so a failed pass
    // leaves the caller's settings in place.
    m_orders->setQuery(savedQuery);
    m_orders->setOrder(savedOrder);
    check(s);

    const xbase::MemoLoader memo = [this](int f, QByteArrayView) {
        return m_table->memoBytes(f).valueOr(QByteArray());
    };
    const bool wasSpeed = m_table->speedMode();
    qint64 written = 0;
    try {
        check(m_table->setSpeedMode(true));
        for (const std::uint32_t rec : records) {
            check(m_orders->go(rec));
            check(m_table->beginEdit());
            // Another user may have changed or deleted it since it was chosen.
            const QByteArrayView bytes = m_table->recordBytes();
            // The bytes are those read with the lock. A record that no longer matches is unlocked
            // and skipped, and does not count in the result.
            if (bytes.at(0) == '*' || !(test.isNull() || test.test(bytes.data(), &memo))) {
                check(m_table->unlockRecord(rec));
                continue;
            }
            // No commit for each record; one commit after the loop covers them together.
            writeLocked(write, false, false);
            ++written;
        }
    } catch (...) {
        // Records written before the error stay changed and are committed, and the speed mode goes
        // back to what it was. Only the record at hand is undone, by writeLocked.
        m_table->commit();
        m_table->setSpeedMode(wasSpeed);
        throw;
    }
    check(m_table->commit());
    check(m_table->setSpeedMode(wasSpeed));
    // Back to the record that was current at the start, or past the end if there was none.
    check(m_orders->go(savedRec));
    return written;
}

} // namespace qb::tables
