#pragma once
// uLibQB: the open routines of the product's tables. Each binds the data set
// to its table in `folder` (the data folder), builds the index when the
// ".NSX" is missing, opens it shared with the commit level the caller's flag
// and `xAutoSave` decide, and selects order 1 (see core/TableOpen.h). The
// rebuild flag is not honoured by these routines.

#include "core/tables/DataSet.h"

#include <QString>

void OpenQBM(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBH(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBD(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBS(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBG(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBC(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBB(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBP(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenQBT(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
