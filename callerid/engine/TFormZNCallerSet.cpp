#include "callerid/engine/TFormZNCallerSet.h"

#include "callerid/engine/CallerSettings.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xDevicePorts.h"
#include "platform/seams/clock.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qb::callerid {

namespace {

// A switch of [SET]: its key, its box, its caption, its tab (0-based) and
// what the window shows when the key is missing: the default the engine and
// the caller bar run with (CallerSettings.h), so the window shows what runs.
struct CallerSetFlag {
    // Goes to the file spelled as here, in mixed case for some, but is upper-cased as the key of
    // m_flags.
    const char* key;
    // Becomes the object name of the box.
    const char* name;
    const char* caption;
    // Index into kCallerSetTabs and the constructor's pages. Boxes of tabs 3, 7 and 8 sit in rows
    // or grids with other controls, so the constructor places them by hand; a new switch there
    // needs its own line in that code, or it is in no layout.
    int tab;
    // Used for a key the file does not hold; readSettings turns it into "Y" or "N" and compares it
    // like a stored value.
    bool def;
};

// Boxes that go straight onto a tab appear there in table order, which the numbers in the captions
// follow. A key added here must also be added to callerSetSaveOrder; without that it is read and
// shown, but SaveClick does not write it.
const CallerSetFlag kCallerSetFlags[] = {
    {"CIDNO", "CheckBoxCIDNo", "1. 발신자정보표시(CID)를 사용하지 않습니다.", 0, false},
    {"CIDSH", "CheckBoxCIDSH",
     "2. 네트워크상의 다른 컴퓨터에 연결된 단말기로 전화가 걸려 오는 경우에도 화면에 '전화가 왔습니다 (수신번호)' 표시를 "
     "합니다. ",
     0, true},
    {"SCRON", "CheckBoxScrOn",
     "3. 화면복구 - 수신내역 창이 닫혀있는 경우에 전화가 걸려오면 화면을 원상태로 만들어 수신번호가 바로 보이게 합니다.", 0,
     true},
    {"AUTGO", "CheckBoxAutGo",
     "4. 자동닫기 - 다른 작업 중에 전화가 걸려오면 작업 중이던 창을 강제로 닫고 고객정보로 이동 할 것인지 확인하도록 "
     "합니다.  ",
     0, false},
    {"BIGON", "CheckBoxBigOn", "5. 크게보기 - 수신번호를 멀리서도 보이게 최대한으로 크게 보여줍니다.", 0, false},
    {"DDDNo", "CheckBoxDDDNo",
     "6. 전화번호 검색시에 지역번호(DDD)를 무시하고 검색합니다. 고객등록시에 지역번호를 넣지 않은 경우에만 선택하세요.", 0,
     true},
    {"CurGO", "CheckBoxCurGo", "7. 동일한 전화번호의 고객자료가 여러개인 경우 최근 등록일자 고객정보로 표시합니다.", 0,
     true},
    {"TopOn", "CheckBoxTopOn",
     "8. 발신자표시 메인화면에 발신자정보를 표시합니다 ( 3. 화면복구와 동시에 선택할 수 없습니다 )", 0, true},
    {"PRTON", "CheckBoxPrtOn",
     " 1. 접수입력 마감과 동시에 자동으로 프린터로 라벨을 출력합니다. 이 기능은 별도로 의뢰하셔야만 동작합니다.", 1, false},
    {"ADDNO", "CheckBoxAddNo",
     " 2. 행정주소 대신에 배달장소나 위치설명등으로 저장합니다. 이 기능은 해당 항목이 있는 경우에만 동작합니다.", 1, false},
    {"CLPON", "CheckBoxClpOn", " 3. 수신된 전화번호를 클립보드(ClipBoard)에 저장합니다. - Ctrl+V로 붙여넣기", 1, false},
    {"MOSON", "CheckBoxMosOn",
     " 4. 전화가 걸려온 날짜시간을 전화국에서 보내주는 날짜시간이 아닌 컴퓨터에서 제공하는 날짜시간으로 저장합니다. ", 1,
     false},
    {"COPON", "CheckBoxCopOn",
     " 5. 등록안된 전화번호의 고객이동시에 2번째 【 신규B 】로 이동합니다 ( 또는 업체관리 )", 1, false},
    {"MEMON", "CheckBoxMemOn", " 6. 수신정보표시 왼쪽창을 고객정보의 메모장관리 용도로 사용합니다.", 1, false},
    {"MEMGO", "CheckBoxMemGo", " 7. 6)번 선택시 메모장의 편집에서 입력위치를 메모장의 첫줄로 합니다.", 1, false},
    {"COLON", "CheckBoxColOn", " 8. 우측의 파란색 창을 다른 색상과 번갈아 보이게 합니다.", 1, true},
    {"ENTON", "CheckBoxEntOn", " 9. 고객정보이동,신규고객이동 단축키로 [Enter]를 추가사용합니다.", 1, true},
    {"TIMON", "CheckBoxTimOn", "10. 복사작업에서 수신일시를 현재로 지정합니다. ( 비선택시 원본과 동일한 일시 )", 1, false},
    {"DAYON", "CheckBoxDayOn",
     "11. 수신일자를 오더 접수일자로 지정합니다 ( 비선택시 금일날짜로, 일별접수가 있는 프로그램만 해당 )", 1, false},
    {"CIDP1", "CheckBoxCIDP1", "COM1", 3, true},
    {"CIDP2", "CheckBoxCIDP2", "COM2", 3, false},
    {"CIDP3", "CheckBoxCIDP3", "COM3", 3, false},
    {"CIDP4", "CheckBoxCIDP4", "COM4", 3, false},
    {"CIDP5", "CheckBoxCIDP5", "COM5", 3, false},
    {"NOBAL", "CheckBoxNoBal", "1. 발신표시제한인 경우 수신내역에 저장하지 않습니다", 6, false},
    {"NOLEN", "CheckBoxNoLen", "2. 전화번호가 2자리 미만이면 수신내역에 저장하지 않습니다", 6, false},
    {"SpmOn", "CheckBoxSpmOn", "3. 전화번호가 7자리 미만이면 스팸전화로 처리합니다", 6, false},
    {"OKCALL", "CheckBoxMyCall", " 1. 지금부터 외출하므로 전화가 걸려오면 ", 7, false},
    {"CHKNA", "CheckBoxChkNA", " 신규A【 F2 】", 8, false},
    {"CHKNB", "CheckBoxChkNB", " 신규B【 F3 】", 8, false},
    {"MEMOFF", "CheckBoxMemOff", "4. 메모장을 표시하지 않습니다 ( 발신자 상세정보가 안보이게 됩니다 )", 8, false},
};

// The order [SET] is written in (CIDIS first, the texts between the switches).
QStringList callerSetSaveOrder() {
    // SaveClick looks up each of these keys among its texts first and takes the rest for check
    // boxes. So a key listed here must either be put into the values of SaveClick or be a switch
    // of kCallerSetFlags.
    QStringList keys = {"CIDIS", "CIDSH", "SCRON", "AUTGO", "BIGON", "MEMON", "MEMGO", "COLON", "ENTON",
                        "DAYON", "TIMON", "CIDNO", "DDDNo", "CurGO", "TopOn", "NOBAL", "NOLEN", "SpmOn"};
    for (int p = 1; p <= 5; ++p)
        keys << QStringLiteral("CIDP%1").arg(p);
    for (int p = 1; p <= 5; ++p)
        keys << QStringLiteral("CIDDEV%1").arg(p);
    // The first digit is the port and the second the line on it, both from 1: CIDN23 is the third
    // line of COM2. Five ports with five lines each make 25 keys.
    for (int p = 1; p <= 5; ++p)
        for (int l = 1; l <= 5; ++l)
            keys << QStringLiteral("CIDN%1%2").arg(p).arg(l);
    keys << QStringList{"OKCALL", "MYCALL", "PRTON", "ADDNO", "CLPON", "MOSON", "COPON", "CHKNA",
                        "CHKNB",  "FLDNA",  "FLDNB", "SCRIS", "LINIS", "MEMOFF"};
    return keys;
}

// The position is what counts: the constructor's pages[n] and the tab number of a switch both
// index this list, so a tab put in the middle shifts the contents of those behind it.
const QStringList kCallerSetTabs = {" 1.기본설정A ",   " 2.기본설정B ",        " 3.단말기 모델 ",
                                    " 4.통신포트 ",    " 5. KT OPEN API ",     " 6.인터넷전화(070) ",
                                    " 7.수신제한 ",    " 8.외출중 알림 ",      " 9.화면표시 "};

// ZNUSER.INI stores the index, so a changed order gives stored settings another meaning.
// LgForwardClick compares the texts, so a reworded entry must be changed there too.
const QStringList kCallerForwardModes = {"해제", "무조건", "무응답", "통화중", "동시링"};

// Turns a 0-based index into a 1-based, two-digit suffix: prefix "ID" with index 0 gives "ID01",
// with index 8 "ID09". The same form names the INI keys and the controls of the internet-phone
// lines.
QString callerLineKey(const char* prefix, int index) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// The form a switch has in the INI files. readSettings ticks a box for exactly "Y"; other text, a
// small "y" included, leaves it clear.
QString callerYN(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The folder is made before the path is handed out, so that a first save on a new PC finds a place
// to write to. Both windows of this source reach their INI files through here.
IniFile callerSetIni(const QString& name) {
    paths::makeDir(xProgramLogDir());
    return IniFile(xProgramLogFile(name));
}

// A maxLength of 0 sets no limit, as for the KT account and the read-only fields of the line
// table.
TxEdit* callerSetEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new TxEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->SetMaxLength(maxLength);
    return e;
}

} // namespace

// Builds the controls once, without their values; those come from readSettings at each FormShow.
// The check boxes are made first, because the port, absence and look tabs fetch theirs with Flag
// while they are laid out.
TFormZNCallerSet::TFormZNCallerSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("ZNCallerSet2"), 120, 40);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false); // all nine tabs in sight
    QList<QVBoxLayout*> pages;
    for (const QString& caption : kCallerSetTabs) {
        auto* page = new QWidget(PageControl1);
        PageControl1->addTab(page, caption);
        pages << new QVBoxLayout(page);
    }
    for (const CallerSetFlag& f : kCallerSetFlags) {
        auto* box = new QCheckBox(QString::fromUtf8(f.caption));
        box->setObjectName(QLatin1String(f.name));
        // Upper-casing here lets one box stand for a key whatever its spelling in the table:
        // "TopOn" is kept as "TOPON".
        m_flags.insert(QString::fromLatin1(f.key).toUpper(), box);
        if (f.tab != 3 && f.tab != 7 && f.tab != 8) pages[f.tab]->addWidget(box);
    }

    // 3. the terminal models
    const auto radio = [](QLayout* to, const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption);
        r->setObjectName(QLatin1String(name));
        to->addWidget(r);
        return r;
    };
    RadioButtonF7 = radio(pages[2], "RadioButtonF7", "1. USB전용 [ 콜스타 ]를 사용합니다. ( 4회선 버퍼기능 단말기 )");
    RadioButtonF8 = radio(pages[2], "RadioButtonF8", "2. USB전용 [ 콜스타 ]를 사용합니다. ( 1회선,2회선 버퍼없는 단말기 )");
    RadioButtonF5 = radio(pages[2], "RadioButtonF5", "3. [ 콜키퍼/Call Keeper ]를 사용합니다. ( 1회선 단말기 )");
    RadioButtonF4 = radio(pages[2], "RadioButtonF4", "4. [ 부르미  고객관리 CID ]를 사용합니다. ( 2회선, 4회선 단말기 )");
    RadioButtonF9 = radio(pages[2], "RadioButtonF9", "5. 디지털 키폰 [ LDK-50/100 ]을 사용합니다. ( 단말기 필요없음 )");
    // Runs after the five radio buttons exist, since models() returns their pointers as they are
    // at that moment.
    for (QRadioButton* r : models()) // the code is the name's last letter
        r->setProperty("model", r->objectName().right(1));
    LabelNoModel = new QLabel(QStringLiteral("단말기 모델이 지정되지 않아 통신포트로 전화를 받지 않습니다. "
                                             "사용하는 단말기를 선택하십시오."));
    LabelNoModel->setObjectName(QStringLiteral("LabelNoModel"));
    pages[2]->addWidget(LabelNoModel);
    // Picking a model takes the hint away at once. The button that goes off in the same click is
    // ignored, and readSettings decides anew at the next showing whether the hint is needed.
    for (QRadioButton* r : models())
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) LabelNoModel->hide();
        });

    // 4. the ports, the device each is on this PC and the names of their lines
    auto* ports = new QGridLayout;
    // Read once, when the window is built. A converter plugged in later is missing from the lists,
    // but its path can be typed, as the boxes are editable.
    const QStringList devices = xSerialDevicesPresent();
    for (int p = 0; p < 5; ++p) {
        ports->addWidget(Flag(QStringLiteral("CIDP%1").arg(p + 1)), 0, p);
        ComboBoxCIDDEV[p] = new QComboBox(this);
        ComboBoxCIDDEV[p]->setObjectName(QStringLiteral("ComboBoxCIDDEV%1").arg(p + 1));
        ComboBoxCIDDEV[p]->setEditable(true);
        // Typed text stays in the edit field and is not added to the list; SaveClick takes the
        // current text, so a device outside the list is saved like a listed one.
        ComboBoxCIDDEV[p]->setInsertPolicy(QComboBox::NoInsert);
        ComboBoxCIDDEV[p]->addItems(devices);
        ComboBoxCIDDEV[p]->setToolTip(QStringLiteral("이 PC에서 COM%1 으로 쓰는 장치 (USB 변환기는 /dev/ttyUSB0 등)").arg(p + 1));
        ports->addWidget(ComboBoxCIDDEV[p], 1, p);
        // Row 0 of the grid holds the port's box and row 1 its device, so the five line names take
        // rows 2 to 6 of the port's column.
        for (int l = 0; l < 5; ++l) {
            xEditCIDN[p][l] = callerSetEdit(this, QStringLiteral("xEditCIDN%1%2").arg(p + 1).arg(l + 1), 14);
            ports->addWidget(xEditCIDN[p][l], l + 2, p);
        }
    }
    pages[3]->addLayout(ports);
    SpeedButtonPortSet = newButton("SpeedButtonPortSet", QStringLiteral("회선정보추가(20회선)"));
    pages[3]->addWidget(SpeedButtonPortSet, 0, Qt::AlignLeft);

    // 5. KT OPEN API
    CheckBoxQookOK = new QCheckBox(QStringLiteral("단말기 없이 번호뜨는 KT OPEN API 서비스를 사용합니다. "));
    CheckBoxQookOK->setObjectName(QStringLiteral("CheckBoxQookOK"));
    xEditKTID = callerSetEdit(this, QStringLiteral("xEditKTID"), 0);
    xEditKTPW = callerSetEdit(this, QStringLiteral("xEditKTPW"), 0);
    xEditKTPW->setEchoMode(QLineEdit::Password);
    LabelConnectQook = new QLabel;
    LabelConnectQook->setObjectName(QStringLiteral("LabelConnectQook"));
    SpeedButtonQookLogin = newButton("SpeedButtonQookLogin", QStringLiteral("로그인"));
    SpeedButtonQookLogout = newButton("SpeedButtonQookLogout", QStringLiteral("로그아웃"));
    SpeedButtonQookOut = newButton("SpeedButtonQookOut", QStringLiteral("강제아웃"));
    SpeedButtonQookSet = newButton("SpeedButtonQookSet", QStringLiteral("환경설정"));
    SpeedButtonQookJoin = newButton("SpeedButtonQookJoin", QStringLiteral("신규회원가입"));
    auto* kt = new QGridLayout;
    kt->addWidget(new QLabel(QStringLiteral("아이디")), 0, 0);
    kt->addWidget(xEditKTID, 0, 1);
    kt->addWidget(new QLabel(QStringLiteral("비밀번호")), 1, 0);
    kt->addWidget(xEditKTPW, 1, 1);
    kt->setColumnStretch(2, 1);
    xEditKTID->setMinimumWidth(200);
    auto* ktButtons = new QHBoxLayout;
    for (QPushButton* b :
         {SpeedButtonQookLogin, SpeedButtonQookLogout, SpeedButtonQookOut, SpeedButtonQookSet, SpeedButtonQookJoin})
        ktButtons->addWidget(b);
    pages[4]->addWidget(CheckBoxQookOK);
    pages[4]->addLayout(kt);
    pages[4]->addLayout(ktButtons);
    pages[4]->addWidget(LabelConnectQook);
    auto* ktHelp = new QLabel(QStringLiteral("이전 프로그램에서 저장한 아이디와 비밀번호는 다르게 보일 수 있습니다. "
                                             "이 경우 아이디와 비밀번호를 다시 입력하세요."));
    ktHelp->setWordWrap(true);
    pages[4]->addWidget(ktHelp);

    // 6. the internet-phone lines
    CheckBoxLGCenOK = new QCheckBox(QStringLiteral("단말기 없이 번호뜨는 LG U+ 고급형 인터넷전화를 사용합니다. "));
    CheckBoxLGCenOK->setObjectName(QStringLiteral("CheckBoxLGCenOK"));
    pages[5]->addWidget(CheckBoxLGCenOK);
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(3);
    lines->setVerticalSpacing(2);
    const auto small = [this](const QString& name, const QString& caption) {
        QPushButton* b = newButton(name.toLatin1().constData(), caption);
        b->setFixedWidth(40);
        return b;
    };
    // One grid row per line. The arrays are indexed from 0, while captions, object names, INI keys
    // and the Lg... handlers count lines from 1, hence the k + 1 throughout.
    for (int k = 0; k < LineCount; ++k) {
        CheckBoxLGCenU[k] = new QCheckBox(QStringLiteral("회선%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        CheckBoxLGCenU[k]->setObjectName(callerLineKey("CheckBoxLGCenU", k));
        xEditLGCenID[k] = callerSetEdit(this, callerLineKey("xEditLGCenID", k), 14);
        xEditLGCenPW[k] = callerSetEdit(this, callerLineKey("xEditLGCenPW", k), 14);
        xEditLGCenPW[k]->setEchoMode(QLineEdit::Password);
        xEditLGCenNE[k] = callerSetEdit(this, callerLineKey("xEditLGCenNE", k), 0);
        // Read-only because the extension is told by the service: LgLoginResult stores it in the
        // line's state and RefreshLinePanel writes it here. The other party's number in the next
        // field is filled the same way from the ring and channel events.
        xEditLGCenNE[k]->setReadOnly(true);
        xEditLGCenTE[k] = callerSetEdit(this, callerLineKey("xEditLGCenTE", k), 0);
        xEditLGCenTE[k]->setReadOnly(true);
        SpeedButtonLGCenTE[k] = small(callerLineKey("SpeedButtonLGCenTE", k), QStringLiteral("거부"));
        SpeedButtonLGCenTE[k]->setToolTip(QStringLiteral("상대방에게 연결되지 않습니다 라고 알림니다"));
        SpeedButtonLGCenHG[k] = small(callerLineKey("SpeedButtonLGCenHG", k), QStringLiteral("보류"));
        SpeedButtonLGCenRC[k] = small(callerLineKey("SpeedButtonLGCenRC", k), QStringLiteral("시작"));
        SpeedButtonLGCenRC[k]->setToolTip(QStringLiteral("통화중에 녹취를 시작합니다"));
        xEditLGCenFT[k] = callerSetEdit(this, callerLineKey("xEditLGCenFT", k), 14);
        xEditLGCenFD[k] = callerSetEdit(this, callerLineKey("xEditLGCenFD", k), 10);
        ComboBoxLGCenFW[k] = new QComboBox;
        ComboBoxLGCenFW[k]->setObjectName(callerLineKey("ComboBoxLGCenFW", k));
        ComboBoxLGCenFW[k]->addItems(kCallerForwardModes);
        xEditLGCenID[k]->setFixedWidth(110);
        xEditLGCenPW[k]->setFixedWidth(90);
        xEditLGCenNE[k]->setFixedWidth(50);
        xEditLGCenTE[k]->setFixedWidth(110);
        xEditLGCenFT[k]->setFixedWidth(110);
        xEditLGCenFD[k]->setFixedWidth(90);
        // The list below gives the columns from left to right; c counts them, so a control can be
        // added or moved without renumbering the others.
        int c = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 CheckBoxLGCenU[k], xEditLGCenID[k], xEditLGCenPW[k], xEditLGCenNE[k], xEditLGCenTE[k],
                 SpeedButtonLGCenTE[k], SpeedButtonLGCenHG[k], xEditLGCenFT[k], ComboBoxLGCenFW[k],
                 xEditLGCenFD[k], SpeedButtonLGCenRC[k]})
            lines->addWidget(w, k, c++);
        // k is captured by value, as the loop variable is gone when the button is clicked. These
        // three handlers index the arrays with k - 1 unchecked, so they rely on getting a number
        // from 1 to LineCount.
        onClick(SpeedButtonLGCenTE[k], [this, k] { LgRejectClick(k + 1); });
        onClick(SpeedButtonLGCenHG[k], [this, k] { LgHoldClick(k + 1); });
        onClick(SpeedButtonLGCenRC[k], [this, k] { LgRecordClick(k + 1); });
        // Every line has a service object of its own, so a handler knows its line from the
        // captured k and need not find it in the event text.
        Lg[k] = NewLguOpenApi();
        Lg[k]->OnLoginResult = [this, k](const QString& t) { kit::guarded([&] { LgLoginResult(k + 1, t); }); };
        Lg[k]->OnRing = [this, k](const QString& t) { kit::guarded([&] { LgRing(k + 1, t); }); };
        Lg[k]->OnChannelList = [this, k](const QString& t) { kit::guarded([&] { LgChannelList(k + 1, t); }); };
        // The text is dropped: that the event came is enough to end the line's ringing or call.
        Lg[k]->OnChannelOut = [this, k](const QString&) { kit::guarded([&] { LgChannelOut(k + 1); }); };
    }
    pages[5]->addLayout(lines);
    ComboBoxLGCenLine = new QComboBox;
    ComboBoxLGCenLine->setObjectName(QStringLiteral("ComboBoxLGCenLine"));
    ComboBoxLGCenPickUp = new QComboBox;
    ComboBoxLGCenPickUp->setObjectName(QStringLiteral("ComboBoxLGCenPickUp"));
    ComboBoxLGCenPickUp->addItem(QStringLiteral("임의로"));
    for (int k = 0; k < LineCount; ++k) {
        ComboBoxLGCenLine->addItem(QStringLiteral("회선%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        ComboBoxLGCenPickUp->addItem(QStringLiteral("회선%1").arg(k + 1, 2, 10, QLatin1Char('0')));
    }
    SpeedButtonLGCenLogin = newButton("SpeedButtonLGCenLogin", QStringLiteral("로그인"));
    SpeedButtonLGCenLogout = newButton("SpeedButtonLGCenLogout", QStringLiteral("로그아웃"));
    SpeedButtonLGCenFW = newButton("SpeedButtonLGCenFW", QStringLiteral("진행"));
    SpeedButtonLGCenFW->setToolTip(QStringLiteral("지정된 번호로 착신설정을 합니다"));
    xEditLGCenCall = callerSetEdit(this, QStringLiteral("xEditLGCenCall"), 14);
    SpeedButtonLGCenCall = newButton("SpeedButtonLGCenCall", QStringLiteral("걸기"));
    SpeedButtonLGCenCall->setToolTip(QStringLiteral("전화벨이 울리면 수화기를 드세요"));
    SpeedButtonLGCenPickUp = newButton("SpeedButtonLGCenPickUp", QStringLiteral("당겨받기"));
    SpeedButtonLGCenPickUp->setToolTip(QStringLiteral("다른전화기에 울리고 있는 전화를 당겨받습니다"));
    auto* panel = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButtonLGCenLogin, SpeedButtonLGCenLogout,
                                                      SpeedButtonLGCenFW, ComboBoxLGCenLine, xEditLGCenCall,
                                                      SpeedButtonLGCenCall, ComboBoxLGCenPickUp,
                                                      SpeedButtonLGCenPickUp})
        panel->addWidget(w);
    panel->addStretch(1);
    pages[5]->addLayout(panel);
    onClick(SpeedButtonLGCenLogin, [this] { LgLoginClick(); });
    onClick(SpeedButtonLGCenLogout, [this] { LgLogoutClick(); });
    onClick(SpeedButtonLGCenFW, [this] { LgForwardClick(); });
    onClick(SpeedButtonLGCenCall, [this] { LgCallClick(); });
    onClick(SpeedButtonLGCenPickUp, [this] { LgPickUpClick(); });

    // 8. the absence notifier
    auto* away = new QHBoxLayout;
    away->addWidget(Flag(QStringLiteral("OKCALL")));
    xEditMyCall = callerSetEdit(this, QStringLiteral("xEditMyCall"), 14);
    away->addWidget(xEditMyCall);
    away->addStretch(1);
    pages[7]->addLayout(away);

    // 9. the engine window's look
    xEditFldNA = callerSetEdit(this, QStringLiteral("xEditFldNA"), 8);
    xEditFldNB = callerSetEdit(this, QStringLiteral("xEditFldNB"), 8);
    auto* names = new QGridLayout;
    names->addWidget(Flag(QStringLiteral("CHKNA")), 0, 0);
    names->addWidget(xEditFldNA, 0, 1);
    names->addWidget(Flag(QStringLiteral("CHKNB")), 1, 0);
    names->addWidget(xEditFldNB, 1, 1);
    names->setColumnStretch(2, 1);
    pages[8]->addLayout(names);
    auto* layoutBox = new QGroupBox;
    auto* lb = new QVBoxLayout(layoutBox);
    // Saved as SCRIS "1", the narrow layout below as "2". When read back, a value other than "2"
    // ticks this one.
    RadioButtonS1 = radio(lb, "RadioButtonS1", "표준화면을 사용합니다. ");
    RadioButtonS2 = radio(lb, "RadioButtonS2", "가로방향(좌우)으로 좁은 화면을 사용합니다. ");
    pages[8]->addWidget(layoutBox);
    auto* rowsBox = new QGroupBox;
    auto* rb = new QHBoxLayout(rowsBox);
    // Saved as LINIS "11" although the caption says 10; the other button stands for "06". When
    // read back, a value other than "11" ticks the second button.
    RadioButtonL11 = radio(rb, "RadioButtonL11", "10개");
    RadioButtonL06 = radio(rb, "RadioButtonL06", " 6개");
    pages[8]->addWidget(rowsBox);
    pages[8]->addWidget(Flag(QStringLiteral("MEMOFF")));

    // The stretch at the end of each page takes the spare height, so a page with few controls
    // keeps them together at the top.
    for (QVBoxLayout* p : pages)
        p->addStretch(1);

    ButtonSave = newButton("ButtonSave", QStringLiteral("   저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("  취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1);
    l->addLayout(buttons);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    // Caller on the bar's button and restoring the window exclude each other;
    // the absence notifier does without the large pop-up.
    QCheckBox* top = Flag(QStringLiteral("TopOn"));
    QCheckBox* restore = Flag(QStringLiteral("SCRON"));
    // The two handlers cannot call each other in a loop: each acts when its own box is ticked, and
    // all it does is clear the other one, which triggers nothing further.
    connect(top, &QCheckBox::toggled, this, [restore](bool on) {
        if (on) restore->setChecked(false);
    });
    connect(restore, &QCheckBox::toggled, this, [top](bool on) {
        if (on) top->setChecked(false);
    });
    connect(Flag(QStringLiteral("OKCALL")), &QCheckBox::toggled, this, [this](bool on) {
        if (on) Flag(QStringLiteral("BIGON"))->setChecked(false);
    });

    // Serves the login buttons of the KT tab. Its handlers are set here, before a button can start
    // a login, so no result goes unseen.
    Kt = NewKtCallerService();
    Kt->OnConnect = [this](int r) { KtConnectEvent(r); };
    Kt->OnLogin = [this](int r) { KtLoginEvent(r); };

    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { CancelClick(); });
    // The second window writes its line names itself when saved there, so cancelling this window
    // afterwards does not take them back.
    onClick(SpeedButtonPortSet, [this] {
        TFormZNCallerPortSet portSet(this);
        portSet.exec();
    });
    onClick(SpeedButtonQookLogin, [this] { QookLoginClick(); });
    onClick(SpeedButtonQookLogout, [this] { QookLogoutClick(); });
    onClick(SpeedButtonQookOut, [this] { SpeedButtonQookOut->setEnabled(true); });
    onClick(SpeedButtonQookSet, [this] { Kt->ShowSettingsDialog(); });
    onClick(SpeedButtonQookJoin, [this] { Kt->SignUp(kKtApplicationKey); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
    bindKey(Qt::Key_F3, [this] {
        ShowPasswords(true);
        return true;
    });
    bindKey(Qt::Key_F4, [this] {
        ShowPasswords(false);
        return true;
    });
}

TFormZNCallerSet::~TFormZNCallerSet() = default;

// Sets the controls from the two INI files. As it runs at each showing, switches and texts changed
// and then cancelled are gone the next time the window opens.
void TFormZNCallerSet::readSettings() {
    const IniFile ini = callerSetIni(QStringLiteral("ZNCALLER.INI"));
    const QString set = QStringLiteral("SET");
    for (const CallerSetFlag& f : kCallerSetFlags) {
        // As stored, even the pairs the window would not let the user tick together.
        QCheckBox* box = Flag(QLatin1String(f.key));
        // Without the blocker the exclusion handlers would change what was stored. With no file,
        // SCRON and TopOn both default to "Y": SCRON is ticked first, then ticking TopOn would
        // clear it, and the next save would write "N" for SCRON.
        const QSignalBlocker quiet(box);
        box->setChecked(ini.readString(set, QLatin1String(f.key), callerYN(f.def)) == QLatin1String("Y"));
    }
    // The engine's own reader supplies the devices, the model and the fallback for line names, so
    // the window starts from the values the engine uses.
    const TCallerSettings engine = ReadCallerSettings(ini.path(), QString());
    // Shows the device the port resolves to and not the bare stored text: a port with no device of
    // its own shows its usual one. SaveClick turns that back into an empty value.
    for (int p = 0; p < 5; ++p)
        ComboBoxCIDDEV[p]->setCurrentText(xSerialDevice(QStringLiteral("COM%1").arg(p + 1), engine.CIDDEV[p]));
    const TCallerSettings& names = engine; // the line names
    for (int p = 0; p < 5; ++p)
        for (int l = 0; l < 5; ++l)
            xEditCIDN[p][l]->setText(
                ini.readString(set, QStringLiteral("CIDN%1%2").arg(p + 1).arg(l + 1), names.CIDN[p][l]));
    xEditMyCall->setText(ini.readString(set, QStringLiteral("MYCALL"), QStringLiteral("010-")));
    xEditFldNA->setText(ini.readString(set, QStringLiteral("FLDNA"), QStringLiteral("신규A")));
    xEditFldNB->setText(ini.readString(set, QStringLiteral("FLDNB"), QStringLiteral("신규B")));

    // The engine's model; one it has no reader for ticks none.
    m_model = engine.CIDIS;
    QRadioButton* shown = nullptr;
    for (QRadioButton* r : models())
        if (r->property("model").toString() == m_model.trimmed()) shown = r;
    for (QRadioButton* r : models()) {
        // Qt does not let the ticked button of an exclusive group be cleared by code, so a tick
        // from an earlier showing would remain when the stored model matches none. Exclusivity is
        // off just for this one assignment.
        r->setAutoExclusive(false);
        r->setChecked(r == shown);
        r->setAutoExclusive(true);
    }
    // Comes after the buttons are set, since ticking one runs the handler that hides the label;
    // this line has the last word.
    LabelNoModel->setVisible(!shown);
    (ini.readString(set, QStringLiteral("SCRIS"), QStringLiteral("1")) == QLatin1String("2") ? RadioButtonS2
                                                                                                : RadioButtonS1)
        ->setChecked(true);
    (ini.readString(set, QStringLiteral("LINIS"), QStringLiteral("11")) == QLatin1String("11") ? RadioButtonL11
                                                                                                  : RadioButtonL06)
        ->setChecked(true);

    const IniFile user = callerSetIni(QStringLiteral("ZNUSER.INI"));
    const QString kt = QStringLiteral("KT");
    // Read in place of a missing key. For the accounts it passes through CallerUnscramble like a
    // stored value.
    const QString absent = QStringLiteral("_");
    xEditKTID->setText(CallerUnscramble(user.readString(kt, QStringLiteral("UserID"), absent)));
    xEditKTPW->setText(CallerUnscramble(user.readString(kt, QStringLiteral("UserPW"), absent)));
    CheckBoxQookOK->setChecked(user.readString(kt, QStringLiteral("UserOK")) == QLatin1String("Y"));
    LabelConnectQook->clear();

    const QString lg = QStringLiteral("LGCEN");
    CheckBoxLGCenOK->setChecked(user.readString(lg, QStringLiteral("UserOK")) == QLatin1String("Y"));
    // The bound keeps a number edited by hand within the list: a negative one selects the first
    // line, one too large the last. An index outside the list would leave no line selected, and
    // dialling and picking up would do nothing.
    ComboBoxLGCenLine->setCurrentIndex(qBound(0, user.readInteger(lg, QStringLiteral("LINE"), 0), LineCount - 1));
    for (int k = 0; k < LineCount; ++k) {
        CheckBoxLGCenU[k]->setChecked(user.readString(lg, callerLineKey("US", k)) == QLatin1String("Y"));
        xEditLGCenID[k]->setText(CallerUnscramble(user.readString(lg, callerLineKey("ID", k), absent)));
        xEditLGCenPW[k]->setText(CallerUnscramble(user.readString(lg, callerLineKey("PW", k), absent)));
        xEditLGCenFT[k]->setText(user.readString(lg, callerLineKey("FT", k), absent));
        xEditLGCenFD[k]->setText(user.readString(lg, callerLineKey("FD", k), absent));
        // With five modes the index is held to 0..4, so a stored 7 shows the last mode.
        ComboBoxLGCenFW[k]->setCurrentIndex(
            qBound(0, user.readInteger(lg, callerLineKey("FW", k), 0), int(kCallerForwardModes.size()) - 1));
    }
}

// Starts each showing from the files and from a logged-out state: logins left from an earlier
// showing are ended, and the login and logout buttons are put back to match.
void TFormZNCallerSet::FormShow() {
    readSettings();
    QookLogoutClick();
    LgLogoutClick();
    KtLoggedIn = false;
    PageControl1->setCurrentIndex(0);
}

// The one list of model buttons, in the order of the tab. The constructor, readSettings and
// SaveClick all go through it, so a new model needs its button added here to be tagged, shown and
// saved.
QList<QRadioButton*> TFormZNCallerSet::models() const {
    return {RadioButtonF7, RadioButtonF8, RadioButtonF5, RadioButtonF4, RadioButtonF9};
}

// Collects the texts that do not come from a check box, then builds the entries in the order of
// callerSetSaveOrder and writes them to [SET] in one call. The accounts are not part of it;
// writeAccounts saves those.
void TFormZNCallerSet::SaveClick() {
    // Without a model ticked the stored one stays.
    QString model = m_model;
    for (QRadioButton* r : models())
        if (r->isChecked()) model = r->property("model").toString();
    QHash<QString, QString> values = {
        {"CIDIS", model},
        {"MYCALL", xEditMyCall->text()},
        {"FLDNA", xEditFldNA->text()},
        {"FLDNB", xEditFldNB->text()},
        {"SCRIS", RadioButtonS2->isChecked() ? QStringLiteral("2") : QStringLiteral("1")},
        {"LINIS", RadioButtonL11->isChecked() ? QStringLiteral("11") : QStringLiteral("06")},
    };
    for (int p = 0; p < 5; ++p)
        for (int l = 0; l < 5; ++l)
            values.insert(QStringLiteral("CIDN%1%2").arg(p + 1).arg(l + 1), xEditCIDN[p][l]->text());
    for (int p = 0; p < 5; ++p) {
        // The port's usual device is not written: COMn stays /dev/ttyS<n-1>.
        const QString com = QStringLiteral("COM%1").arg(p + 1);
        const QString device = ComboBoxCIDDEV[p]->currentText().trimmed();
        // COM1 left at its usual /dev/ttyS0 is stored as an empty value, /dev/ttyUSB0 as typed. An
        // emptied field also gives an empty value, so it brings the usual device back.
        values.insert(QStringLiteral("CIDDEV%1").arg(p + 1), device == xSerialDevice(com, QString()) ? QString() : device);
    }
    QList<IniEntry> entries;
    for (const QString& key : callerSetSaveOrder()) {
        // MYCALL is among the values, so its text is taken; BIGON is not, so its box decides
        // between "Y" and "N".
        const auto text = values.constFind(key);
        entries << IniEntry{key, text != values.cend() ? *text : callerYN(Flag(key)->isChecked())};
    }
    // A failed save keeps the window open with everything as typed.
    const QString file = callerSetIni(QStringLiteral("ZNCALLER.INI")).path();
    // Returning before done() is what keeps the window open after a failed write.
    if (!xSettingsWritten(writeIniEntries(file, QStringLiteral("SET"), entries), file)) return;
    done(ResultOK);
}

void TFormZNCallerSet::CancelClick() {
    done(ResultCancel);
}

// Called from FormClose, so the account tabs do not depend on the save button. IDs and passwords
// go through CallerScramble here and CallerUnscramble in readSettings; the two must stay a pair,
// or stored accounts can no longer be read. Forwarding numbers and start times are stored as
// typed.
void TFormZNCallerSet::writeAccounts() {
    const QString file = callerSetIni(QStringLiteral("ZNUSER.INI")).path();
    const bool kt = writeIniEntries(file, QStringLiteral("KT"),
                                    {{QStringLiteral("UserOK"), callerYN(CheckBoxQookOK->isChecked())},
                                     {QStringLiteral("UserID"), CallerScramble(xEditKTID->text())},
                                     {QStringLiteral("UserPW"), CallerScramble(xEditKTPW->text())}});
    QList<IniEntry> lg = {{QStringLiteral("UserOK"), callerYN(CheckBoxLGCenOK->isChecked())},
                          {QStringLiteral("LINE"), QString::number(ComboBoxLGCenLine->currentIndex())}};
    for (int k = 0; k < LineCount; ++k)
        lg << IniEntry{callerLineKey("US", k), callerYN(CheckBoxLGCenU[k]->isChecked())}
           << IniEntry{callerLineKey("ID", k), CallerScramble(xEditLGCenID[k]->text())}
           << IniEntry{callerLineKey("PW", k), CallerScramble(xEditLGCenPW[k]->text())}
           << IniEntry{callerLineKey("FT", k), xEditLGCenFT[k]->text()}
           << IniEntry{callerLineKey("FD", k), xEditLGCenFD[k]->text()}
           << IniEntry{callerLineKey("FW", k), QString::number(ComboBoxLGCenFW[k]->currentIndex())};
    // The window closes either way; a file that cannot be written is said once.
    const bool lines = writeIniEntries(file, QStringLiteral("LGCEN"), lg);
    // Both sections have been tried by now: a failure in [KT] does not keep [LGCEN] from being
    // written, and one call reports for both.
    xSettingsWritten(kt && lines, file);
}

// Saves the accounts first, while the fields are as the user left them, then ends the logins made
// from this window so that none outlives it.
void TFormZNCallerSet::FormClose() {
    writeAccounts();
    if (KtLoggedIn) Kt->Logout();
    KtLoggedIn = false;
    LgLogoutClick();
}

void TFormZNCallerSet::ShowPasswords(bool plain) {
    const auto mode = plain ? QLineEdit::Normal : QLineEdit::Password;
    xEditKTPW->setEchoMode(mode);
    for (int k = 0; k < 3; ++k)
        xEditLGCenPW[k]->setEchoMode(mode);
}

// Tries the account as typed, saved or not. The label shows what Login returned, but whether the
// window counts as logged in is decided in KtLoginEvent.
void TFormZNCallerSet::QookLoginClick() {
    if (xEditKTID->GetTextLen() == 0 || xEditKTPW->GetTextLen() == 0) {
        LabelConnectQook->setText(QStringLiteral("로그인에 필요한 정보가 충분치 않습니다."));
        return;
    }
    // Set after the early return above, so that each override is matched by the restore at the
    // end; an unmatched one would leave the wait cursor on for the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = Kt->Login(1, kKtApplicationKey, xEditKTID->text().trimmed(), xEditKTPW->text().trimmed());
    LabelConnectQook->setText(KtLoginResultText(result));
    // The forced logout button is off after QookLogoutClick; this result and event 400 in
    // KtLoginEvent are what turn it on.
    if (result == 301) SpeedButtonQookOut->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Also called by FormShow without a login before it, to bring the four buttons to their starting
// state. It leaves KtLoggedIn alone; FormShow and KtLoginEvent set that.
void TFormZNCallerSet::QookLogoutClick() {
    Kt->Logout();
    SpeedButtonQookLogin->setEnabled(true);
    SpeedButtonQookOut->setEnabled(false);
    SpeedButtonQookSet->setEnabled(false);
    SpeedButtonQookLogout->setEnabled(false);
}

void TFormZNCallerSet::KtConnectEvent(int result) {
    LabelConnectQook->setText(result == 1 ? QStringLiteral("서버 접속 성공") : QStringLiteral("서버 접속 중"));
}

void TFormZNCallerSet::KtLoginEvent(int result) {
    // Cleared before the code is looked at, so that 200 alone counts as logged in; a code with no
    // case of its own falls to the default as logged out.
    KtLoggedIn = false;
    switch (result) {
    case 200:
        KtLoggedIn = true;
        SpeedButtonQookLogin->setEnabled(false);
        SpeedButtonQookSet->setEnabled(true);
        SpeedButtonQookLogout->setEnabled(true);
        break;
    case 300:
        LabelConnectQook->setText(QStringLiteral("로그아웃"));
        break;
    case 400:
        LabelConnectQook->setText(QStringLiteral("다른곳에서 로그인함"));
        SpeedButtonQookOut->setEnabled(true);
        break;
    case 401:
        LabelConnectQook->setText(QStringLiteral("인증키 차단으로 인한 강제 로그아웃"));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the internet-phone line panel

namespace {

// Removes spaces and, unless told otherwise, dashes: "010-1234 5678" becomes "01012345678". Other
// characters stay. Passwords are passed with dashes off, as a dash may belong to them.
QString callerDigits(QString text, bool dashes = true) {
    text.remove(QLatin1Char(' '));
    if (dashes) text.remove(QLatin1Char('-'));
    return text;
}

} // namespace

// Copies the fields of all lines into LgLines, then sends a login for each ticked one. The copying
// is a pass of its own because a login result runs RefreshLinePanel, which redraws all lines and
// writes the extension fields from that state.
void TFormZNCallerSet::LgLoginClick() {
    bool sent = false;
    for (int k = 0; k < LineCount; ++k) {
        TLgLineState& l = LgLines[k];
        l.Used = CheckBoxLGCenU[k]->isChecked();
        l.Number = xEditLGCenID[k]->text();
        l.Extension = xEditLGCenNE[k]->text();
        l.Password = xEditLGCenPW[k]->text();
    }
    for (int k = 0; k < LineCount; ++k) {
        if (!LgLines[k].Used) continue;
        Lg[k]->Login(callerDigits(LgLines[k].Number), callerDigits(LgLines[k].Password, false), 0);
        sent = true;
    }
    // A login was sent, not yet accepted; the answer for each line comes in LgLoginResult. With no
    // line ticked nothing was sent and the buttons stay as they are.
    if (sent) {
        SpeedButtonLGCenLogin->setEnabled(false);
        SpeedButtonLGCenLogout->setEnabled(true);
    }
}

void TFormZNCallerSet::LgLogoutClick() {
    for (int k = 0; k < LineCount; ++k) {
        TLgLineState& l = LgLines[k];
        // Used is the tick as it was at the last login, not the box as it is now, so a line
        // unticked since is still logged out.
        if (!l.Used) continue;
        Lg[k]->Logout();
        l.LoggedIn = l.Ringing = l.InCall = false;
    }
    SpeedButtonLGCenLogin->setEnabled(true);
    SpeedButtonLGCenLogout->setEnabled(false);
    RefreshLinePanel();
}

// Reads the answer to one line's login. A STATUS above 0 is a success; -1 and -2 get a text of
// their own, and the rest, 0 and a missing or non-numeric status included, shows the MSG of the
// event. The text ends up as the tool tip of the line's box.
void TFormZNCallerSet::LgLoginResult(int k, const QString& text) {
    if (k < 1 || k > LineCount) return;
    TLgLineState& l = LgLines[k - 1];
    const QString status = LguEventValue(text, QStringLiteral("STATUS:")).value_or(QString()).trimmed();
    // An answer without EXTEN: keeps the extension taken from the field at login.
    if (const auto exten = LguEventValue(text, QStringLiteral("EXTEN:"))) l.Extension = *exten;
    const QString callerId = LguEventValue(text, QStringLiteral("CALLERID:")).value_or(QString());
    const QString msg = LguEventValue(text, QStringLiteral("MSG:")).value_or(QString());
    bool isNumber = false;
    const int code = status.toInt(&isNumber);
    // A missing status is read as an empty text, which toInt rejects, so it counts as a failed
    // login and not as code 0.
    l.LoggedIn = isNumber && code > 0;
    if (l.LoggedIn)
        l.Status = QStringLiteral("로그인 성공함 전화번호(") + callerId + QStringLiteral(")  내선번호(") + l.Extension +
                   QLatin1Char(')');
    else if (isNumber && code == -1)
        l.Status = QStringLiteral("로그인 실패함 ( 계정없음 )");
    else if (isNumber && code == -2)
        l.Status = QStringLiteral("로그인 실패함 ( 패스워드 오류 )");
    else
        l.Status = QStringLiteral("로그인 실패함 ( ") + msg + QStringLiteral(" )");
    RefreshLinePanel();
}

// Takes what the event holds and keeps the rest: a text without ISDIAL: leaves the last direction,
// and one without CALLERID: does not set the line ringing.
void TFormZNCallerSet::LgRing(int k, const QString& text) {
    if (k < 1 || k > LineCount) return;
    TLgLineState& l = LgLines[k - 1];
    if (const auto dial = LguEventValue(text, QStringLiteral("ISDIAL:"))) l.Dialling = *dial;
    if (const auto other = LguEventValue(text, QStringLiteral("CALLERID:"),
                                         {QStringLiteral("CHANNEL:"), QStringLiteral("RECHANNEL:"),
                                          QStringLiteral("INEXTEN:"), QStringLiteral("AGENT:"),
                                          QStringLiteral("UNIQUEID:")})) {
        l.OtherParty = xPhoneFormat(*other);
        l.Ringing = true;
    }
    RefreshLinePanel();
}

void TFormZNCallerSet::LgChannelList(int k, const QString& text) {
    if (k < 1 || k > LineCount) return;
    TLgLineState& l = LgLines[k - 1];
    if (const auto other = LguEventValue(
            text, QStringLiteral("CALLER1ID:"),
            {QStringLiteral("CHANNELLIST"), QStringLiteral("CHANNEL1:"), QStringLiteral("CHANNEL2:"),
             QStringLiteral("CALLER2ID:"), QStringLiteral("INEXTEN:"), QStringLiteral("UNIQUEID1:"),
             QStringLiteral("UNIQUEID2:")}))
        l.OtherParty = xPhoneFormat(*other);
    // A channel list means the call is connected, so ringing gives way to the call even when the
    // text names no caller; the number from the ring then stays in place.
    l.Ringing = false;
    l.InCall = true;
    RefreshLinePanel();
}

void TFormZNCallerSet::LgChannelOut(int k) {
    if (k < 1 || k > LineCount) return;
    LgLines[k - 1].Ringing = LgLines[k - 1].InCall = false;
    RefreshLinePanel();
}

// Redraws the table from LgLines; the event handlers change the state and then call this, so that
// the buttons follow from the state alone. The number of the other party remains in its field
// after a call, since just a ringing or running call writes it.
void TFormZNCallerSet::RefreshLinePanel() {
    bool any = false;
    for (int k = 0; k < LineCount; ++k) {
        const TLgLineState& l = LgLines[k];
        const QString no = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        xEditLGCenNE[k]->setText(l.Extension);
        CheckBoxLGCenU[k]->setToolTip(l.Status);
        // For the second line this gives "회선02" when it is not in use, "성공02" when it is logged in
        // and "실패02" when it is in use without being logged in.
        CheckBoxLGCenU[k]->setText(
            (l.Used ? (l.LoggedIn ? QStringLiteral("성공") : QStringLiteral("실패")) : QStringLiteral("회선")) + no);
        // Off first, then switched on below by what the line is doing, so a line that logged out
        // or whose call ended needs no code to disable them.
        SpeedButtonLGCenTE[k]->setEnabled(false);
        SpeedButtonLGCenHG[k]->setEnabled(false);
        SpeedButtonLGCenRC[k]->setEnabled(false);
        if (!l.LoggedIn) continue;
        any = true;
        if (l.InCall) {
            xEditLGCenTE[k]->setText(l.OtherParty);
            SpeedButtonLGCenHG[k]->setText(l.OnHold ? QStringLiteral("해지") : QStringLiteral("보류"));
            SpeedButtonLGCenRC[k]->setText(l.Recording ? QStringLiteral("종료") : QStringLiteral("시작"));
            SpeedButtonLGCenHG[k]->setEnabled(true);
            SpeedButtonLGCenRC[k]->setEnabled(true);
        }
        if (l.Ringing) {
            xEditLGCenTE[k]->setText(l.OtherParty);
            // A direction other than "0", an empty one included, shows the call as outgoing. The
            // caption is more than a label, as LgRejectClick goes by it.
            SpeedButtonLGCenTE[k]->setText(l.Dialling != QLatin1String("0") ? QStringLiteral("발신")
                                                                            : QStringLiteral("거부"));
            SpeedButtonLGCenTE[k]->setEnabled(true);
        }
    }
    SpeedButtonLGCenFW->setEnabled(any);
    // Calling out and picking up need this PC's own line.
    const bool ownLine = ComboBoxLGCenLine->currentIndex() >= 0;
    SpeedButtonLGCenCall->setEnabled(any && ownLine);
    SpeedButtonLGCenPickUp->setEnabled(any && ownLine);
}

void TFormZNCallerSet::LgRejectClick(int k) {
    // "발신": the line is calling out itself; there is nothing to reject.
    if (SpeedButtonLGCenTE[k - 1]->text() == QStringLiteral("거부")) Lg[k - 1]->Reject();
}

// The caption is read as the state: "보류" means the call is not on hold yet. RefreshLinePanel sets
// it from OnHold, so the text must be the same in both places.
void TFormZNCallerSet::LgHoldClick(int k) {
    TLgLineState& l = LgLines[k - 1];
    if (SpeedButtonLGCenHG[k - 1]->text() == QStringLiteral("보류")) {
        l.OnHold = true;
        Lg[k - 1]->Hold();
    } else {
        l.OnHold = false;
        Lg[k - 1]->ReleaseHold();
    }
}

// Works like LgHoldClick, with "시작" meaning that no recording runs and Recording as the flag
// behind the caption.
void TFormZNCallerSet::LgRecordClick(int k) {
    TLgLineState& l = LgLines[k - 1];
    if (SpeedButtonLGCenRC[k - 1]->text() == QStringLiteral("시작")) {
        l.Recording = true;
        Lg[k - 1]->StartRecording();
    } else {
        l.Recording = false;
        Lg[k - 1]->StopRecording();
    }
}

void TFormZNCallerSet::LgCallClick() {
    const int own = ComboBoxLGCenLine->currentIndex();
    // currentIndex is -1 when no line is selected, which would index before the start of Lg.
    if (own < 0) return;
    Lg[own]->Dial(callerDigits(xEditLGCenCall->text()), QString(), 0);
}

void TFormZNCallerSet::LgPickUpClick() {
    const int own = ComboBoxLGCenLine->currentIndex();
    if (own < 0) return;
    const int from = ComboBoxLGCenPickUp->currentIndex(); // 0 "임의로"
    Lg[own]->PickUp(from >= 1 ? LgLines[from - 1].Extension : QString());
}

// Sends the forwarding chosen in each logged-in line's row. "통화중" with 010-1234-5678 goes out as
// "1", "2", "01012345678" and the start time, while "해제" goes out as "0" and needs no number. A
// forwarding mode without a number is passed over. The message at the end tells whether a request
// was sent, not whether the service accepted it.
void TFormZNCallerSet::LgForwardClick() {
    static const QHash<QString, QString> types = {
        {QStringLiteral("무조건"), QStringLiteral("0")},
        {QStringLiteral("무응답"), QStringLiteral("1")},
        {QStringLiteral("통화중"), QStringLiteral("2")},
        {QStringLiteral("동시링"), QStringLiteral("3")},
    };
    int handled = 0;
    for (int k = 0; k < LineCount; ++k) {
        if (!LgLines[k].LoggedIn) continue;
        const QString target = callerDigits(xEditLGCenFT[k]->text());
        const QString mode = ComboBoxLGCenFW[k]->currentText().trimmed();
        QString start = xEditLGCenFD[k]->text();
        if (start.isEmpty()) {
            // An empty start means from now. Year to hour makes ten digits, exactly the limit of
            // the field, and the value is put there so that the user sees it and it is saved on
            // closing.
            start = qb::Clock::now().toString(QStringLiteral("yyyyMMddHH"));
            xEditLGCenFD[k]->setText(start);
        }
        if (mode == QStringLiteral("해제")) {
            Lg[k]->Forward(QStringLiteral("0"), QString(), QString(), QString(), 0, 0);
            ++handled;
        } else if (types.contains(mode) && !target.isEmpty()) {
            Lg[k]->Forward(QStringLiteral("1"), types.value(mode), target, start, 0, 0);
            ++handled;
        }
    }
    xMessage(handled > 0 ? QStringLiteral("착신전환 처리되었습니다") : QStringLiteral("착신전환할 회선이 없습니다."));
}

// ---------------------------------------------------------------- lines 6..20

TFormZNCallerPortSet::TFormZNCallerPortSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNCallerPortSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("ZNCallerPortSet"), 120, 40);

    auto* group = new QGroupBox(QStringLiteral(" 회선구분 "));
    auto* g = new QGridLayout(group);
    for (int i = 0; i < 15; ++i) {
        xEditCIDx[i] = callerSetEdit(this, QStringLiteral("xEditCIDx%1").arg(i + 6, 2, 10, QLatin1Char('0')), 14);
        const int col = (i / 5) * 2;
        g->addWidget(new QLabel(QStringLiteral("회선(%1)").arg(i + 6)), i % 5, col);
        g->addWidget(xEditCIDx[i], i % 5, col + 1);
    }
    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    for (const char* note : {"5회선 이상의 단말기를 위한 회선구분입니다.",
                             "회선구분에는 수신 전화번호나 담당자명을 입력하면 됩니다.  ",
                             "회선이 여러개인 경우 어떤 회선으로 걸려온 전화였는지 구분하는데 사용할 수 있습니다.  "})
        l->addWidget(new QLabel(QString::fromUtf8(note)));
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormZNCallerPortSet::FormShow() {
    const IniFile ini = callerSetIni(QStringLiteral("ZNCALLER.INI"));
    // A default-made settings object, not one read from the file: it supplies the names shown for
    // keys that are missing.
    const TCallerSettings names;
    for (int i = 0; i < 15; ++i)
        xEditCIDx[i]->setText(ini.readString(QStringLiteral("SET"),
                                             QStringLiteral("CIDx%1").arg(i + 6, 2, 10, QLatin1Char('0')),
                                             names.CIDx[i]));
}

// Writes CIDx06 to CIDx20 into the same [SET] section as the main window. The key sets do not
// overlap, so neither window saves a stale copy of the other's names.
void TFormZNCallerPortSet::SaveClick() {
    QList<IniEntry> entries;
    for (int i = 0; i < 15; ++i)
        entries << IniEntry{QStringLiteral("CIDx%1").arg(i + 6, 2, 10, QLatin1Char('0')), xEditCIDx[i]->text()};
    const QString file = callerSetIni(QStringLiteral("ZNCALLER.INI")).path();
    // As in the main window, a failed write leaves the window open with the names as typed.
    if (!xSettingsWritten(writeIniEntries(file, QStringLiteral("SET"), entries), file)) return;
    done(ResultOK);
}

} // namespace qb::callerid
