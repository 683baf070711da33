#pragma once
// A stand-in of the telecom company's service behind the library's interface.
//
// - It keeps a ledger of the approvals it has made. A cancellation is accepted
//   only for an approval of the ledger with the same number, issue date,
//   identity and amounts; a network cancel only for one with the same request
//   time, identity and amounts. Each approval can be cancelled once.
// - Scripted answers, one per request in order, replace what the ledger would
//   answer: a result other than 0 sends no reply, a code other than "0000" a
//   refusal. `recorded` makes the service keep an approval whose answer never
//   came back (the lost answer: result -5 while the approval stands).
// - Every call is logged with all its arguments, texts decoded from CP949.

#include "billing/cashreceipts/KtAuthComm.h"
#include "platform/text/cp949.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>
#include <optional>

class FakeKtAuthComm : public qb::billing::KtAuthComm {
  public:
    struct Answer {
        int result = 0;
        QByteArray code = "0000";
        QString message = QStringLiteral("정상승인");
        bool recorded = false; // the service keeps the approval although no answer came
    };
    QList<Answer> answers;

    struct Approval {
        QString approvalNo, identity, requestTime;
        qint32 supply = 0, vat = 0;
        bool cancelled = false;
    };
    QList<Approval> ledger;

    // The reply of the merchant check.
    QString authName = QStringLiteral("해솔담");
    QByteArray authCode = "0000";
    QString authMessage = QStringLiteral("정상");

    struct Call {
        QString name;
        QStringList args;
    };
    QList<Call> calls;

    // The names of the calls in order.
    QStringList names() const {
        QStringList n;
        for (const Call& c : calls)
            n << c.name;
        return n;
    }
    // The calls of one name.
    QList<QStringList> argsOf(const QString& name) const {
        QList<QStringList> out;
        for (const Call& c : calls)
            if (c.name == name) out << c.args;
        return out;
    }
    // An approval the service holds, as if made at `requestTime`.
    QString approve(const QString& identity, qint32 supply, qint32 vat, const QString& requestTime) {
        const QString no = QString::number(m_next++);
        ledger << Approval{no, identity, requestTime, supply, vat, false};
        return no;
    }

    void SetServerA(const char* server, std::int32_t port) override {
        log("SetServerA", {text(server), QString::number(port)});
    }
    void SetLogFileA(std::int32_t level, const char* file) override {
        log("SetLogFileA", {QString::number(level), text(file)});
    }
    void SetEncrypt(const char* flag) override { log("SetEncrypt", {text(flag)}); }
    void SetBussinessCode(const char* no) override { log("SetBussinessCode", {text(no)}); }
    void SetCorpNum(const char* code) override { log("SetCorpNum", {text(code)}); }
    void SetJumCode(const char* no) override { log("SetJumCode", {text(no)}); }

    std::int32_t CaUserRequest(char* reply, std::int32_t a2, std::int32_t supply, std::int32_t vat,
                               std::int32_t a5, std::int32_t kind, std::int32_t cancel, const char* identity,
                               std::int32_t a9, const char* time, const char* no, const char* date,
                               const char* reason) override {
        const QStringList args =
            request("CaUserRequest", a2, supply, vat, a5, kind, cancel, identity, a9, time, no, date, reason);
        if (cancel == 0) return answerApproval(reply, args);
        return answerCancel(reply, [&](const Approval& a) {
            return a.approvalNo == args[9].trimmed() && a.requestTime.left(8) == args[10];
        });
    }

    std::int32_t CaUserCancelRequest(char* reply, std::int32_t a2, std::int32_t supply, std::int32_t vat,
                                     std::int32_t a5, std::int32_t kind, std::int32_t cancel,
                                     const char* identity, std::int32_t a9, const char* time, const char* no,
                                     const char* date, const char* reason) override {
        const QStringList args = request("CaUserCancelRequest", a2, supply, vat, a5, kind, cancel, identity,
                                         a9, time, no, date, reason);
        return answerCancel(reply, [&](const Approval& a) { return a.requestTime == args[8]; });
    }

    std::int32_t CaAuthOpenRequestA(char* reply) override {
        log("CaAuthOpenRequestA", {});
        std::memset(reply, 0, qb::billing::kAuthReplySize);
        put(reply, 0, 20, qb::cp949::encode(authName));
        put(reply, 20, 4, authCode);
        put(reply, 24, 20, qb::cp949::encode(authMessage));
        return 0;
    }

  private:
    static QString text(const char* s) {
        return qb::cp949::decode(QByteArrayView(s, qsizetype(std::strlen(s))));
    }
    void log(const char* name, const QStringList& args) { calls << Call{QString::fromLatin1(name), args}; }
    static void put(char* reply, int at, int width, const QByteArray& bytes) {
        std::memcpy(reply + at, bytes.constData(), size_t(qMin<qsizetype>(width, bytes.size())));
    }

    // Logs a request and gives its arguments 2 to 13: a2, supply, vat, a5,
    // kind, cancel, identity, a9, time, approval number, date, reason.
    QStringList request(const char* name, std::int32_t a2, std::int32_t supply, std::int32_t vat,
                        std::int32_t a5, std::int32_t kind, std::int32_t cancel, const char* identity,
                        std::int32_t a9, const char* time, const char* no, const char* date,
                        const char* reason) {
        QStringList args;
        for (std::int32_t n : {a2, supply, vat, a5, kind, cancel})
            args << QString::number(n);
        args << text(identity) << QString::number(a9) << text(time) << text(no) << text(date) << text(reason);
        log(name, args);
        m_identity = args[6];
        m_supply = supply;
        m_vat = vat;
        return args;
    }

    Answer nextAnswer() { return answers.isEmpty() ? Answer{} : answers.takeFirst(); }

    static void writeReply(char* reply, const QString& approvalNo, const QByteArray& code,
                           const QString& message) {
        std::memset(reply, 0, qb::billing::kRequestReplySize);
        put(reply, 0, 9, approvalNo.toLatin1());
        std::memset(reply + 9, ' ', 20);
        put(reply, 29, 4, code);
        put(reply, 33, 20, qb::cp949::encode(message));
    }

    std::int32_t answerApproval(char* reply, const QStringList& args) {
        const Answer a = nextAnswer();
        const bool accepted = a.result == 0 && a.code == "0000";
        QString no;
        if (accepted || a.recorded) no = approve(m_identity, m_supply, m_vat, args[8]);
        if (a.result != 0) return a.result;
        writeReply(reply, accepted ? no : QString(), a.code, a.message);
        return 0;
    }

    template <typename Match> std::int32_t answerCancel(char* reply, Match match) {
        const std::optional<Answer> scripted =
            answers.isEmpty() ? std::nullopt : std::optional<Answer>(answers.takeFirst());
        if (scripted && scripted->result != 0) return scripted->result;
        Approval* found = nullptr;
        for (Approval& a : ledger)
            if (!a.cancelled && a.identity == m_identity && a.supply == m_supply && a.vat == m_vat &&
                match(a))
                found = &a;
        if (!found || (scripted && scripted->code != "0000")) {
            writeReply(reply, QString(), scripted ? scripted->code : QByteArray("7001"),
                       scripted ? scripted->message : QStringLiteral("원거래없음"));
            return 0;
        }
        found->cancelled = true;
        writeReply(reply, QString::number(m_next++), "0000",
                   scripted ? scripted->message : QStringLiteral("취소승인"));
        return 0;
    }

    int m_next = 300000001;
    QString m_identity;
    qint32 m_supply = 0, m_vat = 0;
};
