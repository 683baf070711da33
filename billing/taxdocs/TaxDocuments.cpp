/*
 * Keeps tax documents in two tables: a header record in ZNTAX and its line records in ZNTAXB, tied
 * by the padded document number. The free functions build keys, work out amounts and turn records
 * into counterparties; TaxDocuments reads, saves, deletes and renumbers on the two data sets it
 * was given. Number lookups go through a separate probe, so the caller's header record stays put,
 * while work on lines moves the lines data set. An edit runs BeginChange, which reads the
 * document, then SaveDocument, which compares the records with what was shown, and EndChange.
 * Writes lock their records before the first change.
 */
#include "billing/taxdocs/TaxDocuments.h"

#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/tables/EngineError.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibZN.h"
#include "core/main/xModuleHooks.h"
#include "platform/xbase/table.h"

#include <QMap>

#include <algorithm>

namespace qb::billing {

using tables::DataSet;

namespace {

// Each of these two names serves both as the number field and as the index tag ordered by it.
const QString ZNTAX01 = QStringLiteral("ZNTAX01");
const QString ZNTAXB01 = QStringLiteral("ZNTAXB01");
// Stands in for the last number when there is none. xNextNo is applied to it, so the first
// document gets the number after it.
const QString kFirstNumberBase = QStringLiteral("1000-00000");

// Line codes: the digits for lines 1 to 9, then the capitals from "A".
constexpr char kLineCodes[] = "123456789ABCDEFGHIJK";

// The limit itself still fits, and negative amounts are held to the same distance from zero.
bool fits(qint64 v, qint64 limit) {
    return v <= limit && v >= -limit;
}

// n / d rounded to the nearest whole number, halves to the even one (d > 0).
qint64 divideHalfEven(qint64 n, qint64 d) {
    // C++ division cuts toward zero, so a negative n leaves a negative remainder. The step below
    // turns that into a floor with r from 0 to d - 1: -250 / 100 gives q -2, r -50, then q -3, r
    // 50.
    qint64 q = n / d;
    qint64 r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    // On an exact half an odd q moves up to the even one: 250 / 100 stays 2, 350 / 100 becomes 4,
    // and -250 / 100 goes from -3 to -2.
    if (2 * r > d || (2 * r == d && (q & 1))) ++q;
    return q;
}

// The records one save changes, locked before its first write and released
// when it is over (a write releases its own record on the way).
class RecordLocks {
  public:
    RecordLocks() = default;
    // A copy would release the same records a second time, possibly while the first holder still
    // relies on them.
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;
    ~RecordLocks() {
        // The results are dropped on purpose: a record may have been released by its own write
        // already, and the destructor may be running while an error is on its way up.
        for (const auto& [ds, rec] : m_held)
            (void)ds->table().unlockRecord(std::uint32_t(rec));
    }
    void lock(DataSet& ds, qint64 recNo) {
        // 0 stands for a line slot without a record, or for a new document, so callers can pass
        // the lists of lineRecords unfiltered.
        if (recNo <= 0) return;
        const xbase::Status s = ds.table().lockRecord(std::uint32_t(recNo));
        // Raised before the record is noted, so the destructor gives back just the locks taken up
        // to here.
        if (!s) tables::raiseEngineError(s, ds.tableName());
        m_held.append({&ds, recNo});
    }

  private:
    QList<QPair<DataSet*, qint64>> m_held;
};

// A data set of its own on the header's table, for lookups that must neither
// move the caller's records nor see its query.
void openProbe(DataSet& header, DataSet& probe) {
    OpenZNTAX(header.databaseName(), probe, false, false);
    // Under this tag seek finds a document number and goBottom reaches the last one in key order.
    probe.setOrderTag(ZNTAX01);
}

// Walks the whole run of equal keys, because the first hit may be a deleted record or the excepted
// one while a later one is live. The key must be padded with TaxNumberKey, as it is compared with
// the whole field. An exceptRecNo of 0 excepts no record.
bool holdsNumber(DataSet& probe, const QString& key, qint64 exceptRecNo) {
    for (bool hit = probe.seek(key); hit && !probe.eof(); probe.skip(1)) {
        if (probe.field(ZNTAX01) != key) break;
        if (!probe.deleted() && probe.recNo() != exceptRecNo) return true;
    }
    return false;
}

// Runs inside a change or append of the lines table. The number is the padded key; line counts
// from 1 and becomes the code that, with the number, lineRecords seeks by.
void writeLine(DataSet& d, const QString& number, int line, const TaxLine& l) {
    d.setField(ZNTAXB01, number);
    d.setField(QStringLiteral("ZNTAXB02"), TaxLineCode(line));
    d.setField(QStringLiteral("ZNTAXB03"), l.date);
    d.setField(QStringLiteral("ZNTAXB04"), l.item);
    d.setField(QStringLiteral("ZNTAXB05"), l.spec);
    d.setInteger(QStringLiteral("ZNTAXB06"), l.unitPrice);
    d.setInteger(QStringLiteral("ZNTAXB07"), l.quantity);
    d.setInteger(QStringLiteral("ZNTAXB08"), l.amount);
    d.setField(QStringLiteral("ZNTAXB09"), l.vatIncluded ? QStringLiteral("Y") : QStringLiteral("N"));
    d.setInteger(QStringLiteral("ZNTAXB10"), l.vat);
    d.setField(QStringLiteral("ZNTAXB11"), l.unit);
}

// Runs inside a change or append of the header. The search text at the end is derived from number,
// business number and name, so it has to be written whenever one of them is.
void writeHeader(DataSet& d, const QString& number, const TaxDocument& doc) {
    const TaxCounterparty& p = doc.party;
    d.setField(ZNTAX01, number);
    d.setField(QStringLiteral("ZNTAX02"), doc.date);
    d.setField(QStringLiteral("ZNTAX03"), TaxPartyKey(p.number));
    d.setField(QStringLiteral("ZNTAX04"), p.bizNo);
    d.setField(QStringLiteral("ZNTAX34"), p.subNo);
    d.setField(QStringLiteral("ZNTAX05"), p.name);
    d.setField(QStringLiteral("ZNTAX06"), p.representative);
    d.setField(QStringLiteral("ZNTAX07"), p.addr1);
    d.setField(QStringLiteral("ZNTAX08"), p.addr2);
    d.setField(QStringLiteral("ZNTAX09"), p.businessType);
    d.setField(QStringLiteral("ZNTAX10"), p.businessItem);
    d.setField(QStringLiteral("ZNTAX19"), p.note1);
    d.setField(QStringLiteral("ZNTAX20"), p.note2);
    d.setField(QStringLiteral("ZNTAX21"), doc.issueKind);
    d.setField(QStringLiteral("ZNTAX23"), doc.payKind);
    d.setField(QStringLiteral("ZNTAX29"), doc.state);
    // Any kind other than "P" is stored as "C", a blank one too.
    d.setField(QStringLiteral("ZNTAX22"),
               p.kind == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("C"));
    d.setField(QStringLiteral("ZNTAX24"), p.contact);
    d.setField(QStringLiteral("ZNTAX25"), p.mobile);
    d.setField(QStringLiteral("ZNTAX26"), p.email);
    d.setInteger(QStringLiteral("ZNTAX13"), doc.supply);
    d.setInteger(QStringLiteral("ZNTAX14"), doc.vat);
    d.setInteger(QStringLiteral("ZNTAX15"), doc.total);
    d.setInteger(QStringLiteral("ZNTAX16"), doc.previous);
    d.setInteger(QStringLiteral("ZNTAX17"), doc.paid);
    d.setInteger(QStringLiteral("ZNTAX18"), doc.balance);
    d.setField(QStringLiteral("ZNTAX65"), TaxSearchText(number, p.bizNo, p.name));
}

// Passes over slot 0 and a record that can't be reached, so lists with empty slots can be given as
// they are.
void removeRecord(DataSet& ds, qint64 recNo) {
    if (recNo <= 0 || !ds.go(recNo)) return;
    ds.change([](DataSet& d) { d.remove(); });
}

} // namespace

// ---------------------------------------------------------------- keys and texts

QString TaxLineCode(int line) {
    if (line < 1 || line > kTaxLineRows) return {};
    return QString(QLatin1Char(kLineCodes[line - 1]));
}

// The reverse of TaxLineCode; 0 means the code belongs to no line.
int TaxLineOfCode(const QString& code) {
    for (int line = 1; line <= kTaxLineRows; ++line)
        if (code == QLatin1Char(kLineCodes[line - 1])) return line;
    return 0;
}

// The form in which numbers are sought and compared. An unpadded number would not equal the stored
// field.
QString TaxNumberKey(const QString& number) {
    return xPadRight(xTrim(number), kTaxNumberWidth);
}

// Padded on the left, unlike a document number, so the two keys are not interchangeable.
QString TaxPartyKey(const QString& number) {
    return xPadLeft(xTrim(number), kTaxNumberWidth);
}

// Blanks and hyphens go last, which also removes the padding just added: "1000-00001", "123-45"
// and "A B" give "100000001,12345,AB". Text searched for in it has to be stripped the same way.
QString TaxSearchText(const QString& number, const QString& bizNo, const QString& name) {
    QString s = xPadRight(number, kTaxNumberWidth) + QLatin1Char(',') + bizNo + QLatin1Char(',') + name;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('-'));
    return s;
}

// ---------------------------------------------------------------- amounts

std::optional<qint64> TaxLineAmount(qint64 unitPrice, qint64 quantity) {
    qint64 amount = 0;
    // A product beyond 64 bits is caught here; compared after wrapping round, it could pass the
    // limit below.
    if (__builtin_mul_overflow(unitPrice, quantity, &amount)) return std::nullopt;
    if (amount > kTaxMaxLineAmount) return std::nullopt;
    return amount;
}

// The "N" setting wins over everything, also for a VAT-inclusive line. Otherwise an inclusive
// amount has its VAT taken out by xVatOfTotal, and the percentage in SGS_BUGAPER applies to the
// other lines: at 10, an amount of 1,005 gives 100 and 1,015 gives 102, both halves going to even.
qint64 TaxLineVat(qint64 amount, bool vatIncluded, const TSGSet& settings) {
    if (settings.SGS_BUGAOK() == QLatin1String("N")) return 0;
    if (vatIncluded) return xVatOfTotal(amount);
    return divideHalfEven(amount * xStrToInt(settings.SGS_BUGAPER()), 100);
}

// The item alone decides: a line with amounts but no item counts as blank, is left out of the
// totals and is not stored.
bool TaxLine::blank() const {
    return xIsBlank(item);
}

TaxTotals SumTaxLines(const QList<TaxLine>& lines) {
    TaxTotals t;
    for (const TaxLine& l : lines) {
        if (l.blank()) continue; // the save drops it: it is no part of the document
        // An inclusive amount already contains its VAT. An inclusive 11,000 with VAT 1,000 and a
        // plain 5,000 with VAT 500 give supply 15,000, VAT 1,500 and total 16,500.
        t.supply += l.vatIncluded ? l.amount - l.vat : l.amount;
        t.vat += l.vat;
    }
    t.total = t.supply + t.vat;
    return t;
}

QString TaxTotalsMismatch(qint64 supply, qint64 vat, qint64 total) {
    return xAmountsMismatch(supply, vat, total, QStringLiteral("공급가"), QStringLiteral("부가세"),
                            QStringLiteral("합계"));
}

// Without a positive previous balance there is no balance to show, even if something was paid.
// With total 110,000, previous 50,000 and paid 60,000 it is 100,000.
std::optional<qint64> TaxBalance(qint64 total, qint64 previous, qint64 paid) {
    if (previous <= 0) return std::nullopt;
    return total + previous - paid;
}

// The result has kind "P", and its two notes are left as a new TaxCounterparty has them.
TaxCounterparty CounterpartyOfSaup(const TSaupRecord& rec) {
    TaxCounterparty p;
    p.kind = QStringLiteral("P");
    p.number = rec.HJDOC01;
    p.bizNo = rec.HJDOC12;
    p.subNo = rec.HJDOC34;
    p.representative = rec.HJDOC04;
    p.name = rec.HJDOC03;
    p.addr1 = rec.HJDOC05;
    p.addr2 = rec.HJDOC06;
    p.businessType = rec.HJDOC07;
    p.businessItem = rec.HJDOC09;
    p.contact = rec.HJDOC24;
    p.mobile = rec.HJDOC25;
    p.email = rec.HJDOC26;
    return p;
}

// ---------------------------------------------------------------- the tables

TaxDocuments::TaxDocuments(DataSet& header, DataSet& lines) : m_header(header), m_lines(lines) {}

// Goes by the last number in key order, not by the record added last. An empty table, or a last
// number that is blank, starts from the base.
QString TaxDocuments::NextDocumentNo() {
    DataSet probe;
    openProbe(m_header, probe);
    probe.goBottom();
    const QString last = probe.eof() ? kFirstNumberBase : probe.field(ZNTAX01);
    return xNextNo(xIsBlank(last) ? kFirstNumberBase : last);
}

// Steps on from the proposed number until no live document holds it. Nothing is reserved: if
// another PC stores the number first, SaveDocument answers Duplicate.
QString TaxDocuments::FreeDocumentNo() {
    DataSet probe;
    openProbe(m_header, probe);
    QString number = NextDocumentNo();
    // Every document holds a distinct number, so the run ends within the
    // table's size.
    for (qint64 n = probe.recCount() + 1; n > 0 && holdsNumber(probe, TaxNumberKey(number), 0); --n)
        number = xNextNo(number);
    return number;
}

bool TaxDocuments::NumberTaken(const QString& number, qint64 exceptRecNo) {
    DataSet probe;
    openProbe(m_header, probe);
    return holdsNumber(probe, TaxNumberKey(number), exceptRecNo);
}

// Kind and the three numbers are taken as the fields hold them; the descriptive texts are trimmed.
TaxCounterparty CounterpartyOf(const DataSet& h) {
    TaxCounterparty p;
    p.kind = h.field(QStringLiteral("ZNTAX22"));
    p.number = h.field(QStringLiteral("ZNTAX03"));
    p.bizNo = h.field(QStringLiteral("ZNTAX04"));
    p.subNo = h.field(QStringLiteral("ZNTAX34"));
    p.name = h.fieldTrim(QStringLiteral("ZNTAX05"));
    p.representative = h.fieldTrim(QStringLiteral("ZNTAX06"));
    p.addr1 = h.fieldTrim(QStringLiteral("ZNTAX07"));
    p.addr2 = h.fieldTrim(QStringLiteral("ZNTAX08"));
    p.businessType = h.fieldTrim(QStringLiteral("ZNTAX09"));
    p.businessItem = h.fieldTrim(QStringLiteral("ZNTAX10"));
    p.note1 = h.fieldTrim(QStringLiteral("ZNTAX19"));
    p.note2 = h.fieldTrim(QStringLiteral("ZNTAX20"));
    p.contact = h.fieldTrim(QStringLiteral("ZNTAX24"));
    p.mobile = h.fieldTrim(QStringLiteral("ZNTAX25"));
    p.email = h.fieldTrim(QStringLiteral("ZNTAX26"));
    return p;
}

// Reads the record the header stands on and moves the lines data set. The totals are the stored
// ones, not sums of the lines read.
TaxDocument TaxDocuments::Read() {
    DataSet& h = m_header;
    TaxDocument doc;
    doc.number = xTrim(h.field(ZNTAX01));
    doc.date = h.field(QStringLiteral("ZNTAX02"));
    doc.party = CounterpartyOf(h);
    doc.issueKind = xTrim(h.field(QStringLiteral("ZNTAX21")));
    doc.payKind = xTrim(h.field(QStringLiteral("ZNTAX23")));
    doc.state = xTrim(h.field(QStringLiteral("ZNTAX29")));
    doc.supply = h.integer(QStringLiteral("ZNTAX13"));
    doc.vat = h.integer(QStringLiteral("ZNTAX14"));
    doc.total = h.integer(QStringLiteral("ZNTAX15"));
    doc.previous = h.integer(QStringLiteral("ZNTAX16"));
    doc.paid = h.integer(QStringLiteral("ZNTAX17"));
    doc.balance = h.integer(QStringLiteral("ZNTAX18"));
    doc.lines = Lines(h.field(ZNTAX01));
    return doc;
}

// Ends an earlier change first, so rows shown for another document can't be compared at the next
// save. The header's change begins before the reading, and the line records are registered too,
// for the checks in SaveDocument. On false, doc is left untouched.
bool TaxDocuments::BeginChange(TaxDocument& doc) {
    EndChange();
    if (!m_header.beginChange()) return false;
    doc = Read();
    m_lines.beginChanges(lineRecords(m_header.field(ZNTAX01)));
    return true;
}

void TaxDocuments::EndChange() {
    m_header.endChange();
    m_lines.endChange();
}

QList<qint64> TaxDocuments::lineRecords(const QString& number) {
    const QString key = TaxNumberKey(number);
    m_lines.setOrderTag(ZNTAXB01);
    QList<qint64> recs;
    for (int line = 1; line <= kTaxLineRows; ++line) {
        const QString code = TaxLineCode(line);
        // A hit counts only when the record is live and both number and code match in full.
        const bool hit = m_lines.seek(key + code) && !m_lines.eof() && !m_lines.deleted() &&
                         m_lines.field(ZNTAXB01) == key && m_lines.field(QStringLiteral("ZNTAXB02")) == code;
        recs.append(hit ? m_lines.recNo() : 0);
    }
    return recs;
}

// Gaps close up: records with codes "1" and "3" come back as two neighbouring lines, so an index
// here need not match the stored code.
QList<TaxLine> TaxDocuments::Lines(const QString& number) {
    QList<TaxLine> lines;
    for (qint64 rec : lineRecords(number)) {
        if (rec == 0 || !m_lines.go(rec)) continue;
        TaxLine l;
        l.date = m_lines.field(QStringLiteral("ZNTAXB03"));
        l.item = xTrim(m_lines.field(QStringLiteral("ZNTAXB04")));
        l.spec = xTrim(m_lines.field(QStringLiteral("ZNTAXB05")));
        l.unitPrice = m_lines.integer(QStringLiteral("ZNTAXB06"));
        l.quantity = m_lines.integer(QStringLiteral("ZNTAXB07"));
        l.amount = m_lines.integer(QStringLiteral("ZNTAXB08"));
        l.vatIncluded = m_lines.field(QStringLiteral("ZNTAXB09")) == QLatin1String("Y");
        l.vat = m_lines.integer(QStringLiteral("ZNTAXB10"));
        l.unit = xTrim(m_lines.field(QStringLiteral("ZNTAXB11")));
        lines.append(l);
    }
    return lines;
}

// Checks each figure by itself, then the sums. The sums take the first kTaxLineRows lines, as the
// save stores no more than those.
bool TaxDocuments::amountsFit(const TaxDocument& doc) const {
    const qint64 max = kTaxMaxDocumentAmount;
    for (qint64 v : {doc.supply, doc.vat, doc.total, doc.previous, doc.paid, doc.balance})
        if (!fits(v, max)) return false;
    for (const TaxLine& l : doc.lines)
        if (!fits(l.unitPrice, max) || !fits(l.quantity, max) || !fits(l.amount, max) || !fits(l.vat, max))
            return false;
    // Sums of the lines in 64 bits: twenty lines of a few hundred million pass
    // the limit even where each line keeps to its own.
    const TaxTotals t = SumTaxLines(doc.lines.mid(0, kTaxLineRows));
    return fits(t.supply, max) && fits(t.vat, max) && fits(t.total, max);
}

// A recNo above 0 overwrites that record, otherwise a new one is appended. Number, duplicate and
// size are checked before anything is locked or written, so those answers leave the tables as they
// were.
TaxDocuments::Save TaxDocuments::SaveDocument(const TaxDocument& doc, qint64 recNo) {
    if (xIsBlank(doc.number)) return Save::BlankNumber;
    const QString number = TaxNumberKey(doc.number);
    if (NumberTaken(number, recNo)) return Save::Duplicate;
    if (!amountsFit(doc)) return Save::TooLarge;

    QString oldNumber = number;
    if (recNo > 0) {
        // The record may have been deleted since it was shown; writing on would store a document
        // nobody sees.
        if (!m_header.go(recNo) || m_header.deleted()) throw kit::RecordDeleted(xRecordDeletedText());
        oldNumber = m_header.field(ZNTAX01);
    }
    // What the save will change: the header, the lines under the old number
    // and, when the number changes, lines no document owns under the new one.
    const QList<qint64> oldLines = lineRecords(oldNumber);
    // Must stay empty when the number is unchanged: the same records would otherwise be listed as
    // strays and deleted after being rewritten.
    const QList<qint64> strays = oldNumber != number ? lineRecords(number) : QList<qint64>();

    // Declared outside the try block, so the writes are taken back before the locks still held are
    // released.
    RecordLocks locks;
    locks.lock(m_header, recNo);
    for (qint64 rec : oldLines + strays)
        locks.lock(m_lines, rec);
    if (recNo > 0 && m_header.hasShown(recNo)) {
        // A change begun with BeginChange: every record is checked before
        // the first write (a lock of a shown record compares all its fields).
        m_header.go(recNo);
        m_header.lock();
        m_lines.checkShownRows(oldLines);
        for (const qint64 rec : oldLines) {
            if (rec == 0) continue;
            m_lines.go(rec);
            m_lines.lock();
        }
    }

    // The header and its lines are stored whole or not at all: what is
    // written is noted, and a write that fails (a full disk) takes back the
    // writes before it. Records are deleted only once everything else is
    // written, as a delete cannot be taken back.
    tables::WriteUndo undo;
    try {
        const DataSet::Writer header = [&](DataSet& d) { writeHeader(d, number, doc); };
        if (recNo > 0) {
            m_header.go(recNo);
            // The old contents have to be noted before the change overwrites them, whereas an
            // appended record can be noted only once it exists.
            undo.changing(m_header);
            m_header.change(header);
        } else {
            m_header.append(header);
            undo.appended(m_header);
        }

        QList<qint64> blankRows = strays;
        int k = 0;
        // Runs over all slots, so records behind the last given line are removed as well. A row
        // reuses the record of its slot but gets the next free code: with item, blank, item, the
        // second record is removed and the third becomes line "2".
        for (int r = 0; r < kTaxLineRows; ++r) {
            const TaxLine row = r < doc.lines.size() ? doc.lines[r] : TaxLine();
            const qint64 rec = oldLines[r];
            if (row.blank()) {
                blankRows << rec;
                continue;
            }
            const int line = ++k;
            const DataSet::Writer write = [&](DataSet& d) { writeLine(d, number, line, row); };
            // A slot without a reachable record gets a new one.
            if (rec > 0 && m_lines.go(rec)) {
                undo.changing(m_lines);
                m_lines.change(write);
            } else {
                m_lines.append(write);
                undo.appended(m_lines);
            }
        }
        for (qint64 rec : blankRows)
            removeRecord(m_lines, rec);
    } catch (const Error& e) {
        // The new error is a plain Error with the first one's text and the result of the taking
        // back, so a more specific type is lost to callers. Errors from the locks and checks above
        // pass through unchanged.
        throw Error(e.text() + QStringLiteral("\r\r") + tables::WriteUndo::takenBackText(undo.takeBack()));
    }
    return Save::Saved;
}

// Deletes the document the header stands on. With all locks taken first, a record held elsewhere
// stops it before anything is removed.
void TaxDocuments::DeleteDocument() {
    if (m_header.eof() || m_header.deleted()) return;
    const qint64 recNo = m_header.recNo();
    const QList<qint64> lines = lineRecords(m_header.field(ZNTAX01));
    RecordLocks locks;
    locks.lock(m_header, recNo);
    for (qint64 rec : lines)
        locks.lock(m_lines, rec);
    for (qint64 rec : lines)
        removeRecord(m_lines, rec);
    // The header goes last: if a line's removal fails, the document is still there and can be
    // deleted again.
    removeRecord(m_header, recNo);
}

// ---------------------------------------------------------------- renumbering

TaxDocuments::RenumberPlan TaxDocuments::PlanRenumber(int digits) {
    // Writes nothing; it reads all headers in record order and works out what padding to `digits`
    // with leading zeros would do. With 6 digits "123" becomes "000123", while longer numbers are
    // neither cut nor listed as changes.
    DataSet probe;
    OpenZNTAX(m_header.databaseName(), probe, false, false);
    probe.setOrder(0);
    RenumberPlan plan;
    // Every number the documents will hold, and which documents hold it.
    QMap<QString, QStringList> holders;
    QStringList order;
    for (probe.goTop(); !probe.eof(); probe.skip(1)) {
        const QString stored = probe.field(ZNTAX01);
        const QString trimmed = xTrim(stored);
        QString final = trimmed;
        if (trimmed.size() < digits) {
            final = QString(digits - trimmed.size(), QLatin1Char('0')) + trimmed;
            plan.changes.append({probe.recNo(), stored, final});
        }
        // The map sorts by number; this list keeps the order in which the numbers were met, for
        // the clash texts.
        if (!holders.contains(final)) order << final;
        holders[final] << trimmed;
    }
    for (const QString& number : std::as_const(order)) {
        const QStringList& who = holders[number];
        // Two holders that both read "000123" are skipped, but "123" and "000123" clash and are
        // listed as "000123 (123, 000123)".
        if (who.size() < 2 || std::all_of(who.begin(), who.end(), [&](const QString& n) { return n == number; }))
            continue; // a number shared before the run is none of its doing
        plan.clashes << number + QStringLiteral(" (") + who.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return plan;
}

// Does not check that the new number is free; the clashes of PlanRenumber tell that beforehand.
void TaxDocuments::RenumberDocument(const Renumbering& change) {
    const QString oldKey = TaxNumberKey(change.oldNumber);
    const QString newKey = TaxNumberKey(change.newNumber);
    // The record numbers are collected before any write, because changing ZNTAXB01 moves a record
    // within the very index being walked. The walk takes every live line under the number,
    // whatever its code, unlike lineRecords.
    QList<qint64> lines;
    m_lines.setOrderTag(ZNTAXB01);
    for (bool hit = m_lines.seek(oldKey); hit && !m_lines.eof() && m_lines.field(ZNTAXB01) == oldKey;
         m_lines.skip(1))
        if (!m_lines.deleted()) lines << m_lines.recNo();
    if (!m_header.go(change.recNo) || m_header.deleted()) throw kit::RecordDeleted(xRecordDeletedText());
    RecordLocks locks;
    locks.lock(m_header, change.recNo);
    for (qint64 rec : lines)
        locks.lock(m_lines, rec);
    m_header.go(change.recNo);
    m_header.change([&](DataSet& d) {
        d.setField(ZNTAX01, newKey);
        // The search text contains the number and would still find the document under the old one.
        d.setField(QStringLiteral("ZNTAX65"),
                   TaxSearchText(newKey, d.field(QStringLiteral("ZNTAX04")), d.field(QStringLiteral("ZNTAX05"))));
    });
    for (qint64 rec : lines) {
        if (!m_lines.go(rec)) continue;
        m_lines.change([&](DataSet& d) { d.setField(ZNTAXB01, newKey); });
    }
}

QString TaxDocuments::ClashText(const QStringList& clashes) {
    return QStringLiteral("이미 사용중인 문서번호: ") + clashes.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- texts

QString TaxDocuments::BlankNumberText() {
    return QStringLiteral("문서번호가\r공백이면 안됩니다.!");
}
QString TaxDocuments::DuplicateText() {
    return QStringLiteral("문서번호는\r중복되어서는 안됩니다.!");
}
QString TaxDocuments::TooLargeText() {
    return QStringLiteral("합계금액의 최대범위를 넘어섰습니다.");
}
// The limits are spelled out in these texts (21억 is 2.1 billion), so a changed limit needs its
// text changed as well.
QString TaxDocuments::UnitPriceText() {
    return QStringLiteral("단가의 최대범위(21억)를 넘어섰습니다.");
}
QString TaxDocuments::LineAmountText() {
    return QStringLiteral("공급가액의 최대범위(21억)를 넘어섰습니다.");
}
QString TaxDocuments::QuantityText() {
    return QStringLiteral("수량의 최대범위(9,999,999)를 넘어섰습니다.");
}

} // namespace qb::billing
