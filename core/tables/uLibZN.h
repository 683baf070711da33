#pragma once
// uLibZN: the open routines of the family's tables, the postcode tables and
// the period tables (see core/TableOpen.h for what each kind does).
//
// - Standard: the table in `folder` (the data folder); the routines of the
//   tables marked so in the catalogue honour the rebuild flag.
// - Open only (OpenZNWITH, OpenZNCOMT, OpenZNPASS21): no index is built and
//   no order selected; the data set keeps its file name (the catalogue's when
//   it has none). OpenZNPASS21 sets the users table's password when the data
//   set has none, and its commit level follows `xAutoSave` alone.
// - Fixed folder: OpenZIPCODE and OpenPOSTCODE look into <program>\ZIPCODE;
//   OpenZIPAREA opens the province table whose file name the data set holds
//   ("ZIPSW.DBF" ...) in `folder` + "\ZIPCODE".
// - Period tables: the data folder, then the period (digits of the family's
//   length; the year for OpenTIMEZN). The sub-folder and the table are created
//   when missing (xSystemZN.h).

#include "core/tables/DataSet.h"

#include <QString>

void OpenZNWITH(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNPASS21(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNBACK(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZIPCODE(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenPOSTCODE(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNC(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNM(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNLST(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCOM(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCOMT(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenHJDOC(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMEM(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNFRONT(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNMODEL(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNREL(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNDOC(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNGJ(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNGJS(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNFAM(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNMS(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNSMS(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNMAIL(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNECASH(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNTAX(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNTAXB(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCIDT(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCID(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNBANK(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNG(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNLENT(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNL(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCARD(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZND(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenHJDOCLST(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNRASA(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCCM(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNSONG(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMS(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMSH(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMSB(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMSP(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMSD(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNCMSBK(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNTRANS(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZNSYNC(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);
void OpenZIPAREA(const QString& folder, qb::tables::DataSet& ds, bool commit, bool rebuild);

// Period tables.
void OpenCOINDB(const QString& dataFolder, qb::tables::DataSet& ds, bool commit, bool rebuild,
                const QString& period);
void OpenBILL(const QString& dataFolder, qb::tables::DataSet& ds, bool commit, bool rebuild,
              const QString& period);
void OpenDOCPAY(const QString& dataFolder, qb::tables::DataSet& ds, bool commit, bool rebuild,
                const QString& period);
void OpenDOCMEM(const QString& dataFolder, qb::tables::DataSet& ds, bool commit, bool rebuild,
                const QString& period);
void OpenDOCAUT(const QString& dataFolder, qb::tables::DataSet& ds, bool commit, bool rebuild,
                const QString& period);
void OpenTIMEZN(const QString& dataFolder, qb::tables::DataSet& ds, bool commit, bool rebuild, int year);
