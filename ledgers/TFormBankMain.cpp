/*
 * Runs the bank ledger window, its settings dialog and the window for the bank records. In the
 * ledger, text moves from the entry boxes through Input into a BankEntry and on into m_table, and
 * LoadEntry brings a row back to the boxes. BeforeSave has to run before WriteEntry, because it
 * keeps the earlier values that AfterSave hands to the balance recompute. PerBank and AutoBalance
 * steer the recomputes; they are copies of stored settings, read when the tables open and again
 * after the settings dialog. Filtering and recomputing end by refreshing the list and then the
 * current row.
 */
#include "ledgers/TFormBankMain.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/xModule.h"
#include "core/xModuleQuery.h"
#include "core/xTable.h"
#include "ledgers/LedgerFound.h"
#include "ledgers/LedgerSeek.h"
#include "ledgers/LedgerSort.h"
#include "ledgers/TZNBankimport.h"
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

// One key serves the window position, the grid, the sort section and the Excel item, so changing
// it affects all four.
const QString kBankKey = QStringLiteral("BankMain");
// The date box's text while no day is typed. The dots stay in it, so a test for blanks alone would
// take the box as filled.
const QString kBankEmptyDay = QStringLiteral("    .  .  ");
// With the blue byte first, FF0000 is pure blue; read as the usual RRGGBB it would be red.
constexpr quint32 kBankNoteBlue = 0xFF0000; // $BBGGRR

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter, so both are
// tested.
bool isBankEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The columns stand in screen order, not field order: the withdrawal ZNB12 comes before the
// deposit ZNB11, as it does in the entry box.
QList<TxColumn> bankColumns() {
    const QString amount = QStringLiteral("###,###,###");
    return {
        {QStringLiteral("ZNB01"), QStringLiteral("적요일자"), 76, 'C'},
        {QStringLiteral("ZNB02"), QStringLiteral("적요"), 96},
        {QStringLiteral("ZNB03"), QStringLiteral("거래은행"), 130},
        {QStringLiteral("ZNB12"), QStringLiteral("출금액"), 86, 'R', amount},
        {QStringLiteral("ZNB11"), QStringLiteral("입금액"), 86, 'R', amount},
        TxColumn(QStringLiteral("ZNB13"), QStringLiteral("잔액"), 92, 'R', amount).colored(kBalanceColumnColor),
        {QStringLiteral("ZNB04"), QStringLiteral("비 고"), 150},
        {QStringLiteral("ZNB05"), QStringLiteral("기타사항"), 150},
    };
}

} // namespace

TFormBankMain::TFormBankMain(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormBankMain"));
    setWindowTitle(QStringLiteral(" 예금관리"));
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    kit::ListSettings s;
    s.positionKey = kBankKey;
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = kBankKey;
    s.sortSection = kBankKey;
    // Opening on the last row agrees with FilterBank and AllBanks, which also go to the bottom
    // after changing the query.
    s.startAtLast = true;
    configure(s);

    StaticTextRec = new QLabel(this);
    StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
    setCounterLabel(StaticTextRec);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(bankColumns());
    setGrid(DBGrid1);
    // The export has one column more than the grid: ZNB09, the remarks, which the grid does not
    // show.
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
    // The two items above carry the numbers 1 and 2 in their captions, so the layout items go on
    // from 3. The bank list window adds none before them and passes 1.
    DBGrid1->addLayoutItems(3);

    // The order matters: layOut places the widgets that buildEntry and buildButtons create, so it
    // must run last.
    buildEntry();
    buildButtons();
    layOut(createNavigator());
}

TFormBankMain::~TFormBankMain() = default;

// ---------------------------------------------------------------- layout

void TFormBankMain::buildEntry() {
    GroupBoxItem = new QGroupBox(this);
    GroupBoxItem->setObjectName(QStringLiteral("GroupBoxItem"));
    xEditZNB01 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB01"), 10, QStringLiteral("9999.99.99"));
    xEditZNB02 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB02"), 12);
    xEditZNB02->SetImeMode(TxEdit::ImeMode::Hangul);
    // Eleven characters are nine digits and two commas, so the largest amount that can be typed is
    // 999,999,999.
    xEditZNB12 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB12"), 11, QStringLiteral("999,999,999"));
    xEditZNB11 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB11"), 11, QStringLiteral("999,999,999"));
    xEditZNB03 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB03"), 20);
    xEditZNB03->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNB04 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB04"), 26);
    xEditZNB04->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditZNB05 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB05"), 26);
    xEditZNB05->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextZNB01 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB01"), QStringLiteral("*적요일자"));
    StaticTextZNB02 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB02"), QStringLiteral("*적    요"));
    StaticTextZNB03 = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNB03"), QStringLiteral("*거래은행"));

    Memo09 = new QPlainTextEdit(this);
    Memo09->setObjectName(QStringLiteral("Memo09"));
    // Without this, Tab would put a tab character into the memo instead of leaving it.
    Memo09->setTabChangesFocus(true);
    Memo09->setPlaceholderText(QStringLiteral("참고사항을 이곳에 자유로운\n형식으로 기술하면 됩니다."));

    // The memo is not among the bound boxes. Input and showEntry carry its text, and StateEntered
    // switches it between reading and editing, so a change to its handling belongs in those three.
    bindField(xEditZNB01, QStringLiteral("ZNB01"));
    bindField(xEditZNB02, QStringLiteral("ZNB02"));
    bindField(xEditZNB12, QStringLiteral("ZNB12"));
    bindField(xEditZNB11, QStringLiteral("ZNB11"));
    bindField(xEditZNB03, QStringLiteral("ZNB03"));
    bindField(xEditZNB04, QStringLiteral("ZNB04"));
    bindField(xEditZNB05, QStringLiteral("ZNB05"));
    setEntryBox(GroupBoxItem);

    // Each call links one pair, so the chain must stay unbroken when a box is added. It follows
    // the rows as layOut puts them.
    setTabOrder(xEditZNB01, xEditZNB02);
    setTabOrder(xEditZNB02, xEditZNB12);
    setTabOrder(xEditZNB12, xEditZNB11);
    setTabOrder(xEditZNB11, xEditZNB03);
    setTabOrder(xEditZNB03, xEditZNB04);
    setTabOrder(xEditZNB04, xEditZNB05);

    onClick(StaticTextZNB01, [this] { PickDay(); });
    // A click on a caption passes false for moveOn, Enter in an empty box passes true. The pick
    // methods pass it on to returnToBox only when something was picked.
    onClick(StaticTextZNB02, [this] { PickDescription(false); });
    onClick(StaticTextZNB03, [this] { PickAccount(false); });
    // Enter opens the calendar only while the box is empty, either blank or holding just the dots.
    // With a day such as 2024.03.05 in it the handler returns at once and leaves the key
    // untouched.
    xEditZNB01->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (!isBankEnter(key) || (xEditZNB01->Text() != kBankEmptyDay && !xIsBlank(xEditZNB01->Text()))) return;
        key = 0;
        kit::guarded([this] { PickDay(); });
    };
    xEditZNB02->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (!isBankEnter(key) || !xIsBlank(xEditZNB02->Text())) return;
        key = 0;
        kit::guarded([this] { PickDescription(true); });
    };
    xEditZNB03->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (!isBankEnter(key) || !xIsBlank(xEditZNB03->Text())) return;
        key = 0;
        kit::guarded([this] { PickAccount(true); });
    };
}

void TFormBankMain::buildButtons() {
    SpeedButtonAdd = addButton(ListButton::New, QStringLiteral("신규입력[F2]"));
    SpeedButtonRep = addButton(ListButton::Change, QStringLiteral("자료수정[F3]"));
    SpeedButtonDel = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    SpeedButtonFnd = addButton(ListButton::Search, QStringLiteral("자료찾기[F5]"));
    SpeedButtonSrt = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    // The All button carries the balance recompute in this window, since AllRecords calls
    // Recompute. Showing every bank again is a separate button on F11.
    SpeedButtonCom = addButton(ListButton::All, QStringLiteral("잔액계산[F7]"));
    BitBtnSaveOk = addButton(ListButton::Save, QStringLiteral("저장[F12]"));
    BitBtnSaveCancel = addButton(ListButton::Cancel, QStringLiteral("취소[Esc]"));
    BitBtnExit = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    // addButton is given only a kind and a caption, so the object names are set afterwards in one
    // loop.
    const QList<std::pair<QPushButton*, const char*>> named = {
        {SpeedButtonAdd, "SpeedButtonAdd"}, {SpeedButtonRep, "SpeedButtonRep"}, {SpeedButtonDel, "SpeedButtonDel"},
        {SpeedButtonFnd, "SpeedButtonFnd"}, {SpeedButtonSrt, "SpeedButtonSrt"}, {SpeedButtonCom, "SpeedButtonCom"},
        {BitBtnSaveOk, "BitBtnSaveOk"},     {BitBtnSaveCancel, "BitBtnSaveCancel"}, {BitBtnExit, "BitBtnExit"}};
    for (const auto& [b, name] : named)
        b->setObjectName(QLatin1String(name));

    // The two reports come with their print classes; until then they stay off.
    SpeedButtonP93 = newButton("SpeedButtonP93", QStringLiteral("기간별 예금현황 보고서[F8]"));
    SpeedButtonP94 = newButton("SpeedButtonP94", QStringLiteral("적요별 예금현황 보고서[F9]"));
    SpeedButtonP93->setEnabled(false);
    SpeedButtonP94->setEnabled(false);

    SpeedButtonFil = newButton("SpeedButtonFil", QStringLiteral("특정은행[F10]"));
    onClick(SpeedButtonFil, [this] { FilterBank(); });
    followBrowse(SpeedButtonFil);
    bindKey(Qt::Key_F10, SpeedButtonFil);
    SpeedButtonCls = newButton("SpeedButtonCls", QStringLiteral("전체은행[F11]"));
    onClick(SpeedButtonCls, [this] { AllBanks(); });
    followBrowse(SpeedButtonCls);
    bindKey(Qt::Key_F11, SpeedButtonCls);
    SpeedButtonSet = newButton("SpeedButtonSet", QStringLiteral("환경설정"));
    onClick(SpeedButtonSet, [this] { Settings(); });
    // Of the buttons made here, this one alone names a right as well: the dialog behind it changes
    // how balances are computed.
    followBrowse(SpeedButtonSet, Right::Sup);
    SpeedButtonTab = newButton("SpeedButtonTab", QStringLiteral("은행자료"));
    onClick(SpeedButtonTab, [this] { BankList(); });
    followBrowse(SpeedButtonTab);
}

void TFormBankMain::layOut(QWidget* navigator) {
    auto* top = new QHBoxLayout;
    top->addWidget(SpeedButtonSet);
    top->addWidget(SpeedButtonTab);
    top->addStretch(1);
    top->addWidget(navigator);
    top->addSpacing(8);
    top->addWidget(StaticTextRec);

    auto* entry = new QGridLayout(GroupBoxItem);
    int row = 0;
    // The row moves on only in the edit's line, so the caption must be added first to share it.
    // Seven calls fill rows 0 to 6 and leave row at 7, where the two hint lines begin.
    auto put = [&](QWidget* caption, TxEdit* edit, int width) {
        entry->addWidget(caption, row, 0);
        entry->addWidget(edit, row++, 1);
        edit->setFixedWidth(width);
    };
    put(StaticTextZNB01, xEditZNB01, 90);
    put(StaticTextZNB02, xEditZNB02, 110);
    put(new QLabel(QStringLiteral("출 금 액"), GroupBoxItem), xEditZNB12, 110);
    put(new QLabel(QStringLiteral(" 입 금 액"), GroupBoxItem), xEditZNB11, 110);
    put(StaticTextZNB03, xEditZNB03, 170);
    put(new QLabel(QStringLiteral("비    고"), GroupBoxItem), xEditZNB04, 210);
    put(new QLabel(QStringLiteral("기타사항"), GroupBoxItem), xEditZNB05, 210);
    // The hint says that a row described as 잔액실사 starts the balance afresh instead of carrying the
    // previous one, so this description is more than free text.
    entry->addWidget(new QLabel(QStringLiteral("적요명을 '잔액실사'로 하면 이전잔액을"), GroupBoxItem), row++, 0, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("반영하지않고 새로 계산합니다."), GroupBoxItem), row++, 0, 1, 2);

    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(BitBtnSaveOk);
    editButtons->addWidget(BitBtnSaveCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBoxItem);
    // The stretch gives spare height to the memo, so the entry box and the buttons keep their size
    // when the window grows.
    right->addWidget(Memo09, 1);
    right->addLayout(editButtons);

    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(right);

    auto* keys = new QGridLayout;
    const QList<QPushButton*> first = {SpeedButtonAdd, SpeedButtonRep, SpeedButtonDel, SpeedButtonFnd,
                                       SpeedButtonSrt, SpeedButtonCom};
    const QList<QPushButton*> second = {SpeedButtonP93, SpeedButtonP94, SpeedButtonFil, SpeedButtonCls, BitBtnExit};
    for (int i = 0; i < first.size(); ++i)
        keys->addWidget(first[i], 0, i);
    // The first row fills columns 0 to 5, the second has five buttons. Indexes 0 to 3 keep their
    // column and index 4 goes to column 5, so the close button stands under the last one above and
    // column 4 stays empty.
    for (int i = 0; i < second.size(); ++i)
        keys->addWidget(second[i], 1, i == 4 ? 5 : i);

    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(middle, 1);
    l->addLayout(keys);
    resize(1180, 600);
}

// ---------------------------------------------------------------- table

void TFormBankMain::OpenTables() {
    // The table is opened afresh below, so the account remembered from an earlier filter is
    // dropped. Both switches are read here as well, so that the first save already follows the
    // stored choice.
    BankFilter.clear();
    m_dataFolder = xServerName();
    PerBank = ReadBankStat();
    AutoBalance = ReadBankAuto();
    OpenZNBANK(m_dataFolder, m_table, true, false);
    // The table is attached once it has been opened; LoadEntry takes a null table() as nothing to
    // show.
    setTable(&m_table);
}

void TFormBankMain::CloseTables() {
    m_table.close();
}

// ---------------------------------------------------------------- entry

BankEntry TFormBankMain::Input() const {
    BankEntry e;
    e.day = xEditZNB01->Text();
    e.description = xEditZNB02->Text();
    e.account = xEditZNB03->Text();
    e.note = xEditZNB04->Text();
    e.other = xEditZNB05->Text();
    e.withdrawal = xStrToInt(xEditZNB12->Text());
    e.deposit = xStrToInt(xEditZNB11->Text());
    // The memo box gives bare line feeds while the entry holds CR LF: two lines "a" and "b" leave
    // here as a, CR LF, b. showEntry turns them back.
    e.memo = Memo09->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return e;
}

void TFormBankMain::showEntry(const BankEntry& e) {
    xEditZNB01->SetText(e.day);
    xEditZNB02->SetText(e.description);
    xEditZNB12->SetText(QString::number(e.withdrawal));
    xEditZNB11->SetText(QString::number(e.deposit));
    xEditZNB03->SetText(e.account);
    xEditZNB04->SetText(e.note);
    xEditZNB05->SetText(e.other);
    // replace works in place and the entry is const, so a copy is changed.
    QString memo = e.memo;
    Memo09->setPlainText(memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TFormBankMain::ClearEntry() {
    BankEntry e;
    // The format gives ten characters, such as 2024.03.05, to match the mask of the date box. The
    // other fields keep the defaults of a new BankEntry.
    e.day = Clock::today().toString(QStringLiteral("yyyy.MM.dd"));
    showEntry(e);
}

void TFormBankMain::LoadEntry() {
    // With no table or no row the boxes are emptied. showEntry would leave a "0" in both amounts,
    // so they are blanked after it; otherwise an absent row would look like one with zero amounts.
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

bool TFormBankMain::BeforeSave() {
    // Whether the row is new is noted now, so AfterSave does not depend on the state the window
    // has by then. For a change the stored row is read before WriteEntry replaces it. The result
    // is true in either case, so nothing is held back here.
    m_append = state() == kit::ListState::New;
    if (!m_append && !m_table.eof()) m_old = ReadBankEntry(m_table);
    return true;
}

void TFormBankMain::AfterSave() {
    // The row is stored: a recompute that fails is reported, and F7 puts the
    // balances right later.
    std::optional<BankEntry> old;
    // A new row has no earlier values, so old stays empty. After a change it holds the row as it
    // was: if the bank was changed from A to B, old still names A while the table already has B.
    if (!m_append) old = m_old;
    kit::guarded([&] { tell(RecomputeAfterBankSave(m_table, old, {PerBank, AutoBalance})); });
}

// Silent when the walk was completed. Saving, deleting and the full recompute all report through
// here.
void TFormBankMain::tell(const LedgerWalk& walk) const {
    if (!walk.done) xMessage(walk.message);
}

QString TFormBankMain::DeleteQuestion() const {
    return BankDeleteQuestion(m_table);
}

void TFormBankMain::DeleteCurrent() {
    // Unlike a save, this needs no step before it to keep the old row: one call takes the table
    // with both switches and returns a walk to report.
    kit::guarded([this] { tell(DeleteBankEntry(m_table, {PerBank, AutoBalance})); });
}

// ---------------------------------------------------------------- picks

void TFormBankMain::PickDay() {
    QString date;
    // A cancelled calendar leaves the box as it was. The focus goes back to the box either way,
    // and a picked day does not move it on.
    if (xCalendar(date)) xEditZNB01->SetText(date);
    returnToBox(xEditZNB01, false);
}

void TFormBankMain::PickDescription(bool moveOn) {
    TxTable pick;
    pick.Owner = this;
    const bool picked = pick.Execute(QStringLiteral("ZNB022"));
    // The text is replaced only after a real pick. When the list is cancelled returnToBox gets
    // false, even if Enter asked to move on.
    if (picked) xEditZNB02->SetText(pick.Value);
    returnToBox(xEditZNB02, picked && moveOn);
}

void TFormBankMain::PickAccount(bool moveOn) {
    TFormBankSeek seek(this);
    const bool picked = seek.exec() == QDialog::Accepted;
    if (picked) xEditZNB03->SetText(seek.PickedName);
    returnToBox(xEditZNB03, picked && moveOn);
}

// ---------------------------------------------------------------- keys

qint64 TFormBankMain::SearchRecord() {
    // The dialog works on the window's own table and shows each move through OnMoved. No record
    // number has to be handed back, so the result is 0 whether or not something was found.
    TFormBankFound dialog(this);
    dialog.Table = &m_table;
    dialog.OnMoved = [this] { ShowCurrent(); };
    dialog.exec();
    ShowCurrent();
    return 0;
}

void TFormBankMain::SortTable() {
    TFormBankSort dialog(this);
    runSortDialog(dialog);
}

void TFormBankMain::AllRecords() {
    Recompute();
}

void TFormBankMain::Recompute() {
    // The wait cursor lasts until the method returns, so it covers the redraw as well as the walk.
    const kit::WaitCursor wait;
    // AutoBalance is not passed: an explicit recompute runs whatever that switch says. The list is
    // refreshed even when the walk reports a failure.
    tell(RecalcBankAll(m_table, PerBank));
    RefreshList();
    ShowCurrent();
}

void TFormBankMain::FilterBank() {
    TFormBankSeek seek(this);
    if (seek.exec() != QDialog::Accepted) return;
    BankFilter = seek.PickedName;
    if (xIsBlank(BankFilter)) return;
    // The picked name is data inside an expression, so it goes in through xLiteral and not as raw
    // text.
    m_table.setQuery(xLiteral(BankFilter) + QStringLiteral(" = ZNB03"));
    // The row that was current may not belong to the chosen bank. Going to the bottom first
    // settles on a row of the new selection, and only then are the list and the boxes redrawn.
    m_table.goBottom();
    RefreshList();
    ShowCurrent();
}

void TFormBankMain::AllBanks() {
    // The reports print what the grid shows: the account is forgotten too.
    BankFilter.clear();
    m_table.setQuery(QString());
    // The same order as in FilterBank: move, refresh the list, then show the row.
    m_table.goBottom();
    RefreshList();
    ShowCurrent();
}

void TFormBankMain::Settings() {
    TFormBankStat dialog(this);
    dialog.exec();
    // The dialog stores the switches itself, so both are read back whatever exec returned. Without
    // this, later saves would go on using the old ones. Balances already stored are not recomputed
    // here; F7 does that.
    PerBank = ReadBankStat();
    AutoBalance = ReadBankAuto();
}

void TFormBankMain::BankList() {
    TFormBankData dialog(this);
    dialog.exec();
}

void TFormBankMain::ImportSheet() {
    TZNBankimport import;
    import.Table = &m_table;
    import.Execute(this);
    // The import is given the window's own table. If that is no longer open afterwards, there is
    // nothing to redraw.
    if (!m_table.active()) return;
    RefreshList();
    ShowCurrent();
}

void TFormBankMain::StateEntered() {
    // Gives the memo its look for each state: white on blue and writable while editing, blue on
    // the form's colour and read-only otherwise.
    const bool edit = editing();
    Memo09->setReadOnly(!edit);
    const QColor window = kit::toQColor(formColor());
    QPalette p = Memo09->palette();
    p.setColor(QPalette::Base, edit ? kit::toQColor(kBankNoteBlue) : window);
    p.setColor(QPalette::Text, edit ? QColor(Qt::white) : kit::toQColor(kBankNoteBlue));
    Memo09->setPalette(p);
}

// ---------------------------------------------------------------- settings window

TFormBankStat::TFormBankStat(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormBankStat"));
    setWindowTitle(QStringLiteral(" 예금관리(환경설정)"));
    setModal(true);
    setPositionKey(QStringLiteral("BankStat"), 260, 400);
    // Radio buttons under one parent exclude each other in Qt, so FormShow needs to check only one
    // and Confirm to read only one.
    RadioButtonPerBank = new QRadioButton(QStringLiteral("거래은행구분"), this);
    RadioButtonAll = new QRadioButton(QStringLiteral("구분안함"), this);
    CheckBoxAuto = new QCheckBox(QStringLiteral("2. 거래정보 입력시 자동으로 잔액계산을 합니다."), this);
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[Esc]"));
    ButtonOK->setDefault(true);
    onClick(ButtonOK, [this] { Confirm(); });
    // Esc confirms in this dialog: it stores the choices, where a dialog's Esc would normally
    // discard them.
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

// The stored settings are loaded on show, so the controls do not start from their own defaults.
void TFormBankStat::FormShow() {
    (ReadBankStat() ? RadioButtonPerBank : RadioButtonAll)->setChecked(true);
    CheckBoxAuto->setChecked(ReadBankAuto());
}

void TFormBankStat::Confirm() {
    // Both values are written before accept ends the dialog, because TFormBankMain::Settings reads
    // them back as soon as exec returns.
    WriteBankStat(RadioButtonPerBank->isChecked());
    WriteBankAuto(CheckBoxAuto->isChecked());
    accept();
}

// ---------------------------------------------------------------- bank list window

TFormBankData::TFormBankData(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormBankData"));
    setWindowTitle(QStringLiteral(" 은행자료"));
    setModal(true);
    kit::ListSettings s;
    s.positionKey = QStringLiteral("BankData");
    s.defaultTop = 120;
    s.defaultLeft = 12;
    s.gridName = QStringLiteral("BankData");
    configure(s);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(BankListColumns());
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);

    GroupBoxItem = new QGroupBox(this);
    auto* entry = new QGridLayout(GroupBoxItem);
    const QStringList captions = {QStringLiteral("은 행 명"), QStringLiteral("통 장 명"), QStringLiteral(" 계좌번호"),
                                  QStringLiteral("개 설 점"), QStringLiteral("*개설일자"), QStringLiteral("전화번호"),
                                  QStringLiteral("기타사항")};
    // The position of a caption decides its field: index 0 is ZNG01, index 4 the opening date
    // ZNG05, index 6 ZNG07. A caption inserted in between would shift the fields after it and the
    // index 4 that this loop and PickDay rely on. The pattern has room for nine; a tenth would
    // give ZNG010.
    for (int i = 0; i < captions.size(); ++i) {
        const QString field = QStringLiteral("ZNG0%1").arg(i + 1);
        TxEdit* e = i == 4 ? entryBox(GroupBoxItem, QStringLiteral("xEdit") + field, 10, QStringLiteral("9999.99.99"))
                           : entryBox(GroupBoxItem, QStringLiteral("xEdit") + field, 20);
        if (i != 4) e->SetImeMode(TxEdit::ImeMode::Hangul);
        e->setFixedWidth(i == 4 ? 90 : 170);
        bindField(e, field);
        // Kept in caption order, which lets PickDay find the date box by its index.
        Edits.append(e);
        if (i == 4) {
            QToolButton* c = clickableCaption(GroupBoxItem, QStringLiteral("StaticTextZNG05"), captions[i]);
            onClick(c, [this] { PickDay(); });
            entry->addWidget(c, i, 0);
            // The pointer is captured by value; a reference to this loop variable would dangle
            // once the pass ends.
            e->OnKeyDown = [this, e](int& key, Qt::KeyboardModifiers) {
                if (!isBankEnter(key) || (e->Text() != kBankEmptyDay && !xIsBlank(e->Text()))) return;
                key = 0;
                kit::guarded([this] { PickDay(); });
            };
        } else {
            entry->addWidget(new QLabel(captions[i], GroupBoxItem), i, 0);
        }
        entry->addWidget(e, i, 1);
    }
    setEntryBox(GroupBoxItem);

    QList<QPushButton*> buttons = {addButton(ListButton::New, QStringLiteral("신규입력[F2]")),
                                   addButton(ListButton::Change, QStringLiteral("자료수정[F3]")),
                                   addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]")),
                                   addButton(ListButton::Save, QStringLiteral("자료저장[F12]")),
                                   addButton(ListButton::Cancel, QStringLiteral("저장취소[Esc]")),
                                   addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"))};
    auto* keys = new QHBoxLayout;
    for (QPushButton* b : buttons)
        keys->addWidget(b);
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addWidget(GroupBoxItem);
    auto* l = new QVBoxLayout(this);
    l->addWidget(createNavigator(), 0, Qt::AlignRight);
    l->addLayout(middle, 1);
    l->addLayout(keys);
    resize(1100, 480);
}

TFormBankData::~TFormBankData() = default;

void TFormBankData::OpenTables() {
    OpenZNG(xServerName(), m_table, true, false);
    setTable(&m_table);
}

void TFormBankData::CloseTables() {
    m_table.close();
}

void TFormBankData::ClearEntry() {
    // No day is filled in here, unlike in the ledger's ClearEntry: the opening date gets the same
    // blank as the other boxes.
    for (TxEdit* e : Edits)
        e->SetText(QStringLiteral(" "));
}

QString TFormBankData::DeleteQuestion() const {
    // The question names the bank and the passbook, the fields under the first two captions, so
    // the user can tell which row would go.
    return m_table.field(QStringLiteral("ZNG01")) + QLatin1Char(' ') + m_table.field(QStringLiteral("ZNG02")) +
           QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

void TFormBankData::PickDay() {
    QString date;
    // Index 4 is the box the constructor made with the date mask. Cancelling leaves its text
    // alone.
    if (xCalendar(date)) Edits[4]->SetText(date);
    returnToBox(Edits[4], false);
}

} // namespace qb::ledgers
