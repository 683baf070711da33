#pragma once
// What the user is told when the table engine refuses: the engine's failure in
// the program's own words, naming the file it concerns and, for a value, the
// field. The table layer raises every engine failure through here as the
// qb::Error the default handler shows.
//
//   missing file        "자료파일이 없습니다." and the file
//   in use, cannot open "... 사용중이므로 열 수 없습니다." / "자료파일을 열 수 없습니다."
//   damaged file        one damage message for every kind of damage, and the file;
//                       for an index file the system check is offered, which
//                       builds it again
//   read-only file      "읽기전용 자료파일이므로 저장할 수 없습니다." and the file
//   no such field       the field and the file
//   unfit value         the field, the value and the field's width
//
// The engine's record-lock text ("Record Lock Failure. May be locked by
// another user or task.") and its file-lock text follow the program's words
// in brackets (lockFailureText); states the program itself got wrong (an operation on a closed table, a
// query that does not parse) keep the engine's text as well.

#include "core/kit/error.h"
#include "platform/xbase/status.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace qb::tables {

struct EngineContext {
    QString file;            // the table's file, named unless another one below is meant
    QStringList otherFiles;  // its index and memo files: named when the engine's text names them
    QString field;           // the field a value was meant for
    QString value;           // that value, as the user gave it
    int width = 0;           // the field's width
};

QString engineErrorText(const xbase::Status& s, const EngineContext& where);

// A value the field cannot hold (no number for a numeric field, a number
// wider than the field), raised with its field, so that a caller that knows
// the field by another name (the sheet import: the column's caption) can say
// it so.
class UnfitValue : public Error {
  public:
    UnfitValue(const QString& text, const EngineContext& where, bool notNumber)
        : Error(text), where(where), notNumber(notNumber) {}
    EngineContext where;
    bool notNumber = false;
};
// A read or write the system refused (a full disk, no right to write, a
// folder gone): the text names the file and the reason. A caller that goes
// on after a failed row (the sheet import) counts these apart; one that
// words it in its own message takes the file and the reason.
class DiskRefused : public Error {
  public:
    DiskRefused(const QString& text, QString file, QString reason)
        : Error(text), file(std::move(file)), reason(std::move(reason)) {}
    QString file;   // as the message names it
    QString reason; // "디스크 공간 부족", "쓰기 권한 없음", "폴더 없음"; empty when none of them
};
[[noreturn]] void raiseEngineError(const xbase::Status& s, const EngineContext& where);
[[noreturn]] void raiseEngineError(const xbase::Status& s, const QString& file, const QString& field = {});

// The damage message, for tests and callers that compare it; an index's.
QString damagedTableText(const QString& file);
QString damagedIndexText(const QString& file);

} // namespace qb::tables
