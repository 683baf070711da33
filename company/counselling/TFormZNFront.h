#pragma once
// TFormZNFront (" 상담관리"): the counselling log, one record per customer
// contact (FrontRecords.h). A window of the run that stays on top; the main
// menu fills its customer picker and record opener before it shows it, the
// caller-ID edition hands it the caller (SetCallerInfo).
//
// The state buttons choose all records, those in progress or those finished;
// "동일한 고객번호" and "동일한 전화번호" list the earlier contacts of the
// current customer or number. Every 3 seconds in browse, while the clock
// runs, the clock button shows the time and the list jumps to its last record
// when the table's record count on file has changed since this window last
// looked: another PC (or the import) added a record. A click on the clock
// stops both; it stays stopped for the rest of the run.
//
// F2 new, F3 change, F4 delete, F5 quick search (TFormZNFrontSeek), F6 sort
// (TFormZNFrontSort), F9 the report (TZNPrt3F), F11 the multi-condition
// selection (TFormZNFrontScope), F12 save, Esc cancel or close. The grid's
// pop-up opens the customer, sends text messages, deletes a range of days
// (TFormZNFrontComp), prints the slip (TZNPrt3L) and exports and imports
// Excel sheets.

#include "company/CompanyList.h"
#include "company/counselling/FrontRecords.h"
#include "core/main/xModuleHooks.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QTimer;
class QToolButton;
class TxEdit;

// The report's address lookup for a customer number (no opener fills it).
using TGuestAddressProc = std::function<bool(const QString& guestNo, QString& addr1, QString& addr2)>;

class TFormZNFront : public qb::company::TxCompanyList, public TFamilyHooks, public TFrontCallerInfo {
    Q_OBJECT
  public:
    explicit TFormZNFront(QWidget* parent = nullptr);
    ~TFormZNFront() override;

    void SetCallerInfo(const QString& GuestNo, const QString& Name, const QString& Phone) override;
    TGuestAddressProc OnGuestAddress;

    QString FilterText() const { return m_filterText; }
    qint64 FilterCount() const { return m_filterCount; }
    qint64 KnownRecCount() const { return m_knownRecCount; }
    QString LastCounsellor() const { return m_lastCounsellor; }
    QString ReportForm() const { return m_reportForm; }
    bool ClockStopped() const { return m_clockStopped; }
    QTimer* TimerFront = nullptr;

    // The inputs as a save writes them, and shown.
    qb::company::FrontEntry Input() const;
    void ShowEntry(const qb::company::FrontEntry& entry);

    // What the buttons, captions and pop-up items do.
    void ShowState(qb::company::FrontState state);
    void SameGuest();
    void SamePhone();
    void TimerTick();
    void ToggleClock();
    void PickGuest();
    void PickDate(TxEdit* box);
    void PickCode(TxEdit* box, const QString& code);
    void PickHandler();
    void OpenGuest();
    void SmsOne();
    void SmsAll();
    void BulkDelete();
    void PrintSlip();
    void ExportExcel();
    void ImportExcel();
    void Scope();
    void Settings();
    // Reads RFORM and WIDTH again (after show and after the settings).
    void ReadSettings();

    QPushButton* ButtonAll = nullptr;      // "전체자료"
    QPushButton* ButtonOpen = nullptr;     // "상담진행 자료만"
    QPushButton* ButtonFinished = nullptr; // "상담완료 자료만"
    QPushButton* ButtonSameGuest = nullptr; // "동일한 고객번호"
    QPushButton* ButtonSamePhone = nullptr; // "동일한 전화번호"
    QButtonGroup* StateGroup = nullptr;
    QPushButton* ButtonClock = nullptr; // "행복한날"

    QGroupBox* GroupBoxItem = nullptr;
    QToolButton* StaticText01 = nullptr; // "*상담일시"
    QToolButton* StaticText04 = nullptr; // "*고객정보"
    QToolButton* StaticText06 = nullptr; // "*상담제목"
    QToolButton* StaticText07 = nullptr; // "*처리일시"
    QToolButton* StaticText09 = nullptr; // "*처 리 자"
    QList<QToolButton*> StaticTextNotes;  // "*기타사항1" to "*기타사항5"
    TxEdit* xEditZNFront01 = nullptr;
    TxEdit* xEditZNFront02 = nullptr;
    TxEdit* xEditZNFront03 = nullptr;
    TxEdit* xEditZNFront04 = nullptr;
    TxEdit* xEditZNFront05 = nullptr;
    TxEdit* xEditZNFront06 = nullptr;
    TxEdit* xEditZNFront07 = nullptr;
    TxEdit* xEditZNFront08 = nullptr;
    TxEdit* xEditZNFront09 = nullptr;
    TxEdit* xEditZNFront10 = nullptr;
    TxEdit* xEditZNFront12 = nullptr;
    QList<TxEdit*> xEditNotes; // ZNFRONT11, ZNFRONT13 to ZNFRONT16
    QCheckBox* CheckBox_ZNFront77 = nullptr;

    QPushButton* ButtonScope = nullptr;

    QAction* ActionGuest = nullptr;
    QAction* ActionSmsOne = nullptr;
    QAction* ActionSmsAll = nullptr;
    QAction* ActionDelete = nullptr;
    QAction* ActionSlip = nullptr;
    QAction* ActionExport = nullptr;
    QAction* ActionImport = nullptr;

  protected:
    // The log and its entry (the counsellor typed last stays for the next).
    void OpenTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    bool BeforeSave() override;
    void AfterSave() override;
    void StateEntered() override;
    // The search, the report and the counter (the filter's count while one
    // is set).
    qint64 SearchRecord() override;
    void PrintRecords() override;
    QString CounterText() const override;
    // A show restores the state shown and starts the clock; a close keeps them.
    void FormShow() override;
    void FormClose() override;

  private:
    void buildEntry();
    void buildButtons();
    void buildPopup();
    void layOut(QWidget* navigator);
    void applyFilter(const QString& filter);
    void sameFailed(const QString& message, qint64 rec);
    void runTimer();
    // Runs work that walks the window's data set (a print, an export, an
    // import, a bulk change) with the refresh stopped: a refresh would move
    // the data set under it. The refresh starts again after.
    void withoutRefresh(const std::function<void()>& work);

    int m_refreshPaused = 0;
    QString m_dataFolder;
    QString m_filterText;
    qint64 m_filterCount = 0;
    qint64 m_knownRecCount = 0;
    QString m_lastCounsellor;
    qb::company::FrontCaller m_caller;
    QString m_reportForm = QStringLiteral("1");
    QString m_clockPrefix;
    bool m_clockStopped = false;
};
