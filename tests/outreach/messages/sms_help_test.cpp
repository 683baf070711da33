// The gateway sign-up and settings window: what it shows of ZNUSER.INI
// [SMS], what it saves, the membership report to the maker (a scripted web
// server in the test process) and the sign-up pages.
#include "sms_web_support.h"

#include "core/kit/kit_test_util.h"
#include "core/kit/xLauncher.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "outreach/messages/TFormZNSmsHelp.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using qbtest::HttpReply;

namespace {

const std::string kReport = "/call/csprogram/csMemCall.asp";

struct HelpTest : SmsFixture {
    qbtest::FakeHttpServer maker;
    HelpTest() {
        maker.reply(kReport, {200, "1"});
        EXPECT_TRUE(qb::IniFile(path("LOG/ZNUSER.INI"))
                        .writeString("HELP", "Host", QString::fromStdString(maker.url())));
    }
    QString sms(const QString& key) const {
        return qb::IniFile(path("LOG/ZNUSER.INI")).readString("SMS", key, "<none>");
    }
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const qbtest::RecordedRequest& r : maker.requests(kReport))
            out.push_back(r.body);
        return out;
    }
};

} // namespace

// A new installation shows the dispatcher's gateway "5", so that saving it as
// it stands keeps the PC where it sends.
TEST_F(HelpTest, NewInstallationShowsAndKeepsTheDefaultGateway) {
    TFormZNSmsHelp w;
    w.show();
    EXPECT_EQ(w.windowTitle(), " 문자메시지 회원가입 ");
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.PageControl1->tabText(0), " 1.회원가입 및 로그인 ");
    EXPECT_EQ(w.PageControl1->tabText(1), " 2. 기본설정 ");
    EXPECT_TRUE(w.RadioButtonSMS[4]->isChecked());
    EXPECT_EQ(w.RadioButtonSMS[4]->text(), "5. 문자네2012 ");
    for (int row = 0; row < TFormZNSmsHelp::Rows; ++row) {
        EXPECT_EQ(w.xEditID[size_t(row)]->Text(), "_");
        EXPECT_EQ(w.xEditPass[size_t(row)]->Text(), "_");
    }
    EXPECT_EQ(w.xEditTele->Text(), "0");
    EXPECT_EQ(w.CheckBoxTele->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.CheckBoxAnsw->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.CheckBoxDupe->checkState(), Qt::Checked);
    // Sign-up here for codes "1" and "4"; "2" waits for F3; "3" and "5" never.
    const bool joins[] = {true, true, false, false, false};
    for (int row = 0; row < TFormZNSmsHelp::Rows; ++row)
        EXPECT_EQ(w.SpeedButtonJoin[size_t(row)]->isEnabled(), joins[row]) << row;

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(sms("SMS"), "5");
    EXPECT_EQ(sms("User5ID"), "_");
    EXPECT_EQ(sms("UserSPASS"), "_");
    EXPECT_EQ(sms("UserTele"), "0");
    EXPECT_EQ(sms("OKTele"), "N");
    EXPECT_EQ(sms("Answ"), "N");
    EXPECT_EQ(sms("Dupe"), "Y");
    EXPECT_EQ(sms("UserCash"), "N");
    EXPECT_EQ(reports(), std::vector<std::string>{"MODE=GUEST&SERI=" + xInstallSeri().toStdString() +
                                                  "&MSMSIS=5&MSMSID=_"});
    EXPECT_EQ(maker.requests(kReport)[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(messages.count(), 0);
}

// The rows' order on the screen is not the codes' order.
TEST_F(HelpTest, EachRowSavesItsCodeAndReportsItsAccount) {
    const char* codes[] = {"1", "4", "2", "3", "5"};
    const char* idKeys[] = {"UserSID", "User4ID", "UserMID", "UserNID", "User5ID"};
    for (int row = 0; row < TFormZNSmsHelp::Rows; ++row) {
        SCOPED_TRACE(row);
        maker.clearRequests();
        TFormZNSmsHelp w;
        w.show();
        w.RadioButtonSMS[size_t(row)]->setChecked(true);
        w.xEditID[size_t(row)]->SetText(QString(" 가게%1 ").arg(row));
        w.xEditPass[size_t(row)]->SetText("pw");
        w.SpeedButtonOK->click();
        EXPECT_EQ(sms("SMS"), codes[row]);
        EXPECT_EQ(sms(idKeys[row]), QString("가게%1").arg(row)); // the file keeps no outer blanks
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(pairValue(reports()[0], "MSMSIS"), codes[row]);
        // The id goes trimmed through the encoder.
        EXPECT_EQ(pairValue(reports()[0], "MSMSID"), "%B0%A1%B0%D4" + std::to_string(row));

        // Shown again as saved.
        TFormZNSmsHelp again;
        again.show();
        EXPECT_TRUE(again.RadioButtonSMS[size_t(row)]->isChecked());
        EXPECT_EQ(again.xEditID[size_t(row)]->Text(), QString("가게%1").arg(row));
        again.close();
    }
}

TEST_F(HelpTest, OptionsSaveYesOrNoAndUserCashIsKept) {
    setting("UserCash", "Y");
    setting("OKTele", "Y");
    setting("UserTele", "031-123-4567");
    TFormZNSmsHelp w;
    w.show();
    EXPECT_EQ(w.CheckBoxTele->checkState(), Qt::Checked);
    EXPECT_EQ(w.xEditTele->Text(), "031-123-4567");
    w.CheckBoxTele->setCheckState(Qt::PartiallyChecked); // the grey state saves as "N"
    w.CheckBoxAnsw->setCheckState(Qt::Checked);
    w.CheckBoxDupe->setCheckState(Qt::Unchecked);
    w.SpeedButtonOK->click();
    EXPECT_EQ(sms("OKTele"), "N");
    EXPECT_EQ(sms("Answ"), "Y");
    EXPECT_EQ(sms("Dupe"), "N");
    EXPECT_EQ(sms("UserCash"), "Y");
    // The send windows read the keys in their own capitals.
    EXPECT_EQ(qb::IniFile(path("LOG/ZNUSER.INI")).readString("SMS", "ANSW"), "Y");

    // Closing by the frame saves nothing.
    TFormZNSmsHelp second;
    second.show();
    second.CheckBoxAnsw->setCheckState(Qt::Unchecked);
    second.RadioButtonSMS[0]->setChecked(true);
    second.close();
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_EQ(sms("Answ"), "Y");
    EXPECT_EQ(sms("SMS"), "5");
}

// An empty id reports nothing, nor does a PC without a host set; an
// unreachable maker only makes the save wait and leaves a line in the event log.
TEST_F(HelpTest, ReportIsLeftOutOrFailsSilently) {
    create(u"ZNEVENT");
    {
        TFormZNSmsHelp w;
        w.show();
        w.RadioButtonSMS[1]->setChecked(true);
        w.xEditID[1]->SetText("   ");
        w.SpeedButtonOK->click();
        EXPECT_EQ(sms("SMS"), "4");
        EXPECT_TRUE(reports().empty());
    }
    EXPECT_TRUE(
        qb::IniFile(path("LOG/ZNUSER.INI"))
            .writeString("HELP", "Host", QString::fromStdString(qbtest::FakeHttpServer::refusedUrl())));
    TFormZNSmsHelp w;
    w.show();
    w.RadioButtonSMS[0]->setChecked(true);
    w.xEditID[0]->SetText("surem");
    w.SpeedButtonOK->click();
    EXPECT_EQ(sms("SMS"), "1");
    EXPECT_EQ(sms("UserSID"), "surem");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(messages.count(), 0);
    const auto failures = [] {
        qb::tables::DataSet log;
        OpenZNEVENT(xServerName(), log, false, false);
        QStringList rows;
        for (log.goTop(); !log.eof(); log.skip(1))
            rows << log.fieldTrim("ZNEVENT03") + '|' + log.fieldTrim("ZNEVENT05") + '|' + log.fieldTrim("ZNEVENT06");
        return rows;
    };
    EXPECT_EQ(failures(), QStringList({"WEB|문자가입|접속오류"}));

    EXPECT_TRUE(qb::IniFile(path("LOG/ZNUSER.INI")).writeString("HELP", "Host", ""));
    TFormZNSmsHelp again;
    again.show();
    again.RadioButtonSMS[0]->setChecked(true);
    again.xEditID[0]->SetText("surem");
    again.SpeedButtonOK->click();
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(failures().size(), 1);
}

TEST_F(HelpTest, SignUpPagesKeysAndTheLowerCasePassword) {
    setting("SuremHost", "sms.surem.example/");
    setting("UserNPASS", "ABC");
    qb::kit::LaunchScript launched;
    TFormZNSmsHelp w;
    w.show();
    w.activateWindow();
    // Namoonet's password holds lower case only, as stored and as typed.
    EXPECT_EQ(w.xEditPass[3]->Text(), "abc");
    w.xEditPass[3]->setFocus();
    w.xEditPass[3]->setCursorPosition(3);
    typeText(w.xEditPass[3], "DeF");
    EXPECT_EQ(w.xEditPass[3]->Text(), "abcdef");

    w.SpeedButtonJoin[0]->click();
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_TRUE(w.SpeedButtonJoin[2]->isEnabled());
    w.SpeedButtonJoin[2]->click();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(launched.opened(), QStringList({"http://sms.surem.example/client/dolvenix/regist.asp",
                                              "http://sms.surem.example/client/dolvenix1/regist.asp",
                                              xHelpHost() + "/dataRoom/upgrade/co/u_cow194.htm"}));
    // M-Soft's host is not set: the user is told where it belongs.
    w.SpeedButtonJoin[1]->click();
    EXPECT_EQ(launched.opened().size(), 3);
    EXPECT_EQ(messages.texts(),
              QStringList({"회원가입 홈페이지의 주소가 지정되어 있지 않습니다.\r\r" +
                           xProgramLogFile("ZNUSER.INI") + " 의 [SMS] MSoftHost 항목을 확인하세요"}));
    w.SpeedButtonOK->click();
    EXPECT_EQ(sms("UserNPASS"), "abcdef");
}
