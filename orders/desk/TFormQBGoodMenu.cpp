/*
 * Lets the user pick one product from a table shown in a modal grid. FormShow opens m_table and
 * lends it to the grid as its cursor, the grid and its buttons end the dialog with accept or
 * reject, and FormClose reads the current record into GoodName and GoodPrice before it closes the
 * table. The two members are filled the same way for both endings, so a caller must look at the
 * dialog's result before it uses them.
 */
#include "orders/desk/TFormQBGoodMenu.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kLayout = QStringLiteral("QBGoodMenu");
}

TFormQBGoodMenu::TFormQBGoodMenu(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBGoodMenu"));
    setWindowTitle(QStringLiteral(" 품목선택"));
    setModal(true);
    setPositionKey(kLayout, 100, 410);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kLayout);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns(
        {qb::kit::TxColumn(QStringLiteral("QBG01"), QStringLiteral("순번"), 40)
             .colored(qb::kit::kSortColumnColor),
         {QStringLiteral("QBG02"), QStringLiteral("품목"), 140},
         {QStringLiteral("QBG03"), QStringLiteral("단가"), 80, 'R', QStringLiteral("##,###,##0")},
         {QStringLiteral("QBG04"), QStringLiteral("재고"), 40}});
    DBGrid1->addLayoutItems(1);

    ButtonOK = new QPushButton(QStringLiteral("선택[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // In a dialog an auto-default button is pressed by Enter; switched off, a pick takes a click,
    // a double click or the bound key.
    for (QPushButton* b : {ButtonOK, ButtonCancel})
        b->setAutoDefault(false);
    onClick(ButtonOK, [this] { accept(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    // Designed size: a sizeable window would take the kit's default of 1022 x 640.
    setFixedSize(380, 520);
}

TFormQBGoodMenu::~TFormQBGoodMenu() = default;

void TFormQBGoodMenu::FormShow() {
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    // A table that cannot be opened has been reported; the list shows empty.
    qb::kit::guarded([this] {
        OpenQBG(xServerName(), m_table, true, false);
        m_table.goTop();
    });
    // With no open table the grid gets a null cursor, so it has no records to read.
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TFormQBGoodMenu::FormClose() {
    // A table that did not open leaves GoodName and GoodPrice as they were, at first empty and 0.
    if (!m_table.active()) return;
    DBGrid1->saveLayout();
    const bool row = !m_table.eof();
    GoodName = row ? xTrim(m_table.field(QStringLiteral("QBG02"))) : QString();
    GoodPrice = row ? qint64(m_table.number(QStringLiteral("QBG03"))) : 0;
    // The grid lets go of the table before it is closed, so it is not left reading a closed
    // cursor.
    DBGrid1->setCursor(nullptr);
    m_table.close();
}
