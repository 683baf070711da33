#pragma once
// TFormExcel2DBF: reads an .XLS file into a grid for the user to see, then
// hands its rows one by one to the caller's OnImportRow, which stores them in
// its table. The window knows nothing of the table's fields: the callback maps
// the cells, decides what counts as blank or already there, and writes the
// record with the write discipline.
//
// The caller creates the window, fills the public fields, shows it modally and
// frees it; it sets the table's order before and restores it after. On show
// the file dialog opens at once. Before the rows go out TFormExcel2Stat asks
// how existing records are treated; with "init" the window first empties
// Table (EmptyTable).
//
// The rows go through one ImportRun (ImportRule.h) under that choice: the
// callback gets the run and the row's cells from the sheet's first used
// column on (entry 0 is the grid's first, fixed column; entry 100 always
// empty) and answers with the run's blank() or store(), or throws RowRefused.
// Each cell carries what the sheet held (a boolean, an error, a formula
// without a value) and its column's caption: a row is refused for an error
// value ("#DIV/0!") in a cell the callback reads, not for one in a column it
// leaves alone.
// The run's closing text is shown after the last row, whatever the rows were.

#include "core/excel/ImportRule.h"
#include "core/kit/TxForm.h"

#include <QString>

#include <array>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qb::kit {
class TxCursor;
class TxStringGrid;
} // namespace qb::kit

class TFormExcel2DBF : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int CellCount = 101;
    using Cells = std::array<qb::excel::SheetCell, CellCount>;
    using ImportRowFn = std::function<qb::excel::RowOutcome(qb::excel::ImportRun& run, const Cells& cells)>;

    explicit TFormExcel2DBF(QWidget* parent = nullptr);

    QString Title;
    ImportRowFn OnImportRow;
    qb::kit::TxCursor* Table = nullptr;
    qb::kit::TxCursor* ViewDataSet = nullptr; // closed while Table is emptied
    QString LogFile = qb::excel::ImportRun::defaultLogFile();

    qb::kit::TxStringGrid* AdvStringGrid1 = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QLabel* LabelTitle = nullptr;
    QProgressBar* AdvProgress1 = nullptr;

    // F2: the file dialog, then LoadFile. Cancelling changes nothing.
    void OpenClicked();
    // Reads the first sheet into the grid; a file that cannot be read gives
    // the message, leaves the grid as it was and answers false.
    bool LoadFile(const QString& path);
    // F12: asks with TFormExcel2Stat, then StoreRows with its choice.
    void SaveClicked();
    // Hands every data row to OnImportRow under the choice ("init" empties
    // the table first), shows the run's closing text and closes the window.
    void StoreRows(const QString& choice);
    // Asks, then empties Table; true when it was emptied.
    bool EmptyTable();

  protected:
    void FormShow() override;

  private:
    int m_firstRow = 0; // the sheet row of the grid's header row, from 0
    qb::xls::CellFlags m_flags; // of the grid's cells
};
