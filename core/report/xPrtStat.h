#pragma once
// TFormPrtStat: the printing-status window of a report run. The driver shows
// it (not modally) for one output pass, reports the page through SetStat and
// stops when Cancelled turns true.

#include "core/kit/TxForm.h"

#include <QElapsedTimer>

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
    // then shows the text ("현재 인쇄중인 페이지 : <n>"): at the first call,
    // then at most once in kStatIntervalMs (calls between do nothing).
    void SetStat(const QString& text);
    static constexpr int kStatIntervalMs = 200;

    QGroupBox* GroupBoxTitle = nullptr;
    QLabel* LabelStat = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;

  private:
    QElapsedTimer m_shown; // since the window last caught up
};
