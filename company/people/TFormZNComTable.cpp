/*
 * Maintains the entries of one ZNCOMT.DBF column as a list. The base class runs adding, changing,
 * saving and cancelling through the buttons made with addButton and the bound box, while deleting
 * and inserting go through CodeList, because the rows are shared with other lists and only this
 * column may shift. ColumnName and ColumnCaption must be set before the window is shown, as
 * OpenTables reads both.
 */
#include "company/people/TFormZNComTable.h"

#include "company/people/DetailRecords.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::ListState;
using qb::kit::Right;

namespace qb::company {

TFormZNComTable::TFormZNComTable(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNComTable"));
    setWindowTitle(QStringLiteral(" 테이블관리"));
    setModal(true);
    kit::ListSettings s;
    s.positionKey = QStringLiteral("ZNComTable");
    s.defaultTop = 280;
    s.defaultLeft = 320;
    s.gridName = QStringLiteral("ZNComTable");
    s.startAtLast = false;
    configure(s);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    setGrid(DBGrid1);

    GroupBoxEntry = new QGroupBox(this);
    GroupBoxEntry->setObjectName(QStringLiteral("GroupBoxEntry"));
    setEntryBox(GroupBoxEntry);
    xEditEntry = entryBox(GroupBoxEntry, QStringLiteral("xEditEntry"), kDetailWidth);
    xEditEntry->SetKeyEnter(false);
    auto* entry = new QHBoxLayout(GroupBoxEntry);
    entry->addWidget(new QLabel(QStringLiteral("내 용"), GroupBoxEntry));
    entry->addWidget(xEditEntry, 1);
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    ButtonNew = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    ButtonChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    // ListButton::Delete is not used here: F4 has to run this form's DeleteEntry, which works on
    // one column and not on a record. Inserting is tied to Right::Rep, the same right constant for
    // every user of the button, and not to one for new entries.
    ButtonDelete = actionButton("ButtonDelete", QStringLiteral("자료삭제[F4]"), Right::Del, Qt::Key_F4,
                                [this] { DeleteEntry(); });
    ButtonInsert = actionButton("ButtonInsert", QStringLiteral("빈칸추가[F5] "), Right::Rep, Qt::Key_F5,
                                [this] { InsertBlank(); });
    ButtonSave = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    ButtonCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    const QList<QPair<QPushButton*, const char*>> named = {{ButtonNew, "ButtonNew"},
                                                           {ButtonChange, "ButtonChange"},
                                                           {ButtonSave, "ButtonSave"},
                                                           {ButtonCancel, "ButtonCancel"},
                                                           {ButtonClose, "ButtonClose"}};
    // actionButton already takes an object name, so only the buttons from addButton are named
    // here. Without a focus policy a click on them leaves the focus in the entry box or the grid.
    for (const auto& [b, name] : named) {
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonChange); });

    auto* right = new QVBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete, ButtonInsert})
        right->addWidget(b);
    right->addStretch(1);
    right->addWidget(ButtonClose);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(GroupBoxEntry, 1);
    saveRow->addWidget(ButtonSave);
    saveRow->addWidget(ButtonCancel);
    auto* left = new QVBoxLayout;
    left->addWidget(LabelCount);
    left->addWidget(DBGrid1, 1);
    left->addLayout(saveRow);
    auto* l = new QHBoxLayout(this);
    l->addLayout(left, 1);
    l->addLayout(right);
    setFixedSize(520, 420);

    m_table.setTableName(QStringLiteral("ZNCOMT.DBF"));
}

TFormZNComTable::~TFormZNComTable() = default;

void TFormZNComTable::OpenTables() {
    // The one column of the list, and the box that writes it.
    DBGrid1->setColumns({kit::TxColumn(ColumnName, ColumnCaption, 200)});
    // The binding is made once, even if OpenTables runs again for a later show. The box therefore
    // stays with the column of the first show while the grid column follows ColumnName, so one
    // window object serves one column.
    if (!m_bound) bindField(xEditEntry, ColumnName, true);
    m_bound = true;
    OpenZNCOMT(xServerName(), m_table, true, false);
    CodeList(m_table, {ColumnName}); // the column is there
    // The base gets the table last, when it is open and the column has been seen to.
    setTable(&m_table);
}

void TFormZNComTable::CloseTables() {
    m_table.close();
}

QString TFormZNComTable::CounterText() const {
    if (!table()) return QString();
    // Past the last row there is no current record, so the position counts as 0; an empty table
    // reads "0 / 0".
    const qint64 rec = table()->eof() ? 0 : table()->recNo();
    return QString::number(rec) + QStringLiteral(" / ") + QString::number(table()->recCount());
}

void TFormZNComTable::DeleteEntry() {
    // While an entry is being typed the rows must stay put, or the text would end up beside a
    // different entry than the one it was opened for.
    if (!table() || editing()) return;
    if (m_table.eof()) {
        xMessage(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
        return;
    }
    if (!xMessageYN(m_table.field(ColumnName) + QStringLiteral("\r\r확실히 삭제하겠습니까 ?"))) return;
    // The CodeList is a temporary over m_table itself, not a second cursor, so it works from the
    // row that the grid and the box are showing.
    CodeList(m_table, {ColumnName}).DeleteEntry();
    // Other rows have new contents too, so the whole list is read again before the box shows the
    // current one.
    RefreshList();
    ShowCurrent();
}

void TFormZNComTable::InsertBlank() {
    if (!table() || editing()) return;
    CodeList(m_table, {ColumnName}).InsertBlank();
    RefreshList();
    ShowCurrent();
    // The blank entry opens for typing.
    EnterEdit(ListState::Change);
    xEditEntry->setFocus();
    xEditEntry->selectAll();
}

} // namespace qb::company
