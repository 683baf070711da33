/*
 * Gives each of these tables an open routine of the same signature, so that a pointer of type
 * OpenTableProc can hold it. Control passes through one local helper, which turns the table's name
 * into its catalogue row and hands that row to openTable for the binding, indexing and opening.
 * Nothing is caught here, so a failed open reaches the caller as an exception.
 */
#include "core/tables/uLibQB.h"

#include "core/tables/TableOpen.h"

using qb::tables::DataSet;

namespace {

// Takes keys of non-period rows only, since openTable asserts against the others.
void open(QStringView table, const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    qb::tables::openTable(qb::tables::table(table), folder, ds, commit, rebuild);
}

} // namespace

void OpenQBM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBM", folder, ds, commit, rebuild);
}
void OpenQBH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBH", folder, ds, commit, rebuild);
}
void OpenQBD(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBD", folder, ds, commit, rebuild);
}
void OpenQBS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBS", folder, ds, commit, rebuild);
}
void OpenQBG(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBG", folder, ds, commit, rebuild);
}
void OpenQBC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBC", folder, ds, commit, rebuild);
}
void OpenQBB(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBB", folder, ds, commit, rebuild);
}
void OpenQBP(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBP", folder, ds, commit, rebuild);
}
void OpenQBT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"QBT", folder, ds, commit, rebuild);
}
