/*
 * Repairs, empties and strips of indexes the tables of a data folder, and words the outcome for
 * the window. Both the check and the deletion first list their files so that the progress bar gets
 * its maximum, then go through them one by one, each table under an exclusive hold or open. They
 * share one problem list, cleared at the start of either run; an empty list is the success result,
 * and the stopped texts print its lines, so they must be asked for before the next run. In the
 * check a problem also turns off packing for whatever follows, while the deletion carries on with
 * every file.
 */
#include "core/admin/SystemCheck.h"

#include "core/admin/TableHold.h"
#include "core/kit/error.h"
#include "core/tables/TableCatalogue.h"
#include "core/tables/TableOpen.h"
#include "core/tables/uZNEvent.h"
#include "core/module/xModuleFiles.h"
#include "core/module/xModuleShell.h"
#include "platform/fs/paths.h"

#include <QFile>
#include <QFileInfo>

namespace qb::admin {

using tables::DataSet;

namespace {

const QString kDbf = QStringLiteral(".DBF");

// The family's tables in the order the check takes them.
const char* const kFamilyTables[] = {
    "HJDOC",  "HJDOCLST", "ZNBACK",  "ZNBANK",  "ZNCARD", "ZNC",     "ZNCCM",   "ZNCID", "ZNCIDT",
    "ZNCMEM", "ZNCMS",    "ZNCMSH",  "ZNCMSB",  "ZNCMSP", "ZNCMSD",  "ZNCMSBK", "ZNCOM", "ZNCOMT",
    "ZND",    "ZNDOC",    "ZNECASH", "ZNEVENT", "ZNFAM",  "ZNFRONT", "ZNG",     "ZNGJ",  "ZNGJS",
    "ZNL",    "ZNLENT",   "ZNLST",   "ZNM",     "ZNMAIL", "ZNMODEL", "ZNMS",    "ZNREL", "ZNRASA",
    "ZNSMS",  "ZNSONG",   "ZNTAX",   "ZNTAXB",  "ZNWITH", "ZNTRANS", "ZNSYNC",
};

// A sub-folder of period tables as the check goes through it.
struct PeriodFolder {
    const char* name;    // as the messages show it; found on disk whatever its case
    const char* mask;    // the files listed
    const char* routine; // the open routine of its tables; null: pack only
    int maxNameLength;   // pack-only folders: names shorter than this
};
const PeriodFolder kPeriodFolders[] = {
    {"COIN", "*.DBF", "OpenCOINDB", 0},    {"TIME", "*.DBF", "OpenTIMEZN", 0},
    {"MONTH", "*.DBF", nullptr, 13},       {"GOON", "*.DBF", nullptr, 13},
    {"DATA", "*.DBF", nullptr, 13},        {"BILL", "m*.DBF", "OpenBILL", 0},
    {"DocPay", "*.DBF", "OpenDOCPAY", 0},  {"DocMem", "*.DBF", "OpenDOCMEM", 0},
    {"DocAut", "a*.DBF", "OpenDOCAUT", 0},
};

// The tables the deletion of all data leaves: postcodes and two tables that
// another product of the family keeps in the same folder.
const QStringList kKeptTables = {QStringLiteral("POSTCODE.DBF"), QStringLiteral("ZNCMSBK.DBF"),
                                 QStringLiteral("ZNWITH.DBF")};

// The result is in the platform's native form; the name is joined as given, with no search for
// another case on disk.
QString subFolder(const QString& dataFolder, const QString& name) {
    return paths::native(paths::join(dataFolder, name));
}

// The names of the files matching a mask in a folder, trimmed.
QStringList listFiles(const QString& folder, const QString& mask) {
    // The mask travels as the last part of the path. Only entries of kind "F" are taken, so a
    // folder named like a table is never handed on as one.
    aDirectory dir;
    xReadDirectory(paths::join(folder, mask), dir);
    QStringList names;
    for (const aDirectoryRecord& r : dir)
        if (r.Kind == QLatin1String("F")) names << r.Name.trimmed();
    return names;
}

// A sibling of a table's file: the same name with another extension, as it lies.
QString sibling(const QString& folder, const QString& fileName, const QString& extension) {
    // Only the last dot counts: "ZNC.DBF" with ".NSX" gives "ZNC.NSX", and a name without a dot
    // simply gets the extension added. The joined path then goes through resolve, because the
    // sibling may be spelt in another case than the table.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return paths::resolve(paths::join(folder, base + extension));
}

// A file that is already gone counts as success; false means that it exists and could not be
// deleted. Callers rely on this, since a table without an index or memo is no problem.
bool removeIfThere(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// Deletes a table's index while nobody has the table open; a table in use keeps it.
void dropIndex(const QString& folder, const QString& fileName) {
    // The hold lives until the end of the function, so the index is deleted while the table is
    // still held. A failed hold is passed over silently and adds no problem line.
    TableHold hold;
    if (hold.holdExclusive(paths::resolve(paths::join(folder, fileName))))
        removeIfThere(sibling(folder, fileName, QStringLiteral(".NSX")));
}

// A data set on a table file of a folder, opened exclusively (with the fixed
// password of a table that has one).
void openExclusive(DataSet& ds, const QString& folder, const QString& fileName) {
    // Folder, name, exclusive mode and password all have to be set before the open. A file the
    // catalogue does not know, or one without a password, is opened plainly; callers handle a
    // failure as an Error.
    ds.setDatabaseName(folder);
    ds.setTableName(fileName);
    ds.setExclusive(true);
    if (const tables::TableDef* def = tables::findTable(fileName); def && def->encrypted())
        ds.setPassword(def->password);
    ds.open();
}

// The period of a table file of a period family: the family's prefix and its
// digits ("DB202401.DBF" -> "202401"); none for any other name, so that the
// check never makes a table the folder did not hold.
std::optional<QString> periodOf(const tables::TableDef& def, const QString& fileName) {
    // Extension and prefix are compared without regard to case, and the digits keep their text
    // form, leading zeros included.
    if (!fileName.endsWith(kDbf, Qt::CaseInsensitive)) return std::nullopt;
    const QString stem = fileName.chopped(kDbf.size());
    if (!stem.startsWith(def.period.prefix, Qt::CaseInsensitive)) return std::nullopt;
    const QString digits = stem.mid(def.period.prefix.size());
    // A digit count of 0 in the definition accepts any length but an empty one. With a count of 6,
    // "DB2024.DBF" is refused because only four digits follow the prefix.
    if (digits.isEmpty() || (def.period.digits > 0 && digits.size() != def.period.digits))
        return std::nullopt;
    // Only the ASCII digits 0 to 9 pass, so a period that goes on to toInt is plain decimal text.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return digits;
}

QString uploadLine() {
    return QStringLiteral("제작사 홈페이지(") + xMakerSite() +
           QStringLiteral(")의 수리센터(A/S)에 올려주시면 확인 후 연락드리겠습니다.");
}

} // namespace

// Each entry keeps a pointer to its catalogue definition rather than a copy, so the definitions
// must outlive the list. The file name shown and the routine run come from the same definition and
// cannot drift apart.
QList<CheckEntry> familyCheckTables() {
    QList<CheckEntry> list;
    for (const char* name : kFamilyTables) {
        const tables::TableDef* def = &tables::table(QString::fromLatin1(name));
        list.append({def->fileName(), [def](const QString& folder, DataSet& ds, bool commit, bool rebuild) {
                         tables::openTable(*def, folder, ds, commit, rebuild);
                     }});
    }
    return list;
}

// A full list drops further entries without a message: with 99 entries taken, the hundredth is
// neither checked nor counted for the progress bar.
void SystemCheck::addTable(const QString& fileName, OpenRoutine open) {
    if (m_tables.size() < MaxTables) m_tables.append({fileName, std::move(open)});
}

// The cap limits the report, not the verdict, since the runs only ask whether the list is empty.
// Lines after the hundredth are lost.
void SystemCheck::addProblem(const QString& line) {
    if (m_problems.size() < MaxProblems) m_problems.append(line);
}

// The steps depend on their order: the exclusive open proves that nobody else uses the table, only
// then may the index go, and only a table without its old index is packed and reopened. Each
// failure adds one line and ends the work on this table.
void SystemCheck::checkTable(const QString& folder, const QString& fileName, const QString& problemPrefix,
                             const std::function<void(DataSet&)>& reopen) {
    const QString path = paths::resolve(paths::join(folder, fileName));
    const QString index = sibling(folder, fileName, QStringLiteral(".NSX"));
    // A missing table is a problem like any other, so it also stops the packing of all tables
    // after it.
    if (!QFileInfo(path).isFile()) {
        removeIfThere(index); // an index without its table belongs to nothing
        addProblem(problemPrefix + fileName + QStringLiteral(" (not exists)"));
        return;
    }
    DataSet spare;
    try {
        // The name is taken from the resolved path, so the data set opens the file as it is spelt
        // on disk even if the list spells it in another case.
        openExclusive(spare, folder, QFileInfo(path).fileName());
    } catch (const Error&) {
        // In use elsewhere: its files stay as they are.
        addProblem(problemPrefix + fileName);
        return;
    }
    // An index that cannot go would be opened again as it is: that is a problem too.
    if (!removeIfThere(index)) {
        addProblem(problemPrefix + fileName);
        return;
    }
    // The test sits behind the deletion of the index on purpose: later tables still lose their
    // index, and building it is left to their next open.
    if (!m_problems.isEmpty()) return; // after a problem nothing more is packed or reopened
    try {
        spare.pack();
        // The exclusive open has to end before the routine opens the same data set in shared mode.
        // With the index file gone, that open has to build it anew. Without a routine the table is
        // only packed, and the second close follows the first directly.
        spare.close();
        spare.setExclusive(false);
        if (reopen) reopen(spare);
        spare.close();
    } catch (const Error&) {
        addProblem(problemPrefix + fileName);
    }
}

bool SystemCheck::runCheck(const QString& dataFolder, const CheckProgress& progress) {
    m_problems.clear();
    struct Listed {
        const PeriodFolder* folder;
        QString path;
        QStringList names;
    };
    // The folders are listed once, before any work, so the total and the later loop use the same
    // names. With TablesOnly the list stays empty, which drops the folders from both the bar and
    // the work.
    QList<Listed> listed;
    int total = int(m_tables.size());
    if (!TablesOnly) {
        for (const PeriodFolder& f : kPeriodFolders) {
            const QString path = subFolder(dataFolder, QString::fromLatin1(f.name));
            listed.append({&f, path, listFiles(path, QString::fromLatin1(f.mask))});
            total += int(listed.last().names.size());
        }
    }
    // The maximum counts files that are later passed over too, and step is called before a file is
    // judged. The bar therefore reaches its end: 43 tables and 7 listed files make 50 steps.
    if (progress.start) progress.start(total);

    for (const CheckEntry& entry : m_tables) {
        if (progress.step) progress.step(QStringLiteral("인덱스검사: ") + entry.fileName);
        checkTable(paths::native(dataFolder), entry.fileName, QStringLiteral("인덱스검사 : "),
                   [&](DataSet& ds) { entry.open(dataFolder, ds, false, false); });
    }

    for (const Listed& l : listed) {
        const QString shown = QLatin1Char('/') + QString::fromLatin1(l.folder->name) + QLatin1Char('/');
        // The catalogue is asked by the name of the open routine here, elsewhere by file name.
        // Without a definition the folder's files take the pack-only path below.
        const tables::TableDef* def =
            l.folder->routine ? tables::findTable(QString::fromLatin1(l.folder->routine)) : nullptr;
        for (const QString& name : l.names) {
            if (progress.step) progress.step(QStringLiteral("인덱스검사: ") + shown + name);
            const QString prefix = QStringLiteral("인덱스검사 : ") + shown;
            // Left empty for a pack-only folder, which is how checkTable knows that there is
            // nothing to reopen.
            std::function<void(DataSet&)> reopen;
            if (def) {
                const std::optional<QString> period = periodOf(*def, name);
                if (!period) {
                    // Not a table of the family: its index goes, nothing else.
                    dropIndex(l.path, name);
                    continue;
                }
                // The definition and the period are captured by value, the rest by reference. That
                // holds because checkTable calls the function before it returns and never keeps
                // it.
                reopen = [&, def, period](DataSet& ds) {
                    // A year family takes its period as a number, so "2024" becomes 2024; the
                    // others take the text, which keeps a leading zero.
                    if (def->period.year)
                        tables::openPeriodTable(*def, dataFolder, ds, false, false, period->toInt());
                    else
                        tables::openPeriodTable(*def, dataFolder, ds, false, false, *period);
                };
            } else if (name.size() >= l.folder->maxNameLength) {
                // With a limit of 13, "AB123456.DBF" (12 characters) is packed, while a name of 13
                // characters or more only loses its index. A limit of 0 sends every name here, so
                // a folder whose routine the catalogue does not know is never packed.
                dropIndex(l.path, name);
                continue;
            }
            checkTable(l.path, name, prefix, reopen);
        }
    }
    return m_problems.isEmpty();
}

// Tables of the root folder are emptied but stay as files; period tables in the sub-folders are
// deleted as files. A failure adds the bare file name and the run goes on, so a false result can
// still mean that most data is gone.
bool SystemCheck::deleteAllData(const QString& dataFolder, const CheckProgress& progress) {
    m_problems.clear();
    const QString root = paths::native(dataFolder);
    const QString coin = subFolder(dataFolder, QStringLiteral("COIN"));
    const QString time = subFolder(dataFolder, QStringLiteral("TIME"));
    const QString data = subFolder(dataFolder, QStringLiteral("DATA"));
    // The listing takes every table file in the root, not just the family's, so a table the
    // catalogue does not know is emptied as well.
    const QStringList rootNames = listFiles(root, QStringLiteral("*.DBF"));
    const QStringList coinNames = listFiles(coin, QStringLiteral("DB*.DBF"));
    const QStringList timeNames = listFiles(time, QStringLiteral("ZN*.DBF"));
    const QStringList dataNames = listFiles(data, QStringLiteral("*.DBF"));
    if (progress.start)
        progress.start(int(rootNames.size() + coinNames.size() + timeNames.size() + dataNames.size()));
    const auto step = [&](const QString& name) {
        if (progress.step) progress.step(name);
    };

    for (const QString& name : rootNames) {
        step(name);
        // The names come as they are spelt on disk, so they are raised to upper case first;
        // "postcode.dbf" is kept too.
        if (kKeptTables.contains(name.toUpper())) continue;
        DataSet ds;
        try {
            openExclusive(ds, root, name);
            // The index goes once the exclusive open has succeeded, so a table in use loses
            // neither its index nor its rows.
            removeIfThere(sibling(root, name, QStringLiteral(".NSX")));
            ds.zap();
            // Tables that start with fixed rows get them back while the data set is still held
            // exclusively. Tables the catalogue does not know, and period families, stay empty.
            if (const tables::TableDef* def = tables::findTable(name); def && !def->kind.perPeriod)
                tables::appendInitialRows(*def, ds);
            ds.close();
        } catch (const Error&) {
            addProblem(name);
        }
    }

    // A period table goes with its memo and index, while nobody has it open.
    const auto removePeriodTable = [&](const QString& folder, const QString& name) {
        TableHold hold;
        const QString path = paths::resolve(paths::join(folder, name));
        // The chain stops at the first failure and the table file comes last. If the index or memo
        // cannot go, the table remains and will be listed again by the next run.
        if (!hold.holdExclusive(path) || !removeIfThere(sibling(folder, name, QStringLiteral(".NSX"))) ||
            !removeIfThere(sibling(folder, name, QStringLiteral(".SMT"))) || !QFile::remove(path))
            addProblem(name);
    };
    // Reads positions 2 to 5, the four characters after a two-letter prefix. The caller must check
    // the length first, because at() needs an existing position; the length test stands before the
    // call for that reason.
    const auto yearDigits = [](const QString& name) {
        for (int i = 2; i < 6; ++i)
            if (!name.at(i).isDigit()) return false;
        return true;
    };
    for (const QString& name : coinNames) {
        step(name);
        // Twelve characters is the length of "DB202401.DBF": prefix, six digits and extension.
        // Other names matching the mask are stepped over and stay.
        if (name.size() == 12) removePeriodTable(coin, name);
    }
    for (const QString& name : timeNames) {
        step(name);
        // Ten characters fit "ZN2024.DBF"; "ZNABCD.DBF" has the length but no digits and stays.
        if (name.size() == 10 && yearDigits(name)) removePeriodTable(time, name);
    }
    for (const QString& name : dataNames) {
        step(name);
        // Here length alone decides: a name needs at least 11 characters, extension included, to
        // be deleted.
        if (name.size() > 10) removePeriodTable(data, name);
    }

    // The log, emptied with the rest, keeps the deletion.
    try {
        // This must come after the root loop, which empties ZNEVENT along with the other tables; a
        // row written earlier would be wiped. The log is opened with the commit flag set, unlike
        // the opens of the check.
        DataSet log;
        OpenZNEVENT(dataFolder, log, true, false);
        AddZNEvent(QStringLiteral("ALL"), QStringLiteral("정리"), QStringLiteral("ALLCLEAR"), log);
        log.close();
    } catch (const Error&) {
        addProblem(tables::table(u"ZNEVENT").fileName());
    }
    return m_problems.isEmpty();
}

// Table and index are paired by name: each index leads back to its table, and the table must be
// held before the index goes. The names returned have no folder, so equal names from two folders
// look the same.
QStringList SystemCheck::removeAllIndexFiles(const QString& dataFolder) {
    QStringList kept;
    const QStringList folders = {paths::native(dataFolder), subFolder(dataFolder, QStringLiteral("COIN")),
                                 subFolder(dataFolder, QStringLiteral("TIME")),
                                 subFolder(dataFolder, QStringLiteral("DATA"))};
    for (const QString& folder : folders) {
        for (const QString& name : listFiles(folder, QStringLiteral("*.NSX"))) {
            const QString table = sibling(folder, name, kDbf);
            TableHold hold;
            // An index whose table is missing needs no hold and is deleted at once. The hold is
            // made anew for each file, so no table stays held while the next one is handled.
            if (QFileInfo(table).isFile() && !hold.holdExclusive(table)) {
                kept << name;
                continue;
            }
            QFile::remove(paths::join(folder, name));
        }
    }
    return kept;
}

// Looks only at the first two characters, so a mapped drive such as "Z:\data" passes as local
// here; the network test for the deletion is the stricter one.
bool SystemCheck::isClientPath(const QString& dataFolder) {
    return dataFolder.startsWith(QLatin1String("\\\\")) || dataFolder.startsWith(QLatin1String("//"));
}

bool SystemCheck::isRemoteForDeletion(const QString& dataFolder) {
    return isClientPath(dataFolder) || paths::isNetworkPath(dataFolder);
}

// The text for the work is put straight into the sentence, so it must bring its own object
// particle, as the default does.
QString SystemCheck::serverOnlyText(const QString& dataFolder, const QString& work) {
    return QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.  클라이언트(Client)에서\r"
                          "관리프로그램을 완전히 종료하고 서버 컴퓨터위치에서 ") +
           work + QStringLiteral("\r다시 시도하십시오\r\r") + dataFolder;
}

QString SystemCheck::checkDoneText(const QString& dataFolder) {
    return QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 더 이상 다른 작업을 "
                          "하지 마시고\r"
                          "현재 프로그램이 설치된 ") +
           dataFolder + QStringLiteral(" 폴더를 압축하여") + QStringLiteral("\r") + uploadLine();
}

// Prints the problem lines of the last run as they were stored, prefix and folder included, one to
// a line. Lines are parted by a carriage return, as in the other message texts.
QString SystemCheck::checkStoppedText(const QString& dataFolder) const {
    QString text =
        QStringLiteral("시스템점검을 중지하였습니다.\r\r원인은 시스템점검 외의 모든 창이 닫혀 있지 않거나 "
                       "네트웍상에 다른 사용자가\r"
                       "프로그램을 사용중이기 때문입니다.\r\r"
                       "1. 프로그램을 완전히 종료하고 다시 시작한 후 곧바로 시스템점검을 하십시오.\r"
                       "2. 그래도 같은 문제가 생기면 컴퓨터를 다시 시작한 후 시스템점검을 하십시오.\r"
                       "3. 그래도 해결되지 않으면 현재 프로그램이 설치된 ");
    text += dataFolder + QStringLiteral(" 폴더를 압축하여") + QStringLiteral("\r") + uploadLine();
    text += QStringLiteral("\r\r\r");
    text += QStringLiteral("다음과 같은 파일들에서 문제가 발견되었습니다.\r"
                           "---------------------------------------------------------------\r");
    for (const QString& p : m_problems)
        text += p + QStringLiteral("\r");
    return text;
}

QString SystemCheck::deletionDoneText() {
    return QStringLiteral(
        "모든 자료를 삭제하였습니다.\r\r경우에 따라 제품정보는 삭제되지 않을수도 있습니다.\r");
}

// Unlike the check's lines, these hold file names only, so the folder of a period table is not
// shown.
QString SystemCheck::deletionStoppedText() const {
    QString text =
        QStringLiteral("모든자료삭제를 중지하였습니다.\r\r화일의 삭제중에 문제가 발생하였습니다.\r\r\r\r");
    text += QStringLiteral("다음과 같은 파일들을 찾지못하거나 다른사용자가 사용중입니다.\r"
                           "------------------------------------------------------------\r");
    for (const QString& p : m_problems)
        text += p + QStringLiteral("\r");
    return text;
}

} // namespace qb::admin
