#pragma once
// Scriptable stand-ins for the telephone companies' caller-ID services,
// registered under their class names so the windows and the engine make
// them as they would make a real client.

#include "callerid/KtCallerService.h"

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
