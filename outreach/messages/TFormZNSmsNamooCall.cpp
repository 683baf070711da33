#include "outreach/messages/TFormZNSmsNamooCall.h"

#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "outreach/messages/NamooLink.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace qb::outreach {

namespace {

const QString kNamoo = QStringLiteral("Namoo");
constexpr int kSmsNamooCallKeptLines = 5; // SENDMESS0 .. SENDMESS4

QString keptLineKey(int i) {
    return QStringLiteral("SENDMESS") + QString::number(i);
}

QString stringIniFile() {
    return xProgramLogFile(QStringLiteral("ZNSTRING.INI"));
}

QString yn(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TFormZNSmsNamooCall::TFormZNSmsNamooCall(QWidget* parent)
    : TFormZNSmsCall(xSmsTraits(TSmsGateway::Namoonet), std::make_unique<TNamooLink>(), parent) {
    m_namoo = static_cast<TNamooLink*>(&Link());
    // The home-page button takes the place of the reservation menu, which
    // this service does not have.
    SpeedButtonHome = new QPushButton(QStringLiteral("고객지원"), this);
    SpeedButtonHome->setObjectName(QStringLiteral("SpeedButtonHome"));
    SpeedButtonHome->setAutoDefault(false);
    if (layout()) delete layout()->replaceWidget(SpeedButtonManage, SpeedButtonHome);
    SpeedButtonManage->hide();
    SpeedButtonPayMent->setEnabled(false);
    onClick(SpeedButtonHome, [this] { SpeedButtonHomeClick(); });
}

void TFormZNSmsNamooCall::StartUp() {
    QDir().mkpath(xProgramLogDir());
    const IniFile user(xProgramLogFile(QStringLiteral("ZNUSER.INI")));
    SpeedButtonPayMent->setEnabled(xTrim(user.readString(QStringLiteral("SMS"), QStringLiteral("UserCash"),
                                                         QStringLiteral("_"))) == QLatin1String("Y"));
    const auto option = [](const char* key) {
        return xReadString(kNamoo, QLatin1String(key), QStringLiteral("N")) == QLatin1String("Y");
    };
    CheckBoxDupe->setChecked(option("UserDupe"));
    CheckBoxSave->setChecked(option("UserSave"));
    CheckBoxDown->setChecked(option("UserDown"));
    const QDateTime now = Clock::now();
    xEditDate->SetText(now.toString(QStringLiteral("yyyy.MM.dd")));
    xEditTime->SetText(now.toString(QStringLiteral("HH:mm")));
    // The kept sender, but not after a group from the dispatcher (the sender
    // stays the request's), and not a blank one (the box keeps this PC's
    // default sender, which the dispatcher put in).
    if (!GroupLoaded) {
        const QString sender =
            IniFile(stringIniFile()).readString(kNamoo, QStringLiteral("SENDFROM"), QString());
        if (!xIsBlank(sender)) xEditFrom->SetText(sender);
    }
    LabelCost->setText(QStringLiteral("0"));
    LabelCount->setText(QStringLiteral("0"));
    SetServiceButtons(false);
    if (CheckBoxSave->isChecked() && xIsBlank(MessageText())) restoreMessage();
    Quiet = Automatic();
    const QString host = xSmsHost(QStringLiteral("NamooHost"));
    setWindowTitle(Traits().Caption +
                   (host.isEmpty() ? QString() : QStringLiteral(" (") + host + QLatin1Char(')')));
    PageControl1->setCurrentIndex(0);
    if (ListBoxNames->count() > 0) ListBoxNames->setCurrentRow(0);

    // The service's object, when its library is in place; the library's
    // message is shown in any case, as it needs the user's hand.
    if (!TNamooLink::LibraryPresent()) {
        xMessage(TNamooLink::LibraryMissingText());
        m_namoo->LibraryMissing();
        return;
    }
    m_namoo->Create();
    Login(false);
}

void TFormZNSmsNamooCall::restoreMessage() {
    // The kept lines as written: through xReadString they would come back upper-cased.
    const IniFile ini(stringIniFile());
    QStringList lines;
    for (int i = 0; i < kSmsNamooCallKeptLines; ++i)
        lines << ini.readString(kNamoo, keptLineKey(i), QString()).mid(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    SetMessageText(lines.join(QStringLiteral("\r\n")));
}

void TFormZNSmsNamooCall::KeepMessage() {
    QDir().mkpath(xProgramLogDir());
    QList<IniEntry> entries = {{QStringLiteral("UserDupe"), yn(CheckBoxDupe)},
                               {QStringLiteral("UserSave"), yn(CheckBoxSave)},
                               {QStringLiteral("UserDown"), yn(CheckBoxDown)}};
    // A group's message is not kept over the one typed for single sends.
    if (!xEditTo->Text().startsWith(QStringLiteral("단체발송"))) {
        const QStringList lines = MessageText().split(QStringLiteral("\r\n"));
        for (int i = 0; i < kSmsNamooCallKeptLines; ++i)
            entries.append({keptLineKey(i), QLatin1Char('/') + lines.value(i)});
    }
    if (!GroupLoaded) entries.append({QStringLiteral("SENDFROM"), xEditFrom->Text()});
    writeIniEntries(stringIniFile(), kNamoo, entries);
    m_namoo->Release();
}

void TFormZNSmsNamooCall::OpenPage(TSmsPage page) {
    if (page == TSmsPage::Manage) return;
    if (!m_namoo->ShowPage(page)) ShowNote(m_namoo->Refusal());
}

void TFormZNSmsNamooCall::SpeedButtonHomeClick() {
    const QString host = xSmsHost(QStringLiteral("NamooHost"));
    if (!host.isEmpty()) xShellOpen(host);
}

} // namespace qb::outreach
