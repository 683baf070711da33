// The caller-ID settings window over ZNCALLER.INI [SET] and ZNUSER.INI
// [KT] and [LGCEN], the extra line names, the KT login test, and the
// engine taking new settings.
#include "../callerid_support.h"
#include "caller_services_support.h"
#include "core/kit/kit_test_util.h"

#include "callerid/engine/CallerSettings.h"
#include "callerid/engine/TFormZNCallerMain.h"
#include "callerid/engine/TFormZNCallerSet.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/module/xDevicePorts.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace qb::callerid;

namespace {

// Fixture for the settings window. The helpers set() and user() open the INI files anew at every
// call, so the expectations see what was really written and not what the window still holds in its
// controls.
struct CallerSet : ::testing::Test, CallerFixture {
    // The services' scripts outlive the window that holds their fakes.
    KtScript kt;
    LguScript lg;
    std::unique_ptr<TFormZNCallerSet> w;

    QString callerIniPath() { return path("LOG/ZNCALLER.INI"); }
    QString userIniPath() { return path("LOG/ZNUSER.INI"); }
    void callerIni(const QByteArray& set) { writeIni(callerIniPath(), "[SET]\r\n" + set); }
    QString set(const QString& key) { return qb::IniFile(callerIniPath()).readString("SET", key); }
    QString user(const QString& section, const QString& key) {
        return qb::IniFile(userIniPath()).readString(section, key);
    }
    // The new window is built first and the assignment then destroys the one before it. A pointer
    // kept from an earlier open() is therefore dead once this returns, and for a moment two
    // windows exist side by side.
    TFormZNCallerSet* open() {
        w = std::make_unique<TFormZNCallerSet>();
        w->show();
        return w.get();
    }
    // Opens the window, lets `act` change it and closes it with `key`.
    void edit(const std::function<void(TFormZNCallerSet*)>& act, Qt::Key key = Qt::Key_F12) {
        // The window is only hidden by the closing key and stays owned by w, so a test can still
        // read its result() afterwards.
        open();
        act(w.get());
        pressKey(w.get(), key);
        EXPECT_FALSE(w->isVisible());
    }
};

} // namespace

// Without any INI the window shows what the engine and the caller bar run
// with: no terminal model (and says so), COM1 on its usual device, and each
// switch as they read it; saving it unchanged changes nothing they run with.
TEST_F(CallerSet, TheWindowShowsWhatTheEngineRunsWith) {
    TFormZNCallerSet* s = open();
    EXPECT_EQ(s->windowTitle(), " 환경설정");
    EXPECT_EQ(s->PageControl1->count(), 9);
    EXPECT_EQ(s->PageControl1->tabText(5), " 6.인터넷전화(070) ");
    // With no INI none of the five model buttons may be checked, and the label saying that no
    // model is set has to be visible instead.
    for (QRadioButton* r : {s->RadioButtonF7, s->RadioButtonF8, s->RadioButtonF5, s->RadioButtonF4, s->RadioButtonF9})
        EXPECT_FALSE(r->isChecked()) << qPrintable(r->objectName());
    EXPECT_FALSE(s->LabelNoModel->isHidden());
    EXPECT_TRUE(s->Flag("CIDP1")->isChecked());
    for (int p = 2; p <= 5; ++p)
        EXPECT_FALSE(s->Flag(QStringLiteral("CIDP%1").arg(p))->isChecked()) << p;
    EXPECT_EQ(s->ComboBoxCIDDEV[0]->currentText(), "/dev/ttyS0");
    EXPECT_EQ(s->ComboBoxCIDDEV[4]->currentText(), "/dev/ttyS4");
    EXPECT_EQ(s->xEditCIDN[2][3]->text(), "회선3x4");
    EXPECT_TRUE(s->RadioButtonL11->isChecked());
    EXPECT_TRUE(s->RadioButtonS1->isChecked());
    const TCallerSettings engine = ReadCallerSettings(callerIniPath(), userIniPath());
    const TCallerBarSettings bar = ReadCallerBarSettings(callerIniPath());
    // Each switch is compared with the value its reader returns, not with a fixed one, so the
    // window and the readers cannot drift apart in their defaults. DDDNo and CurGO are taken from
    // the caller bar's settings, the others from the engine's.
    const std::pair<const char*, bool> runs[] = {
        {"SCRON", engine.SCRON}, {"TopOn", engine.TOPON}, {"SpmOn", engine.SPMON}, {"CIDSH", engine.CIDSH},
        {"AUTGO", engine.AUTGO}, {"BIGON", engine.BIGON}, {"COLON", engine.COLON}, {"ENTON", engine.ENTON},
        {"NOBAL", engine.NOBAL}, {"NOLEN", engine.NOLEN}, {"MOSON", engine.MOSON}, {"MEMOFF", engine.MEMOFF},
        {"CIDNO", engine.CIDNO}, {"DDDNo", bar.Lookup.DDDNO}, {"CurGO", bar.Lookup.CurGo}};
    for (const auto& [key, on] : runs)
        EXPECT_EQ(s->Flag(key)->isChecked(), on) << key;
    s->close();

    // F12 writes whatever the controls show, so a control that showed something other than the
    // running default would change the behaviour here. The readers must return the same values as
    // before, now from a stored file.
    edit([](TFormZNCallerSet*) {});
    const TCallerSettings saved = ReadCallerSettings(callerIniPath(), userIniPath());
    EXPECT_EQ(saved.CIDIS, "3");
    EXPECT_EQ(saved.CIDP[0], "Y");
    EXPECT_TRUE(saved.TOPON);
    EXPECT_TRUE(saved.SCRON);
    EXPECT_FALSE(saved.SPMON);
    // The box showed /dev/ttyS0, but that is port 1's usual device, so the setting stays empty
    // after the save.
    EXPECT_TRUE(saved.CIDDEV[0].isEmpty());
    EXPECT_TRUE(ReadCallerBarSettings(callerIniPath()).Lookup.CurGo);
}

// Which device a port is on this PC: picked from the serial devices present
// or typed, stored as CIDDEVn, shown again and used by the engine; the
// port's usual device is not stored.
TEST_F(CallerSet, EachPortKeepsItsDevice) {
    const QString dev = path("dev");
    QDir().mkpath(dev);
    // Empty plain files stand for the devices, created out of order. The list puts ttyS before
    // ttyUSB before ttyACM and sorts by number within a kind, so ttyS2 precedes ttyS10, which a
    // plain text sort would reverse. tty0 and ttySX do not fit the pattern and are left out.
    for (const char* name : {"ttyUSB1", "ttyS10", "ttyS2", "ttyACM0", "ttyUSB0", "tty0", "ttySX"})
        QFile(dev + '/' + name).open(QIODevice::WriteOnly);
    EXPECT_EQ(xSerialDevicesPresent(dev), QStringList({dev + "/ttyS2", dev + "/ttyS10", dev + "/ttyUSB0",
                                                       dev + "/ttyUSB1", dev + "/ttyACM0"}));
    callerIni("CIDDEV2=/dev/ttyUSB0\r\n");
    edit([](TFormZNCallerSet* s) {
        EXPECT_EQ(s->ComboBoxCIDDEV[1]->currentText(), "/dev/ttyUSB0");
        EXPECT_TRUE(s->ComboBoxCIDDEV[0]->isEditable());
        // The window lists the real devices of the machine running the test, so the count is
        // compared with the same call and not with a number.
        EXPECT_EQ(s->ComboBoxCIDDEV[0]->count(), xSerialDevicesPresent().size());
        // The blanks around the typed name are dropped on saving. Port 2 goes from its stored
        // ttyUSB0 back to its usual ttyS1, which must empty CIDDEV2 and not leave the old device
        // behind.
        s->ComboBoxCIDDEV[0]->setCurrentText(" /dev/ttyACM0 ");
        s->ComboBoxCIDDEV[1]->setCurrentText("/dev/ttyS1");
        s->RadioButtonF8->setChecked(true);
    });
    EXPECT_EQ(set("CIDDEV1"), "/dev/ttyACM0");
    EXPECT_EQ(set("CIDDEV2"), "");
    const TCallerSettings engine = ReadCallerSettings(callerIniPath(), userIniPath());
    EXPECT_EQ(engine.CIDDEV[0], "/dev/ttyACM0");
    EXPECT_EQ(engine.CIDIS, "8");
    open();
    EXPECT_EQ(w->ComboBoxCIDDEV[0]->currentText(), "/dev/ttyACM0");
    EXPECT_EQ(w->ComboBoxCIDDEV[1]->currentText(), "/dev/ttyS1");
    EXPECT_TRUE(w->RadioButtonF8->isChecked());
    EXPECT_TRUE(w->LabelNoModel->isHidden());
}

TEST_F(CallerSet, SavingWritesEveryKeyInItsOrder) {
    edit([](TFormZNCallerSet* s) {
        s->Flag("CIDP2")->setChecked(true);
        s->xEditCIDN[1][0]->setText("카운터");
        s->xEditMyCall->setText("010-9999-8888");
        s->RadioButtonF9->setChecked(true);
        s->RadioButtonS2->setChecked(true);
    });
    // The order and the spelling of the keys are both part of the comparison, so a key added to
    // the window's save has to be added here at the same place. The nested loops below add 25 line
    // names port by port: CIDN11 to CIDN15, then CIDN21, up to CIDN55.
    QStringList expected = {"CIDIS", "CIDSH", "SCRON", "AUTGO", "BIGON", "MEMON", "MEMGO", "COLON", "ENTON",
                            "DAYON", "TIMON", "CIDNO", "DDDNo", "CurGO", "TopOn", "NOBAL", "NOLEN", "SpmOn",
                            "CIDP1", "CIDP2", "CIDP3", "CIDP4", "CIDP5", "CIDDEV1", "CIDDEV2", "CIDDEV3",
                            "CIDDEV4", "CIDDEV5"};
    for (int p = 1; p <= 5; ++p)
        for (int l = 1; l <= 5; ++l)
            expected << QStringLiteral("CIDN%1%2").arg(p).arg(l);
    expected << QStringList{"OKCALL", "MYCALL", "PRTON", "ADDNO", "CLPON", "MOSON", "COPON",
                            "CHKNA",  "CHKNB",  "FLDNA", "FLDNB", "SCRIS", "LINIS", "MEMOFF"};
    EXPECT_EQ(qb::IniFile(callerIniPath()).keys("SET"), expected);
    EXPECT_EQ(set("CIDIS"), "9");
    EXPECT_EQ(set("CIDP2"), "Y");
    EXPECT_EQ(set("CIDN21"), "카운터");
    EXPECT_EQ(set("MYCALL"), "010-9999-8888");
    EXPECT_EQ(set("SCRIS"), "2");
    // CIDSH and PRTON were not touched in this test: untouched switches are written too, with the
    // state they show.
    EXPECT_EQ(set("CIDSH"), "Y");
    EXPECT_EQ(set("PRTON"), "N");
    // The engine reads what was written, whatever the spelling of the key.
    const TCallerSettings engine = ReadCallerSettings(callerIniPath(), userIniPath());
    EXPECT_EQ(engine.CIDN[1][0], "카운터");
    EXPECT_EQ(engine.SCRIS, "2");
    EXPECT_EQ(engine.CIDIS, "9");
}

// A stored value is shown as the choice it names; a model the engine has no
// reader for shows none and is kept; any other list length shows the
// six-row list, and saving writes the shown choice.
TEST_F(CallerSet, StoredChoicesAreShownAndSavedAsTheirCodes) {
    // The member pointer names the radio button that has to be checked for the stored text. Null
    // means that none of the five model buttons may be checked.
    struct Case {
        QByteArray stored;
        QRadioButton* TFormZNCallerSet::*shown;
        const char* key;
        const char* saved;
    };
    const QList<Case> cases = {
        {"CIDIS=3", nullptr, "CIDIS", "3"},
        {"CIDIS=7", &TFormZNCallerSet::RadioButtonF7, "CIDIS", "7"},
        {"CIDIS=8", &TFormZNCallerSet::RadioButtonF8, "CIDIS", "8"},
        {"CIDIS=5", &TFormZNCallerSet::RadioButtonF5, "CIDIS", "5"},
        {"CIDIS=4", &TFormZNCallerSet::RadioButtonF4, "CIDIS", "4"},
        {"LINIS=6", &TFormZNCallerSet::RadioButtonL06, "LINIS", "06"},
        {"LINIS=06", &TFormZNCallerSet::RadioButtonL06, "LINIS", "06"},
        {"LINIS=x", &TFormZNCallerSet::RadioButtonL06, "LINIS", "06"},
        {"LINIS=11", &TFormZNCallerSet::RadioButtonL11, "LINIS", "11"},
        {"SCRIS=2", &TFormZNCallerSet::RadioButtonS2, "SCRIS", "2"},
        {"SCRIS=3", &TFormZNCallerSet::RadioButtonS1, "SCRIS", "1"},
    };
    // Nothing is clicked between opening and F12, so each case follows one value from file to
    // control and back. LINIS=6 checks RadioButtonL06 and returns as "06"; SCRIS=3 falls to
    // RadioButtonS1 and returns as "1"; CIDIS=3 checks no button and comes back unchanged.
    for (const Case& c : cases) {
        callerIni(c.stored + "\r\n");
        edit([&c](TFormZNCallerSet* s) {
            if (c.shown)
                EXPECT_TRUE((s->*c.shown)->isChecked()) << c.stored.constData();
            else
                EXPECT_FALSE(s->RadioButtonF7->isChecked() || s->RadioButtonF8->isChecked() ||
                             s->RadioButtonF5->isChecked() || s->RadioButtonF4->isChecked() ||
                             s->RadioButtonF9->isChecked());
        });
        EXPECT_EQ(set(c.key), c.saved) << c.stored.constData();
    }
}

TEST_F(CallerSet, SwitchesThatExcludeEachOther) {
    struct Case {
        const char* first;
        const char* then;
        bool firstStays;
    };
    // Ticking `then` while `first` is ticked.
    const QList<Case> cases = {
        {"TopOn", "SCRON", false},
        {"SCRON", "TopOn", false},
        {"BIGON", "OKCALL", false},
        {"OKCALL", "BIGON", true},
        {"TopOn", "CIDSH", true},
    };
    TFormZNCallerSet* s = open();
    // One window serves all cases, so the five switches are cleared first; a tick left by the
    // previous case could otherwise switch another one off. The order of ticking matters: OKCALL
    // unticks an earlier BIGON, but BIGON leaves an earlier OKCALL alone. TopOn and SCRON untick
    // each other both ways, and CIDSH does not affect TopOn.
    for (const Case& c : cases) {
        for (const char* key : {"TopOn", "SCRON", "BIGON", "OKCALL", "CIDSH"})
            s->Flag(key)->setChecked(false);
        s->Flag(c.first)->setChecked(true);
        s->Flag(c.then)->setChecked(true);
        EXPECT_EQ(s->Flag(c.first)->isChecked(), c.firstStays) << c.first << " then " << c.then;
        EXPECT_TRUE(s->Flag(c.then)->isChecked()) << c.then;
    }
}

// The accounts are written at every close, scrambled, and read back equal
// by the window and by the engine; the rest of [LGCEN] is kept as typed.
TEST_F(CallerSet, AccountsAreStoredScrambledEvenAfterCancel) {
    // Index 2 in the control arrays is the third line, stored under keys ending in 03. The combo
    // box for this PC's own line is stored as its bare index, so LINE=2 also names the third line.
    edit(
        [](TFormZNCallerSet* s) {
            s->CheckBoxQookOK->setChecked(true);
            s->xEditKTID->setText("kt_user");
            s->xEditKTPW->setText("비밀 pw!");
            s->CheckBoxLGCenOK->setChecked(true);
            s->ComboBoxLGCenLine->setCurrentIndex(2);
            s->CheckBoxLGCenU[2]->setChecked(true);
            s->xEditLGCenID[2]->setText("07012345678");
            s->xEditLGCenPW[2]->setText("암호3");
            s->xEditLGCenFT[2]->setText("01099998888");
            s->xEditLGCenFD[2]->setText("2025030110");
            s->ComboBoxLGCenFW[2]->setCurrentIndex(4);
            s->Flag("BIGON")->setChecked(true);
        },
        Qt::Key_Escape);
    EXPECT_EQ(w->result(), TFormZNCallerSet::ResultCancel);
    EXPECT_TRUE(set("BIGON").isEmpty()); // [SET] is not written on cancel
    EXPECT_EQ(user("KT", "UserOK"), "Y");
    // These checks only show that the stored text differs from the typed one; the unscrambling
    // below shows that it can be restored, including Hangul, a blank and punctuation.
    EXPECT_NE(user("KT", "UserID"), "kt_user");
    EXPECT_NE(user("KT", "UserPW"), "비밀 pw!");
    EXPECT_EQ(CallerUnscramble(user("KT", "UserPW")), "비밀 pw!");
    EXPECT_NE(user("LGCEN", "PW03"), "암호3");
    EXPECT_EQ(user("LGCEN", "LINE"), "2");
    EXPECT_EQ(user("LGCEN", "US03"), "Y");
    EXPECT_EQ(user("LGCEN", "US01"), "N");
    EXPECT_EQ(user("LGCEN", "FT03"), "01099998888");
    EXPECT_EQ(user("LGCEN", "FD03"), "2025030110");
    EXPECT_EQ(user("LGCEN", "FW03"), "4");

    const TCallerSettings engine = ReadCallerSettings(callerIniPath(), userIniPath());
    EXPECT_TRUE(engine.KTOn);
    EXPECT_EQ(engine.KTUserID, "kt_user");
    EXPECT_EQ(engine.KTUserPW, "비밀 pw!");

    TFormZNCallerSet* s = open();
    EXPECT_EQ(s->xEditKTID->text(), "kt_user");
    EXPECT_EQ(s->xEditKTPW->text(), "비밀 pw!");
    EXPECT_EQ(s->xEditLGCenID[2]->text(), "07012345678");
    EXPECT_EQ(s->xEditLGCenPW[2]->text(), "암호3");
    EXPECT_EQ(s->ComboBoxLGCenFW[2]->currentIndex(), 4);
    EXPECT_EQ(s->ComboBoxLGCenLine->currentIndex(), 2);
    EXPECT_TRUE(s->CheckBoxLGCenU[2]->isChecked());
}

// F3 shows the KT password and those of lines 01 to 03, F4 hides them again.
TEST_F(CallerSet, PasswordsAreShownOnlyOnF3) {
    TFormZNCallerSet* s = open();
    const auto plain = [s] {
        QList<bool> shown = {s->xEditKTPW->echoMode() == QLineEdit::Normal};
        for (int k = 0; k < TFormZNCallerSet::LineCount; ++k)
            shown << (s->xEditLGCenPW[k]->echoMode() == QLineEdit::Normal);
        return shown;
    };
    // Ten entries: the KT password first, then one for each internet-phone line, so this expects a
    // LineCount of 9. With another count the lists would differ in length and every comparison
    // would fail.
    const QList<bool> none(10, false);
    EXPECT_EQ(plain(), none);
    pressKey(s, Qt::Key_F3);
    EXPECT_EQ(plain(), (QList<bool>{true, true, true, true, false, false, false, false, false, false}));
    pressKey(s, Qt::Key_F4);
    EXPECT_EQ(plain(), none);
}

TEST_F(CallerSet, LineNamesSixToTwentyAreSavedOnlyOnF12) {
    callerIni("CIDx07=창고\r\n");
    // Escape has to come before F12: the second round expects to find "창고" still in the box, which
    // holds only if the first round saved nothing.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Escape, "창고"}, std::pair{Qt::Key_F12, "배달"}}) {
        TFormZNCallerSet* s = open();
        // The handler is set up before the click because the click opens a modal window and does
        // not return until that is closed. The box index plus 6 gives the line number, so
        // xEditCIDx[1] is CIDx07 and xEditCIDx[14] is CIDx20. The key is copied by an init
        // capture, since C++17 lambdas cannot capture a structured binding directly.
        whenModalOf<TFormZNCallerPortSet>([key = key](TFormZNCallerPortSet* p) {
            EXPECT_EQ(p->xEditCIDx[0]->text(), "회선06");
            EXPECT_EQ(p->xEditCIDx[1]->text(), "창고");
            p->xEditCIDx[1]->setText("배달");
            p->xEditCIDx[14]->setText("회선끝");
            pressKey(p, key);
        });
        s->SpeedButtonPortSet->click();
        EXPECT_EQ(set("CIDx07"), expected);
        s->close();
    }
    EXPECT_EQ(set("CIDx20"), "회선끝");
    EXPECT_EQ(ReadCallerSettings(callerIniPath(), userIniPath()).CIDx[1], "배달");
}

// ---------------------------------------------------------------- the KT login test

TEST_F(CallerSet, KtLoginTestWithTheProgramImplementation) {
    TFormZNCallerSet* s = open();
    s->xEditKTID->clear();
    s->xEditKTPW->setText("pw");
    s->SpeedButtonQookLogin->click();
    EXPECT_EQ(s->LabelConnectQook->text(), "로그인에 필요한 정보가 충분치 않습니다.");
    s->xEditKTID->setText("kt_user");
    s->SpeedButtonQookLogin->click();
    EXPECT_EQ(s->LabelConnectQook->text(), "기타 요청 실패");
    EXPECT_FALSE(s->SpeedButtonQookLogout->isEnabled());
}

TEST_F(CallerSet, KtLoginTestWithTheService) {
    // The registration has to come before open(), because the window makes its client while
    // opening, as the logout already counted below shows. It ends with the test body, before the
    // fixture destroys the window, but the fake already made lives on and can still write to kt.
    KtFakeRegistration registered(kt);
    TFormZNCallerSet* s = open();
    EXPECT_EQ(kt.logouts, 1); // the window starts logged out
    s->xEditKTID->setText(" kt_user ");
    s->xEditKTPW->setText("   ");
    kt.loginCodes = {200};
    s->SpeedButtonQookLogin->click();
    // Only an empty text is refused: blanks go out as an empty password.
    EXPECT_EQ(kt.logins, (QList<QStringList>{{"1", kKtApplicationKey, "kt_user", ""}}));
    EXPECT_EQ(s->LabelConnectQook->text(), "서버로 요청성공함");
    // Login returning 200 only means that the request was taken. Being logged in is reported
    // separately by this event, which the fake does not raise by itself; KtLoggedIn and the
    // enabled state of the buttons follow the event.
    kt.last->OnLogin(200);
    EXPECT_TRUE(s->KtLoggedIn);
    EXPECT_FALSE(s->SpeedButtonQookLogin->isEnabled());
    EXPECT_TRUE(s->SpeedButtonQookLogout->isEnabled());
    s->SpeedButtonQookSet->click();
    EXPECT_EQ(kt.settingsDialogs, 1);
    s->SpeedButtonQookJoin->click();
    EXPECT_EQ(kt.signUps, QStringList({kKtApplicationKey}));

    struct Case {
        int code;
        const char* text;
        bool forcedOut;
    };
    // These are codes returned by Login itself. Only 301, a login from another place, enables the
    // forced-logout button, and the 401 right after it shows that the button goes off again. 999
    // has no text of its own and gets the general failure text.
    const QList<Case> results = {
        {301, "다른 위치에서 로그인", true},      {401, "미등록 아이디로 로그인", false},
        {402, "비밀번호 오류횟수 초과(5회 제한)", false}, {403, "임시비밀번호 로그인", false},
        {404, "임시비밀번호 설정", false},        {405, "비밀번호 오류", false},
        {407, "접속 IP 오류", false},             {408, "미등록 PC", false},
        {500, "기타(https/http 요청실패)", false}, {502, "협정 만료일이 지났음", false},
        {503, "인증키 유효기간이 지났음", false}, {504, "인증키 비활성", false},
        {505, "인증키 타입이 틀릴 경우", false},  {999, "기타 요청 실패", false},
    };
    for (const Case& c : results) {
        s->QookLogoutClick(); // "로그아웃" is enabled only by a successful login event
        kt.loginCodes = {c.code};
        s->SpeedButtonQookLogin->click();
        EXPECT_EQ(s->LabelConnectQook->text(), c.text) << c.code;
        EXPECT_EQ(s->SpeedButtonQookOut->isEnabled(), c.forcedOut) << c.code;
    }

    struct Event {
        int code;
        const char* text; // nullptr: the label is left as it was
        bool forcedOut;
    };
    // Event codes have their own meanings, apart from the return codes above: 401 returned by
    // Login is an unregistered ID, while 401 as an event is a forced logout because the key was
    // blocked. Here it is 400 that enables the forced-logout button.
    const QList<Event> events = {
        {300, "로그아웃", false},
        {400, "다른곳에서 로그인함", true},
        {401, "인증키 차단으로 인한 강제 로그아웃", false},
        {777, nullptr, false},
    };
    for (const Event& e : events) {
        s->QookLogoutClick();
        // A marker text shows whether the event touched the label: after the unknown code 777 it
        // must still be there.
        s->LabelConnectQook->setText("전");
        kt.last->OnLogin(e.code);
        EXPECT_FALSE(s->KtLoggedIn) << e.code;
        EXPECT_EQ(s->LabelConnectQook->text(), e.text ? e.text : "전") << e.code;
        EXPECT_EQ(s->SpeedButtonQookOut->isEnabled(), e.forcedOut) << e.code;
    }
    kt.last->OnConnect(1);
    EXPECT_EQ(s->LabelConnectQook->text(), "서버 접속 성공");
    kt.last->OnConnect(0);
    EXPECT_EQ(s->LabelConnectQook->text(), "서버 접속 중");

    // Closing logs out only after a successful test login.
    kt.last->OnLogin(200);
    // The logouts are compared with a count taken just before closing, because opening the window
    // and each QookLogoutClick above have already added some.
    const int before = kt.logouts;
    s->close();
    EXPECT_EQ(kt.logouts, before + 1);
}

// ---------------------------------------------------------------- the engine's " 설정"

TEST_F(CallerSet, TheEngineRestartsOnTheSavedSettingsWithoutReloadingItsList) {
    // The engine keeps a pointer to this data set, so it is declared first and thus destroyed
    // after the engine.
    DataSet log;
    OpenZNCIDT(data(), log, true, false);
    TFormZNCallerMain engine;
    engine.SetCallLog(&log);
    engine.LoadCallerSettings();
    engine.StartCallerId(true);
    engine.show();
    const int rows = engine.Grid->rowCount();
    EXPECT_TRUE(engine.MemoCID1->toPlainText().contains("COM1"));
    // A row another PC adds: only a reload of the list would show it at once.
    add(log, {{"CIDSNUM", "c250301-999"}, {"CIDTELE", "02  -9999-8888"}, {"CIDDATE", "2025.03.01"},
              {"CIDTIME", "10:20"}, {"CIDMODE", "M"}});

    // Escape runs first, while the file still has port 1 as its only open port, so COM1 has to
    // stay in the log box. The ticks of that round are lost with the window, and the F12 round
    // sets them again, after which COM2 must appear.
    for (const auto& [key, opened] : {std::pair{Qt::Key_Escape, "COM1"}, std::pair{Qt::Key_F12, "COM2"}}) {
        whenModalOf<TFormZNCallerSet>([key = key](TFormZNCallerSet* s) {
            s->Flag("CIDP2")->setChecked(true);
            s->Flag("CIDP1")->setChecked(false);
            s->Flag("TopOn")->setChecked(true);
            pressKey(s, key);
        });
        engine.Row1.Set->click();
        EXPECT_TRUE(engine.TimerNetwork->isActive());
        // The row added behind the engine's back would raise this count if applying the settings
        // reloaded the list. The timer above has to be running after either key.
        EXPECT_EQ(engine.Grid->rowCount(), rows);
        EXPECT_TRUE(engine.MemoCID1->toPlainText().contains(opened)) << opened;
    }
    EXPECT_EQ(engine.Settings.CIDP[1], "Y");
    EXPECT_EQ(engine.Settings.CIDP[0], "N");
    EXPECT_TRUE(engine.Settings.TOPON);
    engine.close();
    // Background work started by the engine gets up to six seconds to finish before the engine and
    // the log go out of scope.
    QThreadPool::globalInstance()->waitForDone(6000);
}

// ---------------------------------------------------------------- the internet-phone line panel

namespace {

// Opens the window with lines `used` (1-based) ticked and numbered "0701000000<k>".
TFormZNCallerSet* openLines(CallerSet& f, const QList<int>& used) {
    TFormZNCallerSet* s = f.open();
    for (int k : used) {
        // The line numbers in `used` start at 1, the arrays at 0. The number is typed with dashes
        // and the password with a blank, so tests that expect 07010000001 and pw1 also check that
        // the window removes them before logging in.
        s->CheckBoxLGCenU[k - 1]->setChecked(true);
        s->xEditLGCenID[k - 1]->setText(QStringLiteral("070-1000-000%1").arg(k));
        s->xEditLGCenPW[k - 1]->setText(QStringLiteral("p w%1").arg(k));
    }
    return s;
}

} // namespace

TEST_F(CallerSet, WithoutAnLgClientLinesShowTheFailure) {
    TFormZNCallerSet* s = openLines(*this, {1});
    s->SpeedButtonLGCenLogin->click();
    EXPECT_EQ(s->CheckBoxLGCenU[0]->text(), "실패01");
    EXPECT_EQ(s->CheckBoxLGCenU[0]->toolTip(), "로그인 실패함 ( LG U+ OpenAPI 없음 )");
    EXPECT_EQ(s->CheckBoxLGCenU[1]->text(), "회선02");
    EXPECT_FALSE(s->SpeedButtonLGCenFW->isEnabled());
    EXPECT_FALSE(s->SpeedButtonLGCenCall->isEnabled());
}

TEST_F(CallerSet, LgLoginResultsGiveCaptionsAndHints) {
    LguFakeRegistration registered(lg);
    TFormZNCallerSet* s = openLines(*this, {1, 2, 3, 4});
    // The answers are taken in the order of the logins, one for each line from 1 to 4. A positive
    // status such as 5 counts as success. Status 0 shows the service's own message, while -1 and
    // -2 have fixed texts and ignore the messages "a" and "b".
    lg.loginResults = {"STATUS:5|EXTEN:201|CALLERID:07010000001|DOMAIN:x", "STATUS:0|MSG:점검중",
                       "STATUS:-1|MSG:a", "STATUS:-2|MSG:b"};
    s->SpeedButtonLGCenLogin->click();
    EXPECT_EQ(lg.calls, QStringList({"1:login:07010000001,pw1,0", "2:login:07010000002,pw2,0",
                                     "3:login:07010000003,pw3,0", "4:login:07010000004,pw4,0"}));
    const QList<std::pair<QString, QString>> expected = {
        {"성공01", "로그인 성공함 전화번호(07010000001)  내선번호(201)"},
        {"실패02", "로그인 실패함 ( 점검중 )"},
        {"실패03", "로그인 실패함 ( 계정없음 )"},
        {"실패04", "로그인 실패함 ( 패스워드 오류 )"},
    };
    for (int k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(s->CheckBoxLGCenU[k]->text(), expected[k].first) << k;
        EXPECT_EQ(s->CheckBoxLGCenU[k]->toolTip(), expected[k].second) << k;
    }
    EXPECT_EQ(s->xEditLGCenNE[0]->text(), "201");
    // One successful line out of four is enough to disable the login button and to enable
    // forwarding.
    EXPECT_FALSE(s->SpeedButtonLGCenLogin->isEnabled());
    EXPECT_TRUE(s->SpeedButtonLGCenFW->isEnabled());
    // Closing logs every used line out.
    lg.calls.clear();
    // All four lines are logged out, including the three whose login failed.
    s->close();
    EXPECT_EQ(lg.calls, QStringList({"1:logout:", "2:logout:", "3:logout:", "4:logout:"}));
}

TEST_F(CallerSet, LgCallsCanBeRejectedHeldAndRecorded) {
    LguFakeRegistration registered(lg);
    TFormZNCallerSet* s = openLines(*this, {1, 2});
    s->SpeedButtonLGCenLogin->click();
    lg.calls.clear();

    // An outgoing call rings as "발신": pressing it does nothing.
    lg.made[0]->OnRing("ISDIAL:1|CALLERID:0212345678");
    EXPECT_EQ(s->SpeedButtonLGCenTE[0]->text(), "발신");
    EXPECT_EQ(s->xEditLGCenTE[0]->text(), "02  -1234-5678");
    s->SpeedButtonLGCenTE[0]->click();
    EXPECT_TRUE(lg.calls.isEmpty());
    // The first item naming a caller also holds "CHANNEL:", so its 999 is not taken and the number
    // comes from the last item. ISDIAL:0 marks the call as incoming, which turns the button into
    // "거부", so that pressing it rejects the call.
    lg.made[0]->OnRing("ISDIAL:0|CHANNEL:SIP/1 CALLERID:999|CALLERID:0319998888");
    EXPECT_EQ(s->SpeedButtonLGCenTE[0]->text(), "거부");
    EXPECT_EQ(s->xEditLGCenTE[0]->text(), "031 -999-8888");
    s->SpeedButtonLGCenTE[0]->click();
    EXPECT_EQ(lg.calls, QStringList({"1:reject:"}));

    // Connected on line 2: hold and recording act there too, and their captions follow.
    lg.calls.clear();
    // A channel list means that the call is connected: there is nothing left to reject, and
    // holding becomes possible.
    lg.made[1]->OnChannelList("CHANNELLIST|CALLER1ID:0212345678");
    EXPECT_FALSE(s->SpeedButtonLGCenTE[1]->isEnabled());
    ASSERT_TRUE(s->SpeedButtonLGCenHG[1]->isEnabled());
    s->SpeedButtonLGCenHG[1]->click();
    s->SpeedButtonLGCenRC[1]->click();
    // The captions are checked after a refresh of the panel. The same two buttons now undo their
    // first action, so the next clicks send release and stop instead of hold and record.
    s->RefreshLinePanel();
    EXPECT_EQ(s->SpeedButtonLGCenHG[1]->text(), "해지");
    EXPECT_EQ(s->SpeedButtonLGCenRC[1]->text(), "종료");
    s->SpeedButtonLGCenHG[1]->click();
    s->SpeedButtonLGCenRC[1]->click();
    EXPECT_EQ(lg.calls, QStringList({"2:hold:", "2:record:", "2:release:", "2:stop:"}));
    lg.made[1]->OnChannelOut("");
    EXPECT_FALSE(s->SpeedButtonLGCenHG[1]->isEnabled());

    // Calling out and picking up go through this PC's own line.
    lg.calls.clear();
    s->ComboBoxLGCenLine->setCurrentIndex(1);
    s->xEditLGCenCall->setText("02-987 6543");
    s->SpeedButtonLGCenCall->click();
    s->ComboBoxLGCenPickUp->setCurrentIndex(0);
    s->SpeedButtonLGCenPickUp->click();
    EXPECT_EQ(lg.calls, QStringList({"2:dial:029876543,,0", "2:pickup:"}));
}

TEST_F(CallerSet, LgForwardingPerMode) {
    LguFakeRegistration registered(lg);
    TFormZNCallerSet* s = openLines(*this, {1, 2, 3, 4, 5, 6});
    struct Line {
        const char* mode;
        const char* target;
        const char* start;
    };
    // One line for each forwarding mode, plus a sixth that has a mode and a start but no target.
    // That one must be left out when the forwards are sent.
    const QList<Line> lines = {{"해제", "", ""},
                               {"무조건", "010-1111 2222", "2025030209"},
                               {"무응답", "0102223333", ""},
                               {"통화중", "0103334444", "2025030300"},
                               {"동시링", "0104445555", "2025030301"},
                               {"무조건", "", "2025030302"}};
    for (int k = 0; k < lines.size(); ++k) {
        s->ComboBoxLGCenFW[k]->setCurrentText(lines[k].mode);
        s->xEditLGCenFT[k]->setText(lines[k].target);
        s->xEditLGCenFD[k]->setText(lines[k].start);
    }
    // Nothing logged in: nothing to forward, and it says so.
    s->SpeedButtonLGCenFW->setEnabled(true);
    // The button had to be enabled by hand above, since click() does nothing on a disabled button
    // and no line has logged in yet.
    s->SpeedButtonLGCenFW->click();
    EXPECT_EQ(messages.texts(), QStringList({"착신전환할 회선이 없습니다."}));
    s->SpeedButtonLGCenLogin->click();
    lg.calls.clear();
    messages.clear();
    s->SpeedButtonLGCenFW->click();
    // The first argument is 0 for switching off and 1 for forwarding; the second tells the kind,
    // from 0 for "무조건" to 3 for "동시링". Switching off sends the other fields empty. Blanks and
    // dashes are removed from the target, so "010-1111 2222" goes out as 01011112222.
    EXPECT_EQ(lg.calls, QStringList({"1:forward:0,,,,0,0", "2:forward:1,0,01011112222,2025030209,0,0",
                                     "3:forward:1,1,0102223333,2025030110,0,0",
                                     "4:forward:1,2,0103334444,2025030300,0,0",
                                     "5:forward:1,3,0104445555,2025030301,0,0"}));
    EXPECT_EQ(s->xEditLGCenFD[2]->text(), "2025030110"); // an empty start takes the current hour
    EXPECT_EQ(messages.texts(), QStringList({"착신전환 처리되었습니다"}));
}
