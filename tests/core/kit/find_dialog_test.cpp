// The record search of the list windows over a table of four records: whole
// and partial texts, with and without case, going on after a hit, the end of
// the table and a blank text.
#include "kit_test_util.h"
#include "memory_table.h"

#include "core/kit/TxFindDialog.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace qb::kit;

namespace {

struct FindFixture : ::testing::Test {
    MessageScript messages;
    MemoryTable table{{{QStringLiteral("DAY"), 10}, {QStringLiteral("NAME"), 12}, {QStringLiteral("NOTE"), 10}},
                      {{QStringLiteral("DAY"), {QStringLiteral("DAY")}}}};
    FindLook look;
    FindFixture() {
        table.add({"2024.03.01", "Apple", "first"});
        table.add({"2024.03.09", "사과", "둘째"});
        table.add({"2024.04.02", "APPLE pie", "third"});
        table.add({"2024.05.05", "apple", ""});
        table.setOrder(1);
        table.goTop();
        look.fields = {QStringLiteral("DAY"), QStringLiteral("NAME")};
        look.resultFields = {QStringLiteral("NAME"), QStringLiteral("DAY")};
        look.hints = {QStringLiteral("일자,이름중 한가지로 검색할 수 있습니다.")};
    }
};

} // namespace

// Each search from the first record: the record found, or none.
TEST_F(FindFixture, WholeAndPartialWithAndWithoutCase) {
    const struct {
        const char* text;
        bool caseSensitive, substring;
        const char* found; // DAY of the hit; "" none
    } cases[] = {
        {"apple", false, true, "2024.03.01"},          {"apple", true, true, "2024.05.05"},
        {"APPLE", true, true, "2024.04.02"},           {"2024.03", false, true, "2024.03.01"},
        {"2024.03", false, false, ""},                 {"2024.05.05apple", false, false, "2024.05.05"},
        {"2024.05.05APPLE", true, false, ""},          {"  03.09사과 ", false, true, "2024.03.09"},
        {"pie", false, true, "2024.04.02"},            {"note", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TxFindDialog d(look);
        d.Table = &table;
        d.show();
        d.CheckBoxCase->setChecked(c.caseSensitive);
        d.CheckBoxMiddle->setChecked(c.substring);
        d.Row().Box->SetText(QString::fromUtf8(c.text));
        messages.clear();
        EXPECT_EQ(d.Search(), *c.found != 0);
        EXPECT_EQ(table.eof() ? QString() : table.field("DAY"), QString::fromUtf8(c.found));
        EXPECT_EQ(messages.count(), *c.found ? 0 : 1);
        d.close();
    }
}

// Enter searches and a second Enter goes on after the hit; the end of the
// table says so and stays past the last record; typing starts from the first
// again; a blank text searches nothing.
TEST_F(FindFixture, EnterGoesOnAndTypingStartsAgain) {
    TxFindDialog d(look);
    d.Table = &table;
    int moved = 0;
    d.OnMoved = [&] { ++moved; };
    d.show();
    activate(&d);
    EXPECT_TRUE(d.CheckBoxMiddle->isChecked());
    EXPECT_FALSE(d.CheckBoxCase->isChecked());
    EXPECT_TRUE(d.RadioButtonFirst->isChecked());
    typeText(d.Row().Box, "apple");
    pressKey(&d, Qt::Key_Return);
    EXPECT_EQ(table.field("DAY"), "2024.03.01");
    EXPECT_EQ(d.Row().Result->text(), "Apple, 2024.03.01");
    EXPECT_TRUE(d.RadioButtonCurrent->isChecked());
    pressKey(&d, Qt::Key_Return);
    EXPECT_EQ(table.field("DAY"), "2024.04.02");
    pressKey(&d, Qt::Key_Return);
    EXPECT_EQ(table.field("DAY"), "2024.05.05");
    pressKey(&d, Qt::Key_Return);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(messages.texts(), QStringList{"해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."});
    EXPECT_EQ(moved, 4);

    typeText(d.Row().Box, "x");
    EXPECT_TRUE(d.RadioButtonFirst->isChecked());
    d.Row().Box->SetText(QStringLiteral("  "));
    messages.clear();
    EXPECT_FALSE(d.Search());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(d.Row().Result->text().isEmpty());
    pressKey(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}
