// Changes of a record shown earlier, with another program on the same folder:
// the change starts from the stored record, and a save never writes over what
// the other program changed or deleted since.
#include "core/tables/tables_support.h"

#include "common/elsewhere.h"
#include "core/kit/TxListForm.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

// ShownGoods: QBG01 C3 number, QBG02 C14 item, QBG03 N9 price, QBG04 C4 stock.
struct ShownGoods : TablesFixture {
    DataSet ds;
    ShownGoods() {
        create(u"QBG");
        OpenQBG(data(), ds, true, false);
        for (const auto& goods : {std::pair{"001", "사과"}, std::pair{"002", "배"}})
            ds.append([&](DataSet& d) {
                d.setField("QBG01", goods.first);
                d.setField("QBG02", goods.second);
                d.setInteger("QBG03", 1000);
                d.setField("QBG04", "A");
            });
    }
    // Another program changes a field of record `rec`.
    void changeElsewhere(qint64 rec, const char* field, const QString& value) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet other;
            OpenQBG(data(), other, true, false);
            other.go(rec);
            other.change([&](DataSet& d) { d.setField(field, value); });
        }));
    }
    void deleteElsewhere(qint64 rec) {
        ASSERT_TRUE(runElsewhere([&] {
            DataSet other;
            OpenQBG(data(), other, true, false);
            other.go(rec);
            other.change([](DataSet& d) { d.remove(); });
        }));
    }
    // A field of record `rec` as another program reads it now.
    QString stored(qint64 rec, const char* field) {
        DataSet other;
        OpenQBG(data(), other, true, false);
        other.go(rec);
        return other.field(field).trimmed();
    }
};

// The goods window: the item and the price; the stock is not shown.
class ShownGoodsWindow : public qb::kit::TxListForm {
  public:
    explicit ShownGoodsWindow(DataSet& ds) : m_ds(ds) {
        name = new QLineEdit(this);
        price = new QLineEdit(this);
        bindField(name, "QBG02", true);
        bindField(price, "QBG03", true);
        setTable(&m_ds);
    }
    QLineEdit* name;
    QLineEdit* price;

  protected:
    void OpenTables() override {}

  private:
    DataSet& m_ds;
};

} // namespace

// "자료수정" on a record shown before another program changed it reads it
// again: the inputs show what is stored, and the save of a field the other
// program did not touch keeps its change.
TEST(ShownChanges, AChangeStartsFromTheStoredRecord) {
    ShownGoods g;
    ShownGoodsWindow w(g.ds);
    g.ds.go(1);
    w.ShowCurrent();
    EXPECT_EQ(w.name->text(), "사과");
    g.changeElsewhere(1, "QBG02", "풋사과");
    w.ChangeRecord();
    EXPECT_EQ(w.name->text(), "풋사과");

    // The stock, which the window does not show, changes meanwhile: the save
    // goes in and the stock stays as the other program left it.
    g.changeElsewhere(1, "QBG04", "B");
    w.price->setText("1200");
    qb::kit::MessageScript messages;
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    EXPECT_EQ(w.state(), qb::kit::ListState::Browse);
    EXPECT_EQ(g.stored(1, "QBG02"), "풋사과");
    EXPECT_EQ(g.stored(1, "QBG03"), "1200");
    EXPECT_EQ(g.stored(1, "QBG04"), "B");
}

// Both users change the item: the later save writes nothing and asks. "아니오"
// stays with the input (a second save asks again); "예" shows the stored
// record and the change goes on from it.
TEST(ShownChanges, ASaveOverAnotherUsersChangeAsksAndWritesNothing) {
    ShownGoods g;
    ShownGoodsWindow w(g.ds);
    g.ds.go(1);
    w.ChangeRecord();
    g.changeElsewhere(1, "QBG02", "홍옥");
    w.name->setText("부사");
    w.price->setText("900");

    qb::kit::MessageScript messages;
    messages.answer(false);
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w.state(), qb::kit::ListState::Change);
    EXPECT_EQ(w.name->text(), "부사");
    EXPECT_EQ(g.stored(1, "QBG02"), "홍옥");
    EXPECT_EQ(g.stored(1, "QBG03"), "1000");

    messages.clear();
    messages.answer(true);
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(messages.texts(), QStringList{xRecordChangedText()});
    EXPECT_EQ(w.state(), qb::kit::ListState::Change);
    EXPECT_EQ(w.name->text(), "홍옥");
    EXPECT_EQ(w.price->text(), "1000");
    EXPECT_EQ(g.stored(1, "QBG02"), "홍옥");

    // From the stored record the change goes in; the record is not left locked.
    messages.clear();
    w.price->setText("950");
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(messages.count(), 0) << messages.last().toStdString();
    EXPECT_EQ(w.state(), qb::kit::ListState::Browse);
    EXPECT_EQ(g.stored(1, "QBG03"), "950");
    EXPECT_TRUE(runElsewhere([&] {
        DataSet other;
        OpenQBG(g.data(), other, true, false);
        other.go(1);
        other.lock();
    }));

    // Deleted meanwhile: the deleted-record message, nothing written.
    w.ChangeRecord();
    g.deleteElsewhere(1);
    w.name->setText("국광");
    messages.clear();
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(messages.texts(), QStringList{xRecordDeletedText()});
    EXPECT_EQ(w.state(), qb::kit::ListState::Change);
    EXPECT_EQ(g.stored(1, "QBG02"), "홍옥");
}

// The check as writers of their own meet it: a change() of a field changed
// since the image, a lock() of a record changed in any field, a memo's
// contents; a data set's own write moves its image on.
TEST(ShownChanges, EveryLockedWriteOfAShownRecordIsChecked) {
    ShownGoods g;
    g.ds.go(2);
    ASSERT_TRUE(g.ds.beginChange());
    g.changeElsewhere(2, "QBG04", "Z");
    // The price was not changed elsewhere: written.
    EXPECT_NO_THROW(g.ds.change([](DataSet& d) { d.setInteger("QBG03", 5); }));
    // The stock was.
    EXPECT_THROW(g.ds.change([](DataSet& d) { d.setField("QBG04", "Q"); }), qb::kit::RecordChanged);
    EXPECT_THROW(g.ds.lock(), qb::kit::RecordChanged);
    EXPECT_EQ(g.stored(2, "QBG04"), "Z");
    EXPECT_EQ(g.stored(2, "QBG03"), "5");
    // Forgotten, the image checks nothing more.
    g.ds.endChange();
    EXPECT_NO_THROW(g.ds.change([](DataSet& d) { d.setField("QBG04", "Q"); }));
    EXPECT_EQ(g.stored(2, "QBG04"), "Q");
    // Our own writes move the image on: a second save of the change goes in.
    ASSERT_TRUE(g.ds.beginChange());
    EXPECT_NO_THROW(g.ds.change([](DataSet& d) { d.setField("QBG02", "신고"); }));
    EXPECT_NO_THROW(g.ds.change([](DataSet& d) { d.setField("QBG02", "원황"); }));
    EXPECT_EQ(g.stored(2, "QBG02"), "원황");

    // A memo written elsewhere since the image: its contents count.
    g.create(u"ZNFRONT");
    DataSet front;
    OpenZNFRONT(g.data(), front, true, false);
    front.append([](DataSet& d) { d.setField("ZNFRONT88", "첫 메모"); });
    front.goTop();
    ASSERT_TRUE(front.beginChange());
    ASSERT_TRUE(runElsewhere([&] {
        DataSet other;
        OpenZNFRONT(g.data(), other, true, false);
        other.goTop();
        other.change([](DataSet& d) { d.setField("ZNFRONT88", "다른 PC의 메모"); });
    }));
    EXPECT_THROW(front.change([](DataSet& d) { d.setField("ZNFRONT88", "덮어쓰기"); }),
                 qb::kit::RecordChanged);
    front.goTop();
    EXPECT_EQ(front.fieldTrim("ZNFRONT88"), "다른 PC의 메모");
}

// A write of several rows checks every row before it writes any: a row
// another user changed or deleted since it was shown stops the whole work,
// and no row stays locked.
TEST(ShownChanges, RowLocksCheckEveryRowFirst) {
    for (const bool deleted : {false, true}) {
        ShownGoods g;
        for (const qint64 rec : {1, 2}) {
            g.ds.go(rec);
            ASSERT_TRUE(g.ds.beginChange());
        }
        if (deleted)
            g.deleteElsewhere(2);
        else
            g.changeElsewhere(2, "QBG02", "돌배");
        {
            qb::tables::RowLocks rows;
            rows.add(g.ds, {1, 2}, [](DataSet& d) { d.setField("QBG02", "감"); });
            if (deleted)
                EXPECT_THROW(rows.lockAll(), qb::kit::RecordDeleted);
            else
                EXPECT_THROW(rows.lockAll(), qb::kit::RecordChanged);
        }
        EXPECT_EQ(g.stored(1, "QBG02"), "사과");
        EXPECT_TRUE(runElsewhere([&] {
            DataSet other;
            OpenQBG(g.data(), other, true, false);
            for (const qint64 rec : {1, 2}) {
                other.go(rec);
                other.lock();
                other.unlock();
            }
        })) << "no row is left locked";
        // Without images only a deleted row stops the work.
        g.ds.endChange();
        qb::tables::RowLocks rows;
        rows.add(g.ds, {1, 2}, [](DataSet& d) { d.setField("QBG04", "C"); });
        if (deleted) {
            EXPECT_THROW(rows.lockAll(), qb::kit::RecordDeleted);
        } else {
            rows.lockAll();
            rows.writeAll();
            EXPECT_EQ(g.stored(2, "QBG04"), "C");
            EXPECT_EQ(g.stored(2, "QBG02"), "돌배");
        }
    }
}

// A written undo takes back what it can and says when it could not: a
// record no longer in the table (packed away elsewhere while the data set
// was closed) is not taken back, and the undo is not whole.
TEST(ShownChanges, AWrittenUndoThatCannotReachARecordIsNotWhole) {
    ShownGoods g;
    qb::tables::WriteUndo undo;
    g.ds.go(1);
    undo.changing(g.ds);
    g.ds.change([](DataSet& d) { d.setField("QBG02", "감"); });
    g.ds.append([](DataSet& d) { d.setField("QBG01", "003"); });
    undo.appended(g.ds);
    ASSERT_EQ(g.ds.recNo(), 3);
    g.ds.close();
    {
        DataSet other;
        other.setTableName("QBG.DBF");
        other.setDatabaseName(g.data());
        other.setExclusive(true);
        other.open();
        other.go(3);
        other.change([](DataSet& d) { d.remove(); });
        other.pack();
    }
    g.ds.open();
    EXPECT_FALSE(undo.takeBack());
    EXPECT_EQ(g.stored(1, "QBG02"), "사과");
}

// A writer that finds the shown row by its key in a data set of its own: a
// row made since none was shown, a shown row deleted or moved to another key,
// or changed in a field the write sets, stops it; the row as shown goes in.
TEST(ShownChanges, ARowFoundAgainByItsKeyIsCheckedAsShown) {
    ShownGoods g;
    g.ds.go(1);
    const qb::tables::RecordImage apple = g.ds.image();
    const auto saveApple = [&](const qb::tables::RecordImage& shown, const QString& item) {
        DataSet own;
        OpenQBG(g.data(), own, true, false);
        own.setOrderTag("QBG01");
        const bool found = own.seek("001") && own.fieldTrim("QBG01") == "001";
        own.keepShownRow(shown, found);
        own.change([&](DataSet& d) { d.setField("QBG02", item); });
    };
    EXPECT_THROW(saveApple(qb::tables::RecordImage(), "감"), qb::kit::RecordChanged) << "none was shown";
    g.changeElsewhere(1, "QBG02", "홍로");
    EXPECT_THROW(saveApple(apple, "감"), qb::kit::RecordChanged);
    EXPECT_EQ(g.stored(1, "QBG02"), "홍로");
    g.ds.go(1);
    const qb::tables::RecordImage hongro = g.ds.image();
    EXPECT_NO_THROW(saveApple(hongro, "감"));
    EXPECT_EQ(g.stored(1, "QBG02"), "감");
    g.changeElsewhere(1, "QBG01", "009");
    EXPECT_THROW(saveApple(hongro, "배"), qb::kit::RecordChanged) << "moved to another key";
    g.changeElsewhere(1, "QBG01", "001");
    g.deleteElsewhere(1);
    EXPECT_THROW(saveApple(hongro, "배"), qb::kit::RecordDeleted);
}
