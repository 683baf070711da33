/*
 * Loads the caller-ID settings from two INI files and supplies the names of the telephone lines.
 * ReadCallerSettings starts from a default-constructed object and passes its members as fallbacks,
 * so a key missing from the file generally keeps the constructor's value. Service IDs and
 * passwords are stored shifted and are turned back while reading. ReadCallerBarSettings reads a
 * smaller set from the caller file, with defaults of its own.
 */
#include "callerid/engine/CallerSettings.h"

#include "platform/ini/inifile.h"

namespace qb::callerid {

TCallerSettings::TCallerSettings() {
    for (int port = 1; port <= 5; ++port)
        for (int line = 1; line <= 5; ++line)
            CIDN[port - 1][line - 1] = QStringLiteral("회선%1x%2").arg(port).arg(line);
    for (int i = 6; i <= 20; ++i)
        CIDx[i - 6] = QStringLiteral("회선%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The tests run from the highest index down, and each relies on the one before for its upper
// bound. Group 3, index 2 reads CIDN[2][1]; group 0, index 2 reads CIDN[0][1]; index 0 or less
// returns the given name.
QString TCallerSettings::LineName(int group, int index, const QString& lineName) const {
    if (index >= 21) return QStringLiteral("회선%1x%2").arg(group).arg(index, 2, 10, QLatin1Char('0'));
    if (index >= 6) return CIDx[index - 6];
    if (index >= 1) {
        // A service reports no port; its lines 1..5 take the first port's names.
        const int port = group >= 1 && group <= 5 ? group : 1;
        return CIDN[port - 1][index - 1];
    }
    return lineName;
}

namespace {

// Places a stored character is moved: printable ASCII along '!'..'~', a
// Hangul syllable along the syllable block (every syllable has a CP949 code,
// so the stored text stays a valid INI text); anything else is kept.
constexpr int kCallerScrambleShift = 7;
constexpr int kCallerPrintableFirst = 0x21;
// Both ends are included, which makes 94 characters here and 11172 syllables below.
constexpr int kCallerPrintableCount = 0x7E - 0x21 + 1;
constexpr int kCallerHangulFirst = 0xAC00;
constexpr int kCallerHangulCount = 0xD7A3 - 0xAC00 + 1;

QChar callerRotate(QChar c, int first, int count, int by) {
    // Moves c within its range and wraps at the ends. Adding count before the last remainder keeps
    // the sum from going negative for a backward shift. With by 7, 'z' has offset 89, (89 + 7 +
    // 94) % 94 is 2, and the result is '#'; with by -7, (2 - 7 + 94) % 94 is 89 again.
    const int u = c.unicode();
    if (u < first || u >= first + count) return c;
    return QChar(first + (u - first + by % count + count) % count);
}

QString callerShift(const QString& text, int by) {
    QString out = text;
    // The two ranges do not overlap and a rotated character stays in its own, so no character is
    // moved twice. Blanks and the length of the text are unchanged.
    for (QChar& c : out)
        c = callerRotate(callerRotate(c, kCallerPrintableFirst, kCallerPrintableCount, by), kCallerHangulFirst,
                         kCallerHangulCount, by);
    return out;
}

} // namespace

// A value stored for ReadCallerSettings to unscramble has to be written through this function.
// Changing the shift would make values already stored read back differently.
QString CallerScramble(const QString& text) {
    return callerShift(text, kCallerScrambleShift);
}

QString CallerUnscramble(const QString& stored) {
    return callerShift(stored, -kCallerScrambleShift);
}

TCallerSettings ReadCallerSettings(const QString& callerIni, const QString& userIni) {
    TCallerSettings s;
    const IniFile ini(callerIni);
    const QString set = QStringLiteral("SET");
    const auto text = [&](const char* key, const QString& def) {
        return ini.readString(set, QLatin1String(key), def);
    };
    // A flag is on only when its key reads exactly "Y".
    const auto flag = [&](const char* key, bool def) {
        return text(key, def ? QStringLiteral("Y") : QStringLiteral("N")) == QLatin1String("Y");
    };
    // Each line passes the member's present value as the default, so the constructor has to run
    // before these reads.
    s.PRTON = flag("PRTON", s.PRTON);
    s.SCRON = flag("SCRON", s.SCRON);
    s.AUTGO = flag("AUTGO", s.AUTGO);
    s.CIDSH = flag("CIDSH", s.CIDSH);
    s.BIGON = flag("BIGON", s.BIGON);
    s.MEMON = flag("MEMON", s.MEMON);
    s.MEMGO = flag("MEMGO", s.MEMGO);
    s.COLON = flag("COLON", s.COLON);
    s.ENTON = flag("ENTON", s.ENTON);
    s.DAYON = flag("DAYON", s.DAYON);
    s.TIMON = flag("TIMON", s.TIMON);
    s.CLPON = flag("CLPON", s.CLPON);
    s.TOPON = flag("TOPON", s.TOPON);
    s.MOSON = flag("MOSON", s.MOSON);
    s.COPON = flag("COPON", s.COPON);
    s.CIDNO = flag("CIDNO", s.CIDNO);
    s.NOBAL = flag("NOBAL", s.NOBAL);
    s.NOLEN = flag("NOLEN", s.NOLEN);
    s.SPMON = flag("SPMON", s.SPMON);
    s.MEMOFF = flag("MEMOFF", s.MEMOFF);
    s.ADDNO = text("ADDNO", s.ADDNO);
    s.CIDIS = text("CIDIS", s.CIDIS);
    s.OKCALL = text("OKCALL", s.OKCALL);
    s.MYCALL = text("MYCALL", s.MYCALL);
    for (int n = 1; n <= 5; ++n) {
        s.CIDP[n - 1] = ini.readString(set, QStringLiteral("CIDP%1").arg(n), s.CIDP[n - 1]);
        // The device has no default of its own here, unlike the port setting above it.
        s.CIDDEV[n - 1] = ini.readString(set, QStringLiteral("CIDDEV%1").arg(n));
        // The key holds port and line as two digits: "CIDN23" goes to CIDN[1][2].
        for (int line = 1; line <= 5; ++line)
            s.CIDN[n - 1][line - 1] =
                ini.readString(set, QStringLiteral("CIDN%1%2").arg(n).arg(line), s.CIDN[n - 1][line - 1]);
    }
    for (int i = 6; i <= 20; ++i) {
        // The number is padded to two digits, so the keys run from "CIDx06" to "CIDx20".
        const QString key = QStringLiteral("CIDx%1").arg(i, 2, 10, QLatin1Char('0'));
        s.CIDx[i - 6] = ini.readString(set, key, s.CIDx[i - 6]);
    }
    s.SCRIS = text("SCRIS", s.SCRIS);
    s.LINIS = text("LINIS", s.LINIS);
    s.FLDNA = text("FLDNA", s.FLDNA);
    s.FLDNB = text("FLDNB", s.FLDNB);
    s.ChkNA = text("ChkNA", s.ChkNA);
    s.ChkNB = text("ChkNB", s.ChkNB);

    // The service accounts come from the user's file, not from the caller file read above.
    const IniFile user(userIni);
    s.KTOn = user.readString(QStringLiteral("KT"), QStringLiteral("UserOK")) == QLatin1String("Y");
    // The default "_" passes through the shift as well, so a missing key yields "X" and not an
    // empty text.
    s.KTUserID = CallerUnscramble(user.readString(QStringLiteral("KT"), QStringLiteral("UserID"), QStringLiteral("_")));
    s.KTUserPW = CallerUnscramble(user.readString(QStringLiteral("KT"), QStringLiteral("UserPW"), QStringLiteral("_")));
    s.LGOn = user.readString(QStringLiteral("LGCEN"), QStringLiteral("UserOK")) == QLatin1String("Y");
    // Bounded to 0..8, the valid indexes of the nine LGLines entries; a stored 12 becomes 8.
    s.LGLine = qBound(0, user.readInteger(QStringLiteral("LGCEN"), QStringLiteral("LINE"), 0), 8);
    for (int k = 0; k < 9; ++k) {
        // Keys count from 01 while the array counts from 0: US01, ID01 and PW01 fill LGLines[0].
        const QString no = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        TCallerSettings::TLgLine& line = s.LGLines[k];
        line.Used = user.readString(QStringLiteral("LGCEN"), QStringLiteral("US") + no) == QLatin1String("Y");
        line.Number = CallerUnscramble(user.readString(QStringLiteral("LGCEN"), QStringLiteral("ID") + no, QStringLiteral("_")));
        line.Password = CallerUnscramble(user.readString(QStringLiteral("LGCEN"), QStringLiteral("PW") + no, QStringLiteral("_")));
    }
    return s;
}

TCallerBarSettings ReadCallerBarSettings(const QString& callerIni) {
    const IniFile ini(callerIni);
    // A missing key counts as on here. ReadCallerSettings reads CIDNO too but takes its default
    // from the settings object, so a change to one default does not reach the other.
    const auto on = [&](const char* key) {
        return ini.readString(QStringLiteral("SET"), QLatin1String(key), QStringLiteral("Y")) == QLatin1String("Y");
    };
    TCallerBarSettings s;
    s.CIDNO = on("CIDNO");
    s.Lookup.DDDNO = on("DDDNO");
    s.Lookup.CurGo = on("CurGo");
    return s;
}

} // namespace qb::callerid
