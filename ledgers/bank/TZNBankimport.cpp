/*
 * Reads sheet rows into the deposit ledger. Execute hands ImportRow to the import run as its row
 * callback; ImportRow skips a blank row, refuses a bad one by throwing, and otherwise passes a key
 * and a field writer to the run, which returns the outcome.
 */
#include "ledgers/bank/TZNBankimport.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "ledgers/cashbook/TZNCoinImport.h"


namespace qb::ledgers {

namespace {
const QString kBankImportTag = QStringLiteral("ZNB02");
}

// Table must be set beforehand: it starts as null, and ImportRow dereferences it.
void TZNBankimport::Execute(QWidget* parent) {
    RunLedgerImport(Table, kBankImportTag, Title(),
                    [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
                        return ImportRow(run, cells);
                    },
                    parent);
}

// Entries 0 to 8 are read without a size check, so each row must bring at least nine cells.
qb::excel::RowOutcome TZNBankimport::ImportRow(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
    using qb::excel::NumberCell;
    // The columns as the ledger's export names them.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("ZNB01"), QStringLiteral("적요일")}, {QStringLiteral("ZNB02"), QStringLiteral("적요")},
        {QStringLiteral("ZNB03"), QStringLiteral("거래은행")}, {QStringLiteral("ZNB12"), QStringLiteral("출금액")},
        {QStringLiteral("ZNB11"), QStringLiteral("입금액")}, {QStringLiteral("ZNB13"), QStringLiteral("잔액")},
        {QStringLiteral("ZNB04"), QStringLiteral("비고")},   {QStringLiteral("ZNB05"), QStringLiteral("기타사항")}};
    run.setCaptions(captions);
    if (xIsBlank(cells[0])) return run.blank();
    // Set before the checks that can throw, so that a refused row already has its name.
    run.nameRow(xTrim(cells[0]) + QLatin1Char(' ') + xTrim(cells[1]));
    const QString day = qb::excel::DateCell(cells[0], QStringLiteral("적요일"));
    if (day.isEmpty())
        throw qb::excel::RowRefused(QStringLiteral("적요일 \"") + xTrim(cells[0]) + QStringLiteral("\" : 날짜가 아닙니다"));
    // Every entry belongs to an account: the balances are kept by account.
    if (xIsBlank(cells[2])) throw qb::excel::RowRefused(QStringLiteral("거래은행이 비어 있습니다"));
    const QString description = cells[1];
    const QString account = cells[2];
    // Withdrawal comes before deposit in the sheet, so cell 3 goes to ZNB12 and cell 4 to ZNB11.
    // All amounts are read before anything is stored.
    const qint64 withdrawal = NumberCell(cells[3], QStringLiteral("출금액"));
    const qint64 deposit = NumberCell(cells[4], QStringLiteral("입금액"));
    const qint64 balance = NumberCell(cells[5], QStringLiteral("잔액"));
    QString memo = cells[8];
    // Reducing to \n first keeps an existing \r\n from becoming \r\r\n: "a\r\nb\nc" turns into
    // "a\nb\nc" and then "a\r\nb\r\nc".
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const qb::excel::RowKey key{kBankImportTag,
                                2,
                                {{QStringLiteral("ZNB02"), description},
                                 {QStringLiteral("ZNB01"), day},
                                 {QStringLiteral("ZNB03"), account}}};
    return run.store(*Table, key, [&] {
        Table->setField(QStringLiteral("ZNB01"), day);
        Table->setField(QStringLiteral("ZNB02"), description);
        Table->setField(QStringLiteral("ZNB03"), account);
        Table->setInteger(QStringLiteral("ZNB12"), withdrawal);
        Table->setInteger(QStringLiteral("ZNB11"), deposit);
        Table->setInteger(QStringLiteral("ZNB13"), balance);
        Table->setField(QStringLiteral("ZNB04"), cells[6]);
        Table->setField(QStringLiteral("ZNB05"), cells[7]);
        Table->setField(QStringLiteral("ZNB09"), memo);
    });
}

} // namespace qb::ledgers
