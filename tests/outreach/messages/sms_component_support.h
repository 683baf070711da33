#pragma once
// Recording stand-ins for the Surem and Namoonet components, registered in the
// component layer as a real client would be. Each answers from a script and
// logs every call with its arguments in order. Beside them, what the two
// windows' tests expect alike.
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "core/requests/xSMSRequest.h"
#include "outreach/messages/SmsComponents.h"
#include "outreach/messages/TFormZNSmsCall.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"
#include "platform/seams/components.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace fakes {

using namespace qb::outreach;

// ---------------------------------------------------------------- Surem

struct SuremScript {
    QList<int> loginCodes; // one per login, in order; 1 when none is left
    QList<int> smsCodes;   // one per SendSMS
    QList<int> mmsCodes;   // one per SendMMS
    int balanceCode = 1;
    int balance = 9000; // what every call gives back in its in/out values
    int price = 18;
    QString loginReply = QStringLiteral("R-42");

    int made = 0;                // objects created
    QList<QStringList> logins;   // id, password
    QList<QStringList> sms;      // the 17 arguments as texts
    QStringList smsAt;           // the whole-second clock at each SendSMS
    QList<QStringList> mms;      // the 12 arguments as texts
    QList<QStringList> balances; // id, password, login reply, kind

    static int next(QList<int>& codes) { return codes.isEmpty() ? 1 : codes.takeFirst(); }
};

class FakeSuremSms : public TSuremSmsCall {
  public:
    explicit FakeSuremSms(SuremScript& s) : m_s(s) {}
    int Login(const QString& userId, const QString& password, QString& loginReply, QString&, QString&,
              QString&, QString&, int& balance, int& unitPrice) override {
        m_s.logins << QStringList{userId, password};
        loginReply = m_s.loginReply;
        balance = m_s.balance;
        unitPrice = m_s.price;
        return SuremScript::next(m_s.loginCodes);
    }
    int SendSMS(int zero, const QString& userId, const QString& password, const QString& loginReply,
                const QString& sender, const QString& toPrefix, const QString& toMiddle,
                const QString& toLast, const QString& toName, const QString& fromPrefix,
                const QString& fromMiddle, const QString& fromLast, const QString& message,
                const QString& reserveDate, const QString& reserveTime, int& balance,
                int& unitPrice) override {
        m_s.sms << QStringList{QString::number(zero),
                               userId,
                               password,
                               loginReply,
                               sender,
                               toPrefix,
                               toMiddle,
                               toLast,
                               toName,
                               fromPrefix,
                               fromMiddle,
                               fromLast,
                               message,
                               reserveDate,
                               reserveTime,
                               QString::number(balance),
                               QString::number(unitPrice)};
        m_s.smsAt << qb::Clock::now().toString(QStringLiteral("HH:mm:ss"));
        balance = m_s.balance;
        unitPrice = m_s.price;
        return SuremScript::next(m_s.smsCodes);
    }
    int Balance(const QString& userId, const QString& password, const QString& loginReply,
                const QString& kind, int& balance, int& unitPrice, QString&, int&, int&) override {
        m_s.balances << QStringList{userId, password, loginReply, kind};
        balance = m_s.balance;
        unitPrice = m_s.price;
        return m_s.balanceCode;
    }

  private:
    SuremScript& m_s;
};

class FakeSuremMms : public TSuremMmsCall {
  public:
    explicit FakeSuremMms(SuremScript& s) : m_s(s) {}
    int SendMMS(const QString& serial, const QString& mode, const QString& userId, const QString& loginReply,
                const QString& receiver, const QString& sender, const QString& title, const QString& message,
                const QString& reservation, const QString& picture, int zero1, int zero2) override {
        m_s.mms << QStringList{serial,
                               mode,
                               userId,
                               loginReply,
                               receiver,
                               sender,
                               title,
                               message,
                               reservation,
                               picture,
                               QString::number(zero1),
                               QString::number(zero2)};
        return SuremScript::next(m_s.mmsCodes);
    }

  private:
    SuremScript& m_s;
};

// Registers the two classes over the script; a class not `served` is
// registered with a factory that makes nothing (its creation fails).
inline void registerSurem(SuremScript& s, bool served = true,
                          const QString& description = QStringLiteral("SMSCALLMSG Class")) {
    qb::components::registerClass({kSuremSmsClass, kSuremSmsLibrary, description,
                                   [&s, served]() -> std::unique_ptr<qb::components::Component> {
                                       if (!served) return nullptr;
                                       ++s.made;
                                       return std::make_unique<FakeSuremSms>(s);
                                   }});
    qb::components::registerClass({kSuremMmsClass, kSuremMmsLibrary, QStringLiteral("MMSCALLMSG Class"),
                                   [&s, served]() -> std::unique_ptr<qb::components::Component> {
                                       if (!served) return nullptr;
                                       ++s.made;
                                       return std::make_unique<FakeSuremMms>(s);
                                   }});
}

// ---------------------------------------------------------------- Namoonet

struct NamooScript {
    bool loginOk = true;
    int lastCode = 0;
    QString lastText;
    bool balanceOk = true;
    TNamooBalanceRecord balance{9000, 20};
    int price = 20;
    QList<bool> sendResults;                // one per send; true when none is left
    std::optional<TNamooErrorRecord> error; // the record a failed send returns
    bool callsFail = false;                 // every call fails as a call

    int made = 0;
    QList<QStringList> logins; // the six in-arguments as texts
    QList<QStringList> sends;  // reservation, receiver, sender, 0, message, 0
    QStringList pages;         // "payment 0000", "sent 0000"
};

class FakeNamooSms : public TNamooSms {
  public:
    explicit FakeNamooSms(NamooScript& s) : m_s(s) {}
    bool Login(int zero1, int zero2, const QString& partnerCode, const QString& partnerKey,
               const QString& userId, const QString& password, bool& success) override {
        m_s.logins << QStringList{
            QString::number(zero1), QString::number(zero2), partnerCode, partnerKey, userId, password};
        success = m_s.loginOk;
        return !m_s.callsFail;
    }
    bool Send(const QString& reservation, const QString& receiver, const QString& sender, int zero1,
              const QString& message, int zero2, std::optional<TNamooErrorRecord>& error,
              bool& success) override {
        m_s.sends << QStringList{reservation,           receiver, sender, QString::number(zero1), message,
                                 QString::number(zero2)};
        success = m_s.sendResults.isEmpty() ? true : m_s.sendResults.takeFirst();
        error = success ? std::nullopt : m_s.error;
        return !m_s.callsFail;
    }
    bool Balance(std::optional<TNamooBalanceRecord>& balance, bool& success) override {
        balance = m_s.balance;
        success = m_s.balanceOk;
        return !m_s.callsFail;
    }
    bool LastErrorCode(int& code) override {
        code = m_s.lastCode;
        return !m_s.callsFail;
    }
    bool LastErrorText(QString& text) override {
        text = m_s.lastText;
        return !m_s.callsFail;
    }
    bool UnitPrice(int& price) override {
        price = m_s.price;
        return !m_s.callsFail;
    }
    bool ShowSentList(const QString& code) override {
        m_s.pages << QStringLiteral("sent ") + code;
        return true;
    }
    bool ShowPayment(const QString& code) override {
        m_s.pages << QStringLiteral("payment ") + code;
        return true;
    }

  private:
    NamooScript& m_s;
};

inline void registerNamoo(NamooScript& s, const QString& description = kNamooDescription) {
    qb::components::registerClass(
        {kNamooClass, kNamooLibrary, description, [&s]() -> std::unique_ptr<qb::components::Component> {
             ++s.made;
             return std::make_unique<FakeNamooSms>(s);
         }});
}

// ---------------------------------------------------------------- alike

// What a failed login adds to the service's text.
inline const QString kLoginTail =
    QStringLiteral("\r\r인터넷에 정상적으로 연결되는지 확인하시고\r"
                   "{ 환경정보-서버지정 }에서 문자서비스(SMS)의 아이디/패스워드를 확인하세요");

// The registration button's question for a class registered already.
inline QString registrationQuestion(const QString& label) {
    return label + QStringLiteral(" - 레지스터에 이미 등록되어있습니다.\r\r"
                                  "클라스가 등록되어있지 않습니다. 라는 오류가 나타난 경우라면\r"
                                  "[ 예/Yes ]를 선택하여 등록작업을 다시 하십시오.\r"
                                  "클라스와 관련된 오류가 아니라면 이 작업을 다시 할 필요가\r"
                                  "없으며 고객지원실로 문의바랍니다.\r\r"
                                  "위의 내용을 무시하고 레지스터 등록작업을 다시 하시겠습니까 ?");
}

// A shown window that can send nothing: Send tells `refusal` and nothing
// else, and an automatic request (a caller's absence text) through the
// dispatcher, with `code` as this PC's gateway, comes back "not sent" without
// a word.
inline void expectSendRefused(TFormZNSmsCall& w, const QString& code, const QString& refusal,
                              qb::kit::MessageScript& messages) {
    w.xEditFrom->SetText(QStringLiteral("031-123-4567"));
    w.xEditTo->SetText(QStringLiteral("010-1234-5678"));
    w.SetMessageText(QStringLiteral("안녕하세요"));
    messages.clear();
    w.SpeedButtonSendOKClick();
    EXPECT_EQ(messages.texts(), QStringList({refusal}));
    EXPECT_EQ(w.LastOutcome().Result(), TxSMS::notSent());

    qb::IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")))
        .writeString(QStringLiteral("SMS"), QStringLiteral("SMS"), code);
    qb::kit::WindowRegistry::instance().add(&w);
    TxSMS request = xSMSPerson(QStringLiteral("손님"), QStringLiteral("010-1234-5678"));
    request.Message = QStringLiteral("부재중 전화 드렸습니다");
    request.Sender = QStringLiteral("031-123-4567");
    request.AutoSend = 1;
    messages.clear();
    EXPECT_TRUE(xSMSSend(request));
    EXPECT_EQ(request.Result, TxSMS::notSent());
    EXPECT_EQ(request.FailedCount, 0);
    EXPECT_EQ(messages.count(), 0);
    qb::kit::WindowRegistry::instance().clear();
}

} // namespace fakes
