#pragma once
// TFormExcel2Stat: asks, before an import stores its rows, how records that
// are already there are treated. After it closes the caller reads Choice:
// "skip" (leave them), "over" (overwrite them), "init" (empty the table
// first), or "stop" (closed without a choice).

#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TFormExcel2Stat : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormExcel2Stat(QWidget* parent = nullptr);

    QString Choice = QStringLiteral("stop");

    QLabel* LabelText = nullptr;
    QRadioButton* RadioButtonSkip = nullptr;
    QRadioButton* RadioButtonOver = nullptr;
    QRadioButton* RadioButtonInit = nullptr;
    QPushButton* ButtonSelect = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};
