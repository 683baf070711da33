// The Namoonet gateway's link over its component class.
#include "outreach/messages/NamooLink.h"

#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QFileInfo>

namespace qb::outreach {

bool TNamooLink::LibraryPresent() {
    // A folder that happens to bear the library's name does not count as the library.
    return QFileInfo(paths::native(paths::join(xProgramDir(), kNamooLibrary))).isFile();
}

QString TNamooLink::LibraryMissingText() {
    return QStringLiteral(
        "프로그램이 설치된 폴더안에 \"NamooSMSCOM.DLL\" 파일이 있어야만 합니다.\r\r"
        "프로그램이 설치된 경로가 한글로 되어있어도 안됩니다. 영문과 숫자로만 경로를 지정하십시오.");
}

namespace {
// The class counts as registered when the description kept for it, trimmed, equals
// kNamooDescription exactly. A missing class and one with another description look the same here.
bool classRegistered() {
    return xTrim(components::classDescription(kNamooClass)) == kNamooDescription;
}
} // namespace

void TNamooLink::Register() {
    xSmsRegisterAgain(kNamooLibrary, QStringLiteral("NamooSMSCOM"), classRegistered());
}

bool TNamooLink::Create() {
    // Cleared first, since Refusal tests this flag before m_registration and would otherwise
    // repeat the reason of an earlier showing.
    m_libraryMissing = false;
    m_registration = classRegistered() ? QString() : xSmsRegisterMissing(QStringLiteral("NamooSMSCOM.dll"));
    // Tried even when the registration has just failed: the result depends on the object alone,
    // and m_registration stays behind as the reason for Refusal.
    m_sms = components::createAs<TNamooSms>(kNamooClass);
    return bool(m_sms);
}

void TNamooLink::LibraryMissing() {
    // The object has to go as well, because Refusal answers with an empty text while one exists
    // and would not reach the flag.
    m_sms.reset();
    m_libraryMissing = true;
}

void TNamooLink::Release() {
    m_sms.reset();
}

QString TNamooLink::Refusal() const {
    if (m_sms) return QString();
    if (m_libraryMissing) return LibraryMissingText();
    // With no registration failure on record, the reason falls back to the class-missing text, so
    // the message does not go out without one.
    return xSmsComponentMissing(QStringLiteral("나무넷"), kNamooLibrary,
                                m_registration.isEmpty() ? xSmsClassMissing(kNamooClass) : m_registration);
}

bool TNamooLink::ShowPage(TSmsPage page) {
    if (!m_sms) return false;
    const QString code = QStringLiteral("0000");
    if (page == TSmsPage::Payment) (void)m_sms->ShowPayment(code);
    if (page == TSmsPage::Result) (void)m_sms->ShowSentList(code);
    // True means that there was an object to ask. What the component answered is dropped, and a
    // page other than the two above opens nothing.
    return true;
}

QString TNamooLink::lastErrorText() {
    QString text;
    // The text counts only when the call went through; otherwise an empty one is returned in its
    // place.
    if (!m_sms || !m_sms->LastErrorText(text)) return QString();
    return text;
}

TSmsLoginReply TNamooLink::Login(const TSmsAccount& account) {
    TSmsLoginReply reply;
    if (!m_sms) {
        reply.Text = Refusal();
        return reply;
    }
    bool success = false;
    // The order matters: `success` is an out value and may be read only after the call itself went
    // through.
    if (m_sms->Login(0, 0, kPartnerCode, kPartnerKey, account.Id, account.Password, success) && success) {
        reply.Ok = true;
        reply.BalanceAfter = true;
        return reply;
    }
    int code = 0;
    // Set back to 0 because a failed call's out value is not to be read. The reply then starts
    // with "0:".
    if (!m_sms->LastErrorCode(code)) code = 0;
    reply.Text = QString::number(code) + QLatin1Char(':') + lastErrorText();
    return reply;
}

TSmsBalanceReply TNamooLink::QueryBalance(const TSmsAccount&) {
    TSmsBalanceReply reply;
    if (!m_sms) {
        reply.Text = Refusal();
        return reply;
    }
    std::optional<TNamooBalanceRecord> record;
    bool success = false;
    if (!m_sms->Balance(record, success) || !success || !record) {
        reply.Text =
            QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오.\r\r") + lastErrorText();
        return reply;
    }
    int price = 0;
    if (!m_sms->UnitPrice(price)) price = 0;
    // Both amounts are widened from int before they are added, so their sum cannot overflow.
    const qint64 money = record->Balance;
    const qint64 extra = record->Extra;
    // With money 1000, extra 5 and price 18 the labels get 1005, 55 + 5 = 60 and 18. A price that
    // could not be read is 0, which leaves the extra alone as the count. The failure return above
    // skips this line, so BalanceText keeps the last good labels.
    m_labels = xSmsLabels(money + extra, xSmsAffordable(double(money), price) + extra, price);
    reply.Ok = true;
    reply.Labels = m_labels;
    return reply;
}

QString TNamooLink::BalanceText() const {
    return xSmsBalanceText(m_labels);
}

TSmsAllowance TNamooLink::Allowance(const TSmsMessage&) const {
    // The window sends a group without looking at the balance.
    return {};
}

TSmsSendReply TNamooLink::SendOne(const TSmsMessage& message, const QString& receiver, const QString&, int) {
    if (!m_sms) return {false, Refusal()};
    QString rest = message.Text;
    // The test stands at the end, so an empty text still goes out as one message. Each pass takes
    // one part off `rest`. A failure ends the loop at once, but the parts before it have already
    // been sent.
    do {
        QString part;
        xSplitText(rest, 1, kPartBytes, rest, part);
        std::optional<TNamooErrorRecord> error;
        bool success = false;
        const bool went =
            m_sms->Send(message.Reservation, receiver, message.Sender, 0, part, 0, error, success);
        // The error record is read only if the call went through and a record came back, giving
        // for example "12-text"; in the other cases the reason reads as unknown.
        if (!went || !success)
            return {false, QStringLiteral("******** 전송실패: ") +
                               (went && error ? QString::number(error->Code) + QLatin1Char('-') + error->Text
                                              : QStringLiteral("알수없음")) +
                               QStringLiteral(" ****************")};
    } while (!rest.isEmpty());
    return {true, QStringLiteral("문자메시지 전송을 완료하였습니다.\r\r전송내역은 홈페이지(") +
                      xSmsHost(QStringLiteral("NamooHost")) + QStringLiteral(")에서 확인이 가능합니다")};
}

QString TNamooLink::PageAddress(TSmsPage, const TSmsAccount&) const {
    // The service's pages are its own windows (ShowPage).
    return QString();
}

} // namespace qb::outreach
