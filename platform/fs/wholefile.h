#pragma once
// Files written whole or not at all: the one way the program writes a file
// outside the table engine (memos, settings, spreadsheets, prints to file,
// logs, courier files, pictures, backup copies).
//
// The bytes go to a new file beside the target, every write checked; the
// file is flushed, synced where a stored record depends on it, and renamed
// over the target. Any failure on the way (a full disk, no right to write, a
// folder that went away) leaves the old file byte for byte, removes the new
// one and comes back as a Written that names the file and the reason, which
// the caller must look at.
//
// The new file is named ".NAME.<16 hex digits>.new" and held with flock()
// while it is written. One that a killed writer left holds no lock: the next
// write of the same file removes it, and so does removeStaleParts() for a
// whole folder (the data folder when it is opened).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qb::fileio {

// Durable: the file reaches the disk (fsync of the file and its folder)
// before the call returns. Flushed: written to the file system only, for
// files nothing stored depends on (copies staged for a while, logs of a run).
enum class Sync { Durable, Flushed };

// What became of a write: the file's path and the system's error number
// (errno), 0 when the file is in place.
class [[nodiscard]] Written {
  public:
    Written() = default;
    Written(QString path, int error) : m_path(std::move(path)), m_error(error) {}

    bool ok() const { return m_error == 0; }
    explicit operator bool() const { return ok(); }
    const QString& path() const { return m_path; }
    int error() const { return m_error; }
    // The reason in the user's words: "디스크 공간 부족", "쓰기 권한 없음",
    // "폴더 없음", otherwise the system's text.
    QString reason() const;
    // The path, and the reason on the next line.
    QString detail() const;
    // "파일을 저장할 수 없습니다." above the detail.
    QString message() const;

  private:
    QString m_path;
    int m_error = 0;
};

// The reason of an error number as Written::reason() says it.
QString failureReason(int error);

// A file written in pieces: the pieces go to the new file beside `path`,
// small ones gathered into blocks (a report writes a piece a line, and a
// call to the system costs more than most lines); commit() puts it in place. Until then, and when it fails, the
// target is untouched; a WholeFile that goes without a commit removes its
// new file.
class WholeFile {
  public:
    explicit WholeFile(QString path, Sync sync = Sync::Durable);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // False once a write failed (a gathered piece fails when its block is
    // written, at a later write or at commit()); later writes do nothing and
    // commit() reports the first failure.
    bool write(QByteArrayView bytes);
    Written commit();
    // Gives up: the new file goes, the target stays as it was.
    void cancel();
    const QString& path() const { return m_path; }
    // The first failure so far (a new file that cannot be made, a write).
    Written status() const { return {m_path, m_error}; }
    // The bytes written so far, gathered ones too.
    qint64 size() const { return m_size; }

  private:
    bool start();
    void fail(int error);
    // Writes the bytes to the new file at once; false (and failed) when it cannot.
    bool writeOut(const char* data, qint64 size);
    bool flushGathered();

    QString m_path;
    QString m_part;
    Sync m_sync;
    int m_fd = -1;
    int m_error = 0;
    qint64 m_size = 0;
    QByteArray m_gathered; // small pieces not written yet
    bool m_started = false;
    bool m_done = false;
};

// True for the name of a new file beside a target (".NAME.<hex>.new"):
// never a file of the shop's own.
bool isPartFileName(const QString& name);
// Removes the new files in `folder` (of the target `name` only, when given)
// that no writer holds any more and that have not changed for a minute;
// answers how many went.
int removeStaleParts(const QString& folder, const QString& name = QString());

// The whole file at once.
Written writeWhole(const QString& path, QByteArrayView bytes, Sync sync = Sync::Durable);
// A copy of `from` in the place of `to`; a source that cannot be read is
// reported with its own path.
Written copyWhole(const QString& from, const QString& to, Sync sync = Sync::Durable);

} // namespace qb::fileio
