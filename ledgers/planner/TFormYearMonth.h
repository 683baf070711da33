#pragma once
// TFormYearMonth (" 월간행사등록"): one event line on the same day of every
// month of the planner's year (YearRecords.h, FileYearMonthEvent). The
// planner sets Year (its year label) and Table (its year table on tag DATE),
// shows the dialog modally and frees it. "확인[F12]" files the line and closes
// with OK; a day that names none or an empty content is refused with a message
// and the dialog stays.

#include "core/kit/TxForm.h"

class QGroupBox;
class QPushButton;
class TxEdit;

namespace qb::tables {
class DataSet;
}

namespace qb::ledgers {

class TFormYearMonth : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormYearMonth(QWidget* parent = nullptr);

    QString Year;
    tables::DataSet* Table = nullptr;

    // What "확인[F12]" does.
    void Confirm();

    QGroupBox* GroupBox1 = nullptr; // " 자료등록 "
    TxEdit* xEditDay = nullptr;
    TxEdit* xEditCont = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
};

} // namespace qb::ledgers
