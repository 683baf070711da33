// The e-tax window against the fake service: opened from the register with
// its marks, the send and its heading, "발행안함", the member check, sign-up
// and update, the entry check, balance and prices, the certificate, the
// service's pages, the close with the service gone, and the menu's help mode.
#include "tax_register_support.h"

#include "billing/taxdocs/TFormZNTaxBaro.h"
#include "core/kit/xLauncher.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qb::billing;

namespace {

struct ETaxWindow : ::testing::Test, TaxRegisterFixture {
    // The register's e-tax window, shown through its button.
    TFormZNTaxBaro& openFromRegister() {
        TFormZNTaxMain& w = reg ? *reg : show();
        TFormZNTaxMain::press(w.ButtonETax);
        auto* e = w.findChild<TFormZNTaxBaro*>();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    QString iniValue(const char* key) {
        return qb::IniFile(path("LOG/ZNETAX.INI")).readString("ETAX", key, "<none>");
    }
    QStringList listed(TFormZNTaxBaro& e) {
        QStringList out;
        QAbstractItemModel* m = e.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString().trimmed();
        return out;
    }
};

} // namespace

// Opened with three documents marked, the window lists the pending ones among
// them. The send registers the new one and replaces the changed one, writes
// their states and the heading, and the list empties; a refused document
// keeps its state with the service's text.
TEST_F(ETaxWindow, SendsThePendingAmongTheMarked) {
    addDoc("1000-00001", "연동예정", 2);
    addDoc("1000-00002", "수정예정", 2, "dvOLD");
    addDoc("1000-00003", "연동완료", 1, "dvDONE");
    addDoc("1000-00004", "연동예정", 1);
    addDoc("1000-00005", "연동예정", 1);
    baro.addInvoice("dvOLD");
    baro.addInvoice("dvDONE");
    show();
    mark({"1000-00001", "1000-00002", "1000-00003", "1000-00005"});
    at("1000-00005");
    key(Qt::Key_Space); // unmarked again
    TFormZNTaxBaro& e = openFromRegister();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.PageControl1->currentIndex(), 0);
    EXPECT_EQ(listed(e), QStringList({"1000-00001", "1000-00002"}));
    EXPECT_EQ(e.LabelCount->text(), "2 건");
    EXPECT_EQ(e.LabelTitle->text(), "전송대상은 다음과 같습니다");

    activate(&e);
    QTest::keyClick(&e, Qt::Key_F5);
    EXPECT_EQ(e.LabelTitle->text(), "전송결과: 완료(2), 실패(0)");
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "연동완료");
    EXPECT_TRUE(doc("1000-00001", "ZNTAX28").startsWith("dv130520"));
    EXPECT_EQ(etaxOf("1000-00002"), "연동완료|dvOLD|2013.05.20");
    EXPECT_EQ(etaxOf("1000-00004"), "연동예정||") << "not marked";
    EXPECT_EQ(listed(e), QStringList());
    EXPECT_EQ(e.LabelCount->text(), "0 건");

    // Without marks and range: every pending document; one refused.
    e.close();
    key(Qt::Key_F12);
    baro.scriptCall("RegistTaxInvoice", 0, {qbtest::FakeBaroService::Scripted::Answer, "-31001"});
    TFormZNTaxBaro& again = openFromRegister();
    EXPECT_EQ(listed(again), QStringList({"1000-00004", "1000-00005"}));
    TFormZNTaxBaro::press(again.SpeedButtonSend);
    EXPECT_EQ(again.LabelTitle->text(), "전송결과: 완료(0), 실패(2)");
    EXPECT_EQ(etaxOf("1000-00004"), "연동예정||이미 등록된 연동문서번호입니다");
    EXPECT_EQ(listed(again), QStringList({"1000-00004", "1000-00005"}));

    // "발행안함" takes the current document out of the list.
    again.Table().goTop();
    again.PopUpCancel->trigger();
    EXPECT_EQ(doc("1000-00004", "ZNTAX29"), "발행안함");
    EXPECT_EQ(listed(again), QStringList({"1000-00005"}));
    again.close();
    EXPECT_EQ(reg->Table().active(), true);
}

// An invoice names the shop as its issuer: while the shop's own details are
// still the placeholders nothing goes, the operator is told which are missing
// and where they go, and the window turns to that tab. A document whose
// figures do not add up is not sent; the send ends with a word of what it did.
TEST_F(ETaxWindow, NothingGoesUnderThePlaceholdersOrWithFiguresThatDoNotAddUp) {
    addDoc("1000-00001", "연동예정", 2);
    addDoc("1000-00002", "연동예정", 1);
    setDoc("1000-00002", {{"ZNTAX15", "99999"}});
    const auto registered = [&] {
        int n = 0;
        for (const auto& c : baro.calls())
            n += c.operation == "RegistTaxInvoice";
        return n;
    };
    etax({{"NO", "000-00-00000"}, {"COMP", "회사명"}, {"ID", "ABCD"}});
    show();
    TFormZNTaxBaro& e = openFromRegister();
    activate(&e);
    messages.clear();
    QTest::keyClick(&e, Qt::Key_F5);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("입력되지 않은 항목: 사업자등록번호, 업체명, 아이디"))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("[ 2.전자세금계산서 로그인 및 회원가입 ] 탭"))
        << messages.last().toStdString();
    EXPECT_EQ(e.PageControl1->currentIndex(), 1);
    EXPECT_EQ(registered(), 0);
    EXPECT_EQ(etaxOf("1000-00001"), "연동예정||");
    // Nor does the service send one for another caller.
    TaxBaroService service(data());
    EXPECT_EQ(service.RegisterInvoice(TTaxBaro()).Text, etax::NoSeller);
    EXPECT_EQ(registered(), 0);

    etax({{"NO", "214-86-12345"}, {"COMP", "(주)한들농산"}, {"ID", "handeul"}});
    e.PageControl1->setCurrentIndex(0);
    messages.clear();
    TFormZNTaxBaro::press(e.SpeedButtonSend);
    EXPECT_EQ(registered(), 1);
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "연동완료");
    EXPECT_EQ(etaxOf("1000-00002"), "연동예정||" + etax::FiguresWrong);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().startsWith("전자세금계산서 전송을 마쳤습니다.\r\r완료 1건, 실패 0건"))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("1000-00002 : 공급가 2,000원과 부가세 200원을 더한 2,200원이 합계 "
                                         "99,999원과 맞지 않습니다"))
        << messages.last().toStdString();
    e.close();
}

// The member check's answers, in the window's own words.
TEST_F(ETaxWindow, MemberCheck) {
    TFormZNTaxBaro& e = openFromRegister();
    e.PageControl1->setCurrentIndex(1);
    const QList<QPair<int, QString>> cases = {
        {1, "이미 가입하셨습니다. 가입자정보를 모두 기입하고나 나서 [ 회원정보수정 ]을 하시면 됩니다"},
        {-1, "휴/폐업 상태입니다"},
        {-2, "가입하셨다가 탈퇴하셨습니다"},
        {0, "가입하지 않으셨습니다. 가입자정보를 모두 기입하고 나서 [ 신규회원가입 ]을 하시면 됩니다(0)"},
    };
    for (const auto& [answer, text] : cases) {
        baro.setMember("2148612345", answer);
        TFormZNTaxBaro::press(e.SpeedButtonCheck);
        EXPECT_EQ(messages.last(), text) << answer;
    }
    const auto check = baro.calls("CheckCorpIsMember").back();
    EXPECT_EQ(check.arg("CorpNum"), "2148612345");
    EXPECT_EQ(check.arg("CheckCorpNum"), "2148612345");
    // Not a member: sign-up and the id and password boxes open.
    EXPECT_TRUE(e.SpeedButtonLoginNew->isEnabled());
    EXPECT_FALSE(e.xEditID->isReadOnly());
    EXPECT_FALSE(e.xEditPW->isReadOnly());
    e.close();
}

// Sign-up sends the boxes and writes the member data with MODE "OK"; the
// entry check stops a short password and lets the empty number mask pass.
TEST_F(ETaxWindow, SignUpAndTheEntryCheck) {
    etax({{"MODE", "NO"}});
    TFormZNTaxBaro& e = openFromRegister();
    e.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(e.SpeedButtonLoginNew->isEnabled());
    EXPECT_FALSE(e.SpeedButtonBaroSite->isEnabled());
    EXPECT_FALSE(e.CheckBoxPW->isEnabled());

    typeInto(e.xEditPW, "abc");
    TFormZNTaxBaro::press(e.SpeedButtonLoginNew);
    EXPECT_EQ(messages.last(), "오류: 패스워드");
    EXPECT_TRUE(baro.calls().empty());
    typeInto(e.xEditID, "ab");
    TFormZNTaxBaro::press(e.SpeedButtonLoginNew);
    EXPECT_EQ(messages.last(), "오류: 아이디");

    typeInto(e.xEditID, "newshop");
    typeInto(e.xEditPW, "pass1234");
    typeInto(e.xEditNO, "");
    EXPECT_EQ(e.xEditNO->EditText().trimmed(), "-  -");
    typeInto(e.xEditPOST, "16489"); // the five digits of a postcode since 2015
    TFormZNTaxBaro::press(e.SpeedButtonLoginNew);
    EXPECT_EQ(messages.last(), "정상적으로 회원가입이 되었습니다");
    ASSERT_EQ(baro.calls("RegistCorp").size(), 1u);
    const auto reg = baro.calls("RegistCorp")[0];
    EXPECT_EQ(reg.names(), std::vector<std::string>({"CERTKEY", "CorpNum", "CorpName", "CEOName", "BizType",
                                                     "BizClass", "PostNum", "Addr1", "Addr2", "MemberName",
                                                     "JuminNum", "ID", "PWD", "Grade", "TEL", "HP", "Email"}));
    EXPECT_EQ(reg.arg("CorpNum"), "");
    EXPECT_EQ(reg.arg("CorpName"), "(주)한들농산");
    EXPECT_EQ(reg.arg("PostNum"), "16489");
    EXPECT_EQ(reg.arg("JuminNum"), "0000000000000");
    EXPECT_EQ(reg.arg("ID"), "newshop");
    EXPECT_EQ(reg.arg("PWD"), "pass1234");
    EXPECT_EQ(reg.arg("Grade"), "담당자");
    EXPECT_EQ(iniValue("MODE"), "OK");
    EXPECT_EQ(iniValue("ID"), "newshop");
    EXPECT_EQ(iniValue("NO"), "-  -");
    // Signed up: the boxes follow the member state.
    EXPECT_FALSE(e.SpeedButtonLoginNew->isEnabled());
    EXPECT_TRUE(e.xEditID->isReadOnly());
    EXPECT_TRUE(e.SpeedButtonBaroSite->isEnabled());

    // A refusal: its code and words, the boxes kept without the member flag.
    etax({{"MODE", "NO"}});
    e.LoadEtaxSettings();
    baro.scriptCall("RegistCorp", 0, {qbtest::FakeBaroService::Scripted::Answer, "-10002"});
    typeInto(e.xEditCOMP, "새이름상사");
    TFormZNTaxBaro::press(e.SpeedButtonLoginNew);
    EXPECT_EQ(messages.last(), "-10002 : 인증키가 올바르지 않습니다");
    EXPECT_EQ(iniValue("MODE"), "NO");
    EXPECT_EQ(iniValue("COMP"), "새이름상사");
    e.close();
}

// The member update sends the company, the user and, ticked, the password.
TEST_F(ETaxWindow, MemberUpdate) {
    TFormZNTaxBaro& e = openFromRegister();
    e.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(e.xEditPW->isReadOnly());
    e.CheckBoxPW->click();
    EXPECT_FALSE(e.xEditPW->isReadOnly());
    typeInto(e.xEditPW, "newpass9");
    TFormZNTaxBaro::press(e.SpeedButtonLoginRep);
    EXPECT_EQ(messages.last(), "정상적으로 회원정보가 변경되었습니다");
    EXPECT_EQ(baro.operations(), std::vector<std::string>({"UpdateCorpInfo", "UpdateUserInfo", "UpdateUserPWD"}));
    EXPECT_EQ(baro.calls("UpdateUserPWD")[0].arg("newPWD"), "newpass9");
    EXPECT_EQ(iniValue("PW"), "newpass9");
    EXPECT_TRUE(e.xEditPW->isReadOnly());

    baro.clearCalls();
    baro.scriptCall("UpdateUserInfo", 0, {qbtest::FakeBaroService::Scripted::Answer, "-10002"});
    TFormZNTaxBaro::press(e.SpeedButtonLoginRep);
    EXPECT_EQ(messages.last(), "-10002 : 인증키가 올바르지 않습니다");
    EXPECT_EQ(baro.operations(),
              std::vector<std::string>({"UpdateCorpInfo", "UpdateUserInfo", "GetErrString"}));
    e.close();
}

// Balance 10,000 with prices 100 and 20: 100, 500 and 83 documents; the
// third count needs both prices. The certificate's "-31100" with blanks.
TEST_F(ETaxWindow, BalancePricesAndCertificate) {
    TFormZNTaxBaro& e = openFromRegister();
    e.PageControl1->setCurrentIndex(2);
    TFormZNTaxBaro::press(e.SpeedButtonCashShow);
    EXPECT_EQ(e.LabelBalance->text(), "10,000 ( 원 )");
    EXPECT_EQ(e.LabelPrice1->text(), "100 ( 세금계산서 )");
    EXPECT_EQ(e.LabelPrice2->text(), "20 ( 문자메시지 )");
    EXPECT_EQ(e.LabelCount1->text(), "100 ( 세금계산서만 전송시 )");
    EXPECT_EQ(e.LabelCount2->text(), "500 ( 문자메시지만 전송시 )");
    EXPECT_EQ(e.LabelCount3->text(), "83 ( 세금계산서+문자메시지 동시전송시 )");

    e.close();
    baro.setPrice(11, -10000);
    baro.setErrString(-10000, "요금 정보 없음");
    TFormZNTaxBaro& again = openFromRegister();
    again.PageControl1->setCurrentIndex(2);
    TFormZNTaxBaro::press(again.SpeedButtonCashShow);
    EXPECT_EQ(again.LabelPrice2->text(), "-10000 : 요금 정보 없음");
    EXPECT_EQ(again.LabelCount2->text(), "-------");
    EXPECT_EQ(again.LabelCount3->text(), "-------");

    baro.setExpiry("  -31100 ");
    again.PageControl1->setCurrentIndex(3);
    TFormZNTaxBaro::press(again.SpeedButtonCredShow);
    EXPECT_EQ(again.LabelExpiry->text(), "등록된 인증서가 없습니다");
    baro.setExpiry("20261231");
    TFormZNTaxBaro::press(again.SpeedButtonCredShow);
    EXPECT_EQ(again.LabelExpiry->text(), "20261231");
    again.close();
}

// Each page button opens the address the service returned.
TEST_F(ETaxWindow, PagesOpenTheServicesAddresses) {
    qb::kit::LaunchScript launched;
    TFormZNTaxBaro& e = openFromRegister();
    // Each on its tab, as the operator reaches it.
    const QList<QPair<int, QPushButton*>> buttons = {{0, e.SpeedButtonSave},     {0, e.SpeedButtonSale},
                                                     {2, e.SpeedButtonBaroSite}, {2, e.SpeedButtonCashBank},
                                                     {3, e.SpeedButtonCredSave}, {3, e.SpeedButton2}};
    for (const auto& [tab, b] : buttons) {
        e.PageControl1->setCurrentIndex(tab);
        EXPECT_TRUE(TFormZNTaxBaro::press(b)) << b->objectName().toStdString();
    }
    const QStringList expected = {
        QString::fromStdString(baro.pageUrl("GetBaroBillURL", "INTEROPBOX")),
        QString::fromStdString(baro.pageUrl("GetBaroBillURL", "SALESBOX")),
        QString::fromStdString(baro.pageUrl("GetLoginURL")),
        QString::fromStdString(baro.pageUrl("GetCashChargeURL")),
        QString::fromStdString(baro.pageUrl("GetCertificateRegistURL")),
        QString::fromStdString(baro.pageUrl("GetJicInRegistURL")),
    };
    EXPECT_EQ(launched.opened(), expected);
    const auto login = baro.calls("GetLoginURL")[0];
    EXPECT_EQ(login.arg("ID"), "handeul");
    EXPECT_EQ(login.arg("PWD"), "pw3961");
    EXPECT_EQ(baro.calls("GetJicInRegistURL")[0].names(),
              std::vector<std::string>({"CERTKEY", "CorpNum", "UserID", "PWD"}));

    // A refusal in place of an address is shown, not opened.
    baro.scriptCall("GetLoginURL", 0, {qbtest::FakeBaroService::Scripted::Answer, "-10002"});
    e.PageControl1->setCurrentIndex(2);
    TFormZNTaxBaro::press(e.SpeedButtonBaroSite);
    EXPECT_EQ(messages.last(), "-10002 : 인증키가 올바르지 않습니다");
    EXPECT_EQ(launched.opened().size(), 6);
    // Only a web address is opened: anything else is shown as the failure it is.
    for (const char* reply : {"", "12abc", "javascript:alert(1)", "file:///etc/passwd"}) {
        baro.scriptCall("GetLoginURL", 0, {qbtest::FakeBaroService::Scripted::Answer, reply});
        messages.clear();
        TFormZNTaxBaro::press(e.SpeedButtonBaroSite);
        ASSERT_EQ(messages.count(), 1) << reply;
        EXPECT_TRUE(messages.last().contains("GetLoginURL")) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains(reply)) << messages.last().toStdString();
    }
    EXPECT_EQ(launched.opened().size(), 6);
    e.close();
}

// Closing with the shop a member refreshes the states; with the service gone
// the error is shown and the window closes all the same, its options kept
// and the register's list read again.
TEST_F(ETaxWindow, CloseFinishesWithTheServiceGone) {
    addDoc("1000-00001", "연동완료", 1, "dvA");
    baro.addInvoice("dvA", 3010);
    TFormZNTaxBaro& e = openFromRegister();
    e.close();
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "발행완료");
    EXPECT_EQ(reg->DBGrid1->model()->index(0, 3).data().toString(), "발행완료");

    setDoc("1000-00001", {{"ZNTAX29", "연동완료"}});
    TFormZNTaxBaro& again = openFromRegister();
    again.PageControl1->setCurrentIndex(4);
    again.CheckBoxFILE->setChecked(true);
    again.CheckBoxETC2->setChecked(true);
    baro.stop();
    messages.clear();
    again.PageControl1->setCurrentIndex(5); // " 6.종료  "
    EXPECT_FALSE(again.isVisible());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().contains("통신할 수 없습니다")) << messages.last().toStdString();
    EXPECT_EQ(iniValue("FILE"), "Y");
    EXPECT_EQ(iniValue("ETC1"), "N");
    EXPECT_EQ(iniValue("ETC2"), "Y");
    EXPECT_FALSE(again.Table().active());

    // Not a member: no call at all.
    etax({{"MODE", "NO"}});
    baro.clearCalls();
    TFormZNTaxBaro& third = openFromRegister();
    third.close();
    EXPECT_TRUE(baro.calls().empty());
}

// The main menu's instance starts on the member tab; it neither sends nor
// checks states, by button or key.
TEST_F(ETaxWindow, HelpModeDoesNotSend) {
    addDoc("1000-00001", "연동예정", 1);
    etax({{"MODE", "NO"}});
    TFormZNTaxBaro e;
    e.HelpMode = true;
    e.show();
    activate(&e);
    EXPECT_EQ(e.PageControl1->currentIndex(), 1);
    EXPECT_FALSE(e.SpeedButtonSend->isEnabled());
    EXPECT_FALSE(e.SpeedButtonStat->isEnabled());
    QTest::keyClick(&e, Qt::Key_F5);
    e.SpeedButtonSendClick();
    e.SpeedButtonStatClick();
    EXPECT_TRUE(baro.calls().empty());
    EXPECT_EQ(doc("1000-00001", "ZNTAX29"), "연동예정");
    e.close();
}
