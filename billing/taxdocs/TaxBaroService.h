#pragma once
// TaxBaroService: the program's work with the electronic tax-invoice service,
// without a window: the member settings, the invoice built from a document,
// its registration, replacement and deletion, the statement attached to it
// (written from ZNPRT#T5.TXT and uploaded by FTP), the state refresh and the
// send of the pending documents. The e-tax window binds its controls to it;
// the register's cancellation and the receipts window create one for the
// data folder and call one operation.
//
// Every call to the service goes through TaxBaroClient; a failure below the
// service's answer raises qb::Error for the default handler (a send stops at
// that document, those before it keep what was written); so does a statement
// that cannot be written or uploaded, before its invoice is sent. Register, update
// and delete read the member settings again at their start and answer their
// outcome; they write no record. Send, RefreshStates and CancelRecord write
// ZNTAX27-ZNTAX29 themselves: each record is locked before its request and
// read again under the lock (a document another PC has handled meanwhile, or
// holds locked, is passed over), and its outcome is written before the lock
// is released.

#include "billing/taxdocs/TaxBaroClient.h"
#include "core/module/xModule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::tables {
class DataSet;
}

namespace qb::billing {

// The member settings <data>\LOG\ZNETAX.INI [ETAX], with the defaults a shop
// sees before it signed up, and the service's place: HOST (the service's
// address; none: nothing is sent), FTPHOST (the attachments' FTP host; none:
// HOST's host), FTPPORT (9030), TIMEOUT (seconds, 30) and CERTKEY.
struct EtaxSettings {
    QString MODE, NO, COMP, NAME, POST, ADDR1, ADDR2, UP, JONG, CONTACT, JUMIN, TEL1, TEL2, MOBILE, EMAIL, ID, PW,
        FILE, ETC1, ETC2;
    QString HOST, FTPHOST, CERTKEY;
    int FTPPORT = 9030;
    int TIMEOUT = 30;

    // The registration number as the service takes it: without "-".
    QString CorpNum() const;
    bool Member() const { return MODE == QLatin1String("OK"); }
    // The FTP host: FTPHOST, else the host of HOST.
    QString FtpHost() const;
    // The captions (as the member tab shows them) of the seller's own details
    // an invoice names that are still blank or the shipped placeholder
    // ("000-00-00000", "회사명", "ABCD" ...); none once the shop typed its own.
    QStringList PlaceholderFields() const;
    // Why no invoice may be sent for this shop yet, naming the window and
    // tab where its details go; empty when they are the shop's own.
    QString SellerMissingText() const;
};
QString EtaxSettingsFile(const QString& dataFolder);
// Creates <data>\LOG when missing.
EtaxSettings ReadEtaxSettings(const QString& dataFolder);

// The e-tax states of ZNTAX29.
namespace etax {
inline const QString ToRegister = QStringLiteral("연동예정");
inline const QString ToUpdate = QStringLiteral("수정예정");
inline const QString Registered = QStringLiteral("연동완료");
inline const QString Issued = QStringLiteral("발행완료");
inline const QString NotSent = QStringLiteral("발행안함");
inline const QString Cancelled = QStringLiteral("연동취소");
// ZNTAX27 of a document not sent: its figures do not add up, or the shop's
// own details are not entered yet.
inline const QString FiguresWrong = QStringLiteral("금액 불일치");
inline const QString NoSeller = QStringLiteral("공급자 정보 미입력");
} // namespace etax

// One line of an invoice; the date "YYYYMMDD".
struct TTaxBaroLine {
    QString Date, Name, Spec;
    qint64 Qty = 0;
    qint64 Price = 0;
    qint64 Supply = 0;
    qint64 Tax = 0;
};

// One document on its way to the service. Amounts are 64-bit, so a document
// above 2,147,483,647 won is sent as it is.
struct TTaxBaro {
    QString DocNo;       // ZNTAX01
    QString CompName;    // ZNTAX05
    QString CeoName;     // ZNTAX06
    QString Addr1;       // ZNTAX07
    QString Addr2;       // ZNTAX08
    QString BizType;     // ZNTAX09
    QString BizItem;     // ZNTAX10
    QString BizNo;       // ZNTAX04
    QString ContactName; // ZNTAX24
    QString Mobile;      // ZNTAX25
    QString Email;       // ZNTAX26
    QString IssueKind;   // ZNTAX21 "영수", "청구", "제외"
    QString IssueDate;   // ZNTAX02 "YYYY.MM.DD"
    QString PayKind;     // ZNTAX23 "현금", "수표", "어음", "외상" or empty
    QString State;       // ZNTAX29
    QString Remark1;     // ZNTAX19
    QString Remark2;     // ZNTAX20
    qint64 SupplyTotal = 0;
    qint64 TaxTotal = 0;
    qint64 GrandTotal = 0;
    // The document's lines in line-code order (at most 20), and its summary
    // line: the first line's item with " 외<n-1>건", quantity 1, the
    // document's supply and VAT.
    QList<TTaxBaroLine> Lines;
    TTaxBaroLine Summary;
    // Registered, and listed in the statement, with the summary line alone
    // (an order's invoice, which has no stored lines).
    bool SummaryOnly = false;
};

// What register, update and delete answer.
struct TaxBaroOutcome {
    bool ok = false;
    // The invoice stands at the service under MgtKey, also when its
    // attachment then failed (ok false): the key must be kept, and the next
    // send replace the invoice rather than register a second one.
    bool registered = false;
    QString MgtKey;
    QString Text;      // today "YYYY.MM.DD" on success, else the error text
    QString IssueDate; // the document's issue date (empty when no key was found)
    // A failure below the service's answer after the invoice was registered
    // (the attachment's call): the caller writes the outcome first, then
    // raises it as qb::Error. The statement is written and uploaded before
    // the invoice is sent: its failure is raised at once, nothing registered.
    QString Raised;
};

class TaxBaroService {
  public:
    // Reads the member settings of the data folder and this PC's tax-invoice
    // settings (LoadSgsSettings), which the register may replace.
    explicit TaxBaroService(QString dataFolder);

    const QString& dataFolder() const { return m_folder; }
    EtaxSettings Etax;      // as read last
    TSGSet Settings;        // the invoice and statement settings
    QStringList Statement;  // the statement template; read when first needed

    void LoadEtaxSettings();
    // The member data (MODE "OK" first with `member`) and the three options.
    bool SaveMember(const EtaxSettings& boxes, bool member) const;
    bool SaveOptions(bool file, bool etc1, bool etc2) const;
    // A client on the settings held.
    TaxBaroClient Client() const;

    // ---- a document
    // The header of the data set's current ZNTAX.DBF record, then its lines
    // (FillTaxLines).
    TTaxBaro RecordOf(tables::DataSet& header, tables::DataSet& lines) const;
    // The lines, totals and summary of a record whose header is filled, from
    // the ZNTAXB.DBF lines of its number; `header` stands on its ZNTAX.DBF
    // record. A VAT-inclusive line gets its supply without the VAT and, under
    // SGS_ORGDAN, the unit price supply / quantity (halves to even); then,
    // under SGS_NEWDAN, (supply + VAT) / quantity cut. A quantity of 0 keeps
    // the stored unit price.
    void FillTaxLines(TTaxBaro& r, tables::DataSet& header, tables::DataSet& lines) const;
    // The invoice the service gets (register: `update` false).
    BaroTaxInvoice BuildInvoice(const TTaxBaro& r, const QString& mgtKey, bool update) const;

    // ---- the operations
    // Register and update send nothing while the seller's details are the
    // placeholders: the outcome's text is etax::NoSeller.
    TaxBaroOutcome RegisterInvoice(const TTaxBaro& r);
    // Replaces the invoice registered under `mgtKey` (trimmed); a key the
    // service does not know: "연동문서번호없음", nothing sent.
    TaxBaroOutcome UpdateInvoice(const TTaxBaro& r, const QString& mgtKey);
    TaxBaroOutcome DeleteInvoice(const QString& mgtKey);
    // "dv" and the time "yymmddhhnnsszzz".
    static QString NewManagementKey();
    // The words of a negative answer.
    QString ErrorText(int code) const;
    // Today "YYYY.MM.DD" and the word of the code's first digit ("1" 임시저장
    // ... "5" 발행취소); any other code gives the date alone.
    static QString StateText(int code);

    // ---- the statement
    // <program>\DOC\<key>.TXT (the folder made when missing).
    static QString StatementPath(const QString& mgtKey);
    // The file written from template lines 1 to 60, up to the first ".EOF"
    // line, in code page 949; a file that cannot be written raises qb::Error.
    void WriteStatement(const TTaxBaro& r, const QString& mgtKey);
    // Reads <data>\sys\ZNPRT#T5.TXT into Statement; false when it is missing.
    bool ReadStatementTemplate();
    QString StatementTemplatePath() const;
    // The statement stored on the FTP host as <key> (passive, ID and PW, 10 s).
    // Empty when it was stored, else the failure in words.
    [[nodiscard]] QString UploadStatement(const QString& mgtKey);

    // ---- records
    // Records the outcome of a send in the data set's current record (called
    // inside its write): ZNTAX27, and with a registered invoice ZNTAX28 and
    // ZNTAX29 ("연동완료", or "수정예정" when the attachment failed).
    static void StoreSendOutcome(tables::DataSet& d, const TaxBaroOutcome& r);

    struct SendCounts {
        int sent = 0;
        int failed = 0;
        // Documents not sent because their figures do not add up, each with
        // its number and the fault (ZNTAX27 says so too).
        QStringList unsent;
    };
    // Why a document's figures may not go to the service: the header's supply
    // and VAT do not add up to its total (`total`, ZNTAX15), or its lines do
    // not add up to the header's supply and VAT. Empty when they do.
    static QString FiguresFault(const TTaxBaro& r, qint64 total);
    // Registers "연동예정" and replaces "수정예정" documents among those the
    // data set's query lets through, in its order; others are passed over,
    // and so is a document whose figures do not add up (FiguresFault).
    // Nothing is sent while the seller's own details are the placeholders
    // (qb::Error with SellerMissingText).
    // The records are chosen before the first request; `beforeRecord` runs
    // before each. Query, order and record are restored afterwards.
    SendCounts Send(tables::DataSet& docs, tables::DataSet& lines, const std::function<void()>& beforeRecord = {});
    // The service's state of every "연동완료" document: ZNTAX27 the StateText,
    // ZNTAX29 "발행완료" for a 3000 code. Leaves the data set in record order
    // with the query ZNTAX29 = "연동완료".
    void RefreshStates(tables::DataSet& docs, const std::function<void()>& beforeRecord = {});
    // Cancels the registration of the current "연동완료" document: ZNTAX27 the
    // outcome's text, and on success ZNTAX29 "연동취소". A document in another
    // state (also one another PC changed meanwhile) is not sent: nullopt. A
    // lock another user holds raises its error.
    std::optional<TaxBaroOutcome> CancelRecord(tables::DataSet& docs);

  private:
    TaxBaroOutcome sendInvoice(const TTaxBaro& r, const QString& mgtKey, bool update);

    QString m_folder;
};

} // namespace qb::billing
