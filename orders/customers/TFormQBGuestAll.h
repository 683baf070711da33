#pragma once
// TFormQBGuestAll (" 전체보기"): every customer in a list, over the customer
// card's own data set (core/registers/TxAllRecordsForm.h). F4 deletes a
// customer with everything kept under its number; F5 searches, F6 sorts.

#include "core/registers/TxAllRecordsForm.h"

class TFormQBGuestAll : public TxAllRecordsForm {
    Q_OBJECT
  public:
    TFormQBGuestAll(qb::tables::DataSet& guests, QWidget* parent = nullptr);

    // The customers' columns of the lists (number to e-mail), as the full list
    // and the register show them.
    static QList<qb::kit::TxColumn> Columns();

    QPushButton* ButtonDelete = nullptr;

  protected:
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void SortTable() override;
};
