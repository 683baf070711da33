#include "ledgers/bank/TZNBankimport.h"

#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "ledgers/cashbook/TZNCoinImport.h"

#include <QDate>

namespace qb::ledgers {

namespace {
const QString kBankImportTag = QStringLiteral("ZNB02");
}

void TZNBankimport::Execute(QWidget* parent) {
    RunLedgerImport(Table, kBankImportTag, Title(),
                    [this](const QString& mode, const TFormExcel2DBF::Cells& cells, QString& answer) {
                        ImportRow(mode, cells, answer);
                    },
                    parent);
}

void TZNBankimport::ImportRow(const QString& mode, const TFormExcel2DBF::Cells& cells, QString& answer) {
    const QString day = xParseDate(cells[0]);
    if (xIsBlank(cells[0]) || xTrim(cells[0]) == QStringLiteral(".  .") ||
        !QDate::fromString(day, QStringLiteral("yyyy.MM.dd")).isValid()) {
        answer = QStringLiteral("E");
        return;
    }
    const QString description = xPadRight(cells[1], Table->fieldWidth(QStringLiteral("ZNB02")));
    const QString key = description + day;
    QString memo = cells[8];
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    // Emptying the table ("init") reopens it in its first order.
    if (Table->tagName(Table->order()).compare(kBankImportTag, Qt::CaseInsensitive) != 0)
        Table->setOrderTag(kBankImportTag);
    const bool found = Table->seek(key);
    if (found && mode != QLatin1String("over")) {
        answer = QStringLiteral("D");
        return;
    }
    Table->writeRecord(!found, [&] {
        Table->setField(QStringLiteral("ZNB01"), day);
        Table->setField(QStringLiteral("ZNB02"), description);
        Table->setField(QStringLiteral("ZNB03"), cells[2]);
        Table->setInteger(QStringLiteral("ZNB12"), xStrToInt(cells[3]));
        Table->setInteger(QStringLiteral("ZNB11"), xStrToInt(cells[4]));
        Table->setInteger(QStringLiteral("ZNB13"), xStrToInt(cells[5]));
        Table->setField(QStringLiteral("ZNB04"), cells[6]);
        Table->setField(QStringLiteral("ZNB05"), cells[7]);
        Table->setField(QStringLiteral("ZNB09"), memo);
    });
    answer = QStringLiteral("N");
}

} // namespace qb::ledgers
