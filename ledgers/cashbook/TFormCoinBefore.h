#pragma once
// TFormCoinBefore (" 이전달 자료에서 가져오기"): picks an entry of the month
// before the ledger's (December of the year before for January), to copy
// into the ledger's boxes. The opener sets Year, Month and Day (the day of
// its current entry); the list opens on the first entry on or after that day
// (past the last entry when there is none). Looking at the month creates its
// table when it has none, as every opener of a month does.
//
// "자료선택[F12]" (F12, Enter or a double click in the list) closes with the
// entry under the cursor in Picked; with no entry there it waits for the user
// to move to one. "선택취소[Esc]" cancels. Up and Down move the list while
// the focus is elsewhere.

#include "core/kit/TxForm.h"
#include "core/tables/DataSet.h"
#include "ledgers/cashbook/CoinRecords.h"

class QPushButton;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::ledgers {

class TFormCoinBefore : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormCoinBefore(QWidget* parent = nullptr);
    ~TFormCoinBefore() override;

    int Year = 2000;
    int Month = 1;
    QString Day;
    // The chosen entry: day as stored, summary, remark and other trimmed.
    CoinEntry Picked;

    CoinMonth Shown() const { return CoinMonth{Year, Month}.previous(); }
    tables::DataSet& Table() { return m_table; }
    // "자료선택[F12]".
    void Choose();

    kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    tables::DataSet m_table;
};

} // namespace qb::ledgers
