/*
 * Builds the three search dialogs of the ledgers out of data alone. Each constructor passes the
 * look made by ledgerFindLook to TxFindDialog and then sets its object name; the search behaviour
 * is inherited. What differs between the ledgers is the field list, the hint lines, the position
 * key and the default place.
 */
#include "ledgers/common/LedgerFound.h"

namespace qb::ledgers {

namespace {

// Called in the initializer lists, because the base class needs the finished look before a
// constructor body runs. `top` comes before `left`: 250, 320 puts the deposit search at top 250,
// left 320.
kit::FindLook ledgerFindLook(QStringList fields, const QString& hint, const QString& enterLine, const QString& key,
                             int top, int left) {
    kit::FindLook look;
    look.fields = std::move(fields);
    look.hints = {hint, enterLine};
    look.positionKey = key;
    look.defTop = top;
    look.defLeft = left;
    return look;
}

} // namespace

TFormBankFound::TFormBankFound(QWidget* parent)
    : TxFindDialog(ledgerFindLook({QStringLiteral("ZNB01"), QStringLiteral("ZNB02"), QStringLiteral("ZNB03")},
                                  QStringLiteral("적요일자,적요,거래은행중 한가지로 검색할 수 있습니다."),
                                  QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다."),
                                  QStringLiteral("BankFound"), 250, 320),
                   parent) {
    setObjectName(QStringLiteral("FormBankFound"));
}

TFormLentFound::TFormLentFound(QWidget* parent)
    : TxFindDialog(ledgerFindLook({QStringLiteral("ZNB01"), QStringLiteral("ZNB03")},
                                  QStringLiteral("적요일자,거래은행중 한가지로 검색할 수 있습니다"),
                                  QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"),
                                  QStringLiteral("LentFound"), 320, 280),
                   parent) {
    setObjectName(QStringLiteral("FormLentFound"));
}

TFormCardFound::TFormCardFound(QWidget* parent)
    : TxFindDialog(ledgerFindLook({QStringLiteral("ZNB01"), QStringLiteral("ZNB03")},
                                  QStringLiteral("적요일자,거래카드중 한가지로 검색할 수 있습니다"),
                                  QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색 시작합니다"),
                                  QStringLiteral("CardFound"), 280, 320),
                   parent) {
    setObjectName(QStringLiteral("FormCardFound"));
}

} // namespace qb::ledgers
