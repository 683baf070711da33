#pragma once
// TFormCorpAll (" 전체자료보기"): every company in a list, over the company
// card's own data set (core/registers/TxAllRecordsForm.h). F5 searches, F6
// sorts, F9 prints company cards.

#include "core/registers/TxAllRecordsForm.h"

class TFormCorpAll : public TxAllRecordsForm {
    Q_OBJECT
  public:
    TFormCorpAll(qb::tables::DataSet& corps, QWidget* parent = nullptr);

    QPushButton* ButtonPrint = nullptr; // "업체카드[F9]"

  protected:
    qint64 SearchRecord() override;
    void SortTable() override;
    void PrintRecords() override;
};
