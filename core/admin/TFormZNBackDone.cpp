/*
 * Carries one backup from the choice of its place to the message about its result. RunBackup
 * drives the other methods in a fixed order: the archive's path is settled, the files are
 * collected into m_files, ZipBackup writes them, and a web backup is then uploaded. Only an
 * archive that was stored gets a history record and a report, and trouble with either of those
 * does not undo it. The steps share the data folder, the collected list, the replace answer and
 * the error text as members, so a step called out of order works on whatever an earlier call left
 * there.
 */
#include "core/admin/TFormZNBackDone.h"

#include "core/admin/BackupFiles.h"
#include "core/admin/BackupTransport.h"
#include "core/admin/TableHold.h"
#include "core/kit/error.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleShell.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/seams/clock.h"
#include "platform/zip/zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSysInfo>
#include <QTemporaryDir>

using qb::admin::BackupFile;
namespace paths = qb::paths;

namespace {

// The backup report's name in the event log.
const QString kBackupReport = QStringLiteral("백업보고");

// The backup runs on the thread that calls it, so the status line and the bar show new values only
// when events are processed in between.
void repaint() {
    QCoreApplication::processEvents();
}

// Copies a file into the staging folder under its archive name.
qb::fileio::Written stage(const QString& from, const QString& to) {
    // An archive name may contain subfolders, so the copy's folder is made first. EIO fills in
    // when errno holds nothing, so that the failure still carries an error number.
    const QString folder = QFileInfo(to).path();
    if (!QDir().mkpath(folder)) return {folder, errno ? errno : EIO};
    return qb::fileio::copyWhole(from, to, qb::fileio::Sync::Flushed);
}

} // namespace

// The caller may point Transport at other services before RunBackup. The owner serves only as the
// parent of the save dialog.
TFormZNBackDone::TFormZNBackDone(QWidget* owner)
    : Transport(&qb::admin::defaultBackupTransport()), m_owner(owner) {}

TFormZNBackDone::~TFormZNBackDone() = default;

void TFormZNBackDone::setStatus(const QString& text) {
    if (!StatusLine) return;
    StatusLine->setText(text);
    StatusLine->setVisible(true);
}

void TFormZNBackDone::setBar(const QString& format, int maximum, int value) {
    if (!ProgressBar) return;
    ProgressBar->setFormat(format);
    // QProgressBar shows a busy indicator for the range 0 to 0, so an empty file list, which
    // passes 0 here, gets the range 0 to 1.
    ProgressBar->setRange(0, std::max(1, maximum));
    ProgressBar->setValue(value);
    ProgressBar->setVisible(true);
}

void TFormZNBackDone::hideBar() {
    if (ProgressBar) ProgressBar->setVisible(false);
}

TFormZNBackDone::Outcome TFormZNBackDone::RunBackup() {
    // Both folders are read anew for each run. The isEmpty() fallbacks in the methods below matter
    // when those are called without RunBackup.
    m_dataFolder = xServerName();
    m_programFolder = xProgramDir();
    if (StatusLine) StatusLine->setVisible(false);
    setBar(QStringLiteral("백업할 파일 확인중 %p% [Ready]"), 100, 0);
    repaint();

    const qint64 customers = qb::admin::customerCount(m_dataFolder);
    // One reading of the clock serves the web archive's name, its server folder and the recorded
    // time, so they agree even if the minute turns during the work. A local backup's record also
    // carries this moment, although ChooseBackupFile reads the clock again for the file name.
    const QDateTime when = qb::Clock::now();
    QString path;
    QString archiveName;
    if (WebBackup) {
        archiveName = qb::admin::webArchiveName(xInstallSeri(), when, customers);
        path =
            paths::native(paths::join(paths::join(m_programFolder, QStringLiteral("BackUp")), archiveName));
    } else {
        path = ChooseBackupFile(SkipDialog);
        archiveName = QFileInfo(path).fileName();
    }
    // Only the local branch gets here with an empty path: the dialog was cancelled or replacing a
    // file was refused. No file has been collected or written yet.
    if (path.isEmpty()) {
        hideBar();
        return Outcome::Cancelled;
    }

    // The list is made after the save dialog has closed, so files that came or went while it stood
    // open are taken as they are now.
    CollectBackupFiles();
    // The archive's name can change: another PC may take it while this one writes.
    if (!ZipBackup(path)) {
        hideBar();
        setStatus(QStringLiteral("파일압축에 실패하였습니다"));
        xMessage(QStringLiteral("백업파일을 압축하지 못하여 백업하지 않았습니다.\r"
                                "백업할 폴더에 쓸 수 있는지, 디스크에 남은 공간이 있는지 확인한 후\r"
                                "다시 백업하십시요.\r\r[") +
                 m_error + QLatin1Char(']'));
        return Outcome::Failed;
    }

    const QString computer = QSysInfo::machineHostName().left(256);
    // Read after ZipBackup, through the path it may have changed, so this is the size of the
    // finished archive and not of the source files.
    const QString size = qb::admin::megabyteText(QFileInfo(path).size());
    QString date, time, place, result, reply;
    bool stored = false;
    bool nameTaken = false;
    if (WebBackup) {
        reply = UploadBackup(archiveName, path, when);
        // UploadBackup answers "2", "0" or a text starting with "1|". The taken name is tested
        // first because the next test would report it as a connection fault.
        if (reply == QLatin1String("2")) {
            // Not a connection fault: the server keeps a backup of this minute already.
            result = QStringLiteral("웹서버에 같은 이름의 백업파일 [") + archiveName +
                     QStringLiteral("]이 이미 있어 보관하지 않았습니다. 1분 후에 다시 백업하십시오.");
            nameTaken = true;
        } else if (!reply.startsWith(QLatin1String("1|"))) {
            result = QStringLiteral("웹서버에 연결이 되지 않습니다. 고객지원실로 문의하세요");
        } else {
            // The reply has fixed positions: in "1|2024.03.05 14:07" the ten characters from 2 are
            // the date and the five from 13 are "14:07".
            date = reply.mid(2, 10);
            time = reply.mid(13, 5);
            result = QStringLiteral("웹서버에 [") + archiveName + QStringLiteral("] 보관하였습니다.\r");
            place = QStringLiteral("웹") + archiveName;
            // The local copy goes only on this branch. After any other reply it stays in the
            // BackUp folder, where the message below can point to it.
            QFile::remove(path);
            stored = true;
        }
    } else {
        date = when.toString(QStringLiteral("yyyy.MM.dd"));
        time = when.toString(QStringLiteral("HH:mm"));
        result = QStringLiteral("저장위치 [ ") + path + QStringLiteral(" ] 파일을 보관하였습니다.\r");
        // The slashes are turned in a copy, because path itself is still needed for the closing
        // text. It is path that is recorded and not archiveName, since ZipBackup may have had to
        // take another name.
        place = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        stored = true;
    }

    QString unrecorded;
    if (stored) {
        // The archive stands whether or not the history takes its record (a
        // data folder the shop may only read takes none).
        try {
            qb::tables::DataSet history;
            OpenZNBACK(m_dataFolder, history, true, false);
            history.append([&](qb::tables::DataSet& d) {
                d.setField(QStringLiteral("ZNBACK01"), date);
                d.setField(QStringLiteral("ZNBACK02"), time);
                d.setField(QStringLiteral("ZNBACK03"), computer);
                d.setField(QStringLiteral("ZNBACK04"), place);
                d.setField(QStringLiteral("ZNBACK05"), size);
                d.setInteger(QStringLiteral("ZNBACK11"), customers);
            });
            history.close();
        } catch (const qb::Error& e) {
            // The text is kept for the message after the report. stored stays true, so the outcome
            // is still Stored and the report is still sent.
            unrecorded = e.text();
        }
        SendReport(date, time, computer, place, size, customers);
    }
    if (!unrecorded.isEmpty())
        xMessage(result + QStringLiteral("\r백업내역에는 기록하지 못했습니다.\r\r") + unrecorded);
    // nameTaken leaves stored false, so it must be asked before the upload failure; otherwise the
    // operator would be told to check the connection instead of waiting a minute.
    if (nameTaken)
        xMessage(result);
    else if (!stored)
        xMessage(QStringLiteral("웹서버에 백업파일을 보내지 못하여 웹서버에 보관하지 않았습니다.\r"
                                "인터넷 연결을 확인한 후 다시 백업하십시오. 계속되면 고객지원실로 "
                                "문의하십시오.\r압축한 백업파일은 [ %1 ]에 남아 있습니다.\r\r[%2]")
                     .arg(QDir::cleanPath(paths::toNative(path)), reply));

    // A web archive is named without its path, because the local file has been deleted by now.
    if (stored) m_doneText = doneText(WebBackup ? archiveName : path, size);
    hideBar();
    // replace() changes result itself, so this comes after the messages that show it with its own
    // separators.
    setStatus(result.replace(QLatin1Char('\\'), QLatin1Char('/')));
    return stored ? Outcome::Stored : Outcome::Failed;
}

// Canonical paths resolve links and "..", so two spellings of one folder compare equal. A folder
// that does not exist gives an empty path and the answer false. The added slash keeps a neighbour
// out: with the data folder D:/Shop, D:/Shop/old is inside but D:/Shop2 is not.
bool TFormZNBackDone::InsideDataFolder(const QString& archive, const QString& dataFolder) {
    const QString folder = QFileInfo(QFileInfo(paths::native(archive)).absolutePath()).canonicalFilePath();
    const QString data = QFileInfo(paths::native(dataFolder)).canonicalFilePath();
    return !folder.isEmpty() && !data.isEmpty() &&
           (folder == data || folder.startsWith(data + QLatin1Char('/')));
}

QString TFormZNBackDone::doneText(const QString& place, const QString& size) const {
    QString text = QStringLiteral("백업을 마쳤습니다.\r\r");
    text += WebBackup ? QStringLiteral("웹서버에 보관한 파일 : ") + place
                      : QStringLiteral("백업파일 : ") + QDir::cleanPath(paths::toNative(place));
    // The count is of collected entries, in which a table and its memo file are one; the size is
    // that of the archive.
    text += QStringLiteral("\r자료파일 %1개, %2MB").arg(m_files.size()).arg(size);
    if (!WebBackup && InsideDataFolder(place, m_dataFolder))
        text += QStringLiteral(
            "\r\r주의 : 백업파일이 자료폴더 안에 있습니다. 이 컴퓨터나 디스크가 고장나면 "
            "자료와 백업을 함께 잃게 되므로,\rUSB 메모리나 다른 디스크에 한 벌 더 두십시오. "
            "다음 백업 때에는 [마지막 저장위치에 백업을 합니다]를 끄고 다른 폴더를 고르십시오.");
    return text;
}

QString TFormZNBackDone::ChooseBackupFile(bool skip) {
    if (m_dataFolder.isEmpty()) m_dataFolder = xServerName();
    // Cleared first, so that a yes to replacing a file in an earlier run cannot make ZipBackup
    // overwrite one in this run.
    m_replace = false;
    const QString folder = paths::native(qb::admin::folderPart(qb::admin::backupDirectory(m_dataFolder)));
    // A backup made within the minute of an earlier one gets a name of its own.
    const QString name = qb::admin::freeLocalArchiveName(folder, qb::Clock::now());
    // Without the dialog m_replace stays false, so ZipBackup will not write over an existing file,
    // and the remembered folder is left as it was.
    if (skip) return paths::native(paths::join(folder, name));
    const QString chosen = xSaveFileDialog(m_owner, folder, name, QStringLiteral("zip"),
                                           QStringLiteral("백업화일(*.zip)|*.zip"));
    if (chosen.isEmpty()) return QString();
    // An existing file the user picked is replaced only when they say so.
    if (paths::exists(chosen) &&
        !xMessageYN(
            QStringLiteral("파일 %1 이미 존재합니다. 덮어쓰시겠습니까  ?").arg(paths::native(chosen))))
        return QString();
    m_replace = paths::exists(chosen);
    // Stored only after the dialog and the replace question have both passed, so a cancelled
    // choice keeps the earlier folder.
    qb::admin::setBackupDirectory(QFileInfo(chosen).absolutePath() + QLatin1Char('/'));
    return chosen;
}

void TFormZNBackDone::CollectBackupFiles() {
    qb::kit::WaitCursor wait;
    if (m_dataFolder.isEmpty()) m_dataFolder = xServerName();
    // The first callback sets the bar's range to the number it is given and its value to 0; the
    // second moves the bar on by one at each call.
    m_files = qb::admin::collectBackupFiles(
        m_dataFolder, WithImages, [this](int found) { setBar(QStringLiteral("백업할 파일 확인중 %p% [Ready]"), found, 0); },
        [this] {
            if (ProgressBar) ProgressBar->setValue(ProgressBar->value() + 1);
            repaint();
        });
}

// Copies the tables one by one, then zips the copies together with the other files. Each failure
// returns false with its reason in m_error. path is both input and output: a local archive may end
// up under another name, so callers must use path as it stands afterwards.
bool TFormZNBackDone::ZipBackup(QString& path) {
    qb::kit::WaitCursor wait;
    m_error.clear();
    if (m_programFolder.isEmpty()) m_programFolder = xProgramDir();
    setBar(QStringLiteral("백업파일 압축중 %p% [Compress]"), 100, 0);
    // A web backup's archive lies in the program's BackUp folder until it is sent.
    const QString backUp = paths::native(paths::join(m_programFolder, QStringLiteral("BackUp")));
    if (WebBackup) paths::makeDir(backUp);
    // The result is ignored, since usually there may be no such file to remove.
    QFile::remove(paths::resolve(paths::join(backUp, QStringLiteral("DOLVEN.ZIP"))));

    // Tables are copied while they are held, so that none goes in half
    // written. The copies wait beside the archive, in a hidden folder of
    // their own: where the archive may go, they may, whatever the rights on
    // the program's folder or the room left in the system's temporary one.
    // The archive is written there too; what backups killed halfway left
    // there goes first.
    const QString target = QFileInfo(path).absolutePath();
    // Leftovers are cleared before this run makes its own work folder in the same place.
    qb::admin::removeBackupLeftovers(target);
    qb::admin::BackupWorkFolder staging(target);
    if (!staging.isValid()) {
        m_error = target + QStringLiteral(": ") + staging.errorString();
        return false;
    }
    QList<qb::zip::SourceFile> sources;
    for (const BackupFile& f : m_files) {
        // Files that are not tables are neither held nor copied; the archive reads them from where
        // they lie.
        if (!f.table) {
            sources.append({f.name, f.path});
            continue;
        }
        if (!QFileInfo(f.path).isFile()) continue; // deleted since it was listed
        // One hold spans both copies below, so that a table and its memo file are taken in the
        // same state.
        qb::admin::TableHold hold;
        if (!hold.holdForReading(f.path)) {
            m_error = hold.inUse() ? QStringLiteral("다른 컴퓨터나 창에서 사용중인 파일이 있습니다 : ") + f.name
                                   : QStringLiteral("파일을 읽을 수 없습니다 : ") + f.name + QStringLiteral(" - ") +
                                         hold.error();
            return false;
        }
        const QString copy = staging.filePath(f.name);
        const QString memoCopy = staging.filePath(f.memoName);
        qb::fileio::Written staged = stage(f.path, copy);
        // The memo file is tried only after the table succeeded, so staged keeps the first failure
        // and its path for the message below.
        if (staged && !f.memoPath.isEmpty()) staged = stage(f.memoPath, memoCopy);
        if (!staged) {
            // A copy that cannot be written is the archive's place that is full
            // or shut; one that cannot be read is the table's file.
            const bool read = staged.path() == f.path || staged.path() == f.memoPath;
            // On a write failure the message names the archive's path, which the user knows, and
            // not the copy in the hidden work folder.
            m_error = QStringLiteral("파일을 복사할 수 없습니다 : ") + f.name + QStringLiteral(" - ") +
                      (read ? staged.path() : path) + QStringLiteral(": ") + staged.reason();
            return false;
        }
        // The archive entry keeps the listed name while its content is read from the copy, so the
        // work folder's path does not become the entry's name.
        sources.append({f.name, copy});
        if (!f.memoPath.isEmpty()) sources.append({f.memoName, memoCopy});
        staging.stillWorking();
    }
    // done is a fraction of the whole: 0.375 puts the bar at 37 of the 100 set above.
    const auto progress = [this, &staging](double done) {
        if (ProgressBar) ProgressBar->setValue(int(done * 100));
        staging.stillWorking();
        repaint();
        return true;
    };
    // The web backup's copy is this PC's own, and a file the user chose to
    // replace is replaced; any other archive takes a name no file has, the
    // next free one when another PC took its name meanwhile.
    const qb::zip::Status s =
        WebBackup || m_replace
            ? qb::zip::create(path, sources, qb::admin::backupPassword(), progress, staging.path())
            : qb::zip::createNew(
                  path, sources, qb::admin::backupPassword(), progress,
                  [](const QString& taken) {
                      // Looks for the next free name in the folder of the one that was taken, so
                      // the archive stays where the user wanted it.
                      const QFileInfo info(taken);
                      return paths::native(
                          paths::join(info.path(), qb::admin::freeArchiveName(info.path(), info.fileName())));
                  },
                  staging.path());
    if (!s) m_error = s.message;
    return s.ok();
}

QString TFormZNBackDone::UploadBackup(const QString& archiveName, const QString& localPath,
                                      const QDateTime& when) {
    // The upload gives no progress here, so the bar is hidden. The repaint must come before
    // store(), which returns only with its result, or the new status would not be seen during the
    // transfer.
    hideBar();
    setStatus(QStringLiteral("전송작업"));
    repaint();
    const qb::admin::FtpLogin login = qb::admin::webBackupLogin();
    // Without a host nothing is sent, and the caller sees the same "0" as for a failed transfer.
    if (login.host.isEmpty()) return QStringLiteral("0");
    // Archives are grouped by day, for example /WEB-BACK/2024-03-05.
    const QString folder = QStringLiteral("/WEB-BACK/") + when.toString(QStringLiteral("yyyy-MM-dd"));
    const qint64 stored = Transport->store(login, folder, archiveName.trimmed(), localPath);
    if (stored == qb::admin::BackupTransport::NameTaken) return QStringLiteral("2");
    // Only the whole archive counts: its local copy is deleted afterwards.
    if (stored < 0 || stored != QFileInfo(localPath).size()) return QStringLiteral("0");
    // This is the time the backup began, not one from the server. RunBackup cuts the text by
    // position, so its layout must not change alone.
    return QStringLiteral("1|") + when.toString(QStringLiteral("yyyy.MM.dd HH:mm"));
}

void TFormZNBackDone::SendReport(const QString& date, const QString& time, const QString& computer,
                                 const QString& place, const QString& size, qint64 customers) {
    const QString host = xMakerReportHost();
    // Without a host there is no report and no event log entry either.
    if (host.isEmpty()) return;
    const QList<qb::admin::FormValue> fields = {
        {QStringLiteral("SERI"), xInstallSeri()},
        {QStringLiteral("DATE"), date},
        {QStringLiteral("TIME"), time},
        {QStringLiteral("USER"), computer, true},
        {QStringLiteral("FILE"), place, true},
        {QStringLiteral("SIZE"), size},
        {QStringLiteral("GCNT"), QString::number(customers)},
        {QStringLiteral("HCNT"), QStringLiteral("0")},
    };
    const std::optional<QString> reply = Transport->postForm(host + QStringLiteral("/call/csprogram/csBak.asp"), fields);
    // No result goes back to the caller: a missing reply and a reply with a code other than 9 both
    // end in the event log only.
    if (!reply)
        xMakerReportFailed(m_dataFolder, kBackupReport, QStringLiteral("접속오류"));
    else if (ReplyCode(reply->trimmed()) != 9)
        xMakerReportFailed(m_dataFolder, kBackupReport, reply->trimmed());
}

// "9|OK" gives 9, while "OK", an empty reply and "x|1" give -21, which SendReport treats like any
// other refusal.
int TFormZNBackDone::ReplyCode(const QString& reply) {
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    if (bar < 0) return -21;
    bool ok = false;
    const int code = reply.left(bar).trimmed().toInt(&ok);
    // toInt() returns 0 for text that is no number, so ok is what tells that apart from a real
    // code 0.
    return ok ? code : -21;
}
