/*
 * Cross-checks a table's memo pointers against the header, free list and length of its memo file.
 * The header and free list are judged first, then one pass over the records tests each memo on its
 * own and collects its block range, and a final sweep over the sorted ranges finds shared blocks.
 * Findings come back as text lines, while a failure to open the file or walk the records comes
 * back as an error status.
 */
#include "platform/xbase/memo_check.h"

#include "platform/xbase/environment.h"
#include "platform/xbase/memo.h"
#include "platform/xbase/table.h"

#include <sys/stat.h>

#include <algorithm>

namespace qb::xbase {

Result<QStringList> checkMemos(Table& table) {
    QStringList problems;
    if (!table.isOpen()) return Status(ErrorCode::InvalidState, QStringLiteral("The table is not open"));
    const QString path = table.memoPath();
    if (path.isEmpty()) return problems;
    SmtFile smt;
    Status s = smt.open(path, false, true);
    if (!s) return s;
    Result<SmtFile::Header> header = smt.readHeader(environment().lockWait);
    // SmtFile::open accepts an unusable header, so the fault shows up here. It counts as a
    // finding, and nothing further can be checked without a block size.
    if (!header) {
        problems << header.status().message();
        return problems;
    }
    const SmtFile::Header& h = header.value();
    struct stat st;
    const qint64 fileSize = ::fstat(smt.fd(), &st) == 0 ? qint64(st.st_size) : -1;
    // First block wholly behind the header, rounded up: 512 / 64 gives 8, and a block size of 1024
    // gives 1.
    const std::uint64_t firstData = (SmtFile::kHeaderSize + h.blockSize - 1) / h.blockSize;
    if (fileSize >= 0)
        if (const QString cut = SmtFile::cutShortText(fileSize, h.nextFree, h.blockSize); !cut.isEmpty())
            problems << QStringLiteral("%1: %2").arg(path, cut);

    const std::vector<SmtFile::FreeRun> runs = SmtFile::byBlock(h.freeList);
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (std::uint64_t(runs[i - 1].block) + runs[i - 1].length > runs[i].block)
            problems << QStringLiteral("%1: free-list runs at blocks %2 and %3 overlap")
                            .arg(path)
                            .arg(runs[i - 1].block)
                            .arg(runs[i].block);

    // Every memo's blocks, to find memos in the free list and memos sharing blocks.
    struct Use {
        std::uint64_t first, end;
        std::uint32_t recno;
    };
    std::vector<Use> uses;
    std::vector<std::pair<int, QString>> memoFields;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (table.schema().fields[i].type == 'M')
            memoFields.emplace_back(table.schema().fields[i].offset, QString::fromLatin1(table.schema().fields[i].name));
    s = table.forEachRecord([&](std::uint32_t recno, QByteArrayView rec) {
        for (const auto& [offset, name] : memoFields) {
            const MemoPointer p = SmtFile::decodePointer(rec.sliced(offset, 10));
            // An empty text is stored with block 0, which would otherwise be reported as pointing
            // into the header.
            if (p.blank || p.length == 0) continue;
            // One past the last block: 100 bytes at block 8 with 64-byte blocks take 2 blocks, so
            // end is 10.
            const std::uint64_t end = p.block + SmtFile::blocksOf(p.length, h.blockSize);
            const QString which = QStringLiteral("%1: record %2, memo %3 (block %4, %5 bytes)")
                                      .arg(path)
                                      .arg(recno)
                                      .arg(name)
                                      .arg(p.block)
                                      .arg(p.length);
            if (p.block < firstData) {
                problems << which + QStringLiteral(", points into the header");
                continue;
            }
            if (end > h.nextFree) problems << which + QStringLiteral(", runs past the next free block %1").arg(h.nextFree);
            // Compared in bytes, not blocks, because the last memo is not padded: in that example
            // a file of 612 bytes is long enough.
            if (fileSize >= 0 && std::uint64_t(p.block) * h.blockSize + p.length > std::uint64_t(fileSize))
                problems << which + QStringLiteral(", runs past the end of the file");
            if (SmtFile::meetsRun(runs, p.block, end)) problems << which + QStringLiteral(", lies in the free list");
            uses.push_back({p.block, end, recno});
        }
        return true;
    });
    if (!s) return s;
    std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.first < b.first; });
    std::uint64_t reach = 0;
    std::uint32_t reachRecord = 0;
    // Comparing with the furthest end so far, not just the previous memo, catches a long memo
    // spanning several: after [8, 20) and [10, 12), one at 15 still clashes with the first.
    for (const Use& u : uses) {
        if (u.first < reach)
            problems << QStringLiteral("%1: records %2 and %3 share memo blocks from block %4")
                            .arg(path)
                            .arg(reachRecord)
                            .arg(u.recno)
                            .arg(u.first);
        if (u.end > reach) {
            reach = u.end;
            reachRecord = u.recno;
        }
    }
    return problems;
}

} // namespace qb::xbase
