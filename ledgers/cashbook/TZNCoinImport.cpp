#include "ledgers/cashbook/TZNCoinImport.h"

#include "core/kit/TxCursor.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

#include <QScopeGuard>

namespace qb::ledgers {

namespace {
const QString kImportTag = QStringLiteral("ZNB02");
}

void RunLedgerImport(tables::DataSet* table, const QString& tag, const QString& title,
                     TFormExcel2DBF::ImportRowFn onRow, QWidget* parent) {
    if (!table) return;
    const int order = table->order();
    table->setOrderTag(tag);
    table->disableControls();
    const auto restore = qScopeGuard([&] {
        if (!table->active()) return;
        table->setOrder(order);
        table->enableControls();
    });
    TFormExcel2DBF dialog(parent);
    dialog.Title = title;
    dialog.Table = table;
    dialog.OnImportRow = std::move(onRow);
    dialog.exec();
}

void TZNCoinImport::Execute(QWidget* parent) {
    RunLedgerImport(Table, kImportTag, Title(),
                    [this](const QString& mode, const TFormExcel2DBF::Cells& cells, QString& answer) {
                        ImportRow(mode, cells, answer);
                    },
                    parent);
}

void TZNCoinImport::ImportRow(const QString& mode, const TFormExcel2DBF::Cells& cells, QString& answer) {
    if (xIsBlank(cells[0] + cells[1])) {
        answer = QStringLiteral("E");
        return;
    }
    const QString day = xPadLeft(xTrim(cells[0]), 2, '0');
    const QString summary = xPadRight(xTrim(cells[1]), 12);
    // The remark as its field keeps it, so that a longer one finds its entry.
    const QString remark = cells[2];
    const QString key = summary + xPadRight(remark, 26) + day;
    QString note = cells[8];
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    // Emptying the table ("init") reopens it in its first order.
    if (Table->tagName(Table->order()).compare(kImportTag, Qt::CaseInsensitive) != 0) Table->setOrderTag(kImportTag);
    bool append = true;
    if (mode != QLatin1String("init")) {
        const bool found = Table->seek(key);
        if (found && mode == QLatin1String("skip")) {
            answer = QStringLiteral("D");
            return;
        }
        append = !found;
    }
    Table->writeRecord(append, [&] {
        Table->setField(QStringLiteral("ZNB01"), day);
        Table->setField(QStringLiteral("ZNB02"), summary);
        Table->setField(QStringLiteral("ZNB03"), remark);
        Table->setInteger(QStringLiteral("ZNB12"), xStrToInt(cells[3]));
        Table->setInteger(QStringLiteral("ZNB11"), xStrToInt(cells[4]));
        Table->setInteger(QStringLiteral("ZNB13"), xStrToInt(cells[5]));
        Table->setInteger(QStringLiteral("ZNB14"), xStrToInt(cells[6]));
        Table->setField(QStringLiteral("ZNB04"), cells[7]);
        Table->setField(QStringLiteral("ZNB09"), note);
    });
    answer = QStringLiteral("N");
}

} // namespace qb::ledgers
