#pragma once
// TFormProgress: the progress window of work that cannot be stopped.

#include "core/kit/TxForm.h"

#include <QElapsedTimer>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace qb::kit {
// When a progress window shows a new value: the first after its range is
// set, the last, and in between at most five times a second. A repaint of
// the window costs more than a step of most loops it follows, so a loop of
// many short steps would otherwise spend its time painting.
class ProgressPace {
  public:
    static constexpr int kIntervalMs = 200;
    // Forgets what was shown: the next value is shown.
    void restart() { m_shown.invalidate(); }
    // Whether `value` of `max` is shown now (and from now on counts as shown).
    bool due(int value, int max);

  private:
    QElapsedTimer m_shown;
};
} // namespace qb::kit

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

  private:
    qb::kit::ProgressPace m_pace;
};

namespace qb::kit {
// What both progress windows share: border, stay-on-top, the title box and the bar.
void buildProgressWindow(TxForm* form, QGroupBox*& box, QProgressBar*& bar, QLabel*& counter);

} // namespace qb::kit
