// The customer import from Excel sheets of both layouts, and the customer
// card and list prints through their shipped templates.
#include "../guest_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrintForm.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/kit/xEdit.h"
#include "core/address/xModuleAddress.h"
#include "orders/customers/TFormQBPrtRSet.h"
#include "orders/customers/TQBMimport.h"
#include "platform/xls/xlswriter.h"
#include "orders/customers/TQBPrt01.h"
#include "orders/customers/TQBPrtR0.h"
#include "orders/customers/uLibQBPrt.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString kFull = QStringLiteral(QB_FIXTURES_DIR "/xls/guests_full.xls");
const QString kShort = QStringLiteral(QB_FIXTURES_DIR "/xls/guests_short.xls");

struct ImportFixture : GuestFixture {
    qb::kit::FileDialogScript files;
    QString log = path("DVERR.TXT");

    // Imports `sheet` in `format` under `choice` ("skip", "over", "init").
    void import(const QString& sheet, const QString& format, const QString& choice) {
        DataSet qbm;
        OpenQBM(data(), qbm, true, false);
        files.answer(sheet);
        whenModal([choice](QWidget* m) {
            auto* x = qobject_cast<TFormExcel2DBF*>(m);
            const auto close = qScopeGuard([m] {
                if (m->isVisible()) static_cast<QDialog*>(m)->reject();
            });
            ASSERT_NE(x, nullptr);
            for (int i = 0; i < 200 && !x->ButtonSave->isEnabled(); ++i)
                QTest::qWait(10);
            if (x->ButtonSave->isEnabled()) x->StoreRows(choice);
        });
        TQBMimport imp(qbm, format);
        imp.LogFile = log;
        imp.Run(nullptr);
    }
    QStringList guests() {
        return rows(OpenQBM, {"QBM01", "QBM02", "QBM03", "QBM04", "QBM05", "QBM06", "QBM21", "QBM22", "QBM23",
                              "QBM24", "QBM25", "QBM26", "QBM41", "QBM42", "ZNM18", "ZNM80", "ZNM39", "ZNM49",
                              "ZNM55"});
    }
    QString logText() { return qb::cp949::decode(fileBytes(log)); }
};

QString registerIoNo(int n) {
    return xPadLeft(QString::number(n), 10);
}

} // namespace

TEST(GuestImport, FullLayoutSkipsOrOverwritesTheCustomersItHolds) {
    struct Case {
        const char* choice;
        const char* second; // customer 2 afterwards
        int logged;         // rows listed in DVERR.TXT
    } cases[] = {
        {"skip", "         2|2020.01.01|옛이름||||||||||||||||", 1},
        {"over",
         "         2|2024.01.02|이여름|일반|2024.06.01||612-020|부산 해운대구 우동|1-1|051 -777-8888|010-5555-6666||"
         "      7000|     1||Y|0|0|0517778888,01055556666,",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ImportFixture f;
        f.addGuest(registerIoNo(2), {{"QBM02", "2020.01.01"}, {"QBM03", "옛이름"}});
        f.import(kFull, "1", c.choice);
        const QStringList g = f.guests();
        ASSERT_EQ(g.size(), 3) << g.join('\n').toStdString();
        EXPECT_EQ(g[0], c.second);
        // Dates typed as text and as a date cell, digits-only telephones and
        // the search key of the telephones.
        EXPECT_EQ(g[1], "        11|2025.03.05|김새봄|VIP|2026.11.30|         2|135-080|서울 강남구 역삼동|100번지|"
                        "02  -1234-5678|010-3333-4444||   1234500|    12|spring@example.com|N|2|1|"
                        "0212345678,01033334444,");
        // Blank dates as the card's date box stores them; a blank postcode,
        // telephone and sales figures empty, as a new card leaves them.
        EXPECT_EQ(g[2], "        13|    .  .|박가을||    .  .|||제주 제주시 "
                        "연동|||010-9999-0000|||||N|2|1|,01099990000,");
        const QString log = f.logText();
        EXPECT_EQ(log.count("[중복]"), c.logged) << log.toStdString();
        if (c.logged) {
            EXPECT_TRUE(log.contains("[중복]")) << log.toStdString();
            EXPECT_TRUE(log.contains("행 2 이여름 - 이미 있는 자료입니다\r\n")) << log.toStdString();
        }
        EXPECT_TRUE(f.messages.texts().join('\n').contains("처리되었습니다")) << f.messages.texts().join('\n').toStdString();
    }
}

// A number longer than the field would be cut to its first ten characters and
// could name another customer: the row is refused and listed, whatever the choice.
TEST(GuestImport, ANumberLongerThanTenCharactersIsRefusedAndListed) {
    for (const char* choice : {"skip", "over"}) {
        SCOPED_TRACE(choice);
        ImportFixture f;
        f.addGuest("1234567890", {{"QBM03", "원래손님"}});
        f.import(QStringLiteral(QB_FIXTURES_DIR "/xls/guests_long_number.xls"), "1", choice);
        EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03"}), QStringList({"1234567890|원래손님", registerIoNo(20) + "|새손님"}));
        const QStringList log = f.logText().split("\r\n\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(log.size(), 2) << f.logText().toStdString();
        EXPECT_TRUE(log[0].startsWith("   1  [오류] ")) << log[0].toStdString();
        EXPECT_TRUE(log[0].endsWith("12345678901 긴번호 - 고객번호 \"12345678901\" : 10바이트까지입니다 (한글은 2바이트)")) << log[0].toStdString();
        EXPECT_TRUE(log[1].endsWith("가나다라마바 한글번호 - 고객번호 \"가나다라마바\" : 10바이트까지입니다 (한글은 2바이트)")) << log[1].toStdString();
        EXPECT_TRUE(f.messages.texts().join('\n').startsWith(
            "전체 자료갯수 3중에 \r자료가 공백이라서 제외된 자료가 0개 이고\r자료가 맞지 않아 제외된 자료가 2개 "
            "이고\r기존에 존재하는 자료라서 제외된 자료가 0개 입니다.\r\r새로 추가된 자료가 1개, 덮어쓴 자료가 0개로\r"
            "정상적으로 1개의 자료가 처리되었습니다."))
            << f.messages.texts().join('\n').toStdString();
    }
}

// A number names one customer: a second row of it in the same sheet is
// refused, not written over the first; so is a row with an impossible date
// or a sales figure that is no number, and the import goes on.
TEST(GuestImport, RowsACustomerCannotTakeAreRefused) {
    ImportFixture f;
    const QString sheet = f.path("guests.xls");
    qb::xls::Sheet s;
    s.rows = {{"번호", "등록일", "이름"},
              {"30", "2024.01.02", "첫째"},
              {"30", "2024.01.03", "둘째"},
              {"31", "2024.02.30", "날짜틀림"},
              {"32", "2024.01.02", "매출틀림", "", "", "", "", "", "", "", "", "", "약 3만원"},
              {"33", "2024.01.02", "넷째"}};
    ASSERT_TRUE(qb::xls::writeXls(sheet, s).ok());
    f.import(sheet, "1", "over");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03"}), QStringList({registerIoNo(30) + "|첫째", registerIoNo(33) + "|넷째"}));
    EXPECT_TRUE(f.messages.texts().join('\n').contains("자료가 맞지 않아 제외된 자료가 3개")) << f.messages.texts().join('\n').toStdString();
    EXPECT_TRUE(f.logText().contains("3행 30 둘째 - 2행과 같은 번호입니다")) << f.logText().toStdString();
}

// A sheet LibreOffice saved: sales summed by a formula are stored as their
// result, one whose result has a fraction is refused; telephones typed
// without dashes (numbers to the spreadsheet) get their leading 0 back; a
// name longer than its field is stored cut and listed with its whole text.
TEST(GuestImport, ASheetFromLibreOffice) {
    ImportFixture f;
    f.import(QStringLiteral(QB_FIXTURES_DIR "/xls/lo_guests.xls"), "1", "skip");
    const QStringList g = f.rows(OpenQBM, {"QBM01", "QBM03", "QBM24", "QBM25", "QBM41", "ZNM55"});
    ASSERT_EQ(g.size(), 2) << g.join('\n').toStdString();
    EXPECT_EQ(g[0], registerIoNo(1) + "|김해솔|02  -1234-5678|010-1234-5678|      5500|0212345678,01012345678,");
    EXPECT_EQ(g[1].section('|', 0, 1), registerIoNo(3) + "|가나다라마바사아자차");
    const QString log = f.logText();
    EXPECT_TRUE(log.contains("[오류] 3행 2 박다온 - 판매금액 \"1101.1\" : 숫자가 아닙니다")) << log.toStdString();
    EXPECT_TRUE(log.contains("[잘림] 4행 3 가나다라마바사아자차카타파하 - 고객명 \"가나다라마바사아자차카타파하\" : "
                             "20바이트까지만 저장되었습니다 (한글은 2바이트)"))
        << log.toStdString();
    EXPECT_TRUE(f.messages.texts().join('\n').contains("그 중 1개는 글자가 칸보다 길어서 잘린 채 저장되었습니다 (잘림)."))
        << f.messages.texts().join('\n').toStdString();
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): texts joined of constants are
// worked out, a formula that joins a cell or calls CONCATENATE refuses its
// row, named in the log, and nothing is stored as 0; postcodes and a 1588
// number the sheet kept as numbers come back as they are typed.
TEST(GuestImport, ASheetSavedAgainWithoutItsFormulasValues) {
    const QString noValue = " : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 않습니다)";
    {
        ImportFixture f;
        f.import(QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_guests.xls"), "1", "skip");
        EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03", "QBM21", "QBM24", "QBM41"}),
                  QStringList({registerIoNo(1) + "|점심|01234|1588-1234|     10000", registerIoNo(4) + "|이여름|06237||         0"}));
        const QString log = f.logText();
        EXPECT_TRUE(log.contains("[오류] 3행 고객명 \"\"" + noValue)) << qPrintable(log);
        EXPECT_TRUE(log.contains("[오류] 4행 3 박다온 - 판매금액 \"\"" + noValue)) << qPrintable(log);
    }
    {
        ImportFixture f;
        f.import(QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_guests_short.xls"), "2", "skip");
        EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03", "QBM24"}), QStringList({registerIoNo(1) + "|점심|02  -111-2222"}));
        EXPECT_TRUE(f.logText().contains("[오류] 3행 거래처명 \"\"" + noValue)) << qPrintable(f.logText());
    }
}

// Postcodes and telephones the spreadsheet kept as numbers are stored as the
// same digits typed as text: a postcode gets its 0 back, a local or 1588
// number its dash.
TEST(GuestImport, NumberCellsReadAsTheyAreTyped) {
    ImportFixture f;
    const QString sheet = f.path("numbers.xls");
    qb::xls::Sheet s;
    s.rows = {{"번호", "등록일", "이름", "", "", "", "우편번호", "주소", "상세", "전화", "휴대폰1"},
              {"1", "2024.01.02", "숫자", "", "", "", "1234", "", "", "15881234", "3212345"},
              {"2", "2024.01.02", "글자", "", "", "", "01234", "", "", "1588-1234", "321-2345"},
              {"3", "2024.01.02", "숫자", "", "", "", "6237", "", "", "", ""},
              {"4", "2024.01.02", "글자", "", "", "", "06237", "", "", "", ""}};
    ASSERT_TRUE(qb::xls::writeXls(sheet, s).ok());
    f.import(sheet, "1", "skip");
    const QStringList g = f.rows(OpenQBM, {"QBM21", "QBM24", "QBM25"});
    EXPECT_EQ(g, QStringList({"01234|1588-1234|321-2345", "01234|1588-1234|321-2345", "06237||", "06237||"}));
}

// Texts longer than their fields: a whole address in the first address cell
// is split into the two lines as the card splits it; a telephone with more
// digits than its box and a detail line past its field are stored cut and
// listed; no row is refused for it.
TEST(GuestImport, LongTextsAreSplitOrCutAndListed) {
    ImportFixture f;
    const QString sheet = f.path("long.xls");
    const QString address = "경기도 성남시 분당구 정자동 178-1 정자아이파크 101동 1502호"; // past 40 bytes
    const QString detail = QString(26, QChar(u'상'));                                    // 52 bytes of 50
    qb::xls::Sheet s;
    s.rows = {{"번호", "등록일", "이름", "", "", "", "", "주소", "상세", "전화"},
              {"40", "2024.01.02", "분당손님", "", "", "", "", address},
              {"41", "2024.01.02", "긴손님", "", "", "", "", "서울 중구", detail, "02-1234-5678-9012"}};
    ASSERT_TRUE(qb::xls::writeXls(sheet, s).ok());
    f.import(sheet, "1", "over");
    const QStringList g = f.rows(OpenQBM, {"QBM01", "QBM22", "QBM23", "QBM24"});
    ASSERT_EQ(g.size(), 2) << g.join('\n').toStdString();
    EXPECT_EQ(g[0], registerIoNo(40) + "|" + xSplitAddress(address, 1) + "|" + xSplitAddress(address, 2) + "|");
    EXPECT_FALSE(xSplitAddress(address, 2).isEmpty());
    EXPECT_EQ(g[1].section('|', 2, 2), QString(25, QChar(u'상')));
    const QString log = f.logText();
    EXPECT_EQ(log.count("[잘림] 3행 41 긴손님"), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("주소(상세주소) \"" + detail + "\" : 50바이트까지만")) << log.toStdString();
    EXPECT_TRUE(log.contains("전화번호 \"02-1234-5678-9012\" : 14바이트까지만")) << log.toStdString();
    EXPECT_FALSE(log.contains("[오류]")) << log.toStdString();
}

// "init" empties the customers first: the sheet's rows are all there is.
TEST(GuestImport, InitReplacesEveryCustomerWithTheSheet) {
    ImportFixture f;
    f.addGuest(registerIoNo(2), {{"QBM03", "옛이름"}});
    f.addGuest(registerIoNo(7), {{"QBM03", "지워질손님"}});
    f.messages.answer(true); // "기존 자료를 모두 삭제하고 초기화합니다..."
    f.import(kFull, "1", "init");
    EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03"}),
              QStringList({"        11|김새봄", "         2|이여름", "        13|박가을"}))
        << f.messages.texts().join('\n').toStdString();
    EXPECT_EQ(f.logText(), "");
}

// Layout "2" reads name, address, telephone, mobile. A row is the customer
// of its name and telephone, else of its name and mobile, else of its name
// and address; the numbers of the customers it adds go on past numbers in use.
TEST(GuestImport, ShortLayoutReadsItsColumnsAndMatchesByNameAndNumber) {
    ImportFixture f;
    // Two customers, one of them numbered 3: the record count gives 3, in use.
    f.addGuest(registerIoNo(1), {{"QBM03", "가"}, {"QBM24", "051 -777-8888"}});
    f.addGuest(registerIoNo(3), {{"QBM03", "나"}, {"QBM25", "010-5555-6666"}});
    f.import(kShort, "2", "skip");
    const QStringList g = f.rows(OpenQBM, {"QBM01", "QBM02", "QBM03", "QBM22", "QBM23", "QBM24", "QBM25", "ZNM39",
                                           "ZNM49", "ZNM55"});
    ASSERT_EQ(g.size(), 5) << g.join('\n').toStdString();
    EXPECT_EQ(g[2].section('|', 0, 2), "         4|2026.12.12|홍길동");
    EXPECT_EQ(g[2].section('|', 3), "서울시 강남구 역삼동|123-4 현대빌딩|02  -123-4567|010-1111-2222|2|1|021234567,01011112222");
    // A mobile in the telephone column, typed without dashes, goes to the mobile.
    EXPECT_EQ(g[3].section('|', 0, 2), "         5|2026.12.12|최겨울");
    EXPECT_EQ(g[3].section('|', 3), "경기 수원시 팔달구 인계동|5||010-7777-8888|2|1|,01077778888");
    EXPECT_EQ(g[4].section('|', 0, 2), "         6|2026.12.12|주소만");
    EXPECT_EQ(g[4].section('|', 3), "제주 제주시 연동|7|||2|1|,");
    // The customers of the same name and telephone or mobile are left alone and listed.
    const QString log = f.logText();
    EXPECT_EQ(log.count("[중복]"), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("5행 가 051 -777-8888 - 이미 있는 자료입니다")) << log.toStdString();
    EXPECT_TRUE(log.contains("6행 나 010-5555-6666 - 이미 있는 자료입니다")) << log.toStdString();
}

// Layout "2" read back: the customers it added are found by their names and
// numbers or address, so a second read adds nothing, and "over" writes the
// same values back.
TEST(GuestImport, ShortLayoutReadTwiceAddsNothing) {
    for (const char* choice : {"skip", "over"}) {
        SCOPED_TRACE(choice);
        ImportFixture f;
        f.import(kShort, "2", choice);
        const QStringList guests = f.guests();
        ASSERT_EQ(guests.size(), 5) << guests.join('\n').toStdString();
        f.messages.clear();
        f.import(kShort, "2", choice);
        EXPECT_EQ(f.guests(), guests);
        EXPECT_TRUE(f.messages.texts().join('\n').contains(
            choice == std::string("skip") ? "기존에 존재하는 자료라서 제외된 자료가 5개"
                                          : "새로 추가된 자료가 0개, 덮어쓴 자료가 5개로"))
            << f.messages.texts().join('\n').toStdString();
    }
}

// The same name with another telephone, or another name with the same
// telephone, is another customer; "over" rewrites the matched customer's
// address and mobile and keeps what the sheet does not hold.
TEST(GuestImport, ShortLayoutOverRewritesOnlyTheCustomerOfTheSameNameAndNumber) {
    ImportFixture f;
    f.addGuest(registerIoNo(1),
               {{"QBM02", "2020.01.01"}, {"QBM03", "가"}, {"QBM04", "VIP"}, {"QBM24", "051 -777-8888"}});
    const QString sheet = f.path("short.xls");
    qb::xls::Sheet s;
    s.rows = {{"거래처명", "거래처주소", "전화번호", "휴대폰"},
              {"가", "부산 해운대구 우동 1", "051-777-8888", "010-2222-3333"},
              {"가", "", "051-777-9999"},
              {"다", "", "051-777-8888"}};
    ASSERT_TRUE(qb::xls::writeXls(sheet, s).ok());
    f.import(sheet, "2", "over");
    EXPECT_EQ(
        f.rows(OpenQBM, {"QBM01", "QBM02", "QBM03", "QBM04", "QBM22", "QBM24", "QBM25"}),
        QStringList({registerIoNo(1) + "|2020.01.01|가|VIP|부산 해운대구 우동|051 -777-8888|010-2222-3333",
                     registerIoNo(2) + "|2026.12.12|가|||051 -777-9999|",
                     registerIoNo(3) + "|2026.12.12|다|||051 -777-8888|"}));
    EXPECT_TRUE(f.messages.texts().join('\n').contains("새로 추가된 자료가 2개, 덮어쓴 자료가 1개로"))
        << f.messages.texts().join('\n').toStdString();
}

// Layout "2" adds a customer whose telephone or mobile another customer
// has, whatever the choice, and lists it as a possible duplicate with the
// other customer's number: one stored before, or one this sheet added.
TEST(GuestImport, ShortLayoutListsACustomerAddedWithAnotherCustomersTelephone) {
    for (const char* choice : {"skip", "over"}) {
        SCOPED_TRACE(choice);
        ImportFixture f;
        f.addGuest(registerIoNo(1), {{"QBM03", "가"}, {"QBM24", "051 -777-8888"}});
        f.addGuest(registerIoNo(3), {{"QBM03", "나"}, {"QBM25", "010-5555-6666"}, {"QBM26", "010-1212-3434"}});
        const QString sheet = f.path("short.xls");
        qb::xls::Sheet s;
        s.rows = {{"거래처명", "거래처주소", "전화번호", "휴대폰"},
                  {"가", "", "051-777-8888"},
                  {"다", "", "051-777-8888"},
                  {"라", "", "", "01055556666"},
                  {"마", "", "02-333-4444", "010-1212-3434"},
                  {"바", "", "02-333-4444"},
                  {"사", "", "02-999-0000"}};
        ASSERT_TRUE(qb::xls::writeXls(sheet, s).ok());
        f.import(sheet, "2", choice);
        EXPECT_EQ(f.rows(OpenQBM, {"QBM01", "QBM03"}),
                  QStringList({registerIoNo(1) + "|가", registerIoNo(3) + "|나", registerIoNo(4) + "|다",
                               registerIoNo(5) + "|라", registerIoNo(6) + "|마", registerIoNo(7) + "|바",
                               registerIoNo(8) + "|사"}));
        QStringList doubts;
        for (const QString& line : f.logText().split("\r\n\r\n").filter("[중복의심]"))
            doubts << line.mid(line.indexOf('['));
        EXPECT_EQ(doubts,
                  QStringList({"[중복의심] 3행 다 051 -777-8888 - 전화번호 \"051 -777-8888\" : 고객번호 1 (가)에게도 "
                               "있는 번호입니다",
                               "[중복의심] 4행 라 010-5555-6666 - 휴대폰 \"010-5555-6666\" : 고객번호 3 (나)에게도 "
                               "있는 번호입니다",
                               "[중복의심] 5행 마 02  -333-4444 - 휴대폰 \"010-1212-3434\" : 고객번호 3 (나)에게도 "
                               "있는 번호입니다",
                               "[중복의심] 6행 바 02  -333-4444 - 전화번호 \"02  -333-4444\" : 고객번호 6 (마)에게도 "
                               "있는 번호입니다"}))
            << qPrintable(f.logText());
        EXPECT_TRUE(f.messages.texts().join('\n').contains(
            "그 중 4개는 이미 있는 자료와 같을 수 있으니 확인하십시오 (중복의심)."))
            << qPrintable(f.messages.texts().join('\n'));
    }
}

TEST(GuestImport, ANonExcelFileChangesNothing) {
    ImportFixture f;
    f.addGuest(registerIoNo(1), {{"QBM03", "가"}});
    const QStringList before = f.guests();
    const QString junk = f.path("junk.xls");
    writeFile(junk, QByteArray("this is not a workbook\r\n"));
    f.import(junk, "1", "init");
    EXPECT_EQ(f.guests(), before);
}

// ---------------------------------------------------------------- prints

namespace {

struct PrintFixture : GuestFixture {
    ReportScript script;
    QString chosenFile;

    PrintFixture() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosenFile; });
        for (int n = 1; n <= 3; ++n)
            addGuest(registerIoNo(n), {{"QBM02", QString("2026.0%1.01").arg(n)},
                             {"QBM03", QString("고객%1").arg(n)},
                             {"QBM04", n == 1 ? "VIP" : "일반"},
                             {"QBM21", "135-080"},
                             {"QBM22", "서울 강남구 역삼동"},
                             {"QBM23", QString("%1번지").arg(n)},
                             {"QBM24", QString("02-1234-000%1").arg(n)},
                             {"QBM25", QString("010-1234-000%1").arg(n)},
                             {"QBM41", QString::number(125000 * n)},
                             {"QBM42", QString::number(n)},
                             {"ZNM18", QString("g%1@example.com").arg(n)}});
    }
    ~PrintFixture() {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void addOrders(const QString& guest, int count) {
        for (int i = 1; i <= count; ++i)
            add(OpenQBH, {{"QBH01", QString("2026%1-0001").arg(i, 4, 10, QLatin1Char('0'))},
                          {"QBH02", "접수"},
                          {"QBH03", QString("2026.%1.01").arg((i - 1) % 12 + 1, 2, 10, QLatin1Char('0'))},
                          {"QBH04", "10:00"},
                          {"QBH05", guest},
                          {"QBH31", QString("사과 %1상자").arg(i)},
                          {"QBH32", "1"},
                          {"QBH33", QString::number(30000 * i)},
                          {"QBH34", "4000"}});
    }
    // Runs `print` answering its dialog with `step`; the text file's text.
    QString run(const std::function<void()>& print, ReportScript::Step step) {
        chosenFile = path("print.txt");
        QFile::remove(chosenFile);
        script.steps = {std::move(step)};
        print();
        if (!QFileInfo::exists(chosenFile)) return QString();
        return qb::cp949::decode(fileBytes(chosenFile)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
};

// Compares with fixtures/orders/<name> (UTF-8); QB_UPDATE_GOLDEN=1 writes it.
void expectGolden(const QString& name, const QString& actual) {
    const QString file = QStringLiteral(QB_FIXTURES_DIR "/orders/") + name;
    if (qEnvironmentVariableIsSet("QB_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(QB_FIXTURES_DIR "/orders"));
        writeFile(file, actual.toUtf8());
    }
    const QString golden = QString::fromUtf8(fileBytes(file));
    ASSERT_FALSE(golden.isEmpty()) << qPrintable(file);
    if (actual != golden) {
        const QString mine = QDir::temp().filePath(name + QStringLiteral(".actual"));
        writeFile(mine, actual.toUtf8());
        ADD_FAILURE() << qPrintable(name) << " differs; written to " << qPrintable(mine);
    }
}

} // namespace

TEST(GuestPrints, TheCardInstallsItsTemplateAndListsTheOrdersNewestFirstWhileThePageHasRoom) {
    PrintFixture f;
    ASSERT_FALSE(QFileInfo::exists(f.data() + "/sys/QBPRT#01.TXT"));
    f.addOrders(registerIoNo(2), 80);
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    ASSERT_TRUE(qbm.seek(registerIoNo(2)));
    const QString text = f.run([&] { TQBPrt01(qbm).Run("거래처카드 인쇄"); },
                               ReportScript::answer(Qt::Key_F7));
    EXPECT_TRUE(QFileInfo::exists(f.data() + "/sys/QBPRT#01.TXT"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("고객2")) << text.toStdString();
    // Newest first: order 80 comes before order 79.
    EXPECT_LT(text.indexOf("사과 80상자"), text.indexOf("사과 79상자"));
    EXPECT_FALSE(text.contains("사과 1상자"));
    expectGolden("guest_card.txt", text);
}

TEST(GuestPrints, TheListPrintsItsPagesWithOrWithoutLinesAndCancelPrintsNothing) {
    PrintFixture f;
    for (int n = 4; n <= 40; ++n)
        f.addGuest(registerIoNo(n), {{"QBM03", QString("고객%1").arg(n)}, {"QBM02", "2026.05.05"}});
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    for (bool noLine : {false, true}) {
        SCOPED_TRACE(noLine);
        const QString text = f.run(
            [&] {
                TQBPrtR0 list(qbm);
                list.NoLine = noLine;
                list.RangeFree = true;
                list.Run("고객 명단 1 - 40");
            },
            ReportScript::answer(Qt::Key_F7, "처음부터"));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains("고객40")) << text.toStdString();
        EXPECT_TRUE(text.contains("쪽 :   2")) << text.toStdString();
        EXPECT_EQ(text.contains(" - - - -"), !noLine);
        expectGolden(noLine ? "guest_list_noline.txt" : "guest_list.txt", text);
    }
    // "인쇄취소[Esc]": no output at all.
    const QString none = f.run([&] { TQBPrtR0(qbm).Run("고객 명단"); }, ReportScript::answer(Qt::Key_Escape));
    EXPECT_TRUE(none.isEmpty());
}

TEST(GuestPrints, AShopsOwnTemplateIsUsedUnchanged) {
    PrintFixture f;
    const QString mine = f.data() + "/sys/QBPRT#01.TXT";
    QDir().mkpath(f.data() + "/sys");
    QStringList own;
    for (int i = 0; i < 21; ++i)
        own << (i == 2 ? QStringLiteral("우리가게 카드 .QBM03 님") : QString());
    writeFile(mine, qb::cp949::encode(own.join("\r\n") + "\r\n"));
    const QByteArray before = fileBytes(mine);
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    ASSERT_TRUE(qbm.seek(registerIoNo(1)));
    const QString text = f.run([&] { TQBPrt01(qbm).Run("거래처카드 인쇄"); }, ReportScript::answer(Qt::Key_F7));
    EXPECT_TRUE(text.contains("우리가게 카드 고객1 ")) << text.toStdString();
    EXPECT_FALSE(text.contains("거  래  처"));
    EXPECT_EQ(fileBytes(mine), before);
}

// The same prints on the PDF printer: the Korean font goes into the file and
// the names read back. QB_GUEST_PRINTS_KEEP names a folder to keep them in.
TEST(GuestPrints, CardAndListPrintToPdfWithTheKoreanFont) {
    for (const char* tool : {"pdffonts", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    PrintFixture f;
    const qb::report::CanvasFactory recording = qb::report::setCanvasFactory({});
    const auto restore = qScopeGuard([&] { qb::report::setCanvasFactory(recording); });
    f.addOrders(registerIoNo(1), 3);
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    const auto pdf = [&](const QString& name, const std::function<void()>& print) {
        f.chosenFile = f.path(name);
        f.script.steps = {ReportScript::answer(Qt::Key_F5, "처음부터")};
        print();
        if (const QString keep = qEnvironmentVariable("QB_GUEST_PRINTS_KEEP"); !keep.isEmpty())
            QFile::copy(f.chosenFile, keep + '/' + name);
        EXPECT_TRUE(toolOutput("pdffonts", {f.chosenFile}).contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b")))
            << name.toStdString();
        return toolOutput("pdftotext", {f.chosenFile, "-"}).remove(QRegularExpression("\\s"));
    };
    ASSERT_TRUE(qbm.seek(registerIoNo(1)));
    const QString card = pdf("card.pdf", [&] { TQBPrt01(qbm).Run("거래처카드 인쇄"); });
    EXPECT_TRUE(card.contains("고객1"));
    EXPECT_TRUE(card.contains("20260003-0001")) << card.toStdString();
    const QString list = pdf("list.pdf", [&] {
        TQBPrtR0 r(qbm);
        r.RangeFree = true;
        r.Run("고객 명단");
    });
    for (const char* name : {"고객1", "고객2", "고객3"})
        EXPECT_TRUE(list.contains(QString::fromUtf8(name))) << name << list.toStdString();
}

// The list on the Excel target: a row of captions, "순번" first, then one row
// of the 19 values per customer (the page's three last).
TEST(GuestPrints, TheListGoesToExcelWithItsNumberFirst) {
    PrintFixture f;
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    f.script.steps = {ReportScript::answer(Qt::Key_F9, "처음부터")};
    TQBPrtR0 r(qbm);
    r.RangeFree = true;
    r.Run("고객 명단");
    ASSERT_EQ(f.script.exports.size(), 1);
    const auto& rows = f.script.exports[0].rows;
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 19);
    EXPECT_EQ(rows[0].value(18), "쪽");
    EXPECT_EQ(rows[1].value(17), "2026.12.12");
    EXPECT_EQ(rows[0].value(0), "순번");
    EXPECT_EQ(rows[0].value(1), "고객번호");
    EXPECT_EQ(rows[1].value(0).trimmed(), "1");
    EXPECT_EQ(rows[3].value(3), "고객3");
}

// The list through its settings window: the user's own title or the given
// one, with or without the range, the line between customers, kept per
// settings key; "인쇄취소[Esc]" writes and prints nothing.
TEST(GuestPrints, TheListSettingsChooseTitleRangeAndLines) {
    PrintFixture f;
    DataSet qbm;
    OpenQBM(f.data(), qbm, false, false);
    qbm.setOrderTag("QBM01");
    struct Case {
        bool ownTitle, noScope, noLine;
        const char* heading;
    } cases[] = {
        {false, false, false, "거래처 관리대장 1 - 3"},
        {true, false, true, "우수고객 1 - 3"},
        {true, true, false, "우수고객"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const QString text = f.run(
            [&] {
                whenModalOf<TFormQBPrtRSet>([&](TFormQBPrtRSet* s) {
                    s->CheckBoxTitle->setChecked(c.ownTitle);
                    s->xEditTitle->SetText("우수고객");
                    s->CheckBoxNoScope->setChecked(c.noScope);
                    s->CheckBoxNoLine->setChecked(c.noLine);
                    pressKey(s, Qt::Key_F12);
                });
                PrintGuestList("QBGuestRep2", "거래처 관리대장", "1 - 3", qbm, false, true);
            },
            ReportScript::answer(Qt::Key_F7, "처음부터"));
        const QStringList lines = text.split('\n');
        ASSERT_GT(lines.size(), 3) << text.toStdString();
        EXPECT_EQ(lines[1].trimmed(), c.heading) << text.toStdString();
        EXPECT_EQ(text.contains(" - - - -"), !c.noLine);
    }
    const qb::IniFile ini(f.path("LOG/QBPrtRSet.INI"));
    EXPECT_EQ(ini.readString("QBGuestRep2", "RTITLE"), "우수고객");
    EXPECT_EQ(ini.readString("QBGuestRep2", "RNOSCOPE"), "Y");
    // Cancelled: nothing printed, the settings as they were.
    const QString none = f.run(
        [&] {
            whenModalOf<TFormQBPrtRSet>([](TFormQBPrtRSet* s) {
                s->CheckBoxNoScope->setChecked(false);
                pressKey(s, Qt::Key_Escape);
            });
            PrintGuestList("QBGuestRep2", "거래처 관리대장", "1 - 3", qbm, false, true);
        },
        ReportScript::answer(Qt::Key_F7, "처음부터"));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(qb::IniFile(f.path("LOG/QBPrtRSet.INI")).readString("QBGuestRep2", "RNOSCOPE"), "Y");
}
