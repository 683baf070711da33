// The zip archives on libzip: the module qbzip, loaded by platform/zip/zip.cpp at
// the first archive the program makes or opens.
#include "platform/zip/zip.h"
#include "platform/zip/zip_calls.h"

#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <memory>

namespace qb::zip {

namespace {

// Discarding drops pending changes, so an early return from write() puts nothing on the disk.
// After a successful zip_close() the handle is gone and must be released, or it would be freed
// twice.
struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using EntryFile = std::unique_ptr<zip_file_t, FileCloser>;

QString errorText(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString errorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // Copied before zip_error_fini(), which frees the string libzip returned.
    const QString text = errorText(&e);
    zip_error_fini(&e);
    return text;
}

// The kind of a libzip error code.
Code codeOf(int zipError) {
    // Compression or encryption this libzip cannot handle counts as Damaged. Codes not named here,
    // such as ZIP_ER_OPEN or ZIP_ER_WRITE, become Io.
    switch (zipError) {
    case ZIP_ER_OK:
        return Code::Ok;
    case ZIP_ER_NOENT:
        return Code::NotFound;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        return Code::NotZip;
    case ZIP_ER_MULTIDISK:
        return Code::MultiDisk;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return Code::WrongPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return Code::Damaged;
    case ZIP_ER_CANCELLED:
        return Code::Cancelled;
    default:
        return Code::Io;
    }
}

// The code comes from the libzip part of the error, the text from the system part where there is
// one: ZIP_ER_WRITE with ENOSPC gives Io and the reason for ENOSPC. Must run before the archive or
// entry that owns the error is closed.
Status failure(const QString& archive, zip_error_t* error) {
    // A refusal of the system (a full disk, no right to write) in the user's words.
    const QString why = zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0
                            ? fileio::failureReason(zip_error_code_system(error))
                            : errorText(error);
    return {codeOf(zip_error_code_zip(error)), archive + QStringLiteral(": ") + why};
}

// A folder counts as no such file. ZIP_CHECKCONS adds consistency checks on the directory, whose
// failure codeOf() turns into NotZip. out is set only on success.
Status openForReading(const QString& archive, Archive& out) {
    if (!QFileInfo(archive).isFile()) return {Code::NotFound, archive + QStringLiteral(": no such file")};
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) return {codeOf(err), archive + QStringLiteral(": ") + errorText(err)};
    out.reset(za);
    return {};
}

// Names as stored: UTF-8 where they are valid UTF-8 (what we and most tools
// write), otherwise the code page of the shops' Windows PCs.
QString decodeName(const char* raw) {
    const QByteArray bytes(raw);
    const QString utf8 = QString::fromUtf8(bytes);
    // fromUtf8() does not fail on invalid bytes but puts U+FFFD in their place, so that character
    // is the sign to try the code page.
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    return qb::cp949::decode(bytes);
}

Entry entryAt(zip_t* za, zip_uint64_t i) {
    Entry e;
    e.index = int(i);
    zip_stat_t st;
    zip_stat_init(&st);
    // ZIP_FL_ENC_RAW leaves the name's bytes unconverted, as decodeName() needs them. A field not
    // marked valid keeps its default, such as size 0.
    if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) == 0) {
        if (st.valid & ZIP_STAT_NAME) e.name = decodeName(st.name);
        if (st.valid & ZIP_STAT_SIZE) e.size = qint64(st.size);
        if (st.valid & ZIP_STAT_MTIME) e.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        if (st.valid & ZIP_STAT_ENCRYPTION_METHOD) e.encrypted = st.encryption_method != ZIP_EM_NONE;
    }
    e.isDir = e.name.endsWith(QLatin1Char('/')) || e.name.endsWith(QLatin1Char('\\'));
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        // The upper 16 bits hold the Unix mode: 0xA1FF0000 gives octal 120777, a link; 0x41ED0000
        // gives octal 40755, a folder even without a slash at the end of its name.
        const mode_t mode = mode_t(attributes >> 16);
        e.isLink = S_ISLNK(mode);
        e.isDir = e.isDir || S_ISDIR(mode);
    }
    return e;
}

// Reads one entry through, handing each block to `sink` (which answers false
// on a failed write). The entry's CRC is checked when its end is read.
Status readEntry(zip_t* za, const Entry& e, const QByteArray& password, const QString& archive,
                 const std::function<bool(const char*, qint64)>& sink,
                 const std::function<bool(qint64)>& advance) {
    // An empty password goes as null, so an encrypted entry fails with ZIP_ER_NOPASSWD, which
    // becomes WrongPassword.
    EntryFile f(zip_fopen_index_encrypted(za, zip_uint64_t(e.index), 0,
                                          password.isEmpty() ? nullptr : password.constData()));
    if (!f) {
        Status s = failure(archive, zip_get_error(za));
        s.message = e.name + QStringLiteral(": ") + s.message;
        return s;
    }
    static constexpr qint64 kBlock = 1 << 16;
    std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        // The loop must go on until zip_fread() answers 0 and not stop after e.size bytes, or the
        // CRC could go unchecked. An entry of 150000 bytes takes at least three reads of up to
        // 65536.
        const zip_int64_t n = zip_fread(f.get(), buffer.get(), kBlock);
        if (n < 0) {
            Status s = failure(archive, zip_file_get_error(f.get()));
            s.message = e.name + QStringLiteral(": ") + s.message;
            return s;
        }
        if (n == 0) break;
        // The sink comes before advance, so the progress counts only bytes it has taken.
        if (!sink(buffer.get(), n)) return {Code::Io, e.name + QStringLiteral(": cannot be written")};
        if (advance && !advance(n)) return {Code::Cancelled, QStringLiteral("Cancelled")};
    }
    return {};
}

// The entries that hold file data, in stored order, with their total size.
struct FileEntries {
    QList<Entry> entries;
    qint64 total = 0;
};
FileEntries fileEntries(zip_t* za) {
    FileEntries list;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry e = entryAt(za, zip_uint64_t(i));
        // Only folders drop out; a link stays in, and target in extract() can tell it by isLink.
        if (e.isDir) continue;
        list.total += e.size;
        list.entries.append(std::move(e));
    }
    return list;
}

// Runs over every file entry with a shared byte count for the progress.
Status readAll(const QString& archive, const Progress& progress,
               const std::function<Status(zip_t*, const Entry&, const std::function<bool(qint64)>&)>& each) {
    Archive za;
    Status s = openForReading(archive, za);
    if (!s) return s;
    const FileEntries files = fileEntries(za.get());
    // Runs on across the entries: with files of 300 and 100 bytes the first ends at 300/400 =
    // 0.75. A total of 0 is reported as 1.0, which avoids a division by zero.
    qint64 done = 0;
    const auto advance = [&](qint64 n) {
        done += n;
        return !progress || progress(files.total > 0 ? double(done) / double(files.total) : 1.0);
    };
    for (const Entry& e : files.entries) {
        s = each(za.get(), e, advance);
        if (!s) return s;
    }
    // The only progress call for an archive without file entries. Answering false still gives
    // Cancelled, although the entries have been handled by then.
    if (progress && !progress(1.0)) return {Code::Cancelled, QStringLiteral("Cancelled")};
    return {};
}

// Carries the wish to stop between two libzip callbacks: the progress callback returns nothing, so
// onProgress() sets cancelled and onCancel() reports it. The flag is never reset, so one false
// answer is final. progress must point to a callable Progress, as onProgress() does not check it.
struct WriteState {
    const Progress* progress = nullptr;
    bool cancelled = false;
};

void onProgress(zip_t*, double done, void* ud) {
    auto* state = static_cast<WriteState*>(ud);
    if (*state->progress && !(*state->progress)(done)) state->cancelled = true;
}

int onCancel(zip_t*, void* ud) {
    return static_cast<WriteState*>(ud)->cancelled ? 1 : 0;
}

Status write(const QString& archive, const QList<SourceFile>& files, const QByteArray& password,
             const Progress& progress) {
    // libzip removes an archive that would hold nothing; an empty list is a caller's mistake.
    if (files.isEmpty()) return {Code::NotFound, archive + QStringLiteral(": no files to store")};
    int err = 0;
    // ZIP_TRUNCATE ignores the contents of an earlier archive, but its file stays untouched until
    // zip_close() succeeds.
    zip_t* raw = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!raw)
        return {codeOf(err) == Code::NotFound ? Code::Io : codeOf(err),
                archive + QStringLiteral(": ") + errorText(err)};
    Archive za(raw);

    for (const SourceFile& f : files) {
        if (!QFileInfo(f.path).isFile()) return {Code::NotFound, f.path + QStringLiteral(": no such file")};
        // The data is read only in zip_close(), so the source files must stay in place until then.
        zip_source_t* src = zip_source_file(za.get(), QFile::encodeName(f.path).constData(), 0, -1);
        if (!src) return failure(f.path, zip_get_error(za.get()));
        // With ZIP_FL_OVERWRITE a name given twice replaces the earlier entry instead of failing.
        const zip_int64_t index =
            zip_file_add(za.get(), f.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source only when adding it succeeds; until then it is ours to
            // free.
            zip_source_free(src);
            return failure(f.name, zip_get_error(za.get()));
        }
        if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
            return failure(f.name, zip_get_error(za.get()));
        if (!password.isEmpty() && zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                                           password.constData()) < 0)
            return failure(f.name, zip_get_error(za.get()));
    }

    // The callbacks run inside zip_close(), so state must live until that returns.
    WriteState state{&progress, false};
    if (progress) {
        zip_register_progress_callback_with_state(za.get(), 0.01, onProgress, nullptr, &state);
        zip_register_cancel_callback_with_state(za.get(), onCancel, nullptr, &state);
    }
    // Writes the temporary file and renames it; on failure the temporary file goes.
    if (zip_close(za.get()) < 0) {
        // A failed zip_close() leaves the archive open, so za still owns it and discards it on
        // return, and the error can still be read from it. Cancelling is checked first because it
        // also shows up as a failed close.
        if (state.cancelled) return {Code::Cancelled, QStringLiteral("Cancelled")};
        return failure(archive, zip_get_error(za.get()));
    }
    (void)za.release();
    if (progress && !progress(1.0)) return {}; // written already: too late to stop
    return {};
}

// A file system that cannot refuse an existing name this way.
bool unsupported(int error) {
    // EINVAL comes from a file system without RENAME_NOREPLACE, ENOSYS from a kernel without
    // renameat2(), EPERM from link() where there are no hard links. A real refusal with such a
    // code only leads to the next way in placeNew(), and the last rename reports its own error.
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EPERM;
}

// After Taken the file still has its temporary name, so another name can be tried.
enum class Placed { Done, Taken, Failed };

// Gives the file `from` the name `to` unless a file has that name already.
Placed placeNew(const QString& from, const QString& to, QString& error) {
    // The PCs that share the folder see one file whatever its case.
    if (qb::paths::exists(to)) return Placed::Taken;
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    const auto failed = [&](int e) {
        error = to + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e));
        return Placed::Failed;
    };
    // Check and rename are one step for the system, so a file that appeared since the check above
    // is not overwritten but answered with EEXIST.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    if (errno == EEXIST) return Placed::Taken;
    if (!unsupported(errno)) return failed(errno);
    // link() refuses an existing name too. For a moment the archive has both names, so it is never
    // without one.
    if (::link(f.constData(), t.constData()) == 0) {
        ::unlink(f.constData());
        return Placed::Done;
    }
    if (errno == EEXIST) return Placed::Taken;
    if (!unsupported(errno)) return failed(errno);
    // Neither: the check above is all such a file system allows.
    if (std::rename(f.constData(), t.constData()) == 0) return Placed::Done;
    return failed(errno);
}

// A name in `workFolder` (beside `archive` without one) that no file has, for
// writing the archive before it is placed.
QString temporaryFor(const QString& archive, const QString& workFolder) {
    const QFileInfo info(archive);
    const QString folder = workFolder.isEmpty() ? info.path() : workFolder;
    for (;;) {
        // The random part is padded to 16 hex digits: 255 for A.zip gives
        // .A.zip.00000000000000ff.tmp. The name is only found free, not reserved.
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = qb::paths::join(folder, name);
        if (!QFileInfo::exists(path)) return path;
    }
}

// The archive written under its temporary name; a failure is told in the
// archive's name.
Status writeTemporary(const QString& temporary, const QString& archive, const QList<SourceFile>& files,
                      const QByteArray& password, const Progress& progress) {
    const Status s = write(temporary, files, password, progress);
    // Only the path in front is swapped: "/b/.A.zip.00000000000000ff.tmp: reason" becomes
    // "/b/A.zip: reason". Messages that begin with a source file's path pass unchanged.
    if (!s && s.message.startsWith(temporary)) return {s.code, archive + s.message.mid(temporary.size())};
    return s;
}

} // namespace

Status create(const QString& archive, const QList<SourceFile>& files, const QByteArray& password,
              const Progress& progress, const QString& workFolder) {
    if (workFolder.isEmpty()) return write(archive, files, password, progress);
    const QString temporary = temporaryFor(archive, workFolder);
    const Status s = writeTemporary(temporary, archive, files, password, progress);
    if (!s) return s;
    // Replaces an earlier archive in one step, but only within one file system; across two,
    // rename() fails with EXDEV and the finished temporary file is dropped. errno is saved first,
    // as the removal may change it.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(archive).constData()) != 0) {
        const int error = errno;
        QFile::remove(temporary);
        return {Code::Io, archive + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
    }
    return {};
}

Status createNew(QString& archive, const QList<SourceFile>& files, const QByteArray& password,
                 const Progress& progress, const std::function<QString(const QString&)>& another,
                 const QString& workFolder) {
    // The data is written once; only the naming below is repeated, so a taken name costs no second
    // compression.
    const QString temporary = temporaryFor(archive, workFolder);
    const Status s = writeTemporary(temporary, archive, files, password, progress);
    if (!s) return s;
    // Bounded: a folder that fills faster than this is no place for a backup.
    for (int tries = 0; tries < 1000; ++tries) {
        QString error;
        switch (placeNew(temporary, archive, error)) {
        case Placed::Done:
            return {};
        case Placed::Failed:
            QFile::remove(temporary);
            return {Code::Io, error};
        case Placed::Taken:
            break;
        }
        const QString next = another ? another(archive) : QString();
        // No further name, or the one just refused, ends the search. This break leaves the loop,
        // while the one under Taken leaves only the switch.
        if (next.isEmpty() || next == archive) break;
        archive = next;
    }
    QFile::remove(temporary);
    return {Code::Exists, archive + QStringLiteral(": a file of this name exists")};
}

Listing list(const QString& archive) {
    Listing result;
    Archive za;
    result.status = openForReading(archive, za);
    if (!result.status) return result;
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        result.entries.append(entryAt(za.get(), zip_uint64_t(i)));
    return result;
}

// Takes the same path as extract() with a sink that drops the data, so file entries are decrypted,
// inflated and checked without being written. With the empty Progress, advance never stops the
// run.
Status verify(const QString& archive, const QByteArray& password) {
    return readAll(archive, {}, [&](zip_t* za, const Entry& e, const std::function<bool(qint64)>& advance) {
        return readEntry(
            za, e, password, archive, [](const char*, qint64) { return true; }, advance);
    });
}

Status extract(const QString& archive, const QByteArray& password,
               const std::function<QString(const Entry&)>& target, const Progress& progress) {
    return readAll(archive, progress,
                   [&](zip_t* za, const Entry& e, const std::function<bool(qint64)>& advance) -> Status {
                       const QString path = target(e);
                       // A skipped entry still adds its size, so the share of work done can reach
                       // 1.
                       if (path.isEmpty()) return advance(e.size) ? Status{} : Status{Code::Cancelled, {}};
                       // Each file whole or not at all, on the disk before it is used.
                       fileio::WholeFile out(path);
                       const auto refused = [&](const fileio::Written& w) {
                           return Status{Code::WriteFailed, e.name + QStringLiteral(": ") + w.reason()};
                       };
                       // An entry of no bytes never reaches the sink, so this is its only write.
                       // For others a refusal here shows before the entry is read.
                       if (!out.write({})) return refused(out.status());
                       Status s = readEntry(
                           za, e, password, archive,
                           [&out](const char* data, qint64 n) { return out.write(QByteArrayView(data, n)); },
                           advance);
                       // If the output failed, its own reason replaces the general Io text of
                       // readEntry(). Otherwise the fault lies in the archive, or the run was
                       // cancelled, and the status stands. Either way commit() is not reached.
                       if (!s) {
                           if (!out.status()) s = refused(out.status());
                           return s;
                       }
                       if (const fileio::Written w = out.commit(); !w) return refused(w);
                       return s;
                   });
}

} // namespace qb::zip

// extern "C" keeps the name unmangled; zip.cpp asks for it by the string "qbZipCalls", so the two
// must change together.
extern "C" Q_DECL_EXPORT const qb::zip::ZipCalls* qbZipCalls() {
    using namespace qb::zip;
    // The order must match the members of ZipCalls. Being static, the table outlives the call that
    // hands out its address.
    static const ZipCalls calls{&create, &createNew, &list, &verify, &extract};
    return &calls;
}
