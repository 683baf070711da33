#pragma once
// TFormQBGuestAll (" 전체보기"): every customer in a list, over the customer
// card's own data set, in its order. The card shows the customer the list
// stood on once it closes (Esc or a double click). F4 deletes a customer with
// everything kept under its number; F5 searches, F6 sorts.

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"

class QLabel;
class QPushButton;

namespace qb::tables {
class DataSet;
}

class TFormQBGuestAll : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    TFormQBGuestAll(qb::tables::DataSet& guests, QWidget* parent = nullptr);

    // The customers' columns of the lists (number to e-mail), as the full list
    // and the register show them.
    static QList<qb::kit::TxColumn> Columns();

    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void OpenTables() override;
    void FormShow() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void SortTable() override;

  private:
    qb::tables::DataSet& m_guests;
    qint64 m_start = 0;
};
