#pragma once
// TxListForm: the list and card windows of the program.
//
// A window on this base declares what is its own and inherits the rest:
//  - its table: OpenTables() opens it and hands it over with setTable();
//    CloseTables() closes it (the base calls both on show and close);
//  - its grid (optional): setGrid() with the columns and the layout name;
//  - its inputs: bindField()/bindCheck() with the field each shows and writes,
//    or LoadEntry()/WriteEntry()/ClearEntry() for what binding does not cover;
//  - its buttons: addButton() with the window's caption; the role gives the
//    action and the key (F2 new, F3 change, F4 delete, F5 search, F6 sort,
//    F7 all, F9 print, F12 save, Esc cancel or close); other controls follow
//    the state with followBrowse()/followEdit();
//  - its rules: DeleteQuestion(), BeforeSave(), ConfirmCancel(), SearchRecord(),
//    SortTable(), AllRecords(), PrintRecords(), CounterText().
//
// States: browse ("자료조회") and the edit states new ("신규입력") and change
// ("자료수정"). In browse the grid, the navigator and the buttons are enabled
// (new, change, delete and print by the user's rights), save and cancel are
// not, the inputs are grey and closed. In an edit state only save, cancel and
// the inputs (white) are enabled. Keys act only through enabled buttons.
//
// Change (F3) reads the record afresh and shows it before the inputs open
// (the cursor's beginChange). Save first applies what leaving the focused box
// applies (leaveFocusedBox), as F12 pressed inside a box does not leave it. It
// then follows the write discipline through the cursor's writeRecord: a new
// record is appended blank, the current record is locked, the inputs are
// written, unlocked and committed. A record that another user deleted or
// changed since the change began is not written: SaveShown tells the user
// and, for a change, offers the stored record (the input is dropped, the
// change goes on from it) or the input as it stands. Any other error on the
// way (a lock refused, a failed write) is shown by the default handler and
// leaves the window in its edit state with the record unlocked and, on a real
// table, as it was.

#include "core/kit/TxCursor.h"
#include "core/kit/TxForm.h"
#include "core/kit/TxSortDialog.h"

#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace qb::kit {

class TxCursor;
class TxDBGrid;

enum class Right { None, Add, Rep, Del, Prt, Sup, Cos };
// The user's right (xRightAdd and its siblings); None is always granted.
bool hasRight(Right right);

enum class ListState { Browse, New, Change };

enum class ListButton { New, Change, Delete, Search, Sort, All, Print, Save, Cancel, Close };

struct ListSettings {
    // Placement under ZNPOSITION.INI [positionKey].
    QString positionKey;
    int defaultTop = 100;
    int defaultLeft = 20;
    // The grid's layout file <program>\LOG\<gridName>.INI; empty: none.
    QString gridName;
    // ZNSTRING.INI [sortSection] SORT keeps the index order; empty: not kept.
    QString sortSection;
    // Where the list stands after show.
    bool startAtLast = true;
    // The words of the three states, shown as the entry box's caption.
    QString browseWord = QStringLiteral("자료조회");
    QString newWord = QStringLiteral("신규입력");
    QString changeWord = QStringLiteral("자료수정");
};

// How a check box reads its field.
enum class CheckRule {
    CheckedWhenEqual,      // checked exactly when the trimmed field is the checked value
    CheckedUnlessUnchecked // checked unless the trimmed field is the unchecked value
};

class TxListForm : public TxForm {
    Q_OBJECT
  public:
    explicit TxListForm(QWidget* parent = nullptr);
    ~TxListForm() override;

    void configure(const ListSettings& settings);
    const ListSettings& settings() const { return m_settings; }

    // ---- table and grid
    TxCursor* table() const { return m_table; }
    void setTable(TxCursor* table);
    void setGrid(TxDBGrid* grid);
    TxDBGrid* grid() const { return m_grid; }

    // ---- buttons, keys and controls that follow the state
    QPushButton* addButton(ListButton role, const QString& caption);
    // With a key of the window's own; Qt::Key_unknown for none.
    QPushButton* addButton(ListButton role, const QString& caption, QKeyCombination key);
    // A button of the window's own action: named, never taking the focus,
    // enabled in browse while the right holds, pressed by `key` (none for
    // Qt::Key_unknown).
    QPushButton* actionButton(const char* name, const QString& caption, Right right, QKeyCombination key,
                              std::function<void()> act);
    QPushButton* button(ListButton role) const;
    // Enabled in browse (when the right holds), disabled while editing.
    void followBrowse(QWidget* control, Right right = Right::None);
    void followBrowse(QAction* action, Right right = Right::None);
    // Enabled only while editing.
    void followEdit(QWidget* control);
    // The group box of the inputs: captioned with the state word, enabled while editing.
    void setEntryBox(QGroupBox* box);
    void setCounterLabel(QLabel* label);
    // The hint that the grid's pop-up menu holds more ("LabelHint") and the
    // record counter beside it ("LabelCount"), made and bound as the counter.
    void createHintAndCounter(QLabel*& hint, QLabel*& count);
    // The navigator: first, prior, next, last and refresh, enabled in browse.
    QWidget* createNavigator();

    // ---- inputs bound to fields
    void bindField(QWidget* input, const QString& field, bool trimmed = false);
    // A box a save needs filled (a record's number, its day): a save while it
    // is blank or holds only its mask is refused, naming `caption`, and the
    // box takes the focus. `newOnly`: only a new record needs it (a stored
    // record may have been kept without it).
    void requireInput(TxEdit* box, const QString& caption, bool newOnly);
    // False, with the message, when a box requireInput named is not filled.
    bool RequiredInputsFilled();
    void bindCheck(QCheckBox* box, const QString& field, const QString& checkedValue,
                   const QString& uncheckedValue = QString(), CheckRule rule = CheckRule::CheckedWhenEqual);

    // ---- state
    ListState state() const { return m_state; }
    bool editing() const { return m_state != ListState::Browse; }
    QString stateWord() const;

    // ---- what the buttons do; other windows and tests call them too
    void NewRecord();
    void ChangeRecord();
    void DeleteRecord();
    void SaveRecord();
    void CancelEdit();
    void SearchRecords();
    void SortRecords();
    void ShowAllRecords();
    void PrintList();
    // Moves to a record by its number and shows it.
    void GoToRecord(qint64 recNo);
    // The navigator's moves: n records on (back when negative), first, last.
    void MoveBy(qint64 n);
    void GoFirst();
    void GoLast();
    // Shows the current record in the inputs (in browse), the counter and the grid row.
    void ShowCurrent();
    // Counts and reads the list again (after a query, order or data change).
    virtual void RefreshList();

    void EnterBrowse();
    void EnterEdit(ListState state);
    // Enters the change state on the current record read afresh (F3 without
    // the focus); false, with the deleted-record message when another user
    // deleted it, or on an empty list.
    bool StartChange();
    // Runs a save of the window's record (kit::saveShown): true when it was
    // written. When another user changed the record meanwhile and the user
    // chose the stored record, the inputs show it and the change goes on.
    // A window may add outcomes of its own (one that belongs to an owner).
    virtual bool SaveShown(const std::function<void()>& save);

  protected:
    // The window's own parts.
    virtual void OpenTables() = 0;
    virtual void CloseTables() {}
    virtual void ClearEntry();
    virtual void LoadEntry();
    virtual void WriteEntry();
    virtual QWidget* FirstEntryInput() const;
    // Files beside the record that a save of a change writes too (a card's
    // memo file): kept with the record when the change begins and checked
    // with it.
    virtual QStringList ChangeFiles() const { return {}; }
    virtual QString DeleteQuestion() const;
    virtual void DeleteCurrent();
    // A last check before a save writes anything; false stops the save.
    virtual bool BeforeSave() { return true; }
    virtual void AfterSave() {}
    virtual bool ConfirmCancel() { return true; }
    // F5: the number of the record to go to, 0 for none.
    virtual qint64 SearchRecord() { return 0; }
    // F6: the default runs the sort dialog set with setSortDialog() or
    // setSortChoices().
    virtual void SortTable();
    virtual void AllRecords() {}
    virtual void PrintRecords() {}
    virtual QString CounterText() const;
    // After the base entered a state.
    virtual void StateEntered() {}

    // The window's own sort dialog `Sort` (made on F6), for SortTable().
    template <class Sort>
    void setSortDialog() {
        m_newSort = [this] { return std::unique_ptr<TxSortDialog>(new Sort(this)); };
    }
    // The sort dialog of SortTable(): its caption, items and placement.
    void setSortChoices(const QList<SortChoice>& choices, const QString& positionKey, int defTop, int defLeft,
                        int columns = 1);
    // Runs a sort dialog on the table, then colours the sort column and shows the record.
    void runSortDialog(TxSortDialog& dialog);

    void FormShow() override;
    void FormClose() override;

  private:
    struct Binding {
        QPointer<QWidget> input;
        QString field;
        bool trimmed = false;
        bool check = false;
        QString checkedValue;
        QString uncheckedValue;
        CheckRule rule = CheckRule::CheckedWhenEqual;
    };
    struct Follower {
        QPointer<QWidget> widget;
        QPointer<QAction> action;
        Right right = Right::None;
    };

    void blankInputs();
    // LoadEntry, and the record shown kept for a delete's check.
    void showEntry();
    // The window's delete of the current record, checked against the record
    // as shown: one that another user changed meanwhile is deleted only when
    // the user answers the question again, one deleted meanwhile is reported.
    // True when DeleteCurrent ran.
    bool deleteShown();
    void colourInputs(bool editable);
    static Right roleRight(ListButton role);
    void runRole(ListButton role);

    ListSettings m_settings;
    TxCursor* m_table = nullptr;
    TxDBGrid* m_grid = nullptr;
    QHash<int, QPushButton*> m_buttons;
    QList<Follower> m_browse;
    QList<QPointer<QWidget>> m_edit;
    QList<Binding> m_bindings;
    QPointer<QGroupBox> m_entryBox;
    QPointer<QLabel> m_counter;
    struct Required {
        QPointer<TxEdit> box;
        QString caption;
        bool newOnly = false;
    };
    QList<Required> m_required;
    ListState m_state = ListState::Browse;
    std::function<std::unique_ptr<TxSortDialog>()> m_newSort;
    QList<SortChoice> m_sortChoices;
    QString m_sortKey;
    int m_sortTop = 0;
    int m_sortLeft = 0;
    int m_sortColumns = 1;
    ShownRecord m_shown;           // the record the inputs show in browse
    mutable qint64 m_rows = -1;    // the rows of the list for the counter; -1: to be counted
    mutable qint64 m_rowsOf = 0;   // the records of the table when they were counted
    mutable QByteArray m_rowsMark; // and its change mark
};

} // namespace qb::kit
