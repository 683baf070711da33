#pragma once
// TFormFontChange: the font dialog behind every grid's pop-up. The caller
// presets FontName and FontSize, runs it modally and, on ResultOK, reads the
// name from ComboBoxFName's text and the size from SpinEditFSize's text.

#include "core/kit/TxForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TFormFontChange : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormFontChange(QWidget* parent = nullptr);

    QString SampleText;
    QString FontName;
    QString FontSize; // the size as text

    QComboBox* ComboBoxFName = nullptr;
    QSpinBox* SpinEditFSize = nullptr;
    QLabel* LabelFont = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Shows the sample text in the chosen name and size.
    void UpdatePreview();

  protected:
    void FormShow() override;
};
