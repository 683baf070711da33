/*
 * Runs a modal pick list over a master table and hands back the key of the row chosen. The derived
 * pickers only supply a SeekLook: the base constructor builds the grid and buttons from it,
 * FormShow opens the table and attaches the grid, and FormClose copies the key into PickedName
 * before the table goes. The query that finds ledger rows by such a name is built here too.
 */
#include "ledgers/common/LedgerSeek.h"

#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "ledgers/common/LedgerBalance.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::ledgers {

namespace {

using kit::TxColumn;

// The first column yellow and the third light blue.
QList<TxColumn> seekColumns(QList<TxColumn> columns) {
    // `columns` is a copy, so the colours never reach m_look. The size checks let a look with
    // fewer than three columns through without the blue one.
    if (!columns.isEmpty()) columns[0].color = kit::kSortColumnColor;
    if (columns.size() > 2) columns[2].color = kBalanceColumnColor;
    return columns;
}

SeekLook bankSeekLook() {
    SeekLook l;
    l.objectName = "FormBankSeek";
    l.caption = QStringLiteral(" 은행찾기");
    l.open = &OpenZNG;
    // Only the bank look sets this; the loan and card looks keep false. FormShow hands the value
    // on to `open`.
    l.commit = true;
    l.columns = BankListColumns();
    l.keyField = QStringLiteral("ZNG01");
    l.keyWidth = 20;
    l.positionKey = QStringLiteral("BankSeek");
    l.defTop = 270;
    l.defLeft = 24;
    return l;
}

} // namespace

// Trimming drops the padding a PickedName carries, then both stored forms are asked for: "ABC   "
// gives a test for "ABC" or " ABC", the second with exactly one leading blank. The outer brackets
// keep the .or. together if the query is joined to another condition.
QString LedgerNameQuery(const QString& name) {
    const QString n = xTrim(name);
    // The field on the right: compared whole, its padding ignored.
    return QStringLiteral("(") + xLiteral(n) + QStringLiteral(" = ZNB03 .or. ") + xLiteral(QLatin1Char(' ') + n) +
           QStringLiteral(" = ZNB03)");
}

QList<TxColumn> BankListColumns() {
    return {
        {QStringLiteral("ZNG01"), QStringLiteral("은  행  명"), 130}, {QStringLiteral("ZNG02"), QStringLiteral("통장명"), 110},
        {QStringLiteral("ZNG03"), QStringLiteral("계좌번호"), 120},   {QStringLiteral("ZNG04"), QStringLiteral("개설점"), 100},
        {QStringLiteral("ZNG05"), QStringLiteral("개설일자"), 76, 'C'}, {QStringLiteral("ZNG06"), QStringLiteral("전화번호"), 100},
        {QStringLiteral("ZNG07"), QStringLiteral("기타사항"), 120},
    };
}

namespace {

SeekLook lentSeekLook() {
    SeekLook l;
    l.objectName = "FormLentSeek";
    l.caption = QStringLiteral(" 대출찾기");
    l.open = &OpenZNL;
    l.columns = {
        {QStringLiteral("ZNL01"), QStringLiteral("적요"), 100},
        {QStringLiteral("ZNL02"), QStringLiteral("대출일자"), 76, 'C'},
        {QStringLiteral("ZNL03"), QStringLiteral("만기일자"), 76, 'C'},
        {QStringLiteral("ZNL04"), QStringLiteral("이율"), 44, 'R'},
        {QStringLiteral("ZNL05"), QStringLiteral("대출액"), 100, 'R', QStringLiteral("#,###,###,##0")},
        {QStringLiteral("ZNL06"), QStringLiteral("월이자액"), 84, 'R', QStringLiteral("##,###,##0")},
    };
    l.keyField = QStringLiteral("ZNL01");
    l.keyWidth = 12;
    l.positionKey = QStringLiteral("LentSeek");
    l.defTop = 300;
    l.defLeft = 320;
    return l;
}

SeekLook cardSeekLook() {
    SeekLook l;
    l.objectName = "FormCardSeek";
    l.caption = QStringLiteral(" 카드찾기");
    l.open = &OpenZND;
    l.columns = {
        {QStringLiteral("ZND01"), QStringLiteral("카드명"), 110},
        {QStringLiteral("ZND02"), QStringLiteral("카드번호"), 150},
        {QStringLiteral("ZND03"), QStringLiteral("개설점"), 130},
    };
    l.keyField = QStringLiteral("ZND01");
    l.keyWidth = 14;
    l.positionKey = QStringLiteral("CardSeek");
    l.defTop = 280;
    l.defLeft = 350;
    return l;
}

} // namespace

// `look` is empty once moved from, so everything below has to read m_look.
TFormLedgerSeek::TFormLedgerSeek(SeekLook look, QWidget* parent) : TxForm(parent), m_look(std::move(look)) {
    setObjectName(QString::fromLatin1(m_look.objectName));
    setWindowTitle(m_look.caption);
    setModal(true);
    setPositionKey(m_look.positionKey, m_look.defTop, m_look.defLeft);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(m_look.positionKey);
    DBGrid1->setColumns(seekColumns(m_look.columns));
    DBGrid1->addLayoutItems(1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { accept(); });

    ButtonOK = newButton("ButtonOK", QStringLiteral("자료선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("작업취소[Esc]"));
    onClick(ButtonOK, [this] { accept(); });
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
    // The column widths plus 40, capped at 900: cards give 40 + 110 + 150 + 130 = 430, banks 796.
    int width = 40;
    for (const kit::TxColumn& c : m_look.columns)
        width += c.width;
    resize(qMin(width, 900), 360);
}

TFormLedgerSeek::~TFormLedgerSeek() = default;

void TFormLedgerSeek::FormShow() {
    DBGrid1->setFixedColor(kit::toQColor(formColor()));
    m_look.open(xServerName(), m_table, m_look.commit, false);
    // The order is set before goTop, so the list starts at the first row of that order. The grid
    // gets the cursor only once the table is open and placed.
    m_table.setOrder(1);
    m_table.goTop();
    DBGrid1->setCursor(&m_table);
    DBGrid1->loadLayout();
    DBGrid1->syncToCursor();
    DBGrid1->setFocus();
}

void TFormLedgerSeek::FormClose() {
    // Without an open table there is no row to read, and PickedName keeps what it had.
    if (!m_table.active()) return;
    DBGrid1->saveLayout();
    // Whatever closed the picker: the row under the cursor (blank past the end).
    PickedName = xPadRight(m_table.eof() ? QString() : xTrim(m_table.field(m_look.keyField)), m_look.keyWidth);
    // The key has been read by now, as it can't be after the close, and the grid lets go of the
    // table before it is closed. Past the end the name is all padding, 14 wide for cards, not an
    // empty string, so a test for blank must trim it first.
    DBGrid1->setCursor(nullptr);
    m_table.close();
}

bool TFormLedgerSeek::FormKeyDown(QKeyEvent* e) {
    // Enter from the main keys or the keypad picks only while the list has the focus. On a button
    // it is left unhandled here, so Enter on the cancel button is not taken as a pick.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == DBGrid1) {
        accept();
        return true;
    }
    return false;
}

// Taking just a parent lets the template addMasterPicker create any of these with `new
// Seek(this)`.
TFormBankSeek::TFormBankSeek(QWidget* parent) : TFormLedgerSeek(bankSeekLook(), parent) {}
TFormLentSeek::TFormLentSeek(QWidget* parent) : TFormLedgerSeek(lentSeekLook(), parent) {}
TFormCardSeek::TFormCardSeek(QWidget* parent) : TFormLedgerSeek(cardSeekLook(), parent) {}

} // namespace qb::ledgers
