#pragma once
// TFormMainQB: the main window of QBRun. A strip at the top of the screen with
// the menu bar and the tool bar; it owns no business data. On its first show it
// sets the table environment and, as soon as the window is on the screen (the
// next turn of the event loop), runs StartUp, which fixes the data folder, the
// caption and the window state from the settings files and completes the data
// folder; every menu item and tool button then opens a window.
//
// How an item reaches its window:
// - a window that lives for the run is found by name in the window registry
//   ("FormQBGuest" for TFormQBGuest) and shown, after the main window has filled
//   its hook fields (TFamilyHooks) where it has any;
// - a dialog is made by the factory the program block registered under its class
//   name, shown modally and freed;
// - what lies in a higher layer than the main window (the text-message
//   dispatcher, the e-mail window's mode) comes through TMainLinks.
// An item whose window, factory or link is missing is disabled (UpdateMenuState),
// except the money-ledger items, which always check the right first.

#include "core/main/xModuleHooks.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QToolBar;
class QToolButton;

// One item of the main menu, as data. The target names the class the item opens
// (or, for kind Custom, what the handler does).
struct TMainMenuItem {
    enum class Kind {
        Show,   // show the window of the run named by Target
        Modal,  // create Target through its factory, show it modally, free it
        Custom, // a handler of the main window
    };
    enum class Rerun { Never, OnOk, Always }; // runs StartUp again after a modal dialog

    int Heading = 0; // 0 .. 7, the menu it stands in
    QString Caption; // as the menu shows it ("&" marks the shortcut letter)
    QString Tool;    // the tool button sharing its handler, or empty
    QString Target;  // "TFormQBOrder", or the custom action's name
    Kind Act = Kind::Show;
    Rerun Again = Rerun::Never;
    bool Cos = false;     // a money ledger: needs the right "COS"
    bool NoOwner = false; // the dialog is created without an owner
    bool SeparatorAfter = false;
};

class TFormMainQB : public QMainWindow {
    Q_OBJECT

  public:
    // The eight menu headings as designed, and the items.
    static QStringList MenuHeadings();
    static const QList<TMainMenuItem>& MenuItems();
    // The tool bar from left to right; an empty text is the disabled blank button.
    static QStringList ToolButtons();

    // The program block's factories for the modal dialogs: Target -> a new dialog
    // owned by `owner` (null where the item wants no owner).
    using TDialogFactory = std::function<QDialog*(QWidget* owner)>;
    struct TMainLinks {
        // Creates a text-message request of mode "N", hands it to xSMSSend and frees it.
        std::function<void()> SendSmsNew;
        // Sets the e-mail window's MailMode to "N" and shows it.
        std::function<void()> ShowMailNew;
        // The product's pickers for the shared windows.
        TPickGoodProc PickGoodItem;
        TPickGuestProc PickGuestRecord;
        TFillDMRecordProc FillGuestDMRecord;
    };

    explicit TFormMainQB(QWidget* parent = nullptr);
    ~TFormMainQB() override;

    void SetDialogFactory(const QString& target, TDialogFactory factory);
    void SetLinks(TMainLinks links);

    // The start-up routine: reads <program>\LOG\ZNUSER.INI [SERVER] and
    // CORPMAIN.INI afresh and sets the data folder, caption and window state,
    // ends a restore that stopped halfway, removes what a killed backup left
    // (qb::admin::removeBackupLeftovers),
    // then completes the data folder with the tables it lacks (xPrepareDataFolder:
    // the program's own folder without a question, another folder without any
    // table only after yes). Writes no settings file. Always true.
    bool StartUp();
    // The table engine's environment of the whole program, set on the first
    // show: records marked deleted hidden, soft seek, a lock wait of 60 seconds.
    static void SetTableEnvironment();
    // Enables each item whose window, factory or link is there.
    void UpdateMenuState();

    // Hooks that other windows are given (TOpenRecordEvent, TPickSaupEvent).
    bool OpenGuestOrCorp(QObject* Sender, const TOpenRecordArgs& args);
    bool PickSaupRecord(TSaupRecord& rec);

    // The data folder as StartUp read it (not upper-cased, unlike xServerName).
    QString ServerName;

    // The menu item (or tool button) with that caption; null when none.
    QAction* MenuAction(const QString& caption) const;
    QMenu* Menu(int heading) const { return m_menus.value(heading); }
    QToolButton* ToolButton(const QString& caption) const;
    QToolBar* ToolBar() const { return m_toolBar; }

    // The fixed texts of the program.
    static QString AppTitle();     // "해솔담 - 특산품 주문배송관리": the application at start
    static QString DefaultTitle(); // "해솔담 - 김특산품 주문배송관리": the caption's title
    static QString CallerMissingText();
    static QString NotReadyText(); // a money ledger that is not built yet

  signals:
    // The window was closed: the program ends.
    void Closed();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void BuildMenu();
    void BuildToolBar();
    void Run(const TMainMenuItem& item);
    void ShowWindow(const TMainMenuItem& item);
    void RunModal(const TMainMenuItem& item);
    void RunCustom(const TMainMenuItem& item);
    bool Available(const TMainMenuItem& item) const;
    void FillHooks(const QString& target, QWidget* window);
    void ApplyCompanyWord();
    void ApplyWindowState(bool full);
    void StartCaller();
    void GuestSeek();
    // The system check with the product's tables; the restore and, after it,
    // the removal of every index file. Both run StartUp again.
    void RunSystemCheck();
    void RunRestore();

    QList<QMenu*> m_menus;
    QList<QAction*> m_actions; // one per MenuItems() entry
    QList<QPair<QToolButton*, QAction*>> m_tools;
    QToolBar* m_toolBar = nullptr;
    QAction* m_guestSeek = nullptr; // the tool bar's "자료검색", no menu twin
    QHash<QString, TDialogFactory> m_factories;
    TMainLinks m_links;
    bool m_shown = false;
};
