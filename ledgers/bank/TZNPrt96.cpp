/*
 * Prints card payments through LedgerListReport and adds up four amounts on the way. start()
 * clears the sums, record() adds each row before the base prints it, and footer() shows them once
 * the rows have run out.
 */
#include "ledgers/bank/TZNPrt96.h"

#include "core/tables/uLibZN.h"

namespace qb::ledgers {

namespace {
// The order is shared with m_sums and the marks in footer(): index 0 is ZNB11 and prints as
// .SUM11, index 3 is ZNB14 and prints as .SUM14.
const char* const kCardAmountFields[4] = {"ZNB11", "ZNB12", "ZNB13", "ZNB14"};
} // namespace

TZNPrt96::TZNPrt96()
    : LedgerListReport({"ZNPRT#96", 11, 6, 6}, &OpenZNCARD,
                       {{".ZNB01", "ZNB01", QStringLiteral("적요일")},
                        {".ZNB02", "ZNB02", QStringLiteral("해당년월")},
                        {".ZNB03", "ZNB03", QStringLiteral("거래카드")},
                        {".ZNB04", "ZNB04", QStringLiteral("비고")},
                        {".ZNB05", "ZNB05", QStringLiteral("기타사항")},
                        {".ZNB11", "ZNB11", QStringLiteral("일시불"), true},
                        {".ZNB12", "ZNB12", QStringLiteral("할부금"), true},
                        {".ZNB13", "ZNB13", QStringLiteral("서비스"), true},
                        {".ZNB14", "ZNB14", QStringLiteral("납입총액"), true}}) {}

void TZNPrt96::start() {
    LedgerListReport::start();
    for (qint64& s : m_sums)
        s = 0;
}

void TZNPrt96::record() {
    for (int i = 0; i < 4; ++i)
        m_sums[i] += rows().integer(QLatin1String(kCardAmountFields[i]));
    LedgerListReport::record();
}

void TZNPrt96::footer() {
    // The sums run over the whole report, not one page, so a foot printed while rows remain leaves
    // them out.
    if (rows().eof()) {
        const QString mask = QStringLiteral("999,999,999");
        const aReplaceItems sums = {{QStringLiteral(".SUM11"), Figure(m_sums[0], mask), {}},
                                    {QStringLiteral(".SUM12"), Figure(m_sums[1], mask), {}},
                                    {QStringLiteral(".SUM13"), Figure(m_sums[2], mask), {}},
                                    {QStringLiteral(".SUM14"), Figure(m_sums[3], mask), {}}};
        printLine(9, sums);
        printLine(10, sums);
    }
    printLine(11);
    printLine(12);
}

} // namespace qb::ledgers
