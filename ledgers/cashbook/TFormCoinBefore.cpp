/*
 * Lets the user pick an entry from the month before the ledger's. FormShow() opens that month's
 * table and moves to the wanted day, Choose() copies the entry into Picked and accepts, and
 * FormClose() releases the table. The opener sets Year, Month and Day before exec() and reads
 * Picked only after an accepted close.
 */
#include "ledgers/cashbook/TFormCoinBefore.h"

#include "core/kit/TxGrid.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "ledgers/cashbook/TFormCoinMain.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::ledgers {

namespace {
const QString kBeforeKey = QStringLiteral("CoinBefore");
}

TFormCoinBefore::TFormCoinBefore(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormCoinBefore"));
    setWindowTitle(QStringLiteral(" 이전달 자료에서 가져오기"));
    setModal(true);
    setPositionKey(kBeforeKey, 200, 20);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kBeforeKey);
    // Uses the main window's columns, so both lists look alike and a change there shows here too.
    DBGrid1->setColumns(TFormCoinMain::Columns());
    DBGrid1->addLayoutItems(1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Choose(); });

    ButtonOK = newButton("ButtonOK", QStringLiteral("자료선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("선택취소[Esc]"));
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    resize(900, 420);
}

TFormCoinBefore::~TFormCoinBefore() = default;

void TFormCoinBefore::FormShow() {
    DBGrid1->setFixedColor(kit::toQColor(formColor()));
    // Shown() is already the month before: Year 2024 and Month 1 open December 2023.
    OpenCoinMonth(xServerName(), m_table, Shown(), true);
    // The seek below looks for a day, so the day order has to be set first.
    m_table.setOrderTag(QStringLiteral("ZNB01"));
    // Soft: a missing day lands on the next later one, or past the last entry.
    m_table.seek(Day);
    DBGrid1->setCursor(&m_table);
    DBGrid1->loadLayout();
    DBGrid1->markSortColumn();
    DBGrid1->syncToCursor();
    DBGrid1->setFocus();
}

void TFormCoinBefore::FormClose() {
    // Without an open table there is no cursor to detach.
    if (!m_table.active()) return;
    DBGrid1->saveLayout();
    // The grid lets go of the table before it closes, so it cannot paint from a closed one.
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

void TFormCoinBefore::Choose() {
    if (!m_table.active() || m_table.eof()) return;
    // A copy, so the opener can still use it after the table has closed. ReadCoinEntry leaves the
    // summary as stored, hence the trim below.
    Picked = ReadCoinEntry(m_table);
    Picked.summary = xTrim(Picked.summary);
    accept();
}

bool TFormCoinBefore::FormKeyDown(QKeyEvent* e) {
    const int key = e->key();
    // Enter counts as a choice only in the list; on the cancel button it must not pick an entry.
    const bool inList = focusWidget() == DBGrid1;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && inList) {
        Choose();
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && e->modifiers() == Qt::NoModifier && !inList &&
        m_table.active()) {
        m_table.skip(key == Qt::Key_Up ? -1 : 1);
        // Down on the last entry runs past the end, so step back to keep an entry under the
        // cursor.
        if (m_table.eof()) m_table.goBottom();
        DBGrid1->syncToCursor();
        DBGrid1->setFocus();
        return true;
    }
    return false;
}

} // namespace qb::ledgers
