// The received-call list of a customer or a company.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "outreach/anniversaries/TFormZNTel.h"
#include "platform/xls/xlsreader.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qb::outreach;
using qb::tables::DataSet;

namespace {

struct CallsFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    std::unique_ptr<TFormZNTel> w;
    CallsFixture() {
        create(u"ZNCID");
        create(u"ZNCIDT");
    }
    ~CallsFixture() override {
        if (w) w->close();
    }

    // `count` calls of one owner on consecutive days from `first`, the n-th
    // numbered "<prefix>-n"; every `markEvery`-th call marked "B". Written
    // before the window first opens the log, which then builds its index.
    void calls(const char* table, const QString& number, const QString& kind, int count, const QDate& first,
               const QString& prefix, int markEvery = 0) {
        ASSERT_FALSE(QFileInfo::exists(path(QString(table) + ".NSX")));
        DataSet ds(QString(table) + ".DBF");
        ds.setDatabaseName(data());
        ds.open();
        ds.setSpeedMode(true);
        // Appended newest first: the list goes by date and time, not by record.
        for (int n = count; n >= 1; --n)
            ds.append([&](DataSet& d) {
                d.setField("CIDDATE", xDateStr(first.addDays(n - 1)));
                d.setField("CIDTIME", "09:30");
                d.setField("CIDTELE", prefix + '-' + QString::number(n));
                d.setField("CIDLINE", "1");
                d.setField("CIDNAME", "고객갑");
                d.setField("CIDADDR", "서울시");
                d.setField("CIDSERI", number);
                d.setField("CIDMODE", kind);
                d.setField("CIDBUFF", markEvery && n % markEvery == 0 ? "B" : "");
            });
        ds.setSpeedMode(false);
    }

    void open(const QString& kind, const QString& number) {
        w = std::make_unique<TFormZNTel>();
        w->OwnerKind = kind;
        w->OwnerNo = number;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    QStringList row(int n) const {
        QStringList cells;
        for (int c = 0; c < w->AdvStringGrid1->colCount(); ++c)
            cells << w->AdvStringGrid1->cell(n, c);
        return cells;
    }
};

} // namespace

TEST_F(CallsFixture, HistoryFirstThenRecentCallsUpToThreeThousand) {
    calls("ZNCID", "0000000012", "M", 2990, QDate(2010, 1, 1), "H", 1000);
    calls("ZNCIDT", "0000000012", "M", 20, QDate(2024, 1, 1), "T");
    // Another customer's calls, and a company's of the same number.
    calls("ZNCID", "0000000013", "M", 3, QDate(2009, 1, 1), "X");
    calls("ZNCIDT", "0000000012", "C", 3, QDate(2023, 1, 1), "C");
    open("M", "0000000012");

    EXPECT_EQ(w->windowTitle(), " 수신내역");
    EXPECT_EQ(w->CallFilter(), "( \"0000000012\" = CIDSERI ) .and. ( \"M\" = CIDMODE ) ");
    const qb::kit::TxStringGrid* g = w->AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 3001);
    EXPECT_EQ(row(0), QStringList({"순번", "수신일시", "전화번호", "회선구분", "고객명", "고객주소"}));
    EXPECT_EQ(row(1), QStringList({"   1", "2010.01.01 09:30", "H-1", "1", "고객갑", "서울시"}));
    EXPECT_EQ(row(2990).mid(0, 3), QStringList({"2990", xDateStr(QDate(2010, 1, 1).addDays(2989)) + " 09:30",
                                                "H-2990"}));
    EXPECT_EQ(row(2991).mid(0, 3), QStringList({"2991", "2024.01.01 09:30", "T-1"}));
    EXPECT_EQ(row(3000).mid(0, 3), QStringList({"3000", "2024.01.10 09:30", "T-10"}));
    // The newest call listed is selected, in the second column.
    EXPECT_EQ(g->currentDataRow(), 3000);
    EXPECT_EQ(g->currentIndex().column(), 1);
    EXPECT_TRUE(g->hasFocus());
    // A call marked "B" shows its number on yellow.
    const QAbstractItemModel* m = g->model();
    EXPECT_EQ(m->index(999, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_NE(m->index(998, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_NE(m->index(999, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    // Each column as wide as its widest text.
    const QFontMetrics fm(g->font());
    EXPECT_GE(g->columnWidth(5), fm.horizontalAdvance("고객주소") + 4);
    EXPECT_GE(g->columnWidth(1), fm.horizontalAdvance("2010.01.01 09:30") + 4);
    EXPECT_LT(g->columnWidth(1), fm.horizontalAdvance("2010.01.01 09:30") + 24);
}

TEST_F(CallsFixture, OwnersWithoutCallsOrOfAnotherKindListNothing) {
    calls("ZNCIDT", "0000000012", "M", 3, QDate(2024, 1, 1), "T");
    struct Case {
        const char* kind;
        const char* number;
    };
    for (const Case& c : {Case{"M", "0000000099"}, Case{"C", "0000000012"}}) {
        SCOPED_TRACE(c.kind);
        open(c.kind, c.number);
        EXPECT_EQ(w->AdvStringGrid1->rowCount(), 1);
        EXPECT_EQ(w->AdvStringGrid1->cell(0, 1), "수신일시");
        EXPECT_EQ(w->AdvStringGrid1->currentDataRow(), 0);
        w->close();
    }
    // A call log that is not there is reported; the other one is still listed.
    QFile::remove(path("ZNCID.DBF"));
    open("M", "0000000012");
    EXPECT_EQ(w->AdvStringGrid1->rowCount(), 4);
    EXPECT_EQ(messages.count(), 1);
}

// The export window shows, before anything is written, the file it will
// write and the columns that go to the sheet (no column chosen: every one, in
// order); F6 writes them there.
TEST_F(CallsFixture, F5WritesTheListIntoTheProgramsDocFolder) {
    calls("ZNCIDT", "0000000012", "M", 2, QDate(2024, 1, 1), "T", 2);
    open("M", "0000000012");
    const QString file = path("DOC/DOLVEN-수신내역-0000000012.XLS");
    const QStringList columns = {"순번", "수신일시", "전화번호", "회선구분", "고객명", "고객주소"};
    whenModalOf<TFormDBF2Excel>([&](TFormDBF2Excel* x) {
        EXPECT_EQ(x->LabelPlace->text(), "저장위치 : " + QDir::cleanPath(file));
        QStringList boxes, headings;
        for (int i = 0; i < 7; ++i)
            boxes << x->ComboBoxes[i]->currentText() + x->ComboBoxes[i]->placeholderText();
        for (int c = 0; c < x->MyGrid->model()->columnCount(); ++c)
            headings << x->MyGrid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(boxes, columns + QStringList({""}));
        EXPECT_EQ(headings, columns);
        // A column chosen: only it goes, and the other boxes say nothing.
        x->ComboBoxes[0]->setCurrentText("고객명");
        EXPECT_EQ(x->ComboBoxes[1]->placeholderText(), "");
        EXPECT_EQ(x->MyGrid->model()->columnCount(), 1);
        x->ComboBoxes[0]->setCurrentIndex(0);
        EXPECT_EQ(x->MyGrid->model()->columnCount(), 6);
        pressKey(x, Qt::Key_F6);
        pressKey(x, Qt::Key_Escape);
    });
    messages.answer(false); // not opened afterwards
    pressKey(w.get(), Qt::Key_F5);
    EXPECT_EQ(w->ExcelFileName(), QDir::cleanPath(file));
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(messages.texts().join('\n'));
    const qb::xls::ReadResult read = qb::xls::readXls(file);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error);
    ASSERT_EQ(read.rows.size(), 3);
    EXPECT_EQ(read.rows[0], columns);
    EXPECT_EQ(read.rows[2].mid(1, 2), QStringList({"2024.01.02 09:30", "T-2"}));

    pressKey(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
}
