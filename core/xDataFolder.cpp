/*
 * Completes a folder with the catalogue tables it lacks and tells the user the outcome. A folder
 * other than the program's own that holds none of the tables is made and filled only after a yes.
 * The result of the creation, its error text and its list of new files, picks the message.
 */
#include "core/xDataFolder.h"

#include "core/TableOpen.h"
#include "core/kit/xMessage.h"
#include "core/xModule.h"
#include "platform/fs/paths.h"

#include <QFileInfo>

namespace {

// A folder that does not exist has an empty canonical path and so matches nothing, not even
// itself.
bool sameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(qb::paths::native(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(qb::paths::native(b)).canonicalFilePath();
}

} // namespace

QString xNewDataFolderQuestion() {
    return QStringLiteral("선택한 폴더에 자료가 없습니다. 새 자료폴더로 만들겠습니까 ?");
}

QString xCreatedTablesText(const QStringList& created) {
    return QStringLiteral("자료폴더에 없던 자료파일 %1개를 새로 만들었습니다.\r\r%2")
        .arg(created.size())
        .arg(created.join(QStringLiteral(", ")));
}

QStringList xPrepareDataFolder(const QString& dataFolder) {
    const QString folder = qb::paths::native(dataFolder);
    if (!sameFolder(folder, xProgramDir()) && !qb::tables::holdsCatalogueTables(folder)) {
        if (!xMessageYN(xNewDataFolderQuestion())) return {};
        if (!qb::paths::makeDir(folder)) {
            xMessage(QStringLiteral("자료폴더를 만들 수 없습니다.\r\r%1").arg(dataFolder));
            return {};
        }
    }
    const qb::tables::FolderCompletion done = qb::tables::createMissingTables(folder);
    if (!done.error.isEmpty()) {
        // Creation can fail part way: tables made before the error are named ahead of it and still
        // returned.
        QString text = QStringLiteral("자료파일을 만들지 못했습니다.\r\r%1").arg(done.error);
        if (!done.created.isEmpty()) text = xCreatedTablesText(done.created) + QStringLiteral("\r\r") + text;
        xMessage(text);
    } else if (!done.created.isEmpty()) {
        xMessage(xCreatedTablesText(done.created));
    }
    return done.created;
}
