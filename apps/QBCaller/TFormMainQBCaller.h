#pragma once
// TFormMainQBCaller (" 해솔담(CID)"): QBCaller's main window, a small bar that
// stays on top in the screen's top right corner, with one button and a tray
// icon. On its first show it opens the customers, the companies and the call
// log, binds the caller-ID engine to the windows of the run through the
// engine's eight hooks (BindCallerMain) and starts the call sources. Its
// button shows the engine, or after a call opens the caller's record (or
// starts a new customer). Closing the bar ends the program.

#include "callerid/engine/CallerSettings.h"
#include "callerid/engine/CallerViews.h"
#include "core/tables/DataSet.h"
#include "core/main/xModuleHooks.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace qb::callerid {
class TFormZNCallerMain;
struct TCallerData;
} // namespace qb::callerid

// The tray icon as the bar uses it; tests put a fake in its place.
class TCallerTray {
  public:
    virtual ~TCallerTray() = default;
    // False where the desktop has no system tray (offscreen, some desktops).
    virtual bool Available() const = 0;
    virtual void Show(const QString& hint, QMenu* menu) = 0;
    virtual void ShowBalloon(const QString& title, const QString& text, int seconds) = 0;
    // A click or double click on the icon.
    std::function<void()> OnActivated;
};

class TFormMainQBCaller : public QWidget, public qb::callerid::TCallerBarButton {
    Q_OBJECT
  public:
    static QString AppTitle() { return QStringLiteral("발신자표시(CID)"); }
    static QString IdleCaption() { return QStringLiteral("발신자표시"); }
    static constexpr int ClientWidth = 214;
    static constexpr int ClientHeight = 43;

    explicit TFormMainQBCaller(QWidget* parent = nullptr);
    ~TFormMainQBCaller() override;

    // Replaces the tray icon (before the first show).
    void SetTray(std::unique_ptr<TCallerTray> tray);
    TCallerTray* Tray() const { return m_tray.get(); }

    // ---- the binding and the hooks
    // The object names of the windows the program block made at start: the
    // auto-close confirmation counts every other window shown as work.
    QStringList StartWindowNames;
    void BindCallerMain();
    void LookupCaller(const QString& Number, const QString& AddNo, qb::callerid::TCallerData& Data);
    bool OpenCallerRecord(QObject* Sender, const TOpenRecordArgs& args);
    bool NewGuestFromCaller(const QString& Phone, const QString& Line, const QString& CidKey);
    bool NewCorpFromCaller(const QString& Phone, const QString& Line, const QString& CidKey);
    bool OpenFrontFromCaller(const QString& GuestNo, const QString& Name, const QString& Phone);
    bool CallerRecordExists(const QString& Number, const QString& Kind);
    void LoadCallerMemo(QPlainTextEdit* Memo, const QString& Number, const QString& Kind);
    void SaveCallerMemo(QPlainTextEdit* Memo, const QString& Number, const QString& Kind);
    // The memo file of an owner: MEMO\ZNC-<no>.TXT (kind "C") or MEMO\QBM-<no>.TXT.
    QString CallerMemoFile(const QString& Number, const QString& Kind) const;

    // ---- the bar's commands
    void ButtonClick();
    // The running copy was started again: the bar and the engine come forward.
    void ShowFromOtherStart();
    void ShowEngine();
    void TrayShow();
    void TrayHide();
    void MoveEngine(int dy);

    // TCallerBarButton: the last caller's lines on the button.
    void SetCaption(const QString& caption) override;
    QString Caption() const { return m_caption; }

    qb::callerid::TFormZNCallerMain* Engine() const;
    qb::callerid::TCallerBarSettings BarSettings;
    bool CallerIdOn() const { return m_callerIdOn; }
    // The engine's hooks are bound (once the bar has first been on the screen).
    bool Bound() const { return m_bound; }

    QPushButton* Button = nullptr;
    QMenu* TrayMenu = nullptr;
    QAction* MenuShow = nullptr;
    QAction* MenuHide = nullptr;
    QAction* MenuUp = nullptr;
    QAction* MenuDown = nullptr;
    QAction* MenuExit = nullptr;

    // What the program's end does with the bar: its tables closed, the call
    // sources stopped when CIDNO is "N". Runs once, from close or a session end.
    void Shutdown();

  signals:
    void Closed();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void showCard(const QString& name);
    // The tray and the engine, made once the bar is on the screen.
    void startAfterShow();

    std::unique_ptr<TCallerTray> m_tray;
    qb::tables::DataSet m_customers;
    qb::tables::DataSet m_companies;
    qb::tables::DataSet m_log;
    QString m_folder;
    QString m_caption;
    bool m_shown = false;
    bool m_bound = false;
    bool m_callerIdOn = false;
    bool m_shutDown = false;
};
