#pragma once
// TFormCorpAll (" 전체자료보기"): every company in a list, over the company
// card's own data set, in its order. The card shows the company the list
// stood on once it closes (Esc or a double click). F5 searches, F6 sorts,
// F9 prints company cards.

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"

class QLabel;
class QPushButton;

namespace qb::tables {
class DataSet;
}

class TFormCorpAll : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    TFormCorpAll(qb::tables::DataSet& corps, QWidget* parent = nullptr);

    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonSearch = nullptr; // "자료검색[F5]"
    QPushButton* ButtonSort = nullptr;   // "정렬순서[F6]"
    QPushButton* ButtonPrint = nullptr;  // "업체카드[F9]"
    QPushButton* ButtonClose = nullptr;  // "작업완료[Esc]"

  protected:
    void OpenTables() override;
    void FormShow() override;
    qint64 SearchRecord() override;
    void SortTable() override;
    void PrintRecords() override;

  private:
    qb::tables::DataSet& m_corps;
    qint64 m_start = 0;
};
