/*
 * Reads the TARVO section of LOG\ZNTARVO.INI under the given folder into a settings struct and
 * hands it back by value. The file is opened afresh on each call and nothing is written to it.
 */
#include "orders/CourierRun.h"

#include "core/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

namespace qb::orders {

TarvoSettings LoadTarvoSettings(const QString& folder) {
    const QString log = paths::join(folder, QStringLiteral("LOG"));
    // Loading also creates the LOG folder, so a first run leaves it in place even though no
    // settings file exists yet.
    paths::makeDir(log);
    const IniFile ini(paths::join(log, QStringLiteral("ZNTARVO.INI")));
    const QString section = QStringLiteral("TARVO");
    // Trimming comes after the default has been chosen. A key read without a default falls back to
    // an empty text, so the user of the struct has to allow for empty sender fields.
    const auto read = [&](const char* key, const QString& def = QString()) {
        return xTrim(ini.readString(section, QLatin1String(key), def));
    };
    TarvoSettings s;
    s.PrtGb = read("PrtGb", QStringLiteral("해솔담"));
    s.EdiComCd = read("EdiComCd", QStringLiteral("73915062"));
    s.UserID = read("UserID", QStringLiteral("haesoldam"));
    s.UserPwd = read("UserPwd", QStringLiteral("6385"));
    s.PrtNm = read("PrtNm", QStringLiteral("TDP-244"));
    s.PrintType = read("PrintType", QStringLiteral("LabelTSC"));
    s.PrintName = read("PrintName", QStringLiteral("TSC TDP-244"));
    // The offsets stay text like every other setting; no number is checked here.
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
    s.TackCode = read("TackCode", QStringLiteral("406"));
    s.TackCorp = read("TackCorp", QStringLiteral("보령"));
    s.Mode = read("Mode", QStringLiteral("TEST"));
    s.TCode = read("TCode", QStringLiteral("Y"));
    return s;
}

} // namespace qb::orders
