#pragma once
// TFormDateAdd (" 날짜추가"): the month and day of a new planner day, preset
// to today's. "확인[F12]" (F12) sets MonthDay to month + "." + day and closes
// with OK; "취소[Esc]" cancels. The planner checks the date.

#include "core/kit/TxForm.h"

class QPushButton;
class TxEdit;

namespace qb::ledgers {

class TFormDateAdd : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormDateAdd(QWidget* parent = nullptr);

    QString MonthDay; // "MM.DD" after OK

    TxEdit* xEditMonth = nullptr;
    TxEdit* xEditDay = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};

} // namespace qb::ledgers
