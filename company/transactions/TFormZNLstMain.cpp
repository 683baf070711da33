/*
 * Runs the transaction window of one owner: a list with an entry box, and two overview pages that
 * are read afresh whenever they are opened. OpenTables narrows m_table to the owner's rows;
 * ShowEntry fills the entry box, Input reads it back, and SaveEntry hands the result to
 * SaveLstEntry, which also renews the balances. During an edit, leaving the price, VAT or quantity
 * box works out the amount and from it the unpaid figure, while m_amountInputs remembers the three
 * texts so that unchanged boxes cause no work. Printing borrows the same table and puts its query
 * and position back afterwards.
 */
#include "company/transactions/TFormZNLstMain.h"

#include "company/transactions/TFormZNLstSet.h"
#include "company/transactions/TFormZNScope01.h"
#include "company/transactions/TZNPrtR0.h"
#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using qb::company::LstEntry;
using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;

namespace {

// Read as $RRGGBB this would be red, so it has to go through toQColor before it reaches a palette.
constexpr quint32 kLstMemoBlue = 0xFF0000; // $BBGGRR
// Amount boxes hold more digits than the table's fields: a result too wide is
// shown whole and refused by the save, never cut to another number.
const QString kLstAmountBoxMask = QStringLiteral("999,999,999,999,999,999");

QList<TxColumn> lstColumns() {
    const QString amount = QStringLiteral("#,###,###,###,##0");
    return {
        TxColumn(QStringLiteral("ZNLST02"), QStringLiteral("적요일자"), 78, 'C').colored(Qt::yellow),
        {QStringLiteral("ZNLST03"), QStringLiteral("거래내용"), 170},
        {QStringLiteral("ZNLST09"), QStringLiteral("비고사항"), 110},
        {QStringLiteral("ZNLST10"), QStringLiteral("거래단가"), 76, 'R', QStringLiteral("###,###,##0")},
        {QStringLiteral("ZNLST12"), QStringLiteral("부가세"), 64, 'R', QStringLiteral("##,###,##0")},
        {QStringLiteral("ZNLST11"), QStringLiteral("수량"), 46, 'R', QStringLiteral("#,###,##0")},
        {QStringLiteral("ZNLST04"), QStringLiteral("거래금액"), 90, 'R', amount},
        {QStringLiteral("ZNLST06"), QStringLiteral("입금금액"), 90, 'R', amount},
        {QStringLiteral("ZNLST05"), QStringLiteral("미수금액"), 90, 'R', amount},
        {QStringLiteral("ZNLST07"), QStringLiteral("미수잔액"), 90, 'R', amount},
        {QStringLiteral("ZNLST08"), QStringLiteral("적요시간"), 50, 'C'},
    };
}

// Zero becomes an empty box, so a new entry opens without figures to delete first.
QString lstNumberText(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}

qb::kit::ListSettings lstSettings() {
    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("LstMain");
    s.defaultTop = 140;
    s.defaultLeft = 130;
    s.gridName = QStringLiteral("ZNLstMain");
    return s;
}

} // namespace

TFormZNLstMain::TFormZNLstMain(QWidget* parent) : TxCompanyList(lstSettings(), parent) {
    setObjectName(QStringLiteral("FormZNLstMain"));
    setWindowTitle(QStringLiteral(" 거래내역"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabData = new QWidget(PageControl);
    TabReceivable = new QWidget(PageControl);
    TabPeriod = new QWidget(PageControl);
    PageControl->addTab(TabData, QStringLiteral(" 자료관리 "));
    PageControl->addTab(TabReceivable, QStringLiteral(" 업체별 미수잔액 "));
    PageControl->addTab(TabPeriod, QStringLiteral(" 기간별 거래내역 "));

    buildDataTab();
    buildOverviewTabs();
    // Connected once both overview grids exist, since the slot fills them. Each change to an
    // overview page loads it again, so it shows rows saved in the meantime.
    connect(PageControl, &QTabWidget::currentChanged, this, qb::kit::guard([this] {
                if (PageControl->currentWidget() == TabReceivable)
                    LoadReceivables();
                else if (PageControl->currentWidget() == TabPeriod)
                    LoadPeriodList();
            }));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(PageControl);
    resize(1022, 640);
}

TFormZNLstMain::~TFormZNLstMain() = default;

// ---------------------------------------------------------------- construction

void TFormZNLstMain::buildDataTab() {
    QWidget* page = TabData;
    LabelName = new QLabel(page);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    addListGrid(page, lstColumns(), true);

    GroupBoxItem = new QGroupBox(page);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    auto* g = GroupBoxItem;
    xEditLST02 = entryBox(g, QStringLiteral("xEditLST02"), 0, QStringLiteral("9999.99.99"));
    // The same 52 to which LstStatementOf pads the content for its exact match; the two belong
    // together.
    xEditLST03 = entryBox(g, QStringLiteral("xEditLST03"), 52);
    xEditLST09 = entryBox(g, QStringLiteral("xEditLST09"), 52);
    xEditLST10 = entryBox(g, QStringLiteral("xEditLST10"), 0, QStringLiteral("999,999,999"));
    xEditLST12 = entryBox(g, QStringLiteral("xEditLST12"), 0, QStringLiteral("99,999,999"));
    xEditLST11 = entryBox(g, QStringLiteral("xEditLST11"), 0, QStringLiteral("9,999,999"));
    xEditLST04 = entryBox(g, QStringLiteral("xEditLST04"), 0, kLstAmountBoxMask);
    xEditLST06 = entryBox(g, QStringLiteral("xEditLST06"), 0, kLstAmountBoxMask);
    xEditLST05 = entryBox(g, QStringLiteral("xEditLST05"), 0, kLstAmountBoxMask);
    for (TxEdit* e : {xEditLST03, xEditLST09})
        e->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticText02 = clickableCaption(g, QStringLiteral("StaticText02"), QStringLiteral("*적요일자"));
    StaticText03 = clickableCaption(g, QStringLiteral("StaticText03"), QStringLiteral("*거래내용"));
    addMemo(page);
    CheckBoxLST02 = new QCheckBox(QStringLiteral("적요일자를 마지막 적요일자로 자동입력"), page);
    CheckBoxLST12 = new QCheckBox(QStringLiteral("거래금액의 10%를 부가세에 자동으로 할당합니다."), page);
    CheckBoxLST06 = new QCheckBox(QStringLiteral("거래금액을 입금금액에 자동으로 할당합니다."), page);
    CheckBoxLST02->setObjectName(QStringLiteral("CheckBoxLST02"));
    CheckBoxLST12->setObjectName(QStringLiteral("CheckBoxLST12"));
    CheckBoxLST06->setObjectName(QStringLiteral("CheckBoxLST06"));

    // The boxes follow the state (grey and closed in browse); what they show
    // and write is this window's own.
    for (TxEdit* e : {xEditLST02, xEditLST03, xEditLST09, xEditLST10, xEditLST12, xEditLST11, xEditLST04,
                      xEditLST06, xEditLST05})
        bindField(e, e->objectName().mid(5).replace(QStringLiteral("LST"), QStringLiteral("ZNLST")));
    setEntryBox(GroupBoxItem);

    onClick(StaticText02, [this] { PickDate(xEditLST02); });
    // The click runs the picker whether or not the box holds a text; Enter, below, runs it only
    // for an empty box.
    onClick(StaticText03, [this] { PickContent(); });
    // An untouched date mask still holds its separators, so emptiness is asked of maskEmpty and
    // not of the text's length.
    onEnterWhen(xEditLST02, [this] { return maskEmpty(xEditLST02->Text()); }, [this] { PickDate(xEditLST02); });
    onEnterWhen(xEditLST03, [this] { return xIsBlank(xEditLST03->Text()); }, [this] { PickContent(); });
    // Only the price box may work out the VAT. The VAT and quantity boxes go straight to the
    // amount, or a VAT typed by hand would be replaced on leaving its box.
    xEditLST10->OnExit = [this] { PriceLeft(); };
    xEditLST12->OnExit = [this] { AmountInputsLeft(); };
    xEditLST11->OnExit = [this] { AmountInputsLeft(); };
    // The key is looked at and left unchanged here; the unpaid figure is brought up to date while
    // the focus is still in the box.
    xEditLST06->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) PaidEntered();
    };
    // The unpaid box shows what the save stores, however the payment or the
    // amount was left.
    xEditLST06->OnExit = [this] { PaidEntered(); };
    // An amount typed by hand, without price or quantity, changes what is owed just as a payment
    // does.
    xEditLST04->OnExit = [this] { PaidEntered(); };
    // A click on an option works the amounts out as it says, typed or not.
    onClick(CheckBoxLST12, [this] {
        // An empty list can't equal the three remembered texts, so the check for unchanged inputs
        // lets this call through.
        m_amountInputs.clear();
        PriceLeft();
    });
    onClick(CheckBoxLST06, [this] {
        m_amountInputs.clear();
        // Enters at the amount and not at the price, so switching this option leaves the VAT as it
        // is. When nothing is being edited, both handlers return at once.
        AmountInputsLeft();
    });

    ButtonNew = roleButton(ListButton::New, "ButtonNew", QStringLiteral("신규입력[F2]"));
    ButtonChange = roleButton(ListButton::Change, "ButtonChange", QStringLiteral("자료수정[F3]"));
    ButtonDelete = roleButton(ListButton::Delete, "ButtonDelete", QStringLiteral("자료삭제[F4]"));
    ButtonReport = roleButton(ListButton::Print, "ButtonReport", QStringLiteral("보 고 서[F9]"));
    ButtonNew->setToolTip(QStringLiteral("새로운 거래내역을 입력합니다."));
    ButtonChange->setToolTip(QStringLiteral("현재 위치의 거래내역을 변경합니다."));
    ButtonDelete->setToolTip(QStringLiteral("현재 위치의 거래내역을 삭제합니다."));
    ButtonReport->setToolTip(QStringLiteral("거래내역 보고서를 인쇄합니다."));
    ButtonRecalc = actionButton("ButtonRecalc", QStringLiteral("잔액계산[F7]"), Right::None, Qt::Key_F7,
                                [this] { RecalcBalance(); });
    ButtonRecalc->setToolTip(QStringLiteral("잔액을 다시 계산합니다."));
    ButtonSet = actionButton("ButtonSet", QStringLiteral("환경설정"), Right::Sup, Qt::Key_unknown, [this] { Settings(); });
    // The save writes through the record module, which also recomputes the balances.
    ButtonSave = newButton("ButtonSave", QStringLiteral("자료저장[F12]"));
    onClick(ButtonSave, [this] { SaveEntry(); });
    // Ties the button to the edit state, and SaveEntry asks for that state again, because F12 is
    // bound to the same action.
    followEdit(ButtonSave);
    bindKey(Qt::Key_F12, ButtonSave);
    addCancelClose(QStringLiteral("완료[Esc]"));

    // Layout: the name, count and navigator; the grid; the entry box beside
    // the memo and options; the buttons.
    auto* top = new QHBoxLayout;
    LabelName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(LabelName, 1);
    top->addWidget(LabelCount);
    top->addWidget(createNavigator());

    auto* entry = new QGridLayout(GroupBoxItem);
    entry->setVerticalSpacing(2);
    auto caption = [g](const char* text) { return new QLabel(QString::fromUtf8(text), g); };
    entry->addWidget(StaticText02, 0, 0);
    entry->addWidget(xEditLST02, 0, 1);
    entry->addWidget(StaticText03, 1, 0);
    entry->addWidget(xEditLST03, 1, 1, 1, 3);
    entry->addWidget(caption(" 비고사항"), 2, 0);
    entry->addWidget(xEditLST09, 2, 1, 1, 3);
    entry->addWidget(caption(" 거래단가"), 3, 0);
    entry->addWidget(xEditLST10, 3, 1);
    entry->addWidget(caption(" 거래금액"), 3, 2);
    entry->addWidget(xEditLST04, 3, 3);
    entry->addWidget(caption(" 부 가 세"), 4, 0);
    entry->addWidget(xEditLST12, 4, 1);
    entry->addWidget(caption(" 입금금액"), 4, 2);
    entry->addWidget(xEditLST06, 4, 3);
    entry->addWidget(caption(" 수    량"), 5, 0);
    entry->addWidget(xEditLST11, 5, 1);
    entry->addWidget(caption(" 미수금액"), 5, 2);
    entry->addWidget(xEditLST05, 5, 3);
    for (TxEdit* e : {xEditLST02, xEditLST10, xEditLST12, xEditLST11})
        e->setFixedWidth(110);
    for (TxEdit* e : {xEditLST04, xEditLST06, xEditLST05})
        e->setFixedWidth(170);
    for (TxEdit* e : {xEditLST03, xEditLST09})
        e->setMinimumWidth(380);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral(" 참고사항"), page));
    side->addWidget(Memo88, 1);
    side->addWidget(CheckBoxLST02);
    side->addWidget(CheckBoxLST12);
    side->addWidget(CheckBoxLST06);

    auto* lower = new QHBoxLayout;
    lower->addWidget(GroupBoxItem);
    lower->addLayout(side, 1);

    layOutList(page, top, lower, {ButtonNew, ButtonChange, ButtonDelete, ButtonRecalc, ButtonReport, ButtonSet},
               {ButtonSave, ButtonCancel});
}

// Builds a read-only grid whose columns follow the captions by position, so a loaded row must hold
// its values in the caption order.
qb::kit::TxStringGrid* TFormZNLstMain::overviewGrid(QWidget* parent, const char* name, const QStringList& captions) {
    auto* grid = new qb::kit::TxStringGrid(parent);
    grid->setObjectName(QLatin1String(name));
    QList<TxColumn> columns;
    for (int k = 0; k < captions.size(); ++k) {
        // A column is taken as numeric by its caption, so a reworded caption can change its
        // alignment: "미수잔액" goes right because it contains "잔액", "업체명" goes left.
        const bool number = k == 0 || captions[k].contains(QStringLiteral("금액")) ||
                            captions[k].contains(QStringLiteral("잔액")) || captions[k] == QStringLiteral("거래단가") ||
                            captions[k] == QStringLiteral("부가세") || captions[k] == QStringLiteral("수량") ||
                            captions[k] == QStringLiteral("자료위치");
        columns.append(TxColumn(QStringLiteral("C%1").arg(k), captions[k], k == 0 ? 44 : 96, number ? 'R' : 'L'));
    }
    grid->setColumns(columns);
    // The running number stays in place while the 18 or 26 columns scroll sideways.
    grid->setFixedColumns(1);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

void TFormZNLstMain::buildOverviewTabs() {
    // Shared by both pages: the buttons come back through the reference parameters, so the members
    // are set before the clicks are connected further down.
    auto overviewButtons = [this](QWidget* page, const char* refresh, const char* excel, const char* closer,
                                  QPushButton*& r, QPushButton*& x, QPushButton*& c) {
        r = newButton(refresh, QStringLiteral(" 화면갱신[F4]"));
        x = newButton(excel, QStringLiteral(" 엑셀로 저장[F5] "));
        c = newButton(closer, QStringLiteral(" 닫기[Esc]"));
        // Moved to its own page, so that it is shown and hidden together with that page.
        for (QPushButton* b : {r, x, c})
            b->setParent(page);
        // Both overview pages bind these same three keys, each to its own buttons, and F4 also
        // stands on the delete button of the data page.
        bindKey(Qt::Key_F4, r);
        bindKey(Qt::Key_F5, x);
        bindKey(Qt::Key_Escape, c);
        onClick(c, [this] { close(); });
    };

    // Takes the captions from the same unit that builds the rows, which keeps headings and values
    // in step.
    GridReceivable = overviewGrid(TabReceivable, "GridReceivable", qb::company::LstReceivableCaptions());
    overviewButtons(TabReceivable, "ButtonRefresh1", "ButtonExcel1", "ButtonClose1", ButtonRefresh1, ButtonExcel1,
                    ButtonClose1);
    onClick(ButtonRefresh1, [this] { LoadReceivables(); });
    onClick(ButtonExcel1, [this] { ExportReceivables(); });
    auto* r = new QVBoxLayout(TabReceivable);
    auto* rk = new QHBoxLayout;
    rk->addStretch(1);
    for (QPushButton* b : {ButtonRefresh1, ButtonExcel1, ButtonClose1})
        rk->addWidget(b);
    r->addWidget(GridReceivable, 1);
    r->addLayout(rk);

    GridPeriod = overviewGrid(TabPeriod, "GridPeriod", qb::company::LstPeriodCaptions());
    overviewButtons(TabPeriod, "ButtonRefresh2", "ButtonExcel2", "ButtonClose2", ButtonRefresh2, ButtonExcel2,
                    ButtonClose2);
    onClick(ButtonRefresh2, [this] { LoadPeriodList(); });
    onClick(ButtonExcel2, [this] { ExportPeriod(); });
    StaticTextFrom = clickableCaption(TabPeriod, QStringLiteral("StaticTextFrom"), QStringLiteral("부터"));
    StaticTextTo = clickableCaption(TabPeriod, QStringLiteral("StaticTextTo"), QStringLiteral("까지"));
    // The same mask as the entry date, because LstPeriodRows compares these texts with the stored
    // dates character by character.
    xEditFrom = entryBox(TabPeriod, QStringLiteral("xEditFrom"), 0, QStringLiteral("9999.99.99"));
    xEditTo = entryBox(TabPeriod, QStringLiteral("xEditTo"), 0, QStringLiteral("9999.99.99"));
    for (TxEdit* e : {xEditFrom, xEditTo})
        e->setFixedWidth(100);
    onClick(StaticTextFrom, [this] { PickDate(xEditFrom); });
    onClick(StaticTextTo, [this] { PickDate(xEditTo); });
    auto* p = new QVBoxLayout(TabPeriod);
    auto* pk = new QHBoxLayout;
    pk->addWidget(xEditFrom);
    pk->addWidget(StaticTextFrom);
    pk->addWidget(xEditTo);
    pk->addWidget(StaticTextTo);
    pk->addStretch(1);
    for (QPushButton* b : {ButtonRefresh2, ButtonExcel2, ButtonClose2})
        pk->addWidget(b);
    p->addWidget(GridPeriod, 1);
    p->addLayout(pk);
}

// ---------------------------------------------------------------- show and close

void TFormZNLstMain::OpenTables() {
    m_dataFolder = xServerName();
    OpenZNLST(m_dataFolder, m_table, true, false);
    // The scope set next is a range of keys in this order, so the tag has to be chosen first.
    m_table.setOrderTag(QStringLiteral("ZNLST01"));
    // The owner's rows lie together in this order: the list reads them, not the table.
    m_table.setScope(OwnerKey(), OwnerKey());
    // The scope limits what is read; the query states the owner condition again and is the one
    // PrintRecords saves and narrows.
    m_table.setQuery(qb::company::LstOwnerFilter(OwnerKey()));
    // The table is handed to the list only after order, scope and query are set, so the list
    // starts with the owner's rows.
    takeTable();
    // Only owners of kind "C" are looked up as companies; for another kind no check is set up
    // here.
    if (OwnerKind == QLatin1String("C")) watchOwner(xOwnerCheck::company(m_dataFolder, OwnerNo));
}

void TFormZNLstMain::ReopenOnOwner(const QString& newNo) {
    // Set before the scope and the query, which are both built for the new number.
    OwnerNo = newNo;
    m_table.setScope(OwnerKey(), OwnerKey());
    m_table.setQuery(qb::company::LstOwnerFilter(OwnerKey()));
    // Goes to the last of the owner's rows, the one that carries the latest balance, before the
    // base form takes over.
    m_table.goBottom();
    TxOwnerListForm::ReopenOnOwner(newNo);
}

void TFormZNLstMain::FormShow() {
    PageControl->setCurrentWidget(TabData);
    LabelName->setText(QStringLiteral(" ") + xTrim(OwnerName));
    // The options and the period are put in place before the base form is shown, so the first
    // entry already follows them.
    const qb::company::LstOptions o = qb::company::LstOptions::Read();
    CheckBoxLST02->setChecked(o.lastDate);
    CheckBoxLST12->setChecked(o.vat);
    CheckBoxLST06->setChecked(o.paid);
    const QDate today = qb::Clock::today();
    // The 01 is literal text in the format: the period runs from the first day of the current
    // month to today.
    xEditFrom->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    xEditTo->SetText(xDateStr(today));
    TxListForm::FormShow();
}

void TFormZNLstMain::FormClose() {
    // The base form closes first; the options are then taken from the boxes, which still exist,
    // and stored for the next opening.
    TxListForm::FormClose();
    qb::company::LstOptions o;
    o.lastDate = CheckBoxLST02->isChecked();
    o.vat = CheckBoxLST12->isChecked();
    o.paid = CheckBoxLST06->isChecked();
    o.Write();
}

QString TFormZNLstMain::CounterText() const {
    if (!m_table.active()) return QString();
    // Counting needs a table that is not const, although the counter text is asked of a const
    // window.
    auto& t = const_cast<qb::tables::DataSet&>(m_table);
    return QStringLiteral("%1 건").arg(t.count());
}

void TFormZNLstMain::StateEntered() {
    const bool edit = editing();
    // One button serves two purposes: it cancels during an edit and otherwise finishes the window,
    // so its caption follows the state and it is never disabled here.
    ButtonCancel->setText(edit ? QStringLiteral("취소[Esc]") : QStringLiteral("완료[Esc]"));
    ButtonCancel->setEnabled(true);
    Memo88->setReadOnly(!edit);
    QPalette p = Memo88->palette();
    // White on blue while the memo can be typed into, blue on the form's colour while it can only
    // be read.
    p.setColor(QPalette::Base, edit ? qb::kit::toQColor(kLstMemoBlue) : qb::kit::toQColor(formColor()));
    p.setColor(QPalette::Text, edit ? QColor(Qt::white) : qb::kit::toQColor(kLstMemoBlue));
    Memo88->setPalette(p);
    // A change starts from the row as stored.
    if (state() == qb::kit::ListState::Change) LoadEntry();
    // The overview pages are closed during an edit, so the user can't leave a half-typed entry
    // behind on the data page.
    for (QWidget* w : {static_cast<QWidget*>(TabReceivable), static_cast<QWidget*>(TabPeriod)})
        PageControl->setTabEnabled(PageControl->indexOf(w), !edit);
}

// ---------------------------------------------------------------- entry

LstEntry TFormZNLstMain::Input() const {
    // Takes the boxes as they stand. The unpaid figure goes along, but SaveLstEntry works it out
    // anew from the amount and the payment.
    LstEntry e;
    e.date = xEditLST02->Text();
    e.content = xEditLST03->Text();
    e.note = xEditLST09->Text();
    e.price = xStrToInt64(xEditLST10->Text());
    e.vat = xStrToInt64(xEditLST12->Text());
    e.qty = xStrToInt64(xEditLST11->Text());
    e.amount = xStrToInt64(xEditLST04->Text());
    e.paid = xStrToInt64(xEditLST06->Text());
    e.unpaid = xStrToInt64(xEditLST05->Text());
    // The edit control separates lines with LF and the table holds CR LF. ShowEntry turns it back;
    // without that pair of steps each save would change the line ends.
    e.memo = Memo88->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return e;
}

void TFormZNLstMain::ShowEntry(const LstEntry& e) {
    xEditLST02->SetText(e.date);
    xEditLST03->SetText(e.content);
    xEditLST09->SetText(e.note);
    xEditLST10->SetText(lstNumberText(e.price));
    xEditLST12->SetText(lstNumberText(e.vat));
    xEditLST11->SetText(lstNumberText(e.qty));
    xEditLST04->SetText(lstNumberText(e.amount));
    xEditLST06->SetText(lstNumberText(e.paid));
    xEditLST05->SetText(lstNumberText(e.unpaid));
    QString memo = e.memo;
    Memo88->setPlainText(memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Comes after the boxes are filled, so a row just shown counts as unchanged: passing through
    // its boxes doesn't recompute an amount that was stored differently.
    m_amountInputs = amountInputs();
}

// The three texts that decide the amount. They are compared as text, so a figure retyped in
// another form counts as a change.
QStringList TFormZNLstMain::amountInputs() const {
    return {xEditLST10->Text(), xEditLST12->Text(), xEditLST11->Text()};
}

void TFormZNLstMain::ClearEntry() {
    // The date shown stays for the next row when the option says so.
    const QString shown = xEditLST02->Text();
    LstEntry e;
    // Today stands in when the option is off or the date box is empty. The remaining fields start
    // from the defaults of LstEntry, which are empty or 0.
    e.date = CheckBoxLST02->isChecked() && !maskEmpty(shown) ? shown : xDateStr(qb::Clock::today());
    ShowEntry(e);
}

void TFormZNLstMain::LoadEntry() {
    // With no table or no row at hand the boxes are emptied, so figures of an earlier row don't
    // remain on show.
    if (!m_table.active() || m_table.eof()) {
        ShowEntry(LstEntry{});
        return;
    }
    ShowEntry(qb::company::ReadLstEntry(m_table));
}

void TFormZNLstMain::SaveEntry() {
    if (!editing()) return;
    // Comes before the boxes are read: a focused price or quantity box works out its figures on
    // being left, and F12 can be pressed while the cursor is still in it.
    if (!leaveFocusedBox()) return;
    // Asked before the table is touched, so that the message can name the box and put the cursor
    // into it.
    if (!FiguresFit()) return;
    QString recalcError;
    // When the save does not go through, the method ends here with the edit still open and the
    // typed texts in place.
    if (!SaveShown([&] {
            recalcError = qb::company::SaveLstEntry(m_table, state() == qb::kit::ListState::New, OwnerNo,
                                                    OwnerKind, Input(), [this] { checkOwner(); });
        }))
        return;
    // Leaves the edit state before the list is refreshed and the current row shown, so that the
    // boxes then hold the row as stored.
    EnterBrowse();
    RefreshList();
    ShowCurrent();
    // Shown last, because the row is saved by now and only the recompute of the balances has
    // failed.
    if (!recalcError.isEmpty()) xMessage(recalcError);
}

// Compares each figure with the width of its field and stops at the first that is too long. The
// amount boxes accept more digits than the fields do, so this can happen with ordinary products.
bool TFormZNLstMain::FiguresFit() {
    const LstEntry e = Input();
    // The unpaid figure is worked out from the amount and the payment; the
    // payment is where it is put right.
    const struct {
        TxEdit* named;
        TxEdit* focus;
        const char* field;
        qint64 value;
    } figures[] = {
        {xEditLST10, xEditLST10, "ZNLST10", e.price},
        {xEditLST12, xEditLST12, "ZNLST12", e.vat},
        {xEditLST11, xEditLST11, "ZNLST11", e.qty},
        {xEditLST04, xEditLST04, "ZNLST04", e.amount},
        {xEditLST06, xEditLST06, "ZNLST06", e.paid},
        {xEditLST05, xEditLST06, "ZNLST05", qb::company::LstUnpaid(e.amount, e.paid).value_or(0)},
    };
    for (const auto& f : figures) {
        const int width = m_table.fieldWidth(QLatin1String(f.field));
        // The sign counts as a character: -12345 needs a width of 6. A field without a known width
        // is passed over.
        if (width <= 0 || QString::number(f.value).size() <= width) continue;
        // Builds the limit from nines: a width of 6 gives 999999, or -99999 for a negative figure.
        // Since the figure is longer than the field, at most 18 nines arise, and those fit 64
        // bits.
        const QString nines(f.value < 0 ? width - 1 : width, u'9');
        const QString limit = qb::company::LstMoney(f.value < 0 ? -nines.toLongLong() : nines.toLongLong(), {});
        xMessage(figureTooLargeText(f.named, limit, qb::company::LstMoney(f.value, {})));
        // For the unpaid figure the named box and the focused one differ: the cursor goes to the
        // payment, as typing over the unpaid box would not change what is stored.
        f.focus->setFocus(Qt::OtherFocusReason);
        f.focus->selectAll();
        return false;
    }
    return true;
}

QString TFormZNLstMain::DeleteQuestion() const {
    // Names the row by its date and content, so the user can see which one is about to go.
    return m_table.fieldTrim(QStringLiteral("ZNLST02")) + QLatin1Char(' ') +
           xTrim(m_table.field(QStringLiteral("ZNLST03"))) + QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

void TFormZNLstMain::DeleteCurrent() {
    // A failed deletion raises an error; the text that comes back is about the balances alone,
    // after the row has gone.
    const QString recalcError = qb::company::DeleteLstRow(m_table, OwnerKey());
    if (!recalcError.isEmpty()) xMessage(recalcError);
}

void TFormZNLstMain::RecalcBalance() {
    if (!m_table.active()) return;
    {
        // The inner block ends the wait cursor before the list is drawn again. An error from the
        // walk leaves the method here and is not turned into a message as it is after a save.
        qb::kit::WaitCursor wait;
        qb::company::RecalcLstBalance(m_dataFolder, OwnerKey());
    }
    RefreshList();
    ShowCurrent();
}

void TFormZNLstMain::PriceLeft() {
    if (!editing()) return;
    // Passing through the boxes works nothing out: an amount typed without a
    // price stays as it is.
    if (amountInputs() == m_amountInputs) return;
    // The VAT is replaced before the amount is worked out, which includes it. With price 10,000
    // and quantity 3 the VAT becomes 1,000 and the amount 33,000.
    if (CheckBoxLST12->isChecked())
        xEditLST12->SetText(QString::number(qb::company::LstVat(xStrToInt64(xEditLST10->Text()))));
    // m_amountInputs has not been renewed yet, so the check at the start of the next method still
    // sees the new price.
    AmountInputsLeft();
}

void TFormZNLstMain::AmountInputsLeft() {
    if (!editing()) return;
    // An amount corrected by hand survives later visits to these boxes, as long as none of their
    // three texts changes.
    if (amountInputs() == m_amountInputs) return;
    // Remembered after the VAT was filled in, so leaving the VAT box right afterwards counts as
    // unchanged.
    m_amountInputs = amountInputs();
    const qint64 amount =
        qb::company::LstAmount(xStrToInt64(xEditLST11->Text()), xStrToInt64(xEditLST10->Text()), xStrToInt64(xEditLST12->Text()));
    xEditLST04->SetText(QString::number(amount));
    // With the option off, a payment typed earlier stays and only the unpaid figure moves with the
    // new amount.
    if (CheckBoxLST06->isChecked()) xEditLST06->SetText(QString::number(amount));
    // Called last, since it reads the amount and the payment from the boxes just filled.
    PaidEntered();
}

void TFormZNLstMain::PaidEntered() {
    if (!editing()) return;
    const std::optional<qint64> unpaid =
        qb::company::LstUnpaid(xStrToInt64(xEditLST04->Text()), xStrToInt64(xEditLST06->Text()));
    // Without an amount the box is emptied instead of showing 0 or a negative figure; such a row
    // is a payment alone.
    xEditLST05->SetText(unpaid ? QString::number(*unpaid) : QString());
}

void TFormZNLstMain::PickDate(TxEdit* box) {
    // The two period dates use this method too and can be picked at any time; the entry's date can
    // be changed only during an edit.
    if (box == xEditLST02 && !editing()) return;
    QString date = box->Text();
    // The box keeps its text unless the calendar reports a choice.
    if (xCalendar(date)) box->SetText(date);
    box->setFocus();
}

void TFormZNLstMain::PickContent() {
    if (!editing()) return;
    TxTable pick;
    pick.Owner = this;
    // The content in the box is replaced only when the picker reports a choice; the focus returns
    // to the box either way.
    if (pick.Execute(QStringLiteral("ZNLST03"))) xEditLST03->SetText(pick.Value);
    xEditLST03->setFocus();
}

// ---------------------------------------------------------------- statement and settings

void TFormZNLstMain::PrintRecords() {
    if (!m_table.active()) return;
    // The statement takes the company's number as stored now.
    followOwner();
    TFormZNScope01 scope(this);
    scope.exec();
    // Leaves before the query is changed, so a cancelled dialog has nothing to put back.
    if (scope.ScopeMode == 0) return;
    const qb::company::LstStatement s =
        qb::company::LstStatementOf(OwnerNo, OwnerName, OwnerKind, scope.Scope());
    // Query and position are saved before the guard is set up, and the guard before the query
    // changes, so an error during printing also restores the list.
    const QString base = m_table.query();
    const qint64 rec = m_table.recNo();
    // The window's rows and place come back however the print ends.
    const auto restore = qScopeGuard([&] {
        m_table.setQuery(base);
        // When the earlier row can't be reached again, the list stands on its last row.
        if (!m_table.go(rec)) m_table.goBottom();
        RefreshList();
        ShowCurrent();
    });
    // The statement's filter repeats the owner condition and so can replace the window's query;
    // the owner's scope stays in force beside it.
    m_table.setQuery(s.filter);
    m_table.goTop();
    TZNPrtR0 print;
    // The report walks the window's own table and moves its position, which is why the guard above
    // returns to the saved row.
    print.Table = &m_table;
    print.AskRange = true;
    print.Print(s.title);
}

void TFormZNLstMain::Settings() {
    TFormZNLstSet window(this);
    window.exec();
}

// ---------------------------------------------------------------- overviews

void TFormZNLstMain::LoadReceivables() {
    qb::kit::WaitCursor wait;
    // Loads for the window's kind, not for its owner: the list covers the other companies as well.
    GridReceivable->loadRows(qb::company::LstReceivableRows(xServerName(), OwnerKind));
    if (GridReceivable->rowCount() > 1) GridReceivable->setFocus();
}

void TFormZNLstMain::LoadPeriodList() {
    qb::kit::WaitCursor wait;
    // The dates go over as typed text. An end date before the start date gives an empty list, as
    // the first row found already lies past the end.
    GridPeriod->loadRows(qb::company::LstPeriodRows(xServerName(), OwnerKind, xEditFrom->Text(), xEditTo->Text()));
}

void TFormZNLstMain::exportOverview(qb::kit::TxStringGrid* grid, const QString& name, const QString& section) {
    const QString file = xDocExcelFile(name, true);
    // The DOC folder is made before the export starts, so a first export does not depend on it
    // being there.
    qb::paths::makeDir(qb::paths::join(xProgramDir(), QStringLiteral("DOC")));
    xExcelFromGrid(this, grid, section, file);
}

void TFormZNLstMain::ExportReceivables() {
    // Exports the rows as the grid holds them; changes made in the table since the last load
    // appear only after a refresh.
    exportOverview(GridReceivable, QStringLiteral("업체미수"), QStringLiteral("ZNLstMisu"));
}

void TFormZNLstMain::ExportPeriod() {
    // Has a file name and a section of its own, so it is kept apart from the export of the
    // balances.
    exportOverview(GridPeriod, QStringLiteral("기간거래"), QStringLiteral("ZNLstTerm"));
}
