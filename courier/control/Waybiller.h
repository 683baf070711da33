#pragma once
// Waybiller, the waybill control: registers one parcel at a time with the
// courier's EDI service and prints its waybill. PrintStart authorises the
// account, checks the parcel, takes a waybill number, registers the order
// and hands the registered parcel to its layout. Its other public methods
// take a number alone, ask the service where parcels are, and read an INI
// value. Its face is one test button.
//
// Every method returns a text and raises nothing: a failure is shown in the
// system's message box (xSystemMessage, so MessageScript scripts it) and the
// result is empty; a parcel that is not registered is named in it, with why. Parameters are passed by
// reference as the bridge passes them; none is changed. The wait cursor shows while the service is asked and
// is gone before any message and when a method returns.

#include "courier/service/TarvoService.h"
#include "courier/service/WaybillLayouts.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace qb::courier {

// What the bridge calls once per parcel: the control, or a stand-in in tests.
class WaybillControl {
  public:
    virtual ~WaybillControl() = default;
    // The waybill number, or an empty text when the parcel failed.
    virtual QString PrintStart(QString& strPrtGb, QString& strPrtNm, QString& strEdiComCd, QString& strUserId,
                               QString& strPwd, qint16& iCnt, float& pTop, float& pLeft, QString& pData,
                               QString& printType, QString& printName) = 0;
};

class Waybiller : public QWidget, public WaybillControl {
    Q_OBJECT
  public:
    explicit Waybiller(QWidget* parent = nullptr);
    ~Waybiller() override;

    QPushButton* Command1;

    // ---- the control's interface ----------------------------------------------
    QString PrintStart(QString& strPrtGb, QString& strPrtNm, QString& strEdiComCd, QString& strUserId,
                       QString& strPwd, qint16& iCnt, float& pTop, float& pLeft, QString& pData,
                       QString& printType, QString& printName) override;
    // One value of any INI file, cut at 2,047 characters; the default when the key is missing.
    QString GetIniString(QString& lpSectionName, QString& lpKeyName, QString& defaultValue, QString& iniFile);
    // The service's answer for the "Ξ"-separated waybill numbers, as it comes.
    QString GetTraceData(QString& strEdiComCd, QString& strUserId, QString& strPwd, QString& traceNo);
    // A waybill number alone, without authorisation.
    QString GetSlipNum(QString& strPrtGb, QString& strEdiComCd, QString& strUserId, QString& strPwd);

    // ---- the steps of a run, each showing its own failure -------------------------
    // Empty when the account may work, otherwise the text to show.
    QString CheckAuth(const QString& ediComCd, const QString& userId, const QString& password,
                      const QString& serviceUrl);
    // The next waybill number, or empty. The print group is not used.
    QString GetSlipNo(const QString& prtGb, const QString& userId, const QString& password,
                      const QString& serviceUrl);
    // Mode "READY": the parcel's checks (empty when it passes). Any other mode:
    // the registration, the service's answer as it comes.
    QString PickFormSave(const QString& mode, const QString& userId, const QString& password,
                         const WaybillRecord& record, const QString& serviceUrl);

    // The service description's address from the settings file (empty when
    // its host is not set).
    QString serviceUrl() const;
    WaybillLayouts& layouts() { return *m_layouts; }

    // The folder of the settings file iTarvoReal.ini: the program's folder.
    // Tests point it elsewhere (an empty text restores it).
    static QString settingsFolder();
    static void setSettingsFolder(const QString& folder);

    // Command1's sample parcel.
    static QString testRecord();
    static QString caption();
    static QString unknownLayoutText();
    static QString noNumberText();
    static QString negativeFareText();
    static QString noTraceNumbersText();
    // The message of a parcel PrintStart could not register: the delivery it
    // is (recipient, address, goods; none before the record is read), the
    // reason in the courier's or our words, and a run-time failure's
    // description with its code.
    static QString refusalText(const TarvoFailure& failure, const QString& text, const WaybillRecord* parcel);

  private:
    void Command1Click();
    QString failExit(const TarvoFailure& failure, const QString& text, const WaybillRecord* parcel = nullptr);
    QString traceFailExit(const TarvoFailure& failure, const QString& text);
    void stepFailure(const QString& step, const QString& userId, const TarvoFailure& failure,
                     const QString* blockAnswer = nullptr);
    void printWaybill(const WaybillPrint& waybill, const QString& printType, qint64 fare);
    void message(const QString& text);
    void busy();
    void normalCursor();
    TarvoEdiService service(const QString& serviceUrl) const;

    std::unique_ptr<WaybillLayouts> m_layouts;
    bool m_busy = false;
};

} // namespace qb::courier
