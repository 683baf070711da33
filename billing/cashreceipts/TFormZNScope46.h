#pragma once
// TFormZNScope46 (" 범위설정"): the range of the two cash-receipt reports. The
// day, month or period of the common range dialog, then optionally one of the
// current receipt's identity number, item or customer number (proposed in
// their boxes, editable), and whether approved receipts, the others or all
// are listed. "설정[F12]" closes with 1 and fills the results (the chosen
// scope trimmed, the others empty); "취소[Esc]" closes with 2 and RangeKind 0.

#include "billing/cashreceipts/ECashReport.h"
#include "core/kit/xZNScope92.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TxEdit;

class TFormZNScope46 : public TFormZNScope92, public qb::billing::ECashReportScope {
    Q_OBJECT
  public:
    explicit TFormZNScope46(QWidget* parent = nullptr);

    // Which scope part is chosen.
    QGroupBox* GroupBoxRange = nullptr;
    QRadioButton* RadioButtonAll = nullptr;   // "범위를 지정하지 않음"
    QRadioButton* RadioButtonIdNo = nullptr;  // "아래의 신분확인으로 지정"
    QRadioButton* RadioButtonItem = nullptr;  // "아래의 품목으로 지정"
    QRadioButton* RadioButtonGuest = nullptr; // "아래의 고객번호로 지정"
    TxEdit* xEditIdNo = nullptr;
    TxEdit* xEditItem = nullptr;
    TxEdit* xEditGuestNo = nullptr;
    // Which receipts.
    QGroupBox* GroupBoxOption = nullptr;
    QRadioButton* RadioButtonOptionA = nullptr;
    QRadioButton* RadioButtonOptionN = nullptr;
    QRadioButton* RadioButtonOptionY = nullptr;

    void done(int result) override;

  protected:
    void FormShow() override;
};
