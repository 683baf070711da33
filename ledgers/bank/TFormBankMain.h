#pragma once
// TFormBankMain (" 예금관리"): the deposit ledger (BankRecords.h), a tool
// window of the run that stays on top; the main menu shows it to users with
// the right to the ledgers.
//
// Each show reads the balance settings, forgets the account filter, opens
// ZNBANK.DBF in the order kept under [BankMain] SORT and stands on its last
// row. F12 saves and, when automatic, recomputes; F4 deletes likewise; F7
// recomputes the current row's account (per account) or every row. F5
// searches (TFormBankFound), F6 sorts (TFormBankSort), F10 shows one account
// picked from the bank list (TFormBankSeek), F11 all of them again. F8
// prints the deposits of a day, month or period, of one description or all
// (TFormZNScope91, TZNPrt93), F9 their totals by description (TZNPrt94),
// both of the account F10 chose.
// "환경설정" opens TFormBankStat, "은행자료" the bank list TFormBankData. The
// grid's pop-up exports the ledger to Excel and reads such a sheet back.

#include "core/tables/DataSet.h"
#include "ledgers/bank/BankRecords.h"
#include "ledgers/common/LedgerForm.h"

class QCheckBox;
class QRadioButton;

namespace qb::ledgers {

class TFormBankMain : public TxLedgerForm {
    Q_OBJECT
  public:
    explicit TFormBankMain(QWidget* parent = nullptr);
    ~TFormBankMain() override;

    BankEntry Input() const;

    bool PerBank = true;
    bool AutoBalance = true;

    void PickDay();
    void PickDescription(bool moveOn);
    void Recompute();   // F7
    void Settings();    // "환경설정"
    void ImportSheet();
    void PrintDeposits(); // F8
    void PrintTotals();   // F9

    TxEdit* xEditZNB04 = nullptr;
    TxEdit* xEditZNB05 = nullptr;

    QPushButton* SpeedButtonCom = nullptr;
    QPushButton* SpeedButtonP93 = nullptr;
    QPushButton* SpeedButtonP94 = nullptr;
    QPushButton* SpeedButtonSet = nullptr;

  protected:
    void OpenTables() override;
    // The balances: recomputed after a save and a delete, and by F7.
    bool BeforeSave() override;
    void AfterSave() override;
    void DeleteCurrent() override;
    void AllRecords() override;
    // The boxes are a BankEntry.
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;

  private:
    void buildEntry();
    void buildButtons();
    void showEntry(const BankEntry& e);
    void tell(const LedgerWalk& walk) const;

    QString m_dataFolder;
    bool m_append = false;
    BankEntry m_old;          // the row as it was before a change, for the recompute
    qint64 m_savedRecNo = 0;
};

// TFormBankStat (" 예금관리(환경설정)"): the two balance settings. "확인[Esc]"
// (Enter, Esc, F12) writes both and closes; the close box writes nothing.
class TFormBankStat : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormBankStat(QWidget* parent = nullptr);
    void Confirm();

    QRadioButton* RadioButtonPerBank = nullptr; // "거래은행구분"
    QRadioButton* RadioButtonAll = nullptr;     // "구분안함"
    QCheckBox* CheckBoxAuto = nullptr;
    QPushButton* ButtonOK = nullptr;

  protected:
    void FormShow() override;
};

// TFormBankData (" 은행자료"): the bank list ZNG.DBF as a modal list window.
class TFormBankData : public TFormLedgerData {
    Q_OBJECT
  public:
    explicit TFormBankData(QWidget* parent = nullptr);
};

} // namespace qb::ledgers
