#include "core/tables/xDataFolder.h"

#include "core/tables/TableOpen.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool sameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(qb::paths::native(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(qb::paths::native(b)).canonicalFilePath();
}

bool isUncForm(const QString& path) {
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

} // namespace

QString xNoNetworkFolderText(const QString& dataFolder) {
    return QStringLiteral("네트워크의 자료폴더에 연결할 수 없습니다.\r\r%1").arg(dataFolder);
}

QString xNewDataFolderQuestion() {
    return QStringLiteral("선택한 폴더에 자료가 없습니다. 새 자료폴더로 만들겠습니까 ?");
}

QString xNewDataFolderText(const QString& dataFolder) {
    return QStringLiteral("새 자료폴더를 만들었습니다: %1")
        .arg(QDir::cleanPath(qb::paths::toNative(dataFolder)));
}

QString xCreatedTablesText(const QStringList& created) {
    // The message window does not wrap: a few names to a line keep it on the screen.
    constexpr int perLine = 8;
    QStringList lines;
    for (int i = 0; i < created.size(); i += perLine)
        lines << created.mid(i, perLine).join(QStringLiteral(", "));
    return QStringLiteral("자료폴더에 없던 자료파일 %1개를 새로 만들었습니다.\r\r%2")
        .arg(created.size())
        .arg(lines.join(QStringLiteral(",\r")));
}

namespace {

// The new files that writes a kill stopped left in the data folder and its
// folders (memos, settings, pictures, month files) go.
void removeLeftoverParts(const QString& folder) {
    qb::fileio::removeStaleParts(folder);
    for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        qb::fileio::removeStaleParts(folder + QLatin1Char('/') + sub);
}

} // namespace

QStringList xPrepareDataFolder(const QString& dataFolder) {
    const QString folder = qb::paths::native(dataFolder);
    // A folder on another computer that cannot be reached is not made here:
    // "//server/share" would become a folder of this PC's own disk.
    if (!qb::paths::isDir(folder) && isUncForm(dataFolder)) {
        xMessage(xNoNetworkFolderText(dataFolder));
        return {};
    }
    const bool empty = !qb::tables::holdsCatalogueTables(folder);
    if (empty && !sameFolder(folder, xProgramDir())) {
        if (!xMessageYN(xNewDataFolderQuestion())) return {};
        if (!qb::paths::makeDir(folder)) {
            xMessage(QStringLiteral("자료폴더를 만들 수 없습니다.\r\r%1").arg(dataFolder));
            return {};
        }
    }
    removeLeftoverParts(folder);
    const qb::tables::FolderCompletion done = qb::tables::createMissingTables(folder);
    if (!done.error.isEmpty()) {
        QString text = QStringLiteral("자료파일을 만들지 못했습니다.\r\r%1").arg(done.error);
        if (!done.created.isEmpty()) text = xCreatedTablesText(done.created) + QStringLiteral("\r\r") + text;
        xMessage(text);
    } else if (!done.created.isEmpty()) {
        // A shop's first start says so in a line; a folder that lacked only
        // some tables is told which.
        xMessage(empty ? xNewDataFolderText(folder) : xCreatedTablesText(done.created));
    }
    return done.created;
}
