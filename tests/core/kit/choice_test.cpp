// A choice box showing a value read from a record.
#include "core/print_qstring.h"
#include "core/kit/xChoice.h"

#include <gtest/gtest.h>

#include <QComboBox>

// A value the list lacks is shown as it is and read back unchanged; the entry
// made for it goes when another value is shown, and a value the list has is
// found whatever blanks pad it.
TEST(ChoiceBox, ShowsAStoredValueItsListLacksAndReadsItBack) {
    QComboBox box;
    box.addItems({QStringLiteral("VIP     "), QStringLiteral("우수")});
    struct Step {
        const char* stored;
        const char* shown; // currentText()
        int count;
    } steps[] = {
        {"일반    ", "일반", 3}, {"일반", "일반", 3}, {"VIP", "VIP     ", 2},
        {"단골", "단골", 3},   {"우수  ", "우수", 2}, {"", "", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stored);
        showStored(&box, QString::fromUtf8(s.stored));
        EXPECT_EQ(box.currentText(), QString::fromUtf8(s.shown));
        EXPECT_EQ(box.count(), s.count);
    }
    EXPECT_EQ(box.currentIndex(), -1);
}
