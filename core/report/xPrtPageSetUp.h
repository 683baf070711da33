#pragma once
// TFormPrtPageSetUp: the print-job dialog of every text report. TxPrtOn::PrtSetUp
// fills State with the job name and what the report fixes, runs the dialog and
// takes State back: the target the user chose ("PRT", "SCR", "TXT", "EXC",
// "LOOP" to show the dialog again, "EXIT" to stop, empty when the window was
// closed otherwise), the settings and the page geometry. The settings of each
// job are kept in ZNPRINT.INI under its name.
//
// The printer list always ends with a PDF file target, so that a shop without
// a configured printer can still print; with no printer installed it is the
// default, and "인쇄시작[F5]" writes a PDF file.

#include "core/kit/TxForm.h"
#include "core/report/xPrtPageSetUpState.h"

#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The printer set-up of "프린터설정": one of the dialog's printers (the
// installed ones and the PDF target) and the paper's orientation.
class TFormPrinterSetUp : public QDialog {
    Q_OBJECT
  public:
    TFormPrinterSetUp(const QStringList& printers, int row, bool landscape, QWidget* parent = nullptr);
    int PrinterRow() const;
    bool Landscape() const;

    QComboBox* ComboBoxPrinter = nullptr;
    QRadioButton* RadioPortrait = nullptr;
    QRadioButton* RadioLandscape = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

class TFormPrtPageSetUp : public qb::kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormPrtPageSetUp(QWidget* parent = nullptr);

    qb::report::PrtPageSetUpState State;

    // Settings of the job <-> controls, and the printer's geometry.
    void LoadSettings();
    void SaveSettings();
    void ReadControls();
    void ApplyPrinter();
    // "프린터설정": without a printer the no-printer message; otherwise the
    // printer set-up, starting on the default printer, stores the chosen
    // printer (PRINTERINDEX) and orientation and applies them.
    void PrinterSetUp();
    static QString NoPrinterText();

    QComboBox* ComboBoxPrinter = nullptr;
    QPushButton* ButtonPrinterSetUp = nullptr;
    QComboBox* ComboBoxLPI = nullptr;
    QComboBox* ComboBoxCPI = nullptr;
    QComboBox* ComboBoxFont = nullptr;
    QLineEdit* EditFontSize = nullptr;
    QLabel* LabelSample = nullptr;
    QLineEdit* EditLeftMargin = nullptr;
    QLineEdit* EditTopMargin = nullptr;
    QLineEdit* EditBottomMargin = nullptr;
    QLineEdit* EditCopies = nullptr;
    QLineEdit* EditTopDots = nullptr;
    QLineEdit* EditLeftDots = nullptr;
    QComboBox* ComboBoxRange = nullptr;
    QCheckBox* CheckBoxLoop = nullptr;
    QCheckBox* CheckBoxLandscape = nullptr;
    QCheckBox* CheckBoxBold = nullptr;
    QLabel* LabelDpi = nullptr;
    QLabel* LabelDots = nullptr;
    QLabel* LabelInches = nullptr;
    QLabel* LabelMillimetres = nullptr;
    QLabel* LabelLines = nullptr;
    QLabel* LabelChars = nullptr;
    // Lines wider than the page: printed smaller, or not at all (State.fitNote).
    QLabel* LabelFit = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonPreview = nullptr;
    QPushButton* ButtonTextFile = nullptr;
    QPushButton* ButtonTemplate = nullptr;
    QPushButton* ButtonExcel = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void answer(const QString& target);
    void lock(QWidget* control);
    void showSample();
    void showGeometry();
    QTimer m_autoTimer;
};
