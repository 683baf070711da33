/*
 * Lists the unpaid and the part-paid orders in two grid tabs, records their payments, sends
 * reminder texts about them, and keeps the text settings in a third tab. OrderPayments supplies
 * the rows and takes the payments; in between the grid cells are the working copy, so the column
 * list, fillRow and the methods that read a row share one cell order. Operations on a list work on
 * the tab in front and take the order from its current row. FormShow must run before a list is
 * loaded, since it sets the data folder, the sort columns and the text settings that the other
 * methods use.
 */
#include "billing/receivables/TFormQBMisu.h"

#include "billing/receivables/TFormQBMisuEnt.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "core/main/xModuleHooks.h"
#include "core/requests/xSMSRequest.h"
#include "orders/desk/OrderTextLog.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"
#include "platform/seams/clock.h"
#include "platform/seams/launcher.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

using qb::billing::MisuList;
using qb::billing::OrderPayments;
using qb::billing::Receivable;
using qb::kit::TxColumn;
using qb::kit::TxStringGrid;

namespace {

const QString kMisuSection = QStringLiteral("MISU");
// The courier's public tracking page, unless QBTYPE.INI [MISU] TraceHost names another host.
const QString kTraceHost = QStringLiteral("http://www.tarvo.co.kr");
// Starts with a slash and ends with the question mark, so the host must come without a trailing
// slash and the query can follow directly.
const QString kTracePath = QStringLiteral("/iTARVO.Web.New/TRACE/TraceNoView.aspx?");
const QColor kTicked(255, 255, 0);
// The value at the right is the same colour in blue-green-red order: B5 CB CC read backwards gives
// CC CB B5.
const QColor kMisuHeading(0xCC, 0xCB, 0xB5); // $B5CBCC
constexpr const char* kMisuAmount = "999,999,999";

// The formatted number is trimmed because the cells go into texts as they stand and the grid
// aligns the amounts itself.
QString amountText(qint64 value, const char* mask = kMisuAmount) {
    return xTrim(xFormat(QString::number(value), QString::fromLatin1(mask)));
}

// Two files of the same name: true picks the one in the data-side log folder, false the one in the
// program-side log folder. Saving goes to the program side only; the data side is read when the
// operator asks for the server's settings.
QString settingsFile(bool fromData) {
    return fromData ? xDataLogFile(QStringLiteral("QBTYPE.INI"))
                    : xProgramLogFile(QStringLiteral("QBTYPE.INI"));
}

// Looked up anew at each use, so no pointer is kept to a window that may be gone. The result is
// null when no window is registered under that name or when it is not a TGuestCard, and callers
// must test it.
TGuestCard* guestCard() {
    return dynamic_cast<TGuestCard*>(qb::kit::WindowRegistry::instance().find(QStringLiteral("FormQBGuest")));
}

} // namespace

// ---------------------------------------------------------------- texts

QString TFormQBMisu::noGuestNoText() {
    return QStringLiteral("고객번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}
QString TFormQBMisu::noOrderNoText() {
    return QStringLiteral("접수번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다");
}
QString TFormQBMisu::groupNoticeText() {
    return QStringLiteral("단체문자를 발송하기전에 반드시 테스트를 해야합니다");
}
QString TFormQBMisu::testQuestionText() {
    return QStringLiteral("문자 테스트가 정상입니까 ?");
}
QString TFormQBMisu::groupSummaryText(int sent, int failed) {
    return QStringLiteral("문자발송 완료: %1건, 실패: %2건").arg(sent).arg(failed);
}
QString TFormQBMisu::noSettingsText() {
    return QStringLiteral("정보를 가져올 수 없습니다");
}
QString TFormQBMisu::fetchQuestionText() {
    return QStringLiteral("서버위치의 환경설정을 가져오겠습니까 ?");
}
QString TFormQBMisu::badPaidDateText(const QString& typed) {
    return QStringLiteral("입금일자를 날짜로 읽을 수 없습니다 : ") + typed;
}

// The reason comes first and the typed text after it, unlike the date message, because the reason
// is a whole sentence part supplied by OrderPayments.
QString TFormQBMisu::badPaidAmountText(const QString& typed, const QString& why) {
    return why + QStringLiteral(" : ") + typed;
}

QString TFormQBMisu::TraceAddress(const QString& waybill) {
    QString host =
        xTrim(qb::IniFile(settingsFile(false)).readString(kMisuSection, QStringLiteral("TraceHost"), kTraceHost));
    // Covers a TraceHost entry that reads back blank; without this the address would have no host.
    if (host.isEmpty()) host = kTraceHost;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (!host.contains(QLatin1String("://"))) host.prepend(QStringLiteral("http://"));
    return host + kTracePath + QStringLiteral("slipno=") +
           QString::fromLatin1(QUrl::toPercentEncoding(xTrim(waybill))) + QStringLiteral("&gubun=slipno");
}

// ---------------------------------------------------------------- layout

TFormQBMisu::TFormQBMisu(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBMisu"));
    setWindowTitle(QStringLiteral(" 미결관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setPositionKey(QStringLiteral("QBMisu"), 120, 30);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildListTab(Tab1, 1);
    buildListTab(Tab2, 2);
    buildSettingsTab();
    // The order of these three calls fixes the tab indexes 0, 1 and 2 that tabChanged tests and
    // from which ActiveTab derives 1, 2 and 3.
    PageControl1->addTab(Tab1.Page, QStringLiteral(" 1.미결명단 "));
    PageControl1->addTab(Tab2.Page, QStringLiteral(" 2.부분미결  "));
    PageControl1->addTab(TabSheet3, QStringLiteral(" 3. 문자메시지 "));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(PageControl1);
    resize(1022, 600);
    wire();
}

TFormQBMisu::~TFormQBMisu() = default;

// Builds one list page; list is 1 or 2 and also ends the object names. The page has no parent here
// and gets one when the constructor adds it to the tab control.
void TFormQBMisu::buildListTab(ListTab& tab, int list) {
    tab.Page = new QWidget;
    tab.Page->setObjectName(QStringLiteral("TabSheet%1").arg(list));
    tab.Grid = new TxStringGrid(tab.Page);
    tab.Grid->setObjectName(QStringLiteral("AdvStringGrid%1").arg(list));
    // The position in this list is the column number. The Col constants and the cells in fillRow
    // follow the same order, so a column added or moved here must be added or moved there too.
    const QList<TxColumn> columns = {TxColumn({}, QStringLiteral("순번"), 40, 'R'),
                                     TxColumn({}, QStringLiteral("접수일시"), 120),
                                     TxColumn({}, QStringLiteral("   미결금액"), 80, 'R'),
                                     TxColumn({}, QStringLiteral("문자"), 52),
                                     TxColumn({}, QStringLiteral("입금"), 52),
                                     TxColumn({}, QStringLiteral("입금액"), 80, 'R'),
                                     TxColumn({}, QStringLiteral("입금일자"), 80),
                                     TxColumn({}, QStringLiteral("입금은행"), 80),
                                     TxColumn({}, QStringLiteral("입금자명"), 80),
                                     TxColumn({}, QStringLiteral("고객명"), 80),
                                     TxColumn({}, QStringLiteral("전화번호"), 100),
                                     TxColumn({}, QStringLiteral("휴대폰"), 100),
                                     TxColumn({}, QStringLiteral("택배송장번호"), 110),
                                     TxColumn({}, QStringLiteral("배송일자"), 80),
                                     TxColumn({}, QStringLiteral("접수자"), 70),
                                     TxColumn({}, QStringLiteral("품목명"), 120),
                                     TxColumn({}, QStringLiteral("   판매금액"), 80, 'R'),
                                     TxColumn({}, QStringLiteral("묶음"), 40, 'R'),
                                     TxColumn({}, QStringLiteral("   택배비"), 70, 'R'),
                                     TxColumn({}, QStringLiteral("고객주소"), 240),
                                     TxColumn({}, QStringLiteral("휴대폰2"), 100),
                                     TxColumn({}, QStringLiteral("  고객번호"), 80, 'R'),
                                     TxColumn({}, QStringLiteral("접수번호"), 130)};
    tab.Grid->setColumns(columns);
    tab.Grid->setFixedColumns(1);
    tab.Grid->setFixedColor(kMisuHeading);
    tab.Grid->setBands(true);
    tab.Grid->setHeaderSort(true);
    tab.Grid->setTextElideMode(Qt::ElideNone);
    tab.Grid->verticalHeader()->setDefaultSectionSize(18);
    if (list == 2) {
        // The four payment cells take typing; a double-click still opens the order.
        tab.Grid->setEditable(true);
        tab.Grid->setEditableColumns({ColPaid, ColPaidDate, ColBank, ColPayer});
        // Double-click is left out of the triggers on purpose: it would open the cell editor at
        // the same moment as the order window.
        tab.Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    }
    // Both pop-up actions call methods that look up the tab in front, so the same handlers serve
    // both grids.
    tab.ActionExcel = tab.Grid->addPopupItem(
        QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
        [this] { ExportList(); });
    tab.ActionExcel->setObjectName(QStringLiteral("PopUpExcel0%1").arg(list));
    tab.ActionSelect = tab.Grid->addPopupItem(QStringLiteral("&2. 문자선택 - 현재위치 밑으로 문자 선택/취소"),
                                              [this] { SelectTextRows(); });

    const QString n = QString::number(list);
    tab.ButtonGuest = newButton(qPrintable("ButtonGuest" + n), QStringLiteral(" 거래처정보[F2]"));
    tab.ButtonOrder = newButton(qPrintable("ButtonOrder" + n), QStringLiteral(" 오더변경[F3]"));
    tab.ButtonRefresh = newButton(qPrintable("ButtonRefresh" + n), QStringLiteral(" 화면갱신[F4]"));
    if (list == 1)
        tab.ButtonImport = newButton("ButtonImport1", QStringLiteral(" 엑셀로 승인작업[F5]"),
                                     QStringLiteral("외부의 엑셀파일을 불러와서 승인작업을 합니다"));
    tab.ButtonTrace = newButton(qPrintable("ButtonTrace" + n), QStringLiteral(" 배송조회[F6]  "));
    tab.ButtonSendOne = newButton(qPrintable("ButtonSendOne" + n), QStringLiteral("  개별문자[F7]"));
    tab.ButtonSendAll = newButton(qPrintable("ButtonSendAll" + n), QStringLiteral("  단체문자[F8]"));
    tab.ButtonClose = newButton(qPrintable("ButtonClose" + n), QStringLiteral(" 닫기[Esc]"));

    // ButtonImport is created for list 1 only and stays null for list 2, which is why the loop
    // tests each pointer before adding it.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {tab.ButtonGuest, tab.ButtonOrder, tab.ButtonRefresh, tab.ButtonImport,
                           tab.ButtonTrace, tab.ButtonSendOne, tab.ButtonSendAll})
        if (b) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(tab.ButtonClose);
    auto* l = new QVBoxLayout(tab.Page);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(buttons);
    l->addWidget(tab.Grid, 1);
}

void TFormQBMisu::buildSettingsTab() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    CheckBoxMessageOK =
        new QCheckBox(QStringLiteral("1. 미결고객에게 문자를 보낼 때 다음의 내용으로  보냅니다"), TabSheet3);
    CheckBoxMessageOK->setObjectName(QStringLiteral("CheckBoxMessageOK"));
    EditMessage = new QLineEdit(TabSheet3);
    EditMessage->setObjectName(QStringLiteral("EditMessage"));
    xEditMobileK = new TxEdit(TabSheet3);
    xEditMobileK->setObjectName(QStringLiteral("xEditMobileK"));
    xEditMobileK->SetMaxLength(14);
    ButtonSave = newButton("ButtonSave", QStringLiteral("  저장[F12]"));
    ButtonClose3 = newButton("ButtonClose3", QStringLiteral("   닫기[Esc]"));
    ButtonServer = newButton("ButtonServer", QStringLiteral("  서버에서 환경설정 가져오기 "));

    auto* sender = new QHBoxLayout;
    sender->addWidget(new QLabel(QStringLiteral("2. 보내는 사람 전화번호는"), TabSheet3));
    sender->addWidget(xEditMobileK);
    sender->addWidget(new QLabel(QStringLiteral("를 사용합니다."), TabSheet3));
    sender->addStretch(1);

    auto* help = new QLabel(TabSheet3);
    help->setObjectName(QStringLiteral("LabelHelp"));
    help->setTextFormat(Qt::PlainText);
    // The variable names shown here are typed by the operator into the message, so they must match
    // the placeholders that FillMisuText replaces, the leading dot included.
    help->setText(
        QStringLiteral("문자메시지 서비스를 사용하려면\n"
                       "문자네 사이트에 회원가입이 되어야 합니다.\n"
                       "부가서비스 > 문자메시지 회원가입을 참조하세요.\n\n"
                       "문자내용으로 사용할 수 있는 변수는 다음과 같습니다\n"
                       "   .미결금액   .고객명   .송장번호   .배송일자\n"
                       "   .접수일자   .품목명   .고객주소\n\n"
                       "예) .고객명님, .접수일자 주문하신 .품목명 대금 .미결금액원이 미입금 상태입니다.\n"
                       "→ 홍길동님, 2024.05.01 주문하신 곶감 대금 26,000원이 미입금 상태입니다."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonServer);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonClose3);
    auto* l = new QVBoxLayout(TabSheet3);
    l->addWidget(CheckBoxMessageOK);
    l->addWidget(EditMessage);
    l->addSpacing(8);
    l->addLayout(sender);
    l->addSpacing(16);
    l->addWidget(help);
    l->addStretch(1);
    l->addLayout(buttons);
}

// Connects the controls to the operations. It runs last in the constructor because it uses the
// buttons and grids the build methods have created.
void TFormQBMisu::wire() {
    wireListTab(Tab1, 1);
    wireListTab(Tab2, 2);
    onClick(Tab1.ButtonImport, [this] { ImportPayments(); });
    bindKey(Qt::Key_F5, Tab1.ButtonImport);
    onClick(ButtonSave, [this] { SaveMisuSettings(); });
    onClick(ButtonClose3, [this] { close(); });
    onClick(ButtonServer, [this] { FetchServerSettings(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonClose3);
    // Connected only now that the tabs exist: adding the first page to a QTabWidget emits
    // currentChanged, which would load a list before FormShow has set the data folder.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            qb::kit::guard([this](int index) { tabChanged(index); }));
}

void TFormQBMisu::wireListTab(ListTab& tab, int list) {
    onClick(tab.ButtonGuest, [this] { ShowGuest(); });
    onClick(tab.ButtonOrder, [this] { ChangeOrder(); });
    onClick(tab.ButtonRefresh, [this] { RefreshMisuList(); });
    onClick(tab.ButtonTrace, [this] { ShowTrace(); });
    onClick(tab.ButtonSendOne, [this] { SendOne(); });
    onClick(tab.ButtonSendAll, [this] { SendAll(); });
    onClick(tab.ButtonClose, [this] { close(); });
    // Each key presses the button of the tab in front: the others are hidden.
    bindKey(Qt::Key_F2, tab.ButtonGuest);
    bindKey(Qt::Key_F3, tab.ButtonOrder);
    bindKey(Qt::Key_F4, tab.ButtonRefresh);
    bindKey(Qt::Key_F6, tab.ButtonTrace);
    bindKey(Qt::Key_F7, tab.ButtonSendOne);
    bindKey(Qt::Key_F8, tab.ButtonSendAll);
    bindKey(Qt::Key_Escape, tab.ButtonClose);

    TxStringGrid* grid = tab.Grid;
    // The new state that comes with the signal is dropped; the handler reads the box back from the
    // grid.
    connect(grid, &TxStringGrid::checkToggled, this,
            qb::kit::guard([this, list](int row, int column, bool) { checkToggled(list, row, column); }));
    // Keeps the heading the operator chose, separately for each list, so that loadList can sort by
    // it again after the rows are replaced. The list number is the index, so the array needs room
    // for 1 and 2.
    connect(grid, &TxStringGrid::sortedByHeading, this,
            [this, list](int column) { m_sortColumn[list] = column; });
    connect(grid, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this, grid](const QModelIndex& i) {
                if (!i.isValid()) return;
                // Model rows count from 0 while grid rows count from 1, row 0 being the heading:
                // model row 4 is grid row 5.
                const int row = i.row() + 1;
                OpenOrderWindow(grid->cell(row, ColOrderNo), grid->cell(row, ColGuestNo));
            }));
    if (list == 2)
        // After the cell editor has closed: the write may show a message.
        connect(grid, &TxStringGrid::cellEdited, this,
                qb::kit::guard([this](int row, int) { SavePartPayment(row); }), Qt::QueuedConnection);
}

// ---------------------------------------------------------------- show, tabs, lists

void TFormQBMisu::FormShow() {
    // Must come before any list is loaded, because each OrderPayments and the text log are opened
    // on this folder.
    m_folder = xServerName();
    // Starts each showing afresh: 0 means no remembered row, and both lists go back to the order
    // of their reception time, whichever heading was used before.
    m_rememberedRow.fill(0);
    m_sortColumn.fill(ColDateTime);
    for (TxStringGrid* grid : {Tab1.Grid, Tab2.Grid})
        grid->sortBy(ColDateTime);
    ReadMisuSettings(true, false);
    // Texts go out only through a gateway window, and F2 needs the customer card.
    const bool texts = xSMSReady();
    for (ListTab* tab : {&Tab1, &Tab2}) {
        tab->ButtonSendOne->setEnabled(texts);
        tab->ButtonSendAll->setEnabled(texts);
        tab->ActionSelect->setEnabled(texts);
        // Tested again at each showing, since the customer card may have been registered or
        // removed meanwhile.
        tab->ButtonGuest->setEnabled(guestCard() != nullptr);
    }
    {
        // With its signal blocked the tab control still changes the page, but tabChanged does not
        // run. It would otherwise load the list here and once more below, and save the settings if
        // the window was last left on the third tab.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    // Set by hand because the blocked signal did not do it. A leftover 2 would make the next tab
    // change save the settings as if the operator had just left them.
    m_lastTab = 0;
    SetUpMisuGrid(1);
    LoadUnpaidList();
}

// Counts from 1, unlike the tab control: 1 and 2 are the lists, 3 is the settings.
int TFormQBMisu::ActiveTab() const {
    return PageControl1->currentIndex() + 1;
}

// Null on the settings tab, so callers that can run there have to test it.
TxStringGrid* TFormQBMisu::activeGrid() const {
    const int tab = ActiveTab();
    return tab == 1 ? Tab1.Grid : tab == 2 ? Tab2.Grid : nullptr;
}

MisuList TFormQBMisu::listOf(int list) const {
    return list == 2 ? MisuList::PartPaid : MisuList::Unpaid;
}

// Gives the current row of the list in front, or 0 when there is none: on the settings tab,
// without a current row, or when the row lies beyond the end of the list. Callers therefore go on
// only from row 1.
int TFormQBMisu::selectedRow() const {
    TxStringGrid* grid = activeGrid();
    if (!grid) return 0;
    const int row = grid->currentDataRow();
    return row < grid->rowCount() ? row : 0;
}

// Runs after the page has changed, so the tab that was left is known only from m_lastTab. Both
// values are indexes from 0, so 2 is the settings tab. Coming to a list reads it anew, which shows
// payments made in the other one.
void TFormQBMisu::tabChanged(int index) {
    // Leaving the settings keeps what was typed there.
    if (m_lastTab == 2 && index != 2) SaveMisuSettings();
    m_lastTab = index;
    if (index == 0) {
        SetUpMisuGrid(1);
        LoadUnpaidList();
    } else if (index == 1) {
        SetUpMisuGrid(2);
        LoadPartPaidList();
    }
}

void TFormQBMisu::SetUpMisuGrid(int list) {
    Tab(list).Grid->clearRows();
}

// Does nothing on the settings tab, so it can also be called when another window closes, whichever
// tab is in front.
void TFormQBMisu::RefreshMisuList() {
    const int tab = ActiveTab();
    if (tab == 1)
        LoadUnpaidList();
    else if (tab == 2)
        LoadPartPaidList();
}

// The order may have been changed in its window, so the whole list in front is read again and the
// two arguments are not needed.
void TFormQBMisu::OrderWindowClosed(const QString&, const QString&) {
    RefreshMisuList();
}

void TFormQBMisu::LoadUnpaidList() {
    loadList(1);
}

void TFormQBMisu::LoadPartPaidList() {
    loadList(2);
}

// Reads the rows for today, fills the grid, and then restores the sorting and the current row. The
// sort has to come before the row is chosen, because sorting moves the rows.
void TFormQBMisu::loadList(int list) {
    qb::kit::WaitCursor wait;
    TxStringGrid* grid = Tab(list).Grid;
    const QList<Receivable> rows =
        OrderPayments(m_folder).Receivables(listOf(list), xDateStr(qb::Clock::today()));
    grid->clearRows();
    // One more than the orders, for the heading row: 5 orders give a row count of 6 and data rows
    // 1 to 5.
    grid->setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i)
        fillRow(grid, i + 1, rows[i], list);
    grid->resizeColumnsToContents();
    QHeaderView* h = grid->horizontalHeader();
    for (int c = 0; c < ColumnCount; ++c)
        h->resizeSection(c, h->sectionSize(c) + 4);
    // The direction is kept only if the grid is still sorted by the remembered column; with
    // another column the old direction has no meaning and the sort is ascending.
    const Qt::SortOrder order =
        grid->sortColumn() == m_sortColumn[list] ? grid->sortOrder() : Qt::AscendingOrder;
    grid->sortBy(m_sortColumn[list], order);
    // An empty list has a row count of 1, so last is 0 and there is no row to select.
    const int last = grid->rowCount() - 1;
    if (last < 1) return;
    // The cursor returns to the position remembered by ShowGuest or ChangeOrder, and otherwise
    // goes to the last row. It is a position, not an order: with 7 remembered and 5 rows left the
    // cursor goes to row 5, and after a payment row 3 may hold the next order.
    int row = last;
    if (m_rememberedRow[list] > 0 && m_rememberedRow[list] <= last) row = m_rememberedRow[list];
    const QModelIndex at = grid->model()->index(row - 1, ColDateTime);
    grid->setCurrentIndex(at);
    grid->scrollTo(at);
}

// Writes one order into its row; the cells stand in column order. The amount due depends on the
// list, so the same order can show a different value in each tab.
void TFormQBMisu::fillRow(TxStringGrid* grid, int row, const Receivable& r, int list) {
    const QStringList cells = {xIntToStrPad(row, 4),
                               r.date + QLatin1Char(' ') + r.time,
                               amountText(r.due(listOf(list))),
                               r.textedToday ? QString() : QStringLiteral("문자"),
                               QStringLiteral("입금"),
                               amountText(r.paid),
                               r.paidDate,
                               r.bank,
                               r.payer,
                               r.name,
                               r.phone,
                               r.mobile,
                               r.waybill,
                               r.sentDate,
                               r.taker,
                               r.goods,
                               amountText(r.sales),
                               xIntToStrPad(r.bundles, 3),
                               amountText(r.freight, "9,999,999"),
                               r.address,
                               r.mobile2,
                               r.customerNo,
                               r.orderKey};
    for (int c = 0; c < cells.size(); ++c)
        grid->setCell(row, c, cells[c]);
    // An order texted today gets no box at all. SendAll and SelectTextRows test for the box, so
    // this is what keeps such an order out of a second group text on the same day.
    if (!r.textedToday) grid->setCellCheck(row, ColText, false);
    grid->setCellCheck(row, ColPay, false);
}

// ---------------------------------------------------------------- boxes and cells

void TFormQBMisu::markText(TxStringGrid* grid, int row, bool ticked) {
    // Cleared, the cell takes its row band's colour again.
    grid->setCellColors(row, ColText, QColor(), ticked ? kTicked : QColor());
}

// Reached when the operator turns a box over. The text box only changes its colour, while the
// payment box writes to the order at once, without a save step.
void TFormQBMisu::checkToggled(int list, int row, int column) {
    TxStringGrid* grid = Tab(list).Grid;
    const bool ticked = grid->cellChecked(row, column);
    if (column == ColText) {
        markText(grid, row, ticked);
    } else if (column == ColPay) {
        if (list == 1)
            SaveUnpaidPayment(row, ticked);
        else
            CompletePartPaid(row);
    }
}

void TFormQBMisu::showMissingOrder() {
    xRecordDeletedMessage();
}

// Pays the order in full or takes the payment back. Ticking copies the amount due into the paid
// cell and today into the date cell; clearing empties both. Bank and payer are passed on in either
// case. The row stays in the list until it is loaded again, so a wrong tick can be undone on the
// spot.
void TFormQBMisu::SaveUnpaidPayment(int row, bool paid) {
    TxStringGrid* grid = Tab1.Grid;
    grid->setCellColors(row, ColPay, QColor(), paid ? kTicked : QColor());
    // The cells are filled first because the payment below is read from them: the order gets the
    // date and amount that the row shows.
    grid->setCell(row, ColPaid, paid ? grid->cell(row, ColDue) : QString());
    grid->setCell(row, ColPaidDate, paid ? xDateStr(qb::Clock::today()) : QString());
    OrderPayments payments(m_folder);
    const QString key = grid->cell(row, ColOrderNo);
    const QString bank = grid->cell(row, ColBank), payer = grid->cell(row, ColPayer);
    const OrderPayments::Outcome o = paid ? payments.Pay(key, {grid->cell(row, ColPaidDate), bank, payer,
                                                               xStrToInt(grid->cell(row, ColPaid))})
                                          : payments.Unpay(key, bank, payer);
    if (o == OrderPayments::Outcome::Missing) showMissingOrder();
}

void TFormQBMisu::CompletePartPaid(int row) {
    TxStringGrid* grid = Tab2.Grid;
    grid->setCellColors(row, ColPay, QColor(), grid->cellChecked(row, ColPay) ? kTicked : QColor());
    if (OrderPayments(m_folder).Complete(grid->cell(row, ColOrderNo)) == OrderPayments::Outcome::Missing)
        showMissingOrder();
}

// Stores the four payment cells together, whichever of them was edited. Date and amount are both
// checked before anything is written, so a bad entry in one leaves the order untouched.
void TFormQBMisu::SavePartPayment(int row) {
    TxStringGrid* grid = Tab2.Grid;
    // The call is queued, so the list may have been loaded again with fewer rows before it
    // arrives.
    if (row < 1 || row >= grid->rowCount()) return;
    // A date typed as people type it is stored as a date; a text that is none stays in the cell.
    const QString typed = xTrim(grid->cell(row, ColPaidDate));
    // importDate gives an empty text for what it cannot read, so an empty result counts as a fault
    // only if something was typed. A cleared date cell is allowed and stored as no date.
    const QString date = typed.isEmpty() ? QString() : OrderPayments::importDate(typed);
    if (!typed.isEmpty() && date.isEmpty()) {
        xMessage(badPaidDateText(typed));
        return;
    }
    // So does an amount that is none, below 0 or wider than the order holds; a
    // cleared amount is 0.
    const QString typedAmount = xTrim(grid->cell(row, ColPaid));
    const qb::billing::PaymentAmount amount =
        typedAmount.isEmpty() ? qb::billing::PaymentAmount() : OrderPayments::paymentAmount(typedAmount);
    if (!amount.ok()) {
        xMessage(badPaidAmountText(typedAmount, OrderPayments::amountFaultText(amount.fault)));
        return;
    }
    // Replaces the typed form by the one that is stored, so the cell and the order show the same
    // date.
    grid->setCell(row, ColPaidDate, date);
    qint64 stored = 0;
    const OrderPayments::Outcome o = OrderPayments(m_folder).PayRest(
        grid->cell(row, ColOrderNo),
        {date, xTrim(grid->cell(row, ColBank)), xTrim(grid->cell(row, ColPayer)), amount.value}, &stored);
    if (o == OrderPayments::Outcome::Missing) {
        showMissingOrder();
        return;
    }
    // The cell takes the amount PayRest hands back rather than the typed text. This comes after
    // the test for a missing order, where the starting value 0 would otherwise be shown as the
    // amount.
    grid->setCell(row, ColPaid, amountText(stored));
}

// ---------------------------------------------------------------- customer, order, tracking

void TFormQBMisu::ShowGuest() {
    const int row = selectedRow();
    if (row < 1) return;
    // Kept for the next load of this list, so the operator comes back to the same place.
    m_rememberedRow[ActiveTab()] = row;
    const QString number = activeGrid()->cell(row, ColGuestNo);
    if (xIsBlank(number)) {
        xMessage(noGuestNoText());
        return;
    }
    // The button was enabled when the window was shown, but the card may have gone since.
    TGuestCard* card = guestCard();
    if (!card) return;
    // The card is shown first and then told which customer to find.
    qb::kit::WindowRegistry::instance().showWindow(QStringLiteral("FormQBGuest"));
    TOpenRecordArgs args;
    args.Number = number;
    card->LocateGuest(this, args);
}

void TFormQBMisu::ChangeOrder() {
    const int row = selectedRow();
    if (row < 1) return;
    m_rememberedRow[ActiveTab()] = row;
    OpenOrderWindow(activeGrid()->cell(row, ColOrderNo), activeGrid()->cell(row, ColGuestNo));
}

// Shared by F3 and the double-click. The order number is the key the window opens with, so a blank
// one stops here with a message; the customer number is passed on unchecked.
void TFormQBMisu::OpenOrderWindow(const QString& orderNo, const QString& customerNo) {
    const QString number = xTrim(orderNo);
    if (number.isEmpty()) {
        xMessage(noOrderNoText());
        return;
    }
    qb::orders::OpenOrderWindow(this, QStringLiteral("QBMisu"), QStringLiteral("REP"), customerNo, number);
}

void TFormQBMisu::ShowTrace() {
    const int row = selectedRow();
    if (row < 1) return;
    qb::Launcher::open(TraceAddress(activeGrid()->cell(row, ColWaybill)));
}

// The inner block destroys the import window before the list is read. The list is loaded whatever
// way the window was closed, since payments may already have been written by then.
void TFormQBMisu::ImportPayments() {
    {
        TFormQBMisuEnt import(this);
        import.exec();
    }
    LoadUnpaidList();
}

// Saves the list in front under the program's DOC folder. The file name holds the list's name and
// the day, so it ends in "미결명단-24-05-01.XLS" for the unpaid list on 1 May 2024, and a second
// export on that day gets the same name.
void TFormQBMisu::ExportList() {
    TxStringGrid* grid = activeGrid();
    if (!grid) return;
    const bool unpaid = grid == Tab1.Grid;
    const QString doc = qb::paths::join(xProgramDir(), QStringLiteral("DOC"));
    qb::paths::makeDir(doc);
    const QString file = QDir::cleanPath(qb::paths::join(
        doc, QStringLiteral("DOLVEN-") + (unpaid ? QStringLiteral("미결명단") : QStringLiteral("부분미결")) +
                 qb::Clock::today().toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".XLS")));
    // The key is the object name of the pop-up action of the same list, set in buildListTab.
    xExcelFromGrid(this, grid, unpaid ? QStringLiteral("PopUpExcel01") : QStringLiteral("PopUpExcel02"),
                   file);
}

// ---------------------------------------------------------------- texts

QString TFormQBMisu::FillMisuText(int row) const {
    TxStringGrid* grid = ActiveTab() == 2 ? Tab2.Grid : Tab1.Grid;
    const auto value = [&](int column) { return xTrim(grid->cell(row, column)); };
    const QString when = value(ColDateTime);
    // The cell holds date and time with a space between, and only the part before the space is
    // wanted: "2024.05.01 13:20" gives "2024.05.01". Without a space indexOf gives -1, for which
    // left returns the whole text.
    const QString orderDate = xTrim(when.left(when.indexOf(QLatin1Char(' '))));
    // Replaced one after another in this order. No placeholder is the beginning of another; a new
    // one that starts with an existing name must stand before it, or the shorter one would be
    // replaced inside it.
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral(".미결금액"), value(ColDue)},     {QStringLiteral(".고객명"), value(ColName)},
        {QStringLiteral(".송장번호"), value(ColWaybill)}, {QStringLiteral(".배송일자"), value(ColSent)},
        {QStringLiteral(".접수일자"), orderDate},         {QStringLiteral(".품목명"), value(ColGoods)},
        {QStringLiteral(".고객주소"), value(ColAddress)}};
    QString text = Message;
    for (const auto& [placeholder, v] : fields)
        text = xReplace(text, placeholder, v);
    return text;
}

// Overrides only what the settings provide. With the message switched off, or no sender number
// kept, the request keeps what xSMSPerson gave it.
void TFormQBMisu::fillRequest(TxSMS& request, int row) const {
    if (MessageOK == QLatin1String("Y")) request.Message = FillMisuText(row);
    if (!xIsBlank(MobileK)) request.Sender = MobileK;
}

// The kind of text is taken from the tab in front, so this has to be called while the list that
// was texted is still shown.
void TFormQBMisu::LogMisuText(const QString& customerNo, const QString& mobile) {
    qb::orders::OrderTextLog(m_folder).Log(
        customerNo, ActiveTab() == 2 ? qb::orders::textkind::PartPaid : qb::orders::textkind::Unpaid, mobile);
}

void TFormQBMisu::SendOne() {
    const int row = selectedRow();
    if (row < 1) return;
    TxStringGrid* grid = activeGrid();
    TxSMS request = xSMSPerson(grid->cell(row, ColName), grid->cell(row, ColMobile));
    fillRequest(request, row);
    request.AutoSend = 0;
    xSMSSend(request);
    // Without its box the row is passed over by the next group text, even before the list is
    // loaded again.
    grid->removeCellCheck(row, ColText);
    grid->setCell(row, ColText, QString());
    markText(grid, row, false);
    LogMisuText(grid->cell(row, ColGuestNo), grid->cell(row, ColMobile));
}

// Sends the text to the listed orders, but only after a trial text to the sender's own number,
// which the operator must confirm. The count of sent and failed texts is shown at the end.
void TFormQBMisu::SendAll() {
    TxStringGrid* grid = activeGrid();
    if (!grid) return;
    xMessage(groupNoticeText());
    TxSMS test = xSMSPerson(QStringLiteral("테스트"), MobileK);
    // The trial uses the values of the first row, so the operator sees a message filled in as a
    // customer would get it.
    fillRequest(test, 1);
    test.AutoSend = 0;
    xSMSSend(test);
    // Answering no ends here, before any customer is texted and before anything is logged.
    if (!xMessageYN(testQuestionText())) return;

    // Only a text the service took is logged: a failed one goes again with the next group.
    int sent = 0, failed = 0;
    for (int row = 1; row < grid->rowCount(); ++row) {
        if (!grid->hasCellCheck(row, ColText) || grid->cellChecked(row, ColText)) continue;
        TxSMS request = xSMSPerson(grid->cell(row, ColName), grid->cell(row, ColMobile));
        fillRequest(request, row);
        request.AutoSend = 1;
        xSMSSend(request);
        if (request.Result == TxSMS::sent()) {
            ++sent;
            LogMisuText(grid->cell(row, ColGuestNo), grid->cell(row, ColMobile));
        } else {
            ++failed;
        }
    }
    xMessage(groupSummaryText(sent, failed));
    // Read again after the summary, so the text boxes follow what has been logged for today.
    RefreshMisuList();
}

// Sets the text boxes from the current row down to the end; the rows above keep theirs.
void TFormQBMisu::SelectTextRows() {
    const int from = selectedRow();
    TxStringGrid* grid = activeGrid();
    if (from < 1 || !grid) return;
    // The current row decides for all: if its box is ticked the rows are cleared, otherwise they
    // are ticked. Starting at row 4 with a ticked box clears row 4 and those below, even where
    // they differed. A starting row without a box counts as not ticked.
    const bool tick = !(grid->hasCellCheck(from, ColText) && grid->cellChecked(from, ColText));
    for (int row = from; row < grid->rowCount(); ++row) {
        // Setting a check would give the row a box, and with it a place in the group text,
        // although it was texted already.
        if (!grid->hasCellCheck(row, ColText)) continue;
        grid->setCellCheck(row, ColText, tick);
        markText(grid, row, tick);
    }
}

// ---------------------------------------------------------------- settings

void TFormQBMisu::ReadMisuSettings(bool show, bool fromData) {
    const QString file = settingsFile(fromData);
    // Without the data-side file the members and boxes keep their values; reading on would replace
    // them by the defaults below.
    if (fromData && !qb::paths::exists(file)) {
        xMessage(noSettingsText());
        return;
    }
    if (!fromData) qb::paths::makeDir(xProgramLogDir());
    const qb::IniFile ini(file);
    // Anything but "Y" counts as switched off, so a file without this entry leaves the operator's
    // message unused.
    MessageOK = ini.readString(kMisuSection, QStringLiteral("MessageOK"), QStringLiteral("N"));
    Message = ini.readString(kMisuSection, QStringLiteral("Message"), QStringLiteral("메시지"));
    MobileK = ini.readString(kMisuSection, QStringLiteral("MobileK"), QString());
    if (!show) return;
    CheckBoxMessageOK->setChecked(MessageOK == QLatin1String("Y"));
    EditMessage->setText(Message);
    xEditMobileK->SetText(MobileK);
}

// Writes the three settings from the boxes to the program-side file. It runs from the save button
// and also when the settings tab is left.
void TFormQBMisu::SaveMisuSettings() {
    qb::kit::WaitCursor wait;
    qb::paths::makeDir(xProgramLogDir());
    const bool written =
        qb::writeIniEntries(settingsFile(false), kMisuSection,
                            {{QStringLiteral("MessageOK"),
                              CheckBoxMessageOK->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
                             {QStringLiteral("Message"), EditMessage->text()},
                             {QStringLiteral("MobileK"), xEditMobileK->Text()}});
    // What was typed stays in the boxes when it could not be kept.
    if (!xSettingsWritten(written, settingsFile(false))) return;
    // Reached only after a successful write, so the members change together with the file. The
    // boxes are not filled again, as they already hold these values.
    ReadMisuSettings(false, false);
}

// The fetched values go into the members and boxes but not yet into the program-side file. They
// are written there when the operator saves or leaves the tab; closing the window before that
// drops them, because FormShow reads the program-side file again.
void TFormQBMisu::FetchServerSettings() {
    if (xMessageYN(fetchQuestionText())) ReadMisuSettings(true, true);
}
