#pragma once
// Making a folder a complete data folder before the program works in it.

#include <QString>
#include <QStringList>

// Creates, empty, every data-folder table of the catalogue that `dataFolder`
// lacks (with its index; see qb::tables::createMissingTables) and tells the
// user which were created; a folder that held none of them is told in one
// line that it is a new data folder (xNewDataFolderText). The program's own folder, the default data folder,
// is completed without a question, so a first start works at once. Any other
// folder that holds none of the catalogue's tables (a mistyped path, an empty
// folder) is filled only when the user agrees to the question "선택한 폴더에
// 자료가 없습니다. 새 자료폴더로 만들겠습니까 ?"; a no leaves it untouched.
// A folder written as a network path ("\\server\share", "//server/share") that
// does not exist is not created either: the user is told it cannot be reached.
// Tables that exist are never touched; the new files that writes stopped by a
// kill left (see qb::fileio::removeStaleParts) go. Returns the file names created.
//
// The program calls it at start-up and after the data folder was changed.
QStringList xPrepareDataFolder(const QString& dataFolder);

// The question and the messages, for callers and tests that compare them.
QString xNewDataFolderQuestion();
QString xCreatedTablesText(const QStringList& created);
QString xNewDataFolderText(const QString& dataFolder);
QString xNoNetworkFolderText(const QString& dataFolder);
