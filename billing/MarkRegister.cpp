/*
 * Builds the common part of a billing register window and runs its marking, entry and refresh
 * steps on one table, m_table. A derived register goes through the constructor,
 * setRegisterColumns(), the button helpers and finally layOutRegister(), which places the widgets
 * made before it. From then on keys, buttons and double clicks end in NewEntry(), ChangeEntry() or
 * ToggleMark(), the first two handing over to the derived runEntry(). SelMark ties table and grid
 * together: ToggleMark() passes it on with the mark field, and the computed first column compares
 * each record with it.
 */
#include "billing/MarkRegister.h"

#include "core/kit/TxGrid.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::billing {

TxMarkRegister::TxMarkRegister(const RegisterLook& look, QWidget* parent)
    : TxListForm(parent), m_markField(look.markField) {
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    configure(look.settings);

    LabelHint = new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The width is asked for at paint time because the table may be closed or lack the field, as
    // with a computed column. The 4 returned then is not above the delegate's limit of 6, so such
    // a cell is drawn centred.
    DBGrid1->setItemDelegate(new StateGridDelegate(
        DBGrid1, look.stateField,
        [this](const QString& field) {
            return m_table.active() && m_table.hasField(field) ? m_table.fieldWidth(field) : 4;
        },
        look.colors, look.colorNumbers));
    // ButtonChange is still null here; the lambda reads the member at the click, after
    // addEntryButtons() has set it.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonChange); });
    bindKey(Qt::Key_Space, [this] {
        // Without the focus in the grid the handler returns false and no mark changes.
        if (!DBGrid1->hasFocus()) return false;
        ToggleMark();
        return true;
    });
}

TxMarkRegister::~TxMarkRegister() = default;

void TxMarkRegister::setRegisterColumns(QList<kit::TxColumn> columns) {
    // The column is named after the mark field with "_N" added, so it cannot be taken for the
    // stored field, and its text is worked out from the record.
    columns.prepend(kit::TxColumn(m_markField + QStringLiteral("_N"), QStringLiteral("선택"), 36, 'C')
                        .computed([this](const kit::TxCursor& c) {
                            return xTrim(c.field(m_markField)) == SelMark ? QStringLiteral("선택") : QString();
                        }));
    DBGrid1->setColumns(columns);
    setGrid(DBGrid1);
}

QAction* TxMarkRegister::popupItem(const char* caption, kit::Right right, std::function<void()> act) {
    QAction* a = DBGrid1->addPopupItem(QString::fromUtf8(caption), std::move(act));
    followBrowse(a, right);
    return a;
}

void TxMarkRegister::addEntryButtons(const QString& search, const QString& sort) {
    using kit::Right;
    ButtonNew = actionButton("ButtonNew", QStringLiteral("신규입력[F2]"), Right::Add, Qt::Key_F2, [this] { NewEntry(); });
    ButtonChange =
        actionButton("ButtonChange", QStringLiteral("자료수정[F3]"), Right::Rep, Qt::Key_F3, [this] { ChangeEntry(); });
    ButtonSearch = addButton(kit::ListButton::Search, search);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSort = addButton(kit::ListButton::Sort, sort);
    ButtonSort->setObjectName(QStringLiteral("ButtonSort"));
    for (QPushButton* b : {ButtonSearch, ButtonSort})
        b->setFocusPolicy(Qt::NoFocus);
}

void TxMarkRegister::addCloseButton() {
    ButtonClose = addButton(kit::ListButton::Close, QStringLiteral("완료[Esc]"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setFocusPolicy(Qt::NoFocus);
}

// Call this last: the close button and those in the rows must exist already. The close button is
// placed while the last row is handled, so rows must not be empty.
void TxMarkRegister::layOutRegister(bool navigator, const QList<QList<QPushButton*>>& rows, QSize size) {
    auto* top = new QHBoxLayout;
    top->addWidget(LabelHint, 1);
    top->addWidget(LabelCount);
    if (navigator) top->addWidget(createNavigator());
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    for (const QList<QPushButton*>& row : rows) {
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : row)
            buttons->addWidget(b);
        // The stretch comes before ButtonClose, which pushes that button to the right edge while
        // the others stay on the left.
        buttons->addStretch(1);
        l->addLayout(buttons);
        if (&row == &rows.last()) buttons->addWidget(ButtonClose);
    }
    // Fixed, so that it fits a 1366x768 screen where it is placed.
    setFixedSize(size);
}

void TxMarkRegister::clearMarks() {
    // drawMark() leaves SelCount alone, so the count starts from 0 only through here.
    SelMark.clear();
    SelCount = 0;
}

void TxMarkRegister::drawMark() {
    // A mark that no record holds: those of earlier showings do not count.
    SelMark = xDrawMark(m_table, m_markField);
}

void TxMarkRegister::NewEntry() {
    // An open table is enough, as a new record needs no current one; ChangeEntry() also refuses at
    // the end of the table.
    if (m_table.active()) runEntry(QStringLiteral("신규"));
}

void TxMarkRegister::ChangeEntry() {
    if (m_table.active() && !m_table.eof()) runEntry(QStringLiteral("수정"));
}

void TxMarkRegister::ToggleMark() {
    if (!m_table.active() || m_table.eof()) return;
    xToggleMark(m_table, m_markField, SelMark, SelCount);
    // Marking the last record can leave the table past its end, where ChangeEntry() and the next
    // Space would do nothing.
    if (m_table.eof()) m_table.goBottom();
    RefreshList();
    ShowCurrent();
}

void TxMarkRegister::reload(bool focusGrid) {
    if (!m_table.active()) return;
    // Going to the record's own number keeps the position; past the end there is no record to go
    // back to.
    if (!m_table.eof()) m_table.go(m_table.recNo());
    RefreshList();
    ShowCurrent();
    if (focusGrid) DBGrid1->setFocus();
}

void TxMarkRegister::CloseTables() {
    m_table.close();
}

} // namespace qb::billing
