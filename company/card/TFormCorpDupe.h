#pragma once
// TFormCorpDupe (" 자료중복확인"): the companies that already hold a value typed
// into a new company (SearchText, found in ZNM65). "해당자료로 이동[F12]"
// (Enter or a double click in the list) closes with OK and PickedRecNo;
// "확인[Esc]" closes with Cancel.

#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"

class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormCorpDupe : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormCorpDupe(QWidget* parent = nullptr);
    ~TFormCorpDupe() override;

    QString SearchText;
    qint64 PickedRecNo = 0;

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonMove = nullptr; // "해당자료로 이동[F12]"
    QPushButton* ButtonOK = nullptr;   // "확인[Esc]"

    void Move();

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    qb::tables::DataSet m_table;
};
