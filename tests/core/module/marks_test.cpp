// Selection marks and record queries on a customer table.
#include "core/print_qstring.h"
#include "core/tables/tables_support.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModuleQuery.h"

#include <gtest/gtest.h>

using qb::tables::DataSet;

namespace {

// Customers QBM01 (number), QBM03 (name), QBM04 (grade), ZNM99 (mark).
struct Marks : TablesFixture {
    DataSet ds;
    qb::kit::MessageScript messages;
    QString mark;
    qint64 counter = 0;
    qint64 count = 0;
    QString filterOut;

    Marks() {
        create(u"QBM");
        OpenQBM(data(), ds, true, false);
        add("1", "가", "VIP");
        add("2", "나", "");
        add("3", "다", "VIP", "0042"); // marked by an earlier selection
        add("4", "라", "GOLD");
        add("5", "마", "VIP");
    }
    void add(const QString& no, const QString& name, const QString& grade, const QString& mark = QString()) {
        ds.append([&](DataSet& d) {
            d.setField("QBM01", no.rightJustified(10));
            d.setField("QBM03", name);
            d.setField("QBM04", grade);
            d.setField("ZNM99", mark);
        });
    }
    // The names of the records the data set lets through.
    QStringList names() { return columnOf(ds, "QBM03"); }
    QStringList marks() {
        QStringList list;
        for (qint64 r = 1; r <= ds.recCount(); ++r) {
            ds.go(r);
            list << ds.fieldTrim("ZNM99");
        }
        return list;
    }
};

} // namespace

TEST(MarkQuery, MarksTheFilteredRecordsWithAMarkNoRecordHolds) {
    Marks m;
    // The first draw is a mark of an old selection: drawn again.
    QList<int> draws{42, 7};
    qb::Random::setSource([&](int bound) {
        EXPECT_EQ(bound, 9999);
        return draws.isEmpty() ? 1 : draws.takeFirst();
    });
    ASSERT_TRUE(xMarkQuery(m.ds, "ZNM99", "QBM04 = \"VIP\"", m.mark, m.counter, m.filterOut, m.count));
    EXPECT_EQ(m.mark, "0007");
    EXPECT_EQ(m.counter, 3);
    EXPECT_EQ(m.count, 3);
    EXPECT_EQ(m.filterOut, "QBM04 = \"VIP\"");
    EXPECT_EQ(m.messages.last(), QStringLiteral("전체 5개중에\r\r3개의 자료가 선택되었습니다.\r"));
    EXPECT_EQ(m.marks(), (QStringList{"0007", "", "0007", "", "0007"}));
    // The filter stays: the marked records are shown.
    EXPECT_EQ(m.ds.query(), "QBM04 = \"VIP\"");
    EXPECT_EQ(m.names(), (QStringList{"가", "다", "마"}));

    // A filter that matches nothing marks nothing and shows an empty list.
    ASSERT_TRUE(xMarkQuery(m.ds, "ZNM99", "QBM04 = \"NONE\"", m.mark, m.counter, m.filterOut, m.count));
    EXPECT_EQ(m.counter, 0);
    EXPECT_EQ(m.messages.last(), QStringLiteral("전체 5개중에\r\r0개의 자료가 선택되었습니다.\r"));
    EXPECT_TRUE(m.ds.eof());
    EXPECT_TRUE(m.ds.bof());
}

TEST(MarkQuery, ClosedDataSetDoesNothing) {
    Marks m;
    m.ds.close();
    qint64 recNo = 7;
    EXPECT_FALSE(xMarkQuery(m.ds, "ZNM99", "", m.mark, m.counter, m.filterOut, m.count));
    EXPECT_FALSE(xNewMark(m.ds, m.mark, m.counter, m.count));
    EXPECT_FALSE(xQueryValue(m.ds, "ZNM99", "0001", 1, "", 0, recNo));
    EXPECT_FALSE(xQueryRestore(m.ds, "", false, 1));
    EXPECT_FALSE(xToggleMark(m.ds, "ZNM99", "0001", m.counter));
    EXPECT_EQ(m.messages.count(), 0);
    EXPECT_EQ(recNo, 7);
    EXPECT_TRUE(m.mark.isEmpty());
}

TEST(MarkQuery, ToggleCountAndShowTheSelection) {
    Marks m;
    qb::Random::setSource([](int) { return 42; }); // every draw is the old mark
    m.counter = 9;
    m.count = 9;
    ASSERT_TRUE(xNewMark(m.ds, m.mark, m.counter, m.count, "ZNM99"));
    EXPECT_NE(m.mark, "0042") << "a mark an old selection holds is not taken";
    EXPECT_EQ(m.counter, 0);
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.ds.recNo(), 5);

    // Toggling marks the record and walks down; twice on one record unmarks it.
    m.ds.go(1);
    ASSERT_TRUE(xToggleMark(m.ds, "ZNM99", m.mark, m.counter));
    EXPECT_EQ(m.ds.recNo(), 2);
    ASSERT_TRUE(xToggleMark(m.ds, "ZNM99", m.mark, m.counter));
    m.ds.go(2);
    ASSERT_TRUE(xToggleMark(m.ds, "ZNM99", m.mark, m.counter));
    EXPECT_EQ(m.counter, 1);
    m.ds.go(2);
    ASSERT_TRUE(xToggleMark(m.ds, "ZNM99", m.mark, m.counter));
    EXPECT_EQ(m.counter, 2);
    EXPECT_EQ(m.marks(), (QStringList{m.mark, m.mark, "0042", "", ""}));

    // Only the marked records, within a filter whose ".or." must not widen them.
    m.ds.go(3);
    qint64 recNo = 0;
    ASSERT_TRUE(
        xQueryValue(m.ds, "ZNM99", m.mark, m.counter, "QBM04 = \"VIP\" .or. QBM04 = \"GOLD\"", 0, recNo));
    EXPECT_EQ(recNo, 3);
    EXPECT_EQ(m.names(), (QStringList{"가"}));

    // Back to all records and to the remembered one.
    ASSERT_TRUE(xQueryRestore(m.ds, "QBM04 = \"VIP\"", false, recNo));
    EXPECT_EQ(m.ds.query(), "");
    EXPECT_EQ(m.ds.recNo(), 3);
    ASSERT_TRUE(xQueryRestore(m.ds, "QBM04 = \"VIP\"", true, 5));
    EXPECT_EQ(m.names(), (QStringList{"가", "다", "마"}));

    // Nothing selected: the filter stays and only the record number is taken.
    m.ds.go(5);
    ASSERT_TRUE(xQueryValue(m.ds, "ZNM99", m.mark, 0, "", 0, recNo));
    EXPECT_EQ(recNo, 5);
    EXPECT_EQ(m.ds.query(), "QBM04 = \"VIP\"");
    // Marks counted but none held (another PC took them): nobody, the user
    // told; back to the given filter and the record.
    EXPECT_FALSE(xQueryValue(m.ds, "ZNM99", "9998", 3, "", 0, recNo));
    EXPECT_EQ(m.ds.query(), "");
    EXPECT_EQ(m.ds.recNo(), 5);
    EXPECT_EQ(m.messages.texts(), QStringList({xNoMarksFoundText(3)}));
}

TEST(MarkQuery, RecordLockedByAnotherUserIsReported) {
    Marks m;
    DataSet other;
    OpenQBM(m.data(), other, true, false);
    other.go(3);
    other.lock();
    qb::Random::setSource([](int) { return 5; });

    // As a menu command runs it: the error reaches the default handler.
    const bool ran = qb::kit::guarded(
        [&] { xMarkQuery(m.ds, "ZNM99", "QBM04 = \"VIP\"", m.mark, m.counter, m.filterOut, m.count); });
    EXPECT_FALSE(ran);
    EXPECT_EQ(m.messages.last(), qb::recordLockFailureText());
    other.unlock();
    // The record before the locked one keeps the new mark; the locked one and those after it are as they
    // were.
    EXPECT_EQ(m.marks(), (QStringList{"0005", "", "0042", "", ""}));

    // A toggle of a locked record changes neither record nor counter.
    other.go(2);
    other.lock();
    m.ds.setQuery("");
    m.ds.go(2);
    qint64 counter = 1;
    EXPECT_FALSE(qb::kit::guarded([&] { xToggleMark(m.ds, "ZNM99", "0005", counter); }));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(m.messages.last(), qb::recordLockFailureText());
}

TEST(QueryText, LiteralKeepsEveryQuoteAndMatchesItsOwnRecord) {
    Marks m;
    m.add("6", "A", "");
    m.add("7", QStringLiteral("은행\"1"), "");
    m.add("8", QStringLiteral("a'b\"c"), "");
    m.add("9", QStringLiteral("은행1"), "");
    const struct {
        QString text;
        QString literal;
    } cases[] = {
        {"A", "\"A\""},
        {QStringLiteral("은행\"1"), QStringLiteral("'은행\"1'")},
        {QStringLiteral("a'b\"c"), QStringLiteral("'a''b\"c'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(xLiteral(c.text), c.literal);
        // Read back by the engine as the same text: exactly its own record.
        m.ds.setQuery(xLiteral(c.text) + QStringLiteral(" = QBM03"));
        EXPECT_EQ(m.names(), QStringList{c.text});
    }
    m.ds.setQuery("");
}
