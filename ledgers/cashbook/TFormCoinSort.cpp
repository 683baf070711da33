#include "ledgers/cashbook/TFormCoinSort.h"

namespace qb::ledgers {

TFormCoinSort::TFormCoinSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormCoinSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    // Item n is order n: the tags ZNB01, ZNB02 and ZNB03 of the month table.
    setChoices({{QStringLiteral("적요일자순"), 1}, {QStringLiteral("적요순"), 2}, {QStringLiteral("비고순"), 3}});
    setFixedSize(sizeHint().expandedTo(QSize(200, 0)));
    setPositionKey(QStringLiteral("CoinSort"), 300, 450);
}

} // namespace qb::ledgers
