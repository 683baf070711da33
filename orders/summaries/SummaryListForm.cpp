/*
 * Keeps a grid of orders with three sums under it and opens the order of the current row. A
 * derived window supplies the columns, its setup and orderOfRow, and calls load with a function
 * that reads the rows. What that function returns goes to showList, which fills the grid and the
 * sums and lets the derived window add its own text through listShown. The state table behind the
 * row colours is read in FormShow, so a window must be shown before it is loaded for the colours
 * to appear.
 */
#include "orders/summaries/SummaryListForm.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/summaries/OrderSummary.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::kit;
using namespace qb::orders;

namespace {

// The box takes neither typing nor focus, so Tab passes it by; its text comes from showList alone.
QLineEdit* sumBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(110);
    setInputColor(e, 0xEBEBEB);
    return e;
}

} // namespace

TSummaryListForm::TSummaryListForm(QWidget* parent, Setup setup, const QList<TxColumn>& columns)
    : TxForm(parent), m_setup(std::move(setup)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setPositionKey(m_setup.positionKey, 100, 280);

    AdvStringGrid1 = new TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    rowList(AdvStringGrid1);
    AdvStringGrid1->setBands(true);
    AdvStringGrid1->setColumns(columns);
    ActionChange = AdvStringGrid1->addPopupItem(QStringLiteral("&1. 오더변경 - 선택된 오더의 내용을 변경합니다"),
                                                [this] { press(ButtonChange); });

    EditBundles = sumBox(this, "EditBundles");
    EditSales = sumBox(this, "EditSales");
    EditFreight = sumBox(this, "EditFreight");
    ButtonChange = newButton("ButtonChange", QStringLiteral(" 오더변경[F3]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral("   닫기[Esc]"));

    m_buttons = new QHBoxLayout;
    const QList<QPair<QString, QLineEdit*>> sums = {{QStringLiteral("묶음"), EditBundles},
                                                    {QStringLiteral("  판매금액"), EditSales},
                                                    {QStringLiteral("택배비"), EditFreight}};
    for (const auto& [caption, box] : sums) {
        m_buttons->addWidget(new QLabel(caption, this));
        m_buttons->addWidget(box);
    }
    // The stretch must stay the item directly before ButtonChange: TFormQBGuestSum finds the place
    // for its note by counting one back from that button.
    m_buttons->addStretch();
    m_buttons->addWidget(ButtonChange);
    m_buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(AdvStringGrid1, 1);
    l->addLayout(m_buttons);

    onClick(ButtonChange, [this] { ChangeOrder(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F3, ButtonChange);
    bindKey(Qt::Key_Escape, ButtonClose);
    // The double click goes through ButtonChange, as F3 and the pop-up item do, so that all of
    // them end in ChangeOrder.
    connect(AdvStringGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) press(ButtonChange);
    });
}

TSummaryListForm::~TSummaryListForm() = default;

QString TSummaryListForm::blankOrderText() {
    return QStringLiteral("접수번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}

QString TSummaryListForm::blankGuestText() {
    return QStringLiteral("고객번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}

// The path is put together when the item is chosen, not here, so a window left open overnight
// exports under the new day's date. `number` becomes the item's access key: 3 gives "&3.".
void TSummaryListForm::addExcelItem(int number) {
    ActionExcel = AdvStringGrid1->addPopupItem(
        QStringLiteral("&%1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다").arg(number), [this] {
            const QString file =
                qb::paths::join(qb::paths::join(xProgramDir(), QStringLiteral("DOC")),
                                QStringLiteral("DOLVEN-") + m_setup.excelName +
                                    qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".XLS"));
            guarded([&] { xExcelFromGrid(this, AdvStringGrid1, m_setup.positionKey, file); });
        });
}

void TSummaryListForm::FormShow() {
    setWindowTitle(QLatin1Char(' ') + Title);
    m_folder = xServerName();
    // Clearing comes first because an exception in LoadStatTable skips the assignment below;
    // without it the colours of an earlier folder would stay in use.
    for (TStatTable& row : m_stat)
        row = TStatTable{QStringLiteral("EOF")}; // kept when the state table cannot be read
    m_stat = LoadStatTable(m_folder);
}

// The caption is set again because a caller may change Title while the window is already open.
// Inside this method the name `load` means the parameter, so the call below runs the caller's
// reader and does not recurse.
void TSummaryListForm::load(const std::function<SummaryList()>& load) {
    setWindowTitle(QLatin1Char(' ') + Title);
    showList(SummaryList());
    m_folder = xServerName(); // the data folder may have changed since the window was shown
    SummaryList list;
    const bool loaded = guarded([&] {
        // Lives only inside the guarded function, so the hourglass is gone again as soon as the
        // read ends, by return or by exception.
        WaitCursor hourglass;
        list = load();
    });
    if (loaded) showList(list);
}

void TSummaryListForm::showList(const SummaryList& list) {
    AdvStringGrid1->loadRows(list.Rows);
    // States runs parallel to Rows but counts from 0, while the grid's data rows count from 1:
    // States[0] colours row 1. A state that FindStat does not know keeps the grid's own colours.
    if (m_setup.stateColumn >= 0)
        for (qsizetype i = 0; i < list.States.size(); ++i)
            if (const TStatTable* s = FindStat(m_stat, list.States[i]))
                AdvStringGrid1->setCellColors(int(i) + 1, m_setup.stateColumn, toQColor(s->FColor), toQColor(s->Color));
    EditBundles->setText(summaryAmount(list.Bundles, QStringLiteral("99,999")));
    EditSales->setText(summaryAmount(list.Sales, QStringLiteral("999,999,999")));
    EditFreight->setText(summaryAmount(list.Freight, QStringLiteral("999,999,999")));
    listShown(list);
    if (!list.Rows.isEmpty()) AdvStringGrid1->setFocus();
}

void TSummaryListForm::ChangeOrder() {
    const int row = AdvStringGrid1->currentDataRow();
    if (row <= 0) return;
    QString orderNo, guestNo;
    // orderOfRow fills the order first and the customer second, while OpenOrderWindow takes the
    // customer first. Both are QString, so the compiler would not notice a swap.
    if (!orderOfRow(row, orderNo, guestNo)) return;
    OpenOrderWindow(this, m_setup.caller, QStringLiteral("REP"), guestNo, orderNo);
}
