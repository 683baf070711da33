#pragma once
// TFormZNScope43 (" 범위설정"): the choices of the two lists of issued
// documents: a day, a month or a period; every company, one by trade name or
// one by business number; all documents, statements without tax invoice or
// tax invoices; without or with the item lines. The register builds the
// filter from the results. The company, issue and print choices are kept in
// ZNSTRING.INI [ZNScope43] GUBUN, SCOPE and PFORM (PFORM only where item lines
// may be chosen) whichever button closes it.

#include "core/kit/xZNScope92.h"

class QGroupBox;
class QRadioButton;

class TFormZNScope43 : public TFormZNScope92 {
    Q_OBJECT
  public:
    explicit TFormZNScope43(QWidget* parent = nullptr);

    // Set by the register: 1 the period list (item lines may be chosen), 0
    // the company list; the current document's business number and name.
    int DetailAllowed = 1;
    QString CorpNo;
    QString CorpName;

    // Results. DateMode 0 cancelled, 1 day, 2 month, 3 period; CorpMode 1
    // every company, 2 by name, 3 by number (CorpText the box, trimmed);
    // IssueScope 1 all, 2 statements without tax invoice, 3 tax invoices;
    // PrintForm 1 without item lines, 2 with them.
    int DateMode = 0;
    QString DateFrom;
    QString DateTo;
    int CorpMode = 1;
    QString CorpText;
    int IssueScope = 1;
    int PrintForm = 1;

    QGroupBox* GroupBoxCorp = nullptr; // "업체지정"
    QRadioButton* RadioButtonCorpAll = nullptr;
    QRadioButton* RadioButtonCorpName = nullptr;
    QRadioButton* RadioButtonCorpNo = nullptr;
    TxEdit* xEditCorpName = nullptr;
    TxEdit* xEditCorpNo = nullptr;
    QGroupBox* GroupBoxIssue = nullptr; // "발행옵션"
    QRadioButton* RadioButtonIssueAll = nullptr;
    QRadioButton* RadioButtonIssueNone = nullptr;
    QRadioButton* RadioButtonIssueTax = nullptr;
    QGroupBox* GroupBoxPrint = nullptr; // "인쇄옵션"
    QRadioButton* RadioButtonPrintPlain = nullptr;
    QRadioButton* RadioButtonPrintLines = nullptr;

    void done(int result) override;

  protected:
    void FormShow() override;
};
