#pragma once
// QuoteRecords: the rules of the quotations (견적서): the headers in ZNGJ.DBF
// and their item rows in ZNGJS.DBF. The list window, its editor and the
// prints all go through here.
//
// A quotation number is a text of up to 10 characters; the program proposes
// numbers right-aligned ("         1"). Rows are found by the number as
// stored (padded to 10) followed by a row code, the n-th character of the
// code alphabet (1-9, A-Z). The save writes the rows that carry a product and
// a quantity as codes 1, 2, 3 ... in the order of the editor, so no two rows
// ever share a key.
//
// Amounts are whole won held in 64 bits; every stored amount must fit the
// eleven digits of its field, which the save checks before it writes.
//
// Table failures (a record another user holds) are raised as qb::Error for
// the default handler; refusals are results.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace qb::tables {
class DataSet;
}

namespace qb::company {

inline constexpr int kQuoteRows = 30;
inline constexpr int kQuoteNumberWidth = 10;

// The code of row 1 to 30; empty for any other number.
QString QuoteRowCode(int row);
// A number as the tables store it: blanks after it to 10 characters.
QString QuoteNumberKey(const QString& number);
// A typed number as the program writes its own: trimmed and right-aligned in
// 10 characters, so that "77" is stored "        77" and "1" is the number
// shown "         1".
QString QuoteNumberOf(const QString& typed);

// The VAT rules of ZNGJ12.
inline const QString kQuoteVatIncluded = QStringLiteral("포함");
inline const QString kQuoteVatAdded = QStringLiteral("별도");
inline const QString kQuoteVatNone = QStringLiteral("없음");

struct QuoteTotals {
    qint64 net = 0;
    qint64 vat = 0;
    qint64 total = 0;
};
// The totals of a sum under a VAT rule (trimmed): "포함" takes the VAT out
// of the sum, "별도" adds a tenth, anything else none; halves go to the even
// neighbour.
QuoteTotals QuoteVat(qint64 sum, const QString& rule);

struct QuoteRow {
    QString name;
    QString spec;
    qint64 price = 0;
    qint64 qty = 1;
    qint64 amount = 0;
    // What a row becomes when nothing is stored under its code.
    static QuoteRow empty() { return {}; }
    // Stored by the save: a product and a quantity.
    bool stored() const;
};
using QuoteRows = std::array<QuoteRow, kQuoteRows>;

// Unit price x quantity over all rows.
qint64 QuoteSum(const QuoteRows& rows);

struct Quote {
    QString number;                // ZNGJ01 as typed (the number box)
    QString date;                  // ZNGJ02
    QString buyer;                 // ZNGJ04
    QString person;                // ZNGJ05
    QString rule = kQuoteVatAdded; // ZNGJ12
    qint64 net = 0;                // ZNGJ07
    qint64 vat = 0;                // ZNGJ10
    qint64 total = 0;              // ZNGJ11
    QString note;                  // ZNGJ88
    QuoteRows rows;
};

// A row of a print, in the order of its codes.
struct QuotePrintRow {
    QString name; // as stored (22 characters)
    QString spec;
    qint64 price = 0;
    qint64 qty = 0;
    qint64 amount = 0;
};

class QuoteRecords {
  public:
    // The caller's data sets, opened through OpenZNGJ and OpenZNGJS.
    QuoteRecords(tables::DataSet& quotes, tables::DataSet& rows);

    // The proposal for a new quotation: the greatest number (by value: the
    // right-aligned numbers compared, a number stored left-aligned counted as
    // right-aligned) advanced by xNextNo, right-aligned in 10 characters. The
    // order and the current record of the quotations stay as they were.
    QString NextNumber();
    // True when a quotation holds this number, stored right-aligned or as
    // typed ("1" is taken by "         1").
    bool NumberTaken(const QString& number);

    // The quotation of the current header record, with its rows.
    Quote Read();
    // Read() of a quotation to be changed: the header and its rows are read
    // afresh and kept as the change's start (DataSet::beginChange). False,
    // keeping nothing, when another user deleted the header.
    bool BeginChange(Quote& quote);
    // Forgets what BeginChange kept.
    void EndChange();
    // The rows stored under a number, by code; an empty row where none is.
    QuoteRows ReadRows(const QString& number);
    // The current quotation as a copy: its rows, totals, rule and note under
    // the next number, dated today, with no buyer and no person.
    Quote CopyOf();
    // A new quotation: next number, today, rule "별도", no rows.
    Quote Fresh();

    enum class Save { Saved, TooLarge };
    // Writes a quotation: `recNo` 0 appends a header under the number made
    // right-aligned (QuoteNumberOf), otherwise that header record is changed. Rows: a stored row (a product and a quantity) takes
    // the next code; any other row's record under its code is deleted. The
    // amounts are checked and every record to be changed is locked before the
    // first write, so a refusal or a lock held elsewhere writes nothing. A
    // quotation changed since BeginChange (its header, a row, or a row added
    // or removed) raises kit::RecordChanged, one deleted kit::RecordDeleted,
    // with nothing written. The saved header is current afterwards.
    Save SaveQuote(const Quote& quote, qint64 recNo);
    // Deletes the current quotation and its rows under the codes 1 to 30:
    // every record is locked first, so that a lock held elsewhere deletes
    // nothing (the lock error is raised). False when there is none.
    bool DeleteCurrent();

    // The rows a print shows, in code order: found and not deleted; with
    // `withName` only those whose name is not blank.
    QList<QuotePrintRow> PrintRows(const QString& number, bool withName);

    static QString TooLargeText();
    static QString NothingToDeleteText();
    static QString DeleteQuestionText();
    static QString DuplicateQuestionText();

  private:
    // The records under the codes 1 to 30 of a number (0: none).
    QList<qint64> rowRecords(const QString& number);

    tables::DataSet& m_quotes;
    tables::DataSet& m_rows;
};

} // namespace qb::company
