/*
 * Checks how pending deliveries turn into the courier's job file and how a test-mode run answers
 * such a file. The helpers build deliveries as padded rows; waybillParcels turns one delivery into
 * a parcel per box, and composeWaybillJob does the work for a day's list, asking a callback for
 * the order's customer. Expectations address a parcel's record by position, so a change in the
 * order of its fields shows up in several tests. Written job files are compared with a golden file
 * or passed to writeWaybillTestResult, which stamps each parcel's line with the time. That time
 * comes from the process-wide clock, which a test that replaces it must put back.
 */
#include "orders/desk/CourierRun.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"
#include "common/files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qb::orders;
using qb::courier::WaybillJobFile;
using qb::courier::WaybillResultFile;

namespace {

// Puts the clock back in its destructor, so that this also happens when an ASSERT leaves the test
// early. The source installed below captures a local variable by reference and must not be called
// once the test has returned.
struct CourierRunClockReset {
    ~CourierRunClockReset() { qb::Clock::reset(); }
};

// A file that cannot be opened gives an empty array rather than an error, so the caller has to
// assert that something was read before comparing.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(QB_FIXTURES_DIR "/orders/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sender tests expect these values literally. FromTele and FromMobile differ from each other
// and from the numbers of the customers, so a number in the wrong position is noticed.
TarvoSettings settings() {
    TarvoSettings s;
    s.PrtGb = "해솔담";
    s.PrtNm = "TDP-244";
    s.EdiComCd = "12345678";
    s.UserID = "hsd123";
    s.UserPwd = "1234";
    s.PrintTop = "0";
    s.PrintLeft = "0";
    s.PrintType = "LabelTSC";
    s.PrintName = "TSC TDP-244";
    s.FromName = "해솔담";
    s.FromTele = "061-123-4567";
    s.FromMobile = "010-1234-5678";
    s.FromAddr1 = "전남 해남군 해남읍";
    s.FromAddr2 = "해솔길 1";
    s.FromGood = "농산물";
    s.TackName = "김기사";
    s.TackMobile = "010-9999-8888";
    s.TackCode = "hsd";
    s.TackCorp = "해남지점";
    s.Mode = "TEST";
    return s;
}

// A delivery as the pending list holds it: fields padded to their widths.
FieldRow courierRunDelivery(std::initializer_list<std::pair<const char*, const char*>> fields) {
    // A field a test wants to set needs its width here: value() gives 0 for a name that is not in
    // the table, and the blank fill below would not cover it either.
    static const QHash<QString, int> widths = {{"QBD01", 16}, {"QBD03", 20}, {"QBD05", 10}, {"QBD22", 40},
                                               {"QBD23", 50}, {"QBD24", 14}, {"QBD25", 14}, {"QBD31", 40},
                                               {"QBD32", 3},  {"QBD34", 6},  {"QBD35", 4},  {"QBD36", 6},
                                               {"QBD41", 50}, {"QBD51", 20}, {"QBD52", 14}, {"QBD77", 16}};
    FieldRow row;
    // Fill every field with blanks first, so that one the test does not name is present and blank,
    // not missing from the row.
    for (auto it = widths.begin(); it != widths.end(); ++it)
        row.values[it.key()] = QString(it.value(), ' ');
    for (const auto& [name, value] : fields) {
        const QString v = QString::fromUtf8(value);
        // The box count and the freight stand at the right of their fields: "3" in QBD32 becomes "
        // 3" and "12000" in QBD34 becomes " 12000". Other fields go through the CP949 fit, since
        // their widths are not counts of QString characters once Hangul is in them.
        const bool number = QString(name) == "QBD32" || QString(name) == "QBD34";
        const int width = widths.value(name);
        row.values[name] = number ? v.rightJustified(width) : qb::cp949::fit(v, width);
    }
    return row;
}

// Unlike a delivery, the values are not padded here. Mind the order of the arguments: telephone
// before mobile, while the gifts below expect the mobile first.
FieldRow customer(const char* name, const char* phone, const char* mobile, const char* addr1,
                  const char* addr2) {
    FieldRow m;
    m.values = {{"QBM03", name}, {"QBM24", phone}, {"QBM25", mobile}, {"QBM22", addr1}, {"QBM23", addr2}};
    return m;
}

} // namespace

// The run of one day: an own parcel, a gift of three boxes, a delivery without
// code (ticked), one of no boxes, a collect gift with its own sender, and a gift
// whose orderer has a short mobile.
TEST(CourierRun, JobFileOfADayMatchesTheGoldenFile) {
    QList<PendingRow> rows;
    // The last member of a PendingRow is the tick. QBD05 names the customer who placed the order,
    // so the shop sends this parcel although a sender is typed in QBD51 and QBD52.
    rows << PendingRow{courierRunDelivery({{"QBD01", "261212-100000001"},
                                 {"QBD03", "김철수"},
                                 {"QBD05", "1"},
                                 {"QBD22", "서울 강남구 역삼동"},
                                 {"QBD23", "1-2번지"},
                                 {"QBD24", "061-555-1234"},
                                 {"QBD25", "010-1111-2222"},
                                 {"QBD31", "절임배추(2)"},
                                 {"QBD32", "1"},
                                 {"QBD34", "0"},
                                 {"QBD35", "선불"},
                                 {"QBD36", "A12"},
                                 {"QBD41", "문 앞Ξ경비실"},
                                 {"QBD51", "남이"},
                                 {"QBD52", "02-111-2222"},
                                 {"QBD77", "261212-101010001"}}),
                       false};
    // Another customer than the orderer makes this a gift. Its freight splits over the three boxes
    // as 12000 - 2 x 5000 = 2000 for the first and 5000 for each of the others.
    rows << PendingRow{courierRunDelivery({{"QBD01", "261212-100000001"},
                                 {"QBD03", "박영희"},
                                 {"QBD05", "2"},
                                 {"QBD22", "부산 해운대구"},
                                 {"QBD23", "우동 3"},
                                 {"QBD25", "010-555-666"},
                                 {"QBD31", "곶감(3)"},
                                 {"QBD32", "3"},
                                 {"QBD34", "12000"},
                                 {"QBD35", "선불"},
                                 {"QBD36", "B7"},
                                 {"QBD77", "261212-101010002"}}),
                       false};
    rows << PendingRow{courierRunDelivery({{"QBD01", "261212-100000001"},
                                 {"QBD03", "무코드"},
                                 {"QBD05", "1"},
                                 {"QBD32", "1"},
                                 {"QBD77", "261212-101010003"}}),
                       true};
    // It has a code and is not ticked, so the box count alone keeps it out of the run.
    rows << PendingRow{courierRunDelivery({{"QBD01", "261212-100000001"},
                                 {"QBD03", "무상자"},
                                 {"QBD05", "1"},
                                 {"QBD32", "0"},
                                 {"QBD36", "A1"},
                                 {"QBD77", "261212-101010004"}}),
                       false};
    // Here 2 x 5000 is more than the freight of 8000, so the first box carries all of it. The
    // mobile has exactly ten characters, one too few to go before the telephone.
    rows << PendingRow{courierRunDelivery({{"QBD01", "261212-100000001"},
                                 {"QBD03", "최민수"},
                                 {"QBD05", "5"},
                                 {"QBD22", "경기 수원시"},
                                 {"QBD24", "031-111-2222"},
                                 {"QBD25", "0101234567"},
                                 {"QBD31", "양파"},
                                 {"QBD32", "3"},
                                 {"QBD34", "8000"},
                                 {"QBD35", "착불"},
                                 {"QBD36", "C3"},
                                 {"QBD51", "이몽룡"},
                                 {"QBD52", "010 2222 3333"},
                                 {"QBD77", "261212-10101005"}}),
                       false};
    rows << PendingRow{courierRunDelivery({{"QBD01", "261212-100000006"},
                                 {"QBD03", "정수진"},
                                 {"QBD05", "4"},
                                 {"QBD22", "대전 서구"},
                                 {"QBD24", "02-333-4444"},
                                 {"QBD31", "김"},
                                 {"QBD32", "1"},
                                 {"QBD34", "7000"},
                                 {"QBD35", "무료"},
                                 {"QBD36", "D1"},
                                 {"QBD77", "261212-101010006"}}),
                       false};

    int lookups = 0;
    auto senderOf = [&](const FieldRow& d) {
        // Counts one call for each delivery, not for each box: the four rows that go out have 1 +
        // 3 + 3 + 1 = 8 boxes between them.
        ++lookups;
        SenderSource s;
        // The order key is 16 characters long and fills QBD01 completely, so it can be compared
        // without trimming.
        if (d["QBD01"] == "261212-100000006") {
            s.orderCustomer = "         3";
            s.orderer = customer("강감찬", "02-123-4567", "010", "", "");
        } else {
            // The customer number is right-aligned in ten characters, while the rows give QBD05 as
            // a plain "1"; the two still have to count as the same customer.
            s.orderCustomer = "         1";
            s.orderer = customer("홍길동", "061-777-8888", "010-3333-4444", "광주 북구", "1번지");
        }
        return s;
    };
    const WaybillJobFile job = composeWaybillJob(rows, senderOf, settings(), QDate(2026, 12, 12));
    EXPECT_EQ(lookups, 4); // ticked rows and rows without boxes are not looked at

    QTemporaryDir dir;
    const QString path = dir.path() + "/20261212-101010123S.TXT";
    ASSERT_TRUE(job.write(path));
    const QByteArray expected = fixture("waybill_job_run.TXT");
    ASSERT_FALSE(expected.isEmpty());
    // Compare line by line as decoded text first, so that a failure names the line and shows
    // readable Hangul. The size check keeps the index within both lists, and the comparison of the
    // raw bytes at the end has the final say.
    const QList<QByteArray> got = fileBytes(path).split('\n'), want = expected.split('\n');
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(qb::cp949::decode(got[i]), qb::cp949::decode(want[i])) << "line " << i + 1;
    EXPECT_EQ(fileBytes(path), expected);
}

// Each box after the first costs a fixed 5,000 and the first takes what is left: 12000 for three
// boxes leaves 2,000, and 10000 leaves 0, which is still a split. Only when the rest would be
// negative does the first box take the whole freight, as with 4999 for two. A blank freight counts
// as 0, and a box count of zero or less gives no parcels. The fares are compared with their
// blanks: an amount on the first box is padded to seven characters, the plain "0" is not.
TEST(CourierRun, FreightOfEachBox) {
    struct Case {
        const char* boxes;
        const char* freight;
        QStringList fares;
        QStringList labels;
    } cases[] = {
        {"3", "12000", {"  2,000", "5,000", "5,000"}, {"3-1", "3-2", "3-3"}},
        {"3", "10000", {"      0", "5,000", "5,000"}, {"3-1", "3-2", "3-3"}},
        // The fixed part is more than the freight: the first box carries it all.
        {"3", "8000", {"  8,000", "0", "0"}, {"3-1", "3-2", "3-3"}},
        {"2", "4999", {"  4,999", "0"}, {"2-1", "2-2"}},
        {"2", "5000", {"      0", "5,000"}, {"2-1", "2-2"}},
        {"1", "0", {"0"}, {"1"}},
        {"1", "123456", {"123,456"}, {"1"}},
        {"1", "", {"0"}, {"1"}},
        {"0", "5000", {}, {}},
        {"-1", "5000", {}, {}},
    };
    for (const Case& c : cases) {
        const auto parcels = waybillParcels(
            courierRunDelivery({{"QBD32", c.boxes}, {"QBD34", c.freight}, {"QBD77", "261212-101010001"}}), {},
            settings(), QDate(2026, 12, 12));
        QStringList fares, labels;
        for (const auto& p : parcels) {
            // Position 5 of the record is the fare, position 22 the box label: "1" for a single
            // box, otherwise the total and the box's number, as in "3-2".
            fares << p.record.at(5);
            labels << p.record.at(22);
            // All boxes of a delivery share its key, so the key alone does not tell one parcel
            // from another.
            EXPECT_EQ(p.key, "261212-101010001");
        }
        EXPECT_EQ(fares, c.fares) << c.boxes << " boxes, " << c.freight;
        EXPECT_EQ(labels, c.labels) << c.boxes << " boxes, " << c.freight;
    }
}

// Record positions used here: 12 and 13 are the recipient's numbers, 16 the sender's name, 17 and
// 18 the sender's numbers, 19 the first part of the sender's address.
TEST(CourierRun, SenderAndRecipientNumbers) {
    const QDate today(2026, 12, 12);
    auto record = [&](const FieldRow& d, const SenderSource& s) {
        // Looks at the first box only. Every delivery passed in needs QBD32 of at least 1: without
        // a parcel, value(0) gives an empty record and at() would run past its end.
        return waybillParcels(d, s, settings(), today).value(0).record;
    };
    const FieldRow orderer = customer("홍길동", "061-777-8888", "010-3333-4444", "광주 북구", "1번지");

    // The orderer's own parcel: the shop sends even when a sender is typed.
    auto own = record(courierRunDelivery({{"QBD05", "1"}, {"QBD32", "1"}, {"QBD51", "남이"}, {"QBD52", "02-111-2222"}}),
                      {QString("         1"), orderer});
    EXPECT_EQ(own.at(16), "해솔담");
    EXPECT_EQ(own.at(17), "061-123-4567");
    EXPECT_EQ(own.at(18), "010-1234-5678");

    // The order is missing: the shop sends.
    auto lost = record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}}), {});
    EXPECT_EQ(lost.at(16), "해솔담");

    // A gift with only the sender's name typed: the orderer sends.
    auto half = record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}, {"QBD51", "남이"}}),
                       {QString("         1"), orderer});
    // The orderer's mobile goes to 17 and the telephone to 18, the other way round from the shop,
    // whose FromTele stands at 17 and FromMobile at 18.
    EXPECT_EQ(half.at(16), "홍길동");
    EXPECT_EQ(half.at(17), "010-3333-4444");
    EXPECT_EQ(half.at(18), "061-777-8888");

    // The sender's name typed and the telephone box left empty, as its mask
    // keeps it ("-", or with the area code it started with): no number typed,
    // so the orderer sends and no "-" goes out.
    for (const char* empty : {"-", " - ", "    -         ", "02  -", "01 -"}) {
        auto masked =
            record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}, {"QBD51", "남이"}, {"QBD52", empty}}),
                   {QString("         1"), orderer});
        EXPECT_EQ(QStringList({masked.at(16), masked.at(17), masked.at(18)}),
                  QStringList({"홍길동", "010-3333-4444", "061-777-8888"}))
            << empty;
        // Without the orderer's record the shop's numbers stay.
        auto noOrderer =
            record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}, {"QBD51", "남이"}, {"QBD52", empty}}),
                   {QString("         1"), std::nullopt});
        // The customer number is still given and differs from QBD05, so this remains a gift; only
        // the orderer's record is absent. The name is not compared.
        EXPECT_EQ(QStringList({noOrderer.at(17), noOrderer.at(18)}),
                  QStringList({"061-123-4567", "010-1234-5678"}));
    }
    // An orderer whose boxes were saved empty: the numbers go blank, never "-".
    auto dashes =
        record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}, {"QBD24", "-"}, {"QBD25", "010-1-2"}}),
               {QString("         1"), customer("갑", "-", "-", "", "")});
    // The recipient's mobile "010-1-2" has seven characters and stays in second place although the
    // first is blank: its length decides, not whether there is a telephone.
    EXPECT_EQ(QStringList({dashes.at(12), dashes.at(13), dashes.at(17), dashes.at(18)}),
              QStringList({"", "010-1-2", "", ""}));

    // A gift whose orderer record is gone, with a typed sender: the typed name
    // and number, the shop's address.
    auto typed =
        record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}, {"QBD51", "남이"}, {"QBD52", "02-111-2222"}}),
               {QString("         1"), std::nullopt});
    EXPECT_EQ(typed.at(16), "남이");
    EXPECT_EQ(typed.at(17), "02-111-2222");
    // The single typed number fills both positions.
    EXPECT_EQ(typed.at(18), "02-111-2222");
    EXPECT_EQ(typed.at(19), "전남 해남군 해남읍");

    // Both of the orderer's numbers short: both positions get the telephone
    // position's value.
    auto shortNumbers = record(courierRunDelivery({{"QBD05", "2"}, {"QBD32", "1"}}),
                               {QString("         1"), customer("갑", "123", "45", "", "")});
    // "45" is the mobile, which takes position 17 as for any orderer; the telephone "123" appears
    // in neither position.
    EXPECT_EQ(shortNumbers.at(17), "45");
    EXPECT_EQ(shortNumbers.at(18), "45");

    // Recipient: a mobile of more than ten characters goes first.
    struct Case {
        const char* phone;
        const char* mobile;
        // Expected at positions 12 and 13. Length is counted after the blanks are removed, and the
        // number goes out without them: "010 1111 2222" has eleven digits and goes first, while
        // the ten of "0101112222" do not.
        const char* first;
        const char* second;
    } cases[] = {
        {"061-555-1234", "010-1111-2222", "010-1111-2222", "061-555-1234"},
        {"061-555-1234", "010 1111 2222", "01011112222", "061-555-1234"}, // counted without blanks
        {"061-555-1234", "0101112222", "061-555-1234", "0101112222"},
        {"061-555-1234", "", "061-555-1234", ""},
        {"", "010-555-666", "010-555-666", ""},
        // Boxes stored as their masks, with nothing after the prefix.
        {"061-555-1234", "01 -", "061-555-1234", ""},
        {"02  -", "010-1111-2222", "010-1111-2222", ""},
    };
    for (const Case& c : cases) {
        // With an empty SenderSource the shop sends, which leaves the recipient's numbers as the
        // only thing that varies.
        auto r = record(courierRunDelivery({{"QBD32", "1"}, {"QBD24", c.phone}, {"QBD25", c.mobile}}), {});
        EXPECT_EQ(r.at(12), QString::fromUtf8(c.first)) << c.phone << " / " << c.mobile;
        EXPECT_EQ(r.at(13), QString::fromUtf8(c.second)) << c.phone << " / " << c.mobile;
    }
}

TEST(CourierRun, TestModeResultNumbersEveryParcelLineWithTheTime) {
    CourierRunClockReset reset;
    QTemporaryDir dir;
    // The stamp runs down to the millisecond with leading zeros: 09:08:07.006 gives 090807006. The
    // job's name adds "S.TXT" to it.
    const auto files = qb::courier::waybillRunFiles(
        dir.path(), formatRunStamp(QDateTime(QDate(2026, 12, 12), QTime(9, 8, 7, 6))));
    EXPECT_TRUE(files.job.endsWith("/20261212-090807006S.TXT"));

    WaybillJobFile job;
    // Two boxes of one delivery, then a key shorter than the 16 characters of the key column. The
    // records can stay empty because the result needs only the keys.
    job.parcels << qb::courier::WaybillParcel{"261212-101010001", {}}
                << qb::courier::WaybillParcel{"261212-101010001", {}}
                << qb::courier::WaybillParcel{"short", {}};
    ASSERT_TRUE(job.write(files.job));
    QDateTime t(QDate(2026, 12, 12), QTime(14, 5, 9, 120));
    // Every reading moves the time on by one millisecond before returning it, so the first line
    // gets 121 and not 120. The expected 121, 122, 123 also hold the writer to one reading per
    // parcel.
    qb::Clock::setSource([&t] { return t = t.addMSecs(1); });
    writeWaybillTestResult(files.job, files.result);
    EXPECT_EQ(fileBytes(files.result), QByteArray("\"261212-101010001 - 1405-09-121\"\r\n"
                                                  "\"261212-101010001 - 1405-09-122\"\r\n"
                                                  "\"short            - 1405-09-123\"\r\n"));
    // Read back, every line applies; the short key keeps its blanks.
    const auto back = WaybillResultFile::read(files.result);
    ASSERT_EQ(back.lines.size(), 3);
    // "short" comes back with eleven blanks, 16 characters in all; code that looks a delivery up
    // by this key has to allow for them.
    EXPECT_EQ(back.lines[2].key, "short           ");

    // A job with no parcels gives an empty result file (not a cancelled run).
    ASSERT_TRUE(WaybillJobFile{}.write(files.job));
    // The result file still holds the three lines from above, so finding it empty also shows that
    // old content is replaced and not added to.
    writeWaybillTestResult(files.job, files.result);
    EXPECT_TRUE(QFile::exists(files.result));
    EXPECT_TRUE(fileBytes(files.result).isEmpty());

    // A job that is not there is a file error.
    EXPECT_THROW(writeWaybillTestResult(dir.path() + "/none.TXT", files.result), std::exception);
}

// The mode is neither trimmed nor changed in case before it is compared, so " TEST" with a leading
// blank and an empty setting both count as not being test mode.
TEST(CourierRun, ModeTestIsExactlyUpperCase) {
    TarvoSettings s;
    s.Mode = "TEST";
    EXPECT_TRUE(s.testMode());
    for (const char* other : {"test", "Test", " TEST", "", "REAL"}) {
        s.Mode = other;
        EXPECT_FALSE(s.testMode()) << other;
    }
}
