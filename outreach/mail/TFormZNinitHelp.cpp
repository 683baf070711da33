/*
 * Shows a one-page dialog that explains how to join the account service and keeps the folder of
 * init.exe in the user's settings file. Showing the window reads the stored path into Folder, and
 * both labels are then painted from Folder alone. Choosing a program changes just Folder and
 * repaints, so a choice is lost unless the OK button is pressed afterwards. That button, which
 * Escape presses too, writes Folder and accepts the dialog if the write succeeded.
 */
#include "outreach/mail/TFormZNinitHelp.h"

#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace paths = qb::paths;

namespace {

const QString kInitHelpSection = QStringLiteral("AUTOINIT");
const QString kKey = QStringLiteral("PATH");

// The read on show and the write on OK both take the path from here, so they stay on the same
// file.
QString initHelpUserIni() {
    return xProgramLogFile(QStringLiteral("ZNUSER.INI"));
}

} // namespace

TFormZNinitHelp::TFormZNinitHelp(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNinitHelp"));
    setWindowTitle(QStringLiteral(" 통합계좌관리 회원가입 "));
    // With CustomizeWindowHint the default title bar hints are off, so the frame has just what is
    // listed here: a title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* page = new QWidget(PageControl);
    PageControl->addTab(page, QStringLiteral(" 1.회원가입 및 로그인 "));

    auto* about =
        new QLabel(QStringLiteral("통합계좌관리는 제휴회사와 함께 제공하는 실시간 계좌관리 서비스입니다.\n"
                                  "여러 은행의 입출금 내역을 한곳에서 조회하고 관리할 수 있습니다.\n"
                                  "가입 및 이용 문의는 고객지원센터로 연락하시면 안내해 드립니다.\n\n"
                                  "통합계좌관리에 가입하신 사용자는 아래의 경로찾기에서 'init.exe' "
                                  "프로그램이 설치되어\n"
                                  "있는 위치를 지정하면 됩니다. "),
                   page);
    LabelFolder = new QLabel(page);
    LabelFolder->setObjectName(QStringLiteral("LabelFolder"));
    LabelFolder->setFrameShape(QFrame::Panel);
    LabelFolder->setFrameShadow(QFrame::Sunken);
    LabelFolder->setMinimumWidth(360);
    LabelStatus = new QLabel(page);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    ButtonFind = newButton("ButtonFind", QStringLiteral("경로찾기"));
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[Esc]"));
    onClick(ButtonFind, [this] { ChooseFolder(); });
    onClick(ButtonOK, [this] { SaveFolder(); });
    // Escape presses OK and so saves the folder; it does not cancel, as it would in a plain
    // QDialog.
    bindKey(Qt::Key_Escape, ButtonOK);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(LabelFolder, 1);
    folderRow->addWidget(LabelStatus);
    folderRow->addWidget(ButtonFind);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(about);
    pageLayout->addLayout(folderRow);
    pageLayout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    // expandedTo takes the larger value of each dimension, so the width is at least 560 while the
    // 0 leaves the height to the layout.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

void TFormZNinitHelp::FormShow() {
    paths::makeDir(paths::native(xProgramLogDir()));
    Folder = qb::IniFile(initHelpUserIni()).readString(kInitHelpSection, kKey, QStringLiteral("C:/"));
    showFolder();
    PageControl->setCurrentIndex(0);
    // Subtracting the window's own centre turns the screen's centre into a top-left corner: at 560
    // wide on 1920 usable pixels, 959 - 279 puts the left edge at 680.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Worked out from the disk at each call and not stored. isFile() also turns down a directory that
// happens to be called init.exe.
QString TFormZNinitHelp::Status() const {
    const QString program = paths::native(xTrim(Folder) + QStringLiteral("\\init.exe"));
    return QFileInfo(program).isFile() ? QStringLiteral("정상") : QStringLiteral("실패");
}

void TFormZNinitHelp::showFolder() {
    LabelFolder->setText(Folder);
    LabelStatus->setText(Status());
}

void TFormZNinitHelp::ChooseFolder() {
    const QString chosen = xOpenFileDialog(this, paths::native(xTrim(Folder)), QStringLiteral("exe"),
                                           QStringLiteral("응용프로그램(*.exe)|*.exe|모든화일(*.*)|*.*"));
    // The folder with its trailing separator, as the service's program is found in it.
    if (!chosen.isEmpty())
        Folder = QDir::toNativeSeparators(QFileInfo(chosen).absolutePath() + QLatin1Char('/'));
    // Runs after a cancelled choice as well; Folder is then unchanged, but the status is looked up
    // again.
    showFolder();
}

void TFormZNinitHelp::SaveFolder() {
    paths::makeDir(paths::native(xProgramLogDir()));
    if (!xSettingsWritten(qb::IniFile(initHelpUserIni()).writeString(kInitHelpSection, kKey, Folder), initHelpUserIni()))
        return;
    accept();
}
