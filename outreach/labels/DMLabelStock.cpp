// The label stocks and their settings file.
#include "outreach/labels/DMLabelStock.h"

#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <algorithm>
#include <cmath>

namespace qb::outreach {

namespace {

// One setting's name in the file and its default. The table is indexed by the value of DMKey, so a
// new key needs its row at the same place, or names and values of later keys shift.
struct KeyRow {
    const char* name;
    const char* def; // UTF-8
};
// In the order of DMKey.
const KeyRow kKeys[DMKeyCount] = {
    {"TOPMARGIN", "0"},       {"LEFTMARGIN", "0"},    {"ROWMARGIN", "0"},       {"COLMARGIN", "0"},
    {"CROWMARGIN", "0"},      {"PCOLMARGIN", "0"},    {"FROMIS", " 보냄"},      {"TOIS", " 귀하"},
    {"SEQOK", "N"},           {"SENDOK", "N"},        {"REVEOK", "N"},          {"COMPOK", "N"},
    {"DAMDANGOK", "N"},       {"CHANINFOOK", "N"},    {"INFOOK", "N"},          {"AIROK", "N"},
    {"NAMECOLMARGIN", "0"},   {"POSTCOLMARGIN", "0"}, {"FONTNAMET1", "굴림체"}, {"FONTSIZET1", "10"},
    {"FONTNAMET2", "굴림체"}, {"FONTSIZET2", "10"},   {"FONTNAMET3", "굴림체"}, {"FONTSIZET3", "10"},
    {"FONTNAMET4", "굴림체"}, {"FONTSIZET4", "12"},   {"FONTNAMEF1", "굴림체"}, {"FONTSIZEF1", "10"},
    {"FONTNAMEF2", "굴림체"}, {"FONTSIZEF2", "10"},   {"FONTNAMEF3", "굴림체"}, {"FONTSIZEF3", "10"},
    {"FONTNAMEF4", "굴림체"}, {"FONTSIZEF4", "12"},
};

// These sections share the file with one section per stock, named by its key such as "L25"; a new
// stock must not take one of these names.
const QString kSet = QStringLiteral("SET");
const QString kPaperNo = QStringLiteral("PAPERNO");
const QString kInfo = QStringLiteral("DMINFO");
const QString kPrint = QStringLiteral("DMPRINT");

// A value as written: one with blanks at either end, or in quotes already, is
// put in quotes, since reading trims a value and strips a pair of quotes
// (" 귀하" must come back with its blank).
QString iniValue(const QString& value) {
    // The empty test comes first because front and back need at least one character. A plain "굴림체"
    // is written as it is.
    const bool edge =
        !value.isEmpty() && (value.front().isSpace() || value.back().isSpace() ||
                             value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''));
    return edge ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

// Works on a copy, so the caller's values stay without quotes. The folder is made first because
// the settings file lies in the program's log folder, which may not exist yet.
bool writeSection(const QString& section, const QList<IniEntry>& entries) {
    paths::makeDir(xProgramLogDir());
    QList<IniEntry> quoted = entries;
    for (IniEntry& e : quoted)
        e.value = iniValue(e.value);
    return writeIniEntries(dmSettingsFile(), section, quoted);
}

} // namespace

QString dmKeyName(DMKey key) {
    return QLatin1String(kKeys[int(key)].name);
}

QString dmKeyDefault(DMKey key) {
    return QString::fromUtf8(kKeys[int(key)].def);
}

QString dmKeyDefault(const DMStock& stock, DMKey key) {
    // Labels sit on the stock's grid: no extra row or column gap. Where a
    // label carries the sender block, the same two settings place the
    // addressee block under it and to its right, clear of it.
    if (stock.senderOnLabel && key == DMKey::ROWMARGIN) return QStringLiteral("5");
    if (stock.senderOnLabel && key == DMKey::COLMARGIN) return QStringLiteral("10");
    return dmKeyDefault(key);
}

// Relies on name and size keys taking turns in DMKey, from FONTNAMET1 on, in the order of DMLine.
// The third line, for example, has its name two pairs, or four keys, after FONTNAMET1, and its
// size right behind it.
DMKey fontNameKey(DMLine line) {
    return DMKey(int(DMKey::FONTNAMET1) + 2 * int(line));
}

DMKey fontSizeKey(DMLine line) {
    return DMKey(int(fontNameKey(line)) + 1);
}

const std::array<DMStock, DMStockCount>& dmStocks() {
    // Columns stand before rows, as in the titles. The label print holds a sheet in an array of 10
    // rows by 4 columns, so a larger stock would need that array to grow. The table is static and
    // never changes, which lets papers keep pointers into it.
    static const std::array<DMStock, DMStockCount> stocks = {{
        {QStringLiteral("L25"), QStringLiteral(" 1. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )"), 2, 5, false,
         false},
        {QStringLiteral("L26"), QStringLiteral(" 2. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )"), 2, 6, false,
         false},
        {QStringLiteral("L27"), QStringLiteral(" 3. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )"), 2, 7, false,
         false},
        {QStringLiteral("L28"), QStringLiteral(" 4. 가로 2 x 세로 8    라벨용지 ( 2 x 8 )"), 2, 8, false,
         false},
        {QStringLiteral("L29"), QStringLiteral(" 5. 가로 2 x 세로 9    라벨용지 ( 2 x 9 )"), 2, 9, false,
         false},
        {QStringLiteral("L35"), QStringLiteral(" 6. 가로 3 x 세로 5    라벨용지 ( 3 x 5 )"), 3, 5, false,
         false},
        {QStringLiteral("L36"), QStringLiteral(" 7. 가로 3 x 세로 6    라벨용지 ( 3 x 6 )"), 3, 6, false,
         false},
        {QStringLiteral("L37"), QStringLiteral(" 8. 가로 3 x 세로 7    라벨용지 ( 3 x 7 )"), 3, 7, false,
         false},
        {QStringLiteral("L38"), QStringLiteral(" 9. 가로 3 x 세로 8    라벨용지 ( 3 x 8 )"), 3, 8, false,
         false},
        {QStringLiteral("L39"), QStringLiteral("10. 가로 3 x 세로 9    라벨용지 ( 3 x 9 )"), 3, 9, false,
         false},
        {QStringLiteral("L3A"), QStringLiteral("11. 가로 3 x 세로 10   라벨용지 ( 3 x 10 )"), 3, 10, false,
         false},
        {QStringLiteral("D21"), QStringLiteral("12. 띠    지 ( 2 x 1 )"), 2, 1, true, true},
        {QStringLiteral("D31"), QStringLiteral("13. 띠    지 ( 3 x 1 )"), 3, 1, true, true},
        {QStringLiteral("FRE"), QStringLiteral("14. 대 봉 투 ( 1 x 1 )"), 1, 1, true, false},
        {QStringLiteral("B12"), QStringLiteral("15. 대 봉 투 ( 1 x 2 )"), 1, 2, false, false},
        {QStringLiteral("B13"), QStringLiteral("16. 대 봉 투 ( 1 x 3 )"), 1, 3, false, false},
        {QStringLiteral("B14"), QStringLiteral("17. 대 봉 투 ( 1 x 4 )"), 1, 4, false, false},
        {QStringLiteral("B16"), QStringLiteral("18. 대 봉 투 ( 1 x 6 )"), 1, 6, false, false},
        {QStringLiteral("B23"), QStringLiteral("19. 중 봉 투 ( 2 x 3 )"), 2, 3, false, false},
        {QStringLiteral("MID"), QStringLiteral("20. 중 봉 투 ( 1 x 1 )"), 1, 1, true, false},
        {QStringLiteral("LET"), QStringLiteral("21. 소 봉 투 ( 1 x 1 )"), 1, 1, true, false},
        {QStringLiteral("TIN"), QStringLiteral("22. 엽    서 ( 1 x 1 )"), 1, 1, true, false},
    }};
    return stocks;
}

bool TPaperData::on(DMKey key) const {
    // Only an exact "Y" switches an option on; "y" or an empty value counts as off.
    return (*this)[key] == QLatin1String("Y");
}

int TPaperData::number(DMKey key) const {
    return xStrToInt((*this)[key]);
}

report::PrtFont TPaperData::font(DMLine line) const {
    report::PrtFont f;
    // A font name with blanks around it in the file would not match a font, so they are dropped
    // here; the size is in points.
    f.name = xTrim((*this)[fontNameKey(line)]);
    f.size = number(fontSizeKey(line));
    return f;
}

QString dmSettingsFile() {
    return xProgramLogFile(QStringLiteral("ZNDM.INI"));
}

std::array<TPaperData, DMStockCount> loadPapers() {
    const IniFile ini(dmSettingsFile());
    std::array<TPaperData, DMStockCount> papers;
    for (int n = 0; n < DMStockCount; ++n) {
        TPaperData& p = papers[size_t(n)];
        // Points into the static stock table, so it stays valid when the papers are copied.
        p.stock = &dmStocks()[size_t(n)];
        // A key that is not in the file takes the default for this stock, so a first start without
        // a file still gives a full set of values.
        for (int k = 0; k < DMKeyCount; ++k)
            p.values[size_t(k)] =
                ini.readString(p.stock->key, dmKeyName(DMKey(k)), dmKeyDefault(*p.stock, DMKey(k)));
    }
    return papers;
}

bool savePapers(const std::array<TPaperData, DMStockCount>& papers) {
    bool ok = true;
    for (const TPaperData& p : papers) {
        QList<IniEntry> entries;
        for (int k = 0; k < DMKeyCount; ++k)
            entries.append({dmKeyName(DMKey(k)), p.values[size_t(k)]});
        // The write stands before `&& ok` so that it runs even after an earlier failure: one
        // section that cannot be written does not keep the others from being saved, and the result
        // is still false.
        ok = writeSection(p.stock->key, entries) && ok;
    }
    return ok;
}

int loadPaperNo() {
    // A missing number reads as 1, and so does one outside 1 to DMStockCount, such as 0.
    // savePaperNo does not test the range, so this is where it is kept.
    const int n = IniFile(dmSettingsFile()).readInteger(kSet, kPaperNo, 1);
    return n >= 1 && n <= DMStockCount ? n : 1;
}

bool savePaperNo(int paperNo) {
    return writeSection(kSet, {{kPaperNo, QString::number(paperNo)}});
}

DMSender DMSender::load() {
    const IniFile ini(dmSettingsFile());
    // Stands in for an address or name that has no entry yet; it is an ordinary value, so it is
    // printed like any other text until the user sets one.
    const QString unset = QStringLiteral("_");
    DMSender s;
    s.UserAddr1 = ini.readString(kInfo, QStringLiteral("USERADDR1"), unset);
    s.UserAddr2 = ini.readString(kInfo, QStringLiteral("USERADDR2"), unset);
    s.UserAddr3 = ini.readString(kInfo, QStringLiteral("USERADDR3"), unset);
    s.UserCall = ini.readString(kInfo, QStringLiteral("USERCALL"), unset);
    s.UserTele = ini.readString(kInfo, QStringLiteral("USERTELE"), QStringLiteral("02-xxx-xxxx"));
    return s;
}

bool DMSender::save() const {
    return writeSection(kInfo, {{QStringLiteral("UserAddr1"), UserAddr1},
                                {QStringLiteral("UserAddr2"), UserAddr2},
                                {QStringLiteral("UserAddr3"), UserAddr3},
                                {QStringLiteral("UserCall"), UserCall},
                                {QStringLiteral("UserTele"), UserTele}});
}

// The lines match the places where PrintSheet draws them. It leaves out the fourth line when AIROK
// is on, so `american` has to agree with that option: the Korean order under AIROK would lose
// UserCall. The telephone number is in neither order.
std::array<QString, 4> senderLines(const DMSender& s, bool american) {
    if (american) return {s.UserCall, s.UserAddr2, s.UserAddr1 + QLatin1Char(' ') + s.UserAddr3, QString()};
    return {s.UserAddr1, s.UserAddr2, s.UserAddr3, s.UserCall};
}

// Without entries the orientation reads as 1 and the printer index as -1.
DMPrintSettings DMPrintSettings::load() {
    const IniFile ini(dmSettingsFile());
    DMPrintSettings s;
    s.ORIENTATIONS = ini.readInteger(kPrint, QStringLiteral("ORIENTATIONS"), 1);
    s.PRINTERINDEX = ini.readInteger(kPrint, QStringLiteral("PRINTERINDEX"), -1);
    return s;
}

bool DMPrintSettings::save() const {
    return writeSection(kPrint, {{QStringLiteral("ORIENTATIONS"), QString::number(ORIENTATIONS)},
                                 {QStringLiteral("PRINTERINDEX"), QString::number(PRINTERINDEX)}});
}

// A resolution of zero or less gives 0, which dotsDown and dotsAcross take as "no scale". 4960
// dots at 600 dpi are 209.97 mm and give 210.
int pageMillimetres(int dots, int dpi) {
    if (dpi <= 0) return 0;
    return int(std::nearbyint(double(dots) / dpi * 25.4));
}

// The millimetres are those of the printable area, not of the paper; the paper's size and the
// area's offset on it are kept in dots for sheetOrigins.
DMPageMeasure DMPageMeasure::of(const report::PrtPage& page) {
    DMPageMeasure m;
    m.heightPx = page.heightDots;
    m.widthPx = page.widthDots;
    m.heightMm = pageMillimetres(page.heightDots, page.dpiY);
    m.widthMm = pageMillimetres(page.widthDots, page.dpiX);
    m.dpiY = page.dpiY;
    m.paperHeightPx = page.paperHeightDots;
    m.paperWidthPx = page.paperWidthDots;
    m.topPx = page.topDots;
    m.leftPx = page.leftDots;
    return m;
}

int DMPageMeasure::dotsDown(int mm) const {
    return heightMm > 0 ? int(std::trunc(double(mm) * heightPx / heightMm)) : 0;
}

int DMPageMeasure::dotsAcross(int mm) const {
    return widthMm > 0 ? int(std::trunc(double(mm) * widthPx / widthMm)) : 0;
}

int DMPageMeasure::fontHeight(int points) const {
    // As the platform's MulDiv: rounded, halves away from zero.
    return int(std::lround(double(points) * dpiY / 72.0));
}

// Divides the paper into equal labels and turns the places into canvas dots, which count from the
// corner of the printable area. It gives two sets: labelY and labelX are the label's edges and
// serve for clipping, rowY and colX are where the text starts, with the margins added.
DMSheetOrigins sheetOrigins(const TPaperData& paper, const DMPageMeasure& page) {
    const DMStock& s = *paper.stock;
    const int top = paper.number(DMKey::TOPMARGIN);
    const int left = paper.number(DMKey::LEFTMARGIN);
    // A margin of zero or less adds nothing.
    const int t = top > 0 ? page.dotsDown(top) : 0;
    const int l = left > 0 ? page.dotsAcross(left) : 0;
    const int rg = page.dotsDown(paper.number(DMKey::ROWMARGIN));
    // On a stock with sheetGap, COLMARGIN already moves the addressee block away from the sender
    // in PrintSheet, so the gap between columns has a setting of its own.
    const int cg = page.dotsAcross(paper.number(s.sheetGap ? DMKey::PCOLMARGIN : DMKey::COLMARGIN));
    // A sheet not measured (no paper size) is its printable area.
    const int paperH = page.paperHeightPx > 0 ? page.paperHeightPx : page.heightPx;
    const int paperW = page.paperWidthPx > 0 ? page.paperWidthPx : page.widthPx;
    // The offset is taken off only when the positions were measured on the paper; positions on the
    // bare printable area already start at its corner.
    const int areaTop = page.paperHeightPx > 0 ? page.topPx : 0;
    const int areaLeft = page.paperWidthPx > 0 ? page.leftPx : 0;
    DMSheetOrigins o;
    o.labelHeight = int(std::trunc(double(paperH) / s.rows));
    o.labelWidth = int(std::trunc(double(paperW) / s.columns));
    o.areaHeight = page.heightPx;
    o.areaWidth = page.widthPx;
    for (int i = 0; i < s.rows; ++i) {
        // Each place is worked out from the whole height, not by adding up cut label heights, so
        // fractions do not pile up: with 6 rows on 7016 dots and no gap the last starts at 5846,
        // where 5 times 1169 would give 5845.
        o.labelY.append(int(std::trunc(double(i) * paperH / s.rows + double(i) * rg)) - areaTop);
        // The margin counts from the label's edge on the paper. With 100 dots that cannot be
        // printed at the top and a margin of 118, the first row starts at 18; with no margin it
        // would be at -100 and is set to 0.
        o.rowY.append(std::max(0, t + o.labelY.last()));
    }
    for (int j = 0; j < s.columns; ++j) {
        o.labelX.append(int(std::trunc(double(j) * paperW / s.columns + double(j) * cg)) - areaLeft);
        o.colX.append(std::max(0, l + o.labelX.last()));
    }
    return o;
}

// Cuts the label down to what the printer can reach, and `line` keeps its texts inside the result.
// A first label 1403 dots high that starts at -100 becomes dots 0 to 1302.
QRect DMSheetOrigins::label(int i, int j) const {
    const QRect whole(labelX.value(j), labelY.value(i), labelWidth, labelHeight);
    return whole.intersected(QRect(0, 0, areaWidth, areaHeight));
}

} // namespace qb::outreach
