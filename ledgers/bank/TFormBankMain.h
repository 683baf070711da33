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

class QAction;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
} // namespace qb::kit

namespace qb::ledgers {

class TFormBankMain : public TxLedgerForm {
    Q_OBJECT
  public:
    explicit TFormBankMain(QWidget* parent = nullptr);
    ~TFormBankMain() override;

    tables::DataSet& Table() { return m_table; }
    BankEntry Input() const;

    bool PerBank = true;
    bool AutoBalance = true;
    // The account shown with F10, as stored (padded to 20); blank: all.
    QString BankFilter;

    void PickDay();
    void PickDescription(bool moveOn);
    void PickAccount(bool moveOn);
    void Recompute();   // F7
    void FilterBank();  // F10
    void AllBanks();    // F11
    void Settings();    // "환경설정"
    void BankList();    // "은행자료"
    void ImportSheet();
    void PrintDeposits(); // F8
    void PrintTotals();   // F9

    QToolButton* StaticTextZNB01 = nullptr; // "*적요일자"
    QToolButton* StaticTextZNB02 = nullptr; // "*적    요"
    QToolButton* StaticTextZNB03 = nullptr; // "*거래은행"
    TxEdit* xEditZNB01 = nullptr;
    TxEdit* xEditZNB02 = nullptr;
    TxEdit* xEditZNB12 = nullptr;
    TxEdit* xEditZNB11 = nullptr;
    TxEdit* xEditZNB03 = nullptr;
    TxEdit* xEditZNB04 = nullptr;
    TxEdit* xEditZNB05 = nullptr;

    QPushButton* SpeedButtonCom = nullptr;
    QPushButton* SpeedButtonP93 = nullptr;
    QPushButton* SpeedButtonP94 = nullptr;
    QPushButton* SpeedButtonFil = nullptr;
    QPushButton* SpeedButtonCls = nullptr;
    QPushButton* SpeedButtonSet = nullptr;
    QPushButton* SpeedButtonTab = nullptr;

    QAction* ActionExcel = nullptr;
    QAction* ActionImport = nullptr;

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    bool BeforeSave() override;
    void AfterSave() override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void SortTable() override;
    void AllRecords() override;

  private:
    void buildEntry();
    void buildButtons();
    void showEntry(const BankEntry& e);
    void tell(const LedgerWalk& walk) const;

    tables::DataSet m_table;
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
