#pragma once
// TxMarkRegister: what the two billing registers (the cash receipts'
// TFormZNECash and the trade documents' TFormZNTaxMain) share on the list
// window: a window of the run that stays on top at a fixed size, the hint and
// the counter above the grid, the grid's first column "선택" for the records
// holding the mark of this showing (drawn afresh on every show, so records
// marked in an earlier showing count as unmarked), the state column's
// colours, Space marking the record under the grid's cursor (the list moving
// on, the last record staying current at the end), a double click changing
// the record, pop-up items and key buttons that follow the rights, new and
// changed records through the register's entry window, and the windows of the
// run the register opens (its history) or its own. A new register starts as a
// RegisterLook, its columns and its buttons.

#include "billing/StateGridDelegate.h"
#include "core/kit/TxListForm.h"
#include "core/kit/WindowRegistry.h"
#include "core/main/xModuleHooks.h"
#include "core/tables/DataSet.h"

class QAction;
class QLabel;
class QPushButton;

namespace qb::billing {

struct RegisterLook {
    const char* objectName = "";
    QString caption;
    kit::ListSettings settings;
    QString markField;  // holds the mark of a showing
    QString stateField; // coloured by `colors`
    StateGridDelegate::Colors colors;
    bool colorNumbers = false;
};

class TxMarkRegister : public kit::TxListForm, public TFamilyHooks {
    Q_OBJECT
  public:
    ~TxMarkRegister() override;

    // The mark of this showing and how many records it marked.
    QString SelMark;
    qint64 SelCount = 0;

    // F2 and F3: the entry window on a new record, or on the current one.
    void NewEntry();
    void ChangeEntry();
    // Space: the current record marked or unmarked.
    void ToggleMark();

    tables::DataSet& Table() { return m_table; }

    QLabel* LabelHint = nullptr;  // "마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"
    QLabel* LabelCount = nullptr; // position / records
    kit::TxDBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonHistory = nullptr;
    QPushButton* ButtonSettings = nullptr;
    QPushButton* ButtonClose = nullptr;

  protected:
    TxMarkRegister(const RegisterLook& look, QWidget* parent);

    // The grid's columns after "선택".
    void setRegisterColumns(QList<kit::TxColumn> columns);
    // An item of the grid's pop-up, enabled in browse with `right`.
    QAction* popupItem(const char* caption, kit::Right right, std::function<void()> act);
    // The entry keys F2 and F3 (their captions given), search, sort and
    // close (addButton's roles, named, never taking the focus).
    void addEntryButtons(const QString& search, const QString& sort);
    void addCloseButton();
    // The hint and the counter (and the navigator) above the grid, the rows
    // of buttons below it, the close button last on the last row.
    void layOutRegister(bool navigator, const QList<QList<QPushButton*>>& rows, QSize size);

    // The marks of a showing: none until drawMark() draws a new one on the
    // opened table.
    void clearMarks();
    void drawMark();

    // The entry window in that mode ("신규", "수정") on the register's table.
    virtual void runEntry(const QString& mode) = 0;
    // Shows the current record again after other data sets wrote to the table.
    void reload(bool focusGrid);
    void CloseTables() override;

    // The window of the run by that name, or one of the register's own.
    template <typename T>
    T* runWindow(const char* name, T*& own) {
        if (auto* w = kit::WindowRegistry::instance().find<T>(QLatin1String(name))) return w;
        if (!own) own = new T(this);
        return own;
    }

    tables::DataSet m_table;

  private:
    QString m_markField;
};

} // namespace qb::billing
