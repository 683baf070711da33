#pragma once
// Who is calling: the caller bar's lookup of a calling number among the
// customers (QBM.DBF, search key ZNM55) and then the companies (ZNC.DBF,
// search text ZNM65), and the check that an owner still exists. Both work on
// data sets the caller opened; the lookup leaves no query set behind, so a
// later seek on the same data sets sees every record.

#include "callerid/engine/CallLog.h"
#include "callerid/engine/CallerSettings.h"

namespace qb::tables {
class DataSet;
}

namespace qb::callerid {

// The caller of `number`. Customers are searched with the number as given,
// then (when that finds none) with the number without its area code (DDDNO:
// "02" and a "0" with two more digits are dropped, "01" kept); companies with
// the shortened number only. Of several matches the last in record order is
// taken with CurGo, else the first. Nothing found: Mode "P".
TCallerData LookupCaller(tables::DataSet& customers, tables::DataSet& companies, const QString& number,
                         const TLookupOptions& options);

// The number the lookup falls back to.
QString LookupShortNumber(const QString& number, bool dddno);

// Whether the owner `number` exists: a company for kind "C" (tag ZNM05), else
// a customer (tag QBM01). The data set's order, query and place stay.
bool CallerRecordExists(tables::DataSet& customers, tables::DataSet& companies, const QString& number,
                        const QString& kind);

} // namespace qb::callerid
