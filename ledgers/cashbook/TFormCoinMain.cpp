/*
 * Runs the money ledger's window: the list of one month, the entry boxes below it, and the buttons
 * for months, reports and import. TxLedgerForm drives the states and calls back here to load,
 * check and write an entry, while the rules for entries and balances sit in CoinRecords. Every
 * month change ends in openMonth(), which reopens m_table, the one data set shared by the list,
 * the search, the summary reports and the import. A save runs BeforeSave(), WriteEntry() and
 * AfterSave() in that order, with m_oldDay carrying the entry's former day from the first to the
 * last.
 */
#include "ledgers/cashbook/TFormCoinMain.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"
#include "ledgers/cashbook/TFormCoinBefore.h"
#include "ledgers/cashbook/TFormCoinFound.h"
#include "ledgers/cashbook/TFormCoinSort.h"
#include "ledgers/cashbook/TFormZNScope93.h"
#include "ledgers/cashbook/TZNCoinImport.h"
#include "ledgers/cashbook/TZNPrt91.h"
#include "ledgers/cashbook/TZNPrt92.h"
#include "ledgers/cashbook/TZNPrt97.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::ledgers {

using kit::ListButton;
using kit::Right;
using kit::TxColumn;

namespace {

const QString kCoinKey = QStringLiteral("CoinMain");
// The balance column, always ($FAEDDA).
constexpr quint32 kCoinKindColor = 0x00FFFF; // yellow

bool isCoinEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString amountText(qint64 value) {
    return QString::number(value);
}

} // namespace

// Static because coinLook() needs the columns before the window exists, and TFormCoinBefore builds
// its own list from them.
QList<TxColumn> TFormCoinMain::Columns() {
    return {
        {QStringLiteral("ZNB01"), QStringLiteral("일"), 30, 'C'},
        {QStringLiteral("ZNB02"), QStringLiteral("적 요"), 84},
        {QStringLiteral("ZNB03"), QStringLiteral("비 고"), 110},
        {QStringLiteral("ZNB12"), QStringLiteral("지 출"), 82, 'R', QStringLiteral("###,###,###")},
        {QStringLiteral("ZNB11"), QStringLiteral("수 입"), 82, 'R', QStringLiteral("###,###,###")},
        TxColumn(QStringLiteral("ZNB13"), QStringLiteral("잔 액"), 86, 'R', QStringLiteral("###,###,###"))
            .colored(kBalanceColumnColor),
        {QStringLiteral("ZNB14"), QStringLiteral("부가세"), 64, 'R', QStringLiteral("##,###,##0")},
        {QStringLiteral("ZNB04"), QStringLiteral("기타사항"), 84},
        {QStringLiteral("ZNB05"), QStringLiteral("VAT"), 36, 'C'},
    };
}

namespace {

// Evaluated as an argument of the base constructor, so it may not touch members of the window.
LedgerLook coinLook() {
    LedgerLook l;
    l.objectName = "FormCoinMain";
    l.caption = QStringLiteral(" 금전관리");
    l.key = kCoinKey;
    // A window of the run among the others; its order lives while it is open.
    l.onTop = false;
    l.keepSort = false;
    l.columns = TFormCoinMain::Columns();
    return l;
}

} // namespace

TFormCoinMain::TFormCoinMain(QWidget* parent) : TxLedgerForm(coinLook(), parent) {
    LabelCount = StaticTextRec;
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    // The exported fields are a list of their own: ZNB09, the note, goes out although the grid has
    // no column for it, and ZNB05 stays behind. A new grid column does not reach the export by
    // itself.
    ActionExcel = xAddExcelItem(DBGrid1, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                                kCoinKey,
                                {{QStringLiteral("ZNB01"), QStringLiteral("일자")},
                                 {QStringLiteral("ZNB02"), QStringLiteral("적요")},
                                 {QStringLiteral("ZNB03"), QStringLiteral("비고")},
                                 {QStringLiteral("ZNB12"), QStringLiteral("지출")},
                                 {QStringLiteral("ZNB11"), QStringLiteral("수입")},
                                 {QStringLiteral("ZNB13"), QStringLiteral("잔액")},
                                 {QStringLiteral("ZNB14"), QStringLiteral("부가세")},
                                 {QStringLiteral("ZNB04"), QStringLiteral("기타사항")},
                                 {QStringLiteral("ZNB09"), QStringLiteral("메 모 장")}});
    ActionImport = DBGrid1->addPopupItem(QStringLiteral("&2. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"),
                                         [this] { ImportSheet(); });
    // Ties the import to browsing, so that a sheet is not brought in while an entry is being
    // edited.
    followBrowse(ActionImport);
    // The 3 continues the numbering of the menu between "&2" and "&4"; adding an item above means
    // renumbering these.
    DBGrid1->addFontItem(kit::TxGridView::fontItemCaption(3));
    DBGrid1->addResetItem(QStringLiteral("&4. 셀순서 초기화 - 프로그램을 다시 실행하면 설정한 셀순서가 무시됩니다"));

    // layOut() places the widgets the other two calls create, so it has to come last.
    buildEntry();
    buildButtons();
    layOut();
}

TFormCoinMain::~TFormCoinMain() = default;

// ---------------------------------------------------------------- layout

void TFormCoinMain::buildEntry() {
    xEditZNB01 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB01"), 2, QStringLiteral("99"));
    xEditZNB02 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB02"), 12);
    xEditZNB02->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditGubun = new TxEdit(GroupBoxItem);
    xEditGubun->setObjectName(QStringLiteral("xEditGubun"));
    // The kind is derived from the amounts or the chosen summary word and is not stored, so the
    // user can neither type in this box nor reach it with Tab.
    xEditGubun->setReadOnly(true);
    xEditGubun->setFocusPolicy(Qt::NoFocus);
    xEditGubun->SetColor(kCoinKindColor);
    xEditZNB12 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB12"), 0, QStringLiteral("999,999,999"));
    xEditZNB11 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB11"), 0, QStringLiteral("999,999,999"));
    CheckBoxZNB05 = new QCheckBox(QStringLiteral("부가세가 포함되어있습니다."), GroupBoxItem);
    CheckBoxZNB05->setObjectName(QStringLiteral("CheckBoxZNB05"));
    xEditZNB14 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB14"), 0, QStringLiteral("99,999,999"));
    xEditZNB03 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB03"), 26);
    xEditZNB03->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNB04 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB04"), 26);
    xEditZNB04->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextZNB01 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB01"), QStringLiteral(" 적요일자"));
    StaticTextZNB02 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB02"), QStringLiteral("*적    요"));

    QFont fixed(QStringLiteral("NanumGothicCoding"));
    fixed.setStyleHint(QFont::Monospace);
    Memo09->setFont(fixed);

    // The boxes follow the state (colours, closed in browse); what they show
    // and write is this window's own (LoadEntry, WriteEntry).
    bindField(xEditZNB01, QStringLiteral("ZNB01"));
    bindField(xEditZNB02, QStringLiteral("ZNB02"));
    bindField(xEditZNB12, QStringLiteral("ZNB12"));
    bindField(xEditZNB11, QStringLiteral("ZNB11"));
    // "VAT" must stay the same text that ReadCoinEntry compares with and WriteCoinEntry stores.
    bindCheck(CheckBoxZNB05, QStringLiteral("ZNB05"), QStringLiteral("VAT"));
    bindField(xEditZNB14, QStringLiteral("ZNB14"));
    bindField(xEditZNB03, QStringLiteral("ZNB03"), true);
    bindField(xEditZNB04, QStringLiteral("ZNB04"), true);
    setEntryBox(GroupBoxItem);

    // Each call hangs the next box behind the one placed before, so the calls have to follow the
    // chain from day to other. The kind box is left out, as it takes no focus.
    setTabOrder(xEditZNB01, xEditZNB02);
    setTabOrder(xEditZNB02, xEditZNB12);
    setTabOrder(xEditZNB12, xEditZNB11);
    setTabOrder(xEditZNB11, CheckBoxZNB05);
    setTabOrder(CheckBoxZNB05, xEditZNB14);
    setTabOrder(xEditZNB14, xEditZNB03);
    setTabOrder(xEditZNB03, xEditZNB04);

    onClick(StaticTextZNB01, [this] { PickDay(); });
    onClick(StaticTextZNB02, [this] { PickSummary(false); });
    // Shows the day as it will be stored as soon as the box is left: "5" turns into "05".
    xEditZNB01->OnExit = [this] { xEditZNB01->SetText(CoinDay(xEditZNB01->Text())); };
    xEditZNB02->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // The trim matters: ClearEntry() fills the summary with one space, which must still count
        // as empty for Enter to open the word list.
        if (!isCoinEnter(key) || !xTrim(xEditZNB02->Text()).isEmpty()) return;
        // The key is passed by reference; setting it to 0 uses up the Enter, so the box does not
        // also act on it after the word list closes.
        key = 0;
        kit::guarded([this] { PickSummary(true); });
    };
    // Leaving either amount box computes the VAT anew and replaces an amount typed by hand. The
    // VAT box comes later in the tab order, so a correction typed there lasts as long as neither
    // amount box is left again.
    xEditZNB12->OnExit = [this] { RecomputeVat(); };
    xEditZNB11->OnExit = [this] { RecomputeVat(); };
    // clicked, not toggled: ShowEntry() sets the box by code, which does not emit clicked. With
    // toggled, loading an entry could set off a recompute and move the focus.
    connect(CheckBoxZNB05, &QCheckBox::clicked, this, kit::guard([this] {
                if (!editing()) return;
                RecomputeVat();
                xEditZNB03->setFocus();
                xEditZNB03->selectAll();
            }));
}

void TFormCoinMain::buildButtons() {
    setSortDialog<TFormCoinSort>();
    // Goes through newEntry() instead of a plain list button, because the month's table may have
    // to be opened again first.
    ButtonNew = actionButton("ButtonNew", QStringLiteral("신규입력[F2]"), Right::Add, Qt::Key_F2,
                             [this] { newEntry(); });
    ButtonChange = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    ButtonFind = addButton(ListButton::Search, QStringLiteral("자료찾기[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    ButtonBalance = addButton(ListButton::All, QStringLiteral("잔액계산[F7]"));
    ButtonTotals = addButton(ListButton::Print, QStringLiteral("적요별 집계현황표[F9]"));
    // The save and cancel buttons are handed to layOutLedger() apart from the button rows. Cancel
    // and close both carry Esc in their captions: one ends an edit, the other the window.
    ButtonSave = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    ButtonCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    nameButtons({{ButtonNew, "ButtonNew"},
                 {ButtonChange, "ButtonChange"},
                 {ButtonDelete, "ButtonDelete"},
                 {ButtonFind, "ButtonFind"},
                 {ButtonSort, "ButtonSort"},
                 {ButtonBalance, "ButtonBalance"},
                 {ButtonTotals, "ButtonTotals"},
                 {ButtonSave, "ButtonSave"},
                 {ButtonCancel, "ButtonCancel"},
                 {ButtonClose, "ButtonClose"}});

    // The period and detail reports have no ListButton kind here, so the click, the state, the
    // print right and the key are each wired by hand. The totals report uses the Print kind and
    // arrives through PrintRecords().
    ButtonPeriod = newButton("ButtonPeriod", QStringLiteral("기간별 세부내역서[F8]"));
    onClick(ButtonPeriod, [this] { PrintPeriod(); });
    followBrowse(ButtonPeriod, Right::Prt);
    bindKey(Qt::Key_F8, ButtonPeriod);
    ButtonDetail = newButton("ButtonDetail", QStringLiteral("적요별 세부내역서[F10]"));
    onClick(ButtonDetail, [this] { PrintDetail(); });
    followBrowse(ButtonDetail, Right::Prt);
    bindKey(Qt::Key_F10, ButtonDetail);
    ButtonBefore = newButton("ButtonBefore", QStringLiteral("전월자료 가져오기 [F11]"));
    onClick(ButtonBefore, [this] { CopyFromPreviousMonth(); });
    // The opposite of the other extra buttons: copying fills the entry boxes, so it is offered
    // only during an edit.
    followEdit(ButtonBefore);
    bindKey(Qt::Key_F11, ButtonBefore);

    // Takes a function instead of a month, because the target has to be worked out at the click. A
    // fixed value would keep pointing at the neighbours of the month shown when the window was
    // built.
    auto monthButton = [this](const char* name, const QString& caption, std::function<CoinMonth()> to) {
        QPushButton* b = newButton(name, caption);
        onClick(b, [this, to = std::move(to)] { SetMonth(to()); });
        followBrowse(b);
        return b;
    };
    ButtonPrevMonth = monthButton("ButtonPrevMonth", QStringLiteral("이전달"), [this] { return m_month.previous(); });
    ButtonNextMonth = monthButton("ButtonNextMonth", QStringLiteral("다음달"), [this] { return m_month.next(); });
    // Asks the clock at each click, so a window left open past the end of a month still jumps to
    // the right one.
    ButtonThisMonth =
        monthButton("ButtonThisMonth", QStringLiteral("금월"), [] { return CoinMonth::of(Clock::today()); });
    ButtonCalendar = newButton("ButtonCalendar", QStringLiteral("달력보기"));
    onClick(ButtonCalendar, [this] {
        QString date;
        if (!xCalendar(date)) return;
        // Only year and month count: "2024.03.15" gives characters 0 to 3 as 2024 and 5 to 6 as 3.
        // The day picked is ignored.
        SetMonth({xStrToInt(date.mid(0, 4)), xStrToInt(date.mid(5, 2))});
    });
    followBrowse(ButtonCalendar);
}

void TFormCoinMain::layOut() {
    QFont big = font();
    big.setPointSize(20);
    big.setBold(true);
    LabelYear = new QLabel(this);
    LabelYear->setObjectName(QStringLiteral("LabelYear"));
    LabelMonth = new QLabel(this);
    LabelMonth->setObjectName(QStringLiteral("LabelMonth"));
    for (QLabel* l : {LabelYear, LabelMonth}) {
        l->setFont(big);
        l->setStyleSheet(QStringLiteral("color: red;"));
    }

    QGridLayout* entry = entryGrid();
    entry->addWidget(StaticTextZNB01, 0, 0);
    entry->addWidget(xEditZNB01, 0, 1);
    entry->addWidget(StaticTextZNB02, 1, 0);
    entry->addWidget(xEditZNB02, 1, 1);
    entry->addWidget(xEditGubun, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral(" 지 출 액"), GroupBoxItem), 2, 0);
    // Spans two columns, because the row above needs a third one for the kind box beside the
    // summary.
    entry->addWidget(xEditZNB12, 2, 1, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral(" 수 입 액"), GroupBoxItem), 3, 0);
    entry->addWidget(xEditZNB11, 3, 1, 1, 2);
    entry->addWidget(CheckBoxZNB05, 4, 0, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral(" 부 가 세"), GroupBoxItem), 5, 0);
    entry->addWidget(xEditZNB14, 5, 1, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral(" 비    고"), GroupBoxItem), 6, 0);
    entry->addWidget(xEditZNB03, 6, 1, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral(" 기타사항"), GroupBoxItem), 7, 0);
    entry->addWidget(xEditZNB04, 7, 1, 1, 2);
    xEditZNB01->setFixedWidth(36);
    xEditZNB02->setFixedWidth(110);
    xEditGubun->setFixedWidth(50);
    for (TxEdit* e : {xEditZNB12, xEditZNB11, xEditZNB14})
        e->setFixedWidth(110);
    // Narrow enough that every column of the list shows at the window's first size.
    for (TxEdit* e : {xEditZNB03, xEditZNB04})
        e->setFixedWidth(170);

    LedgerLayout l;
    // Labels and buttons appear in the order listed; the year and month labels stay empty until
    // openMonth() fills them.
    l.top = {LabelYear, new QLabel(QStringLiteral("년"), this), LabelMonth, new QLabel(QStringLiteral("월"), this),
             ButtonPrevMonth, ButtonNextMonth, ButtonThisMonth, ButtonCalendar};
    l.memoCaption = new QLabel(QStringLiteral(" 참고사항"), this);
    l.editExtras = {ButtonBefore};
    l.firstRow = {ButtonNew, ButtonChange, ButtonDelete, ButtonFind, ButtonSort, ButtonBalance};
    l.secondRow = {ButtonPeriod, ButtonTotals, ButtonDetail, ButtonClose};
    l.size = QSize(1010, 600);
    layOutLedger(l, ButtonSave, ButtonCancel);
}

// ---------------------------------------------------------------- months

void TFormCoinMain::SetMonth(const CoinMonth& month) {
    // openMonth() reads m_month for the labels, the table and the titles, so it is set first.
    m_month = month;
    OpenMonth();
}

void TFormCoinMain::OpenMonth() {
    openMonth(true);
}

void TFormCoinMain::openMonth(bool keepOrder) {
    const kit::WaitCursor wait;
    LabelYear->setText(m_month.yearText());
    LabelMonth->setText(m_month.monthText());
    // The chosen order stays over month changes while the window is open.
    const int order = keepOrder && m_table.active() ? m_table.order() : 1;
    OpenCoinMonth(m_dataFolder, m_table, m_month, true);
    m_table.setOrder(order);
    // After setOrder(), since the last entry depends on the order: in day order the window opens
    // on the month's latest day.
    m_table.goBottom();
    // The same data set object serves every month, so the base needs it only once; later openings
    // just refresh the list.
    if (table() != &m_table) setTable(&m_table);
    DBGrid1->markSortColumn();
    RefreshList();
    ShowCurrent();
}

void TFormCoinMain::newEntry() {
    // A month whose table could not be opened (a full disk) is opened again:
    // the user is told why it still cannot be, or goes on once it can. A
    // table whose folder went is said missing, as the cards say it.
    if (!m_table.active() || !paths::exists(m_table.path())) openMonth(true);
    NewRecord();
}

QString TFormCoinMain::monthTitle() const {
    // The month is not padded here: March 2024 reads "2024년 3월", unlike the label, which shows
    // "03".
    return QStringLiteral("해당년월: %1년 %2월").arg(m_month.year).arg(m_month.month);
}

void TFormCoinMain::OpenTables() {
    // Both members are needed by openMonth(), so they are set before it runs. Each show starts
    // again at the current month.
    m_dataFolder = xServerName();
    m_month = CoinMonth::of(Clock::today());
    // A fresh show starts in day order.
    openMonth(false);
}

// ---------------------------------------------------------------- entry

CoinEntry TFormCoinMain::Input() const {
    CoinEntry e;
    e.day = xEditZNB01->Text();
    e.summary = xEditZNB02->Text();
    e.remark = xEditZNB03->Text();
    e.other = xEditZNB04->Text();
    e.vat = CheckBoxZNB05->isChecked();
    e.expense = xStrToInt(xEditZNB12->Text());
    e.income = xStrToInt(xEditZNB11->Text());
    e.vatAmount = xStrToInt(xEditZNB14->Text());
    e.note = MemoText();
    return e;
}

// Fills every entry box at once. The kind comes separately because a stored entry and a copied one
// derive it by different rules, CoinKind and CopiedCoinKind.
void TFormCoinMain::ShowEntry(const CoinEntry& e, const QString& kind) {
    xEditZNB01->SetText(e.day);
    xEditZNB02->SetText(e.summary);
    xEditGubun->SetText(kind);
    xEditZNB12->SetText(amountText(e.expense));
    xEditZNB11->SetText(amountText(e.income));
    CheckBoxZNB05->setChecked(e.vat);
    xEditZNB14->SetText(amountText(e.vatAmount));
    xEditZNB03->SetText(e.remark);
    xEditZNB04->SetText(e.other);
    SetMemoText(e.note);
}

void TFormCoinMain::ClearEntry() {
    CoinEntry e;
    // Today's day of the month, whichever month is shown. On the 31st in an April ledger the box
    // starts with "31", which BeforeSave() turns down until the user changes it.
    e.day = QStringLiteral("%1").arg(Clock::today().day(), 2, 10, QLatin1Char('0'));
    e.summary = e.remark = e.other = QStringLiteral(" ");
    ShowEntry(e, QString());
}

void TFormCoinMain::LoadEntry() {
    if (!table() || m_table.eof()) {
        ShowEntry(CoinEntry{}, QString());
        // ShowEntry() has just written "0" into the amounts; with no entry to show they should be
        // blank, so that an empty list does not look like an entry of zero.
        xEditZNB12->SetText(QString());
        xEditZNB11->SetText(QString());
        xEditZNB14->SetText(QString());
        return;
    }
    const CoinEntry e = ReadCoinEntry(m_table);
    ShowEntry(e, CoinKind(e.expense));
}

void TFormCoinMain::WriteEntry() {
    // Writes into the current record, so it belongs inside a record write. It leaves ZNB13 alone:
    // the balance is out of date until AfterSave() recomputes it.
    WriteCoinEntry(m_table, Input());
}

bool TFormCoinMain::BeforeSave() {
    // Tests the text as typed. CoinDayError() pads it itself, so "5" passes even if the day box
    // has not been left yet.
    if (const QString error = CoinDayError(m_month, xEditZNB01->Text()); !error.isEmpty()) {
        xMessage(error);
        xEditZNB01->setFocus();
        // Selects the refused day so that typing replaces it; returning false stops the save with
        // the entry still open.
        xEditZNB01->selectAll();
        return false;
    }
    // The table still holds the old values at this point; after the write the former day would be
    // lost. It stays blank for a new entry, which makes the recompute start at the entry's own
    // day.
    m_oldDay = state() == kit::ListState::Change && !m_table.eof() ? m_table.field(QStringLiteral("ZNB01")) : QString();
    return true;
}

// By now the table holds the new day and m_oldDay the former one; the recompute starts at the
// earlier. A change from "20" to "08" recomputes from the 8th.
void TFormCoinMain::AfterSave() {
    // The entry is stored: a recompute that fails (a row another user holds)
    // is reported and the window still goes back to browsing, so that the
    // entry is not saved a second time. F7 puts the balances right later.
    kit::guarded([this] { tell(RecomputeAfterSave(m_table, m_oldDay)); });
}

void TFormCoinMain::tell(const CoinWalk& walk) const {
    // A recompute that went through says nothing; one that stopped gives its reason, for instance
    // the day whose balance does not fit.
    if (!walk.done) xMessage(walk.message);
}

void TFormCoinMain::PickDay() {
    QString date;
    const bool picked = xCalendar(date);
    // Only the day is taken: picking "2024.05.17" in the March ledger enters "17" for March. The
    // month of an entry is that of its table.
    if (picked) xEditZNB01->SetText(date.mid(8, 2));
    // Runs after a cancel too, so the focus comes back to the day box in either case.
    returnToBox(xEditZNB01, false);
}

// moveOn tells the two callers apart: Enter in the empty box goes on after a choice, a click on
// the caption stays in the summary box. Without a choice the box keeps its text and the focus
// returns to it.
void TFormCoinMain::PickSummary(bool moveOn) {
    TxTable pick;
    pick.Owner = this;
    if (!pick.Execute(QStringLiteral("ZNB021"))) {
        returnToBox(xEditZNB02, false);
        return;
    }
    xEditZNB02->SetText(pick.Value);
    // Only the shown kind changes. Nothing is stored from it, and after a save the kind follows
    // from the expense again.
    xEditGubun->SetText(pick.Value2);
    // An income word skips the expense box: the focus lands in the income box.
    if (pick.Value2 == QStringLiteral("수입"))
        returnToBox(xEditZNB12, true);
    else
        returnToBox(xEditZNB02, moveOn);
}

void TFormCoinMain::RecomputeVat() {
    // The amount boxes also report an exit outside an edit, and then the stored VAT must not be
    // overwritten on the screen.
    if (!editing()) return;
    // An unticked box gives 0, so removing the tick clears the amount. With both amounts filled
    // in, the expense decides.
    const qint64 vat =
        CoinVat(CheckBoxZNB05->isChecked(), xStrToInt(xEditZNB12->Text()), xStrToInt(xEditZNB11->Text()));
    xEditZNB14->SetText(amountText(vat));
}

void TFormCoinMain::CopyFromPreviousMonth() {
    if (!editing()) return;
    TFormCoinBefore dialog(this);
    // The ledger's own month is passed, because the dialog steps back by itself; subtracting one
    // here would show the month before last.
    dialog.Year = m_month.year;
    dialog.Month = m_month.month;
    // Makes the list open near the day of the current entry. Past the last entry there is no field
    // to read, so the day stays blank.
    dialog.Day = m_table.eof() ? QString() : m_table.field(QStringLiteral("ZNB01"));
    if (dialog.exec() != QDialog::Accepted) {
        returnToBox(xEditZNB01, false);
        return;
    }
    const CoinEntry& p = dialog.Picked;
    // Replaces all the boxes, the day, VAT amount and note included, but stores nothing: the copy
    // becomes an entry only when it is saved. A copied "31" is refused at the save if this month
    // has 30 days.
    ShowEntry(p, CopiedCoinKind(p.expense, p.income));
    // Lands on the day, the value most likely to need changing in a copy.
    returnToBox(xEditZNB01, false);
}

// ---------------------------------------------------------------- delete, search, sort, balances

QString TFormCoinMain::DeleteQuestion() const {
    // Names the entry by its stored day and summary, read from the table, not from the boxes.
    return CoinDeleteQuestion(m_table);
}

void TFormCoinMain::DeleteCurrent() {
    // A delete or recompute that fails is shown, and the list is read again.
    kit::guarded([this] { tell(DeleteCoinEntry(m_table)); });
}

qint64 TFormCoinMain::SearchRecord() {
    TFormCoinFound dialog(this);
    // The dialog works on the window's own data set, so the entry it stops on is the window's
    // current one as well.
    dialog.Table = &m_table;
    dialog.OnMoved = [this] { ShowCurrent(); };
    dialog.exec();
    // Shown once more after closing, so that boxes and list agree with the table however the
    // dialog ended.
    ShowCurrent();
    return 0;
}

// The base's "all" action serves as the balance recompute. It goes over the whole month and so
// also repairs balances that a failed recompute after a save left behind.
void TFormCoinMain::AllRecords() {
    tell(RecomputeCoinMonth(m_table));
}

// ---------------------------------------------------------------- reports and import

void TFormCoinMain::PrintPeriod() {
    TFormZNScope93 range;
    // Suggests the whole shown month, such as "2024.03.01" to "2024.03.31"; the dialog may change
    // both ends.
    range.FromDate = m_month.firstDay();
    range.ToDate = m_month.lastDay();
    range.exec();
    if (!range.Accepted) return;
    TZNPrt91 report;
    // Gets the folder and dates instead of m_table, since a period need not match the month shown.
    // The window's cursor is not handed over, so no ShowCurrent() follows as it does in the other
    // two reports.
    report.DataFolder = m_dataFolder;
    report.FromDate = range.FromDate;
    report.ToDate = range.ToDate;
    report.VatChoice = range.VatChoice;
    report.NoSummaryTotals = range.NoSummaryTotals;
    report.NoRemarkTotals = range.NoRemarkTotals;
    report.NoBalance = range.NoBalance;
    report.SummaryFilter = range.SummaryFilter;
    report.RemarkFilter = range.RemarkFilter;
    report.AskRange = true;
    report.Execute(QStringLiteral("기간별 금전관리"));
}

void TFormCoinMain::PrintTotals() {
    TZNPrt92 report;
    // Lends the window's open table to the report. Its order and record are put back when
    // Execute() ends, and ShowCurrent() then brings the display in line.
    report.Table = &m_table;
    report.AskRange = true;
    report.Execute(monthTitle());
    ShowCurrent();
}

void TFormCoinMain::PrintDetail() {
    TZNPrt97 report;
    // Runs on the same table and in the same summary order as the totals, so it needs the same
    // refresh afterwards.
    report.Table = &m_table;
    report.AskRange = true;
    report.Execute(monthTitle());
    ShowCurrent();
}

void TFormCoinMain::PrintRecords() {
    // The base's print action, reached through the button added with ListButton::Print, means the
    // totals by summary in this window.
    PrintTotals();
}

void TFormCoinMain::ImportSheet() {
    TZNCoinImport import;
    import.Table = &m_table;
    import.Month = m_month;
    import.Execute(this);
    // The import works on m_table itself and may leave it closed; then there is nothing to read
    // the list from.
    if (!m_table.active()) return;
    RefreshList();
    ShowCurrent();
}

// ---------------------------------------------------------------- states and keys

void TFormCoinMain::StateEntered() {
    TxLedgerForm::StateEntered();
    // Set after the base call, so that the kind box ends up yellow whatever colours the base
    // applies on a change of state.
    xEditGubun->SetColor(kCoinKindColor);
}

bool TFormCoinMain::FormKeyDown(QKeyEvent* e) {
    // Enter on the VAT box goes on to the remark, as its click does.
    if (isCoinEnter(e->key()) && focusWidget() == CheckBoxZNB05 && editing()) {
        // Moves on without changing the tick or the VAT amount, unlike a click, which does both
        // before it moves the focus.
        xEditZNB03->setFocus();
        xEditZNB03->selectAll();
        return true;
    }
    return false;
}

} // namespace qb::ledgers
