#pragma once
// TFormProgress: the progress window of work that cannot be stopped.

#include "core/kit/TxForm.h"

class QGroupBox;
class QLabel;
class QProgressBar;

class TFormProgress : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormProgress(QWidget* parent = nullptr);

    QGroupBox* GroupBoxData = nullptr;
    QProgressBar* AdvSmoothProgressBar1 = nullptr;
    QLabel* LabelCnt = nullptr;

    void SetTitle(const QString& title);
    // Up to 100 steps the counter stays empty; the bar alone shows them.
    void SetMax(int n);
    void SetPosition(int n);

  protected:
    void FormShow() override;
};

namespace qb::kit {
// What both progress windows share: border, stay-on-top, the title box and the bar.
void buildProgressWindow(TxForm* form, QGroupBox*& box, QProgressBar*& bar, QLabel*& counter);
} // namespace qb::kit
