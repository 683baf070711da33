// The transaction statement: two pages in two layouts to a text file against
// golden files, to PDF, to the Excel target, an unknown layout, and the
// settings window with its template editing.
#include "lst_support.h"

#include "common/files.h"
#include "common/tools.h"
#include "company/transactions/TFormZNLstSet.h"
#include "company/transactions/TZNPrtR0.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xLauncher.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace lst_test;

namespace {

struct LstPrints : LstFixture {
    ReportScript script;
    QString chosen;
    LstPrints() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return chosen; });
        // 40 rows: sales with VAT, a payment each fifth row; a content whose
        // 20th byte is the first of a syllable; a note that cuts too.
        for (int k = 1; k <= 40; ++k) {
            const QString date = QString("2024.03.%1").arg((k + 1) / 2, 2, 10, QChar('0'));
            LstEntry e;
            if (k % 5 == 0) {
                e = lstRow(date, 0, 0, 10000, "입금", "계좌이체");
            } else {
                const QString content = k == 1 ? "x" + QString(25, QChar(u'배')) : QString("상품%1").arg(k);
                e = lstRow(date, 0, 0, 0, content, k == 2 ? "택배 발송 " + QString(20, QChar(u'가')) : "택배");
                e.price = 1000 + k;
                e.vat = e.price / 10;
                e.qty = k;
                e.amount = e.qty * (e.price + e.vat);
                e.paid = k % 2 ? 0 : 1000;
                e.unpaid = e.amount - e.paid;
            }
            add(1, e);
        }
        add(2, lstRow("2024.03.01", 777, 777, 0, "남의 것"));
    }
    ~LstPrints() override {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void settings(const QString& form, const QString& lineOn) {
        QDir().mkpath(path("LOG"));
        qb::IniFile ini(xProgramLogFile("ZNLST.INI"));
        ini.writeString("ZNLST", "FORM", form);
        ini.writeString("ZNLST", "GLINE", "위 금액을 정히 영수합니다.");
        ini.writeString("ZNLST", "GLineOK", lineOn);
    }
    void statement(Qt::Key key) {
        rows.setQuery(qb::company::LstStatementOf(corpNo(1), "가나상사", "C", {4, {}, {}, {}, {}}).filter);
        rows.goTop();
        TZNPrtR0 p;
        p.Table = &rows;
        script.steps = {ReportScript::answer(key, "처음부터")};
        p.Print("거래내역서 ( 가나상사 )");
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
};

} // namespace

// Layouts 0 and 4 over two pages: each page's footer carries the sums so
// far, the grand totals follow the last row, the closing line is printed
// once; our templates were installed into the data folder.
TEST_F(LstPrints, TwoPagesInTwoLayouts) {
    for (const auto& [form, golden] : {std::pair{"0", "lst_statement_0.txt"}, std::pair{"4", "lst_statement_4.txt"}}) {
        settings(form, "Y");
        chosen = path("statement.txt");
        statement(Qt::Key_F7);
        const QString out = qb::cp949::decode(fileBytes(chosen));
        expectGolden(out, golden);
        // Every column, the balance and a whole note included, ends inside the rules.
        int rule = 0;
        for (const QString& l : out.split('\n'))
            if (l.startsWith("====")) rule = std::max(rule, xLength(xTrimRight(l)));
        for (const QString& l : out.split('\n'))
            EXPECT_LE(xLength(xTrimRight(l)), rule) << form << ": " << qPrintable(l);
        EXPECT_EQ(out.count("위 금액을 정히 영수합니다."), 1) << form;
        EXPECT_EQ(out.count("총  합  계"), 1) << form;
        EXPECT_EQ(out.count("누  계 (이 페이지까지)"), 2) << form;
        EXPECT_FALSE(out.contains("남의 것"));
        QFile::remove(chosen);
    }
    for (int n : {0, 4})
        EXPECT_TRUE(QFile::exists(data() + QString("/sys/ZNPRT#R%1.TXT").arg(n))) << n;
    // Without GLineOK the closing line is nowhere.
    settings("0", "N");
    chosen = path("statement.txt");
    statement(Qt::Key_F7);
    EXPECT_FALSE(qb::cp949::decode(fileBytes(chosen)).contains("영수합니다"));
}

// The statement to PDF carries the Korean font and the texts.
TEST_F(LstPrints, StatementToPdf) {
    for (const char* tool : {"pdffonts", "pdftotext"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    settings("0", "Y");
    chosen = path("statement.pdf");
    statement(Qt::Key_F5);
    ASSERT_TRUE(QFile::exists(chosen));
    const QString fonts = toolOutput("pdffonts", {chosen});
    EXPECT_TRUE(fonts.contains(QRegularExpression("Nanum\\S*\\s.*\\byes\\b"))) << qPrintable(fonts);
    const QString text =
        toolOutput("pdftotext", {"-layout", chosen, "-"}).remove(QRegularExpression("[\\s\\x{1}-\\x{1f}]"));
    for (const char* s : {"거래내역서(가나상사)", "상품39", "총합계", "위금액을정히영수합니다."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(text.left(600));
}

// The Excel target: one caption per placeholder, one row per transaction.
TEST_F(LstPrints, ExcelCaptions) {
    settings("0", "N");
    statement(Qt::Key_F9);
    ASSERT_EQ(script.exports.size(), 1);
    const QList<QStringList>& r = script.exports[0].rows;
    // The cut forms are for the page: the sheet takes each field whole.
    EXPECT_EQ(r.value(0), QStringList({"적요일자", "거래내용", "거래금액", "외상금액", "입금금액", "미수잔액", "비고4",
                                       "거래단가", "거래수량", "부 가 세"}));
    ASSERT_EQ(r.size(), 41);
    EXPECT_EQ(r[1].value(0), "2024.03.01");
    EXPECT_EQ(r[1].value(1).trimmed(), "x" + QString(25, QChar(u'배')));
    EXPECT_EQ(r[2].value(6).trimmed(), "택배 발송 " + QString(20, QChar(u'가')));
    EXPECT_EQ(r[5].value(4).trimmed(), "10,000");
    EXPECT_EQ(r[3].value(9).trimmed(), "100");
}

// A layout that is not 0..4 has no template: the loader's message, nothing printed.
TEST_F(LstPrints, AnUnknownLayoutPrintsNothing) {
    settings("7", "N");
    statement(Qt::Key_F7);
    EXPECT_EQ(script.dialogs, 0);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("ZNPRT#R7")) << qPrintable(messages.texts()[0]);
}

// The settings window shows and stores the three keys; "양식변경" opens the
// chosen layout's template, which is put in place first.
TEST_F(LstPrints, SettingsWindow) {
    qb::kit::LaunchScript launched;
    settings("3", "Y");
    {
        TFormZNLstSet w;
        runModal<TFormZNLstSet>(w, [](TFormZNLstSet& d) {
            EXPECT_EQ(d.ComboBoxForm->currentIndex(), 3);
            EXPECT_TRUE(d.CheckBoxLine->isChecked());
            EXPECT_EQ(d.xEditLine->Text(), "위 금액을 정히 영수합니다.");
            EXPECT_EQ(d.ComboBoxForm->count(), 5);
            d.ComboBoxForm->setCurrentIndex(1);
            d.ButtonForm->click();
            d.CheckBoxLine->setChecked(false);
            QTest::keyClick(&d, Qt::Key_F12);
        });
    }
    ASSERT_EQ(launched.opened().size(), 1);
    EXPECT_TRUE(launched.opened()[0].endsWith("ZNPRT#R1.TXT")) << qPrintable(launched.opened()[0]);
    const qb::IniFile ini(xProgramLogFile("ZNLST.INI"));
    EXPECT_EQ(ini.readString("ZNLST", "FORM"), "1");
    EXPECT_EQ(ini.readString("ZNLST", "GLineOK"), "N");
    // Esc writes nothing.
    {
        TFormZNLstSet w;
        runModal<TFormZNLstSet>(w, [](TFormZNLstSet& d) {
            d.ComboBoxForm->setCurrentIndex(4);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
    }
    EXPECT_EQ(ini.readString("ZNLST", "FORM"), "1");
}
