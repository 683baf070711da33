#pragma once
// TFormZNTaxSet (" 세금계산서/거래명세서 환경설정"): the tax-invoice and
// statement settings of this PC in <program>\LOG\ZNTYPE.INI [SGS], on four
// tabs. It shows its own defaults where a key is missing (they differ from
// the register's, LoadSgsSettings), and "저장[F12]" writes all 37 keys in one
// go and closes with result 1; "취소[Esc]" closes with result 2. Nothing is
// validated: a business number that fails the check only shows a warning.

#include "core/kit/TxForm.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TxEdit;

class TFormZNTaxSet : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNTaxSet(QWidget* parent = nullptr);
    ~TFormZNTaxSet() override;

    // Reads every key into its control (creating <program>\LOG when missing).
    void LoadSettings();
    // Writes the 37 keys as the controls hold them.
    void SaveSettings();
    void SaveClick();

    // The keys in the order they are written, with the window's defaults.
    QStringList Keys() const;

    // The tab shown first (0: " 1.세금계산서 관련 ", 3: " 4.공급자정보 ").
    int StartPage = 0;
    static constexpr int SupplierPage = 3;

    QTabWidget* PageControl1 = nullptr;
    // " 1.세금계산서 관련 "
    QComboBox* ComboSFORM = nullptr;
    QCheckBox* CheckSLINEOK = nullptr;
    TxEdit* EditSLINE = nullptr;
    QCheckBox* CheckDANOK = nullptr;
    QCheckBox* CheckSEQOK = nullptr;
    QCheckBox* CheckSSPCOK = nullptr;
    QButtonGroup* GroupDETOK = nullptr; // "세부내역으로 인쇄", "..외 몇건으로 인쇄"
    // " 2.거래명세서 관련 "
    QComboBox* ComboGFORM = nullptr;
    QCheckBox* CheckGLINEOK = nullptr;
    TxEdit* EditGLINE = nullptr;
    QCheckBox* CheckGDATE = nullptr;
    QCheckBox* CheckGSPCOK = nullptr;
    QCheckBox* CheckGTrmOK = nullptr;
    QButtonGroup* GroupGMISMODE = nullptr; // "0", "1", "2"
    // " 3.공통사항 "
    QCheckBox* CheckHANName = nullptr;
    QCheckBox* CheckHANSpec = nullptr;
    QCheckBox* CheckZEROHIDE = nullptr;
    QCheckBox* CheckNODANS = nullptr;
    QCheckBox* CheckZEROBUGA = nullptr;
    QCheckBox* CheckBUGAOK = nullptr;
    TxEdit* EditBUGAPER = nullptr;
    QCheckBox* CheckChangeNo = nullptr;
    QCheckBox* CheckORGDAN = nullptr;
    QCheckBox* CheckNEWDAN = nullptr;
    // " 4.공급자정보 "
    TxEdit* EditFRNO = nullptr;
    TxEdit* EditFRNOJONG = nullptr;
    TxEdit* EditFRCOMP = nullptr;
    TxEdit* EditFRNAME = nullptr;
    TxEdit* EditFRADDR1 = nullptr;
    TxEdit* EditFRADDR2 = nullptr;
    TxEdit* EditFRUP = nullptr;
    TxEdit* EditFRJONG = nullptr;
    TxEdit* EditFRTEL1 = nullptr;
    TxEdit* EditFRTEL2 = nullptr;
    TxEdit* EditFRCONTACT = nullptr;
    TxEdit* EditFRMOBILE = nullptr;
    TxEdit* EditFREMAIL = nullptr;
    QLabel* LabelFRNOError = nullptr;
    QLabel* LabelFRNOJONGError = nullptr;

    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

  protected:
    void FormShow() override;

  private:
    // The two print tabs share their shape: 1. the layout list, 2. the
    // bottom-margin line, 3. to 5. three ticks, 6. a choice.
    struct PrintTab {
        const char* key = ""; // "S" tax invoice, "G" statement
        QString listTitle;
        QStringList layouts;
        const char* marginOkDef = "N";
        QString marginTitle;
        struct Tick {
            const char* key;
            const char* def;
            QString text;
        };
        QList<Tick> ticks;
        QString choiceTitle;
        const char* choiceKey = "";
        QStringList choiceTexts;
        QStringList choiceValues; // the first is the default
        int choiceOtherwise = -1;
    };
    struct PrintTabControls {
        QComboBox* list = nullptr;
        QCheckBox* marginOk = nullptr;
        TxEdit* margin = nullptr;
        QList<QCheckBox*> ticks;
        QButtonGroup* choice = nullptr;
    };
    QWidget* buildPrintTab(const PrintTab& tab, PrintTabControls& out);
    QWidget* buildInvoiceTab();
    QWidget* buildStatementTab();
    QWidget* buildCommonTab();
    QWidget* buildSupplierTab();

    // One key and the control that shows it.
    struct Binding {
        QString key;
        QString def; // the window's default
        QCheckBox* check = nullptr;
        TxEdit* edit = nullptr;
        QComboBox* list = nullptr; // value = position + 1
        QButtonGroup* choice = nullptr;
        QStringList values; // of the choice's buttons, by id
        int otherwise = -1; // the button of a value not listed; -1: keep the value
        QString kept;       // a value the list or choice does not know, as read
    };
    void bindCheck(const QString& key, const char* def, QCheckBox* box);
    void bindEdit(const QString& key, const QString& def, TxEdit* box);
    QList<Binding> m_bindings;
};
