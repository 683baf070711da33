#pragma once
// xTable: the code lists. Short lists of words the user keeps himself
// (relations, job titles, classes, counselling subjects, ledger descriptions)
// all live in ZNWITH.DBF, one text column per list: the n-th record holds the
// n-th entry of every list, so the lists share the record count and a shorter
// list has blank entries in the records after its last one. The table has no
// index; the records stand in their physical order and a list's entries are
// numbered by record number (the SEQ column of the windows).
//
// A window that offers a list:
//   TxTable pick;
//   if (pick.Execute(QStringLiteral("XJ032"))) box->SetText(pick.Value);
// Execute runs the pick dialog TFormZNTable; from it the user opens the list
// editor TFormZNTableData, which inserts, changes and deletes entries, saves
// the list to Excel and loads it from a sheet through TFormZNTableImport.
//
// The rules of a list (insert, delete, search, import) are CodeList's, which
// the windows only call.

#include "core/kit/TxForm.h"
#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "platform/xls/xlsreader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
class TxStringGrid;
struct TxColumn;
} // namespace qb::kit

namespace qb {

// One list: its code, the caption of the pick dialog, its column(s) in
// ZNWITH.DBF (two for the two-column list "ZNB021": the entry and its kind).
struct CodeListDef {
    QString code;
    QString caption;
    QStringList columns;
};

// The lists the windows pass, in the order of their captions.
const QList<CodeListDef>& xCodeLists();
// The list of a code (compared exactly). A code without an entry of its own
// names its column directly and keeps the dialog's design caption " 테이블".
CodeListDef xCodeList(const QString& code);

// One list of the open table: its entries and the work on them.
class CodeList {
  public:
    // The list's column(s) in `table`, an open ZNWITH.DBF data set. A column
    // the file lacks is a qb::Error naming it.
    CodeList(tables::DataSet& table, QStringList columns);

    const QStringList& columns() const { return m_columns; }
    bool twoColumns() const { return m_columns.size() > 1; }

    // The numbers of the records, in order (records marked deleted are not
    // part of the lists).
    QList<qint64> records();

    // Inserts a blank entry after the current record (the first entry of an
    // empty table): every later entry of this list moves down one record, one
    // record is appended for the last of them, the other lists stay as they
    // were. Every record to be rewritten is locked first: when another user
    // holds one, nothing changes and the engine's error is raised. The table
    // stands on the blank entry afterwards.
    void InsertBlank();
    // Deletes the current record's entry: every later entry of this list moves
    // up one record and the last record's entry becomes blank; the record count
    // stays. Locks as InsertBlank. The table stays on the same record.
    void DeleteEntry();

    // Searches the entries, from the first record or from the one after the
    // current, for the first that begins with (beginning) or holds `text`
    // (trimmed; compared in the first column). "/" and a number goes to that
    // record instead; "/" alone does nothing. When nothing is found the table
    // stands at its end. True when a record was found.
    bool Search(const QString& text, bool fromNext, bool beginning);

    // Writes the entries (each one or two texts) into records 1, 2, ...,
    // appending records when the table has fewer; later records keep their
    // entries. Entries are cut to their column's width; `cut` is told each
    // text kept only in part (the entry's index, its column's field, the whole
    // text). The existing records written are locked first, as InsertBlank.
    // `progress` is told each row. Returns how many entries went into records
    // the list had (the rest were appended).
    using CutNote = std::function<void(int entry, const QString& field, const QString& text)>;
    qsizetype Import(const QList<QStringList>& entries, const std::function<void(int row)>& progress = {},
                     const CutNote& cut = {});

  private:
    // The entry of the current record, one text per column.
    QStringList entry() const;
    void writeEntry(tables::DataSet& d, const QStringList& values) const;
    // Rewrites the records `recs`, all locked first, with the entries
    // `values` gives (read once the locks are held; one per record, missing
    // ones blank); `written` is told after each record.
    void rewrite(const QList<qint64>& recs, const std::function<QList<QStringList>()>& values,
                 const std::function<void()>& written = {});

    tables::DataSet& m_table;
    QStringList m_columns;
};

// The grid columns of a list: its record numbers (SEQ, yellow), then its column(s).
QList<kit::TxColumn> xCodeListColumns(const QStringList& columns);

// Import: the entries of a sheet read by the .XLS reader, by sheet column A
// (and B for two columns) from the sheet's first row; a first row blank there
// (the caption row of our own export) is passed over; at most `limit` entries.
// `firstRow`, when given, is told the sheet row (from 1) of the first entry.
QList<QStringList> xCodeListEntries(const QList<QStringList>& sheetRows, int columns, int limit,
                                    int* firstRow = nullptr);

} // namespace qb

// ---------------------------------------------------------------- the caller's object

class TxTable {
  public:
    // The picked entry (trimmed), and for "ZNB021" its kind in Value2.
    QString Value;
    QString Value2;
    // The dialog's owner window; none by default.
    QWidget* Owner = nullptr;

    // Runs the pick dialog for the list of `code`; true when the user picked
    // an entry with "자료선택[Ent]". A table that cannot be opened is raised.
    bool Execute(const QString& code);
};

// A box's pick list: the entry picked from the list of `code` goes into the
// box; the focus is back in the box, and on to the next one after a pick.
// True when an entry was picked.
bool xPickInto(qb::kit::TxForm* owner, TxEdit* box, const QString& code);

// ---------------------------------------------------------------- pick dialog

// TFormZNTable (caption from the list): the list in a grid with its record
// numbers. "자료선택[Ent]" (Enter or a double click in the grid, Enter in an
// empty search box) picks the current entry; "선택취소[Esc]" cancels;
// "자료관리[F5]" opens the list editor; F8 goes to the search box, whose Enter
// searches from the first entry and "▷" from the next. The box
// "중간문자검색을 하지 않습니다" (ZNSTRING.INI [ZNTable] NOSEEK) makes the search
// look at the beginnings of the entries only.
class TFormZNTable : public qb::kit::TxForm {
    Q_OBJECT
  public:
    TFormZNTable(const qb::CodeListDef& list, QWidget* parent = nullptr);
    ~TFormZNTable() override;

    const qb::CodeListDef& List() const { return m_list; }
    qb::tables::DataSet& Table() { return m_table; }

    qb::kit::TxDBGrid* Grid = nullptr;
    QLabel* LabelHelp = nullptr;
    QLineEdit* EditSeek = nullptr;
    QPushButton* ButtonSeekNext = nullptr; // "▷"
    QCheckBox* CheckBoxNoSeek = nullptr;
    QPushButton* ButtonSelect = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonData = nullptr;

    // What the buttons do.
    void Select();
    void Seek(bool fromNext);
    void EditList();

    static QString helpText();

  protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

  private:
    qb::CodeListDef m_list;
    qb::tables::DataSet m_table;
};

// ---------------------------------------------------------------- list editor

// TFormZNTableData (" 테이블 등록"): one list's entries with their record
// numbers. "빈칸추가[F2]" inserts a blank entry after the current one and edits
// it; "내용변경[F3]" edits the current one; "자료삭제[F4]" deletes it (the later
// entries move up); "자료저장[F12]" (or Enter) writes the boxes and moves on;
// "저장취소[Esc]" drops the change. "엑셀저장하기" exports the list,
// "엑셀붙여넣기" loads it from a sheet.
class TFormZNTableData : public qb::kit::TxListForm {
    Q_OBJECT
  public:
    // The list's column, or both columns of the two-column list.
    TFormZNTableData(const QStringList& columns, QWidget* parent = nullptr);
    ~TFormZNTableData() override;

    qb::tables::DataSet& Table() { return m_table; }

    qb::kit::TxDBGrid* Grid = nullptr;
    QGroupBox* GroupBoxInput = nullptr;
    TxEdit* xEdit1 = nullptr;
    TxEdit* xEdit2 = nullptr; // the two-column list only
    QPushButton* ButtonInsert = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonExport = nullptr;
    QPushButton* ButtonImport = nullptr;
    QPushButton* ButtonClose = nullptr;

    // What the buttons do.
    void InsertEntry();
    void DeleteEntry();
    void SaveEntry();
    void ExportList();
    void ImportList();

  protected:
    void OpenTables() override;
    void CloseTables() override;

  private:
    QStringList m_columns;
    qb::tables::DataSet m_table;
};

// ---------------------------------------------------------------- import window

// TFormZNTableImport (" 엑셀(EXCEL)에서 불러오기"): a sheet shown in a grid, by
// its columns A, B, ... from its first row. "엑셀열기[F2]" shows another file;
// "자료저장[F12]" writes column A (and B) into the list, at most 3000 entries,
// and closes; rows beyond them and rows holding an error value are refused
// and listed. "닫기[Esc]" closes. A sheet that cannot be read on show is
// reported and closes the window with nothing changed.
class TFormZNTableImport : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int MaxRows = 3000;

    TFormZNTableImport(const QString& fileName, qb::tables::DataSet& table, const QStringList& columns,
                       QWidget* parent = nullptr);
    ~TFormZNTableImport() override;

    qb::kit::TxStringGrid* Grid = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonClose = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // Shows a sheet in the grid; a file that cannot be read is reported and
    // leaves the grid as it was.
    bool LoadFile(const QString& path);
    // What the buttons do.
    void OpenFile();
    void SaveRows();

    static QString unreadableText();

  protected:
    void FormShow() override;

  private:
    QString m_fileName;
    qb::tables::DataSet& m_table;
    QStringList m_columns;
    QList<QStringList> m_rows; // the sheet from its first row and column A
    qb::xls::CellFlags m_flags; // of m_rows' cells
};
