/*
 * Builds the addresses of the help pages and opens them through the launcher; when that fails, a
 * message names the home page instead.
 */
#include "core/xModuleShell.h"

#include "core/kit/xMessage.h"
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

// For kind "h" no slash is added, so the page must bring its own.
QString xHelpAddress(const QString& page, const QString& kind) {
    if (kind == QLatin1String("h")) return xMakerSite() + QStringLiteral("/manualRoom") + page;
    return xMakerSite() + QStringLiteral("/dataRoom/upgrade/co/") + page + QStringLiteral(".htm");
}

bool xShowHelp(const QString& page, const QString& kind) {
    if (!qb::Launcher::open(xHelpAddress(page, kind)))
        xMessage(QStringLiteral("인터넷을 통한 도움말자료실에 연결이 안됩니다.\r\r홈페이지(") + xMakerSite() +
                 QStringLiteral(")의 컴퓨터활용팁을 참조하십시오."));
    // True also after a failed launch.
    return true;
}
