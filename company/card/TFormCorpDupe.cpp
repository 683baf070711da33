/*
 * Shows the companies whose search key contains a given value and lets the user choose one. The
 * caller sets SearchText before exec(); FormShow() then opens a table of the window's own with
 * that filter and hands it to the grid. Move() records the chosen record number and accepts, and
 * the caller reads PickedRecNo after the window has closed. The grid only borrows the table, so it
 * has to be detached before the table closes or is destroyed.
 */
#include "company/card/TFormCorpDupe.h"

#include "company/card/CorpRecords.h"
#include "company/card/TFormCorpSeek.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFormCorpDupe::TFormCorpDupe(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormCorpDupe"));
    setWindowTitle(QStringLiteral(" 자료중복확인"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNCorpDupe"), 160, 12);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(QStringLiteral("CorpDupe"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns are the search window's own. The next line colours index 1, so the company name
    // must stay the second column there.
    QList<qb::kit::TxColumn> columns = TFormCorpSeek::Columns();
    columns[1].colored(QColor(0xDA, 0xED, 0xFA)); // the company name, $FAEDDA
    DBGrid1->setColumns(columns);
    DBGrid1->addLayoutItems(1);
    ButtonMove = newButton("ButtonMove", QStringLiteral("해당자료로 이동[F12]"));
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[Esc]"));
    onClick(ButtonMove, [this] { Move(); });
    onClick(ButtonOK, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonMove);
    bindKey(Qt::Key_Escape, ButtonOK);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this] { Move(); }));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonMove);
    buttons->addWidget(ButtonOK);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    resize(980, 360);
}

TFormCorpDupe::~TFormCorpDupe() {
    // Members are destroyed before the child widgets, so without this the grid would outlive
    // m_table while still pointing to it.
    DBGrid1->setCursor(nullptr);
}

void TFormCorpDupe::FormShow() {
    // Clears the choice of an earlier showing, so a cancelled window reports 0.
    PickedRecNo = 0;
    DBGrid1->setFixedColor(qb::kit::toQColor(formColor()));
    qb::kit::guarded([this] {
        OpenZNC(xServerName(), m_table, true, false);
        m_table.setOrderTag(QStringLiteral("ZNM05"));
        // The filter keeps records whose ZNM65 contains the value. It is cleaned as that key was
        // built: "010-1234" is looked for as "0101234".
        m_table.setQuery(xQuoted(qb::company::CorpSearchText(SearchText, true)) + QStringLiteral(" $ ZNM65"));
        m_table.goTop();
    });
    // If opening failed, the grid gets no cursor and the window shows an empty list.
    DBGrid1->setCursor(m_table.active() ? &m_table : nullptr);
    DBGrid1->loadLayout();
    DBGrid1->markSortColumn();
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TFormCorpDupe::Move() {
    // With no company in the list the window stays open and nothing is picked.
    if (!m_table.active() || m_table.eof()) return;
    PickedRecNo = m_table.recNo();
    accept();
}

void TFormCorpDupe::FormClose() {
    if (!m_table.active()) return;
    // The layout is saved while the grid still has its table; only then is it detached and the
    // table closed. PickedRecNo is kept for the caller.
    DBGrid1->saveLayout();
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

bool TFormCorpDupe::FormKeyDown(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && DBGrid1->hasFocus()) {
        Move();
        return true;
    }
    return false;
}
