/*
 * Ties a cash-receipt table to a grid on show and unties it on close.
 */
#include "billing/cashreceipts/ECashGrid.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"

namespace qb::billing {

bool ShowECashTable(kit::TxDBGrid* grid, tables::DataSet& table, const QString& dataFolder,
                    const QString& order, quint32 color) {
    grid->setFixedColor(kit::toQColor(color));
    kit::guarded([&] {
        OpenZNECASH(dataFolder, table, false, false);
        table.setOrderTag(order);
    });
    // After a failed opening the grid gets no cursor, yet its layout is still loaded.
    grid->setCursor(table.active() ? &table : nullptr);
    grid->loadLayout();
    grid->markSortColumn();
    grid->refresh();
    return table.active();
}

void CloseECashTable(kit::TxDBGrid* grid, tables::DataSet& table) {
    // Save the layout, detach the grid, then close: the grid must not keep a closed table.
    grid->saveLayout();
    grid->setCursor(nullptr);
    table.close();
}

} // namespace qb::billing
