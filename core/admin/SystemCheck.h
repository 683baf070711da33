#pragma once
// The system check's work on a data folder, without its window: the repair
// of every table after a power failure or a crash (pack, then the index built
// again by the table's open routine), the deletion of all data, and the
// removal of every index file after a restore. TFormZNSystem binds it to its
// controls.
//
// A table is only worked on while it is held exclusively: a table that
// another PC or window has open keeps its files as they are and becomes a
// problem line. After the first problem of the check no later table is packed
// or reopened (their index files still go while they can be held, so that
// each is rebuilt at its next open).

#include "core/tables/DataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qb::admin {

// An open routine: folder, data set, commit flag, rebuild flag.
using OpenRoutine =
    std::function<void(const QString& folder, tables::DataSet& ds, bool commit, bool rebuild)>;

struct CheckEntry {
    QString fileName; // "QBM.DBF"
    OpenRoutine open;
};

// The family's 43 tables in the check's order, each with its routine.
QList<CheckEntry> familyCheckTables();

// What the work shows while it runs: the bar's maximum, then one step per
// table or file with the text for the label.
struct CheckProgress {
    std::function<void(int maximum)> start;
    std::function<void(const QString& text)> step;
};

class SystemCheck {
  public:
    static constexpr int MaxTables = 99;
    static constexpr int MaxProblems = 100;

    // The table list; entries beyond MaxTables are not taken.
    void addTable(const QString& fileName, OpenRoutine open);
    const QList<CheckEntry>& tables() const { return m_tables; }
    // Set: the check stops after the table list and leaves the sub-folders alone.
    bool TablesOnly = false;

    // The problems the last run found, at most MaxProblems lines.
    const QStringList& problems() const { return m_problems; }

    // The check of every table of the list and of the period tables. True
    // when no problem was found.
    bool runCheck(const QString& dataFolder, const CheckProgress& progress = {});
    // Empties every table of the data folder but the postcodes and the two
    // tables another product keeps, deletes the period tables of COIN, TIME
    // and DATA, and logs the deletion ("ALLCLEAR") in the emptied audit log.
    // The order statuses get their six states again. True without problems.
    bool deleteAllData(const QString& dataFolder, const CheckProgress& progress = {});
    // Deletes the index files of the data folder and of COIN, TIME and DATA
    // (of the tables that can be held). The files kept, because their table
    // is in use.
    static QStringList removeAllIndexFiles(const QString& dataFolder);

    // "\\server\share" and "//server/share": the check and the restore run only
    // where the data lies. The deletion also refuses a network file system.
    static bool isClientPath(const QString& dataFolder);
    static bool isRemoteForDeletion(const QString& dataFolder);

    // The texts of the outcome, as the window shows them.
    static QString serverOnlyText(const QString& dataFolder,
                                  const QString& work = QStringLiteral("시스템점검을"));
    static QString checkDoneText(const QString& dataFolder);
    QString checkStoppedText(const QString& dataFolder) const;
    static QString deletionDoneText();
    QString deletionStoppedText() const;

    // The access code that enables the deletion (the archives' password too).
    static QString accessCode() { return QStringLiteral("60918245"); }

  private:
    void addProblem(const QString& line);
    // A table of `folder` checked: held, its index deleted and, while no problem
    // was found, packed and reopened through `reopen` (none: pack only).
    void checkTable(const QString& folder, const QString& fileName, const QString& problemPrefix,
                    const std::function<void(tables::DataSet&)>& reopen);
    void checkPeriodFolders(const QString& dataFolder, const CheckProgress& progress);

    QList<CheckEntry> m_tables;
    QStringList m_problems;
};

} // namespace qb::admin
