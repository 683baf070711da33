#pragma once
// The maker of the program as the user reaches it (web site, help pages,
// support telephone), and the procedures that open its pages. The pages open
// in the desktop's browser through the launcher seam (platform/seams/launcher.h).

#include <QString>

// The maker's web site, without a closing "/".
QString xMakerSite();
// The maker's name line and its support telephone line, as the about box and
// the messages show them.
QString xMakerName();
QString xMakerPhone();

// The host of the help pages: <program>\LOG\ZNUSER.INI [HELP] Host, by
// default the maker's web site.
QString xHelpHost();

// Reports to the maker (the backup report, the sign-ups to the delivery and
// text-message services) leave this PC only when the shop has set a host:
// [HELP] Host as set, without a closing "/"; empty when none is set, and then
// no report is sent. The help pages the user opens keep xHelpHost().
QString xMakerReportHost();
// A report to the maker that failed or was refused: one line in the event log
// of the data folder (ZNEVENT.DBF: "WEB", "실패", the report's name, the
// note), never a message. The work the report followed stands as it was.
void xMakerReportFailed(const QString& dataFolder, const QString& report, const QString& note);
// Opens a help page of the maker's web site: kind "h" the manual page
// "/manualRoom" + page, any other kind "/dataRoom/upgrade/co/" + page + ".htm".
// When the browser cannot be reached the user is told so. Always true.
bool xShowHelp(const QString& page, const QString& kind);
// The address xShowHelp opens.
QString xHelpAddress(const QString& page, const QString& kind);

// The installation identifier the maker's services know this PC by: sixteen
// capital letters and digits, made once and kept in <program>\LOG\ZNTARVO.INI
// [TARVO] Seri (the LOG folder is made when missing). A kept value is used as
// it is; a blank one is made anew.
QString xInstallSeri();
