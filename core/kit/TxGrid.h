#pragma once
// The grids of the list windows.
//
// TxGridView is what every grid shares: columns declared by the window (field,
// heading, width, alignment, display format), the column layout kept in
// <program>\LOG\<name>.INI (xLoadGrid / xSaveGrid), the pop-up menu with the
// window's numbered items, the font dialog and the reset of the column order,
// the colour of the fixed cells and the yellow column of the current order.
//
// TxDBGrid shows a table through a TxCursor. It reads only the rows on the
// screen (a block around them), never a copy of the table, and keeps the
// cursor's current record and the grid's current row together. Where the
// cursor bounds its count without reading (TxCursor::countBound) the grid
// opens on that bound and cuts its rows to the records once a read meets
// their end, so opening costs the same on any size of table; the whole count
// is taken only for a move from the bottom.
//
// TxStringGrid is the grid that a window fills itself, row by row, or that the
// user types into; row 0 holds the headings, as the Excel export ("ADV") reads it.

#include "core/kit/TxCursor.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QTableView>

#include <functional>
#include <optional>

struct GridLayout;
class QMenu;

namespace qb::kit {

struct TxColumn {
    TxColumn() = default;
    TxColumn(QString field, QString title, int width = 64, char align = 'L', QString format = QString())
        : field(std::move(field)), title(std::move(title)), width(width), align(align),
          format(std::move(format)) {}
    // A column computed from the record: TxColumn("SEL", "선택", 40).computed([](const TxCursor& c) {...}).
    TxColumn& computed(std::function<QString(const TxCursor&)> fn) {
        compute = std::move(fn);
        return *this;
    }
    TxColumn& colored(const QColor& c) {
        color = c;
        return *this;
    }

    // Field name, shown as TxCursor::shownField reads it (a telephone's bare
    // mask blank); for a filled grid the column's key (default: its trimmed heading).
    QString field;
    QString title;
    int width = 64;
    char align = 'L'; // 'L', 'R' or 'C'
    // Display format of a number, as "###,###,##0" or "#,##0.00"; empty: text.
    QString format;
    // A computed column (data grids): its text for the current record.
    std::function<QString(const TxCursor&)> compute;
    // A fixed background for the column (a balance column); invalid: none.
    QColor color;
};

// The colours the grids use.
inline const QColor kSortColumnColor{255, 255, 0}; // $00FFFF
inline const QColor kWhite{255, 255, 255};
inline const QColor kGrey{0xEB, 0xEB, 0xEB};

// A number shown through a display format in the manner of the platform's
// format strings: "0" a digit always shown, "#" a digit when there is one,
// "," thousands separators, "." the decimals. 0 with "###,###,###" is empty.
QString formatDisplay(const QString& text, const QString& format);

class TxGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    const QList<TxColumn>& columns() const { return m_columns; }
    void setColumns(const QList<TxColumn>& columns);
    void setColumnAlign(int column, char align);
    void setSortField(const QString& field);
    void setFixedColumns(int n) { m_fixedColumns = n; }
    int fixedColumns() const { return m_fixedColumns; }
    void setFixedColor(const QColor& c) { m_fixedColor = c; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  protected:
    QVariant columnRole(int column, int role) const;

    QList<TxColumn> m_columns;
    QString m_sortField;
    int m_fixedColumns = 0;
    QColor m_fixedColor = kGrey;
};

class TxGridView : public QTableView {
    Q_OBJECT
  public:
    explicit TxGridView(QWidget* parent = nullptr);

    // The name of the layout file, <program>\LOG\<name>.INI; empty: none.
    void setGridName(const QString& name) { m_gridName = name; }
    const QString& gridName() const { return m_gridName; }

    void setColumns(const QList<TxColumn>& columns);
    const QList<TxColumn>& columns() const;

    // The layout as shown: columns in screen order with width and alignment, the font.
    GridLayout layout() const;
    // Shows a layout: a stored column goes to its place by its field name.
    void applyLayout(const GridLayout& layout);
    // xLoadGrid / xSaveGrid under gridName(); nothing without a name.
    void loadLayout();
    void saveLayout();

    void setGridFont(const QString& name, int pointSize);
    // The colour of the heading row and of fixed columns (the window's colour).
    void setFixedColor(const QColor& color);
    // Paints the column of that field yellow (the field of the current index tag).
    void setSortField(const QString& field);

    // The pop-up menu; items are added in the window's order.
    QMenu* popupMenu() const { return m_popup; }
    QAction* addPopupItem(const QString& caption, std::function<void()> action);
    // The font dialog for the grid and its headings.
    QAction* addFontItem(const QString& caption);
    // xResetGrid of the layout: the next show keeps the columns as designed.
    QAction* addResetItem(const QString& caption);
    // The two items that end a list grid's menu: the font item as
    // "&<number>. 폰트지정 - ..." and the reset item as "&<number + 1>. 셀순서 초기화 - ...".
    // The number follows the window's own items.
    void addLayoutItems(int number);
    // The captions of those items under their number.
    static QString fontItemCaption(int number);
    static QString resetItemCaption(int number);

    // Runs the font dialog preset with the grid's font; applies the choice.
    void chooseFont();

  protected:
    TxGridModel* gridModel() const { return m_model; }
    void setGridModel(TxGridModel* model);

  private:
    TxGridModel* m_model = nullptr;
    QMenu* m_popup = nullptr;
    QString m_gridName;
};

// ---------------------------------------------------------------- data grid

class TxCursorModel : public TxGridModel {
    Q_OBJECT
  public:
    using TxGridModel::TxGridModel;
    ~TxCursorModel() override;

    void setCursor(TxCursor* cursor);
    TxCursor* cursor() const { return m_cursor; }

    // Counts again and forgets the rows read: after a save, delete, order or
    // query change, or to see other users' records.
    void refresh();
    // While frozen the cursor is not touched (bulk work moves it); so too
    // while the cursor's controls are disabled.
    void setFrozen(bool frozen);
    bool frozen() const { return m_frozen || (m_cursor && m_cursor->controlsDisabled()); }

    // The record number shown in a row; 0 when there is none.
    qint64 recNoAt(int row);
    // The row of the cursor's current record; -1 when none is current.
    int rowOfCurrent();

    // The rows handed to the view: from the top, as many as were asked for
    // (kOpenRows at first, more as the view nears their end or a move goes
    // past it), at most the rows of the records. A view keeps an entry per
    // row it is handed, so a grid opens at the same cost on any size of
    // table; the records below are read when they are reached.
    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Hands the view the rows down to `row` at least (a screenful more
    // where there is one); every row with showAllRows().
    void showRow(qint64 row);
    void showAllRows();
    QVariant data(const QModelIndex& index, int role) const override;

    // How many rows one read takes from the cursor.
    static constexpr int kBlockRows = 96;
    // The rows a view is handed at first.
    static constexpr int kOpenRows = 4096;

  signals:
    // A read failed; the text is shown once the paint is over.
    void readFailed(const QString& text);
    // The cursor's controls were enabled again: read afresh and follow it.
    void resumed();

  private:
    bool ensureRow(qint64 row);
    // Reads a block of rows from `start`, not beyond row `limit`.
    bool readBlock(qint64 start, qint64 limit);
    void positionAt(qint64 row);
    void applyCount(qint64 count);
    void showRows(qint64 rows);
    // The number of records let through is now known: the rows follow it.
    void learnEnd(qint64 end);
    QStringList readRow() const;

    TxCursor* m_cursor = nullptr;
    std::unique_ptr<ControlsListener> m_listener;
    qint64 m_count = 0; // rows: the records let through, or a bound of them
    qint64 m_shown = 0; // the first rows, handed to the view (at most m_count)
    qint64 m_bound = 0; // the records let through at most, as last counted or bounded
    qint64 m_end = -1;  // the records let through, once known
    bool m_frozen = false;
    bool m_failed = false; // a read failed since the last refresh; do not repeat it on every paint
    qint64 m_first = 0;
    QList<qint64> m_recNos;
    QList<QStringList> m_cells;
};

class TxDBGrid : public TxGridView {
    Q_OBJECT
  public:
    explicit TxDBGrid(QWidget* parent = nullptr);

    void setCursor(TxCursor* cursor);
    TxCursor* cursor() const { return m_model->cursor(); }
    TxCursorModel* cursorModel() const { return m_model; }

    // Reads the table again and selects the cursor's current record.
    void refresh();
    // Selects the row of the cursor's current record (after the window moved it).
    void syncToCursor();
    // DisableControls / EnableControls: stop following the table during bulk work.
    void freeze();
    void unfreeze();
    // Colours the column of the current order's tag.
    void markSortColumn();

  signals:
    // The user moved to another record; the cursor stands on it.
    void recordChanged();

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Rows the model has not handed over yet come before a move reaches them.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    TxCursorModel* m_model;
    bool m_syncing = false;
};

// ---------------------------------------------------------------- filled grid

class TxRowModel : public TxGridModel {
    Q_OBJECT
  public:
    using TxGridModel::TxGridModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Cells outside the fixed columns take what the user types.
    void setEditable(bool on) { m_editable = on; }
    bool editable() const { return m_editable; }
    // Only these columns take what the user types (when editable); empty: all
    // outside the fixed columns.
    void setEditableColumns(QList<int> columns) { m_editableColumns = std::move(columns); }

    // Rows as the window counts them: row 0 the headings, data from row 1.
    int rows() const { return dataRows() + 1; }
    void setRows(int rows);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void setCellColors(int row, int column, const QColor& font, const QColor& background);
    void setBands(bool on) { m_bands = on; }
    // A tick box in a cell, beside its text: it stays until removed or the
    // rows are replaced or cleared. The user ticks it with a click or Space,
    // which tells checkToggled; setting it here tells nothing.
    void setCellCheck(int row, int column, bool checked);
    void removeCellCheck(int row, int column);
    bool hasCellCheck(int row, int column) const;
    bool cellChecked(int row, int column) const;
    void clearRows();
    // Replaces every data row at once (rows[0] becomes row 1): a whole sheet.
    void loadRows(QList<QStringList> rows);
    // Takes data rows out (counted from 1) with their colours and boxes; the
    // rows below move up, the views' current row with them. (Rows of a
    // source are not taken out.)
    void removeDataRows(QList<int> rows);

    // Sorts the data rows by the text of a column: numbers (with their
    // thousands separators) by value, other texts as text; rows that compare
    // equal keep their order. The fixed columns stay in place (the row
    // numbers), every other cell moves with its row, its colours and box too.
    // (Rows of a source are not sorted.)
    void sortRows(int column, Qt::SortOrder order);

    // Rows read when they are wanted instead of held: a list of as many rows
    // as a table holds keeps only the few it was asked for lately. `read`
    // gives the cells of a data row (counted from 1), `colors` the font and
    // background of a cell of it (invalid colours: none). Cells and colours
    // set afterwards are kept as set. loadRows and clearRows end it.
    struct RowSource {
        int rows = 0;
        std::function<QStringList(int row)> read;
        std::function<QPair<QColor, QColor>(int row, int column, const QStringList& cells)> colors;
    };
    void setRowSource(RowSource source);
    // Rows of a source kept at most.
    static constexpr int kSourceRowsKept = 1024;

  signals:
    // The user ticked or unticked the box of a cell (row counted from 1).
    void checkToggled(int row, int column, bool checked);
    // The user finished typing into a cell.
    void cellEdited(int row, int column);

  private:
    // The cells of a data row of the source, read once and kept a while.
    const QStringList& sourceRow(int row) const;
    int dataRows() const;
    // Drops the source, the cells set over it, the colours and the boxes.
    void forgetCells();

    QList<QStringList> m_rows;
    std::optional<RowSource> m_source;
    mutable QHash<int, QStringList> m_sourceRows;
    mutable QList<int> m_sourceOrder;    // the rows kept, oldest first
    QHash<quint64, QString> m_sourceSet; // cells set over the source's
    QHash<quint64, QPair<QColor, QColor>> m_colors;
    QHash<quint64, bool> m_checks; // a cell's box: ticked or not
    QList<int> m_editableColumns;
    bool m_bands = false;
    bool m_editable = false;
};

class TxStringGrid : public TxGridView {
    Q_OBJECT
  public:
    explicit TxStringGrid(QWidget* parent = nullptr);

    TxRowModel* rowModel() const { return m_model; }
    // Row 0 holds the headings; data rows are 1 to rowCount() - 1.
    int rowCount() const { return m_model->rows(); }
    void setRowCount(int rows) { m_model->setRows(rows); }
    int colCount() const { return int(columns().size()); }
    QString cell(int row, int column) const { return m_model->cell(row, column); }
    void setCell(int row, int column, const QString& text) { m_model->setCell(row, column, text); }
    void setCellColors(int row, int column, const QColor& font, const QColor& background) {
        m_model->setCellColors(row, column, font, background);
    }
    // Tick boxes in cells (TxRowModel); checkToggled tells the user's ticks.
    void setCellCheck(int row, int column, bool checked) { m_model->setCellCheck(row, column, checked); }
    void removeCellCheck(int row, int column) { m_model->removeCellCheck(row, column); }
    bool hasCellCheck(int row, int column) const { return m_model->hasCellCheck(row, column); }
    bool cellChecked(int row, int column) const { return m_model->cellChecked(row, column); }
    // Alternate white and grey data rows.
    void setBands(bool on) { m_model->setBands(on); }
    void setFixedColumns(int n) { m_model->setFixedColumns(n); }
    // Removes every data row.
    void clearRows() { m_model->clearRows(); }
    // Replaces every data row at once (rows[0] becomes row 1).
    void loadRows(QList<QStringList> rows) { m_model->loadRows(std::move(rows)); }
    // Takes data rows out (TxRowModel::removeDataRows).
    void removeDataRows(QList<int> rows) { m_model->removeDataRows(std::move(rows)); }
    // Rows read when they are shown (TxRowModel::setRowSource).
    void setRowSource(TxRowModel::RowSource source) { m_model->setRowSource(std::move(source)); }
    // The selected data row (from 1); 0 when none.
    int currentDataRow() const;
    // Cells outside the fixed columns are typed into (a key or a double-click
    // opens the cell); a cell, not a row, is selected. Off by default.
    void setEditable(bool on);
    void setEditableColumns(QList<int> columns) { m_model->setEditableColumns(std::move(columns)); }

    // A click on a heading outside the fixed columns sorts the rows by that
    // column, ascending; a second click on the same heading turns the order
    // round. The heading shows the sort. Off by default.
    void setHeaderSort(bool on);
    // Sorts by a column and shows it in the heading.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

  signals:
    // Passed on from the model: rows as the window counts them.
    void checkToggled(int row, int column, bool checked);
    void cellEdited(int row, int column);
    // The user sorted the rows by a heading.
    void sortedByHeading(int column);

  protected:
    // Hangul that an input method hands over whole, without a composition
    // first, opens the cell like a typed key and lands in it.
    void inputMethodEvent(QInputMethodEvent* e) override;

  private:
    TxRowModel* m_model;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace qb::kit
