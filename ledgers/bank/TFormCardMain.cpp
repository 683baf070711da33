/*
 * Builds the card ledger window and its card list from two descriptions, one for the grid and one
 * for the list's fields, and leaves browsing, searching and saving to the base classes that
 * receive them. The constructor makes the entry boxes, ties each to a table field and then lays
 * everything out, so the widgets exist before a row or a tab step names them. OpenTables empties
 * the card filter and hands the inherited table to the window; PrintCards later passes that filter
 * and the table's current order to the report.
 */
#include "ledgers/bank/TFormCardMain.h"

#include "core/kit/xEdit.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "ledgers/common/LedgerBalance.h"
#include "ledgers/common/LedgerFound.h"
#include "ledgers/bank/LedgerReport.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/common/LedgerSort.h"
#include "ledgers/bank/TZNPrt96.h"
#include "platform/seams/clock.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace qb::ledgers {

using kit::Right;
using kit::TxColumn;

namespace {

// The key names the section that holds the kept settings, [CardMain], so renaming it would leave a
// user's stored sort order behind.
LedgerLook cardLook() {
    const QString amount = QStringLiteral("##,###,##0");
    LedgerLook l;
    l.objectName = "FormCardMain";
    l.caption = QStringLiteral(" 카드관리");
    l.key = QStringLiteral("CardMain");
    // Columns refer to fields by name, so their order need not match the entry boxes. ZNB14 is
    // written out as a TxColumn because colored() needs an object to be called on, which a bare
    // brace list is not.
    l.columns = {
        {QStringLiteral("ZNB01"), QStringLiteral("적요일자"), 76, 'C'},
        {QStringLiteral("ZNB02"), QStringLiteral("해당년월"), 62, 'C'},
        {QStringLiteral("ZNB03"), QStringLiteral("거래카드"), 110},
        {QStringLiteral("ZNB11"), QStringLiteral("일시불"), 80, 'R', amount},
        {QStringLiteral("ZNB12"), QStringLiteral("할부금"), 80, 'R', amount},
        {QStringLiteral("ZNB13"), QStringLiteral("서비스"), 80, 'R', amount},
        TxColumn(QStringLiteral("ZNB14"), QStringLiteral("납입총액"), 86, 'R', amount).colored(kBalanceColumnColor),
        {QStringLiteral("ZNB04"), QStringLiteral("비   고"), 150},
        {QStringLiteral("ZNB05"), QStringLiteral("기타사항"), 150},
    };
    return l;
}

DataLook cardDataLook() {
    DataLook l;
    l.objectName = "FormCardData";
    l.caption = QStringLiteral(" 카드자료");
    l.key = QStringLiteral("CardData");
    // Only the function's address is kept; the card table is not opened while the look is being
    // built.
    l.open = &OpenZND;
    // The ledger's own card box has the same width of 14, so a name from this list fits there.
    // Change both together.
    DataField name{QStringLiteral("ZND01"), QStringLiteral(" 카 드 명"), 14};
    name.trimmed = true;
    DataField number{QStringLiteral("ZND02"), QStringLiteral(" 카드번호")};
    number.trimmed = true;
    DataField branch{QStringLiteral("ZND03"), QStringLiteral(" 개 설 점")};
    branch.trimmed = true;
    DataField fee{QStringLiteral("ZND04"), QStringLiteral(" 수 수 료")};
    DataField phone{QStringLiteral("ZND05"), QStringLiteral(" 전화번호")};
    DataField opened{QStringLiteral("ZND06"), QStringLiteral("*개설일자"), 10, QStringLiteral("9999.99.99"), true};
    opened.boxWidth = 90;
    DataField expires{QStringLiteral("ZND07"), QStringLiteral("*유효일자"), 10, QStringLiteral("9999.99.99"), true};
    expires.boxWidth = 90;
    // Boxes and grid columns are separate lists: the fee is fourth among the boxes but last in the
    // grid. A field added to one does not join the other by itself.
    l.fields = {name, number, branch, fee, phone, opened, expires};
    l.columns = {
        {QStringLiteral("ZND01"), QStringLiteral("카드명"), 110},
        {QStringLiteral("ZND02"), QStringLiteral("카드번호"), 150},
        {QStringLiteral("ZND03"), QStringLiteral("개설점"), 120},
        {QStringLiteral("ZND05"), QStringLiteral("전화번호"), 110},
        {QStringLiteral("ZND06"), QStringLiteral("개설일자"), 76, 'C'},
        {QStringLiteral("ZND07"), QStringLiteral("유효일자"), 76, 'C'},
        {QStringLiteral("ZND04"), QStringLiteral("수수료"), 110},
    };
    l.saveCaption = QStringLiteral("자료저장[F12]");
    l.cancelCaption = QStringLiteral("저장취소[Esc]");
    return l;
}

} // namespace

TFormCardMain::TFormCardMain(QWidget* parent) : TxLedgerForm(cardLook(), parent) {
    DBGrid1->addLayoutItems(1);

    xEditZNB01 = dayBox(QStringLiteral("xEditZNB01"), StaticTextZNB01, QStringLiteral("*적요일자"));
    xEditZNB02 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB02"), 7, QStringLiteral("9999.99"));
    // Nine digits and two commas make the 11 characters, so the largest amount the mask has room
    // for is 999,999,999.
    xEditZNB11 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB11"), 11, QStringLiteral("999,999,999"));
    xEditZNB12 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB12"), 11, QStringLiteral("999,999,999"));
    xEditZNB13 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB13"), 11, QStringLiteral("999,999,999"));
    xEditZNB14 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB14"), 11, QStringLiteral("999,999,999"));
    xEditZNB03 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB03"), 14);
    xEditZNB04 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB04"), 26);
    xEditZNB05 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB05"), 26);
    for (TxEdit* e : {xEditZNB03, xEditZNB04, xEditZNB05})
        e->SetImeMode(TxEdit::ImeMode::Hangul);
    addMasterPicker<TFormCardSeek>(QStringLiteral("*거래카드"));
    // Unlike the deposit ledger, this window overrides neither LoadEntry nor WriteEntry, so these
    // bindings are what ties a box to its field, and a new box needs one too. The final true is
    // given for the four amounts only.
    bindLedgerField(xEditZNB01, QStringLiteral("ZNB01"));
    bindLedgerField(xEditZNB02, QStringLiteral("ZNB02"));
    bindLedgerField(xEditZNB11, QStringLiteral("ZNB11"), true);
    bindLedgerField(xEditZNB12, QStringLiteral("ZNB12"), true);
    bindLedgerField(xEditZNB13, QStringLiteral("ZNB13"), true);
    // Bound like the other amounts, with nothing adding them up: 30,000 and 20,000 typed above
    // leave the total at 0 until the user fills it in.
    bindLedgerField(xEditZNB14, QStringLiteral("ZNB14"), true);
    bindLedgerField(xEditZNB03, QStringLiteral("ZNB03"));
    bindLedgerField(xEditZNB04, QStringLiteral("ZNB04"));
    bindLedgerField(xEditZNB05, QStringLiteral("ZNB05"));
    setEntryBox(GroupBoxItem);
    const QList<QWidget*> order = {xEditZNB01, xEditZNB02, xEditZNB11, xEditZNB12, xEditZNB13,
                                   xEditZNB14, xEditZNB03, xEditZNB04, xEditZNB05};
    // Qt builds the tab chain pair by pair, so the calls must run from first to last. Nine boxes
    // give eight calls, starting at i = 1 because each looks back at order[i - 1].
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    addEntryRow(StaticTextZNB01, xEditZNB01, 90);
    addEntryRow(new QLabel(QStringLiteral(" 해당년월"), GroupBoxItem), xEditZNB02, 70);
    addEntryRow(new QLabel(QStringLiteral(" 일 시 불"), GroupBoxItem), xEditZNB11, 110);
    addEntryRow(new QLabel(QStringLiteral(" 할부금액"), GroupBoxItem), xEditZNB12, 110);
    addEntryRow(new QLabel(QStringLiteral(" 서 비 스"), GroupBoxItem), xEditZNB13, 110);
    addEntryRow(new QLabel(QStringLiteral(" 납입총액"), GroupBoxItem), xEditZNB14, 110);
    addEntryRow(StaticTextZNB03, xEditZNB03, 130);
    addEntryRow(new QLabel(QStringLiteral(" 비    고"), GroupBoxItem), xEditZNB04, 210);
    addEntryRow(new QLabel(QStringLiteral(" 기타사항"), GroupBoxItem), xEditZNB05, 210);

    addLedgerButtons();
    setFindDialog<TFormCardFound>();
    setSortDialog<TFormCardSort>();
    SpeedButtonP96 = keyButton("SpeedButtonP96", QStringLiteral("기간별 내역 보고서[F9]"), Qt::Key_F9, Right::Prt,
                               [this] { PrintCards(); });
    // F12 shows all cards in browse; while editing the save button takes it.
    addNameFilterKeys(QStringLiteral("특정 카드 자료만[F11]"), Qt::Key_F11, QStringLiteral("전체 카드 자료를[F12]"),
                      Qt::Key_F12);
    // The card list stays at hand while an entry is typed.
    addMasterListButton<TFormCardData>(QStringLiteral("카드자료"), true);

    LedgerLayout l;
    l.top = {SpeedButtonTab};
    l.memoCaption = new QLabel(QStringLiteral(" 참고사항"), this);
    l.firstRow = {SpeedButtonAdd, SpeedButtonRep, SpeedButtonDel, SpeedButtonFnd, SpeedButtonSrt};
    l.secondRow = {SpeedButtonP96, SpeedButtonFil, SpeedButtonCls, BitBtnExit};
    l.size = QSize(1300, 600);
    layOutLedger(l, BitBtnSaveOk, BitBtnSaveCancel);
}

TFormCardMain::~TFormCardMain() = default;

// The filter is emptied so that a card picked during an earlier show does not limit this one or
// its report. No order is set here, unlike in the loan ledger, because this ledger keeps the
// user's choice.
void TFormCardMain::OpenTables() {
    NameFilter.clear();
    OpenZNCARD(xServerName(), m_table, true, false);
    setTable(&m_table);
}

// Today is written in the form the day box uses, for example 2024.03.05. The amounts start at "0"
// rather than blank, and the memo is cleared too, so nothing of the row shown before carries over
// into a new entry.
void TFormCardMain::ClearEntry() {
    xEditZNB01->SetText(Clock::today().toString(QStringLiteral("yyyy.MM.dd")));
    for (TxEdit* e : {xEditZNB02, xEditZNB03, xEditZNB04, xEditZNB05})
        e->SetText(QString());
    for (TxEdit* e : {xEditZNB11, xEditZNB12, xEditZNB13, xEditZNB14})
        e->SetText(QStringLiteral("0"));
    SetMemoText(QString());
}

// The report lives on the stack for this one call, and AskRange has to be set before it is passed
// on. An empty NameFilter means all cards.
void TFormCardMain::PrintCards() {
    TZNPrt96 report;
    report.AskRange = true;
    PrintLedgerReport(this, report, QStringLiteral("카드내역"), NameFilter, m_table.order());
}

TFormCardData::TFormCardData(QWidget* parent) : TFormLedgerData(cardDataLook(), parent) {}

} // namespace qb::ledgers
