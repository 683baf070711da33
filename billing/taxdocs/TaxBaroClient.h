#pragma once
// TaxBaroClient: the electronic tax-invoice service ("바로빌") as this program
// calls it: twenty SOAP 1.1 operations of the interface BaroService_TISoap,
// each a call of its own that reads the service description at
// "<host>/TI.asmx?WSDL" first (platform/net callSoap), with the partner key
// CERTKEY as its first argument. Texts travel as UTF-8.
//
// What the service answers is a result, negative codes included (GetErrString
// puts a code into words). A failure below that - no service address set, the
// host refusing or not answering in time, an HTTP error, a SOAP fault, an
// answer that cannot be read (TaxBaroReplies: a number out of the operation's
// range, an empty text, a page that is neither a web address nor a refusal) -
// raises qb::Error with the failure in words and the reply, for the default
// handler.

#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace qb::net {
struct SoapElement;
}

namespace qb::billing {

// The partner key the service issued to the program's maker.
inline constexpr const char* kBaroCertKey = "C4E1A9B3-2F6D-4A87-8B0E-D35C6F19A2E4";
// What every call fails with while no service address is set.
QString BaroNoHostText();

// The service's TaxInvoice with its parties and lines; properties in the
// service's order. A line's figure left without value is not sent at all.
struct BaroInvoiceParty {
    QString ContactID, CorpNum, MgtNum, CorpName, TaxRegID, CEOName, Addr, BizClass, BizType, ContactName, TEL,
        HP, Email;
};
struct BaroTradeLine {
    QString PurchaseExpiry, Name, Information;
    std::optional<QString> ChargeableUnit, UnitPrice, Amount, Tax;
    QString Description;
};
struct BaroTaxInvoice {
    QString InvoiceKey;
    BaroInvoiceParty InvoicerParty;
    BaroInvoiceParty InvoiceeParty;
    QString InvoiceeASPEmail;
    int IssueDirection = 1;
    int TaxInvoiceType = 1;
    int TaxType = 1;
    int TaxCalcType = 1;
    int PurposeType = 2;
    QString ModifyCode, Kwon, Ho, SerialNum, Cash, ChkBill, Note, Credit, WriteDate, AmountTotal, TaxTotal,
        TotalAmount, Remark1, Remark2, Remark3;
    QList<BaroTradeLine> Lines;
};
// The request element of an invoice (no broker party).
net::SoapElement BaroInvoiceElement(const BaroTaxInvoice& invoice);

// The member's company and its contact person as sign-up and the updates send them.
struct BaroCorp {
    QString CorpNum, CorpName, CEOName, BizType, BizClass, PostNum, Addr1, Addr2;
};
struct BaroUser {
    QString ID, PWD, MemberName, JuminNum, TEL, HP, Email, Grade;
};

class TaxBaroClient {
  public:
    // `host` is the service's address ("http://host:port", or "host:port");
    // empty: every call fails with BaroNoHostText().
    TaxBaroClient(QString host, QString certKey, std::chrono::milliseconds timeout);

    const QString& host() const { return m_host; }
    // "<host>/TI.asmx?WSDL"; empty without a host.
    QString descriptionUrl() const;

    int CheckMgtNumIsExists(const QString& corpNum, const QString& mgtKey) const;
    int RegistTaxInvoice(const QString& corpNum, const BaroTaxInvoice& invoice) const;
    int UpdateTaxInvoice(const QString& corpNum, const BaroTaxInvoice& invoice) const;
    int DeleteTaxInvoice(const QString& corpNum, const QString& mgtKey) const;
    int AttachFileByFTP(const QString& corpNum, const QString& mgtKey, const QString& fileName,
                        const QString& displayFileName) const;
    QString GetErrString(int errCode) const;
    // BarobillState of the document's TaxInvoiceState.
    int GetTaxInvoiceState(const QString& corpNum, const QString& mgtKey) const;
    // The page getters answer an http or https address, or the service's
    // refusal in its place: a negative code as text.
    QString GetBaroBillURL(const QString& corpNum, const QString& id, const QString& pwd,
                           const QString& togo) const;
    QString GetLoginURL(const QString& corpNum, const QString& id, const QString& pwd) const;
    QString GetCashChargeURL(const QString& corpNum, const QString& id, const QString& pwd) const;
    QString GetCertificateRegistURL(const QString& corpNum, const QString& id, const QString& pwd) const;
    QString GetJicInRegistURL(const QString& corpNum, const QString& userId, const QString& pwd) const;
    QString GetCertificateExpireDate(const QString& corpNum) const;
    int CheckCorpIsMember(const QString& corpNum, const QString& checkCorpNum) const;
    int RegistCorp(const BaroCorp& corp, const BaroUser& user) const;
    int UpdateCorpInfo(const BaroCorp& corp) const;
    int UpdateUserInfo(const QString& corpNum, const BaroUser& user) const;
    int UpdateUserPWD(const QString& corpNum, const QString& id, const QString& newPwd) const;
    qint64 GetBalanceCostAmount(const QString& corpNum) const;
    int GetChargeUnitCost(const QString& corpNum, int chargeCode) const;

  private:
    // The call with CERTKEY before `arguments`; its result element.
    net::SoapElement call(const char* operation, std::vector<net::SoapElement> arguments) const;
    // The result read as TaxBaroReplies reads it; a failure is raised.
    qint64 number(const char* operation, std::vector<net::SoapElement> arguments, qint64 min,
                  qint64 max) const;
    int integer(const char* operation, std::vector<net::SoapElement> arguments) const;
    QString text(const char* operation, std::vector<net::SoapElement> arguments) const;
    QString page(const char* operation, std::vector<net::SoapElement> arguments) const;

    QString m_host;
    QString m_certKey;
    std::chrono::milliseconds m_timeout;
};

} // namespace qb::billing
