#pragma once
// The one rule by which the rows of a sheet reach a table, for every import
// (customers, companies, serial numbers, counselling, the ledgers, the
// courier's destination codes and the sheets that update orders):
//
//  - A row's key is compared the way the table stores it: each cell cut to
//    its field's width in CP949 bytes on a character boundary and padded as
//    the program pads that field. A number or a code longer than its field is
//    refused as the row's error, never cut into another record's key; so is a
//    text of the key wherever rows meet stored records ("over", "skip"), and
//    only rows that are added ("init") keep such a text cut.
//  - Rows of one sheet with the same key are distinct rows. The n-th row of a
//    key meets the n-th record of that key stored before this import: under
//    "over" it rewrites that record, under "skip" it is left out as already
//    there; a row beyond the stored records of its key is added. No record is
//    written twice in one import. After "init" nothing was stored before, so
//    every row is added.
//  - A key that names one record (a customer's or a company's number) is
//    unique: a second row of it in the same sheet is refused.
//  - A row that cannot be stored (a key too long, a number that is none or is
//    wider than its field, an impossible date, a formula's error or missing
//    value, a record another user holds) is refused with its reason in the
//    import log and the import goes on. A reason names the column by its
//    caption, never by its field.
//  - A text longer than its field is stored cut on a character boundary and
//    the row is listed in the log with the column's caption and the whole
//    text ("잘림"); nothing is cut without a line in the log.
//  - The closing text counts blank, added, updated, skipped, refused and cut
//    rows, and apart the rows the disk refused, with the reason; a run that
//    met such a row is not called normal. The log holds the lines of the
//    present run only.
//
// An import makes one ImportRun; for each sheet row the importer's callback
// reads the cells, throws RowRefused for a cell it cannot take, and answers
// with blank() or store(). The run is the only place that counts rows and
// writes the log.

#include "core/kit/error.h"
#include "platform/xls/xlsreader.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb::tables {
class DataSet;
}

namespace qb::excel {

// DiskRefused: the row could be stored but the disk took no write of it (a
// full disk, no right to write): counted apart from the rows that do not fit.
enum class RowOutcome { Blank, Added, Updated, Skipped, Refused, DiskRefused };

// Why a row cannot be stored; thrown by an importer while it reads the row's
// cells or writes its fields, caught by the run.
class RowRefused : public qb::Error {
  public:
    explicit RowRefused(const QString& reason) : Error(reason) {}
};

// One field of a row's key: the sheet's value and how the field holds it.
struct KeyPart {
    KeyPart(QString field, QString value, bool refuseLonger = false, bool padLeft = false, char fill = ' ',
            QString caption = {})
        : field(std::move(field)), value(std::move(value)), refuseLonger(refuseLonger), padLeft(padLeft), fill(fill),
          caption(std::move(caption)) {}
    QString field;
    QString value;
    // A number or a code: a longer value is refused, not cut.
    bool refuseLonger = false;
    // Right-aligned in its field (numbers), padded with `fill` on the left.
    bool padLeft = false;
    char fill = ' ';
    QString caption; // the column's name in a refusal; the field's when empty
};

// The value as a field of `width` CP949 bytes holds it; nothing when it is a
// number or code longer than the field.
std::optional<QString> StoredKey(const KeyPart& part, int width);

struct RowKey {
    RowKey(QString tag, int tagParts, QList<KeyPart> parts, bool unique = false)
        : tag(std::move(tag)), tagParts(tagParts), parts(std::move(parts)), unique(unique) {}
    // The tag whose key is the first `tagParts` parts run together; the rest
    // of the parts are compared field by field.
    QString tag;
    int tagParts = 1;
    QList<KeyPart> parts;
    bool unique = false;
};

// One cell of a sheet row: its text as the sheet reader gives it, what it
// held when that was no plain value (a boolean, an error, a formula without
// a value: xlsreader.h), and its column's caption. An error is no value any
// field can take: reading the text of an error cell refuses the row, naming
// the column, so that an error in a column the importer reads refuses its
// row while one in a column it leaves alone does not.
class SheetCell {
  public:
    SheetCell() = default;
    SheetCell(QString text, xls::CellFlag flag = xls::CellFlag::None, QString caption = {})
        : m_text(std::move(text)), m_caption(std::move(caption)), m_flag(flag) {}
    SheetCell(const char* text) : m_text(QString::fromUtf8(text)) {}
    // The text; RowRefused for an error cell and for a formula whose value
    // the file does not hold.
    const QString& text() const;
    // Whether text() gives the cell's text rather than refusing the row.
    bool readable() const { return m_flag != xls::CellFlag::Error && m_flag != xls::CellFlag::NoValue; }
    operator const QString&() const { return text(); }
    // The text as the sheet shows it, whatever the cell held.
    const QString& shown() const { return m_text; }
    bool isEmpty() const { return text().isEmpty(); }
    xls::CellFlag flag() const { return m_flag; }
    const QString& caption() const { return m_caption; }
    friend bool operator==(const SheetCell& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const SheetCell& a, const char* b) { return a.text() == QString::fromUtf8(b); }

  private:
    QString m_text;
    QString m_caption;
    xls::CellFlag m_flag = xls::CellFlag::None;
};

// What the user is told of a sheet that cannot be read: the file and why.
QString UnreadableSheetText(const xls::ReadResult& read);

// "N바이트까지입니다 (한글은 2바이트)": a field's width said as what it is.
QString ByteLimitText(int width);
// Why a flagged cell holds no value a field can take; empty for a plain one.
QString FlagReason(const SheetCell& cell);

// ---- cells as the fields take them (RowRefused when they cannot)
// A date cell as the tables hold dates, "yyyy.mm.dd"; empty for a cell
// without a digit (an export of an empty date holds only its separators).
QString DateCell(const SheetCell& cell, const QString& caption);
// A whole number: blanks around it and commas between groups of three digits
// ("1,200,000") allowed, a leading minus, an empty cell 0. Anything else
// ("1,2,3", "12,34", "약 20명", "1.5억", TRUE, a formula without a value) is
// refused.
qint64 NumberCell(const SheetCell& cell, const QString& caption);
// A text for a field that must hold it whole (a number, a code).
QString CodeCell(const SheetCell& cell, int width, const QString& caption);
// A telephone number as typed. A spreadsheet keeps digits typed without
// dashes as a number and drops their leading 0: digits that do not start with
// 0 get it back when they then make a Korean number with its area or mobile
// code; digits that make one as they stand (a local number, a 1588 number)
// are written as they are typed with their dash ("1588-1234", "234-5678");
// others are refused.
QString PhoneCell(const SheetCell& cell, const QString& caption);
// A postcode as typed. A spreadsheet that kept one as a number dropped its
// leading 0 (06237 comes as 6237): four digits get it back, making the five
// of a postcode; the old six-digit form never starts with 0.
QString PostcodeCell(const SheetCell& cell, const QString& caption);
// A value as a card's box of that edit mask ("9999.99.99", "####-#########")
// stores it: an empty date as the empty mask, a telephone without a number
// blank, as the card keeps them.
QString MaskedValue(const QString& value, const QString& mask);

class ImportRun;
// A telephone (PhoneCell's) as a card's box of `mask` stores it, without a
// number blank; a number whose first group is longer than the box's is kept
// as written when it fits the field (as wide as the mask); digits the field
// cannot hold are noted as cut under `field`.
QString MaskedPhone(ImportRun& run, const QString& typed, const QString& mask, const QString& field);

class ImportRun {
  public:
    // `choice` as the import window's question answers it: "skip", "over"
    // or "init". The log is written anew, whole, when the run finishes: it holds
    // this run's lines only.
    explicit ImportRun(QString choice, QString logFile = defaultLogFile());
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // DVERR.TXT in the user's home folder.
    static QString defaultLogFile();
    QString logFile() const { return m_logFile; }
    QString choice() const { return m_choice; }

    // One sheet row (numbered as the sheet shows it): runs `body`, counts its
    // outcome; RowRefused or any other error refuses the row with its text.
    RowOutcome row(int sheetRow, const std::function<RowOutcome()>& body);

    // Names the row in the log and the closing text when it is refused
    // without a name of its own (a cell the importer could not read).
    void nameRow(const QString& what) { m_rowName = what; }
    // The columns' captions by the fields they are stored in: a text cut to
    // its field is listed under its column's caption, and a value a field
    // refuses is named so. A field without a caption is no column of the
    // sheet (a search key built from others) and is not listed.
    void setCaptions(const QHash<QString, QString>& captions) { m_captions = captions; }
    QString caption(const QString& field) const { return m_captions.value(field, field); }

    RowOutcome blank() { return RowOutcome::Blank; }
    // Refused with `reason`; `what` names the row in the log.
    RowOutcome refuse(const QString& what, const QString& reason);
    // The disk took no write of the row (the engine's text: file and reason).
    RowOutcome diskRefused(const QString& what, const QString& text);
    // Left out as already there (an importer that only adds, after asking
    // storedBefore); listed in the log.
    RowOutcome skip(const QString& what);
    // The row was stored, yet may be another record over again (a customer
    // added with a telephone another customer has): listed in the log as
    // such with `reason`, and the rows so listed counted in the closing text.
    void noteDoubt(const QString& what, const QString& reason);
    // The rule above: finds the records of the key stored before this run,
    // then adds, rewrites or leaves the row. `write` sets the record's fields
    // (the key's fields included) on the current record, inside the table's
    // write discipline. `what` names the row in the log (the key when empty).
    RowOutcome store(tables::DataSet& table, const RowKey& key, const std::function<void()>& write,
                     const QString& what = {});
    // A row an importer wrote itself, by its place rather than by a key (a
    // code list): lists the texts noted as cut (noteCut) under `what` and
    // counts the row as added or updated.
    RowOutcome written(const tables::DataSet& table, bool added, const QString& what);
    // While a row is read or written: `text` of the column stored in `field`
    // is kept only in part (a writer that shapes the text itself, as a telephone's
    // mask does); the fields' own cuts are noted without it.
    void noteCut(const QString& field, const QString& text);
    // Inside store's `write`: whether the record is a new one (a writer fills
    // the fields a new record needs and a rewritten one keeps).
    bool adding() const { return m_adding; }
    // For importers that only change records found by a number that names
    // one record (an order's, a delivery's): the number as a field of
    // `width` holds it; RowRefused when it is longer than the field or when a
    // row above in the sheet had it already, so that no record takes two rows.
    QString updateKey(const KeyPart& part, int width);
    // The records (numbers) holding the key that were stored before this
    // run, in key order; RowRefused when the key does not fit its fields.
    QList<qint64> storedBefore(tables::DataSet& table, const RowKey& key);

    int count(RowOutcome outcome) const { return m_counts[int(outcome)]; }
    // Rows stored with a text cut to its field.
    int cutRows() const { return m_cutRows; }
    // Rows stored and listed as doubtful (noteDoubt).
    int doubtRows() const { return m_doubtRows; }
    int rows() const;
    // The closing message: the counts, the first refused rows with their
    // reasons, and where the log is.
    QString closingText() const;
    // The end of the run: the log takes its place whole, and the closing
    // message says where it is, or that it could not be written and why.
    QString finish();

  private:
    struct Resolved {
        QList<QString> stored; // each part as stored
        QString id;            // the table and the whole key
    };
    Resolved resolve(tables::DataSet& table, const RowKey& key) const;
    QList<qint64> matches(tables::DataSet& table, const RowKey& key, const Resolved& r);
    void log(const QString& kind, const QString& what, const QString& reason);

    QString closing(bool withLog) const;

    QString m_choice;
    QString m_logFile;
    QByteArray m_log; // the log's lines until the run finishes
    int m_logged = 0;
    int m_sheetRow = 0;
    bool m_adding = false;
    QString m_rowName;
    int m_counts[6] = {};
    QString m_diskText; // the first refusal of the disk, with its file and reason
    int m_cutRows = 0;
    int m_doubtRows = 0;
    int m_doubtRow = 0; // the sheet row last counted as doubtful
    QList<std::pair<QString, QString>> m_cuts; // of the row being written: field, whole text
    QHash<QString, QString> m_captions;
    QHash<const tables::DataSet*, qint64> m_before; // records at the first touch of a table
    QHash<QString, int> m_seen;                     // rows of a key met so far
    QHash<QString, int> m_seenRow;                  // the first sheet row of a unique key
    QStringList m_refusals;                         // the first refused rows, for the closing text
};

} // namespace qb::excel
