#pragma once
// The counselling log (ZNFRONT.DBF): one record per customer contact, with
// its day and counsellor, the customer, the subject, the handling and the
// content memo. What the counselling window (TFormZNFront) and its dialogs do
// to the table lives here, plain and without a window:
//  - the save of the inputs, with the search key ZNFRONT65 and the marker
//    ZNFRONT99 "good";
//  - the proposal of a new record from the clock, the last counsellor and the
//    pending caller of the caller-ID edition;
//  - the state filters and the two same-number filters;
//  - the rows of the Excel import and the bulk delete of a range of days;
//  - the memo cut into printed lines.

#include "core/excel/TFormDBF2Excel.h"
#include "core/excel/TFormExcel2DBF.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qb::tables {
class DataSet;
}

namespace qb::company {

// The inputs of one record: ZNFRONT01 to ZNFRONT16 by field name, the
// finished mark (ZNFRONT77 "완료") and the content memo (ZNFRONT88, CR LF lines).
struct FrontEntry {
    QHash<QString, QString> fields;
    bool finished = false;
    QString memo;

    QString value(const char* field) const { return fields.value(QLatin1String(field)); }
    void set(const char* field, const QString& text) { fields.insert(QLatin1String(field), text); }
};

// The sixteen input fields, in field order.
const QStringList& FrontInputFields();

// The record's search key: ZNFRONT04 + ZNFRONT06 + ZNFRONT05 + "," + ZNFRONT12 as
// stored (padded to their widths), without any blank or "-".
QString FrontSearchKey(const tables::DataSet& table);
// Writes the entry into the current record (inside a write of the record):
// the sixteen fields, the mark, "good", the search key and the memo.
void WriteFrontEntry(tables::DataSet& table, const FrontEntry& entry);
// The current record as the inputs show it: the counsellor, customer,
// subject, handler and the five notes trimmed, the rest as stored.
FrontEntry ReadFrontEntry(const tables::DataSet& table);

// The caller of the caller-ID edition whose details the next new record takes.
struct FrontCaller {
    QString GuestNo;
    QString Name;
    QString Phone;
};
// A new record's proposal: today and now, the last counsellor trimmed, the
// caller's name and number; the caller's telephone goes to the mobile when
// it begins "01", else to the telephone; the mobile otherwise reads "01".
FrontEntry NewFrontEntry(const QDateTime& now, const QString& lastCounsellor, const FrontCaller& caller);

// The settings of the window in ZNSTRING.INI [ZNFrontx2] and ZNFRONT.INI [ZNFRONT].
inline const QString FrontSection = QStringLiteral("ZNFrontx2");
// The counsellor a new record proposes, as stored; the default "_" proposes none.
QString FrontLastCounsellor();
void SaveFrontLastCounsellor(const QString& name);
// The report layout (RFORM, default "1") and the window width (WIDTH).
QString FrontReportForm();
void SaveFrontReportForm(const QString& form);
// The width for a stored WIDTH: below 1022 gives 1022, above 1154 gives 1154
// (compared as numbers).
int FrontWidthOf(const QString& stored);
int FrontWidth();
void SaveFrontWidth(int width);

// The state buttons of the window.
enum class FrontState { All, Open, Finished };
// The query of a state ("" for all records).
QString FrontStateFilter(FrontState state);
// The word FRONT77 keeps for a state button ("ALL", "YES", "NOT"), and back.
QString FrontStateWord(FrontState state);
FrontState FrontStateOfWord(const QString& word);

// A same-number filter: its query, or the message telling why it cannot run.
struct FrontSameQuery {
    QString query;
    QString refusal; // not empty: shown, no query
};
FrontSameQuery SameGuestQuery(const QString& guestNo);
// With a blank telephone the mobile is compared in its place.
FrontSameQuery SamePhoneQuery(const QString& phone, const QString& mobile);
QString SameGuestTooFewText();
QString SamePhoneTooFewText();

// The quick search's query for an item (1 the key, 2 the day, 3 the
// counsellor, 4 the content) and the searched text; empty when the text is
// blank. `within` (not empty) is the list's condition that also holds.
QString FrontSeekQuery(int item, const QString& text, const QString& within);

// The eighteen columns the Excel export writes and the import reads.
const QList<TFormDBF2Excel::FieldPair>& FrontExcelColumns();

// The import's row: the cells are the sheet's columns 1 to 18 at entries 0 to
// 17. A row without day and time is blank; otherwise it goes through the
// import rule keyed on day, time and counsellor as the fields hold them, and
// is written as the window's save would, search key and marker included. An
// impossible date or a customer number longer than its field refuses the row.
qb::excel::RowOutcome ImportFrontRow(qb::excel::ImportRun& run, tables::DataSet& table,
                                     const TFormExcel2DBF::Cells& cells);

// Deletes every record whose day lies from `from` to `to` (dates as text; a
// blank `to` is `from`). The table's order is put back; the number deleted.
int DeleteFrontDays(tables::DataSet& table, const QString& from, QString to);
// How many records that delete would take; the table stays where it stood.
int CountFrontDays(tables::DataSet& table, const QString& from, const QString& to);
// A day text counts as blank when it sorts below "0000.00.00" (the empty mask).
bool FrontDayBlank(const QString& day);

// The memo's lines, each cut to `width` CP949 bytes without splitting a
// character; at most 100 lines.
QStringList FrontMemoLines(const QString& memo, int width = 67);

} // namespace qb::company
