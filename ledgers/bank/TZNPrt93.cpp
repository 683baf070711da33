/*
 * Supplies the deposit list's layout and columns; LedgerListReport does the printing.
 */
#include "ledgers/bank/TZNPrt93.h"

#include "core/tables/uLibZN.h"

namespace qb::ledgers {

// Each entry ties a template mark such as .ZNB11 to its field and caption; true is given for the
// three amounts.
TZNPrt93::TZNPrt93()
    : LedgerListReport({"ZNPRT#93", 9, 8, 6}, &OpenZNBANK,
                       {{".ZNB01", "ZNB01", QStringLiteral("적요일")},
                        {".ZNB02", "ZNB02", QStringLiteral("적요")},
                        {".ZNB03", "ZNB03", QStringLiteral("거래은행")},
                        {".ZNB11", "ZNB11", QStringLiteral("입 금 액"), true},
                        {".ZNB12", "ZNB12", QStringLiteral("출 금 액"), true},
                        {".ZNB13", "ZNB13", QStringLiteral("잔    액"), true}}) {}

} // namespace qb::ledgers
