#pragma once
// TFormZNECashCancel (" 현금영수증 승인취소"): asks the reason of a cancellation
// at the service. The two usual reasons fill the box; any other may be typed.
// "확인[F12]" closes with result 1 when the trimmed reason is longer than 3
// bytes (two Hangul syllables at least); "닫기[Esc]" closes with 2.

#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TxEdit;

class TFormZNECashCancel : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNECashCancel(QWidget* parent = nullptr);

    // The trimmed reason, after result 1.
    QString Reason;
    // A reason the service takes: trimmed, longer than 3 bytes.
    static bool ValidReason(const QString& text);

    QLabel* LabelNote = nullptr;
    QRadioButton* RadioButtonDeal = nullptr;  // "거래취소"
    QRadioButton* RadioButtonError = nullptr; // "오류발급취소"
    TxEdit* xEditReason = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    void FormShow() override;

  private:
    void ButtonOKClick();
};
