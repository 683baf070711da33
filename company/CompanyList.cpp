/*
 * Builds the parts that the company's list windows share and ties them to one table. A derived
 * window calls the helpers while it is set up: addListGrid has to run before layOutList, which
 * places DBGrid1. Parts it does not ask for stay null.
 */
#include "company/CompanyList.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::company {

TxCompanyList::TxCompanyList(const kit::ListSettings& settings, QWidget* parent) : TxOwnerListForm(parent) {
    configure(settings);
}

TxCompanyList::~TxCompanyList() = default;

void TxCompanyList::addListGrid(QWidget* page, const QList<kit::TxColumn>& columns, bool changeOnDoubleClick) {
    LabelCount = new QLabel(page);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    DBGrid1 = new kit::TxDBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(columns);
    setGrid(DBGrid1);
    if (!changeOnDoubleClick) return;
    // ButtonChange is read at the double click, not here, so it may be made after the grid, but it
    // must be set before the first double click.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, kit::guard([this] {
                if (ButtonChange->isEnabled()) ChangeRecord();
            }));
}

// The button is only returned; the derived window stores it in its field, such as ButtonChange.
QPushButton* TxCompanyList::roleButton(kit::ListButton role, const char* name, const QString& caption) {
    QPushButton* b = addButton(role, caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

void TxCompanyList::addCancelClose(const QString& caption) {
    ButtonCancel = newButton("ButtonCancel", caption);
    onClick(ButtonCancel, [this] {
        if (editing())
            CancelEdit();
        else
            close();
    });
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TxCompanyList::addMemo(QWidget* parent) {
    Memo88 = new QPlainTextEdit(parent);
    Memo88->setObjectName(QStringLiteral("Memo88"));
    Memo88->setTabChangesFocus(true);
}

// The layouts passed in become part of the page's layout, so each can be used once. LabelCount is
// not placed here and needs a place in one of them.
void TxCompanyList::layOutList(QWidget* page, QLayout* top, QLayout* lower, const QList<QPushButton*>& keys,
                               const QList<QPushButton*>& right) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : keys)
        row->addWidget(b);
    row->addStretch(1);
    for (QPushButton* b : right)
        row->addWidget(b);
    auto* l = new QVBoxLayout(page);
    l->setSpacing(4);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(lower);
    l->addLayout(row);
}

void TxCompanyList::takeTable() {
    if (table() != &m_table) setTable(&m_table);
}

// Only closes the table: the list keeps its pointer to m_table, so takeTable has nothing to set
// again on the next show.
void TxCompanyList::CloseTables() {
    m_table.close();
}

} // namespace qb::company
