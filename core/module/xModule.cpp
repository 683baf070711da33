// xModule: settings stores, user rights, window state records.
#include "core/module/xModule.h"

#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QHash>

namespace {

using qb::IniFile;
namespace paths = qb::paths;

// Tests for the folder without making it. Readers that use this fall back to defaults when it is
// absent, while those that call ensureProgramLog create it even for a read.
bool programLogExists() { return paths::isDir(xProgramLogDir()); }
void ensureProgramLog() { paths::makeDir(xProgramLogDir()); }

IniFile stringIni() { return IniFile(xProgramLogFile(QStringLiteral("ZNSTRING.INI"))); }

char alignLetter(char a) { return a == 'R' || a == 'C' ? a : 'L'; }

} // namespace

// The wrap at 12 in xReadColor is written as a number, so a change in the length of this table
// must be made there too.
const std::array<quint32, 12> xAutoColors = {0xB8EBCA, 0xB7D0D7, 0xD1E2EF, 0x9BE8E0, 0xBBCDEA, 0x9CE2F1,
                                             0x82DFCC, 0xF0DFC4, 0xF4DBE9, 0xB7DBCB, 0xDED1C5, 0xCFD3BE};

QString xProgramDir() { return paths::programDir(); }
QString xProgramLogDir() { return paths::join(xProgramDir(), QStringLiteral("LOG")); }
QString xProgramLogFile(const QString& name) { return paths::join(xProgramLogDir(), name); }
QString xDataLogDir() { return paths::join(xServerName(), QStringLiteral("LOG")); }
QString xDataLogFile(const QString& name) { return paths::join(xDataLogDir(), name); }
// Makes the folder on each call, so even asking for the path touches the disk.
QString xDataDocDir() {
    const QString doc = paths::native(paths::join(xServerName(), QStringLiteral("DOC")));
    paths::makeDir(doc);
    return doc;
}

QString xServerFolder() {
    QString name = xProgramDir();
    if (programLogExists())
        name = IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
                   .readString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), xProgramDir());
    // A stored name of blanks would otherwise become the data folder, so the program folder is put
    // back before the path is converted.
    if (xIsBlank(name)) name = xProgramDir();
    return paths::toNative(name);
}

// xDataLogDir and xDataDocDir build on this upper-cased form; a caller that needs the letters as
// stored takes xServerFolder.
QString xServerName() {
    return xUpperAscii(xServerFolder());
}

// Only a stored "0" turns it off; a missing entry or LOG folder means on.
bool xAutoSave() {
    if (!programLogExists()) return true;
    return IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
               .readString(QStringLiteral("SERVER"), QStringLiteral("AutoSaveMode"), QStringLiteral("1")) !=
           QLatin1String("0");
}

// This switch lives in the data folder, whereas the rights it overrides are kept under the program
// folder. Without the LOG folder or the entry the answer is true; a stored text other than "Y"
// makes it false.
bool xPassNoUse() {
    if (!paths::isDir(xDataLogDir())) return true;
    return IniFile(xDataLogFile(QStringLiteral("ZNUSER.INI")))
               .readString(QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("Y")) ==
           QLatin1String("Y");
}

QString xUserName() { return xReadString(QStringLiteral("PASS"), QStringLiteral("NAME"), QStringLiteral("사용자")); }
QString xUserID() { return xReadString(QStringLiteral("PASS"), QStringLiteral("ID"), QStringLiteral("DOLVEN")); }

// While xPassNoUse holds, no stored right is looked at. Otherwise only "N" refuses: a missing
// entry reads as "Y", and a stored "n" counts as "N" because xReadString upper-cases it.
static bool right(const char* key) {
    if (xPassNoUse()) return true;
    return xReadString(QStringLiteral("PASS"), QLatin1String(key), QStringLiteral("Y")) != QLatin1String("N");
}
bool xRightAdd() { return right("ADD"); }
bool xRightRep() { return right("REP"); }
bool xRightDel() { return right("DEL"); }
bool xRightPrt() { return right("PRT"); }
bool xRightSup() { return right("SUP"); }
bool xRightCos() { return right("COS"); }

// The default is upper-cased along with the stored text, so this suits codes and flags; a
// lower-case value saved by xWriteString comes back in capitals.
QString xReadString(const QString& section, const QString& key, const QString& def) {
    // A caller that passes an empty default gets "_" for a missing entry and must compare with
    // that, not with an empty text.
    const QString d = xIsBlank(def) ? QStringLiteral("_") : def;
    ensureProgramLog();
    QString v = xUpperAscii(stringIni().readString(section, key, d));
    // Sort number 0 is lifted to 1, whether it was stored or came in as the default.
    if (key == QLatin1String("SORT") && v == QLatin1String("0")) v = QStringLiteral("1");
    return v;
}

bool xWriteString(const QString& section, const QString& key, const QString& value) {
    ensureProgramLog();
    return stringIni().writeString(section, key, value);
}

// A missing entry reads as 0, so a saved 0 cannot be told from nothing saved.
int xReadFound(const QString& key) {
    ensureProgramLog();
    return IniFile(xProgramLogFile(QStringLiteral("ZNFOUND.INI"))).readInteger(QStringLiteral("SET"), key, 0);
}

bool xWriteFound(const QString& key, int value) {
    ensureProgramLog();
    return IniFile(xProgramLogFile(QStringLiteral("ZNFOUND.INI"))).writeInteger(QStringLiteral("SET"), key, value);
}

// A read that may also write: mode "2" stores the number it moved on to. Mode "3", also the
// default, returns the user's colour, 0xFFFFFF when none is saved; another mode gives xFixedColor.
quint32 xReadColor() {
    ensureProgramLog();
    IniFile ini(xProgramLogFile(QStringLiteral("ZNCOLOR.INI")));
    const QString sec = QStringLiteral("COLOR");
    const int index = ini.readInteger(sec, QStringLiteral("Color"), 0);
    const QString mode = ini.readString(sec, QStringLiteral("ColorMode"), QStringLiteral("3"));
    const quint32 user = quint32(ini.readInteger(sec, QStringLiteral("ColorUser"), 0xFFFFFF));
    if (mode == QLatin1String("2")) {
        int next = index + 1;
        // Numbers run from 1 to 12 while the table index starts at 0. Reading 4 gives 5 and
        // xAutoColors[4]; reading 12 gives 13, which wraps to 1 and xAutoColors[0]. The lower
        // bound catches negative numbers in the file.
        if (next > 12 || next < 1) next = 1;
        ini.writeInteger(sec, QStringLiteral("COLOR"), next);
        return xAutoColors[size_t(next - 1)];
    }
    if (mode == QLatin1String("3")) return user;
    return xFixedColor;
}

// Without the LOG folder the window keeps its present size. Once the folder exists, a missing
// HEIGHT or WIDTH means 640 or 1022, whatever the present size is.
PositionRecord xReadPositionRecord(const QString& key, int defTop, int defLeft, QSize present) {
    PositionRecord r{defTop, defLeft, present.height(), present.width()};
    if (!programLogExists()) return r;
    IniFile ini(xProgramLogFile(QStringLiteral("ZNPOSITION.INI")));
    // The mark stands for "no entry", which lets each of the four values fall back on its own
    // while a saved 0 still counts.
    const QString mark = QStringLiteral("xxx");
    const QString top = ini.readString(key, QStringLiteral("TOP"), mark);
    const QString left = ini.readString(key, QStringLiteral("LEFT"), mark);
    const QString height = ini.readString(key, QStringLiteral("HEIGHT"), mark);
    const QString width = ini.readString(key, QStringLiteral("WIDTH"), mark);
    r.top = top == mark ? defTop : xStrToInt(top);
    r.left = left == mark ? defLeft : xStrToInt(left);
    r.height = height == mark ? 640 : xStrToInt(height);
    r.width = width == mark ? 1022 : xStrToInt(width);
    return r;
}

PositionRecord xCorrectPosition(PositionRecord rec, QSize screen) {
    // On a screen 768 high, top 728 stays, but 729 needs 769 and moves to 100. At width 1024, left
    // 1014 stays and 1015 moves to 10. Height and width are left alone.
    if (screen.height() < rec.top + 40) rec.top = 100;
    if (screen.width() < rec.left + 10) rec.left = 10;
    // The tests above look only at the bottom and right edges, so negative positions are caught
    // here.
    if (rec.top < 0) rec.top = 0;
    if (rec.left < 0) rec.left = 0;
    return rec;
}

bool xWritePositionRecord(const QString& key, const PositionRecord& rec) {
    ensureProgramLog();
    // The window's key is the section, and xReadPositionRecord looks up the same four names; a
    // name changed here must change there too.
    qb::writeIniEntries(xProgramLogFile(QStringLiteral("ZNPOSITION.INI")), key,
                        {{QStringLiteral("TOP"), QString::number(rec.top)},
                         {QStringLiteral("LEFT"), QString::number(rec.left)},
                         {QStringLiteral("HEIGHT"), QString::number(rec.height)},
                         {QStringLiteral("WIDTH"), QString::number(rec.width)}});
    return true;
}

static QString gridFile(const QString& name) { return xProgramLogFile(name + QStringLiteral(".INI")); }

// The caller's layout sets the number of columns. Saved entries are matched by index alone, and a
// column without an entry keeps the caller's value.
GridLayout xLoadGridLayout(const QString& name, const GridLayout& present) {
    ensureProgramLog();
    IniFile ini(gridFile(name));
    GridLayout out = present;
    if (ini.readString(QStringLiteral("VAR"), QStringLiteral("STA"), QStringLiteral("NO")) == QLatin1String("GO")) {
        for (int i = 0; i < out.columns.size(); ++i) {
            GridColumnLayout& c = out.columns[i];
            const QString idx = QString::number(i);
            c.field = ini.readString(QStringLiteral("FLD"), idx, c.field);
            c.width = ini.readInteger(QStringLiteral("LEN"), idx, c.width);
            const QString a = ini.readString(QStringLiteral("ALI"), idx, QString(QChar(alignLetter(c.align))));
            // A text other than L or R gives C, while alignLetter turns an unknown letter into L.
            // The default therefore passes through alignLetter, or an unknown letter from the
            // caller would come back as C.
            c.align = a == QLatin1String("L") ? 'L' : a == QLatin1String("R") ? 'R' : 'C';
        }
    }
    // Marks the columns as usable from the next load on. A reset thus lasts for one load: unless
    // xSaveGridLayout writes new columns in between, the following load takes the entries from
    // before the reset.
    ini.writeString(QStringLiteral("VAR"), QStringLiteral("STA"), QStringLiteral("GO"));
    int size = xStrToInt(ini.readString(QStringLiteral("VAR"), QStringLiteral("FSIZE"), QString::number(present.fontSize)));
    // A size outside 8 to 20 becomes 9, not the nearest limit: 24 gives 9. The caller's size, used
    // when none is saved, is held to the same range. The font is read whatever STA says, so it
    // survives a reset.
    if (size < 8 || size > 20) size = 9;
    out.fontSize = size;
    out.fontName = ini.readString(QStringLiteral("VAR"), QStringLiteral("FNAME"), QStringLiteral("굴림체"));
    return out;
}

// Leaves STA alone, so the saved columns count only because xLoadGridLayout has set "GO". For a
// name that was not loaded before, the first load takes just the font from here.
bool xSaveGridLayout(const QString& name, const GridLayout& layout) {
    ensureProgramLog();
    const QString file = gridFile(name);
    QList<qb::IniEntry> fld, len, ali;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const GridColumnLayout& c = layout.columns[i];
        const QString idx = QString::number(i);
        fld.append({idx, c.field});
        len.append({idx, QString::number(c.width)});
        ali.append({idx, QString(QChar(alignLetter(c.align)))});
    }
    qb::writeIniEntries(file, QStringLiteral("FLD"), fld);
    qb::writeIniEntries(file, QStringLiteral("LEN"), len);
    qb::writeIniEntries(file, QStringLiteral("ALI"), ali);
    qb::writeIniEntries(file, QStringLiteral("VAR"),
                        {{QStringLiteral("FSIZE"), QString::number(layout.fontSize)},
                         {QStringLiteral("FNAME"), layout.fontName}});
    return true;
}

bool xResetGrid(const QString& name) {
    ensureProgramLog();
    // Only the mark changes; the column entries stay in the file and the next load passes over
    // them.
    IniFile(gridFile(name)).writeString(QStringLiteral("VAR"), QStringLiteral("STA"), QStringLiteral("NO"));
    return true;
}

// ---------------------------------------------------------------- tax-invoice settings

const QList<TSGSetKey>& xSgsKeys() {
    // The supplier starts blank: a sample company or number on an invoice
    // would go out without anyone noticing. The prints ask for the supplier
    // while none is saved (xSgsSupplierMissing).
    static const QList<TSGSetKey> keys = {
        {0, "SGS_FRNO", QString()},
        {1, "SGS_FRNOJONG", QString()},
        {2, "SGS_FRCOMP", QString()},
        {3, "SGS_FRNAME", QString()},
        {4, "SGS_FRADDR1", QString()},
        {5, "SGS_FRADDR2", QStringLiteral("_")},
        {6, "SGS_FRUP", QString()},
        {7, "SGS_FRJONG", QString()},
        {8, "SGS_FRCONTACT", QString()},
        {9, "SGS_FRMOBILE", QString()},
        {10, "SGS_FREMAIL", QString()},
        {11, "SGS_HANName", QStringLiteral("Y")},
        {12, "SGS_HANSpec", QStringLiteral("Y")},
        {13, "SGS_SFORM", QStringLiteral("1")},
        {14, "SGS_GFORM", QStringLiteral("1")},
        {16, "SGS_NODANS", QStringLiteral("N")},
        {17, "SGS_ZEROHIDE", QStringLiteral("N")},
        {18, "SGS_ZEROBUGA", QStringLiteral("N")},
        {19, "SGS_ORGDAN", QStringLiteral("N")},
        {20, "SGS_NEWDAN", QStringLiteral("N")},
        {21, "SGS_GDATE", QStringLiteral("N")},
        {22, "SGS_DANOK", QStringLiteral("Y")},
        {23, "SGS_SEQOK", QStringLiteral("N")},
        {24, "SGS_SLINEOK", QStringLiteral("Y")},
        {25, "SGS_SLINE", QStringLiteral("_")},
        {26, "SGS_GLINEOK", QStringLiteral("N")},
        {27, "SGS_GLINE", QStringLiteral("_")},
        {28, "SGS_BUGAOK", QStringLiteral("Y")},
        {29, "SGS_BUGAPER", QStringLiteral("10")},
        {30, "SGS_ChangeNo", QStringLiteral("N")},
        {32, "SGS_DETOK", QStringLiteral("Y")},
        {33, "SGS_FRTEL1", QString()},
        {42, "SGS_GMISMODE", QStringLiteral("0")},
        {43, "SGS_GSPCOK", QStringLiteral("N")},
        {44, "SGS_SSPCOK", QStringLiteral("N")},
        {45, "SGS_GTrmOK", QStringLiteral("N")},
    };
    // The slot is the index into TSGSet::Slots, not the position in this list: 15, 31 and 34 to 41
    // have no key here.
    return keys;
}

// Only the exact text "_" is cleared, so a caller whose value may carry blanks trims it first, as
// xSupplierMissing does.
QString xSgsPrinted(const QString& value) { return value == QLatin1String("_") ? QString() : value; }

QString xSgsStored(const QString& key, const QString& value) {
    // What earlier versions wrote without anyone typing it: the settings
    // window's box captions, the sample number, the flag "Y" in the contact's boxes.
    static const QHash<QString, QStringList> placeholders = {
        {QStringLiteral("SGS_FRNO"), {QStringLiteral("000-00-00000")}},
        {QStringLiteral("SGS_FRNOJONG"), {QStringLiteral("000-00-00000")}},
        {QStringLiteral("SGS_FRCOMP"), {QStringLiteral("업체명")}},
        {QStringLiteral("SGS_FRNAME"), {QStringLiteral("대표자명"), QStringLiteral("대표자")}},
        {QStringLiteral("SGS_FRADDR1"), {QStringLiteral("주소(행정구역)")}},
        {QStringLiteral("SGS_FRADDR2"), {QStringLiteral("주소(상세주소)")}},
        {QStringLiteral("SGS_FRUP"), {QStringLiteral("업태")}},
        {QStringLiteral("SGS_FRJONG"), {QStringLiteral("종목")}},
        {QStringLiteral("SGS_FRTEL1"), {QStringLiteral("전화번호1")}},
        {QStringLiteral("SGS_FRTEL2"), {QStringLiteral("전화번호2")}},
        {QStringLiteral("SGS_FRCONTACT"), {QStringLiteral("담당자명"), QStringLiteral("Y")}},
        {QStringLiteral("SGS_FRMOBILE"), {QStringLiteral("휴대폰"), QStringLiteral("Y")}},
        {QStringLiteral("SGS_FREMAIL"), {QStringLiteral("이메일주소"), QStringLiteral("Y")}},
        // The quotation's own supplier keys.
        {QStringLiteral("SGS_FRTEL"), {QStringLiteral("전화번호")}},
        {QStringLiteral("SGS_FRFAX"), {QStringLiteral("팩스번호")}},
        {QStringLiteral("SGS_FRDAM"), {QStringLiteral("견적담당")}},
    };
    // The table's keys are in capitals, hence toUpper. Trimming serves the comparison only; a
    // value that is kept goes back with its blanks. "Y" is cleared for the contact's boxes but
    // stays for flags such as SGS_BUGAOK, which have no row here.
    const auto it = placeholders.constFind(key.toUpper());
    return it != placeholders.constEnd() && it->contains(xTrim(value)) ? QString() : value;
}

bool xSupplierMissing(const QString& number, const QString& company) {
    const auto blank = [](const QString& v) { return xTrim(xSgsPrinted(xTrim(v))).isEmpty(); };
    QString digits = number;
    // Takes zeros and hyphens out of the copy used for the test: "000-00-00000" leaves nothing and
    // counts as blank, while "120-00-00000" leaves "12".
    digits.remove(QLatin1Char('0')).remove(QLatin1Char('-'));
    // Both must be blank; a company name without a number is enough to count as a supplier.
    return blank(digits) && blank(company);
}

bool xSgsSupplierMissing(const TSGSet& settings) {
    return xSupplierMissing(settings.SGS_FRNO(), settings.SGS_FRCOMP());
}

TSGSet LoadSgsSettings() {
    ensureProgramLog();
    const IniFile ini(xProgramLogFile(QStringLiteral("ZNTYPE.INI")));
    const QString section = QStringLiteral("SGS");
    TSGSet set;
    // Defaults pass through xSgsStored as well, so a new default must not equal one of that key's
    // placeholders or it would load as empty. Slots without a key keep what TSGSet starts with.
    for (const TSGSetKey& k : xSgsKeys())
        set.Slots[size_t(k.slot)] =
            xSgsStored(QLatin1String(k.key), ini.readString(section, QLatin1String(k.key), k.def));
    return set;
}
