#pragma once
// xSystemZN: the creators of the period tables. Each starts a new table at the
// full path of its ".DBF", adds the family's fields in order and writes it;
// true when the table was created, false when the engine refused it (the file
// exists, the folder cannot be written). The open routines of uLibZN.h call
// them when a period's table is missing.

#include "core/tables/DataSet.h"

#include <QString>

bool CreateCOINDB(qb::tables::DataSet& ds, const QString& path);
bool CreateTIMEZN(qb::tables::DataSet& ds, const QString& path);
bool CreateBILL(qb::tables::DataSet& ds, const QString& path);
bool CreateDOCPAY(qb::tables::DataSet& ds, const QString& path);
bool CreateDOCMEM(qb::tables::DataSet& ds, const QString& path);
bool CreateDOCAUT(qb::tables::DataSet& ds, const QString& path);
