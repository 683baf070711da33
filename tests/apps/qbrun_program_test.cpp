// QBRun's program block: the windows of the run and the main window's items.
#include "common/files.h"
#include "common/tempdir.h"

#include "apps/QBRun/QBRunProgram.h"
#include "core/tables/DataSet.h"
#include "core/main/TFormMainQB.h"
#include "core/tables/TableCatalogue.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/kit_test_util.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibQB.h"
#include "core/tables/xDataFolder.h"
#include "core/kit/xEdit.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/customers/TFormQBGuestSeek.h"
#include "orders/summaries/TFormQBGuestSum.h"
#include "orders/summaries/SummaryCalendarForm.h"
#include "platform/seams/clock.h"
#include "orders/desk/TFormQBOrderData.h"
#include "common/fake_http_server.h"
#include "core/requests/xOutreachWindows.h"
#include "core/requests/xSMSRequest.h"
#include "outreach/anniversaries/TFormZNDays.h"
#include "outreach/messages/TFormZNSmsHelp.h"
#include "outreach/anniversaries/TFormZNStatYang.h"
#include "outreach/anniversaries/TFormZNTel.h"
#include "outreach/messages/TFormZNSmsMSoftCall.h"
#include "outreach/messages/TFormZNSmsMunjane.h"
#include "core/module/xModule.h"
#include "ledgers/cashbook/TFormCoinMain.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"
#include "platform/xbase/environment.h"
#include "platform/xbase/table_orders.h"

#include <gtest/gtest.h>

#include <QAction>

#include <array>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QSet>
#include <QToolButton>
#include "billing/receivables/TFormQBMisu.h"
#include "billing/cashreceipts/TFormZNECash.h"
#include "billing/cashreceipts/TFormZNECashKT.h"
#include "billing/taxdocs/TFormZNTaxBaro.h"
#include "billing/taxdocs/TFormZNTaxMain.h"
#include "outreach/anniversaries/TFormDMMake.h"
#include <QTabWidget>
#include "outreach/mail/TFormZNMailSend.h"
#include "outreach/messages/TFormZNSmsCall.h"
#include "outreach/messages/TFormZNSmsSuremCall.h"

using qb::kit::WindowRegistry;
using qb::outreach::TFormZNSmsMSoftCall;
using qb::outreach::TFormZNSmsMunjane;
using qb::tables::DataSet;
using qb::tables::TableDef;

namespace {

// Runs QBRun's program block up to its main window's first show, as main() does.
struct QBRunStart {
    qbrun::Program program;
    QBRunStart() {
        WindowRegistry::instance().clear();
        program.CreateWindows();
        program.MainForm()->show();
        QCoreApplication::processEvents(); // the start-up routine follows the first show
    }
    ~QBRunStart() {
        program.MainForm()->hide();
        WindowRegistry::instance().clear();
    }
};

// Each data-folder table lies in `folder` with the catalogue's fields and,
// already built, its tags in order.
void expectCompleteDataFolder(const QString& folder) {
    for (const TableDef* def : qb::tables::dataFolderTables()) {
        SCOPED_TRACE(def->name.toStdString());
        ASSERT_TRUE(QFileInfo::exists(folder + def->fileName()));
        EXPECT_EQ(QFileInfo::exists(folder + def->indexFileName()), !def->tags.isEmpty());
        DataSet ds(def->fileName());
        ds.setDatabaseName(folder);
        if (def->encrypted()) ds.setPassword(def->password);
        ds.open();
        const QList<qb::xbase::FieldDesc>& fields = ds.table().schema().fields;
        ASSERT_EQ(fields.size(), def->fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name, def->fields[i].name);
            EXPECT_EQ(fields[i].type, def->fields[i].type);
            EXPECT_EQ(fields[i].length, def->fields[i].length) << fields[i].name.constData();
            EXPECT_EQ(fields[i].decimals, def->fields[i].decimals);
        }
        ASSERT_EQ(ds.orders().tagCount(), def->tags.size());
        for (int t = 0; t < def->tags.size(); ++t) {
            const qb::xbase::TagDesc tag = ds.orders().tagDesc(t + 1);
            EXPECT_EQ(tag.name, def->tags[t].name);
            EXPECT_EQ(tag.keyExpr, def->tags[t].expression);
            EXPECT_EQ(tag.descending, def->tags[t].descending);
        }
    }
}

} // namespace

TEST(QBRunProgram, MainWindowComesFirstAndIsRegistered) {
    ProgramDirFixture prog;
    WindowRegistry::instance().clear();
    {
        qbrun::Program program;
        program.CreateWindows();
        ASSERT_NE(program.MainForm(), nullptr);
        EXPECT_EQ(program.Windows().first(), program.MainForm());
        EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("FormMainQB")), program.MainForm());
        for (QWidget* w : program.Windows()) {
            EXPECT_EQ(WindowRegistry::instance().find(w->objectName()), w);
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString(); // created hidden
        }
        // Creating the windows reads and writes no settings.
        EXPECT_FALSE(QDir(prog.path("LOG")).exists());
    }
    EXPECT_TRUE(WindowRegistry::instance().windows().isEmpty());
}

// A start makes the main window alone; every other window of the run is made
// at its first use, and then carries the links the program block gives it.
TEST(QBRunProgram, WindowsOfTheRunAreMadeAtTheirFirstUse) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        EXPECT_EQ(run.program.Windows(), QList<QWidget*>{run.program.MainForm()});
        EXPECT_EQ(WindowRegistry::instance().windows(), QList<QWidget*>{run.program.MainForm()});
        for (const qbrun::StartWindow& w : qbrun::StartWindows())
            EXPECT_EQ(WindowRegistry::instance().has(w.className.mid(1)), bool(w.create))
                << w.className.toStdString();

        run.program.MainForm()->MenuAction(QStringLiteral("&1. 거래처 관리 - 거래처 원장을 관리합니다"))->trigger();
        auto* card = WindowRegistry::instance().findMade(QStringLiteral("FormQBGuest"));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(run.program.Windows(), QList<QWidget*>({run.program.MainForm(), card}));
        auto* guest = qobject_cast<TFormQBGuest*>(card);
        ASSERT_NE(guest, nullptr);
        EXPECT_TRUE(bool(guest->Links().OpenOrderWindow));
        EXPECT_TRUE(bool(guest->Links().ShowGuestOrders));
        EXPECT_TRUE(bool(guest->Links().SendSms));
        // The register it refreshes after a save is not made for it.
        guest->Links().RefreshRegister();
        EXPECT_EQ(WindowRegistry::instance().findMade(QStringLiteral("FormQBGuestRep")), nullptr);
        card->close();
    }
    qb::xbase::environment() = saved;
}

// Each menu item that shows a window of the run names one the program block
// creates, and it is enabled exactly when that window is built.
TEST(QBRunProgram, EveryItemOpensItsWindowOrIsDisabled) {
    ProgramDirFixture prog;
    qb::kit::MessageScript messages; // the first show fills the data folder and says so
    WindowRegistry::instance().clear();
    qbrun::Program program;
    program.CreateWindows();
    program.MainForm()->show();

    QHash<QString, bool> built;
    QSet<QString> names;
    for (const qbrun::StartWindow& w : qbrun::StartWindows()) {
        EXPECT_FALSE(names.contains(w.className)) << w.className.toStdString();
        names.insert(w.className);
        built.insert(w.className, bool(w.create));
    }
    EXPECT_EQ(qbrun::StartWindows().size(), 38);
    for (const TMainMenuItem& item : TFormMainQB::MenuItems()) {
        if (item.Act != TMainMenuItem::Kind::Show) continue;
        ASSERT_TRUE(built.contains(item.Target)) << item.Target.toStdString();
        QAction* a = program.MainForm()->MenuAction(item.Caption);
        ASSERT_NE(a, nullptr);
        // The money ledgers answer in any case: the right first, then the window or a notice.
        EXPECT_EQ(a->isEnabled(), item.Cos || built.value(item.Target)) << item.Caption.toStdString();
    }
    program.MainForm()->hide();
    WindowRegistry::instance().clear();
}

// The first start in an empty program folder leaves a complete data folder; the
// next start creates nothing and says nothing.
TEST(QBRunProgram, FirstStartMakesTheProgramFolderADataFolder) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        EXPECT_EQ(messages.unanswered(), 0); // no question for the program's own folder
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last(), xNewDataFolderText(prog.path()));
    }
    expectCompleteDataFolder(prog.path());

    DataSet qbs;
    OpenQBS(prog.path(), qbs, false, false);
    QStringList states;
    for (qbs.goTop(); !qbs.eof(); qbs.skip(1))
        states << qbs.fieldTrim("STAT");
    EXPECT_EQ(states, QStringList({"접수", "입금", "후불", "완결", "미결", "취소"}));
    qbs.close();

    const QByteArray before = digestOf(prog.path());
    messages.clear();
    {
        QBRunStart again;
        EXPECT_EQ(messages.count(), 0);
    }
    EXPECT_EQ(digestOf(prog.path()), before);
    qb::xbase::environment() = saved;
}

// A data folder named in the settings that holds no table is filled only after yes.
TEST(QBRunProgram, AnEmptyNamedFolderIsFilledOnlyAfterYes) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    QDir().mkpath(prog.path("LOG"));
    QDir().mkpath(prog.path("SHOP"));
    qb::IniFile(prog.path("LOG/ZNUSER.INI"))
        .writeString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), prog.path("SHOP") + '/');
    qb::kit::MessageScript messages;
    {
        messages.answer(false);
        QBRunStart no;
        EXPECT_EQ(messages.texts(), QStringList{xNewDataFolderQuestion()});
    }
    EXPECT_TRUE(QDir(prog.path("SHOP")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(prog.path("QBM.DBF"))); // nor does the program folder take its place

    messages.clear();
    {
        messages.answer(true);
        QBRunStart yes;
        ASSERT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.shown()[0].text, xNewDataFolderQuestion());
    }
    expectCompleteDataFolder(prog.path("SHOP") + '/');
    qb::xbase::environment() = saved;
}

// A data folder typed in lower and mixed case is made in that case; the
// program still finds it through its upper-cased name.
TEST(QBRunProgram, ANewDataFolderKeepsTheCaseItWasTypedIn) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    QDir().mkpath(prog.path("LOG"));
    const QString typed = prog.path("shop/Data") + '/';
    qb::IniFile(prog.path("LOG/ZNUSER.INI"))
        .writeString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), typed);
    qb::kit::MessageScript messages;
    {
        messages.answer(true);
        QBRunStart run;
        EXPECT_EQ(messages.shown().value(0).text, xNewDataFolderQuestion());
    }
    EXPECT_EQ(QDir(prog.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"LOG", "shop"}));
    EXPECT_EQ(QDir(prog.path("shop")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Data"}));
    expectCompleteDataFolder(typed);
    EXPECT_EQ(xServerName(), typed.toUpper());
    DataSet qbs;
    OpenQBS(xServerName(), qbs, false, false); // found without regard to case
    EXPECT_TRUE(qbs.active());
    qb::xbase::environment() = saved;
}

namespace {

// Each menu item shows its window modally, owned by the main window.
void expectModalItems(QBRunStart& run, const QList<QPair<const char*, const char*>>& items) {
    for (const auto& [caption, window] : items) {
        QAction* a = run.program.MainForm()->MenuAction(QString::fromUtf8(caption));
        ASSERT_NE(a, nullptr) << caption;
        ASSERT_TRUE(a->isEnabled()) << caption;
        QString shown;
        QWidget* owner = nullptr;
        whenModal([&](QWidget* m) {
            shown = m->objectName();
            owner = m->parentWidget();
            qobject_cast<QDialog*>(m)->reject();
        });
        a->trigger();
        EXPECT_EQ(shown, QLatin1String(window));
        EXPECT_EQ(owner, run.program.MainForm());
    }
}

} // namespace

// The code tables of the order business open from their menu items, on the
// tables of the data folder the start-up routine completed.
TEST(QBRunProgram, CodeTableItemsOpenTheirWindows) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        const QList<QPair<const char*, const char*>> items = {
            {"&1. 품목등록 -김, 곶감, 절임배추, 양파 등의 품목관리", "FormQBGood"},
            {"&2. 상태분류 - 접수,완결 등의 접수상태를 관리합니다", "FormQBStat"},
            {"&3. 고객등급 - 고객등급 테이블을 관리합니다", "FormQBPart"},
            {"&4. 소 개 처 - 쇼핑몰, 대행업체 등의 소개처관리", "FormQBCorp"},
            {"&5. 계 좌 명 - 무통장입금 주거래통장 등록", "FormQBBank"},
        };
        expectModalItems(run, items);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
    qb::xbase::environment() = saved;
}

// The customer lists and the reports open from their menu items as new modal
// windows; a dormant list lives for the run besides them.
TEST(QBRunProgram, CustomerListAndReportItemsOpenTheirWindows) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        QWidget* dormant = WindowRegistry::instance().find(QStringLiteral("FormQBHuman"));
        ASSERT_NE(dormant, nullptr);
        EXPECT_FALSE(dormant->isVisible());
        expectModalItems(run, {
                                  {"&4. 우수고객현황 - 거래량이 많은 거래처를 보여줍니다", "FormQBWoosu"},
                                  {"&5. 휴면고객현황 - 거래가 중지된 거래처를 보여줍니다", "FormQBHuman"},
                                  {"&1. 거래처별 오더현황 - 특정 거래처의 기간별 오더현황", "FormQBRep31"},
                                  {"&2. 거래처별 배송현황 - 특정 거래처의 기간별 배송현황", "FormQBRep32"},
                                  {"&3. 기간별 오더현황 - 특정 기간내의 오더현황", "FormQBRep33"},
                                  {"&4. 기간별 배송현황 - 특정 기간내의 배송현황", "FormQBRep34"},
                              });
        EXPECT_FALSE(dormant->isVisible()); // the menu's list is another one
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
    qb::xbase::environment() = saved;
}

// The customer card lives for the run: "거래처 관리" shows it, and the tool
// button "자료검색" runs the customer search and opens the card on the answer.
TEST(QBRunProgram, TheCustomerSearchOpensTheCardOnTheChosenCustomer) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        for (const char* name : {"홍길동", "김영희"}) {
            DataSet qbm;
            OpenQBM(prog.path(), qbm, true, false);
            const qint64 n = qbm.recCount() + 1;
            qbm.append([&](DataSet& d) {
                d.setField("QBM01", QString::number(n).rightJustified(10));
                d.setField("QBM03", QString::fromUtf8(name));
            });
        }
        TFormMainQB* main = run.program.MainForm();
        QAction* seek = main->MenuAction(QStringLiteral("자료검색"));
        ASSERT_NE(seek, nullptr);
        ASSERT_TRUE(seek->isEnabled());
        QAction* card = main->MenuAction(QStringLiteral("&1. 거래처 관리 - 거래처 원장을 관리합니다"));
        ASSERT_TRUE(card && card->isEnabled());

        whenModal([](QWidget* m) {
            auto* w = qobject_cast<TFormQBGuestSeek*>(m);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->ButtonNew->isEnabled());
            w->EditSeek->setText(QStringLiteral("/1"));
            w->Search();
            w->Pick();
            if (w->isVisible()) w->reject();
        });
        seek->trigger();
        auto* guest = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
        ASSERT_NE(guest, nullptr);
        EXPECT_TRUE(guest->isVisible());
        EXPECT_EQ(guest->xEditQBM03->Text(), QStringLiteral("홍길동"));

        // "신규고객" from the search starts a new customer on the card.
        whenModal([](QWidget* m) {
            auto* w = qobject_cast<TFormQBGuestSeek*>(m);
            ASSERT_NE(w, nullptr);
            w->NewGuest();
            if (w->isVisible()) w->reject();
        });
        seek->trigger();
        EXPECT_EQ(guest->state(), qb::kit::ListState::New);
        EXPECT_EQ(guest->xEditQBM01->Text(), QStringLiteral("         3"));
        messages.answer(true);
        guest->ButtonCancel->click();
        guest->close();
        EXPECT_EQ(messages.unanswered(), 0);
    }
    qb::xbase::environment() = saved;
}

// The card's " 오더추가[F11]" opens an order window of its own; the order it
// takes is on the card's list once the window is closed.
TEST(QBRunProgram, TheCardOpensOrderWindowsThatReloadItWhenTheyClose) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        {
            DataSet qbm;
            OpenQBM(prog.path(), qbm, true, false);
            qbm.append([](DataSet& d) {
                d.setField("QBM01", "         1");
                d.setField("QBM03", QStringLiteral("홍길동"));
            });
        }
        auto* card = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
        ASSERT_NE(card, nullptr);
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card));
        EXPECT_TRUE(card->ButtonOrderAdd->isEnabled());
        EXPECT_EQ(card->AdvStringGrid1->rowCount(), 1);
        pressKey(card, Qt::Key_F11);
        QPointer<TFormQBOrderData> order;
        for (QWidget* w : WindowRegistry::instance().windows())
            if (auto* o = qobject_cast<TFormQBOrderData*>(w)) order = o;
        ASSERT_FALSE(order.isNull());
        EXPECT_TRUE(order->isVisible());
        EXPECT_EQ(order->parentWidget(), card);
        EXPECT_EQ(order->Caller, QStringLiteral("QBGuest"));
        EXPECT_EQ(order->Mode, QStringLiteral("ADD"));
        EXPECT_EQ(order->xEditQBM03->Text(), QStringLiteral("홍길동"));
        order->ButtonGuestSave->click();
        ASSERT_FALSE(order->OrderKey().isEmpty());
        order->ButtonGuestCancel->click(); // " 작업완료[Esc]"
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(order.isNull());
        EXPECT_EQ(card->AdvStringGrid1->rowCount(), 2);
        EXPECT_EQ(messages.count(), 0);
        card->close();
    }
    qb::xbase::environment() = saved;
}

// The two summaries open from the main menu on the current month; the card's
// " 오더관리[F12]" shows the customer's order history loaded with its orders.
TEST(QBRunProgram, SummariesAndTheCardsOrderHistory) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        const struct {
            const char* caption;
            const char* window;
        } items[] = {{"&5. 오더집계 - 접수일자별로 오더집계표를 제공합니다", "FormQBSumOrder"},
                     {"&6. 배송집계 - 배송완료 및 배송예정현황 집계표를 제공합니다", "FormQBSongResv"}};
        for (const auto& item : items) {
            QAction* a = run.program.MainForm()->MenuAction(QString::fromUtf8(item.caption));
            ASSERT_NE(a, nullptr) << item.caption;
            ASSERT_TRUE(a->isEnabled()) << item.caption;
            a->trigger();
            auto* w = WindowRegistry::instance().find<TSummaryCalendarForm>(QString::fromLatin1(item.window));
            ASSERT_NE(w, nullptr) << item.window;
            EXPECT_TRUE(w->isVisible()) << item.window;
            EXPECT_EQ(w->Month(), xDateStr(qb::Clock::today()).left(7));
            w->close();
        }
        {
            DataSet qbm, qbh;
            OpenQBM(prog.path(), qbm, true, false);
            qbm.append([](DataSet& d) { d.setField("QBM01", "         7"); });
            OpenQBH(prog.path(), qbh, true, false);
            qbh.append([](DataSet& d) {
                d.setField("QBH01", "250101-100000000");
                d.setField("QBH05", "         7");
            });
        }
        auto* card = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
        ASSERT_NE(card, nullptr);
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card));
        ASSERT_TRUE(card->ButtonOrders->isEnabled());
        card->ButtonOrders->click();
        auto* history = WindowRegistry::instance().find<TFormQBGuestSum>(QStringLiteral("FormQBGuestSum"));
        ASSERT_NE(history, nullptr);
        EXPECT_TRUE(history->isVisible());
        EXPECT_EQ(history->GuestNo(), "         7");
        EXPECT_EQ(history->AdvStringGrid1->cell(1, 1), "250101-100000000");
        EXPECT_EQ(messages.count(), 0);
        history->close();
        card->close();
    }
    qb::xbase::environment() = saved;
}

// The text-message item and tool button open this PC's gateway window empty,
// through the dispatcher that the program block installs; both web gateways'
// windows are there from the start.
TEST(QBRunProgram, TextMessageItemOpensTheGatewayWindow) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        auto* munjane =
            WindowRegistry::instance().find<TFormZNSmsMunjane>(QStringLiteral("FormZNSmsMunjane"));
        ASSERT_NE(munjane, nullptr);
        auto* msoft =
            WindowRegistry::instance().find<TFormZNSmsMSoftCall>(QStringLiteral("FormZNSmsMSoftCall"));
        ASSERT_NE(msoft, nullptr);
        EXPECT_TRUE(run.program.MainForm()
                        ->MenuAction(QStringLiteral("&4. 휴대폰 문자메세지(SMS) 발송"))
                        ->isEnabled());
        QToolButton* tool = run.program.MainForm()->ToolButton(QStringLiteral("문자메시지"));
        ASSERT_TRUE(tool->isEnabled());
        munjane->xEditTo->SetText(QStringLiteral("010-1234-5678"));
        tool->click();
        EXPECT_TRUE(munjane->isVisible());
        EXPECT_EQ(munjane->xEditTo->Text(), QString());
        munjane->hide();

        // With gateway "4" chosen, M-Soft's window.
        qb::IniFile(prog.path("LOG/ZNUSER.INI")).writeString("SMS", "SMS", "4");
        tool->click();
        EXPECT_TRUE(msoft->isVisible());
        EXPECT_FALSE(munjane->isVisible());
        msoft->hide();
    }
    qb::xbase::environment() = saved;
}

// The gateway sign-up and settings window opens from its menu item.
TEST(QBRunProgram, TextMessageSignUpItemOpensTheSettings) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        QAction* item =
            run.program.MainForm()->MenuAction(QStringLiteral("&5. 문자메시지 회원가입 및 이용안내"));
        ASSERT_TRUE(item && item->isEnabled());
        bool shown = false;
        whenModal([&shown](QWidget* m) {
            shown = qobject_cast<qb::outreach::TFormZNSmsHelp*>(m) != nullptr;
            m->close();
        });
        item->trigger();
        EXPECT_TRUE(shown);
    }
    qb::xbase::environment() = saved;
}

namespace {

// Takes the requests instead of the gateway windows.
class RecordingDispatcher : public TSmsDispatcher {
  public:
    explicit RecordingDispatcher(QList<TxSMS>& requests) : m_requests(requests) {}
    bool Ready() const override { return true; }
    void Send(TxSMS& request) override { m_requests.append(request); }
    void Show() override {}

  private:
    QList<TxSMS>& m_requests;
};

// The program started with one customer, the card shown on it.
struct CardStart : QBRunStart {
    TFormQBGuest* guest = nullptr;
    explicit CardStart(const QString& folder) {
        DataSet qbm;
        OpenQBM(folder, qbm, true, false);
        qbm.append([](DataSet& d) {
            d.setField("QBM01", QStringLiteral("1").rightJustified(10));
            d.setField("QBM03", QStringLiteral("홍길동"));
            d.setField("QBM25", QStringLiteral("010-1234-5678"));
        });
        qbm.close();
        program.MainForm()
            ->MenuAction(QStringLiteral("&1. 거래처 관리 - 거래처 원장을 관리합니다"))
            ->trigger();
        guest = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
    }
    ~CardStart() {
        if (guest) guest->close();
    }
};

} // namespace

// The card's "개별문자" hands one receiver to the dispatcher.
TEST(QBRunProgram, GuestCardTextGoesToTheDispatcher) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        CardStart run(prog.path());
        ASSERT_NE(run.guest, nullptr);
        ASSERT_TRUE(run.guest->SpeedButtonSms->isEnabled());
        QList<TxSMS> requests;
        std::unique_ptr<TSmsDispatcher> installed =
            setSmsDispatcher(std::make_unique<RecordingDispatcher>(requests));
        run.guest->SpeedButtonSms->click();
        setSmsDispatcher(std::move(installed));
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].Mode, QStringLiteral("P"));
        EXPECT_EQ(xTrim(requests[0].Name), QStringLiteral("홍길동"));
        EXPECT_EQ(xTrim(requests[0].Mobile), QStringLiteral("010-1234-5678"));
        EXPECT_EQ(requests[0].AutoSend, 0);
    }
    qb::xbase::environment() = saved;
}

// The card's "기념관리" and "수신내역" open the anniversary window and the
// received-call list of the customer shown; its family window asks the
// program's solar or lunar question.
TEST(QBRunProgram, GuestCardOpensTheCustomersAnniversariesAndCalls) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        CardStart run(prog.path());
        ASSERT_NE(run.guest, nullptr);
        ASSERT_TRUE(run.guest->SpeedButtonDays->isEnabled());
        ASSERT_TRUE(run.guest->SpeedButtonTel->isEnabled());
        messages.clear(); // the first start's note on the new data folder

        QString owner, ownerName, kind, number;
        whenModalOf<qb::outreach::TFormZNDays>([&](qb::outreach::TFormZNDays* d) {
            owner = d->OwnerKey;
            ownerName = d->OwnerName;
            EXPECT_EQ(d->KeyField, "QBM01");
            EXPECT_TRUE(d->OpenMasterTable && d->FillDMRecordHook);
            pressKey(d, Qt::Key_Escape);
        });
        run.guest->SpeedButtonDays->click();
        EXPECT_EQ(owner, "M" + QStringLiteral("1").rightJustified(10));
        EXPECT_EQ(xTrim(ownerName), "홍길동");

        whenModalOf<qb::outreach::TFormZNTel>([&](qb::outreach::TFormZNTel* t) {
            kind = t->OwnerKind;
            number = t->OwnerNo;
            pressKey(t, Qt::Key_Escape);
        });
        run.guest->SpeedButtonTel->click();
        EXPECT_EQ(kind, "M");
        EXPECT_EQ(number, QStringLiteral("1").rightJustified(10));

        bool asked = false;
        whenModalOf<qb::outreach::TFormZNStatYang>([&](qb::outreach::TFormZNStatYang* d) {
            asked = true;
            pressKey(d, Qt::Key_Escape);
        });
        QString answer;
        EXPECT_FALSE(xChooseSolarLunar(run.guest, answer));
        EXPECT_TRUE(asked);
        EXPECT_EQ(messages.count(), 0) << qPrintable(messages.texts().join('\n'));
    }
    qb::xbase::environment() = saved;
}

// The scripted web server as the Munjane service: it lets the shop's account
// in and tells its balance; each test answers the sends.
struct MunjaneService {
    qbtest::FakeHttpServer web;
    MunjaneService() {
        web.reply("/csmember/Login_proc.asp", {200, "1|C0001"});
        web.reply("/csmember/CashCheck_proc.asp", {200, "1|5000|18.00|45.00|110.00|0"});
    }
    // This PC's gateway settings name the service and the account.
    void account(const ProgramDirFixture& prog) {
        qb::IniFile user(prog.path("LOG/ZNUSER.INI"));
        user.writeString("SMS", "MunjaneHost", QString::fromStdString(web.url()));
        user.writeString("SMS", "User5ID", "shop");
        user.writeString("SMS", "User5Pass", "pw");
    }
};

// With the scripted web server as the Munjane service, "개별문자" and Send
// post one text to the customer's mobile.
TEST(QBRunProgram, GuestCardTextIsPostedToTheService) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    MunjaneService service;
    service.web.reply("/csmember/SendMsg_Proc.asp", {200, "1|1|0"});
    {
        CardStart run(prog.path());
        ASSERT_NE(run.guest, nullptr);
        service.account(prog);
        qb::IniFile user(prog.path("LOG/ZNUSER.INI"));
        user.writeString("SMS", "OKTele", "Y");
        user.writeString("SMS", "UserTele", "031-123-4567");
        messages.clear();
        run.guest->SpeedButtonSms->click();
        auto* munjane =
            WindowRegistry::instance().find<TFormZNSmsMunjane>(QStringLiteral("FormZNSmsMunjane"));
        ASSERT_TRUE(munjane && munjane->isVisible());
        EXPECT_EQ(munjane->xEditTo->Text(), QStringLiteral("010-1234-5678"));
        EXPECT_EQ(munjane->xEditFrom->Text(), QStringLiteral("031-123-4567"));
        EXPECT_EQ(messages.count(), 0); // logged in, balance read
        munjane->SetMessageText(QStringLiteral("주문하신 곶감이 발송되었습니다"));
        munjane->SpeedButtonSendOK->click();
        const std::vector<qbtest::RecordedRequest> sent = service.web.requests("/csmember/SendMsg_Proc.asp");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].body.find("&sRecv=010-1234-5678&sSend=031-123-4567&sKind=SMS&sContent="),
                  std::string::npos)
            << sent[0].body;
        EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("SMS 전송을 완료하였습니다")}));
        munjane->hide();
    }
    qb::xbase::environment() = saved;
}

// With the scripted web server as the Munjane service, the receivables
// window's group text goes out at once to each unpaid customer; only the text
// the service took is logged, so the refused customer gets the next group.
TEST(QBRunProgram, ReceivablesGroupTextLogsWhatTheServiceTook) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    MunjaneService service;
    // Enough cash for the first customer, not for the second.
    service.web.handle("/csmember/SendMsg_Proc.asp", [](const qbtest::RecordedRequest& r) {
        return qbtest::HttpReply{200, r.body.find("sRecv=010-3333-4444") != std::string::npos ? "-3|0|0"
                                                                                              : "1|1|0"};
    });
    qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(14, 5)));
    {
        QBRunStart run;
        {
            DataSet qbm, qbh;
            OpenQBM(prog.path(), qbm, true, false);
            OpenQBH(prog.path(), qbh, true, false);
            const QList<std::array<QString, 4>> unpaid = {
                {"1", QStringLiteral("홍길동"), "010-1111-2222", "261201-100000001"},
                {"2", QStringLiteral("김갑동"), "010-3333-4444", "261202-100000002"}};
            for (const auto& row : unpaid) {
                const QString &no = row[0], &name = row[1], &mobile = row[2], &key = row[3];
                qbm.append([&](DataSet& d) {
                    d.setField("QBM01", no.rightJustified(10));
                    d.setField("QBM03", name);
                    d.setField("QBM25", mobile);
                });
                qbh.append([&](DataSet& d) {
                    d.setField("QBH01", key);
                    d.setField("QBH02", QStringLiteral("미결"));
                    d.setField("QBH03", "2026.12.0" + key.right(1));
                    d.setField("QBH05", no.rightJustified(10));
                    d.setInteger("QBH33", 20000);
                    d.setInteger("QBH34", 6000);
                });
            }
        }
        service.account(prog);
        qb::IniFile misu(prog.path("LOG/QBTYPE.INI"));
        misu.writeString("MISU", "MessageOK", "Y");
        misu.writeString("MISU", "Message", QStringLiteral(".고객명님 미입금 .미결금액원"));
        misu.writeString("MISU", "MobileK", "031-123-4567");
        messages.clear();

        run.program.MainForm()
            ->MenuAction(QStringLiteral("&4. 미결관리 - 배송완료 미입금자료 조회 및 입금관리를 합니다"))
            ->trigger();
        auto* misuWindow = WindowRegistry::instance().find<TFormQBMisu>(QStringLiteral("FormQBMisu"));
        ASSERT_TRUE(misuWindow && misuWindow->isVisible());
        ASSERT_EQ(misuWindow->Tab1.Grid->rowCount(), 3);
        ASSERT_TRUE(misuWindow->Tab1.ButtonSendAll->isEnabled());
        messages.answer(true); // the test text was right
        misuWindow->Tab1.ButtonSendAll->click();

        const std::vector<qbtest::RecordedRequest> sent = service.web.requests("/csmember/SendMsg_Proc.asp");
        ASSERT_EQ(sent.size(), 2u); // the test text waits in the gateway window
        EXPECT_NE(sent[0].body.find("sRecv=010-1111-2222&sSend=031-123-4567"), std::string::npos)
            << sent[0].body;
        EXPECT_NE(sent[1].body.find("sRecv=010-3333-4444"), std::string::npos) << sent[1].body;
        EXPECT_EQ(messages.texts(),
                  QStringList({TFormQBMisu::groupNoticeText(), TFormQBMisu::testQuestionText(),
                               TFormQBMisu::groupSummaryText(1, 1)}));
        DataSet qbt;
        OpenQBT(prog.path(), qbt, false, false);
        QStringList logged;
        for (qbt.goTop(); !qbt.eof(); qbt.skip(1))
            logged << xTrim(qbt.field("QBT01")) + "|" + xTrim(qbt.field("QBT02")) + "|" +
                          xTrim(qbt.field("QBT03")) + "|" + xTrim(qbt.field("QBT04"));
        EXPECT_EQ(logged, QStringList({QStringLiteral("1|미결|010-1111-2222|2026.12.12")}));
        // Read again: the refused customer keeps his box for the next group.
        EXPECT_FALSE(misuWindow->Tab1.Grid->hasCellCheck(1, TFormQBMisu::ColText));
        EXPECT_TRUE(misuWindow->Tab1.Grid->hasCellCheck(2, TFormQBMisu::ColText));
        for (QWidget* w : WindowRegistry::instance().windows())
            if (w != run.program.MainForm()) w->hide();
    }
    qb::xbase::environment() = saved;
}

// The cash-receipt register opens from its menu item with the business
// picker's hook; the service window's item opens it on its merchant page with
// sending disabled.
TEST(QBRunProgram, CashReceiptItemsOpenTheRegisterAndTheServiceWindow) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        QAction* a =
            run.program.MainForm()->MenuAction(QStringLiteral("&8. 현금영수증 관리 (KT&&국세청연동)"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        auto* list = WindowRegistry::instance().find<TFormZNECash>(QStringLiteral("FormZNECash"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(bool(list->OnPickSaup));
        EXPECT_TRUE(list->Table().active());
        EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("FormZNECashPri")), nullptr);
        list->close();

        QAction* kt =
            run.program.MainForm()->MenuAction(QStringLiteral("&7. 현금영수증 가맹점등록 및 이용안내"));
        ASSERT_NE(kt, nullptr);
        ASSERT_TRUE(kt->isEnabled());
        bool helpPage = false;
        bool sendOff = false;
        whenModal([&](QWidget* m) {
            if (auto* w = qobject_cast<TFormZNECashKT*>(m)) {
                helpPage = w->PageControl1->currentIndex() == 1;
                sendOff = !w->SpeedButtonSend->isEnabled();
            }
            qobject_cast<QDialog*>(m)->close();
        });
        kt->trigger();
        EXPECT_TRUE(helpPage);
        EXPECT_TRUE(sendOff);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
    qb::xbase::environment() = saved;
}

// The four ledgers open from their items for a user with the right to the
// money ledgers (none of them is "not ready"); without the right the items refuse.
TEST(QBRunProgram, LedgerItemsCheckTheRightThenShowTheLedger) {
    const struct {
        const char* item;
        const char* window;
    } ledgers[] = {{"&3. 금 전 관 리 (Coin)", "FormCoinMain"},
                   {"&4. 예 금 관 리 (Bank)", "FormBankMain"},
                   {"&5. 대 출 관 리 (Lent) ", "FormLentMain"},
                   {"&6. 카 드 관 리 (Card) ", "FormCardMain"}};
    for (const auto& l : ledgers) {
        SCOPED_TRACE(l.item);
        ProgramDirFixture prog;
        const qb::xbase::Environment saved = qb::xbase::environment();
        qb::kit::MessageScript messages;
        {
            QBRunStart run;
            messages.clear();
            QAction* a = run.program.MainForm()->MenuAction(QString::fromUtf8(l.item));
            ASSERT_NE(a, nullptr);
            a->trigger();
            auto* window = WindowRegistry::instance().find<qb::kit::TxListForm>(QString::fromUtf8(l.window));
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->table() && window->table()->active());
            if (auto* coin = qobject_cast<qb::ledgers::TFormCoinMain*>(window)) {
                EXPECT_EQ(coin->Month(), qb::ledgers::CoinMonth::of(qb::Clock::today()));
            }
            if (!qobject_cast<qb::ledgers::TFormCoinMain*>(window)) {
                EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            }
            EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
            window->close();

            // Login on and the right denied on this PC (the data folder is the program folder).
            qb::IniFile(prog.path("LOG/ZNUSER.INI")).writeString("PASS", "PassNoUse", "N");
            xWriteString(QStringLiteral("PASS"), QStringLiteral("COS"), QStringLiteral("n"));
            a->trigger();
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("금전관리 사용권한이 없습니다.\r"
                                                                   "전산관리자에게 문의하여 권한여부를 확인하십시오.")});
            EXPECT_FALSE(window->isVisible());
        }
        qb::xbase::environment() = saved;
    }
}

// The day planner and the yearly events open from their items without a
// right check, also for a user denied the money ledgers.
TEST(QBRunProgram, PlannerItemsShowTheirWindows) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        qb::IniFile(prog.path("LOG/ZNUSER.INI")).writeString("PASS", "PassNoUse", "N");
        xWriteString(QStringLiteral("PASS"), QStringLiteral("COS"), QStringLiteral("n"));
        messages.clear();
        const struct {
            const char* item;
            const char* window;
        } items[] = {{"&1. 일정계획관리 (Schedule)", "FormYearMain"}, {"&2. 연중행사 (국경일,기념일)", "FormYearData"}};
        for (const auto& i : items) {
            SCOPED_TRACE(i.item);
            QAction* a = run.program.MainForm()->MenuAction(QString::fromUtf8(i.item));
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->isEnabled());
            a->trigger();
            auto* window = WindowRegistry::instance().find<qb::kit::TxListForm>(QString::fromUtf8(i.window));
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->table() && window->table()->active());
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            window->close();
        }
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
    qb::xbase::environment() = saved;
}

// The anniversary list opens from its menu item with the customers' hooks:
// both tables open, the default list shown.
TEST(QBRunProgram, AnniversaryListItemOpensTheListOnTheCustomers) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        QAction* a = run.program.MainForm()->MenuAction(QStringLiteral("&3. 거래처 기념일현황 "));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        auto* list = WindowRegistry::instance().find<qb::outreach::TFormDMMake>(QStringLiteral("FormDMMake"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->NameField, "QBM01");
        EXPECT_TRUE(bool(list->FillDMRecordHook));
        EXPECT_TRUE(bool(list->OnOpenRecord));
        EXPECT_TRUE(list->Table().active());
        EXPECT_TRUE(list->Master().active());
        EXPECT_EQ(list->Table().query(), qb::outreach::DMDefaultFilter());
        list->close();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
    qb::xbase::environment() = saved;
}

// The tax-invoice register opens from its menu item with the business
// picker's hook, beside the history and the e-tax window of the run; the
// sign-up item opens another e-tax window on its member tab, sending disabled.
TEST(QBRunProgram, TaxInvoiceItemsOpenTheRegisterAndTheETaxWindow) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        QAction* a = run.program.MainForm()->MenuAction(
            QStringLiteral("&7. 전자세금계산서/거래명세서 (바로빌&&국세청연동)"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        auto* reg = WindowRegistry::instance().find<TFormZNTaxMain>(QStringLiteral("FormZNTaxMain"));
        ASSERT_NE(reg, nullptr);
        EXPECT_TRUE(reg->isVisible());
        EXPECT_TRUE(bool(reg->OnPickSaup));
        EXPECT_TRUE(reg->Table().active());
        EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("FormZNTaxPri")), nullptr);
        auto* etax = WindowRegistry::instance().find<TFormZNTaxBaro>(QStringLiteral("FormZNTaxBaro"));
        ASSERT_NE(etax, nullptr);
        TFormZNTaxMain::press(reg->ButtonETax);
        EXPECT_TRUE(etax->isVisible()) << "the register shows the e-tax window of the run";
        etax->close();
        reg->close();

        QAction* help =
            run.program.MainForm()->MenuAction(QStringLiteral("&6. 전자세금계산서 회원가입 및 이용안내"));
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isEnabled());
        bool memberTab = false;
        bool sendOff = false;
        bool other = false;
        whenModal([&](QWidget* m) {
            if (auto* w = qobject_cast<TFormZNTaxBaro*>(m)) {
                memberTab = w->PageControl1->currentIndex() == 1;
                sendOff = !w->SpeedButtonSend->isEnabled() && !w->SpeedButtonStat->isEnabled();
                other = w != etax;
            }
            qobject_cast<QDialog*>(m)->close();
        });
        help->trigger();
        EXPECT_TRUE(memberTab);
        EXPECT_TRUE(sendOff);
        EXPECT_TRUE(other);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
    qb::xbase::environment() = saved;
}

// The e-mail item shows the e-mail window of the run with an empty list, the
// customer card's "e-메일전송" with the customer in it; the account-management
// item opens its dialog, owned by the main window.
TEST(QBRunProgram, MailAndAccountFolderItems) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        TFormMainQB* main = run.program.MainForm();
        QAction* mail = main->MenuAction(QStringLiteral("&9. 이메일(e-Mail) 보내기"));
        ASSERT_TRUE(mail && mail->isEnabled());
        mail->trigger();
        auto* window = WindowRegistry::instance().find<TFormZNMailSend>(QStringLiteral("FormZNMailSend"));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Address(1), QString());
        window->close();

        auto* guest = WindowRegistry::instance().find<TFormQBGuest>(QStringLiteral("FormQBGuest"));
        ASSERT_NE(guest, nullptr);
        guest->show();
        guest->xEditQBM03->SetText(QStringLiteral("홍길동"));
        guest->xEditZNM18->SetText(QStringLiteral("hong@example.com"));
        ASSERT_TRUE(guest->SpeedButtonMail->isEnabled());
        guest->SpeedButtonMail->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->MailMode, QStringLiteral("P"));
        EXPECT_EQ(window->Address(1), QStringLiteral("hong@example.com"));
        EXPECT_EQ(window->Name(1).trimmed(), QStringLiteral("홍길동"));
        window->close();
        guest->close();

        QAction* folder = main->MenuAction(QStringLiteral("&b. 통합계좌관리 회원가입 및 이용안내"));
        ASSERT_TRUE(folder && folder->isEnabled());
        QString shown;
        QWidget* owner = nullptr;
        whenModal([&](QWidget* m) {
            shown = m->objectName();
            owner = m->parentWidget();
            QTest::keyClick(m, Qt::Key_Escape);
        });
        folder->trigger();
        EXPECT_EQ(shown, QStringLiteral("FormZNinitHelp"));
        EXPECT_EQ(owner, main);
        EXPECT_EQ(qb::IniFile(prog.path("LOG/ZNUSER.INI")).readString("AUTOINIT", "PATH"),
                  QStringLiteral("C:/"));
        messages.clear();
    }
    qb::xbase::environment() = saved;
}

// With gateway "1" chosen, the item opens the Surem window, which says that its
// vendor class is not registered and refuses to send.
TEST(QBRunProgram, TextMessageItemOpensTheSuremWindow) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    const QString caption = QStringLiteral("&4. 휴대폰 문자메세지(SMS) 발송");
    {
        QBRunStart run;
        EXPECT_TRUE(run.program.MainForm()->MenuAction(caption)->isEnabled());
        QToolButton* tool = run.program.MainForm()->ToolButton(QStringLiteral("문자메시지"));
        ASSERT_TRUE(tool->isEnabled());
        qb::IniFile user(prog.path("LOG/ZNUSER.INI"));
        user.writeString(QStringLiteral("SMS"), QStringLiteral("SMS"), QStringLiteral("1"));
        user.writeString(QStringLiteral("SMS"), QStringLiteral("UserSID"), QStringLiteral("shop"));
        user.writeString(QStringLiteral("SMS"), QStringLiteral("UserSPass"), QStringLiteral("pw"));
        messages.clear();
        tool->click();
        auto* surem = WindowRegistry::instance().find<qb::outreach::TFormZNSmsSuremCall>(
            QStringLiteral("FormZNSmsSuremCall"));
        ASSERT_NE(surem, nullptr);
        EXPECT_TRUE(surem->isVisible());
        // The missing component is said once, in one message.
        ASSERT_EQ(messages.count(), 1) << qPrintable(messages.texts().join('\n'));
        EXPECT_TRUE(messages.last().startsWith(
            QStringLiteral("슈어엠 문자서비스의 구성요소(SMSCall.DLL)를 사용할 수 없어")));
        EXPECT_FALSE(surem->SpeedButtonSendOK->isEnabled());
        surem->hide();
        EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("FormZNSmsNamooCall")), nullptr);
        user.writeString(QStringLiteral("SMS"), QStringLiteral("SMS"), QStringLiteral("5"));
    }
    WindowRegistry::instance().clear();
    qb::xbase::environment() = saved;
}

// The customer register opens from its menu item over the customers, with the
// main window's hook for opening a customer.
TEST(QBRunProgram, CustomerRegisterItemOpensTheRegister) {
    ProgramDirFixture prog;
    const qb::xbase::Environment saved = qb::xbase::environment();
    qb::kit::MessageScript messages;
    {
        QBRunStart run;
        messages.clear();
        QAction* a = run.program.MainForm()->MenuAction(
            QStringLiteral("&2. 거래처 관리대장 - 우편라벨(D.M)인쇄/문자메시지(SMS)전송"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        auto* reg = WindowRegistry::instance().find<TFormQBGuestRep>(QStringLiteral("FormQBGuestRep"));
        ASSERT_NE(reg, nullptr);
        EXPECT_TRUE(reg->isVisible());
        EXPECT_TRUE(bool(reg->OnOpenRecord));
        ASSERT_NE(reg->table(), nullptr);
        EXPECT_TRUE(reg->table()->active());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        reg->close();
    }
    qb::xbase::environment() = saved;
}
