#pragma once
// TFormQBGuest (" 거래처관리"): the customer card. One customer at a time is
// viewed, entered, changed and deleted, with the customer's orders below it.
// It lives for the whole run; other windows show it and call LocateGuest (go
// to a customer, highlight a telephone, link a received call on the next
// save) or NewGuestFromPhone; the order window calls RefreshGuest when it
// closes.
//
// The record work is GuestRecords'; the card binds the boxes. What it does
// as the company card does (the buttons, the save, the locate, the address,
// memo and file captions) is the card base's (core/registers/TxCardForm.h);
// the card adds the grades, the receipt, the order history and the order
// windows. The windows the card opens that belong to other parts of the
// program reach it through TGuestCardLinks: a button whose link is not set
// stays disabled.

#include "core/registers/TxCardForm.h"
#include "orders/customers/GuestRecords.h"
#include "orders/customers/TFormZNFam.h"
#include "orders/desk/TOrderCaller.h"
#include "orders/codes/TStatTable.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
}

// An order window to open from the card: its window name, the caller key
// "QBGuest", the mode ("ADD" a new order, "REP" an existing one), the
// customer and the order.
struct TOrderWindowArgs {
    QString Name;
    QString Caller;
    QString Mode;
    QString GuestNo;
    QString OrderNo;
};

// A new business registration of the customer: what it shows before one exists.
struct TSaupDefaults {
    QString OwnerNo;
    QString OwnerKind; // empty for a customer
    QString TradeName;
    QString Representative;
    QString Address;
    QString Detail;
    QString Contact;
    QString Mobile;
    QString Email;
};

// The windows of other parts of the program that the card opens.
struct TGuestCardLinks {
    using Table = qb::tables::DataSet;
    // The customer register's sort and full-list dialogs on the card's data set.
    std::function<void(QWidget* owner, Table& guests)> SortGuests;
    std::function<void(QWidget* owner, Table& guests)> AllGuests;
    // The customer card print over the card's data set, from the current customer.
    std::function<void(QWidget* owner, Table& guests)> PrintGuestCard;
    // The register's data set read again after a save or a delete (when it is open).
    std::function<void()> RefreshRegister;
    // The order history of a customer (number, name).
    std::function<void(const QString& number, const QString& name)> ShowGuestOrders;
    // Creates and shows an order window.
    std::function<void(QWidget* owner, const TOrderWindowArgs& args)> OpenOrderWindow;
    // Documents, anniversaries (owner key, owner name).
    std::function<void(QWidget* owner, const QString& ownerKey, const QString& ownerName)> OpenDocuments;
    std::function<void(QWidget* owner, const QString& ownerKey, const QString& ownerName)> OpenAnniversaries;
    // The picture window (number, name, address, detail).
    std::function<void(const QString& number, const QString& name, const QString& address, const QString& detail)>
        ShowImage;
    std::function<void(QWidget* owner, const TSaupDefaults& defaults)> OpenBusinessInfo;
    // An e-mail to one addressee (name, address).
    std::function<void(const QString& name, const QString& address)> SendMail;
    // The received calls of an owner (kind "M", number as stored).
    std::function<void(QWidget* owner, const QString& kind, const QString& number)> ShowCalls;
    // A text message to one recipient (the customer data set, stored name and mobile).
    std::function<void(Table& guests, const QString& name, const QString& mobile)> SendSms;
    // The solar or lunar choice of the family window; empty: the program's own.
    TSolarLunarChoice ChooseSolarLunar;
};

class TFormQBGuest : public TxCardForm, public TGuestCard, public qb::orders::TOrderCaller {
    Q_OBJECT
  public:
    explicit TFormQBGuest(QWidget* parent = nullptr);
    ~TFormQBGuest() override;

    void SetLinks(TGuestCardLinks links);
    const TGuestCardLinks& Links() const { return m_links; }

    // ---- what other windows call (show the window first)
    void LocateGuest(QObject* Sender, const TOpenRecordArgs& args) override { Locate(Sender, args); }
    void NewGuestFromPhone(const QString& Phone, const QString& CidKey) override {
        NewFromPhone(Phone, CidKey);
    }
    void RefreshGuest();
    // An order window opened from the card closed: the customer is shown again.
    void OrderWindowClosed(const QString& guestNo, const QString& guestName) override;

    // ---- the card's own operations
    // The customer in the boxes, the counter and the orders.
    void ShowGuest() { ShowCurrent(); }
    // The next number into the number box, the last one into the labels.
    void NextGuestNo() { NextNumber(); }
    void LoadOrderHistory();
    void NewOrder();
    void ChangeOrder();
    void OpenFamily();
    // The index orders' names, as the sort dialog has them (1 to 12).
    static QString OrderName(int order);
    static QString blankOrderText();

    // ---- controls (the card base holds the buttons, labels and file buttons)
    TxEdit* xEditQBM01 = nullptr;
    QToolButton* StaticTextQBM02 = nullptr; // "*등록일자": the calendar
    TxEdit* xEditQBM02 = nullptr;
    TxEdit* xEditQBM03 = nullptr;
    QComboBox* ComboBoxQBM04 = nullptr;
    TxAddressGroup* Address = nullptr; // xEditQBM21, xEditQBM22, CheckBoxZNM80, xEditQBM23
    TxEdit* xEditQBM24 = nullptr;
    TxEdit* xEditQBM25 = nullptr;
    TxEdit* xEditQBM26 = nullptr;
    TxEdit* xEditQBM05 = nullptr;
    TxEdit* xEditZNM18 = nullptr;
    QComboBox* ComboBoxQBM07 = nullptr;
    QCheckBox* CheckBoxZNM39 = nullptr;
    QCheckBox* CheckBoxZNM49 = nullptr;
    QPlainTextEdit* MemoGuest = nullptr;

    QPushButton* ButtonOrders = nullptr;      // " 오더관리[F12]"
    QPushButton* ButtonOrderChange = nullptr; // " 오더변경[F10]"
    QPushButton* ButtonOrderAdd = nullptr;    // " 오더추가[F11]"

    QToolButton* SpeedButtonFam = nullptr;
    QToolButton* SpeedButtonDays = nullptr;
    QToolButton* SpeedButtonSaup = nullptr;
    QToolButton* SpeedButtonMail = nullptr;
    QToolButton* SpeedButtonTel = nullptr;
    QToolButton* SpeedButtonSms = nullptr;

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QAction* ActionOrderChange = nullptr;
    QAction* ActionOrderAdd = nullptr;
    QAction* ActionOrders = nullptr;
    QAction* ActionExcel = nullptr;

  protected:
    // The grades and the order states are read before the tables open; the
    // customer shown last comes back after.
    void PrepareShow() override;
    void FormShow() override;
    // The number shown last is kept for the next show.
    void FormClose() override;
    // The grade and the receipt lists.
    void LoadOwnEntry(bool none) override;
    // The customer's orders below the boxes.
    void EntryShown(bool other) override;
    void StateEntered() override;
    // Enter in the two lists moves on.
    bool FormKeyDown(QKeyEvent* e) override;
    // The search that can start a new customer.
    qint64 SearchRecord() override;
    void ClearEntry() override;
    void StoreRecord(bool isNew, const QString& cidKey) override;
    // Everything kept under the number goes with the customer.
    QString DeleteQuestion() const override;
    void RemoveRecord(const QString& number) override;
    // The register reads its list again.
    void RecordsChanged() override;
    QList<std::pair<QObject*, bool>> LinkedControls() const override;

  private:
    void buildBoxes();
    void buildButtons();
    void buildGrid();
    void layOut();
    void wire();
    qb::orders::GuestInput input() const;

    qb::orders::TStatTables m_stat;
    TGuestCardLinks m_links;
};
