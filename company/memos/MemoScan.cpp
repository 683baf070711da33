/*
 * Finds the memo files that hold all the given words and pairs each with its owner's record.
 * ScanMemos opens the owners' table, walks the sorted list from MemoFiles and lets MatchMemoFile
 * read and decode each file for MatchMemo. Only after a match is the owner number cut from the
 * file name and looked up in the table. The functions share no state: what one finds reaches the
 * next through arguments and results.
 */
#include "company/memos/MemoScan.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "core/module/xModuleFiles.h"
#include "platform/fs/paths.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace qb::company {

namespace {

const QString kMemoFileError = QStringLiteral("메모파일오류");

} // namespace

QStringList MemoScanWords(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    QStringList words = text.split(QLatin1Char(','));
    // "a," gives just "a", while "a,,b" keeps its empty middle word and so matches no readable
    // memo. A lone "," leaves one empty word.
    if (words.last().isEmpty()) words.removeLast();
    return words;
}

MemoMatch MatchMemo(const QString& text, const QStringList& words) {
    MemoMatch m;
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.trimmed().isEmpty()) lines.append(line);
    // The spans in Red count characters of this joined text, not of the file, so whoever colours
    // them must show Text unchanged.
    m.Text = lines.join(QLatin1Char('\n'));
    m.Lines = int(lines.size());
    m.Matches = !words.isEmpty();
    for (const QString& word : words) {
        // indexOf finds an empty word at 0, so it is turned into a miss by hand. In "ab\ncd" the
        // word "cd" gives the span 3, 2.
        const qsizetype at = word.isEmpty() ? -1 : m.Text.indexOf(word);
        if (at < 0) {
            m.Matches = false;
            m.Red.clear();
            break;
        }
        m.Red.append({int(at), int(word.size())});
    }
    return m;
}

MemoMatch MatchMemoFile(const QString& path, const QStringList& words) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        // readAll also returns what it got before an error; without this check half a memo could
        // pass for the whole.
        if (f.error() == QFileDevice::NoError) return MatchMemo(cp949::decode(bytes), words);
    }
    // Lines stays 0 here, which gives the row its smallest height.
    MemoMatch m;
    m.Matches = true;
    m.Unreadable = true;
    m.Text = kMemoFileError;
    m.Red.append({0, int(kMemoFileError.size())});
    return m;
}

QString MemoOwnerNo(const QString& fileName) {
    const QString name = xTrim(fileName);
    // "QBM-123.TXT" has 11 characters, so 3 are taken from position 4: "123". The max matters for
    // short names: mid takes a length of -1 as the whole rest.
    return xPadLeft(name.mid(4, std::max<qsizetype>(0, name.size() - 8)), 10);
}

int MemoRowHeight(int lines) {
    // Three lines give 40 + 54 - 36 = 58, so each line after the second adds 18.
    return lines > 2 ? 40 + lines * 18 - 36 : 40;
}

QStringList MemoFiles(const QString& dataFolder, const QString& prefix) {
    const QString folder = paths::join(dataFolder, QStringLiteral("MEMO"));
    aDirectory entries;
    xReadDirectory(paths::join(folder, prefix + QStringLiteral("-*.TXT")), entries);
    QStringList names;
    for (const aDirectoryRecord& e : entries)
        names.append(xTrimRight(e.Name));
    std::sort(names.begin(), names.end());
    QStringList files;
    for (const QString& name : names)
        files.append(paths::native(paths::join(folder, name)));
    return files;
}

QList<MemoHit> ScanMemos(const QString& dataFolder, const TMemoScanOwners& owners, const QStringList& words,
                         const std::function<bool(int, int)>& onFile) {
    QList<MemoHit> hits;
    // The fields are read by position up to f[6], so a shorter list must not get past here.
    if (!owners.OpenMasterTable || owners.ScanFields.size() < 7) return hits;
    const QStringList& f = owners.ScanFields;
    tables::DataSet master;
    owners.OpenMasterTable(dataFolder, master, false, false);
    master.setOrderTag(f[0]);
    const QStringList files = MemoFiles(dataFolder, owners.MemoPrefix);
    for (int i = 0; i < files.size(); ++i) {
        if (hits.size() >= kMemoScanMaxHits) break;
        if (onFile && !onFile(i, int(files.size()))) break;
        MemoMatch memo = MatchMemoFile(files[i], words);
        if (!memo.Matches) continue;
        const QString number = MemoOwnerNo(files[i].section(QLatin1Char('/'), -1));
        // The number is compared again after the seek, so a memo is never listed under a
        // neighbouring owner.
        if (!master.seek(number) || master.eof() || master.field(f[0]) != number) continue;
        const auto value = [&](int n) { return xTrim(master.shownField(f[n])); };
        hits.append({value(0), value(1), value(2), value(3), value(4), value(5), value(6), master.recNo(),
                     std::move(memo)});
    }
    master.close();
    return hits;
}

} // namespace qb::company
