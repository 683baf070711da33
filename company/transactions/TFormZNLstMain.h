#pragma once
// TFormZNLstMain (" 거래내역"): a company's transactions with their running
// balance (LstRecords.h), opened modally by the company card for one owner
// (OwnerNo as stored, OwnerName, OwnerKind "C").
//
// Three tabs; keys act only on the tab shown:
//  - " 자료관리 ": the owner's rows with the entry box. F2 new, F3 change,
//    F4 delete, F7 recompute the balances from the first row, F9 the
//    statement (TFormZNScope01, then TZNPrtR0), F12 save, Esc cancel or
//    close; "환경설정" the statement's settings (TFormZNLstSet). Leaving the
//    unit price, VAT or quantity box after a change of one of them works out
//    VAT, amount and paid amount as the three options say (an amount typed
//    without a price stays when they were only passed through); Enter in the
//    paid box proposes the unpaid amount.
//  - " 업체별 미수잔액 ": every company that owes or is owed, with its last date.
//  - " 기간별 거래내역 ": every row of a period with its company.
//    On both: F4 refresh, F5 the grid to an .XLS file in <program>\DOC, Esc close.

#include "company/CompanyList.h"
#include "company/transactions/LstRecords.h"

class QCheckBox;
class QGroupBox;
class QTabWidget;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxStringGrid;
} // namespace qb::kit

class TFormZNLstMain : public qb::company::TxCompanyList {
    Q_OBJECT
  public:
    explicit TFormZNLstMain(QWidget* parent = nullptr);
    ~TFormZNLstMain() override;

    QString OwnerNo;
    QString OwnerName;
    QString OwnerKind = QStringLiteral("C");

    QString OwnerKey() const { return qb::company::LstOwnerKey(OwnerNo, OwnerKind); }

    // The entry box as a save writes it, and shown.
    qb::company::LstEntry Input() const;
    void ShowEntry(const qb::company::LstEntry& entry);

    // What the buttons and boxes do.
    void SaveEntry();
    // Whether every figure the save writes fits its field; if not, says so
    // naming the box by its caption and puts the focus there.
    bool FiguresFit();
    void RecalcBalance();
    void Settings();
    void LoadReceivables();
    void LoadPeriodList();
    void ExportReceivables();
    void ExportPeriod();
    // The entry aids: leaving the unit price (or clicking LST12), leaving the
    // quantity or VAT (or clicking LST06), Enter in the paid box.
    void PriceLeft();
    void AmountInputsLeft();
    void PaidEntered();
    void PickDate(TxEdit* box);
    void PickContent();

    QTabWidget* PageControl = nullptr;
    QWidget* TabData = nullptr;
    QWidget* TabReceivable = nullptr;
    QWidget* TabPeriod = nullptr;

    QLabel* LabelName = nullptr;
    QGroupBox* GroupBoxItem = nullptr;
    QToolButton* StaticText02 = nullptr; // "*적요일자"
    QToolButton* StaticText03 = nullptr; // "*거래내용"
    TxEdit* xEditLST02 = nullptr;
    TxEdit* xEditLST03 = nullptr;
    TxEdit* xEditLST09 = nullptr;
    TxEdit* xEditLST10 = nullptr;
    TxEdit* xEditLST12 = nullptr;
    TxEdit* xEditLST11 = nullptr;
    TxEdit* xEditLST04 = nullptr;
    TxEdit* xEditLST06 = nullptr;
    TxEdit* xEditLST05 = nullptr;
    QCheckBox* CheckBoxLST02 = nullptr;
    QCheckBox* CheckBoxLST12 = nullptr;
    QCheckBox* CheckBoxLST06 = nullptr;

    QPushButton* ButtonRecalc = nullptr;

    qb::kit::TxStringGrid* GridReceivable = nullptr;
    QPushButton* ButtonRefresh1 = nullptr;
    QPushButton* ButtonExcel1 = nullptr;
    QPushButton* ButtonClose1 = nullptr;

    qb::kit::TxStringGrid* GridPeriod = nullptr;
    QToolButton* StaticTextFrom = nullptr; // "부터"
    QToolButton* StaticTextTo = nullptr;   // "까지"
    TxEdit* xEditFrom = nullptr;
    TxEdit* xEditTo = nullptr;
    QPushButton* ButtonRefresh2 = nullptr;
    QPushButton* ButtonExcel2 = nullptr;
    QPushButton* ButtonClose2 = nullptr;

  protected:
    void OpenTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    void PrintRecords() override;
    QString CounterText() const override;
    void StateEntered() override;
    void FormShow() override;
    void FormClose() override;
    void ReopenOnOwner(const QString& newNo) override;

  private:
    void buildDataTab();
    void buildOverviewTabs();
    qb::kit::TxStringGrid* overviewGrid(QWidget* parent, const char* name, const QStringList& captions);
    void exportOverview(qb::kit::TxStringGrid* grid, const QString& name, const QString& section);

    // The price, VAT and quantity boxes as shown or last worked out from.
    QStringList amountInputs() const;
    QStringList m_amountInputs;

    QString m_dataFolder;
};
