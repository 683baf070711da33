// Report templates: loading, directives, filling, and installing our own.
#include "core/report/xPrintForm.h"

#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

namespace cp = qb::cp949;
namespace paths = qb::paths;

namespace {

// The file's lines as bytes; a line ends at CR LF, LF or a lone CR.
QList<QByteArray> splitLines(const QByteArray& data, qsizetype wanted) {
    QList<QByteArray> out;
    qsizetype start = 0;
    const qsizetype n = data.size();
    while (start < n && out.size() < wanted) {
        qsizetype i = start;
        while (i < n && data[i] != '\r' && data[i] != '\n')
            ++i;
        out.append(data.mid(start, i - start));
        if (i < n) i += (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    return out;
}

QString cutBytes(const QString& text, int width) {
    if (cp::byteLength(text) <= width) return text;
    return cp::left(text, width);
}

// Removes every occurrence of `word`, letters compared without regard to case.
QString removeAll(const QString& line, const QString& word) {
    return xReplace(line, word, QString());
}

void applyDirectives(QStringList& lines) {
    const int last = int(lines.size()) - 1;
    const int fcutStep = xWinVersion() == QLatin1String("XP") ? 6 : 5;
    for (int i = 0; i <= last - 4; ++i) {
        QString& line = lines[i];
        if (line.contains(QLatin1String(".FCUT"), Qt::CaseSensitive)) {
            line = removeAll(line, QStringLiteral(".FCUT"));
            const int target = i + fcutStep;
            if (target <= last)
                lines[target] = cutBytes(lines[target] + QStringLiteral("#FCUT"), PrintFormLineWidth);
        } else if (line.contains(QLatin1String(".WCUT"), Qt::CaseSensitive)) {
            line = removeAll(line, QStringLiteral(".WCUT"));
            lines[i + 4] = cutBytes(lines[i + 4] + QStringLiteral("#WCUT"), PrintFormLineWidth);
        }
    }
}

// The widest line of each template as last loaded, by its path.
QHash<QString, int>& printFormLoadedWidths() {
    static QHash<QString, int> widths;
    return widths;
}

// The resource of our own by that file name, matched without regard to case.
QString ownTemplate(const QString& fileName) {
    const QDir dir(QString::fromLatin1(PrintFormResources));
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

} // namespace

QString xPrintFormPath(const QString& name) {
    QString file = name;
    if (!file.contains(QLatin1Char('.'))) file += QStringLiteral(".TXT");
    return paths::join(paths::join(xServerName(), QStringLiteral("sys")), file);
}

bool xInstallPrintForm(const QString& fileName) {
    const QString asked = paths::native(fileName);
    if (QFileInfo::exists(asked)) return true;
    const QString source = ownTemplate(QFileInfo(asked).fileName());
    if (source.isEmpty()) return false;
    // Installed under the template's own spelling; names are found without
    // regard to case.
    const QString target = paths::join(QFileInfo(asked).path(), QFileInfo(source).fileName());
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (!paths::makeDir(QFileInfo(target).absolutePath())) return false;
    // Written whole, so that another PC never reads half a file; one that
    // installed the same layout meanwhile has it already.
    if (QFileInfo::exists(target)) return true;
    return qb::fileio::writeWhole(target, cp::encode(text)).ok() || QFileInfo::exists(target);
}

bool xLoadPrintForm(const QString& fileName, QStringList& lines, int lastIndex) {
    const QString path = paths::native(fileName);
    if (!QFileInfo::exists(path) && !xInstallPrintForm(fileName)) {
        xMessage(QStringLiteral("출력양식이 존재하지않습니다: ") + fileName +
                 QStringLiteral("\r\r홈페이지를 방문해서 출력양식을 다운받으십시오.\r"
                                "출력양식을 설치해야만 인쇄작업이 가능합니다.\r"));
        return false;
    }
    QFile file(paths::native(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        xMessage(QStringLiteral("출력양식을 읽을 수 없습니다: ") + fileName);
        return false;
    }
    const int count = lastIndex < 0 ? 0 : lastIndex + 1;
    const QList<QByteArray> raw = splitLines(file.readAll(), count);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(i < raw.size() ? cp::decode(cp::leftBytes(raw[i], PrintFormReadWidth)) : QString());
    applyDirectives(out);
    int widest = 0;
    for (const QString& line : out)
        widest = std::max(widest, int(cp::byteLength(xTrimRight(line))));
    printFormLoadedWidths().insert(paths::native(fileName), widest);
    lines = out;
    return true;
}

int xPrintFormWidth(const QString& fileName) {
    return printFormLoadedWidths().value(paths::native(fileName));
}

aReplaceItem xSeqItem(qint64 seq, int width) {
    return {QStringLiteral(".SEQ"), QStringLiteral("%1").arg(seq, width), QStringLiteral("순번"), true};
}

namespace {

bool isAscii(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
}

// Whether the ASCII keyword `key` stands at `at`, letters compared as QString's
// case-insensitive search compares them (by case folding: a letter outside
// ASCII may fold to one inside).
bool asciiKeywordAt(QStringView text, qsizetype at, QStringView key) {
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t t = text[at + i].unicode(), k = key[i].unicode();
        if (t == k) continue;
        if (t < 128) {
            if ((t | 0x20) != (k | 0x20) || (k | 0x20) < u'a' || (k | 0x20) > u'z') return false;
        } else if (QChar::toCaseFolded(t) != QChar::toCaseFolded(k)) {
            return false;
        }
    }
    return true;
}

// Where `key` stands in `text` from `from` on, letters compared without regard
// to case, as QString::indexOf with Qt::CaseInsensitive finds it. A keyword
// begins with a mark that has no case (".", "#"): only the places of that
// mark are compared, which spares folding the case of the whole line for
// each keyword.
qsizetype findKeyword(QStringView text, QStringView key, qsizetype from) {
    const QChar first = key.front();
    if (first.unicode() >= 128 || first.isLetter() || !isAscii(key))
        return text.indexOf(key, from, Qt::CaseInsensitive);
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at + key.size() <= text.size();
         at = text.indexOf(first, at + 1))
        if (asciiKeywordAt(text, at, key)) return at;
    return -1;
}

} // namespace

QString xReplaceFields(const QString& line, const aReplaceItems& entries, bool blank) {
    QString text = line;
    // The places of "." in the text as it stands, kept through the
    // replacements: a keyword that begins with "." (as every keyword of our
    // templates does) is compared at those places alone.
    QVarLengthArray<qsizetype, 64> dots, moved;
    for (qsizetype i = text.indexOf(QLatin1Char('.')); i >= 0; i = text.indexOf(QLatin1Char('.'), i + 1))
        dots.append(i);
    struct Hit {
        qsizetype at, taken;
    };
    QVarLengthArray<Hit, 16> hits;
    for (const aReplaceItem& e : entries) {
        const QString& key = e.Placeholder;
        if (key.isEmpty()) continue;
        const bool atDots = key.front() == QLatin1Char('.') && isAscii(key);
        qsizetype dot = 0; // the next place in `dots` to look at
        // The keyword's letter after its ".": most places are passed over at
        // it, as asciiKeywordAt would pass them.
        const char16_t second = key.size() > 1 ? key[1].unicode() : 0;
        const bool secondLetter = (second | 0x20) >= u'a' && (second | 0x20) <= u'z';
        const auto passedAtSecond = [&](qsizetype at) {
            if (second == 0) return false;
            const char16_t t = text.constData()[at + 1].unicode();
            return t != second && t < 128 && (!secondLetter || (t | 0x20) != (second | 0x20));
        };
        // Where the keyword stands next from `from` on, -1 where it does not.
        const auto next = [&](qsizetype from) -> qsizetype {
            if (!atDots) return findKeyword(text, key, from);
            for (; dot < dots.size() && dots[dot] + key.size() <= text.size(); ++dot)
                if (dots[dot] >= from && !passedAtSecond(dots[dot]) && asciiKeywordAt(text, dots[dot], key))
                    return dots[dot++];
            return -1;
        };
        qsizetype hit = next(0);
        if (hit < 0) continue;
        const qsizetype keyBytes = cp::byteLength(key);
        const qsizetype valueBytes = cp::byteLength(e.Value);
        const qsizetype extra = valueBytes - keyBytes;
        // One pass from left to right: text that this entry inserted is not
        // searched again for its own keyword.
        hits.clear();
        for (qsizetype pos = 0; hit >= 0; hit = next(pos)) {
            qsizetype taken = key.size();
            if (extra > 0) {
                qsizetype blanks = 0;
                while (blanks < extra && hit + taken + blanks < text.size() &&
                       text[hit + taken + blanks] == QLatin1Char(' '))
                    ++blanks;
                if (blanks == extra) {
                    const qsizetype after = hit + taken + blanks;
                    const bool apart = e.Apart && after < text.size() && text[after] != QLatin1Char(' ');
                    taken += apart ? extra - 1 : extra;
                }
            }
            hits.append({hit, taken});
            pos = hit + taken;
        }
        QString out;
        out.reserve(text.size() + hits.size() * std::max<qsizetype>(0, e.Value.size() - key.size()));
        moved.clear();
        qsizetype pos = 0, d = 0;
        // The text from `pos` to `end` as it was, with its dots.
        const auto keep = [&](qsizetype end) {
            for (; d < dots.size() && dots[d] < end; ++d)
                moved.append(out.size() + dots[d] - pos);
            out += QStringView(text).mid(pos, end - pos);
        };
        for (const Hit& h : hits) {
            keep(h.at);
            while (d < dots.size() && dots[d] < h.at + h.taken)
                ++d;
            if (blank) {
                out.resize(out.size() + cp::byteLength(QStringView(text).mid(h.at, h.taken)),
                           QLatin1Char(' '));
            } else {
                for (qsizetype i = e.Value.indexOf(QLatin1Char('.')); i >= 0;
                     i = e.Value.indexOf(QLatin1Char('.'), i + 1))
                    moved.append(out.size() + i);
                out += e.Value;
                if (extra < 0) out.resize(out.size() - extra, QLatin1Char(' '));
            }
            pos = h.at + h.taken;
        }
        keep(text.size());
        text = out;
        std::swap(dots, moved);
    }
    return text;
}
