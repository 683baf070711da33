#pragma once
// TFormZNCallerMain (" CID 수신내역"): the caller-ID engine. Every call source
// ends in IncomingCall, which logs the call in ZNCIDT.DBF, asks the caller
// bar who is calling, adds the row to the grid and shows it (ShowCall) with
// the alerts the settings switch on. The grid holds the latest calls of the
// shared log; every 3 seconds (TimerNetwork) it takes the rows other PCs
// logged. The buttons, keys and the grid's pop-up act on the selected call.
//
// A call the log cannot take (a full disk, a data folder gone) is shown all
// the same, on the bar, in the pop-up and in the grid, and kept in memory;
// it is logged, in the order it came, as soon as the log takes a row again
// (at the next call or refresh). What went wrong is said in a window that
// does not wait, so that the calls behind it are shown as they come.
//
// The window lives for the run, stays on top and only hides when closed. The
// program that binds it hands it the call log's data set (SetCallLog), fills
// the hooks, the views and the services, and shows it.

#include "callerid/engine/CallLog.h"
#include "callerid/engine/CallerSettings.h"
#include "callerid/engine/KtCallerService.h"
#include "callerid/engine/LguOpenApi.h"
#include "callerid/engine/CallerViews.h"
#include "core/kit/TxForm.h"

#include <QColor>
#include <QSet>

#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

namespace qb::kit {
class TxStringGrid;
}
namespace qb::tables {
struct DeletedRecords;
}

namespace qb::callerid {

class CidPorts;

// One call as ShowCall shows it (Origin "M" or "N" is not read; Mode "C" a
// call arriving now, "D" a stored row).
struct TShownCall {
    QString Origin;
    QString Mode;
    QString Info;
    QString DateTime; // "YYYY.MM.DD HH:MM"
    QString Number;   // as received (stored rows: the shown number)
    QString Buff;
    QString Stat; // "T" call, "S" text message
    QString OwnerNo;
    QString OwnerKind;
    QString Line;
    QString Key;
    QString Name;
    QString Phone; // the shown number
    QString Address;
};

// The last live call, for the caller bar's button.
struct TBarCall {
    QString Phone;
    QString OwnerNo;
    QString OwnerKind;
    QString Line;
    QString Key;
};

class TFormZNCallerMain : public kit::TxForm {
    Q_OBJECT
  public:
    // Grid columns.
    enum Column {
        ColSeq,
        ColDateTime,
        ColTele,
        ColLine,
        ColName,
        ColAddr,
        ColSeri,
        ColSNum,
        ColData,
        ColMode,
        ColBuff,
        ColStat,
        ColMemo,
        ColRecNo,
        ColumnCount
    };
    static constexpr int MaxRows = 9000;
    static constexpr int TimerInterval = 3000;

    explicit TFormZNCallerMain(QWidget* parent = nullptr);
    ~TFormZNCallerMain() override;

    // ---- what the binding program fills
    TCallerSettings Settings;
    TLookupEvent OnLookup;
    TOpenRecordEvent OnOpenRecord;
    TNewFromCallEvent OnNewGuest;
    TNewFromCallEvent OnNewCorp;
    TOpenFrontEvent OnOpenFront;
    TRecordExistsEvent OnRecordExists;
    TMemoEvent OnLoadMemo;
    TMemoEvent OnSaveMemo;
    TCallerBigView* BigView = nullptr;
    TCallerAutoCloseView* AutoCloseView = nullptr;
    TCallerBarButton* BarButton = nullptr;
    TCallerServices Services;

    // The call log's data set (open); null: no caller ID this run.
    void SetCallLog(tables::DataSet* table);
    // Applies Settings: the notifier item, the memo area, the button captions
    // and the layout. Called after the settings changed.
    void ApplySettings();
    // Enables the commands whose hooks, views and services are there.
    void UpdateCommands();
    // Reads the settings of this PC (ZNCALLER.INI [SET], ZNUSER.INI) into
    // Settings, the LOG folder made when missing, and applies them.
    void LoadCallerSettings();
    // Starts the call sources: the serial ports (closed first), the usage
    // report; Full: the call log into the grid and its last call shown.
    void StartCallerId(bool Full);
    // Stops the call sources.
    void StopCallerId();
    // The serial caller-ID terminals; their test is the " 점검" button's.
    CidPorts* Ports = nullptr;

    // ---- the engine
    void IncomingCall(int Group, int Index, const QString& LineName, const QString& DateTime,
                      const QString& Number, const QString& Buff, const QString& Key);
    void ShowCall(const TShownCall& call);
    // The text the memo box shows for a call.
    static QString CallText(const QString& Stat, const QString& Number, const QString& DateTime,
                            const QString& Info);
    void SetupCallGrid();
    void LoadCallLog();
    // ---- the KT caller-ID service
    std::unique_ptr<TKtCallerService> Kt;
    bool KtLoggedIn = false;
    int KtImported = 0; // rows added by the last missed-entry import
    // Logs in when the service is on (out first when still logged in); the
    // caption tells the result.
    void KtLogin();
    void KtLogout();
    // The service's call event: a live or missed call, "q" + its sequence number the key.
    void KtCall(const QString& Caller, const QString& Callee, const QString& Result, const QString& ClSeqno,
                const QString& MiSeqno);
    // A text message: logged once per key, shown, its line cell green.
    void ReceiveKtText(const QString& Line, const QString& DateTime, const QString& Number, const QString& Message,
                       const QString& Key);
    void ImportKtMissedCalls();
    void ImportKtMissedTexts();
    // "&c. 부재중확인": both imports, the list reloaded when rows came.
    void MissedCheckClick();
    // The subscriber's lines to the maker, in the background.
    void ReportKtLines();

    // ---- the LG U+ internet-phone lines 01..09
    std::unique_ptr<TLguOpenApi> Lg[9];
    bool LgLineLoggedIn[9] = {};
    bool LgLoggedIn = false; // some line is logged in
    // Logs in every used line; each success is told in the left box.
    void LgLogin();
    void LgLogout();
    // A line's ring text: an incoming call ("ISDIAL:0") is logged under the line's number.
    void LgRing(int line, const QString& text);
    // Dials a number on this PC's own line.
    void LgDial(const QString& number);

    // One tick of TimerNetwork.
    void TimerNetworkTick();
    // The mobile number in a text, and the text without it.
    static void ExtractMobile(const QString& Text, QString& Rest, QString& Mobile);
    // Work windows shown now: the auto-close is offered only while there are (CallerWorkWindows.h).
    static int CountWorkWindows();

    bool Busy() const { return m_busy; }
    const TBarCall& LastCall() const { return m_lastCall; }
    QColor NewestColor() const { return m_newestColor; }
    // The box of the newest call: the right one, the left one with SCRIS "2"
    // unless the memo page covers it.
    QPlainTextEdit* NewestBox() const;

    // ---- the commands (each pauses the timer)
    void NewGuestClick();
    void NewCorpClick();
    void FrontClick();
    void InfoClick();
    void CopyClick();
    void SmsClick();
    void SettingsClick();
    void TestClick();
    void AbsenceTestClick();
    void RecheckClick();
    void DeleteClick();
    void BigTestClick();
    void AutoCloseTestClick();
    void ExcelClick();
    void DataCheckClick();
    void DoubleClick(int row);
    void MemoSaveClick();
    void MemoCancelClick();

    // ---- controls
    struct ButtonRow {
        QWidget* Panel = nullptr;
        QPushButton* NewA = nullptr;
        QPushButton* NewB = nullptr;
        QPushButton* Front = nullptr;
        QPushButton* Info = nullptr;
        QPushButton* Copy = nullptr;
        QPushButton* Sms = nullptr;
        QPushButton* Label = nullptr;
        QPushButton* Set = nullptr;
        QPushButton* Test = nullptr;
        QPushButton* Close = nullptr;
        QList<QPushButton*> all() const { return {NewA, NewB, Front, Info, Copy, Sms, Label, Set, Test, Close}; }
    };
    ButtonRow Row1; // one row: the wide window
    ButtonRow Row2; // two rows: the narrow window (SCRIS "2")
    QWidget* MemoPanel = nullptr;
    QStackedWidget* MemoLeft = nullptr;
    QPlainTextEdit* MemoCID1 = nullptr; // left box
    QPlainTextEdit* MemoCID2 = nullptr; // right box
    QWidget* MemoPageBox = nullptr;
    QLabel* LabelMemoName = nullptr;
    QPlainTextEdit* MemoPage = nullptr;
    QPushButton* ButtonMemoSave = nullptr;
    QPushButton* ButtonMemoCancel = nullptr;
    kit::TxStringGrid* Grid = nullptr;
    QTimer* TimerNetwork = nullptr;
    QAction* MenuDial = nullptr;
    QAction* MenuAbsence = nullptr;
    QAction* MenuHistory = nullptr;
    QAction* MenuRecheck = nullptr;
    QAction* MenuVolume = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* MenuBulkDelete = nullptr;
    QAction* MenuBigTest = nullptr;
    QAction* MenuAutoCloseTest = nullptr;
    QAction* MenuExcel = nullptr;
    QAction* MenuDataCheck = nullptr;
    QAction* MenuMissed = nullptr;
    QAction* MenuHelp = nullptr;

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    friend class CallerBusyScope;
    void buildButtons(ButtonRow& row, const QString& suffix, int rows);
    void incomingCall(int Group, int Index, const QString& LineName, const QString& DateTime,
                      const QString& Number, const QString& Buff, const QString& Key);
    void refresh();
    // Rows of calls deleted since leave the grid.
    void dropDeletedRows();
    // Logs the row, after the rows kept from before; 0 when the log does not
    // take it now (it is kept and the user told).
    qint64 logRow(CallLog& log, const TCallRow& row);
    // Logs the rows kept; false when the log still takes none (`why` says why),
    // true (and the notice of them closed) when every one is in.
    bool logKept(CallLog& log, QString* why = nullptr);
    // Adds a row at the end of the grid and selects it.
    int appendRow(const TCallRow& row, const QString& dateTime);
    void fillRow(int r, const TCallRow& row, const QString& dateTime);
    // Columns as wide as their texts from `fromRow` on (0: all rows, headings included).
    void fitColumns(int fromRow = 0);
    void selectRow(int r);
    int rowOfRecord(qint64 recNo, int maxRows) const;
    void rowChanged(int row);
    bool hasRow() const;
    QString cell(int column) const;
    TShownCall storedCall(int row) const;
    TCallerPopupArgs popupArgs(const QString& ownerNo, const QString& kind, const QString& line,
                               const QString& key) const;
    void setNewestColor(const QColor& c);
    void setMemoEditing(bool on);
    // Runs a command with the timer paused, under the default handler.
    void command(const std::function<void()>& fn);

    tables::DataSet* m_log = nullptr;
    bool m_busy = false;
    qint64 m_lastSeen = 0;   // records up to this number are in the grid or were passed over
    QSet<qint64> m_ownRows;  // rows this window appended since
    std::shared_ptr<const tables::DeletedRecords> m_deletedSeen; // the log's deleted records the grid went by
    QList<TCallRow> m_kept;  // calls the log did not take yet, in the order they came
    int m_keptNotice = 0;    // the notice that tells of them (xNotice)
    TBarCall m_lastCall;
    QColor m_newestColor = Qt::black;
    QString m_memoNumber; // owner of the memo page (right-aligned to 10)
    QString m_memoKind;
    bool m_memoEditing = false;
};

} // namespace qb::callerid
