/*
 * Drives the deposit ledger's window, its settings dialog and the bank list window. The
 * constructor describes the grid, entry boxes and buttons to the base form, and OpenTables reads
 * the balance settings and opens the table. On a save, BeforeSave remembers the old row,
 * WriteEntry stores the boxes, and AfterSave recomputes from the two. PerBank and AutoBalance are
 * the window's copies of the INI settings and steer each recompute, so they are read again after
 * the settings dialog closes.
 */
#include "ledgers/bank/TFormBankMain.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "core/codes/xTable.h"
#include "ledgers/common/LedgerFound.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/common/LedgerSort.h"
#include "ledgers/bank/TFormZNScope91.h"
#include "ledgers/bank/TZNBankimport.h"
#include "ledgers/bank/TZNPrt93.h"
#include "ledgers/bank/TZNPrt94.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::ledgers {

using kit::ListButton;
using kit::Right;
using kit::TxColumn;

namespace {

// Names this window both in its look and in its Excel export.
const QString kBankKey = QStringLiteral("BankMain");

// The withdrawal (ZNB12) stands before the deposit (ZNB11) here, and the entry boxes, tab order
// and export list follow the same order. Keep the four alike when a column moves.
LedgerLook bankLook() {
    const QString amount = QStringLiteral("###,###,###");
    LedgerLook l;
    l.objectName = "FormBankMain";
    l.caption = QStringLiteral(" 예금관리");
    l.key = kBankKey;
    l.columns = {
        {QStringLiteral("ZNB01"), QStringLiteral("적요일자"), 76, 'C'},
        {QStringLiteral("ZNB02"), QStringLiteral("적요"), 96},
        {QStringLiteral("ZNB03"), QStringLiteral("거래은행"), 130},
        {QStringLiteral("ZNB12"), QStringLiteral("출금액"), 86, 'R', amount},
        {QStringLiteral("ZNB11"), QStringLiteral("입금액"), 86, 'R', amount},
        TxColumn(QStringLiteral("ZNB13"), QStringLiteral("잔액"), 92, 'R', amount).colored(kBalanceColumnColor),
        {QStringLiteral("ZNB04"), QStringLiteral("비 고"), 150},
        {QStringLiteral("ZNB05"), QStringLiteral("기타사항"), 150},
    };
    return l;
}

} // namespace

TFormBankMain::TFormBankMain(QWidget* parent) : TxLedgerForm(bankLook(), parent) {
    // The export has its own field list, which adds the memo ZNB09 that the grid has no column
    // for.
    ActionExcel = xAddExcelItem(DBGrid1, QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                                kBankKey,
                                {{QStringLiteral("ZNB01"), QStringLiteral("적요일")},
                                 {QStringLiteral("ZNB02"), QStringLiteral("적요")},
                                 {QStringLiteral("ZNB03"), QStringLiteral("거래은행")},
                                 {QStringLiteral("ZNB12"), QStringLiteral("출금액")},
                                 {QStringLiteral("ZNB11"), QStringLiteral("입금액")},
                                 {QStringLiteral("ZNB13"), QStringLiteral("잔액")},
                                 {QStringLiteral("ZNB04"), QStringLiteral("비고")},
                                 {QStringLiteral("ZNB05"), QStringLiteral("기타사항")},
                                 {QStringLiteral("ZNB09"), QStringLiteral("참고사항")}});
    ActionImport = DBGrid1->addPopupItem(QStringLiteral("&2. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"),
                                         [this] { ImportSheet(); });
    followBrowse(ActionImport);
    DBGrid1->addLayoutItems(3);

    buildEntry();
    buildButtons();
    // The layout copies the button pointers, so it can be filled only after buildButtons has
    // created them.
    LedgerLayout l;
    l.top = {SpeedButtonSet, SpeedButtonTab};
    l.firstRow = {SpeedButtonAdd, SpeedButtonRep, SpeedButtonDel, SpeedButtonFnd, SpeedButtonSrt, SpeedButtonCom};
    l.secondRow = {SpeedButtonP93, SpeedButtonP94, SpeedButtonFil, SpeedButtonCls, BitBtnExit};
    l.size = QSize(1180, 600);
    layOutLedger(l, BitBtnSaveOk, BitBtnSaveCancel);
}

TFormBankMain::~TFormBankMain() = default;

// ---------------------------------------------------------------- layout

void TFormBankMain::buildEntry() {
    xEditZNB01 = dayBox(QStringLiteral("xEditZNB01"), StaticTextZNB01, QStringLiteral("*적요일자"));
    // The length limits given here match the table's field widths: 12 for the description, 20 for
    // the account, 26 for each note.
    xEditZNB02 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB02"), 12);
    xEditZNB02->SetImeMode(TxEdit::ImeMode::Hangul);
    // The length 11 is that of the mask: nine digits and two commas. The largest amount that fits
    // is 999,999,999.
    xEditZNB12 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB12"), 11, QStringLiteral("999,999,999"));
    xEditZNB11 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB11"), 11, QStringLiteral("999,999,999"));
    xEditZNB03 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB03"), 20);
    xEditZNB03->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNB04 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB04"), 26);
    xEditZNB04->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNB05 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB05"), 26);
    xEditZNB05->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextZNB02 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB02"), QStringLiteral("*적    요"));
    addMasterPicker<TFormBankSeek>(QStringLiteral("*거래은행"));
    Memo09->setPlaceholderText(QStringLiteral("참고사항을 이곳에 자유로운\n형식으로 기술하면 됩니다."));

    // Ties each box to its table field by name. The memo is not among them; Input and showEntry
    // carry it through MemoText and SetMemoText.
    bindField(xEditZNB01, QStringLiteral("ZNB01"));
    bindField(xEditZNB02, QStringLiteral("ZNB02"));
    bindField(xEditZNB12, QStringLiteral("ZNB12"));
    bindField(xEditZNB11, QStringLiteral("ZNB11"));
    bindField(xEditZNB03, QStringLiteral("ZNB03"));
    bindField(xEditZNB04, QStringLiteral("ZNB04"));
    bindField(xEditZNB05, QStringLiteral("ZNB05"));
    setEntryBox(GroupBoxItem);

    // Qt builds the tab chain from pairs, so each call has to start with the box the previous one
    // ended with.
    setTabOrder(xEditZNB01, xEditZNB02);
    setTabOrder(xEditZNB02, xEditZNB12);
    setTabOrder(xEditZNB12, xEditZNB11);
    setTabOrder(xEditZNB11, xEditZNB03);
    setTabOrder(xEditZNB03, xEditZNB04);
    setTabOrder(xEditZNB04, xEditZNB05);

    // A click on the caption picks a description and stays in the box, while Enter in the blank
    // box picks one and moves on, so that typing can continue.
    onClick(StaticTextZNB02, [this] { PickDescription(false); });
    onEnterWhenBlank(xEditZNB02, [this] { PickDescription(true); });

    addEntryRow(StaticTextZNB01, xEditZNB01, 90);
    addEntryRow(StaticTextZNB02, xEditZNB02, 110);
    addEntryRow(new QLabel(QStringLiteral("출 금 액"), GroupBoxItem), xEditZNB12, 110);
    addEntryRow(new QLabel(QStringLiteral(" 입 금 액"), GroupBoxItem), xEditZNB11, 110);
    addEntryRow(StaticTextZNB03, xEditZNB03, 170);
    addEntryRow(new QLabel(QStringLiteral("비    고"), GroupBoxItem), xEditZNB04, 210);
    addEntryRow(new QLabel(QStringLiteral("기타사항"), GroupBoxItem), xEditZNB05, 210);
    // Tells the user about the rule in IsBalanceCheck; the word quoted here has to stay the same
    // as the one compared there.
    addEntryLine(new QLabel(QStringLiteral("적요명을 '잔액실사'로 하면 이전잔액을"), GroupBoxItem));
    addEntryLine(new QLabel(QStringLiteral("반영하지않고 새로 계산합니다."), GroupBoxItem));
}

void TFormBankMain::buildButtons() {
    addLedgerButtons();
    setFindDialog<TFormBankFound>();
    setSortDialog<TFormBankSort>();
    // This window uses the list's All button for the balance calculation, and AllRecords
    // accordingly runs Recompute.
    SpeedButtonCom = addButton(ListButton::All, QStringLiteral("잔액계산[F7]"));
    SpeedButtonCom->setObjectName(QStringLiteral("SpeedButtonCom"));
    SpeedButtonP93 = keyButton("SpeedButtonP93", QStringLiteral("기간별 예금현황 보고서[F8]"), Qt::Key_F8, Right::Prt,
                               [this] { PrintDeposits(); });
    SpeedButtonP94 = keyButton("SpeedButtonP94", QStringLiteral("적요별 예금현황 보고서[F9]"), Qt::Key_F9, Right::Prt,
                               [this] { PrintTotals(); });
    addNameFilterKeys(QStringLiteral("특정은행[F10]"), Qt::Key_F10, QStringLiteral("전체은행[F11]"), Qt::Key_F11);
    // Key_unknown because this button has no shortcut, which is also why its caption names none.
    SpeedButtonSet = keyButton("SpeedButtonSet", QStringLiteral("환경설정"), Qt::Key_unknown, Right::Sup,
                               [this] { Settings(); });
    addMasterListButton<TFormBankData>(QStringLiteral("은행자료"), false);
}

// ---------------------------------------------------------------- table

void TFormBankMain::OpenTables() {
    // A reopened table starts without a remembered bank, so reports cover every account until one
    // is chosen again.
    NameFilter.clear();
    m_dataFolder = xServerName();
    PerBank = ReadBankStat();
    AutoBalance = ReadBankAuto();
    OpenZNBANK(m_dataFolder, m_table, true, false);
    // Handed to the form last, once the table is open and the settings are read.
    setTable(&m_table);
}

// Takes the boxes as they stand, without trimming or checking; only the two amounts are converted,
// from text to integers.
BankEntry TFormBankMain::Input() const {
    BankEntry e;
    e.day = xEditZNB01->Text();
    e.description = xEditZNB02->Text();
    e.account = xEditZNB03->Text();
    e.note = xEditZNB04->Text();
    e.other = xEditZNB05->Text();
    e.withdrawal = xStrToInt(xEditZNB12->Text());
    e.deposit = xStrToInt(xEditZNB11->Text());
    e.memo = MemoText();
    return e;
}

// The reverse of Input. A zero amount appears as "0", which LoadEntry has to undo when there is no
// row.
void TFormBankMain::showEntry(const BankEntry& e) {
    xEditZNB01->SetText(e.day);
    xEditZNB02->SetText(e.description);
    xEditZNB12->SetText(QString::number(e.withdrawal));
    xEditZNB11->SetText(QString::number(e.deposit));
    xEditZNB03->SetText(e.account);
    xEditZNB04->SetText(e.note);
    xEditZNB05->SetText(e.other);
    SetMemoText(e.memo);
}

// A new entry starts with today's date in the "yyyy.MM.dd" form the table stores, both amounts 0
// and the other boxes empty.
void TFormBankMain::ClearEntry() {
    BankEntry e;
    e.day = Clock::today().toString(QStringLiteral("yyyy.MM.dd"));
    showEntry(e);
}

void TFormBankMain::LoadEntry() {
    // Without a table or a current row, all boxes are emptied; the amounts are cleared separately,
    // because showEntry has just put "0" in them.
    if (!table() || m_table.eof()) {
        showEntry(BankEntry{});
        xEditZNB12->SetText(QString());
        xEditZNB11->SetText(QString());
        return;
    }
    showEntry(ReadBankEntry(m_table));
}

void TFormBankMain::WriteEntry() {
    WriteBankEntry(m_table, Input());
}

// Runs before WriteEntry changes the row, the last moment its old day and account can be read.
// Whether the save appends is noted too, so that AfterSave works from the same answer.
bool TFormBankMain::BeforeSave() {
    m_append = state() == kit::ListState::New;
    if (!m_append && !m_table.eof()) m_old = ReadBankEntry(m_table);
    return true;
}

void TFormBankMain::AfterSave() {
    // The row is stored: a recompute that fails is reported, and F7 puts the
    // balances right later.
    std::optional<BankEntry> old;
    // Stays empty for a new row, which has no former day or account to recompute.
    if (!m_append) old = m_old;
    // The settings are passed by position: PerBank first, then AutoBalance, as BankSettings
    // declares them.
    kit::guarded([&] { tell(RecomputeAfterBankSave(m_table, old, {PerBank, AutoBalance})); });
}

// Speaks up only when a walk did not finish; a completed recompute gives no message.
void TFormBankMain::tell(const LedgerWalk& walk) const {
    if (!walk.done) xMessage(walk.message);
}

void TFormBankMain::DeleteCurrent() {
    // The guard covers the deletion as well as the recompute, so an error in either is handled
    // here.
    kit::guarded([this] { tell(DeleteBankEntry(m_table, {PerBank, AutoBalance})); });
}

// ---------------------------------------------------------------- picks

void TFormBankMain::PickDay() {
    pickDay(xEditZNB01);
}

// A cancelled pick leaves the typed text alone and returns to the box, even when moveOn is set.
void TFormBankMain::PickDescription(bool moveOn) {
    TxTable pick;
    pick.Owner = this;
    const bool picked = pick.Execute(QStringLiteral("ZNB022"));
    if (picked) xEditZNB02->SetText(pick.Value);
    returnToBox(xEditZNB02, picked && moveOn);
}

// ---------------------------------------------------------------- keys

void TFormBankMain::AllRecords() {
    Recompute();
}

// Runs whatever AutoBalance says, which makes it the way to catch up when automatic calculation is
// off or a recompute has failed. The list and the entry are refreshed afterwards because the walk
// may have changed stored balances they show.
void TFormBankMain::Recompute() {
    const kit::WaitCursor wait;
    tell(RecalcBankAll(m_table, PerBank));
    RefreshList();
    ShowCurrent();
}

// Does its own asking instead of using PrintLedgerReport, because this range dialog also returns a
// description to filter by.
void TFormBankMain::PrintDeposits() {
    TFormZNScope91 range(this);
    range.exec();
    if (range.ScopeKind == 0) return;
    const LedgerScope scope{range.ScopeKind, range.FirstText, range.SecondText};
    TZNPrt93 report;
    // ScopeText is padded to a key first, so a description matches as a whole and not as the
    // beginning of a longer one. A blank description or NameFilter adds no condition.
    report.Filter = LedgerFilter(scope, LedgerDescriptionKey(range.ScopeText), NameFilter);
    report.Order = m_table.order();
    // The range has been asked for above, so the report is told not to ask again.
    report.AskRange = false;
    report.Execute(LedgerTitle(QStringLiteral("예금현황"), scope));
}

void TFormBankMain::PrintTotals() {
    TZNPrt94 report;
    // PrintLedgerReport shows the range dialog itself, so the report's own question is switched
    // off.
    report.AskRange = false;
    PrintLedgerReport(this, report, QStringLiteral("예금현황"), NameFilter, m_table.order());
}

// Both settings are read back however the dialog was closed. Switching them does not touch stored
// balances: those keep the old way of counting until the next recompute.
void TFormBankMain::Settings() {
    TFormBankStat dialog(this);
    dialog.exec();
    PerBank = ReadBankStat();
    AutoBalance = ReadBankAuto();
}

void TFormBankMain::ImportSheet() {
    TZNBankimport import;
    import.Table = &m_table;
    import.Execute(this);
    // The import works on this window's own table, so the list is refreshed only if that table is
    // still open afterwards.
    if (!m_table.active()) return;
    RefreshList();
    ShowCurrent();
}

// ---------------------------------------------------------------- settings window

TFormBankStat::TFormBankStat(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormBankStat"));
    setWindowTitle(QStringLiteral(" 예금관리(환경설정)"));
    setModal(true);
    setPositionKey(QStringLiteral("BankStat"), 260, 400);
    // Radio buttons with the same parent exclude each other in Qt, so checking one clears the
    // other and Confirm needs to ask only the first.
    RadioButtonPerBank = new QRadioButton(QStringLiteral("거래은행구분"), this);
    RadioButtonAll = new QRadioButton(QStringLiteral("구분안함"), this);
    CheckBoxAuto = new QCheckBox(QStringLiteral("2. 거래정보 입력시 자동으로 잔액계산을 합니다."), this);
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[Esc]"));
    ButtonOK->setDefault(true);
    onClick(ButtonOK, [this] { Confirm(); });
    // Esc presses the OK button here, as its caption says: it stores the settings and does not
    // cancel them.
    bindKey(Qt::Key_Escape, ButtonOK);
    bindKey(Qt::Key_F12, ButtonOK);

    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("1.예금관리의 잔액을 거래은행별로 계산하거나"), this));
    l->addWidget(new QLabel(QStringLiteral("거래은행구분없이 계산할 수 있습니다."), this));
    auto* radios = new QHBoxLayout;
    radios->addWidget(RadioButtonPerBank);
    radios->addWidget(RadioButtonAll);
    l->addLayout(radios);
    l->addWidget(CheckBoxAuto);
    l->addWidget(ButtonOK, 0, Qt::AlignRight);
}

// Loads the boxes from the INI file, so the dialog shows what is stored and not the window's
// copies.
void TFormBankStat::FormShow() {
    (ReadBankStat() ? RadioButtonPerBank : RadioButtonAll)->setChecked(true);
    CheckBoxAuto->setChecked(ReadBankAuto());
}

// Both values are written before accept closes the dialog, because the window reads the file again
// as soon as exec returns.
void TFormBankStat::Confirm() {
    WriteBankStat(RadioButtonPerBank->isChecked());
    WriteBankAuto(CheckBoxAuto->isChecked());
    accept();
}

// ---------------------------------------------------------------- bank list window

namespace {

DataLook bankDataLook() {
    DataLook l;
    l.objectName = "FormBankData";
    l.caption = QStringLiteral(" 은행자료");
    l.key = QStringLiteral("BankData");
    l.open = &OpenZNG;
    const QStringList captions = {QStringLiteral("은 행 명"), QStringLiteral("통 장 명"), QStringLiteral(" 계좌번호"),
                                  QStringLiteral("개 설 점"), QStringLiteral("*개설일자"), QStringLiteral("전화번호"),
                                  QStringLiteral("기타사항")};
    // The field name comes from the caption's position: index 0 is ZNG01 and index 6 is ZNG07.
    // Inserting or moving a caption therefore shifts the fields of those after it.
    for (int i = 0; i < captions.size(); ++i) {
        DataField f;
        f.field = QStringLiteral("ZNG0%1").arg(i + 1);
        f.caption = captions[i];
        // Index 4 is ZNG05, the opening day: eight digits and two dots make the width of 10, and
        // the day flag marks it as a date. If the captions are reordered, this index has to
        // follow.
        if (i == 4) {
            f.width = 10;
            f.format = QStringLiteral("9999.99.99");
            f.day = true;
            f.boxWidth = 90;
        }
        l.fields.append(f);
    }
    l.columns = BankListColumns();
    l.saveCaption = QStringLiteral("자료저장[F12]");
    l.cancelCaption = QStringLiteral("저장취소[Esc]");
    return l;
}

} // namespace

TFormBankData::TFormBankData(QWidget* parent) : TFormLedgerData(bankDataLook(), parent) {}

} // namespace qb::ledgers
