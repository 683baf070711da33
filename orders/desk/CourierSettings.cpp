/*
 * Loads and saves two groups of settings, the courier's and the delivery notice's, as plain
 * structs in INI files under a folder the caller picks. Each load or save works out its path
 * through one helper, which makes the LOG folder first, so even a load can create it. Nothing is
 * cached here: a load opens the file anew, and a save writes the struct it is given. Loads trim
 * and fill in defaults, while saves write the values as they stand.
 */
#include "orders/desk/CourierRun.h"

#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

namespace qb::orders {

namespace {

// Load and save share these section names, so what one writes the other finds.
const QString kTarvo = QStringLiteral("TARVO");
const QString kSong = QStringLiteral("SONG");

// <folder>\LOG\<name>, the LOG folder made when missing.
QString logFile(const QString& folder, const QString& name) {
    const QString log = paths::join(folder, QStringLiteral("LOG"));
    // The result is not looked at: the path is returned whether or not the folder could be made.
    paths::makeDir(log);
    return paths::join(log, name);
}

} // namespace

TarvoSettings LoadTarvoSettings(const QString& folder) {
    const IniFile ini(logFile(folder, QStringLiteral("ZNTARVO.INI")));
    // Trimming matters for the exact comparisons in the struct: " TEST " in the file becomes
    // "TEST" and testMode() holds, while "test" stays as it is and counts as a real run.
    const auto read = [&](const char* key, const QString& def = QString()) {
        return xTrim(ini.readString(kTarvo, QLatin1String(key), def));
    };
    TarvoSettings s;
    s.PrtGb = read("PrtGb", QStringLiteral("해솔담"));
    s.EdiComCd = read("EdiComCd");
    s.UserID = read("UserID");
    s.UserPwd = read("UserPwd");
    s.PrtNm = read("PrtNm", QStringLiteral("TDP-244"));
    s.PrintType = read("PrintType", QStringLiteral("LabelTSC"));
    s.PrintName = read("PrintName", QStringLiteral("TSC TDP-244"));
    s.PrintTop = read("PrintTop", QStringLiteral("0"));
    s.PrintLeft = read("PrintLeft", QStringLiteral("0"));
    s.FromName = read("FromName", QStringLiteral("해솔담"));
    s.FromTele = read("FromTele");
    s.FromMobile = read("FromMobile");
    s.FromAddr1 = read("FromAddr1");
    s.FromAddr2 = read("FromAddr2");
    s.FromGood = read("FromGood", QStringLiteral("농산물"));
    s.TackName = read("TackName");
    s.TackMobile = read("TackMobile");
    s.TackCode = read("TackCode");
    s.TackCorp = read("TackCorp");
    // With no Mode line in the file the run stays in test mode; a real run needs another value
    // stored here.
    s.Mode = read("Mode", QStringLiteral("TEST"));
    s.TCode = read("TCode", QStringLiteral("Y"));
    return s;
}

bool SaveTarvoSettings(const QString& folder, const TarvoSettings& s) {
    // The keys must match those read in LoadTarvoSettings: a field left out here would not survive
    // a save and reload.
    const QList<IniEntry> entries = {
        {QStringLiteral("PrtGb"), s.PrtGb},           {QStringLiteral("EdiComCd"), s.EdiComCd},
        {QStringLiteral("UserID"), s.UserID},         {QStringLiteral("UserPwd"), s.UserPwd},
        {QStringLiteral("PrtNm"), s.PrtNm},           {QStringLiteral("PrintType"), s.PrintType},
        {QStringLiteral("PrintName"), s.PrintName},   {QStringLiteral("PrintTop"), s.PrintTop},
        {QStringLiteral("PrintLeft"), s.PrintLeft},   {QStringLiteral("FromName"), s.FromName},
        {QStringLiteral("FromTele"), s.FromTele},     {QStringLiteral("FromMobile"), s.FromMobile},
        {QStringLiteral("FromAddr1"), s.FromAddr1},   {QStringLiteral("FromAddr2"), s.FromAddr2},
        {QStringLiteral("FromGood"), s.FromGood},     {QStringLiteral("TackName"), s.TackName},
        {QStringLiteral("TackMobile"), s.TackMobile}, {QStringLiteral("TackCode"), s.TackCode},
        {QStringLiteral("TackCorp"), s.TackCorp},     {QStringLiteral("Mode"), s.Mode},
        {QStringLiteral("TCode"), s.TCode},
    };
    return writeIniEntries(logFile(folder, QStringLiteral("ZNTARVO.INI")), kTarvo, entries);
}

SongSettings LoadSongSettings(const QString& folder) {
    const IniFile ini(logFile(folder, QStringLiteral("QBTYPE.INI")));
    SongSettings s;
    // Without this key messageOn() is false, so the placeholder template below does not turn the
    // notice on.
    s.MessageOK = xTrim(ini.readString(kSong, QStringLiteral("MessageOK"), QStringLiteral("N")));
    s.Message = xTrim(ini.readString(kSong, QStringLiteral("Message"), QStringLiteral("메시지")));
    s.MobileK = xTrim(ini.readString(kSong, QStringLiteral("MobileK")));
    return s;
}

bool SaveSongSettings(const QString& folder, const SongSettings& s) {
    // An edited Message keeps its outer blanks in the file and loses them at the next load.
    return writeIniEntries(logFile(folder, QStringLiteral("QBTYPE.INI")), kSong,
                           {{QStringLiteral("MessageOK"), s.MessageOK},
                            {QStringLiteral("Message"), s.Message},
                            {QStringLiteral("MobileK"), s.MobileK}});
}

} // namespace qb::orders
