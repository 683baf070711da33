#pragma once
// TFormCorpRep (" 업체자료 관리대장"): the company register. Every company of
// ZNC.DBF in a list, where the user picks a group of companies (by
// conditions, F11, or one by one with Space) and acts on it: company cards
// (F8), the company list (F9), labels, text messages, e-mail and the Excel
// export; besides, the renumbering of companies (F2, F3) with everything kept
// under their numbers, the import of companies from Excel, the deletion of a
// company (its audit row lets the audit browser bring it back), the search
// (F5), the sort (F6), the company card (F7 or a double click) and the memo
// search over the companies' memos. The window, the group and its actions are
// the register base's (core/registers/TxRegisterForm.h).
//
// It lives for the run; the main window fills its OnOpenRecord hook, which
// the memo search opens a hit with.

#include "core/registers/TxRegisterForm.h"

class TFormCorpRep : public TxRegisterForm {
    Q_OBJECT
  public:
    explicit TFormCorpRep(QWidget* parent = nullptr);
    ~TFormCorpRep() override;

    // The text of the "우편" column for a direct-mail choice (ZNM39).
    static QString MailWord(const QString& choice);

  protected:
    // TFormCorpScope.
    std::unique_ptr<TxScopeDialog> ConditionDialog() override;
    // The card open on its own holds the user's work: it is not moved.
    void OpenCard(const QString& number) override;
    // TZNPrt21 (F8) and the company list (F9).
    void PrintGroupCards() override;
    void PrintGroupRegister() override;
    // The company sheet (ExportCorps) and its import (TZNCimport).
    void ExportGroup() override;
    void ImportRecords() override;
    // The register's print layout (TFormCorpRepForm).
    void RunSettings() override;
    // What hangs on the old number follows the new one (CorpRecords::MoveCorpLinks).
    QStringList MoveNumberLinks(const QString& OldNo, const QString& NewNo) override;
    qint64 SearchRecord() override;
    void SortTable() override;
    // The company alone: its audit row lets the audit browser bring it back.
    QString DeleteQuestion() const override;
    void RemoveRecord(const QString& number) override;
};
