#pragma once
// TFormZNBackDone: one backup of the data folder, as the backup dialog
// (TFormZNBackDisk) runs it. No window of its own: it reports on the dialog's
// progress bar and status line and asks only for the archive's place.
//
// A local backup writes "dolven-YYYY-MM-DD-HHMM.zip" where the user chooses
// (or, with SkipDialog, beside the last one; at first into the data folder);
// a later backup of the same minute there is named "...-HHMM-2.zip" and so
// on, and a file the user picks that exists is replaced only when they agree.
// A backup that finds its name taken by another PC's backup of the same moment
// takes the next free name: neither archive is lost.
// A web backup writes the archive into <program>\BackUp, stores it on the
// web-backup server and deletes the local copy once the server holds all of
// it; a server that holds that name already (a backup of the same minute)
// keeps its file, and the operator is told to try again a minute later.
// A stored backup gets its ZNBACK.DBF record, then, when the shop has set the
// maker's host (xMakerReportHost), the backup report goes to its endpoint; a
// report that fails or is refused goes to the event log, and the backup
// stands as stored.

#include <QDateTime>
#include <QList>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace qb::admin {
class BackupTransport;
struct BackupFile;
} // namespace qb::admin

class TFormZNBackDone {
  public:
    enum class Outcome {
        Cancelled, // no place chosen: nothing happened
        Failed,    // nothing stored, nothing recorded
        Stored,    // archived (and uploaded) and recorded
    };

    explicit TFormZNBackDone(QWidget* owner = nullptr);
    ~TFormZNBackDone();

    // Set by the backup dialog.
    bool SkipDialog = false;               // back up to the last place without asking
    bool WebBackup = false;                // to the web-backup server
    bool WithImages = true;                // the pictures folder goes in (always set)
    QProgressBar* ProgressBar = nullptr;   // may be null
    QLabel* StatusLine = nullptr;          // may be null
    qb::admin::BackupTransport* Transport; // the outside services (the program's by default)

    // One backup with the fields above; the status line then tells its result.
    Outcome RunBackup();

    // The archive's full path: beside the last backup without asking when
    // `skip`, otherwise as the save dialog answers (empty when cancelled, or
    // when the user will not replace the existing file picked); a chosen
    // folder is kept for the next time. The name is the first one free there.
    QString ChooseBackupFile(bool skip);
    // The files of the archive (see qb::admin::collectBackupFiles).
    void CollectBackupFiles();
    // Writes the archive of the collected files; false on any failure (the
    // reason in LastError()), which leaves no archive. A local archive takes
    // its name only while no file has it (unless the user chose to replace
    // that file): when another PC took it meanwhile, `path` becomes the next
    // free name, where the archive went.
    bool ZipBackup(QString& path);
    // Stores the archive on the web-backup server: "1|" + "YYYY.MM.DD HH:MM" of
    // the backup time when the server holds the whole file, "2" when it holds
    // a file of that name already (left as it is), else "0".
    QString UploadBackup(const QString& archiveName, const QString& localPath, const QDateTime& when);
    // Posts the backup report when a host is set; a failed request or a reply
    // other than code 9 is written to the event log as "백업보고".
    void SendReport(const QString& date, const QString& time, const QString& computer, const QString& place,
                    const QString& size, qint64 customers);

    // The code of a report's reply: the number before its first "|", -21 without one.
    static int ReplyCode(const QString& reply);
    const QString& LastError() const { return m_error; }
    // After a stored backup, its closing word for the operator: where the
    // archive went, how much it holds, and a warning when it lies inside the
    // data folder (it would be lost with the folder's disk).
    const QString& DoneText() const { return m_doneText; }
    // True when the archive's folder is the data folder or one of its folders.
    static bool InsideDataFolder(const QString& archive, const QString& dataFolder);
    const QList<qb::admin::BackupFile>& Files() const { return m_files; }

  private:
    void setStatus(const QString& text);
    void setBar(const QString& format, int maximum, int value);
    void hideBar();
    QString doneText(const QString& place, const QString& size) const;

    QWidget* m_owner;
    QString m_dataFolder;
    QString m_programFolder;
    QList<qb::admin::BackupFile> m_files;
    QString m_error;
    QString m_doneText;
    bool m_replace = false; // the user agreed to replace the chosen file
};
