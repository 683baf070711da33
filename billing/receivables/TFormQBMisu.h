#pragma once
// TFormQBMisu (" 미결관리"): the receivables. Orders the courier run left
// "미결" are listed on two tabs, " 1.미결명단 " those with nothing paid and
// " 2.부분미결  " those with a part paid; a third tab, " 3. 문자메시지 ", holds
// the dunning text and the sender number (<program>\LOG\QBTYPE.INI [MISU]).
//
// From the lists the operator records payments (the "입금" box; on tab 2 also
// the four payment cells typed into), sends dunning texts through the
// text-message dispatcher and logs them in QBT.DBF, opens the customer card
// (F2), the order window (F3, double-click), the courier's tracking page (F6)
// and exports a list to Excel; F5 of tab 1 imports payments from a sheet
// (TFormQBMisuEnt). The payments are OrderPayments'; the window binds the
// cells to them.
//
// The window lives for the run, stays on top and takes the function keys
// before its controls; each key presses the button of the tab in front. An
// order window opened from here (caller "QBMisu") reloads the list in front
// when it closes (RefreshMisuList), at the row F2 or F3 remembered.

#include "billing/receivables/OrderPayments.h"
#include "core/kit/TxForm.h"
#include "orders/desk/TOrderCaller.h"

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TxEdit;
class TxSMS;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBMisu : public qb::kit::TxForm, public qb::orders::TOrderCaller {
    Q_OBJECT
  public:
    explicit TFormQBMisu(QWidget* parent = nullptr);
    ~TFormQBMisu() override;

    // The columns of both lists.
    enum Column {
        ColNo,       // "순번"
        ColDateTime, // "접수일시"
        ColDue,      // "   미결금액"
        ColText,     // "문자": the box of the group text
        ColPay,      // "입금": the payment box
        ColPaid,     // "입금액"
        ColPaidDate, // "입금일자"
        ColBank,     // "입금은행"
        ColPayer,    // "입금자명"
        ColName,     // "고객명"
        ColPhone,    // "전화번호"
        ColMobile,   // "휴대폰"
        ColWaybill,  // "택배송장번호"
        ColSent,     // "배송일자"
        ColTaker,    // "접수자"
        ColGoods,    // "품목명"
        ColSales,    // "   판매금액"
        ColBundles,  // "묶음"
        ColFreight,  // "   택배비"
        ColAddress,  // "고객주소"
        ColMobile2,  // "휴대폰2"
        ColGuestNo,  // "  고객번호"
        ColOrderNo,  // "접수번호"
        ColumnCount
    };

    // The controls of one list tab.
    struct ListTab {
        QWidget* Page = nullptr;
        qb::kit::TxStringGrid* Grid = nullptr; // AdvStringGrid1, AdvStringGrid2
        QPushButton* ButtonGuest = nullptr;    // " 거래처정보[F2]"
        QPushButton* ButtonOrder = nullptr;    // " 오더변경[F3]"
        QPushButton* ButtonRefresh = nullptr;  // " 화면갱신[F4]"
        QPushButton* ButtonImport = nullptr;   // " 엑셀로 승인작업[F5]" (tab 1 only)
        QPushButton* ButtonTrace = nullptr;    // " 배송조회[F6]  "
        QPushButton* ButtonSendOne = nullptr;  // "  개별문자[F7]"
        QPushButton* ButtonSendAll = nullptr;  // "  단체문자[F8]"
        QPushButton* ButtonClose = nullptr;    // " 닫기[Esc]"
        QLabel* LabelCount = nullptr;
        QAction* ActionExcel = nullptr;  // "&1. 엑셀로 저장하기 ..."
        QAction* ActionSelect = nullptr; // "&2. 문자선택 ..."
    };

    // ---- operations of other windows
    // Reloads the list of the tab in front (nothing on tab 3).
    void RefreshMisuList();
    void OrderWindowClosed(const QString& guestNo, const QString& guestName) override;

    // ---- the window's operations (the buttons, keys, boxes and cells run these)
    void LoadUnpaidList();
    void LoadPartPaidList();
    // Opens (or brings forward) the order window of an order.
    void OpenOrderWindow(const QString& orderNo, const QString& customerNo);
    // The dunning text of a row: the template with its placeholders filled.
    QString FillMisuText(int row) const;
    // The "입금" box of list 1 ticked (paid in full) or cleared.
    void SaveUnpaidPayment(int row, bool paid);
    // The "입금" box of list 2 changed: the order is settled.
    void CompletePartPaid(int row);
    // A payment cell of list 2 typed into: the row's payment is written.
    void SavePartPayment(int row);
    // Logs a text of the list in front for the customer.
    void LogMisuText(const QString& customerNo, const QString& mobile);
    // The settings into the window (and with `show` onto tab 3), from the
    // program folder or, with `fromData`, from the data folder.
    void ReadMisuSettings(bool show, bool fromData);
    void SaveMisuSettings();

    void ShowGuest();           // F2
    void ChangeOrder();         // F3
    void ImportPayments();      // F5
    void ShowTrace();           // F6
    void SendOne();             // F7
    void SendAll();             // F8
    void SelectTextRows();      // pop-up item 2
    void ExportList();          // pop-up item 1
    void FetchServerSettings(); // "  서버에서 환경설정 가져오기 "

    // The list in front: 1 or 2; 3 for the settings.
    int ActiveTab() const;
    ListTab& Tab(int list) { return list == 2 ? Tab2 : Tab1; }
    // The address of the courier's tracking page for a waybill number.
    static QString TraceAddress(const QString& waybill);

    // The settings as read last.
    QString MessageOK = QStringLiteral("N");
    QString Message = QStringLiteral("메시지");
    QString MobileK;

    // Texts the window shows.
    static QString noGuestNoText();
    static QString noOrderNoText();
    static QString groupNoticeText();
    static QString testQuestionText();
    static QString groupSummaryText(int sent, int failed);
    static QString noSettingsText();
    static QString fetchQuestionText();
    static QString badPaidDateText(const QString& typed);
    static QString badPaidAmountText(const QString& typed, const QString& why);

    // ---- controls
    QTabWidget* PageControl1 = nullptr;
    ListTab Tab1;
    ListTab Tab2;
    QWidget* TabSheet3 = nullptr;
    QCheckBox* CheckBoxMessageOK = nullptr; // "1. 미결고객에게 문자를 보낼 때 ..."
    QLineEdit* EditMessage = nullptr;
    TxEdit* xEditMobileK = nullptr;
    QPushButton* ButtonSave = nullptr;   // "  저장[F12]"
    QPushButton* ButtonClose3 = nullptr; // "   닫기[Esc]"
    QPushButton* ButtonServer = nullptr; // "  서버에서 환경설정 가져오기 "

  protected:
    void FormShow() override;

  private:
    void buildListTab(ListTab& tab, int list);
    void buildSettingsTab();
    void wire();
    void wireListTab(ListTab& tab, int list);

    // The grid of a list set up empty with its columns.
    void SetUpMisuGrid(int list);
    void loadList(int list);
    void fillRow(qb::kit::TxStringGrid* grid, int row, const qb::billing::Receivable& r, int list);
    void tabChanged(int index);
    void checkToggled(int list, int row, int column);
    // The selected data row of the list in front; 0 when none.
    int selectedRow() const;
    qb::kit::TxStringGrid* activeGrid() const;
    void markText(qb::kit::TxStringGrid* grid, int row, bool ticked);
    void showMissingOrder();
    // A text request of a row (or of the test text) with the settings' message and sender.
    void fillRequest(TxSMS& request, int row) const;
    qb::billing::MisuList listOf(int list) const;

    QString m_folder;
    std::array<int, 3> m_rememberedRow{}; // per list (1, 2); 0: none
    std::array<int, 3> m_sortColumn{};
    int m_lastTab = 0;
    bool m_loading = false;
};
