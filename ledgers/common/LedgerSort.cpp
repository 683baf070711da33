/*
 * Gives the deposit, loan and card ledgers their sort dialogs: each constructor hands its own
 * captions, column count and default place to setUpLedgerSort, and the choosing itself is left to
 * TxSortDialog.
 */
#include "ledgers/common/LedgerSort.h"

namespace qb::ledgers {

namespace {

void setUpLedgerSort(kit::TxSortDialog& d, const char* name, const QStringList& items, int columns,
                     const QString& key, int top, int left) {
    d.setObjectName(QString::fromLatin1(name));
    d.setWindowTitle(QStringLiteral(" 정렬순서"));
    QList<kit::SortChoice> choices;
    for (const QString& item : items)
        choices.append({item, 0});
    d.setChoices(choices, columns);
    // The size is taken after setChoices, so that the hint covers the items. The width is at least
    // 200: a hint of 150 x 90 becomes 200 x 90, with the height untouched.
    d.setFixedSize(d.sizeHint().expandedTo(QSize(200, 0)));
    d.setPositionKey(key, top, left);
}

} // namespace

TFormBankSort::TFormBankSort(QWidget* parent) : TxSortDialog(parent) {
    setUpLedgerSort(*this, "FormBankSort",
                    {QStringLiteral("1.적요일자순"), QStringLiteral("2.적요순"), QStringLiteral("3.거래은행순")}, 3,
                    QStringLiteral("BankSort"), 280, 450);
}

TFormLentSort::TFormLentSort(QWidget* parent) : TxSortDialog(parent) {
    setUpLedgerSort(*this, "FormLentSort", {QStringLiteral("적요일자순"), QStringLiteral("거래은행순")}, 2,
                    QStringLiteral("LentSort"), 350, 420);
}

TFormCardSort::TFormCardSort(QWidget* parent) : TxSortDialog(parent) {
    setUpLedgerSort(*this, "FormCardSort", {QStringLiteral("1.적요일자순"), QStringLiteral("2.거래카드순")}, 2,
                    QStringLiteral("CardSort"), 300, 450);
}

} // namespace qb::ledgers
