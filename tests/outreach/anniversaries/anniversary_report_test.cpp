// The anniversary report from the list (F9): both layouts over the marked
// rows through the text-file target against golden files, the title, the
// Excel rows, and the template that is installed when missing.
#include "anniversary_list_support.h"

#include "common/files.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "outreach/anniversaries/TFormDMMake.h"
#include "outreach/anniversaries/TFormDMMakePSet.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace qb::outreach;
using namespace anniversary_list;

namespace {

struct ReportWindow : ListFixture {
    ReportScript script;
    std::unique_ptr<TFormDMMake> w;

    ReportWindow() {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return path("report.txt"); });
        recompute();
        // The wedding anniversary goes to the workplace.
        DataSet ms;
        OpenZNMS(data(), ms, false, false);
        ms.setOrder(0);
        ms.go(2);
        ms.change([](DataSet& d) {
            d.setField("ZNDM39", "1");
            d.setField("ZNDM22", "서울시 직장구 ");
            d.setField("ZNDM23", "회사로 1");
        });
        qb::Clock::setFixed(QDateTime(QDate(2025, 4, 10), QTime(10, 0)));
    }
    ~ReportWindow() override {
        if (w) w->close();
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    void open() {
        w = std::make_unique<TFormDMMake>();
        w->OpenMasterTable = OpenQBM;
        w->NameField = "QBM01";
        w->FillDMRecordHook = qb::orders::FillGuestDMRecord;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Marks the first three rows in record order.
    void markThree() {
        DataSet& t = w->Table();
        t.setOrder(0);
        t.goTop();
        w->ShowCurrent();
        w->DBGrid1->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->DBGrid1, Qt::Key_Space);
        ASSERT_EQ(w->SelCount, 3);
    }
    // F9 with these options, the print dialog answered with `key`.
    void report(bool longForm, bool noLine, Qt::Key key, const QString& title = {}, int bottomMargin = -1) {
        whenModalOf<TFormDMMakePSet>([=](TFormDMMakePSet* p) {
            (longForm ? p->RadioButtonLong : p->RadioButtonShort)->setChecked(true);
            p->CheckBoxNoLine->setChecked(noLine);
            p->CheckBoxTitle->setChecked(!title.isEmpty());
            if (!title.isEmpty()) p->xEditTitle->SetText(title);
            QTest::keyClick(p, Qt::Key_F12);
        });
        script.steps = {ReportScript::answer(key, "처음부터", false, 0, bottomMargin)};
        QTest::keyClick(w.get(), Qt::Key_F9);
    }
    QString textOut() {
        const QString t = qb::cp949::decode(fileBytes(path("report.txt")));
        QFile::remove(path("report.txt"));
        return t;
    }
    void expectGolden(const QString& out, const char* name) {
        const QString file = QStringLiteral(QB_FIXTURES_DIR "/outreach/") + name;
        const QString golden = QString::fromUtf8(fileBytes(file));
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
};

TEST_F(ReportWindow, BothLayoutsOverTheMarkedRows) {
    open();
    markThree();
    report(true, false, Qt::Key_F7);
    expectGolden(textOut(), "znprt04_marked.txt");
    // Our template was installed into the data folder's sys folder.
    EXPECT_TRUE(QFile::exists(path("sys/znprt#04.txt")));
    report(false, true, Qt::Key_F7);
    expectGolden(textOut(), "znprt05_noline.txt");
    // The list is back as it was.
    EXPECT_EQ(w->Table().query(), w->ListFilter);
}

// Short pages, one record each: no separator above a page's first record.
TEST_F(ReportWindow, NoSeparatorAboveAPagesFirstRecord) {
    open();
    markThree();
    report(true, false, Qt::Key_F7, {}, 77);
    expectGolden(textOut(), "znprt04_pages.txt");
}

TEST_F(ReportWindow, TitlesAndTheExcelRows) {
    open();
    // No marks: the whole list; with a range the title names it. The sheet
    // starts with the row number.
    w->ApplyRange({"2025.01.01", "2025.05.31", "생일기념", ""});
    report(false, false, Qt::Key_F9);
    ASSERT_EQ(script.exports.size(), 1);
    const QList<QStringList>& rows = script.exports.last().rows;
    EXPECT_EQ(rows.value(0), QStringList({"순번", "성명", "성", "참고", "연령", "양력/음력/구분",
                                          "전화번호#1", "전화번호#2"}));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(xTrim(rows[1].value(0)), "1");
    EXPECT_EQ(xTrim(rows[1].value(1)), "고객갑");
    EXPECT_EQ(xTrim(rows[3].value(0)), "3");
    EXPECT_EQ(xTrim(rows[3].value(1)), "옛고객");
    report(false, false, Qt::Key_F7, "생일 명단");
    EXPECT_EQ(textOut().split("\r\n").value(0).trimmed(), "생일 명단 ( 2025.01.01~2025.05.31 / 생일기념 )");
}

TEST_F(ReportWindow, ATemplateThatCannotBeInstalledStopsThePrint) {
    QDir(path("sys")).removeRecursively();
    writeFile(path("sys"), "not a folder");
    open();
    messages.clear();
    whenModalOf<TFormDMMakePSet>([](TFormDMMakePSet* p) { QTest::keyClick(p, Qt::Key_F12); });
    QTest::keyClick(w.get(), Qt::Key_F9);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(script.dialogs, 0);
    EXPECT_FALSE(QFile::exists(path("report.txt")));
}

} // namespace
