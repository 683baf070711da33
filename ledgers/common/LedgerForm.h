#pragma once
// TxLedgerForm: what the ledger windows (money, deposits, loans, cards) share
// on top of the list window: the ledger's table, the record counter, the grid
// with its columns and its pop-up, the entry group with the boxes of the
// fields every ledger has, the memo beside it (grey and read only in browse,
// blue while editing), the day box with its calendar, the boxes whose Enter
// on a blank text opens a pick list, the search run in the state "자료찾기"
// and the sort dialog, the master list of the deposit, loan and card ledgers
// (its picker, its list window and the one-name filter: F10/F11 of the
// deposit and loan ledgers, F11/F12 of the card ledger) and the window's
// arrangement: a top row ending in the navigator and the counter, the grid
// beside the entry group and the memo, and two rows of key buttons. A new
// ledger window starts as a LedgerLook and its own entry boxes.
//
// TFormLedgerData: the modal master-list window of a ledger (banks, loans,
// cards) over its table, described by a DataLook.

#include "core/kit/TxGrid.h"
#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"

#include <functional>
#include <memory>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TxEdit;

namespace qb::kit {
class TxFindDialog;
}

namespace qb::ledgers {

class TFormLedgerSeek;

struct LedgerLook {
    const char* objectName = "";
    QString caption;
    QString key; // position key and grid layout
    int defTop = 120;
    int defLeft = 12;
    // A tool window that stays on top of the others.
    bool onTop = true;
    // The order is kept under ZNSTRING.INI [key] SORT.
    bool keepSort = true;
    QList<kit::TxColumn> columns;
};

// How a ledger window is arranged.
struct LedgerLayout {
    QList<QWidget*> top;            // the top row, before the navigator
    QWidget* memoCaption = nullptr; // above the memo
    QList<QWidget*> editExtras;     // left of save and cancel
    QList<QPushButton*> firstRow;
    QList<QPushButton*> secondRow;  // its last button stands under the first row's last
    QSize size;
};

class TxLedgerForm : public kit::TxListForm {
    Q_OBJECT
  public:
    ~TxLedgerForm() override;

    tables::DataSet& Table() { return m_table; }

    kit::TxDBGrid* DBGrid1 = nullptr;
    QLabel* StaticTextRec = nullptr;
    QGroupBox* GroupBoxItem = nullptr;
    QPlainTextEdit* Memo09 = nullptr;

    // The boxes of the fields every ledger has: the day ZNB01 (its caption
    // opens the calendar), ZNB02 (a summary or a month), ZNB03 (a name of the
    // master list or a remark) and the two amounts ZNB11 and ZNB12; the
    // summary's caption where a pick list fills it in.
    QToolButton* StaticTextZNB01 = nullptr;
    QToolButton* StaticTextZNB02 = nullptr;
    TxEdit* xEditZNB01 = nullptr;
    TxEdit* xEditZNB02 = nullptr;
    TxEdit* xEditZNB03 = nullptr;
    TxEdit* xEditZNB11 = nullptr;
    TxEdit* xEditZNB12 = nullptr;

    // The master list (addMasterPicker, addNameFilterKeys, addMasterListButton): the name shown alone, as stored
    // (blank: all), the caption of ZNB03 that opens the picker, the keys of
    // one name and of all, and the button of the list window.
    QString NameFilter;
    QToolButton* StaticTextZNB03 = nullptr;
    QPushButton* SpeedButtonFil = nullptr;
    QPushButton* SpeedButtonCls = nullptr;
    QPushButton* SpeedButtonTab = nullptr;

    // The sheet items of the grid's pop-up.
    QAction* ActionExcel = nullptr;
    QAction* ActionImport = nullptr;

    // The list keys of the deposit, loan and card ledgers (addLedgerButtons).
    QPushButton* SpeedButtonAdd = nullptr;
    QPushButton* SpeedButtonRep = nullptr;
    QPushButton* SpeedButtonDel = nullptr;
    QPushButton* SpeedButtonFnd = nullptr;
    QPushButton* SpeedButtonSrt = nullptr;
    QPushButton* BitBtnSaveOk = nullptr;
    QPushButton* BitBtnSaveCancel = nullptr;
    QPushButton* BitBtnExit = nullptr;

    // The memo as stored (lines ended by CR LF) and back.
    QString MemoText() const;
    void SetMemoText(const QString& stored);

  protected:
    explicit TxLedgerForm(const LedgerLook& look, QWidget* parent = nullptr);

    // The search dialog of the window (F5, run as runSearch does), made when
    // pressed; the sort dialog is the list window's (setSortDialog).
    template <class Find>
    void setFindDialog() {
        m_newFind = [this] { return std::unique_ptr<kit::TxFindDialog>(new Find(this)); };
    }
    qint64 SearchRecord() override;
    void CloseTables() override;

    // The master list of a ledger whose rows name one of its entries in
    // ZNB03. The caption `caption` and Enter in the blank box open the picker
    // `Seek` (Enter moves on after a pick).
    template <class Seek>
    void addMasterPicker(const QString& caption) {
        addMasterPicker(caption, [this] { return std::unique_ptr<TFormLedgerSeek>(new Seek(this)); });
    }
    // `one` with `oneKey` shows the rows of one picked name, `all` with
    // `allKey` every row again.
    void addNameFilterKeys(const QString& one, QKeyCombination oneKey, const QString& all, QKeyCombination allKey);
    // The button `caption` opens the list window `List`, also while an entry
    // is typed when `whileTyping` (else only in browse).
    template <class List>
    void addMasterListButton(const QString& caption, bool whileTyping) {
        addMasterListButton(caption, whileTyping, [this] {
            List dialog(this);
            dialog.exec();
        });
    }

    // A box that shows and writes `field`: a text as stored and as typed, an
    // amount as a whole number and through xStrToInt. The memo is ZNB09.
    tables::DataSet* ledgerTable() const;
    void bindLedgerField(TxEdit* box, const QString& field, bool amount = false);
    void LoadEntry() override;
    void WriteEntry() override;

    // A caption and a day box ("9999.99.99"): a click on the caption, or Enter
    // while the box holds only its empty mask, opens the calendar. A starred
    // caption ("*적요일자") makes the day one a new row needs.
    TxEdit* dayBox(const QString& name, QToolButton*& caption, const QString& captionText);
    // Enter in `box` while it is blank runs `pick` (a pick list) instead.
    void onEnterWhenBlank(TxEdit* box, std::function<void()> pick);
    // The calendar for `box`; a picked day replaces its text.
    void pickDay(TxEdit* box);
    // A caption and row of the entry group; width 0 keeps the box's own.
    void addEntryRow(QWidget* caption, QWidget* box, int width);
    void addEntryLine(QWidget* line);
    QGridLayout* entryGrid() const { return m_entryGrid; }
    void nameButtons(const QList<std::pair<QPushButton*, const char*>>& named);
    // F2 to F6, save, cancel and close with their captions and names.
    void addLedgerButtons();
    // A button of the window's own: its key, the right it needs in browse
    // (disabled while editing), and what it does.
    QPushButton* keyButton(const char* name, const QString& caption, QKeyCombination key, kit::Right right,
                           std::function<void()> action);
    // A button that stays enabled while an entry is typed (a master list).
    QPushButton* listButton(const char* name, const QString& caption, std::function<void()> action);
    void layOutLedger(const LedgerLayout& layout, QPushButton* save, QPushButton* cancel);

    // F5: the entry group says "자료찾기" and the window is inert while the
    // search runs; afterwards the row found is shown in browse.
    void runSearch(kit::TxFindDialog& dialog);
    // Day and second field (description or month) + " 확실히 삭제하겠습니까 ?".
    QString DeleteQuestion() const override;
    void StateEntered() override;

    tables::DataSet m_table;

  private:
    void addMasterPicker(const QString& caption, std::function<std::unique_ptr<TFormLedgerSeek>()> newSeek);
    void addMasterListButton(const QString& caption, bool whileTyping, std::function<void()> showList);
    // The picker for ZNB03: on OK its picked name (padded) replaces the text.
    void pickName(bool moveOn);
    // One name: the picker runs and on OK NameFilter takes its name; a name
    // not blank becomes the query on ZNB03. A blank pick only changes the filter.
    void pickNameFilter();
    // All names again: the query and the remembered name are cleared, so
    // that a report prints what the grid shows.
    void clearNameFilter();

    std::function<std::unique_ptr<kit::TxFindDialog>()> m_newFind;
    std::function<std::unique_ptr<TFormLedgerSeek>()> m_newSeek;
    struct LedgerBinding {
        TxEdit* box;
        QString field;
        bool amount;
    };
    QList<LedgerBinding> m_ledgerBindings;
    QGridLayout* m_entryGrid = nullptr;
    int m_entryRow = 0;
};

// A master list of a ledger: its table, fields and captions.
struct DataField {
    QString field;
    QString caption;
    int width = 20;          // bytes the box takes
    QString format;          // input format; empty: plain text
    bool day = false;        // a day with its calendar
    bool amount = false;     // a whole number, shown as such and saved through xStrToInt
    bool trimmed = false;    // shown without its trailing blanks
    int boxWidth = 170;
};

struct DataLook {
    const char* objectName = "";
    QString caption;
    QString key; // position key and grid layout
    int defTop = 120;
    int defLeft = 12;
    void (*open)(const QString& folder, tables::DataSet& ds, bool commit, bool rebuild) = nullptr;
    QList<DataField> fields;
    QList<kit::TxColumn> columns;
    QString saveCaption;
    QString cancelCaption;
    bool counter = false; // a record counter above the list
};

class TFormLedgerData : public kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormLedgerData(DataLook look, QWidget* parent = nullptr);
    ~TFormLedgerData() override;

    tables::DataSet& Table() { return m_table; }
    const DataLook& look() const { return m_look; }
    void PickDay(int index);

    kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxItem = nullptr;
    QLabel* StaticTextRec = nullptr;
    QList<TxEdit*> Edits; // in the order of the look's fields

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void ClearEntry() override;
    void LoadEntry() override;
    void WriteEntry() override;
    QString DeleteQuestion() const override;

  private:
    DataLook m_look;
    tables::DataSet m_table;
};

} // namespace qb::ledgers
