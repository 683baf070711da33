/*
 * Shows the gateway accounts and send options of ZNUSER.INI [SMS] in two tabs and writes them
 * back. GatewayRows() is the table behind it all: its index is also the index into the radio, id,
 * password and sign-up button arrays, so building, loading, saving and reporting walk the same
 * rows. Each showing reloads the controls through FormShow and LoadSettings. The OK button then
 * runs SaveSettings, ReportMember and accept in that order, and a failed save throws before the
 * other two. Sign-up buttons only open a page and store nothing.
 */
#include "outreach/messages/TFormZNSmsHelp.h"

#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "outreach/messages/SmsHttp.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qb::outreach {

namespace {

const QString kSmsHelpSection = QStringLiteral("SMS");
// Shown in an account box whose key is missing from the INI file, so a missing key can be told
// from one saved empty.
const QString kNone = QStringLiteral("_");
// The membership report waits no longer than the program's other posts to the maker.
constexpr std::chrono::seconds kReportTimeout{10};
// Zero-based index into GatewayRows(), so 3 is the fourth row on the screen; it must follow that
// row if the table is reordered.
constexpr int kLowerCaseRow = 3; // "4. 나무넷": its password is lower case

QString smsHelpUserIni() {
    return xProgramLogFile(QStringLiteral("ZNUSER.INI"));
}

QString smsHelpYesNo(const QCheckBox* box) {
    // The grey third state saves as "N".
    return box->checkState() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
}

QPushButton* smsHelpButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a Qt dialog are auto-default, so Enter in an edit box could press one;
    // switching this off keeps Enter from starting a sign-up or a save.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* threeState(const QString& text, const QString& name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setTristate(true);
    return box;
}

} // namespace

const std::array<TFormZNSmsHelp::TGatewayRow, TFormZNSmsHelp::Rows>& TFormZNSmsHelp::GatewayRows() {
    // Built on the first call and kept for the run, so references to a row stay valid. Position
    // matters beyond the screen order: kLowerCaseRow and the index 2 used for the F3 sign-up both
    // point into this table. HostKey and JoinPath are null together, and code that reads JoinPath
    // relies on HostKey having been tested first.
    static const std::array<TGatewayRow, Rows> rows = {{
        {"1. 슈어엠 ", "1", "UserSID", "UserSPASS", "SuremHost", "/client/dolvenix/regist.asp"},
        {"2. 엠소프트 ", "4", "User4ID", "User4PASS", "MSoftHost", "/member/join.asp"},
        {"3. 슈어엠2", "2", "UserMID", "UserMPASS", "SuremHost", "/client/dolvenix1/regist.asp"},
        {"4. 나무넷", "3", "UserNID", "UserNPASS", nullptr, nullptr},
        {"5. 문자네2012 ", "5", "User5ID", "User5PASS", nullptr, nullptr},
    }};
    return rows;
}

TFormZNSmsHelp::TFormZNSmsHelp(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNSmsHelp"));
    setWindowTitle(QStringLiteral(" 문자메시지 회원가입 "));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();

    // The row is captured by value because the loop variable is gone by the time a button is
    // clicked.
    for (int row = 0; row < Rows; ++row)
        onClick(SpeedButtonJoin[size_t(row)], [this, row] { SpeedButtonJoinClick(row); });
    onClick(SpeedButtonHelp, [] { xShowHelp(QStringLiteral("u_cow194"), QStringLiteral("u")); });
    onClick(SpeedButtonOK, [this] { SpeedButtonOKClick(); });
    // Lowers each character as it is typed. LoadSettings and SaveSettings lower the whole text
    // again, so the stored password does not depend on how the text got into the box.
    xEditPass[kLowerCaseRow]->OnKeyPress = [](QChar& c) { c = c.toLower(); };
    // A Qt dialog by default rejects on Esc; bound to the OK button, Esc takes the saving path
    // instead.
    bindKey(Qt::Key_Escape, SpeedButtonOK);
    bindKey(Qt::Key_F1, SpeedButtonHelp);
    // The sign-up of Surem's second account is there only for who knows the key.
    bindKey(Qt::Key_F3, [this] {
        // Index 2 is the third row, code "2". Nothing here disables the button again, so it stays
        // enabled as long as this window object lives, also across later showings.
        SpeedButtonJoin[2]->setEnabled(true);
        return true;
    });
}

TFormZNSmsHelp::~TFormZNSmsHelp() = default;

// Creates the widgets without values; LoadSettings fills them on showing. Everything is parented
// to the window or one of its tabs, so Qt deletes it and the member pointers own nothing.
void TFormZNSmsHelp::buildControls() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Tab 1: sign-up and the accounts.
    auto* sheet1 = new QWidget(PageControl1);
    sheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* v1 = new QVBoxLayout(sheet1);
    const QStringList lines = {
        QStringLiteral("문자메시지를 보내려면 아래의 한곳을 선택하여 회원가입을 하셔야 합니다."),
        QStringLiteral("홈페이지에서 직접 회원가입을 하면 안되고 반드시 아래의 [회원가입]버튼을 클릭하여"),
        QStringLiteral("회원가입을 하셔야만 됩니다."),
        QStringLiteral("회원가입을 하고 부여받은 아이디와 패스워드를 입력하고 [ 확인 ] 버튼을 클릭하면"),
        QStringLiteral("정상적으로 문자메시지 기능을 사용할 수 있습니다."),
    };
    for (const QString& line : lines)
        v1->addWidget(new QLabel(line, sheet1));
    v1->addSpacing(8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Keeps the radio buttons exclusive. No ids are given to the group, so ChosenCode finds the
    // choice by scanning the array.
    auto* choice = new QButtonGroup(this);
    for (int row = 0; row < Rows; ++row) {
        const TGatewayRow& g = GatewayRows()[size_t(row)];
        const QString n = QString::number(row + 1);
        // The captions are Korean and need UTF-8 decoding; the codes and keys are plain ASCII,
        // which is why they go through QLatin1String elsewhere.
        auto* radio = new QRadioButton(QString::fromUtf8(g.Caption), sheet1);
        radio->setObjectName(QStringLiteral("RadioButton") + n);
        choice->addButton(radio);
        auto* id = new TxEdit(sheet1);
        id->setObjectName(QStringLiteral("xEditID") + n);
        auto* pass = new TxEdit(sheet1);
        pass->setObjectName(QStringLiteral("xEditPass") + n);
        auto* join = smsHelpButton(QStringLiteral("회원가입"), QStringLiteral("SpeedButtonJoin") + n, sheet1);
        join->setToolTip(QStringLiteral("회원가입을 하면 아이디/패스워드가 발급됩니다."));
        // Codes "3" and "5" sign up elsewhere; "2" waits for F3.
        join->setEnabled(g.HostKey != nullptr && row != 2);
        grid->addWidget(radio, row, 0);
        grid->addWidget(new QLabel(QStringLiteral("아 이 디"), sheet1), row, 1);
        grid->addWidget(id, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("패스워드"), sheet1), row, 3);
        grid->addWidget(pass, row, 4);
        grid->addWidget(join, row, 5);
        RadioButtonSMS[size_t(row)] = radio;
        xEditID[size_t(row)] = id;
        xEditPass[size_t(row)] = pass;
        SpeedButtonJoin[size_t(row)] = join;
    }
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    v1->addLayout(grid);
    v1->addStretch(1);
    PageControl1->addTab(sheet1, QStringLiteral(" 1.회원가입 및 로그인 "));

    // Tab 2: the send options.
    auto* sheet2 = new QWidget(PageControl1);
    sheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* v2 = new QVBoxLayout(sheet2);
    CheckBoxTele = threeState(QStringLiteral("1. 문자메시지 전송시에 보내는사람 전화번호를"),
                              QStringLiteral("CheckBoxTele"), sheet2);
    xEditTele = new TxEdit(sheet2);
    xEditTele->setObjectName(QStringLiteral("xEditTele"));
    xEditTele->setFixedWidth(130);
    auto* tele = new QHBoxLayout;
    tele->addWidget(CheckBoxTele);
    tele->addWidget(xEditTele);
    tele->addWidget(new QLabel(QStringLiteral("로 지정합니다"), sheet2));
    tele->addStretch(1);
    v2->addLayout(tele);
    CheckBoxAnsw =
        threeState(QStringLiteral("2. 전송버튼 클릭시에 \"확실히 전송하겠습니까 ?\" 라고 재확인합니다"),
                   QStringLiteral("CheckBoxAnsw"), sheet2);
    CheckBoxDupe = threeState(QStringLiteral("3. 단체발송목록에서 중복된 전화번호는 제외합니다"),
                              QStringLiteral("CheckBoxDupe"), sheet2);
    v2->addWidget(CheckBoxAnsw);
    v2->addWidget(CheckBoxDupe);
    v2->addStretch(1);
    PageControl1->addTab(sheet2, QStringLiteral(" 2. 기본설정 "));

    SpeedButtonHelp = smsHelpButton(QStringLiteral("도움말[F1]"), QStringLiteral("SpeedButtonHelp"), this);
    SpeedButtonHelp->setToolTip(QStringLiteral("사용법을 간단하게 안내합니다."));
    SpeedButtonOK = smsHelpButton(QStringLiteral("확인[Esc]"), QStringLiteral("SpeedButtonOK"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButtonHelp);
    buttons->addWidget(SpeedButtonOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(640, 400);
}

void TFormZNSmsHelp::FormShow() {
    LoadSettings();
    // Centres the window in the part of the screen not taken by the taskbar. For a 640 x 400
    // window on a free area of 1920 x 1040 at 0,0 this is (959,519) minus (319,199), so the corner
    // goes to (640,320).
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TFormZNSmsHelp::LoadSettings() {
    const IniFile ini(smsHelpUserIni());
    const auto read = [&ini](const char* key, const QString& def) {
        return ini.readString(kSmsHelpSection, QLatin1String(key), def);
    };
    // Without a choice the dispatcher's own default is shown: a first save
    // must not move the PC to another gateway.
    const QString code = read("SMS", QStringLiteral("5"));
    // A stored code that matches no row leaves the first row chosen, while a missing key reads as
    // "5" and selects index 4. A stored "4" selects index 1, because codes and rows are ordered
    // differently.
    int chosen = 0;
    for (int row = 0; row < Rows; ++row) {
        const TGatewayRow& g = GatewayRows()[size_t(row)];
        if (code == QLatin1String(g.Code)) chosen = row;
        xEditID[size_t(row)]->SetText(read(g.IdKey, kNone));
        QString pass = read(g.PassKey, kNone);
        if (row == kLowerCaseRow) pass = pass.toLower();
        xEditPass[size_t(row)]->SetText(pass);
    }
    RadioButtonSMS[size_t(chosen)]->setChecked(true);
    xEditTele->SetText(read("UserTele", QStringLiteral("0")));
    const auto tick = [&read](QCheckBox* box, const char* key, const char* def) {
        // Only an exact "Y" ticks a box. The grey state is never restored: it was saved as "N" and
        // comes back unticked.
        box->setCheckState(read(key, QLatin1String(def)) == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked);
    };
    tick(CheckBoxTele, "OKTele", "N");
    tick(CheckBoxAnsw, "Answ", "N");
    tick(CheckBoxDupe, "Dupe", "Y");
    PageControl1->setCurrentIndex(0);
}

QString TFormZNSmsHelp::ChosenCode() const {
    for (int row = 0; row < Rows; ++row)
        if (RadioButtonSMS[size_t(row)]->isChecked()) return QLatin1String(GatewayRows()[size_t(row)].Code);
    // Reached only while no radio button is checked, as before the first LoadSettings; it matches
    // the default used there for a missing key.
    return QStringLiteral("5");
}

void TFormZNSmsHelp::SaveSettings() {
    QDir().mkpath(xProgramLogDir());
    // All entries are collected first and handed over in one write, so there is a single result to
    // test for the whole save.
    QList<IniEntry> entries = {{QStringLiteral("SMS"), ChosenCode()}};
    for (int row = 0; row < Rows; ++row) {
        const TGatewayRow& g = GatewayRows()[size_t(row)];
        QString pass = xEditPass[size_t(row)]->Text();
        if (row == kLowerCaseRow) pass = pass.toLower();
        entries.append({QLatin1String(g.IdKey), xEditID[size_t(row)]->Text()});
        entries.append({QLatin1String(g.PassKey), pass});
    }
    entries.append({QStringLiteral("UserTele"), xEditTele->Text()});
    entries.append({QStringLiteral("OKTele"), smsHelpYesNo(CheckBoxTele)});
    entries.append({QStringLiteral("Answ"), smsHelpYesNo(CheckBoxAnsw)});
    entries.append({QStringLiteral("Dupe"), smsHelpYesNo(CheckBoxDupe)});
    // No control here shows UserCash. An existing "Y" is left alone and anything else is written
    // as "N", so the key is present after a save; the Namoonet window enables its payment button
    // by it.
    if (IniFile(smsHelpUserIni()).readString(kSmsHelpSection, QStringLiteral("UserCash")) != QLatin1String("Y"))
        entries.append({QStringLiteral("UserCash"), QStringLiteral("N")});
    // Leaves SpeedButtonOKClick before the report and accept, so settings that were not stored are
    // neither reported nor closed as done.
    if (!writeIniEntries(smsHelpUserIni(), kSmsHelpSection, entries))
        throw Error(QStringLiteral("문자메시지 설정을 저장할 수 없습니다 : ") + smsHelpUserIni());
}

void TFormZNSmsHelp::ReportMember() {
    const QString code = ChosenCode();
    QString id;
    // Finds the id box belonging to the chosen code: with the third row chosen the code is "2" and
    // the id comes from xEditID[2]. A blank id or an unset host ends the method before any network
    // call.
    for (int row = 0; row < Rows; ++row)
        if (code == QLatin1String(GatewayRows()[size_t(row)].Code)) id = xTrim(xEditID[size_t(row)]->Text());
    const QString host = xMakerReportHost();
    if (id.isEmpty() || host.isEmpty()) return;
    qb::kit::WaitCursor wait;
    // The reply tells this program nothing; a failure is not the user's concern.
    const QString failed = QStringLiteral("-21|접속오류|0");
    // The failure text is passed in and compared with the reply afterwards, which is how a failed
    // post is told from an answer. The call returns the reply itself, so the window closes only
    // after it is finished, with kReportTimeout as the limit.
    const QString reply = xSmsPost(host, QStringLiteral("/call/csprogram/csMemCall.asp"),
                                   {{QStringLiteral("MODE"), QStringLiteral("GUEST")},
                                    {QStringLiteral("SERI"), xInstallSeri(), true},
                                    {QStringLiteral("MSMSIS"), code, true},
                                    {QStringLiteral("MSMSID"), id, true}},
                                   failed, kReportTimeout);
    if (reply == failed) xMakerReportFailed(xServerName(), QStringLiteral("문자가입"), QStringLiteral("접속오류"));
}

void TFormZNSmsHelp::SpeedButtonOKClick() {
    SaveSettings();
    ReportMember();
    accept();
}

void TFormZNSmsHelp::SpeedButtonJoinClick(int row) {
    if (row < 0 || row >= Rows) return;
    const TGatewayRow& g = GatewayRows()[size_t(row)];
    // Rows without a host key have a null JoinPath too, so leaving here also keeps the null
    // pointer out of the address built below.
    if (!g.HostKey) return;
    const QString host = xSmsHost(QLatin1String(g.HostKey));
    if (host.isEmpty()) {
        xMessage(QStringLiteral("회원가입 홈페이지의 주소가 지정되어 있지 않습니다.\r\r") + smsHelpUserIni() +
                 QStringLiteral(" 의 [SMS] ") + QLatin1String(g.HostKey) +
                 QStringLiteral(" 항목을 확인하세요"));
        return;
    }
    // The address is the configured host followed directly by the row's path: for row index 1, the
    // MSoftHost value and then "/member/join.asp".
    xShellOpen(host + QLatin1String(g.JoinPath));
}

} // namespace qb::outreach
