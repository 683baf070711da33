/*
 * Builds the addresses of the maker's pages, opens them in the browser and keeps this PC's
 * identifier. A help request runs from xShowHelp through xHelpAddress and xHelpHost to the host
 * set in ZNUSER.INI, with the maker's site as the fallback. A failed report goes to the event log
 * of the data folder the caller names, while the identifier lives in an INI file of the program's
 * LOG folder.
 */
#include "core/module/xModuleShell.h"

#include "core/kit/xMessage.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"
#include "platform/seams/launcher.h"

QString xMakerSite() {
    return QStringLiteral("http://www.haesoldam.co.kr");
}
QString xMakerName() {
    return QStringLiteral("해솔담 소프트웨어");
}
QString xMakerPhone() {
    return QStringLiteral("고객지원실 02-0000-0000");
}

QString xMakerReportHost() {
    QString host = xTrim(qb::IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
                             .readString(QStringLiteral("HELP"), QStringLiteral("Host")));
    // Every closing slash goes, because the page paths bring their own leading one; a host made of
    // slashes alone ends up empty and counts as not set.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString xHelpHost() {
    const QString host = xMakerReportHost();
    return host.isEmpty() ? xMakerSite() : host;
}

void xMakerReportFailed(const QString& dataFolder, const QString& report, const QString& note) {
    try {
        qb::tables::DataSet log;
        OpenZNEVENT(dataFolder, log, true, false);
        AddZNEvent(QStringLiteral("WEB"), QStringLiteral("실패"), report, log, note);
    } catch (const std::exception& e) {
        // Not even the log could take it: the report stays a thing of the maker's.
        qWarning("The failed report %s could not be logged: %s", qPrintable(report), e.what());
    }
}

QString xHelpAddress(const QString& page, const QString& kind) {
    if (kind == QLatin1String("h")) return xHelpHost() + QStringLiteral("/manualRoom") + page;
    return xHelpHost() + QStringLiteral("/dataRoom/upgrade/co/") + page + QStringLiteral(".htm");
}

bool xShowHelp(const QString& page, const QString& kind) {
    if (!qb::Launcher::open(xHelpAddress(page, kind)))
        xMessage(QStringLiteral("인터넷을 통한 도움말자료실에 연결이 안됩니다.\r\r홈페이지(") + xHelpHost() +
                 QStringLiteral(")의 컴퓨터활용팁을 참조하십시오."));
    return true;
}

QString xInstallSeri() {
    const QString section = QStringLiteral("TARVO");
    const QString key = QStringLiteral("Seri");
    qb::paths::makeDir(xProgramLogDir());
    qb::IniFile ini(xProgramLogFile(QStringLiteral("ZNTARVO.INI")));
    QString seri = ini.readString(section, key).trimmed();
    if (!seri.isEmpty()) return seri;
    static const char digits[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    for (int i = 0; i < 16; ++i)
        seri += QLatin1Char(digits[qb::Random::bounded(int(sizeof digits) - 1)]);
    ini.writeString(section, key, seri);
    // Another program of this PC may have made one at the same moment: the kept one counts.
    const QString kept = ini.readString(section, key).trimmed();
    // When nothing can be read back, the new value is still returned, though a later call may then
    // make a different one.
    return kept.isEmpty() ? seri : kept;
}
