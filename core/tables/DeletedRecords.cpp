#include "core/tables/DeletedRecords.h"

#include "platform/fs/paths.h"
#include "platform/xbase/table.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace qb::tables {

namespace {

// The bytes of deleted records kept for one table at most.
constexpr std::size_t kKeptBytes = std::size_t(1) << 20;
// Tables whose marks are kept at once; beyond, the oldest go.
constexpr int kKeptTables = 32;
// How old a file's last write must be for its stamp to be trusted: the
// coarsest clock of the file systems a data folder lies on (network shares
// and FAT among them) ticks every two seconds; a local file system that
// keeps parts of a second takes its times from a clock that ticks every few
// milliseconds.
constexpr std::int64_t kSecondNs = std::int64_t(1000) * 1000 * 1000;
constexpr std::int64_t kSettledNs = 3 * kSecondNs;
constexpr std::int64_t kFineSettledNs = kSecondNs / 10;

struct Kept {
    xbase::FileStamp stamp;
    std::shared_ptr<const DeletedRecords> marks;
    std::uint64_t used = 0;
};

struct Store {
    std::mutex lock;
    QHash<QString, Kept> tables;
    std::uint64_t clock = 0;
};

Store& store() {
    static Store s;
    return s;
}

} // namespace

std::uint32_t DeletedRecords::before(std::uint32_t recno) const {
    return std::uint32_t(std::lower_bound(numbers.begin(), numbers.end(), recno) - numbers.begin());
}

std::int64_t fileClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool settledStamp(std::int64_t mtimeNs) {
    return fileClockNs() - mtimeNs >= kSettledNs;
}

bool settledSince(const xbase::FileStamp& stamp, std::int64_t takenNs, const QString& path) {
    const std::int64_t age = takenNs - stamp.mtimeNs;
    if (age >= kSettledNs) return true;
    if (age < kFineSettledNs) return false;
    // Times kept to the second or coarser show no part of one.
    const bool fine = stamp.mtimeNs % kSecondNs != 0 && stamp.ctimeNs % kSecondNs != 0;
    return fine && !paths::isSharedAcrossComputers(path);
}

std::shared_ptr<const DeletedRecords> deletedRecords(xbase::Table& table) {
    if (!table.isOpen() || table.exclusive()) return nullptr;
    // Before the stamp: a write after this moment shows in the stamp where
    // the one before it lies far enough back.
    const std::int64_t since = fileClockNs();
    const xbase::Result<xbase::FileStamp> before = table.fileStamp();
    if (!before) return nullptr;
    const QString path = table.path();
    Store& s = store();
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        auto it = s.tables.find(path);
        if (it != s.tables.end() && it->stamp == before.value()) {
            it->used = ++s.clock;
            return it->marks;
        }
    }
    auto marks = std::make_shared<DeletedRecords>();
    std::size_t bytes = 0;
    bool keepBytes = true;
    // A block at a time, each read once: most records are live, and only
    // their first byte is looked at.
    const xbase::Status read = table.forEachBlock(
        [&](std::uint32_t first, std::uint32_t count, QByteArrayView block) {
            const qsizetype rl = block.size() / qsizetype(count);
            const char* p = block.data();
            marks->records = first + count - 1;
            for (std::uint32_t i = 0; i < count; ++i, p += rl) {
                if (*p != '*') continue;
                marks->numbers.push_back(first + i);
                bytes += std::size_t(rl);
                keepBytes = keepBytes && bytes <= kKeptBytes;
                if (keepBytes)
                    marks->bytes.push_back(QByteArray(p, rl));
                else
                    marks->bytes.clear();
            }
            return true;
        },
        xbase::Table::BlockReads::Flags);
    if (!read) return nullptr;
    // Kept only when nothing was written while it was read and the file's
    // last write lies far enough back.
    const xbase::Result<xbase::FileStamp> after = table.fileStamp();
    const bool still = after && after.value() == before.value() && settledSince(before.value(), since, path);
    if (!still) {
        // A write may have met the pass: the deleted records' bytes, read
        // once, could be half of it. Each is read again as a write left it.
        for (std::size_t i = 0; i < marks->bytes.size(); ++i) {
            xbase::Result<QByteArray> again = table.readFileRecord(marks->numbers[i]);
            if (!again) {
                marks->bytes.clear();
                break;
            }
            marks->bytes[i] = again.value();
        }
        return marks;
    }
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        if (s.tables.size() >= kKeptTables && !s.tables.contains(path)) {
            auto oldest = std::min_element(s.tables.begin(), s.tables.end(),
                                           [](const Kept& a, const Kept& b) { return a.used < b.used; });
            s.tables.erase(oldest);
        }
        s.tables.insert(path, Kept{before.value(), marks, ++s.clock});
    }
    return marks;
}

} // namespace qb::tables
