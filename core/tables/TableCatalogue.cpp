/*
 * Answers questions about catalogue rows: which row a name stands for, how its record is laid out,
 * and which folder and file hold it. Name lookups go through a hash built from catalogue() at the
 * first call and kept for the rest of the run; telephone fields have a sorted list built the same
 * way. For places, tablePath and the two periodPath overloads take the folder from tableFolder,
 * which looks at the disk again at each call, and add the file name themselves.
 */
#include "core/tables/TableCatalogue.h"

#include "platform/fs/paths.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace qb::tables {

bool TableDef::hasMemo() const {
    for (const xbase::FieldDesc& f : fields)
        if (f.type == 'M') return true;
    return false;
}

// The pointer leads into this row's own field list, so it holds only while the row lives and that
// list is unchanged.
const xbase::FieldDesc* TableDef::field(QByteArrayView fieldName) const {
    for (const xbase::FieldDesc& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

xbase::Schema TableDef::schema() const {
    xbase::Schema s;
    int offset = 1; // after the deletion byte
    // Taken by value, so the offsets go into the copy and the catalogue's row stays as it is.
    // Fields of 10 and 8 bytes get offsets 1 and 11, and the record length is 19.
    for (xbase::FieldDesc f : fields) {
        f.offset = offset;
        offset += f.length;
        s.fields.append(f);
    }
    s.recordLength = offset;
    return s;
}

QString TableDef::kindText() const {
    QStringList parts;
    if (kind.perPeriod) parts << QStringLiteral("PP");
    if (kind.fixedFolder) parts << QStringLiteral("FF");
    if (kind.openOnly) parts << QStringLiteral("OO");
    if (kind.rebuild) parts << QStringLiteral("SR");
    if (kind.nameFromDataSet) parts << QStringLiteral("DN");
    // "S" stands only when no flag is set; otherwise the order of the tests above fixes the text,
    // as in "FF, DN".
    if (parts.isEmpty()) parts << QStringLiteral("S");
    return parts.join(QStringLiteral(", "));
}

namespace {

// Names and file names, upper case, to rows; period tables under their routine.
const QHash<QString, const TableDef*>& index() {
    // The hash keeps addresses of rows, so catalogue() must go on returning the same unchanged
    // list. Of two rows with one key, the later replaces the earlier.
    static const QHash<QString, const TableDef*> byName = [] {
        QHash<QString, const TableDef*> h;
        for (const TableDef& def : catalogue()) {
            if (def.kind.perPeriod) {
                h.insert(def.routine.toUpper(), &def);
            } else {
                h.insert(def.name.toUpper(), &def);
                h.insert(def.fileName().toUpper(), &def);
            }
        }
        return h;
    }();
    return byName;
}

// Compares with '0' to '9' because QChar::isDigit also accepts the digits of other scripts. Empty
// text is refused, or a family of any length would get a file name without a period.
bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// An existing path, found case-insensitively, in one spelling (no doubled or
// trailing separators), so that callers can compare and join what they get.
QString found(const QString& path) {
    return QDir::cleanPath(paths::native(path));
}

QString programZipcode() {
    return found(paths::join(paths::programDir(), QStringLiteral("ZIPCODE")));
}

} // namespace

const TableDef* findTable(QStringView name) {
    // A name not in the hash gives nullptr, the default value of a pointer.
    return index().value(name.trimmed().toString().toUpper());
}

const TableDef& table(QStringView name) {
    const TableDef* def = findTable(name);
    Q_ASSERT_X(def, "qb::tables::table", "a table the catalogue lacks");
    return *def;
}

bool isPhoneField(QStringView field) {
    // Sorted without regard to case: a grid asks for every cell it reads, so
    // the name is looked up where it stands, with no copy made of it.
    const auto less = [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    static const QList<QString> phones = [&less] {
        QList<QString> names;
        for (const TableDef& def : catalogue())
            for (const QByteArray& name : def.phones)
                names.append(QString::fromLatin1(name));
        // Must use the same comparison as the binary search below; a name listed by several tables
        // does no harm.
        std::sort(names.begin(), names.end(), less);
        return names;
    }();
    const QStringView name = field.trimmed();
    const auto at = std::lower_bound(phones.cbegin(), phones.cend(), name, less);
    // lower_bound stops at the first name not below the one asked for, which may be a larger one.
    // "znm27" stops at "ZNM27" and neither is less, so they match.
    return at != phones.cend() && !less(name, *at);
}

QList<const TableDef*> dataFolderTables() {
    QList<const TableDef*> list;
    for (const TableDef& def : catalogue())
        if (def.provision == Provision::DataFolder) list.append(&def);
    return list;
}

QString TablePath::path() const {
    return found(paths::join(folder, file));
}

QString TablePath::indexPath() const {
    QString name = file;
    // "QBM.DBF" becomes "QBM" and then "QBM.NSX"; a name without the ending is kept whole.
    if (name.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive)) name.chop(4);
    return found(paths::join(folder, name + QStringLiteral(".NSX")));
}

QString tableFolder(const TableDef& def, const QString& folderArgument) {
    const QString argument = found(folderArgument);
    switch (def.folder) {
    case FolderRule::Argument:
        return argument;
    case FolderRule::ProgramZipcode:
        return programZipcode();
    case FolderRule::ProgramZipcodeIfZipcode: {
        const QString zip = programZipcode();
        // Asks for ZIPCODE.DBF whichever table is meant, while ProgramZipcodeIfPresent below asks
        // for the table's own file.
        return paths::exists(paths::join(zip, QStringLiteral("ZIPCODE.DBF"))) ? zip : argument;
    }
    case FolderRule::ArgumentZipcode:
        return found(paths::join(argument, QStringLiteral("ZIPCODE")));
    case FolderRule::ProgramZipcodeIfPresent: {
        const QString zip = programZipcode();
        return paths::exists(paths::join(zip, def.fileName())) ? zip : argument;
    }
    case FolderRule::PeriodSubfolder:
        return found(paths::join(argument, def.period.subFolder));
    }
    return argument;
}

TablePath tablePath(const TableDef& def, const QString& folderArgument) {
    return {tableFolder(def, folderArgument), def.fileName()};
}

std::optional<TablePath> periodPath(const TableDef& def, const QString& dataFolder, QStringView period) {
    // Year families are left to the overload that takes a number.
    if (!def.kind.perPeriod || def.period.year) return std::nullopt;
    if (!allDigits(period)) return std::nullopt;
    // With digits at 6, "202401" passes and "2401" gives no path; 0 lets any length through.
    if (def.period.digits > 0 && period.size() != def.period.digits) return std::nullopt;
    return TablePath{tableFolder(def, dataFolder),
                     def.period.prefix + period.toString() + QStringLiteral(".DBF")};
}

std::optional<TablePath> periodPath(const TableDef& def, const QString& dataFolder, int year) {
    if (!def.kind.perPeriod || !def.period.year) return std::nullopt;
    // Four digits, as the system check expects of the year tables' names.
    if (year < 1000 || year > 9999) return std::nullopt;
    return TablePath{tableFolder(def, dataFolder),
                     def.period.prefix + QString::number(year) + QStringLiteral(".DBF")};
}

} // namespace qb::tables
