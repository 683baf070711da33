#pragma once
// TFormZNTaxMain (" 세금계산서/거래명세서 관리"): the register of the trade
// documents (tax invoices and transaction statements) of ZNTAX.DBF. It enters
// and changes documents (TFormZNTaxItem), searches and sorts them, limits the
// list to a date range (F11), marks documents with Space, prints tax invoices
// and statements (the marked ones, or the range the dialog chooses) and the
// two lists of issued documents, opens the e-tax window and the per-company
// history, edits the settings, cancels registrations at the e-tax service,
// deletes and renumbers documents.
//
// Created at start and kept for the run (the billing register base
// TxMarkRegister); the main menu fills OnPickSaup and shows it. Every show
// opens the tables, draws a new mark and starts without range; every close
// keeps the order, the grid layout and the place.
//
// Documents whose e-tax state is not "발행완료" show in blue (light cyan on
// the selected row).

#include "billing/MarkRegister.h"
#include "core/module/xModule.h"

class QAction;
class TFormZNTaxBaro;
class TFormZNTaxPri;

namespace qb::billing {
class TaxDocumentPrint;
}

class TFormZNTaxMain : public qb::billing::TxMarkRegister {
    Q_OBJECT
  public:
    explicit TFormZNTaxMain(QWidget* parent = nullptr);
    ~TFormZNTaxMain() override;

    // Taken on show.
    QString DataFolder;
    TSGSet Settings;
    // The range set with F11 (active while RangeCount is above 0).
    QString RangeFilter;
    qint64 RangeCount = 0;

    // The settings of ZNTYPE.INI [SGS].
    void LoadSettings();

    // A list of issued documents as the period (F9) or company (F10) list
    // prints it: its title and filter.
    struct IssueList {
        QString title;
        QString filter;
    };
    // dateMode 1 day, 2 month, 3 period; corpMode 1 all, 2 name, 3 number;
    // issueScope 1 all, 2 statements only, 3 tax invoices.
    static IssueList PeriodList(int dateMode, const QString& from, const QString& to, int corpMode,
                                const QString& corpText, int issueScope);
    static IssueList CompanyList(int dateMode, const QString& from, const QString& to, int corpMode,
                                 const QString& corpText, int issueScope);
    // The register's own range (F11): dateMode 1 to 4, etaxScope 1 all, 2 not
    // issued electronically, 3 issued.
    static QString RangeFilterOf(int dateMode, const QString& from, const QString& to, int etaxScope);

    // What the buttons, keys and pop-up items of the documents do.
    // Both print the supplier block: while no supplier is saved they first
    // ask for it (the settings window on its supplier tab).
    void PrintInvoices();
    void PrintStatements();
    void PrintPeriodList();
    void PrintCompanyList();
    void SetRange();
    void AllDocuments();
    void ShowETax();
    void ShowHistory();
    // The settings window, opened on `page`; true when it was saved.
    bool EditSettings(int page = 0);
    void CancelRegistration();
    void CancelByKey();
    void Renumber();

    qb::tables::DataSet& Lines() { return m_lines; }

    // LabelCount shows the range's count while there is one. ButtonNew
    // "신규입력[F2]", ButtonChange "자료수정[F3]", ButtonSearch "자료검색[F5]",
    // ButtonSort "정렬순서[F6]", ButtonHistory "개별발행이력", ButtonSettings
    // "환경설정", ButtonClose "완료[Esc]" and:
    QPushButton* ButtonInvoice = nullptr;   // "세금계산서 인쇄[F7]"
    QPushButton* ButtonStatement = nullptr; // "거래명세서 인쇄[F8]"
    QPushButton* ButtonPeriod = nullptr;    // "기간별 발행내역[F9]"
    QPushButton* ButtonCompany = nullptr;   // "업체별 발행내역[F10]"
    QPushButton* ButtonRange = nullptr;     // "범위설정[F11]"
    QPushButton* ButtonAll = nullptr;       // "전체자료[F12]"
    QPushButton* ButtonETax = nullptr;      // "전자세금계산서"
    QAction* ActionCancel = nullptr;        // pop-up 1
    QAction* ActionCancelKey = nullptr;     // pop-up 2
    QAction* ActionDelete = nullptr;        // pop-up 3, Ctrl+D
    QAction* ActionRenumber = nullptr;      // pop-up 4
    QAction* ActionHelp = nullptr;          // pop-up 7

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void runEntry(const QString& mode) override;

  private:
    // Narrows the list to the marked documents for a print and puts it back.
    void printMarked(const std::function<void(bool marked)>& print);
    // True when a print may go on: a supplier is saved, or the user chose to
    // print without one, or entered one now.
    bool supplierReady();
    // The invoice and statement prints on the register's tables.
    void setUpPrint(qb::billing::TaxDocumentPrint& p, bool marked);
    // The range, or no query.
    QString rangeQuery() const;

    qb::tables::DataSet m_lines;
    TFormZNTaxBaro* m_etax = nullptr;
    TFormZNTaxPri* m_history = nullptr;
};
