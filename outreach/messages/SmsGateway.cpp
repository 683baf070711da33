// The four gateways' differences, as data.
#include "outreach/messages/SmsGateway.h"

#include <QPlainTextEdit>

#include <cmath>

namespace qb::outreach {

namespace {

// The functions below copy these texts when xSmsTraits is first called. A call from another file's
// static initialiser could come before they are built and would keep empty texts for the whole
// run.
const QString kRegisterAtSettings =
    QStringLiteral("{ 환경정보-서버지정 }에서 문자서비스(SMS)의 아이디/패스워드를 등록하세요");
const QString kRegisterAtSignUp = QStringLiteral("{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서\r"
                                                 "         문자서비스(SMS)의 아이디/패스워드를 등록하세요");
const QString kCheckAtSettings =
    QStringLiteral("{ 환경정보-서버지정 }에서 문자서비스(SMS)의 아이디/패스워드를 확인하세요");
const QString kCheckAtSignUp =
    QStringLiteral("{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 아이디/패스워드를 확인하세요");
const QString kSenderEmpty = QStringLiteral("오류 : 보내는 사람 전화번호가 공백이면 안됩니다");
const QString kGroupDone = QStringLiteral("단체발송을 완료하였습니다 ( ");

// Like the three functions after it, this starts from the defaults of TSmsGatewayTraits and sets
// what differs. Changing a default in the struct therefore changes each gateway that does not set
// that field here.
TSmsGatewayTraits surem() {
    TSmsGatewayTraits t;
    t.Gateway = TSmsGateway::Surem;
    t.ClassName = QStringLiteral("TFormZNSmsSuremCall");
    t.Kind = QLatin1Char('S');
    t.Caption = QStringLiteral(" 문자메시지-슈어엠");
    t.IdKey = QStringLiteral("UserSID");
    t.PassKey = QStringLiteral("UserSPass");
    t.IdKey2 = QStringLiteral("UserMID");
    t.PassKey2 = QStringLiteral("UserMPass");
    t.Pack = true;
    t.Registration = true;
    t.MmsFromBytes = 89;
    t.ConfirmOnSend = true;
    t.LoginBeforeSend = TSmsLoginBeforeSend::OnceInRun;
    t.DigitsOnly = true;
    t.SenderShortText = kSenderEmpty;
    // The one first line with a place for an argument: whoever shows it must fill %1, while the
    // other gateways' lines are used as they stand. The open bracket is left for the caller to
    // continue.
    t.GroupFirstLine = QStringLiteral("%1 전송을 완료하였습니다 ( ");
    t.Kept = TSmsKept::IniLines;
    t.OptionsSection = QStringLiteral("SureM");
    t.Terminator = QStringLiteral("KTJ");
    t.HelpPage = QStringLiteral("u_cow122");
    t.AccountHint = kRegisterAtSignUp;
    t.LoginHint = kCheckAtSettings;
    t.CountCaption = QStringLiteral("가능건수");
    t.PriceCaption = QStringLiteral("건당금액");
    t.TemplateTitle = true;
    t.TemplateControlText = true;
    return t;
}

TSmsGatewayTraits namoonet() {
    TSmsGatewayTraits t;
    t.Gateway = TSmsGateway::Namoonet;
    t.ClassName = QStringLiteral("TFormZNSmsNamooCall");
    t.Kind = QLatin1Char('N');
    t.Caption = QStringLiteral(" 문자메시지-나무넷");
    t.IdKey = QStringLiteral("UserNID");
    t.PassKey = QStringLiteral("UserNPass");
    t.Full = false;
    t.Pack = true;
    t.Registration = true;
    t.DupeCheckBox = true;
    // TNamooLink::SendOne has no picture path and cuts a text of any length into parts of
    // kPartBytes, so length does not lead to another kind of message here.
    t.MmsFromBytes = 0;
    t.LoginBeforeSend = TSmsLoginBeforeSend::OnceInRun;
    t.DigitsOnly = true;
    t.SenderShortText = QStringLiteral("오류 : 보낼사람 전화번호가 공백이면 안됩니다");
    // Goes with TNamooLink::Allowance, which returns an empty allowance without working anything
    // out. Turning the check on would need a real answer there.
    t.BalanceCheck = false;
    t.GroupFirstLine = QStringLiteral("문자메시지 전송을 완료하였습니다 ( ");
    t.Kept = TSmsKept::Own;
    t.OptionsSection = QStringLiteral("Namoo");
    t.HelpPage = QStringLiteral("u_cow122");
    t.AccountHint = kRegisterAtSettings;
    t.LoginHint = kCheckAtSettings;
    t.CountCaption = QStringLiteral("가능건수");
    t.PriceCaption = QStringLiteral("건당금액");
    t.FillWidth = 563;
    t.LetPaintAfterFill = false;
    return t;
}

TSmsGatewayTraits msoft() {
    TSmsGatewayTraits t;
    t.Gateway = TSmsGateway::MSoft;
    t.ClassName = QStringLiteral("TFormZNSmsMSoftCall");
    t.Kind = QLatin1Char('M');
    t.Caption = QStringLiteral(" 문자메시지-엠소프트");
    t.IdKey = QStringLiteral("User4ID");
    t.PassKey = QStringLiteral("User4Pass");
    t.MmsFromBytes = 91;
    t.KindChecks = true;
    t.LoginBeforeSend = TSmsLoginBeforeSend::Never;
    t.SenderShortText = kSenderEmpty;
    t.ShortageFigure = true;
    t.GroupFirstLine = kGroupDone;
    t.Kept = TSmsKept::IniLines;
    t.OptionsSection = QStringLiteral("MSoft");
    t.Terminator = QStringLiteral("KIM");
    t.HelpPage = QStringLiteral("u_cow194");
    t.AccountHint = kRegisterAtSignUp;
    t.LoginHint = kCheckAtSignUp;
    t.CountCaption = QStringLiteral("가능건수");
    t.PriceCaption = QStringLiteral("건당금액");
    t.PictureChoosesKind = true;
    return t;
}

TSmsGatewayTraits munjane() {
    TSmsGatewayTraits t;
    t.Gateway = TSmsGateway::Munjane;
    t.ClassName = QStringLiteral("TFormZNSmsMunjane");
    t.Kind = QLatin1Char('J');
    t.Caption = QStringLiteral(" 문자메시지 ( 문자네2012 )");
    t.IdKey = QStringLiteral("User5ID");
    t.PassKey = QStringLiteral("User5Pass");
    t.MmsFromBytes = 91;
    t.KindChecks = true;
    t.TitleFromLines = true;
    // The service's requests carry the customer id that the login reply brings, so a login has to
    // come first. LoginBeforePages below does the same for the web pages.
    t.LoginBeforeSend = TSmsLoginBeforeSend::Always;
    // The number is also written out in the text on the next line; change both together.
    t.SenderMinLength = 4;
    t.SenderShortText = QStringLiteral("오류 : 보내는 사람 전화번호를 4자리 이상 입력하세요");
    t.ShortageFigure = true;
    // Needs a link that implements BeginGroup and SendBatch, as TSmsMunjaneLink does.
    t.Batches = true;
    t.GroupFirstLine = kGroupDone;
    // No OptionsSection or Terminator is set with this choice, whereas the two gateways with
    // IniLines set both.
    t.Kept = TSmsKept::TextFile;
    t.AccountHint = kRegisterAtSignUp;
    t.LoginHint = kCheckAtSignUp;
    t.CountCaption = QStringLiteral("가능");
    t.PriceCaption = QStringLiteral("단가");
    t.PictureChoosesKind = true;
    t.LoginBeforePages = true;
    return t;
}

} // namespace

// Turns the boxes into the form each service expects. For "2024.05.01" and "14:30", Surem and
// Munjane get "20240501143000", Namoonet "202405011430" and MSoft "2024-05-01 14:30". Without a
// reservation Surem gets fourteen zeros and the others an empty text. The boxes are not checked,
// so a malformed date passes through as it is.
QString TSmsGatewayTraits::Reservation(bool reserved, const QString& date, const QString& time) const {
    // The boxes hold "YYYY.MM.DD" and "HH:MM".
    const QString date8 = QString(date).remove(QLatin1Char('.'));
    const QString time4 = QString(time).remove(QLatin1Char(':'));
    switch (Gateway) {
    case TSmsGateway::Surem:
        return reserved ? date8 + time4 + QStringLiteral("00") : QStringLiteral("00000000000000");
    case TSmsGateway::Namoonet:
        return reserved ? date8 + time4 : QString();
    case TSmsGateway::MSoft:
        return reserved ? QString(date).replace(QLatin1Char('.'), QLatin1Char('-')) + QLatin1Char(' ') + time
                        : QString();
    case TSmsGateway::Munjane:
        return reserved ? date8 + time4 + QStringLiteral("00") : QString();
    }
    // Reached by a gateway without a case above. The empty text is also what three of the services
    // get for "not reserved", so a new gateway without its own case would lose its reservation
    // unnoticed.
    return QString();
}

const TSmsGatewayTraits& xSmsTraits(TSmsGateway gateway) {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. The value of the enum is the index: the order here must match TSmsGateway, and a
    // new gateway needs its entry at the same place.
    static const TSmsGatewayTraits all[] = {surem(), namoonet(), msoft(), munjane()};
    return all[int(gateway)];
}

const TSmsGatewayTraits* xSmsTraitsOfCode(const QString& code) {
    // Two codes lead to Surem. The comparison is exact, so a code with a blank around it, like an
    // empty or unknown one, ends in nullptr, which the caller must test for.
    if (code == QLatin1String("1") || code == QLatin1String("2")) return &xSmsTraits(TSmsGateway::Surem);
    if (code == QLatin1String("3")) return &xSmsTraits(TSmsGateway::Namoonet);
    if (code == QLatin1String("4")) return &xSmsTraits(TSmsGateway::MSoft);
    if (code == QLatin1String("5")) return &xSmsTraits(TSmsGateway::Munjane);
    return nullptr;
}

qint64 xSmsAffordable(double balance, double price) {
    // Written as "not above 0" so that a NaN is turned away too, along with zero and negative
    // values; the division below then has a positive divisor.
    if (!(price > 0) || !(balance > 0)) return 0;
    const double n = std::floor(balance / price);
    // Compared as a double before the cast, since converting a double too large for qint64 is
    // undefined. A balance of 1000 at 18 gives 55.6, rounded down to 55; a huge quotient gives the
    // cap.
    return n < double(kSmsMostAffordable) ? qint64(n) : kSmsMostAffordable;
}

QString xSmsMemoText(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    // The memo's plain text separates lines with a bare "\n", so each becomes one "\r\n" and none
    // is doubled.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void xSmsSetMemoText(QPlainTextEdit* memo, const QString& text) {
    QString t = text;
    // The pairs must go first. If the single "\r" were replaced before them, "a\r\nb" would become
    // "a\n\nb" and show an extra blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo->setPlainText(t);
}

} // namespace qb::outreach
