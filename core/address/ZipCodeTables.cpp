/*
 * Turns postcode source lines into table records and loads them into the tables. A source line is
 * cut into items, the items become a record, and the record gets its search text ETC, by which the
 * postal import recognises lines it already holds. Both full imports first check their source
 * files and whether the tables are free, and touch the data only after that, because the old
 * records cannot be brought back. Each source file then runs through one shared line reader, which
 * decodes the text and reports progress. The postal import fills a single table in ETC order, the
 * matching import makes one table for each province.
 */
#include "core/address/ZipCodeTables.h"

#include "core/address/xModuleAddress.h"

#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/xbase/create.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace qb::zip {
namespace {

// A row whose fullName is null can match only when areaCode compares short forms.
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

// Finds the row by exact province name, in the one form the caller asks for, then lets certain
// cities override the code of their province. The city is the first 6 bytes of the district, three
// Hangul syllables in code page 949: "부천시 원미구" gives "부천시", so with "경기" the answer is 032 and not
// 031.
QString areaCode(const QString& province, const QString& district, bool full) {
    const QString p = xTrim(province);
    const QString city = xTrim(cp949::left(district, 6));
    for (const Area& a : kAreas) {
        const char* name = full ? a.fullName : a.shortForm;
        if (!name || p != QString::fromUtf8(name)) continue;
        const QString shortForm = QString::fromUtf8(a.shortForm);
        // The exceptions test the short form of the row found, so they work for either form of the
        // province name.
        if (shortForm == QStringLiteral("경북") && city == QStringLiteral("경산시"))
            return QStringLiteral("053");
        if (shortForm == QStringLiteral("경기")) {
            if (city == QStringLiteral("광명시") || city == QStringLiteral("과천시"))
                return QStringLiteral("02");
            if (city == QStringLiteral("부천시")) return QStringLiteral("032");
        }
        return QString::fromLatin1(a.code);
    }
    return QStringLiteral("000");
}

// A line with fewer items than the parser expects yields empty fields instead of an index past the
// end; i must not be negative.
QString item(const QStringList& items, int i) {
    return i < items.size() ? items[i] : QString();
}

// Appends a blank and the word when the word is not blank.
void appendWord(QString& text, const QString& word) {
    if (!word.isEmpty()) text += QLatin1Char(' ') + word;
}

// Takes out the ASCII digits only, so "역삼1동" becomes "역삼동".
QString zipCodeTablesWithoutDigits(QString s) {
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

// Trimming after each step drops the blank that an empty part leaves behind: "서울", "강남구", "", "12"
// gives "서울 강남구 12".
QString postEtc(const QString& sido, const QString& gugun, const QString& dong, const QString& bunji) {
    QString province = xTrim(sido);
    if (province == QStringLiteral("세종")) province = QStringLiteral("세종시");
    QString etc = province;
    for (const QString& part : {gugun, dong, bunji})
        etc = xTrim(xTrim(etc) + QLatin1Char(' ') + xTrim(part));
    return etc;
}

// Only the town is left out together with its blank; the blank before the road name is added in
// every case.
QString zipEtc(const QString& gugun, const QString& dong, const QString& roadName) {
    QString etc = xTrim(gugun);
    appendWord(etc, xTrim(dong));
    etc += QLatin1Char(' ') + xTrim(roadName);
    return etc;
}

// The appended "|" closes the last item, so "a|b" splits into "a", "b" and an empty rest that is
// removed. An empty line gives one empty item. Items past the limit are dropped, not joined to the
// last one.
QStringList splitItems(const QString& line, int limit) {
    QStringList items = (line + QLatin1Char('|')).split(QLatin1Char('|'));
    items.removeLast(); // what follows the appended "|"
    if (items.size() > limit) items = items.mid(0, limit);
    for (QString& s : items)
        s = xTrim(s);
    return items;
}

// Items are taken by position, so the numbers below are the column layout of the source file,
// counted from 0. Columns not named here are passed over.
PostalRecord parsePostalLine(const QString& line) {
    const QStringList it = splitItems(line, 15);
    PostalRecord r;
    const QString code = item(it, 0);
    // Six digits get their hyphen; the five-digit codes stay as they are.
    r.ZIPCODE = xPostCodeForm(code);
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
    // The bracket holds BNAME first and DR second, each only when filled. With GUGUN "강남구", an
    // empty DONG, DNAME "테헤란로", BNAME "A" and DR "5" the text is "강남구 테헤란로 (A,5)"; with both empty
    // there is no bracket.
    QStringList note;
    if (!r.BNAME.isEmpty()) note << r.BNAME;
    if (!r.DR.isEmpty()) note << r.DR;
    if (!note.isEmpty()) r.ETC += QStringLiteral(" (") + note.join(QLatin1Char(',')) + QLatin1Char(')');
    // The full-name lookup fits only lines that spell the province out; a short form such as "서울"
    // would give "000" here.
    r.DDD = AreaCodeFull(r.SIDO, r.GUGUN);
    return r;
}

// Works by column position like parsePostalLine, with a layout of its own. DONG loses its digits
// before ETC is built, so the stored town and the search text agree: "강남구", "역삼1동", an empty RI,
// "12" and "3" give "강남구 역삼동 12 3".
MatchRecord parseMatchLine(const QString& line) {
    const QStringList it = splitItems(line, 23);
    MatchRecord r;
    r.SIDO = item(it, 1);
    r.GUGUN = item(it, 2);
    r.DONG = zipCodeTablesWithoutDigits(item(it, 3));
    r.RI = item(it, 4);
    r.SAN = item(it, 5);
    r.GBON = item(it, 6);
    r.GBU = item(it, 7);
    r.DNAME = item(it, 9);
    r.SUB = item(it, 10);
    r.KBON = item(it, 11);
    r.KBU = item(it, 12);
    r.KNAME = item(it, 13);
    r.ZIPCODE = item(it, 19);
    r.ETC = r.GUGUN;
    for (const QString& w : {r.DONG, r.RI, r.GBON, r.GBU})
        appendWord(r.ETC, w);
    return r;
}

QString importFolder() {
    const QString def = paths::join(xProgramDir(), QStringLiteral("ZIPCODE"));
    // The default passed to readString covers a missing entry, and the blank test below covers an
    // entry that is there but holds nothing.
    const QString set = IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
                            .readString(QStringLiteral("ZIPCODE"), QStringLiteral("ImportFolder"), def);
    return paths::native(xIsBlank(set) ? def : set);
}

// The order matters: ImportPostalFile skips a line whose ETC is already in the table, so where two
// files share an ETC the earlier file's record stays.
QStringList postalSourceFiles(const QString& folder) {
    static const char* regions[] = {"서울특별시",     "경기도",     "경상남북도", "인천광역시", "전라남북도",
                                    "제주특별자치도", "부산광역시", "울산광역시", "충청남북도", "대구광역시",
                                    "강원도",         "대전광역시", "광주광역시"};
    QStringList files;
    for (const char* r : regions)
        files << paths::native(paths::join(folder, QStringLiteral("우편번호/20120119_") +
                                                       QString::fromUtf8(r) + QStringLiteral(".txt")));
    return files;
}

// Each region fills a table of its own, so the order decides only which table is replaced first.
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
    QList<MatchSource> list;
    for (const auto& [region, table] : pairs)
        list.append(
            {paths::native(paths::join(folder, QStringLiteral("매칭자료/") + QString::fromUtf8(region) +
                                                   QStringLiteral("_대표지번(우편번호포함).txt"))),
             QString::fromLatin1(table)});
    return list;
}

// ---------------------------------------------------------------- imports

namespace {

using tables::DataSet;

// Reads a source file line by line (code page 949); blank lines carry nothing
// and are passed over. False when the file cannot be read.
bool forEachLine(const QString& path, const std::function<void(const QString&, qint64)>& take) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    qint64 n = 0;
    while (!f.atEnd()) {
        // The line is cut from the raw bytes before decoding. That works because no two-byte
        // character of code page 949 contains a line feed or carriage return byte.
        QByteArray bytes = f.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // Blank lines are counted before they are passed over, so n stays the line's true number
        // in the file.
        ++n;
        if (bytes.trimmed().isEmpty()) continue;
        take(cp949::decode(bytes), n);
    }
    return true;
}

// The first source file that is missing or cannot be read; empty when all can.
QString firstUnreadable(const QStringList& files) {
    for (const QString& path : files) {
        // Opening the file for real also finds one that exists but may not be read. The QFile
        // closes itself at the end of each round.
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return path;
    }
    return {};
}

// Opens the data set's table alone, as emptying needs it; false when another
// data set, window or PC has it open.
bool tryExclusive(DataSet& ds) {
    // The data set's own open table is closed first, so its position and order are lost either
    // way. After false the caller has to open it again; after true the caller must end with
    // releaseExclusive.
    ds.close();
    ds.setExclusive(true);
    try {
        ds.open();
    } catch (const Error&) {
        ds.setExclusive(false);
        return false;
    }
    return true;
}

// The exclusive flag is cleared even when closing fails, since otherwise the next open of this
// data set would ask for the table alone again.
void releaseExclusive(DataSet& ds) {
    try {
        ds.close();
    } catch (...) {
        ds.setExclusive(false);
        throw;
    }
    ds.setExclusive(false);
}

// Reads a source file line by line into `take`, telling the progress of each
// line; a file that cannot be read raises an error.
ImportOutcome importLines(const QString& path, const ImportProgress& progress,
                          const std::function<void(const QString&, ImportOutcome&)>& take) {
    // The counts travel by reference into `take`, while done is set only after the whole file was
    // read. An error raised by `take` passes straight through, and the counts so far are lost with
    // it.
    ImportOutcome out;
    const bool read = forEachLine(path, [&](const QString& line, qint64 n) {
        if (progress.onLine) progress.onLine(n);
        take(line, out);
    });
    if (!read) throw Error(QStringLiteral("Cannot read %1").arg(path));
    out.done = true;
    return out;
}

// The fields of an imported record and the members that fill them.
template <typename Record> using FieldMap = std::initializer_list<std::pair<const char*, QString Record::*>>;

// A namespace-scope initializer_list keeps its array for the life of the program, so appendRecord
// may take the list by value. A member added to the record reaches the table only when it is
// listed here too.
const FieldMap<PostalRecord> kPostalFields = {
    {"ZIPCODE", &PostalRecord::ZIPCODE}, {"SIDO", &PostalRecord::SIDO},   {"GUGUN", &PostalRecord::GUGUN},
    {"DONG", &PostalRecord::DONG},       {"DCODE", &PostalRecord::DCODE}, {"DNAME", &PostalRecord::DNAME},
    {"DR", &PostalRecord::DR},           {"BNAME", &PostalRecord::BNAME}, {"DDD", &PostalRecord::DDD},
    {"ETC", &PostalRecord::ETC}};
// The names on the left must be field names of the province tables, whose structure
// ImportMatchFiles takes from ZIPSW.
const FieldMap<MatchRecord> kMatchFields = {
    {"SIDO", &MatchRecord::SIDO},       {"GUGUN", &MatchRecord::GUGUN}, {"DONG", &MatchRecord::DONG},
    {"RI", &MatchRecord::RI},           {"SAN", &MatchRecord::SAN},     {"GBON", &MatchRecord::GBON},
    {"GBU", &MatchRecord::GBU},         {"DNAME", &MatchRecord::DNAME}, {"SUB", &MatchRecord::SUB},
    {"KBON", &MatchRecord::KBON},       {"KBU", &MatchRecord::KBU},     {"KNAME", &MatchRecord::KNAME},
    {"ZIPCODE", &MatchRecord::ZIPCODE}, {"ETC", &MatchRecord::ETC}};

template <typename Record> void appendRecord(DataSet& ds, const Record& r, FieldMap<Record> fields) {
    ds.append([&](DataSet& d) {
        for (const auto& [name, member] : fields)
            d.setField(QLatin1String(name), r.*member);
    });
}

// Speed mode for the length of an import, off again (committing) however it ends.
struct SpeedMode {
    DataSet& ds;
    explicit SpeedMode(DataSet& d) : ds(d) { ds.setSpeedMode(true); }
    // An exception leaving a destructor would end the program, so errors are held here. The data
    // set must outlive this object and still be open for the mode to be switched off.
    ~SpeedMode() {
        try {
            if (ds.active()) ds.setSpeedMode(false);
        } catch (...) {
        }
    }
};

} // namespace

ImportOutcome ImportPostalFile(DataSet& ds, const QString& path, const ImportProgress& progress) {
    // The data set must already be open and in ETC order, because the seek below uses the current
    // order.
    const int etcWidth = ds.fieldWidth(QStringLiteral("ETC"));
    return importLines(path, progress, [&](const QString& line, ImportOutcome& out) {
        const PostalRecord r = parsePostalLine(line);
        // The search text as the field will hold it. A record counts as there
        // only when its ETC is exactly this one: a longer text that begins
        // with it is another road.
        const QString etc = cp949::left(r.ETC, etcWidth);
        // A seek may stop at a longer key with the same beginning, hence the comparison. A deleted
        // record does not count as present. Lines that differ only beyond the field's width count
        // as the same, and the later one is skipped.
        if (ds.seek(etc) && ds.fieldTrim(QStringLiteral("ETC")) == etc && !ds.deleted()) {
            ++out.skipped;
            return;
        }
        appendRecord(ds, r, kPostalFields);
        ++out.added;
    });
}

ImportOutcome ImportPostalFiles(DataSet& ds, const QString& sourceFolder, const ImportProgress& progress) {
    ImportOutcome out;
    const QStringList files = postalSourceFiles(sourceFolder);
    // All files are checked before the table is touched, so a missing last file cannot leave it
    // half filled.
    const QString missing = firstUnreadable(files);
    if (!missing.isEmpty()) {
        xMessage(QStringLiteral("파일누락 : ") + missing);
        return out;
    }

    // The window goes on as it was when the table cannot be emptied.
    const qint64 before = ds.active() ? ds.recNo() : 0;
    // Order and record number are read before tryExclusive closes the table, as they could not be
    // asked for afterwards.
    const int order = ds.active() ? ds.order() : 1;
    if (!tryExclusive(ds)) {
        // tryExclusive left the data set closed, so it is opened again and put back on its order
        // and record before the user is told.
        OpenZIPCODE(xServerName(), ds, true, false);
        ds.setOrder(order);
        ds.go(before);
        xMessage(
            QStringLiteral("ZIPCODE 데이타베이스 전체삭제가 실패하였습니다\r원인은 파일이 사용중입니다"));
        return out;
    }
    try {
        // The old records are gone once this succeeds, so the checks that may refuse the import
        // stand before it.
        ds.zap();
    } catch (...) {
        // The caller's data set is handed back open for shared use before the error goes on, so
        // its window still has a table to show.
        releaseExclusive(ds);
        OpenZIPCODE(xServerName(), ds, true, false);
        throw;
    }
    releaseExclusive(ds);

    OpenZIPCODE(xServerName(), ds, true, false);
    // ImportPostalFile seeks by ETC, so this order has to be set before the first file.
    ds.setOrderTag(QStringLiteral("ETC"));
    {
        // The inner block switches speed mode off, and so commits, before the order changes and
        // the table moves to its last record.
        SpeedMode speed(ds);
        for (int i = 0; i < files.size(); ++i) {
            if (progress.onFile) progress.onFile(i + 1, int(files.size()), files[i]);
            // An error in one file ends the whole import; the records added up to then remain in
            // the table.
            const ImportOutcome one = ImportPostalFile(ds, files[i], progress);
            out.added += one.added;
            out.skipped += one.skipped;
        }
    }
    ds.setOrder(1);
    ds.goBottom();
    out.done = true;
    return out;
}

// Unlike the postal import there is no search for an equal ETC: each line that is not blank
// becomes a record, so repeated lines are stored repeatedly and skipped stays 0.
ImportOutcome ImportMatchFile(DataSet& ds, const QString& path, const ImportProgress& progress) {
    return importLines(path, progress, [&](const QString& line, ImportOutcome& out) {
        appendRecord(ds, parseMatchLine(line), kMatchFields);
        ++out.added;
    });
}

ImportOutcome ImportMatchFiles(const QString& programFolder, const QString& sourceFolder,
                               const ImportProgress& progress) {
    ImportOutcome out;
    // The list drives the file check, the probe for open tables and the filling, so the three
    // cannot disagree about which tables are meant.
    const QList<MatchSource> sources = matchSources(sourceFolder);
    QStringList files;
    for (const MatchSource& m : sources)
        files << m.file;
    const QString missing = firstUnreadable(files);
    if (!missing.isEmpty()) {
        xMessage(QStringLiteral("파일누락 : ") + missing);
        return out;
    }

    // Where xMatchZipCode and the lookups read the tables.
    const QString folder = tables::tableFolder(tables::table(u"ZIPSW"), programFolder);
    // On a first import the folder may not exist yet, and the tables are created in it below.
    paths::makeDir(folder);
    const QString inUse =
        QStringLiteral("ZIPDATA 데이타베이스 전체삭제가 실패하였습니다\r원인은 파일이 사용중입니다");

    // Nothing is touched while any of the tables is open elsewhere.
    for (const MatchSource& m : sources) {
        DataSet probe(m.table + QStringLiteral(".DBF"));
        probe.setDatabaseName(folder);
        // A table that does not exist cannot be in use, and it will be created anyway.
        if (!paths::exists(probe.path())) continue;
        if (!tryExclusive(probe)) {
            xMessage(inUse);
            return out;
        }
        // The probe holds a table only for the moment of the test, so another user may still open
        // one between here and its replacement.
        releaseExclusive(probe);
    }

    // The structure of the shipped ZIPSW.DBF, or the catalogue's.
    QList<xbase::FieldDef> fields;
    {
        // This has to run before the loop below, whose first round deletes this very ZIPSW.DBF.
        // The field list is copied, so it stays valid after the table is closed.
        DataSet source(QStringLiteral("ZIPSW.DBF"));
        source.setDatabaseName(folder);
        if (paths::exists(source.path())) {
            source.open();
            for (const xbase::FieldDesc& f : source.table().schema().fields)
                fields.append({f.name, f.type, f.length, f.decimals});
            source.close();
        } else {
            for (const xbase::FieldDesc& f : tables::table(u"ZIPSW").fields)
                fields.append({f.name, f.type, f.length, f.decimals});
        }
    }

    // Tables are replaced one after another. An error at the fifth leaves the first four new and
    // the last eleven as they were.
    for (int i = 0; i < sources.size(); ++i) {
        const MatchSource& m = sources[i];
        if (progress.onFile) progress.onFile(i + 1, int(sources.size()), m.file);
        DataSet ds(m.table + QStringLiteral(".DBF"));
        ds.setDatabaseName(folder);
        // The index goes together with its table, since its entries would point at records of the
        // old one.
        QFile::remove(ds.path());
        QFile::remove(ds.indexPath());
        const xbase::Status made = xbase::createTable(ds.path(), fields);
        if (!made) tables::raiseEngineError(made, ds.path());
        // Filled alone and without its index, which is built once at the end.
        ds.setExclusive(true);
        ds.open();
        {
            // The block ends speed mode while the data set is still open, as SpeedMode needs it;
            // releaseExclusive closes it right after.
            SpeedMode speed(ds);
            const ImportOutcome one = ImportMatchFile(ds, m.file, progress);
            out.added += one.added;
        }
        releaseExclusive(ds);
        // Opened once more through the usual routine, now without exclusive use, only for the
        // index removed above; no record is read.
        OpenZIPAREA(programFolder, ds, false, false);
        ds.close();
    }
    out.done = true;
    return out;
}

} // namespace qb::zip
