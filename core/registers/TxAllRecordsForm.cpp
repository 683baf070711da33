/*
 * Shows every record of a data set its caller already holds open, as a grid with a counter, a
 * navigator and a row of buttons. The constructor turns an AllRecordsDef into list settings,
 * columns and buttons. On show, OpenTables notes the current record number before handing the data
 * set to the list base, and FormShow returns to that record once the base is done. The data set is
 * held by reference, so it must outlive the window, and moving in the list moves the caller's
 * position too.
 */
#include "core/registers/TxAllRecordsForm.h"

#include "core/tables/DataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;

TxAllRecordsForm::TxAllRecordsForm(qb::tables::DataSet& records, const AllRecordsDef& def, QWidget* parent)
    : TxListForm(parent), m_records(records) {
    setObjectName(def.Name);
    setWindowTitle(def.Title);
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    qb::kit::ListSettings s;
    s.positionKey = def.PositionKey;
    s.defaultTop = 100;
    s.defaultLeft = 2;
    s.gridName = def.GridName;
    configure(s);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(def.Columns);
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonClose); });

    QList<AllRecordsDef::Button> named = def.Buttons;
    named.append({ListButton::Close, "ButtonClose", QStringLiteral("작업완료[Esc]"), QString()});
    auto* buttons = new QHBoxLayout;
    for (const AllRecordsDef::Button& d : named) {
        QPushButton* b = addButton(d.Role, d.Caption);
        b->setObjectName(QLatin1String(d.Name));
        b->setToolTip(d.Hint);
        b->setFocusPolicy(Qt::NoFocus);
        // Close is appended last, so a stretch added just before it pushes that button alone to
        // the right edge.
        if (d.Role == ListButton::Close) buttons->addStretch(1);
        buttons->addWidget(b);
    }
    ButtonSearch = button(ListButton::Search);
    ButtonSort = button(ListButton::Sort);
    ButtonClose = button(ListButton::Close);

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addStretch(1);
    top->addWidget(LabelCount);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    resize(1022, 640);
}

void TxAllRecordsForm::OpenTables() {
    // The card's data set: opened by the card, left open when the list closes.
    if (!m_records.active()) return;
    // Zero means there is no record to return to: FormShow then leaves the position the base
    // chose.
    m_start = m_records.eof() ? 0 : m_records.recNo();
    setTable(&m_records);
}

void TxAllRecordsForm::FormShow() {
    TxListForm::FormShow();
    // The list opens on the record the card shows.
    if (table() && m_start > 0 && m_records.go(m_start)) ShowCurrent();
}
