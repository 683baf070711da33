#include "core/tables/uLibZN.h"

#include "core/tables/TableOpen.h"
#include "core/kit/error.h"

using qb::tables::DataSet;

namespace {

void open(QStringView table, const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    qb::tables::openTable(qb::tables::table(table), folder, ds, commit, rebuild);
}

void openPeriod(QStringView routine, const QString& dataFolder, DataSet& ds, bool commit, bool rebuild,
                const QString& period) {
    qb::tables::openPeriodTable(qb::tables::table(routine), dataFolder, ds, commit, rebuild, period);
}

} // namespace

void OpenZNWITH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNWITH", folder, ds, commit, rebuild);
}
void OpenZNPASS21(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNPASS21", folder, ds, commit, rebuild);
}
void OpenZNBACK(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNBACK", folder, ds, commit, rebuild);
}
void OpenZIPCODE(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZIPCODE", folder, ds, commit, rebuild);
}
void OpenPOSTCODE(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"POSTCODE", folder, ds, commit, rebuild);
}
void OpenZNC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNC", folder, ds, commit, rebuild);
}
void OpenZNM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNM", folder, ds, commit, rebuild);
}
void OpenZNLST(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNLST", folder, ds, commit, rebuild);
}
void OpenZNCOM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCOM", folder, ds, commit, rebuild);
}
void OpenZNCOMT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCOMT", folder, ds, commit, rebuild);
}
void OpenHJDOC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"HJDOC", folder, ds, commit, rebuild);
}
void OpenZNCMEM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMEM", folder, ds, commit, rebuild);
}
void OpenZNFRONT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNFRONT", folder, ds, commit, rebuild);
}
void OpenZNMODEL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNMODEL", folder, ds, commit, rebuild);
}
void OpenZNREL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNREL", folder, ds, commit, rebuild);
}
void OpenZNDOC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNDOC", folder, ds, commit, rebuild);
}
void OpenZNGJ(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNGJ", folder, ds, commit, rebuild);
}
void OpenZNGJS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNGJS", folder, ds, commit, rebuild);
}
void OpenZNFAM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNFAM", folder, ds, commit, rebuild);
}
void OpenZNMS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNMS", folder, ds, commit, rebuild);
}
void OpenZNSMS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNSMS", folder, ds, commit, rebuild);
}
void OpenZNMAIL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNMAIL", folder, ds, commit, rebuild);
}
void OpenZNECASH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNECASH", folder, ds, commit, rebuild);
}
void OpenZNTAX(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNTAX", folder, ds, commit, rebuild);
}
void OpenZNTAXB(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNTAXB", folder, ds, commit, rebuild);
}
void OpenZNCIDT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCIDT", folder, ds, commit, rebuild);
}
void OpenZNCID(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCID", folder, ds, commit, rebuild);
}
void OpenZNBANK(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNBANK", folder, ds, commit, rebuild);
}
void OpenZNG(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNG", folder, ds, commit, rebuild);
}
void OpenZNLENT(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNLENT", folder, ds, commit, rebuild);
}
void OpenZNL(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNL", folder, ds, commit, rebuild);
}
void OpenZNCARD(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCARD", folder, ds, commit, rebuild);
}
void OpenZND(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZND", folder, ds, commit, rebuild);
}
void OpenHJDOCLST(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"HJDOCLST", folder, ds, commit, rebuild);
}
void OpenZNRASA(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNRASA", folder, ds, commit, rebuild);
}
void OpenZNCCM(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCCM", folder, ds, commit, rebuild);
}
void OpenZNSONG(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNSONG", folder, ds, commit, rebuild);
}
void OpenZNCMS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMS", folder, ds, commit, rebuild);
}
void OpenZNCMSH(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMSH", folder, ds, commit, rebuild);
}
void OpenZNCMSB(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMSB", folder, ds, commit, rebuild);
}
void OpenZNCMSP(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMSP", folder, ds, commit, rebuild);
}
void OpenZNCMSD(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMSD", folder, ds, commit, rebuild);
}
void OpenZNCMSBK(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNCMSBK", folder, ds, commit, rebuild);
}
void OpenZNTRANS(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNTRANS", folder, ds, commit, rebuild);
}
void OpenZNSYNC(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    open(u"ZNSYNC", folder, ds, commit, rebuild);
}

// Every province table has the structure of ZIPSW.DBF and the same tag.
void OpenZIPAREA(const QString& folder, DataSet& ds, bool commit, bool rebuild) {
    const qb::tables::TableDef* def = qb::tables::findTable(ds.tableName());
    if (!def || def->routine != QLatin1String("OpenZIPAREA"))
        throw qb::Error(QStringLiteral("%1 is no province postcode table").arg(ds.tableName()));
    qb::tables::openTable(*def, folder, ds, commit, rebuild);
}

void OpenCOINDB(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openPeriod(u"OpenCOINDB", dataFolder, ds, commit, rebuild, period);
}
void OpenBILL(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openPeriod(u"OpenBILL", dataFolder, ds, commit, rebuild, period);
}
void OpenDOCPAY(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openPeriod(u"OpenDOCPAY", dataFolder, ds, commit, rebuild, period);
}
void OpenDOCMEM(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openPeriod(u"OpenDOCMEM", dataFolder, ds, commit, rebuild, period);
}
void OpenDOCAUT(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, const QString& period) {
    openPeriod(u"OpenDOCAUT", dataFolder, ds, commit, rebuild, period);
}
void OpenTIMEZN(const QString& dataFolder, DataSet& ds, bool commit, bool rebuild, int year) {
    qb::tables::openPeriodTable(qb::tables::table(u"OpenTIMEZN"), dataFolder, ds, commit, rebuild, year);
}
