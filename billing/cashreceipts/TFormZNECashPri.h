#pragma once
// TFormZNECashPri (" 개별 발행이력"): the cash receipts of one customer number
// (of one name among the receipts that have no number), shown beside the list. Created at start and kept for
// the run; the list sets GuestName and GuestNo, shows it and calls LoadHistory, also while it is open (the
// new customer's receipts replace the old). The pop-up exports the list to Excel. "확인[Esc]" closes it.

#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"

class QAction;
class QLabel;
class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNECashPri : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNECashPri(QWidget* parent = nullptr);
    ~TFormZNECashPri() override;

    // The list's current ZNEC15 and ZNEC14, as stored.
    QString GuestName;
    QString GuestNo;

    // The caption with the name, the receipts of the number, their count.
    void LoadHistory();

    qb::tables::DataSet& Table() { return m_table; }

    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QAction* ActionExcel = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    qb::tables::DataSet m_table;
};
