/*
 * Defines the loan list by data alone: the form's shape, the opener OpenZNLENT and the pairing of
 * template marks with fields, which LedgerListReport prints.
 */
#include "ledgers/bank/TZNPrt95.h"

#include "core/tables/uLibZN.h"

namespace qb::ledgers {

TZNPrt95::TZNPrt95()
    : LedgerListReport({"ZNPRT#95", 9, 6, 6}, &OpenZNLENT,
                       {{".ZNB01", "ZNB01", QStringLiteral("적요일")},
                        {".ZNB02", "ZNB02", QStringLiteral("적요")},
                        {".ZNB03", "ZNB03", QStringLiteral("거래은행")},
                        {".ZNB11", "ZNB11", QStringLiteral("상환액"), true},
                        {".ZNB12", "ZNB12", QStringLiteral("미상황액"), true}}) {}

} // namespace qb::ledgers
