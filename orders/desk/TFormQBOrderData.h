#pragma once
// TFormQBOrderData (" 오더관리 > ..."): the window in which one order is entered
// or changed. Top left the orderer's customer record (customer part), top
// right the order header, below them the delivery part, in which one delivery
// of the order is entered or changed, and the list of the order's deliveries.
//
// Order windows are made per use: an opener calls OpenOrderWindow, which
// names the window, focuses one that shows the same order already, or creates
// one, registers it with the window registry and shows it, modeless and on
// top. Several may be open at once; each frees itself when closed and then
// tells its opener (found by its caller key, see TOrderCaller.h).
//
// The three parts are in browse or edit state each; the buttons take one of
// five sets (new customer, customer edit, browse, header edit, delivery), and
// the order's own buttons stay off until the order exists. The records are
// GuestRecords' and OrderRecords'; the window binds the boxes to them.

#include "core/kit/TxForm.h"
#include "core/registers/xOwnerCheck.h"
#include "orders/desk/CourierRun.h"
#include "orders/desk/OrderRecords.h"
#include "orders/customers/TFormQBGuest.h"
#include "orders/desk/TOrderCaller.h"

#include <QHash>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TFormQBOrderData;
class TxAddressGroup;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
}

namespace qb::orders {

// The name of an order window: "QBOrder" + the order key without its "-"; for
// a new order (no key) "QBOrder" + the time "YYMMDDHHMMSSZZZ".
QString OrderWindowName(const QString& orderKey = QString());

// The opening protocol, the same for every opener. Mode "NEW" (a new customer
// and order), "ADD" (a new order of the customer guestNo) or "REP" (the order
// orderNo of the customer guestNo). For "REP", an order window of that order
// that is open and not modal is brought to the front and returned; otherwise
// a window owned by the opener is created, given the caller key, registered
// and shown.
TFormQBOrderData* OpenOrderWindow(QWidget* opener, const QString& caller, const QString& mode,
                                  const QString& guestNo = QString(), const QString& orderNo = QString());

} // namespace qb::orders

// The windows of other parts of the program that order windows open; set once
// by the program block. A button whose link is not set stays off.
struct TOrderWindowLinks {
    // The business registration of the orderer (" 영수증정보[F4]").
    std::function<void(QWidget* owner, const TSaupDefaults& defaults)> OpenBusinessInfo;
};

class TFormQBOrderData : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormQBOrderData(QWidget* opener = nullptr);
    ~TFormQBOrderData() override;

    static void SetLinks(TOrderWindowLinks links);
    static const TOrderWindowLinks& Links();

    // ---- set by the opener before show
    QString Caller;  // the opener's key: "QBGuest", "QBOrder", "QBSong", ...
    QString Mode;    // "NEW", "ADD", "REP"; a customer save turns "NEW" and "ADD" into "REP"
    QString GuestNo; // the orderer ("ADD", "REP")
    QString OrderNo; // the order ("REP")

    // ---- what the window keeps
    // The order's key; empty until the order exists.
    const QString& OrderKey() const { return m_orderKey; }
    // The key of the delivery being changed, or of the one saved last.
    const QString& DeliveryKey() const { return m_songKey; }
    // What the delivery part is doing: "배송추가", "배송변경", "본인수령", "고객등록", "기존고객".
    QString SongMode() const;
    // The order state as last loaded or set up; a refused save returns to it.
    const QString& LoadedState() const { return m_loadedState; }

    // ---- the operations (the buttons, keys and pop-up items run these)
    // The orderer into the customer part; false (with the message that
    // another user deleted it) when missing. `opening`: the number the window
    // was opened with, which no customer may hold any more (deleted, or
    // renumbered since the caller read it): the message says so.
    bool LoadGuest(const QString& number, bool opening = false);
    // The order into the header; false (with the message) when missing.
    bool LoadHeader(const QString& orderKey);
    // The stored order again: its header and its deliveries.
    void reloadOrder();
    // The order's deliveries into the list; selects the row of `selectKey`, or the last.
    void ListDeliveries(const QString& selectKey = QString());
    // A listed delivery (and its recipient's date, grade and memo) into the delivery part.
    bool LoadDelivery(const QString& deliveryKey, const QString& recipientNo);

    bool SaveGuest();
    void ChangeGuest();
    void CancelGuest();
    void ChangeHeader();
    bool SaveHeader();
    void CancelHeader();
    void AddDelivery();
    void SelfReceive();
    void SeekRecipient();
    // " 배송지정보 저장[F12]", and with `next` " 배송지정보 저장후 계속[F11]".
    bool SaveDelivery(bool next = false);
    void CancelDeliveryEdit();
    // The list's pop-up: change and cancel of the selected delivery.
    void ChangeListedDelivery();
    void CancelListedDelivery();
    // The destination code from the courier's list (only when TCode is "Y"):
    // quiet, whatever it finds goes into the box; loud, only a code found, or
    // a message that names the address.
    void LookupDestination(bool loud);
    // The goods picker for the delivery's goods and amount.
    void PickGoods();

    // Texts the window shows.
    static QString noRecipientText();
    static QString destinationNotFoundText(const QString& address);
    static QString cancelDeliveryQuestion(const QString& name, const QString& address, const QString& goods);

    // ---- customer part (the orderer)
    QGroupBox* GroupBoxGuest = nullptr;
    TxEdit* xEditQBM01 = nullptr;
    QToolButton* StaticTextQBM02 = nullptr; // "*등록일자"
    TxEdit* xEditQBM02 = nullptr;
    TxEdit* xEditQBM03 = nullptr;
    QComboBox* ComboBoxQBM04 = nullptr;
    QComboBox* ComboBoxQBM07 = nullptr;
    TxAddressGroup* Address = nullptr; // xEditQBM21, xEditQBM22, CheckBoxZNM80, xEditQBM23
    TxEdit* xEditQBM24 = nullptr;
    TxEdit* xEditQBM25 = nullptr;
    TxEdit* xEditQBM26 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ButtonGuestChange = nullptr; // " 주문자 변경[F3]"
    QPushButton* ButtonSaup = nullptr;        // " 영수증정보[F4]"
    QPushButton* ButtonGuestSave = nullptr;   // " 자료저장[F12]"
    QPushButton* ButtonGuestCancel = nullptr; // " 저장취소[Esc]" / " 작업완료[Esc]"

    // ---- order header
    QGroupBox* GroupBoxOrder = nullptr;
    QToolButton* StaticTextQBH03 = nullptr; // "*접수일자"
    TxEdit* xEditQBH03 = nullptr;
    TxEdit* xEditQBH04 = nullptr;
    TxEdit* xEditQBH06 = nullptr;
    QComboBox* ComboBoxQBH02 = nullptr;
    QComboBox* ComboBoxQBH07 = nullptr;
    TxEdit* xEditQBH08 = nullptr;
    TxEdit* xEditQBH31 = nullptr;
    TxEdit* xEditQBH32 = nullptr;
    TxEdit* xEditQBH33 = nullptr;
    TxEdit* xEditQBH34 = nullptr;
    QToolButton* StaticTextQBH41 = nullptr; // "*입금일"
    TxEdit* xEditQBH41 = nullptr;
    QComboBox* ComboBoxQBH42 = nullptr;
    TxEdit* xEditQBH43 = nullptr;
    QPushButton* ButtonOrderChange = nullptr; // " 주문정보 변경[F5]"
    QPushButton* ButtonOrderSave = nullptr;   // " 주문정보 저장[F12]"
    QPushButton* ButtonOrderCancel = nullptr; // " 저장취소[Esc]"

    // ---- delivery part
    QGroupBox* GroupBoxSong = nullptr;
    QLabel* LabelStatSong = nullptr;
    QToolButton* StaticTextQBD03 = nullptr; // "*고 객 명": the customer search
    TxEdit* xEditQBD03 = nullptr;
    TxEdit* xEditQBD05 = nullptr;
    QToolButton* StaticTextSongQBM02 = nullptr; // the recipient's "*등록일자"
    TxEdit* xEditSongQBM02 = nullptr;
    QComboBox* ComboBoxSongQBM04 = nullptr;
    TxAddressGroup* SongAddress = nullptr; // xEditQBD21, xEditQBD22, CheckBoxQBD20, xEditQBD23
    TxEdit* xEditQBD24 = nullptr;
    TxEdit* xEditQBD25 = nullptr;
    TxEdit* xEditQBD26 = nullptr;
    QToolButton* StaticTextQBD31 = nullptr; // "*품 목 명": the goods picker
    TxEdit* xEditQBD31 = nullptr;
    TxEdit* xEditQBD32 = nullptr;
    TxEdit* xEditQBD33 = nullptr;
    QComboBox* ComboBoxQBD35 = nullptr;
    TxEdit* xEditQBD34 = nullptr;
    QToolButton* StaticTextQBD36 = nullptr; // "*도착점": the loud lookup
    TxEdit* xEditQBD36 = nullptr;
    // Beside the delivery's buttons: the destination stays empty because the
    // courier's codes are not loaded, and where to load them.
    QLabel* LabelQBD36Note = nullptr;
    TxEdit* xEditQBD41 = nullptr;
    QToolButton* StaticTextQBD42 = nullptr; // "*배송예정"
    TxEdit* xEditQBD42 = nullptr;
    QLineEdit* EditWeekQBD42 = nullptr;
    QToolButton* StaticTextQBD38 = nullptr; // "*배송완료"
    TxEdit* xEditQBD38 = nullptr;
    QLineEdit* EditWeekQBD38 = nullptr;
    TxEdit* xEditQBD37 = nullptr;
    QComboBox* ComboBoxQBD02 = nullptr;
    TxEdit* xEditQBD51 = nullptr;
    TxEdit* xEditQBD52 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QCheckBox* CheckBoxUpdate = nullptr;       // "변경된 신상을 고객정보에 반영"
    QPushButton* ButtonSongAdd = nullptr;      // " 배송지추가[F6]"
    QPushButton* ButtonSelf = nullptr;         // " 본인수령[F7] "
    QPushButton* ButtonSeek = nullptr;         // " 고객검색[F8]"
    QPushButton* ButtonSongSaveNext = nullptr; // " 배송지정보 저장후 계속[F11]"
    QPushButton* ButtonSongSave = nullptr;     // " 배송지정보 저장[F12]"
    QPushButton* ButtonSongCancel = nullptr;   // " 저장취소[Esc]"

    // ---- delivery list
    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QAction* ActionSongChange = nullptr;
    QAction* ActionSongCancel = nullptr;
    QAction* ActionExcel = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    // Closing: nothing to show (the customer or order is not there); only
    // " 작업완료[Esc]" works.
    enum class ButtonSet { Off, NewGuest, GuestEdit, Browse, HeaderEdit, Delivery, Closing };

    void buildGuestPart();
    void buildHeaderPart();
    void buildSongPart();
    void buildList();
    void layOut();
    void wire();

    void setButtons(ButtonSet set);
    void setGuestEditable(bool on, bool numberWritable = false);
    void setHeaderEditable(bool on);
    void setSongEditable(bool on);
    void updateListActions();

    void fillLists();
    void clearGuest();
    void headerDefaults();
    void clearSong();
    void setSongMode(const QString& mode);
    void loadListedRow(int row);

    qb::orders::GuestParticulars guestParticulars() const;
    qb::orders::GuestParticulars recipientParticulars() const;
    qb::orders::FieldValues headerValues() const;
    qb::orders::FieldValues deliveryValues() const;
    // The caller window, told that this window closed.
    void tellCaller();
    // False, with nothing written, when another PC gave the orderer a new
    // number since the window showed him: the user is told and the window
    // shows the order again under the new number.
    bool guestStillNumbered();
    // What follows a save that found the orderer renumbered: the user is
    // told, the window shows the order under the new number.
    void followRenumberedGuest(const OwnerRenumbered& r);

    QString m_folder;
    QString m_orderKey;
    QString m_songKey;
    QString m_changeKey; // the listed delivery being changed
    // The orderer, the header and the delivery being changed as they were
    // shown: their saves are checked against them (recNo 0: none).
    qb::tables::RecordImage m_guestShown;
    qb::tables::RecordImage m_headerShown;
    qb::tables::RecordImage m_deliveryShown;
    // The deliveries as the list shows them, by key (trimmed): a cancel is checked against them.
    QHash<QString, qb::tables::RecordImage> m_listed;
    static const qb::tables::RecordImage* shownOrNone(const qb::tables::RecordImage& image) {
        return image.recNo > 0 ? &image : nullptr;
    }
    xOwnerCheck m_guestNumber; // the orderer shown
    QString m_loadedState;
    bool m_destinationCodes = false;
    bool m_codesLoaded = false; // the courier's list holds codes
    void showDestinationNote();
    bool m_guestEditing = false;
    bool m_headerEditing = false;
    bool m_songEditing = false;
    bool m_listing = false; // the list is being filled: selection loads nothing
    ButtonSet m_set = ButtonSet::Off;
};
