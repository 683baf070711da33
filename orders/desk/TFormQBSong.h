#pragma once
// TFormQBSong (" 배송관리"): the daily delivery desk. Five tabs: the
// deliveries due today that go to the courier, today's approved deliveries
// (tracking, cancel, delivery notices), the reservations, the courier
// settings and the notice settings. Created at start and kept for the run;
// it stays on top of the other windows.
//
// The lists are read from the tables whenever their tab is chosen or
// refreshed; the records and their rules are OrderRecords'. The courier run
// goes through the bridge the program block hands the window (SetBridge);
// the test mode needs none. The notices go to the text-message dispatcher
// (xSMSSend), offered while a gateway window is there.
//
// Keys press the button of that key on the tab shown; F1 shows the help page
// on every tab. Leaving the settings tabs saves them.

#include "core/kit/TxForm.h"
#include "orders/desk/CourierRun.h"
#include "orders/desk/OrderRecords.h"
#include "orders/desk/TOrderCaller.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBSong : public qb::kit::TxForm, public qb::orders::TOrderCaller {
    Q_OBJECT
  public:
    explicit TFormQBSong(QWidget* parent = nullptr);
    ~TFormQBSong() override;

    // The courier bridge for real runs; empty: none is installed.
    void SetBridge(qb::orders::OrderRecords::Bridge bridge) { m_bridge = std::move(bridge); }

    // ---- what other windows call
    // Reloads the list of the tab shown (tabs 1 to 3).
    void RefreshActiveTab();
    void OrderWindowClosed(const QString& guestNo, const QString& guestName) override;

    // ---- the lists
    void LoadSendList();
    void LoadApprovedList();
    void LoadReservedList();

    // ---- the commands
    // "   실시간 승인작업[F12]": the courier run over the pending list.
    void RunApproval();
    // " 엑셀로 저장[F5]": the rows not ticked in the courier's standard sheet.
    void SaveCourierExcel();
    // " 엑셀로 승인작업[F6]": approvals from the courier's sheet; the list is
    // reloaded afterwards.
    void ApproveFromExcel();
    // " 승인취소[F5]  ": the ticked approvals withdrawn.
    void CancelApprovals();
    // "&4. 송장 다시 인쇄": the selected delivery's waybill printed again with
    // its number, on the printer of the courier settings; nothing is sent.
    void ReprintWaybill();
    // " 배송조회[F6]  ": the selected delivery's number asked of the tracking relay.
    void TraceDelivery();
    // "  개별문자[F7]", "  단체문자[F8]": the delivery notices.
    void SendOneText();
    void SendGroupText();
    // " 주문자정보[F2]", " 오더변경[F3]" on the tab shown.
    void ShowGuest();
    void OpenOrder();
    // F1: the help page in the notice window.
    void ShowHelp();
    // "   타르보택배 도착점 코드관리".
    void OpenDestinationCodes();
    // "*프린트명(TSC TDP-244)": the printer for the labels.
    void ChoosePrinter();

    // ---- the settings
    // Without the server flag from <program>\LOG, with it from <data>\LOG
    // (a missing file there: "정보를 가져올 수 없습니다", nothing changes);
    // with the fill flag into the controls too.
    void TarvoSettingsLoad(bool fill, bool fromServer);
    void SongSettingsLoad(bool fill, bool fromServer);
    void TarvoSettingsSave();
    void SongSettingsSave();
    const qb::orders::TarvoSettings& Tarvo() const { return m_tarvo; }
    const qb::orders::SongSettings& Song() const { return m_song; }

    // Texts the window shows.
    static QString noOrderNoText();
    static QString noGuestNoText();
    static QString groupTestText();
    static QString groupTestQuestion();
    static QString noServerSettingsText();

    // ---- controls
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetSend = nullptr;
    QWidget* TabSheetCancel = nullptr;
    QWidget* TabSheetNext = nullptr;
    QWidget* TabSheetTarvo = nullptr;
    QWidget* TabSheetMunja = nullptr;

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr; // pending
    qb::kit::TxStringGrid* AdvStringGrid2 = nullptr; // approved today
    qb::kit::TxStringGrid* AdvStringGrid3 = nullptr; // reservations
    QAction* ActionCancelMark = nullptr;             // "&2. 승인선택 - ..."
    QAction* ActionTextMark = nullptr;               // "&3. 문자선택 - ..."
    QAction* ActionReprint = nullptr;                // "&4. 송장 다시 인쇄 - ..."

    // tab 1
    QPushButton* ButtonClose1 = nullptr;
    QPushButton* ButtonGuest1 = nullptr;
    QPushButton* ButtonOrder1 = nullptr;
    QPushButton* ButtonRefresh1 = nullptr;
    QPushButton* ButtonExcel1 = nullptr;       // " 엑셀로 저장[F5]"
    QPushButton* ButtonExcelApprove = nullptr; // " 엑셀로 승인작업[F6]"
    QPushButton* AdvSmoothButtonSend = nullptr;
    // How many rows stay back from the courier, and why.
    QLabel* LabelHeldBack = nullptr;
    // tab 2
    QPushButton* ButtonClose2 = nullptr;
    QPushButton* ButtonGuest2 = nullptr;
    QPushButton* ButtonOrder2 = nullptr;
    QPushButton* ButtonRefresh2 = nullptr;
    QPushButton* AdvSmoothButtonCancel2 = nullptr;
    QPushButton* ButtonTrace = nullptr;
    QPushButton* ButtonSmsOne = nullptr;
    QPushButton* ButtonSmsAll = nullptr;
    // tab 3
    QPushButton* ButtonClose3 = nullptr;
    QPushButton* ButtonGuest3 = nullptr;
    QPushButton* ButtonOrder3 = nullptr;
    QPushButton* ButtonRefresh3 = nullptr;
    // tab 4
    QToolButton* StaticTextPrtGb = nullptr;     // "*타르보 운영서버"
    QToolButton* StaticTextPrintName = nullptr; // "*프린트명(TSC TDP-244)"
    TxEdit* xEditPrtGb = nullptr;
    TxEdit* xEditEdiComCd = nullptr;
    TxEdit* xEditUserID = nullptr;
    TxEdit* xEditUserPwd = nullptr;
    TxEdit* xEditPrtNm = nullptr;
    TxEdit* xEditPrintType = nullptr;
    TxEdit* xEditPrintName = nullptr;
    TxEdit* xEditPrintTop = nullptr;
    TxEdit* xEditPrintLeft = nullptr;
    TxEdit* xEditFromName = nullptr;
    TxEdit* xEditFromTele = nullptr;
    TxEdit* xEditFromMobile = nullptr;
    TxEdit* xEditFromAddr1 = nullptr;
    TxEdit* xEditFromAddr2 = nullptr;
    TxEdit* xEditFromGood = nullptr;
    TxEdit* xEditTackName = nullptr;
    TxEdit* xEditTackMobile = nullptr;
    TxEdit* xEditTackCode = nullptr;
    TxEdit* xEditTackCorp = nullptr;
    QCheckBox* CheckBoxMode = nullptr;
    QCheckBox* CheckBoxTCODE = nullptr;
    QLabel* LabelTarvoStat = nullptr;
    QPushButton* ButtonTarvoSave = nullptr;
    QPushButton* ButtonClose4 = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonCodes = nullptr;
    // tab 5
    QCheckBox* CheckBoxMessage = nullptr;
    TxEdit* xEditMessage = nullptr;
    TxEdit* xEditMobile = nullptr;
    QLabel* LabelSongStat = nullptr;
    QPushButton* ButtonSongSave = nullptr;
    QPushButton* ButtonClose5 = nullptr;
    QPushButton* ButtonServer = nullptr;

  protected:
    void FormShow() override;

  private:
    void buildLists();
    void buildTarvoTab();
    void buildSongTab();
    void layOut();
    void wire();

    void tabChanged(int index);
    void holdToggled(int row, bool hold);
    void showHeldBack();
    void paintApprovedBox(int row, int column);
    // Ticks (or, when the selected row's box is ticked, unticks) the boxes
    // of a column from the selected row down.
    void markDown(int column);
    // The order number of the selected row of the tab shown, checked with
    // its order: the orderer's number, or empty after the message.
    QString orderOfSelectedRow(QString& orderNo);
    qb::kit::TxStringGrid* activeGrid() const;

    QString m_folder;
    qb::orders::TarvoSettings m_tarvo;
    qb::orders::SongSettings m_song;
    qb::orders::OrderRecords::Bridge m_bridge;
    QList<qb::orders::PendingRow> m_pending;
    QList<qb::orders::OrderRecords::ApprovedRow> m_approved;
    QList<qb::orders::FieldRow> m_reserved;
    int m_tab = 0;
    bool m_codesLoaded = false; // the courier's destination codes are there
};
