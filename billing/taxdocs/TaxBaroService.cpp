/*
 * Sends stored tax documents to the electronic invoice service and writes the results back into
 * their records. Send takes the chosen records one by one: RecordOf collects a document,
 * FiguresFault compares its amounts, and RegisterInvoice or UpdateInvoice passes it to
 * sendInvoice, which uploads a statement first when that option is on. StoreSendOutcome then sets
 * ZNTAX27 to ZNTAX29, and ZNTAX29 decides what may follow: a new registration, an update, a state
 * refresh or a cancellation. The operations share Etax, which sending and deleting reload from the
 * INI file, along with Settings and the loaded statement template.
 */
#include "billing/taxdocs/TaxBaroService.h"

#include "billing/taxdocs/TaxDocuments.h"
#include "billing/taxdocs/TaxPrintSlots.h"
#include "core/kit/error.h"
#include "core/report/xPrintForm.h"
#include "core/tables/DataSet.h"
#include "core/module/xModuleQuery.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/net/ftp_client.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QLocale>
#include <QUrl>

namespace qb::billing {

using tables::DataSet;

namespace {

const QString kTaxBaroServiceSection = QStringLiteral("ETAX");
const QString TaxBaroServiceYes = QStringLiteral("Y");
const QString ZNTAX27 = QStringLiteral("ZNTAX27");
const QString ZNTAX28 = QStringLiteral("ZNTAX28");
const QString ZNTAX29 = QStringLiteral("ZNTAX29");
constexpr int kKeyTries = 100;
constexpr int kStatementLines = 60;  // template lines written at most
constexpr int kStatementSlots = 15;  // line placeholders of the template
constexpr int kTemplateLastIndex = 79;
// Limits the FTP upload only; the SOAP calls take their limit from the TIMEOUT setting.
constexpr auto kFtpTimeout = std::chrono::seconds(10);

QString today() {
    return qb::Clock::today().toString(QStringLiteral("yyyy.MM.dd"));
}

// "YYYY.MM.DD" as "YYYYMMDD".
QString compactDate(const QString& date) {
    // "2024.03.05" becomes "20240305". Positions 4 and 7 are skipped whatever they hold, and a
    // blank date gives an empty text because mid past the end returns nothing.
    return date.mid(0, 4) + date.mid(5, 2) + date.mid(8, 2);
}

QString noDashes(const QString& text) {
    return xTrim(QString(text).remove(QLatin1Char('-')));
}

// The record locked and still there; false when another user holds it or
// deleted it.
bool lockCurrent(DataSet& ds) {
    if (ds.eof()) return false;
    try {
        ds.lock();
    } catch (const Error&) {
        return false;
    }
    // The deleted mark is tested only once the lock is held, as another user could still delete
    // the record before that. A deleted record gives its lock back here, so callers own a lock
    // only when the answer is true.
    if (!ds.deleted()) return true;
    ds.unlock();
    return false;
}

// The records the data set's query lets through, in its order.
QList<qint64> chosenRecords(DataSet& ds) {
    // Leaves the data set at its end, so the caller has to position it again by record number.
    QList<qint64> records;
    for (ds.goTop(); !ds.eof(); ds.skip(1))
        records << ds.recNo();
    return records;
}

// MODE, the member data NO to PW (kMemberKeys), the options, our own keys.
constexpr int kMemberKeys = 16;
// Ties an INI key to its default and to the EtaxSettings member it fills, so that loading, saving
// and the placeholder test work from one table.
struct EtaxKey {
    const char* key;
    const char* def;
    QString EtaxSettings::*slot;
};
// The order counts: SaveMember takes the kMemberKeys entries after MODE, which are the sixteen
// from NO to PW. A key added inside that stretch needs the constant raised, or PW drops out of
// what is saved.
const QList<EtaxKey>& etaxKeys() {
    static const QList<EtaxKey> keys = {
        {"MODE", "NO", &EtaxSettings::MODE},          {"NO", "000-00-00000", &EtaxSettings::NO},
        {"COMP", "회사명", &EtaxSettings::COMP},       {"NAME", "대표자명", &EtaxSettings::NAME},
        {"POST", "000-000", &EtaxSettings::POST},     {"ADDR1", "행정주소", &EtaxSettings::ADDR1},
        {"ADDR2", "상세주소", &EtaxSettings::ADDR2},   {"UP", "업태", &EtaxSettings::UP},
        {"JONG", "종목", &EtaxSettings::JONG},         {"TEL1", "대표전화1", &EtaxSettings::TEL1},
        {"TEL2", "대표전화2", &EtaxSettings::TEL2},    {"CONTACT", "담당자명", &EtaxSettings::CONTACT},
        {"JUMIN", "000000-0000000", &EtaxSettings::JUMIN}, {"MOBILE", "휴대폰", &EtaxSettings::MOBILE},
        {"EMAIL", "이메일주소", &EtaxSettings::EMAIL}, {"ID", "ABCD", &EtaxSettings::ID},
        {"PW", "3961", &EtaxSettings::PW},             {"FILE", "N", &EtaxSettings::FILE},
        {"ETC1", "N", &EtaxSettings::ETC1},            {"ETC2", "N", &EtaxSettings::ETC2},
        {"HOST", "", &EtaxSettings::HOST},             {"FTPHOST", "", &EtaxSettings::FTPHOST},
        {"CERTKEY", kBaroCertKey, &EtaxSettings::CERTKEY},
    };
    return keys;
}

} // namespace

// ---------------------------------------------------------------- settings

QString EtaxSettings::CorpNum() const {
    return noDashes(NO);
}

QString EtaxSettings::FtpHost() const {
    if (!xIsBlank(FTPHOST)) return xTrim(FTPHOST);
    const QString host = xTrim(HOST);
    return QUrl(host.contains(QLatin1String("://")) ? host : QStringLiteral("http://") + host).host();
}

QStringList EtaxSettings::PlaceholderFields() const {
    // The invoicer's details an invoice carries, with the member tab's captions.
    const QList<std::pair<const char*, const char*>> named = {
        {"NO", "사업자등록번호"}, {"COMP", "업체명"}, {"NAME", "대표자명"}, {"ADDR1", "사업장주소"},
        {"UP", "업태"},           {"JONG", "종목"},   {"ID", "아이디"}};
    QStringList fields;
    for (const auto& [key, caption] : named) {
        // The iterator is used without a test for the end, so each key named above must exist in
        // the key table.
        const auto k = std::find_if(etaxKeys().begin(), etaxKeys().end(),
                                    [key = key](const EtaxKey& e) { return qstrcmp(e.key, key) == 0; });
        const QString value = xTrim(this->*k->slot);
        // A business number of nothing but zeros and dashes counts as not entered, even where its
        // dashes differ from those of the default "000-00-00000".
        const bool numberless = qstrcmp(key, "NO") == 0 && noDashes(value).remove(QLatin1Char('0')).isEmpty();
        if (value.isEmpty() || value == QString::fromUtf8(k->def) || numberless)
            fields << QString::fromUtf8(caption);
    }
    return fields;
}

// Send raises this text for the whole run before it touches a record, while RegisterInvoice and
// UpdateInvoice answer etax::NoSeller for the single document.
QString EtaxSettings::SellerMissingText() const {
    const QStringList missing = PlaceholderFields();
    if (missing.isEmpty()) return QString();
    return QStringLiteral(
               "공급자(우리 가게)의 정보가 입력되어 있지 않아 전자세금계산서를 전송하지 않았습니다.\r"
               "입력되지 않은 항목: %1\r\r"
               "부가서비스 > [전자세금계산서 회원가입 및 이용안내] 창의\r"
               "[ 2.전자세금계산서 로그인 및 회원가입 ] 탭에서 가게의 정보를 입력하고\r"
               "[신규회원가입] 또는 [회원정보수정]을 누르십시오.")
        .arg(missing.join(QStringLiteral(", ")));
}

QString EtaxSettingsFile(const QString& dataFolder) {
    return paths::join(paths::join(dataFolder, QStringLiteral("LOG")), QStringLiteral("ZNETAX.INI"));
}

EtaxSettings ReadEtaxSettings(const QString& dataFolder) {
    paths::makeDir(paths::join(dataFolder, QStringLiteral("LOG")));
    const IniFile ini(EtaxSettingsFile(dataFolder));
    EtaxSettings s;
    // A key absent from the file takes the table's default, so captions such as "대표자명" can stand
    // in the settings as values. PlaceholderFields compares against the same defaults to tell them
    // from real entries.
    for (const EtaxKey& k : etaxKeys())
        s.*k.slot = xTrim(ini.readString(kTaxBaroServiceSection, QLatin1String(k.key), QString::fromUtf8(k.def)));
    s.FTPPORT = ini.readInteger(kTaxBaroServiceSection, QStringLiteral("FTPPORT"), 9030);
    s.TIMEOUT = ini.readInteger(kTaxBaroServiceSection, QStringLiteral("TIMEOUT"), 30);
    // A limit of zero or less is no usable waiting time for a call, so it becomes the default 30
    // seconds.
    if (s.TIMEOUT <= 0) s.TIMEOUT = 30;
    if (xIsBlank(s.CERTKEY)) s.CERTKEY = QLatin1String(kBaroCertKey);
    return s;
}

// Etax is read in the body because the path of its file needs m_folder to be set. Settings is
// loaded here once; the operations reload Etax but not Settings.
TaxBaroService::TaxBaroService(QString dataFolder) : Settings(LoadSgsSettings()), m_folder(std::move(dataFolder)) {
    LoadEtaxSettings();
}

void TaxBaroService::LoadEtaxSettings() {
    Etax = ReadEtaxSettings(m_folder);
}

// Writes to the file only: Etax keeps its former values until LoadEtaxSettings runs again. With
// member false no MODE entry is written, so saving the data alone does not declare the shop a
// member.
bool TaxBaroService::SaveMember(const EtaxSettings& b, bool member) const {
    paths::makeDir(paths::join(m_folder, QStringLiteral("LOG")));
    QList<IniEntry> entries;
    if (member) entries << IniEntry{QStringLiteral("MODE"), QStringLiteral("OK")};
    // NO to PW, in the order of the key table.
    for (const EtaxKey& k : etaxKeys().mid(1, kMemberKeys))
        entries << IniEntry{QLatin1String(k.key), b.*k.slot};
    return writeIniEntries(EtaxSettingsFile(m_folder), kTaxBaroServiceSection, entries);
}

bool TaxBaroService::SaveOptions(bool file, bool etc1, bool etc2) const {
    paths::makeDir(paths::join(m_folder, QStringLiteral("LOG")));
    auto yn = [](bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); };
    return writeIniEntries(EtaxSettingsFile(m_folder), kTaxBaroServiceSection,
                           {{QStringLiteral("FILE"), yn(file)},
                            {QStringLiteral("ETC1"), yn(etc1)},
                            {QStringLiteral("ETC2"), yn(etc2)}});
}

// The client takes its own host, key and time limit, so one made before LoadEtaxSettings goes on
// with the former values. Make it after the reload.
TaxBaroClient TaxBaroService::Client() const {
    return TaxBaroClient(Etax.HOST, Etax.CERTKEY, std::chrono::seconds(Etax.TIMEOUT));
}

// ---------------------------------------------------------------- a document

TTaxBaro TaxBaroService::RecordOf(DataSet& header, DataSet& lines) const {
    TTaxBaro r;
    const TaxCounterparty p = CounterpartyOf(header);
    r.DocNo = xTrim(header.field(QStringLiteral("ZNTAX01")));
    r.CompName = p.name;
    r.CeoName = p.representative;
    r.Addr1 = p.addr1;
    r.Addr2 = p.addr2;
    r.BizType = p.businessType;
    r.BizItem = p.businessItem;
    r.BizNo = p.bizNo;
    r.ContactName = p.contact;
    r.Mobile = p.mobile;
    r.Email = p.email;
    r.Remark1 = p.note1;
    r.Remark2 = p.note2;
    r.IssueKind = xTrim(header.field(QStringLiteral("ZNTAX21")));
    r.IssueDate = xTrim(header.field(QStringLiteral("ZNTAX02")));
    r.PayKind = xTrim(header.field(QStringLiteral("ZNTAX23")));
    r.State = xTrim(header.field(ZNTAX29));
    // Has to follow the DocNo assignment above, because the lines are looked up by that number.
    FillTaxLines(r, header, lines);
    return r;
}

// Fills two independent sets of figures: the totals are summed from the lines, while Summary takes
// its amounts from the header fields ZNTAX13 and ZNTAX14. FiguresFault compares the two, so
// neither may be derived from the other.
void TaxBaroService::FillTaxLines(TTaxBaro& r, DataSet& header, DataSet& lines) const {
    r.Lines.clear();
    r.SupplyTotal = r.TaxTotal = r.GrandTotal = 0;
    const QString date = compactDate(header.field(QStringLiteral("ZNTAX02")));
    TaxDocuments docs(header, lines);
    for (const TaxLine& stored : docs.Lines(r.DocNo)) {
        // Price, supply and tax come from the slot worked out with the shop's settings, not
        // straight from the stored line; only the quantity is taken as stored.
        const TaxPrintSlot slot = TaxSlotOfLine(stored, Settings);
        TTaxBaroLine l;
        l.Date = date;
        l.Name = xTrim(stored.item);
        l.Spec = xTrim(stored.spec);
        l.Qty = stored.quantity;
        l.Price = slot.unitPrice;
        l.Supply = slot.supply;
        l.Tax = slot.tax;
        r.Lines << l;
        r.SupplyTotal += l.Supply;
        r.TaxTotal += l.Tax;
        r.GrandTotal += l.Supply + l.Tax;
    }
    TTaxBaroLine& s = r.Summary;
    s = TTaxBaroLine();
    s.Date = date;
    // A single line lends its name and spec to the summary, and no lines leave both empty. With
    // three lines, the first named "종이", the name becomes "종이 외2건" and the spec stays empty.
    // BuildInvoice looks for the " 외" put in here.
    if (r.Lines.size() < 2) {
        s.Name = r.Lines.isEmpty() ? QString() : r.Lines.first().Name;
        s.Spec = r.Lines.isEmpty() ? QString() : r.Lines.first().Spec;
    } else {
        s.Name = r.Lines.first().Name + QStringLiteral(" 외") + QString::number(r.Lines.size() - 1) +
                 QStringLiteral("건");
    }
    s.Qty = 1;
    s.Price = s.Supply = header.integer(QStringLiteral("ZNTAX13"));
    s.Tax = header.integer(QStringLiteral("ZNTAX14"));
}

BaroTaxInvoice TaxBaroService::BuildInvoice(const TTaxBaro& r, const QString& mgtKey, bool update) const {
    const TSGSet& g = Settings;
    BaroTaxInvoice v;
    // Only "영수" gives 1; any other text, an empty one included, gives 2.
    v.PurposeType = r.IssueKind == QStringLiteral("영수") ? 1 : 2;
    QString remark;
    if (Etax.ETC1 == TaxBaroServiceYes) remark = xTrim(r.Remark1);
    if (Etax.ETC2 == TaxBaroServiceYes) remark = remark + QLatin1Char(' ') + xTrim(r.Remark2);
    // With ETC2 on and ETC1 off the remark starts with the joining blank, which this trim removes.
    v.Remark1 = xTrim(remark);
    v.SerialNum = r.DocNo;
    // The totals are the sums over the detail lines even when only the summary line goes out
    // below. For a document with lines, Send has already made sure that both agree.
    v.AmountTotal = QString::number(r.SupplyTotal);
    v.TaxTotal = QString::number(r.TaxTotal);
    v.TotalAmount = QString::number(r.GrandTotal);
    const QString grand = QString::number(r.GrandTotal);
    // The whole amount goes under one means of payment. A PayKind that matches none of the four
    // leaves them all empty.
    if (r.PayKind == QStringLiteral("현금"))
        v.Cash = grand;
    else if (r.PayKind == QStringLiteral("수표"))
        v.ChkBill = grand;
    else if (r.PayKind == QStringLiteral("어음"))
        v.Note = grand;
    else if (r.PayKind == QStringLiteral("외상"))
        v.Credit = grand;
    v.WriteDate = compactDate(r.IssueDate);

    BaroInvoiceParty& me = v.InvoicerParty;
    me.ContactID = Etax.ID;
    me.CorpNum = Etax.CorpNum();
    me.MgtNum = mgtKey;
    me.CorpName = Etax.COMP;
    me.CEOName = Etax.NAME;
    me.Addr = Etax.ADDR1 + QLatin1Char(' ') + Etax.ADDR2;
    // JONG goes to BizClass and UP to BizType; the buyer below follows the same pairing with
    // BizItem and BizType. Change both parties together.
    me.BizClass = Etax.JONG;
    me.BizType = Etax.UP;
    me.ContactName = Etax.CONTACT;
    me.TEL = Etax.TEL1;
    me.HP = Etax.MOBILE;
    me.Email = Etax.EMAIL;

    BaroInvoiceParty& buyer = v.InvoiceeParty;
    buyer.CorpNum = noDashes(r.BizNo);
    buyer.CorpName = xTrim(r.CompName);
    buyer.CEOName = xTrim(r.CeoName);
    buyer.Addr = xTrim(xTrim(r.Addr1) + QLatin1Char(' ') + xTrim(r.Addr2));
    buyer.BizClass = xTrim(r.BizItem);
    buyer.BizType = xTrim(r.BizType);
    buyer.ContactName = xTrim(r.ContactName);
    buyer.HP = xTrim(r.Mobile);
    buyer.Email = xTrim(r.Email);

    // The detail lines are sent only when SGS_DETOK is "Y". SummaryOnly forces the summary line on
    // a first registration but not on an update, which then carries the detail lines of the same
    // document.
    const bool summary = g.SGS_DETOK() != TaxBaroServiceYes || (!update && r.SummaryOnly);
    const QList<TTaxBaroLine> lines = summary ? QList<TTaxBaroLine>{r.Summary} : r.Lines;
    for (const TTaxBaroLine& l : lines) {
        BaroTradeLine t;
        t.PurchaseExpiry = l.Date;
        // With SGS_DANOK on, the spec joins the name, as in "종이,A4", and Information stays empty;
        // otherwise the two travel apart.
        if (g.SGS_DANOK() == TaxBaroServiceYes) {
            t.Name = l.Spec.isEmpty() ? l.Name : l.Name + QLatin1Char(',') + l.Spec;
        } else {
            t.Name = l.Name;
            t.Information = l.Spec;
        }
        // The update leaves out what the printed invoice would not show.
        const bool figures = g.SGS_NODANS() != TaxBaroServiceYes &&
                             (g.SGS_DETOK() != QLatin1String("N") || !l.Name.contains(QStringLiteral(" 외")));
        const bool zeroHide = g.SGS_ZEROHIDE() == TaxBaroServiceYes;
        // A registration sends every figure. In an update a figure that is to stay hidden is left
        // without value, so its element is not sent at all, which differs from sending "0".
        if (!update || (figures && (!zeroHide || l.Qty != 0))) t.ChargeableUnit = QString::number(l.Qty);
        if (!update || (figures && (!zeroHide || l.Price != 0))) t.UnitPrice = QString::number(l.Price);
        // Amount and Tax go or stay together. In an update with SGS_ZEROBUGA on, a zero in either
        // one withholds both.
        if (!update || g.SGS_ZEROBUGA() != TaxBaroServiceYes || (l.Supply != 0 && l.Tax != 0)) {
            t.Amount = QString::number(l.Supply);
            t.Tax = QString::number(l.Tax);
        }
        v.Lines << t;
    }
    return v;
}

// ---------------------------------------------------------------- the operations

QString TaxBaroService::NewManagementKey() {
    // Gives "dv" and fifteen digits, such as "dv240305142530123" for 14:25:30.123 on 5 March 2024.
    // Two keys made within the same millisecond are equal, which is why RegisterInvoice asks the
    // service before it uses one.
    return QStringLiteral("dv") + qb::Clock::now().toString(QStringLiteral("yyMMddhhmmsszzz"));
}

QString TaxBaroService::ErrorText(int code) const {
    // Putting a code into words is a service call of its own, so it can raise like the others.
    return Client().GetErrString(code);
}

QString TaxBaroService::StateText(int code) {
    static const QStringList words = {QStringLiteral("임시저장"), QStringLiteral("발행진행"),
                                      QStringLiteral("발행완료"), QStringLiteral("발행거부"),
                                      QStringLiteral("발행취소")};
    // The first character of the code picks the word: 3014 starts with '3', index 2, and gives
    // "발행완료". A negative code starts with '-', which falls below the range and leaves just the
    // date.
    const int first = QString::number(code).at(0).unicode() - '1';
    return today() + (first >= 0 && first < words.size() ? words[first] : QString());
}

// A refusal before the invoice goes out comes back in Text with registered false, so
// StoreSendOutcome leaves the record's key and state alone and a later run can try again.
TaxBaroOutcome TaxBaroService::RegisterInvoice(const TTaxBaro& r) {
    LoadEtaxSettings();
    TaxBaroOutcome out;
    if (xIsBlank(Etax.HOST)) {
        out.Text = BaroNoHostText();
        return out;
    }
    if (!Etax.PlaceholderFields().isEmpty()) {
        out.Text = etax::NoSeller;
        return out;
    }
    const TaxBaroClient c = Client();
    QString key;
    int answer = 0;
    // An answer of 2 means that the key is free. Any other answer, negative codes included, leads
    // to another try with a fresh key; after kKeyTries the last answer is shown in the text.
    for (int i = 0; i < kKeyTries && answer != 2; ++i) {
        key = NewManagementKey();
        answer = c.CheckMgtNumIsExists(Etax.CorpNum(), key);
    }
    if (answer != 2) {
        out.Text = QStringLiteral("연동번호오류(%1)").arg(answer);
        return out;
    }
    return sendInvoice(r, key, false);
}

TaxBaroOutcome TaxBaroService::UpdateInvoice(const TTaxBaro& r, const QString& mgtKey) {
    LoadEtaxSettings();
    TaxBaroOutcome out;
    if (xIsBlank(Etax.HOST)) {
        out.Text = BaroNoHostText();
        return out;
    }
    if (!Etax.PlaceholderFields().isEmpty()) {
        out.Text = etax::NoSeller;
        return out;
    }
    // The key comes from a record field that may carry blanks, and the trimmed form is also what
    // sendInvoice uses for the invoice and the statement.
    const QString key = xTrim(mgtKey);
    // 1: the service holds an invoice under the key.
    if (Client().CheckMgtNumIsExists(Etax.CorpNum(), key) != 1) {
        out.Text = QStringLiteral("연동문서번호없음");
        return out;
    }
    return sendInvoice(r, key, true);
}

TaxBaroOutcome TaxBaroService::sendInvoice(const TTaxBaro& r, const QString& key, bool update) {
    TaxBaroOutcome out;
    out.MgtKey = key;
    out.IssueDate = r.IssueDate;
    // The invoice of an update already stands at the service, so a refused update still counts as
    // registered: the record keeps its key and is marked to be updated again.
    out.registered = update;
    const TaxBaroClient c = Client();
    // The statement goes up before the invoice: one that cannot be written or
    // stored stops the send with its reason while the document is as it was,
    // rather than an invoice standing without it.
    if (Etax.FILE == TaxBaroServiceYes) {
        WriteStatement(r, key);
        // UploadStatement hands its failure back as text, and raising it here makes it end the
        // send just as a failure in WriteStatement does. Within Send either one stops the whole
        // run.
        if (const QString failed = UploadStatement(key); !failed.isEmpty()) throw Error(failed);
    }
    const BaroTaxInvoice invoice = BuildInvoice(r, key, update);
    const int answer =
        update ? c.UpdateTaxInvoice(Etax.CorpNum(), invoice) : c.RegistTaxInvoice(Etax.CorpNum(), invoice);
    // Negative answers are refusals; zero and above count as accepted.
    if (answer < 0) {
        out.Text = ErrorText(answer);
        return out;
    }
    out.registered = true;
    if (Etax.FILE == TaxBaroServiceYes) {
        // The invoice stands at the service now: whatever fails from here on
        // must not cost the caller its key.
        try {
            // The key is passed twice, as the document's number and as the file name, since
            // UploadStatement stores the statement under the bare key. The last argument is the
            // name to display.
            const int attached =
                c.AttachFileByFTP(Etax.CorpNum(), key, key, QStringLiteral("거래내역서.txt"));
            if (attached < 0) {
                out.Text = ErrorText(attached);
                return out;
            }
        } catch (const Error& e) {
            out.Text = e.text();
            // Raised tells Send to stop the run once the record has been written. A negative
            // attach code above sets only Text, so there the run goes on with the next document.
            out.Raised = e.text();
            return out;
        }
    }
    out.ok = true;
    out.Text = today();
    return out;
}

TaxBaroOutcome TaxBaroService::DeleteInvoice(const QString& mgtKey) {
    LoadEtaxSettings();
    TaxBaroOutcome out;
    out.MgtKey = xTrim(mgtKey);
    if (xIsBlank(Etax.HOST)) {
        out.Text = BaroNoHostText();
        return out;
    }
    // No seller check is made here, as only the company number and the key are sent.
    const int answer = Client().DeleteTaxInvoice(Etax.CorpNum(), out.MgtKey);
    out.ok = answer >= 0;
    out.Text = out.ok ? today() : ErrorText(answer);
    return out;
}

// ---------------------------------------------------------------- the statement

QString TaxBaroService::StatementPath(const QString& mgtKey) {
    // Statements are kept under the program's folder, while their template comes from the data
    // folder. Writing and uploading both take the path from here, so they agree on the file.
    const QString folder = paths::join(xProgramDir(), QStringLiteral("DOC"));
    paths::makeDir(folder);
    return paths::join(folder, xTrim(mgtKey) + QStringLiteral(".TXT"));
}

QString TaxBaroService::StatementTemplatePath() const {
    return paths::join(paths::join(m_folder, QStringLiteral("sys")), QStringLiteral("ZNPRT#T5.TXT"));
}

bool TaxBaroService::ReadStatementTemplate() {
    QStringList lines;
    // A failed load leaves Statement as it was, so a template read earlier stays in use.
    if (!xLoadPrintForm(StatementTemplatePath(), lines, kTemplateLastIndex)) return false;
    Statement = lines;
    return true;
}

void TaxBaroService::WriteStatement(const TTaxBaro& r, const QString& mgtKey) {
    // The template is read once and then reused; a changed file is noticed only when
    // ReadStatementTemplate is called again.
    if (Statement.isEmpty()) ReadStatementTemplate();
    const TSGSet& g = Settings;
    const QString year = r.IssueDate.mid(0, 4);
    aReplaceItems t = {
        {QStringLiteral(".PYYYY"), QLatin1Char(' ') + year, {}},
        {QStringLiteral(".PMM"), QStringLiteral("  ") + r.IssueDate.mid(5, 2), {}},
        {QStringLiteral(".PDD"), QStringLiteral("  ") + r.IssueDate.mid(8, 2), {}},
        {QStringLiteral(".NAME"), TaxSplit(r.CompName, 23).first, {}},
        {QStringLiteral(".INFO"), TaxSplit(r.CeoName, 23).first, {}},
    };
    // Placeholders without a value on this statement still get an empty entry, so that
    // xReplaceFields has something to put in their place.
    for (const char* blank : {".BURU", ".GHOME", ".GMAIL", ".SUMMISU", ".PAGE"})
        t.append({QLatin1String(blank), QString(), {}});
    t.append({QStringLiteral(".GLINE"), g.SGS_GLINEOK() == TaxBaroServiceYes ? xSgsPrinted(g.SGS_GLINE()) : QString(), {}});
    t.append({QStringLiteral(".SUMMONEY"), TaxFigure(r.GrandTotal, QStringLiteral("999,999,999")), {}});
    t.append({QStringLiteral(".HANMONEY"), xNumberToHangul(r.GrandTotal) + QStringLiteral(" 원정"), {}});
    // The supplier printed here comes from the shop's Settings, whereas the invoicer in
    // BuildInvoice comes from Etax; a change to one does not reach the other.
    const QList<QPair<const char*, QString>> supplier = {
        {".FRNO", g.SGS_FRNO()},     {".FRCOMP", g.SGS_FRCOMP()}, {".FRNAME", g.SGS_FRNAME()},
        {".FRADDR1", g.SGS_FRADDR1()}, {".FRADDR2", xSgsPrinted(g.SGS_FRADDR2())}, {".FRUP", g.SGS_FRUP()},
        {".FRJONG", g.SGS_FRJONG()}};
    for (const auto& [key, value] : supplier)
        t.append({QLatin1String(key), value, {}});
    t.append({QStringLiteral(".FS"), TaxFigure(r.SupplyTotal, QStringLiteral("9999,999,999")), {}});
    t.append({QStringLiteral(".HS"), TaxFigure(r.TaxTotal, QStringLiteral("9,999,999")), {}});
    // An order's invoice lists its summary line as line 1.
    const QList<TTaxBaroLine> lines = r.SummaryOnly ? QList<TTaxBaroLine>{r.Summary} : r.Lines;
    const int count = int(lines.size());
    // Runs over at least kStatementSlots numbers so that unused rows are blanked: three lines fill
    // rows 1 to 3 and leave 4 to 15 empty. More lines go on past 15 until TaxLineCode has no code
    // left.
    for (int n = 1; n <= std::max(count, kStatementSlots); ++n) {
        const QString c = TaxLineCode(n);
        if (c.isEmpty()) break;
        const bool filled = n <= count;
        const TTaxBaroLine l = filled ? lines[n - 1] : TTaxBaroLine();
        // An unused row gets an empty text here instead of a formatted zero.
        auto figure = [filled](qint64 v, const char* mask) {
            return filled ? TaxFigure(v, QLatin1String(mask)) : QString();
        };
        // Takes month and day from the compact date, "0305" from "20240305".
        t.append({QStringLiteral(".B") + c, l.Date.mid(4, 4), {}});
        t.append({QStringLiteral(".C") + c, l.Name, {}});
        t.append({QStringLiteral(".D") + c, l.Spec, {}});
        t.append({QStringLiteral(".E") + c, figure(l.Qty, "9,999"), {}});
        t.append({QStringLiteral(".F") + c, figure(l.Supply, "999,999,999"), {}});
        t.append({QStringLiteral(".G") + c, figure(l.Price, "99,999,999"), {}});
        t.append({QStringLiteral(".H") + c, figure(l.Tax, "9,999,999"), {}});
    }

    QByteArray bytes;
    // Output ends after kStatementLines lines or at the first one holding ".EOF", which is not
    // written itself.
    for (int i = 0; i < kStatementLines && i < Statement.size(); ++i) {
        if (Statement[i].contains(QLatin1String(".EOF"))) break;
        // Fields are filled in while the line is still Unicode, and the finished line is then
        // encoded as CP949.
        bytes += cp949::encode(xReplaceFields(Statement[i], t)) + "\r\n";
    }
    const qb::fileio::Written written = qb::fileio::writeWhole(StatementPath(mgtKey), bytes);
    if (!written) throw Error(QStringLiteral("거래명세서 파일을 만들 수 없습니다.\r\r") + written.detail());
}

QString TaxBaroService::UploadStatement(const QString& mgtKey) {
    net::FtpAccount account;
    account.host = Etax.FtpHost().toStdString();
    account.port = Etax.FTPPORT;
    account.user = Etax.ID.toStdString();
    account.password = Etax.PW.toStdString();
    account.mode = net::FtpMode::Passive;
    net::FtpClient ftp(account, kFtpTimeout);
    // The store is tried only after a successful connect, so o holds the first failure. Closing
    // the connection does not overwrite it, and its text becomes the answer; an empty answer means
    // success.
    net::Outcome o = ftp.connect();
    if (o) o = ftp.store(StatementPath(mgtKey).toStdString(), xTrim(mgtKey).toStdString());
    ftp.close();
    if (o) return QString();
    return QStringLiteral("거래명세서를 전자세금계산서 서버에 올릴 수 없습니다\r\r") +
           QString::fromStdString(o.text);
}

// ---------------------------------------------------------------- records

void TaxBaroService::StoreSendOutcome(DataSet& d, const TaxBaroOutcome& r) {
    d.setField(ZNTAX27, r.Text);
    // An unregistered document keeps its former key and state and stays due for registration. One
    // that is registered but not finished becomes ToUpdate, so that the next Send updates that
    // invoice instead of registering a second one.
    if (!r.registered) return;
    d.setField(ZNTAX28, r.MgtKey);
    d.setField(ZNTAX29, r.ok ? etax::Registered : etax::ToUpdate);
}

QString TaxBaroService::FiguresFault(const TTaxBaro& r, qint64 total) {
    const qint64 supply = r.Summary.Supply, vat = r.Summary.Tax;
    // The header's own amounts are checked against the total first, then the sums of the lines
    // against the header. Lines adding up to 30,000 and 3,000 fail against a header of 30,000 and
    // 2,999; a document without lines skips the second check.
    if (const QString fault = TaxTotalsMismatch(supply, vat, total); !fault.isEmpty()) return fault;
    if (!r.Lines.isEmpty() && (r.SupplyTotal != supply || r.TaxTotal != vat)) {
        const QLocale figures(QLocale::English);
        return QStringLiteral(
                   "품목의 공급가 %1원, 부가세 %2원이 문서의 공급가 %3원, 부가세 %4원과 맞지 않습니다")
            .arg(figures.toString(r.SupplyTotal), figures.toString(r.TaxTotal), figures.toString(supply),
                 figures.toString(vat));
    }
    return QString();
}

TaxBaroService::SendCounts TaxBaroService::Send(DataSet& docs, DataSet& lines,
                                                const std::function<void()>& beforeRecord) {
    LoadEtaxSettings();
    if (const QString missing = Etax.SellerMissingText(); !missing.isEmpty()) throw Error(missing);
    const QString query = docs.query();
    const int order = docs.order();
    // 0 stands for no current record, and restore then goes to the top, as it does when the former
    // record cannot be reached.
    const qint64 current = docs.eof() ? 0 : docs.recNo();
    // Documents leave the list as they are sent: the list is taken first.
    const QList<qint64> records = chosenRecords(docs);
    auto restore = [&] {
        docs.setOrder(order);
        docs.setQuery(query);
        if (current == 0 || !docs.go(current)) docs.goTop();
    };
    // From here on the records are reached by number, so the filter is lifted; restore puts it
    // back on both ways out.
    docs.setQuery(QString());
    SendCounts counts;
    try {
        for (const qint64 rec : records) {
            if (beforeRecord) beforeRecord();
            // A record that is gone, deleted or locked by someone else is passed over and appears
            // in none of the counts.
            if (!docs.go(rec) || !lockCurrent(docs)) continue;
            // The state is read again under the lock, because another user may have sent the
            // document since the list was taken.
            const QString state = xTrim(docs.field(ZNTAX29));
            const bool update = state == etax::ToUpdate;
            if (!update && state != etax::ToRegister) {
                docs.unlock();
                continue;
            }
            const TTaxBaro r = RecordOf(docs, lines);
            if (const QString fault = FiguresFault(r, docs.integer(QStringLiteral("ZNTAX15")));
                !fault.isEmpty()) {
                // Sent so, the invoice would carry other figures than the document.
                docs.change([](DataSet& d) { d.setField(ZNTAX27, etax::FiguresWrong); });
                // Only ZNTAX27 was changed, so the document keeps its state and is due again in
                // the next run.
                counts.unsent << r.DocNo + QStringLiteral(" : ") + fault;
                continue;
            }
            const QString key = docs.field(ZNTAX28);
            TaxBaroOutcome out;
            docs.change([&](DataSet& d) {
                // The service is called inside the change, so its outcome goes into the record
                // locked above. The key matters to an update only; a registration makes its own.
                out = update ? UpdateInvoice(r, key) : RegisterInvoice(r);
                StoreSendOutcome(d, out);
            });
            ++(out.ok ? counts.sent : counts.failed);
            // Raised only after the change has stored the key and the ToUpdate state; raising it
            // earlier would lose the key of an invoice that already stands at the service.
            if (!out.Raised.isEmpty()) throw Error(out.Raised);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return counts;
}

void TaxBaroService::RefreshStates(DataSet& docs, const std::function<void()>& beforeRecord) {
    docs.setOrder(0);
    // This query and order 0 remain set afterwards, unlike in Send, which restores both.
    docs.setQuery(ZNTAX29 + QStringLiteral(" = ") + xQuoted(etax::Registered));
    const QList<qint64> records = chosenRecords(docs);
    // One client serves all records, made from Etax as last loaded; nothing is reloaded here.
    const TaxBaroClient c = Client();
    for (const qint64 rec : records) {
        if (beforeRecord) beforeRecord();
        if (!docs.go(rec) || !lockCurrent(docs)) continue;
        // Tested again under the lock, as the document may have been cancelled or refreshed
        // elsewhere since the list was taken.
        if (xTrim(docs.field(ZNTAX29)) != etax::Registered) {
            docs.unlock();
            continue;
        }
        // The key as the service registered it, without the field's blanks.
        const QString key = xTrim(docs.field(ZNTAX28));
        docs.change([&](DataSet& d) {
            const int code = c.GetTaxInvoiceState(Etax.CorpNum(), key);
            // Codes from 3000 to 3999, those StateText words as "발행완료", move the document on to
            // Issued. Any other code changes only the text in ZNTAX27, so the record is asked
            // about again next time.
            if (code >= 3000 && code <= 3999) d.setField(ZNTAX29, etax::Issued);
            d.setField(ZNTAX27, StateText(code));
        });
    }
    docs.goTop();
}

// No value means that there was nothing to cancel: no record, a deleted one, or one not in the
// registered state. An outcome with ok false means that the deletion was tried and refused.
std::optional<TaxBaroOutcome> TaxBaroService::CancelRecord(DataSet& docs) {
    if (docs.eof()) return std::nullopt;
    // A lock another user holds ends the cancellation with its error.
    docs.lock();
    if (docs.deleted() || xTrim(docs.field(ZNTAX29)) != etax::Registered) {
        docs.unlock();
        return std::nullopt;
    }
    const QString key = docs.field(ZNTAX28);
    TaxBaroOutcome out;
    docs.change([&](DataSet& d) {
        out = DeleteInvoice(key);
        d.setField(ZNTAX27, out.Text);
        // A refused deletion leaves the state at Registered, so the cancellation can be tried
        // again; the reason is in ZNTAX27.
        if (out.ok) d.setField(ZNTAX29, etax::Cancelled);
    });
    return out;
}

} // namespace qb::billing
