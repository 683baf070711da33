#pragma once
// TFormZNScope92: the range dialog that returns a day, a month or a period.
// After it closes the caller reads ScopeKind (0 nothing chosen, 1 day,
// 2 month, 3 period) and FromText / ToText, taken as the boxes hold them.

#include "core/kit/TxForm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class TxEdit;

class TFormZNScope92 : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNScope92(QWidget* parent = nullptr);

    int ScopeKind = 0;
    QString FromText;
    QString ToText;

    QGroupBox* GroupBoxScope = nullptr;
    QRadioButton* RadioButtonDay = nullptr;
    QRadioButton* RadioButtonMonth = nullptr;
    QRadioButton* RadioButtonTerm = nullptr;
    TxEdit* xEditDay = nullptr;
    TxEdit* xEditMonth = nullptr;
    TxEdit* xEditFrom = nullptr;
    TxEdit* xEditTo = nullptr;
    QPushButton* ButtonSet = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

    // Shows the boxes of the checked kind and focuses the first of them.
    void followKind();

  private:
    void setClicked();
};
