// The loan and card ledgers as the operator uses them: entries saved as
// typed (no balance, no computed total), the loan or card picked from its
// list and shown alone, the order each window keeps or forgets, the keys
// the card ledger gives a second meaning, and the print right.
#include "../bank_support.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "ledgers/common/LedgerFound.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/common/LedgerSort.h"
#include "ledgers/bank/TFormCardMain.h"
#include "ledgers/bank/TFormLentMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace bank_test;
using qb::ledgers::TFormCardData;
using qb::ledgers::TFormCardMain;
using qb::ledgers::TFormCardSeek;
using qb::ledgers::TFormLentData;
using qb::ledgers::TFormLentMain;
using qb::ledgers::TFormLentSeek;

namespace {

template <typename W> struct LedgerWindow : BankFixture {
    std::unique_ptr<W> w;
    void open() {
        w = std::make_unique<W>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~LedgerWindow() override {
        if (w) w->close();
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
    // Picks the row of the picker whose key field reads `name` and takes it.
    static void pickRow(qb::ledgers::TFormLedgerSeek* d, const QString& name) {
        const QString field = d->look().keyField;
        for (d->Table().goTop(); !d->Table().eof() && d->Table().fieldTrim(field) != name; d->Table().skip(1)) {
        }
        d->DBGrid1->syncToCursor();
        d->ButtonOK->click();
    }
    void denyPrinting() {
        qb::paths::makeDir(qb::paths::join(xServerName(), QStringLiteral("LOG")));
        qb::IniFile(xDataLogFile(QStringLiteral("ZNUSER.INI")))
            .writeString(QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("N"));
        xWriteString("PASS", "PRT", "n");
    }
};

// A repayment: day, month, loan, repaid, outstanding.
struct LentRow {
    const char* day;
    const char* month;
    const char* loan;
    qint64 repaid;
    qint64 outstanding;
};

struct LentWindow : LedgerWindow<TFormLentMain> {
    void loans(const QStringList& names) {
        DataSet l;
        OpenZNL(data(), l, true, false);
        for (const QString& n : names)
            l.append([&](DataSet& d) { d.setField("ZNL01", n); });
    }
    void repayments(const QList<LentRow>& rows) {
        DataSet ds;
        OpenZNLENT(data(), ds, true, false);
        for (const LentRow& r : rows)
            ds.append([&](DataSet& d) {
                d.setField("ZNB01", r.day);
                d.setField("ZNB02", r.month);
                d.setField("ZNB03", QString::fromUtf8(r.loan));
                d.setInteger("ZNB11", r.repaid);
                d.setInteger("ZNB12", r.outstanding);
            });
    }
    // Every row in record order: "day loan repaid outstanding".
    QStringList stored() {
        DataSet ds;
        OpenZNLENT(data(), ds, false, false);
        ds.setOrder(0);
        QStringList out;
        for (ds.goTop(); !ds.eof(); ds.skip(1))
            out << ds.field("ZNB01") + ' ' + ds.fieldTrim("ZNB03") + ' ' + QString::number(ds.integer("ZNB11")) +
                       ' ' + QString::number(ds.integer("ZNB12"));
        return out;
    }
};

struct CardWindow : LedgerWindow<TFormCardMain> {
    void cards(const QStringList& names) {
        DataSet l;
        OpenZND(data(), l, true, false);
        for (const QString& n : names)
            l.append([&](DataSet& d) { d.setField("ZND01", n); });
    }
    void payments(const QList<std::pair<const char*, const char*>>& rows) {
        DataSet ds;
        OpenZNCARD(data(), ds, true, false);
        for (const auto& row : rows)
            ds.append([&](DataSet& d) {
                d.setField("ZNB01", row.first);
                d.setField("ZNB03", QString::fromUtf8(row.second));
            });
    }
};

} // namespace

// A new repayment starts with today's day and zero amounts; saved with an
// outstanding amount it is stored as typed and no other row changes.
TEST_F(LentWindow, ARepaymentChangesNoOtherRow) {
    repayments({{"2024.04.25", "2024.04", "하나대출", 100000, 900000},
                {"2024.05.02", "2024.05", "국민대출", 50000, 450000}});
    open();
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->Table().fieldTrim("ZNB03"), "국민대출"); // the last row
    key(Qt::Key_F2);
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_EQ(w->xEditZNB01->Text(), "2024.05.20");
    EXPECT_EQ(w->xEditZNB02->Text().remove('.').trimmed(), "");
    EXPECT_EQ(xStrToInt(w->xEditZNB11->Text()), 0);
    // The loan list stays at hand while typing; the report does not.
    EXPECT_TRUE(w->SpeedButtonTab->isEnabled());
    EXPECT_FALSE(w->SpeedButtonP95->isEnabled());
    w->xEditZNB02->SetText("2024.05");
    w->xEditZNB03->SetText(QStringLiteral("하나대출"));
    w->xEditZNB11->SetText("100,000");
    w->xEditZNB12->SetText("800,000");
    w->Memo09->setPlainText(QStringLiteral("5월 상환\n이자 포함"));
    key(Qt::Key_F12);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(stored(), (QStringList{"2024.04.25 하나대출 100000 900000", "2024.05.02 국민대출 50000 450000",
                                     "2024.05.20 하나대출 100000 800000"}));
    EXPECT_EQ(w->Table().field("ZNB09"), QStringLiteral("5월 상환\r\n이자 포함"));

    // Delete asks the day and the month.
    messages.answers({false});
    key(Qt::Key_F4);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("2024.05.20 2024.05\r\r 확실히 삭제하겠습니까 ?")});
    EXPECT_EQ(stored().size(), 3);
}

// A loan picked from the list is stored as its 12-character name; F10 shows
// exactly its rows (the field is 18 wide), F11 all again and forgets it.
TEST_F(LentWindow, APickedLoanIsStoredAndShownAlone) {
    loans({QStringLiteral("국민대출"), QStringLiteral("하나대출")});
    repayments({{"2024.05.01", "2024.05", "하나대출", 1, 0},
                {"2024.05.02", "2024.05", "국민대출", 2, 0},
                {"2024.05.03", "2024.05", "하나대출2", 3, 0}});
    open();
    key(Qt::Key_F2);
    w->xEditZNB03->SetText(QString());
    w->xEditZNB03->setFocus();
    whenModalOf<TFormLentSeek>([](TFormLentSeek* d) { pickRow(d, QStringLiteral("하나대출")); });
    pressKey(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->xEditZNB03->Text(), xPadRight(QStringLiteral("하나대출"), 12));
    key(Qt::Key_F12);
    EXPECT_EQ(w->Table().field("ZNB03"), xPadRight(QStringLiteral("하나대출"), 18));

    whenModalOf<TFormLentSeek>([](TFormLentSeek* d) { pickRow(d, QStringLiteral("하나대출")); });
    key(Qt::Key_F10);
    EXPECT_EQ(w->NameFilter, xPadRight(QStringLiteral("하나대출"), 12));
    EXPECT_EQ(columnOf(w->Table(), "ZNB01"), (QStringList{"2024.05.01", "2024.05.20"}));
    key(Qt::Key_F11);
    EXPECT_EQ(w->NameFilter, QString());
    EXPECT_EQ(columnOf(w->Table(), "ZNB01").size(), 4);
}

// The window forgets its order: sorted by loan, it opens in day order again.
TEST_F(LentWindow, ReopenedInDayOrder) {
    repayments({{"2024.05.02", "2024.05", "가", 1, 0}, {"2024.05.01", "2024.05", "나", 1, 0}});
    open();
    whenModalOf<qb::ledgers::TFormLentSort>([](qb::ledgers::TFormLentSort* d) { pressKey(d, Qt::Key_2); });
    key(Qt::Key_F6);
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB03");
    w->close();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB01");
    EXPECT_EQ(columnOf(w->Table(), "ZNB01"), (QStringList{"2024.05.01", "2024.05.02"}));
}

// The loan box takes the 18 bytes the table keeps: no more is typed.
TEST_F(LentWindow, ATypedLoanStopsAtEighteenBytes) {
    open();
    key(Qt::Key_F2);
    w->xEditZNB03->setFocus();
    w->xEditZNB03->selectAll();
    typeText(w->xEditZNB03, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(w->xEditZNB03->Text(), "ABCDEFGHIJKLMNOPQR");
    w->xEditZNB03->selectAll();
    typeText(w->xEditZNB03, QStringLiteral("가나다라마바사아자차"));
    EXPECT_EQ(w->xEditZNB03->Text(), QStringLiteral("가나다라마바사아자"));
}

// The loan report asks no print right; the search shows "자료찾기" while it
// runs and leaves the window browsing.
TEST_F(LentWindow, ReportForEveryUserAndTheSearchState) {
    denyPrinting();
    repayments({{"2024.05.01", "2024.05", "가", 1, 0}});
    open();
    EXPECT_TRUE(w->SpeedButtonP95->isEnabled());
    QString during;
    whenModalOf<qb::ledgers::TFormLentFound>([&](qb::ledgers::TFormLentFound* d) {
        during = w->GroupBoxItem->title();
        d->close();
    });
    key(Qt::Key_F5);
    EXPECT_EQ(during, "자료찾기");
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(w->state(), qb::kit::ListState::Browse);
}

// The loan list: a new loan starts empty, its amounts are saved as numbers.
TEST_F(LentWindow, LoanListSavesAmountsAsNumbers) {
    open();
    whenModalOf<TFormLentData>([](TFormLentData* d) {
        pressKey(d, Qt::Key_F2);
        EXPECT_EQ(d->Edits[0]->Text(), "");
        d->Edits[0]->SetText(QStringLiteral("신한대출"));
        d->Edits[4]->SetText("12,000,000");
        d->Edits[5]->SetText("45,000");
        pressKey(d, Qt::Key_F12);
        EXPECT_EQ(d->StaticTextRec->text(), "1 / 1");
        d->close();
    });
    w->SpeedButtonTab->click();
    DataSet l;
    OpenZNL(data(), l, false, false);
    l.goTop();
    EXPECT_EQ(l.fieldTrim("ZNL01"), QStringLiteral("신한대출"));
    EXPECT_EQ(l.integer("ZNL05"), 12000000);
    EXPECT_EQ(l.integer("ZNL06"), 45000);
}

// A total typed as 0 stays 0 beside three parts that are not.
TEST_F(CardWindow, ATypedTotalIsNotComputed) {
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(w->xEditZNB01->Text(), "2024.05.20");
    EXPECT_TRUE(w->SpeedButtonTab->isEnabled());
    w->xEditZNB02->SetText("2024.05");
    w->xEditZNB03->SetText(QStringLiteral("비씨카드"));
    w->xEditZNB11->SetText("10,000");
    w->xEditZNB12->SetText("20,000");
    w->xEditZNB13->SetText("30,000");
    w->xEditZNB14->SetText("0");
    w->xEditZNB04->SetText(QStringLiteral("메모"));
    key(Qt::Key_F12);
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(w->Table().integer("ZNB11"), 10000);
    EXPECT_EQ(w->Table().integer("ZNB13"), 30000);
    EXPECT_EQ(w->Table().integer("ZNB14"), 0);
    EXPECT_EQ(w->Table().fieldTrim("ZNB04"), QStringLiteral("메모"));
}

// F11 shows one card; F12 in browse shows all and forgets it, and after F2
// the same key saves. F7, F8 and F10 do nothing here.
TEST_F(CardWindow, F12ShowsAllInBrowseAndSavesWhileTyping) {
    cards({QStringLiteral("국민카드"), QStringLiteral("비씨카드")});
    payments({{"2024.05.01", "국민카드"}, {"2024.05.02", "비씨카드"}, {"2024.05.03", "국민카드"}});
    open();
    whenModalOf<TFormCardSeek>([](TFormCardSeek* d) { pickRow(d, QStringLiteral("국민카드")); });
    key(Qt::Key_F11);
    EXPECT_EQ(w->NameFilter, xPadRight(QStringLiteral("국민카드"), 14));
    EXPECT_EQ(columnOf(w->Table(), "ZNB01"), (QStringList{"2024.05.01", "2024.05.03"}));
    for (int k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F10}) {
        key(k);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    key(Qt::Key_F12);
    EXPECT_EQ(w->NameFilter, QString());
    EXPECT_EQ(w->Table().query(), QString());
    EXPECT_EQ(columnOf(w->Table(), "ZNB01").size(), 3);

    key(Qt::Key_F2);
    w->xEditZNB03->SetText(QStringLiteral("비씨카드"));
    key(Qt::Key_F12);
    EXPECT_EQ(w->state(), qb::kit::ListState::Browse);
    EXPECT_EQ(columnOf(w->Table(), "ZNB01").size(), 4);
}

// The order chosen comes back when the window is shown again.
TEST_F(CardWindow, TheOrderComesBack) {
    payments({{"2024.05.02", "가"}, {"2024.05.01", "나"}});
    open();
    whenModalOf<qb::ledgers::TFormCardSort>([](qb::ledgers::TFormCardSort* d) { pressKey(d, Qt::Key_2); });
    key(Qt::Key_F6);
    w->close();
    EXPECT_EQ(xReadString("CardMain", "SORT", ""), "2");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB03");
}

// Without the print right the card report is off.
TEST_F(CardWindow, TheReportNeedsThePrintRight) {
    denyPrinting();
    open();
    EXPECT_FALSE(w->SpeedButtonP96->isEnabled());
    key(Qt::Key_F9);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The card list: name, number and branch shown trimmed; delete asks the
// name and number.
TEST_F(CardWindow, CardListShowsAndAsks) {
    cards({QStringLiteral("국민카드")});
    open();
    whenModalOf<TFormCardData>([this](TFormCardData* d) {
        EXPECT_EQ(d->Edits[0]->Text(), QStringLiteral("국민카드"));
        messages.answers({false});
        pressKey(d, Qt::Key_F4);
        d->close();
    });
    w->SpeedButtonTab->click();
    EXPECT_EQ(messages.texts(),
              QStringList{xPadRight(QStringLiteral("국민카드"), 14) + ' ' + xPadRight(QString(), 20) +
                          QStringLiteral("\r\r 확실히 삭제하겠습니까 ?")});
}
