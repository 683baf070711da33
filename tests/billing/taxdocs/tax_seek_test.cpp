// The tax-document search over a small register, driven with keys offscreen.
#include "../billing_support.h"
#include "core/print_qstring.h"

#include "billing/taxdocs/TFormZNTaxSeek.h"
#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Four documents chosen so that each kind of search has a known answer. Two are dated in 2013.05,
// "345-67" occurs once in a business number and once in a name, the party numbers all differ, and
// the last name contains a double quote.
struct TaxSeekRegister : TaxFixture {
    TaxSeekRegister() {
        addDoc("1000-00001", "2013.04.30", "123", "345-67-00001", "가나상사");
        addDoc("1000-00002", "2013.05.02", "77", "111-22-33333", "다라상회");
        addDoc("1000-00003", "2013.05.31", "9", "222-11-44444", "마바 345-67 유통");
        addDoc("1000-00004", "2013.06.01", "1234", "999-12-56789", "사아\"상사");
    }
    void addDoc(const char* no, const char* date, const char* party, const char* biz, const char* name) {
        TaxDocument d = document(no);
        d.date = date;
        d.party.number = party;
        d.party.bizNo = biz;
        d.party.name = QString::fromUtf8(name);
        d.party.note1 = QStringLiteral("비고");
        add(d);
    }
};

// Types the search text and presses Enter in the box, as the user does.
void search(TFormZNTaxSeek& w, const QString& text) {
    // The box is emptied first because the dialog opens with a blank in it, and the typed text has
    // to stand alone.
    w.EditSeek->setFocus();
    w.EditSeek->SetText(QString());
    typeText(w.EditSeek, text);
    QTest::keyClick(w.EditSeek, Qt::Key_Return);
}

// Reads the dialog's own table, so the result follows whichever range or search filter is in force
// at that moment.
QStringList listed(TFormZNTaxSeek& w) {
    return columnOf(w.Table(), "ZNTAX01");
}

} // namespace

TEST(TaxSeek, SlashNumberChoosesAtOnceAndTheScopeComesBack) {
    TaxSeekRegister f;
    TFormZNTaxSeek w;
    w.ScopeCount = 2;
    // The filter keeps rows whose date contains "2013.05", which are 1000-00002 and 1000-00003,
    // and ScopeCount above is set to that same number of rows.
    w.ScopeFilter = R"("2013.05" $ ZNTAX02)";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(listed(w), (QStringList{"1000-00002", "1000-00003"})) << "the caller's range";
    EXPECT_EQ(w.EditSeek->Text(), " ");
    EXPECT_TRUE(w.EditSeek->hasFocus());

    // A leading slash looks up the party number. Typing 77 finds it although it is stored
    // right-aligned in ten characters, and the single match closes the dialog at once.
    search(w, "/77");
    EXPECT_EQ(w.result(), TFormZNTaxSeek::ResultOK);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Picked.number, "        77") << "as stored";
    EXPECT_EQ(w.Picked.bizNo, "111-22-33333");
    EXPECT_EQ(w.Picked.name, "다라상회");
    EXPECT_EQ(w.Picked.note1, "비고");
    EXPECT_EQ(w.Picked.kind, "C");
    // A second data set over the same register shows that FoundRecNo is a record number valid
    // outside the dialog, not a position in its list.
    DataSet check;
    OpenZNTAX(f.data(), check, false, false);
    ASSERT_TRUE(check.go(w.FoundRecNo));
    EXPECT_EQ(check.fieldTrim("ZNTAX01"), "1000-00002");
}

TEST(TaxSeek, TextSearchesReplaceTheScopeAndCountTheirHits) {
    TaxSeekRegister f;
    TFormZNTaxSeek w;
    w.ScopeCount = 1;
    // The range holds only 1000-00002, which the next search does not match, so both of its hits
    // must come from outside the range.
    w.ScopeFilter = R"("1000-00002" $ ZNTAX01)";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Number, business number and name without blanks or dashes: 34567 is in two.
    search(w, "345-67");
    EXPECT_EQ(w.LabelResult->text(), "해당자료가 2개 존재합니다.");
    EXPECT_EQ(listed(w), (QStringList{"1000-00001", "1000-00003"}));
    EXPECT_TRUE(w.Grid->hasFocus());

    // Enter in the search box again; then a quote typed neither breaks nor widens the query.
    search(w, "사아\"");
    EXPECT_EQ(w.result(), TFormZNTaxSeek::ResultOK) << "one hit is chosen at once";
    EXPECT_EQ(w.Picked.name, "사아\"상사");

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(listed(w), QStringList{"1000-00002"}) << "the caller's range again";
    // Put unescaped into the filter expression, this text would close the string and add a
    // condition of its own. It has to be searched as plain text, which matches no row.
    search(w, "\" .or. \"");
    EXPECT_EQ(w.LabelResult->text(), "해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
    EXPECT_EQ(listed(w), QStringList());
    // A lone quote leaves nothing to search for, just like the two dashes below, so both get the
    // blank-text message.
    search(w, "\"");
    EXPECT_EQ(w.LabelResult->text(), "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    search(w, "--");
    EXPECT_EQ(w.LabelResult->text(), "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    // No document has party 555. Unlike /77 above, the dialog stays open and shows a message meant
    // for numbers.
    search(w, "/555");
    EXPECT_EQ(w.LabelResult->text(), "업체번호가 없습니다. 찾을 자료를 다시 입력하세요");
    EXPECT_TRUE(w.isVisible());

    // Choosing from an empty list does nothing; Esc puts the range back.
    search(w, "없는상호");
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), TFormZNTaxSeek::ResultCancel);
    EXPECT_EQ(w.Table().active(), false) << "closed with the dialog";
}

TEST(TaxSeek, IssueDateSearchAndTheRememberedChoice) {
    TaxSeekRegister f;
    {
        // The inner block destroys the first dialog before the second is built, so the choice can
        // only survive through the stored setting.
        TFormZNTaxSeek w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(w.RadioNumber->isChecked());
        QTest::keyClick(&w, Qt::Key_2, Qt::AltModifier);
        EXPECT_TRUE(w.RadioDate->isChecked());
        search(w, "2013.05");
        EXPECT_EQ(w.LabelResult->text(), "해당자료가 2개 존재합니다.");
        EXPECT_EQ(listed(w), (QStringList{"1000-00002", "1000-00003"}));
        // The arrows move the list from the search box; Enter in the grid chooses.
        w.EditSeek->setFocus();
        // Two rows are listed, so Down moves from the first to the second, 1000-00003, and takes
        // the focus into the grid where Enter chooses.
        QTest::keyClick(w.EditSeek, Qt::Key_Down);
        EXPECT_TRUE(w.Grid->hasFocus());
        QTest::keyClick(w.Grid, Qt::Key_Return);
        EXPECT_EQ(w.result(), TFormZNTaxSeek::ResultOK);
        EXPECT_EQ(w.Picked.name, "마바 345-67 유통") << "the second one listed";
    }
    EXPECT_EQ(xReadFound("ZNTaxSeek4"), 1);
    TFormZNTaxSeek again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    EXPECT_TRUE(again.RadioDate->isChecked()) << "reopened on \"2.발행일자\"";
    QTest::keyClick(&again, Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(again.RadioNumber->isChecked());
    again.close();
    // The setting holds 0 for the number search and 1 for the date search. This dialog was closed
    // without a pick, so remembering does not depend on choosing a document.
    EXPECT_EQ(xReadFound("ZNTaxSeek4"), 0);
}
