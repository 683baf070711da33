// The customer register's multi-condition selection: the filter the ticked
// conditions make, and the dialog that keeps them in QBSCOPE.INI.
#include "../guest_support.h"

#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "orders/customers/TFormQBGuestScope.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The values index the condition list as well as TickBoxes, FromBoxes, ToBoxes and ChoiceGroups of
// the dialog, so their order has to match the dialog's rows. RowCount stays last because it gives
// the list its size.
enum Row { Number, Registered, LastTrade, Name, Grade, Post, Address, Mail, Email, Receipt, RowCount };

// Conditions with the given rows ticked.
QList<TScopeCondition> ticked(const QList<std::pair<Row, TScopeCondition>>& rows) {
    // The list starts with a default, unticked condition for every row, and the loop then replaces
    // just the rows it is given.
    QList<TScopeCondition> c(RowCount);
    for (auto [row, condition] : rows) {
        // The structured binding takes the pair by value, so ticking here leaves the caller's rows
        // as they were.
        condition.ticked = true;
        c[row] = condition;
    }
    return c;
}

TScopeCondition text(const QString& from, const QString& to = {}) {
    TScopeCondition c;
    c.from = from;
    c.to = to;
    return c;
}

TScopeCondition choice(int k) {
    TScopeCondition c;
    c.choice = k;
    return c;
}

} // namespace

// The filters are compared character by character, so blanks and brackets count. A number is
// padded on the left to ten characters, "20" becoming eight blanks and 20, and a grade is filled
// on the right to eight, which keeps "VIP" from equalling "VIP2". Names and addresses lose their
// outer blanks, while the e-mail text keeps its own. Clauses follow the order of the rows: Post is
// given before LastTrade, yet QBM05 comes out ahead of QBM21.
TEST(GuestScope, TickedConditionsMakeTheFilter) {
    struct Case {
        const char* what;
        QList<std::pair<Row, TScopeCondition>> rows;
        QString filter;
    } cases[] = {
        {"nothing ticked", {}, ".T."},
        {"name and grade", {{Name, text("  홍 ")}, {Grade, text("VIP")}},
         " ( \"홍\" $ QBM03 ) .and. ( QBM04 = \"VIP     \" )"},
        {"numbers 1 to 20", {{Number, text("1", "20")}},
         " ( QBM01 >= \"         1\" ) .and. ( QBM01 <= \"        20\")"},
        {"dates as typed, with their mask", {{Registered, text("2026.01.01", "2026.  .  ")}},
         " ( QBM02 >= \"2026.01.01\" ) .and. ( QBM02 <= \"2026.  .  \")"},
        {"address in either line", {{Address, text(" 역삼동 ")}},
         " ( ( \"역삼동\" $ QBM22 ) .or. ( \"역삼동\" $ QBM23 ) )"},
        {"mail wanted", {{Mail, choice(0)}}, " ( ZNM39 <> \"0\" )"},
        {"mail refused", {{Mail, choice(1)}}, " ( ZNM39 = \"0\" )"},
        {"e-mail as typed", {{Email, text("@ex ")}}, " ( \"@ex \" $ ZNM18 )"},
        {"receipt: tax invoice", {{Receipt, choice(0)}}, " ( QBM07 = \"전자세금\" )"},
        {"receipt: cash", {{Receipt, choice(1)}}, " ( QBM07 = \"현금영수\" )"},
        {"receipt: either kind", {{Receipt, choice(2)}},
         " ( (  QBM07 = \"전자세금\" ) .or. ( QBM07 = \"현금영수\" ) )"},
        {"receipt: none", {{Receipt, choice(3)}},
         " ( ( QBM07 <> \"전자세금\" ) .and. ( QBM07 <> \"현금영수\" ) )"},
        {"postcode and last trade in row order", {{Post, text("100-000", "199-999")}, {LastTrade, text("2026.12.01", "2026.12.31")}},
         " ( QBM05 >= \"2026.12.01\" ) .and. ( QBM05 <= \"2026.12.31\") .and. "
         "( QBM21 >= \"100-000\" ) .and. ( QBM21 <= \"199-999\")"},
        // A typed quote cannot end the literal: it is dropped.
        {"quotes typed", {{Name, text("홍\"길")}, {Number, text("\"1", "2\"")}},
         " ( QBM01 >= \"         1\" ) .and. ( QBM01 <= \"         2\") .and. ( \"홍길\" $ QBM03 )"},
        // A grade longer than the field stays as typed: it equals no stored grade.
        {"grade longer than its field", {{Grade, text("GOLDMEMBER")}}, " ( QBM04 = \"GOLDMEMBER\" )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TFormQBGuestScope::FilterOf(ticked(c.rows)), c.filter);
    }
    // Values given for rows that are not ticked are not used.
    QList<TScopeCondition> unticked(RowCount);
    // The text is set without a tick, so a filter built from the values alone would show up here
    // as a name clause.
    unticked[Name] = text("홍");
    EXPECT_EQ(TFormQBGuestScope::FilterOf(unticked), ".T.");
}

namespace {

// Keeps the INI file across several runs of the dialog within one test. The LOG folder is made in
// the constructor body, before a test writes or reads anything there.
struct ScopeDialog : GuestFixture {
    ScopeDialog() { qb::paths::makeDir(path("LOG")); }
    qb::IniFile ini{path("LOG/QBSCOPE.INI")};
    QString section = "QBGuestScope";

    // Shows the dialog, lets `act` work on it and closes it with `key`.
    QString run(Qt::Key key, const std::function<void(TFormQBGuestScope&)>& act, int* result = nullptr) {
        // A new dialog for each run: what it shows has come from the INI file and not from boxes
        // left filled by the run before.
        TFormQBGuestScope scope;
        // Set up before exec(), which blocks until the dialog closes. The handler works on `scope`
        // itself, so the pointer it is given is not needed.
        whenModalOf<TFormQBGuestScope>([&](TFormQBGuestScope*) {
            act(scope);
            pressKey(&scope, key);
        });
        const int r = scope.exec();
        if (result) *result = r;
        return scope.Filter;
    }
};

} // namespace

TEST(GuestScope, TheDialogShowsTheKeptConditionsAndKeepsThemOnEitherButton) {
    ScopeDialog f;
    // Nothing kept yet: no tick, empty boxes, "발송제외만" and "발행안함".
    int result = 0;
    QString filter = f.run(Qt::Key_Escape, [](TFormQBGuestScope& s) {
        EXPECT_EQ(s.windowTitle(), " 다중선택 조건 ( ...이면서 ...인 )");
        for (QCheckBox* b : s.TickBoxes)
            EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(s.FromBoxes[Name]->Text(), "");
        EXPECT_EQ(s.ChoiceGroups[Mail]->checkedId(), 1);
        EXPECT_EQ(s.ChoiceGroups[Receipt]->checkedId(), 3);
    }, &result);
    EXPECT_EQ(result, TFormQBGuestScope::ResultCancel);

    // Typed, ticked and cancelled: kept all the same.
    f.run(Qt::Key_Escape, [](TFormQBGuestScope& s) {
        // Two rows are ticked, while Mail and Receipt get a choice without a tick. This lets the
        // next run tell a kept value from a used one.
        s.TickBoxes[Name]->setChecked(true);
        s.FromBoxes[Name]->setFocus();
        typeText(s.FromBoxes[Name], "길동 ");
        s.TickBoxes[Number]->setChecked(true);
        s.FromBoxes[Number]->SetText("3");
        s.ToBoxes[Number]->SetText("12");
        s.ChoiceGroups[Mail]->button(0)->click();
        s.ChoiceGroups[Receipt]->button(2)->click();
    });
    EXPECT_EQ(f.ini.readString(f.section, "CQBM03"), "Y");
    // The blank typed after the name is gone in the file. Choices are kept in their own forms: the
    // first Mail button as "2", the third Receipt button as its word.
    EXPECT_EQ(f.ini.readString(f.section, "FQBM03"), "길동");
    EXPECT_EQ(f.ini.readString(f.section, "CQBM04"), "N");
    EXPECT_EQ(f.ini.readString(f.section, "FZNM39"), "2");
    EXPECT_EQ(f.ini.readString(f.section, "FQBM07"), "발급대상");
    // The default "?" would come back for a key that is absent, so an empty result proves that the
    // empty box was written too.
    EXPECT_EQ(f.ini.readString(f.section, "FQBM02", "?"), "");

    // Shown again; OK gives the filter of what is shown.
    filter = f.run(Qt::Key_F12, [](TFormQBGuestScope& s) {
        EXPECT_TRUE(s.TickBoxes[Name]->isChecked());
        EXPECT_EQ(s.FromBoxes[Name]->Text(), "길동");
        EXPECT_EQ(s.FromBoxes[Number]->Text(), "         3");
        EXPECT_EQ(s.ToBoxes[Number]->Text(), "        12");
        EXPECT_EQ(s.ChoiceGroups[Mail]->checkedId(), 0);
        EXPECT_EQ(s.ChoiceGroups[Receipt]->checkedId(), 2);
    }, &result);
    EXPECT_EQ(result, TFormQBGuestScope::ResultOK);
    // Mail and Receipt still show choices 0 and 2 but add no clause, since their rows are not
    // ticked.
    EXPECT_EQ(filter, " ( QBM01 >= \"         3\" ) .and. ( QBM01 <= \"        12\") .and. ( \"길동\" $ QBM03 )");
}

TEST(GuestScope, NumberBoxesAreTrimmedWhileTypedAndAlignedWhenLeft) {
    ScopeDialog f;
    // Written straight to the file, so the first look at the boxes tests how kept values are read
    // and aligned.
    f.ini.writeString(f.section, "FQBM01", "_");
    f.ini.writeString(f.section, "TQBM01", "7");
    f.run(Qt::Key_Escape, [](TFormQBGuestScope& s) {
        EXPECT_EQ(s.FromBoxes[Number]->Text(), "          "); // "_" is no value
        EXPECT_EQ(s.ToBoxes[Number]->Text(), "         7");
        s.FromBoxes[Number]->setFocus();
        // The trimming follows the change of focus, so pending events have to run before the texts
        // are compared.
        QApplication::processEvents();
        EXPECT_EQ(s.FromBoxes[Number]->Text(), "");
        EXPECT_EQ(s.ToBoxes[Number]->Text(), "7");
        typeText(s.FromBoxes[Number], "2");
        s.ToBoxes[Number]->setFocus(); // within the pair: still trimmed
        QApplication::processEvents();
        EXPECT_EQ(s.FromBoxes[Number]->Text(), "2");
        // The focus leaves both number boxes here, and each is padded to ten characters again,
        // also the one that was not typed in.
        s.FromBoxes[Name]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(s.FromBoxes[Number]->Text(), "         2");
        EXPECT_EQ(s.ToBoxes[Number]->Text(), "         7");
    });
}
