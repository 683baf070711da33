/*
 * Configures the kit's search dialog for ledger entries: it supplies the two searched fields, the
 * hint lines and the window's default place, and TxFindDialog does the searching.
 */
#include "ledgers/cashbook/TFormCoinFound.h"

namespace qb::ledgers {

namespace {
kit::FindLook coinFindLook() {
    kit::FindLook look;
    look.fields = {QStringLiteral("ZNB02"), QStringLiteral("ZNB03")};
    look.hints = {QStringLiteral("적요,비고중 한가지로 검색할 수 있습니다."),
                  QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다.")};
    look.positionKey = QStringLiteral("CoinFound");
    look.defTop = 290;
    look.defLeft = 400;
    return look;
}
} // namespace

TFormCoinFound::TFormCoinFound(QWidget* parent) : TxFindDialog(coinFindLook(), parent) {
    setObjectName(QStringLiteral("FormCoinFound"));
}

} // namespace qb::ledgers
