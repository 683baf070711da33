#pragma once
// The rules of the anniversary list (TFormDMMake) that need no window: its
// default list, the ranges that narrow it, the texts of its calculated
// columns, the quick search, the stored range, and the yearly recomputation
// that gives every row this year's dates, the age and the owner's current
// addressee copy.

#include "core/main/xModuleHooks.h"

#include <QDate>
#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

namespace qb::outreach {

// The rows that have an owner and a date.
QString DMDefaultFilter();
// The hint the list shows while no range is set.
QString DMDefaultTitle();

// A range of the list: this year's solar dates from and to, a content and a
// customer class (blank: any).
struct TDMRange {
    QString FromDate;
    QString ToDate;
    QString Content;
    QString CustomerClass;
};

// The filter in force narrowed by a range. Typed texts reach the filter quoted.
QString DMRangeFilter(const QString& current, const TDMRange& range);
// The list's title line for a range: "from~to", and " / content" with a content.
QString DMRangeTitle(const TDMRange& range);

// <program>\LOG\ZNDMMAKE.INI [DMMAKE]: the last range, the month of `today`
// when none was kept. A content or class kept as the blank marker "_" reads
// as blank.
TDMRange LoadDMRange(const QDate& today);
void SaveDMRange(const TDMRange& range);

// The calculated columns: "선택" for the current mark, the label flag in words
// ("제외", "직장", "자택", "모두", otherwise "오류"), "제외" for texts refused.
QString DMSelectText(const QString& markField, const QString& selMark);
QString DMMailText(const QString& flag);
QString DMSmsText(const QString& flag);

// The quick search: item 1 the number (right-aligned in ten, a seek on
// ZNMS00), 2 the name contains, 3 the note contains, 4 the solar date.
struct TDMSeek {
    QString Tag;    // the order to search in
    QString Key;    // item 1: the key to seek
    QString Filter; // items 2 to 4: the rows that match
};
TDMSeek DMSeekQuery(int item, const QString& text);

// The yearly recomputation over the rows of the default list, in record order.
struct TDMRecomputeResult {
    qint64 Written = 0;
    qint64 Unconverted = 0; // rows whose dates the calendar could not give; kept
};
// The owners of one kind: the rows whose owner key begins with `Kind` ("M"
// customers, "C" companies) are found in `Table` (ordered on its number tag)
// and copied by `Fill`.
struct TDMOwners {
    QString Kind;
    qb::tables::DataSet* Table = nullptr;
    TFillDMRecordProc Fill;
};
// Each row takes this year's dates and age; its addressee copy comes from the
// owners of its kind only, never from another kind's record with the same
// number. A row of a kind without owners here keeps its copy as stored.
// `progress` hears the number of each row before it is written. One commit at
// the end; the list's order and row stay.
TDMRecomputeResult RecomputeAnniversaries(qb::tables::DataSet& rows, const QList<TDMOwners>& owners, int year,
                                          const std::function<void(qint64)>& progress = {});

} // namespace qb::outreach
