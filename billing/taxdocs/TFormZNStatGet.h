#pragma once
// TFormZNStatGet (" 자료입력"): asks for one line of text. The caller sets
// the title (the caption is it after one blank), the line above the box and
// the text to start with; "확인[F12]" (or Enter) closes with result 1 and the
// trimmed text in Answer, "취소[Esc]" with result 2.

#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;
class TxEdit;

class TFormZNStatGet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNStatGet(QWidget* parent = nullptr);

    QString Title;
    QString Heading;
    QString InitialText;
    QString Answer;

    QLabel* LabelHeading = nullptr;
    TxEdit* xEditText = nullptr;
    QPushButton* ButtonOK = nullptr;     // "확인[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
};
