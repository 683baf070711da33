/*
 * Sets up the loan ledger window and the loan list beside it, mostly as data: two look functions
 * describe the grid, boxes and captions, and the base classes work from them. The constructor
 * creates the boxes first, then binds, orders and lays them out, because each later step is handed
 * pointers made by an earlier one. Opening the tables empties the loan filter and puts the order
 * back to the first, and PrintLoans passes on whatever both have become since.
 */
#include "ledgers/bank/TFormLentMain.h"

#include "core/kit/xEdit.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "ledgers/common/LedgerBalance.h"
#include "ledgers/common/LedgerFound.h"
#include "ledgers/bank/LedgerReport.h"
#include "ledgers/common/LedgerSeek.h"
#include "ledgers/common/LedgerSort.h"
#include "ledgers/bank/TZNPrt95.h"
#include "platform/seams/clock.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace qb::ledgers {

using kit::Right;
using kit::TxColumn;

namespace {

// The loan name as the ledger keeps it (ZNB03 of ZNLENT.DBF).
constexpr int kLentLoanWidth = 18;

LedgerLook lentLook() {
    const QString amount = QStringLiteral("###,###,##0");
    LedgerLook l;
    l.objectName = "FormLentMain";
    l.caption = QStringLiteral(" 대출관리");
    l.key = QStringLiteral("LentMain");
    l.defTop = 170;
    l.defLeft = 170;
    // Goes together with setOrder(1) in OpenTables: the order a user picks lasts until the next
    // show and is not stored.
    l.keepSort = false;
    l.columns = {
        {QStringLiteral("ZNB01"), QStringLiteral("적요일자"), 76, 'C'},
        {QStringLiteral("ZNB02"), QStringLiteral("해당년월"), 62, 'C'},
        TxColumn(QStringLiteral("ZNB03"), QStringLiteral("거래은행"), 140).colored(kBalanceColumnColor),
        {QStringLiteral("ZNB11"), QStringLiteral("상환액"), 90, 'R', amount},
        {QStringLiteral("ZNB12"), QStringLiteral("미상환액"), 90, 'R', amount},
        {QStringLiteral("ZNB01"), QStringLiteral("적요일자"), 76, 'C'},
    };
    return l;
}

DataLook lentDataLook() {
    DataLook l;
    l.objectName = "FormLentData";
    l.caption = QStringLiteral(" 대출자료");
    l.key = QStringLiteral("LentData");
    l.defTop = 220;
    l.defLeft = 150;
    l.open = &OpenZNL;
    // Twelve characters at most, well within the kLentLoanWidth of 18 that the ledger's loan box
    // takes, so a name from this list is not cut there.
    DataField name{QStringLiteral("ZNL01"), QStringLiteral(" 대출구분"), 12};
    name.boxWidth = 110;
    DataField taken{QStringLiteral("ZNL02"), QStringLiteral("*대출일자"), 10, QStringLiteral("9999.99.99"), true};
    taken.boxWidth = 90;
    DataField due{QStringLiteral("ZNL03"), QStringLiteral("*만기일자"), 10, QStringLiteral("9999.99.99"), true};
    due.boxWidth = 90;
    // The rate is not marked as an amount and has no mask. Four characters are enough for a rate
    // such as 12.5.
    DataField rate{QStringLiteral("ZNL04"), QStringLiteral(" 대출이율"), 4};
    rate.boxWidth = 50;
    // Ten digits and three commas fill the 13 characters. The largest loan, 9,999,999,999, does
    // not fit a 32-bit integer, so code that reads this field needs a 64-bit one.
    DataField loan{QStringLiteral("ZNL05"), QStringLiteral(" 대 출 액"), 13, QStringLiteral("9,999,999,999")};
    loan.amount = true;
    loan.boxWidth = 120;
    // Eight digits and two commas make the 10 characters, which puts the limit at 99,999,999.
    DataField interest{QStringLiteral("ZNL06"), QStringLiteral(" 월이자액"), 10, QStringLiteral("99,999,999")};
    interest.amount = true;
    interest.boxWidth = 100;
    l.fields = {name, taken, due, rate, loan, interest};
    l.columns = {
        {QStringLiteral("ZNL01"), QStringLiteral("대출구분"), 110},
        {QStringLiteral("ZNL02"), QStringLiteral("대출일자"), 76, 'C'},
        {QStringLiteral("ZNL03"), QStringLiteral("만기일자"), 76, 'C'},
        {QStringLiteral("ZNL04"), QStringLiteral("이율"), 44, 'R'},
        {QStringLiteral("ZNL05"), QStringLiteral("대출액"), 110, 'R', QStringLiteral("#,###,###,##0")},
        {QStringLiteral("ZNL06"), QStringLiteral("월이자액"), 90, 'R', QStringLiteral("##,###,##0")},
    };
    l.saveCaption = QStringLiteral("저장[F12]");
    l.cancelCaption = QStringLiteral("취소[Esc]");
    l.counter = true;
    return l;
}

} // namespace

TFormLentMain::TFormLentMain(QWidget* parent) : TxLedgerForm(lentLook(), parent) {
    // The sheet items stand in the pop-up as in the other ledgers but act on nothing here.
    ActionExcel = DBGrid1->addPopupItem(
        QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [] {});
    ActionImport = DBGrid1->addPopupItem(QStringLiteral("&2. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), [] {});
    // Two numbered items already stand in the pop-up, hence 3 here, where the card ledger adds
    // none of its own and passes 1.
    DBGrid1->addLayoutItems(3);

    xEditZNB01 = dayBox(QStringLiteral("xEditZNB01"), StaticTextZNB01, QStringLiteral("*적요일자"));
    xEditZNB02 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB02"), 7, QStringLiteral("9999.99"));
    xEditZNB11 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB11"), 11, QStringLiteral("999,999,999"));
    xEditZNB12 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB12"), 11, QStringLiteral("999,999,999"));
    // The loan box takes what the table keeps: a longer name would be cut silently.
    xEditZNB03 = entryBox(GroupBoxItem, QStringLiteral("xEditZNB03"), kLentLoanWidth);
    xEditZNB03->SetImeMode(TxEdit::ImeMode::Hangul);
    addMasterPicker<TFormLentSeek>(QStringLiteral("*대출은행"));
    // With no LoadEntry or WriteEntry of its own, the window depends on these bindings to connect
    // boxes and fields. The two amounts are the ones bound with true.
    bindLedgerField(xEditZNB01, QStringLiteral("ZNB01"));
    bindLedgerField(xEditZNB02, QStringLiteral("ZNB02"));
    bindLedgerField(xEditZNB11, QStringLiteral("ZNB11"), true);
    bindLedgerField(xEditZNB12, QStringLiteral("ZNB12"), true);
    bindLedgerField(xEditZNB03, QStringLiteral("ZNB03"));
    setEntryBox(GroupBoxItem);
    // Each call continues from the box where the last one ended, which Qt needs to form one chain.
    // The loan comes after the amounts, as in the rows below, although the grid shows it before
    // them.
    setTabOrder(xEditZNB01, xEditZNB02);
    setTabOrder(xEditZNB02, xEditZNB11);
    setTabOrder(xEditZNB11, xEditZNB12);
    setTabOrder(xEditZNB12, xEditZNB03);
    addEntryRow(StaticTextZNB01, xEditZNB01, 90);
    addEntryRow(new QLabel(QStringLiteral(" 해당년월"), GroupBoxItem), xEditZNB02, 70);
    addEntryRow(new QLabel(QStringLiteral(" 상환금액"), GroupBoxItem), xEditZNB11, 110);
    addEntryRow(new QLabel(QStringLiteral(" 미상환액"), GroupBoxItem), xEditZNB12, 110);
    addEntryRow(StaticTextZNB03, xEditZNB03, 160);

    addLedgerButtons();
    setFindDialog<TFormLentFound>();
    setSortDialog<TFormLentSort>();
    // The loan report is for every user: no print right is asked.
    SpeedButtonP95 = keyButton("SpeedButtonP95", QStringLiteral("기간별 대출현황 보고서[F9]"), Qt::Key_F9,
                               Right::None, [this] { PrintLoans(); });
    // F10 and F11 are used here, so F12 has no second meaning in browse as it has in the card
    // ledger.
    addNameFilterKeys(QStringLiteral("특정은행[F10]"), Qt::Key_F10, QStringLiteral("전체은행[F11]"), Qt::Key_F11);
    // The loan list stays at hand while an entry is typed.
    addMasterListButton<TFormLentData>(QStringLiteral("은행자료"), true);

    // The layout only gathers pointers, so it is filled in after the buttons have been made; one
    // named earlier would still be null or unset.
    LedgerLayout l;
    l.top = {SpeedButtonTab};
    l.memoCaption = new QLabel(QStringLiteral(" 참고사항"), this);
    l.firstRow = {SpeedButtonAdd, SpeedButtonRep, SpeedButtonDel, SpeedButtonFnd, SpeedButtonSrt};
    l.secondRow = {SpeedButtonP95, SpeedButtonFil, SpeedButtonCls, BitBtnExit};
    l.size = QSize(1000, 560);
    layOutLedger(l, BitBtnSaveOk, BitBtnSaveCancel);
}

TFormLentMain::~TFormLentMain() = default;

// The table is opened before its order is chosen, and the window gets it last, already in day
// order. Clearing the filter first means a loan picked in an earlier show no longer limits the
// rows or the report.
void TFormLentMain::OpenTables() {
    NameFilter.clear();
    OpenZNLENT(xServerName(), m_table, true, false);
    m_table.setOrder(1);
    setTable(&m_table);
}

// Month and loan are set to a single space, not to an empty string, so code that asks whether they
// are blank must trim first. The amounts start at "0" and the day at today, for example
// 2024.03.05.
void TFormLentMain::ClearEntry() {
    xEditZNB01->SetText(Clock::today().toString(QStringLiteral("yyyy.MM.dd")));
    xEditZNB02->SetText(QStringLiteral(" "));
    xEditZNB03->SetText(QStringLiteral(" "));
    xEditZNB11->SetText(QStringLiteral("0"));
    xEditZNB12->SetText(QStringLiteral("0"));
    SetMemoText(QString());
}

// Hands over the loan filter, empty for all loans, and the order the table has now, which is no
// longer the first if the user has sorted since opening.
void TFormLentMain::PrintLoans() {
    TZNPrt95 report;
    report.AskRange = true;
    PrintLedgerReport(this, report, QStringLiteral("대출현황"), NameFilter, m_table.order());
}

// Adds no behaviour of its own; the list's fields, columns and captions are changed in
// lentDataLook().
TFormLentData::TFormLentData(QWidget* parent) : TFormLedgerData(lentDataLook(), parent) {}

} // namespace qb::ledgers
