// Many reads of one file handed to the system together give what the same
// reads one after another give: the bytes, a short count where the file
// ends, an error for a handle that cannot be read; with the kernel's I/O
// ring and without it, and in a child process after fork(). So do the reads
// that make sure no write under way was read half (readWhole, readManyWhole),
// which read again only where a write may have met them.
#include "platform/fs/fileio.h"
#include "platform/fs/readmany.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

using namespace qb::fileio;

namespace {

class ReadMany : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_bytes.resize(300000);
        std::mt19937 g(7);
        for (char& c : m_bytes)
            c = char(g());
        m_path = m_dir.filePath("data.bin");
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(m_bytes.data(), qint64(m_bytes.size())), qint64(m_bytes.size()));
        f.close();
        m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override {
        if (m_fd >= 0) ::close(m_fd);
        allowRing(true);
    }

    // `count` reads scattered over the file (some running past its end,
    // some wholly beyond it), compared with the file's bytes. `whole`: read
    // as readManyWhole() and each again as readWhole().
    void readScattered(std::size_t count, unsigned draw, bool whole = false) {
        std::mt19937 g(draw);
        std::vector<std::vector<char>> buffers(count);
        std::vector<ReadRequest> reads(count);
        const qint64 size = qint64(m_bytes.size());
        for (std::size_t i = 0; i < count; ++i) {
            const qint64 length = 1 + qint64(g() % 5000);
            const qint64 offset = i % 17 == 16 ? size + qint64(g() % 100) : qint64(g() % std::uint32_t(size));
            buffers[i].assign(std::size_t(length), '\0');
            reads[i] = {offset, length, buffers[i].data()};
        }
        ASSERT_TRUE(whole ? readManyWhole(m_fd, reads, 64) : readMany(m_fd, reads));
        for (std::size_t i = 0; i < count; ++i) {
            const qint64 want = std::max<qint64>(0, std::min(reads[i].length, size - reads[i].offset));
            ASSERT_EQ(reads[i].got, want) << "read " << i << " at " << reads[i].offset;
            EXPECT_EQ(std::memcmp(buffers[i].data(), m_bytes.data() + reads[i].offset, std::size_t(want)), 0)
                << "read " << i;
            if (!whole) continue;
            std::vector<char> one(std::size_t(reads[i].length));
            const qint64 unit = qint64(i % 3) * 100; // (0: the bytes are one)
            ASSERT_EQ(readWhole(m_fd, one.data(), reads[i].length, reads[i].offset, unit), want) << "read " << i;
            EXPECT_EQ(std::memcmp(one.data(), m_bytes.data() + reads[i].offset, std::size_t(want)), 0) << "read " << i;
        }
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::vector<char> m_bytes;
    int m_fd = -1;
};

// The system offers the ring unless it was switched off for this kernel.
bool systemOffersRing() {
    QFile f(QStringLiteral("/proc/sys/kernel/io_uring_disabled"));
    return !f.exists() || (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "0");
}

} // namespace

// One read, a batch of the ring's depth, several batches and a part of one,
// through the ring and without it.
TEST_F(ReadMany, GivesTheBytesAndShortCountsOfSeparateReads) {
    for (const bool ring : {true, false}) {
        allowRing(ring);
        for (const std::size_t count : {std::size_t(1), std::size_t(kRingDepth), std::size_t(3 * kRingDepth + 5)})
            for (const bool whole : {false, true}) {
                SCOPED_TRACE(testing::Message() << (ring ? "ring" : "pread") << ", " << count << " reads"
                                                << (whole ? ", whole" : ""));
                readScattered(count, unsigned(count), whole);
                if (count > 1) {
                    EXPECT_EQ(lastReadUsedRing(), ring && systemOffersRing());
                }
            }
    }
}

// A handle that cannot be read fails every read, with the ring and without.
TEST_F(ReadMany, ReportsAHandleThatCannotBeRead) {
    const int writeOnly = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writeOnly, 0);
    for (const bool ring : {true, false}) {
        allowRing(ring);
        std::vector<char> a(100), b(100);
        for (const bool whole : {false, true}) {
            std::vector<ReadRequest> reads{{0, 100, a.data()}, {5000, 100, b.data()}};
            errno = 0;
            EXPECT_FALSE(whole ? readManyWhole(writeOnly, reads) : readMany(writeOnly, reads)) << (ring ? "ring" : "pread");
            EXPECT_EQ(errno, EBADF);
            EXPECT_EQ(reads[0].got, -1);
            EXPECT_EQ(reads[1].got, -1);
        }
    }
    errno = 0;
    char c[100];
    EXPECT_EQ(readWhole(writeOnly, c, sizeof c, 0), -1);
    EXPECT_EQ(errno, EBADF);
    ::close(writeOnly);
}

// A child process reads through a ring of its own, not the one it inherited
// from its parent: the two read at the same time, and each gets its own
// bytes (through one shared ring their reads would mix).
TEST_F(ReadMany, AChildAfterForkReadsThroughItsOwnRing) {
    readScattered(2 * kRingDepth, 1);
    const auto readRounds = [&](unsigned draw, int rounds) {
        std::vector<char> buffer(kRingDepth * 100);
        std::vector<ReadRequest> reads(kRingDepth);
        std::mt19937 g(draw);
        for (int round = 0; round < rounds; ++round) {
            for (unsigned i = 0; i < kRingDepth; ++i)
                reads[i] = {qint64(g() % 290000), 100, buffer.data() + i * 100};
            if (!readMany(m_fd, reads)) return false;
            for (const ReadRequest& r : reads)
                if (r.got != 100 || std::memcmp(r.into, m_bytes.data() + r.offset, 100) != 0) return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(readRounds(3, 2000) ? 0 : 1);
    EXPECT_TRUE(readRounds(4, 2000));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    readScattered(2 * kRingDepth, 2);
}

// A read of a file at rest on a local disk is made once: its change time,
// as it was before the read, tells that no write met it. A write that comes
// between the look before and the read's end (here one through another
// descriptor, as another process makes it) is noticed: the read is made
// again and comes back as the write left it, and the look is not kept. A
// file others write from other computers, and one never noted, is read
// again every time.
TEST_F(ReadMany, AReadNoWriteMetIsMadeOnceAndOneAWriteMetAgain) {
    struct statfs fs {};
    ASSERT_EQ(::fstatfs(m_fd, &fs), 0);
    const auto type = static_cast<unsigned long>(fs.f_type);
    if (type != EXT4_SUPER_MAGIC && type != BTRFS_SUPER_MAGIC && type != TMPFS_MAGIC && type != XFS_SUPER_MAGIC)
        GTEST_SKIP() << "the temporary folder lies on a file system whose change time is not taken to tell writes";
    noteFile(m_fd);
    // The look is kept once the clock has passed the file's change time.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (startRead(m_fd).changed == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const ReadStart rest = startRead(m_fd);
    ASSERT_NE(rest.changed, 0) << "waited 5 s for the clock to pass the file's change time";

    constexpr qint64 kAt = 70000, kLength = 3000;
    std::vector<char> buffer(kLength);
    int readsAgain = 0;
    // One read as readWhole makes it, with `between` done after the read.
    const auto readSettled = [&](ReadStart start, const auto& between) {
        ReadRequest piece{kAt, kLength, buffer.data(), 0};
        piece.got = readFully(m_fd, piece.into, kLength, kAt);
        between();
        readsAgain = 0;
        return settleReads(m_fd, start, std::span<ReadRequest>(&piece, 1), 0, [&](std::span<ReadRequest> again) {
            ++readsAgain;
            for (ReadRequest& a : again)
                a.got = readFully(m_fd, a.into, a.length, a.offset);
            return true;
        });
    };
    const auto nothing = [] {};
    ASSERT_TRUE(readSettled(startRead(m_fd), nothing));
    EXPECT_EQ(readsAgain, 0);
    EXPECT_EQ(std::memcmp(buffer.data(), m_bytes.data() + kAt, kLength), 0);
    const qint64 before = bytesRead();
    ASSERT_EQ(readWhole(m_fd, buffer.data(), kLength, kAt), kLength);
    EXPECT_EQ(bytesRead() - before, kLength) << "read once";

    const int writer = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::vector<char> changed(kLength, 'w');
    ASSERT_TRUE(readSettled(startRead(m_fd), [&] { ASSERT_TRUE(writeFully(writer, changed.data(), kLength, kAt)); }));
    ::close(writer);
    EXPECT_GE(readsAgain, 1);
    EXPECT_EQ(std::memcmp(buffer.data(), changed.data(), kLength), 0);
    EXPECT_NE(startRead(m_fd).changed, rest.changed) << "the look before the write was kept";

    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "other computers" : "never noted");
        if (shared) noteFile(m_fd, true);
        else forgetFile(m_fd);
        EXPECT_EQ(startRead(m_fd).changed, 0);
        ASSERT_TRUE(readSettled(startRead(m_fd), nothing));
        EXPECT_EQ(readsAgain, 1);
        EXPECT_EQ(std::memcmp(buffer.data(), changed.data(), kLength), 0);
    }
}
