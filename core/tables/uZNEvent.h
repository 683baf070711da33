#pragma once
// uZNEvent: the audit log ZNEVENT.DBF, one record per change of a customer or
// company, per renumbering and per deletion of all data.

#include "core/tables/DataSet.h"

#include <QString>

// Opens the audit log in `folder` (the data folder). The data set names the
// file ("ZNEVENT.DBF" when it names none); the index ZNEVENT.NSX beside it is
// built with its tags ZNEVENT01 and ZNEVENT05 when missing; the rebuild flag
// is not used; order 1 is selected.
void OpenZNEVENT(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);

// Appends one record to the open audit log `ds`: today's date "YYYY.MM.DD",
// the time "HH:MM", the module code ("QBM", "ZNC", "ONE", "ALL"), the action
// ("입력", "수정", "삭제", "변경", "자동", "정리"), the key, the note (blank when
// none) and the current user's id. A refused lock or commit is a qb::Error.
void AddZNEvent(const QString& module, const QString& action, const QString& key, qb::tables::DataSet& ds,
                const QString& note = QString());
