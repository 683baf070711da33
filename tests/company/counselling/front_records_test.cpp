// The counselling log without its window: the save with its search key, the
// new-record proposal, the settings, the filters and their queries, the
// import row and the bulk delete.
#include "front_support.h"

#include "common/files.h"

#include "core/kit/xFileDialog.h"
#include "core/module/xModule.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

using namespace front_test;
using namespace qb::company;

namespace {

struct FrontRecords : FrontFixture {
    // The records the query lets through, by customer information.
    QStringList matching(const QString& query) {
        DataSet ds;
        open(ds);
        ds.setOrder(0);
        ds.setQuery(query);
        return columnOf(ds, "ZNFRONT04");
    }
    void setString(const char* key, const char* value) {
        qb::IniFile(xProgramLogFile("ZNSTRING.INI")).writeString(FrontSection, key, value);
    }
    void setFrontIni(const char* key, const char* value) {
        qb::IniFile(xProgramLogFile("ZNFRONT.INI")).writeString("ZNFRONT", key, value);
    }
};

TFormExcel2DBF::Cells frontRow(const QStringList& values) {
    TFormExcel2DBF::Cells cells;
    for (qsizetype i = 0; i < values.size(); ++i)
        cells[size_t(i)] = values[i];
    return cells;
}

// A sheet row in the export's column order: day, time, counsellor, customer
// number, customer, telephone, mobile, subject, notes 1-5, handling day and
// time, handler, state, content.
TFormExcel2DBF::Cells sheetRow(const QString& day, const QString& time, const QString& counsellor,
                               const QString& guestNo = {}, const QString& memo = {}) {
    return frontRow({day, time, counsellor, guestNo, "홍길동", "0315551234", "01055556666", "배송 문의", "메모1", "",
                     "", "", "", "2024-03-06", "\"09:10", "박처리", "완료", memo});
}

} // namespace

// The save writes every input, "good" and the search key of the stored
// (padded) fields without blanks and "-"; a blank mobile leaves the comma last.
TEST_F(FrontRecords, SaveWritesTheSearchKeyAndTheMarker) {
    add({{{"ZNFRONT04", "가나 상사"}, {"ZNFRONT06", "배송 문의"}, {"ZNFRONT05", "02-555-7890"},
          {"ZNFRONT03", "김갑을"}, {"memo", "첫줄\r\n둘째줄"}},
         {{"ZNFRONT04", "다라"}, {"ZNFRONT12", "010-1234-5678"}, {"ZNFRONT77", "완료"}}});
    EXPECT_EQ(stored("ZNFRONT65"), QStringList({"가나상사배송문의025557890,", "다라,01012345678"}));
    EXPECT_EQ(stored("ZNFRONT99"), QStringList({"good", "good"}));
    EXPECT_EQ(stored("ZNFRONT77"), QStringList({"", "완료"}));
    EXPECT_EQ(stored("ZNFRONT88"), QStringList({"첫줄\r\n둘째줄", ""}));

    DataSet ds;
    open(ds);
    ds.setOrder(0);
    ds.goTop();
    const FrontEntry e = ReadFrontEntry(ds);
    EXPECT_EQ(e.value("ZNFRONT04"), "가나 상사"); // trimmed
    EXPECT_EQ(e.value("ZNFRONT05"), "02-555-7890   "); // as stored
    EXPECT_FALSE(e.finished);
}

// The proposal of a new record: the clock, the last counsellor and the
// caller, whose telephone goes to the mobile only when it begins "01".
TEST_F(FrontRecords, NewRecordTakesTheCallersDetails) {
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 7, 59));
    struct Case {
        FrontCaller caller;
        const char* phone;
        const char* mobile;
    };
    const QList<Case> cases = {
        {{"         7", " 홍길동 ", "0105557777"}, "", "0105557777"},
        {{"         7", "홍길동", "0315557777"}, "0315557777", "01"},
        {{}, "", "01"}, // no caller (QBRun)
    };
    for (const Case& c : cases) {
        const FrontEntry e = NewFrontEntry(now, " 김갑을 ", c.caller);
        EXPECT_EQ(e.value("ZNFRONT01"), "2024.03.05");
        EXPECT_EQ(e.value("ZNFRONT02"), "09:07");
        EXPECT_EQ(e.value("ZNFRONT03"), "김갑을");
        EXPECT_EQ(e.value("ZNFRONT04"), xTrim(c.caller.Name));
        EXPECT_EQ(e.value("ZNFRONT10"), c.caller.GuestNo);
        EXPECT_EQ(e.value("ZNFRONT05"), c.phone) << qPrintable(c.caller.Phone);
        EXPECT_EQ(e.value("ZNFRONT12"), c.mobile) << qPrintable(c.caller.Phone);
        EXPECT_TRUE(e.value("ZNFRONT06").isEmpty());
        EXPECT_TRUE(e.value("ZNFRONT07").isEmpty());
        EXPECT_TRUE(e.memo.isEmpty());
        EXPECT_FALSE(e.finished);
    }
}

// The counsellor is proposed as stored (a Latin name keeps its case); the
// default "_" proposes none. The width is compared as a number.
TEST_F(FrontRecords, SettingsAreReadAsStored) {
    EXPECT_EQ(FrontLastCounsellor(), "");
    SaveFrontLastCounsellor("kim");
    EXPECT_EQ(FrontLastCounsellor(), "kim");
    setString("Name", "_");
    EXPECT_EQ(FrontLastCounsellor(), "");

    EXPECT_EQ(FrontReportForm(), "1");
    SaveFrontReportForm("2");
    EXPECT_EQ(FrontReportForm(), "2");

    EXPECT_EQ(FrontWidth(), 1022);
    const QList<std::pair<const char*, int>> widths = {
        {"999", 1022}, {"1100", 1100}, {" 1154 ", 1154}, {"1200", 1154}, {"", 1022}, {"넓게", 1022}};
    for (const auto& [text, width] : widths) {
        setFrontIni("WIDTH", text);
        EXPECT_EQ(FrontWidth(), width) << text;
    }
}

// The state filters and the word each leaves in FRONT77.
TEST_F(FrontRecords, StateFilters) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT77", "완료"}}, {{"ZNFRONT04", "나"}}, {{"ZNFRONT04", "다"}}});
    EXPECT_EQ(matching(FrontStateFilter(FrontState::All)), QStringList({"가", "나", "다"}));
    EXPECT_EQ(matching(FrontStateFilter(FrontState::Open)), QStringList({"나", "다"}));
    EXPECT_EQ(matching(FrontStateFilter(FrontState::Finished)), QStringList({"가"}));
    for (FrontState s : {FrontState::All, FrontState::Open, FrontState::Finished})
        EXPECT_EQ(FrontStateOfWord(FrontStateWord(s)), s);
    EXPECT_EQ(FrontStateWord(FrontState::Finished), "YES");
    EXPECT_EQ(FrontStateOfWord("SOMETHING"), FrontState::Open);
}

// The same-number queries: a blank customer number or a number shorter than
// seven characters is refused; a record with only a mobile finds the records
// with that number, not every record without a telephone.
TEST_F(FrontRecords, SameNumberQueries) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT10", "        12"}, {"ZNFRONT05", "02-555-7890"}},
         {{"ZNFRONT04", "나"}, {"ZNFRONT12", "010-555-7777"}},
         {{"ZNFRONT04", "다"}, {"ZNFRONT10", "        12"}, {"ZNFRONT05", "010-555-7777"}},
         {{"ZNFRONT04", "라"}, {"ZNFRONT12", "010-999-0000"}},
         {{"ZNFRONT04", "마"}, {"ZNFRONT10", "       123"}, {"ZNFRONT12", "010-555-7777"}}});

    EXPECT_TRUE(SameGuestQuery("          ").query.isEmpty());
    EXPECT_TRUE(SameGuestQuery("          ").refusal.startsWith("현재 위치의 고객번호가 공백이므로"));
    EXPECT_EQ(matching(SameGuestQuery("        12").query), QStringList({"가", "다"}));

    const FrontSameQuery shortNo = SamePhoneQuery("02-55", "");
    EXPECT_TRUE(shortNo.query.isEmpty());
    EXPECT_TRUE(shortNo.refusal.startsWith("현재 위치의 전화번호가 비정상적이므로"));
    EXPECT_EQ(matching(SamePhoneQuery("", "010-555-7777").query), QStringList({"나", "다", "마"}));
    EXPECT_EQ(matching(SamePhoneQuery("010-555-7777", "010-999-0000").query), QStringList({"나", "다", "마"}));
    EXPECT_EQ(matching(SamePhoneQuery("02-555-7890", "01").query), QStringList({"가"}));
    // A typed double quote cannot break the query.
    EXPECT_TRUE(matching(SamePhoneQuery("02\"555\"7890", "").query).isEmpty());
}

// The quick search's queries: the key without blanks and "-", the day, the
// counsellor and the content; inside the list's condition when there is one.
TEST_F(FrontRecords, QuickSearchQueries) {
    add({{{"ZNFRONT04", "가"}, {"ZNFRONT05", "02-555-7890"}, {"ZNFRONT03", "김갑을"}},
         {{"ZNFRONT04", "나"}, {"ZNFRONT05", "02 5551 234"}, {"ZNFRONT77", "완료"}, {"memo", "배송 지연 문의"}},
         {{"ZNFRONT04", "다"}, {"ZNFRONT12", "010-3333-1111"}, {"ZNFRONT01", "2024.03.05"}}});
    EXPECT_EQ(matching(FrontSeekQuery(1, "02 555", {})), QStringList({"가", "나"}));
    EXPECT_EQ(matching(FrontSeekQuery(1, "02-555", FrontStateFilter(FrontState::Open))), QStringList({"가"}));
    EXPECT_EQ(matching(FrontSeekQuery(2, " 2024.03 ", {})), QStringList({"다"}));
    EXPECT_EQ(matching(FrontSeekQuery(3, "김 갑", {})), QStringList({"가"}));
    EXPECT_EQ(matching(FrontSeekQuery(4, "지연", {})), QStringList({"나"}));
    EXPECT_TRUE(FrontSeekQuery(1, "   ", {}).isEmpty());
}

// Import rows: the cells as a save stores them (line breaks of the content
// as CR LF, numbers right-aligned, the search key and marker of a save), a
// customer number past its field refused rather than cut into another's.
TEST_F(FrontRecords, ImportRows) {
    using qb::excel::RowOutcome;
    DataSet ds;
    open(ds);
    ds.setOrderTag("ZNFRONT01");
    qb::excel::ImportRun run("skip", path("DVERR.TXT"));
    const auto put = [&](const TFormExcel2DBF::Cells& cells) {
        return run.row(run.rows() + 2, [&] { return ImportFrontRow(run, ds, cells); });
    };
    EXPECT_EQ(put(frontRow({" ", "", "김"})), RowOutcome::Blank);
    EXPECT_EQ(put(sheetRow("2024-03-05", "\"10:20:00", "김갑을", "77", "하나\n둘")), RowOutcome::Added);
    EXPECT_EQ(put(sheetRow("2024-03-05", "10:21", "김갑을", "12345678901", "하나")), RowOutcome::Refused);
    EXPECT_EQ(put(sheetRow("2024-02-30", "10:21", "김갑을", "1", "하나")), RowOutcome::Refused);
    EXPECT_EQ(put(sheetRow("2024-03-05", "10:21", "김갑을", "1234567890", "하나\r\n둘\n셋")), RowOutcome::Added);
    EXPECT_EQ(stored("ZNFRONT01"), QStringList({"2024.03.05", "2024.03.05"}));
    EXPECT_EQ(stored("ZNFRONT02"), QStringList({"10:20", "10:21"}));
    EXPECT_EQ(stored("ZNFRONT10"), QStringList({"        77", "1234567890"}));
    EXPECT_EQ(stored("ZNFRONT88"), QStringList({"하나\r\n둘", "하나\r\n둘\n셋"}));
    const QString phone = xTrimRight(xPhoneFormat("0315551234"));
    EXPECT_EQ(stored("ZNFRONT05"), QStringList({phone, phone}));
    EXPECT_EQ(stored("ZNFRONT07"), QStringList({"2024.03.06", "2024.03.06"}));
    EXPECT_EQ(stored("ZNFRONT08"), QStringList({"09:10", "09:10"}));
    EXPECT_EQ(stored("ZNFRONT77"), QStringList({"완료", "완료"}));
    EXPECT_EQ(stored("ZNFRONT99"), QStringList({"good", "good"}));
    EXPECT_EQ(stored("ZNFRONT65").first(), "홍길동배송문의0315551234,01055556666");

    // Under "over" a time longer than its field is refused, never cut into
    // the key of the 10:21 session; a time of day with its seconds (a
    // spreadsheet's time cell) is that minute's.
    qb::excel::ImportRun over("over", path("DVERR.TXT"));
    const auto again = [&](const TFormExcel2DBF::Cells& cells) {
        return over.row(over.rows() + 2, [&] { return ImportFrontRow(over, ds, cells); });
    };
    EXPECT_EQ(again(sheetRow("2024-03-05", "10:215", "김갑을", "1", "긴 시간")), RowOutcome::Refused);
    // So is a counsellor longer than the field, whose first ten bytes would
    // name the 10:20 session of 김갑을.
    EXPECT_EQ(again(sheetRow("2024-03-05", "10:20", "김갑을     고객지원팀", "1", "긴 이름")), RowOutcome::Refused);
    EXPECT_EQ(again(sheetRow("2024-03-05", "10:21:00", "김갑을", "1234567890", "시각")), RowOutcome::Updated);
    EXPECT_EQ(stored("ZNFRONT02"), QStringList({"10:20", "10:21"}));
    EXPECT_EQ(stored("ZNFRONT88"), QStringList({"하나\r\n둘", "시각"}));
    EXPECT_EQ(over.cutRows(), 0);
    EXPECT_TRUE(over.closingText().contains("상담시간 \"10:215\" : 5바이트까지입니다"))
        << qPrintable(over.closingText());
    EXPECT_TRUE(over.closingText().contains("상 담 자 \"김갑을     고객지원팀\" : 10바이트까지입니다"))
        << qPrintable(over.closingText());
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): a counsellor joined of constants
// is worked out, one joining a cell refuses its row, named in the log, and no
// "0" is stored; a 1588 number kept as a number is stored as typed.
TEST_F(FrontRecords, ASheetSavedAgainWithoutItsFormulasValues) {
    DataSet ds;
    OpenZNFRONT(data(), ds, true, false);
    ds.setOrderTag("ZNFRONT01");
    qb::kit::FileDialogScript files; // the window's own file dialog, cancelled
    TFormExcel2DBF w;
    w.Table = &ds;
    w.LogFile = path("DVERR.TXT");
    w.OnImportRow = [&](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        return ImportFrontRow(run, ds, cells);
    };
    w.show();
    ASSERT_TRUE(w.LoadFile(QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_front.xls")));
    w.StoreRows("skip");
    EXPECT_EQ(stored("ZNFRONT03"), QStringList({"점심"}));
    EXPECT_EQ(stored("ZNFRONT05"), QStringList({"1588-1234"}));
    const QString log = qb::cp949::decode(fileBytes(path("DVERR.TXT")));
    EXPECT_TRUE(log.contains("[오류] 3행 상 담 자 \"\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 "
                             "값이 저장되어 있지 않습니다)"))
        << qPrintable(log);
}

// Bulk delete: one day with the end left blank, a range whose start lies
// between two stored days, and a range holding nothing.
TEST_F(FrontRecords, BulkDeleteOfDays) {
    QList<FrontValues> records;
    for (const char* day : {"2024.02.28", "2024.03.01", "2024.03.01", "2024.03.04", "2024.03.06", "2024.03.08"})
        records.append({{"ZNFRONT01", day}, {"ZNFRONT04", day}});
    add(records);
    DataSet ds;
    open(ds);
    ds.setOrderTag("ZNFRONT03");
    EXPECT_EQ(DeleteFrontDays(ds, "2024.03.01", "    .  .  "), 2);
    EXPECT_EQ(ds.tagName(ds.order()), "ZNFRONT03"); // the order comes back
    EXPECT_EQ(stored("ZNFRONT01"), QStringList({"2024.02.28", "2024.03.04", "2024.03.06", "2024.03.08"}));
    EXPECT_EQ(DeleteFrontDays(ds, "2024.03.02", "2024.03.06"), 2);
    EXPECT_EQ(stored("ZNFRONT01"), QStringList({"2024.02.28", "2024.03.08"}));
    EXPECT_EQ(DeleteFrontDays(ds, "2024.03.02", "2024.03.07"), 0);
    EXPECT_EQ(stored("ZNFRONT01"), QStringList({"2024.02.28", "2024.03.08"}));
    EXPECT_TRUE(FrontDayBlank("    .  .  "));
    EXPECT_FALSE(FrontDayBlank("2024.03.01"));
}

// Memo lines are cut to 67 bytes without splitting a character; a trailing
// line break adds no line.
TEST_F(FrontRecords, MemoLinesCountBytes) {
    const QString korean = QString(40, QChar(u'가')); // 80 bytes
    const QStringList lines = FrontMemoLines(QString(70, 'x') + "\r\n" + " " + korean + "\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(67, 'x'));
    EXPECT_EQ(qb::cp949::byteLength(lines[1]), 67); // a blank and 33 syllables
    EXPECT_EQ(FrontMemoLines("a\nb\rc").size(), 3);
}
