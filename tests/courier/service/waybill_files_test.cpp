/*
 * Pins down, byte by byte, the two text files of a waybill run: a job file with ten header lines,
 * one line per parcel and an end line, and a result file pairing parcel keys with waybill numbers.
 * A record's 31 fields are joined into one text, which the job writer puts after a 16-character
 * key and encodes. Parsing a job gives back whole lines, and splitting a record and reading the
 * header are separate steps on such text. Much of the expected output is spelled out by hand, so a
 * change made alike in writer and reader still fails here. Tests that touch the disk each use
 * their own temporary folder.
 */
#include "courier/service/WaybillFiles.h"
#include "common/files.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace qb::courier;

namespace {

// The bytes the separator character Ξ becomes in CP949. Text checks count one character, while
// checks on encoded files need this two-byte form.
const QByteArray kSep("\xA5\xCE");

} // namespace

TEST(WaybillRecord, ThirtyOneFieldsJoinedByTheSeparatorInCp949) {
    WaybillRecord r;
    r.setAt(1, "2026-12-12");
    r.setAt(11, QStringLiteral("홍길동"));
    r.setAt(31, "A12");
    // Empty fields still get their separators, so 31 fields always give 30, however few are set.
    EXPECT_EQ(r.text().count(QChar(kWaybillSeparator)), 30);

    WaybillJobFile job;
    job.parcels << WaybillParcel{"K", r};
    const QByteArray file = job.encode();
    // Line 11: key, then the record with A5 CE between fields, empty fields as nothing.
    const QByteArray line = file.split('\n').at(10);
    // The key "K" is padded with 15 blanks to 16 characters, and field 1 follows at once with no
    // separator between them.
    QByteArray expected = "K               2026-12-12";
    // One separator goes before each of fields 2 to 11, ten in all, so the name lands in field 11.
    // The second loop adds the 20 before fields 12 to 31, which makes 30.
    for (int i = 2; i <= 11; ++i)
        expected += kSep;
    expected += QByteArray("\xC8\xAB\xB1\xE6\xB5\xBF"); // 홍길동
    for (int i = 12; i <= 31; ++i)
        expected += kSep;
    // Splitting at LF leaves the CR of the line end on the piece.
    expected += "A12\r";
    EXPECT_EQ(line, expected);
}

TEST(WaybillRecord, SeparatorAndLineBreaksInsideAFieldBecomeBlanks) {
    WaybillRecord r;
    // Each offending character becomes one blank, so CR LF turns into two blanks and Ξ into one.
    r.setAt(27, QStringLiteral("문 앞\r\n두고Ξ가세요"));
    r.setAt(14, "a\nb");
    EXPECT_EQ(r.at(27), QStringLiteral("문 앞\r\n두고Ξ가세요")); // kept as given until written
    const QString text = r.text();
    // A Ξ left inside field 27 would make this 31 and push the later fields one place along for a
    // reader.
    EXPECT_EQ(text.count(QChar(kWaybillSeparator)), 30);
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("문 앞  두고 가세요")));
    EXPECT_TRUE(text.contains("a b"));
}

TEST(WaybillJobFile, HeaderParcelsAndEndLineWithCrLf) {
    WaybillJobFile job;
    for (int i = 0; i < 10; ++i)
        job.header[size_t(i)] = QString("H%1").arg(i + 1);
    job.header[1] = "bad\r\nline"; // a setting must not shift the lines after it
    WaybillRecord r;
    job.parcels << WaybillParcel{" 261212-101010123 ", r};   // trimmed, exactly 16
    // After the cut this key equals the one above, and both parcels still get a line: encoding
    // neither merges nor refuses equal keys.
    job.parcels << WaybillParcel{"261212-1010101234567", r}; // cut to 16
    job.parcels << WaybillParcel{"short", r};                // padded to 16
    const QByteArray file = job.encode();
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size(), 15); // 10 + 3 + ".EOF" + the empty piece after the last CR LF
    // Index 14 is left out because it is the empty piece after the last line end and has no CR.
    for (qsizetype i = 0; i < 14; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_EQ(lines[0], "H1\r");
    EXPECT_EQ(lines[1], "bad  line\r");
    EXPECT_EQ(lines[9], "H10\r");
    // A record with nothing set still takes 60 bytes: 30 separators of two bytes each.
    const QByteArray emptyRecord = kSep.repeated(30) + "\r";
    EXPECT_EQ(lines[10], "261212-101010123" + emptyRecord);
    EXPECT_EQ(lines[11], "261212-101010123" + emptyRecord);
    EXPECT_EQ(lines[12], "short           " + emptyRecord);
    EXPECT_EQ(lines[13], ".EOF\r");
    EXPECT_EQ(lines[14], "");
}

TEST(WaybillJobFile, WriteOverwritesAndParseReadsBackUpToTheEndLine) {
    QTemporaryDir dir;
    // Both paths come from one folder and one run id, with S.TXT added for the job and R.TXT for
    // the result.
    const WaybillRunFiles files = waybillRunFiles(dir.path(), "20261212-101010123");
    EXPECT_EQ(files.job, dir.path() + "/20261212-101010123S.TXT");
    EXPECT_EQ(files.result, dir.path() + "/20261212-101010123R.TXT");
    {
        // The old file is far longer than the new job, so a write that did not truncate would
        // leave a tail of x bytes. The inner block closes the file before the job is written.
        QFile old(files.job);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    WaybillJobFile job;
    job.header[0] = QStringLiteral("해솔담");
    job.parcels << WaybillParcel{"k1", {}} << WaybillParcel{"k2", {}};
    ASSERT_TRUE(job.write(files.job));
    EXPECT_EQ(fileBytes(files.job), job.encode());

    const WaybillJobFile::Lines back = WaybillJobFile::parse(fileBytes(files.job));
    ASSERT_EQ(back.header.size(), 10);
    // The Korean text must survive the trip through CP949 and back.
    EXPECT_EQ(back.header[0], QStringLiteral("해솔담"));
    ASSERT_EQ(back.parcels.size(), 2);
    // Parsing leaves the padded key at the front of the parcel line; separating it from the record
    // is up to the caller.
    EXPECT_TRUE(back.parcels[1].startsWith("k2              "));

    QString error;
    // Writing does not create missing folders. The error argument is optional, as the call above
    // without it shows.
    EXPECT_FALSE(job.write(dir.path() + "/no/such/folder/x.TXT", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WaybillJobFile, ParseEndsAtATrimmedEndLineOrTheEndOfTheFile) {
    // Exactly ten lines, so that each case's body starts where parcel lines begin.
    const QByteArray header = QByteArray("h\r\n").repeated(10);
    struct Case {
        const char* name;
        QByteArray body;
        QStringList parcels;
    } cases[] = {
        {"end line with blanks", "a\r\n  .EOF  \r\nb\r\n", {"a"}},
        {"no end line", "a\r\nb", {"a", "b"}},
        {"only the end line", ".EOF\r\n", {}},
        {"bare LF line ends", "a\nb\n.EOF\n", {"a", "b"}},
        {"blanks kept on parcel lines", " a \r\n.EOF\r\n", {" a "}},
    };
    for (const Case& c : cases) {
        const auto lines = WaybillJobFile::parse(header + c.body);
        // Blanks are trimmed just for recognising the end line; a parcel line such as " a " comes
        // back with its blanks.
        EXPECT_EQ(lines.parcels, c.parcels) << c.name;
    }
    // Fewer than ten header lines: no parcels at all.
    EXPECT_TRUE(WaybillJobFile::parse("a\r\nb\r\n.EOF\r\n").parcels.isEmpty());
    // A short header is returned as it stands, without an error, so callers must check its size.
    // The final CR LF does not count as a third, empty line.
    EXPECT_EQ(WaybillJobFile::parse("a\r\nb\r\n").header.size(), 2);
}

TEST(WaybillResultFile, LineFormat) {
    // Counting from 0, the quote is at 0, the key at 1 to 16, " - " at 17 to 19 and the number
    // from 20 up to the closing quote. Parsing relies on these places.
    EXPECT_EQ(WaybillResultFile::line("261212-101010123", "60123456789"),
              QByteArray("\"261212-101010123 - 60123456789\"\r\n"));
    EXPECT_EQ(WaybillResultFile::line("abc", ""), QByteArray("\"abc              - \"\r\n"));
}

TEST(WaybillResultFile, ParseTakesKeysAndNumbersByPosition) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QPair<QString, QString>> expected;
    } cases[] = {
        {"two lines",
         "\"261212-101010123 - 111\"\r\n\"261212-101010124 - 222\"\r\n",
         {{"261212-101010123", "111"}, {"261212-101010124", "222"}}},
        {"number kept as cut", "\"261212-101010123 -  12 \"\r\n", {{"261212-101010123", " 12 "}}},
        {"failed parcel: empty number skipped, nothing after it in practice",
         "\"261212-101010123 - 111\"\r\n\"261212-101010124 - \"\r\n",
         {{"261212-101010123", "111"}}},
        {"blank key skipped", "\"                 - 111\"\r\n", {}},
        {"short line", "\"261212\"\r\n", {}},
        {"end line stops",
         "\"261212-101010123 - 111\"\r\n .EOF\r\n\"261212-101010124 - 222\"\r\n",
         {{"261212-101010123", "111"}}},
        {"only the end line", ".EOF\r\n", {}},
        {"empty file", "", {}},
        {"same key twice, in order",
         WaybillResultFile::line("k", "1") + WaybillResultFile::line("k", "2").chopped(2),
         {{"k               ", "1"}, {"k               ", "2"}}},
        {"LF only", "\"261212-101010123 - 111\"\n", {{"261212-101010123", "111"}}},
    };
    for (const Case& c : cases) {
        const QList<WaybillResultLine> got = WaybillResultFile::parse(c.bytes);
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // size of the parsed one.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i) {
            // Keys keep their padding: "k" comes back followed by 15 blanks, so comparing it with
            // an unpadded key fails.
            EXPECT_EQ(got[i].key, c.expected[i].first) << c.name;
            EXPECT_EQ(got[i].number, c.expected[i].second) << c.name;
        }
    }
}

TEST(WaybillResultFile, AMissingFileIsACancelledRun) {
    QTemporaryDir dir;
    const WaybillResultFile::Read none = WaybillResultFile::read(dir.path() + "/20261212-101010123R.TXT");
    // A missing file and an empty one both give no error, so found is what tells a cancelled run
    // from a run without waybills.
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.error.isEmpty());

    QFile f(dir.path() + "/R.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close(); // an empty result: a run with no waybills
    const WaybillResultFile::Read empty = WaybillResultFile::read(dir.path() + "/R.TXT");
    EXPECT_TRUE(empty.found);
    EXPECT_TRUE(empty.lines.isEmpty());
    EXPECT_TRUE(empty.error.isEmpty());
}

TEST(WaybillRecord, SplitTakesThirtyOneFieldsOrNothing) {
    const QString sep(kWaybillSeparator);
    // Each field is named after its zero-based place, so a value that has slipped shows where it
    // came from.
    auto fields = [&](int n) {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << QString("f%1").arg(i);
        return parts.join(sep);
    };
    EXPECT_FALSE(WaybillRecord::split(fields(30)).has_value());
    EXPECT_FALSE(WaybillRecord::split(QString()).has_value());
    const auto exact = WaybillRecord::split(fields(31));
    ASSERT_TRUE(exact.has_value());
    // The named indexes count from 0 while setAt and at count from 1: AcceptDate is the field
    // setAt(1) fills, and SortCode the one setAt(31) fills.
    EXPECT_EQ((*exact)[WaybillRecord::AcceptDate], "f0");
    EXPECT_EQ((*exact)[WaybillRecord::SortCode], "f30");
    const auto longer = WaybillRecord::split(fields(33)); // fields beyond 30 are ignored
    ASSERT_TRUE(longer.has_value());
    EXPECT_EQ((*longer)[WaybillRecord::SortCode], "f30");
    // Empty fields stay empty and in place.
    const auto blank = WaybillRecord::split(sep.repeated(30));
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(blank->text(), sep.repeated(30));
}

TEST(WaybillJobHeader, NumbersAreTheLinesLeadingNumbers) {
    struct Case {
        const char* line;
        double value;
    } numbers[] = {
        {"1.5", 1.5}, {" 3x", 3},    {"abc", 0},     {"", 0},        {"-2.25cm", -2.25}, {"+7", 7},
        {".5", 0.5},  {"1e3", 1000}, {"2e", 2},      {"2e+x", 2},    {"\t4", 4},         {"1 2", 1},
        {"--1", 0},   {"0x10", 0},   {"1.2.3", 1.2}, {"1e-2", 0.01},
    };
    // Leading blanks and tabs are skipped and reading stops at the first character that cannot
    // continue the number. An exponent without digits is dropped, so "2e+x" gives 2, and "0x10"
    // gives 0 because it stops at the x.
    for (const Case& c : numbers)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.line)), c.value) << c.line;
    // Overflow gives infinity and not 0, which lets the header reader refuse it; a value too small
    // to hold becomes 0.
    EXPECT_TRUE(std::isinf(leadingNumber(u"1e999")));
    EXPECT_EQ(leadingNumber(u"1e-999"), 0.0);

    QStringList lines = {"NH", "TDP", "12345678", "hsd123",   "pw",
                         "1",  "0.5", "-3",       "LabelTSC", "TSC TDP-244"};
    struct Count {
        const char* line;
        qint16 count;
    } counts[] = {{"1.5", 2},   {"2.5", 2},         {" 3x", 3},        {"abc", 0},
                  {"-1.5", -2}, {"32767.4", 32767}, {"-32768", -32768}};
    for (const Count& c : counts) {
        lines[5] = c.line;
        const auto h = WaybillJobHeader::read(lines);
        ASSERT_TRUE(h.has_value()) << c.line;
        EXPECT_EQ(h->iCnt, c.count) << c.line;
    }
    lines[5] = "1";
    const auto h = WaybillJobHeader::read(lines);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->strPrtGb, "NH");
    EXPECT_EQ(h->strPwd, "pw");
    EXPECT_FLOAT_EQ(h->pTop, 0.5f);
    EXPECT_FLOAT_EQ(h->pLeft, -3.0f);
    EXPECT_EQ(h->printType, "LabelTSC");
    EXPECT_EQ(h->printName, "TSC TDP-244");

    // What the run refuses before a parcel goes.
    struct Bad {
        int line;
        const char* text;
    } bad[] = {{6, "40000"}, {6, "32767.5"}, {6, "-32769"}, {6, "1e999"}, {7, "1e39"}, {8, "-1e999"}};
    for (const Bad& b : bad) {
        // A fresh copy keeps the other nine lines good, so the refusal can come from the changed
        // line alone.
        QStringList l = lines;
        l[b.line - 1] = b.text;
        QString error;
        EXPECT_FALSE(WaybillJobHeader::read(l, &error).has_value()) << b.text;
        // The message must name the line, counted from 1 as in the table.
        EXPECT_TRUE(error.contains(QString::number(b.line))) << error.toStdString();
    }
    QString error;
    // Nine lines are refused as a whole, with a reason, even though each of them is valid.
    EXPECT_FALSE(WaybillJobHeader::read(lines.mid(0, 9), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}
