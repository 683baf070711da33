#pragma once
// Text-message tests: a gateway link that answers as the test says and
// records every call, gateway windows over it (registered like the program
// block's), and the settings of ZNUSER.INI [SMS].
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/tables_support.h"
#include "core/requests/xSMSRequest.h"
#include "outreach/messages/TFormZNSmsCall.h"
#include "outreach/messages/xSMS.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

using namespace qb::outreach;

// A service that answers as scripted. Every call is logged as one line.
class ScriptedLink : public TSmsGatewayLink {
  public:
    struct Sent {
        TSmsMessage message;
        QString receiver;
        QString name;
        int serial = 0;
    };

    bool loginOk = true;
    QString loginText = QStringLiteral("***** 로그인: 로그인을 실패하였습니다 **********");
    bool balanceOk = true;
    TSmsLabels labels{QStringLiteral("9,000"), QStringLiteral("500"), QStringLiteral("18")};
    qint64 allowance = 100000;
    QList<bool> sendResults; // one per call, in order; true when none is left
    QStringList calls;
    QList<Sent> sent;
    QList<QStringList> batches;

    void StartUp() override { calls << QStringLiteral("startup"); }
    TSmsLoginReply Login(const TSmsAccount& account) override {
        calls << QStringLiteral("login ") + account.Id;
        TSmsLoginReply r;
        r.Ok = loginOk;
        r.Text = loginOk ? QString() : loginText;
        return r;
    }
    TSmsBalanceReply QueryBalance(const TSmsAccount&) override {
        calls << QStringLiteral("balance");
        return {balanceOk, balanceOk ? QString() : QStringLiteral("현재 잔액조회가 안됩니다."), labels};
    }
    QString BalanceText() const override { return QStringLiteral("잔액 ") + labels.Cost; }
    TSmsAllowance Allowance(const TSmsMessage&) const override {
        return {allowance, QStringLiteral("SMS 가능건수 : ") + QString::number(allowance), QString()};
    }
    TSmsSendReply SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                          int serial) override {
        calls << QStringLiteral("send ") + receiver;
        sent.append({message, receiver, name, serial});
        const bool ok = sendResults.isEmpty() ? true : sendResults.takeFirst();
        return {ok, ok ? QStringLiteral("SMS 전송을 완료하였습니다")
                       : QStringLiteral("******** 전송실패 ********")};
    }
    TSmsBatchReply SendBatch(const TSmsMessage& message, const QStringList& receivers) override {
        calls << QStringLiteral("batch %1").arg(receivers.size());
        sent.append({message, receivers.join('|'), QString(), 0});
        batches << receivers;
        return {int(receivers.size()), true, QString(), false};
    }
    QString PageAddress(TSmsPage, const TSmsAccount& account) const override {
        return QStringLiteral("https://sms.example/page?id=") + account.Id;
    }
};

// A gateway window over a scripted link; `link` stays valid as long as the window.
struct GatewayWindow {
    ScriptedLink* link = nullptr;
    std::unique_ptr<TFormZNSmsCall> window;

    explicit GatewayWindow(TSmsGateway gateway) {
        auto l = std::make_unique<ScriptedLink>();
        link = l.get();
        window = std::make_unique<TFormZNSmsCall>(xSmsTraits(gateway), std::move(l));
    }
    TFormZNSmsCall* operator->() const { return window.get(); }
    TFormZNSmsCall& operator*() const { return *window; }
};

// A scratch program folder (also the data folder) with a LOG folder, fixed
// time, scripted messages and the dispatcher installed over an empty registry.
struct SmsFixture : TablesFixture, ::testing::Test {
    qb::kit::MessageScript messages;
    std::unique_ptr<TSmsDispatcher> saved;

    SmsFixture() {
        QDir().mkpath(path("LOG"));
        qb::Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)));
        qb::kit::WindowRegistry::instance().clear();
        saved = setSmsDispatcher(std::make_unique<SmsDispatcher>());
    }
    ~SmsFixture() override {
        qb::kit::WindowRegistry::instance().clear();
        setSmsDispatcher(std::move(saved));
    }

    // <program>\LOG\ZNUSER.INI [SMS] key = value.
    void setting(const QString& key, const QString& value) {
        ASSERT_TRUE(qb::IniFile(path("LOG/ZNUSER.INI")).writeString("SMS", key, value));
    }
    static void registerWindow(GatewayWindow& w) { qb::kit::WindowRegistry::instance().add(w.window.get()); }

    // The window's receiver list, line by line.
    static QStringList listLines(const TFormZNSmsCall& w) {
        QStringList lines;
        for (int i = 0; i < w.ListBoxNames->count(); ++i)
            lines << w.ListBoxNames->item(i)->text();
        return lines;
    }
    // A group of receivers by number and mark: "*" a duplicate, "x" an
    // excluded entry, empty an ordinary one. Names are " 손님1 " ...
    static void group(TFormZNSmsCall& w, const QList<QPair<QString, QString>>& entries) {
        TxSMS g;
        QStringList lines;
        for (const auto& [mobile, mark] : entries) {
            TSmsReceiver e;
            e.Mobile = mobile;
            e.Name = QStringLiteral(" 손님%1 ").arg(g.Count + 1);
            e.Mark = mark.isEmpty() ? QStringLiteral(" ") : mark;
            ++g.Count;
            if (e.Mark == "*") ++g.DupCount;
            lines << TFormZNSmsCall::ListLine(e.Mark, g.Count, e.Mobile, e.Name);
            g.Receivers << e;
        }
        w.SetGroup(g, lines);
    }
    // A group of `count` numbers 010-5000-0000, 010-5000-0001 ...
    static void numberedGroup(TFormZNSmsCall& w, int count) {
        QList<QPair<QString, QString>> entries;
        for (int i = 0; i < count; ++i)
            entries << qMakePair(QStringLiteral("010-5000-%1").arg(i, 4, 10, QChar('0')), QString());
        group(w, entries);
    }
    static QStringList marks(const TFormZNSmsCall& w) {
        QStringList m;
        for (const TSmsReceiver& e : w.Receivers)
            m << e.Mark;
        return m;
    }
};
