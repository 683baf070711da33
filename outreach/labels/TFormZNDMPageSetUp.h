#pragma once
// TFormZNDMPageSetUp: the print-job dialog shown before every label print. It
// chooses the printer (the report path's list: the installed printers, then
// the PDF target) and the orientation, kept in ZNDM.INI [DMPRINT], and
// measures the printable page, which the label window turns into label
// positions. "인쇄시작[F5]" ends it with Accepted, "인쇄취소[Esc]" with
// Rejected; either way the final choice is applied and stored.

#include "core/kit/TxForm.h"
#include "core/report/xPrtPageSetUpState.h"
#include "outreach/labels/DMLabelStock.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFormZNDMPageSetUp : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNDMPageSetUp(QWidget* parent = nullptr);

    int Orientation = 1;   // 1 portrait, anything else landscape
    int PrinterIndex = -1; // -1 the default printer
    // The printable page of the chosen printer and orientation.
    int PageHeightPx = 0;
    int PageWidthPx = 0;
    int PageHeightMm = 0;
    int PageWidthMm = 0;

    void LoadPrinter();
    void SavePrinter();
    // Selects the printer of PrinterIndex (one beyond the list becomes -1)
    // in the orientation, and measures its page.
    void ApplyPrinter();

    // What the label print draws on, and the page it measured.
    qb::report::PrtDevice Device() const { return m_state.device(); }
    qb::outreach::DMPageMeasure Measure() const { return m_measure; }

    QComboBox* ComboBoxPrinter = nullptr;
    QPushButton* ButtonPrinterSetUp = nullptr;
    QLabel* LabelHeightPx = nullptr;
    QLabel* LabelWidthPx = nullptr;
    QLabel* LabelHeightInch = nullptr;
    QLabel* LabelWidthInch = nullptr;
    QLabel* LabelHeightMm = nullptr;
    QLabel* LabelWidthMm = nullptr;
    QLabel* LabelDpiY = nullptr;
    QLabel* LabelDpiX = nullptr;
    QCheckBox* CheckBoxLandscape = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void startPrint();
    void printerSetUp();
    void showMeasure();

    // The report path's printer choice: its list, PRINTERINDEX and orientation.
    qb::report::PrtPageSetUpState m_state;
    qb::outreach::DMPageMeasure m_measure;
};
