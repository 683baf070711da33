#pragma once
// What a backup holds and where it goes: the files of the data folder that
// go into an archive, the archives' names, password and settings
// (<program>\LOG\ZNBACK.INI), and the figures a backup records.
//
// Index files (".NSX") never go into an archive: they are rebuilt from the
// tables after a restore.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace qb::admin {

struct FtpLogin;

// The one password of every archive (the system check's access code too).
QByteArray backupPassword();

// <program>\LOG\ZNBACK.INI: [BACKUP] DIRECTORY, the folder of the last local
// backup with its closing separator (default: the data folder + "\BackUp",
// whose folder part is the data folder itself); [WEB] Host, Port (3387), User
// and Password of the web-backup server.
QString backupIniPath();
QString backupDirectory(const QString& dataFolder);
void setBackupDirectory(const QString& folder);
FtpLogin webBackupLogin();

// The folder part of a path: up to its last separator ("\" or "/").
QString folderPart(const QString& path);

// "dolven-YYYY-MM-DD-HHMM.zip".
QString localArchiveName(const QDateTime& when);
// The local archive name for `when` that no file in `folder` has yet, whatever
// its case: "dolven-YYYY-MM-DD-HHMM.zip", or for a later backup of the same
// minute "dolven-YYYY-MM-DD-HHMM-2.zip", "-3" and so on, so that it never
// takes the place of the earlier one.
QString freeLocalArchiveName(const QString& folder, const QDateTime& when);
// The archive name next to `name` that no file in `folder` has: `name` itself
// when free, else the name numbered "-2", "-3" and so on (a local archive
// name numbered already counts on from its own number's base, "...-HHMM-2.zip"
// going on to "...-HHMM-3.zip").
QString freeArchiveName(const QString& folder, const QString& name);
// The installation identifier, "-YY-MM-DD-HHMM-", the customer count as six
// digits, ".zip".
QString webArchiveName(const QString& seri, const QDateTime& when, qint64 customers);
// Bytes as megabytes with at most one decimal, cut (not rounded): 1,572,864
// bytes "1.5", 2 MB "2".
QString megabyteText(qint64 bytes);
// The number of customer records (QBM.DBF, deleted ones counted as the file
// counts them); 0 without that table.
qint64 customerCount(const QString& dataFolder);

// The hidden folder a backup works in, beside its archive (same file system):
// ".qb-backup-XXXXXX" holds the copies of the tables and the archive while it
// is written, until it takes its name. It is held (a lock on its file
// ".held") while the backup runs and removed when the object goes; a backup
// the PC lost halfway leaves it whole, for removeBackupLeftovers.
class BackupWorkFolder {
  public:
    explicit BackupWorkFolder(const QString& beside);
    ~BackupWorkFolder();
    BackupWorkFolder(const BackupWorkFolder&) = delete;
    BackupWorkFolder& operator=(const BackupWorkFolder&) = delete;

    bool isValid() const { return m_fd >= 0; }
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;
    // Tells other PCs the backup is alive (it marks its lock file changed):
    // called as the work goes on.
    void stillWorking();

  private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

// True for what a backup leaves only while it runs or when it is killed: its
// work folder, and the hidden temporary archive ".NAME.<16 hex>.tmp" (with
// libzip's ".XXXXXX" after it) that earlier versions wrote beside the archive.
// Never a file of the shop's, never part of an archive.
bool isBackupLeftover(const QString& name);
// Removes from `folder` what killed backups left there: their work folders
// that no backup holds and the temporary archives, once nothing in them has
// changed for two minutes (a backup on another PC, whose lock this PC may not
// see, changes them all the time). Answers how many went.
int removeBackupLeftovers(const QString& folder);

// One file of the archive: its name there (relative, "/" between folders, the
// folders spelt as they lie on disk) and its path. A table goes in with its
// memo file and is copied while it is held, so that no archive holds a table
// half written.
struct BackupFile {
    QString name;
    QString path;
    bool table = false;
    QString memoName; // a table's ".SMT", when it has one
    QString memoPath;
};

// The files of a backup, in the archive's order: the tables of the data folder
// (not POSTCODE.DBF, no name beginning "ZNSONG") with their memos; COIN, TIME
// and DATA likewise; MONTH; IMAGE when `withImages`; MEMO "*.TXT"; BILL,
// DocPay and DocMem "*.DBF"; SYS "*.TXT"; LOG "*.INI". `found` is told the
// number of names listed, then `counted` once per name.
QList<BackupFile> collectBackupFiles(const QString& dataFolder, bool withImages,
                                     const std::function<void(int found)>& found = {},
                                     const std::function<void()>& counted = {});

} // namespace qb::admin
