/*
 * Supplies the customer-specific parts of a generic record list: the columns, the three buttons
 * and the actions behind them. The base form gets its definition at construction and reaches the
 * rest through the overrides, which work on whichever record of the shared data set is current.
 * Deletion goes through GuestRecords, while search and sort go through the customer dialogs, so
 * little state is kept here beyond the delete button pointer.
 */
#include "orders/customers/TFormQBGuestAll.h"

#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "orders/customers/TFormQBGuestSort.h"
#include "orders/customers/uLibQBPrt.h"

using qb::kit::ListButton;
using qb::kit::TxColumn;

// Static because the constructor passes the result to the base class before this object exists,
// and because the register builds its own list from the same columns. The amount mask groups by
// thousands and keeps a last digit, so 1234567 shows as 1,234,567 and zero as 0.
QList<TxColumn> TFormQBGuestAll::Columns() {
    const QString money = QStringLiteral("###,###,##0");
    return {TxColumn(QStringLiteral("QBM01"), QStringLiteral("  고객번호"), 70, 'R'),
            TxColumn(QStringLiteral("QBM02"), QStringLiteral("등록일자"), 84),
            TxColumn(QStringLiteral("QBM03"), QStringLiteral("고객명"), 100),
            TxColumn(QStringLiteral("QBM04"), QStringLiteral("고객등급"), 60),
            TxColumn(QStringLiteral("QBM05"), QStringLiteral("최근거래일"), 84),
            TxColumn(QStringLiteral("QBM21"), QStringLiteral("우편번호"), 56),
            TxColumn(QStringLiteral("QBM22"), QStringLiteral("주소(행정구역)"), 180),
            TxColumn(QStringLiteral("QBM23"), QStringLiteral("주소(상세주소)"), 180),
            TxColumn(QStringLiteral("QBM24"), QStringLiteral("전화번호"), 112),
            TxColumn(QStringLiteral("QBM25"), QStringLiteral("휴대폰1"), 112),
            TxColumn(QStringLiteral("QBM26"), QStringLiteral("휴대폰2"), 112),
            TxColumn(QStringLiteral("QBM41"), QStringLiteral("  판매금액"), 80, 'R', money),
            TxColumn(QStringLiteral("QBM42"), QStringLiteral("판매수"), 48, 'R', QStringLiteral("##,##0")),
            TxColumn(QStringLiteral("ZNM18"), QStringLiteral("E-Mail"), 150)};
}

TFormQBGuestAll::TFormQBGuestAll(qb::tables::DataSet& guests, QWidget* parent)
    : TxAllRecordsForm(guests,
                       {QStringLiteral("FormQBGuestAll"),
                        QStringLiteral(" 전체보기"),
                        QStringLiteral("QBGuestAll"),
                        QStringLiteral("QBGuestAll"),
                        Columns(),
                        {{ListButton::Delete, "ButtonDelete", QStringLiteral("자료삭제[F4]"), {}},
                         {ListButton::Search, "ButtonSearch", QStringLiteral("자료검색[F5]"), {}},
                         {ListButton::Sort, "ButtonSort", QStringLiteral("정렬순서[F6]"), {}}}},
                       parent) {
    // The button belongs to the base; this is only a shortcut to it, so it can be fetched only
    // after the base constructor has run.
    ButtonDelete = button(ListButton::Delete);
}

// Name and number both come from the current record, the same one DeleteCurrent reads, so the
// current record must not change between the question and the deletion.
QString TFormQBGuestAll::DeleteQuestion() const {
    return records().field(QStringLiteral("QBM03")) + QStringLiteral("  (") +
           records().field(QStringLiteral("QBM01")) +
           QStringLiteral(" )\r\r확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 거래처정보와 관련된 모든 자료가 "
                          "삭제됩니다\r\r") +
           qb::orders::GuestRecords(xServerName()).DeletionNote(records().field(QStringLiteral("QBM01")));
}

void TFormQBGuestAll::DeleteCurrent() {
    qb::kit::WaitCursor wait;
    qb::orders::GuestRecords(xServerName())
        .DeleteGuestCascade(records(), records().field(QStringLiteral("QBM01")));
}

// Answers the record number of the customer picked, or 0 when the pick is given up.
qint64 TFormQBGuestAll::SearchRecord() {
    TPickGuestResult found;
    return PickGuestRecord({}, found) ? found.RecNo : 0;
}

void TFormQBGuestAll::SortTable() {
    TFormQBGuestSort sort(this);
    runSortDialog(sort);
}
