#pragma once
// The call log ZNCIDT.DBF as the caller-ID engine writes it: one row per call
// or text message, keyed by CIDSNUM. The module works on the data set the
// caller bar opened; every write goes through the data set's discipline (lock,
// write, unlock, commit). It never shows anything: the engine window asks
// and tells.
//
// Keys: "c" + the clock as "YYMMDD-HHMMSSZZZ-" + a random number 0..99998 in
// five digits (23 characters), or the key a telephone company's service gives
// the call ("q" + its sequence number). Uniqueness rests on the time stamp and
// the random part, never on a counter in the shared table.

#include <QList>
#include <QSet>
#include <QString>

namespace qb::tables {
class DataSet;
}

namespace qb::callerid {

// The caller a lookup found: Mode "M" a customer, "C" a company, "P" nobody.
struct TCallerData {
    QString Number;   // QBM01 or ZNM05
    QString Name;     // customer "name/grade", company name
    QString Address1;
    QString Address2;
    QString Info;     // the lines shown for the caller
    QString Mode = QStringLiteral("P");
};

// One row of the call log, fields as the table holds them (trailing blanks off).
struct TCallRow {
    QString Date; // "YYYY.MM.DD"
    QString Time; // "HH:MM"
    QString Tele; // the number as shown
    QString Line;
    QString Name;
    QString Addr;
    QString Seri; // owner number
    QString SNum; // key
    QString Data; // the number as received
    QString Mode;
    QString Buff;
    QString Stat;
    QString Memo;
    qint64 RecNo = 0;
};

// What a received number says of the caller. Sources send a mark in place of
// the digits of a call without a number: blank, "?" or "P" (private) when the
// caller withheld it, "O" (out of area) or the Call Keeper's "0000000000" when
// it could not be sent. The texts the log shows for them read back as the
// same kinds.
enum class CallNumberKind { Number, Withheld, Unavailable };
CallNumberKind CallNumberKindOf(const QString& number);
// True when the number does not name a caller (withheld or unavailable).
bool CallWithheld(const QString& number);
// The shown number of a received one: "발신자표시제한" for a withheld one,
// "발신번호 없음" for one not sent, else laid out (every digit kept).
QString CallShownNumber(const QString& received);
// The number as the log keeps it (CIDDATA): trimmed, blank for a mark.
QString CallReceivedNumber(const QString& received);

class CallLog {
  public:
    explicit CallLog(tables::DataSet& table) : m_table(table) {}

    // A new "c" key from the program's clock and random numbers.
    static QString NewKey();
    // CallShownNumber as this table can hold it: a laid-out number longer
    // than CIDTELE is written as its bare digits, since cut it would be
    // another number.
    QString ShownNumber(const QString& received) const;

    // The record holding exactly this key (trimmed compare); 0 when none.
    qint64 FindKey(const QString& key);
    // The record as a row; false when it does not exist or is deleted.
    bool Read(qint64 recNo, TCallRow& row);
    // The same for a record deleted since too: a list shows what was there
    // when it was made. False when the record does not exist.
    bool ReadShown(qint64 recNo, TCallRow& row);
    // Appends the row (its RecNo is ignored) and returns the new record number.
    qint64 Append(const TCallRow& row);
    // Changes the missed mark of a record; false when the record is gone.
    bool SetBuff(qint64 recNo, const QString& buff);
    // Writes a found owner into a record (CIDSERI, CIDNAME, CIDADDR, CIDMODE,
    // CIDMEMO); false when the record is gone.
    bool WriteOwner(qint64 recNo, const TCallerData& data);
    // Marks the record deleted; false when it was gone already.
    bool Remove(qint64 recNo);
    // Renames duplicate keys of neighbours in date order: the second of equal
    // keys gets the trimmed key + the next running number (1, 2, ... over the
    // whole walk). Returns how many rows were renamed.
    int RenameDuplicateKeys();

    // The latest `max` rows in date order (CIDDATE+CIDTIME), the newest last.
    QList<TCallRow> Latest(int max);
    // Their record numbers alone, in the same order.
    QList<qint64> LatestRecNos(int max);
    // Rows with a record number above `after`, in record order, except
    // those in `skip` and deleted ones.
    QList<TCallRow> RowsAfter(qint64 after, const QSet<qint64>& skip);
    // Records in the file, deleted ones included.
    qint64 RecordCount() const;

  private:
    TCallRow readCurrent() const;
    // Goes to a record that exists and is not deleted.
    bool goLive(qint64 recNo);

    tables::DataSet& m_table;
};

} // namespace qb::callerid
