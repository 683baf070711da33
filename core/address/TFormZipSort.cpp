/*
 * Offers the two orders of the road-name table and lets only the keys 1 and 2 reach the base
 * dialog's key handling.
 */
#include "core/address/TFormZipSort.h"

#include <QKeyEvent>

TFormZipSort::TFormZipSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormZipSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    // The number beside each caption is the table order it stands for.
    setChoices({{QStringLiteral("1.우편번호순"), 1}, {QStringLiteral("2.주소순"), 2}});
    setPositionKey(QStringLiteral("ZIPSort"), 350, 420);
}

bool TFormZipSort::FormKeyDown(QKeyEvent* e) {
    // Only the items' own keys choose.
    if (e->text() == QLatin1String("1") || e->text() == QLatin1String("2"))
        return TxSortDialog::FormKeyDown(e);
    return false;
}
