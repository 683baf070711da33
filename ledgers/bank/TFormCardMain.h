#pragma once
// TFormCardMain (" 카드관리"): the card ledger ZNCARD.DBF, one row per card
// payment (day, billing month, card, lump sum, instalments, cash service,
// the total paid as typed, two notes, memo). A tool window of the run that
// stays on top; the main menu shows it to users with the right to the ledgers.
//
// Each show opens the ledger in the order kept under [CardMain] SORT, forgets
// the card filter and stands on the last row. Nothing is checked or computed
// on save: the total is what the user typed. F5 searches (TFormCardFound), F6
// sorts (TFormCardSort), F9 prints the cards of a day, month or period with
// their totals (TZNPrt96), F11 shows one card picked from the card list
// (TFormCardSeek), F12 all cards again in browse and saves while an entry is
// typed. "카드자료" opens the card list TFormCardData, also while typing.

#include "core/tables/DataSet.h"
#include "ledgers/common/LedgerForm.h"

namespace qb::ledgers {

class TFormCardMain : public TxLedgerForm {
    Q_OBJECT
  public:
    explicit TFormCardMain(QWidget* parent = nullptr);
    ~TFormCardMain() override;

    void PrintCards(); // F9

    TxEdit* xEditZNB13 = nullptr;
    TxEdit* xEditZNB14 = nullptr;
    TxEdit* xEditZNB04 = nullptr;
    TxEdit* xEditZNB05 = nullptr;

    QPushButton* SpeedButtonP96 = nullptr;

  protected:
    void OpenTables() override;
    void ClearEntry() override;
};

// TFormCardData (" 카드자료"): the card list ZND.DBF as a modal list window.
class TFormCardData : public TFormLedgerData {
    Q_OBJECT
  public:
    explicit TFormCardData(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
