// The ledgers' pickers, searches and sorts on fixture tables: the deposit
// search going on after a hit, the sort keys, and what the pickers show and
// hand back however they close.
#include "../bank_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "core/kit/xSeekRow.h"
#include "ledgers/common/LedgerFound.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/common/LedgerSort.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace bank_test;
using namespace qb::ledgers;

namespace {

struct LedgerDialogs : BankFixture {
    DataSet ds;
    LedgerDialogs() {
        fill({{"2024.02.28", "이월", "국민", 0, 10},
              {"2024.03.01", "입금", "국민", 0, 20},
              {"2024.03.15", "출금", "KB은행", 5, 0},
              {"2024.04.01", "입금", "신한", 0, 30}});
        OpenZNBANK(data(), ds, true, false);
        ds.setOrderTag("ZNB01");
        ds.goTop();
    }
};

// The deposit search: what a row is tested on, with and without
// "중간문자검색", going on after a hit, and the end of the table.
TEST_F(LedgerDialogs, DepositSearchGoesOnAfterEachHit) {
    TFormBankFound d;
    d.Table = &ds;
    d.show();
    EXPECT_TRUE(d.CheckBoxMiddle->isChecked());
    EXPECT_FALSE(d.CheckBoxCase->isChecked());
    const auto search = [&](const QString& text, bool middle) {
        d.CheckBoxMiddle->setChecked(middle);
        d.Row().Box->SetText(text);
        d.RadioButtonFirst->setChecked(true); // as typing does
        return d.Search();
    };
    const struct {
        const char* text;
        bool middle;
        const char* day; // the row found; "" none, past the last row
        const char* result;
    } steps[] = {
        {"2024.03", false, "", ""},
        {"2024.03", true, "2024.03.01", "2024.03.01, 입금, 국민"},
        {nullptr, true, "2024.03.15", "2024.03.15, 출금, KB은행"}, // Enter again
        {nullptr, true, "", ""},
        {"kb은행", true, "2024.03.15", "2024.03.15, 출금, KB은행"},
        {"2024.04.01입금        신한", false, "2024.04.01", "2024.04.01, 입금, 신한"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text ? s.text : "again");
        messages.clear();
        const bool hit = s.text ? search(QString::fromUtf8(s.text), s.middle) : d.Search();
        EXPECT_EQ(hit, *s.day != 0);
        if (hit) {
            EXPECT_EQ(ds.field("ZNB01"), s.day);
            EXPECT_EQ(d.Row().Result->text(), QString::fromUtf8(s.result));
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            EXPECT_TRUE(ds.eof());
            EXPECT_EQ(messages.texts(), QStringList{"해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."});
        }
        EXPECT_TRUE(d.RadioButtonCurrent->isChecked());
    }
    d.close();
}

// Each search's fields, hint lines and place.
TEST(LedgerSearches, FieldsHintsAndPlaces) {
    TFormBankFound bank;
    TFormLentFound lent;
    TFormCardFound card;
    const struct {
        qb::kit::TxFindDialog* d;
        QStringList fields, hints;
        const char* key;
        int top, left;
    } cases[] = {
        {&bank, {"ZNB01", "ZNB02", "ZNB03"},
         {"적요일자,적요,거래은행중 한가지로 검색할 수 있습니다.", "찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다."},
         "BankFound", 250, 320},
        {&lent, {"ZNB01", "ZNB03"},
         {"적요일자,거래은행중 한가지로 검색할 수 있습니다", "찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"},
         "LentFound", 320, 280},
        {&card, {"ZNB01", "ZNB03"},
         {"적요일자,거래카드중 한가지로 검색할 수 있습니다", "찾을 자료를 입력하고 [Enter]를 누르면 검색 시작합니다"},
         "CardFound", 280, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.d->windowTitle(), " 자료찾기");
        EXPECT_EQ(c.d->look().fields, c.fields);
        EXPECT_EQ(c.d->look().hints, c.hints);
        EXPECT_EQ(c.d->look().positionKey, c.key);
        EXPECT_EQ(c.d->look().defTop, c.top);
        EXPECT_EQ(c.d->look().defLeft, c.left);
    }
}

// The sorts: their items and columns; a key past the last item takes the
// last and closes; a character between "9" and "A" closes unchanged.
TEST_F(LedgerDialogs, SortKeys) {
    DataSet lent;
    OpenZNLENT(data(), lent, true, false);
    TFormBankSort bank;
    TFormLentSort loan;
    TFormCardSort card;
    EXPECT_EQ(bank.choiceCount(), 3);
    EXPECT_EQ(loan.choiceCount(), 2);
    EXPECT_EQ(card.choiceCount(), 2);
    const auto captions = [](qb::kit::TxSortDialog& d) {
        QStringList out;
        for (QRadioButton* r : d.RadioGroupSort->findChildren<QRadioButton*>())
            out << r->text();
        return out;
    };
    EXPECT_EQ(captions(bank), (QStringList{"1.적요일자순", "2.적요순", "3.거래은행순"}));
    EXPECT_EQ(captions(loan), (QStringList{"적요일자순", "거래은행순"}));
    EXPECT_EQ(captions(card), (QStringList{"1.적요일자순", "2.거래카드순"}));

    const struct {
        char key;
        int startOrder, order;
        bool closes;
    } keys[] = {{'3', 1, 2, true}, {'2', 1, 2, true}, {':', 2, 2, true}, {'@', 1, 1, true}, {'1', 2, 1, true}};
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(1, k.key));
        lent.setOrder(k.startOrder);
        TFormLentSort d;
        d.setTable(&lent);
        bool shown = false;
        whenModalOf<TFormLentSort>([&](TFormLentSort* s) {
            shown = true;
            typeChar(s, k.key);
        });
        d.exec();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(lent.order(), k.order);
    }
    // A click in the deposit sort sets the order at once.
    TFormBankSort d;
    d.setTable(&ds);
    d.show();
    EXPECT_EQ(d.selectedItem(), 0);
    d.chooseItem(2);
    EXPECT_EQ(ds.tagName(ds.order()), "ZNB03");
    d.close();
}

// The pickers: their columns, and the name of the row under the cursor
// padded to its width, handed over whatever closes them.
TEST_F(LedgerDialogs, PickersShowTheirListAndHandBackThePaddedName) {
    DataSet banks, loans, cards;
    OpenZNG(data(), banks, true, false);
    OpenZNL(data(), loans, true, false);
    OpenZND(data(), cards, true, false);
    for (const char* name : {"하나", "국민"})
        banks.append([&](DataSet& t) { t.setField("ZNG01", QString::fromUtf8(name)); });
    for (const char* name : {"운영자금", "시설자금"})
        loans.append([&](DataSet& t) { t.setField("ZNL01", QString::fromUtf8(name)); });
    for (const char* name : {"법인카드", "개인카드"})
        cards.append([&](DataSet& t) { t.setField("ZND01", QString::fromUtf8(name)); });

    TFormBankSeek bank;
    TFormLentSeek lent;
    TFormCardSeek card;
    const struct {
        TFormLedgerSeek* d;
        const char* caption;
        int columns;
        const char* second; // the second row in name order
        int width;
    } cases[] = {
        {&bank, " 은행찾기", 7, "하나", 20},
        {&lent, " 대출찾기", 6, "운영자금", 12},
        {&card, " 카드찾기", 3, "법인카드", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.d->windowTitle(), c.caption);
        for (const bool ok : {true, false}) {
            int result = -1;
            QString before;
            whenModalOf<TFormLedgerSeek>([&](TFormLedgerSeek* s) {
                EXPECT_EQ(s->DBGrid1->model()->columnCount(), c.columns);
                EXPECT_EQ(s->Table().recNo(), s->Table().recCount() == 2 ? 2 : 1); // first in name order
                s->Table().skip(1);
                s->DBGrid1->syncToCursor();
                (ok ? s->ButtonOK : s->ButtonCancel)->click();
            });
            result = c.d->exec();
            EXPECT_EQ(result, ok ? QDialog::Accepted : QDialog::Rejected);
            // Cancel still copies the row under the cursor; the openers look only after OK.
            EXPECT_EQ(c.d->PickedName, xPadRight(QString::fromUtf8(c.second), c.width));
            EXPECT_FALSE(c.d->Table().active());
        }
    }
}

} // namespace
