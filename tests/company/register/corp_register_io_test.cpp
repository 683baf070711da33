// The company prints through our own templates (installed into a data folder
// without them) to a text file against golden files and to PDF, the list's
// Excel target, the layout dialog, and the spreadsheet export and import.
#include "corp_register_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "company/register/CorpPrints.h"
#include "company/card/CorpRecords.h"
#include "company/register/TFormCorpRepForm.h"
#include "company/card/TFormCorpSeek.h"
#include "company/register/TZNCimport.h"
#include "core/excel/excel_test_util.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/address/xModuleAddress.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace corp_register;

namespace {

struct CorpPrints : CorpRegister {
    ReportScript script;
    QString chosen;
    CorpPrints() {
        // The templates come from the program itself.
        QDir(path("sys")).removeRecursively();
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosen; });
    }
    ~CorpPrints() {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void memo(int n, const QString& text) {
        QDir().mkpath(path("MEMO"));
        QFile f(path(QString("MEMO/ZNC-%1.TXT").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(qb::cp949::encode(text));
    }
    // Companies 6 on, enough for a list of two pages.
    void more(int upTo) {
        for (int n = 6; n <= upTo; ++n)
            addCorp(n, {{"ZNM01", QString("추가업체%1").arg(n)}, {"ZNM39", "1"}, {"ZNM49", "1"}});
    }
    QString textOut() {
        const QString out = qb::cp949::decode(fileBytes(chosen));
        QFile::remove(chosen);
        return out;
    }
    void expectGolden(const QString& out, const char* name) {
        const QString file = QStringLiteral(QB_FIXTURES_DIR "/company/") + name;
        const QString golden = QString::fromUtf8(fileBytes(file));
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
    static QString pdfText(const QString& file) {
        return toolOutput("pdftotext", {"-layout", file, "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    }
    static bool popplerMissing() {
        for (const char* tool : {"pdffonts", "pdftotext"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) return true;
        return false;
    }
};

// The import window on `file`, its rows stored in `target` under `choice`;
// the window's own file dialog cancelled.
void importCorps(CorpRegister& f, DataSet& target, const QString& file, const QString& choice) {
    qb::kit::FileDialogScript files;
    TZNCimport import(target);
    TFormExcel2DBF w;
    w.Table = &target;
    w.LogFile = f.path("DVERR.TXT");
    w.OnImportRow = [&](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
        return import.ImportRow(run, cells);
    };
    w.show();
    ASSERT_TRUE(w.LoadFile(file));
    w.StoreRows(choice);
}

} // namespace

// The card of five marked companies from the first: company 1 with a memo of
// three lines, one of them 100 bytes long; the others without a memo.
TEST(CorpPrint, CardsOfTheMarkedCompaniesToATextFile) {
    CorpPrints f;
    f.add(OpenZNC, {{"ZNM05", corpNo(6)}, {"ZNM01", "빠진업체"}});
    {
        DataSet ds;
        OpenZNC(f.data(), ds, true, false);
        ds.go(1);
        ds.change([](DataSet& d) {
            d.setField("ZNC17", "특기사항");
            // Byte 40 falls inside a syllable: 39 bytes print.
            d.setField("ZNM33", "x" + QString(20, QChar(u'가')) + "끝부분");
            d.setField("ZNM22", "서울 강남구 역삼동");
            d.setField("ZNM21", "06236");
        });
    }
    // The 100-byte line's 76th byte begins a syllable: 75 bytes print.
    f.memo(1, "첫째 줄\r\nx" + QString(49, QChar(u'메')) + "y\r\n셋째 줄\r\n");
    f.open();
    f.reg->MarkByFilter(" ( ZNM05 <= \"         5\" )");
    f.go(5);
    f.chosen = f.path("cards.txt");
    f.script.steps = {ReportScript::answer(Qt::Key_F7)};
    pressKey(f.reg.get(), Qt::Key_F8);
    const QString out = f.textOut();
    f.expectGolden(out, "corp_cards.txt");
    EXPECT_EQ(out.count("업 체 카 드"), 5);
    EXPECT_FALSE(out.contains("빠진업체"));
    EXPECT_TRUE(QFile::exists(f.path("sys/ZNPRT#21.TXT")));
    // The register comes back to its condition and company.
    EXPECT_EQ(f.current(), "5");
}

// The card from the company card's own data set, to PDF: the Korean font is
// embedded and the names can be read.
TEST(CorpPrint, CardToPdf) {
    CorpPrints f;
    if (CorpPrints::popplerMissing()) GTEST_SKIP() << "poppler-utils are not installed";
    DataSet ds;
    OpenZNC(f.data(), ds, false, false);
    ds.go(2);
    f.chosen = f.path("card.pdf");
    f.script.steps = {ReportScript::answer(Qt::Key_F5)};
    TZNPrt21 print(ds);
    print.Execute("업체카드 인쇄");
    ASSERT_TRUE(QFile::exists(f.chosen));
    const QString fonts = toolOutput("pdffonts", {f.chosen});
    EXPECT_TRUE(fonts.contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
    const QString text = CorpPrints::pdfText(f.chosen);
    for (const char* s : {"업체카드", "다라물산", "대표2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("가나상사"));
}

// The three list layouts over two pages: the header with the page number at
// each page start, the footer at each page end.
TEST(CorpPrint, TheThreeListLayoutsToATextFile) {
    CorpPrints f;
    f.more(32);
    f.open();
    for (const auto& [form, golden] : {std::pair{"0", "corp_list_0.txt"}, std::pair{"1", "corp_list_1.txt"},
                                       std::pair{"2", "corp_list_2.txt"}}) {
        SCOPED_TRACE(form);
        WriteCorpRepForm(form);
        f.chosen = f.path("list.txt");
        f.script.steps = {ReportScript::answer(Qt::Key_F7, "처음부터")};
        pressKey(f.reg.get(), Qt::Key_F9);
        const QString out = f.textOut();
        f.expectGolden(out, golden);
        EXPECT_TRUE(out.contains("쪽:   2")) << "two pages";
    }
    for (const char* name : {"ZNPRT#C0.TXT", "ZNPRT#C1.TXT", "ZNPRT#C2.TXT"})
        EXPECT_TRUE(QFile::exists(f.path(QString("sys/") + name))) << name;
    // A layout written by hand that is none of the three: nothing prints, nothing shows.
    WriteCorpRepForm("3");
    f.script.dialogs = 0;
    f.messages.clear();
    pressKey(f.reg.get(), Qt::Key_F9);
    EXPECT_EQ(f.script.dialogs, 0);
    // Only what every group action without marks says first: the records in view.
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_TRUE(f.messages.last().startsWith("선택한 자료가 없어서 화면에 보이는 자료")) << qPrintable(f.messages.last());
}

TEST(CorpPrint, ListToPdfAndToExcelWithItsCaptions) {
    CorpPrints f;
    f.open();
    WriteCorpRepForm("2");
    f.script.steps = {ReportScript::answer(Qt::Key_F9, "처음부터")};
    pressKey(f.reg.get(), Qt::Key_F9);
    ASSERT_EQ(f.script.exports.size(), 1);
    EXPECT_EQ(f.script.exports[0].section, "ZNPRT#C2");
    // The numbering and the joined addresses have no column of their own.
    const QStringList captions = {"관리번호", "구분일자", "업체명", "대표자명", "구분코드", "담당자명",
                                  "담당직책", "개업일자", "년매출액", "종업원수", "사업부:우편번호",
                                  "사업부:시,구,동", "사업부:번지,호", "사업부:전화번호", "사업부:팩스번호",
                                  "본  사:우편번호", "본  사:시,구,동", "본  사:번지,호", "본  사:전화번호",
                                  "본  사:팩스번호", "분류", "기타(1)", "기타(2)", "기타(3)", "기타(4)",
                                  "휴대폰#1", "휴대폰#2", "E-Mail", "HomePage"};
    EXPECT_EQ(f.script.exports[0].rows.value(0), captions);
    EXPECT_EQ(f.script.exports[0].rows.size(), 6);

    if (CorpPrints::popplerMissing()) GTEST_SKIP() << "poppler-utils are not installed";
    WriteCorpRepForm("0");
    f.chosen = f.path("list.pdf");
    f.script.steps = {ReportScript::answer(Qt::Key_F5, "처음부터")};
    pressKey(f.reg.get(), Qt::Key_F9);
    ASSERT_TRUE(QFile::exists(f.chosen));
    EXPECT_TRUE(toolOutput("pdffonts", {f.chosen}).contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b")));
    const QString text = CorpPrints::pdfText(f.chosen);
    for (const char* s : {"업체명부", "가나상사", "자차식품"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

TEST(CorpPrint, TheLayoutDialogStoresTheCheckedLayout) {
    CorpPrints f;
    EXPECT_EQ(ReadCorpRepForm(), "0");
    TFormCorpRepForm form;
    QTimer::singleShot(0, [&] {
        activate(&form);
        EXPECT_TRUE(form.RadioForm[0]->isChecked());
        form.RadioForm[2]->setChecked(true);
        EXPECT_EQ(ReadCorpRepForm(), "2");
        form.RadioForm[1]->setChecked(true);
        pressKey(&form, Qt::Key_Escape);
    });
    form.exec();
    EXPECT_EQ(ReadCorpRepForm(), "1");
}

// ---------------------------------------------------------------- export and import

namespace {

TFormExcel2DBF::Cells corpRow(std::initializer_list<std::pair<int, const char*>> cells) {
    TFormExcel2DBF::Cells row;
    for (const auto& [n, text] : cells)
        row[size_t(n - 1)] = QString::fromUtf8(text);
    return row;
}

// What a card's save leaves beside the typed fields: empty dates as its boxes
// keep them (an empty telephone box keeps nothing), the labels' postcode and
// the search keys.
void asTheCardSaves(DataSet& d) {
    for (const char* date : {"ZNM07", "ZNC09"})
        if (d.fieldTrim(date).isEmpty()) d.setField(date, "    .  .  ");
    d.setField("ZNM17", qb::company::DirectMailPostCode(d.fieldTrim("ZNM39"), d.field("ZNM21"), d.field("ZNM31")));
    const qb::company::CorpKeys keys = qb::company::BuildCorpKeys([&d](const QString& field) { return d.field(field); });
    d.setField("ZNM64", keys.Other);
    d.setField("ZNM65", keys.People);
    d.setField("ZNM66", keys.Address);
}

} // namespace

TEST(CorpImport, RowsOfTheSheet) {
    using qb::excel::RowOutcome;
    CorpRegister f;
    f.add(OpenZNC, Fields{{"ZNM05", "9876543210"}, {"ZNM01", "원래상사"}});
    DataSet znc;
    OpenZNC(f.data(), znc, true, false);
    TZNCimport import(znc);
    struct Case {
        const char* what;
        const char* mode;
        TFormExcel2DBF::Cells cells;
        RowOutcome outcome;
    } cases[] = {
        {"blank number and date", "skip", corpRow({{4, "이름만"}}), RowOutcome::Blank},
        {"a number in use, skipped", "skip", corpRow({{1, "3"}, {4, "덮어쓰기"}}), RowOutcome::Skipped},
        {"a new number", "skip",
         corpRow({{1, "10"}, {2, "2026.11.30"}, {4, "새업체"}, {14, "1,200,000"}, {15, "12.5"}, {23, "0255512345"},
                  {21, "서울 강남구"}, {22, "역삼동 100"}, {33, "1"}, {34, "0"}}),
         RowOutcome::Added},
        {"the same number again in one sheet", "skip", corpRow({{1, "10"}, {4, "두번째"}}), RowOutcome::Refused},
        {"a number longer than its field", "skip", corpRow({{1, "123-45-67890"}, {4, "긴번호"}}), RowOutcome::Refused},
        {"a date but no number", "skip", corpRow({{2, "2026.10.01"}, {4, "번호없음"}}), RowOutcome::Added},
        {"an impossible date", "skip", corpRow({{1, "11"}, {2, "2026.02.30"}}), RowOutcome::Refused},
        {"a whole address in one cell", "skip",
         corpRow({{1, "12"}, {4, "긴주소"}, {21, "서울특별시 강남구 역삼동 123-45 가나다라마바사 빌딩 12층 1201호"}}),
         RowOutcome::Added},
    };
    qb::excel::ImportRun run("skip", f.path("DVERR.TXT"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run.row(run.rows() + 2, [&] { return import.ImportRow(run, c.cells); }), c.outcome);
    }
    qb::excel::ImportRun over("over", f.path("DVERR.TXT"));
    EXPECT_EQ(import.ImportRow(over, corpRow({{1, "3"}, {2, "2026.03.01"}, {4, "바뀐상사"}})), RowOutcome::Updated);
    // Under "over" too: the company whose number is the first ten characters
    // of a longer one keeps its record.
    EXPECT_EQ(over.row(3,
                       [&] {
                           return import.ImportRow(over, corpRow({{1, "98765432101"}, {4, "덮어쓰기"}}));
                       }),
              RowOutcome::Refused);
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01"}, "\"98765\" $ ZNM05"), QStringList({"9876543210|원래상사"}));
    const auto corp = [&](int n, const char* field) {
        DataSet ds;
        OpenZNC(f.data(), ds, false, false);
        ds.setOrderTag("ZNM05");
        EXPECT_TRUE(ds.seek(corpNo(n)));
        return xTrimRight(ds.field(QLatin1String(field)));
    };
    EXPECT_EQ(corp(10, "ZNM01"), "새업체");
    EXPECT_EQ(corp(10, "ZNC12"), "1,200,000");
    EXPECT_EQ(corp(10, "ZNC13"), "12.5");
    EXPECT_EQ(corp(10, "ZNM27"), xTrimRight(xPhoneFormat("0255512345")));
    EXPECT_EQ(corp(10, "ZNM22") + "|" + corp(10, "ZNM23"), "서울 강남구|역삼동 100");
    EXPECT_EQ(corp(10, "ZNM39") + corp(10, "ZNM49"), "10");
    EXPECT_TRUE(corp(10, "ZNM65").contains("0255512345")) << corp(10, "ZNM65").toStdString();
    const QString whole = "서울특별시 강남구 역삼동 123-45 가나다라마바사 빌딩 12층 1201호";
    EXPECT_EQ(corp(12, "ZNM22") + "|" + corp(12, "ZNM23"), xSplitAddress(whole, 1) + "|" + xSplitAddress(whole, 2));
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM01"}, "\"123\" $ ZNM05 .or. \"긴번호\" $ ZNM01").size(), 0);
    // "over" keeps what the sheet does not carry.
    EXPECT_EQ(corp(3, "ZNM01"), "바뀐상사");
    EXPECT_EQ(corp(3, "ZNM18"), "");
    EXPECT_EQ(corp(3, "ZNC08"), "");
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM01"}, "ZNM05 = \"          \"").size(), 1);

    // The quick search finds the imported company by its telephone.
    TFormCorpSeek seek;
    whenModalOf<TFormCorpSeek>([](TFormCorpSeek* s) {
        s->RadioKind[0]->setChecked(true);
        s->EditSeek->SetText("555-12345");
        s->RunSearch();
        if (s->isVisible()) s->reject();
    });
    EXPECT_EQ(seek.exec(), QDialog::Accepted);
    EXPECT_EQ(seek.ResultName, "새업체");
}

// A company's texts longer than their fields are stored cut and listed with
// the column's caption and the whole text; a telephone a spreadsheet kept as
// a number gets its leading 0 back, and digits that make no telephone refuse
// the row.
TEST(CorpImport, LongTextsAndTelephonesKeptAsNumbers) {
    using qb::excel::RowOutcome;
    CorpRegister f;
    DataSet znc;
    OpenZNC(f.data(), znc, true, false);
    TZNCimport import(znc);
    const QString name = QString(16, QChar(u'가')); // 32 bytes of 30
    {
        qb::excel::ImportRun run("skip", f.path("DVERR.TXT"));
        EXPECT_EQ(run.row(2,
                          [&] {
                              return import.ImportRow(run, corpRow({{1, "20"},
                                                                    {4, name.toUtf8().constData()},
                                                                    {23, "212345678"},
                                                                    {24, "1012345678"}}));
                          }),
                  RowOutcome::Added);
        EXPECT_EQ(run.row(3,
                          [&] {
                              return import.ImportRow(run, corpRow({{1, "21"}, {23, "12345"}}));
                          }),
                  RowOutcome::Refused);
        const QString closing = run.finish();
        EXPECT_TRUE(closing.contains("그 중 1개는 글자가 칸보다 길어서 잘린 채 저장되었습니다 (잘림)."))
            << qPrintable(closing);
    }
    const QStringList g = f.rows(OpenZNC, {"ZNM05", "ZNM01", "ZNM27", "ZNM29"}, "\"20\" $ ZNM05");
    ASSERT_EQ(g.size(), 1) << qPrintable(g.join('\n'));
    EXPECT_EQ(g[0], corpNo(20) + "|" + QString(15, QChar(u'가')) + "|02  -1234-5678|010 -1234-5678");
    const QString log = qb::cp949::decode(fileBytes(f.path("DVERR.TXT")));
    EXPECT_TRUE(log.contains("[잘림] 2행 20 " + name + " - 업 체 명 \"" + name +
                             "\" : 30바이트까지만 저장되었습니다"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains("[오류] 3행 21  - 사업전화 \"12345\" : 전화번호가 아닙니다")) << qPrintable(log);
}

// A sheet a program wrote without its formulas' values and LibreOffice saved
// again (a 0 stored for every text formula): a name and sales joined of
// constants are worked out, a name by CONCATENATE refuses its row, named in
// the log; postcodes kept as numbers get their 0 back.
TEST(CorpImport, ASheetSavedAgainWithoutItsFormulasValues) {
    CorpRegister f;
    DataSet znc;
    OpenZNC(f.data(), znc, true, false);
    const qint64 before = znc.recCount();
    importCorps(f, znc, QStringLiteral(QB_FIXTURES_DIR "/xls/resaved_corps.xls"), "over");
    EXPECT_EQ(znc.recCount(), before); // company 1 rewritten, nothing added
    EXPECT_EQ(f.rows(OpenZNC, {"ZNM05", "ZNM01", "ZNC12", "ZNM21", "ZNM31"}, "ZNM05 = \"" + corpNo(1) + "\""),
              QStringList({corpNo(1) + "|해솔상회|10000|01234|06237"}));
    const QString log = qb::cp949::decode(fileBytes(f.path("DVERR.TXT")));
    EXPECT_TRUE(log.contains("[오류] 3행 업 체 명 \"\" : 수식의 값을 읽을 수 없습니다 (파일에 수식의 값이 저장되어 있지 "
                             "않습니다)"))
        << qPrintable(log);
}

// Companies exported and imported into a fresh data folder come back as the
// card stored them: sales and staff as texts, the two address lines as they
// were, empty dates and telephones as the card's empty boxes, the road-name
// switch from the address.
TEST(CorpImport, AnExportReadIntoAFreshFolder) {
    CorpRegister f;
    const QString dateMask = "    .  .  ";
    {
        DataSet ds;
        OpenZNC(f.data(), ds, true, false);
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            ds.change([&](DataSet& d) {
                const bool first = xTrim(d.field("ZNM05")) == "1";
                d.setField("ZNC12", first ? "3,000,000,000" : "1.5억");
                d.setField("ZNC13", first ? "약 20명" : "20");
                d.setField("ZNC09", first ? dateMask : "2010.05.06");
                d.setField("ZNM21", "06236");
                d.setField("ZNM22", first ? "서울 강남구 테헤란로 123" : "서울 강남구 역삼동");
                d.setField("ZNM23", first ? "회사갑빌딩 5층" : "100번지");
                d.setField("ZNM80", first ? "Y" : "");
                d.setField("ZNM31", "");
                d.setField("ZNM32", "");
                d.setField("ZNM33", "");
                asTheCardSaves(d);
            });
    }
    QStringList fields;
    for (const TFormDBF2Excel::FieldPair& c : CorpExportColumns())
        if (!c.field.startsWith("UDF")) fields << c.field;
    fields << "ZNM17" << "ZNM64" << "ZNM65" << "ZNM66" << "ZNM80" << "ZNM90";
    const auto records = [&](const QString& folder) {
        DataSet ds;
        OpenZNC(folder, ds, false, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            QStringList r;
            for (const QString& field : fields)
                r << ds.field(field);
            out << r.join('|');
        }
        return out;
    };
    const QStringList before = records(f.data());
    ASSERT_TRUE(before[0].contains("|3,000,000,000 ") && before[0].contains("|약 20명 ")) << qPrintable(before[0]);

    const QString file = f.path("corps.xls");
    {
        DataSet ds;
        OpenZNC(f.data(), ds, false, false);
        ds.setOrder(0);
        TFormDBF2Excel w;
        w.SourceKind = "DBF";
        w.DataSet = &ds;
        w.FieldList = CorpExportColumns();
        w.FileName = file;
        w.UserFieldProc = [](const QString&, int, qb::kit::TxCursor&, QString& value, int) { value.clear(); };
        w.show();
        w.SaveClicked();
    }
    const QString fresh = f.path("fresh");
    f.create(u"ZNC", fresh);
    DataSet target;
    OpenZNC(fresh, target, true, false);
    f.messages.clear();
    importCorps(f, target, file, "skip");
    EXPECT_TRUE(f.messages.last().contains("새로 추가된 자료가 5개")) << qPrintable(f.messages.last());
    target.close();
    const QStringList after = records(fresh);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
}

TEST(CorpImport, AnExportImportedBackOverChangesNothing) {
    CorpRegister f;
    {
        // Fields the card fills, the keys as a save builds them.
        DataSet ds;
        OpenZNC(f.data(), ds, true, false);
        int n = 0;
        for (ds.goTop(); !ds.eof(); ds.skip(1)) {
            ++n;
            ds.change([n](DataSet& d) {
                d.setField("ZNM21", "06236");
                d.setField("ZNM22", "서울 강남구 역삼동");
                d.setField("ZNM23", QString("%1번지").arg(n * 10));
                d.setField("ZNM31", "13487");
                d.setField("ZNM32", "경기 성남시 분당구 삼평동");
                d.setField("ZNM33", "681번지");
                d.setField("ZNC12", QString::number(n * 1000000));
                d.setField("ZNC41", "기타");
                asTheCardSaves(d);
            });
        }
    }
    QStringList fields;
    for (const TFormDBF2Excel::FieldPair& c : CorpExportColumns())
        if (!c.field.startsWith("UDF")) fields << c.field;
    fields << "ZNM17" << "ZNM64" << "ZNM65" << "ZNM66";
    const QStringList before = f.rows(OpenZNC, fields);
    f.open();
    const QString file = f.path("corps.xls");
    saveTableExport(f.reg->ActionExcel, file, f.messages);
    ASSERT_TRUE(QFile::exists(file));
    {
        qb::kit::FileDialogScript files;
        files.answer(file);
        f.messages.clear();
        whenModal([](QWidget* m) {
            auto* x = qobject_cast<TFormExcel2DBF*>(m);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->Title, "표준 엑셀포맷을 지원합니다.");
            for (int i = 0; i < 200 && !x->ButtonSave->isEnabled(); ++i)
                QTest::qWait(10);
            qb::kit::guarded([&] { x->StoreRows("over"); });
            if (x->isVisible()) x->reject();
        });
        f.reg->ActionImport->trigger();
    }
    EXPECT_EQ(f.rows(OpenZNC, fields).join("\n").toStdString(), before.join("\n").toStdString());
    EXPECT_EQ(f.counter(), "5 / 5");
}
