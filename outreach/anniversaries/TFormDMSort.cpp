/*
 * Fills the shared sort dialog with the seven orders of the anniversary list; each caption is
 * paired with the number of its order, so a caption and its number must be changed together.
 */
#include "outreach/anniversaries/TFormDMSort.h"

namespace qb::outreach {

TFormDMSort::TFormDMSort(QWidget* parent) : TxSortDialog(parent) {
    setObjectName(QStringLiteral("FormDMSort"));
    setWindowTitle(QStringLiteral(" 정렬순서"));
    setChoices({{QStringLiteral("1.관리번호순"), 1},
                {QStringLiteral("2.기념일자순"), 2},
                {QStringLiteral("3.고객성명순"), 3},
                {QStringLiteral("4.기념내용순"), 4},
                {QStringLiteral("5.참고사항순"), 5},
                {QStringLiteral("6.고객분류순"), 6},
                {QStringLiteral("7.양력일자순"), 7}});
    setPositionKey(QStringLiteral("DMSort"), 290, 360);
}

} // namespace qb::outreach
