#include "orders/customers/TFormQBGuestSort.h"

TFormQBGuestSort::TFormQBGuestSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormQBGuestSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    // Item n is order n: the tags of QBM.DBF in their order.
    QList<qb::kit::SortChoice> items;
    for (const char* caption : {"1.고객번호", "2.등록일자", "3.고객명", "4.고객등급", "5.최근거래일", "6.우편번호",
                                "7.행정구역", "8.전화번호", "9.휴대폰", "10.판매금액", "11.판매횟수", "12.미수금"})
        items.append({QString::fromUtf8(caption), int(items.size()) + 1});
    setChoices(items);
    // A dialog of its list's size, not the default size of a sizeable window.
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
    setPositionKey(QStringLiteral("QBGuestSort"), 220, 330);
}
