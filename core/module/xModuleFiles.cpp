// xModule, file utilities.
#include "core/module/xModuleFiles.h"

#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/seams/components.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace cp = qb::cp949;
namespace paths = qb::paths;

namespace {

// A file's lines: CR LF, LF or a lone CR end a line; a last line without an
// end counts, an empty file has none.
QStringList readLines(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok) return {};
    const QString text = cp::decode(f.readAll());
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

} // namespace

bool xSaveMemo(QPlainTextEdit* memo, const QString& fileName) {
    if (!memo) return false;
    return xSaveMemoText(memo->toPlainText(), fileName);
}

namespace {

// A memo's text as its file holds it: CP949 lines, each ended by CR LF.
QByteArray memoBytes(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = plain.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast(); // a last line end is no line
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp::encode(line) + "\r\n";
    return bytes;
}

// True when the file holds exactly these bytes: it need not be written again.
bool holds(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.size() == bytes.size() && f.readAll() == bytes;
}

// Written whole beside the file and put in its place: a failed write (a full
// disk, a lost share) leaves the memo that was there. A memo that holds the
// text already is not written again.
qb::fileio::Written writeMemo(const QString& text, const QString& fileName) {
    const QString path = paths::native(fileName);
    const QByteArray bytes = memoBytes(text);
    if (holds(path, bytes)) return {path, 0};
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
    return qb::fileio::writeWhole(path, bytes);
}

} // namespace

bool xSaveMemoText(const QString& text, const QString& fileName) {
    if (text.isEmpty()) return false;
    return writeMemo(text, fileName).ok();
}

qb::fileio::Written xStoreMemo(const QString& text, const QString& fileName) {
    if (!text.isEmpty()) return writeMemo(text, fileName);
    const QString path = paths::native(fileName);
    if (!QFileInfo::exists(path) || holds(path, {})) return {path, 0};
    return qb::fileio::writeWhole(path, {});
}

bool xLoadMemo(QPlainTextEdit* memo, const QString& fileName) {
    if (!memo) return true;
    bool ok = false;
    const QStringList lines = readLines(paths::native(fileName), &ok);
    memo->setPlainText(ok ? lines.join(QLatin1Char('\n')) : QString());
    return true;
}

bool xLoadList(QStringList& list, const QString& fileName) {
    bool ok = false;
    list = readLines(paths::native(fileName), &ok);
    return !list.isEmpty();
}

void xReadDirectory(const QString& mask, aDirectory& list) {
    list.clear();
    QString m = mask;
    m.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = m.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : m.left(slash + 1);
    QString pattern = m.mid(slash + 1);
    // On Windows "*.*" matches every name, also one without a dot.
    if (pattern.isEmpty() || pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);

    QDir dir(paths::native(folder));
    if (!dir.exists()) return;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& e : entries) {
        if (!match.match(e.fileName()).hasMatch()) continue;
        // The new file of a write in progress (or of one a kill stopped) is no file of the shop's.
        if (qb::fileio::isPartFileName(e.fileName())) continue;
        const bool folderEntry = e.isDir();
        if (!folderEntry && e.size() == 0) continue;
        aDirectoryRecord r;
        r.Name = cp::fit(e.fileName(), 32);
        r.FullName = e.fileName();
        r.Kind = folderEntry ? QStringLiteral("D") : QStringLiteral("F");
        r.Size = folderEntry ? 0 : e.size();
        const QDateTime when = e.lastModified();
        r.Date = when.toString(QStringLiteral("yyyy.MM.dd"));
        r.Time = when.toString(QStringLiteral("HH:mm"));
        list.append(r);
    }
}

QString xRegisterDllFailure(const QString& fileName) {
    QString path = paths::toNative(fileName);
    if (QFileInfo(path).isRelative()) path = paths::join(xProgramDir(), path);
    path = paths::resolve(path);
    if (!QFileInfo(path).isFile())
        return fileName +
               QStringLiteral("을 찾을수가 없습니다\r프로그램이 설치된 폴더안에 반드시 이 파일이 있어야만 합니다");
    if (!qb::components::provided(fileName))
        return fileName + QStringLiteral("를 레지스터에 등록할 수 없습니다.");
    return QString();
}

bool xRegisterDll(const QString& fileName) {
    const QString failure = xRegisterDllFailure(fileName);
    xMessage(failure.isEmpty() ? fileName + QStringLiteral("를 레지스터에 정상적으로 등록하였습니다.") : failure);
    return failure.isEmpty();
}
