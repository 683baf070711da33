// The Excel windows over a real table of the data folder (the goods table):
// the export names its file after the table, and "init" empties the table only
// when the engine lets this user have it alone.
#include "core/tables/tables_support.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "platform/xls/xlsreader.h"

#include <QDateTime>

using qb::tables::DataSet;

namespace {

struct RealTableTest : ::testing::Test {
    TablesFixture folder;
    qb::kit::MessageScript messages;
    qb::kit::FileDialogScript dialogs;
    DataSet goods;

    RealTableTest() {
        qb::Clock::setFixed(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        folder.create(u"QBG");
        OpenQBG(folder.data(), goods, true, false);
        add("001", "고춧가루 1kg", 25000, "0");
        add("002", "참기름", 12500, "");
        add("010", "들기름 (국산)", 0, "품절");
    }
    void add(const QString& no, const QString& item, int price, const QString& stock) {
        goods.append([&](DataSet& d) {
            d.setField("QBG01", no);
            d.setField("QBG02", item);
            d.setInteger("QBG03", price);
            d.setField("QBG04", stock);
        });
    }
    QList<QStringList> records(DataSet& ds) {
        QList<QStringList> out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out.append({ds.field("QBG01"), ds.field("QBG02"), ds.field("QBG03"), ds.field("QBG04")});
        return out;
    }
    // Exports the goods through the window, under the name the export proposes.
    QString exportGoods() {
        const QString path = folder.path("DOC/DOLVEN-QBG-25-03-04.XLS");
        dialogs.answer(path);
        TFormDBF2Excel w;
        w.SourceKind = "DBF";
        w.DataSet = &goods;
        w.FieldList = {{"QBG01", "순번"}, {"QBG02", "품목명"}, {"QBG03", "단가"}, {"QBG04", "재고"}};
        w.Section = "QBGood";
        w.show();
        w.SaveClicked();
        return path;
    }
    // Imports the file with "init", each row saved under its number.
    int importGoods(const QString& path, DataSet* view) {
        int rows = 0;
        TFormExcel2DBF w;
        w.Table = &goods;
        w.ViewDataSet = view;
        w.OnImportRow = [&](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& c) {
            ++rows;
            return run.store(goods, {"QBG01", 1, {{"QBG01", c[0]}}}, [&] {
                goods.setField("QBG01", c[0]);
                goods.setField("QBG02", c[1]);
                goods.setField("QBG03", c[2]);
                goods.setField("QBG04", c[3]);
            });
        };
        w.show();
        EXPECT_TRUE(w.LoadFile(path));
        messages.answer(true); // empty the table first
        w.StoreRows("init");
        return rows;
    }
};

TEST_F(RealTableTest, ExportThenInitImportGivesTheSameRecords) {
    const QList<QStringList> before = records(goods);
    const QString path = exportGoods();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.requests()[0].fileName, "DOLVEN-QBG-25-03-04.XLS");
    const qb::xls::ReadResult sheet = qb::xls::readXls(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.rows.value(1), QStringList({"001", "고춧가루 1kg", "25000", "0"}));

    // The list window's own data set on the table is closed meanwhile and back after.
    DataSet view;
    OpenQBG(folder.data(), view, true, false);
    messages.clear();
    EXPECT_EQ(importGoods(path, &view), 3);
    EXPECT_EQ(messages.texts().value(1), "관련 자료를 삭제하였습니다");
    EXPECT_EQ(records(goods), before);
    EXPECT_EQ(goods.recCount(), 3); // emptied, not added to
    EXPECT_TRUE(view.active());
    EXPECT_FALSE(goods.exclusive());
}

// Another user with the table open: the table cannot be had alone, so nothing
// is emptied and nothing imported.
TEST_F(RealTableTest, InitWhileAnotherUserHasTheTable) {
    const QList<QStringList> before = records(goods);
    ASSERT_TRUE(goods.eof()); // the export starts and ends past the last record
    const QString path = exportGoods();
    EXPECT_TRUE(goods.eof());
    DataSet other;
    OpenQBG(folder.data(), other, true, false);
    messages.clear();
    EXPECT_EQ(importGoods(path, nullptr), 0);
    EXPECT_TRUE(messages.texts().value(1).startsWith("데이타베이스를 다른곳에서 사용중이라 실패하였습니다."));
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(records(goods), before);
    EXPECT_TRUE(goods.active());
    EXPECT_FALSE(goods.exclusive());
}

} // namespace
