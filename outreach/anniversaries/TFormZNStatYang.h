#pragma once
// TFormZNStatYang (" 양력/음력구분"): asks whether a date is a solar date, a
// lunar date or unknown. "양력" is ticked when it opens; "선택[F12]" closes
// with OK and Choice "양", "음" or two blanks ("모름"); "취소[Esc]" closes
// with Cancel and leaves Choice empty. The anniversary window, and through
// xChooseSolarLunar (core/requests/xOutreachWindows.h) the family window and the
// planner's yearly events, ask it.

#include "core/kit/TxForm.h"

class QPushButton;
class QRadioButton;

namespace qb::outreach {

class TFormZNStatYang : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNStatYang(QWidget* parent = nullptr);
    ~TFormZNStatYang() override;

    // Set by "선택[F12]".
    QString Choice;

    QRadioButton* RadioButtonYang = nullptr; // "양력"
    QRadioButton* RadioButtonUm = nullptr;   // "음력"
    QRadioButton* RadioButtonNo = nullptr;   // "모름"
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void SelectClick();

    // Shows the dialog modally: true with the choice in `answer` on OK.
    static bool Ask(QWidget* parent, QString& answer);
};

} // namespace qb::outreach
