#pragma once
// TFormDateAdd (" 날짜추가"): the month and day of a new planner day, preset
// to today's. "확인[F12]" (F12) sets MonthDay to month + "." + day and closes
// with OK once OnAdd (the planner adding the day) has taken it; a day it
// refuses is named in a message and the dialog stays with what was typed.
// "취소[Esc]" cancels.

#include "core/kit/TxForm.h"

#include <functional>

class QPushButton;
class TxEdit;

namespace qb::ledgers {

class TFormDateAdd : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormDateAdd(QWidget* parent = nullptr);

    QString MonthDay; // "MM.DD" after OK
    // Adds the day "MM.DD": empty when done, else the message refusing it.
    std::function<QString(const QString&)> OnAdd;

    TxEdit* xEditMonth = nullptr;
    TxEdit* xEditDay = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};

} // namespace qb::ledgers
