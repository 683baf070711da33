#pragma once
// TFormZNScope45 (" 범위설정"): the register's own range: a day, a month, a
// period or no date limit, and all documents, those not issued electronically
// or those issued. The e-tax choice is kept in ZNSTRING.INI [ZNScope45] SCOPE
// whichever button closes it.

#include "core/kit/xZNScope92.h"

class QGroupBox;
class QRadioButton;

class TFormZNScope45 : public TFormZNScope92 {
    Q_OBJECT
  public:
    explicit TFormZNScope45(QWidget* parent = nullptr);

    // Results: DateMode 1 day, 2 month, 3 period, 4 no date limit (0 when
    // cancelled); ETaxScope 1 all, 2 not issued, 3 issued.
    int DateMode = 0;
    QString DateFrom;
    QString DateTo;
    int ETaxScope = 1;

    QRadioButton* RadioButtonNone = nullptr; // "지정안함"
    QGroupBox* GroupBoxETax = nullptr;       // "기타옵션"
    QRadioButton* RadioButtonETaxAll = nullptr;
    QRadioButton* RadioButtonETaxNot = nullptr;
    QRadioButton* RadioButtonETaxDone = nullptr;

    void done(int result) override;

  protected:
    void FormShow() override;
};
