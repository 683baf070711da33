#pragma once
// TFormQBGoodMenu (" 품목선택"): the list of every product (QBG.DBF) from
// which the quotation window's line editor takes one, through PickGoodItem.
// A double click or "선택[F12]" ends it with OK, "취소[Esc]" with cancel; on
// closing, GoodName and GoodPrice hold the current row (after a cancel too).

#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"

class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

class TFormQBGoodMenu : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormQBGoodMenu(QWidget* parent = nullptr);
    ~TFormQBGoodMenu() override;

    // Set when the window closes: the current row's trimmed QBG02 and its QBG03.
    QString GoodName;
    qint64 GoodPrice = 0;

    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;     // "선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

    qb::tables::DataSet& Table() { return m_table; }

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    qb::tables::DataSet m_table;
};
