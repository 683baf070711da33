#pragma once
// TFormProgressTerm: the progress window of a long loop that the user may stop.
// The caller creates it, shows it (not modally), drives it and frees it:
//   show(); SetTitle(...); SetMax(n); for each item: Step() and stop when Cancelled.
// Step and SetPosition let pending window messages run, so the window paints
// and its stop button works while the loop runs; they show the count at most
// a few times a second (ProgressPace), and always the last step.

#include "core/kit/xProgress.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TFormProgressTerm : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormProgressTerm(QWidget* parent = nullptr);

    QGroupBox* GroupBoxData = nullptr;
    QProgressBar* AdvSmoothProgressBar1 = nullptr;
    QLabel* LabelCnt = nullptr;
    QPushButton* ButtonStop = nullptr;

    int Count = 0;
    bool Cancelled = false;

    void SetTitle(const QString& title);
    void SetMax(int n);
    void SetCount(int n);
    void Step();
    void SetPosition(int n);

  protected:
    void FormShow() override;

  private:
    void showValue(int n);
    qb::kit::ProgressPace m_pace;
};
