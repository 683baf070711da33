#pragma once
// TFormDBF2Excel: writes a table, a filled grid or a printed report into an
// .XLS workbook. The user picks, for each of the sheet columns A to AN, which
// of the offered columns goes there; the choice is kept per caller in
// <program>\LOG\DBF2XLS.INI. The rows are staged in the window's own grid
// (MyGrid), then written with our .XLS writer, and the file may be opened
// afterwards.
//
// The caller creates the window, fills the public fields, shows it modally and
// frees it. Three sources, by SourceKind:
//   "DBF"  DataSet, over the columns of FieldList, from its first record in
//          its current order and query (at most 65,530 rows), each field as
//          shown (TxCursor::shownField: a telephone's bare mask is blank);
//   "ADV"  SourceGrid, row 0 its captions;
//   other  (callers pass "SDF") ReportFile, the work file of a report's Excel
//          output (TxPrtOn, target "EXC"): a caption record, then one record
//          per row, each a run of cells followed by "||".
// Section names the caller: the choice is kept under it (cut before its first
// "."); callers call it the export's title.

#include "core/kit/TxForm.h"
#include "platform/xls/xlswriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace qb::kit {
class TxCursor;
class TxDBGrid;
class TxStringGrid;
} // namespace qb::kit

class TFormDBF2Excel : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int ChoiceCount = 40; // sheet columns A to AN
    static constexpr int MaxOffered = 90;  // columns a caller may offer
    static constexpr int MaxTableRows = 65530;

    struct FieldPair {
        QString field; // a field of DataSet, or "UDF-nn" for a computed column
        QString caption;
    };
    // Computes a "UDF-nn" column: (data folder, nn, the data set on the current
    // record, the value preset to "UDF", UserFieldTag); the value left is the cell.
    using UserFieldFn = std::function<void(const QString& dataFolder, int nn, qb::kit::TxCursor& dataSet,
                                           QString& value, int tag)>;

    explicit TFormDBF2Excel(QWidget* parent = nullptr);
    ~TFormDBF2Excel() override;

    QString SourceKind;
    qb::kit::TxCursor* DataSet = nullptr;
    QList<FieldPair> FieldList; // the first pair with a blank field ends it
    qb::kit::TxStringGrid* SourceGrid = nullptr;
    QString ReportFile;
    QString Section;
    QString FileName; // not blank: written there without a dialog
    UserFieldFn UserFieldProc;
    UserFieldFn OnUserField; // called after UserFieldProc
    int UserFieldTag = 0;

    QGroupBox* GroupBoxCells = nullptr;
    QList<QComboBox*> ComboBoxes; // ComboBoxF01 .. ComboBoxF40
    QLabel* LabelPlace = nullptr;
    QLabel* StaticTextMsg = nullptr;
    QTableView* MyGrid = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonClose = nullptr;

    // The captions offered in the drop-downs, as the source gives them.
    const QStringList& Offered() const { return m_offered; }
    // The offered columns that go to the sheet, in sheet order: those the
    // drop-downs name, or every offered one when none does.
    QList<int> ChosenColumns() const;

    // Staging: MyGrid and Staged() get row 0 the captions, then the rows.
    // Stopped() tells whether the user stopped the last staging.
    void FillFromTable();
    void FillFromGrid();
    void FillFromReportFile();
    const qb::xls::Sheet& Staged() const { return m_sheet; }
    bool Stopped() const { return m_stopped; }

    // Writes the staged rows (asks for the file when FileName is blank).
    void WriteXls();
    // F6: stages by mode, then writes.
    void SaveClicked();

    // The proposed file name in <program>\DOC, "DOLVEN-<table>-YY-MM-DD.XLS".
    QString DefaultName() const;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    QString sectionName() const;
    void offerColumns();
    // The boxes and the grid show the columns a save would write.
    void showChoice();
    void setStaged(qb::xls::Sheet sheet);
    // Widens each column to its widest cell plus 4 pixels.
    void fitColumns();

    class StagingModel;
    StagingModel* m_model = nullptr;
    qb::xls::Sheet m_sheet;
    QStringList m_offered;
    QString m_dataFolder;
    bool m_stopped = false;
    int m_stagedRows = 0; // data rows staged
};

// Exports through TFormDBF2Excel, shown modally: a table over the given
// columns ("DBF"), or a filled grid ("ADV"). fileName not blank: written there
// without a dialog. These are what the grids' pop-up items run.
void xExcelFromTable(QWidget* parent, qb::kit::TxCursor* table,
                     const QList<TFormDBF2Excel::FieldPair>& fields, const QString& section,
                     const QString& fileName = QString());
void xExcelFromGrid(QWidget* parent, qb::kit::TxStringGrid* grid, const QString& section,
                    const QString& fileName = QString());

// The Excel item of a grid's pop-up ("&1. 엑셀로 저장하기 - ..."). A data grid
// exports its table with the given columns, or with its own columns that name
// a field when none are given; the grid does not follow the table meanwhile
// and shows the current record again afterwards. A filled grid exports its rows.
QAction* xAddExcelItem(qb::kit::TxDBGrid* grid, const QString& caption, const QString& section,
                       const QList<TFormDBF2Excel::FieldPair>& fields = {},
                       const QString& fileName = QString());
QAction* xAddExcelItem(qb::kit::TxStringGrid* grid, const QString& caption, const QString& section,
                       const QString& fileName = QString());
// The steps every Excel save takes around its write: the question before an
// existing file is replaced (false: declined, nothing written); after a failed
// write the beep and the failure message with the file and why; after a good
// one the beep and the offer to open the file.
bool xExcelMayReplace(const QString& path);
void xExcelWriteFailed(const QString& path, const qb::xls::WriteResult& result);
void xExcelWritten(const QString& path);

// <program>\DOC\DOLVEN-<name>-YY-MM-DD.XLS of today: where a window's list is
// exported without a dialog (the export makes the folder). With the hour:
// DOLVEN-<name>-YY-MM-DD-HH.XLS.
QString xDocExcelFile(const QString& name, bool withHour = false);
