/*
 * Creates the period tables. Each public creator passes only the name of its family's open
 * routine; one shared helper looks that name up in the table catalogue and has the new file
 * written at the given path.
 */
#include "core/tables/xSystemZN.h"

#include "core/tables/TableOpen.h"

using qb::tables::DataSet;

namespace {

// The data set is closed first, so it gives up the table it held. It stays closed after a success
// too.
bool create(QStringView routine, DataSet& ds, const QString& path) {
    ds.close();
    return qb::tables::createPeriodTable(qb::tables::table(routine), path);
}

} // namespace

bool CreateCOINDB(DataSet& ds, const QString& path) {
    return create(u"OpenCOINDB", ds, path);
}
bool CreateTIMEZN(DataSet& ds, const QString& path) {
    return create(u"OpenTIMEZN", ds, path);
}
bool CreateBILL(DataSet& ds, const QString& path) {
    return create(u"OpenBILL", ds, path);
}
bool CreateDOCPAY(DataSet& ds, const QString& path) {
    return create(u"OpenDOCPAY", ds, path);
}
bool CreateDOCMEM(DataSet& ds, const QString& path) {
    return create(u"OpenDOCMEM", ds, path);
}
bool CreateDOCAUT(DataSet& ds, const QString& path) {
    return create(u"OpenDOCAUT", ds, path);
}
