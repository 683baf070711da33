#pragma once
// TFormQBGuestRepSet (" 환경설정 "): the customer register's settings, one
// page: the column layout of the customers' Excel import, kept in
// <program>\LOG\QBGuestRep.INI [QBGuestRep] CELL ("1" the full layout, "2"
// name, telephone, mobile and address). "저장[F12]" writes it and answers
// ResultOK; "취소[Esc]" writes nothing.

#include "core/kit/TxForm.h"

class QPushButton;
class QRadioButton;
class QTabWidget;

class TFormQBGuestRepSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormQBGuestRepSet(QWidget* parent = nullptr);

    // The stored layout, "1" or "2" ("1" when none is stored).
    static QString ImportFormat();

    QTabWidget* PageControl1 = nullptr;
    QRadioButton* RadioButtonCell1 = nullptr;
    QRadioButton* RadioButtonCell2 = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;

  private:
    void save();
};
