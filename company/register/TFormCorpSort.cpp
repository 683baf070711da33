/*
 * Builds the companies' sort dialog on TxSortDialog: the constructor only supplies the choices,
 * the size and the key of the window's position.
 */
#include "company/register/TFormCorpSort.h"

TFormCorpSort::TFormCorpSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormCorpSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    // Item n is order n: the tags of ZNC.DBF in their order.
    QList<qb::kit::SortChoice> items;
    for (const char* caption : {"1.업체명순", "2.고객분류순", "3.관리번호순", "4.구분코드순", "5.구분일자순",
                                "6.D.M 우편순", "7.사업부주소순", "8.본사주소순", "9.기타사항순"})
        items.append({QString::fromUtf8(caption), int(items.size()) + 1});
    setChoices(items, 2);
    // Taken after setChoices(), since the hint depends on the items; 260 is only the least width.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
    setPositionKey(QStringLiteral("ZNCorpSort"), 320, 370);
}
