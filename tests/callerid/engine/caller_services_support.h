#pragma once
// Scriptable stand-ins for the telephone companies' caller-ID services,
// registered under their class names so the windows and the engine make
// them as they would make a real client.

#include "callerid/engine/KtCallerService.h"
#include "callerid/engine/LguOpenApi.h"

#include <QList>
#include <QStringList>

// What the KT fake answers and what it was asked.
struct KtScript {
    QList<int> loginCodes;           // one per login; 200 when none is left
    QList<qb::callerid::TKtMissedItem> calls;
    QList<qb::callerid::TKtMissedItem> texts;
    QStringList lines;

    QList<QStringList> logins; // mode, key, id, password
    int logouts = 0;
    int settingsDialogs = 0;
    QStringList signUps;
    QStringList callAcks;
    QStringList textAcks;
    qb::callerid::TKtCallerService* last = nullptr; // the newest made, to raise its events
};

class FakeKtCallerService : public qb::callerid::TKtCallerService {
  public:
    explicit FakeKtCallerService(KtScript& s) : m_s(s) { m_s.last = this; }
    ~FakeKtCallerService() override {
        if (m_s.last == this) m_s.last = nullptr;
    }
    int Login(int mode, const QString& appKey, const QString& userId, const QString& password) override {
        m_s.logins << QStringList{QString::number(mode), appKey, userId, password};
        return m_s.loginCodes.isEmpty() ? 200 : m_s.loginCodes.takeFirst();
    }
    void Logout() override { ++m_s.logouts; }
    void ShowSettingsDialog() override { ++m_s.settingsDialogs; }
    void SignUp(const QString& appKey) override { m_s.signUps << appKey; }
    QList<qb::callerid::TKtMissedItem> MissedCalls() override { return m_s.calls; }
    QList<qb::callerid::TKtMissedItem> UnreadTexts() override { return m_s.texts; }
    void AcknowledgeCall(const QString& seq) override { m_s.callAcks << seq; }
    void AcknowledgeText(const QString& seq) override { m_s.textAcks << seq; }
    QStringList Lines() override { return m_s.lines; }

  private:
    KtScript& m_s;
};

// Registers the KT fake over `s` for the life of this object; afterwards
// the class makes nothing again, as in this build.
struct KtFakeRegistration {
    explicit KtFakeRegistration(KtScript& s) {
        qb::components::registerClass({qb::callerid::kKtCallerClass, qb::callerid::kKtCallerLibrary,
                                       QStringLiteral("KTPCBizX Control"),
                                       [&s]() -> std::unique_ptr<qb::components::Component> {
                                           return std::make_unique<FakeKtCallerService>(s);
                                       }});
    }
    ~KtFakeRegistration() {
        qb::components::registerClass({qb::callerid::kKtCallerClass, qb::callerid::kKtCallerLibrary, QString(),
                                       [] { return std::unique_ptr<qb::components::Component>(); }});
    }
};

// What the LG U+ fakes answer and what each was asked, every call as one
// text "line:operation:arguments" (the line is the object's order of making, from 1).
struct LguScript {
    QStringList loginResults; // taken in turn by the logins; empty: "STATUS:1|EXTEN:101|CALLERID:<number>"
    bool loginTaken = true;
    QStringList calls;
    QList<qb::callerid::TLguOpenApi*> made;
};

class FakeLguOpenApi : public qb::callerid::TLguOpenApi {
  public:
    FakeLguOpenApi(LguScript& s) : m_s(s), m_line(int(s.made.size()) + 1) { m_s.made << this; }
    ~FakeLguOpenApi() override { m_s.made.replace(m_line - 1, nullptr); }
    bool Login(const QString& number, const QString& password, int zero) override {
        log("login", {number, password, QString::number(zero)});
        const QString result = m_s.loginResults.isEmpty() ? "STATUS:1|EXTEN:101|CALLERID:" + number
                                                           : m_s.loginResults.takeFirst();
        if (OnLoginResult) OnLoginResult(result);
        return m_s.loginTaken;
    }
    void Logout() override { log("logout"); }
    void Dial(const QString& number, const QString& empty, int zero) override {
        log("dial", {number, empty, QString::number(zero)});
    }
    void Reject() override { log("reject"); }
    void Hold() override { log("hold"); }
    void ReleaseHold() override { log("release"); }
    void StartRecording() override { log("record"); }
    void StopRecording() override { log("stop"); }
    void PickUp(const QString& extension) override { log("pickup", {extension}); }
    void Forward(const QString& mode, const QString& type, const QString& target, const QString& start, int zero1,
                 int zero2) override {
        log("forward", {mode, type, target, start, QString::number(zero1), QString::number(zero2)});
    }

  private:
    void log(const char* op, const QStringList& args = {}) {
        m_s.calls << QStringLiteral("%1:%2:%3").arg(m_line).arg(QLatin1String(op), args.join(','));
    }
    LguScript& m_s;
    int m_line;
};

struct LguFakeRegistration {
    explicit LguFakeRegistration(LguScript& s) {
        qb::components::registerClass({qb::callerid::kLguOpenApiClass, qb::callerid::kLguOpenApiLibrary,
                                       QStringLiteral("LGUBaseOpenApi Control"),
                                       [&s]() -> std::unique_ptr<qb::components::Component> {
                                           return std::make_unique<FakeLguOpenApi>(s);
                                       }});
    }
    ~LguFakeRegistration() {
        qb::components::registerClass({qb::callerid::kLguOpenApiClass, qb::callerid::kLguOpenApiLibrary, QString(),
                                       [] { return std::unique_ptr<qb::components::Component>(); }});
    }
};
