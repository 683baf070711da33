#pragma once
// Zip archives over libzip: the backups of the data folder and their restore.
//
// Archives are standard zip files. Entries are written deflated and, with a
// password, encrypted with the traditional PKWARE scheme, which every common
// unzip tool opens (`unzip -P`). Entry names are relative paths with "/"
// between their parts, as the zip format wants them.
//
// Writing goes to a temporary file beside the archive, which takes the
// archive's name only when everything was written: a failed or cancelled
// write leaves no archive and an earlier file of that name as it was.
// createNew() never takes the place of a file at all: in a folder several PCs
// write to, two backups can choose one free name in the same moment.
//
// Reading checks every entry's CRC; a wrong password, a damaged entry or a
// file that is no zip archive is an error, never a silently short file.
// Archives split over several disks are refused.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qb::zip {

enum class Code {
    Ok = 0,
    NotFound,      // no such archive or source file
    NotZip,        // not a zip archive, or one whose directory is damaged
    MultiDisk,     // an archive split over several disks
    WrongPassword, // the password does not open an encrypted entry
    Damaged,       // an entry whose data or CRC is wrong
    Io,            // the system refused a read or write
    Cancelled,     // the progress callback asked to stop
    Exists,        // a new archive's name is taken (createNew)
    WriteFailed,   // extract: a file of the entries could not be written ("entry: reason")
};

struct Status {
    Code code = Code::Ok;
    QString message;
    bool ok() const { return code == Code::Ok; }
    explicit operator bool() const { return ok(); }
};

// Called with the share of the work done (0 to 1); answers false to stop.
using Progress = std::function<bool(double done)>;

// A file to store: its name in the archive ("COIN/DB202401.DBF") and where it lies.
struct SourceFile {
    QString name;
    QString path;
};

// Writes `archive` from the files in the given order. An empty password
// stores the entries unencrypted. With a `workFolder` (on the archive's file
// system) the archive is written there and only then renamed over `archive`,
// so that what a killed write leaves lies in that folder alone; without one
// the temporary file lies beside the archive.
[[nodiscard]] Status create(const QString& archive, const QList<SourceFile>& files,
                            const QByteArray& password, const Progress& progress = {},
                            const QString& workFolder = {});

// Writes a new archive like create(), but places it only under a name no file
// has, whatever its case: the archive is written under a temporary name beside
// `archive` and takes its name create-only (a file system that cannot refuse
// an existing name, such as some network shares, gets the existence check
// alone). When the name was taken meanwhile, `another` is asked for the next
// name to try (given the taken one; empty: none, and the result is Exists).
// `archive` is set to the name the archive took. A `workFolder` holds the
// temporary file as for create().
[[nodiscard]] Status createNew(QString& archive, const QList<SourceFile>& files, const QByteArray& password,
                               const Progress& progress = {},
                               const std::function<QString(const QString& taken)>& another = {},
                               const QString& workFolder = {});

// One entry of an archive's directory, as stored.
struct Entry {
    int index = 0;
    QString name; // as stored; may hold "\" or "..", see safeName()
    qint64 size = 0;
    QDateTime modified;
    bool isDir = false;
    bool isLink = false; // a symbolic link (Unix attributes)
    bool encrypted = false;
};

struct Listing {
    Status status;
    QList<Entry> entries;
};
// The entries of `archive` in their stored order.
[[nodiscard]] Listing list(const QString& archive);

// Reads every entry with the password and checks it; the first fault found.
[[nodiscard]] Status verify(const QString& archive, const QByteArray& password);

// Extracts the entries: `target` gives the file to write for each file entry
// (empty: skip it); its folder must exist. Folder entries are not written.
// On an error the file being written is removed; files written before it stay
// (the caller extracts into a folder of its own).
[[nodiscard]] Status extract(const QString& archive, const QByteArray& password,
                             const std::function<QString(const Entry&)>& target,
                             const Progress& progress = {});

// An entry's name as a relative path inside the folder it is extracted to:
// its parts joined with "/", "\" counting as a separator too, empty parts and
// "." dropped. No value for a name that could leave that folder: an absolute
// name ("/x", "\x"), a drive ("C:x"), or a ".." part; nor for an empty one.
std::optional<QString> safeName(const QString& name);

} // namespace qb::zip
