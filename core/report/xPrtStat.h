#pragma once
// TFormPrtStat: the printing-status window of a report run. The driver shows
// it (not modally) for one output pass, reports the page through SetStat and
// stops when Cancelled turns true.

#include "core/kit/TxForm.h"

class QGroupBox;
class QLabel;
class QPushButton;

class TFormPrtStat : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormPrtStat(QWidget* parent = nullptr);

    QString DocTitle; // the document being printed, shown in the group box
    bool Cancelled = false;

    // Lets pending window messages run (so that the cancel button works),
    // then shows the text ("현재 인쇄중인 페이지 : <n>").
    void SetStat(const QString& text);

    QGroupBox* GroupBoxTitle = nullptr;
    QLabel* LabelStat = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};
