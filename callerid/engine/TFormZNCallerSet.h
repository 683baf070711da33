#pragma once
// TFormZNCallerSet (" 환경설정"): this PC's caller-ID options in
// <program>\LOG\ZNCALLER.INI [SET] and the accounts of the two telephone
// companies' services in ZNUSER.INI [KT] and [LGCEN], on nine tabs, with a
// login test of the KT service. It shows what the engine runs with: a
// missing key shows the engine's default, a model the engine has no reader
// for ticks no model. The port tab keeps each port's device (CIDDEVn). "   저장[F12]" writes [SET] and answers
// ResultOK; "  취소[Esc]" answers ResultCancel. The accounts are written at
// every close, so what was typed stays stored even after a cancel.
//
// TFormZNCallerPortSet (" 환경설정"): the names of lines 6 to 20.

#include "callerid/engine/KtCallerService.h"
#include "callerid/engine/LguOpenApi.h"
#include "core/kit/TxForm.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TxEdit;

namespace qb::callerid {

class TFormZNCallerSet : public kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int LineCount = 9; // lines "01" .. "09" of the LG U+ service

    explicit TFormZNCallerSet(QWidget* parent = nullptr);
    ~TFormZNCallerSet() override;

    // The check box of a [SET] switch by its key ("CIDSH", "TopOn" ...).
    QCheckBox* Flag(const QString& key) const { return m_flags.value(key.toUpper()); }

    void SaveClick();
    void CancelClick();
    void ShowPasswords(bool plain);

    // The KT login test and the service's buttons.
    void QookLoginClick();
    void QookLogoutClick();
    void KtConnectEvent(int result);
    void KtLoginEvent(int result);

    QTabWidget* PageControl1 = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    // Terminal models in the order of their tab: "7", "8", "5", "4", "9".
    QRadioButton* RadioButtonF7 = nullptr;
    QRadioButton* RadioButtonF8 = nullptr;
    QRadioButton* RadioButtonF5 = nullptr;
    QRadioButton* RadioButtonF4 = nullptr;
    QRadioButton* RadioButtonF9 = nullptr;
    QLabel* LabelNoModel = nullptr; // shown while no model is ticked
    QRadioButton* RadioButtonS1 = nullptr;
    QRadioButton* RadioButtonS2 = nullptr;
    QRadioButton* RadioButtonL11 = nullptr;
    QRadioButton* RadioButtonL06 = nullptr;
    TxEdit* xEditCIDN[5][5] = {}; // [port-1][line-1]
    // The device of each port on this PC (CIDDEV1..5): the serial devices
    // present to pick from, or any path typed.
    QComboBox* ComboBoxCIDDEV[5] = {};
    QPushButton* SpeedButtonPortSet = nullptr;
    TxEdit* xEditMyCall = nullptr;
    TxEdit* xEditFldNA = nullptr;
    TxEdit* xEditFldNB = nullptr;

    // KT OPEN API
    QCheckBox* CheckBoxQookOK = nullptr;
    TxEdit* xEditKTID = nullptr;
    TxEdit* xEditKTPW = nullptr;
    QLabel* LabelConnectQook = nullptr;
    QPushButton* SpeedButtonQookLogin = nullptr;
    QPushButton* SpeedButtonQookLogout = nullptr;
    QPushButton* SpeedButtonQookOut = nullptr; // "강제아웃"
    QPushButton* SpeedButtonQookSet = nullptr;
    QPushButton* SpeedButtonQookJoin = nullptr;
    std::unique_ptr<TKtCallerService> Kt;
    bool KtLoggedIn = false; // the test login succeeded

    // LG U+ internet phone, lines 01..09 at index 0..8.
    QCheckBox* CheckBoxLGCenOK = nullptr;
    QComboBox* ComboBoxLGCenLine = nullptr;
    QCheckBox* CheckBoxLGCenU[LineCount] = {};
    TxEdit* xEditLGCenID[LineCount] = {};
    TxEdit* xEditLGCenPW[LineCount] = {};
    TxEdit* xEditLGCenFT[LineCount] = {};
    TxEdit* xEditLGCenFD[LineCount] = {};
    QComboBox* ComboBoxLGCenFW[LineCount] = {};

    // ---- the internet-phone line panel
    struct TLgLineState {
        bool Used = false;
        bool LoggedIn = false;
        QString Number;
        QString Extension;
        QString Password;
        QString Status;     // the last login result, the line's hint
        QString OtherParty; // laid out
        bool Ringing = false;
        bool InCall = false;
        QString Dialling; // the ring's "ISDIAL:" value
        bool OnHold = false;
        bool Recording = false;
    };
    TLgLineState LgLines[LineCount];
    std::unique_ptr<TLguOpenApi> Lg[LineCount];
    TxEdit* xEditLGCenNE[LineCount] = {}; // extension
    TxEdit* xEditLGCenTE[LineCount] = {}; // other party
    QPushButton* SpeedButtonLGCenTE[LineCount] = {}; // reject
    QPushButton* SpeedButtonLGCenHG[LineCount] = {}; // hold
    QPushButton* SpeedButtonLGCenRC[LineCount] = {}; // recording
    QPushButton* SpeedButtonLGCenLogin = nullptr;
    QPushButton* SpeedButtonLGCenLogout = nullptr;
    QPushButton* SpeedButtonLGCenFW = nullptr; // "진행"
    TxEdit* xEditLGCenCall = nullptr;
    QPushButton* SpeedButtonLGCenCall = nullptr;   // "걸기"
    QComboBox* ComboBoxLGCenPickUp = nullptr;
    QPushButton* SpeedButtonLGCenPickUp = nullptr; // "당겨받기"

    void LgLoginClick();
    void LgLogoutClick();
    // Events of line k (1..9).
    void LgLoginResult(int k, const QString& text);
    void LgRing(int k, const QString& text);
    void LgChannelList(int k, const QString& text);
    void LgChannelOut(int k);
    void RefreshLinePanel();
    void LgRejectClick(int k);
    void LgHoldClick(int k);
    void LgRecordClick(int k);
    void LgCallClick();
    void LgPickUpClick();
    void LgForwardClick();

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    QHash<QString, QCheckBox*> m_flags; // upper-case key -> box
    QString m_model;                    // CIDIS as the engine runs with it
    QList<QRadioButton*> models() const;
    void readSettings();
    void writeAccounts();
};

class TFormZNCallerPortSet : public kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TFormZNCallerPortSet(QWidget* parent = nullptr);

    TxEdit* xEditCIDx[15] = {}; // lines 6..20
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void SaveClick();

  protected:
    void FormShow() override;
};

} // namespace qb::callerid
