/*
 * Asks the courier's EDI service over SOAP for an account's grant, for blocks of waybill numbers,
 * for registrations and for tracking, and keeps the grant and the block's position in the settings
 * file between calls. Authorisation and number taking look in that file first and go to the
 * service when it holds nothing they can use. Both hand failures back as values. Number taking
 * also runs under a lock on a second file, because several programs may share the settings: the
 * read, a block request and the write of the successor must all stay inside it.
 */
#include "courier/service/TarvoService.h"

#include "platform/fs/paths.h"
#include "platform/net/soap_client.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qb::courier {
namespace {

const QString kAuthCheck = QStringLiteral("AUTH_CHECK");
const QString kAuthYn = QStringLiteral("AUTH_YN");
// The next number still to be handed out, not the last one used; empty when the block is spent.
const QString kSlipNo = QStringLiteral("SLIP_NO");
const QString kStartSlipNo = QStringLiteral("START_SLIPNO");
const QString kEndSlipNo = QStringLiteral("END_SLIPNO");

// An exclusive lock on the lock file, taken by polling so that the wait has
// an end, and dropped when the object goes.
class NumberLock {
  public:
    explicit NumberLock(const QString& path) {
        // O_CLOEXEC matters for the lock: a child process that inherited the descriptor would keep
        // the lock alive after this object has closed its own.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    ~NumberLock() {
        if (m_fd >= 0) ::close(m_fd); // closing the description drops its lock
    }
    // A copy would share the descriptor: the first of the two to go would drop the lock under the
    // other.
    NumberLock(const NumberLock&) = delete;
    NumberLock& operator=(const NumberLock&) = delete;

    bool opened() const { return m_fd >= 0; }
    // Tries at once and looks at the clock only after a failed try, so a wait of zero still makes
    // one attempt. The steady clock keeps the deadline right when the system time is changed.
    bool acquire(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // Zeroed start and length cover the whole file, and the zero l_pid is required for
            // this kind of lock.
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            // The lock belongs to this open description, not to the process, so two NumberLock
            // objects in one program exclude each other as well.
            if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0) return true;
            // Held by another, or interrupted: worth another try. Other errors would not go away
            // by waiting.
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            QThread::msleep(10);
        }
    }

  private:
    int m_fd = -1;
};

// The file's data on the disk before a number goes out.
bool flushToDisk(const QString& path) {
    // A read-only descriptor is enough: fsync flushes the file's data, whichever descriptor wrote
    // it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Serves the lock file too: when that cannot be opened, the failure has the same code and names
// the lock file's path.
TarvoFailure notWritable(const QString& path) {
    return tarvoFailure(TarvoError::SettingsNotWritable,
                        QStringLiteral("설정 파일에 쓸 수 없습니다: %1").arg(path));
}

} // namespace

// ---- settings ----------------------------------------------------------------------

TarvoIni::TarvoIni(const QString& folder)
    : m_path(paths::native(paths::join(folder, QString::fromLatin1(FileName)))) {}

// A file of its own, so the lock holds in whatever way the settings file is rewritten.
QString TarvoIni::lockPath() const {
    return m_path + QStringLiteral(".lock");
}

QString TarvoIni::read(const QString& key) const {
    return IniFile(m_path).readString(QString::fromLatin1(Section), key);
}

bool TarvoIni::write(const QList<IniEntry>& entries) {
    return writeIniEntries(m_path, QString::fromLatin1(Section), entries);
}

bool TarvoIni::writable() const {
    // Opened without O_TRUNC, so the check leaves the settings in the file untouched.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

QString TarvoIni::descriptionUrl() const {
    const QString host = read(QStringLiteral("EdiHost")).trimmed();
    if (host.isEmpty()) return {};
    return QStringLiteral("http://") + host + QString::fromLatin1(kTarvoDescriptionPath);
}

std::chrono::seconds TarvoIni::timeout() const {
    const int seconds =
        IniFile(m_path).readInteger(QString::fromLatin1(Section), QStringLiteral("EdiTimeout"), 30);
    // Zero and negative settings fall back to 30 as well, so a call does not start with a time-out
    // already spent.
    return std::chrono::seconds(seconds > 0 ? seconds : 30);
}

QStringList TarvoIni::noPrintCodes() const {
    QStringList codes;
    // Blank parts are dropped: "A1, ,B2" gives two codes, and an empty setting gives an empty
    // list.
    for (const QString& c : read(QStringLiteral("NoPrintEdiCodes")).split(QLatin1Char(',')))
        if (!c.trimmed().isEmpty()) codes << c.trimmed();
    return codes;
}

// ---- the service ----------------------------------------------------------------------

TarvoEdiService::TarvoEdiService(QString descriptionUrl, std::chrono::milliseconds timeout)
    : m_url(std::move(descriptionUrl)), m_timeout(timeout) {}

// The common path of the four operations. Either `failure` is set and `answer` stays empty, or
// `answer` holds the service's raw text, which the callers take apart; a refusal written in that
// text is no failure here.
EdiReply TarvoEdiService::call(const char* operation, const QStringList& arguments) const {
    EdiReply reply;
    if (m_url.isEmpty()) {
        reply.failure = {
            int(net::NetError::BadRequest),
            QStringLiteral("택배사 EDI 서버가 설정되어 있지 않습니다 (iTarvoReal.ini [TARVO] EdiHost)")};
        return reply;
    }
    net::SoapCall c;
    c.descriptionUrl = m_url.toStdString();
    c.operation = operation;
    for (const QString& a : arguments)
        c.arguments.push_back(net::soapValue(a.toStdString()));
    const net::SoapReply r = net::callSoap(c, m_timeout);
    if (!r.outcome) {
        reply.failure = {r.outcome.code(), QString::fromStdString(r.outcome.text)};
        return reply;
    }
    reply.answer = QString::fromStdString(r.result.text);
    return reply;
}

EdiReply TarvoEdiService::authCheck(const QString& ediComCd, const QString& userId,
                                    const QString& password) const {
    return call("W_OCX_AuthCheck", {ediComCd, userId, password});
}

EdiReply TarvoEdiService::getSlipNo(const QString& userId, const QString& password, int blockSize) const {
    return call("W_OCX_Tx_Get_SlipNo", {userId, password, QString::number(blockSize)});
}

EdiReply TarvoEdiService::orderSave(const QStringList& arguments) const {
    return call("W_OCX_Tx_Order_Save", arguments);
}

EdiReply TarvoEdiService::traceM(const QString& userId, const QString& password,
                                 const QString& numbers) const {
    return call("W_OCX_NTx_Get_Trace_M", {userId, password, numbers});
}

// ---- authorisation ------------------------------------------------------------------------

QString authInvalidText() {
    return QStringLiteral("권한 조회 결과값이 잘못되었습니다. 전산팀으로 문의주십시요.");
}

QString authDeniedText() {
    return QStringLiteral("EDI전산연계 사용권한이 없습니다. 전산팀으로 연락주십시요.");
}

AuthResult authorise(TarvoIni& ini, const TarvoEdiService& edi, const QString& ediComCd,
                     const QString& userId, const QString& password, const QDate& today) {
    // `today` must be a valid date: an invalid one gives an empty text, which would equal a
    // cleared AUTH_CHECK.
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    if (ini.read(kAuthCheck) == day) {
        if (ini.read(kAuthYn) == QStringLiteral("Y")) return {};
        // A date without the grant (a file edited by hand): refused once, asked again next time.
        (void)ini.write({{kAuthCheck, QString()}});
        return {authDeniedText(), {}};
    }
    const EdiReply reply = edi.authCheck(ediComCd, userId, password);
    // The description goes into `text` too, so a caller can decide on `text` alone whether the
    // account may work.
    if (reply.failure.failed()) return {reply.failure.description, reply.failure};
    const AuthAnswer a = readAuthAnswer(reply.answer);
    // Only a grant is stored. After the other answers the file stays as it is, and the next call
    // asks the service again.
    switch (a.kind) {
    case AuthAnswer::Granted:
        // A file that cannot take the grant only means the service is asked again.
        (void)ini.write({{kAuthYn, QStringLiteral("Y")}, {kAuthCheck, day}});
        return {};
    case AuthAnswer::Refused:
        // A refusal without words is still a refusal.
        return {a.refusal.isEmpty() ? authDeniedText() : a.refusal, {}};
    case AuthAnswer::Invalid:
        return {authInvalidText(), {}};
    case AuthAnswer::Unreadable:
        break;
    }
    const TarvoFailure f =
        unreadableAnswer(QStringLiteral("W_OCX_AuthCheck"), reply.answer, QStringLiteral("-"));
    return {f.description, f};
}

// ---- waybill numbers -----------------------------------------------------------------------

SlipResult takeWaybillNumber(TarvoIni& ini, const TarvoEdiService& edi, const QString& userId,
                             const QString& password, std::chrono::milliseconds lockWait) {
    // Hands out the stored number and stores its successor. With SLIP_NO 10000000006 inside a
    // block, the call returns that number and writes 10000000010: base 1000000001 leaves 0 when
    // divided by 7.
    SlipResult result;
    // Released by the destructor on every return, thus after the write and the flush.
    NumberLock lock(ini.lockPath());
    if (!lock.opened()) {
        result.failure = notWritable(ini.lockPath());
        return result;
    }
    if (!lock.acquire(lockWait)) {
        result.failure =
            tarvoFailure(TarvoError::NumbersBusy,
                         QStringLiteral("다른 프로그램이 운송장번호를 받고 있습니다 (%1초를 기다렸습니다)")
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(lockWait).count()));
        return result;
    }

    // Read only once the lock is held; a value read earlier might have been handed out by another
    // program meanwhile.
    QString current = ini.read(kSlipNo);
    QString end;
    QList<IniEntry> writes;
    if (current.isEmpty()) {
        // A block that could not be kept would be lost: look before asking.
        if (!ini.writable()) {
            result.failure = notWritable(ini.path());
            return result;
        }
        // The lock stays held during this call, so other programs wait for the service's answer
        // too, each up to its own `lockWait`.
        const EdiReply reply = edi.getSlipNo(userId, password, kWaybillBlockSize);
        // Kept before the checks, so that a failed or unreadable block request still carries its
        // raw answer.
        result.blockAnswer = reply.answer;
        if (reply.failure.failed()) {
            result.failure = reply.failure;
            return result;
        }
        const std::optional<SlipBlock> block = readBlockAnswer(reply.answer);
        if (!block) {
            // With a "^" the two parts came but are not numbers; without it the answer has another
            // form altogether.
            result.failure = reply.answer.contains(QLatin1Char('^'))
                                 ? tarvoFailure(TarvoError::NotANumber,
                                                QStringLiteral("받은 운송장번호 블록이 번호가 아닙니다: %1")
                                                    .arg(reply.answer.left(200)))
                                 : unreadableAnswer(QStringLiteral("W_OCX_Tx_Get_SlipNo"), reply.answer,
                                                    QStringLiteral("^"));
            return result;
        }
        current = block->first;
        end = block->end;
        // Only queued here: the block's ends go out in the same write as SLIP_NO, and nothing is
        // stored if the successor cannot be formed.
        writes << IniEntry{kStartSlipNo, block->first} << IniEntry{kEndSlipNo, block->end};
    } else {
        end = ini.read(kEndSlipNo);
    }

    // No value is a failure, but an empty text is not: `current` is then the block's last number,
    // still handed out, and the empty SLIP_NO stored makes the next call request a block.
    const std::optional<QString> next = nextWaybillNumber(current, end);
    if (!next) {
        result.failure = tarvoFailure(
            TarvoError::NotANumber,
            QStringLiteral("저장된 운송장번호가 올바르지 않습니다 (SLIP_NO \"%1\", END_SLIPNO \"%2\")")
                .arg(current, end));
        return result;
    }
    writes << IniEntry{kSlipNo, *next};
    // Must succeed before the number is returned. A crash after it skips a number, whereas
    // returning first could hand the same one out twice.
    if (!ini.write(writes) || !flushToDisk(ini.path())) {
        result.failure = notWritable(ini.path());
        return result;
    }
    result.number = current;
    return result;
}

} // namespace qb::courier
