/*
 * Shows one column of ZNCOMT.DBF as a modal pick list and hands the current row's value back to
 * the caller. ColumnName and ColumnCaption must be set before the window is shown, since FormShow
 * builds the grid column and the CodeList from them. Select puts the value into PickedValue and
 * accepts. The grid and Select share one cursor, m_table, which is open from FormShow until
 * FormClose.
 */
#include "company/people/TFormZNComMenu.h"

#include "company/people/TFormZNComTable.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::company {

TFormZNComMenu::TFormZNComMenu(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNComMenu"));
    setWindowTitle(QStringLiteral(" 테이블선택"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNComMenu"), 180, 320);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setGridName(QStringLiteral("ZNComMenu"));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ButtonSelect = newButton("ButtonSelect", QStringLiteral("선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    ButtonTable = newButton("ButtonTable", QStringLiteral("테이블관리"));
    onClick(ButtonSelect, [this] { Select(); });
    onClick(ButtonCancel, [this] { reject(); });
    onClick(ButtonTable, [this] { EditTable(); });
    bindKey(Qt::Key_F12, ButtonSelect);
    bindKey(Qt::Key_Escape, ButtonCancel);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, kit::guard([this] { Select(); }));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch(1);
    buttons->addWidget(ButtonTable);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    setFixedSize(340, 460);

    m_table.setTableName(QStringLiteral("ZNCOMT.DBF"));
}

TFormZNComMenu::~TFormZNComMenu() = default;

void TFormZNComMenu::FormShow() {
    DBGrid1->setFixedColor(kit::toQColor(formColor()));
    DBGrid1->setColumns({kit::TxColumn(ColumnName, ColumnCaption, 200)});
    OpenZNCOMT(xServerName(), m_table, true, false);
    CodeList(m_table, {ColumnName}); // the column is there
    m_table.goTop();
    DBGrid1->setCursor(&m_table);
    DBGrid1->loadLayout();
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TFormZNComMenu::FormClose() {
    DBGrid1->saveLayout();
    // The grid lets go of the cursor before the table closes, so it is not left reading a closed
    // table.
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

bool TFormZNComMenu::FormKeyDown(QKeyEvent* e) {
    // Enter picks an entry only while the grid has the focus; elsewhere the key is reported as not
    // handled.
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || focusWidget() != DBGrid1) return false;
    press(ButtonSelect);
    return true;
}

void TFormZNComMenu::Select() {
    // With the table not open, or no current row as in an empty list, the value is an empty string
    // and the window still closes as accepted. An accepted result alone therefore does not prove
    // that an entry was picked.
    PickedValue = m_table.active() && !m_table.eof() ? m_table.field(ColumnName) : QString();
    accept();
}

void TFormZNComMenu::EditTable() {
    {
        // The inner block ends the editor, and with it the editor's own cursor on the same table,
        // before this grid is refreshed.
        TFormZNComTable editor(this);
        editor.ColumnName = ColumnName;
        editor.ColumnCaption = ColumnCaption;
        editor.exec();
    }
    DBGrid1->refresh();
}

} // namespace qb::company
