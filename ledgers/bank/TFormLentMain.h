#pragma once
// TFormLentMain (" 대출관리"): the loan ledger ZNLENT.DBF, one row per
// repayment of a loan (day, month, loan, amount repaid, amount outstanding,
// memo). A tool window of the run that stays on top; the main menu shows it
// to users with the right to the ledgers.
//
// Each show opens the ledger in day order (the order is not kept), forgets
// the loan filter and stands on the last row. Nothing is checked or computed
// on save or delete: the ledger keeps no balance. F5 searches
// (TFormLentFound), F6 sorts (TFormLentSort), F9 prints the loans of a day,
// month or period (TZNPrt95) for every user, F10 shows one loan picked from
// the loan list (TFormLentSeek), F11 all again. "은행자료" opens the loan list
// TFormLentData, also while an entry is typed.

#include "core/tables/DataSet.h"
#include "ledgers/common/LedgerForm.h"

namespace qb::ledgers {

class TFormLentMain : public TxLedgerForm {
    Q_OBJECT
  public:
    explicit TFormLentMain(QWidget* parent = nullptr);
    ~TFormLentMain() override;

    void PrintLoans(); // F9

    QPushButton* SpeedButtonP95 = nullptr;

  protected:
    void OpenTables() override;
    void ClearEntry() override;
};

// TFormLentData (" 대출자료"): the loan list ZNL.DBF as a modal list window.
class TFormLentData : public TFormLedgerData {
    Q_OBJECT
  public:
    explicit TFormLentData(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
