/*
 * Opens tables by turning a fixed key into a catalogue row and leaving the work to the shared
 * openers. Routines without a period go through openZN to openTable, where the row decides folder,
 * index handling and commit level. Those with a text period go through openZNPeriod to
 * openPeriodTable, while OpenTIMEZN calls the overload for a year directly. OpenZIPAREA is the
 * exception: its row is found by the file name already set in the data set, so the caller sets
 * that name first. Nothing is caught here, so failures reach the caller.
 */
#include "core/tables/uLibZN.h"

#include "core/tables/TableOpen.h"
#include "core/kit/error.h"

using qb::tables::DataSet;

namespace {

// For rows outside the period kind, as openTable asserts. The flags are requests that the row can
// overrule: rebuild deletes an existing index only where the row's kind allows it, and commit
// gives the full level only while xAutoSave is on. With commit true and xAutoSave off the level is
// Normal.
void openZN(QStringView table, const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    qb::tables::openTable(qb::tables::table(table), folder, ds, commit, rebuild);
}

// The key is the routine's name with its Open prefix, unlike the bare table names given to openZN.
// openPeriodTable closes the data set before it tests the period, so a rejected period throws and
// leaves the data set closed. With a valid one, a missing table file is created and an index left
// under its name is removed before the open.
void openZNPeriod(QStringView routine, const QString& dataFolder, DataSet& ds, bool commit, bool rebuild,
                const QString& period) {
    qb::tables::openPeriodTable(qb::tables::table(routine), dataFolder, ds, commit, rebuild, period);
}

} // namespace

// openTable returns for this open-only row before its index steps, so rebuild has no effect, and a
// file name left in the data set from an earlier use decides what opens.
void OpenZNWITH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNWITH", folder, ds, commit, rebuild);
}
// The password is set before the open and only when the data set has none. One set earlier by the
// caller therefore stands, and if the open fails with it the catalogue's is not tried.
void OpenZNPASS21(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNPASS21", folder, ds, commit, rebuild);
}
void OpenZNBACK(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNBACK", folder, ds, commit, rebuild);
}
// The place is picked by tableFolder inside openTable. The folder argument stays so that the
// signature matches OpenTableProc.
void OpenZIPCODE(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZIPCODE", folder, ds, commit, rebuild);
}
void OpenPOSTCODE(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"POSTCODE", folder, ds, commit, rebuild);
}
// A standard row: on return the table is open shared with its default order selected. If selecting
// that order fails, openTable closes the data set and throws the error on, so the caller is not
// left with an open table in another order.
void OpenZNC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNC", folder, ds, commit, rebuild);
}
void OpenZNM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNM", folder, ds, commit, rebuild);
}
void OpenZNLST(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNLST", folder, ds, commit, rebuild);
}
void OpenZNCOM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCOM", folder, ds, commit, rebuild);
}
void OpenZNCOMT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCOMT", folder, ds, commit, rebuild);
}
void OpenHJDOC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"HJDOC", folder, ds, commit, rebuild);
}
void OpenZNCMEM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMEM", folder, ds, commit, rebuild);
}
void OpenZNFRONT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNFRONT", folder, ds, commit, rebuild);
}
void OpenZNMODEL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNMODEL", folder, ds, commit, rebuild);
}
void OpenZNREL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNREL", folder, ds, commit, rebuild);
}
void OpenZNDOC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNDOC", folder, ds, commit, rebuild);
}
void OpenZNGJ(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNGJ", folder, ds, commit, rebuild);
}
void OpenZNGJS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNGJS", folder, ds, commit, rebuild);
}
void OpenZNFAM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNFAM", folder, ds, commit, rebuild);
}
void OpenZNMS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNMS", folder, ds, commit, rebuild);
}
void OpenZNSMS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNSMS", folder, ds, commit, rebuild);
}
void OpenZNMAIL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNMAIL", folder, ds, commit, rebuild);
}
void OpenZNECASH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNECASH", folder, ds, commit, rebuild);
}
void OpenZNTAX(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNTAX", folder, ds, commit, rebuild);
}
void OpenZNTAXB(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNTAXB", folder, ds, commit, rebuild);
}
void OpenZNCIDT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCIDT", folder, ds, commit, rebuild);
}
void OpenZNCID(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCID", folder, ds, commit, rebuild);
}
void OpenZNBANK(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNBANK", folder, ds, commit, rebuild);
}
void OpenZNG(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNG", folder, ds, commit, rebuild);
}
void OpenZNLENT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNLENT", folder, ds, commit, rebuild);
}
void OpenZNL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNL", folder, ds, commit, rebuild);
}
void OpenZNCARD(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCARD", folder, ds, commit, rebuild);
}
void OpenZND(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZND", folder, ds, commit, rebuild);
}
// The key must be exact: HJDOC is a key too, and passing it here would open that table instead.
void OpenHJDOCLST(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"HJDOCLST", folder, ds, commit, rebuild);
}
void OpenZNRASA(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNRASA", folder, ds, commit, rebuild);
}
void OpenZNCCM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCCM", folder, ds, commit, rebuild);
}
void OpenZNSONG(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNSONG", folder, ds, commit, rebuild);
}
void OpenZNCMS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMS", folder, ds, commit, rebuild);
}
void OpenZNCMSH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMSH", folder, ds, commit, rebuild);
}
void OpenZNCMSB(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMSB", folder, ds, commit, rebuild);
}
void OpenZNCMSP(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMSP", folder, ds, commit, rebuild);
}
void OpenZNCMSD(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMSD", folder, ds, commit, rebuild);
}
void OpenZNCMSBK(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNCMSBK", folder, ds, commit, rebuild);
}
void OpenZNTRANS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNTRANS", folder, ds, commit, rebuild);
}
void OpenZNSYNC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    openZN(u"ZNSYNC", folder, ds, commit, rebuild);
}

// Every province table has the structure of ZIPSW.DBF and the same tag.
void OpenZIPAREA(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    // The name picks the row, so it must be read before openTable binds the data set. With
    // "ZIPSW.DBF" set, the row found belongs to OpenZIPAREA and the check below passes.
    const qb::tables::TableDef* def = qb::tables::findTable(ds.tableName());
    // The null test comes first because routine is read through the pointer. The second test stops
    // a name that belongs to another routine's table. Either way the throw comes before the data
    // set is changed.
    if (!def || def->routine != QLatin1String("OpenZIPAREA"))
        throw qb::Error(QStringLiteral("%1 is no province postcode table").arg(ds.tableName()));
    // Uses the row already found, since the province tables share one routine name and a lookup by
    // that name could not tell them apart.
    qb::tables::openTable(*def, folder, ds, commit, rebuild);
}

// The extra period argument means this routine does not fit OpenTableProc and cannot be stored in
// such a hook.
void OpenCOINDB(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openZNPeriod(u"OpenCOINDB", dataFolder, ds, commit, rebuild, period);
}
void OpenBILL(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openZNPeriod(u"OpenBILL", dataFolder, ds, commit, rebuild, period);
}
void OpenDOCPAY(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openZNPeriod(u"OpenDOCPAY", dataFolder, ds, commit, rebuild, period);
}
void OpenDOCMEM(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openZNPeriod(u"OpenDOCMEM", dataFolder, ds, commit, rebuild, period);
}
void OpenDOCAUT(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openZNPeriod(u"OpenDOCAUT", dataFolder, ds, commit, rebuild, period);
}
void OpenTIMEZN(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, int year) {
    // Passing the year as an int selects the overload that finds the path from a year.
    // QString::number turns it into text for the error message, so 2024 is quoted there as "2024".
    qb::tables::openPeriodTable(qb::tables::table(u"OpenTIMEZN"), dataFolder, ds, commit, rebuild, year);
}
