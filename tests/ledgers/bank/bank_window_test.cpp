// The deposit ledger's window as the operator uses it: the order kept from
// the last time, an entry typed with the account picked and saved with its
// balance, one account shown with F10 and all again with F11, the settings
// window and the bank list.
#include "../bank_support.h"

#include "common/gone_folder.h"

#include "core/kit/TxGrid.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xEdit.h"
#include "ledgers/common/LedgerFound.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/bank/TFormBankMain.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace bank_test;
using qb::ledgers::TFormBankData;
using qb::ledgers::TFormBankMain;
using qb::ledgers::TFormBankSeek;
using qb::ledgers::TFormBankStat;

namespace {

struct BankWindow : BankFixture {
    std::unique_ptr<TFormBankMain> w;
    void open() {
        w = std::make_unique<TFormBankMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~BankWindow() override {
        if (w) w->close();
    }
    void key(int k) {
        activate(w.get());
        pressKey(w.get(), k);
    }
    void banks(const QStringList& names) {
        DataSet g;
        OpenZNG(data(), g, true, false);
        for (const QString& n : names)
            g.append([&](DataSet& d) { d.setField("ZNG01", n); });
    }
    // The accounts of the rows the window shows, in its order.
    QStringList shownAccounts() { return columnOf(w->Table(), "ZNB03"); }
};

} // namespace

// An entry typed, its account picked from the bank list, saved with its
// balance; the amounts as the operator types them.
TEST_F(BankWindow, AnEntryTypedWithItsAccountPickedAndSaved) {
    banks({QStringLiteral("국민"), QStringLiteral("하나")});
    fill({{"2024.05.02", "입금", "하나", 0, 3000}}, {3000});
    xWriteString("BankMain", "SORT", "3");
    open();
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->Table().tagName(w->Table().order()), "ZNB03");
    EXPECT_TRUE(w->PerBank);
    EXPECT_TRUE(w->AutoBalance);
    EXPECT_TRUE(w->SpeedButtonP93->isEnabled());
    EXPECT_TRUE(w->SpeedButtonP94->isEnabled());

    key(Qt::Key_F2);
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_EQ(w->xEditZNB01->Text(), "2024.05.20");
    w->xEditZNB02->SetText(QStringLiteral("이자"));
    w->xEditZNB11->SetText("2,500,000");
    // A cancelled pick leaves the field; the picked one is padded to 20.
    w->xEditZNB03->SetText(QString());
    w->xEditZNB03->setFocus();
    whenModalOf<TFormBankSeek>([](TFormBankSeek* d) { pressKey(d, Qt::Key_Escape); });
    pressKey(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->xEditZNB03->Text().trimmed(), "");
    whenModalOf<TFormBankSeek>([](TFormBankSeek* d) {
        d->Table().skip(1);
        d->DBGrid1->syncToCursor();
        pressKey(d, Qt::Key_F12);
    });
    w->StaticTextZNB03->click();
    EXPECT_EQ(w->xEditZNB03->Text(), xPadRight(QStringLiteral("하나"), 20));
    key(Qt::Key_F12);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(balances(), (QStringList{"2024.05.02 입금 3000", "2024.05.20 이자 2503000"}));
    EXPECT_EQ(w->Table().integer("ZNB11"), 2500000);

    // The search runs in the state "자료찾기" and the window browses again after it.
    QString during;
    whenModalOf<qb::ledgers::TFormBankFound>([&](qb::ledgers::TFormBankFound* d) {
        during = w->GroupBoxItem->title();
        d->close();
    });
    key(Qt::Key_F5);
    EXPECT_EQ(during, "자료찾기");
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");

    // The order comes back from [BankMain] SORT on the next show.
    w->Table().setOrder(2);
    w->close();
    EXPECT_EQ(xReadString("BankMain", "SORT", ""), "2");
}

// F10 shows the rows of one account, even one whose name holds a double
// quote; F11 shows all again and forgets the account.
TEST_F(BankWindow, OneAccountAndAllAgain) {
    const QString quoted = QStringLiteral("은행\"1");
    banks({quoted, QStringLiteral("은행1")});
    fill({{"2024.05.01", "입금", "은행\"1", 0, 10},
          {"2024.05.02", "입금", "은행1", 0, 20},
          {"2024.05.03", "입금", "은행\"1", 0, 30}});
    open();
    whenModalOf<TFormBankSeek>([](TFormBankSeek* d) {
        d->Table().goTop();
        for (; !d->Table().eof() && d->Table().fieldTrim("ZNG01") != QStringLiteral("은행\"1"); d->Table().skip(1)) {
        }
        d->DBGrid1->syncToCursor();
        d->ButtonOK->click();
    });
    key(Qt::Key_F10);
    EXPECT_EQ(w->NameFilter, xPadRight(quoted, 20));
    EXPECT_EQ(shownAccounts(), (QStringList{quoted, quoted}));

    // A cancelled pick changes nothing.
    whenModalOf<TFormBankSeek>([](TFormBankSeek* d) { d->ButtonCancel->click(); });
    key(Qt::Key_F10);
    EXPECT_EQ(w->NameFilter, xPadRight(quoted, 20));
    EXPECT_EQ(shownAccounts().size(), 2);

    key(Qt::Key_F11);
    EXPECT_EQ(w->Table().query(), QString());
    EXPECT_EQ(w->NameFilter, QString());
    EXPECT_EQ(shownAccounts().size(), 3);
}

// An account stored with the blank an older bank list put before its name
// shows every row of it, with or without the blank.
TEST_F(BankWindow, OneAccountStoredWithALeadingBlank) {
    banks({QStringLiteral(" 국민은행"), QStringLiteral("국민은행2")});
    fill({{"2024.05.01", "입금", " 국민은행", 0, 10},
          {"2024.05.02", "입금", "국민은행", 0, 20},
          {"2024.05.03", "입금", "국민은행2", 0, 25},
          {"2024.05.04", "입금", " 국민은행", 0, 30}});
    open();
    whenModalOf<TFormBankSeek>([](TFormBankSeek* d) {
        d->Table().goTop();
        while (!d->Table().eof() && xTrim(d->Table().field("ZNG01")) != QStringLiteral("국민은행"))
            d->Table().skip(1);
        d->DBGrid1->syncToCursor();
        d->ButtonOK->click();
    });
    key(Qt::Key_F10);
    EXPECT_EQ(w->NameFilter, xPadRight(QStringLiteral("국민은행"), 20));
    EXPECT_EQ(shownAccounts().size(), 3);
}

// The settings window writes both settings on "확인[Esc]", and the ledger
// reads them again when it closes; the close box writes nothing.
TEST_F(BankWindow, SettingsAreReadAgainAfterTheirWindow) {
    open();
    whenModalOf<TFormBankStat>([](TFormBankStat* d) {
        EXPECT_TRUE(d->RadioButtonPerBank->isChecked());
        EXPECT_TRUE(d->CheckBoxAuto->isChecked());
        d->RadioButtonAll->setChecked(true);
        d->CheckBoxAuto->setChecked(false);
        pressKey(d, Qt::Key_Escape);
    });
    w->SpeedButtonSet->click();
    EXPECT_FALSE(w->PerBank);
    EXPECT_FALSE(w->AutoBalance);
    EXPECT_FALSE(qb::ledgers::ReadBankStat());

    whenModalOf<TFormBankStat>([](TFormBankStat* d) {
        d->RadioButtonPerBank->setChecked(true);
        d->close();
    });
    w->SpeedButtonSet->click();
    EXPECT_FALSE(w->PerBank);
}

// The bank list: a new bank starts with every field empty, so a name typed
// after a click into its box is saved as typed.
TEST_F(BankWindow, BankListAddsABank) {
    open();
    whenModalOf<TFormBankData>([](TFormBankData* d) {
        pressKey(d, Qt::Key_F2);
        for (TxEdit* e : d->Edits)
            if (!e->IsMasked()) {
                EXPECT_EQ(e->Text(), "") << e->objectName().toStdString();
            }
        QTest::mouseClick(d->Edits[0], Qt::LeftButton, {}, QPoint(d->Edits[0]->width() - 4, 5));
        typeText(d->Edits[0], QStringLiteral("농협"));
        d->Edits[2]->SetText("123-45");
        pressKey(d, Qt::Key_F12);
        EXPECT_EQ(d->Table().fieldTrim("ZNG01"), "농협");
        d->close();
    });
    w->SpeedButtonTab->click();
    DataSet g;
    OpenZNG(data(), g, false, false);
    EXPECT_EQ(columnOf(g, "ZNG03"), QStringList{"123-45"});
}

// The data folder goes away while the ledger is open and comes back: a
// change cannot begin, an entry saved meanwhile keeps the input until the
// folder is back, and no row is stored without its day.
TEST_F(BankWindow, ADataFolderThatGoesAwayNeverGetsARowWithoutItsDay) {
    const QString server = path("SERVER");
    messages.answer(true);
    ASSERT_FALSE(xPrepareDataFolder(server).isEmpty());
    QDir().mkpath(path("LOG"));
    ASSERT_TRUE(qb::IniFile(path("LOG/ZNUSER.INI")).writeString("SERVER", "ServerName", server));
    messages.clear();
    {
        DataSet ds;
        OpenZNBANK(server, ds, true, false);
        ds.append([](DataSet& d) {
            qb::ledgers::WriteBankEntry(d, bankEntryOf({"2024.05.02", "입금", "하나", 0, 3000}));
        });
    }
    const auto rows = [&] {
        DataSet ds;
        OpenZNBANK(server, ds, false, false);
        QStringList out;
        for (qint64 rec = 1; rec <= ds.recCount(); ++rec) {
            ds.go(rec);
            out << (ds.deleted() ? "*" : "") + ds.field("ZNB01") + ' ' + xTrim(ds.field("ZNB02"));
        }
        return out;
    };
    open();
    {
        GoneFolder gone(server);
        key(Qt::Key_F3);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().startsWith("자료파일이 없습니다.")) << qPrintable(messages.last());
        EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    }
    messages.clear();
    key(Qt::Key_F2);
    w->xEditZNB02->SetText(QStringLiteral("이자"));
    w->xEditZNB11->SetText("100");
    {
        GoneFolder gone(server);
        key(Qt::Key_F12);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().startsWith("자료파일이 없습니다.")) << qPrintable(messages.last());
        EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    }
    key(Qt::Key_F12);
    EXPECT_EQ(w->GroupBoxItem->title(), "자료조회");
    EXPECT_EQ(rows(), QStringList({"2024.05.02 입금", "2024.05.20 이자"}));

    // A new row's day left blank: refused by name, the input kept.
    messages.clear();
    key(Qt::Key_F2);
    w->xEditZNB01->SetText("    .  .  ");
    w->xEditZNB02->SetText(QStringLiteral("수수료"));
    key(Qt::Key_F12);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("적요일자가 공백이므로")) << qPrintable(messages.last());
    EXPECT_EQ(w->GroupBoxItem->title(), "신규입력");
    EXPECT_EQ(rows().size(), 2);
}
