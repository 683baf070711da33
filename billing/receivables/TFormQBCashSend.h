#pragma once
// TFormQBCashSend (" 영수관리 - 전자세금계산서/현금영수증 발행"): the receipts
// that orders ask for (QBH07 "현금영수" or "전자세금"), issued in one batch.
//
// Tab " 1.승인대상 " lists the orders whose receipt is not issued; F12 issues
// those whose box "제외" is clear: a cash receipt at the telecom company's
// service (ECashService) with its row in ZNECASH.DBF, or an electronic tax
// invoice at the tax-invoice service (TaxBaroService) with its document in
// ZNTAX.DBF and ZNTAXB.DBF. An order without a fitting business registration
// comes ticked (left out) until the operator clears its box. Tab
// " 2.승인완료 " lists the issued ones; F12 there cancels the ticked ones.
//
// Each order is locked while its receipt is issued or cancelled and read
// again first, so an order another PC has handled meanwhile is passed over;
// the receipt's records and the order are written before the lock goes
// (OrderPayments). A refusal is written into the order and the batch goes
// on; a service that cannot be reached, stalls or answers nonsense raises
// its error, which ends the batch at that row (the rows before it keep what
// was written).
//
// The window lives for the run, stays on top and takes the function keys
// before its controls; each key presses the button of the tab in front.

#include "billing/receivables/OrderPayments.h"
#include "core/kit/TxForm.h"

class QAction;
class QPushButton;
class QTabWidget;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBCashSend : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormQBCashSend(QWidget* parent = nullptr);
    ~TFormQBCashSend() override;

    // The columns of the pending list (tab 1).
    enum PendingColumn {
        PColNo,         // "순번"
        PColReceiptNo,  // "영수증번호"
        PColState,      // "상태"
        PColDateTime,   // "접수일시"
        PColGuestNo,    // "  고객번호"
        PColName,       // "고객명"
        PColSales,      // "   판매금액"
        PColFreight,    // "   택배비"
        PColPaidDate,   // "입금일자"
        PColBank,       // "입금은행"
        PColPayer,      // "입금자명"
        PColKind,       // "영수증"
        PColTick,       // " 승인": the box "제외"
        PColReceiptSt,  // "영수상태"
        PColResult,     // "영수결과"
        PColIdKind,     // "구분"
        PColIdNumber,   // "사업자정보"
        PColPhone,      // "전화번호"
        PColMobile,     // "휴대폰1"
        PColMobile2,    // "휴대폰2"
        PColGoods,      // "품목명"
        PColBundles,    // "묶음"
        PColCeo,        // "대표자명"
        PColCompany,    // "상호"
        PColAddr1,      // "행정주소"
        PColAddr2,      // "상세주소"
        PColBizType,    // "업태"
        PColBizItem,    // "종목"
        PColContact,    // "담당자명"
        PColContactMob, // "휴대폰"
        PColEmail,      // "이메일"
        PColOrderNo,    // "접수번호"
        PColRecNo,      // "자료위치"
        PendingColumns
    };
    // The columns of the completed list (tab 2); 0 to 14 as above.
    enum DoneColumn {
        DColGoods = 15, // "품목명"
        DColBundles,    // "묶음"
        DColOrderNo,    // "접수번호"
        DColRecNo,      // "자료위치"
        DoneColumns
    };

    // The controls of one list tab.
    struct ListTab {
        QWidget* Page = nullptr;
        qb::kit::TxStringGrid* Grid = nullptr; // AdvStringGrid1, AdvStringGrid2
        QPushButton* ButtonSend = nullptr;     // "   승인작업[F12]", "   승인취소[F12]"
        QPushButton* ButtonGuest = nullptr;    // " 거래처정보[F2]"
        QPushButton* ButtonOrder = nullptr;    // " 오더변경[F3]" (tab 1 only)
        QPushButton* ButtonRefresh = nullptr;  // " 화면갱신[F4]"
        QPushButton* ButtonExit = nullptr;     // " 닫기[Esc]"
        QAction* ActionExcel = nullptr;        // "&1. 엑셀로 저장하기 ..."
    };

    // ---- the window's operations (buttons, keys and boxes run these)
    void SetUpPendingGrid();
    void LoadPendingList();
    void SetUpDoneGrid();
    void LoadDoneList();
    // Issues the receipts of the pending rows whose box is clear (F12, tab 1).
    void IssueReceipts();
    // Cancels the receipts of the ticked completed rows (F12, tab 2).
    void CancelReceipts();
    // Opens (or brings forward) the order window of the current pending row.
    void OpenOrderWindow();
    void ShowGuest();  // F2
    void Refresh();    // F4
    void ExportList(); // pop-up item 1
    // The box of a row's column 12 turned over, as a click or the space bar does.
    void ToggleRow(int row);

    // The tab in front: 1 or 2.
    int ActiveTab() const;
    ListTab& Tab(int list) { return list == 2 ? Tab2 : Tab1; }
    qb::kit::TxStringGrid* activeGrid() const;

    static QString noOrderNoText();
    static QString noReceiptText(); // "영수번호없음"
    // The orders left out of an issue because another PC changed them, one a line.
    static QString changedOrdersText(const QStringList& orders);

    // ---- controls
    QTabWidget* PageControl1 = nullptr;
    ListTab Tab1;
    ListTab Tab2;

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void buildListTab(ListTab& tab, int list);
    void wire();
    void tabChanged(int index);
    void loadList(int list);
    void fillPendingRow(int row, const qb::billing::ReceiptOrder& r);
    void fillDoneRow(int row, const qb::billing::ReceiptOrder& r);
    // The box of column 12, its cell yellow while ticked.
    void setTick(qb::kit::TxStringGrid* grid, int row, bool ticked);
    void clearTick(qb::kit::TxStringGrid* grid, int row, const QString& text);
    bool hasTick(qb::kit::TxStringGrid* grid, int row) const;
    bool ticked(qb::kit::TxStringGrid* grid, int row) const;
    int currentRow() const;

    // One row of each batch.
    void issueRow(int row, QStringList& changed);
    void cancelRow(int row);
    qb::billing::ReceiptOutcome issueCash(int row, qint64 supply, qint64 tax);
    qb::billing::ReceiptOutcome issueTax(int row, qint64 supply, qint64 tax, QString& raised);
    qb::billing::ReceiptOutcome cancelCash(const QString& number);
    qb::billing::ReceiptOutcome cancelTax(const QString& number);

    QString m_folder;
};
