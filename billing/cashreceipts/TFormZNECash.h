#pragma once
// TFormZNECash (" 현금영수증 관리"): the register of cash receipts. Lists
// ZNECASH.DBF, enters and changes receipts (TFormZNECashData), marks receipts
// with Space, prints the receipt (F7: the marked ones, or the current one),
// sends them to the service (TFormZNECashKT, modal, with the mark), cancels an
// approved receipt at the service, deletes, searches, sorts, prints the two
// reports, shows a customer's history and the settings.
//
// Created at start and kept for the run (the billing register base
// TxMarkRegister); the main menu fills OnPickSaup and shows it. Every show
// opens the table, draws a new mark and counts 0 marked; every close keeps
// the order, the grid layout and the place.
//
// Receipts "승인취소" show in red, "승인실패" in blue (light yellow behind the
// selected row).

#include "billing/MarkRegister.h"

#include <QMap>

class QAction;
class TFormZNECashPri;

class TFormZNECash : public qb::billing::TxMarkRegister {
    Q_OBJECT
  public:
    explicit TFormZNECash(QWidget* parent = nullptr);
    ~TFormZNECash() override;

    // The issuer settings of ZNTYPE.INI [ECASH] (for the receipt layout).
    QMap<QString, QString> IssuerSettings;
    void ReadIssuerSettings();

    // What the buttons and pop-up items of the cash receipts do.
    void PrintReceipt();
    void SendReceipts();
    void ShowHistory();
    void EditSettings();
    void CancelApproval();
    // The period report (perIdentity false) or the per-identity report.
    void PrintReport(bool perIdentity);

    // ButtonNew "신규입력[F2]", ButtonChange "자료수정[F3]", ButtonSearch
    // "검색[F5]", ButtonSort "정렬[F6]", ButtonHistory "개인이력",
    // ButtonSettings "환경설정", ButtonClose "완료[Esc]" and:
    QPushButton* ButtonPrint = nullptr; // "현금영수증 인쇄[F7]"
    QPushButton* ButtonKT = nullptr;    // "KT 현금영수증"
    QAction* ActionCancel = nullptr;    // pop-up 1, Ctrl+A
    QAction* ActionDelete = nullptr;    // pop-up 2, Ctrl+D
    QAction* ActionPeriod = nullptr;    // pop-up 3
    QAction* ActionIdentity = nullptr;  // pop-up 4

  protected:
    void OpenTables() override;
    QString DeleteQuestion() const override;
    void DeleteCurrent() override;
    qint64 SearchRecord() override;
    void runEntry(const QString& mode) override;

  private:
    TFormZNECashPri* m_history = nullptr;
};
