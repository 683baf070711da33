/*
 * Lets the user pick an entry from a code table, and offers the operations that change such a
 * table. A pick runs from xPickInto through TxTable::Execute, which opens the table inside a
 * TFormZNTable, shows that dialog and reads the result before closing the table again. Dialog,
 * grid and CodeList share that one table and its cursor: the current record is the selection, and
 * a search works by moving it. CodeList treats the records as an ordered list, so inserting and
 * deleting shift the values from record to record under locks while the records themselves stay in
 * place.
 */
#include "core/codes/xTable.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/error.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/RowLocks.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <map>

using qb::tables::DataSet;

namespace qb {

namespace {

const QString kDesignCaption = QStringLiteral(" 테이블");

// For a list with a single column that has the same name as the list: HJM03 gives the code HJM03
// and the one column HJM03. Captions hold Korean text and therefore go through UTF-8.
CodeListDef one(const char* code, const char* caption) {
    return {QString::fromLatin1(code), QString::fromUtf8(caption), {QString::fromLatin1(code)}};
}

// The table after its last record: what a search that found nothing leaves.
void toEnd(DataSet& table) {
    // goBottom stops on the last record, and one more step reaches the end. An empty table is at
    // its end already and must not be stepped.
    table.goBottom();
    if (!table.eof()) table.skip(1);
}

} // namespace

// ZNB021 is the one list here with two columns, and their names differ from its code. Grid, dialog
// and TxTable tell the two kinds apart by the number of columns, not by the code.
const QList<CodeListDef>& xCodeLists() {
    static const QList<CodeListDef> lists = {
        one("HJM03", " 모델명"),
        one("HJM04", " 제품사양"),
        one("HJM08", " 테이블"),
        one("HJM10", " 고장증상"),
        one("HJM11", " 고장부분"),
        one("HJM13", " 고장원인"),
        one("HJM14", " 조치사항"),
        one("HJM17", " 보증기간"),
        one("HJM19", " 누구"),
        one("XJ032", " 가족관계"),
        {QStringLiteral("ZNB021"),
         QStringLiteral(" 금전적요"),
         {QStringLiteral("ZNB0211"), QStringLiteral("ZNB0212")}},
        one("ZNB022", " 예금적요"),
        one("ZNC14", " 업태"),
        one("ZNC15", " 종목"),
        one("ZNM04", " 분류"),
        one("ZNM26", " 직책"),
        one("ZNLST03", " 거래내용"),
        one("ZNMS04", " 테이블"),
        one("ZNFRONT06", " 상담제목"),
        one("ZNFRONT09", " 처 리 자"),
        one("ZNFRONT11", " 기타사항1"),
        one("ZNFRONT13", " 기타사항2"),
        one("ZNFRONT14", " 기타사항3"),
        one("ZNFRONT15", " 기타사항4"),
        one("ZNFRONT16", " 기타사항5"),
        one("ZNCCM21", " 보험종류"),
        one("HJM21", " 테이블"),
        one("HJM51", " 제품정보1"),
        one("HJM52", " 제품정보2"),
    };
    return lists;
}

// An unknown code is no error here: "ABC01" gives a list with the single column ABC01 and the
// general caption. If the table lacks that column, CodeList's constructor throws.
CodeListDef xCodeList(const QString& code) {
    for (const CodeListDef& l : xCodeLists())
        if (l.code == code) return l;
    return {code, kDesignCaption, {code}};
}

// ---------------------------------------------------------------- one list

CodeList::CodeList(DataSet& table, QStringList columns) : m_table(table), m_columns(std::move(columns)) {
    // The table has to be open by now. A missing column is refused here, before an insert or
    // delete could stop on it with part of the records rewritten.
    for (const QString& c : std::as_const(m_columns))
        if (!m_table.hasField(c))
            throw Error(QStringLiteral("코드목록 %1 에 %2 항목이 없습니다.").arg(m_table.tableName(), c));
}

// Walks the whole table and then puts the cursor back, so callers can still ask for the current
// record afterwards. Record numbers start at 1, which leaves 0 free to mean that the cursor was at
// the end.
QList<qint64> CodeList::records() {
    const qint64 current = m_table.eof() ? 0 : m_table.recNo();
    QList<qint64> recs;
    for (m_table.goTop(); !m_table.eof(); m_table.skip(1))
        recs << m_table.recNo();
    if (current > 0)
        m_table.go(current);
    else
        toEnd(m_table);
    return recs;
}

QStringList CodeList::entry() const {
    QStringList values;
    for (const QString& c : m_columns)
        values << (m_table.eof() ? QString() : m_table.field(c));
    return values;
}

// value(i) gives an empty string past the end of the list, so an empty entry blanks each column.
// InsertBlank and DeleteEntry rely on this for their blank record.
void CodeList::writeEntry(DataSet& d, const QStringList& values) const {
    for (int i = 0; i < m_columns.size(); ++i)
        d.setField(m_columns[i], values.value(i));
}

// Replaces the contents of the records in recs, with values() giving one entry for each in the
// same order; records beyond the end of that result are blanked. The write callback is registered
// while next is still empty and looks its entry up when writeAll runs, which is what allows the
// locks to be taken before values() reads the table.
void CodeList::rewrite(const QList<qint64>& recs, const std::function<QList<QStringList>()>& values,
                       const std::function<void()>& written) {
    tables::RowLocks rows;
    std::map<qint64, QStringList> next;
    rows.add(m_table, recs, [&](DataSet& d) {
        writeEntry(d, next[d.recNo()]);
        if (written) written();
    });
    rows.lockAll();
    // Read under the locks: what another user saved before we had them counts.
    const QList<QStringList> v = values();
    for (int i = 0; i < recs.size(); ++i)
        next[recs[i]] = v.value(i);
    rows.writeAll();
}

// Puts a blank entry after the current one by moving the later entries down one record. With A, B,
// C in records 1 to 3 and the cursor on B, later is {3}: C is appended as record 4, record 3 is
// blanked, and the cursor ends on record 3.
void CodeList::InsertBlank() {
    const QList<qint64> recs = records();
    // At the end of the table the last index is taken, so later is empty and the blank entry
    // itself is appended. An empty table gives -1 and ends the same way.
    const int current = m_table.eof() ? int(recs.size()) - 1 : int(recs.indexOf(m_table.recNo()));
    const QList<qint64> later = recs.mid(current + 1); // the blank entry's place on
    qint64 added = 0;
    rewrite(later, [&] {
        QList<QStringList> values;
        QStringList moved; // blank first; then each entry one record down
        for (const qint64 rec : later) {
            m_table.go(rec);
            values << moved;
            moved = entry();
        }
        // The last entry goes into a new record.
        m_table.append([&](DataSet& d) { writeEntry(d, moved); });
        // Needed when no later record exists, as the cursor then has to go to the new one. The
        // append comes before writeAll, so the last entry is already stored again when its old
        // record is overwritten.
        added = m_table.recNo();
        return values;
    });
    m_table.go(later.isEmpty() ? added : later.first());
}

// Closes the gap by moving the later entries up; the number of records stays the same. With A, B,
// C and the cursor on B, record 2 gets C and record 3 becomes blank.
void CodeList::DeleteEntry() {
    if (m_table.eof()) return;
    const qint64 current = m_table.recNo();
    const QList<qint64> recs = records();
    // indexOf gives -1 when the walk did not meet the current record. That is raised to 0, and the
    // next line then finds a different first record and leaves the table alone.
    const QList<qint64> from = recs.mid(std::max<qsizetype>(0, recs.indexOf(current)));
    if (from.isEmpty() || from.first() != current) return;
    rewrite(from, [&] {
        // Each entry one record up, the last one blank.
        QList<QStringList> values;
        for (int i = 1; i < from.size(); ++i) {
            m_table.go(from[i]);
            values << entry();
        }
        return values;
    });
    m_table.go(current);
}

// Leaves the cursor on the match, or at the end of the table when there is none; blank text and a
// lone "/" return false without moving it. "/12" goes to record 12, the number shown in the grid's
// first column. Other text is compared with the first column only, case included, at its beginning
// or anywhere in it.
bool CodeList::Search(const QString& text, bool fromNext, bool beginning) {
    const QString t = xTrim(text);
    if (t.startsWith(QLatin1Char('/'))) {
        if (t.size() == 1) return false;
        if (m_table.go(xStrToInt(t.mid(1))) && !m_table.deleted()) return true;
        toEnd(m_table);
        return false;
    }
    if (t.isEmpty()) return false;
    // Stepping past the current record first keeps a repeated search from finding the same match
    // again. From the end of the table it finds nothing, as the search does not wrap round.
    if (!fromNext)
        m_table.goTop();
    else if (!m_table.eof())
        m_table.skip(1);
    for (; !m_table.eof(); m_table.skip(1)) {
        const QString value = m_table.field(m_columns.first());
        if (beginning ? value.startsWith(t) : value.contains(t)) return true;
    }
    return false;
}

// Overwrites existing records from the top and appends what is left: 8 entries into 5 records
// rewrite five, append three and return 5. With fewer entries than records, the surplus records
// keep their contents.
qsizetype CodeList::Import(const QList<QStringList>& entries, const std::function<void(int row)>& progress,
                           const CutNote& cut) {
    const QList<qint64> recs = records();
    const qsizetype existing = std::min(recs.size(), entries.size());
    int row = 0; // the entries written so far: the one being written is entries[row]
    const auto step = [&] {
        ++row;
        if (progress) progress(row);
    };
    // The watch reports the entry by row, so step() may advance row only after a record is
    // written. It also refers to locals of this method, which is why the guard below removes it on
    // an exception too.
    if (cut) m_table.setCutWatch([&](const QString& field, const QString& text) { cut(row, field, text); });
    const auto unwatch = qScopeGuard([&] { m_table.setCutWatch({}); });
    rewrite(
        recs.mid(0, existing), [&] { return entries.mid(0, existing); }, step);
    // The rest in new records, appended (each locked as it is added) and
    // written in the speed mode, with one commit at the end.
    tables::SpeedMode fast(m_table);
    for (qsizetype i = existing; i < entries.size(); ++i) {
        m_table.appendBlank();
        writeEntry(m_table, entries[i]);
        m_table.unlock();
        step();
    }
    fast.commit();
    return existing;
}

QList<kit::TxColumn> xCodeListColumns(const QStringList& columns) {
    QList<kit::TxColumn> grid = {
        kit::TxColumn(QStringLiteral("SEQ"), QStringLiteral("순번"), 44, 'R')
            .computed([](const kit::TxCursor& c) { return xPadLeft(QString::number(c.recNo()), 4); })
            .colored(kit::kSortColumnColor)};
    grid << kit::TxColumn(columns.first(), QStringLiteral("내  용"), columns.size() > 1 ? 200 : 300);
    if (columns.size() > 1) grid << kit::TxColumn(columns[1], QStringLiteral("구분"), 100);
    return grid;
}

// Short rows are filled up with empty strings, and limit counts the entries kept, not the rows
// read. Only a blank first row is skipped; later blank rows stay as blank entries. firstRow counts
// from 1, so entry i came from sheet row firstRow + i.
QList<QStringList> xCodeListEntries(const QList<QStringList>& sheetRows, int columns, int limit,
                                    int* firstRow) {
    QList<QStringList> entries;
    if (firstRow) *firstRow = 1;
    for (int r = 0; r < sheetRows.size() && entries.size() < limit; ++r) {
        QStringList values;
        for (int c = 0; c < columns; ++c)
            values << sheetRows[r].value(c);
        // Our own export begins with its caption row, blank in the list's columns.
        if (r == 0 && xIsBlank(values.join(QString()))) {
            if (firstRow) *firstRow = 2;
            continue;
        }
        entries << values;
    }
    return entries;
}

} // namespace qb

// ---------------------------------------------------------------- the caller's object

bool xPickInto(qb::kit::TxForm* owner, TxEdit* box, const QString& code) {
    TxTable pick;
    pick.Owner = owner;
    const bool picked = pick.Execute(code);
    if (picked) box->SetText(pick.Value);
    // Runs after a cancelled pick too, which leaves the text of the box as it was.
    owner->returnToBox(box, picked);
    return picked;
}

bool TxTable::Execute(const QString& code) {
    TFormZNTable dialog(qb::xCodeList(code), Owner);
    DataSet& table = dialog.Table();
    OpenZNWITH(xServerName(), table, true, false);
    // The temporary object serves only for its constructor's check, which throws here before the
    // dialog appears.
    qb::CodeList(table, dialog.List().columns); // every column is there
    table.goTop();
    const bool picked = dialog.exec() == QDialog::Accepted;
    if (picked) {
        if (dialog.List().columns.size() > 1) {
            const bool none = table.eof();
            Value = none ? QString() : xTrim(table.field(dialog.List().columns[0]));
            Value2 = none ? QString() : xTrim(table.field(dialog.List().columns[1]));
        } else {
            // Select left the entry in this label before closing. The label holds the first column
            // only, so a list with two columns is read from the table instead, whose cursor still
            // stands on the picked record; that is why the table is closed last.
            Value = xTrim(dialog.LabelHelp->text());
        }
    }
    table.close();
    return picked;
}

// ---------------------------------------------------------------- pick dialog

TFormZNTable::TFormZNTable(const qb::CodeListDef& list, QWidget* parent) : TxForm(parent), m_list(list) {
    setObjectName(QStringLiteral("FormZNTable"));
    setWindowTitle(list.caption);
    setModal(true);
    setPositionKey(QStringLiteral("ZNTable"), 200, 200);

    Grid = new qb::kit::TxDBGrid(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setColumns(qb::xCodeListColumns(list.columns));
    Grid->horizontalHeader()->setStretchLastSection(true);

    LabelHelp = new QLabel(helpText(), this);
    LabelHelp->setObjectName(QStringLiteral("LabelHelp"));
    auto* seekLabel = new QLabel(QStringLiteral("자료찾기[F8]"), this);
    EditSeek = new QLineEdit(this);
    EditSeek->setObjectName(QStringLiteral("EditSeek"));
    ButtonSeekNext = new QPushButton(QStringLiteral("▷"), this);
    ButtonSeekNext->setObjectName(QStringLiteral("ButtonSeekNext"));
    ButtonSeekNext->setFixedWidth(32);
    CheckBoxNoSeek = new QCheckBox(QStringLiteral("중간문자검색을 하지 않습니다"), this);
    CheckBoxNoSeek->setObjectName(QStringLiteral("CheckBoxNoSeek"));
    ButtonSelect = new QPushButton(QStringLiteral("자료선택[Ent]"), this);
    ButtonSelect->setObjectName(QStringLiteral("ButtonSelect"));
    ButtonCancel = new QPushButton(QStringLiteral("선택취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonData = new QPushButton(QStringLiteral("자료관리[F5]"), this);
    ButtonData->setObjectName(QStringLiteral("ButtonData"));
    // FormKeyDown decides what Enter does by where the focus is; an auto-default button could take
    // the key for itself.
    for (QPushButton* b : {ButtonSeekNext, ButtonSelect, ButtonCancel, ButtonData})
        b->setAutoDefault(false);

    onClick(ButtonSelect, [this] { Select(); });
    onClick(ButtonCancel, [this] { reject(); });
    onClick(ButtonData, [this] { EditList(); });
    onClick(ButtonSeekNext, [this] { Seek(true); });
    bindKey(Qt::Key_Escape, ButtonCancel);
    bindKey(Qt::Key_F5, ButtonData);
    bindKey(Qt::Key_F8, [this] {
        EditSeek->setFocus();
        EditSeek->selectAll();
        return true;
    });
    connect(Grid, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this] { Select(); }));

    auto* seekRow = new QHBoxLayout;
    seekRow->addWidget(seekLabel);
    seekRow->addWidget(EditSeek, 1);
    seekRow->addWidget(ButtonSeekNext);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch(1);
    buttons->addWidget(ButtonData);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Grid, 1);
    l->addLayout(seekRow);
    l->addWidget(CheckBoxNoSeek);
    l->addWidget(LabelHelp);
    l->addLayout(buttons);
    setFixedSize(list.columns.size() > 1 ? 440 : 420, 520);
}

TFormZNTable::~TFormZNTable() = default;

QString TFormZNTable::helpText() {
    return QStringLiteral("[자료관리]를 사용하여 테이블의 내용을 변경할 수 있습니다");
}

void TFormZNTable::FormShow() {
    Grid->setFixedColor(qb::kit::toQColor(formColor()));
    Grid->setCursor(m_table.active() ? &m_table : nullptr);
    Grid->refresh();
    // Select overwrites this label with the picked entry, so the hint has to be restored on each
    // show.
    LabelHelp->setText(helpText());
    CheckBoxNoSeek->setChecked(xReadString(QStringLiteral("ZNTable"), QStringLiteral("NOSEEK"),
                                           QStringLiteral("N")) == QLatin1String("Y"));
    // A selected blank lets the first typed character replace it, while Enter pressed at once
    // counts as blank text and picks the current record.
    EditSeek->setText(QStringLiteral(" "));
    EditSeek->selectAll();
    EditSeek->setFocus();
}

void TFormZNTable::FormClose() {
    xWriteString(QStringLiteral("ZNTable"), QStringLiteral("NOSEEK"),
                 CheckBoxNoSeek->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    // The grid has to let go of the table here, because Execute closes it once the dialog has
    // ended.
    Grid->setCursor(nullptr);
}

bool TFormZNTable::FormKeyDown(QKeyEvent* e) {
    const int key = e->key();
    // The window's focus child, also while a window it opened is going away.
    QWidget* focus = focusWidget();
    // The arrows move the list from wherever the focus is, and take it to the list.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (!m_table.active()) return false;
        m_table.skip(key == Qt::Key_Up ? -1 : 1);
        // Stepping down from the last record runs past the end; this brings the cursor back, so
        // that the selection stays on a record.
        if (m_table.eof()) m_table.goBottom();
        Grid->syncToCursor();
        Grid->setFocus();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (focus == EditSeek) {
        // With text in the box, Enter searches from the top again and does not pick. An arrow key
        // takes the focus to the list, where Enter picks.
        if (xIsBlank(EditSeek->text()))
            press(ButtonSelect);
        else
            Seek(false);
        return true;
    }
    if (focus == Grid) {
        press(ButtonSelect);
        return true;
    }
    return false;
}

// An empty table, or a cursor left at the end by a failed search, is still an accepted pick, with
// an empty value. The label has to be filled before done(), as Execute reads it afterwards.
void TFormZNTable::Select() {
    const QString entry =
        !m_table.active() || m_table.eof() ? QString() : m_table.field(m_list.columns.first());
    LabelHelp->setText(entry);
    done(QDialog::Accepted);
}

void TFormZNTable::Seek(bool fromNext) {
    if (!m_table.active()) return;
    // The result is not needed: found or not, the cursor has moved, and the grid follows it.
    qb::CodeList(m_table, m_list.columns).Search(EditSeek->text(), fromNext, CheckBoxNoSeek->isChecked());
    Grid->syncToCursor();
}

void TFormZNTable::EditList() {
    {
        // The inner block destroys the editor before the grid is refreshed, so the list is redrawn
        // once the editing is over.
        TFormZNTableData editor(m_list.columns, this);
        editor.exec();
    }
    Grid->refresh();
}
