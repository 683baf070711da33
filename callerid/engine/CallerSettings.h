#pragma once
// The caller-ID engine's settings (ZNCALLER.INI [SET] of this PC) with the
// engine's own defaults. A flag is on only when its key reads exactly "Y";
// the struct holds what the engine uses, already read.

#include <QString>

namespace qb::callerid {

struct TCallerSettings {
    bool PRTON = false;
    bool SCRON = true;  // restore the program and show the engine on a live call
    bool AUTGO = false; // offer the auto-close confirmation for a registered caller
    bool CIDSH = true;  // calls logged by other PCs raise the alerts here too
    bool BIGON = false; // the large pop-up
    bool MEMON = false; // the memo page instead of the left box
    bool MEMGO = false; // memo typing starts on the first line
    bool COLON = true;  // the newest box changes colour on each live call
    bool ENTON = true;  // Enter opens the caller's record or starts a new one
    bool DAYON = false;
    bool TIMON = false; // a copy takes the PC's clock instead of the call's time
    bool CLPON = false; // the shown number goes to the clipboard
    bool TOPON = true;  // the caller goes onto the caller bar's button
    bool MOSON = false;
    bool COPON = false; // unregistered callers start a company instead of a customer
    bool CIDNO = false;
    bool NOBAL = false; // calls without a number are not logged
    bool NOLEN = false; // numbers shorter than 3 characters are not logged
    bool SPMON = false; // short numbers are marked "스팸"
    QString ADDNO = QStringLiteral("N");
    QString CIDIS = QStringLiteral("3");
    QString OKCALL = QStringLiteral("N"); // "Y": the absence notifier is on
    QString MYCALL = QStringLiteral("010-");
    QString CIDP[5] = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                       QStringLiteral("N")};
    // Line names: CIDN[port-1][line-1] for ports and lines 1..5, CIDx[i-6] for lines 6..20.
    QString CIDN[5][5];
    QString CIDx[15];
    QString SCRIS = QStringLiteral("1"); // "2": narrow window, newest call in the left box
    bool MEMOFF = false;                 // the memo panel collapsed
    QString LINIS = QStringLiteral("11"); // "06": a shorter window
    QString FLDNA = QStringLiteral("신규A");
    QString FLDNB = QStringLiteral("신규B");
    QString ChkNA = QStringLiteral("N");
    QString ChkNB = QStringLiteral("N");
    // Devices of COM1..COM5 when not /dev/ttyS0..4 (CIDDEV1..CIDDEV5).
    QString CIDDEV[5];

    // ZNUSER.INI: the KT and LG U+ services, ids and passwords unscrambled.
    bool KTOn = false; // [KT] UserOK "Y"
    QString KTUserID;
    QString KTUserPW;
    bool LGOn = false; // [LGCEN] UserOK "Y"
    int LGLine = 0;    // [LGCEN] LINE: this PC's own line, 0 for line 01
    struct TLgLine {
        bool Used = false;  // US<k> "Y"
        QString Number;     // ID<k>, unscrambled
        QString Password;   // PW<k>, unscrambled
    };
    TLgLine LGLines[9]; // lines 01..09

    TCallerSettings();

    // The name of a ringing line: index 21 or more "회선<group>x<index, 2 digits>",
    // 6..20 the CIDx name, 1..5 the CIDN name of that port, 0 `lineName`.
    QString LineName(int group, int index, const QString& lineName) const;
};

// The settings of <program>\LOG\ZNCALLER.INI [SET] and ZNUSER.INI [KT] and
// [LGCEN] (keys in any letter case), the engine's defaults for what is missing.
TCallerSettings ReadCallerSettings(const QString& callerIni, const QString& userIni);

// The telephone companies' ids and passwords are kept with every printable
// ASCII character and every Hangul syllable moved a fixed number of places
// along its range. The settings window, the engine and the line panel all
// store and read them through these two.
QString CallerScramble(const QString& text);
QString CallerUnscramble(const QString& stored);

// What the caller bar's lookup reads of the same section (default "Y" both).
struct TLookupOptions {
    bool DDDNO = true; // numbers are searched again without their area code
    bool CurGo = true; // of several matches the last registered is taken
};

// The caller bar's keys of ZNCALLER.INI [SET]: CIDNO (default on: closing
// the bar leaves the sources running), DDDNO and CurGo.
struct TCallerBarSettings {
    bool CIDNO = true;
    TLookupOptions Lookup;
};
TCallerBarSettings ReadCallerBarSettings(const QString& callerIni);

} // namespace qb::callerid
