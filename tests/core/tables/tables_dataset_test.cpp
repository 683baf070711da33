// The data set over the table engine: settings, errors, the cursor a list
// window runs on, and the write discipline.
#include "core/tables/tables_support.h"

#include "common/elsewhere.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"
#include "common/full_disk.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/DeletedRecords.h"
#include "core/tables/EngineError.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"
#include "platform/fs/fileio.h"
#include "platform/text/cp949.h"
#include "platform/xbase/create.h"
#include "platform/xbase/intent_log.h"
#include "platform/xbase/nsx_index.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <ctime>

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

// Goods: QBG01 C3 number, QBG02 C14 item, QBG03 N9 price, QBG04 C4 stock.
struct Goods : TablesFixture {
    DataSet ds;
    Goods() {
        create(u"QBG");
        OpenQBG(data(), ds, true, false);
    }
    void add(const QString& no, const QString& item, int price = 0, const QString& stock = QString()) {
        ds.append([&](DataSet& d) {
            d.setField("QBG01", no);
            d.setField("QBG02", item);
            d.setInteger("QBG03", price);
            d.setField("QBG04", stock);
        });
    }
    // Items in the current order, through the query.
    QStringList items() { return columnOf(ds, "QBG02"); }
};

// A list window over the goods whose own write fails after its input was
// written into the record.
class FailingGoodsWindow : public qb::kit::TxListForm {
  public:
    explicit FailingGoodsWindow(DataSet& ds) : m_ds(ds) {
        name = new QLineEdit(this);
        bindField(name, "QBG02");
        setTable(&m_ds);
    }
    QLineEdit* name;

  protected:
    void OpenTables() override {}
    void WriteEntry() override {
        TxListForm::WriteEntry();
        m_ds.setField("NOSUCH", "x");
    }

  private:
    DataSet& m_ds;
};

// A goods window as the user fills it: the item and its price, a whole number.
class GoodsWindow : public qb::kit::TxListForm {
  public:
    explicit GoodsWindow(DataSet& ds) : m_ds(ds) {
        name = new QLineEdit(this);
        price = new QLineEdit(this);
        bindField(name, "QBG02");
        setTable(&m_ds);
    }
    QLineEdit* name;
    QLineEdit* price;

  protected:
    void OpenTables() override {}
    void WriteEntry() override {
        TxListForm::WriteEntry();
        m_ds.setInteger("QBG03", price->text().toLongLong());
    }

  private:
    DataSet& m_ds;
};

} // namespace

TEST(TablesDataSet, SettingsOfAnOpenTableCannotChange) {
    Goods g;
    EXPECT_EQ(errorOf([&] { g.ds.setTableName("QBC.DBF"); }),
              "Cannot perform this operation on an open table");
    EXPECT_EQ(errorOf([&] { g.ds.setExclusive(true); }), "Cannot perform this operation on an open table");
    EXPECT_EQ(errorOf([&] { g.ds.setCommitLevel(qb::xbase::CommitLevel::Normal); }),
              "Cannot change the commit level while the table is opened");
    EXPECT_TRUE(g.ds.active());
    g.ds.close();
    EXPECT_FALSE(g.ds.active());
    EXPECT_NO_THROW(g.ds.setExclusive(true));
    g.ds.close(); // closing a closed data set does nothing
}

TEST(TablesDataSet, EngineFailuresAreErrorsWithTheEngineText) {
    Goods g;
    g.add("001", "사과");
    DataSet other;
    OpenQBG(g.data(), other, true, false);
    other.goTop();
    g.ds.goTop();
    g.ds.lock();
    EXPECT_EQ(errorOf([&] { other.lock(); }), qb::recordLockFailureText());
    // In Korean, what to do, and the engine's words in brackets after them.
    EXPECT_EQ(errorOf([&] { other.lock(); }),
              "다른 사용자나 다른 작업이 이 자료를 사용중이므로 지금은 고칠 수 없습니다.\r"
              "잠시 후 다시 작업하십시요.\r\r[Record Lock Failure. May be locked by another user or task.]");
    EXPECT_EQ(errorOf([&] { other.change([](DataSet& d) { d.setField("QBG02", "배"); }); }),
              qb::recordLockFailureText());
    g.ds.unlock();
    EXPECT_NO_THROW(other.change([](DataSet& d) { d.setField("QBG02", "배"); }));
    g.ds.go(1);
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "배") << "a change committed by another handle is seen";

    EXPECT_NE(errorOf([&] { g.ds.field("NOSUCH"); }), "");
    EXPECT_NE(errorOf([&] { g.ds.setQuery("QBG02 = "); }).indexOf("QBG02 = "), -1)
        << "a bad query names itself";
    DataSet missing;
    EXPECT_NE(
        errorOf([&] { OpenQBC(g.data(), missing, false, false); }).indexOf("QBC.DBF", 0, Qt::CaseInsensitive),
        -1);
}

// A report reads the same fields of every record by their places: what it
// reads is what a read by name gives, and a field the table lacks is the
// same error.
TEST(TablesDataSet, FieldsReadByPlaceAsByName) {
    Goods g;
    g.add("001", "사과", 1500, "품절");
    g.add("002", "배", -20);
    const int item = g.ds.fieldPlace("qbg02"), price = g.ds.fieldPlace("QBG03");
    int records = 0;
    for (g.ds.goTop(); !g.ds.eof(); g.ds.skip(1), ++records) {
        EXPECT_EQ(g.ds.fieldAt(item), g.ds.field("QBG02"));
        EXPECT_EQ(g.ds.fieldAt(price), g.ds.field("QBG03"));
        EXPECT_EQ(g.ds.integerAt(price), g.ds.integer("QBG03"));
    }
    EXPECT_EQ(records, 2);
    EXPECT_EQ(g.ds.fieldAt(item), g.ds.field("QBG02")) << "at the end as by name";
    const QString missing = errorOf([&] { g.ds.field("NOSUCH"); });
    EXPECT_NE(missing, "");
    EXPECT_EQ(errorOf([&] { g.ds.fieldPlace("NOSUCH"); }), missing);
}

// Widths count CP949 bytes and a double-byte character is never cut in two.
TEST(TablesDataSet, TextsAreCutToTheFieldOnACharacterBoundary) {
    Goods g;
    const struct {
        const char* field;
        const char* text;
        const char* stored;
    } cases[] = {
        {"QBG04", "품절", "품절"},                        // exactly the width
        {"QBG04", "품절상품", "품절"},                    // cut between characters
        {"QBG04", "a품절", "a품 "},                       // the last character would straddle the cut
        {"QBG01", "가나", "가 "},                         // C3: the second syllable does not fit
        {"QBG02", "똠방각하 똠방각하", "똠방각하 똠방 "}, // extended syllables, 14 bytes
        {"QBG02", "short", "short         "},
    };
    for (const auto& c : cases) {
        g.add("", "");
        g.ds.change([&](DataSet& d) { d.setField(c.field, QString::fromUtf8(c.text)); });
        EXPECT_EQ(g.ds.field(c.field), QString::fromUtf8(c.stored)) << c.field << " " << c.text;
        const QByteArray bytes = g.ds.table().fieldBytes(c.field).value();
        EXPECT_EQ(bytes, qb::cp949::encode(QString::fromUtf8(c.stored))) << c.text;
    }
}

TEST(TablesDataSet, CursorOverTheTable) {
    Goods g;
    // An empty table: both ends at once.
    g.ds.goTop();
    EXPECT_TRUE(g.ds.eof());
    EXPECT_TRUE(g.ds.bof());
    EXPECT_EQ(g.ds.count(), 0);
    EXPECT_EQ(g.ds.position(), 0);

    for (const auto& [no, item] :
         {std::pair{"003", "다래"}, {"001", "가지"}, {"002", "나물"}, {"004", "라임"}})
        g.add(no, item);
    EXPECT_EQ(g.ds.tagCount(), 2);
    EXPECT_EQ(g.ds.tagName(1), "QBG01");
    EXPECT_EQ(g.ds.tagName(3), "");
    EXPECT_EQ(g.ds.order(), 1);
    EXPECT_EQ(g.items(), QStringList({"가지", "나물", "다래", "라임"}));

    g.ds.goTop();
    EXPECT_EQ(g.ds.skip(2), 2);
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "다래");
    EXPECT_EQ(g.ds.position(), 3);
    EXPECT_EQ(g.ds.skip(5), 2) << "the step past the last record counts";
    EXPECT_TRUE(g.ds.eof());
    EXPECT_EQ(g.ds.recNo(), 5);
    EXPECT_EQ(g.ds.skip(-1), -1);
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "라임");
    EXPECT_EQ(g.ds.skip(-10), -3);
    EXPECT_TRUE(g.ds.bof());
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "가지");

    // Soft seek: the next greater key, or the end.
    EXPECT_TRUE(g.ds.seek("002"));
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "나물");
    g.ds.setOrderTag("qbg02");
    EXPECT_EQ(g.ds.order(), 2);
    EXPECT_FALSE(g.ds.seek("나무"));
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "나물");
    EXPECT_TRUE(g.ds.seek("다"));
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "다래");
    EXPECT_FALSE(g.ds.seek("하"));
    EXPECT_TRUE(g.ds.eof());

    // Records are remembered by number across orders and queries.
    EXPECT_TRUE(g.ds.go(1));
    EXPECT_EQ(g.ds.fieldTrim("QBG01"), "003");
    EXPECT_FALSE(g.ds.go(99));
    EXPECT_TRUE(g.ds.eof());
    EXPECT_EQ(g.ds.recCount(), 4);

    g.ds.setQuery("QBG02 = \"나\" .or. QBG02 = \"라\"");
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "나물") << "a new query goes to the first record";
    EXPECT_EQ(g.ds.count(), 2);
    EXPECT_EQ(g.items(), QStringList({"나물", "라임"}));
    g.ds.setQuery("");
    EXPECT_EQ(g.ds.count(), 4);
    EXPECT_EQ(g.ds.query(), "");

    // Deleted records are hidden but keep their numbers.
    EXPECT_TRUE(g.ds.removeKey("나물"));
    EXPECT_EQ(g.items(), QStringList({"가지", "다래", "라임"}));
    EXPECT_EQ(g.ds.recCount(), 4);
    EXPECT_TRUE(g.ds.go(3));
    EXPECT_TRUE(g.ds.deleted());

    EXPECT_NE(errorOf([&] { g.ds.setOrder(3); }), "");
    EXPECT_EQ(g.ds.order(), 2);
}

TEST(TablesDataSet, NewOrReuseMatchesTheWholeKey) {
    Goods g;
    // QBC: QBC01 C3, QBC02 C14; tag QBC01.
    g.create(u"QBC");
    DataSet c;
    OpenQBC(g.data(), c, true, false);
    auto save = [&](const QString& key, const QString& name) {
        return c.save(key, [&](DataSet& d) {
            d.setField("QBC01", key);
            d.setField("QBC02", name);
        });
    };
    EXPECT_TRUE(save("12", "첫째"));
    EXPECT_TRUE(save("123", "둘째"));
    EXPECT_FALSE(save("12", "첫째 고침")) << "the record of the key is reused";
    EXPECT_FALSE(save("12 ", "blanks after the key do not count"));
    EXPECT_TRUE(save("1", "a key that only begins another is new"));
    EXPECT_EQ(c.recCount(), 3);
    EXPECT_TRUE(c.seek("123"));
    EXPECT_EQ(c.fieldTrim("QBC02"), "둘째");

    // A deleted record is not reused: a new one is appended.
    EXPECT_FALSE(c.removeKey("9"));
    EXPECT_FALSE(c.removeKey("1 2"));
    EXPECT_TRUE(c.removeKey("12"));
    EXPECT_EQ(c.count(), 2);
    EXPECT_TRUE(c.seek("123")) << "the longer key stays";
    EXPECT_TRUE(save("12", "다시"));
    EXPECT_EQ(c.recCount(), 4);
    EXPECT_EQ(c.count(), 3);

    // The locks are released after every operation.
    DataSet other;
    OpenQBC(g.data(), other, true, false);
    for (other.goTop(); !other.eof(); other.skip(1)) {
        EXPECT_NO_THROW(other.lock());
        other.unlock();
    }
}

// A writer that fails leaves the record as it was, unlocked; a record appended
// for it does not show up as a blank row.
TEST(TablesDataSet, AFailingWriterWritesNothing) {
    Goods g;
    g.add("001", "사과", 1000);
    g.ds.goTop();
    auto failing = [](DataSet& d) {
        d.setField("QBG02", "반쯤");
        d.setInteger("QBG03", 5);
        d.setField("NOSUCH", "x");
    };
    EXPECT_NE(errorOf([&] { g.ds.change(failing); }), "");
    g.ds.go(1);
    EXPECT_EQ(g.ds.fieldTrim("QBG02"), "사과");
    EXPECT_EQ(g.ds.integer("QBG03"), 1000);
    // A new record's values are checked before it is added: nothing is left behind.
    EXPECT_NE(errorOf([&] { g.ds.append(failing); }), "");
    EXPECT_EQ(g.ds.recCount(), 1);
    EXPECT_EQ(g.ds.count(), 1);
    EXPECT_EQ(g.items(), QStringList({"사과"}));
    // A number too wide for its field is refused, not stored as stars.
    EXPECT_NE(errorOf([&] { g.ds.change([](DataSet& d) { d.setInteger("QBG03", 1234567890LL); }); }), "");
    g.ds.go(1);
    EXPECT_EQ(g.ds.integer("QBG03"), 1000);

    DataSet other;
    OpenQBG(g.data(), other, true, false);
    other.go(1);
    EXPECT_NO_THROW(other.lock());
}

// A list window saves through the data set: a save that fails leaves neither
// a half-changed record nor a blank row.
TEST(TablesDataSet, AListWindowsFailedSaveWritesNothing) {
    Goods g;
    g.add("001", "사과", 1000);
    FailingGoodsWindow w(g.ds);
    g.ds.goTop();
    w.ChangeRecord();
    w.name->setText("배");
    EXPECT_NE(errorOf([&] { w.SaveRecord(); }), "");
    w.NewRecord();
    w.name->setText("감");
    EXPECT_NE(errorOf([&] { w.SaveRecord(); }), "");
    EXPECT_EQ(g.items(), QStringList({"사과"}));

    DataSet other;
    OpenQBG(g.data(), other, true, false);
    other.go(1);
    EXPECT_NO_THROW(other.lock());
}

// A value the field cannot take is refused before a record is added for it:
// the record count, deleted records included, stays as it was.
TEST(TablesDataSet, RefusedNewRecordsLeaveNothingBehind) {
    Goods g;
    g.add("001", "사과", 1000);
    GoodsWindow w(g.ds);
    qb::kit::MessageScript messages;
    for (int i = 0; i < 2; ++i) {
        w.NewRecord();
        w.name->setText("배");
        w.price->setText("1250050000"); // ten digits for a field of nine
        qb::kit::guarded([&] { w.SaveRecord(); });
        EXPECT_EQ(w.state(), qb::kit::ListState::New) << "the input stays to be mended";
        w.CancelEdit();
    }
    EXPECT_EQ(g.ds.recCount(), 1);
    EXPECT_EQ(g.items(), QStringList({"사과"}));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().startsWith("입력한 값이 QBG03 항목의 자리수(9자리)보다 커서"))
        << qPrintable(messages.last());
    EXPECT_TRUE(messages.last().contains("1250050000"));

    // The same values written for real go in.
    w.NewRecord();
    w.name->setText("배");
    w.price->setText("125005000");
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(w.state(), qb::kit::ListState::Browse);
    EXPECT_EQ(g.ds.recCount(), 2);
    g.ds.go(2);
    EXPECT_EQ(g.ds.integer("QBG03"), 125005000);
}

// Two users on one table: one deletes the record the other is changing. The
// change is not written into the deleted record; the user is told and keeps
// the input.
TEST(TablesDataSet, AnEditOfARecordDeletedMeanwhileIsNotWritten) {
    Goods g;
    g.add("001", "사과", 1000);
    g.add("002", "배", 2000);
    GoodsWindow w(g.ds);
    g.ds.go(1);
    w.ChangeRecord();
    w.name->setText("감");
    w.price->setText("3000");

    DataSet other;
    OpenQBG(g.data(), other, true, false);
    other.go(1);
    other.change([](DataSet& d) { d.remove(); });

    qb::kit::MessageScript messages;
    qb::kit::guarded([&] { w.SaveRecord(); });
    EXPECT_EQ(messages.texts(), QStringList{xRecordDeletedText()});
    EXPECT_EQ(w.state(), qb::kit::ListState::Change);
    EXPECT_EQ(w.name->text(), "감");
    EXPECT_EQ(w.price->text(), "3000");

    other.go(1);
    EXPECT_TRUE(other.deleted());
    EXPECT_EQ(other.fieldTrim("QBG02"), "사과");
    EXPECT_EQ(other.integer("QBG03"), 1000);
    EXPECT_NO_THROW(other.lock()) << "the record is not left locked";
    other.unlock();
    EXPECT_EQ(g.items(), QStringList({"배"}));

    // A procedure's change of it fails alike, with the same words.
    g.ds.go(1);
    EXPECT_EQ(errorOf([&] { g.ds.change([](DataSet& d) { d.setField("QBG02", "귤"); }); }),
              xRecordDeletedText());
}

// The engine's failures as the user reads them: in Korean, naming the file or
// the field; the record-lock text as the engine words it.
TEST(TablesDataSet, EngineErrorsReachTheUserInKorean) {
    Goods g;
    g.add("001", "사과", 1000);
    const QString qbg = QDir::toNativeSeparators(g.ds.path());
    qb::kit::MessageScript messages;
    const auto shown = [&](const std::function<void()>& act) {
        messages.clear();
        qb::kit::guarded(act);
        return messages.last();
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        QString starts;
        QString names;
    };
    DataSet missing;
    const QString broken = g.path("BROKEN.DBF");
    QFile::copy(g.ds.path(), broken);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(20)); // the header is cut off
    }
    DataSet damaged("BROKEN.DBF");
    damaged.setDatabaseName(g.data());
    DataSet alone;
    // A table whose index has another engine's tag (Str() is none of ours).
    ASSERT_TRUE(qb::xbase::createTable(g.path("FOREIGN.DBF"), {{"CODE", 'C', 5, 0}, {"QTY", 'N', 12, 0}}));
    {
        qb::xbase::Table t;
        ASSERT_TRUE(t.open(g.data(), "FOREIGN.DBF", qb::xbase::OpenMode::Exclusive));
        qb::xbase::TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"CODE", "CODE"}}));
        qb::xbase::nsx::TagHeader h;
        h.keyType = qb::xbase::KeyType::Char;
        h.keySize = 17;
        h.keyExpr = "Str(QTY,12)+CODE";
        ASSERT_TRUE(o.index()->addTag("QTYCODE", h, {}));
        ASSERT_TRUE(t.close());
    }
    DataSet foreign("FOREIGN.DBF");
    foreign.setDatabaseName(g.data());
    // The same, where a writer died rewriting the index: it cannot be built
    // again here, so the open is the same read-only one.
    ASSERT_TRUE(QFile::copy(g.path("FOREIGN.DBF"), g.path("REBUILT.DBF")));
    ASSERT_TRUE(QFile::copy(g.path("FOREIGN.NSX"), g.path("REBUILT.NSX")));
    {
        qb::xbase::IntentLog dead;
        ASSERT_TRUE(dead.open(qb::xbase::IntentLog::pathFor(g.path("REBUILT.DBF")), 1 + 5 + 12, true));
        ASSERT_TRUE(dead.markRewriting(false));
    }
    DataSet rebuilt("REBUILT.DBF");
    rebuilt.setDatabaseName(g.data());
    // An index whose tag holds shorter keys than its expression makes.
    ASSERT_TRUE(qb::xbase::createTable(g.path("CUTKEY.DBF"), {{"CODE", 'C', 5, 0}}));
    {
        qb::xbase::Table t;
        ASSERT_TRUE(t.open(g.data(), "CUTKEY.DBF", qb::xbase::OpenMode::Exclusive));
        qb::xbase::TableOrders o(t);
        ASSERT_TRUE(o.createTags({{"CODE", "CODE"}}));
        ASSERT_TRUE(t.close());
        QFile f(g.path("CUTKEY.NSX"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray root = f.read(1024);
        ASSERT_TRUE(f.seek(qFromLittleEndian<quint32>(root.constData() + 26) + 14));
        f.write(QByteArray("CODE+CODE\0", 10));
    }
    DataSet cutKey("CUTKEY.DBF");
    cutKey.setDatabaseName(g.data());
    const QList<Case> cases = {
        {"a missing table", [&] { OpenQBC(g.data(), missing, false, false); }, "자료파일이 없습니다.",
         "QBC.DBF"},
        {"a damaged file", [&] { damaged.open(); }, "자료파일이 손상되어 읽거나 저장할 수 없습니다.", broken},
        {"a value too wide", [&] { g.ds.change([](DataSet& d) { d.setInteger("QBG03", 1234567890LL); }); },
         "입력한 값이 QBG03 항목의 자리수(9자리)보다 커서 저장할 수 없습니다.", "1234567890"},
        {"text that is no number", [&] { g.ds.change([](DataSet& d) { d.setField("QBG03", "12a"); }); },
         "QBG03 항목에는 숫자만 저장할 수 있습니다.", qbg},
        {"a field the file lacks", [&] { g.ds.field("NOSUCH"); }, "자료파일에 NOSUCH 항목이 없습니다.", qbg},
        {"a table in use",
         [&] {
             alone.setTableName("QBG.DBF");
             alone.setDatabaseName(g.data());
             alone.setExclusive(true);
             alone.open();
         },
         "다른 사용자나 다른 작업이 자료파일을 사용중이므로 열 수 없습니다.", qbg},
        {"a read-only file",
         [&] {
             qb::tables::raiseEngineError({qb::xbase::ErrorCode::ReadOnly, qbg + " is read-only"}, qbg);
         },
         "읽기전용 자료파일이므로 저장할 수 없습니다.", qbg},
        {"an index tag the engine cannot evaluate",
         [&] {
             foreign.open();
             foreign.append([](DataSet& d) { d.setField("CODE", "K1"); });
         },
         "색인의 QTYCODE 태그(식 \"Str(QTY,12)+CODE\")를 이 프로그램이 계산할 수 없어",
         QDir::toNativeSeparators(g.path("FOREIGN.DBF"))},
        {"such a tag where the index is due to be built again",
         [&] {
             rebuilt.open();
             rebuilt.append([](DataSet& d) { d.setField("CODE", "K1"); });
         },
         "색인의 QTYCODE 태그(식 \"Str(QTY,12)+CODE\")를 이 프로그램이 계산할 수 없어",
         QDir::toNativeSeparators(g.path("REBUILT.DBF"))},
        {"a damaged index",
         [&] {
             cutKey.open();
             cutKey.setOrder(1);
         },
         "색인(인덱스) 파일이 손상되어 자료를 찾거나 저장할 수 없습니다.",
         QDir::toNativeSeparators(g.path("CUTKEY.NSX"))},
    };
    for (const Case& c : cases) {
        const QString text = shown(c.act);
        EXPECT_TRUE(text.startsWith(c.starts)) << c.what << ": " << qPrintable(text);
        EXPECT_TRUE(text.contains(c.names)) << c.what << ": " << qPrintable(text);
    }
    EXPECT_EQ(damaged.path(), broken);

    // The record lock keeps the engine's words.
    DataSet other;
    OpenQBG(g.data(), other, true, false);
    other.go(1);
    other.lock();
    g.ds.go(1);
    EXPECT_EQ(shown([&] { g.ds.change([](DataSet& d) { d.setField("QBG02", "배"); }); }),
              qb::recordLockFailureText());
}

// A write the disk refuses names the file and the reason, as every failed
// write of the program does.
TEST(TablesDataSet, AWriteAFullDiskRefusesNamesTheReason) {
    QB_ON_FULL_DISK();
    Goods g;
    g.add("001", "사과", 1000);
    qb::kit::MessageScript messages;
    {
        fulldisk::Full full(g.data());
        qb::kit::guarded([&] {
            for (int i = 2; i < 200; ++i)
                g.add(QString::number(i).rightJustified(3, u'0'), QStringLiteral("배"), i);
        });
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("자료파일을 읽거나 쓰지 못했습니다.")))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("QBG.")) &&
                messages.last().endsWith(QStringLiteral("\r사유 : 디스크 공간 부족")))
        << messages.last().toStdString();
}

// Marks and renumbering change the very field the query or the order reads;
// every chosen record is written exactly once all the same.
TEST(TablesDataSet, BulkChangeVisitsEveryChosenRecordOnce) {
    Goods g;
    for (int i = 1; i <= 30; ++i)
        g.add(QString::number(i).rightJustified(3, u'0'),
              QStringLiteral("품목%1").arg(i, 2, 10, QLatin1Char('0')), i,
              i % 3 == 0 ? QStringLiteral("품절") : QString());
    g.ds.setOrderTag("QBG02");
    g.ds.setQuery("QBG01 > \"005\"");
    g.ds.go(7);
    int calls = 0;
    const qint64 written = g.ds.bulkChange("QBG04 = \"품절\"", [&](DataSet& d) {
        ++calls;
        d.setField("QBG04", "");                          // leaves the query
        d.setField("QBG02", "가" + d.fieldTrim("QBG02")); // moves to the front of the order
        d.setInteger("QBG03", d.integer("QBG03") + 1000);
    });
    EXPECT_EQ(written, 10);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(g.ds.speedMode());
    EXPECT_EQ(g.ds.recNo(), 7) << "the current record stays";
    EXPECT_EQ(g.ds.order(), 2);
    EXPECT_EQ(g.ds.query(), "QBG01 > \"005\"");
    g.ds.setQuery("");
    for (g.ds.goTop(); !g.ds.eof(); g.ds.skip(1)) {
        const qint64 n = g.ds.recNo();
        EXPECT_EQ(g.ds.integer("QBG03"), n % 3 == 0 ? n + 1000 : n) << n;
        EXPECT_EQ(g.ds.fieldTrim("QBG04"), "") << n;
    }
    EXPECT_EQ(g.ds.bulkChange("", [](DataSet&) {}), 30);

    // Deleted records are left alone.
    g.ds.go(1);
    g.ds.change([](DataSet& d) { d.remove(); });
    EXPECT_EQ(g.ds.bulkChange("", [](DataSet& d) { d.setField("QBG04", "표시"); }), 29);
    g.ds.go(1);
    EXPECT_EQ(g.ds.fieldTrim("QBG04"), "");
}

// The kit's data grid on a real table: it follows the order, the query,
// the user's moves and records another user appended.
TEST(TablesDataSet, TheDataGridRunsOnIt) {
    Goods g;
    for (int i = 1; i <= 500; ++i)
        g.add(QString::number(i % 1000).rightJustified(3, u'0'), QStringLiteral("품목%1").arg(1000 - i),
              i * 10);
    qb::kit::TxDBGrid grid;
    grid.setColumns(
        {{"QBG01", "순번", 40}, {"QBG02", "품목", 120}, {"QBG03", "단가", 80, 'R', "##,###,##0"}});
    grid.resize(400, 300);
    g.ds.setOrder(2);
    g.ds.goTop();
    grid.setCursor(&g.ds);
    grid.show();
    QCoreApplication::processEvents();
    auto cell = [&](int row, int col) {
        return grid.model()->data(grid.model()->index(row, col)).toString();
    };
    EXPECT_EQ(grid.model()->rowCount(), 500);
    EXPECT_EQ(cell(0, 1), "품목500");
    EXPECT_EQ(cell(499, 2), "10");
    EXPECT_EQ(cell(0, 2), "5,000");
    EXPECT_EQ(g.ds.recNo(), 500) << "reading rows leaves the current record";

    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.ds.recNo(), 1);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(g.ds.recNo(), 2);

    g.ds.setQuery("QBG02 = \"품목99\"");
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 10); // 990 to 999
    DataSet other;
    OpenQBG(g.data(), other, true, false);
    other.append([](DataSet& d) { d.setField("QBG02", "품목99X"); });
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 11);
    EXPECT_EQ(cell(10, 1), "품목99X");
}

// Where the data folder lies on another computer, a grid reads each block of
// rows it shows under one look at the index's change counter (a read of the
// index file), not one for each row and each record passed over.
TEST(TablesDataSet, TheDataGridLooksAtTheIndexOnceABlock) {
    Goods g;
    for (int i = 1; i <= 600; ++i)
        g.add(QString::number(i).rightJustified(3, u'0'), QStringLiteral("품목%1").arg(1000 - i), i);
    for (int rec = 1; rec <= 600; rec += 2) {
        g.ds.go(rec);
        g.ds.change([](DataSet& d) { d.remove(); });
    }
    qb::xbase::environment().networkFiles = true; // the fixture puts it back
    g.ds.close();
    OpenQBG(g.data(), g.ds, true, false);
    g.ds.setOrder(2);
    g.ds.goTop();
    const qb::xbase::NsxIndex& index = *g.ds.orders().index();
    ASSERT_FALSE(index.headerMapped());
    qb::kit::TxDBGrid grid;
    grid.setColumns({{"QBG01", "순번", 40}, {"QBG02", "품목", 120}});
    grid.resize(400, 300);
    grid.setCursor(&g.ds);
    grid.show();
    QCoreApplication::processEvents();
    const auto cell = [&](int row) { return grid.model()->data(grid.model()->index(row, 0)).toString(); };
    EXPECT_EQ(cell(0), "600");
    for (const int row : {150, 299, 10}) {
        const std::uint64_t before = index.counterReads();
        EXPECT_EQ(cell(row), QString::number(600 - 2 * row).rightJustified(3, u'0')) << row;
        EXPECT_EQ(index.counterReads() - before, 1u) << row;
    }
}

// A grid opens on the table's record count, which costs no reading, and cuts
// the rows hidden as deleted once a read meets the end; a scope or a query
// is counted at once.
TEST(TablesDataSet, TheDataGridOpensWithoutCountingTheTable) {
    Goods g;
    for (int i = 1; i <= 300; ++i)
        g.add(QString::number(i).rightJustified(3, u'0'), QStringLiteral("품목%1").arg(i), i);
    for (int rec = 281; rec <= 300; ++rec) {
        g.ds.go(rec);
        g.ds.change([](DataSet& d) { d.remove(); });
    }
    qb::kit::TxDBGrid grid;
    grid.setColumns({{"QBG01", "순번", 40}, {"QBG02", "품목", 120}});
    grid.resize(400, 300);
    const auto rows = [&] { return grid.model()->rowCount(); };
    const auto cell = [&](int row) { return grid.model()->data(grid.model()->index(row, 0)).toString(); };
    g.ds.setOrder(0);
    g.ds.goTop();
    grid.setCursor(&g.ds);
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), 300) << "opened on the bound";
    EXPECT_EQ(cell(0), "001");

    // The end: the hidden records' rows go, the last record is current.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), 280);
    EXPECT_EQ(grid.currentIndex().row(), 279);
    EXPECT_EQ(g.ds.recNo(), 280);
    EXPECT_EQ(cell(279), "280");

    // Paging down onto rows past the end cuts them the same way.
    g.ds.goTop();
    grid.refresh();
    EXPECT_EQ(rows(), 300);
    for (int i = 0; i < 40 && grid.currentIndex().row() < 279; ++i) {
        QTest::keyClick(&grid, Qt::Key_PageDown);
        grid.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(rows(), 280);
    EXPECT_EQ(cell(279), "280");
    EXPECT_EQ(g.ds.recNo(), 280);

    // A query or a scope is counted.
    g.ds.setOrder(1);
    g.ds.setQuery("QBG01 = \"27\"");
    grid.refresh();
    EXPECT_EQ(rows(), 10); // 270 to 279
    g.ds.setQuery("");
    g.ds.setScope("010", "019");
    g.ds.goTop();
    grid.refresh();
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(cell(9), "019");
    g.ds.clearScope();
    g.ds.goTop();
    grid.refresh();
    EXPECT_EQ(rows(), 300);
    for (int rec = 1; rec <= 280; ++rec) {
        g.ds.go(rec);
        g.ds.change([](DataSet& d) { d.remove(); });
    }
    grid.refresh();
    EXPECT_EQ(rows(), 0) << "every record deleted: the first block finds none";
}

// A few records of a large table found through one tag and listed in the
// order of another come as a walk of that other order would meet them:
// equal keys in record order, a descending tag backwards, deleted records
// left out; the data set stays where it stood.
TEST(DataSetRange, RecordsOfATagsRangeComeInTheOrderOfAnother) {
    Goods g;
    const char* items[] = {"배", "사과", "배", "감", "사과", "배", "귤", "사과"};
    int no = 0;
    for (const char* item : items) {
        no = (no * 5 + 3) % 11; // numbers out of record order, one repeated
        g.add(QString::number(no).rightJustified(3, '0'), QString::fromUtf8(item), 100 * (8 - no % 4));
    }
    g.add(QString(), QString()); // no number, no item
    g.ds.go(6);
    g.ds.change([](DataSet& d) { d.remove(); });

    // The reference: the other order walked whole, the range checked per record.
    const auto walked = [&](const QString& tag, const QString& top, const QString& bottom,
                            const QString& by) {
        DataSet ref;
        OpenQBG(g.data(), ref, false, false);
        ref.setOrderTag(by);
        const qb::xbase::Expression key =
            qb::xbase::Expression::parseKey(ref.orders().tagDesc(ref.orderOfTag(tag)).keyExpr,
                                            ref.table().schema())
                .value();
        QList<qint64> out;
        for (ref.goTop(); !ref.eof(); ref.skip(1)) {
            const QByteArray k = key.key(ref.table().recordBytes().data());
            const QByteArray t = qb::cp949::encode(top), b = qb::cp949::encode(bottom);
            if ((t.isEmpty() || k.left(t.size()) >= t) && (b.isEmpty() || k.left(b.size()) <= b))
                out << ref.recNo();
        }
        return out;
    };
    struct Case {
        const char *tag, *top, *bottom, *by;
    };
    const Case cases[] = {{"QBG02", "사과", "사과", "QBG01"}, {"QBG02", "배", "배", "QBG01"},
                          {"QBG02", "", "배", "QBG01"},       {"QBG01", "003", "008", "QBG02"},
                          {"QBG01", "005", "", "QBG01"},      {"QBG02", "없음", "없음", "QBG01"}};
    g.ds.setOrderTag("QBG02");
    g.ds.setScope("감", "귤");
    g.ds.goTop();
    const qint64 at = g.ds.recNo();
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (QString::fromUtf8(c.tag) + " " + QString::fromUtf8(c.top) + ".." + QString::fromUtf8(c.bottom))
                .toStdString());
        const QList<qint64> got = g.ds.recordsInRange(QString::fromUtf8(c.tag), QString::fromUtf8(c.top),
                                                      QString::fromUtf8(c.bottom), QString::fromUtf8(c.by));
        EXPECT_EQ(got, walked(c.tag, c.top, c.bottom, c.by));
        EXPECT_FALSE(got.contains(6));
    }
    EXPECT_EQ(g.ds.recordsInRange("QBG02", "배", "배", "QBG01").size(), 2);
    EXPECT_EQ(g.ds.tagName(g.ds.order()), "QBG02");
    EXPECT_EQ(g.ds.recNo(), at);
    EXPECT_EQ(columnOf(g.ds, "QBG02"), QStringList({"감", "귤"})) << "the scope of the order stays";

    // A descending tag: equal keys in descending record order.
    g.create(u"QBM");
    DataSet qbm;
    OpenQBM(g.data(), qbm, true, false);
    const int sales[] = {300, 100, 300, 200, 100};
    for (int i = 0; i < 5; ++i)
        qbm.append([&](DataSet& d) {
            d.setField("QBM01", QString::number(i + 1).rightJustified(10));
            d.setField("QBM04", i % 2 ? "VIP" : "일반");
            d.setInteger("QBM41", sales[i]);
        });
    EXPECT_EQ(qbm.recordsInRange("QBM01", "", "", "QBM41"), QList<qint64>({3, 1, 4, 5, 2}));
    EXPECT_EQ(qbm.recordsInRange("QBM04", "일반", "일반", "QBM41"), QList<qint64>({3, 1, 5}));
}

namespace {

// What a list over the data set shows: the records from the top and from the
// bottom, the position of each and the count, and whether the walk back
// ended at the top.
struct Listing {
    QList<qint64> forward, backward, positions;
    qint64 count = 0, bound = 0;
    bool bofAtTop = false;
    bool operator==(const Listing&) const = default;
};

Listing listingOf(DataSet& ds) {
    Listing l;
    l.count = ds.count();
    l.bound = std::max<qint64>(ds.countBound(), l.count);
    for (ds.goTop(); !ds.eof(); ds.skip(1)) {
        l.forward << ds.recNo();
        l.positions << ds.position();
    }
    for (ds.goBottom(); !ds.eof();) {
        l.backward << ds.recNo();
        if (ds.skip(-1) == 0) break;
    }
    l.bofAtTop = ds.bof();
    return l;
}

std::ostream& operator<<(std::ostream& os, const Listing& l) {
    const auto list = [](const QList<qint64>& v) {
        QStringList s;
        for (qint64 n : v)
            s << QString::number(n);
        return s.join(u',').toStdString();
    };
    return os << "count " << l.count << " forward " << list(l.forward) << " backward " << list(l.backward)
              << " positions " << list(l.positions);
}

// Goods with a few items that repeat, some deleted, in a table of `n` records.
void fillGoods(Goods& g, int n) {
    const char* items[] = {"사과", "감", "사과나무", "귤", "사과", "감", "배추", "감"};
    for (int i = 1; i <= n; ++i) {
        const bool pear = i % 97 == 5;
        g.add(QString::number((i * 37) % 1000).rightJustified(3, u'0'),
              QString::fromUtf8(pear ? "배" : items[i % 8]), (i * 7919) % 1000, i % 3 ? "A1" : "B2");
    }
    for (int rec = 13; rec <= n; rec += 29) {
        g.ds.go(rec);
        g.ds.change([](DataSet& d) { d.remove(); });
    }
}

} // namespace

// A query over a field that leads a tag, served through the tag, lists what
// a walk of the order over the whole table lists, in every order and both
// ways, with the same positions, counts, seeks and steps; a query no tag
// serves is walked as before. Served, it reads the range and its records,
// not the table.
TEST(DataSetThroughTags, AServedQueryListsWhatTheWalkLists) {
    Goods g;
    fillGoods(g, 1500);
    DataSet walked;
    OpenQBG(g.data(), walked, false, false);
    g.ds.setQueriesThroughTags(true);
    const char16_t* queries[] = {
        u"QBG02 = \"사과\"",
        u"( QBG02 = \"배\" ) .and. ( QBG03 > 300 )",
        u"QBG03 > 300 .and. QBG02 = '사과나무'",
        u"QBG02 <> \"사과\"",
        u"QBG02 = \"사\"",
        u"QBG02 = \"없음\"",
        u"QBG02 = \"배\" .or. QBG02 = \"귤\"",
        u"( ( QBG02 = \"사\" ) .or. ( QBG02 = '사과' ) ) .and. ( QBG03 > 300 )",
        u"QBG02 = \"배\" .or. QBG04 = \"B2\"",
        u"QBG02 = \"배\" .or. QBG02 <> \"귤\"",
        u"QBG02 = \"배\" .or. QBG02 = \"감\" .and. QBG03 > 500",
        u"QBG04 = \"B2\"",
        u"QBG01 = \"05\" .and. QBG02 <> \"감\"",
    };
    for (const char16_t* q : queries) {
        for (int order : {0, 1, 2}) {
            SCOPED_TRACE(
                QStringLiteral("%1 in order %2").arg(QString::fromUtf16(q)).arg(order).toStdString());
            for (DataSet* ds : {&g.ds, &walked}) {
                ds->setOrder(order);
                ds->setQuery(QString::fromUtf16(q));
            }
            const Listing want = listingOf(walked);
            EXPECT_EQ(listingOf(g.ds), want);
            EXPECT_EQ(g.ds.queryCount(), walked.queryCount());
            // Steps past either end, and back from the end of file.
            for (DataSet* ds : {&g.ds, &walked})
                ds->goTop();
            EXPECT_EQ(g.ds.skip(7), walked.skip(7));
            EXPECT_EQ(g.ds.recNo(), walked.recNo());
            EXPECT_EQ(g.ds.skip(-1000), walked.skip(-1000));
            EXPECT_EQ(g.ds.recNo(), walked.recNo());
            EXPECT_EQ(g.ds.bof(), walked.bof());
            EXPECT_EQ(g.ds.skip(100000), walked.skip(100000));
            EXPECT_TRUE(g.ds.eof());
            EXPECT_EQ(g.ds.skip(-1), walked.skip(-1));
            EXPECT_EQ(g.ds.recNo(), walked.recNo());
            // From a record the query does not let through.
            for (DataSet* ds : {&g.ds, &walked})
                ds->go(2);
            EXPECT_EQ(g.ds.skip(1), walked.skip(1));
            EXPECT_EQ(g.ds.recNo(), walked.recNo());
            for (DataSet* ds : {&g.ds, &walked})
                ds->go(2);
            EXPECT_EQ(g.ds.skip(-1), walked.skip(-1));
            EXPECT_EQ(g.ds.recNo(), walked.recNo());
            // Seeks, exact and soft.
            if (order == 0) continue;
            for (const char* key : {"", "1", "37", "500", "999", "사", "배", "하"}) {
                SCOPED_TRACE(key);
                EXPECT_EQ(g.ds.seek(QString::fromUtf8(key)), walked.seek(QString::fromUtf8(key)));
                EXPECT_EQ(g.ds.found(), walked.found());
                EXPECT_EQ(g.ds.eof(), walked.eof());
                EXPECT_EQ(g.ds.recNo(), walked.recNo());
                EXPECT_EQ(g.ds.position(), walked.position());
            }
        }
    }
    // What the lists read: a few pears of the table, and the table.
    const auto bytes = [](const std::function<void()>& act) {
        const qint64 before = qb::fileio::bytesRead();
        act();
        return qb::fileio::bytesRead() - before;
    };
    // A file written a moment ago is looked at again at every question (its
    // stamp might not show a write in the same tick); a shop's file lies still.
    const QByteArray file = QFile::encodeName(g.ds.path());
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), anHourAgo, 0), 0);
    for (const char* pears : {"QBG02 = \"배\"", "( QBG02 = \"없음\" ) .or. ( QBG02 = \"배\" )"}) {
        SCOPED_TRACE(pears);
        for (DataSet* ds : {&g.ds, &walked}) {
            ds->setOrder(1);
            ds->setQuery(QString::fromUtf8(pears));
        }
        const qint64 table = bytes([&] { (void)listingOf(walked); });
        const qint64 served = bytes([&] { (void)listingOf(g.ds); });
        EXPECT_LT(served * 10, table) << served << " bytes against " << table;
    }
}

// The rows of a served query follow what this data set and another program
// change: a record written here, or added, changed or deleted elsewhere, is
// listed or left out at the next move to the top or count.
TEST(DataSetThroughTags, RowsFollowChangesHereAndElsewhere) {
    Goods g;
    fillGoods(g, 300);
    g.ds.setQueriesThroughTags(true);
    g.ds.setOrder(1);
    g.ds.setQuery("QBG02 = \"배\"");
    const auto numbers = [&] { return columnOf(g.ds, "QBG01"); };
    const QStringList before = numbers();
    ASSERT_GE(before.size(), 2);
    EXPECT_EQ(g.ds.count(), before.size());

    g.add("000", "배");
    EXPECT_EQ(numbers(), QStringList({"000"}) + before) << "added here, first in the number order";
    EXPECT_TRUE(runElsewhere([&] {
        DataSet other;
        OpenQBG(g.data(), other, true, false);
        other.append([](DataSet& d) {
            d.setField("QBG01", "999");
            d.setField("QBG02", "배");
        });
        other.setOrderTag("QBG01");
        other.seek("000");
        other.change([](DataSet& d) { d.remove(); });
        other.seek(before.first());
        other.change([](DataSet& d) { d.setField("QBG02", "감"); });
    }));
    g.ds.goBottom();
    EXPECT_EQ(g.ds.fieldTrim("QBG01"), "999");
    EXPECT_EQ(g.ds.position(), before.size());
    EXPECT_EQ(numbers(), before.mid(1) + QStringList({"999"}));
    EXPECT_EQ(g.ds.count(), before.size());
}

// A list moving through its rows shows what another program stored before
// the move, also where it read the row before, together with the rows
// around it, and nothing was written since but that.
TEST(DataSetThroughTags, AMoveShowsWhatAnotherProgramStoredBeforeIt) {
    Goods g;
    fillGoods(g, 300);
    g.ds.setOrder(1);
    // (Opened in the other process at its first change, and kept open.)
    std::unique_ptr<DataSet> there;
    ElsewhereLoop other([&](long long rec, long long price) {
        if (!there) {
            there = std::make_unique<DataSet>();
            OpenQBG(g.data(), *there, true, false);
        }
        there->go(rec);
        there->change([&](DataSet& d) { d.setInteger("QBG03", price); });
    });
    int old = 0;
    for (int round = 0; round < 20; ++round) {
        g.ds.goTop();
        g.ds.skip(round);
        for (int i = 0; i < 10; ++i) {
            (void)g.ds.integer("QBG03");
            g.ds.skip(1);
        }
        // Three rows on, read, and back.
        g.ds.skip(3);
        const qint64 rec = g.ds.recNo();
        const qint64 price = g.ds.integer("QBG03");
        g.ds.skip(-3);
        (void)g.ds.integer("QBG03");
        ASSERT_TRUE(other.ask(rec, price + 1000));
        g.ds.skip(3);
        ASSERT_EQ(g.ds.recNo(), rec);
        old += g.ds.integer("QBG03") != price + 1000;
    }
    EXPECT_EQ(old, 0) << "of 20";
}

// The count, the positions and the last records of a whole table, deleted
// records hidden, come from the deleted records kept while the file stays as
// it was: a second list on a file that lies still reads neither the table nor
// a record per position; and they follow what another program adds and
// deletes.
TEST(DataSetWholeTable, CountAndPositionsFollowAnotherProgramWithoutReadingTheTable) {
    Goods g;
    fillGoods(g, 1500);
    const QByteArray file = QFile::encodeName(g.ds.path());
    const auto settle = [&] {
        // Written a moment ago, the file is read again at every question.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), anHourAgo, 0), 0);
    };
    const auto expectWalked = [](DataSet& ds) {
        for (int order : {0, 1, 2}) {
            SCOPED_TRACE(order);
            ds.setOrder(order);
            const Listing l = listingOf(ds);
            EXPECT_EQ(l.count, l.forward.size());
            QList<qint64> places;
            for (qint64 p = 1; p <= l.forward.size(); ++p)
                places << p;
            EXPECT_EQ(l.positions, places);
            for (int last : {1, 10, 5000})
                EXPECT_EQ(ds.lastRecNos(last), l.forward.mid(std::max<qsizetype>(0, l.forward.size() - last)));
        }
    };
    settle();
    expectWalked(g.ds);

    DataSet second;
    OpenQBG(g.data(), second, true, false);
    const qint64 before = qb::fileio::bytesRead();
    for (int order : {0, 1, 2}) {
        second.setOrder(order);
        second.goBottom();
        EXPECT_EQ(second.count(), g.ds.count());
        EXPECT_EQ(second.position(), g.ds.count());
        EXPECT_EQ(second.lastRecNos(5000).size(), second.count());
    }
    EXPECT_LT(qb::fileio::bytesRead() - before, 20 * 1024) << "the table is 1500 records of 31 bytes";

    struct Counted : GoodsWindow {
        using GoodsWindow::CounterText;
        using GoodsWindow::GoodsWindow;
    } window(second);
    second.setOrder(1);
    second.goBottom();
    const qint64 shown = g.ds.count();
    EXPECT_EQ(window.CounterText(), QStringLiteral("%1 / %1").arg(shown));
    EXPECT_TRUE(runElsewhere([&] {
        DataSet other;
        OpenQBG(g.data(), other, true, false);
        for (qint64 rec : {1, 700}) {
            other.go(rec);
            other.change([](DataSet& d) { d.remove(); });
        }
    }));
    second.goBottom();
    EXPECT_EQ(window.CounterText(), QStringLiteral("%1 / %1").arg(shown - 2)) << "two deleted elsewhere";
    EXPECT_TRUE(runElsewhere([&] {
        DataSet other;
        OpenQBG(g.data(), other, true, false);
        other.append([](DataSet& d) {
            d.setField("QBG01", "000");
            d.setField("QBG02", "가지");
        });
    }));
    EXPECT_EQ(g.ds.count(), shown - 1);
    EXPECT_EQ(second.count(), shown - 1);
    expectWalked(second);
    settle();
    expectWalked(g.ds);
}

// The deleted records of a table are learnt in one read of it (a deletion
// flag is one byte, no write leaves it half done), and kept while the file
// stays as it was once its last write lies a tenth of a second back where
// the file system keeps parts of a second: a list opened a moment after a
// save, or while another PC saves now and then, reads the table once, not
// at every count and position.
TEST(DataSetWholeTable, TheDeletedRecordsAreReadOnceAndKeptSoonAfterAWrite) {
    Goods g;
    fillGoods(g, 1500);
    DataSet list;
    OpenQBG(g.data(), list, true, false);
    const qint64 table = QFileInfo(g.ds.path()).size();
    const auto countReads = [&] {
        const qint64 before = qb::fileio::bytesRead();
        EXPECT_EQ(list.count(), 1500 - 52);
        return qb::fileio::bytesRead() - before;
    };
    // Last written a second ago, in a part of a second.
    timespec now {};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
    const timespec aSecondAgo[2] = {{now.tv_sec - 1, 123456789}, {now.tv_sec - 1, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(g.ds.path()).constData(), aSecondAgo, 0), 0);
    const qint64 first = countReads();
    EXPECT_GE(first, table - 4096);
    EXPECT_LT(first, table + table / 2) << "the table is read once, not once more to check it";
    EXPECT_EQ(countReads(), 0) << "kept: the file lies as it was";
}

// When a file's stamp stands for its bytes: a write after the stamp was
// taken changes it unless it falls in the tick of the file system's clock
// the last write fell in. A local disk that keeps parts of a second ticks
// in milliseconds; times kept whole tick in seconds (FAT in two).
TEST(DeletedRecordsKept, AStampIsSettledOnceTheLastWriteLiesBeyondTheFileSystemsTick) {
    using qb::tables::settledSince;
    QTemporaryDir local;
    constexpr std::int64_t ms = 1000 * 1000, s = 1000 * ms;
    const std::int64_t taken = std::int64_t(1'750'000'000) * s + 456 * ms;
    struct Case {
        const char* what;
        std::int64_t ago;     // the last write before the stamp was taken
        bool partsOfASecond;  // the file system's times
        bool settled;
    } cases[] = {
        {"in the same moment", 0, true, false},
        {"after it (another clock)", -5 * s, true, false},
        {"50 ms before, parts of a second", 50 * ms, true, false},
        {"150 ms before, parts of a second", 150 * ms, true, true},
        {"a second before, parts of a second", s, true, true},
        {"a second before, whole seconds", s, false, false},
        {"two seconds before, whole seconds", 2 * s, false, false},
        {"three seconds before, whole seconds", 3 * s, false, true},
        {"an hour before, whole seconds", 3600 * s, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qb::xbase::FileStamp stamp;
        stamp.mtimeNs = taken - c.ago;
        if (!c.partsOfASecond) stamp.mtimeNs -= stamp.mtimeNs % s;
        stamp.ctimeNs = stamp.mtimeNs;
        EXPECT_EQ(settledSince(stamp, taken, local.path()), c.settled);
    }
}


namespace {

// The table's index made again with the catalogue's tags but `left`, as an
// index made before the program had that tag.
void indexWithout(const QString& folder, QStringView table, const QByteArray& left) {
    const qb::tables::TableDef& def = qb::tables::table(table);
    QFile::remove(folder + '/' + def.indexFileName());
    DataSet ds(def.fileName());
    ds.setDatabaseName(folder);
    ds.setExclusive(true);
    ds.open();
    QList<qb::tables::TagDef> tags = def.tags;
    ASSERT_EQ(tags.removeIf([&](const qb::tables::TagDef& t) { return t.name == left; }), 1);
    ds.createTags(tags);
}

} // namespace

// A list found through a tag that the folder's index lacks (an old folder
// moved over) is still right, and the user is told once for the folder,
// naming the index, the tag and the system check; another folder is told
// again. A query the index serves, or one no tag of the table would serve,
// tells nothing.
TEST(DataSetThroughTags, AnIndexWithoutTheTagOfAQueryIsNamedOnceForTheFolder) {
    TablesFixture f;
    qb::kit::MessageScript messages;
    const QString other = f.path("other");
    for (const QString& folder : {f.data(), other}) {
        for (auto t : {u"QBM", u"ZNTAX"})
            f.create(t, folder);
        DataSet qbm;
        OpenQBM(folder, qbm, true, false);
        int no = 0;
        for (const char* name : {"홍길동", "김철수", "홍두깨"})
            qbm.append([&, n = ++no](DataSet& d) {
                d.setField("QBM01", QString::number(n).rightJustified(10));
                d.setField("QBM03", QString::fromUtf8(name));
            });
    }
    indexWithout(f.data(), u"QBM", "QBM03");
    indexWithout(f.data(), u"ZNTAX", "ZNTAX04");
    indexWithout(other, u"QBM", "QBM03");

    // The names a query lists; what it said comes once the work is done.
    const auto names = [](const QString& folder, const QString& query) {
        DataSet qbm;
        OpenQBM(folder, qbm, false, false);
        qbm.setQueriesThroughTags(true);
        qbm.setQuery(query);
        const QStringList listed = columnOf(qbm, "QBM03");
        QCoreApplication::processEvents();
        return listed;
    };
    EXPECT_EQ(names(f.data(), "QBM01 = \"         2\""), QStringList{"김철수"});
    EXPECT_EQ(names(f.data(), "QBM26 = \"010\""), QStringList{});
    EXPECT_EQ(messages.count(), 0);

    EXPECT_EQ(names(f.data(), QStringLiteral("QBM03 = \"홍\"")), QStringList({"홍길동", "홍두깨"}));
    EXPECT_EQ(messages.texts(), QStringList{qb::tables::missingIndexTagText("QBM.NSX", "QBM03")});
    EXPECT_TRUE(messages.last().contains(QStringLiteral("{ 환경정보-시스템점검 }")));
    // Again, and another table of the folder: told already.
    names(f.data(), QStringLiteral("QBM03 = \"김\""));
    {
        DataSet tax;
        OpenZNTAX(f.data(), tax, false, false);
        tax.setQueriesThroughTags(true);
        tax.setQuery("ZNTAX04 = \"107-81-00007\"");
        EXPECT_EQ(tax.count(), 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.count(), 1);

    EXPECT_EQ(names(other, QStringLiteral("QBM03 = \"김\"")), QStringList{"김철수"});
    EXPECT_EQ(messages.count(), 2);
}
