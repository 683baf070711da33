#pragma once
// TFormZNECash (" 현금영수증 관리"): the register of cash receipts. Lists
// ZNECASH.DBF, enters and changes receipts (TFormZNECashData), marks receipts
// with Space, prints the receipt (F7: the marked ones, or the current one),
// sends them to the service (TFormZNECashKT, modal, with the mark), cancels an
// approved receipt at the service, deletes, searches, sorts, prints the two
// reports, shows a customer's history and the settings.
//
// Created at start and kept for the run; the main menu fills OnPickSaup and
// shows it. Every show opens the table, draws a new mark (one no record holds,
// so receipts marked in an earlier showing count as unmarked) and counts 0
// marked; every close keeps the order, the grid layout and the place.
//
// Receipts "승인취소" show in red, "승인실패" in blue (light yellow behind the
// selected row).

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"

#include <QMap>

class QAction;
class QLabel;
class QPushButton;
class TFormZNECashPri;

namespace qb::kit {
class TxDBGrid;
}

class TFormZNECash : public qb::kit::TxListForm, public TFamilyHooks {
    Q_OBJECT
  public:
    explicit TFormZNECash(QWidget* parent = nullptr);
    ~TFormZNECash() override;

    // The mark of this showing and how many receipts it marked.
    QString SelMark;
    qint64 SelCount = 0;
    // The issuer settings of ZNTYPE.INI [ECASH] (for the receipt layout).
    QMap<QString, QString> IssuerSettings;
    void ReadIssuerSettings();

    // What the buttons, keys and pop-up items do.
    void NewReceipt();
    void ChangeReceipt();
    void ToggleMark();
    void PrintReceipt();
    void SendReceipts();
    void ShowHistory();
    void EditSettings();
    void CancelApproval();
    // The period report (perIdentity false) or the per-identity report.
    void PrintReport(bool perIdentity);

    qb::tables::DataSet& Table() { return m_table; }

    QLabel* LabelHint = nullptr; // "마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"
    QLabel* LabelCount = nullptr; // position / records
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonNew = nullptr;      // "신규입력[F2]"
    QPushButton* ButtonChange = nullptr;   // "자료수정[F3]"
    QPushButton* ButtonSearch = nullptr;   // "검색[F5]"
    QPushButton* ButtonSort = nullptr;     // "정렬[F6]"
    QPushButton* ButtonPrint = nullptr;    // "현금영수증 인쇄[F7]"
    QPushButton* ButtonKT = nullptr;       // "KT 현금영수증"
    QPushButton* ButtonHistory = nullptr;  // "개인이력"
    QPushButton* ButtonSettings = nullptr; // "환경설정"
    QPushButton* ButtonClose = nullptr;    // "완료[Esc]"
    QAction* ActionCancel = nullptr;       // pop-up 1, Ctrl+A
    QAction* ActionDelete = nullptr;       // pop-up 2, Ctrl+D
    QAction* ActionPeriod = nullptr;       // pop-up 3
    QAction* ActionIdentity = nullptr;     // pop-up 4

  protected:
    void OpenTables() override;
    void CloseTables() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void SortTable() override;

  private:
    // The history window of the run, or one of this window's own.
    TFormZNECashPri* historyWindow();
    // Shows the data set's current record again after others wrote to it.
    void reload();
    // The entry window in that mode on the list's data set.
    void runEntry(const QString& mode);

    qb::tables::DataSet m_table;
    TFormZNECashPri* m_history = nullptr;
};
