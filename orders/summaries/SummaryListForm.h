#pragma once
// TSummaryListForm: the lists of orders and deliveries that the summaries and
// the customer card open (the drill-downs and the customer's order history).
// A grid of rows filled at once, the three sums under it ("묶음",
// "  판매금액", "택배비"), " 오더변경[F3]" (also a double click on a row and
// the pop-up's first item) and "   닫기[Esc]", and the pop-up's export of
// the grid to <program>\DOC\DOLVEN-<name>-YY-MM-DD.XLS. Orders open in order
// windows through OpenOrderWindow under the window's caller key.
//
// A load clears the rows and sums first and shows the hourglass while it
// runs: a table that cannot be read leaves an empty list with the engine's
// message, and the window stays usable.

#include "core/kit/TxForm.h"
#include "orders/codes/TStatTable.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qb::kit {
class TxStringGrid;
struct TxColumn;
} // namespace qb::kit

namespace qb::orders {
struct SummaryList;
}

class TSummaryListForm : public qb::kit::TxForm {
    Q_OBJECT
  public:
    ~TSummaryListForm() override;

    // The caption's text: the window shows it after a leading blank.
    QString Title;

    // " 오더변경[F3]": the order of the current row in its order window.
    void ChangeOrder();

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QLineEdit* EditBundles = nullptr; // "묶음"
    QLineEdit* EditSales = nullptr;   // "  판매금액"
    QLineEdit* EditFreight = nullptr; // "택배비"
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonClose = nullptr;
    QAction* ActionChange = nullptr;
    QAction* ActionExcel = nullptr;

    static QString blankOrderText();
    static QString blankGuestText();

  protected:
    struct Setup {
        QString caller;      // the caller key of the order windows it opens
        QString positionKey; // placement, and the export's column choices
        QString excelName;   // "DOLVEN-<excelName>-YY-MM-DD.XLS"
        int stateColumn = -1; // coloured by the order states, when >= 0
    };
    TSummaryListForm(QWidget* parent, Setup setup, const QList<qb::kit::TxColumn>& columns);

    // The pop-up's export item, numbered as the window's pop-up has it.
    void addExcelItem(int number);
    // Clears the list, then shows what `load` returns; an error is shown and
    // leaves the list empty.
    void load(const std::function<qb::orders::SummaryList()>& load);
    // Rows shown: more text for the line under the sums.
    virtual void listShown(const qb::orders::SummaryList&) {}
    // The order and its customer of a row (from 1); false when there is none
    // to open (the window has said why).
    virtual bool orderOfRow(int row, QString& orderNo, QString& guestNo) = 0;
    const QString& folder() const { return m_folder; }
    const QString& caller() const { return m_setup.caller; }
    // The bottom row, where windows add their buttons.
    class QHBoxLayout* buttonRow() const { return m_buttons; }

    void FormShow() override;

  private:
    void showList(const qb::orders::SummaryList& list);

    Setup m_setup;
    QString m_folder;
    qb::orders::TStatTables m_stat;
    class QHBoxLayout* m_buttons = nullptr;
};
