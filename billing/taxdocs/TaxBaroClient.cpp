/*
 * Calls the e-tax invoice web service over SOAP, with one method per remote operation. A method
 * packs its arguments into named elements and hands them to integer(), number(), text() or page(),
 * or straight to call() for the invoice state. call() adds the certificate key, sends the request
 * and returns the raw result element, which a reader then turns into a BaroAnswer. A missing host,
 * a failed exchange and an answer marked not ok are all thrown as Error, so a normal return means
 * the reader accepted the reply. The returned codes themselves are left for the caller to
 * interpret.
 */
#include "billing/taxdocs/TaxBaroClient.h"

#include "billing/taxdocs/TaxBaroReplies.h"
#include "core/kit/error.h"
#include "platform/net/soap_client.h"

#include <limits>

namespace qb::billing {

using net::SoapElement;
using net::soapGroup;

namespace {

// The path starts with a slash because the constructor strips trailing slashes from the host.
// Service and port name the entry of the description that call() uses.
constexpr const char* kDescriptionPath = "/TI.asmx?WSDL";
constexpr const char* kService = "BaroService_TI";
constexpr const char* kPort = "BaroService_TISoap";

// toStdString() converts to UTF-8, so Korean names and addresses keep their characters.
SoapElement value(const char* name, const QString& text) {
    return net::soapValue(name, text.toStdString());
}
// Callers with an int land here too; widening to qint64 loses nothing.
SoapElement value(const char* name, qint64 number) {
    return net::soapValue(name, std::to_string(number));
}

// Seller and buyer share this field list and differ only in the element name passed in, so a field
// added here goes into both.
SoapElement party(const char* name, const BaroInvoiceParty& p) {
    return soapGroup(name, {value("ContactID", p.ContactID), value("CorpNum", p.CorpNum),
                            value("MgtNum", p.MgtNum), value("CorpName", p.CorpName),
                            value("TaxRegID", p.TaxRegID), value("CEOName", p.CEOName), value("Addr", p.Addr),
                            value("BizClass", p.BizClass), value("BizType", p.BizType),
                            value("ContactName", p.ContactName), value("TEL", p.TEL), value("HP", p.HP),
                            value("Email", p.Email)});
}

SoapElement line(const BaroTradeLine& l) {
    std::vector<SoapElement> c = {value("PurchaseExpiry", l.PurchaseExpiry), value("Name", l.Name),
                                  value("Information", l.Information)};
    // Pointers avoid copying the optional texts. A figure without a value is left out of the line
    // altogether, whereas one holding empty text is still sent as an element. Those present go
    // between Information and Description in the order listed here.
    const std::pair<const char*, const std::optional<QString>*> figures[] = {
        {"ChargeableUnit", &l.ChargeableUnit}, {"UnitPrice", &l.UnitPrice}, {"Amount", &l.Amount}, {"Tax", &l.Tax}};
    for (const auto& [name, figure] : figures)
        if (figure->has_value()) c.push_back(value(name, **figure));
    c.push_back(value("Description", l.Description));
    return soapGroup("TaxInvoiceTradeLineItem", std::move(c));
}

} // namespace

QString BaroNoHostText() {
    return QStringLiteral("전자세금계산서 서버주소가 지정되지 않았습니다");
}

// Converts the whole invoice; registering and updating both use it, so the two requests carry the
// same fields. An invoice without lines still gets the TaxInvoiceTradeLineItems group, with
// nothing in it.
SoapElement BaroInvoiceElement(const BaroTaxInvoice& v) {
    std::vector<SoapElement> lines;
    for (const BaroTradeLine& l : v.Lines)
        lines.push_back(line(l));
    return soapGroup("Invoice", {value("InvoiceKey", v.InvoiceKey),
                                 party("InvoicerParty", v.InvoicerParty),
                                 party("InvoiceeParty", v.InvoiceeParty),
                                 value("InvoiceeASPEmail", v.InvoiceeASPEmail),
                                 value("IssueDirection", v.IssueDirection),
                                 value("TaxInvoiceType", v.TaxInvoiceType),
                                 value("TaxType", v.TaxType),
                                 value("TaxCalcType", v.TaxCalcType),
                                 value("PurposeType", v.PurposeType),
                                 value("ModifyCode", v.ModifyCode),
                                 value("Kwon", v.Kwon),
                                 value("Ho", v.Ho),
                                 value("SerialNum", v.SerialNum),
                                 value("Cash", v.Cash),
                                 value("ChkBill", v.ChkBill),
                                 value("Note", v.Note),
                                 value("Credit", v.Credit),
                                 value("WriteDate", v.WriteDate),
                                 value("AmountTotal", v.AmountTotal),
                                 value("TaxTotal", v.TaxTotal),
                                 value("TotalAmount", v.TotalAmount),
                                 value("Remark1", v.Remark1),
                                 value("Remark2", v.Remark2),
                                 value("Remark3", v.Remark3),
                                 soapGroup("TaxInvoiceTradeLineItems", std::move(lines))});
}

TaxBaroClient::TaxBaroClient(QString host, QString certKey, std::chrono::milliseconds timeout)
    : m_host(std::move(host)), m_certKey(std::move(certKey)), m_timeout(timeout) {
    // The order matters: spaces go first, since a trailing one would hide a slash from endsWith(),
    // and the emptiness test comes last. A host of blanks or slashes alone therefore ends up empty
    // and counts as not set, instead of becoming a bare scheme. A scheme that was given is kept.
    m_host = m_host.trimmed();
    while (m_host.endsWith(QLatin1Char('/')))
        m_host.chop(1);
    if (!m_host.isEmpty() && !m_host.contains(QLatin1String("://"))) m_host.prepend(QLatin1String("http://"));
}

// Stays empty without a host, so that a caller does not get a path alone that looks like an
// address.
QString TaxBaroClient::descriptionUrl() const {
    return m_host.isEmpty() ? QString() : m_host + QLatin1String(kDescriptionPath);
}

// The common route of all operations. It throws before any network traffic when no host is set,
// and it does not look into the result: judging the content is left to the readers, which know the
// type expected.
SoapElement TaxBaroClient::call(const char* operation, std::vector<SoapElement> arguments) const {
    if (m_host.isEmpty()) throw Error(BaroNoHostText());
    net::SoapCall c;
    c.descriptionUrl = descriptionUrl().toStdString();
    c.operation = operation;
    c.service = kService;
    c.port = kPort;
    c.arguments.reserve(arguments.size() + 1);
    // The key goes in ahead of the operation's own arguments, so the public methods neither pass
    // nor repeat it; the extra place reserved above is for this element.
    c.arguments.push_back(value("CERTKEY", m_certKey));
    for (SoapElement& a : arguments)
        c.arguments.push_back(std::move(a));
    net::SoapReply r = net::callSoap(c, m_timeout);
    // Covers an exchange that failed as a whole. The message names the operation, followed by the
    // transport's own text after a blank line.
    if (!r.outcome)
        throw Error(QStringLiteral("전자세금계산서 서버와 통신할 수 없습니다 (%1)\r\r%2")
                        .arg(QLatin1String(operation), QString::fromStdString(r.outcome.text)));
    // The result is a member of a local object, which a plain return would copy; the explicit move
    // avoids that.
    return std::move(r.result);
}

namespace {

// The one place where a rejected answer becomes an exception. Its text is the message in that
// case, while for an accepted answer text or number holds the value the callers pick out.
BaroAnswer baroAnswered(BaroAnswer a) {
    if (!a.ok) throw Error(a.text);
    return a;
}

} // namespace

// The limits go to the reader along with the reply, so each caller states the range its return
// type can hold.
qint64 TaxBaroClient::number(const char* operation, std::vector<SoapElement> arguments, qint64 min,
                             qint64 max) const {
    return baroAnswered(ReadBaroNumber(operation, call(operation, std::move(arguments)), min, max)).number;
}

int TaxBaroClient::integer(const char* operation, std::vector<SoapElement> arguments) const {
    // The narrowing cast depends on the int limits handed to number(); widening them here would
    // let the cast change a value silently.
    return int(number(operation, std::move(arguments), kBaroIntMin, kBaroIntMax));
}

QString TaxBaroClient::text(const char* operation, std::vector<SoapElement> arguments) const {
    return baroAnswered(ReadBaroText(operation, call(operation, std::move(arguments)))).text;
}

// Used by the operations that return a web address; they have a reader of their own, separate from
// the one for plain text.
QString TaxBaroClient::page(const char* operation, std::vector<SoapElement> arguments) const {
    return baroAnswered(ReadBaroPage(operation, call(operation, std::move(arguments)))).text;
}

int TaxBaroClient::CheckMgtNumIsExists(const QString& corpNum, const QString& mgtKey) const {
    return integer("CheckMgtNumIsExists", {value("CorpNum", corpNum), value("MgtKey", mgtKey)});
}

int TaxBaroClient::RegistTaxInvoice(const QString& corpNum, const BaroTaxInvoice& invoice) const {
    return integer("RegistTaxInvoice", {value("CorpNum", corpNum), BaroInvoiceElement(invoice)});
}

int TaxBaroClient::UpdateTaxInvoice(const QString& corpNum, const BaroTaxInvoice& invoice) const {
    // Sends the full invoice again, not just the changes, so the caller must fill in every field
    // that is to remain.
    return integer("UpdateTaxInvoice", {value("CorpNum", corpNum), BaroInvoiceElement(invoice)});
}

int TaxBaroClient::DeleteTaxInvoice(const QString& corpNum, const QString& mgtKey) const {
    return integer("DeleteTaxInvoice", {value("CorpNum", corpNum), value("MgtKey", mgtKey)});
}

// Passes names only: the file's content does not travel with this call. FileName and
// DisplayFileName are separate arguments, so the stored and the shown name may differ.
int TaxBaroClient::AttachFileByFTP(const QString& corpNum, const QString& mgtKey, const QString& fileName,
                                   const QString& displayFileName) const {
    return integer("AttachFileByFTP",
                   {value("CorpNum", corpNum), value("MgtKey", mgtKey), value("FileName", fileName),
                    value("DisplayFileName", displayFileName)});
}

// Looking up an error's text is itself a remote call and can throw, so code already handling a
// failure must be ready for a second Error.
QString TaxBaroClient::GetErrString(int errCode) const {
    return text("GetErrString", {value("ErrCode", errCode)});
}

// Goes past integer() because the state reply has its own reader; the result is still narrowed to
// int.
int TaxBaroClient::GetTaxInvoiceState(const QString& corpNum, const QString& mgtKey) const {
    return int(baroAnswered(ReadBaroState(call("GetTaxInvoiceState",
                                               {value("CorpNum", corpNum), value("MgtKey", mgtKey)})))
                   .number);
}

// The only page request with a destination, TOGO, beside the login data; the others name their
// page through the operation.
QString TaxBaroClient::GetBaroBillURL(const QString& corpNum, const QString& id, const QString& pwd,
                                      const QString& togo) const {
    return page("GetBaroBillURL",
                {value("CorpNum", corpNum), value("ID", id), value("PWD", pwd), value("TOGO", togo)});
}

QString TaxBaroClient::GetLoginURL(const QString& corpNum, const QString& id, const QString& pwd) const {
    return page("GetLoginURL", {value("CorpNum", corpNum), value("ID", id), value("PWD", pwd)});
}

QString TaxBaroClient::GetCashChargeURL(const QString& corpNum, const QString& id, const QString& pwd) const {
    return page("GetCashChargeURL", {value("CorpNum", corpNum), value("ID", id), value("PWD", pwd)});
}

QString TaxBaroClient::GetCertificateRegistURL(const QString& corpNum, const QString& id,
                                               const QString& pwd) const {
    return page("GetCertificateRegistURL", {value("CorpNum", corpNum), value("ID", id), value("PWD", pwd)});
}

QString TaxBaroClient::GetJicInRegistURL(const QString& corpNum, const QString& userId,
                                         const QString& pwd) const {
    // The login name is sent as UserID here, where the neighbouring page requests send ID; element
    // names must match the service's description.
    return page("GetJicInRegistURL", {value("CorpNum", corpNum), value("UserID", userId), value("PWD", pwd)});
}

// The date is handed on as the text received, without parsing it.
QString TaxBaroClient::GetCertificateExpireDate(const QString& corpNum) const {
    return text("GetCertificateExpireDate", {value("CorpNum", corpNum)});
}

// Both numbers are plain strings, so the compiler cannot notice a swap: the first goes out as
// CorpNum, the second is the company asked about.
int TaxBaroClient::CheckCorpIsMember(const QString& corpNum, const QString& checkCorpNum) const {
    return integer("CheckCorpIsMember", {value("CorpNum", corpNum), value("CheckCorpNum", checkCorpNum)});
}

// Company and user are flattened into one argument list, so a single call carries the company
// together with one user, including the login name and password.
int TaxBaroClient::RegistCorp(const BaroCorp& c, const BaroUser& u) const {
    return integer("RegistCorp",
                   {value("CorpNum", c.CorpNum), value("CorpName", c.CorpName), value("CEOName", c.CEOName),
                    value("BizType", c.BizType), value("BizClass", c.BizClass), value("PostNum", c.PostNum),
                    value("Addr1", c.Addr1), value("Addr2", c.Addr2), value("MemberName", u.MemberName),
                    value("JuminNum", u.JuminNum), value("ID", u.ID), value("PWD", u.PWD),
                    value("Grade", u.Grade), value("TEL", u.TEL), value("HP", u.HP),
                    value("Email", u.Email)});
}

// Sends the same eight company fields as RegistCorp and nothing about users.
int TaxBaroClient::UpdateCorpInfo(const BaroCorp& c) const {
    return integer("UpdateCorpInfo",
                   {value("CorpNum", c.CorpNum), value("CorpName", c.CorpName), value("CEOName", c.CEOName),
                    value("BizType", c.BizType), value("BizClass", c.BizClass), value("PostNum", c.PostNum),
                    value("Addr1", c.Addr1), value("Addr2", c.Addr2)});
}

// The user's PWD is not sent, so a changed password in the structure has no effect here;
// UpdateUserPWD carries it.
int TaxBaroClient::UpdateUserInfo(const QString& corpNum, const BaroUser& u) const {
    return integer("UpdateUserInfo",
                   {value("CorpNum", corpNum), value("ID", u.ID), value("MemberName", u.MemberName),
                    value("JuminNum", u.JuminNum), value("TEL", u.TEL), value("HP", u.HP),
                    value("Email", u.Email), value("Grade", u.Grade)});
}

int TaxBaroClient::UpdateUserPWD(const QString& corpNum, const QString& id, const QString& newPwd) const {
    // The element is spelled newPWD with a small n, unlike its neighbours; XML names are
    // case-sensitive.
    return integer("UpdateUserPWD", {value("CorpNum", corpNum), value("ID", id), value("newPWD", newPwd)});
}

qint64 TaxBaroClient::GetBalanceCostAmount(const QString& corpNum) const {
    // The balance keeps the full 64-bit range: 3,000,000,000 would not fit an int, whose largest
    // value is 2,147,483,647. That is why this method calls number() directly.
    return number("GetBalanceCostAmount", {value("CorpNum", corpNum)}, std::numeric_limits<qint64>::min(),
                  std::numeric_limits<qint64>::max());
}

int TaxBaroClient::GetChargeUnitCost(const QString& corpNum, int chargeCode) const {
    return integer("GetChargeUnitCost", {value("CorpNum", corpNum), value("ChargeCode", chargeCode)});
}

} // namespace qb::billing
