/*
 * Shows four pages of settings and carries their values between the controls and two INI files.
 * The constructor only builds and wires the window; FormShow then fills it through LoadSettings,
 * and the values go back to disk when the save button or F12 runs SaveSettings. Check boxes and
 * edit boxes hold their own state, while the chosen colour lives in m_colorUser and is changed
 * through SetColorUser, which repaints the sample with it. Browse, ChangeColor and the colour
 * samples alter only what the window shows, so cancelling leaves the stored settings as they were.
 */
#include "core/admin/TFormZNServer.h"

#include "core/admin/TFormColorTable.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kServer = QStringLiteral("SERVER");
const QString kColor = QStringLiteral("COLOR");

QString userIni() {
    return xProgramLogFile(QStringLiteral("ZNUSER.INI"));
}
QString colorIni() {
    return xProgramLogFile(QStringLiteral("ZNCOLOR.INI"));
}

// LoadSettings takes exactly "1" as checked, so this has to write that text and not, say, "Y" or
// "true", which would read back as off.
QString flag(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// name() gives #rrggbb, while the stored number has blue in its highest byte, so toQColor has to
// swap the ends first: 16105118 is $F5BE9E and is painted as #9ebef5. The style sheet takes over
// the widget's drawing, frame included, which is why it also sets a border.
void paint(QWidget* w, quint32 bgr) {
    w->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(qb::kit::toQColor(bgr).name()));
}

QLabel* serverNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

TFormZNServer::TFormZNServer(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNServer"));
    setWindowTitle(QStringLiteral(" 서버지정"));
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // 1. basic settings
    auto* basic = new QWidget;
    auto* bl = new QVBoxLayout(basic);
    CheckBoxHomePage = new QCheckBox(
        QStringLiteral(
            "1. 사용자 홈페이지의 고객정보와 연동합니다. ( 일반사용자는 지원되지 않는 내용입니다 )"),
        basic);
    CheckBoxAutoSave = new QCheckBox(
        QStringLiteral(
            "2. 실시간 자동저장 기능을 사용합니다. 처리속도가 떨어지는 반면 정전시에도 자료손실이 없습니다 "),
        basic);
    CheckBoxDispFull = new QCheckBox(
        QStringLiteral(
            "3. 전체화면(Full Screen)으로 시작합니다. 비선택시 화면상단에 메뉴바(MenuBar)만 보입니다."),
        basic);
    CheckBoxAppMode = new QCheckBox(QStringLiteral("4. 프로그램의 제목을 다음과 같이 변경합니다."), basic);
    CheckBoxDateShow =
        new QCheckBox(QStringLiteral("5. 프로그램의 제목표시줄에 금일날짜를 표시합니다"), basic);
    xEditAppName = new TxEdit(basic);
    xEditAppName->setObjectName(QStringLiteral("xEditAppName"));
    bl->addWidget(CheckBoxHomePage);
    bl->addWidget(CheckBoxAutoSave);
    bl->addWidget(CheckBoxDispFull);
    auto* appRow = new QHBoxLayout;
    appRow->addWidget(CheckBoxAppMode);
    appRow->addWidget(xEditAppName, 1);
    bl->addLayout(appRow);
    bl->addWidget(CheckBoxDateShow);
    bl->addStretch();

    // 2. the data folder
    auto* path = new QWidget;
    auto* pl = new QVBoxLayout(path);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("경로명"), path));
    xEditServerName = new TxEdit(path);
    xEditServerName->setObjectName(QStringLiteral("xEditServerName"));
    pathRow->addWidget(xEditServerName, 1);
    pl->addLayout(pathRow);
    auto* pathButtons = new QHBoxLayout;
    ButtonCurrent = new QPushButton(QStringLiteral("현재위치로 지정"), path);
    ButtonBrowse = new QPushButton(QStringLiteral("네트워크 검색"), path);
    pathButtons->addWidget(ButtonCurrent);
    pathButtons->addWidget(ButtonBrowse);
    pathButtons->addStretch();
    pl->addLayout(pathButtons);
    pl->addWidget(serverNote(
        QStringLiteral("한 대의 PC에서 사용하거나 서버 PC에서는 [현재위치로 지정]을 누르십시오."), path));
    pl->addWidget(
        serverNote(QStringLiteral("다른 PC(클라이언트)에서는 [네트워크 검색]을 눌러 서버의 자료폴더를 찾으십시오."),
             path));
    pl->addWidget(serverNote(
        QStringLiteral("경로는 //컴퓨터이름/공유폴더명 또는 //서버의 IP주소/공유폴더명 과 같이 지정합니다."),
        path));
    pl->addWidget(
        serverNote(QStringLiteral(
                 "여러 사무실에서 프로그램을 함께 쓰는 서비스에서는 웹디스크의 경로를 지정할 수 있습니다."),
             path));
    pl->addStretch();

    // 3. colours
    auto* colors = new QWidget;
    auto* cl = new QGridLayout(colors);
    const QStringList modes = {
        QStringLiteral("1. 색상기능을 사용하지 않습니다. (  회색바탕에 검정글씨로 나타납니다  )"),
        QStringLiteral("2. 화면의 색상을 자동으로 변경해주는 기능을 사용합니다."),
        QStringLiteral("3. 오른쪽에 보이는 것과 같은 색상을 사용합니다."),
    };
    // The ids 1 to 3 equal the ColorMode digits, but LoadSettings and SaveSettings go by the array
    // index, which is one lower: RadioColor[0] is mode 1. Reordering the captions would change the
    // meaning of modes already stored.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        RadioColor[size_t(i)] = new QRadioButton(modes[i], colors);
        RadioColor[size_t(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        group->addButton(RadioColor[size_t(i)], i + 1);
        cl->addWidget(RadioColor[size_t(i)], i, 0, 1, 2);
    }
    ShapeColor = new QFrame(colors);
    ShapeColor->setObjectName(QStringLiteral("ShapeColor"));
    ShapeColor->setFixedSize(120, 60);
    cl->addWidget(ShapeColor, 0, 2, 3, 1);
    auto* samples = new QHBoxLayout;
    for (size_t i = 0; i < ShapeSample.size(); ++i) {
        ShapeSample[i] = new QPushButton(colors);
        ShapeSample[i]->setObjectName(QStringLiteral("ShapeSample%1").arg(i + 1));
        ShapeSample[i]->setFixedSize(36, 24);
        paint(ShapeSample[i], SampleColors[i]);
        // The handler needs its own copy of the colour, because the loop index is gone when the
        // button is clicked. A sample sets the colour only; the chosen mode stays, whereas
        // ChangeColor also switches to the third one.
        const quint32 c = SampleColors[i];
        onClick(ShapeSample[i], [this, c] { SetColorUser(c); });
        samples->addWidget(ShapeSample[i]);
    }
    samples->addStretch();
    cl->addLayout(samples, 3, 2);
    ButtonColor = new QPushButton(QStringLiteral("색상변경"), colors);
    ButtonColorTable = new QPushButton(QStringLiteral("사용중인 색상들 보기"), colors);
    cl->addWidget(ButtonColor, 4, 0);
    cl->addWidget(ButtonColorTable, 4, 1);
    cl->setRowStretch(5, 1);

    // 4. web backup
    auto* web = new QWidget;
    auto* wl = new QVBoxLayout(web);
    CheckBoxAutoBack = new QCheckBox(QStringLiteral("1. 웹서버에 자료보관 기능을 사용합니다."), web);
    wl->addWidget(CheckBoxAutoBack);
    wl->addStretch();

    PageControl1->addTab(basic, QStringLiteral(" 1.기본설정   "));
    PageControl1->addTab(path, QStringLiteral(" 2.서버경로지정   "));
    PageControl1->addTab(colors, QStringLiteral(" 3.화면색상지정   "));
    PageControl1->addTab(web, QStringLiteral(" 4.웹서버백업 "));

    ButtonHelp = new QPushButton(QStringLiteral("도움말[F1]"), this);
    ButtonSave = new QPushButton(QStringLiteral("저장[F12]"), this);
    ButtonCancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
    // A push button in a dialog is auto-default unless told otherwise, so Enter in an edit box
    // could press one of these, for example save or cancel.
    for (QPushButton* b : {ButtonHelp, ButtonSave, ButtonCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHelp);
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    setFixedSize(720, 420);

    onClick(ButtonCurrent, [this] { xEditServerName->SetText(xProgramDir()); });
    onClick(ButtonBrowse, [this] { Browse(); });
    onClick(ButtonColor, [this] { ChangeColor(); });
    onClick(ButtonColorTable, [this] {
        TFormColorTable table(this);
        table.exec();
    });
    onClick(ButtonHelp, [] { xShowHelp(QStringLiteral("u_cow132"), QStringLiteral("u")); });
    onClick(ButtonSave, [this] {
        // A failed save keeps the window open with what was typed.
        if (SaveSettings()) done(ResultOK);
    });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F1, ButtonHelp);
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// Loading again on each show drops edits left over from an earlier, cancelled showing of the same
// window. Index 1 is the data folder page, so this number depends on the order of the addTab
// calls.
void TFormZNServer::FormShow() {
    LoadSettings();
    PageControl1->setCurrentIndex(1);
}

// Value and sample change together here, so the colour the user sees is the one SaveSettings
// writes. Setting m_colorUser directly would leave the old colour on screen.
void TFormZNServer::SetColorUser(quint32 bgr) {
    m_colorUser = bgr;
    paint(ShapeColor, bgr);
}

void TFormZNServer::LoadSettings() {
    qb::paths::makeDir(xProgramLogDir());
    const qb::IniFile user(userIni());
    // The default answers a missing key; after that anything but "1" leaves the box clear. With no
    // file at all, AppMode and HomePageMode start off and the other four on.
    const auto on = [&user](const char* key, const char* def) {
        return user.readString(kServer, QLatin1String(key), QLatin1String(def)) == QLatin1String("1");
    };
    QString server = user.readString(kServer, QStringLiteral("ServerName"), xProgramDir());
    // The default above answers a missing key; this line answers a ServerName stored blank, for
    // example by a save with an empty box, and shows the program folder for it too.
    if (xIsBlank(server)) server = xProgramDir();
    xEditServerName->SetText(server);
    xEditAppName->SetText(
        user.readString(kServer, QStringLiteral("AppName"), QCoreApplication::applicationName()));
    CheckBoxAppMode->setChecked(on("AppMode", "0"));
    CheckBoxHomePage->setChecked(on("HomePageMode", "0"));
    CheckBoxAutoSave->setChecked(on("AutoSaveMode", "1"));
    CheckBoxDispFull->setChecked(on("DispFullMode", "1"));
    CheckBoxDateShow->setChecked(on("DateShowMode", "1"));
    CheckBoxAutoBack->setChecked(on("AutoBackMode", "1"));

    // This window's own defaults: no colour until the user saves one.
    const qb::IniFile color(colorIni());
    const QString mode = color.readString(kColor, QStringLiteral("ColorMode"), QStringLiteral("1"));
    // Anything other than "1" or "2" falls to the third choice, so "3" and "7" both give index 2.
    // SaveSettings starts from "3" in the same way.
    const int index = mode == QLatin1String("1") ? 0 : mode == QLatin1String("2") ? 1 : 2;
    RadioColor[size_t(index)]->setChecked(true);
    // The number is kept in decimal: 15461355 is 0xEBEBEB, the starting value of m_colorUser. Its
    // three bytes are equal, so this grey is the same in either byte order.
    SetColorUser(quint32(color.readInteger(kColor, QStringLiteral("ColorUser"), 15461355)));
}

// The two files are written in turn, without undoing the first when the second fails. If
// ZNUSER.INI cannot be written, the colour file is not tried; if only the colour file fails, the
// [SERVER] keys are already stored although the result is false. Saving again rewrites both.
bool TFormZNServer::SaveSettings() {
    qb::paths::makeDir(xProgramLogDir());
    const bool server = qb::writeIniEntries(userIni(), kServer,
                        {{QStringLiteral("ServerName"), xEditServerName->Text()},
                         {QStringLiteral("AppName"), xEditAppName->Text()},
                         {QStringLiteral("AppMode"), flag(CheckBoxAppMode)},
                         {QStringLiteral("HomePageMode"), flag(CheckBoxHomePage)},
                         {QStringLiteral("AutoSaveMode"), flag(CheckBoxAutoSave)},
                         {QStringLiteral("DispFullMode"), flag(CheckBoxDispFull)},
                         {QStringLiteral("DateShowMode"), flag(CheckBoxDateShow)},
                         {QStringLiteral("AutoBackMode"), flag(CheckBoxAutoBack)}});
    QString mode = QStringLiteral("3");
    if (RadioColor[0]->isChecked()) mode = QStringLiteral("1");
    if (RadioColor[1]->isChecked()) mode = QStringLiteral("2");
    if (!xSettingsWritten(server, userIni())) return false;
    return xSettingsWritten(
        qb::writeIniEntries(colorIni(), kColor,
                            {{QStringLiteral("ColorMode"), mode},
                             {QStringLiteral("ColorUser"), QString::number(m_colorUser)}}),
        colorIni());
}

// absolutePath drops the file name and, except for the root, has no closing slash.
// "/srv/data/SERVER.INI" becomes "\srv\data\"; "/SERVER.INI" gives "/", which turns into "\" and
// gets no second one.
QString TFormZNServer::FolderOfPick(const QString& file) {
    QString folder = QFileInfo(file).absolutePath();
    folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('\\');
    return folder;
}

// The picked file only points at its folder: its name is dropped, so a .dbf in the data folder
// serves as well as SERVER.INI. A cancelled dialog keeps the text of the box.
void TFormZNServer::Browse() {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("서버설정파일 (*.ini)"),
                           QStringLiteral("데이타베이스화일(*.dbf) (*.dbf)"),
                           QStringLiteral("모든화일(*.*) (*)")});
    dialog.setDirectory(qb::paths::native(xEditServerName->Text()));
    dialog.selectFile(QStringLiteral("SERVER.INI"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    xEditServerName->SetText(FolderOfPick(dialog.selectedFiles().first()));
}

// Starts from the current colour and changes nothing when the dialog is cancelled. Accepting also
// selects the third mode, the one that uses the colour shown; under the other two the new colour
// would be stored without being the user's choice of mode.
void TFormZNServer::ChangeColor() {
    QColorDialog dialog(qb::kit::toQColor(m_colorUser), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    SetColorUser(qb::kit::toBgr(dialog.selectedColor()));
    RadioColor[2]->setChecked(true);
}
