#pragma once
// TFormZNServer (" 서버지정"): where this PC finds the data folder and how the
// program presents itself. It edits <program>\LOG\ZNUSER.INI [SERVER] and
// <program>\LOG\ZNCOLOR.INI [COLOR]; "저장[F12]" writes every key and closes
// with result 1, after which the main window runs its start-up routine again.
// The window accepts any path: a wrong one shows when the first table opens.

#include "core/kit/TxForm.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TxEdit;

class TFormZNServer : public qb::kit::TxForm {
    Q_OBJECT

  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNServer(QWidget* parent = nullptr);

    // Reads every key into its control (the LOG folder is created when missing).
    void LoadSettings();
    // Writes every key: [SERVER] in the order of its controls, then the colour.
    // A file that cannot be written is said; false then.
    bool SaveSettings();

    // The path box's text for a file the user picked: its folder, written with
    // backslashes and a closing "\".
    static QString FolderOfPick(const QString& file);

    QTabWidget* PageControl1 = nullptr;
    // Page " 1.기본설정   ".
    QCheckBox* CheckBoxHomePage = nullptr; // HomePageMode
    QCheckBox* CheckBoxAutoSave = nullptr; // AutoSaveMode
    QCheckBox* CheckBoxDispFull = nullptr; // DispFullMode
    QCheckBox* CheckBoxAppMode = nullptr;  // AppMode
    QCheckBox* CheckBoxDateShow = nullptr; // DateShowMode
    TxEdit* xEditAppName = nullptr;
    // Page " 2.서버경로지정   ".
    TxEdit* xEditServerName = nullptr;
    QPushButton* ButtonCurrent = nullptr; // "현재위치로 지정"
    QPushButton* ButtonBrowse = nullptr;  // "네트워크 검색"
    // Page " 3.화면색상지정   ".
    std::array<QRadioButton*, 3> RadioColor{};
    QFrame* ShapeColor = nullptr;              // the colour sample
    std::array<QPushButton*, 3> ShapeSample{}; // a click copies its colour into the sample
    QPushButton* ButtonColor = nullptr;        // "색상변경"
    QPushButton* ButtonColorTable = nullptr;   // "사용중인 색상들 보기"
    // Page " 4.웹서버백업 ".
    QCheckBox* CheckBoxAutoBack = nullptr;
    QPushButton* ButtonHelp = nullptr;   // "도움말[F1]"
    QPushButton* ButtonSave = nullptr;   // "저장[F12]"
    QPushButton* ButtonCancel = nullptr; // "저장취소[Esc]"

    // The sample's colour ($BBGGRR), as ColorUser stores it.
    quint32 ColorUser() const { return m_colorUser; }
    void SetColorUser(quint32 bgr);
    // The colours of the three samples.
    static constexpr std::array<quint32, 3> SampleColors = {16773091, 16772846, 16105118};

  protected:
    void FormShow() override;

  private:
    void Browse();
    void ChangeColor();

    quint32 m_colorUser = 0xEBEBEB;
};
