#pragma once
// TFormColorTable (" 자동색상표 보기"): the twelve background colours of the
// automatic colour mode, each on a swatch captioned with its colour value.
// "확인[Esc]" closes it with result 1.

#include "core/kit/TxForm.h"

#include <array>

class QLabel;
class QPushButton;

class TFormColorTable : public qb::kit::TxForm {
    Q_OBJECT

  public:
    explicit TFormColorTable(QWidget* parent = nullptr);

    // The caption of a swatch: the colour as eight hexadecimal digits ("00B8EBCA").
    static QString ColorText(quint32 bgr);

    std::array<QLabel*, 12> Swatch{};
    QPushButton* ButtonOK = nullptr;
};
