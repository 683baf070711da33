// Zip archives: written with a password that unzip opens, listed, checked and
// extracted; every fault an error, never a short or silent file.
#include "common/files.h"
#include "platform/zip/zip.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include <gtest/gtest.h>

using namespace qb::zip;
using ZipStatus = qb::zip::Status;

namespace {

const QByteArray kZipPassword = "60918245";

// GoogleTest builds a new fixture for each test, and QTemporaryDir deletes its folder when the
// fixture goes, so the tests can reuse names such as out/a.zip.
struct ZipFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& rel) const { return dir.path() + '/' + rel; }

    // Two files in two folders, one of them large enough to take many blocks.
    QList<SourceFile> sources() {
        QDir().mkpath(path("src/COIN"));
        QByteArray big;
        // The values run 0, 7919, 5831 and so on, the same in every run, and come to about 195 kB.
        // The largest product, 39999 * 7919, still fits a 32-bit int.
        for (int i = 0; i < 40000; ++i)
            big += QByteArray::number(i * 7919 % 10007) + ',';
        writeFile(path("src/QBM.DBF"), big);
        // The space after \x02 is needed: a hex escape takes in every hex digit that follows, and
        // the d of "data" is one.
        writeFile(path("src/COIN/DB202401.DBF"), QByteArray("coin \x01\x02 data"));
        // Each pair is the name inside the archive, then the file on disk. The listing test
        // expects the entries in this order.
        return {{"QBM.DBF", path("src/QBM.DBF")}, {"COIN/DB202401.DBF", path("src/COIN/DB202401.DBF")}};
    }

    // The names in a folder (recursively, relative), sorted.
    QStringList filesIn(const QString& folder) {
        QStringList names;
        QDir root(folder);
        // Hidden is asked for so that a leftover temporary file whose name starts with a dot shows
        // up too.
        for (const QFileInfo& f : root.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            names << f.fileName();
        // Each level puts its own folder name in front, so a file two levels down comes back as
        // "COIN/DB202401.DBF". An empty folder adds nothing.
        for (const QFileInfo& d : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& n : filesIn(d.filePath()))
                names << d.fileName() + '/' + n;
        // The order is by character code, which puts "a-2.zip" before "a.zip" because '-' comes
        // before '.'. Expected lists have to be written in that order.
        names.sort();
        return names;
    }

    // An archive written by libzip directly, with names and kinds our writer never makes.
    void rawArchive(const QString& file, const QList<QPair<QByteArray, mode_t>>& entries) {
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(za);
        for (const auto& [name, mode] : entries) {
            // libzip keeps only the pointer and reads the byte in zip_close, so the data must
            // outlive this loop pass. The last argument 0 of zip_source_buffer tells libzip not to
            // free it.
            static const char data[] = "x";
            zip_source_t* src = zip_source_buffer(za, data, 1, 0);
            const zip_int64_t i = zip_file_add(za, name.constData(), src, 0);
            ASSERT_GE(i, 0);
            // Unix archives keep the file mode in the upper 16 bits of the attributes: a link with
            // 0777 is 0xA1FF, stored as 0xA1FF0000. Without it a link would look like a plain
            // file.
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(mode) << 16);
        }
        ASSERT_EQ(zip_close(za), 0);
    }
};

} // namespace

TEST_F(ZipFixture, WritesAnEncryptedArchiveThatUnzipOpensAndReadsItBack) {
    const QList<SourceFile> files = sources();
    QList<double> steps;
    const ZipStatus s = create(path("out/backup.zip"), files, kZipPassword, [&](double d) {
        steps << d;
        return true;
    });
    // The folder of the archive must exist: the caller makes it.
    EXPECT_EQ(s.code, Code::Io);
    QDir().mkpath(path("out"));
    // Drops anything the failed call reported, so that the order check below sees the steps of one
    // write only.
    steps.clear();
    ASSERT_TRUE(create(path("out/backup.zip"), files, kZipPassword, [&](double d) {
                    steps << d;
                    return true;
                }).ok());
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_DOUBLE_EQ(steps.last(), 1.0);
    // Equal neighbours pass; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(filesIn(path("out")), QStringList{"backup.zip"}) << "no temporary file left";

    QProcess unzip;
    // With -t unzip decrypts and checks every entry without writing files, so an independent
    // program confirms the format and the password.
    unzip.start("unzip", {"-t", "-P", QString::fromLatin1(kZipPassword), path("out/backup.zip")});
    // This also fails when unzip can't be started. The process must have ended before the same
    // QProcess is started again below.
    ASSERT_TRUE(unzip.waitForFinished(20000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
    unzip.start("unzip", {"-t", "-P", "wrong", path("out/backup.zip")});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    EXPECT_NE(unzip.exitCode(), 0);

    const Listing l = list(path("out/backup.zip"));
    ASSERT_TRUE(l.status.ok()) << l.status.message.toStdString();
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(l.entries.size(), 2);
    EXPECT_EQ(l.entries[0].name, "QBM.DBF");
    EXPECT_EQ(l.entries[1].name, "COIN/DB202401.DBF");
    EXPECT_EQ(l.entries[0].size, QFileInfo(path("src/QBM.DBF")).size());
    EXPECT_TRUE(l.entries[1].encrypted);
    EXPECT_FALSE(l.entries[1].isDir || l.entries[1].isLink);
    // Classic zip times count in steps of two seconds, so 12:00:05 may come back as 12:00:04.
    EXPECT_LE(qAbs(l.entries[0].modified.secsTo(QFileInfo(path("src/QBM.DBF")).lastModified())), 2);

    EXPECT_TRUE(verify(path("out/backup.zip"), kZipPassword).ok());
    QDir().mkpath(path("back/COIN"));
    // The callback chooses where each entry goes. Dereferencing safeName is valid only because
    // both names written here are ones it accepts.
    ASSERT_TRUE(extract(path("out/backup.zip"), kZipPassword, [&](const Entry& e) {
                    return path("back/") + *safeName(e.name);
                }).ok());
    EXPECT_EQ(fileBytes(path("back/QBM.DBF")), fileBytes(path("src/QBM.DBF")));
    EXPECT_EQ(fileBytes(path("back/COIN/DB202401.DBF")), fileBytes(path("src/COIN/DB202401.DBF")));
}

TEST_F(ZipFixture, AWrongPasswordOrADamagedArchiveIsAnErrorAndLeavesNoFile) {
    QDir().mkpath(path("out"));
    ASSERT_TRUE(create(path("out/a.zip"), sources(), kZipPassword).ok());
    QDir().mkpath(path("back"));
    // Drops the folder part, so COIN/DB202401.DBF would land directly in back and no subfolder is
    // needed.
    const auto into = [&](const Entry& e) { return path("back/") + QFileInfo(e.name).fileName(); };

    for (const QByteArray& password : {QByteArray("12345678"), QByteArray()}) {
        const ZipStatus v = verify(path("out/a.zip"), password);
        // Either code is right: traditional zip encryption checks the password against very little
        // data, so a wrong one can pass that check and show only as bad content.
        EXPECT_TRUE(v.code == Code::WrongPassword || v.code == Code::Damaged) << v.message.toStdString();
        EXPECT_FALSE(extract(path("out/a.zip"), password, into).ok());
        EXPECT_TRUE(filesIn(path("back")).isEmpty()) << filesIn(path("back")).join(' ').toStdString();
    }

    // A byte changed in the middle of the data: the CRC or the inflater finds it.
    QByteArray bytes = fileBytes(path("out/a.zip"));
    // XOR with a value other than zero always changes the byte. A third of the way in lies the
    // data of QBM.DBF, the first and by far the larger entry.
    bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x5A);
    writeFile(path("out/damaged.zip"), bytes);
    const ZipStatus d = verify(path("out/damaged.zip"), kZipPassword);
    EXPECT_FALSE(d.ok());
    EXPECT_FALSE(extract(path("out/damaged.zip"), kZipPassword, into).ok());
    EXPECT_TRUE(filesIn(path("back")).isEmpty());

    // Cut short, not a zip at all, missing.
    writeFile(path("out/short.zip"), fileBytes(path("out/a.zip")).left(200));
    // A zip is read from the directory at its end, which the first 200 bytes don't include.
    EXPECT_EQ(list(path("out/short.zip")).status.code, Code::NotZip);
    writeFile(path("out/text.zip"), "no archive here");
    EXPECT_EQ(list(path("out/text.zip")).status.code, Code::NotZip);
    EXPECT_EQ(list(path("out/none.zip")).status.code, Code::NotFound);
}

TEST_F(ZipFixture, ACancelledOrFailedWriteKeepsTheEarlierArchive) {
    const QList<SourceFile> files = sources();
    QDir().mkpath(path("out"));
    writeFile(path("out/a.zip"), "the earlier archive");

    // The callback returns false at the first report of 0.2 or more, which cancels the write when
    // part of the work is done.
    const ZipStatus c = create(path("out/a.zip"), files, kZipPassword, [](double d) { return d < 0.2; });
    EXPECT_EQ(c.code, Code::Cancelled);
    EXPECT_EQ(fileBytes(path("out/a.zip")), "the earlier archive");
    EXPECT_EQ(filesIn(path("out")), QStringList{"a.zip"});

    QList<SourceFile> missing = files;
    // The missing file comes last, behind two that can be read, and the earlier archive must
    // survive this as well.
    missing.append({"GONE.DBF", path("src/GONE.DBF")});
    EXPECT_EQ(create(path("out/a.zip"), missing, kZipPassword).code, Code::NotFound);
    EXPECT_EQ(create(path("out/a.zip"), {}, kZipPassword).code, Code::NotFound);
    EXPECT_EQ(fileBytes(path("out/a.zip")), "the earlier archive");
    EXPECT_EQ(filesIn(path("out")), QStringList{"a.zip"});
}

// Runs createNew against a table of folder states. It may move on to another name when the first
// is taken, but files already there must keep their bytes.
TEST_F(ZipFixture, ANewArchiveNeverTakesThePlaceOfAFile) {
    const QList<SourceFile> files = sources();
    const struct {
        const char* what;
        QStringList lying;  // in the folder before the write
        QString appears;    // written by someone else while the archive is written
        QStringList others; // the names `another` offers, in turn
        Code code;
        QString placed;         // the name the archive took ("" none)
        QStringList afterwards; // the folder's files
    } cases[] = {
        {"free name", {}, {}, {}, Code::Ok, "a.zip", {"a.zip"}},
        {"taken before", {"a.zip"}, {}, {}, Code::Exists, "", {"a.zip"}},
        {"taken in another case", {"A.ZIP"}, {}, {}, Code::Exists, "", {"A.ZIP"}},
        {"taken, next free", {"a.zip"}, {}, {"a-2.zip"}, Code::Ok, "a-2.zip", {"a-2.zip", "a.zip"}},
        {"taken while writing", {}, "a.zip", {"a-2.zip"}, Code::Ok, "a-2.zip", {"a-2.zip", "a.zip"}},
        {"next one taken too",
         {"a.zip", "a-2.zip"},
         {},
         {"a-2.zip", "a-3.zip"},
         Code::Ok,
         "a-3.zip",
         {"a-2.zip", "a-3.zip", "a.zip"}},
        {"no other name", {"a.zip"}, {}, {"a.zip"}, Code::Exists, "", {"a.zip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop variable is a reference into the array, so the subtraction gives the case's
        // index and each case gets its own folder, new-0 to new-6. With a copy it would be
        // meaningless.
        const QString out = path(QStringLiteral("new-%1").arg(&c - cases));
        QDir().mkpath(out);
        for (const QString& name : c.lying)
            writeFile(out + '/' + name, "another PC's archive");
        QString archive = out + "/a.zip";
        // A copy, since the case is const and takeFirst removes each name as it is offered.
        QStringList offers = c.others;
        // In "next one taken too", a.zip and a-2.zip are both taken, so the callback is asked
        // twice and a-3.zip is used. createNew writes the final name back into archive.
        const ZipStatus s = createNew(
            archive, files, kZipPassword,
            [&](double) {
                // Progress reports arrive during the write, so the other file appears after
                // createNew has started. The exists check keeps it from being written over again.
                if (!c.appears.isEmpty() && !QFile::exists(out + '/' + c.appears))
                    writeFile(out + '/' + c.appears, "another PC's archive");
                return true;
            },
            [&](const QString& taken) {
                EXPECT_EQ(QFileInfo(taken).path(), out);
                // An empty string means there are no more names, and the result is then Exists.
                // "no other name" gets there after a.zip has been offered again.
                return offers.isEmpty() ? QString() : out + '/' + offers.takeFirst();
            });
        EXPECT_EQ(s.code, c.code) << s.message.toStdString();
        EXPECT_EQ(filesIn(out), c.afterwards);
        for (const QString& name : c.afterwards) {
            if (name != c.placed) {
                EXPECT_EQ(fileBytes(out + '/' + name), "another PC's archive") << name.toStdString();
            }
        }
        if (!c.placed.isEmpty()) {
            EXPECT_EQ(archive, out + '/' + c.placed);
            EXPECT_TRUE(verify(archive, kZipPassword).ok());
        }
    }

    // A failed or cancelled write leaves nothing behind either.
    QDir().mkpath(path("cut"));
    QString archive = path("cut/a.zip");
    EXPECT_EQ(createNew(archive, files, kZipPassword, [](double d) { return d < 0.2; }).code, Code::Cancelled);
    EXPECT_EQ(createNew(archive, {}, kZipPassword).code, Code::NotFound);
    EXPECT_EQ(filesIn(path("cut")), QStringList{});
    // createNew changes its first argument, so it needs a variable here, not a temporary.
    QString nowhere = path("missing/a.zip");
    EXPECT_EQ(createNew(nowhere, files, kZipPassword).code, Code::Io);
}

TEST_F(ZipFixture, ListsFoldersLinksAndRefusesSplitArchives) {
    rawArchive(path("raw.zip"),
               {{"DATA/", S_IFDIR | 0755}, {"DATA/link", S_IFLNK | 0777}, {"DATA/f.TXT", S_IFREG | 0644}});
    const Listing l = list(path("raw.zip"));
    ASSERT_TRUE(l.status.ok());
    ASSERT_EQ(l.entries.size(), 3);
    EXPECT_TRUE(l.entries[0].isDir);
    EXPECT_TRUE(l.entries[1].isLink);
    EXPECT_FALSE(l.entries[2].isDir || l.entries[2].isLink || l.entries[2].encrypted);
    // An unencrypted archive reads with or without the password.
    EXPECT_TRUE(verify(path("raw.zip"), kZipPassword).ok());

    // The end record names disk 1: a part of a split archive.
    QByteArray bytes = fileBytes(path("raw.zip"));
    // Searched from the back because the end record closes the archive, and the same four bytes
    // could occur earlier by chance.
    const qsizetype eocd = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GT(eocd, 0);
    // Offset 4, after the signature, is the low byte of the record's own disk number, which is 0
    // in an archive of one piece.
    bytes[eocd + 4] = 1;
    writeFile(path("split.zip"), bytes);
    EXPECT_EQ(list(path("split.zip")).status.code, Code::MultiDisk);
}

TEST(ZipNames, OnlyNamesThatStayInsideTheirFolder) {
    // nullopt means the name is refused. Accepted names come back with forward slashes and without
    // "." or empty parts: "./LOG//ZNUSER.INI" gives "LOG/ZNUSER.INI", while "./" has nothing left
    // and is refused.
    const QList<QPair<QString, std::optional<QString>>> cases = {
        {"QBM.DBF", QString("QBM.DBF")},
        {"COIN/DB202401.DBF", QString("COIN/DB202401.DBF")},
        {"SYS\\QBPRT#31.TXT", QString("SYS/QBPRT#31.TXT")},
        {"./LOG//ZNUSER.INI", QString("LOG/ZNUSER.INI")},
        {"DATA/", QString("DATA")},
        {"../QBM.DBF", std::nullopt},
        {"LOG/../../etc/passwd", std::nullopt},
        {"..\\x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\x.DBF", std::nullopt},
        {"C:QBM.DBF", std::nullopt},
        {"c:/QBM.DBF", std::nullopt},
        {"", std::nullopt},
        {"./", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(safeName(name), expected) << name.toStdString();
}
