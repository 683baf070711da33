#pragma once
// The two customer lists over a range of order dates (TFormQBWoosu, the best
// customers; TFormQBHuman, the dormant ones): a grid filled by the
// computations of GuestRanking, " 범위설정[F5]" for the range, " 거래처정보[F2]"
// for the customer card of the current row, the grid's Excel export and
// " 닫기[Esc]". The list stays empty until a range is set; each range fills
// it anew, and a range that cannot be read leaves it empty.
//
// The lists are shown modally, so the customer card is shown over them,
// modal in turn, and closing it returns to the list.

#include "core/kit/TxForm.h"
#include "core/kit/TxGrid.h"
#include "orders/customers/GuestRanking.h"

class QAction;
class QPushButton;

class TFormQBRanking : public qb::kit::TxForm {
    Q_OBJECT
  public:
    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QPushButton* ButtonScope = nullptr; // " 범위설정[F5]"
    QPushButton* ButtonGuest = nullptr; // " 거래처정보[F2]"
    QPushButton* ButtonClose = nullptr; // " 닫기[Esc]"
    QAction* ActionExcel = nullptr;

    // The customer number of a data row, as stored.
    QString GuestNoOf(int row) const;
    // The card of the current row's customer, over this window.
    void ShowGuest();

  protected:
    struct Kind {
        const char* name;  // "QBWoosu": object name "Form" + name, position and Excel title
        QString caption;   // " 우수고객현황"
        QString excelName; // "DOLVEN-우수고객"
        int numberColumn;  // the grid column of the customer number
        QList<qb::kit::TxColumn> columns;
    };
    TFormQBRanking(QWidget* parent, Kind kind);

    // Asks for the range; false when the range dialog was cancelled.
    virtual bool AskRange() = 0;
    // The rows of the range asked for.
    virtual qb::orders::GuestListRows Compute() = 0;

  private:
    void setRange();

    Kind m_kind;
};
