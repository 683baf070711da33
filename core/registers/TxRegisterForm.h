#pragma once
// TxRegisterForm: the registers of customers and companies, the list windows
// from which the user picks a group of records and acts on it. A register is
// a definition over this base (RegisterDef): its window, its table and
// number, its columns, its buttons row by row with what each does, and the
// requests of its group actions; the register class adds only what differs
// (its search, sort, conditions, prints, settings, export, import, delete and
// the move of what hangs on a number).
//
// The group. Every record carries a mark field (ZNM99); a record belongs to
// the group while that field holds the register's current mark, a random
// four-digit text. A new mark empties the group without touching a record,
// and a mark that some record still holds from an earlier selection is never
// drawn again (xNewMark, xMarkQuery). The group is built by:
//   - a multi-condition selection (F11): the register's condition dialog
//     gives a filter; every record that passes it is marked and the filter
//     stays in force as the condition query, so the list shows its hits;
//   - Space in the grid, which marks or unmarks the current record;
//   - "전체자료" (F12), which draws a new mark and drops the condition.
// On every show the register starts with a new mark and no condition.
//
// A condition that finds nothing stays in force, empty, until F12 or the next
// selection: the counter shows 0 and the group actions act on nobody. When
// another user holds a record locked while the records are marked, the
// engine's error is shown and the register draws a new mark as F12 does, so
// it is never left half marked.
//
// The group actions run on the marked records within the condition, or on
// every record shown when none is marked, and then give back the condition
// and the record that was current (xQueryValue, xQueryRestore): the texts,
// the mails, the prints and the export. The labels take the marked records
// through their own filter. The renumbering hands the current record to the
// number change with the subclass's callback that moves the dependents.
//
// The counter shows, while no condition is in force, the position in the
// current order and the number of records the list holds (those not deleted),
// counted on show and again whenever the list is read again (after an import,
// a save or a delete). While a condition is in force it shows only the number
// of hits.

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"
#include "core/main/xModuleHooks.h"
#include "core/tables/DataSet.h"
#include "core/requests/xDMLabels.h"
#include "core/requests/xMailSend.h"
#include "core/requests/xSMSRequest.h"

#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class TxScopeDialog;

// What a register's button does.
enum class RegisterAction {
    ChangeNo,      // the current record's number (F2)
    AutoNo,        // the numbers from the current record on (F3)
    Delete,        // the current record (the list's delete)
    Search,        // F5
    Sort,          // F6
    Card,          // the record's card
    PrintCards,    // the group's cards
    PrintRegister, // the group's register report
    Mail,          // the group's e-mails
    Scope,         // the multi-condition selection (F11)
    All,           // every record again (F12)
    Labels,        // the marked records' labels
    Texts,         // the group's text messages
    Settings,      // the register's settings
    Close,         // Esc
};

struct RegisterButton {
    RegisterAction Action;
    const char* Name; // the object name
    QString Caption;
    // The right and key of the register's own actions; Delete, Search, Sort
    // and Close are the list's and follow its rights and keys.
    qb::kit::Right Right = qb::kit::Right::None;
    QKeyCombination Key = Qt::Key_unknown;
    QString Hint;
};

struct RegisterDef {
    QString Name; // the window's object name
    QString Title;
    bool StaysOnTop = false;
    // Its placement, grid layout and order, all under one key.
    QString Key;
    // Its table: the open routine and whether each write commits at once.
    TOpenMasterTableProc OpenTable = nullptr;
    bool Commit = false;
    // The number the renumbering changes and the card is found by.
    QString NumberField;
    // The memo search over the records' memos: the memo files' prefix and the
    // seven fields shown with a hit.
    QString MemoPrefix;
    QStringList MemoFields;
    // The columns after "선택", the column of the mark.
    QList<qb::kit::TxColumn> Columns;
    // The navigator left of the line above the grid.
    bool Navigator = false;
    // The grid's pop-up item that deletes the current record; empty: none.
    QString DeleteItem;
    // The buttons in rows, each left to right.
    QList<QList<RegisterButton>> Rows;
    // The requests of the texts, the mails and the labels of the group.
    TxSMS (*Texts)(qb::kit::TxCursor& table) = nullptr;
    TMailRequest (*Mails)(qb::tables::DataSet& table) = nullptr;
    TDMLabelRequest (*Labels)(qb::tables::DataSet& table, const QString& mark) = nullptr;
};

class TxRegisterForm : public qb::kit::TxListForm, public TFamilyHooks {
    Q_OBJECT
  public:
    ~TxRegisterForm() override;
    const RegisterDef& Definition() const { return m_def; }

    // ---- what the buttons and pop-up items do
    void ShowCard();        // the card of the current record
    void PrintCards();      // the group's cards
    void PrintRegister();   // the group's register report
    void SendMails();       // the group's e-mails
    void PrintLabels();     // the marked records' labels
    void SendTexts();       // the group's text messages
    void EditSettings();    // the register's settings
    void ExportToExcel();   // pop-up 2: the group into an .XLS file
    void ImportFromExcel(); // pop-up 3: records from an .XLS file
    void ScanMemos();       // pop-up 1: the memo search over the register's records

    // ---- controls
    QLabel* LabelHint = nullptr;
    QLabel* LabelCount = nullptr;
    qb::kit::TxDBGrid* DBGrid1 = nullptr;
    // The buttons, by what they do (null where the register has none).
    QPushButton* ButtonChangeNo = nullptr;
    QPushButton* ButtonAutoNo = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonInfo = nullptr; // the card
    QPushButton* ButtonCard = nullptr; // the cards' print
    QPushButton* ButtonReport = nullptr;
    QPushButton* ButtonMail = nullptr;
    QPushButton* ButtonScope = nullptr;
    QPushButton* ButtonAll = nullptr;
    QPushButton* ButtonLabels = nullptr;
    QPushButton* ButtonSms = nullptr;
    QPushButton* ButtonSettings = nullptr;
    QPushButton* ButtonClose = nullptr;
    QAction* ActionMemoScan = nullptr;
    QAction* ActionExcel = nullptr;
    QAction* ActionImport = nullptr;
    QAction* ActionDelete = nullptr;

    // ---- the group
    const QString& Mark() const { return m_mark; }
    qint64 MarkedCount() const { return m_marked; }
    // The filter of the last multi-condition selection, while it is in force.
    const QString& Condition() const { return m_condition; }
    bool ConditionActive() const { return m_conditionActive; }
    qint64 Hits() const { return m_hits; }
    // The records the list holds, as counted last.
    qint64 ShownCount() const { return m_shownCount; }
    const QString& MarkField() const { return m_markField; }

    // F11: the condition dialog, then MarkByFilter with its filter.
    void SelectByConditions();
    // Marks the records that pass the filter with a new mark and keeps the
    // filter in force; tells the user how many were selected.
    void MarkByFilter(const QString& filter);
    // F12: a new mark, no condition, the last record.
    void ClearSelection();
    // Space: the current record marked or unmarked; on to the next one.
    void ToggleCurrentMark();

    // ---- group actions
    // Runs `action` on the group (see above); the condition and the current
    // record come back afterwards, also when the action fails.
    void OnSelection(const std::function<void()>& action);
    // The texts of the group, through the request the register's table takes;
    // the gateway window comes to the front once the condition is back.
    void SendGroupText(TxSMS (*request)(qb::kit::TxCursor& table));
    // The mails of the group; the mail window reads its addressees while it
    // is shown.
    void SendGroupMail(TMailRequest (*request)(qb::tables::DataSet& table));
    // The labels of the marked records: the label window filters on the mark itself.
    void PrintGroupLabels(TDMLabelRequest (*request)(qb::tables::DataSet& table, const QString& mark));

    // ---- renumbering
    // The current record's number (F2), or the numbers from the current record
    // on (F3), through xChangeNo / xChangeNoAuto with the audit log; what hangs
    // on a number follows it (MoveNumberLinks), and the notes on what had to
    // stay are shown once the change is done.
    void ChangeNumbers(bool automatic);

    // ---- columns
    // The column "선택": its title when the record carries the current mark.
    qb::kit::TxColumn markColumn(const QString& title, int width = 36) const;
    // A column "제외" where the flag field holds "0".
    static qb::kit::TxColumn excludedColumn(const QString& title, const QString& flagField, int width = 36);
    // Reads the register again (after another window changed its table).
    void RefreshRegister();
    // Counts the records again, then reads the list.
    void RefreshList() override;

  protected:
    // Builds the window the definition describes. Its placement (top 100,
    // left 2 by default), grid layout and order are kept under its key; the
    // list starts at its last record.
    TxRegisterForm(RegisterDef def, QWidget* parent);

    // ---- what the register defines
    // The condition dialog of F11.
    virtual std::unique_ptr<TxScopeDialog> ConditionDialog() = 0;
    // Opens the card of the record whose number is `number`.
    virtual void OpenCard(const QString& number) = 0;
    // The group's prints and the export, run within OnSelection.
    virtual void PrintGroupCards() = 0;
    virtual void PrintGroupRegister() = 0;
    virtual void ExportGroup() = 0;
    // The import into the register's table, which is read again afterwards.
    virtual void ImportRecords() = 0;
    virtual void RunSettings() = 0;
    // The renumbering's move of what other tables and files keep under the
    // old number; returns the notes on the rows it had to leave.
    virtual QStringList MoveNumberLinks(const QString& OldNo, const QString& NewNo) = 0;
    // Deletes the current record, whose number is `number`.
    virtual void RemoveRecord(const QString& number) = 0;

    void setMarkField(const QString& field) { m_markField = field; }
    qb::tables::DataSet& registerTable() { return m_table; }
    qb::tables::DataSet& auditLog() { return m_events; }

    void OpenTables() override;
    void CloseTables() override;
    QString CounterText() const override;
    bool FormKeyDown(QKeyEvent* e) override;
    void StateEntered() override;
    void DeleteCurrent() override;

  private:
    void buildLabels();
    void buildGrid();
    void buildButtons();
    void layOut();
    QPushButton* actionButtonOf(const RegisterButton& b);
    QPushButton*& buttonOf(RegisterAction action);
    bool chooseConditions(QString& filter);
    void restart();
    void recount();
    void showList();
    // Around a delete of the current record: the group and the hits lose it.
    bool currentMarked() const;
    void forgetDeleted(bool wasMarked);

    RegisterDef m_def;
    qb::tables::DataSet m_table;
    qb::tables::DataSet m_events;
    QString m_markField = QStringLiteral("ZNM99");
    QString m_mark;
    qint64 m_marked = 0;
    QString m_condition;
    bool m_conditionActive = false;
    qint64 m_hits = 0;
    qint64 m_shownCount = 0;
};
