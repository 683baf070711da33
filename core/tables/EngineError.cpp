#include "core/tables/EngineError.h"

#include "core/kit/error.h"
#include "platform/fs/fileio.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

#include <QRegularExpression>

#include <cerrno>

namespace qb::tables {

namespace {

using xbase::ErrorCode;

// The file the engine's text is about: one of the others when it names it.
QString fileOf(const xbase::Status& s, const EngineContext& where) {
    QStringList others = where.otherFiles;
    // The index and memo files lie beside the table under its name.
    if (where.file.size() > 3) {
        const QString base = where.file.left(where.file.size() - 3);
        others << base + QStringLiteral("NSX") << base + QStringLiteral("SMT");
    }
    for (const QString& f : std::as_const(others))
        if (!f.isEmpty() && s.message().contains(f, Qt::CaseInsensitive)) return f;
    return where.file;
}

QString shown(const QString& file) {
    return paths::toNative(file);
}

// A table opened read-only because a tag of its index has an expression the
// engine cannot evaluate: the engine names the tag and the expression.
bool unkeptTag(const QString& text, QString& tag, QString& expression) {
    static const QRegularExpression re(
        QStringLiteral("opened read-only: tag (\\S+) of .+ \\(\"(.*)\"\\) cannot be kept current"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return false;
    tag = m.captured(1);
    expression = m.captured(2);
    return true;
}

// The reason of a refused read or write in the user's words, as the
// whole-file writer gives it: the engine's texts end with the system's text
// of the error. Empty when it is none of the known ones.
QString ioReason(const QString& text) {
    for (const int err : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, ENOENT, ENOTDIR})
        if (text.endsWith(fileio::errorText(err))) return fileio::failureReason(err);
    return QString();
}

} // namespace

QString damagedTableText(const QString& file) {
    return QStringLiteral("자료파일이 손상되어 읽거나 저장할 수 없습니다.\r\r%1\r\r"
                          "지금 하던 작업을 기록해 두시고 백업자료로 복구하거나 고객지원팀에 문의하십시오.")
        .arg(shown(file));
}

QString damagedIndexText(const QString& file) {
    return QStringLiteral("색인(인덱스) 파일이 손상되어 자료를 찾거나 저장할 수 없습니다.\r\r%1\r\r"
                          "지금 하던 작업을 기록해 두시고, 다른 컴퓨터의 프로그램을 모두 종료한 후 "
                          "시스템점검을 하면 색인을 다시 만들어 복구합니다.")
        .arg(shown(file));
}

QString engineErrorText(const xbase::Status& s, const EngineContext& where) {
    const QString file = shown(fileOf(s, where));
    const QString& text = s.message();
    switch (s.code()) {
    case ErrorCode::Ok:
        return QString();
    case ErrorCode::NotFound:
        return QStringLiteral("자료파일이 없습니다.\r\r%1\r\r자료폴더(서버지정)를 확인 후 다시 작업바랍니다.").arg(file);
    case ErrorCode::Open:
        if (text.contains(QLatin1String("exists already")))
            return QStringLiteral("같은 이름의 파일이 이미 있어 자료파일을 만들 수 없습니다.\r\r%1").arg(file);
        if (text.contains(QLatin1String("in use")) || text.contains(QLatin1String("exclusively")))
            return QStringLiteral("다른 사용자나 다른 작업이 자료파일을 사용중이므로 열 수 없습니다.\r\r%1\r\r"
                                  "잠시 후 다시 작업바랍니다.")
                .arg(file);
        return QStringLiteral("자료파일을 열 수 없습니다.\r\r%1").arg(file);
    case ErrorCode::Damaged: {
        // An index is made again from the table: the system check mends it.
        const QString damaged = fileOf(s, where);
        if (damaged.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive)) return damagedIndexText(damaged);
        return damagedTableText(damaged);
    }
    case ErrorCode::ReadOnly: {
        QString tag, expression;
        if (unkeptTag(text, tag, expression))
            return QStringLiteral("색인의 %1 태그(식 \"%2\")를 이 프로그램이 계산할 수 없어 자료파일을 "
                                  "읽기전용으로 열었습니다. 저장할 수 없습니다.\r\r%3")
                .arg(tag, expression, where.file.isEmpty() ? file : shown(where.file));
        if (text.contains(QLatin1String("exclusively")))
            return QStringLiteral("이 작업은 다른 사용자가 자료파일을 사용하지 않을 때만 할 수 있습니다.\r\r%1")
                .arg(file);
        return QStringLiteral("읽기전용 자료파일이므로 저장할 수 없습니다.\r\r%1").arg(file);
    }
    case ErrorCode::NoField:
        if (where.field.isEmpty()) return QStringLiteral("자료파일에 없는 항목입니다.\r\r%1").arg(file);
        return QStringLiteral("자료파일에 %1 항목이 없습니다.\r\r%2").arg(where.field.trimmed(), file);
    case ErrorCode::BadValue:
        if (where.field.isEmpty()) return QStringLiteral("자료파일에 저장할 수 없는 값입니다.\r\r%1").arg(file);
        if (text.contains(QLatin1String("not a number")))
            return QStringLiteral("%1 항목에는 숫자만 저장할 수 있습니다.\r\r입력한 값: %2\r자료파일: %3")
                .arg(where.field.trimmed(), where.value.trimmed(), file);
        return QStringLiteral("입력한 값이 %1 항목의 자리수(%2자리)보다 커서 저장할 수 없습니다.\r\r"
                              "입력한 값: %3\r자료파일: %4")
            .arg(where.field.trimmed())
            .arg(where.width)
            .arg(where.value.trimmed(), file);
    case ErrorCode::LockFailed:
        // The engine's own lock texts, which the users know, follow in brackets.
        if (text.endsWith(QLatin1String("May be locked by another user or task."))) return lockFailureText(text);
        return QStringLiteral("다른 사용자가 자료파일을 사용중입니다. 잠시 후 다시 작업바랍니다.\r\r%1").arg(file);
    case ErrorCode::Io: {
        const QString reason = ioReason(text);
        return QStringLiteral("자료파일을 읽거나 쓰지 못했습니다. 디스크와 네트워크 연결을 확인하십시오.\r\r%1")
                   .arg(file) +
               (reason.isEmpty() ? QString() : QStringLiteral("\r사유 : ") + reason);
    }
    case ErrorCode::Password:
        return QStringLiteral("암호가 걸린 자료파일이므로 읽을 수 없습니다.\r\r%1").arg(file);
    case ErrorCode::Syntax:
    case ErrorCode::InvalidState:
        break;
    }
    return text;
}

void raiseEngineError(const xbase::Status& s, const EngineContext& where) {
    if (s.code() == xbase::ErrorCode::BadValue && !where.field.isEmpty())
        throw UnfitValue(engineErrorText(s, where), where, s.message().contains(QLatin1String("not a number")));
    if (s.code() == xbase::ErrorCode::Io)
        throw DiskRefused(engineErrorText(s, where), shown(fileOf(s, where)), ioReason(s.message()));
    throw Error(engineErrorText(s, where));
}

void raiseEngineError(const xbase::Status& s, const QString& file, const QString& field) {
    EngineContext where;
    where.file = file;
    where.field = field;
    raiseEngineError(s, where);
}

} // namespace qb::tables
