#include "platform/xbase/table_orders.h"

#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/fs/readmany.h"
#include "platform/text/cp949.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/helper_threads.h"
#include "platform/xbase/kept_buffer.h"

#include <QFile>
#include <QFileInfo>

#include <sched.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>

namespace qb::xbase {

namespace {

const std::uint8_t* bytesOf(const QByteArray& b) {
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

// Marks the scope of a call from inside the table's write path.
struct InTableWrite {
    bool& flag;
    bool was;
    explicit InTableWrite(bool& f) : flag(f), was(f) { flag = true; }
    ~InTableWrite() { flag = was; }
};

bool startsWith(const std::vector<std::uint8_t>& key, const QByteArray& prefix) {
    const std::size_t n = std::min<std::size_t>(key.size(), std::size_t(prefix.size()));
    return std::size_t(prefix.size()) <= key.size() &&
           (n == 0 || std::memcmp(key.data(), prefix.constData(), n) == 0);
}

} // namespace

TableOrders::TableOrders(Table& table) : m_table(table) {
    m_table.setIndexMaintainer(this);
    m_memo = [this](int field, QByteArrayView) { return m_table.memoBytes(field).valueOr(QByteArray()); };
}

TableOrders::~TableOrders() {
    if (m_table.indexMaintainer() == this) m_table.setIndexMaintainer(nullptr);
    closeIndex();
}

// ---- the index file --------------------------------------------------------------------

QString TableOrders::indexPath() const {
    return paths::resolve(indexPathAsNamed());
}

QString TableOrders::indexPathAsNamed() const {
    const QString dbf = m_table.path();
    if (dbf.isEmpty()) return QString();
    const QFileInfo fi(dbf);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".NSX");
}

bool TableOrders::indexExists() const {
    const QString p = indexPath();
    return !p.isEmpty() && QFileInfo::exists(p);
}

NsxOptions TableOrders::indexOptions() const {
    NsxOptions o;
    o.shared = !m_table.exclusive();
    o.lockWait = environment().lockWait;
    o.readOnly = m_table.isDamaged();
    return o;
}

Status TableOrders::openIndex() {
    return openIndexFile(false);
}

void TableOrders::openIntents(bool create) {
    if (m_intents.isOpen() || m_intentsRefused || m_table.isDamaged() || m_table.isReadOnlyFile()) return;
    // Refused once (a folder that cannot be written): not tried again until the table closes.
    m_intentsRefused =
        !m_intents.open(IntentLog::pathFor(m_table.path()), m_table.recordLength(), create) && create;
}

void TableOrders::attachIndex(std::unique_ptr<NsxIndex> index) {
    m_index = std::move(index);
    m_index->setWriteHook([this]() -> Status {
        // Pages are about to change: a death from here on leaves the whole
        // index to be built again.
        openIntents(true);
        if (m_intents.isOpen()) m_intents.markRewriting(syncIntents());
        return Status::ok();
    });
}

Status TableOrders::openIndexFile(bool forCheck) {
    if (!m_table.isOpen()) return {ErrorCode::InvalidState, QStringLiteral("The table is not open")};
    closeIndex();
    m_indexLooked = true;
    m_openedForCheck = forCheck;
    if (!forCheck) {
        openIntents(false);
        Status s = rebuildAfterDeadRewrite();
        if (!s) return s;
    }
    NsxOptions o = indexOptions();
    if (forCheck) o.readOnly = true;
    // The name as the table's first; a look for it in another case only when
    // there is no such file.
    const QString named = indexPathAsNamed();
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(named, o);
    if (!r && r.status().code() == ErrorCode::NotFound) {
        const QString found = paths::resolve(named);
        if (found != named) r = NsxIndex::open(found, o);
    }
    if (!r) return r.status();
    if (r.value()->tagCount() == 0) {
        // What a build cut short by older versions left: nothing to keep current.
        r.value()->close();
        return {ErrorCode::Damaged, QStringLiteral("Index file %1 is damaged: it holds no tags").arg(indexPath())};
    }
    attachIndex(std::move(r.value()));
    Status s = prepareTags();
    if (!s && !forCheck) {
        // A tag that cannot be read as it is kept: the index is refused
        // (the table's writes with it) until it is built again.
        closeIndex();
        return s;
    }
    if (forCheck || !m_intents.isOpen() || !m_intents.othersBusy() || !m_tagProblem.isOk()) return Status::ok();
    s = m_index->beginUpdate();
    if (!s) return s;
    s = repairDeadWriters(true);
    Status e = m_index->endUpdate();
    return settleIntents(s ? e : s);
}

Status TableOrders::closeIndex() {
    Status s;
    if (m_index) s = m_index->close();
    m_index.reset();
    m_tags.clear();
    m_scopes.assign(1, Scope());
    m_order = 0;
    m_cursor = NsxCursor();
    return s;
}

Status TableOrders::ensureIndex(bool flushFirst) {
    // A change still in the record buffer reaches the tags before they are read.
    if (flushFirst && !m_inWrite && m_table.isOpen()) {
        Status f = m_table.flushRecord();
        if (!f) return f;
    }
    // An index a check opened for reading is opened as usual for any other use.
    if (m_index && m_openedForCheck) {
        Status s = openIndex();
        if (!s) return s;
    }
    if (m_index && m_index->tagsGeneration() != m_tagsGeneration) {
        // The tags changed (another process added or rebuilt one): the keys
        // are computed anew; scopes stay with their orders.
        std::vector<Scope> scopes = m_scopes;
        Status p = prepareTags();
        if (scopes.size() == m_scopes.size()) m_scopes = scopes;
        if (m_order > m_index->tagCount()) m_order = 0;
        m_cursor = NsxCursor();
        if (!p) return p;
    }
    if (m_index || m_indexLooked || !m_table.isOpen()) return Status::ok();
    m_indexLooked = true;
    if (!indexExists()) return Status::ok();
    return openIndex();
}

Status TableOrders::prepareTags() {
    m_tags.clear();
    m_tagsGeneration = m_index ? m_index->tagsGeneration() : 0;
    m_scopes.assign(std::size_t(m_index ? m_index->tagCount() : 0) + 1, Scope());
    m_tagProblem = Status::ok();
    if (!m_index) return Status::ok();
    Status damage;
    for (int i = 0; i < m_index->tagCount(); ++i) {
        const NsxIndex::Tag& t = m_index->tag(i);
        TagRuntime rt;
        rt.problem = parseTag(t.header, rt);
        if (rt.problem.isOk() && rt.key.keySize() != t.keySize()) {
            // Every key would be cut to the tag's size (or padded): what the
            // tag holds is not what its expression says.
            rt.problem = {ErrorCode::Damaged,
                          QStringLiteral("Index file %1 is damaged: tag %2 (\"%3\") makes keys of %4 bytes, but the "
                                         "tag holds keys of %5 bytes")
                              .arg(m_index->path(), QString::fromLatin1(t.name), cp949::decode(t.header.keyExpr))
                              .arg(rt.key.keySize())
                              .arg(t.keySize())};
            rt.key = Expression();
            if (damage.isOk()) damage = rt.problem;
            m_tags.push_back(std::move(rt));
            continue;
        }
        if (rt.problem.isOk() && rt.key.keyType() != t.header.keyType &&
            !(isNumericKey(rt.key.keyType()) && isNumericKey(t.header.keyType))) {
            rt.problem = {ErrorCode::Damaged,
                          QStringLiteral("Tag %1: its key type does not match \"%2\"")
                              .arg(QString::fromLatin1(t.name), QString::fromLatin1(t.header.keyExpr))};
            rt.key = Expression();
        }
        if (!rt.problem.isOk() && m_tagProblem.isOk()) {
            const QByteArray expr =
                t.header.forExpr.trimmed().isEmpty() ? t.header.keyExpr : t.header.keyExpr + " FOR " + t.header.forExpr;
            m_tagProblem = {ErrorCode::ReadOnly,
                            QStringLiteral("%1 is opened read-only: tag %2 of %3 (\"%4\") cannot be kept current: %5")
                                .arg(m_table.path(), QString::fromLatin1(t.name), m_index->path(),
                                     cp949::decode(expr), rt.problem.message())};
        }
        m_tags.push_back(std::move(rt));
    }
    // No write may leave such a tag behind the records.
    if (!damage.isOk()) {
        m_table.refuseWrites(damage);
        return damage;
    }
    if (!m_tagProblem.isOk()) m_table.refuseWrites(m_tagProblem);
    return Status::ok();
}

Status TableOrders::settleIntents(Status s) {
    settleIntents(s.isOk());
    return s;
}

void TableOrders::settleIntents(bool done) {
    if (!m_intents.isOpen() || m_table.exclusive()) return;
    if (done)
        m_intents.clear();
    else if (m_intents.state() != IntentLog::Free)
        m_intents.abandon();
}

Status TableOrders::rebuildAfterDeadRewrite() {
    if (!m_intents.isOpen() || !m_intents.othersBusy()) return Status::ok();
    std::vector<IntentLog::Slot> dead = m_intents.takeDead();
    const auto releaseAll = [&] {
        for (const IntentLog::Slot& d : dead)
            m_intents.release(d);
    };
    const bool rewrite = std::any_of(dead.begin(), dead.end(),
                                     [](const IntentLog::Slot& d) { return d.state == IntentLog::Rewriting; });
    if (!rewrite || !indexExists()) {
        // Single records are repaired once the index is open; without an
        // index there is nothing to repair.
        if (!indexExists())
            for (const IntentLog::Slot& d : dead)
                m_intents.finish(d);
        else
            releaseAll();
        return Status::ok();
    }
    Result<TagDefinitions> read = definitionsOnFile();
    if (!read) {
        releaseAll();
        return read.status();
    }
    TagDefinitions& defs = read.value();
    if (defs.empty()) {
        releaseAll(); // the open reports the file
        return Status::ok();
    }
    // A tag this engine cannot compute (another engine's expression) cannot
    // be built again here: the rebuild stays due for one that can, and the
    // open goes on read-only, the tag named as the reason.
    for (const auto& [name, h] : defs) {
        TagRuntime rt;
        if (!parseTag(h, rt)) {
            releaseAll();
            return Status::ok();
        }
    }
    const Status s = rebuildFile(defs);
    if (!s) {
        releaseAll();
        return s;
    }
    for (const IntentLog::Slot& d : dead)
        m_intents.finish(d);
    m_intents.clearAfterRebuild();
    return Status::ok();
}

Result<TableOrders::TagDefinitions> TableOrders::definitionsOnFile() const {
    NsxOptions o = indexOptions();
    o.readOnly = true;
    o.forRebuild = true;
    Result<std::unique_ptr<NsxIndex>> old = NsxIndex::open(indexPath(), o);
    if (!old) return old.status();
    TagDefinitions defs;
    for (int i = 0; i < old.value()->tagCount(); ++i)
        defs.emplace_back(old.value()->tag(i).name, old.value()->tag(i).header);
    old.value()->close();
    return defs;
}

Status TableOrders::rebuildFile(TagDefinitions defs) {
    if (m_table.exclusive()) return writeIndexFile(std::move(defs), true);
    // Others may have the file open: rebuilt where it is, under the write lock.
    NsxOptions o = indexOptions();
    o.forRebuild = true;
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::open(indexPath(), o);
    if (!r) return r.status();
    std::vector<NsxBuildData> data;
    Status s = keysFor(defs, data);
    if (s) s = r.value()->rebuild(defs, std::move(data));
    Status c = r.value()->close();
    return s ? c : s;
}

Status TableOrders::repairDeadWriters(bool everySlot) {
    if (!m_intents.isOpen() || !m_intents.othersBusy()) return Status::ok();
    std::vector<IntentLog::Slot> dead = m_intents.takeDead(everySlot);
    if (dead.empty()) return Status::ok();
    // Their slots are emptied before the repair is on disk (an exclusive
    // handle writes it at close): a death in between must leave a rebuild.
    m_intents.markRewriting(syncIntents());
    Status s;
    const bool rewrite = std::any_of(dead.begin(), dead.end(),
                                     [](const IntentLog::Slot& d) { return d.state == IntentLog::Rewriting; });
    if (rewrite) {
        // A writer died writing pages: every tag is built again, here under
        // the write lock this handle holds.
        TagDefinitions defs;
        for (int i = 0; i < m_index->tagCount(); ++i)
            defs.emplace_back(m_index->tag(i).name, m_index->tag(i).header);
        std::vector<NsxBuildData> data;
        s = keysFor(defs, data);
        if (s) s = m_index->rebuild(defs, std::move(data));
        if (s) s = prepareTags();
        m_cursor = NsxCursor();
    } else {
        for (const IntentLog::Slot& d : dead) {
            if (!(s = repairRecord(d))) break;
        }
    }
    for (const IntentLog::Slot& d : dead) {
        if (s)
            m_intents.finish(d);
        else
            m_intents.release(d);
    }
    return s;
}

Status TableOrders::repairRecord(const IntentLog::Slot& slot) {
    Result<std::uint32_t> total = m_table.recordCount();
    if (!total) return total.status();
    if (slot.recno == 0 || slot.recno > total.value()) return Status::ok(); // nothing of it is in the table
    Result<QByteArray> stored = m_table.readFileRecord(slot.recno);
    if (!stored) return stored.status();
    const QByteArray now = stored.value();
    const QByteArray before = slot.before.isEmpty() ? QByteArray() : m_table.plainBytes(slot.before);
    const QByteArray after = m_table.plainBytes(slot.after);
    if (now.size() != m_table.recordLength()) return Status::ok(); // stored encrypted, no password
    for (int t = 0; t < m_index->tagCount() && t < int(m_tags.size()); ++t) {
        const TagRuntime& rt = m_tags[std::size_t(t)];
        if (!rt.problem.isOk()) continue;
        const auto keyOf = [&](const QByteArray& rec, QByteArray& key) {
            if (rec.size() != now.size()) return false;
            if (!rt.forCond.isNull() && !rt.forCond.test(rec.constData())) return false;
            key = rt.key.key(rec.constData());
            return true;
        };
        QByteArray want, k;
        const bool in = keyOf(now, want);
        std::vector<QByteArray> gone;
        for (const QByteArray* rec : {&before, &after})
            if (keyOf(*rec, k) && !(in && k == want) && std::find(gone.begin(), gone.end(), k) == gone.end())
                gone.push_back(k);
        Status s;
        if (m_index->tag(t).header.unique) {
            for (const QByteArray& g : gone)
                if (!(s = uniqueChange(t, &g, nullptr, slot.recno))) return s;
            if (in && !(s = uniqueChange(t, nullptr, &want, slot.recno))) return s;
            continue;
        }
        for (const QByteArray& g : gone)
            if (!(s = m_index->remove(t, bytesOf(g), slot.recno))) return s;
        if (in && !(s = m_index->insert(t, bytesOf(want), slot.recno))) return s;
    }
    return Status::ok();
}

Status TableOrders::parseTag(const nsx::TagHeader& h, TagRuntime& rt) const {
    Result<Expression> k = Expression::parseKey(h.keyExpr, m_table.schema());
    if (!k) return k.status();
    rt.key = std::move(k.value());
    if (!h.forExpr.trimmed().isEmpty()) {
        Result<Expression> f = Expression::parseCondition(h.forExpr, m_table.schema());
        if (!f) return f.status();
        rt.forCond = std::move(f.value());
    }
    return Status::ok();
}

Status TableOrders::keysFor(TagDefinitions& tags, std::vector<NsxBuildData>& data) {
    std::vector<TagRuntime> rts;
    for (auto& [name, h] : tags) {
        TagRuntime rt;
        Status s = parseTag(h, rt);
        if (!s) return s;
        // A tag built again holds the keys its expression makes, whatever
        // size a damaged header gave it.
        h.keySize = std::uint16_t(rt.key.keySize());
        rts.push_back(std::move(rt));
    }
    std::vector<const TagRuntime*> which;
    for (const TagRuntime& rt : rts)
        which.push_back(&rt);
    return buildData(which, data);
}

Status TableOrders::writeIndexFile(TagDefinitions tags, bool replace, bool* existed) {
    if (existed) *existed = false;
    std::vector<NsxBuildData> data;
    Status s = keysFor(tags, data);
    if (!s) return s;
    const QString target = indexPath();
    const QString tmp = target + QLatin1Char('~');
    NsxOptions o;
    o.shared = false; // the new file is this handle's alone until it has its name
    o.lockWait = environment().lockWait;
    // (A file a killed build left under the temporary name goes first.)
    Result<std::unique_ptr<NsxIndex>> r = NsxIndex::createNew(tmp, target, o);
    if (!r) {
        if (r.status().code() == ErrorCode::Open)
            return {ErrorCode::Open, QStringLiteral("The index %1 is being built by another user").arg(target)};
        return r.status();
    }
    NsxIndex& ix = *r.value();
    const QByteArray tmpName = QFile::encodeName(tmp), targetName = QFile::encodeName(target);
    const auto drop = [&](Status why) {
        ix.discard();
        ::unlink(tmpName.constData());
        return why;
    };
    for (std::size_t i = 0; i < tags.size(); ++i) {
        s = ix.addTag(tags[i].first, tags[i].second, std::move(data[i]));
        if (!s) return drop(s);
        data[i] = NsxBuildData();
    }
    s = m_table.commitLevel() == CommitLevel::Full ? ix.sync() : ix.flush();
    if (!s) return drop(s);
    if (replace) {
        if (::rename(tmpName.constData(), targetName.constData()) != 0)
            return drop(ioError(target, "rename"));
    } else if (::link(tmpName.constData(), targetName.constData()) == 0) {
        ::unlink(tmpName.constData());
    } else if (errno == EEXIST) {
        if (existed) *existed = true;
        return drop(Status::ok());
    } else if (::rename(tmpName.constData(), targetName.constData()) != 0) {
        // A file system without hard links: the rename, which would replace
        // an index another build put there this very moment.
        return drop(ioError(target, "rename"));
    }
    return ix.close();
}

int TableOrders::tagCount() const {
    const_cast<TableOrders*>(this)->ensureIndex();
    return m_index ? m_index->tagCount() : 0;
}

TagDesc TableOrders::tagDesc(int order) const {
    TagDesc t;
    if (!m_index || order < 1 || order > m_index->tagCount()) return t;
    const NsxIndex::Tag& tag = m_index->tag(order - 1);
    t.name = tag.name;
    t.keyExpr = tag.header.keyExpr;
    t.descending = tag.header.descending;
    t.forExpr = tag.header.forExpr;
    t.unique = tag.header.unique;
    return t;
}

int TableOrders::orderOfTag(QByteArrayView name) const {
    const_cast<TableOrders*>(this)->ensureIndex();
    return m_index ? m_index->findTag(name) + 1 : 0;
}

Status TableOrders::buildData(const std::vector<const TagRuntime*>& tags, std::vector<NsxBuildData>& out) {
    out.assign(tags.size(), NsxBuildData());
    NsxBuildData::shareSort(out); // the tags are sorted one after another
    Result<std::uint32_t> count = m_table.recordCount();
    if (!count) return count.status();
    struct Sink {
        const TagRuntime* rt;
        std::size_t size;
        std::size_t n = 0;
        NsxBuildData* data;
    };
    std::vector<Sink> sinks;
    std::size_t entryBytes = 0;
    for (const TagRuntime* rt : tags)
        entryBytes += std::size_t(rt->key.keySize()) + sizeof(std::uint32_t);
    // Keys are held in memory up to the environment's bound, every tag's share
    // the same number of keys; a tag whose share is full has its keys sorted
    // and set aside (NsxIndex::spill).
    const std::size_t share = std::max<std::size_t>(16, environment().buildMemory / std::max<std::size_t>(1, entryBytes));
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const TagRuntime& rt = *tags[i];
        if (!rt.problem.isOk()) return rt.problem;
        Sink k{&rt, std::size_t(rt.key.keySize()), 0, &out[i]};
        const std::size_t first = std::min<std::size_t>(count.value(), share);
        k.data->keys.resize(first * k.size);
        k.data->recnos.resize(first);
        sinks.push_back(k);
    }
    Status problem;
    Status s = scanRecords([&](std::uint32_t recno, QByteArrayView rec) {
        for (Sink& k : sinks) {
            if (!k.rt->forCond.isNull() && !k.rt->forCond.test(rec.data())) continue;
            if (k.n == k.data->recnos.size()) {
                if (k.n >= share) {
                    // This tag's share is full: its keys so far become a sorted run.
                    problem = NsxIndex::spill(*k.data, int(k.size));
                    if (!problem) return false;
                    k.n = 0;
                    k.data->recnos.resize(share);
                    k.data->keys.resize(share * k.size);
                } else { // records added meanwhile
                    k.data->recnos.resize(std::min(share, k.n * 2 + 16));
                    k.data->keys.resize(k.data->recnos.size() * k.size);
                }
            }
            k.rt->key.key(rec.data(), k.data->keys.data() + k.n * k.size);
            k.data->recnos[k.n++] = recno;
        }
        return true;
    });
    if (!problem) return problem;
    for (Sink& k : sinks) {
        k.data->keys.resize(k.n * k.size);
        k.data->recnos.resize(k.n);
    }
    return s;
}

Status TableOrders::createTags(const QList<TagDesc>& wanted) {
    if (!m_table.isOpen()) return {ErrorCode::InvalidState, QStringLiteral("The table is not open")};
    Status s = ensureIndex();
    if (!s) return s;
    if (wanted.isEmpty()) return Status::ok();
    // Check every tag before anything is written.
    TagDefinitions headers;
    for (const TagDesc& t : wanted) {
        const QByteArray name = t.name.trimmed().toUpper();
        if (name.isEmpty() || name.size() > 10)
            return {ErrorCode::BadValue,
                    QStringLiteral("Tag name \"%1\" is not valid").arg(QString::fromLatin1(t.name))};
        Result<Expression> k = Expression::parseKey(t.keyExpr, m_table.schema());
        if (!k) return k.status();
        if (!t.forExpr.trimmed().isEmpty()) {
            Result<Expression> f = Expression::parseCondition(t.forExpr, m_table.schema());
            if (!f) return f.status();
        }
        nsx::TagHeader h;
        h.keyType = k.value().keyType();
        h.keySize = std::uint16_t(k.value().keySize());
        h.descending = t.descending;
        h.unique = t.unique;
        h.keyExpr = t.keyExpr.trimmed();
        h.forExpr = t.forExpr.trimmed();
        headers.emplace_back(name, h);
    }
    if (!m_index) {
        // A new index file: written whole under a temporary name first.
        bool existed = false;
        s = writeIndexFile(headers, false, &existed);
        if (!s) return s;
        m_indexLooked = true;
        if (existed) {
            // Another user made the index meanwhile: the tags go into that one.
            if (!(s = openIndex())) return s;
            return createTags(wanted);
        }
        if (!(s = openIndex())) return s;
        if (m_table.exclusive() && !m_table.productionIndexFlag()) {
            // The index beside the table is its production index from now on.
            s = m_table.setProductionIndexFlag(true);
        }
        return s;
    }
    // Keys of all new tags in one pass over the records.
    std::vector<TagRuntime> fresh;
    for (const auto& [name, h] : headers) {
        TagRuntime rt;
        rt.key = Expression::parseKey(h.keyExpr, m_table.schema()).value();
        if (!h.forExpr.isEmpty()) rt.forCond = Expression::parseCondition(h.forExpr, m_table.schema()).value();
        fresh.push_back(std::move(rt));
    }
    std::vector<const TagRuntime*> which;
    for (const TagRuntime& rt : fresh)
        which.push_back(&rt);
    std::vector<NsxBuildData> data;
    s = buildData(which, data);
    if (!s) return s;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        s = m_index->addTag(headers[i].first, headers[i].second, std::move(data[i]));
        if (!s) break;
        data[i] = NsxBuildData();
    }
    s = settleIntents(s);
    Status p = prepareTags();
    if (!s) return s;
    if (!p) return p;
    if (m_table.exclusive() && !m_table.productionIndexFlag()) {
        s = m_table.setProductionIndexFlag(true);
        if (!s) return s;
    }
    return m_index->flush();
}

Status TableOrders::rebuildAll() {
    Status s = ensureIndex();
    if (s && !m_index && indexExists()) s = openIndex(); // refused before: why
    // Damage met while the index opened (repairing what dead writers left)
    // is what the rebuild mends.
    if (!s && s.code() == ErrorCode::Damaged && m_index) s = Status::ok();
    if (!s && s.code() == ErrorCode::Damaged && !m_index && indexExists()) {
        // An index refused as damaged is built again from its tags' definitions.
        Result<TagDefinitions> defs = definitionsOnFile();
        if (!defs) return defs.status();
        if (defs.value().empty()) return s;
        if (!(s = rebuildFile(defs.value()))) return s;
        m_table.refuseWrites(Status::ok());
        m_intents.clearAfterRebuild();
        return openIndex();
    }
    if (!s || !m_index) return s;
    TagDefinitions headers;
    for (int i = 0; i < m_index->tagCount(); ++i)
        headers.emplace_back(m_index->tag(i).name, m_index->tag(i).header);
    const int order = m_order;
    const std::vector<Scope> scopes = m_scopes;
    if (m_table.exclusive()) {
        // A new file in place of the old one, which nobody else has open.
        m_index->discard();
        m_index.reset();
        s = writeIndexFile(headers, true);
        if (!s) {
            closeIndex();
            m_indexLooked = false; // opened again at the next use
            return s;
        }
        s = openIndex();
        if (!s) return s;
        m_order = order <= m_index->tagCount() ? order : 0;
        if (scopes.size() == m_scopes.size()) m_scopes = scopes;
    } else {
        std::vector<NsxBuildData> data;
        s = keysFor(headers, data);
        if (!s) return s;
        s = settleIntents(m_index->rebuild(headers, std::move(data)));
        Status p = prepareTags();
        if (!s) return s;
        if (!p) return p;
        m_order = order <= m_index->tagCount() ? order : 0;
        if (scopes.size() == m_scopes.size()) m_scopes = scopes;
        if (!(s = m_index->flush())) return s;
    }
    m_cursor = NsxCursor();
    // Whatever dead writers left is in the new keys, and no damage met
    // before stands: the table takes writes again (unless a tag is one it
    // cannot keep).
    m_intents.clearAfterRebuild();
    m_table.refuseWrites(m_tagProblem);
    return Status::ok();
}

Status TableOrders::reindex() {
    if (!m_table.isOpen()) return {ErrorCode::InvalidState, QStringLiteral("The table is not open")};
    const int order = m_order;
    Status s = rebuildAll();
    if (s && order <= tagCount()) m_order = order;
    return s;
}

// ---- orders ------------------------------------------------------------------------------

Status TableOrders::setOrder(int order) {
    Status s = ensureIndex();
    if (!s) return s;
    const int n = m_index ? m_index->tagCount() : 0;
    if (order < 0 || order > n)
        return {ErrorCode::InvalidState,
                QStringLiteral("Order %1 does not exist in %2").arg(order).arg(m_table.path())};
    m_order = order;
    m_cursor = NsxCursor();
    return Status::ok();
}

Status TableOrders::setOrder(QByteArrayView tagName) {
    if (Status s = ensureIndex(); !s) return s;
    const int n = orderOfTag(tagName);
    if (n == 0)
        return {ErrorCode::InvalidState,
                QStringLiteral("Tag %1 does not exist in %2").arg(QString::fromLatin1(tagName), indexPath())};
    return setOrder(n);
}

Status TableOrders::needOrder() const {
    if (m_order <= 0 || !m_index)
        return {ErrorCode::InvalidState,
                QStringLiteral("No index order is selected for %1").arg(m_table.path())};
    return Status::ok();
}

// ---- visibility ----------------------------------------------------------------------------

bool TableOrders::hasFilter() const {
    return environment().hideDeleted || !m_query.isNull();
}

bool TableOrders::visibleRecord(QByteArrayView rec) {
    if (rec.isEmpty()) return false;
    if (environment().hideDeleted && rec[0] == '*') return false;
    if (!m_query.isNull() && !m_query.test(rec.data(), &m_memo)) return false;
    return true;
}

int TableOrders::scopeSide(const std::vector<std::uint8_t>& key) const {
    return rangeSide(m_scopes[std::size_t(m_order)], key);
}

int TableOrders::rangeSide(const Scope& sc, const std::vector<std::uint8_t>& key) const {
    if (!sc.active()) return 0;
    const bool desc = m_index->descending(tagIndex());
    const auto cmp = [&](const QByteArray& bound) {
        const std::size_t n = std::min<std::size_t>(key.size(), std::size_t(bound.size()));
        return n ? std::memcmp(key.data(), bound.constData(), n) : 0;
    };
    if (!sc.top.isEmpty()) {
        const int c = cmp(sc.top);
        if (desc ? c > 0 : c < 0) return -1;
    }
    if (!sc.bottom.isEmpty()) {
        const int c = cmp(sc.bottom);
        if (desc ? c < 0 : c > 0) return 1;
    }
    return 0;
}

// From the cursor on, forward in the order: the first entry inside the scope
// whose record is visible. The table stands on it when `ok`.
Status TableOrders::settleForward(bool& ok) {
    ok = false;
    const Scope& sc = m_scopes[std::size_t(m_order)];
    while (m_cursor.valid) {
        const int side = scopeSide(m_cursor.key);
        if (side > 0) return Status::ok();
        if (side < 0) {
            bool f;
            Status s =
                m_index->seekOrder(tagIndex(), bytesOf(sc.top), int(sc.top.size()), false, m_cursor, f);
            if (!s) return s;
            if (m_cursor.valid && scopeSide(m_cursor.key) < 0) return Status::ok(); // cannot happen: stop
            continue;
        }
        Status s = m_table.go(m_cursor.recno);
        if (!s) return s;
        if (!m_table.eof() && (!hasFilter() || visibleRecord(m_table.recordBytes()))) {
            ok = true;
            return Status::ok();
        }
        if (!(s = m_index->orderNext(m_cursor))) return s;
    }
    return Status::ok();
}

Status TableOrders::settleBackward(bool& ok) {
    ok = false;
    while (m_cursor.valid) {
        const int side = scopeSide(m_cursor.key);
        if (side < 0) return Status::ok();
        if (side == 0) {
            Status s = m_table.go(m_cursor.recno);
            if (!s) return s;
            if (!m_table.eof() && (!hasFilter() || visibleRecord(m_table.recordBytes()))) {
                ok = true;
                return Status::ok();
            }
        }
        Status s = m_index->orderPrev(m_cursor);
        if (!s) return s;
    }
    return Status::ok();
}

Status TableOrders::goEof() {
    m_cursor.valid = false;
    return m_table.go(0);
}

// Puts the cursor on the table's current record, which may have moved or
// changed its key since the cursor was last used.
Status TableOrders::syncCursor() {
    if (m_table.eof()) {
        m_cursor.valid = false;
        return Status::ok();
    }
    if (m_cursor.valid && m_cursor.tag == tagIndex() && m_cursor.recno == m_table.recNo() &&
        m_cursor.epoch == m_index->epoch())
        return Status::ok();
    if (std::size_t(tagIndex()) >= m_tags.size()) return needOrder();
    const TagRuntime& rt = m_tags[std::size_t(tagIndex())];
    if (!rt.problem.isOk()) return rt.problem;
    const QByteArray key = rt.key.key(m_table.recordBytes().data());
    return m_index->seekEntry(tagIndex(), bytesOf(key), m_table.recNo(), m_cursor);
}

// ---- looks ----------------------------------------------------------------------------------

void TableOrders::takeLook() {
    // The table's change mark the same way (where it is read from the file).
    m_table.beginLook();
    // Through a map (or alone with the file) every operation looks for free.
    m_lookIndex = m_index && m_index->shared() && !m_index->headerMapped() ? m_index.get() : nullptr;
    if (m_lookIndex) m_lookIndex->beginLook();
}

void TableOrders::leaveLook() {
    if (m_lookIndex && m_lookIndex == m_index.get()) m_lookIndex->endLook();
    m_lookIndex = nullptr;
    m_table.endLook();
}

// ---- moves ----------------------------------------------------------------------------------

Status TableOrders::goTop() {
    m_found = false;
    positioned();
    Status s = ensureIndex();
    if (!s) return s;
    const LookHold look(*this);
    if (m_order == 0) {
        s = m_table.goTop();
        while (s && !m_table.eof() && !visibleRecord(m_table.recordBytes()))
            s = m_table.skip(1);
        m_bof = m_table.eof();
        return s;
    }
    const Scope& sc = m_scopes[std::size_t(m_order)];
    if (!sc.top.isEmpty()) {
        bool f;
        s = m_index->seekOrder(tagIndex(), bytesOf(sc.top), int(sc.top.size()), false, m_cursor, f);
    } else {
        s = m_index->orderFirst(tagIndex(), m_cursor);
    }
    bool ok = false;
    if (s) s = settleForward(ok);
    if (!s) return s;
    m_bof = !ok;
    return ok ? Status::ok() : goEof();
}

Status TableOrders::goBottom() {
    m_found = false;
    positioned();
    Status s = ensureIndex();
    if (!s) return s;
    const LookHold look(*this);
    if (m_order == 0) {
        s = m_table.goBottom();
        while (s && !m_table.eof() && !m_table.bof() && !visibleRecord(m_table.recordBytes()))
            s = m_table.skip(-1);
        if (s && !m_table.eof() && !visibleRecord(m_table.recordBytes())) s = m_table.go(0);
        m_bof = m_table.eof();
        return s;
    }
    const Scope& sc = m_scopes[std::size_t(m_order)];
    if (!sc.bottom.isEmpty()) {
        bool f = false;
        s = m_index->seekOrder(tagIndex(), bytesOf(sc.bottom), int(sc.bottom.size()), true, m_cursor, f);
        if (s && !f)
            s = m_cursor.valid ? m_index->orderPrev(m_cursor) : m_index->orderLast(tagIndex(), m_cursor);
    } else {
        s = m_index->orderLast(tagIndex(), m_cursor);
    }
    bool ok = false;
    if (s) s = settleBackward(ok);
    if (!s) return s;
    m_bof = !ok;
    return ok ? Status::ok() : goEof();
}

Status TableOrders::skip(std::int64_t n) {
    m_found = false;
    // (Counted before the move: a filter reads records during it.)
    if (n == 1 || n == -1) {
        m_steps = (n > 0) == m_stepForward ? m_steps + 1 : 1;
        m_stepForward = n > 0;
    } else {
        m_steps = 0;
    }
    // One look at the index for the whole move, however many entries it
    // steps over or leaves it reads (taken before ensureIndex, which the
    // step within a leaf passes by and which then opens no other index).
    const LookHold look(*this);
    if ((n == 1 || n == -1) && m_order > 0 && m_index && m_cursor.valid && !m_inWrite && !m_openedForCheck &&
        m_index->tagsGeneration() == m_tagsGeneration && m_cursor.tag == tagIndex()) {
        // The step of a walk, with nothing for ensureIndex() to do: the next
        // entry of the same leaf, the index unchanged, the table on the
        // cursor's record with nothing pending. Without a filter or a scope
        // the table only takes the entry's record number.
        if (m_table.standsUnchangedOn(m_cursor.recno) &&
            m_index->stepInLeaf(m_cursor, (n > 0) != m_index->descending(tagIndex()))) {
            if (!hasFilter() && !m_scopes[std::size_t(m_order)].active() && m_table.stepQuietly(m_cursor.recno)) {
                m_bof = false;
                return Status::ok();
            }
            return settleStep(n > 0);
        }
    }
    Status s = ensureIndex();
    if (!s) return s;
    if (n == 0) return m_table.refresh();
    if (m_order == 0) {
        const int step = n > 0 ? 1 : -1;
        for (std::int64_t left = n > 0 ? n : -n; left > 0; --left) {
            if (step > 0 && m_table.eof()) break;
            s = m_table.skip(step);
            while (s && !m_table.eof() && !visibleRecord(m_table.recordBytes())) {
                if (step < 0 && m_table.bof()) {
                    s = goTop();
                    m_bof = true;
                    return s;
                }
                s = m_table.skip(step);
            }
            if (!s) return s;
            if (step < 0 && m_table.bof()) {
                m_bof = true;
                return s;
            }
        }
        m_bof = false;
        return s;
    }
    if ((n == 1 || n == -1) && !m_table.eof() && m_cursor.valid && m_cursor.tag == tagIndex() &&
        m_cursor.recno == m_table.recNo() && m_cursor.epoch == m_index->epoch() &&
        m_index->stepInLeaf(m_cursor, (n > 0) != m_index->descending(tagIndex())))
        return settleStep(n > 0); // the common step: the next entry of the same leaf, nothing changed

    if (m_table.eof()) {
        if (n > 0) return Status::ok();
        s = goBottom();
        if (!s || m_table.eof()) return s;
        ++n;
    } else {
        s = syncCursor();
        if (!s) return s;
    }
    // A record outside the tag (a FOR condition, a changed key) leaves the
    // cursor on the entry after it.
    bool ahead = !(m_cursor.valid && m_cursor.recno == m_table.recNo());
    while (n != 0) {
        bool ok = false;
        if (n > 0) {
            if (!ahead) s = m_index->orderNext(m_cursor);
            if (s) s = settleForward(ok);
            if (!s) return s;
            if (!ok) return goEof();
            --n;
        } else {
            s = (ahead && !m_cursor.valid) ? m_index->orderLast(tagIndex(), m_cursor)
                                           : m_index->orderPrev(m_cursor);
            if (s) s = settleBackward(ok);
            if (!s) return s;
            if (!ok) {
                s = goTop();
                m_bof = true;
                return s;
            }
            ++n;
        }
        ahead = false;
    }
    m_bof = false;
    return Status::ok();
}

// After a step of the cursor within its leaf: the table on the first entry
// from there that is visible, in the scope, in the direction of the step.
Status TableOrders::settleStep(bool forward) {
    bool ok = false;
    Status s = forward ? settleForward(ok) : settleBackward(ok);
    if (!s) return s;
    if (!ok) {
        if (forward) return goEof();
        s = goTop();
        m_bof = true;
        return s;
    }
    m_bof = false;
    return Status::ok();
}

Status TableOrders::go(std::uint32_t recno) {
    m_found = false;
    positioned();
    m_bof = false;
    Status s = m_table.go(recno);
    if (!s) return s;
    m_cursor.valid = false;
    return Status::ok();
}

// ---- seek ------------------------------------------------------------------------------------

QByteArray TableOrders::seekKeyFor(QByteArrayView key) const {
    const NsxIndex::Tag& t = m_index->tag(tagIndex());
    switch (t.header.keyType) {
    case KeyType::Char:
        return key.first(std::min<qsizetype>(key.size(), t.keySize())).toByteArray();
    case KeyType::Logical:
        return key.isEmpty()
                   ? QByteArray()
                   : QByteArray(1, (key[0] == 'T' || key[0] == 't' || key[0] == 'Y' || key[0] == 'y') ? 'T'
                                                                                                      : 'F');
    case KeyType::Date:
    case KeyType::Timestamp:
        return numberKey(julianDay(key));
    default:
        return numberKey(parseNumber(key.data(), int(key.size())));
    }
}

Status TableOrders::seek(QByteArrayView key, SeekOptions options) {
    m_found = false;
    Status s = ensureIndex();
    if (!s) return s;
    if (!(s = needOrder())) return s;
    return seekBytes(seekKeyFor(key), options);
}

Status TableOrders::seek(double number, SeekOptions options) {
    m_found = false;
    Status s = ensureIndex();
    if (!s) return s;
    if (!(s = needOrder())) return s;
    const NsxIndex::Tag& t = m_index->tag(tagIndex());
    if (!isNumericKey(t.header.keyType))
        return {ErrorCode::BadValue, QStringLiteral("Tag %1 has text keys: a number cannot be sought in it")
                                         .arg(QString::fromLatin1(t.name))};
    return seekBytes(numberKey(number), options);
}

Status TableOrders::seekBytes(const QByteArray& key, SeekOptions options) {
    positioned();
    const LookHold look(*this);
    const bool soft = options.soft.value_or(environment().softSeek);
    const int tag = tagIndex();
    bool match = false, ok = false;
    m_bof = false;
    Status s = m_index->seekOrder(tag, bytesOf(key), int(key.size()), options.last, m_cursor, match);
    if (!s) return s;
    if (options.last && match) {
        // Back from the last match over what the filters hide.
        if (!(s = settleBackward(ok))) return s;
        m_found = ok && startsWith(m_cursor.key, key);
        if (m_found) return Status::ok();
        s = m_index->seekOrder(tag, bytesOf(key), int(key.size()), false, m_cursor, match);
        if (!s) return s;
    }
    if (!(s = settleForward(ok))) return s;
    m_found = ok && startsWith(m_cursor.key, key);
    if (m_found || (ok && soft)) return Status::ok();
    return goEof();
}

// ---- scope --------------------------------------------------------------------------------

Status TableOrders::setScope(QByteArrayView top, QByteArrayView bottom) {
    Status s = ensureIndex();
    if (!s) return s;
    if (!(s = needOrder())) return s;
    Scope& sc = m_scopes[std::size_t(m_order)];
    sc.top = top.isEmpty() ? QByteArray() : seekKeyFor(top);
    sc.bottom = bottom.isEmpty() ? QByteArray() : seekKeyFor(bottom);
    return Status::ok();
}

Status TableOrders::clearScope() {
    if (std::size_t(m_order) < m_scopes.size()) m_scopes[std::size_t(m_order)] = Scope();
    return Status::ok();
}

// ---- query --------------------------------------------------------------------------------

Status TableOrders::setQuery(QByteArrayView expression) {
    if (expression.trimmed().isEmpty()) {
        m_query = Expression();
        m_queryText.clear();
        return Status::ok();
    }
    Result<Expression> e = Expression::parseCondition(expression, m_table.schema());
    if (!e) return e.status();
    m_query = std::move(e.value());
    m_queryText = expression.toByteArray();
    return Status::ok();
}

Status TableOrders::setQueryText(QStringView expression) {
    return setQuery(cp949::encode(expression));
}

namespace {

// Records of a table file read a chunk at a time into one small buffer, which
// a pass then finds in the cache and under a few address translations. A pass
// over a mapping of the file instead takes a translation miss on every 4 KB
// page and a fault wherever the page tables are not filled in yet, and what
// that costs differs widely between machines (on a paravirtualized guest, far
// more than the filter the pass runs).
struct TableFileRecords {
    int fd;
    qint64 header, reclen;
    QString path;
    bool whole; // others may be writing the records: each read as one write or another left it

    // About what stays in a core's own cache.
    static constexpr qint64 kChunkBytes = qint64(256) << 10;

    std::uint32_t recordsPerChunk() const { return std::uint32_t(std::max<qint64>(1, kChunkBytes / reclen)); }
    qint64 chunkBytes() const { return qint64(recordsPerChunk()) * reclen; }
    enum class End { Done, Stopped, Foreign };
    using Buffer = std::unique_ptr<char[]>;
    // Visits records [from, to) (from 0) a buffer at a time as
    // `visit(first, records, count)`, `first` the number (from 0) of the
    // first of them, which returns false to stop. Foreign: a record was met
    // whose first byte is neither flag (stored encrypted); everything before
    // it was visited. `into`: the caller's buffer of chunkBytes() (else
    // one of its own).
    template <class VisitChunk>
    Status chunks(std::uint32_t from, std::uint32_t to, VisitChunk&& visit, End& end, char* into = nullptr) const {
        const std::uint32_t perChunk = recordsPerChunk();
        Buffer own;
        if (!into) {
            own = std::make_unique_for_overwrite<char[]>(std::size_t(chunkBytes()));
            into = own.get();
        }
        end = End::Done;
        for (std::uint32_t at = from; at < to;) {
            const std::uint32_t want = std::min(perChunk, to - at);
            const qint64 bytes = qint64(want) * reclen, offset = header + qint64(at) * reclen;
            const qint64 got = whole ? fileio::readWhole(fd, into, bytes, offset, reclen)
                                     : fileio::readFully(fd, into, bytes, offset);
            if (got < 0) return ioError(path, "read");
            // Fewer records than the file held as the pass began: something
            // outside the engine cut it short meanwhile.
            if (got < qint64(want) * reclen)
                return Status(ErrorCode::Damaged,
                              QStringLiteral("%1 is damaged: it was cut short while it was read").arg(path));
            std::uint32_t plain = 0;
            for (const char* rec = into; plain < want && (rec[0] == ' ' || rec[0] == '*'); rec += reclen)
                ++plain;
            if (plain > 0 && !visit(at, static_cast<const char*>(into), plain)) {
                end = End::Stopped;
                return Status::ok();
            }
            if (plain < want) {
                end = End::Foreign;
                return Status::ok();
            }
            at += want;
        }
        return Status::ok();
    }
    // The same a record at a time: `visit(recno, record)`, recno from 1.
    template <class Visit>
    Status pass(std::uint32_t from, std::uint32_t to, Visit&& visit, End& end) const {
        return chunks(from, to, [&](std::uint32_t first, const char* recs, std::uint32_t count) {
            for (std::uint32_t k = 0; k < count; ++k)
                if (!visit(first + k + 1, QByteArrayView(recs + qint64(k) * reclen, reclen))) return false;
            return true;
        }, end);
    }
};

// A count over a table at least this large runs on several workers at once,
// one for each core the process may use up to four: one core alone is bound
// by copying the bytes, and a few together by the memory.
constexpr qint64 kPartedCountBytes = qint64(16) << 20;
constexpr int kMostCountWorkers = 4;

} // namespace

int TableOrders::countWorkers(std::int64_t recordBytes) {
    if (recordBytes < kPartedCountBytes) return 1;
    cpu_set_t cpus;
    const int usable = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 2;
    return std::clamp(usable, 2, kMostCountWorkers);
}

Result<TableOrders::ScanSource> TableOrders::scanSource() {
    // Encrypted records need the table's decryption.
    const bool plain = (m_table.version() & 0x0F) != 0x06 && !m_table.hasPassword();
    Status s = m_inWrite ? Status::ok() : m_table.flushRecord();
    if (!s) return s;
    Result<std::uint32_t> count = m_table.recordCount();
    if (!count) return count.status();
    ScanSource src;
    if (!plain || count.value() == 0) return src;
    // Appended records an exclusive table still holds in memory go to the
    // file first (a shared table writes each record as it is stored).
    if (m_table.exclusive()) (void)m_table.readRecord(count.value());
    src.fd = m_table.fileDescriptor();
    src.header = m_table.schema().headerLength;
    src.reclen = m_table.recordLength();
    struct stat st;
    if (src.fd < 0 || ::fstat(src.fd, &st) != 0 || src.reclen <= 0) return ScanSource();
    src.records = std::uint32_t(
        std::min<qint64>(count.value(), st.st_size > src.header ? (st.st_size - src.header) / src.reclen : 0));
    return src;
}

template <class Visit>
Status TableOrders::scanRecords(Visit&& visit) {
    Result<ScanSource> src = scanSource();
    if (!src) return src.status();
    const TableFileRecords file{src.value().fd, src.value().header, src.value().reclen, m_table.path(),
                                !m_table.exclusive()};
    TableFileRecords::End end = TableFileRecords::End::Foreign;
    std::uint32_t visited = 0;
    if (src.value().records > 0) {
        Status s = file.pass(0, src.value().records, [&](std::uint32_t recno, QByteArrayView rec) {
            visited = recno;
            return visit(recno, rec);
        }, end);
        if (!s || end == TableFileRecords::End::Stopped) return s;
        if (end == TableFileRecords::End::Done) return Status::ok();
    }
    // No plain file to read (an encrypted table, no records yet), or a record
    // stored encrypted: the table reads it and the rest.
    return m_table.forEachRecord(std::function<bool(std::uint32_t, QByteArrayView)>(
        [&](std::uint32_t recno, QByteArrayView rec) { return recno <= visited ? true : visit(recno, rec); }));
}

Result<std::uint32_t> TableOrders::queryCount() {
    if (!m_table.isOpen()) return Status(ErrorCode::InvalidState, QStringLiteral("The table is not open"));
    const bool hide = environment().hideDeleted;
    if (m_query.isNull() || !m_query.usesMemo()) {
        const Expression* q = m_query.isNull() ? nullptr : &m_query;
        const auto counted = [&](QByteArrayView rec) { return !(hide && rec[0] == '*') && (!q || q->test(rec.data())); };
        Result<ScanSource> src = scanSource();
        if (!src) return src.status();
        const TableFileRecords file{src.value().fd, src.value().header, src.value().reclen, m_table.path(),
                                !m_table.exclusive()};
        const std::uint32_t total = src.value().records;
        const int workers = total > 0 ? countWorkers(qint64(total) * file.reclen) : 1;
        if (workers > 1) {
            // The workers, this thread and kept helper threads, each take the
            // next stretch of the table until none is left: one that the
            // machine holds back (other work on its core) leaves more to the
            // others instead of holding up the count. A stretch is a
            // megabyte or so: at the end the others wait for no more than
            // one. The test reads the record and the query only.
            const std::uint64_t stretch =
                std::uint64_t(std::max<qint64>(1, 4 * TableFileRecords::kChunkBytes / file.reclen));
            std::atomic<std::uint64_t> next{0};
            const std::size_t parts = std::size_t(workers);
            std::vector<std::uint32_t> n(parts, 0);
            std::vector<Status> s(parts);
            std::vector<char> done(parts, 1);
            const auto part = [&](int p) {
                const std::size_t i = std::size_t(p);
                std::vector<std::uint32_t> places;
                const KeptBuffer buffer(std::size_t(file.chunkBytes())); // one for all its stretches
                for (;;) {
                    const std::uint64_t from = next.fetch_add(stretch);
                    if (from >= total) return;
                    const std::uint32_t to = std::uint32_t(std::min<std::uint64_t>(total, from + stretch));
                    TableFileRecords::End end = TableFileRecords::End::Foreign;
                    // Counted on this worker's own stack: the two totals side by
                    // side in one cache line, each bumped per record, would pass
                    // that line between the cores at every record.
                    std::uint32_t mine = 0;
                    s[i] = file.chunks(std::uint32_t(from), to, [&](std::uint32_t, const char* recs, std::uint32_t count) {
                        // The records the count may take, then the query over them all at once.
                        places.resize(count);
                        std::uint32_t kept = 0;
                        const char* rec = recs;
                        for (std::uint32_t k = 0; k < count; ++k, rec += file.reclen) {
                            places[kept] = k;
                            kept += hide && rec[0] == '*' ? 0 : 1;
                        }
                        mine += q ? q->testMany(recs, std::size_t(file.reclen), places.data(), kept) : kept;
                        return true;
                    }, end, buffer.get());
                    n[i] += mine;
                    if (!s[i] || end != TableFileRecords::End::Done) {
                        done[i] = false;
                        next.store(total); // the other stops too
                        return;
                    }
                }
            };
            // Parts that get no thread leave their stretches to the others.
            HelperThreads::run(workers, part);
            for (const Status& st : s)
                if (!st) return st;
            if (std::find(done.begin(), done.end(), 0) == done.end())
                return std::accumulate(n.begin(), n.end(), std::uint32_t(0));
            // A record stored encrypted: counted below through the table.
        }
        std::uint32_t n = 0;
        Status s = scanRecords([&](std::uint32_t, QByteArrayView rec) {
            n += counted(rec) ? 1 : 0;
            return true;
        });
        if (!s) return s;
        return n;
    }
    // A memo in the query: each record is visited, its memo read.
    std::uint32_t n = 0;
    const std::uint32_t at = m_table.recNo();
    const bool wasEof = m_table.eof();
    Result<std::uint32_t> total = m_table.recordCount();
    if (!total) return total;
    for (std::uint32_t r = 1; r <= total.value(); ++r) {
        Status s = m_table.go(r);
        if (!s) return s;
        if (!m_table.eof() && visibleRecord(m_table.recordBytes())) ++n;
    }
    Status s = m_table.go(wasEof ? 0 : at);
    if (!s) return s;
    m_cursor.valid = false;
    return n;
}

Result<std::uint32_t> TableOrders::count() {
    Status s = ensureIndex();
    if (!s) return s;
    if (m_order == 0 || !m_scopes[std::size_t(m_order)].active()) return queryCount();
    const LookHold look(*this); // one for the whole count
    const std::uint32_t at = m_table.recNo();
    const bool wasEof = m_table.eof();
    std::uint32_t n = 0;
    for (s = goTop(); s && !m_table.eof(); s = skip(1))
        ++n;
    if (!s) return s;
    if (!(s = go(wasEof ? 0 : at))) return s;
    return n;
}

Status TableOrders::forEachInScope(const std::function<bool(std::uint32_t, QByteArrayView)>& visit) {
    Status s = ensureIndex();
    if (!s) return s;
    if (m_order == 0) {
        // Every visible record; this handle's pending change goes to the file first.
        Result<ScanSource> src = scanSource();
        if (!src) return src.status();
        return scanRecords([&](std::uint32_t recno, QByteArrayView rec) {
            return !visibleRecord(rec) || visit(recno, rec);
        });
    }
    return forEachInRanges({m_scopes[std::size_t(m_order)]}, visit);
}

Status TableOrders::forEachWithKeys(const QList<QByteArray>& keys,
                                    const std::function<bool(std::uint32_t, QByteArrayView)>& visit) {
    Status s = ensureIndex();
    if (!s) return s;
    if (!(s = needOrder())) return s;
    std::vector<Scope> ranges;
    ranges.reserve(std::size_t(keys.size()));
    for (const QByteArray& k : keys) {
        if (k.isEmpty()) continue; // would be every key
        const QByteArray key = seekKeyFor(k);
        ranges.push_back({key, key});
    }
    return forEachInRanges(ranges, visit);
}

Status TableOrders::entriesOfRanges(const std::vector<Scope>& ranges,
                                    std::vector<std::pair<std::uint32_t, std::uint32_t>>& found) {
    const bool forward = !m_index->descending(tagIndex());
    // The ranges in the order's direction: where the next one begins after
    // the last one ended, the cursor goes on there instead of seeking it from
    // the top of the tree.
    std::vector<std::uint32_t> byTop(ranges.size());
    for (std::uint32_t r = 0; r < byTop.size(); ++r)
        byTop[r] = r;
    std::stable_sort(byTop.begin(), byTop.end(), [&](std::uint32_t a, std::uint32_t b) {
        return forward ? ranges[a].top < ranges[b].top : ranges[b].top < ranges[a].top;
    });
    constexpr int kStepsBeforeSeek = 64;
    NsxCursor c;
    bool used = false;
    for (const std::uint32_t r : byTop) {
        const Scope& range = ranges[r];
        Status s;
        bool placed = false;
        if (used && c.valid && !range.top.isEmpty() && rangeSide(range, c.key) < 0 && forward) {
            // Every entry up to the cursor lies before the range: the seek
            // goes on from there, searching the leaves it reads.
            s = m_index->seekOnward(tagIndex(), bytesOf(range.top), int(range.top.size()), c);
            placed = true;
        } else if (used && c.valid && !range.top.isEmpty() && rangeSide(range, c.key) < 0) {
            // A descending order steps back the same way.
            for (int step = 0; step < kStepsBeforeSeek && s && c.valid; ++step) {
                if (!m_index->stepInLeaf(c, forward)) s = m_index->orderNext(c);
                if (!c.valid || rangeSide(range, c.key) >= 0) {
                    placed = true;
                    break;
                }
            }
            if (!s) return s;
        }
        used = true;
        if (!placed && !range.top.isEmpty()) {
            bool match = false;
            s = m_index->seekOrder(tagIndex(), bytesOf(range.top), int(range.top.size()), false, c, match);
        } else if (!placed) {
            s = m_index->orderFirst(tagIndex(), c);
        }
        while (s && c.valid) {
            const int side = rangeSide(range, c.key);
            if (side > 0) break;
            if (side == 0) {
                found.push_back({c.recno, std::uint32_t(r)});
                // Inside the range, the rest of the leaf is taken at once: its keys
                // ascend, so the range ends in it at the first key past the bottom.
                // The cursor stays on the last entry taken.
                const std::uint8_t* keys = nullptr;
                const std::uint32_t* recnos = nullptr;
                const int n = forward ? m_index->leafRest(c, keys, recnos) : 0;
                if (n > 1) {
                    const std::size_t ks = c.key.size();
                    const auto beyond = [&](int i) {
                        const std::size_t m = std::min<std::size_t>(ks, std::size_t(range.bottom.size()));
                        return m > 0 && std::memcmp(keys + std::size_t(i) * ks, range.bottom.constData(), m) > 0;
                    };
                    int lo = 1, hi = n;
                    while (lo < hi) {
                        const int mid = lo + (hi - lo) / 2;
                        if (beyond(mid))
                            hi = mid;
                        else
                            lo = mid + 1;
                    }
                    for (int i = 1; i < lo; ++i)
                        found.push_back({recnos[i], std::uint32_t(r)});
                    if (lo > 1) m_index->skipInLeaf(c, lo - 1);
                }
            }
            if (!m_index->stepInLeaf(c, forward)) s = m_index->orderNext(c);
        }
        if (!s) return s;
    }
    return Status::ok();
}

namespace {

// Records apart by at most this many bytes are read in one stretch: copying
// the gap costs less than another read. Reads go to the kernel's ring many
// at once, so another read costs little more than its bytes, while a wider
// gap is copied in vain (twice where others may be writing): a list of
// customers spread over their table read every record between them.
constexpr qint64 kJoinGapBytes = qint64(2) << 10;

// Records `first`..`last` of a table file, read in one go.
class RecordStretch {
  public:
    // The bytes `got` read into `buffer` from record `first` on.
    RecordStretch(const char* buffer, std::uint32_t first, qint64 reclen, qint64 got)
        : m_bytes(buffer), m_first(first), m_reclen(reclen), m_got(got) {}
    // Record `recno` of the stretch as plain bytes; empty past the end of the
    // file. One stored encrypted is read through the table.
    Result<QByteArrayView> record(Table& table, std::uint32_t recno) {
        const qint64 at = qint64(recno - m_first) * m_reclen;
        if (at + m_reclen > m_got) return QByteArrayView();
        const char* rec = m_bytes + at;
        if (rec[0] == ' ' || rec[0] == '*') return QByteArrayView(rec, m_reclen);
        Result<QByteArray> plain = table.readRecord(recno);
        if (!plain) return plain.status();
        m_plain = plain.value();
        return QByteArrayView(m_plain);
    }

  private:
    const char* m_bytes;
    std::uint32_t m_first;
    qint64 m_reclen;
    qint64 m_got;
    QByteArray m_plain;
};

// Records of a table file read where they lie: record `recnoOf(i)` for i in
// [0, count), ascending, each once. Records close together are read as one
// stretch, and stretches scattered over the file a batch at a time, handed
// to the system together (fileio::readMany): a list of records spread over
// a large table pays one system call for many of them, not one each.
// `visit(i, record)` sees each (empty past the end of the file) and returns
// false to stop. A stretch read ahead is read again before it is handed out
// where this process wrote to a file since (a visit that changes records
// further on through another handle sees its change, as where each stretch
// is read when the pass comes to it).
template <class RecnoOf, class Visit>
Status readRecordsWhereTheyLie(Table& table, int fd, qint64 header, qint64 rl, std::size_t count, RecnoOf recnoOf,
                               Visit visit) {
    // Others may be writing the records (shared use): each read as one write or another left it.
    const bool whole = !table.exclusive();
    const std::uint32_t perRead = std::uint32_t(std::max<qint64>(1, TableFileRecords::kChunkBytes / std::max<qint64>(rl, 1)));
    std::vector<std::pair<std::size_t, std::size_t>> runs; // [first, end) of each stretch
    for (std::size_t i = 0; i < count;) {
        const std::uint32_t first = recnoOf(i);
        std::size_t j = i + 1;
        while (j < count && recnoOf(j) - first < perRead && qint64(recnoOf(j) - recnoOf(j - 1) - 1) * rl <= kJoinGapBytes)
            ++j;
        runs.push_back({i, j});
        i = j;
    }
    const auto stretchBytes = [&](std::size_t run) {
        return qint64(recnoOf(runs[run].second - 1) - recnoOf(runs[run].first) + 1) * rl;
    };
    std::vector<fileio::ReadRequest> reads;
    // The first batch is a few stretches, and each after it larger: a pass
    // that stops at its first records reads little more than they take,
    // while a short list (a customer's orders) is read in one batch, not in
    // three of one, four and the rest, each with its own calls.
    std::size_t batch = 16;
    for (std::size_t r0 = 0; r0 < runs.size(); batch = std::min<std::size_t>(4 * batch, fileio::kRingDepth)) {
        std::size_t r1 = r0;
        qint64 bytes = 0;
        while (r1 < runs.size() && r1 - r0 < batch &&
               (r1 == r0 || bytes + stretchBytes(r1) <= qint64(KeptBuffer::kKeptBytes)))
            bytes += stretchBytes(r1++);
        const KeptBuffer buffer(std::size_t(std::max<qint64>(bytes, 1)));
        reads.clear();
        qint64 at = 0;
        for (std::size_t r = r0; r < r1; ++r) {
            const qint64 want = stretchBytes(r);
            reads.push_back({header + qint64(recnoOf(runs[r].first) - 1) * rl, want, buffer.get() + at});
            at += want;
        }
        std::uint64_t readAfter = fileio::writesMade();
        if (!(whole ? fileio::readManyWhole(fd, reads, rl) : fileio::readMany(fd, reads))) return ioError(table.path(), "read");
        for (std::size_t r = r0; r < r1; ++r) {
            const auto [from, to] = runs[r];
            fileio::ReadRequest& read = reads[r - r0];
            for (std::size_t i = from; i < to; ++i) {
                if (fileio::writesMade() != readAfter) {
                    // Written since: the rest of the batch is read again, this stretch now.
                    readAfter = fileio::writesMade();
                    for (fileio::ReadRequest& later : std::span(reads).subspan(r - r0))
                        later.got = -2; // not read since
                }
                if (read.got == -2 &&
                    (read.got = whole ? fileio::readWhole(fd, read.into, read.length, read.offset, rl)
                                      : fileio::readFully(fd, read.into, read.length, read.offset)) < 0)
                    return ioError(table.path(), "read");
                RecordStretch stretch(read.into, recnoOf(from), rl, read.got);
                const Result<QByteArrayView> rec = stretch.record(table, recnoOf(i));
                if (!rec) return rec.status();
                if (!visit(i, rec.value())) return Status::ok();
            }
        }
        r0 = r1;
    }
    return Status::ok();
}

// From the cursor on, the entries whose keys are not `beyond` (the keys in
// order, so up to the first one beyond): the lowest record number among
// them joins `lowest`. The cursor stops on the first entry beyond (invalid
// at the end of the tag), or in the leaf after `maxLeaves` whole leaves.
template <class Beyond>
Status lowestUpTo(NsxIndex& index, NsxCursor& c, std::size_t ks, Beyond beyond, int maxLeaves,
                  std::optional<std::uint32_t>& lowest) {
    const auto take = [&](std::uint32_t recno) { lowest = lowest ? std::min(*lowest, recno) : recno; };
    for (int leaves = 0; leaves < maxLeaves && c.valid;) {
        const std::uint8_t* keys = nullptr;
        const std::uint32_t* recnos = nullptr;
        const int n = index.leafRest(c, keys, recnos);
        if (n == 0) { // an entry of a branch page, or a change to catch up with
            if (beyond(c.key.data())) break;
            take(c.recno);
        } else {
            // The leaf's keys are in order: the entries end at the first one beyond.
            int lo = 0, hi = n;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (beyond(keys + std::size_t(mid) * ks))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            if (lo > 0) take(*std::min_element(recnos, recnos + lo));
            if (lo < n) {
                index.skipInLeaf(c, lo);
                break;
            }
            index.skipInLeaf(c, n - 1);
            ++leaves;
        }
        if (Status s = index.next(c); !s) return s;
    }
    return Status::ok();
}

} // namespace

Status TableOrders::forEachRecordOf(const std::vector<std::uint32_t>& recnos,
                                    const std::function<bool(std::uint32_t, QByteArrayView)>& visit) {
    Result<ScanSource> src = scanSource();
    if (!src) return src.status();
    const ScanSource file = src.value();
    if (file.fd < 0) {
        // Encrypted records: the table decrypts them one by one.
        for (const std::uint32_t recno : recnos) {
            Result<QByteArray> rec = m_table.readRecord(recno);
            if (!rec) {
                if (rec.status().code() == ErrorCode::BadValue) continue; // not in the file
                return rec.status();
            }
            if (!visit(recno, rec.value())) return Status::ok();
        }
        return Status::ok();
    }
    return readRecordsWhereTheyLie(m_table, file.fd, file.header, file.reclen, recnos.size(),
                                   [&](std::size_t i) { return recnos[i]; },
                                   [&](std::size_t i, QByteArrayView rec) {
                                       return rec.isEmpty() || visit(recnos[i], rec); // empty: past the end
                                   });
}

Status TableOrders::forEachInRanges(const std::vector<Scope>& ranges,
                                    const std::function<bool(std::uint32_t, QByteArrayView)>& visit) {
    // This handle's pending change goes to the file (and the tags) first.
    Result<ScanSource> src = scanSource();
    if (!src) return src.status();
    if (std::size_t(tagIndex()) >= m_tags.size()) return needOrder();
    const TagRuntime& rt = m_tags[std::size_t(tagIndex())];

    // The record numbers of the ranges' entries (with the range each came
    // from), from the tag alone.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    Status s = entriesOfRanges(ranges, found);
    if (!s) return s;
    // Ascending record numbers, each once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                found.end());

    // Each record as it is on file now, its key looked at again.
    std::vector<std::uint8_t> key(std::size_t(rt.key.isNull() ? 0 : std::max(0, rt.key.keySize())));
    const bool rekey = rt.problem.isOk() && !key.empty();
    const auto take = [&](std::size_t i, QByteArrayView rec) {
        if (!visibleRecord(rec)) return true;
        if (rekey) {
            rt.key.key(rec.data(), key.data());
            if (rangeSide(ranges[found[i].second], key) != 0) return true;
        }
        return visit(found[i].first, rec);
    };
    std::vector<std::uint32_t> recnos;
    recnos.reserve(found.size());
    for (const auto& f : found)
        recnos.push_back(f.first);
    std::size_t i = 0;
    return forEachRecordOf(recnos, [&](std::uint32_t recno, QByteArrayView rec) {
        while (found[i].first != recno)
            ++i;
        return take(i, rec);
    });
}

Result<std::vector<bool>> TableOrders::anyInRanges(const QList<QPair<QByteArray, QByteArray>>& bounds) {
    Status s = ensureIndex();
    if (!s) return s;
    if (!(s = needOrder())) return s;
    // This handle's pending change goes to the file (and the tags) first.
    Result<ScanSource> src = scanSource();
    if (!src) return src.status();
    if (std::size_t(tagIndex()) >= m_tags.size()) return needOrder();
    std::vector<Scope> ranges;
    ranges.reserve(std::size_t(bounds.size()));
    for (const auto& [top, bottom] : bounds)
        ranges.push_back({top, bottom});
    std::vector<bool> any(ranges.size(), false);

    // Each range's first entry, the ranges taken in the order's direction so
    // that each seek goes on from where the one before stopped.
    const bool forward = !m_index->descending(tagIndex());
    std::vector<std::uint32_t> byTop(ranges.size());
    for (std::uint32_t r = 0; r < byTop.size(); ++r)
        byTop[r] = r;
    const auto topFirst = [&](std::uint32_t a, std::uint32_t b) {
        return forward ? ranges[a].top < ranges[b].top : ranges[b].top < ranges[a].top;
    };
    if (!std::is_sorted(byTop.begin(), byTop.end(), topFirst)) std::stable_sort(byTop.begin(), byTop.end(), topFirst);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> first; // record number, range
    first.reserve(ranges.size());
    NsxCursor c;
    for (const std::uint32_t r : byTop) {
        const Scope& range = ranges[r];
        if (range.top.isEmpty()) {
            s = m_index->orderFirst(tagIndex(), c);
        } else if (forward) {
            s = m_index->seekOnward(tagIndex(), bytesOf(range.top), int(range.top.size()), c);
        } else {
            bool match = false;
            s = m_index->seekOrder(tagIndex(), bytesOf(range.top), int(range.top.size()), false, c, match);
        }
        if (!s) return s;
        if (!c.valid || rangeSide(range, c.key) != 0) continue;
        std::uint32_t lowest = c.recno;
        if (forward && !range.bottom.isEmpty()) {
            // Of the range's entries in the next few leaves, the one with the
            // lowest record number: the records read below then lie close
            // together where the file allows (a table of orders holds a
            // customer's first orders early).
            constexpr int kLowestLeaves = 16;
            const NsxCursor start = c;
            const std::size_t ks = c.key.size(), cmp = std::min<std::size_t>(ks, std::size_t(range.bottom.size()));
            const auto beyond = [&](const std::uint8_t* k) { return std::memcmp(k, range.bottom.constData(), cmp) > 0; };
            std::optional<std::uint32_t> least = lowest;
            if (!(s = lowestUpTo(*m_index, c, ks, beyond, kLowestLeaves, least))) return s;
            lowest = *least;
            c = start; // the next range's seek goes on from here
        }
        first.push_back({lowest, r});
    }
    std::sort(first.begin(), first.end());
    s = answerFromRecords(
        src.value(), first, [&](std::uint32_t r, const std::vector<std::uint8_t>& k) { return rangeSide(ranges[r], k) == 0; },
        [&](std::uint32_t r) { return ranges[r]; }, any);
    if (!s) return s;
    return any;
}

Result<std::vector<bool>> TableOrders::anyInPrefixRanges(QByteArrayView prefixes, qsizetype width,
                                                         QByteArrayView first, QByteArrayView last) {
    if (width <= 0 || prefixes.size() % width)
        return Status(ErrorCode::BadValue, QStringLiteral("Prefixes of unequal widths"));
    const std::size_t count = std::size_t(prefixes.size() / width);
    const auto prefix = [&](std::size_t r) { return prefixes.sliced(qsizetype(r) * width, width); };
    QByteArray top(width + first.size(), Qt::Uninitialized), bottom(width + last.size(), Qt::Uninitialized);
    // An open end of the range is an empty view, whose data may be null.
    if (!first.isEmpty()) std::memcpy(top.data() + width, first.data(), std::size_t(first.size()));
    if (!last.isEmpty()) std::memcpy(bottom.data() + width, last.data(), std::size_t(last.size()));
    const auto setPrefix = [&](std::size_t r) {
        std::memcpy(top.data(), prefix(r).data(), std::size_t(width));
        std::memcpy(bottom.data(), prefix(r).data(), std::size_t(width));
    };
    const auto rangeOf = [&](std::uint32_t r) {
        setPrefix(r);
        return Scope{top, bottom};
    };
    Status s = ensureIndex();
    if (!s) return s;
    if (!(s = needOrder())) return s;
    bool ascending = true;
    for (std::size_t r = 1; r < count && ascending; ++r)
        ascending = std::memcmp(prefix(r - 1).data(), prefix(r).data(), std::size_t(width)) < 0;
    if (!ascending || m_index->descending(tagIndex()) || m_index->tag(tagIndex()).keySize() < width) {
        // Each range on its own, from its larger key down in a descending order.
        QList<QPair<QByteArray, QByteArray>> ranges;
        ranges.reserve(qsizetype(count));
        for (std::uint32_t r = 0; r < count; ++r) {
            const Scope range = rangeOf(r);
            ranges.append(m_index->descending(tagIndex()) ? qMakePair(range.bottom, range.top)
                                                          : qMakePair(range.top, range.bottom));
        }
        return anyInRanges(ranges);
    }
    // This handle's pending change goes to the file (and the tags) first.
    Result<ScanSource> src = scanSource();
    if (!src) return src.status();
    if (std::size_t(tagIndex()) >= m_tags.size()) return needOrder();
    const int tag = tagIndex();
    const std::size_t ks = std::size_t(m_index->tag(tag).keySize());
    // A key lies in range r when it begins with r's prefix and goes on with
    // what lies between the bounds, each compared on its own length.
    const std::size_t rest = ks - std::size_t(width);
    const std::size_t topRest = std::min(rest, std::size_t(first.size())),
                      bottomRest = std::min(rest, std::size_t(last.size()));
    const auto inRange = [&](std::uint32_t r, const std::uint8_t* k) {
        if (std::memcmp(k, prefix(r).data(), std::size_t(width)) != 0) return false;
        k += width;
        return (topRest == 0 || std::memcmp(k, first.data(), topRest) >= 0) &&
               (bottomRest == 0 || std::memcmp(k, last.data(), bottomRest) <= 0);
    };
    const std::size_t bottomLength = std::min(ks, std::size_t(bottom.size()));
    const auto beyond = [&](const std::uint8_t* k) { return std::memcmp(k, bottom.constData(), bottomLength) > 0; };

    // The ranges in order, each sought from where the one before ended; of
    // each range every entry is walked, for its lowest record number: the
    // records read below then lie close together where the file allows (a
    // table of orders holds a customer's first orders early).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lowest; // record number, range
    lowest.reserve(count);
    NsxCursor c;
    for (std::uint32_t r = 0; r < count; ++r) {
        setPrefix(r);
        if (!(s = m_index->seekOnward(tag, reinterpret_cast<const std::uint8_t*>(top.constData()), int(top.size()), c)))
            return s;
        if (!c.valid) break; // the tag ends before the range
        // (The next range's seek goes on from where this walk stops.)
        std::optional<std::uint32_t> low;
        if (!(s = lowestUpTo(*m_index, c, ks, beyond, std::numeric_limits<int>::max(), low))) return s;
        if (low) lowest.push_back({*low, r});
    }
    std::sort(lowest.begin(), lowest.end());
    std::vector<bool> any(count, false);
    s = answerFromRecords(
        src.value(), lowest, [&](std::uint32_t r, const std::vector<std::uint8_t>& k) { return inRange(r, k.data()); },
        rangeOf, any);
    if (!s) return s;
    return any;
}

Status TableOrders::answerFromRecords(
    const ScanSource& file, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& first,
    const std::function<bool(std::uint32_t, const std::vector<std::uint8_t>&)>& inRange,
    const std::function<Scope(std::uint32_t)>& rangeOf, std::vector<bool>& any) {
    const TagRuntime& rt = m_tags[std::size_t(tagIndex())];
    std::vector<std::uint8_t> key(std::size_t(rt.key.isNull() ? 0 : std::max(0, rt.key.keySize())));
    const bool rekey = rt.problem.isOk() && !key.empty();
    const auto answers = [&](std::uint32_t r, QByteArrayView rec) {
        if (!visibleRecord(rec)) return false;
        if (rekey) {
            rt.key.key(rec.data(), key.data());
            if (!inRange(r, key)) return false;
        }
        return true;
    };
    std::vector<std::uint32_t> rest; // ranges whose entry did not answer
    Status s;
    if (file.fd < 0) {
        // Encrypted records: the table decrypts them one by one.
        for (const auto& [recno, r] : first) {
            Result<QByteArray> read = m_table.readRecord(recno);
            if (!read && read.status().code() != ErrorCode::BadValue) return read.status();
            if (read && !read.value().isEmpty() && answers(r, read.value()))
                any[r] = true;
            else
                rest.push_back(r);
        }
    } else {
        s = readRecordsWhereTheyLie(m_table, file.fd, file.header, file.reclen, first.size(),
                                    [&](std::size_t i) { return first[i].first; },
                                    [&](std::size_t i, QByteArrayView rec) {
                                        const std::uint32_t r = first[i].second;
                                        if (!rec.isEmpty() && answers(r, rec))
                                            any[r] = true;
                                        else
                                            rest.push_back(r);
                                        return true;
                                    });
        if (!s) return s;
    }
    // The rare range whose entry's record is hidden (deleted, or changed
    // since): every entry of it, until one answers.
    for (const std::uint32_t r : rest) {
        s = forEachInRanges({rangeOf(r)}, [&](std::uint32_t, QByteArrayView) {
            any[r] = true;
            return false;
        });
        if (!s) return s;
    }
    return Status::ok();
}

Result<std::uint64_t> TableOrders::orderPosition() {
    Status s = ensureIndex();
    if (!s) return s;
    if (m_table.eof()) return std::uint64_t(0);
    const std::uint32_t at = m_table.recNo();
    if (m_order == 0) {
        if (!hasFilter()) return std::uint64_t(at);
        std::uint64_t n = 0;
        const bool hide = environment().hideDeleted;
        s = scanRecords([&](std::uint32_t recno, QByteArrayView rec) {
            if (recno > at) return false;
            if (hide && rec[0] == '*') return true;
            if (!m_query.isNull() && !m_query.test(rec.data(), nullptr)) return true;
            ++n;
            return true;
        });
        if (!s) return s;
        return n;
    }
    // One look at the index for the whole count.
    const LookHold look(*this);
    if (!hasFilter() && !m_scopes[std::size_t(m_order)].active()) {
        if (!(s = syncCursor())) return s;
        return cursorPlace();
    }
    // Count the visible records from the top of the order up to this one.
    std::uint64_t n = 0;
    bool reached = false;
    for (s = goTop(); s && !m_table.eof(); s = skip(1)) {
        ++n;
        if (m_table.recNo() == at) {
            reached = true;
            break;
        }
    }
    if (!s) return s;
    if (!reached) {
        if (!(s = go(at))) return s;
        return std::uint64_t(0);
    }
    return n;
}

Result<std::uint64_t> TableOrders::entryPosition() {
    Status s = ensureIndex();
    if (!s) return s;
    if (m_table.eof()) return std::uint64_t(0);
    if (m_order == 0) return std::uint64_t(m_table.recNo());
    if (!(s = syncCursor())) return s;
    return cursorPlace();
}

Result<std::uint64_t> TableOrders::cursorPlace() {
    if (!m_cursor.valid || m_cursor.path.empty()) return std::uint64_t(0);
    const int t = tagIndex();
    const bool descending = m_index->descending(t);
    // A tag without a FOR condition that is not unique holds one entry for
    // every record: its entries are the table's records, and the place can
    // be counted from either end.
    std::optional<std::uint64_t> total;
    if (std::size_t(t) < m_tags.size() && m_tags[std::size_t(t)].forCond.isNull() && !m_index->tag(t).header.unique) {
        Result<std::uint32_t> n = m_table.recordCount();
        if (!n) return n.status();
        total = n.value();
    }
    // Counting reads every page on its side of the entry: the side with
    // less of the tree, as the root page tells.
    const NsxCursor::Frame& root = m_cursor.path.front();
    const bool rightHalf = 2 * root.index >= root.page->count();
    if (rightHalf && (descending || total)) {
        Result<std::uint64_t> after = m_index->entriesAfter(m_cursor);
        if (!after) return after;
        if (descending) return after.value() + 1;
        if (*total > after.value()) return *total - after.value();
    }
    Result<std::uint64_t> pos = m_index->position(m_cursor);
    if (!pos || !descending) return pos;
    if (total && *total >= pos.value()) return *total - pos.value() + 1;
    return m_index->orderPosition(m_cursor);
}

Status TableOrders::forEachEntry(const std::function<bool(std::uint32_t)>& visit, bool backward) {
    return forEachEntryKey([&](std::uint32_t recno, QByteArrayView) { return visit(recno); }, backward);
}

Status TableOrders::forEachEntryKey(const std::function<bool(std::uint32_t, QByteArrayView)>& visit,
                                    bool backward) {
    Status s = ensureIndex();
    if (!s) return s;
    if (m_order == 0) {
        Result<std::uint32_t> n = m_table.recordCount();
        if (!n) return n.status();
        for (std::uint32_t k = 0; k < n.value(); ++k)
            if (!visit(backward ? n.value() - k : k + 1, {})) break;
        return Status::ok();
    }
    if (!(s = needOrder())) return s;
    const Scope& sc = m_scopes[std::size_t(m_order)];
    const int t = tagIndex();
    NsxCursor c;
    bool found = false;
    if (!backward) {
        s = sc.top.isEmpty() ? m_index->orderFirst(t, c)
                             : m_index->seekOrder(t, bytesOf(sc.top), int(sc.top.size()), false, c, found);
    } else if (!sc.bottom.isEmpty()) {
        s = m_index->seekOrder(t, bytesOf(sc.bottom), int(sc.bottom.size()), true, c, found);
        if (s && !found) s = c.valid ? m_index->orderPrev(c) : m_index->orderLast(t, c);
    } else {
        s = m_index->orderLast(t, c);
    }
    const bool forward = !backward != m_index->descending(t);
    while (s && c.valid) {
        const int side = rangeSide(sc, c.key);
        if (backward ? side < 0 : side > 0) break;
        if (side == 0 &&
            !visit(c.recno, QByteArrayView(reinterpret_cast<const char*>(c.key.data()), qsizetype(c.key.size()))))
            break;
        if (!m_index->stepInLeaf(c, forward)) s = forward ? m_index->next(c) : m_index->prev(c);
    }
    return s;
}

// ---- checking ----------------------------------------------------------------------------------

Result<QStringList> TableOrders::check() {
    if (!m_table.isOpen()) return Status(ErrorCode::InvalidState, QStringLiteral("The table is not open"));
    QStringList problems;
    if (!m_index) {
        if (!indexExists()) {
            problems << QStringLiteral("%1: the index file is missing").arg(m_table.path());
            return problems;
        }
        Status s = openIndexFile(true);
        if (!s) {
            problems << s.message();
            return problems;
        }
    }
    Result<QStringList> free = m_index->checkFreeList();
    if (!free)
        problems << free.status().message();
    else
        problems << free.value();
    Result<std::uint32_t> total = m_table.recordCount();
    if (!total) return total.status();
    for (int t = 0; t < m_index->tagCount(); ++t) {
        const NsxIndex::Tag& tag = m_index->tag(t);
        const QString name = QString::fromLatin1(tag.name);
        const TagRuntime& rt = m_tags[std::size_t(t)];
        if (!rt.problem.isOk()) {
            problems << QStringLiteral("tag %1: %2").arg(name, rt.problem.message());
            continue;
        }
        const int ks = tag.keySize();
        // What the tag holds.
        std::vector<std::pair<QByteArray, std::uint32_t>> held;
        Status s = m_index->checkTree(t, [&](const std::uint8_t* key, std::uint32_t recno) {
            held.emplace_back(QByteArray(reinterpret_cast<const char*>(key), ks), recno);
        });
        if (!s) {
            problems << s.message();
            continue;
        }
        // What the records say.
        std::vector<std::pair<QByteArray, std::uint32_t>> want;
        s = scanRecords([&](std::uint32_t recno, QByteArrayView rec) {
            if (!rt.forCond.isNull() && !rt.forCond.test(rec.data())) return true;
            want.emplace_back(rt.key.key(rec.data()), recno);
            return true;
        });
        if (!s) return s;
        std::sort(want.begin(), want.end());
        if (tag.header.unique) {
            // The lowest record number of each key, as a fresh build has it.
            std::vector<std::pair<QByteArray, std::uint32_t>> firsts;
            for (const auto& w : want)
                if (firsts.empty() || firsts.back().first != w.first) firsts.push_back(w);
            want = std::move(firsts);
        }
        std::vector<std::pair<QByteArray, std::uint32_t>> sortedHeld = held;
        std::sort(sortedHeld.begin(), sortedHeld.end());
        if (sortedHeld == want) continue;
        std::vector<std::pair<QByteArray, std::uint32_t>> missing, extra;
        std::set_difference(want.begin(), want.end(), sortedHeld.begin(), sortedHeld.end(),
                            std::back_inserter(missing));
        std::set_difference(sortedHeld.begin(), sortedHeld.end(), want.begin(), want.end(),
                            std::back_inserter(extra));
        QString line = QStringLiteral("tag %1 does not match the records: %2 keys missing, %3 keys too many")
                           .arg(name)
                           .arg(missing.size())
                           .arg(extra.size());
        if (!missing.empty())
            line += QStringLiteral(" (first missing: record %1)").arg(missing.front().second);
        if (!extra.empty()) line += QStringLiteral(" (first too many: record %1)").arg(extra.front().second);
        problems << line;
    }
    return problems;
}

// ---- keeping the tags current --------------------------------------------------------------------

Status TableOrders::recordWriting(Table&, Change change, std::uint32_t recno, QByteArrayView before,
                                  QByteArrayView after) {
    // An index met damaged takes no more changes, and nor does its table.
    if (m_index && !m_index->damage().isOk()) return refuseForDamage(m_index->damage());
    // Keys never depend on the deletion flag.
    if (change == Change::Delete || change == Change::Recall) return Status::ok();
    const InTableWrite inWrite(m_inWrite);
    Status s = ensureIndex(false);
    if (!s) return s;
    if (!m_tagProblem.isOk()) return m_tagProblem;
    if (!m_index || m_index->tagCount() == 0) return Status::ok();
    openIntents(true);
    if (!m_intents.isOpen()) return Status::ok(); // a folder where it cannot be made: as before
    if (m_table.exclusive()) {
        // The index waits in memory: until it is written, a death means a rebuild.
        m_intents.markRewriting(syncIntents());
        return Status::ok();
    }
    // As the table stores them: encrypted records stay encrypted here too.
    if (m_table.hasPassword())
        m_intents.begin(recno, before.isEmpty() ? QByteArray() : m_table.storedBytes(before),
                        m_table.storedBytes(after), syncIntents());
    else
        m_intents.begin(recno, before, after, syncIntents());
    return Status::ok();
}

Status TableOrders::recordWritten(Table&, Change change, std::uint32_t recno, QByteArrayView before,
                                  QByteArrayView after) {
    // Keys never depend on the deletion flag.
    if (change == Change::Delete || change == Change::Recall) return Status::ok();
    const InTableWrite inWrite(m_inWrite);
    Status s = ensureIndex();
    if (!s || !m_index || m_index->tagCount() == 0) return settleIntents(s);
    if (!(s = m_index->beginUpdate())) return settleIntents(s);
    // Another process may have added or rebuilt a tag.
    if (m_index->tagsGeneration() != m_tagsGeneration) {
        std::vector<Scope> scopes = m_scopes;
        prepareTags();
        if (scopes.size() == m_scopes.size()) m_scopes = scopes;
        if (m_order > m_index->tagCount()) m_order = 0;
    }
    // What writers that died left unfinished, first.
    Status problem = repairDeadWriters(false);
    if (problem.code() == ErrorCode::Damaged) refuseForDamage(problem);
    QByteArray& oldKey = m_oldKey;
    QByteArray& newKey = m_newKey;
    for (int t = 0; t < m_index->tagCount() && t < int(m_tags.size()); ++t) {
        const TagRuntime& rt = m_tags[std::size_t(t)];
        if (!rt.problem.isOk()) {
            if (problem.isOk())
                problem = {rt.problem.code(), QStringLiteral("Tag %1 of %2 cannot be kept current: %3")
                                                  .arg(QString::fromLatin1(m_index->tag(t).name), indexPath(),
                                                       rt.problem.message())};
            continue;
        }
        const bool wasIn = !before.isEmpty() && (rt.forCond.isNull() || rt.forCond.test(before.data()));
        const bool isIn = rt.forCond.isNull() || rt.forCond.test(after.data());
        // Both keys are made in the same two buffers for every tag and
        // change (no allocation per tag or change).
        const auto keyInto = [&](QByteArray& k, QByteArrayView rec) {
            k.resize(rt.key.keySize());
            rt.key.key(rec.data(), reinterpret_cast<std::uint8_t*>(k.data()));
        };
        if (wasIn) keyInto(oldKey, before);
        if (isIn) keyInto(newKey, after);
        if (wasIn && isIn && oldKey == newKey) continue;
        if (m_index->tag(t).header.unique) {
            s = uniqueChange(t, wasIn ? &oldKey : nullptr, isIn ? &newKey : nullptr, recno);
            if (!s) break;
            continue;
        }
        if (wasIn) {
            s = m_index->remove(t, bytesOf(oldKey), recno);
            if (!s) break;
        }
        if (isIn) {
            s = m_index->insert(t, bytesOf(newKey), recno);
            if (!s) break;
        }
    }
    Status e = m_index->endUpdate();
    // The slot is emptied when the keys are in; otherwise it is left for a repair.
    settleIntents(s.isOk() && e.isOk() && problem.isOk());
    if (!s) return s.code() == ErrorCode::Damaged ? refuseForDamage(s) : s;
    if (!e) return e;
    return problem;
}

Status TableOrders::refuseForDamage(const Status& damage) {
    m_table.refuseWrites(damage);
    return damage;
}

// A unique tag holds, for each key, the lowest record number that has it (as
// a fresh build makes it): a record taking a key goes in when it is lower
// than the one there; a record leaving a key hands it to the next record
// that has it, found by a pass over the records.
Status TableOrders::uniqueChange(int t, const QByteArray* oldKey, const QByteArray* newKey,
                                 std::uint32_t recno) {
    const auto holder = [&](const QByteArray& key, std::uint32_t& rec) -> Status {
        NsxCursor c;
        Status st = m_index->seekFirst(t, bytesOf(key), int(key.size()), c);
        rec = (st && c.valid && std::memcmp(c.key.data(), key.constData(), std::size_t(key.size())) == 0)
                  ? c.recno
                  : 0;
        return st;
    };
    Status s;
    if (oldKey) {
        std::uint32_t held = 0;
        if (!(s = holder(*oldKey, held))) return s;
        if (held == recno) {
            if (!(s = m_index->remove(t, bytesOf(*oldKey), recno))) return s;
            if (!(newKey && *newKey == *oldKey)) {
                const TagRuntime& rt = m_tags[std::size_t(t)];
                std::uint32_t next = 0;
                s = scanRecords([&](std::uint32_t r, QByteArrayView rec) {
                    if (r == recno) return true;
                    if (!rt.forCond.isNull() && !rt.forCond.test(rec.data())) return true;
                    if (rt.key.key(rec.data()) != *oldKey) return true;
                    next = r;
                    return false;
                });
                if (!s) return s;
                if (next && !(s = m_index->insert(t, bytesOf(*oldKey), next))) return s;
            }
        }
    }
    if (newKey) {
        std::uint32_t held = 0;
        if (!(s = holder(*newKey, held))) return s;
        if (held && held < recno) return Status::ok();
        if (held && !(s = m_index->remove(t, bytesOf(*newKey), held))) return s;
        return m_index->insert(t, bytesOf(*newKey), recno);
    }
    return Status::ok();
}

Status TableOrders::tableChanging(Table&) {
    const InTableWrite inWrite(m_inWrite);
    Status s = ensureIndex(false);
    if (!s) return s;
    // Records are about to move or go: until the index is built again, a
    // death means a rebuild.
    if (m_index) openIntents(true);
    if (m_intents.isOpen()) m_intents.markRewriting(syncIntents());
    return Status::ok();
}

Status TableOrders::tablePacked(Table&) {
    return rebuildAll();
}

Status TableOrders::tableZapped(Table&) {
    return rebuildAll();
}

Status TableOrders::commit(Table&) {
    Status s = m_index ? m_index->sync() : Status::ok();
    // The table's records and header are on disk before it commits its index.
    if (s && m_table.exclusive()) m_intents.clear();
    return s;
}

void TableOrders::positioned() {
    m_walkScore = m_steps > 0 ? std::min(m_walkScore + 1, 3) : std::max(m_walkScore - 1, 0);
    if (m_steps > 0) m_lastWalk = m_steps;
    m_steps = 0;
}

int TableOrders::recordsAhead(Table&, std::uint32_t recno, std::uint32_t* out, int most) {
    // For the record a walk's step reached, and for the one a move lands on
    // where the moves before were followed by walks.
    if ((m_steps == 0 && m_walkScore < 2) || !m_index || m_order == 0 || !m_cursor.valid ||
        m_cursor.recno != recno || m_cursor.tag != tagIndex() || m_table.recNo() != recno)
        return 0;
    const int want = std::min(most, m_steps == 0 ? m_lastWalk : std::max(kFirstAhead, 2 * m_steps));
    return m_index->recnosAheadInLeaf(m_cursor, m_stepForward != m_index->descending(tagIndex()), out, want);
}

void TableOrders::tableClosing(Table&) {
    // The table has written everything before it closes: once the index is
    // too, an exclusive handle's slot is empty again.
    if (closeIndex() && m_table.exclusive()) m_intents.clear();
    m_intents.close();
    m_intentsRefused = false;
    m_indexLooked = false;
    m_query = Expression();
    m_queryText.clear();
    m_found = false;
    m_bof = false;
}

} // namespace qb::xbase
