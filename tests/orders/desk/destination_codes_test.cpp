// The courier's destination codes: the window, its search, the import of the
// courier's sheet and the lookup on what was imported.
#include "../guest_support.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xFileDialog.h"
#include "common/files.h"
#include "common/sheet_rows.h"
#include "orders/desk/CourierRun.h"
#include "orders/desk/TFormZNSongTR.h"
#include "orders/desk/TZNSongTRimport.h"
#include "orders/desk/ZNSongTR.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace qb::orders;

namespace {

const QString kSheet = QStringLiteral(QB_FIXTURES_DIR "/xls/songtr_codes.xls");

QString summary(int total, int blank, int present, int added, int updated = 0) {
    return QString(
               "전체 자료갯수 %1중에 \r자료가 공백이라서 제외된 자료가 %2개 이고\r자료가 맞지 않아 제외된 자료가 0개 "
               "이고\r기존에 존재하는 자료라서 제외된 자료가 %3개 입니다.\r\r새로 추가된 자료가 %4개, 덮어쓴 자료가 "
               "%5개로\r정상적으로 %6개의 자료가 처리되었습니다.")
        .arg(total)
        .arg(blank)
        .arg(present)
        .arg(added)
        .arg(updated)
        .arg(added + updated);
}

struct CodesFixture : GuestFixture {
    qb::kit::FileDialogScript files;
    std::unique_ptr<TFormZNSongTR> window;

    void open() {
        window = std::make_unique<TFormZNSongTR>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // "엑셀을 붙여넣기" with the sheet and a choice of the import window.
    void import(const QString& choice, const QString& sheet = kSheet) {
        files.answer(sheet);
        whenModal([choice](QWidget* m) {
            auto* x = qobject_cast<TFormExcel2DBF*>(m);
            const auto close = qScopeGuard([m] {
                if (m->isVisible()) static_cast<QDialog*>(m)->reject();
            });
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->LabelTitle->text(), "표준 엑셀포맷을 지원합니다.");
            // The file dialog comes up once the window shows.
            for (int i = 0; i < 200 && !x->ButtonSave->isEnabled(); ++i)
                QTest::qWait(10);
            x->StoreRows(choice);
        });
        window->ButtonImport->click();
    }
    QString codes() {
        return rows(OpenSongTR, {"POST", "DONG", "TCODE", "TNAME", "BCODE", "TCODE2", "TCODE3", "ETC"})
            .join('\n');
    }
    QString shown() const { return messages.texts().join('\n'); }
    static void OpenSongTR(const QString& folder, DataSet& ds, bool commit, bool) {
        OpenZNSONGTR(folder, ds, commit);
    }
};

} // namespace

TEST(DestinationCodes, TheWindowMakesAnEmptyListImportsTheSheetAndTheLookupFindsIt) {
    CodesFixture f;
    EXPECT_FALSE(HasZNSONGTR(f.data()));
    EXPECT_EQ(LookupBranch(f.data(), "164-00", "").sortCode, ""); // nothing to look in: no code, no error
    f.open();
    TFormZNSongTR& w = *f.window;
    EXPECT_EQ(w.windowTitle(), " 타르보택배 도착지 코드관리");
    EXPECT_TRUE(HasZNSONGTR(f.data()));
    EXPECT_EQ(w.LabelCount->text(), "0 / 0");
    EXPECT_EQ(tagList(w.Table()), QStringList({"POST=POST", "ETC=ETC"}));

    f.import("skip");
    EXPECT_EQ(f.shown(), summary(4, 1, 0, 3));
    EXPECT_EQ(f.codes(),
              "16400|경기 수원시 팔달구 인계동|401|수원|C7|||16400,경기 수원시 팔달구 인계동,수원,C7\n"
              "06236|서울 강남구 역삼동|101|강남|A12|||06236,서울 강남구 역삼동,강남,A12\n"
              "63000|제주 제주시 연동|901|제주|J1|Y|Y|63000,제주 제주시 연동,제주,J1");
    EXPECT_EQ(w.LabelCount->text().section(" / ", 1), "3");
    EXPECT_EQ(w.Table().order(), 1); // the order is kept

    // The lookup by postcode with its dash, and by the third and second words.
    EXPECT_EQ(LookupBranch(f.data(), "062-36", "").sortCode, "A12");
    EXPECT_EQ(LookupBranch(f.data(), "999-999", "제주도 제주시 연동 1번지").sortCode, "J1");
    EXPECT_EQ(LookupBranch(f.data(), "", "경기 \"수원시\" 팔달'구").sortCode, "");

    // "skip" again adds nothing, "over" rewrites the listed rows rather than
    // adding them again, "init" empties first.
    f.messages.clear();
    f.import("skip");
    EXPECT_TRUE(f.shown().startsWith(summary(4, 1, 3, 0))) << f.shown().toStdString();
    EXPECT_EQ(f.codes().count('\n'), 2);
    f.messages.clear();
    f.import("over");
    EXPECT_EQ(f.shown(), summary(4, 1, 0, 0, 3));
    EXPECT_EQ(f.codes().count('\n'), 2);
    f.messages.clear();
    f.messages.answer(true);
    f.import("init");
    EXPECT_EQ(f.messages.count(), 3); // the question, "관련 자료를 삭제하였습니다", the summary
    EXPECT_EQ(f.codes().count('\n'), 2);
    EXPECT_EQ(w.LabelCount->text().section(" / ", 1), "3");

    // The export offers the columns under their own captions.
    QString offered, section, kind;
    whenModal([&](QWidget* m) {
        auto* x = qobject_cast<TFormDBF2Excel*>(m);
        const auto close = qScopeGuard([m] { static_cast<QDialog*>(m)->reject(); });
        ASSERT_NE(x, nullptr);
        offered = x->Offered().join('|');
        section = x->Section;
        kind = x->SourceKind;
    });
    w.ButtonExport->click();
    EXPECT_EQ(kind, "DBF");
    EXPECT_EQ(section, "SongTR2");
    EXPECT_EQ(offered, "우편번호|행정구역|지점코드|지점명|분류코드|항공|도서");

    pressKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(xTrim(qb::IniFile(f.path("LOG/ZNSTRING.INI")).readString("SongTR2", "SORT")), "1");
}

// The list exported and read back with "over" is the list it was, byte for
// byte; a postcode or a code longer than its field is refused, never cut into
// another row's, and rewrites nothing.
TEST(DestinationCodes, AnExportReadBackOverChangesNothingAndLongCodesAreRefused) {
    CodesFixture f;
    f.open();
    f.import("skip");
    const QString before = f.codes();
    const QString file = f.path("codes.xls");
    f.files.answer(file);
    f.messages.answer(false); // not opened afterwards
    whenModalOf<TFormDBF2Excel>([](TFormDBF2Excel* x) {
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    f.window->ButtonExport->click();
    ASSERT_TRUE(QFile::exists(file));
    f.messages.clear();
    f.import("over", file);
    EXPECT_EQ(f.shown(), summary(3, 0, 0, 0, 3));
    EXPECT_EQ(f.codes(), before);

    appendSheetRows(file, {{"1640012", "경기 수원시", "401"}, {"16400", "경기 수원시", "4019"}, {"06236", "서울", "101", "강남", "A12", "YY"}});
    f.messages.clear();
    f.import("over", file);
    EXPECT_TRUE(f.shown().contains("자료가 맞지 않아 제외된 자료가 3개")) << f.shown().toStdString();
    EXPECT_TRUE(f.shown().contains("지점코드 \"4019\" : 3바이트까지입니다 (한글은 2바이트)")) << f.shown().toStdString();
    EXPECT_TRUE(f.shown().contains("우편번호 \"1640012\" : 6바이트까지입니다")) << f.shown().toStdString();
    EXPECT_EQ(f.codes(), before);
}

TEST(DestinationCodes, TheSearchWalksTheSearchTexts) {
    CodesFixture f;
    f.create(u"ZNSONGTR");
    {
        DataSet ds;
        OpenZNSONGTR(f.data(), ds, true);
        for (const char* etc : {"10000,서울 종로구,종로,A1", "20000,부산 중구,부산,B1",
                                "30000,서울 중구,중구,A2", "40000,대구 중구,대구,D1"})
            ds.append([&](DataSet& d) {
                d.setField("POST", QString::fromUtf8(etc).left(5));
                d.setField("ETC", QString::fromUtf8(etc));
            });
    }
    f.open();
    TFormZNSongTR& w = *f.window;
    EXPECT_EQ(w.LabelCount->text(), "4 / 4"); // on the last record
    struct Step {
        const char* text;
        bool fromStart;
        const char* post; // current afterwards
        bool found;
    } steps[] = {
        {"중구", true, "20000", true},  // Enter: from the first record
        {"중구", false, "30000", true}, // F11: from the next one
        {"중구", false, "40000", true},
        {"중구", false, "40000", false}, // the end: back where it started, and the message
        {"서울", true, "10000", true},
        {"a1", true, "10000", false}, // case counts
        {"", true, "10000", false},   // an empty text finds nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        f.messages.clear();
        w.EditData->setText(QString::fromUtf8(s.text));
        if (s.fromStart) {
            w.EditData->setFocus();
            QTest::keyClick(w.EditData, Qt::Key_Return);
        } else {
            pressKey(&w, Qt::Key_F11);
        }
        EXPECT_EQ(w.Table().fieldTrim("POST"), s.post);
        EXPECT_EQ(f.shown(), s.found ? QString() : TFormZNSongTR::notFoundText());
        EXPECT_TRUE(w.DBGrid1->hasFocus());
    }
    pressKey(&w, Qt::Key_F10);
    EXPECT_TRUE(w.EditData->hasFocus());
}

TEST(CourierSettings, DefaultsAndTrimmedValuesFromTheProgramsLogFolder) {
    CodesFixture f;
    QDir(f.path("LOG")).removeRecursively();
    TarvoSettings s = LoadTarvoSettings(f.data());
    EXPECT_TRUE(QDir(f.path("LOG")).exists());
    EXPECT_EQ(
        QStringList({s.PrtGb, s.EdiComCd, s.UserID, s.UserPwd, s.PrtNm, s.PrintType, s.PrintName, s.PrintTop,
                     s.PrintLeft, s.FromName, s.FromGood, s.TackCode, s.TackCorp, s.Mode, s.TCode}),
        QStringList({"해솔담", "", "", "", "TDP-244", "LabelTSC", "TSC TDP-244", "0", "0", "해솔담", "농산물",
                     "", "", "TEST", "Y"}));
    EXPECT_TRUE(s.testMode());
    EXPECT_TRUE(s.destinationCodes());
    qb::IniFile ini(f.path("LOG/ZNTARVO.INI"));
    ini.writeString("TARVO", "TCode", " y ");
    ini.writeString("TARVO", "UserID", "  shop01  ");
    ini.writeString("TARVO", "Mode", "REAL");
    s = LoadTarvoSettings(f.data());
    EXPECT_EQ(s.UserID, "shop01");
    EXPECT_FALSE(s.destinationCodes()); // exactly "Y"
    EXPECT_FALSE(s.testMode());
}

// Postcodes a spreadsheet kept as numbers: a five-digit one that lost its
// leading 0 gets it back; the others, five digits or the old six, stand.
TEST(DestinationCodes, PostcodesFromNumberCellsKeepTheirZero) {
    CodesFixture f;
    const QString sheet = f.path("postcodes.xls");
    makeCellKindsSheet("postcodes", sheet);
    f.open();
    f.import("skip", sheet);
    EXPECT_EQ(f.shown(), summary(4, 0, 0, 4));
    QStringList posts;
    for (const QString& row : f.codes().split('\n'))
        posts << row.section('|', 0, 0) + " " + row.section('|', 7).section(',', 0, 0);
    EXPECT_EQ(posts, QStringList({"06237 06237", "16400 16400", "100011 100011", "63000 63000"}));
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): an area and a code joined of
// constants are worked out, a code cut by LEFT refuses its row, named in the
// log, and no code "0" is stored.
TEST(DestinationCodes, ASheetSavedAgainWithoutItsFormulasValues) {
    CodesFixture f;
    f.open();
    f.import("skip", QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_destinations.xls"));
    EXPECT_EQ(f.codes(), "06237|서울 강남|101|강남|A12|||06237,서울 강남,강남,A12");
    const QString log = qb::cp949::decode(fileBytes(qb::excel::ImportRun::defaultLogFile()));
    EXPECT_TRUE(log.contains("[오류] 3행 지점코드 \"\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 "
                             "있지 않습니다)"))
        << qPrintable(log);
}
