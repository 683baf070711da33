#pragma once
// Space in the billing registers: the current record marked or unmarked with
// the register's mark, the list moved on to the next record (the last one
// staying current at the end) and shown again.

#include <QString>

namespace qb::kit {
class TxListForm;
}
namespace qb::tables {
class DataSet;
}

namespace qb::billing {

void ToggleRegisterMark(kit::TxListForm& list, tables::DataSet& table, const QString& markField,
                        const QString& mark, qint64& count);

} // namespace qb::billing
