/*
 * Turns lines of address text files into records and holds the fixed lists that go with them: area
 * codes by province, source file names and target table names. Both parsers cut a line with
 * splitItems, pick items by position and compose the address in ETC; the postal parser also looks
 * up the area code. The composing functions postEtc and zipEtc do the same for records typed in or
 * rebuilt. The functions keep no state between calls, and importFolder alone reads a setting.
 */
#include "core/ZipCodeTables.h"

#include "core/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <array>

namespace qb::zip {
namespace {

// The codes are text because their leading zero must survive. Names are compared whole, so a
// province matches in the form asked for and in no other.
struct Area {
    const char* shortForm;
    const char* fullName; // nullptr: known by its short form only
    const char* code;
};
// Gyeongbuk and Gyeonggi have cities of their own code (below).
constexpr std::array<Area, 17> kAreas = {{
    {"서울", "서울특별시", "02"},
    {"인천", "인천광역시", "032"},
    {"강원", "강원도", "033"},
    {"충남", "충청남도", "041"},
    {"대전", "대전광역시", "042"},
    {"충북", "충청북도", "043"},
    {"세종", nullptr, "044"},
    {"부산", "부산광역시", "051"},
    {"울산", "울산광역시", "052"},
    {"대구", "대구광역시", "053"},
    {"경남", "경상남도", "055"},
    {"전남", "전라남도", "061"},
    {"광주", "광주광역시", "062"},
    {"전북", "전라북도", "063"},
    {"제주", "제주특별자치도", "064"},
    {"경북", "경상북도", "054"},
    {"경기", "경기도", "031"},
}};

QString areaCode(const QString& province, const QString& district, bool full) {
    const QString p = xTrim(province);
    // Six CP949 bytes are three Hangul characters, enough for the city names tested below: "부천시
    // 원미구" gives "부천시", and with "경기도" the code becomes "032" instead of "031".
    const QString city = xTrim(cp949::left(district, 6));
    for (const Area& a : kAreas) {
        const char* name = full ? a.fullName : a.shortForm;
        // The null test must stay in front, since such a row has no full name to compare.
        if (!name || p != QString::fromUtf8(name)) continue;
        const QString shortForm = QString::fromUtf8(a.shortForm);
        // The exceptions are tested on the short form, so they hold whichever form the caller
        // passed. They must come before the province's general code is returned.
        if (shortForm == QStringLiteral("경북") && city == QStringLiteral("경산시"))
            return QStringLiteral("053");
        if (shortForm == QStringLiteral("경기")) {
            if (city == QStringLiteral("광명시") || city == QStringLiteral("과천시"))
                return QStringLiteral("02");
            if (city == QStringLiteral("부천시")) return QStringLiteral("032");
        }
        return QString::fromLatin1(a.code);
    }
    // An unknown or blank province gives "000", not an empty text.
    return QStringLiteral("000");
}

QString item(const QStringList& items, int i) {
    // A line with too few items gives empty fields instead of an index past the end.
    return i < items.size() ? items[i] : QString();
}

// Appends a blank and the word when the word is not blank.
void appendWord(QString& text, const QString& word) {
    if (!word.isEmpty()) text += QLatin1Char(' ') + word;
}

QString withoutDigits(QString s) {
    // Only the digits 0 to 9 go, wherever they stand: "종로1가" becomes "종로가".
    s.removeIf([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    return s;
}

} // namespace

QString AreaCodeShort(const QString& province, const QString& district) {
    return areaCode(province, district, false);
}
QString AreaCodeFull(const QString& province, const QString& district) {
    return areaCode(province, district, true);
}

QString postEtc(const QString& sido, const QString& gugun, const QString& dong, const QString& bunji) {
    QString province = xTrim(sido);
    // This one province is written with its ending in the address; the others keep the form they
    // came in.
    if (province == QStringLiteral("세종")) province = QStringLiteral("세종시");
    QString etc = province;
    // Trimming in each round keeps a blank part from leaving two spaces: "서울", "종로구", "" and "1"
    // give "서울 종로구 1".
    for (const QString& part : {gugun, dong, bunji})
        etc = xTrim(xTrim(etc) + QLatin1Char(' ') + xTrim(part));
    return etc;
}

QString zipEtc(const QString& gugun, const QString& dong, const QString& roadName) {
    // A blank town is passed over: "종로구", "" and "세종대로" give "종로구 세종대로".
    QString etc = xTrim(gugun);
    appendWord(etc, xTrim(dong));
    etc += QLatin1Char(' ') + xTrim(roadName);
    return etc;
}

QStringList splitItems(const QString& line, int limit) {
    // Empty items keep their place, since the parsers go by position: "a||c" gives three items,
    // the middle one empty. An empty line gives one empty item.
    QStringList items = (line + QLatin1Char('|')).split(QLatin1Char('|'));
    items.removeLast(); // what follows the appended "|"
    if (items.size() > limit) items = items.mid(0, limit);
    for (QString& s : items)
        s = xTrim(s);
    return items;
}

PostalRecord parsePostalLine(const QString& line) {
    const QStringList it = splitItems(line, 15);
    PostalRecord r;
    const QString code = item(it, 0);
    // "110034" becomes "110-034". Characters after the sixth are dropped, and the hyphen is set
    // even when the code is short or empty.
    r.ZIPCODE = code.left(3) + QLatin1Char('-') + code.mid(3, 3);
    r.SIDO = item(it, 2);
    r.GUGUN = item(it, 3);
    r.DONG = item(it, 4);
    r.DCODE = item(it, 5);
    r.DNAME = item(it, 6);
    r.DR = item(it, 10);
    r.BNAME = item(it, 12);
    r.ETC = r.GUGUN;
    appendWord(r.ETC, r.DONG);
    r.ETC += QLatin1Char(' ') + r.DNAME;
    // The bracket holds whichever of the two names is present: one alone gives " (BNAME)", both
    // are joined by a comma, and with neither there is no bracket.
    QStringList note;
    if (!r.BNAME.isEmpty()) note << r.BNAME;
    if (!r.DR.isEmpty()) note << r.DR;
    if (!note.isEmpty()) r.ETC += QStringLiteral(" (") + note.join(QLatin1Char(',')) + QLatin1Char(')');
    // The lookup takes the full province name, so SIDO must stand in the line in that form.
    r.DDD = AreaCodeFull(r.SIDO, r.GUGUN);
    return r;
}

MatchRecord parseMatchLine(const QString& line) {
    const QStringList it = splitItems(line, 23);
    MatchRecord r;
    r.SIDO = item(it, 1);
    r.GUGUN = item(it, 2);
    // The digits go before ETC is composed, so the address has the town without them too.
    r.DONG = withoutDigits(item(it, 3));
    r.RI = item(it, 4);
    r.SAN = item(it, 5);
    r.GBON = item(it, 6);
    r.GBU = item(it, 7);
    r.DNAME = item(it, 9);
    r.SUB = item(it, 10);
    r.KBON = item(it, 11);
    r.KBU = item(it, 12);
    r.KNAME = item(it, 13);
    // The postcode is taken as it stands, with no hyphen added as in parsePostalLine.
    r.ZIPCODE = item(it, 19);
    r.ETC = r.GUGUN;
    // Blank parts are skipped, and the lot numbers follow as words of their own: "종로구", "청운동", "",
    // "12" and "3" give "종로구 청운동 12 3".
    for (const QString& w : {r.DONG, r.RI, r.GBON, r.GBU})
        appendWord(r.ETC, w);
    return r;
}

QString importFolder() {
    const QString def = paths::join(xProgramDir(), QStringLiteral("ZIPCODE"));
    const QString set = IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
                            .readString(QStringLiteral("ZIPCODE"), QStringLiteral("ImportFolder"), def);
    // The default serves a missing entry through readString, and an entry that is there but blank
    // through this test.
    return paths::native(xIsBlank(set) ? def : set);
}

QStringList postalSourceFiles(const QString& folder) {
    static const char* regions[] = {"서울특별시",     "경기도",     "경상남북도", "인천광역시", "전라남북도",
                                    "제주특별자치도", "부산광역시", "울산광역시", "충청남북도", "대구광역시",
                                    "강원도",         "대전광역시", "광주광역시"};
    QStringList files;
    // The names are only put together here; whether a file exists is not tested. The list keeps
    // the order of the regions above.
    for (const char* r : regions)
        files << paths::native(paths::join(folder, QStringLiteral("우편번호/20120119_") +
                                                       QString::fromUtf8(r) + QStringLiteral(".txt")));
    return files;
}

QList<MatchSource> matchSources(const QString& folder) {
    static const std::array<std::pair<const char*, const char*>, 16> pairs = {{
        {"서울", "ZIPSW"},
        {"강원", "ZIPKW"},
        {"경기", "ZIPGG"},
        {"경남", "ZIPKN"},
        {"경북", "ZIPKB"},
        {"광주", "ZIPKJ"},
        {"대구", "ZIPDG"},
        {"대전", "ZIPDJ"},
        {"부산", "ZIPBS"},
        {"울산", "ZIPUS"},
        {"인천", "ZIPIC"},
        {"전남", "ZIPJN"},
        {"전북", "ZIPJB"},
        {"제주", "ZIPJJ"},
        {"충남", "ZIPCN"},
        {"충북", "ZIPCB"},
    }};
    // Each region's file is paired with a table of its own, so the regions stay apart after the
    // import.
    QList<MatchSource> list;
    for (const auto& [region, table] : pairs)
        list.append(
            {paths::native(paths::join(folder, QStringLiteral("매칭자료/") + QString::fromUtf8(region) +
                                                   QStringLiteral("_대표지번(우편번호포함).txt"))),
             QString::fromLatin1(table)});
    return list;
}

} // namespace qb::zip
