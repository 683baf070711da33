#pragma once
// TFormCoinMain (" 금전관리"): the money ledger, one calendar month at a time
// (CoinRecords.h). A window of the run; the main menu shows it to users with
// the right to the money ledgers.
//
// Every show starts in today's month in day order; the month buttons, the
// calendar and "금월" change the month, keeping the chosen sort order while
// the window stays open. An entry is typed in the panel beside the list: the
// summary from the pick list "ZNB021" (its kind "수입" moves the focus on to
// the income box), the VAT amount worked out on leaving an amount box or
// ticking the VAT box, and still editable; F11 copies an entry of the
// previous month into the boxes. F12 saves and recomputes the balances from
// the earlier of the entry's old and new day, F4 deletes and recomputes from
// its day, F7 recomputes the month. F5 searches (TFormCoinFound), F6 sorts
// (TFormCoinSort), F8 prints a period (TFormZNScope93, TZNPrt91), F9 the
// totals and F10 the detail by summary of the month (TZNPrt92, TZNPrt97).
// The grid's pop-up exports the month to Excel and reads such a sheet back
// (TZNCoinImport).

#include "core/tables/DataSet.h"
#include "ledgers/cashbook/CoinRecords.h"
#include "ledgers/common/LedgerForm.h"

class QCheckBox;

namespace qb::ledgers {

class TFormCoinMain : public TxLedgerForm {
    Q_OBJECT
  public:
    explicit TFormCoinMain(QWidget* parent = nullptr);
    ~TFormCoinMain() override;

    // The ledger's grid columns, also those of the previous-month dialog.
    static QList<kit::TxColumn> Columns();

    CoinMonth Month() const { return m_month; }
    // Sets the month and opens it (TFormCoinMain.OpenMonth).
    void SetMonth(const CoinMonth& month);
    void OpenMonth();

    // What the boxes hold, as a save writes it.
    CoinEntry Input() const;
    // Shows an entry in the boxes.
    void ShowEntry(const CoinEntry& entry, const QString& kind);

    // What the buttons, captions and pop-up items do.
    void PickDay();
    void PickSummary(bool moveOn);
    void RecomputeVat();
    void CopyFromPreviousMonth();
    void PrintPeriod();
    void PrintTotals();
    void PrintDetail();
    void ImportSheet();

    QLabel* LabelYear = nullptr;
    QLabel* LabelMonth = nullptr;
    QLabel* LabelCount = nullptr;
    QPushButton* ButtonPrevMonth = nullptr; // "이전달"
    QPushButton* ButtonNextMonth = nullptr; // "다음달"
    QPushButton* ButtonThisMonth = nullptr; // "금월"
    QPushButton* ButtonCalendar = nullptr;  // "달력보기"

    TxEdit* xEditGubun = nullptr; // the kind, read only
    QCheckBox* CheckBoxZNB05 = nullptr;
    TxEdit* xEditZNB14 = nullptr; // VAT amount
    TxEdit* xEditZNB04 = nullptr; // other

    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonBalance = nullptr;
    QPushButton* ButtonPeriod = nullptr;
    QPushButton* ButtonTotals = nullptr;
    QPushButton* ButtonDetail = nullptr;
    QPushButton* ButtonBefore = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void OpenTables() override;
    // The balances of the month: recomputed after a save (a day outside the
    // month is refused) and a delete, and by F7.
    bool BeforeSave() override;
    void AfterSave() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    void AllRecords() override;
    // The boxes are a CoinEntry.
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    qint64 SearchRecord() override;
    void PrintRecords() override;
    void StateEntered() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    void buildEntry();
    void buildButtons();
    void layOut();
    void openMonth(bool keepOrder);
    // F2: a new entry, over the month's table only.
    void newEntry();
    void tell(const CoinWalk& walk) const;
    QString monthTitle() const;

    QString m_dataFolder;
    CoinMonth m_month;
    QString m_oldDay; // the day of the entry being changed, for the recompute after its save
};

} // namespace qb::ledgers
