#pragma once
// TFormQBOrder (" 오더관리"): the day's order desk. A list of orders filtered
// by state (today's when the desk is shown), a search that lists customers by
// name, number or telephone, and the buttons that open order windows for a
// new customer, a further order of a listed customer, or a listed order.
// Created at start and kept for the run; it stays on top and writes no table.
//
// The list shows orders or customers; the change button's caption tells
// which ("오더변경[F3]" while orders are listed, "오더이력[F3]" while
// customers are).

#include "core/kit/TxForm.h"
#include "orders/desk/TOrderCaller.h"
#include "orders/codes/TStatTable.h"

class QComboBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
}

class TFormQBOrder : public qb::kit::TxForm, public qb::orders::TOrderCaller {
    Q_OBJECT
  public:
    explicit TFormQBOrder(QWidget* parent = nullptr);
    ~TFormQBOrder() override;

    // Lists the orders again with the state drop-down's choice.
    void RefreshOrderList();
    void OrderWindowClosed(const QString& guestNo, const QString& guestName) override;

    // The orders of a state word ("금일" the day the desk was shown, "전체"
    // all), or of a customer; the most recent 30,000.
    void ListOrders(const QString& state);
    void ListGuestOrders(const QString& guestNo);
    // The customers the search text finds: "/" and a number, a telephone
    // number (digits, dashes dropped), "?" and part of a name, or the
    // beginning of a name.
    void SearchGuests();
    // " 오더변경[F3]" / "오더이력[F3]" and " 오더추가[F9]".
    void ChangeOrder();
    void AddOrder();
    // " 고객등록[F2]".
    void NewGuest();

    // The day "금일" means: the day the desk was last shown.
    const QString& Today() const { return m_today; }
    bool ListsOrders() const;

    static constexpr int kMaxRows = 30000;
    static QString notFoundText();
    static QString seekLabelText();

    // ---- controls
    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QComboBox* ComboBoxQBH02 = nullptr;
    TxEdit* xEditSeek = nullptr;
    QLabel* LabelMessage = nullptr;
    QPushButton* ButtonNew = nullptr;     // " 고객등록[F2]"
    QPushButton* ButtonChange = nullptr;  // " 오더변경[F3]" / "오더이력[F3]"
    QPushButton* ButtonRefresh = nullptr; // " 화면갱신[F4]"
    QPushButton* ButtonSeek = nullptr;    // " ▷F5"
    QPushButton* ButtonAdd = nullptr;     // " 오더추가[F9]"
    QPushButton* ButtonClose = nullptr;   // " 닫기  "

  protected:
    void FormShow() override;

  private:
    void layOut();
    void wire();
    // The list's rows are in; the last one selected, the label and the caption set.
    void listed(bool orders);
    void listOrders(const QString& filter, bool guestNo);

    QString m_folder;
    QString m_today;
    qb::orders::TStatTables m_stat;
};
