/*
 * Lists the orders of one customer and opens either one of them or a new one. LoadGuestOrders
 * remembers the customer in m_guestNo, and everything after it relies on that member: the read
 * itself, AddOrder, and orderOfRow, since the rows carry no customer number. A closing order
 * window comes back through OrderWindowClosed, which loads the list anew.
 */
#include "orders/summaries/TFormQBGuestSum.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "orders/summaries/OrderSummary.h"
#include "orders/desk/TFormQBOrderData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using qb::kit::TxColumn;

namespace {
// Counted from 0 in the column list below, as is the state column 2 in the setup; moving a column
// means changing these too.
constexpr int kGuestSumOrderColumn = 1;
}

TFormQBGuestSum::TFormQBGuestSum(QWidget* parent)
    : TSummaryListForm(parent,
                       {QStringLiteral("QBGuestSum"), QStringLiteral("QBGuestSum"), QStringLiteral("개인별오더"), 2},
                       {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("접수번호"), 124),
                        TxColumn({}, QStringLiteral("상태"), 36, 'C'), TxColumn({}, QStringLiteral("접수일시"), 120),
                        TxColumn({}, QStringLiteral("품목명"), 290), TxColumn({}, QStringLiteral("묶음"), 44, 'R'),
                        TxColumn({}, QStringLiteral("   판매금액"), 90, 'R'),
                        TxColumn({}, QStringLiteral("   택배비"), 78, 'R'),
                        TxColumn({}, QStringLiteral("입금일자"), 80), TxColumn({}, QStringLiteral("입금자명"), 130)}) {
    setObjectName(QStringLiteral("FormQBGuestSum"));
    Title = QStringLiteral("개인별 오더관리 ");
    setWindowTitle(QLatin1Char(' ') + Title);
    ActionAdd = AdvStringGrid1->addPopupItem(QStringLiteral("&2. 오더추가 - 새로운 오더를 추가합니다"),
                                             [this] { press(ButtonAdd); });
    addExcelItem(3);
    ButtonAdd = newButton("ButtonAdd", QStringLiteral(" 오더추가[F9]"));
    buttonRow()->insertWidget(buttonRow()->indexOf(ButtonClose), ButtonAdd);
    LabelNote = new QLabel(this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    // One before ButtonChange is the stretch, so the note lands right after the sums. With six
    // caption and sum widgets the stretch is item 6 and ButtonChange item 7; the note becomes item
    // 6 and pushes the stretch to 7.
    buttonRow()->insertWidget(buttonRow()->indexOf(ButtonChange) - 1, LabelNote);
    onClick(ButtonAdd, [this] { AddOrder(); });
    bindKey(Qt::Key_F9, ButtonAdd);
    setFixedSize(1080, 480);
}

void TFormQBGuestSum::LoadGuestOrders(const QString& guestNo, const QString&) {
    // Set before the read, so even when that fails, AddOrder works for the customer asked for and
    // not for the one before.
    m_guestNo = xIsBlank(guestNo) ? QString() : qb::orders::GuestRecords::GuestNo(guestNo);
    // folder() is called inside the function because load renews the folder just before running
    // it; a value taken earlier could be out of date.
    load([&] { return qb::orders::LoadGuestOrderRows(folder(), m_guestNo); });
}

void TFormQBGuestSum::OrderWindowClosed(const QString& guestNo, const QString& guestName) {
    LoadGuestOrders(guestNo, guestName);
}

// Runs twice in a successful load, first with the empty list that clears the window, so an old
// note does not outlast its rows.
void TFormQBGuestSum::listShown(const qb::orders::SummaryList& list) {
    LabelNote->setText(qb::orders::leftOutText(list.LeftOut));
}

void TFormQBGuestSum::AddOrder() {
    qb::orders::OpenOrderWindow(this, caller(), QStringLiteral("ADD"), m_guestNo);
}

bool TFormQBGuestSum::orderOfRow(int row, QString& orderNo, QString& guestNo) {
    orderNo = AdvStringGrid1->cell(row, kGuestSumOrderColumn);
    guestNo = m_guestNo;
    if (!xIsBlank(orderNo)) return true;
    xMessage(blankOrderText());
    return false;
}
