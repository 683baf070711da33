#include "platform/ini/inifile.h"
#include "platform/ini/inierror.h"

#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp949.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb {
namespace {

// The bytes of an open file, from its start.
QByteArray bytesOf(int fd) {
    QByteArray data;
    char buf[8192];
    for (off_t off = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, n);
        off += n;
    }
    return data;
}

// A file descriptor holding an open-file-description lock over the whole file.
class LockedFile {
public:
    // A writer makes a file that is not there yet (created() tells); a
    // reader never does.
    LockedFile(const QString& path, bool write) {
        const QByteArray p = QFile::encodeName(path);
        m_fd = ::open(p.constData(), write ? (O_RDWR | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC));
        if (m_fd < 0 && write && errno == ENOENT) {
            m_fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            m_created = m_fd >= 0;
        }
        if (m_fd < 0) return;
        struct flock fl {};
        fl.l_type = write ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 0;
        while (::fcntl(m_fd, F_OFD_SETLKW, &fl) < 0 && errno == EINTR) {
        }
    }
    ~LockedFile() {
        if (m_fd >= 0) ::close(m_fd); // closing the description drops its lock
    }
    bool ok() const { return m_fd >= 0; }
    bool created() const { return m_created; }

    QByteArray readAll() const { return bytesOf(m_fd); }

    // Whether the path still names the file this holds: a writer that got the
    // lock after another one put a new file in its place holds the old one.
    bool isCurrent(const QString& path) const {
        struct stat held {
        }, named{};
        return ::fstat(m_fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
               held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }

    // Removes the file this made, while it is still the empty one the path
    // names: a write that failed leaves no file that was not there before.
    void removeMade(const QString& path) const {
        struct stat held {};
        if (m_created && ::fstat(m_fd, &held) == 0 && held.st_size == 0 && isCurrent(path))
            ::unlink(QFile::encodeName(path).constData());
    }

private:
    int m_fd = -1;
    bool m_created = false;
};

thread_local int t_writeError = 0;

// Case-insensitive on A-Z only, and never across the halves of a double-byte
// character (whose second byte can be an ASCII letter).
bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (cp949::isLead(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t' || v[b] == '\r' || v[b] == '\n')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r' || v[e - 1] == '\n')) --e;
    return v.sliced(b, e - b);
}

struct Line {
    qsizetype start = 0; // offset of the line in the file
    qsizetype end = 0;   // offset after its text (before CR/LF)
    qsizetype next = 0;  // offset of the following line
    enum Kind { Other, Section, Key } kind = Other;
    QByteArrayView name; // section or key name, trimmed
    QByteArrayView value; // key value, trimmed
};

QList<Line> parse(const QByteArray& data) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        Line l;
        l.start = pos;
        qsizetype e = data.indexOf('\n', pos);
        if (e < 0) {
            l.end = data.size();
            l.next = data.size();
        } else {
            l.end = e;
            l.next = e + 1;
        }
        if (l.end > l.start && data[l.end - 1] == '\r') --l.end;
        QByteArrayView text = trimmed(QByteArrayView(data).sliced(l.start, l.end - l.start));
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            l.kind = Line::Section;
            l.name = trimmed(close < 0 ? text.sliced(1) : text.sliced(1, close - 1));
        } else {
            qsizetype eq = text.indexOf('=');
            if (eq > 0) {
                l.kind = Line::Key;
                l.name = trimmed(text.first(eq));
                l.value = trimmed(text.sliced(eq + 1));
            }
        }
        lines.append(l);
        pos = l.next;
    }
    return lines;
}

QByteArrayView unquoted(QByteArrayView v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

// Index range [first, last) of the lines of a section; first = -1 when absent.
std::pair<qsizetype, qsizetype> findSection(const QList<Line>& lines, QByteArrayView section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section)) {
            qsizetype j = i + 1;
            while (j < lines.size() && lines[j].kind != Line::Section) ++j;
            return {i, j};
        }
    }
    return {-1, -1};
}

qsizetype findKey(const QList<Line>& lines, std::pair<qsizetype, qsizetype> sec, QByteArrayView key) {
    if (sec.first < 0) return -1;
    for (qsizetype i = sec.first + 1; i < sec.second; ++i)
        if (lines[i].kind == Line::Key && sameName(lines[i].name, key)) return i;
    return -1;
}

QByteArray eolOf(const QByteArray& data) {
    qsizetype e = data.indexOf('\n');
    if (e > 0 && data[e - 1] != '\r') return "\n";
    return "\r\n";
}

QByteArray readFile(const QString& path) {
    const QString p = paths::native(path);
    if (!QFileInfo(p).isFile()) return {};
    LockedFile f(p, false);
    return f.ok() ? f.readAll() : QByteArray();
}

constexpr int kTriesBeforeBytes = 100;
constexpr qint64 kMostWaitMs = 30000;

// The bytes the path names, read without a lock (the caller may hold one over
// the same file through another description, which a lock here would wait on).
QByteArray unlockedBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray data = bytesOf(fd);
    ::close(fd);
    return data;
}

// Applies `edit` to the file under an exclusive lock; writes only on change.
// The new text replaces the file whole (a full disk leaves the old one), and
// the lock is held over the file the path names when the write begins.
template <typename Edit> bool modifyFile(const QString& path, Edit edit) {
    const QString p = paths::native(path);
    const auto done = [](int error) {
        if (error) t_writeError = errno = error;
        return error == 0;
    };
    QElapsedTimer waited;
    waited.start();
    for (int tries = 0;; ++tries) {
        LockedFile f(p, true);
        if (!f.ok()) {
            if (errno == EEXIST && tries < 100) continue; // another writer made it just now
            return done(errno ? errno : EIO);
        }
        const QByteArray before = f.readAll();
        if (!f.isCurrent(p)) {
            // Another writer put a new file in the path's place while this
            // one waited for the lock: the edit goes on that one, however many
            // writes come first (giving up after a count of them lost what
            // they wrote when one writer kept the lock long). A file system
            // that gives a file no lasting identity shows it replaced every
            // time: from some tries on, the same bytes at the path stand for
            // the file held.
            const bool same = tries >= kTriesBeforeBytes && unlockedBytes(p) == before;
            if (!same) {
                if (waited.elapsed() > kMostWaitMs) return done(EBUSY);
                continue;
            }
        }
        QByteArray after = edit(before);
        if (after == before) return done(0);
        // Settings: written whole, not synced (a writer whose record depends on
        // a value syncs the file itself, as the courier's slip numbers do).
        const fileio::Written w = fileio::writeWhole(p, after, fileio::Sync::Flushed);
        if (!w) f.removeMade(p);
        return done(w.error());
    }
}

QByteArray cleanValue(const QString& value) {
    QByteArray v = cp949::encode(value);
    v.replace('\r', ' ');
    v.replace('\n', ' ');
    return v;
}

QByteArray setKey(const QByteArray& data, QByteArrayView section, QByteArrayView key, const QByteArray& value) {
    const QList<Line> lines = parse(data);
    const QByteArray eol = eolOf(data);
    const auto sec = findSection(lines, section);
    QByteArray newLine = key.toByteArray() + '=' + value;
    if (sec.first < 0) {
        QByteArray out = data;
        if (!out.isEmpty() && !out.endsWith('\n')) out += eol;
        out += '[' + section.toByteArray() + ']' + eol + newLine + eol;
        return out;
    }
    qsizetype k = findKey(lines, sec, key);
    if (k >= 0) {
        const Line& l = lines[k];
        return data.left(l.start) + newLine + data.mid(l.end);
    }
    // Append after the section's last non-blank line.
    qsizetype last = sec.first;
    for (qsizetype i = sec.first + 1; i < sec.second; ++i)
        if (!trimmed(QByteArrayView(data).sliced(lines[i].start, lines[i].end - lines[i].start)).isEmpty())
            last = i;
    const Line& l = lines[last];
    QByteArray out = data.left(l.end);
    out += eol + newLine;
    if (l.next == l.end) out += eol; // that line had no line break
    out += data.mid(l.end);
    return out;
}

} // namespace

int iniWriteError() {
    return t_writeError;
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const QByteArray data = readFile(m_path);
    if (data.isEmpty()) return def;
    const QList<Line> lines = parse(data);
    qsizetype k = findKey(lines, findSection(lines, cp949::encode(section)), cp949::encode(key));
    if (k < 0) return def;
    return cp949::decode(unquoted(lines[k].value));
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    QString s = readString(section, key, QString()).trimmed();
    if (s.isEmpty()) return def;
    bool ok = false;
    qlonglong v = 0;
    if (s.startsWith('$')) {
        v = s.mid(1).toLongLong(&ok, 16);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        v = s.mid(2).toLongLong(&ok, 16);
    } else {
        v = s.toLongLong(&ok, 10);
    }
    if (!ok || v < INT_MIN || v > qlonglong(UINT_MAX)) return def;
    return int(v);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    return writeIniEntries(m_path, section, {{key, value}});
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(parse(readFile(m_path)), cp949::encode(section)).first >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const QByteArray data = readFile(m_path);
    const QList<Line> lines = parse(data);
    return findKey(lines, findSection(lines, cp949::encode(section)), cp949::encode(key)) >= 0;
}

QStringList IniFile::sections() const {
    const QByteArray data = readFile(m_path);
    QStringList out;
    for (const Line& l : parse(data))
        if (l.kind == Line::Section) out << cp949::decode(l.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    const QByteArray data = readFile(m_path);
    const QList<Line> lines = parse(data);
    const auto sec = findSection(lines, cp949::encode(section));
    QStringList out;
    if (sec.first < 0) return out;
    for (qsizetype i = sec.first + 1; i < sec.second; ++i)
        if (lines[i].kind == Line::Key) out << cp949::decode(lines[i].name);
    return out;
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    if (!QFileInfo(paths::native(m_path)).isFile()) return true;
    const QByteArray s = cp949::encode(section), k = cp949::encode(key);
    return modifyFile(m_path, [&](const QByteArray& data) {
        const QList<Line> lines = parse(data);
        qsizetype i = findKey(lines, findSection(lines, s), k);
        if (i < 0) return data;
        return data.left(lines[i].start) + data.mid(lines[i].next);
    });
}

bool IniFile::eraseSection(const QString& section) {
    if (!QFileInfo(paths::native(m_path)).isFile()) return true;
    const QByteArray s = cp949::encode(section);
    return modifyFile(m_path, [&](const QByteArray& data) {
        const QList<Line> lines = parse(data);
        const auto sec = findSection(lines, s);
        if (sec.first < 0) return data;
        qsizetype endOff = sec.second < lines.size() ? lines[sec.second].start : data.size();
        return data.left(lines[sec.first].start) + data.mid(endOff);
    });
}

bool writeIniEntries(const QString& path, const QString& section, const QList<IniEntry>& entries) {
    const QByteArray s = cp949::encode(section);
    return modifyFile(path, [&](const QByteArray& data) {
        QByteArray out = data;
        for (const IniEntry& e : entries) out = setKey(out, s, cp949::encode(e.key), cleanValue(e.value));
        return out;
    });
}

} // namespace qb
