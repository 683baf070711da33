/*
 * Finds the document folder, copies picked files into it and keeps the list of them in the owner's
 * row of the table. The free functions settle folder and file names, AttachDocument does the copy,
 * and DocumentRecords loads and saves the row. Copy and row are separate steps: AttachDocument
 * never touches the table but hands back the stored name, which the caller puts in a row and
 * passes to Save. The folder setting is read from the INI file anew on each call, so nothing here
 * holds a copy of it that could go stale.
 */
#include "company/papers/DocumentRecords.h"

#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace qb::company {

using tables::DataSet;

namespace {

const QString kDocSection = QStringLiteral("ZNDOC");
const QString kDocKey = QStringLiteral("PATH");

// The folder's DOCRUN, written with the folder's own separator.
QString docRunOf(const QString& folder) {
    QString f = folder;
    // Trailing separators go first so that exactly one is put back: "C:\" becomes "C:" and then
    // "C:\DOCRUN".
    while (f.size() > 1 && (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/'))))
        f.chop(1);
    // A backslash wins when the path holds one or holds no separator at all; "/" is used only for
    // a path written purely with slashes, so "/srv/data" gives "/srv/data/DOCRUN".
    const QChar sep = f.contains(QLatin1Char('\\')) || !f.contains(QLatin1Char('/')) ? QLatin1Char('\\')
                                                                                       : QLatin1Char('/');
    return f + sep + QStringLiteral("DOCRUN");
}

// Row 3, part 2 gives "ZNDOC32". Rows start at 1, so these names cannot meet the key field ZNDOC01
// or the count field ZNDOC02; a tenth row would make the names three digits long.
QString docField(int row, int part) {
    return QStringLiteral("ZNDOC%1%2").arg(row).arg(part);
}

} // namespace

QString DocumentIniFile() {
    return xProgramLogFile(QStringLiteral("ZNDOC.INI"));
}

QString DocumentFolder(const QString& dataFolder) {
    // "_" stands for "not set". A blank PATH is treated the same way, so either leads to the data
    // folder's DOCRUN.
    const QString path = xTrim(IniFile(DocumentIniFile()).readString(kDocSection, kDocKey, QStringLiteral("_")));
    return path.isEmpty() || path == QLatin1String("_") ? docRunOf(dataFolder) : path;
}

QString ProposedDocumentFolder(const QString& dataFolder) {
    for (const QChar sep : {QLatin1Char('\\'), QLatin1Char('/')}) {
        const QString lead(2, sep);
        if (!dataFolder.startsWith(lead)) continue;
        // For "\\server\share\data" the next separator is at 8, so six characters from 2 on give
        // "server" and the result is "\\server\DOCRUN". With nothing after the server name the
        // rest of the text is the server.
        const int end = int(dataFolder.indexOf(sep, 2));
        const QString server = end < 0 ? dataFolder.mid(2) : dataFolder.mid(2, end - 2);
        return lead + server + sep + QStringLiteral("DOCRUN");
    }
    // A folder of this computer has no drive root to offer: its own DOCRUN.
    return docRunOf(dataFolder);
}

QString DocumentPathSetting(const QString& dataFolder) {
    return xTrim(IniFile(DocumentIniFile()).readString(kDocSection, kDocKey, ProposedDocumentFolder(dataFolder)));
}

bool SetDocumentPath(const QString& folder) {
    // The folder has to exist before the INI file can be written in it. The outcome is not looked
    // at here; a failure shows in the result of the write.
    paths::makeDir(xProgramLogDir());
    return IniFile(DocumentIniFile()).writeString(kDocSection, kDocKey, folder);
}

QString DocumentFilePath(const QString& folder, const QString& fileName) {
    return paths::native(paths::join(folder, fileName));
}

QString DocumentPrefix(const QString& ownerName) {
    QString name = ownerName;
    // "A/B Shop" becomes "ABShop", and the prefix "ABShop_".
    for (const QChar c : QStringLiteral(" \\/:*?\"<>|"))
        name.remove(c);
    return name + QLatin1Char('_');
}

QString StoredDocumentName(const QString& ownerName, const QString& pickedName) {
    const QString prefix = DocumentPrefix(ownerName);
    QString rest = pickedName;
    // Owner "Kim" and picked file "KIM_map.doc": the prefix "Kim_" is removed regardless of case,
    // leaving "map.doc", and the result is "Kim_map.doc". Without this step each new attaching
    // would add another prefix.
    rest.remove(prefix, Qt::CaseInsensitive);
    return prefix + rest;
}

QString DocumentDescription(const QString& pickedName) {
    // The first dot counts, not the last: "plan.v2.doc" gives "plan", and ".txt" gives an empty
    // text.
    const qsizetype dot = pickedName.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : pickedName.left(dot);
}

DocumentAttach AttachDocument(const QString& folder, const QString& ownerName, const QString& picked,
                              const std::function<bool(const QString&)>& askReplace, int nameWidth) {
    DocumentAttach out;
    const QFileInfo source(picked);
    out.FileName = StoredDocumentName(ownerName, source.fileName());
    // Measured in CP949 bytes because a Hangul syllable takes two, which is also why the message
    // halves the width for Hangul. The test comes before the folder is made, so a refusal leaves
    // the disk untouched.
    if (nameWidth > 0 && cp949::byteLength(out.FileName) > nameWidth) {
        out.Message = QStringLiteral("문서파일의 이름이 너무 깁니다. (영문 %1자, 한글 %2자까지)\r\r")
                          .arg(nameWidth)
                          .arg(nameWidth / 2) +
                      out.FileName + QStringLiteral("\r\r파일이름을 줄여서 다시 첨부하십시오.");
        return out;
    }
    const QString dir = paths::native(xTrim(folder));
    const QString target = DocumentFilePath(xTrim(folder), out.FileName);
    // Fills the message and returns with attached still false, so callers must test attached and
    // not FileName, which is already set.
    const auto failed = [&](const fileio::Written& why) {
        out.Message = QStringLiteral("문서파일을 복사할 수 없습니다.\r\r") + why.detail();
        return out;
    };
    // mkdir makes one level only: with the parent folder missing it fails and the attaching ends
    // here.
    if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir)) return failed({dir, errno});
    // Canonical paths are compared below because links or ".." can spell the same file in two
    // ways, and copying a file onto itself must be avoided.
    const QFileInfo there(target);
    if (there.exists()) {
        // Attached again from the document folder: the file is in place.
        if (there.canonicalFilePath() == source.canonicalFilePath()) {
            out.attached = true;
            return out;
        }
        const QString question = QStringLiteral("같은 이름의 문서파일이 이미 있습니다.\r\r") + target +
                                 QStringLiteral("\r\r이 파일을 바꾸겠습니까?");
        // No callback counts as a no. Message stays empty then, which tells a declined replacement
        // from a failed copy.
        if (!askReplace || !askReplace(question)) return out;
    }
    // Copied whole or not at all: a copy that fails leaves the earlier file
    // of that name as it was.
    if (const fileio::Written copied = fileio::copyWhole(source.absoluteFilePath(), target); !copied)
        return failed(copied);
    out.attached = true;
    return out;
}

DocumentRecords::DocumentRecords(QString dataFolder, QString ownerKey)
    : m_folder(std::move(dataFolder)), m_owner(std::move(ownerKey)) {}

DocumentRows DocumentRecords::Load() const {
    DocumentRows rows;
    DataSet doc;
    OpenZNDOC(m_folder, doc, false, false);
    doc.setOrderTag(QStringLiteral("ZNDOC01"));
    // The record counts only when its key equals the owner's; trailing blanks are cut on both
    // sides, so padding does not matter. Otherwise the rows go back empty.
    if (!doc.seek(m_owner) || doc.eof() || xTrimRight(doc.field(QStringLiteral("ZNDOC01"))) != xTrimRight(m_owner))
        return rows;
    for (int n = 1; n <= kDocumentRows; ++n) {
        rows[n - 1].Desc = xTrim(doc.field(docField(n, 1)));
        rows[n - 1].File = xTrim(doc.field(docField(n, 2)));
    }
    return rows;
}

int DocumentRecords::Save(const DocumentRows& rows) const {
    QList<DocumentRow> kept;
    // Packing happens here: with files in rows 1 and 3 only, they are written as documents 1 and
    // 2.
    for (const DocumentRow& r : rows)
        if (!xIsBlank(r.File)) kept.append(r);
    DataSet doc;
    OpenZNDOC(m_folder, doc, xAutoSave(), false);
    doc.setOrderTag(QStringLiteral("ZNDOC01"));
    doc.save(m_owner, [&](DataSet& d) {
        d.setField(QStringLiteral("ZNDOC01"), m_owner);
        for (int n = 1; n <= kDocumentRows; ++n) {
            // Fields past the kept rows are written empty, so a list that shrank from five to two
            // leaves nothing of documents 3 to 5 behind.
            const bool used = n <= kept.size();
            d.setField(docField(n, 1), used ? kept[n - 1].Desc : QString());
            d.setField(docField(n, 2), used ? kept[n - 1].File : QString());
        }
        d.setInteger(QStringLiteral("ZNDOC02"), kept.size());
    });
    return int(kept.size());
}

int DocumentRecords::FileNameWidth() const {
    DataSet doc;
    OpenZNDOC(m_folder, doc, false, false);
    // The first row's file field stands for the others.
    return doc.fieldWidth(docField(1, 2));
}

} // namespace qb::company
