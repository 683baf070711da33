/*
 * Reads, numbers, stores and deletes quotations held in two tables: a header record and up to
 * kQuoteRows row records, joined by the padded number plus a one-character row code. rowRecords
 * finds the records of a quotation, and reading, saving, deleting and printing all build on it. A
 * change starts with BeginChange, which notes the records as shown, goes through SaveQuote and is
 * closed with EndChange. CopyOf and Fresh only prepare a quotation in memory, which SaveQuote
 * appends when given record number 0. Both tables are shared with the caller, and the row table's
 * scope, order and position are not restored.
 */
#include "company/quotes/QuoteRecords.h"

#include "core/kit/TxSortDialog.h"
#include "core/kit/error.h"
#include "core/tables/DataSet.h"
#include "core/tables/RowLocks.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

namespace qb::company {

using tables::DataSet;

namespace {

const QString ZNGJ01 = QStringLiteral("ZNGJ01");
const QString ZNGJS01 = QStringLiteral("ZNGJS01");
const QString ZNGJS07 = QStringLiteral("ZNGJS07");

// The eleven digits of the amount fields (a minus sign takes one of them).
constexpr qint64 kQuoteMaxAmount = 99'999'999'999;
constexpr qint64 kQuoteMinAmount = -9'999'999'999;

// The range is uneven because of the sign: 99,999,999,999 fits, but -10,000,000,000 would need
// twelve characters.
bool quoteAmountFits(qint64 v) {
    return v <= kQuoteMaxAmount && v >= kQuoteMinAmount;
}

// n / d to the nearest whole number, halves to the even one (d > 0).
qint64 quoteRoundHalfEven(qint64 n, qint64 d) {
    // Division cuts toward zero, so a negative remainder is moved up into 0 to d - 1 before
    // comparing. With d = 10, 25 gives 2 and 35 gives 4. For -25, q = -2 and r = -5 become -3 and
    // 5, and the tie goes to the even -2.
    qint64 q = n / d, r = n % d;
    if (r < 0) --q, r += d;
    if (2 * r > d || (2 * r == d && (q & 1))) ++q;
    return q;
}

// The number is not written here: SaveQuote sets it only when it appends, so a change cannot
// renumber a quotation.
void writeQuoteHeader(DataSet& d, const Quote& q) {
    d.setField(QStringLiteral("ZNGJ02"), q.date);
    d.setField(QStringLiteral("ZNGJ03"), QString());
    d.setField(QStringLiteral("ZNGJ04"), q.buyer);
    d.setField(QStringLiteral("ZNGJ05"), q.person);
    d.setField(QStringLiteral("ZNGJ06"), QString());
    d.setInteger(QStringLiteral("ZNGJ07"), q.net);
    d.setInteger(QStringLiteral("ZNGJ10"), q.vat);
    d.setInteger(QStringLiteral("ZNGJ11"), q.total);
    d.setField(QStringLiteral("ZNGJ12"), q.rule);
    d.setField(QStringLiteral("ZNGJ88"), q.note);
}

void writeQuoteRow(DataSet& d, const QString& number, const QuoteRow& row, int code) {
    d.setField(ZNGJS01, number);
    d.setField(QStringLiteral("ZNGJS02"), row.name);
    d.setField(QStringLiteral("ZNGJS03"), row.spec);
    d.setInteger(QStringLiteral("ZNGJS04"), row.price);
    d.setInteger(QStringLiteral("ZNGJS05"), row.qty);
    d.setInteger(QStringLiteral("ZNGJS06"), row.amount);
    d.setField(ZNGJS07, QuoteRowCode(code));
}

// Puts the quotations back in their order and on their record when it ends.
class QuotePlaceKept {
  public:
    // Record 0 marks a table that stood at its end. Such a place comes back as the last record.
    explicit QuotePlaceKept(DataSet& ds)
        : m_ds(ds), m_order(ds.order()), m_recNo(ds.eof() ? 0 : ds.recNo()) {}
    ~QuotePlaceKept() {
        // A destructor must not let an exception out, as that would end the program.
        try {
            m_ds.setOrder(m_order);
            if (m_recNo > 0)
                m_ds.go(m_recNo);
            else
                m_ds.goBottom();
        } catch (...) {
            // The list shows where it stands.
        }
    }
    // A copy would put the table back a second time, at a moment nobody expects.
    QuotePlaceKept(const QuotePlaceKept&) = delete;
    QuotePlaceKept& operator=(const QuotePlaceKept&) = delete;

  private:
    DataSet& m_ds;
    int m_order;
    qint64 m_recNo;
};

} // namespace

QString QuoteRowCode(int row) {
    // Rows count from 1. Anything outside 1 to kQuoteRows gives an empty code.
    if (row < 1 || row > kQuoteRows) return {};
    return qb::kit::kCodeAlphabet.mid(row - 1, 1);
}

// Pads on the right and keeps leading blanks, so a number read from the table stays the key it was
// stored under. QuoteNumberOf instead trims and right-aligns what was typed.
QString QuoteNumberKey(const QString& number) {
    return xPadRight(number, kQuoteNumberWidth);
}

QString QuoteNumberOf(const QString& typed) {
    return xPadLeft(xTrim(typed), kQuoteNumberWidth);
}

// For a sum of 10,000 with VAT included, 100,000 / 11 rounds to 9,091, so VAT is 909, net 9,091
// and the total stays 10,000. With VAT added, VAT is 1,000 and the total 11,000. Taking net as the
// remainder makes the parts add up in spite of rounding.
QuoteTotals QuoteVat(qint64 sum, const QString& rule) {
    const QString r = xTrim(rule);
    QuoteTotals t;
    if (r == kQuoteVatIncluded) {
        t.vat = sum - quoteRoundHalfEven(sum * 10, 11);
        t.net = sum - t.vat;
    } else if (r == kQuoteVatAdded) {
        t.vat = quoteRoundHalfEven(sum, 10);
        t.net = sum;
    } else {
        t.net = sum;
    }
    t.total = t.net + t.vat;
    return t;
}

bool QuoteRow::stored() const {
    // A negative quantity counts as filled in; only zero does not.
    return qty != 0 && !xIsBlank(name);
}

qint64 QuoteSum(const QuoteRows& rows) {
    qint64 sum = 0;
    for (const QuoteRow& r : rows)
        sum += r.price * r.qty;
    return sum;
}

QuoteRecords::QuoteRecords(DataSet& quotes, DataSet& rows) : m_quotes(quotes), m_rows(rows) {}

QString QuoteRecords::NextNumber() {
    // Must be made before the order is switched, since it remembers the order and record to return
    // to.
    QuotePlaceKept kept(m_quotes);
    m_quotes.setOrderTag(ZNGJ01);
    // Right-aligned numbers sort by value and before any number stored
    // left-aligned: the walk from the end takes those, then the greatest
    // right-aligned one, and stops.
    QString highest;
    m_quotes.goBottom();
    while (!m_quotes.eof()) {
        const QString stored = m_quotes.field(ZNGJ01);
        // Numbers are compared right-aligned, where equal width makes text order the same as
        // numeric order: "10" beats "9" because a blank sorts before a digit.
        highest = std::max(highest, QuoteNumberOf(stored));
        if (stored.startsWith(QLatin1Char(' ')) || m_quotes.skip(-1) == 0) break;
    }
    // An empty table counts on from 0.
    const QString base = xIsBlank(highest) ? QStringLiteral("0") : highest;
    return QuoteNumberOf(xNextNo(base));
}

bool QuoteRecords::NumberTaken(const QString& number) {
    QuotePlaceKept kept(m_quotes);
    m_quotes.setOrderTag(ZNGJ01);
    // A number may be stored right-aligned or left-aligned, so both spellings are sought.
    for (const QString& key : {QuoteNumberOf(number), QuoteNumberKey(xTrim(number))}) {
        // Several records can share a key, and a deleted one does not make the number taken, so
        // the walk goes on to the next record with the same key.
        for (bool hit = m_quotes.seek(key); hit && !m_quotes.eof(); m_quotes.skip(1)) {
            if (m_quotes.field(ZNGJ01) != key) break;
            if (!m_quotes.deleted()) return true;
        }
    }
    return false;
}

// Returns exactly kQuoteRows entries, the one at index i - 1 belonging to row code i, with 0 where
// there is no record. Callers index the list without checking its length.
QList<qint64> QuoteRecords::rowRecords(const QString& number) {
    const QString key = QuoteNumberKey(number);
    // The list window limits the rows to its current quotation; any number is
    // sought here.
    m_rows.clearScope();
    m_rows.setOrderTag(ZNGJS01);
    QList<qint64> recs;
    for (int i = 1; i <= kQuoteRows; ++i) {
        const QString code = QuoteRowCode(i);
        // A hit is confirmed against both fields, so that a neighbouring record is not taken for
        // the row.
        const bool hit = m_rows.seek(key + code) && !m_rows.eof() && !m_rows.deleted() &&
                         m_rows.field(ZNGJS01) == key && m_rows.field(ZNGJS07) == code;
        recs.append(hit ? m_rows.recNo() : 0);
    }
    return recs;
}

QuoteRows QuoteRecords::ReadRows(const QString& number) {
    QuoteRows rows;
    const QList<qint64> recs = rowRecords(number);
    for (int i = 0; i < kQuoteRows; ++i) {
        // A missing row leaves its place at the defaults, so gaps between rows stay where they
        // are.
        if (recs[i] == 0 || !m_rows.go(recs[i])) continue;
        QuoteRow& r = rows[i];
        r.name = xTrim(m_rows.field(QStringLiteral("ZNGJS02")));
        r.spec = xTrim(m_rows.field(QStringLiteral("ZNGJS03")));
        r.price = m_rows.integer(QStringLiteral("ZNGJS04"));
        r.qty = m_rows.integer(QStringLiteral("ZNGJS05"));
        r.amount = m_rows.integer(QStringLiteral("ZNGJS06"));
    }
    return rows;
}

Quote QuoteRecords::Read() {
    Quote q;
    if (m_quotes.eof()) return q;
    // The number keeps its stored padding, because the rows are sought by it.
    q.number = m_quotes.field(ZNGJ01);
    q.date = xTrim(m_quotes.field(QStringLiteral("ZNGJ02")));
    q.buyer = xTrim(m_quotes.field(QStringLiteral("ZNGJ04")));
    q.person = xTrim(m_quotes.field(QStringLiteral("ZNGJ05")));
    q.rule = xTrim(m_quotes.field(QStringLiteral("ZNGJ12")));
    q.net = m_quotes.integer(QStringLiteral("ZNGJ07"));
    q.vat = m_quotes.integer(QStringLiteral("ZNGJ10"));
    q.total = m_quotes.integer(QStringLiteral("ZNGJ11"));
    q.note = m_quotes.field(QStringLiteral("ZNGJ88"));
    q.rows = ReadRows(q.number);
    return q;
}

// An earlier change is dropped first. When this returns false, quote has not been touched.
bool QuoteRecords::BeginChange(Quote& quote) {
    EndChange();
    if (!m_quotes.beginChange()) return false;
    quote = Read();
    // The list includes the zeros of empty places, in the same form SaveQuote later hands to
    // checkShownRows.
    m_rows.beginChanges(rowRecords(quote.number));
    return true;
}

void QuoteRecords::EndChange() {
    m_quotes.endChange();
    m_rows.endChange();
}

Quote QuoteRecords::CopyOf() {
    Quote q = Read();
    // The number is only proposed. Until SaveQuote appends the record, another PC can arrive at
    // the same one.
    q.number = NextNumber();
    q.date = xDateStr(qb::Clock::today());
    q.buyer.clear();
    q.person.clear();
    return q;
}

Quote QuoteRecords::Fresh() {
    Quote q;
    q.number = NextNumber();
    q.date = xDateStr(qb::Clock::today());
    // With quantity 0 no row counts as stored until the user enters one.
    for (QuoteRow& r : q.rows)
        r.qty = 0;
    return q;
}

// recNo above 0 changes that record, 0 appends a new quotation. Duplicates are not looked for
// here, so the caller asks NumberTaken first. Amounts are checked before any lock is taken, and
// rows that will not be stored are exempt.
QuoteRecords::Save QuoteRecords::SaveQuote(const Quote& quote, qint64 recNo) {
    for (qint64 v : {quote.net, quote.vat, quote.total})
        if (!quoteAmountFits(v)) return Save::TooLarge;
    for (const QuoteRow& r : quote.rows)
        if (r.stored() && !(quoteAmountFits(r.price) && quoteAmountFits(r.qty) && quoteAmountFits(r.amount)))
            return Save::TooLarge;

    // A changed quotation keeps its number as stored, even left-aligned, or its rows would not be
    // found. A new one is right-aligned.
    const QString number = QuoteNumberKey(recNo > 0 ? quote.number : QuoteNumberOf(quote.number));
    const QList<qint64> recs = rowRecords(number);
    // The header and its rows are stored whole or not at all: each write is
    // noted, a failing one (a full disk) takes back those before it, and the
    // rows that go are deleted last, once everything else is written.
    tables::WriteUndo undo;
    tables::RowLocks locks, removals;
    if (recNo > 0)
        locks.add(m_quotes, {recNo}, [&](DataSet& d) {
            // Must come before the write, while the record still holds its old values.
            undo.changing(d);
            writeQuoteHeader(d, quote);
        });
    // Rows in editor order: a stored row takes the next code, on its own
    // record when it has one; the record of any other row goes.
    QList<std::pair<int, int>> appended; // (row, code)
    int code = 0;
    for (int i = 0; i < kQuoteRows; ++i) {
        const QuoteRow& row = quote.rows[i];
        if (!row.stored()) {
            if (recs[i] > 0) removals.add(m_rows, {recs[i]}, [](DataSet& d) { d.remove(); });
            continue;
        }
        // Codes close up over gaps: if rows 1 and 3 are filled, row 3 is written with code 2.
        const int c = ++code;
        // The function runs later, in writeAll, so the loop's own c is captured by value. row
        // refers into quote, which outlives the call.
        if (recs[i] > 0)
            locks.add(m_rows, {recs[i]}, [&undo, &row, number, c](DataSet& d) {
                undo.changing(d);
                writeQuoteRow(d, number, row, c);
            });
        else
            appended.append({i, c});
    }
    // Both sets are locked before the first write, outside the try, because at this point there is
    // nothing to take back.
    locks.lockAll();
    removals.lockAll();
    // Rows another user added or took away since the change began.
    if (recNo > 0 && m_quotes.hasShown(recNo)) m_rows.checkShownRows(recs);
    try {
        locks.writeAll();
        for (const auto& [i, c] : appended) {
            m_rows.append([&, i = i, c = c](DataSet& d) { writeQuoteRow(d, number, quote.rows[i], c); });
            undo.appended(m_rows);
        }
        if (recNo == 0) {
            // A new header follows its rows, so it does not stand in the table before they do.
            m_quotes.append([&](DataSet& d) {
                d.setField(ZNGJ01, number);
                writeQuoteHeader(d, quote);
            });
            undo.appended(m_quotes);
        }
        removals.writeAll();
    } catch (const Error& e) {
        // The message is extended with the outcome of taking the writes back, and the caller gets
        // it as an Error.
        throw Error(e.text() + QStringLiteral("\r\r") + tables::WriteUndo::takenBackText(undo.takeBack()));
    }
    if (recNo > 0) m_quotes.go(recNo);
    return Save::Saved;
}

bool QuoteRecords::DeleteCurrent() {
    if (m_quotes.eof() || m_quotes.deleted()) return false;
    const qint64 recNo = m_quotes.recNo();
    QList<qint64> rows = rowRecords(m_quotes.field(ZNGJ01));
    // Zeros stand for empty places and are not records that can be locked.
    rows.removeAll(0);
    tables::RowLocks locks;
    const auto remove = [](DataSet& d) { d.remove(); };
    locks.add(m_quotes, {recNo}, remove);
    locks.add(m_rows, rows, remove);
    // Header and rows are all locked before the first is deleted.
    locks.lockAll();
    locks.writeAll();
    return true;
}

// Rows come out without gaps, so a position in the result is not the row code: codes 1 and 3
// become entries 1 and 2. Texts are left untrimmed, unlike in ReadRows.
QList<QuotePrintRow> QuoteRecords::PrintRows(const QString& number, bool withName) {
    QList<QuotePrintRow> out;
    for (qint64 rec : rowRecords(number)) {
        if (rec == 0 || !m_rows.go(rec)) continue;
        QuotePrintRow r;
        r.name = m_rows.field(QStringLiteral("ZNGJS02"));
        if (withName && xIsBlank(r.name)) continue;
        r.spec = m_rows.field(QStringLiteral("ZNGJS03"));
        r.price = m_rows.integer(QStringLiteral("ZNGJS04"));
        r.qty = m_rows.integer(QStringLiteral("ZNGJS05"));
        r.amount = m_rows.integer(QStringLiteral("ZNGJS06"));
        out.append(r);
    }
    return out;
}

QString QuoteRecords::TooLargeText() {
    return QStringLiteral("금액이 너무 큽니다.");
}

QString QuoteRecords::NothingToDeleteText() {
    return QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
}

QString QuoteRecords::DeleteQuestionText() {
    return QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 문서정보와 견적내역 모두 삭제됩니다.");
}

QString QuoteRecords::DuplicateQuestionText() {
    return QStringLiteral(
        "문서번호는\r중복되어서는 안됩니다.!\r\r새로운 문서번호를 자동으로 부여한 후\r저장하겠습니까 ?");
}

} // namespace qb::company
