#pragma once
// TFormQBPrtRSet (" 보고서 환경설정"): the settings of a customer-list print,
// kept in <program>\LOG\QBPrtRSet.INI, one section per settings key: the
// layout (RFORM "0": QBPRT#R0), a title of the user's own (RTITLEOK, RTITLE),
// no range in the title (RNOSCOPE) and no line between customers (RNOLINE).
// "인쇄작업[F12]" writes them and answers ResultOK; "인쇄취소[Esc]" answers
// ResultCancel and writes nothing.

#include "core/kit/TxForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class TxEdit;

class TFormQBPrtRSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormQBPrtRSet(QWidget* parent = nullptr);

    // Set by the opener before show.
    QString SettingsKey;
    QString DefaultTitle;

    // The answer after ResultOK ("Y" / "N" for the switches).
    QString LayoutId; // "QBPRT#R0"
    QString TitleSwitch;
    QString Title;
    QString NoScopeSwitch;
    QString NoLineSwitch;

    TxEdit* xEditTitle = nullptr;
    QCheckBox* CheckBoxTitle = nullptr;
    QCheckBox* CheckBoxNoScope = nullptr;
    QCheckBox* CheckBoxNoLine = nullptr;
    QRadioButton* RadioButtonR0 = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;

  private:
    void print();
};
