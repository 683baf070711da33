#pragma once
// TxDaysDeleteDialog (" 일괄삭제"): the bulk delete of a window's records by
// a range of days typed as YYYY.MM.DD (the call log's TFormZNCallerComp, the
// counselling log's TFormZNFrontComp). Leaving the start box copies it into a
// blank end box. "확인[F12]" checks the range, asks first, naming the range
// and how many records it holds, hands it to the window's delete, says how
// many were deleted and closes; "취소[Esc]" cancels. A blank start, or a day
// that is not in the calendar, is refused with a message before anything is
// deleted, and so is a range that holds nothing; what a blank end means is
// the window's own. A "no" to the question deletes nothing and leaves the
// dialog open.

#include "core/kit/TxForm.h"

class QPushButton;
class TxEdit;

namespace qb::kit {

class TxDaysDeleteDialog : public TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    // "확인[F12]": the range checked and deleted, the dialog closed.
    void Confirm();

    TxEdit* xEditFrom = nullptr; // "시작일자"
    TxEdit* xEditTo = nullptr;   // "종료일자"
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // A day box that holds no digit (its empty mask).
    static bool DayBlank(const QString& day);

  protected:
    // `name` the object's name without "Form" ("ZNCallerComp", also the
    // position key); `days` what the range counts ("수신일자") and `records`
    // what it deletes ("수신자료").
    TxDaysDeleteDialog(QWidget* parent, const QString& name, const QString& days, const QString& records);

    // The records from `from` to `to` (both trimmed days; `to` empty when
    // its box was left blank), and their delete once the user agreed; the
    // delete gives back how many went.
    virtual qint64 countDays(const QString& from, const QString& to) = 0;
    virtual qint64 deleteDays(const QString& from, const QString& to) = 0;

  private:
    QString m_days;
    QString m_records;
};

} // namespace qb::kit
