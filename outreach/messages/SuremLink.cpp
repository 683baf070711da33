// The Surem gateway's link over its two component classes.
#include "outreach/messages/SuremLink.h"

#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QCoreApplication>
#include <QThread>

namespace qb::outreach {

namespace {

// Sends texts through two components, one for SMS and one for MMS, which are created on first use
// and kept until the next StartUp drops them. Login stores the account, the service's login reply,
// the balance and the unit price in members. Later balance queries and sends hand the stored
// account and login reply back to the components, so a login has to come first. Labels and
// allowance are worked out from the stored figures without asking the service. A component answers
// with a number, of which only 1 means success; the helpers below turn the numbers into texts for
// the window.
struct ComClass {
    const QString& progId;
    const QString& library;
};
// The SMS class has to stay first: StartUp recognises it by its place in this array.
const ComClass kClasses[] = {{kSuremSmsClass, kSuremSmsLibrary}, {kSuremMmsClass, kSuremMmsLibrary}};

// The registry's description of a class, trimmed. The start-up takes fewer
// than 10 characters for "not registered", the registration button 10 or fewer.
qsizetype descriptionLength(const QString& progId) {
    return xTrim(components::classDescription(progId)).size();
}

QString loginFailure(int code) {
    switch (code) {
    case 21:
        return QStringLiteral("***** 로그인: Connent 실패 ***********");
    case 22:
        return QStringLiteral("***** 로그인: 데이터 Send 실패 **********");
    case 23:
        return QStringLiteral("***** 로그인: Ack Receive 실패 **********");
    case 40:
        return QStringLiteral("***** 로그인: SMS 서버 이상 **********");
    case 41:
        return QStringLiteral("***** 로그인: 아이디 미등록 사용자 **********");
    case 99:
        return QStringLiteral("***** 로그인: 패스워드가 틀립니다 **********");
    default:
        return QStringLiteral("***** 로그인: 로그인을 실패하였습니다 **********");
    }
}

QString failure(const char* what) {
    return QStringLiteral("******** 전송실패: ") + QString::fromUtf8(what) +
           QStringLiteral(" ****************");
}

// The two components number their results differently: 78 is a phone number problem here but a
// file path error in mmsResult, so the tables cannot be merged.
QString smsResult(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("SMS 전송을 완료하였습니다.");
    case 11:
        return failure("전화번호이상");
    case 21:
        return failure("Connect 실패");
    case 23:
        return failure("데이터 Send 실패");
    case 40:
        return failure("Ack Receive 실패");
    case 67:
        return failure("잔액부족");
    case 68:
        return failure("고객사 코드 이상");
    case 73:
        return failure("미등록회원");
    case 77:
        return failure("메시지의 내용이 없음");
    case 78:
        return failure("전화번호에 문제가 있음");
    case 80:
        return failure("이동통신사번호이상");
    case 82:
        return failure("700, 800 금지업체");
    case 84:
        return failure("예약일자이상");
    case 85:
        return failure("호출 URL 이상");
    case 99:
        return failure("데이타포맷오류");
    default:
        return QStringLiteral("SMS 전송이 실패하였습니다.");
    }
}

QString mmsResult(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("MMS 전송을 완료하였습니다.");
    case 67:
        return failure("잔액에러");
    case 69:
        return failure("알수없는 시스템에러");
    case 70:
        return failure("건수제한");
    case 73:
        return failure("미등록 ID");
    case 78:
        return failure("파일경로오류");
    case 79:
        return failure("파일열기오류");
    case 80:
        return failure("전화번호 이상");
    case 84:
        return failure("미등록 컨텐츠 TYPE");
    case 85:
        return failure("미지원 파일존재");
    default:
        // An unlisted code is put into the text, so that the user can still report it.
        return QStringLiteral("MMS 전송이 실패하였습니다 (") + QString::number(code) + QLatin1Char(')');
    }
}

QString clockText() {
    return Clock::now().toString(QStringLiteral("HH:mm:ss"));
}

// The service takes the parts of a long text no faster than one every two
// seconds of the whole-second clock; the window keeps painting meanwhile.
void waitTwoSecondsFrom(const QString& cut) {
    // Times of the fixed form "HH:mm:ss" compare correctly as text. From a cut at 10:00:00 the
    // loop runs until the clock shows 10:00:02.
    while (xElapsed(cut, clockText()) <= QLatin1String("00:00:01")) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

bool secondAccount(const TSmsAccount& account) {
    return account.GatewayCode == QLatin1String("2");
}

} // namespace

TPhoneParts SplitPhone(const QString& digits) {
    const auto parts = [&](int a, int b) {
        return TPhoneParts{digits.left(a), digits.mid(a, b), digits.mid(a + b)};
    };
    // Tested before the length, since an 11-digit number would otherwise split 3-4-4:
    // "01301234567" becomes "0130", "123", "4567", while "01012345678" becomes "010", "1234",
    // "5678". A number too short for all three parts leaves the later ones empty.
    if (digits.startsWith(QLatin1String("013"))) return parts(4, 3);
    switch (digits.size()) {
    case 11:
        return parts(3, 4);
    case 9:
        return parts(2, 3);
    default:
        return parts(3, 3); // 10 digits, and any other length
    }
}

// Goes over both classes whether they are registered or not, unlike StartUp, which passes over the
// registered ones.
void TSuremLink::Register() {
    for (const ComClass& c : kClasses)
        xSmsRegisterAgain(c.library, c.library, descriptionLength(c.progId) > 10);
}

void TSuremLink::StartUp() {
    // Each showing connects anew: a class registered meanwhile is found.
    objSMS.reset();
    objMMS.reset();
    // Cleared so that a failure from an earlier start-up does not outlive a registration that has
    // succeeded since.
    m_registration.clear();
    for (const ComClass& c : kClasses) {
        if (descriptionLength(c.progId) >= 10) continue;
        const QString failure = xSmsRegisterMissing(c.library);
        // Only the SMS class's failure is kept, because Refusal speaks for that class alone; a
        // missing MMS component shows up when an MMS is sent.
        if (&c == &kClasses[0]) m_registration = failure;
    }
    // Whether texts can go at all is known now, before any login.
    (void)sms();
}

// A failed creation is tried again at the next call, and the flag is set anew each time, so
// Refusal reflects the latest attempt.
TSuremSmsCall* TSuremLink::sms() {
    if (!objSMS) objSMS = components::createAs<TSuremSmsCall>(kSuremSmsClass);
    m_smsMissing = !objSMS;
    return objSMS.get();
}

TSuremMmsCall* TSuremLink::mms() {
    if (!objMMS) objMMS = components::createAs<TSuremMmsCall>(kSuremMmsClass);
    return objMMS.get();
}

// Creates nothing itself and relies on the flag from the last sms() call, which StartUp makes for
// this purpose. The registration's own failure text takes precedence over the general one.
QString TSuremLink::Refusal() const {
    if (!m_smsMissing) return QString();
    return xSmsComponentMissing(QStringLiteral("슈어엠"), kSuremSmsLibrary,
                                m_registration.isEmpty() ? xSmsClassMissing(kSuremSmsClass) : m_registration);
}

TSmsLabels TSuremLink::labels() const {
    return xSmsLabels(m_balance, xSmsAffordable(m_balance, m_price), m_price);
}

TSmsLoginReply TSuremLink::Login(const TSmsAccount& account) {
    m_userId = account.Id;
    m_password = account.Password;
    TSmsLoginReply reply;
    const QString host = xSmsHost(QStringLiteral("SuremHost"));
    // Set before the component is asked, so a failed login changes the window's caption too.
    reply.Caption = (secondAccount(account) ? QStringLiteral(" 문자메시지-슈어엠2")
                                            : QStringLiteral(" 문자메시지-슈어엠")) +
                    (host.isEmpty() ? QString() : QStringLiteral(" (") + host + QLatin1Char(')'));
    TSuremSmsCall* call = sms();
    if (!call) {
        reply.Text = xSmsClassMissing(kSuremSmsClass);
        return reply;
    }
    QString spare1, spare2, spare3, spare4;
    // Emptied so that nothing from an earlier login goes into this call; balance queries and sends
    // pass on what the component leaves here.
    m_loginReply.clear();
    const int code =
        call->Login(m_userId, m_password, m_loginReply, spare1, spare2, spare3, spare4, m_balance, m_price);
    reply.Ok = code == 1;
    if (reply.Ok)
        reply.Labels = labels();
    else
        reply.Text = loginFailure(code);
    return reply;
}

// The account argument is ignored: the query uses the id and password of the last Login. A
// successful answer refreshes the balance and price that Allowance reads.
TSmsBalanceReply TSuremLink::QueryBalance(const TSmsAccount&) {
    TSmsBalanceReply reply;
    TSuremSmsCall* call = sms();
    if (!call) {
        reply.Text = xSmsClassMissing(kSuremSmsClass);
        return reply;
    }
    QString text;
    int spare1 = 0, spare2 = 0;
    const int code = call->Balance(m_userId, m_password, m_loginReply, QStringLiteral("s"), m_balance,
                                   m_price, text, spare1, spare2);
    reply.Ok = code == 1;
    if (reply.Ok)
        reply.Labels = labels();
    else
        reply.Text = QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오");
    return reply;
}

QString TSuremLink::BalanceText() const {
    return xSmsBalanceText(labels());
}

// One unit price serves for SMS and MMS alike. A balance of 1000 at a price of 30 pays for 33
// texts.
TSmsAllowance TSuremLink::Allowance(const TSmsMessage&) const {
    return {xSmsAffordable(m_balance, m_price), QString(), QString()};
}

TSmsSendReply TSuremLink::SendOne(const TSmsMessage& message, const QString& receiver, const QString& name,
                                  int serial) {
    // The MMS path takes no receiver name, and the SMS path no serial.
    if (message.Kind == TSmsKind::MMS) return sendMms(message, receiver, serial);
    return sendSms(message, receiver, name);
}

TSmsSendReply TSuremLink::sendSms(const TSmsMessage& message, const QString& receiver, const QString& name) {
    TSuremSmsCall* call = sms();
    if (!call) return {false, xSmsClassMissing(kSuremSmsClass)};
    const TPhoneParts to = SplitPhone(receiver);
    const TPhoneParts from = SplitPhone(message.Sender);
    // The first 8 characters are the date and the next 6 the time; an empty reservation leaves
    // both empty.
    const QString date = message.Reservation.left(8);
    const QString time = message.Reservation.mid(8, 6);
    // Parts of 88 bytes, never inside a character. The first part that fails
    // ends the send: the receiver must not get a text with a hole in it.
    QString rest = message.Text;
    int code = 1;
    bool first = true;
    // The body runs at least once, so even an empty text goes to the service and gets a result
    // code.
    do {
        // Read after the previous part's call has returned, so the two seconds count from the end
        // of that call. A text of 200 single-byte characters goes as 88, 88 and 24 bytes with two
        // waits.
        const QString cut = clockText();
        QString part;
        xSplitText(rest, 1, kPartBytes, rest, part);
        if (!first) waitTwoSecondsFrom(cut);
        first = false;
        code = call->SendSMS(0, m_userId, m_password, m_loginReply, message.Sender, to.Prefix, to.Middle,
                             to.Last, name, from.Prefix, from.Middle, from.Last, part, date, time, m_balance,
                             m_price);
    } while (code == 1 && !rest.isEmpty());
    // The last call's code decides: when the second part fails, the send counts as failed although
    // the first part went out.
    return {code == 1, smsResult(code)};
}

TSmsSendReply TSuremLink::sendMms(const TSmsMessage& message, const QString& receiver, int serial) {
    TSuremMmsCall* call = mms();
    if (!call) return {false, xSmsClassMissing(kSuremMmsClass)};
    QString rest, title;
    // The title is cut to its first 90 bytes; what remains in rest is dropped.
    xSplitText(message.Title, 1, 90, rest, title);
    // Serial 7 becomes "7" with four blanks before it, while a single send passes a plain "0".
    const QString number = serial == 0 ? QStringLiteral("0") : QString::number(serial).rightJustified(5);
    const int code =
        call->SendMMS(number, QStringLiteral("D"), m_userId, m_loginReply, receiver, message.Sender, title,
                      message.Text, message.Reservation, message.Picture, 0, 0);
    return {code == 1, mmsResult(code)};
}

QString TSuremLink::PageAddress(TSmsPage page, const TSmsAccount& account) const {
    const QString host = xSmsHost(QStringLiteral("SuremHost"));
    // The host is read from the settings at each call, so a changed address applies without a new
    // start-up.
    if (host.isEmpty()) return QString();
    const QString client = host + (secondAccount(account) ? QStringLiteral("/client/dolvenix1/")
                                                          : QStringLiteral("/client/dolvenix/"));
    switch (page) {
    case TSmsPage::Payment:
        return client + QStringLiteral("cash.asp?usercode=") + account.Id;
    case TSmsPage::Result:
        return client + QStringLiteral("result.asp?usercode=") + account.Id;
    case TSmsPage::Manage:
        return host + QStringLiteral("/main.asp");
    }
    return QString();
}

} // namespace qb::outreach
