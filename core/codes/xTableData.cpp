// The list editor and the import window of the code lists.
#include "core/codes/xTable.h"

#include "core/excel/ImportRule.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xFileDialog.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/xls/xlsreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListState;
using qb::tables::DataSet;

namespace {

const QString kExcelFilter = QStringLiteral("Excel Files (*.XLS)|*.XLS");

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default in Qt, so Enter could press one of them by itself.
    // With this off, Enter is left to the keys bound in the constructors.
    b->setAutoDefault(false);
    return b;
}

// A sheet column's letter: A to Z, then AA, AB, ...
QString columnLetter(int c) {
    QString s;
    // Digits come out lowest first and are prepended; there is no zero digit, hence the c - 1.
    // Column 27 becomes 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives A, so the result is
    // AB.
    for (++c; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

} // namespace

// ---------------------------------------------------------------- list editor

TFormZNTableData::TFormZNTableData(const QStringList& columns, QWidget* parent)
    : TxListForm(parent), m_columns(columns) {
    setObjectName(QStringLiteral("FormZNTableData"));
    setWindowTitle(QStringLiteral(" 테이블 등록"));
    setModal(true);
    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("TableData");
    s.defaultTop = 150;
    s.defaultLeft = 250;
    s.startAtLast = false;
    configure(s);

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setColumns(qb::xCodeListColumns(columns));
    Grid->horizontalHeader()->setStretchLastSection(true);
    setGrid(Grid);

    GroupBoxInput = new QGroupBox(this);
    GroupBoxInput->setObjectName(QStringLiteral("GroupBoxInput"));
    auto* entry = new QVBoxLayout(GroupBoxInput);
    const auto box = [&](const char* name, const QString& field) {
        auto* e = new TxEdit(GroupBoxInput);
        e->setObjectName(QLatin1String(name));
        // Return and Enter are bound to ButtonSave further down, so Enter in a box saves the
        // entry.
        e->SetKeyEnter(false);
        e->SetImeMode(TxEdit::ImeMode::Hangul);
        bindField(e, field, true);
        entry->addWidget(e);
        return e;
    };
    xEdit1 = box("xEdit1", columns.first());
    // xEdit2 stays null for a one-column list, so code that touches it has to test it first, as
    // OpenTables does.
    if (columns.size() > 1) xEdit2 = box("xEdit2", columns[1]);
    setEntryBox(GroupBoxInput);

    ButtonInsert = makeButton(this, "ButtonInsert", QStringLiteral("빈칸추가[F2]"));
    ButtonChange = makeButton(this, "ButtonChange", QStringLiteral("내용변경[F3]"));
    ButtonDelete = makeButton(this, "ButtonDelete", QStringLiteral("자료삭제[F4]"));
    ButtonSave = makeButton(this, "ButtonSave", QStringLiteral("자료저장[F12]"));
    ButtonCancel = addButton(qb::kit::ListButton::Cancel, QStringLiteral("저장취소[Esc]"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonExport = makeButton(this, "ButtonExport", QStringLiteral("엑셀저장하기"));
    ButtonImport = makeButton(this, "ButtonImport", QStringLiteral("엑셀붙여넣기"));
    ButtonClose = addButton(qb::kit::ListButton::Close, QStringLiteral("작업완료[Esc]"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // The list's own buttons: no right stands in their way.
    for (QPushButton* b : {ButtonInsert, ButtonChange, ButtonDelete, ButtonExport, ButtonImport})
        followBrowse(b);
    // ButtonSave goes with the editing state and the buttons above with browsing. The methods test
    // editing() as well: SaveEntry returns unless an entry is being edited, InsertEntry and
    // DeleteEntry return while one is.
    followEdit(ButtonSave);
    onClick(ButtonInsert, [this] { InsertEntry(); });
    onClick(ButtonChange, [this] { ChangeRecord(); });
    onClick(ButtonDelete, [this] { DeleteEntry(); });
    onClick(ButtonSave, [this] { SaveEntry(); });
    onClick(ButtonExport, [this] { ExportList(); });
    onClick(ButtonImport, [this] { ImportList(); });
    bindKey(Qt::Key_F2, ButtonInsert);
    bindKey(Qt::Key_F3, ButtonChange);
    bindKey(Qt::Key_F4, ButtonDelete);
    bindKey(Qt::Key_F12, ButtonSave);
    // Return is the key of the main keyboard and Enter that of the number pad; Qt reports them as
    // two keys, so both are bound.
    bindKey(Qt::Key_Return, ButtonSave);
    bindKey(Qt::Key_Enter, ButtonSave);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxInput);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(ButtonSave);
    saveRow->addWidget(ButtonCancel);
    right->addLayout(saveRow);
    right->addSpacing(12);
    for (QPushButton* b : {ButtonInsert, ButtonChange, ButtonDelete})
        right->addWidget(b);
    right->addStretch(1);
    for (QPushButton* b : {ButtonExport, ButtonImport, ButtonClose})
        right->addWidget(b);
    auto* l = new QHBoxLayout(this);
    l->addWidget(Grid, 1);
    l->addLayout(right);
    setFixedSize(columns.size() > 1 ? 620 : 560, 480);
}

TFormZNTableData::~TFormZNTableData() = default;

void TFormZNTableData::OpenTables() {
    OpenZNWITH(xServerName(), m_table, true, false);
    // The object is built just for its constructor's check and dropped at once. A missing column
    // raises its error here, before the widths are read and before the form is given the table.
    qb::CodeList(m_table, m_columns); // every column is there
    // The boxes take what the columns hold.
    xEdit1->SetMaxLength(m_table.fieldWidth(m_columns.first()));
    if (xEdit2) xEdit2->SetMaxLength(m_table.fieldWidth(m_columns[1]));
    setTable(&m_table);
}

void TFormZNTableData::CloseTables() {
    m_table.close();
}

// The blank entry is in the table before the user types anything: with a, b, c and the table on a,
// the list becomes a, blank, b, c and the file grows by one record. If a record is locked by
// another user, InsertBlank raises and the form does not enter editing.
void TFormZNTableData::InsertEntry() {
    if (!table() || editing()) return;
    qb::CodeList(m_table, m_columns).InsertBlank();
    RefreshList();
    EnterEdit(ListState::New);
    // InsertBlank left the table on the new entry, and that is the record SaveEntry later writes
    // to.
    LoadEntry();
    xEdit1->setFocus();
    xEdit1->selectAll();
}

void TFormZNTableData::SaveEntry() {
    if (!table() || !editing()) return;
    // WriteEntry runs inside writeRecord, which in turn runs inside SaveShown. When SaveShown
    // returns false the method stops here, so the table does not move on and the form does not go
    // back to browsing.
    if (!SaveShown([this] { m_table.writeRecord(false, [this] { WriteEntry(); }); })) return;
    m_table.skip(1);
    // Saving the last record moves the table past its end; this brings it back, so with five
    // records, saving the fifth leaves the fifth current.
    if (m_table.eof()) m_table.goBottom();
    EnterBrowse();
    RefreshList();
    ShowCurrent();
}

void TFormZNTableData::DeleteEntry() {
    if (!table() || editing()) return;
    // At the end of the table there is no current record, as in an empty table, so there is no
    // entry to delete.
    if (m_table.eof()) {
        xMessage(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
        return;
    }
    if (!xMessageYN(QStringLiteral("확실히 삭제하겠습니까 ?"))) return;
    // Deleting b from a, b, c leaves a, c, blank in the same three records, because the other
    // lists use those records too. The table stays on the second record, so ShowCurrent then shows
    // c.
    qb::CodeList(m_table, m_columns).DeleteEntry();
    RefreshList();
    ShowCurrent();
}

void TFormZNTableData::ExportList() {
    if (!table()) return;
    // The captions are left empty, which gives the export a blank caption row; xCodeListEntries
    // passes over such a row when the sheet is imported again.
    QList<TFormDBF2Excel::FieldPair> fields;
    for (const QString& c : std::as_const(m_columns))
        fields.append({c, QString()});
    // Records are numbered from 1, so 0 can stand for no current record. The export moves through
    // the table, and the position is put back below while the controls are still disabled.
    const qint64 current = m_table.eof() ? 0 : m_table.recNo();
    {
        qb::kit::ControlsDisabled still(m_table);
        xExcelFromTable(this, &m_table, fields, QStringLiteral("TableData"));
        if (current > 0) m_table.go(current);
    }
    ShowCurrent();
}

void TFormZNTableData::ImportList() {
    if (!table()) return;
    const QString path = xOpenFileDialog(this, QDir::homePath(), QStringLiteral("XLS"), kExcelFilter);
    if (path.isEmpty()) return;
    {
        // The import window works on this form's own open table by reference, so the table has to
        // stay open until exec returns. The block destroys the window before the list is
        // refreshed.
        TFormZNTableImport import(path, m_table, m_columns, this);
        import.exec();
    }
    // The result of exec is not looked at: after a cancelled import, too, the list goes back to
    // its first entry.
    m_table.goTop();
    EnterBrowse();
    RefreshList();
    ShowCurrent();
}

// ---------------------------------------------------------------- import window

TFormZNTableImport::TFormZNTableImport(const QString& fileName, DataSet& table, const QStringList& columns,
                                       QWidget* parent)
    : TxForm(parent), m_fileName(fileName), m_table(table), m_columns(columns) {
    setObjectName(QStringLiteral("FormZNTableImport"));
    setWindowTitle(QStringLiteral(" 엑셀(EXCEL)에서 불러오기"));
    setModal(true);
    setPositionKey(QStringLiteral("TableImport"), 100, 100);

    Grid = new qb::kit::TxStringGrid(this);
    Grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(true);
    Grid->verticalHeader()->setDefaultSectionSize(21);
    ButtonOpen = makeButton(this, "ButtonOpen", QStringLiteral("엑셀열기[F2]"));
    ButtonSave = makeButton(this, "ButtonSave", QStringLiteral("자료저장[F12]"));
    ButtonClose = makeButton(this, "ButtonClose", QStringLiteral("닫기[Esc]"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar->setVisible(false);
    onClick(ButtonOpen, [this] { OpenFile(); });
    onClick(ButtonSave, [this] { SaveRows(); });
    onClick(ButtonClose, [this] { reject(); });
    bindKey(Qt::Key_F2, ButtonOpen);
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose);

    auto* strip = new QHBoxLayout;
    strip->addWidget(ButtonOpen);
    strip->addWidget(ButtonSave);
    strip->addWidget(ButtonClose);
    strip->addStretch(1);
    strip->addWidget(ProgressBar, 2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Grid, 1);
    l->addLayout(strip);
    setFixedSize(800, 560);
}

TFormZNTableImport::~TFormZNTableImport() = default;

QString TFormZNTableImport::unreadableText() {
    return QStringLiteral("엑셀(Excel)이 설치되어있지 않거나 화일을 열수 없습니다.");
}

void TFormZNTableImport::FormShow() {
    // Saving stays off until LoadFile has accepted a sheet. If the first sheet fails, reject is
    // queued instead of called directly, so it runs from the event loop after this handler has
    // returned.
    ButtonSave->setEnabled(false);
    // A sheet that cannot be read closes the window, nothing written.
    if (!LoadFile(m_fileName))
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
}

// The members change only after a successful read. When a second file fails, the earlier sheet,
// its flags and its name stay together and can still be saved.
bool TFormZNTableImport::LoadFile(const QString& path) {
    const qb::xls::ReadResult sheet = qb::xls::readXls(qb::paths::native(path));
    if (!sheet.ok()) {
        qWarning("Code list import of %s failed: %s", qPrintable(path), qPrintable(sheet.error));
        xMessage(unreadableText());
        return false;
    }
    // The sheet as it stands, from its first row and column A.
    const QList<QStringList> rows = qb::xls::rowsFromA1(sheet);
    // For an empty sheet value(0) gives an empty row, so the width is 0 and the grid gets no
    // columns, where rows[0] would be out of range.
    const int width = int(rows.value(0).size());
    QList<qb::kit::TxColumn> columns;
    for (int c = 0; c < width; ++c)
        columns.append(qb::kit::TxColumn(QString(), columnLetter(c)));
    Grid->setColumns(columns);
    Grid->loadRows(rows);
    Grid->resizeColumnsToContents();
    m_rows = rows;
    // SaveRows looks the flags up by the row and column of m_rows, so both must come from the same
    // sheet.
    m_flags = qb::xls::flagsFromA1(sheet);
    m_fileName = path;
    ButtonSave->setEnabled(true);
    return true;
}

void TFormZNTableImport::OpenFile() {
    const QString path =
        xOpenFileDialog(this, QFileInfo(m_fileName).absolutePath(), QStringLiteral("XLS"), kExcelFilter);
    // The result can be ignored: LoadFile reports a failure itself and leaves the sheet shown
    // before in place.
    if (!path.isEmpty()) LoadFile(path);
}

void TFormZNTableImport::SaveRows() {
    int firstRow = 1;
    // The limit passed is the whole sheet, not MaxRows, so that the rows beyond the list's limit
    // also come back and can be counted and refused below.
    const QList<QStringList> rows =
        qb::xCodeListEntries(m_rows, int(m_columns.size()), int(m_rows.size()), &firstRow);
    QStringList captions{QStringLiteral("내용")};
    if (m_columns.size() > 1) captions << QStringLiteral("구분");
    // The sheet's cells of each row; an error value, or a formula whose value
    // the file does not hold, is no entry.
    const auto cells = [&](int i) {
        QList<qb::excel::SheetCell> out;
        // Flags are keyed by sheet row and column from 0, while firstRow counts from 1. With a
        // blank caption row firstRow is 2, so entry row 0 looks up flag row 1, the second row of
        // the sheet.
        for (int c = 0; c < m_columns.size(); ++c)
            out << qb::excel::SheetCell(rows[i].value(c), m_flags.value({firstRow - 1 + i, c}), captions[c]);
        return out;
    };
    // The rows written, in order, up to the list's limit; the rows past it
    // are refused, the first of them named.
    QList<QStringList> entries;
    QList<int> entryOf(rows.size(), -1); // by row: its entry, or -1
    int firstLeftOut = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QList<qb::excel::SheetCell> row = cells(i);
        // An unreadable row keeps -1 in entryOf and takes no place in the limit.
        if (std::any_of(row.begin(), row.end(), [](const auto& c) { return !c.readable(); }))
            continue;
        if (entries.size() == MaxRows) {
            // With firstRow 2 and more than 3000 readable rows, i = 0 to 2999 are taken and i =
            // 3000 is the first left out, sheet row 3002. Zero means none was, as sheet rows count
            // from 1.
            if (firstLeftOut == 0) firstLeftOut = firstRow + i;
            continue;
        }
        entryOf[i] = int(entries.size());
        entries << rows[i];
    }
    ProgressBar->setRange(0, int(entries.size()));
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    QHash<int, QList<std::pair<QString, QString>>> cuts; // by entry: field, whole text
    // Entries go into records 1, 2 and so on, so those with an index below this count replaced
    // existing entries and the rest were appended. With 10 records and 12 entries it is 10, and
    // entries 10 and 11 are new.
    qsizetype rewritten = 0;
    {
        qb::kit::WaitCursor wait;
        qb::kit::ControlsDisabled still(m_table);
        rewritten = qb::CodeList(m_table, m_columns)
                        .Import(
                            entries,
                            [this](int row) {
                                ProgressBar->setValue(row);
                                // Import runs in the window's own thread, so events are let
                                // through every 50 rows to repaint the bar.
                                if (row % 50 == 0) QCoreApplication::processEvents();
                            },
                            [&](int entry, const QString& field, const QString& text) {
                                cuts[entry].append({field, text});
                            });
    }
    // Nothing is cut or left out without a line in the import log: the rows
    // kept only in part and the rows refused are listed there, and the user
    // is told.
    if (!cuts.isEmpty() || entries.size() < rows.size()) {
        qb::excel::ImportRun run(QStringLiteral("over"));
        QHash<QString, QString> fields;
        for (int c = 0; c < m_columns.size(); ++c)
            fields.insert(m_columns[c], captions[c]);
        run.setCaptions(fields);
        for (int i = 0; i < rows.size(); ++i)
            run.row(firstRow + i, [&] {
                const QList<qb::excel::SheetCell> row = cells(i);
                const QString name = row[0].shown().trimmed();
                for (const qb::excel::SheetCell& cell : row)
                    (void)cell.text(); // a cell without a value refuses the row, naming its column
                const int entry = entryOf[i];
                // A row with an unreadable cell has already been refused by text() above, so a row
                // without an entry here is one past the limit, and firstLeftOut is set.
                if (entry < 0)
                    return run.refuse(name, QStringLiteral("목록은 %1개까지입니다: %2행부터는 저장되지 않았습니다")
                                                .arg(MaxRows)
                                                .arg(firstLeftOut));
                for (const auto& [field, text] : cuts.value(entry))
                    run.noteCut(field, text);
                return run.written(m_table, entry >= rewritten, name);
            });
        xMessage(run.finish());
    }
    // Reached after a completed import, with or without a log. If Import raises an error, for
    // instance over a locked record, neither the log nor this line is reached.
    accept();
}
