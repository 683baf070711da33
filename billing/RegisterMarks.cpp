/*
 * Marks or unmarks the current record of a list passed in from outside, with the same steps as
 * TxMarkRegister::ToggleMark(); without a current record nothing happens.
 */
#include "billing/RegisterMarks.h"

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "core/module/xModuleQuery.h"

namespace qb::billing {

void ToggleRegisterMark(kit::TxListForm& list, tables::DataSet& table, const QString& markField,
                        const QString& mark, qint64& count) {
    if (!table.active() || table.eof()) return;
    xToggleMark(table, markField, mark, count);
    if (table.eof()) table.goBottom();
    list.RefreshList();
    list.ShowCurrent();
}

} // namespace qb::billing
