#include "company/quotes/TFormZNGJSort.h"

namespace qb::company {

TFormZNGJSort::TFormZNGJSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormZNGJSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    // Item n is order n: the tags ZNGJ01, ZNGJ02 and ZNGJ04.
    setChoices({{QStringLiteral("1.문서번호순"), 1},
                {QStringLiteral("2.견적일순"), 2},
                {QStringLiteral("3.판매처순"), 3}});
    setFixedSize(sizeHint().expandedTo(QSize(200, 0)));
    setPositionKey(QStringLiteral("ZNGJSort"), 320, 420);
}

} // namespace qb::company
