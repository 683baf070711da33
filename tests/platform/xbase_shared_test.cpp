// Shared use between processes and between handles of one process: share
// modes, record locks with their wait, concurrent appends, fresh reads.
#include "xbase_support.h"

#include "platform/xbase/create.h"
#include "platform/xbase/record_map.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_orders.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qb::xbase;
using namespace xbase_test;

namespace {

// A child process running `body`; its exit status is body's result (0 = fine).
// Pipes let parent and child wait for each other at named points.
class Child {
public:
    explicit Child(std::function<int(Child&)> body) {
        if (::pipe(m_toChild) != 0 || ::pipe(m_toParent) != 0) std::abort();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_toChild[1]);
            ::close(m_toParent[0]);
            m_inChild = true;
            const int rc = body(*this);
            ::_exit(rc);
        }
        ::close(m_toChild[0]);
        ::close(m_toParent[1]);
    }
    ~Child() { wait(); }
    // Either side: tell the other one, or wait for it.
    void signal() {
        const char c = 1;
        (void)!::write(m_inChild ? m_toParent[1] : m_toChild[1], &c, 1);
    }
    bool await() {
        char c;
        return ::read(m_inChild ? m_toChild[0] : m_toParent[0], &c, 1) == 1;
    }
    // Either side: a number to the other one, or the next one from it.
    bool put(std::uint32_t v) {
        return ::write(m_inChild ? m_toParent[1] : m_toChild[1], &v, sizeof v) == ssize_t(sizeof v);
    }
    bool take(std::uint32_t& v) {
        return ::read(m_inChild ? m_toChild[0] : m_toParent[0], &v, sizeof v) == ssize_t(sizeof v);
    }
    int wait() {
        if (m_pid <= 0) return m_status;
        int st = 0;
        ::waitpid(m_pid, &st, 0);
        m_pid = -1;
        ::close(m_toChild[1]);
        ::close(m_toParent[0]);
        m_status = WIFEXITED(st) ? WEXITSTATUS(st) : 99;
        return m_status;
    }

private:
    int m_toChild[2];
    int m_toParent[2];
    pid_t m_pid = -1;
    bool m_inChild = false;
    int m_status = -1;
};

QString xbaseSharedMakeTable(const QTemporaryDir& tmp) {
    const QString path = tmp.filePath("S.DBF");
    EXPECT_TRUE(createTable(path, {{"WHO", 'C', 12, 0}, {"N", 'N', 8, 0}}));
    Table t;
    EXPECT_TRUE(t.open(tmp.path(), "S.DBF", OpenMode::Exclusive));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.setInteger("N", i));
    }
    EXPECT_TRUE(t.close());
    return path;
}

} // namespace

TEST(XbaseShared, ExclusiveOpensAreRefusedBothWaysBetweenHandlesAndProcesses) {
    QTemporaryDir tmp;
    xbaseSharedMakeTable(tmp);
    {
        Table a, b;
        ASSERT_TRUE(a.open(tmp.path(), "S.DBF", OpenMode::Shared));
        ASSERT_TRUE(b.open(tmp.path(), "S.DBF", OpenMode::Shared));
        Table c;
        const Status s = c.open(tmp.path(), "S.DBF", OpenMode::Exclusive);
        EXPECT_EQ(s.code(), ErrorCode::Open);
        EXPECT_TRUE(s.message().contains("S.DBF"));
    }
    {
        Table a;
        ASSERT_TRUE(a.open(tmp.path(), "S.DBF", OpenMode::Exclusive));
        Table b;
        EXPECT_EQ(b.open(tmp.path(), "S.DBF", OpenMode::Shared).code(), ErrorCode::Open);
    }
    for (OpenMode mine : {OpenMode::Shared, OpenMode::Exclusive}) {
        const OpenMode theirs = mine == OpenMode::Shared ? OpenMode::Exclusive : OpenMode::Shared;
        Table held;
        ASSERT_TRUE(held.open(tmp.path(), "S.DBF", mine));
        Child child([&](Child&) {
            Table t;
            return t.open(tmp.path(), "S.DBF", theirs).code() == ErrorCode::Open ? 0 : 1;
        });
        EXPECT_EQ(child.wait(), 0);
        ASSERT_TRUE(held.close());
        Child after([&](Child&) {
            Table t;
            return t.open(tmp.path(), "S.DBF", theirs) ? 0 : 1;
        });
        EXPECT_EQ(after.wait(), 0);
    }
}

TEST(XbaseShared, ALockedRecordMakesOthersWaitThenFailWithTheText) {
    QTemporaryDir tmp;
    xbaseSharedMakeTable(tmp);
    ShortLockWait wait(std::chrono::milliseconds(150));
    Child holder([&](Child& c) {
        Table t;
        if (!t.open(tmp.path(), "S.DBF", OpenMode::Shared) || !t.go(2) || !t.beginEdit()) return 1;
        c.signal();
        c.await(); // hold the lock until told
        ::usleep(200 * 1000);
        return t.unlockAll() ? 0 : 2;
    });
    ASSERT_TRUE(holder.await());
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "S.DBF", OpenMode::Shared));
    ASSERT_TRUE(t.go(2));
    const auto start = std::chrono::steady_clock::now();
    const Status s = t.beginEdit();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(s.code(), ErrorCode::LockFailed);
    EXPECT_EQ(s.message(), "Record Lock Failure. May be locked by another user or task.");
    EXPECT_GE(waited, std::chrono::milliseconds(140));
    EXPECT_FALSE(t.isEditing());
    // Another record is free; the same one is granted once the holder lets go
    // within the wait.
    EXPECT_TRUE(t.lockRecord(3));
    environment().lockWait = std::chrono::milliseconds(5000);
    holder.signal();
    EXPECT_TRUE(t.lockRecord(2));
    EXPECT_EQ(holder.wait(), 0);

    // Two handles of one process exclude each other too.
    Table other;
    ASSERT_TRUE(other.open(tmp.path(), "S.DBF", OpenMode::Shared));
    environment().lockWait = std::chrono::milliseconds(0);
    EXPECT_EQ(other.lockRecord(2).code(), ErrorCode::LockFailed);
    ASSERT_TRUE(t.unlockRecord(2));
    EXPECT_TRUE(other.lockRecord(2));
}

TEST(XbaseShared, ConcurrentAppendsLoseNothing) {
    QTemporaryDir tmp;
    xbaseSharedMakeTable(tmp);
    ShortLockWait wait(std::chrono::milliseconds(10000));
    constexpr int kEach = 5000;
    auto appender = [&](const char* who) {
        return [&tmp, who](Child& c) {
            Table t;
            if (!t.open(tmp.path(), "S.DBF", OpenMode::Shared)) return 1;
            c.signal();
            c.await(); // start together
            for (int i = 1; i <= kEach; ++i) {
                if (!t.appendBlank()) return 2;
                if (!t.setString("WHO", QString::fromLatin1(who))) return 3;
                if (!t.setInteger("N", i)) return 4;
                if (!t.unlockAll()) return 5;
            }
            return t.close() ? 0 : 6;
        };
    };
    Child a(appender("A")), b(appender("B"));
    ASSERT_TRUE(a.await());
    ASSERT_TRUE(b.await());
    a.signal();
    b.signal();
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);

    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "S.DBF", OpenMode::Shared));
    ASSERT_EQ(t.recordCount().value(), std::uint32_t(3 + 2 * kEach));
    QSet<QByteArray> seen;
    ASSERT_TRUE(t.forEachRecord([&](std::uint32_t n, QByteArrayView r) {
        if (n > 3) seen.insert(r.sliced(1).toByteArray());
        return true;
    }));
    EXPECT_EQ(seen.size(), 2 * kEach); // every (who, n) once: nothing lost or overwritten
    for (const QByteArray& r : seen) EXPECT_TRUE(r.startsWith("A ") || r.startsWith("B ")) << r.toStdString();
}

TEST(XbaseShared, SharedAppendsEndTheFileWithTheEofByte) {
    QTemporaryDir tmp;
    copyFixture("nsx_bulk", tmp.path());
    const QString path = tmp.filePath("TEST.DBF");
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "TEST.DBF", OpenMode::Shared));
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.setString("CODE", u"NEW"));
    ASSERT_TRUE(t.unlockAll());
    QByteArray bytes = fileBytes(path);
    EXPECT_EQ(bytes.size(), 258 + 1001 * 94 + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 1001u);
    // Without the byte (another engine left none) the append puts it back.
    bytes.chop(1);
    writeFile(path, bytes);
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.unlockAll());
    EXPECT_EQ(fileBytes(path).size(), 258 + 1002 * 94 + 1);
    EXPECT_EQ(fileBytes(path).back(), '\x1A');
    ASSERT_TRUE(t.close());
}

TEST(XbaseShared, AnotherProcesssCommittedChangeIsSeenAtTheNextRead) {
    QTemporaryDir tmp;
    xbaseSharedMakeTable(tmp);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "S.DBF", OpenMode::Shared));
    ASSERT_TRUE(t.go(1));
    EXPECT_EQ(t.getInteger("N").value(), 1);
    Child writer([&](Child&) {
        Table w;
        if (!w.setCommitLevel(CommitLevel::Full)) return 1;
        if (!w.open(tmp.path(), "S.DBF", OpenMode::Shared) || !w.go(1) || !w.lockRecord(1)) return 2;
        if (!w.setInteger("N", 42) || !w.unlockRecord(1) || !w.commit()) return 3;
        if (!w.appendBlank() || !w.setString("WHO", u"late") || !w.unlockAll()) return 4;
        return 0;
    });
    ASSERT_EQ(writer.wait(), 0);
    EXPECT_EQ(t.getInteger("N").value(), 1); // the buffer of the current read
    ASSERT_TRUE(t.go(1));
    EXPECT_EQ(t.getInteger("N").value(), 42);
    EXPECT_EQ(t.recordCount().value(), 4u);
    ASSERT_TRUE(t.goBottom());
    EXPECT_EQ(t.getString("WHO").value().trimmed(), "late");
    // A lock reads the record again, so a change starts from the committed bytes.
    Child again([&](Child&) {
        Table w;
        if (!w.open(tmp.path(), "S.DBF", OpenMode::Shared) || !w.lockRecord(1)) return 1;
        if (!w.go(1) || !w.setInteger("N", 43) || !w.unlockAll()) return 2;
        return 0;
    });
    ASSERT_TRUE(t.go(1));
    ASSERT_EQ(again.wait(), 0);
    ASSERT_TRUE(t.lockRecord(1));
    EXPECT_EQ(t.getInteger("N").value(), 43);
}

// A handle that has read many records sees changes and appends of another
// process at the next move all the same.
TEST(XbaseShared, AHandleReadingManyRecordsStillSeesOthersChangesAndAppends) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("M.DBF");
    ASSERT_TRUE(createTable(path, {{"WHO", 'C', 12, 0}, {"N", 'N', 8, 0}}));
    {
        Table w;
        ASSERT_TRUE(w.open(tmp.path(), "M.DBF", OpenMode::Exclusive));
        for (int i = 1; i <= 200; ++i) {
            ASSERT_TRUE(w.appendBlank());
            ASSERT_TRUE(w.setInteger("N", i));
        }
        ASSERT_TRUE(w.close());
    }
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "M.DBF", OpenMode::Shared));
    for (int round = 0; round < 2; ++round)
        for (std::uint32_t r = 1; r <= 200; ++r) {
            ASSERT_TRUE(t.go(r));
            ASSERT_EQ(t.getInteger("N").value(), std::int64_t(r));
        }
    Child writer([&](Child&) {
        Table w;
        if (!w.open(tmp.path(), "M.DBF", OpenMode::Shared) || !w.go(5) || !w.lockRecord(5)) return 1;
        if (!w.setInteger("N", 5005) || !w.unlockRecord(5)) return 2;
        for (int i = 201; i <= 400; ++i)
            if (!w.appendBlank() || !w.setInteger("N", i) || !w.unlockAll()) return 3;
        return 0;
    });
    ASSERT_EQ(writer.wait(), 0);
    ASSERT_TRUE(t.go(5));
    EXPECT_EQ(t.getInteger("N").value(), 5005);
    for (std::uint32_t r = 201; r <= 400; ++r) {
        ASSERT_TRUE(t.go(r));
        ASSERT_EQ(t.getInteger("N").value(), std::int64_t(r)) << r;
    }
    Child again([&](Child&) {
        Table w;
        if (!w.open(tmp.path(), "M.DBF", OpenMode::Shared) || !w.lockRecord(300)) return 1;
        if (!w.go(300) || !w.setInteger("N", 3003) || !w.unlockAll()) return 2;
        return 0;
    });
    ASSERT_EQ(again.wait(), 0);
    ASSERT_TRUE(t.go(300));
    EXPECT_EQ(t.getInteger("N").value(), 3003);
}

// What a customer's history does: the table opened, many records read, closed,
// and again for the next customer. Whatever another process did in between
// (appended, rewrote the file in place at the same size, put another file in
// its place) the next open reads, never bytes kept from an earlier open.
TEST(XbaseShared, ATableOpenedForEachUseReadsWhatAnotherProcessWroteSince) {
    constexpr int kRecords = 200; // well past what one open reads before any shortcut
    const auto make = [](const QString& path, int base) {
        ASSERT_TRUE(createTable(path, {{"WHO", 'C', 12, 0}, {"N", 'N', 8, 0}}));
        Table w;
        const QFileInfo fi(path);
        ASSERT_TRUE(w.open(fi.path(), fi.fileName(), OpenMode::Exclusive));
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(w.appendBlank());
            ASSERT_TRUE(w.setInteger("N", base + i));
        }
        ASSERT_TRUE(w.close());
    };
    // Opens, reads every record, closes: the values in record order.
    const auto readAll = [](const QString& dir) {
        std::vector<std::int64_t> v;
        Table t;
        if (!t.open(dir, "M.DBF", OpenMode::Shared)) return v;
        const std::uint32_t n = t.recordCount().valueOr(0);
        for (std::uint32_t r = 1; r <= n; ++r) {
            if (!t.go(r)) return std::vector<std::int64_t>{};
            v.push_back(t.getInteger("N").valueOr(-1));
        }
        t.close();
        return v;
    };
    const auto values = [](int from, int to, int base) {
        std::vector<std::int64_t> v;
        for (int i = from; i <= to; ++i)
            v.push_back(base + i);
        return v;
    };
    struct Case {
        const char* what;
        std::function<int(const QString& dir, const QByteArray& other)> change; // in the other process
        std::vector<std::int64_t> after;
    };
    std::vector<std::int64_t> grown = values(1, kRecords, 0);
    for (std::int64_t x : values(kRecords + 1, kRecords + 50, 0))
        grown.push_back(x);
    const std::vector<Case> cases = {
        {"grown",
         [](const QString& dir, const QByteArray&) {
             Table w;
             if (!w.open(dir, "M.DBF", OpenMode::Shared)) return 1;
             for (int i = kRecords + 1; i <= kRecords + 50; ++i)
                 if (!w.appendBlank() || !w.setInteger("N", i) || !w.unlockAll()) return 2;
             return 0;
         },
         grown},
        {"rewritten in place at the same size",
         [](const QString& dir, const QByteArray& other) {
             const int fd = ::open(QFile::encodeName(dir + "/M.DBF").constData(), O_WRONLY);
             if (fd < 0) return 1;
             const bool ok = ::pwrite(fd, other.constData(), std::size_t(other.size()), 0) == other.size();
             ::close(fd);
             return ok ? 0 : 2;
         },
         values(1, kRecords, 1000)},
        {"replaced by a rename",
         [](const QString& dir, const QByteArray&) {
             return ::rename(QFile::encodeName(dir + "/N.DBF").constData(),
                             QFile::encodeName(dir + "/M.DBF").constData()) == 0 ? 0 : 1;
         },
         values(1, kRecords, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        make(tmp.filePath("M.DBF"), 0);
        make(tmp.filePath("N.DBF"), 1000); // the same size, other values
        const QByteArray other = fileBytes(tmp.filePath("N.DBF"));
        ASSERT_EQ(other.size(), fileBytes(tmp.filePath("M.DBF")).size());
        for (int round = 0; round < 3; ++round)
            ASSERT_EQ(readAll(tmp.path()), values(1, kRecords, 0));
        // Open across the change too: a handle holds the file it opened.
        Table held;
        ASSERT_TRUE(held.open(tmp.path(), "M.DBF", OpenMode::Shared));
        Child writer([&](Child&) { return c.change(tmp.path(), other); });
        ASSERT_EQ(writer.wait(), 0);
        EXPECT_EQ(readAll(tmp.path()), c.after);
        EXPECT_EQ(readAll(tmp.path()), c.after);
        if (std::string(c.what) != "replaced by a rename") {
            ASSERT_TRUE(held.go(7));
            EXPECT_EQ(held.getInteger("N").value(), c.after[6]);
        }
    }
}

// A pass in record order reads records ahead of where it stands, out of the
// file or out of a mapping of it. What another process wrote before a pass
// began is seen by it, a record the pass locks is read from the file as it
// is now, a change made through another handle of this process is seen when
// the pass comes to it, and so are records appended since the file was mapped.
class XbaseSharedPass : public testing::TestWithParam<BlockWay::Way> {
  protected:
    void SetUp() override { BlockWay::choose(GetParam()); }
    void TearDown() override { BlockWay::choose(BlockWay::Unknown); }
};

INSTANTIATE_TEST_SUITE_P(Ways, XbaseSharedPass, testing::Values(BlockWay::File, BlockWay::Mapping),
                         [](const auto& info) { return info.param == BlockWay::File ? "File" : "Mapping"; });

namespace {

// A table `file` of 300 records, N of each its record number, and its
// other fields as `fill` sets them.
void makeNumbered(const QTemporaryDir& tmp, const char* file, const QList<FieldDef>& others,
                  const std::function<void(Table&, int)>& fill) {
    QList<FieldDef> fields = others;
    fields.push_back({"N", 'N', 8, 0});
    ASSERT_TRUE(createTable(tmp.filePath(file), fields));
    Table w;
    ASSERT_TRUE(w.open(tmp.path(), file, OpenMode::Exclusive));
    for (int i = 1; i <= 300; ++i) {
        ASSERT_TRUE(w.appendBlank());
        ASSERT_TRUE(w.setInteger("N", i));
        fill(w, i);
    }
    ASSERT_TRUE(w.close());
}

// Another process sets N of record `recno` of `file` to `n`, under the
// record's lock: 0 when it did.
int changeInChild(const QTemporaryDir& tmp, const char* file, std::uint32_t recno, int n) {
    Child writer([&](Child&) {
        Table w;
        if (!w.open(tmp.path(), file, OpenMode::Shared) || !w.go(recno) || !w.lockRecord(recno)) return 1;
        return w.setInteger("N", n) && w.unlockAll() ? 0 : 2;
    });
    return writer.wait();
}

// Another process with table `file` open shared, which sets N of a record
// under the record's lock whenever asked: set() returns once it has let the
// lock go, with true when it wrote.
class OtherWriter {
  public:
    OtherWriter(const QTemporaryDir& tmp, const char* file)
        : m_child([dir = tmp.path(), file](Child& c) {
              Table w;
              if (!w.open(dir, file, OpenMode::Shared)) return 1;
              for (std::uint32_t recno = 0, n = 0; c.take(recno) && recno != 0 && c.take(n);) {
                  const bool ok = w.go(recno) && w.lockRecord(recno) && w.setInteger("N", n) && w.unlockAll();
                  if (!c.put(ok ? 1 : 0)) return 2;
              }
              return 0;
          }) {}
    ~OtherWriter() { stop(); }
    bool set(std::uint32_t recno, std::uint32_t n) {
        std::uint32_t ok = 0;
        return m_child.put(recno) && m_child.put(n) && m_child.take(ok) && ok == 1;
    }
    int stop() {
        (void)m_child.put(0);
        return m_child.wait();
    }

  private:
    Child m_child;
};

} // namespace

TEST_P(XbaseSharedPass, SeesWhatWasWrittenBeforeItBeganWhatItLocksAndWhatWasAppended) {
    QTemporaryDir tmp;
    makeNumbered(tmp, "P.DBF", {{"WHO", 'C', 12, 0}}, [](Table&, int) {});
    if (HasFatalFailure()) return;
    const auto change = [&](std::uint32_t recno, int n) { return changeInChild(tmp, "P.DBF", recno, n); };
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "P.DBF", OpenMode::Shared));
    // Up to `to` record by record from where the table stands.
    const auto passTo = [&](std::uint32_t to) {
        while (t.recNo() < to && !t.eof())
            if (!t.skip(1) || t.getInteger("N").value() == 0) return false;
        return t.recNo() == to;
    };
    ASSERT_TRUE(t.goTop());
    ASSERT_TRUE(passTo(5));
    ASSERT_EQ(change(10, 1010), 0);
    ASSERT_TRUE(passTo(10));
    ASSERT_TRUE(t.lockRecord(10));
    EXPECT_EQ(t.getInteger("N").value(), 1010);
    ASSERT_TRUE(t.unlockAll());
    // Locked before the pass comes to it.
    ASSERT_TRUE(passTo(15));
    ASSERT_EQ(change(16, 1616), 0);
    ASSERT_TRUE(t.lockRecord(16));
    ASSERT_TRUE(passTo(16));
    EXPECT_EQ(t.getInteger("N").value(), 1616);
    ASSERT_TRUE(t.unlockAll());

    // A pass that begins among the records read ahead by the one before.
    ASSERT_TRUE(passTo(25));
    ASSERT_EQ(change(40, 4040), 0);
    ASSERT_TRUE(t.go(38));
    EXPECT_EQ(t.getInteger("N").value(), 38);
    ASSERT_TRUE(passTo(40));
    EXPECT_EQ(t.getInteger("N").value(), 4040);

    Table other;
    ASSERT_TRUE(other.open(tmp.path(), "P.DBF", OpenMode::Shared));
    ASSERT_TRUE(other.go(50));
    ASSERT_TRUE(other.lockRecord(50));
    ASSERT_TRUE(other.setInteger("N", 5050));
    ASSERT_TRUE(other.unlockAll());
    ASSERT_TRUE(passTo(50));
    EXPECT_EQ(t.getInteger("N").value(), 5050);
    Child appender([&](Child&) {
        Table w;
        if (!w.open(tmp.path(), "P.DBF", OpenMode::Shared)) return 1;
        for (int i = 301; i <= 320; ++i)
            if (!w.appendBlank() || !w.setInteger("N", i) || !w.unlockAll()) return 2;
        return 0;
    });
    ASSERT_EQ(appender.wait(), 0);
    ASSERT_TRUE(passTo(320));
    EXPECT_EQ(t.getInteger("N").value(), 320);
    ASSERT_TRUE(t.skip(1));
    EXPECT_TRUE(t.eof());
}

// A walk in an index order reads the records the next entries of its leaf
// point at together with the one it stands on, and serves them from there
// as it goes on; so does a seek that follows seeks followed by walks. A
// record another process changed is seen at once, as is one this handle
// locks after another process changed it and one this handle changed; the
// walk goes on reading ahead. Out of the file, and out of a mapping of it.
class XbaseSharedWalk : public testing::TestWithParam<bool> {
  protected:
    void TearDown() override { BlockWay::choose(BlockWay::Unknown); }
};

INSTANTIATE_TEST_SUITE_P(Ways, XbaseSharedWalk, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mapping" : "File"; });

TEST_P(XbaseSharedWalk, ReadsAheadAndSeesWhatAnotherProcessWroteWhatItLocksAndWhatItWrote) {
    const bool mapping = GetParam();
    QTemporaryDir tmp;
    // K: the last digit first, so that neighbours in the order lie ten
    // records apart: 10, 20, ... 300, 1, 11, ...
    makeNumbered(tmp, "W.DBF", {{"K", 'C', 4, 0}}, [](Table& w, int i) {
        ASSERT_TRUE(w.setString("K", QStringLiteral("%1%2").arg(i % 10).arg(i, 3, 10, QLatin1Char('0'))));
    });
    if (HasFatalFailure()) return;
    {
        Table w;
        ASSERT_TRUE(w.open(tmp.path(), "W.DBF", OpenMode::Exclusive));
        TableOrders o(w);
        ASSERT_TRUE(o.createTags({TagDesc("K", "K")}));
        ASSERT_TRUE(w.close());
    }
    std::optional<ForcedNetworkFiles> noMapping;
    if (!mapping) noMapping.emplace(true);
    OtherWriter other(tmp, "W.DBF");
    const auto change = [&](std::uint32_t recno, int n) { return other.set(recno, std::uint32_t(n)) ? 0 : 1; };
    BlockWay::choose(BlockWay::Mapping);
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "W.DBF", OpenMode::Shared));
    TableOrders o(t);
    // A pass in record order makes the mapping where one is made.
    ASSERT_TRUE(t.goTop());
    while (!t.eof())
        ASSERT_TRUE(t.skip(1));
    BlockWay::choose(BlockWay::Unknown);
    ASSERT_TRUE(o.setOrder("K"));
    const auto n = [&] { return t.getInteger("N").value(); };
    // From the record of key `key` (a seek) `steps` steps on: the N of each
    // record met, the last one's included.
    const auto walk = [&](const char* key, int steps) {
        std::vector<int> met;
        EXPECT_TRUE(o.seek(QByteArray(key)));
        met.push_back(n());
        for (int i = 0; i < steps; ++i) {
            EXPECT_TRUE(o.skip(1));
            met.push_back(n());
        }
        return met;
    };
    // Seeks followed by walks: the records come as they are, in the order,
    // most of them from what the walks read ahead.
    const std::uint64_t served = t.readsServedAhead();
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(walk("3013", 4), (std::vector<int>{13, 23, 33, 43, 53}));
    EXPECT_GE(t.readsServedAhead() - served, 9u);

    struct Case {
        const char* what;
        std::function<void()> meanwhile; // after the walk read 13 and 23, before it comes to 33
        int seen;                        // N of record 33 then
    } cases[] = {
        {"changed by another process", [&] { ASSERT_EQ(change(33, 3301), 0); }, 3301},
        {"changed by another process and locked here",
         [&] {
             ASSERT_EQ(change(33, 3302), 0);
             ASSERT_TRUE(t.lockRecord(33));
         },
         3302},
        {"changed by this handle",
         [&] {
             ASSERT_TRUE(t.unlockAll());
             ASSERT_TRUE(t.go(33));
             ASSERT_TRUE(t.lockRecord(33));
             ASSERT_TRUE(t.setInteger("N", 3303));
             ASSERT_TRUE(t.unlockAll());
             // Back to where the walk stood.
             ASSERT_TRUE(o.seek(QByteArray("3023")));
         },
         3303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(o.seek(QByteArray("3013")));
        EXPECT_EQ(n(), 13);
        ASSERT_TRUE(o.skip(1));
        EXPECT_EQ(n(), 23);
        c.meanwhile();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(o.skip(1));
        EXPECT_EQ(t.recNo(), 33u);
        EXPECT_EQ(n(), c.seen);
        ASSERT_TRUE(o.skip(1));
        EXPECT_EQ(n(), 43);
        ASSERT_TRUE(t.unlockAll());
    }
    // A walk over the whole order meets every record once, each as it is,
    // nearly all from what it read ahead.
    std::vector<int> all;
    const std::uint64_t before = t.readsServedAhead();
    ASSERT_TRUE(o.goTop());
    for (; !o.eof() && all.size() < 400; o.skip(1))
        all.push_back(n());
    ASSERT_EQ(all.size(), 300u);
    EXPECT_GE(t.readsServedAhead() - before, 250u);
    EXPECT_EQ(all[0], 10);
    EXPECT_EQ(all[30], 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 3303), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 33), 0);
}

namespace {

// K of record i: its last digit first, so that neighbours in K's order lie
// ten records apart (10, 20, ... 300, 1, 11, ... 291, 2, 12, ...).
QByteArray keyOf(int i) {
    return QByteArray::number(i % 10) + QByteArray::number(i).rightJustified(3, '0');
}

void makeKeyed(const QTemporaryDir& tmp, const char* file) {
    makeNumbered(tmp, file, {{"K", 'C', 4, 0}}, [](Table& w, int i) { ASSERT_TRUE(w.setBytes("K", keyOf(i))); });
    Table w;
    ASSERT_TRUE(w.open(tmp.path(), file, OpenMode::Exclusive));
    TableOrders o(w);
    ASSERT_TRUE(o.createTags({TagDesc("K", "K")}));
    ASSERT_TRUE(w.close());
}

} // namespace

// Every way of reading records returns what another process wrote and let go
// before the read began, at once, also where the records around it were read
// ahead before: a pass in record order, a record by its number, a walk's
// step, a soft seek, a skip of several, a count, scattered records, a scope's
// records, a pass in blocks. Out of a mapping of the file, and out of the
// file as where it lies on a share. The ways that serve reads from records
// read ahead are seen doing so where nothing changed.
class XbaseSharedFresh : public testing::TestWithParam<bool> {
  protected:
    void TearDown() override { BlockWay::choose(BlockWay::Unknown); }
};

INSTANTIATE_TEST_SUITE_P(Ways, XbaseSharedFresh, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mapping" : "File"; });

TEST_P(XbaseSharedFresh, EveryReadSeesWhatAnotherProcessWroteBeforeIt) {
    const bool mapping = GetParam();
    QTemporaryDir tmp;
    makeKeyed(tmp, "F.DBF");
    if (HasFatalFailure()) return;
    std::optional<ForcedNetworkFiles> noMapping;
    if (!mapping) noMapping.emplace(true);
    OtherWriter other(tmp, "F.DBF");
    Table t;
    ASSERT_TRUE(t.open(tmp.path(), "F.DBF", OpenMode::Shared));
    TableOrders o(t);
    if (mapping) {
        // A pass in record order makes the mapping.
        BlockWay::choose(BlockWay::Mapping);
        ASSERT_TRUE(t.goTop());
        for (; !t.eof(); t.skip(1))
            ASSERT_TRUE(t.getInteger("N"));
    }
    const auto n = [&] { return int(t.getInteger("N").value()); };
    int first = 0; // the first record the way at hand reads
    const auto nOf = [&](std::uint32_t recno) {
        int found = -1;
        EXPECT_TRUE(o.forEachRecordOf({recno}, [&](std::uint32_t, QByteArrayView rec) {
            found = rec.sliced(5, 8).trimmed().toInt();
            return false;
        }));
        return found;
    };
    // Seeks followed by walks, so that a seek reads ahead too.
    const auto walkFrom = [&](int i, int steps) {
        EXPECT_TRUE(o.setOrder("K"));
        EXPECT_TRUE(o.seek(keyOf(i)));
        for (int k = 0; k < steps; ++k)
            EXPECT_TRUE(o.skip(1));
    };
    struct Path {
        const char* what;
        bool ahead;                      // served from records read ahead where nothing changed
        std::function<void(int)> before; // reads around record `r` first
        std::function<int(int)> read;    // N of record `r` as the way reads it
    } paths[] = {
        {"a pass in record order", true,
         [&](int r) {
             EXPECT_TRUE(o.setOrder(0));
             EXPECT_TRUE(o.go(std::uint32_t(r - 6)));
             for (int k = 0; k < 3; ++k) {
                 EXPECT_TRUE(o.skip(1));
                 n();
             }
         },
         [&](int r) {
             while (o.recNo() < std::uint32_t(r) && !o.eof()) {
                 EXPECT_TRUE(o.skip(1));
                 n();
             }
             return n();
         }},
        {"a record by its number", true,
         [&](int r) { walkFrom(r - 20, 1), n(); },
         [&](int r) {
             EXPECT_TRUE(o.go(std::uint32_t(r)));
             return n();
         }},
        {"a walk's step", true,
         [&](int r) { walkFrom(r - 20, 1), n(); },
         [&](int) {
             EXPECT_TRUE(o.skip(1));
             return n();
         }},
        {"a soft seek", true,
         [&](int r) {
             for (int k = 0; k < 3; ++k)
                 walkFrom(r - 20, 4), n();
             walkFrom(r - 20, 1), n();
         },
         [&](int r) {
             // Between the keys of r - 10 and r: lands on r.
             QByteArray between = keyOf(r - 10);
             ++between[3];
             EXPECT_TRUE(o.seek(between, SeekOptions{false, true}));
             EXPECT_FALSE(o.found());
             return n();
         }},
        {"a skip of several", true,
         [&](int r) { walkFrom(r - 40, 1), n(); },
         [&](int) {
             EXPECT_TRUE(o.skip(3));
             return n();
         }},
        {"a count", false,
         [&](int r) {
             EXPECT_TRUE(o.setOrder("K"));
             EXPECT_TRUE(o.setScope(keyOf(r).left(1), keyOf(r).left(1)));
             EXPECT_TRUE(o.setQuery("N > 1000"));
             EXPECT_TRUE(o.count());
         },
         [&](int r) {
             // The records of the scope changed so far, r among them, are the
             // ones above 1000 (each other one's N is its number).
             const std::uint32_t c = o.count().value();
             EXPECT_TRUE(o.setQuery(""));
             EXPECT_TRUE(o.clearScope());
             EXPECT_EQ(c, std::uint32_t((r - first) / 10 + 1));
             return nOf(std::uint32_t(r));
         }},
        {"scattered records", false,
         [&](int r) { walkFrom(r - 20, 1), n(); },
         [&](int r) { return nOf(std::uint32_t(r)); }},
        {"a scope's records", false,
         [&](int r) { walkFrom(r - 20, 1), n(); },
         [&](int r) {
             int found = -1;
             EXPECT_TRUE(o.setScope(keyOf(r), keyOf(r)));
             EXPECT_TRUE(o.forEachInScope([&](std::uint32_t, QByteArrayView rec) {
                 found = rec.sliced(5, 8).trimmed().toInt();
                 return true;
             }));
             EXPECT_TRUE(o.clearScope());
             return found;
         }},
        {"a pass in blocks", false,
         [&](int r) { walkFrom(r - 20, 1), n(); },
         [&](int r) {
             int found = -1;
             EXPECT_TRUE(t.forEachRecord([&](std::uint32_t recno, QByteArrayView rec) {
                 if (recno == std::uint32_t(r)) found = rec.sliced(5, 8).trimmed().toInt();
                 return true;
             }));
             return found;
         }},
    };
    int value = 5000;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        int old = 0, served = 0, reads = 0;
        // Records of one last digit, each way its own: ten apart from each
        // other, next to each other in K's order.
        first = 50 + int(&p - paths) + 1;
        for (int r = first; r <= 290; r += 10) {
            if (p.ahead) {
                // Nothing changed: what was read ahead serves (where the
                // record lies in what was read: a walk reads ahead up to
                // the end of its leaf).
                p.before(r);
                const std::uint64_t before = t.readsServedAhead();
                EXPECT_EQ(p.read(r), r);
                served += t.readsServedAhead() > before;
            }
            ++reads;
            p.before(r);
            ASSERT_TRUE(other.set(std::uint32_t(r), std::uint32_t(++value)));
            const int seen = p.read(r);
            old += seen != value;
            EXPECT_EQ(seen, value) << "record " << r;
        }
        EXPECT_EQ(old, 0);
        if (p.ahead) EXPECT_GT(served, reads / 2);
    }
    EXPECT_EQ(other.stop(), 0);
}
