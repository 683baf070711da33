#pragma once
// TFormDMMakePSet (" 보고서 환경설정"): the anniversary report's layout, title
// and separator options, kept in <program>\LOG\DMMakePSet.INI [DMMakePSet].
// The opener sets DefaultTitle; "작업진행[F12]" stores the options and ends
// with OK, "인쇄취소[Esc]" cancels.

#include "core/kit/TxForm.h"
#include "outreach/anniversaries/AnniversaryReport.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class TxEdit;

namespace qb::outreach {

class TFormDMMakePSet : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormDMMakePSet(QWidget* parent = nullptr);
    ~TFormDMMakePSet() override;

    QString DefaultTitle;
    // What "작업진행[F12]" stored.
    TDMReportOptions Options() const { return m_options; }

    QRadioButton* RadioButtonLong = nullptr;  // ZNPRT#04
    QRadioButton* RadioButtonShort = nullptr; // ZNPRT#05
    QCheckBox* CheckBoxTitle = nullptr;
    TxEdit* xEditTitle = nullptr;
    QCheckBox* CheckBoxNoRange = nullptr;
    QCheckBox* CheckBoxNoLine = nullptr;
    QPushButton* ButtonOK = nullptr;     // "작업진행[F12]"
    QPushButton* ButtonCancel = nullptr; // "인쇄취소[Esc]"

    void Proceed();

  protected:
    void FormShow() override;

  private:
    TDMReportOptions m_options;
};

} // namespace qb::outreach
