// The text-message dispatcher: requests of the three modes into the gateway
// window of this PC's gateway, over real tables of the data folder.
#include "sms_support.h"

#include "core/kit/memory_table.h"
#include "core/kit/xProgressTerm.h"
#include "core/tables/uLibQB.h"
#include "core/tables/uLibZN.h"

#include <QApplication>
#include <QPushButton>

using qb::tables::DataSet;

namespace {

struct DispatchTest : SmsFixture {
    GatewayWindow munjane{TSmsGateway::Munjane};
    DispatchTest() {
        registerWindow(munjane);
        setting("SMS", "5");
    }
    // A mode "A" request over a table of names and mobiles.
    static TxSMS groupOf(qb::kit::TxCursor& table) {
        TxSMS r;
        r.Mode = "A";
        r.Table = &table;
        r.Name = "NAME";
        r.Mobile = "MOBILE";
        return r;
    }
    static void add(DataSet& ds, const QList<QPair<QString, QString>>& fields) {
        ds.append([&](DataSet& d) {
            for (const auto& [f, v] : fields)
                d.setField(f, v);
        });
    }
};

} // namespace

// A customer register's selection: one number three times (written three
// ways), a Seoul number, a customer who wants no texts and a short mobile.
TEST_F(DispatchTest, CustomerGroupTakesMobilesAndMarksRepeatedNumbers) {
    create(u"QBM");
    DataSet customers;
    OpenQBM(data(), customers, true, false);
    const QList<QStringList> rows = {
        {"         1", "고객갑", "010-1234-5678", "1"}, {"         2", "고객을", "01012345678", "1"},
        {"         3", "서울손님", "02-123-4567", "1"}, {"         4", "거부손님", "010-2222-3333", "0"},
        {"         5", "짧은번호", "010-123", "1"},     {"         6", "고객병", "010 1234 5678", ""},
    };
    for (const QStringList& r : rows)
        add(customers, {{"QBM01", r[0]}, {"QBM03", r[1]}, {"QBM25", r[2]}, {"ZNM49", r[3]}});
    customers.setOrderTag("QBM01");

    TxSMS request = xSMSCustomers(customers);
    EXPECT_TRUE(xSMSSend(request));

    EXPECT_EQ(request.Count, 3);
    EXPECT_EQ(request.DupCount, 2);
    EXPECT_EQ(munjane->Count, 3);
    EXPECT_EQ(munjane->DupCount, 2);
    EXPECT_EQ(munjane->SkipCount, 0);
    EXPECT_EQ(listLines(*munjane),
              QStringList({"     1)  010-1234-5678   고객갑", "*    2)  010-1234-5678   고객을",
                           "*    3)  010-1234-5678   고객병"}));
    QStringList keys, names;
    for (const TSmsReceiver& e : munjane->Receivers) {
        keys << e.Key.trimmed();
        names << e.Name.trimmed();
        EXPECT_TRUE(e.DateText.isEmpty());
    }
    EXPECT_EQ(keys, QStringList({"1", "2", "6"}));
    EXPECT_EQ(names, QStringList({"고객갑", "고객을", "고객병"}));
    EXPECT_EQ(munjane->xEditTo->Text(), "단체발송(3)");
    EXPECT_TRUE(munjane->isVisible());
    EXPECT_EQ(request.Result, TxSMS::notSent()); // left to the user
    EXPECT_TRUE(customers.eof());                // the caller restores its record
    munjane->hide();
}

// A company whose first mobile holds six digits is texted on its second.
TEST_F(DispatchTest, CompanyGroupFallsBackToTheSecondMobile) {
    create(u"ZNC");
    DataSet companies;
    OpenZNC(data(), companies, true, false);
    add(companies, {{"ZNM05", "C001"}, {"ZNC18", "담당갑"}, {"ZNM13", "123456"}, {"ZNM12", "010-5555-6666"}});
    add(companies,
        {{"ZNM05", "C002"}, {"ZNC18", "담당을"}, {"ZNM13", "011-777-8888"}, {"ZNM12", "010-9999-0000"}});
    add(companies, {{"ZNM05", "C003"}, {"ZNC18", "담당병"}, {"ZNM13", ""}, {"ZNM12", "031-222-3333"}});
    add(companies, {{"ZNM05", "C004"}, {"ZNC18", "거부"}, {"ZNM13", "010-4444-5555"}, {"ZNM49", "0"}});
    // Mobiles stored as their boxes' masks by an earlier version: the second
    // one is the number, and two masks are none.
    add(companies, {{"ZNM05", "C005"}, {"ZNC18", "담당정"}, {"ZNM13", "01 -"}, {"ZNM12", "010-3333-1111"}});
    add(companies, {{"ZNM05", "C006"}, {"ZNC18", "담당무"}, {"ZNM13", "010-"}, {"ZNM12", "01 -"}});

    TxSMS request = xSMSCompanies(companies);
    xSMSSend(request);
    EXPECT_EQ(listLines(*munjane),
              QStringList({"     1)  010-5555-6666   담당갑", "     2)  011-777-8888    담당을",
                           "     3)  010-3333-1111   담당정"}));
    EXPECT_EQ(munjane->Receivers[0].Key.trimmed(), "C001");
    munjane->hide();
}

// One receiver by value: its line and number; the group loaded before stays
// in the window, and Send goes to the one number.
TEST_F(DispatchTest, PersonAfterGroupKeepsTheGroupAndSendsToOne) {
    MemoryTable table({{"NAME", 20}, {"MOBILE", 14}}, {});
    table.add({"가", "010-1111-2222"});
    table.add({"나", "010-3333-4444"});
    TxSMS group = groupOf(table);
    xSMSSend(group);
    ASSERT_EQ(munjane->Count, 2);

    TxSMS one = xSMSPerson("홍길동", " 010-7777-8888 ");
    one.Message = "안녕하세요";
    xSMSSend(one);
    EXPECT_EQ(listLines(*munjane), QStringList({"     1)   010-7777-8888  홍길동"}));
    EXPECT_EQ(munjane->xEditTo->Text(), "010-7777-8888");
    EXPECT_EQ(munjane->Count, 2);
    EXPECT_EQ(munjane->MessageText(), "안녕하세요");

    setting("User5ID", "shop");
    setting("User5Pass", "pw");
    munjane->xEditFrom->SetText("0311234567");
    munjane->SpeedButtonSendOKClick();
    ASSERT_EQ(munjane.link->sent.size(), 1);
    EXPECT_EQ(munjane.link->sent[0].receiver, "010-7777-8888");
    EXPECT_EQ(munjane.link->sent[0].name, "홍길동");

    // Typing "단체발송" into the box again makes the old group the target.
    munjane->xEditTo->SetText(TFormZNSmsCall::GroupBoxText(2));
    munjane->SpeedButtonSendOKClick();
    ASSERT_EQ(munjane.link->batches.size(), 1);
    EXPECT_EQ(munjane.link->batches[0], QStringList({"010-1111-2222", "010-3333-4444"}));
    munjane->hide();
}

// A mobile that an earlier version stored as its box's mask ("01 -") is no
// receiver: the window's box stays empty and nothing is sent.
TEST_F(DispatchTest, AMobileLeftAsItsMaskIsNoReceiver) {
    setting("User5ID", "shop");
    setting("User5Pass", "pw");
    for (const char* masked : {"01 -", "01 -          ", "010-"}) {
        SCOPED_TRACE(masked);
        TxSMS one = xSMSPerson("홍길동", masked);
        EXPECT_EQ(one.Mobile, "");
        one.Message = "안녕하세요";
        xSMSSend(one);
        EXPECT_EQ(munjane->xEditTo->Text(), "");
        munjane->xEditFrom->SetText("0311234567");
        munjane->SpeedButtonSendOKClick();
        EXPECT_TRUE(munjane.link->sent.isEmpty());
    }
    munjane->hide();
}

// An empty message leaves what the user typed; a message replaces it. Mode
// "N" empties the receivers and takes the default sender.
TEST_F(DispatchTest, MessageAndSenderOfTheRequest) {
    struct Case {
        const char* okTele;
        const char* userTele;
        const char* sender;
        const char* message;
        const char* wantSender;
        const char* wantMessage;
    };
    const Case cases[] = {
        {"Y", "02-555-6666", "", "", "02-555-6666", "사용자가 쓴 글"},
        {"N", "02-555-6666", "", "", "", "사용자가 쓴 글"},
        {"Y", "02-555-6666", "   ", "새 글", "02-555-6666", "새 글"},
        {"Y", "02-555-6666", "010-1-2", "새 글", "010-1-2", "새 글"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.okTele) + " " + c.sender);
        setting("OKTele", c.okTele);
        setting("UserTele", c.userTele);
        munjane->SetMessageText("사용자가 쓴 글");
        munjane->xEditTo->SetText("010-0000-0000");
        TxSMS r;
        r.Mode = "N";
        r.Sender = c.sender;
        r.Message = c.message;
        xSMSSend(r);
        EXPECT_EQ(munjane->xEditFrom->Text(), c.wantSender);
        EXPECT_EQ(munjane->MessageText(), c.wantMessage);
        EXPECT_EQ(munjane->xEditTo->Text(), "");
        EXPECT_EQ(munjane->ListBoxNames->count(), 0);
        munjane->hide();
    }
    // Show brings the window back as it was.
    xSMSShow(TxSMS());
    EXPECT_TRUE(munjane->isVisible());
    EXPECT_EQ(munjane->MessageText(), "새 글");
    munjane->hide();
}

// Each gateway code shows its window; code "2" tells the Surem window to use
// the second account. A code of no gateway shows nothing and still returns true.
TEST_F(DispatchTest, GatewayCodeChoosesTheWindow) {
    GatewayWindow surem(TSmsGateway::Surem), namoo(TSmsGateway::Namoonet), msoft(TSmsGateway::MSoft);
    for (GatewayWindow* w : {&surem, &namoo, &msoft})
        registerWindow(*w);
    setting("UserMID", "second");
    setting("UserMPass", "pw2");
    const QList<QPair<QString, TFormZNSmsCall*>> cases = {
        {"1", surem.window.get()}, {"2", surem.window.get()},   {"3", namoo.window.get()},
        {"4", msoft.window.get()}, {"5", munjane.window.get()}, {"9", nullptr}};
    for (const auto& [code, window] : cases) {
        SCOPED_TRACE(code.toStdString());
        setting("SMS", code);
        EXPECT_EQ(xSMSGateway(), code);
        TxSMS r = xSMSPerson("가", "010-1234-5678");
        EXPECT_TRUE(xSMSSend(r));
        for (GatewayWindow* w : {&surem, &namoo, &msoft, &munjane}) {
            EXPECT_EQ(w->window->isVisible(), w->window.get() == window)
                << w->window->objectName().toStdString();
            w->window->hide();
        }
        EXPECT_EQ(r.Result, TxSMS::notSent());
    }
    EXPECT_EQ(surem->GatewayCode, "2");
    EXPECT_TRUE(surem.link->calls.contains("login _"));      // code "1": no first account here
    EXPECT_TRUE(surem.link->calls.contains("login second")); // code "2": the second account
    EXPECT_EQ(namoo->width(), 563);
}

TEST_F(DispatchTest, WithoutTheLogFolderNothingIsShown) {
    QDir(path("LOG")).removeRecursively();
    EXPECT_EQ(xSMSGateway(), "0");
    TxSMS r = xSMSPerson("가", "010-1234-5678");
    EXPECT_TRUE(xSMSSend(r));
    EXPECT_FALSE(munjane->isVisible());
    EXPECT_EQ(r.Result, TxSMS::notSent());
    xSMSShow(r);
    EXPECT_FALSE(munjane->isVisible());
}

// A table whose fourth row is read while the user stops the progress window.
class StoppingTable : public MemoryTable {
  public:
    using MemoryTable::MemoryTable;
    mutable int rowsRead = 0;
    QString field(const QString& name) const override {
        if (name == "MOBILE" && ++rowsRead == 4)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TFormProgressTerm*>(w); p && p->isVisible())
                    p->ButtonStop->click();
        return MemoryTable::field(name);
    }
};

TEST_F(DispatchTest, StoppedScanKeepsTheEntriesSoFar) {
    StoppingTable table({{"NAME", 20}, {"MOBILE", 14}}, {});
    for (int i = 1; i <= 8; ++i)
        table.add({QString("손님%1").arg(i), QString("010-1000-%1").arg(i, 4, 10, QChar('0'))});
    TxSMS r = groupOf(table);
    xSMSSend(r);
    // The row being read when the stop came is the last one taken.
    EXPECT_EQ(r.Count, 4);
    EXPECT_EQ(munjane->Count, 4);
    EXPECT_EQ(munjane->xEditTo->Text(), "단체발송(4)");
    EXPECT_EQ(listLines(*munjane).last(), "     4)  010-1000-0004   손님4");
    munjane->hide();
}

// A selection larger than a window holds stops at 69,999 entries and says so.
TEST_F(DispatchTest, GroupStopsAtTheCapacity) {
    MemoryTable table({{"NAME", 20}, {"MOBILE", 14}}, {});
    for (int i = 0; i < kSmsCapacity + 2; ++i)
        table.add({QString(), QString("010%1").arg(10000000 + i)});
    TxSMS r = groupOf(table);
    xSMSSend(r);
    EXPECT_EQ(r.Count, kSmsCapacity);
    EXPECT_EQ(munjane->Count, kSmsCapacity);
    EXPECT_EQ(munjane->ListBoxNames->count(), kSmsCapacity);
    EXPECT_EQ(munjane->xEditTo->Text(), "단체발송(69999)");
    EXPECT_TRUE(messages.texts().contains("최대 69,999개의 자료로 한정됩니다."));
    munjane->hide();
}

// An automatic request to a hidden window is silent from its start-up (a
// failed login here) to the end of its send, and tells the caller the outcome;
// the next send by hand reports again.
TEST_F(DispatchTest, AutomaticRequestIsQuietAndReportsItsOutcome) {
    setting("User5ID", "shop");
    setting("User5Pass", "pw");
    munjane.link->loginOk = false;
    TxSMS r = xSMSPerson("알림이", "010-1234-5678");
    r.Message = "등록 안된 곳에서 전화가 걸려왔습니다 [알림이]";
    r.Sender = "0311234567";
    r.AutoSend = 1;
    xSMSSend(r);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(r.Result, TxSMS::notSent()); // the login before the send failed
    EXPECT_TRUE(munjane->isVisible());

    munjane.link->loginOk = true;
    munjane.link->sendResults = {false};
    TxSMS again = r;
    xSMSSend(again);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(again.Result, TxSMS::failed());
    EXPECT_EQ(again.FailedCount, 1);

    TxSMS ok = r;
    xSMSSend(ok);
    EXPECT_EQ(ok.Result, TxSMS::sent());
    EXPECT_EQ(ok.SentCount, 1);
    EXPECT_EQ(messages.count(), 0);

    // By hand the window reports again.
    munjane->SpeedButtonSendOKClick();
    EXPECT_EQ(messages.texts(), QStringList({"SMS 전송을 완료하였습니다"}));
    munjane->hide();
}

TEST_F(DispatchTest, DispatcherIsReadyOnlyWithAGatewayWindow) {
    EXPECT_TRUE(xSMSReady());
    qb::kit::WindowRegistry::instance().clear();
    EXPECT_FALSE(xSMSReady());
    auto none = setSmsDispatcher(nullptr);
    TxSMS r = xSMSPerson("가", "010-1234-5678");
    EXPECT_TRUE(xSMSSend(r));
    EXPECT_EQ(r.Result, TxSMS::notSent());
    EXPECT_FALSE(xSMSReady());
    setSmsDispatcher(std::move(none));
}
