/*
 * Builds the receipt register on the shared mark-register base and ties its buttons and pop-up
 * items to the dialogs, the reports and the service. The methods share one table, m_table, and the
 * base's SelMark and SelCount, which tell what is marked. Entry and cancellation work on m_table
 * itself, while the send writes through a data set of its own; all three end in reload so that the
 * list shows the stored state. OpenTables has to come first: printing, cancelling, the history and
 * the reports return at once while m_table is not active.
 */
#include "billing/cashreceipts/TFormZNECash.h"

#include "billing/cashreceipts/ECashGrid.h"
#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/ECashService.h"
#include "billing/cashreceipts/TFormZNECashCancel.h"
#include "billing/cashreceipts/TFormZNECashData.h"
#include "billing/cashreceipts/TFormZNECashKT.h"
#include "billing/cashreceipts/TFormZNECashPri.h"
#include "billing/cashreceipts/TFormZNECashPrint.h"
#include "billing/cashreceipts/TFormZNECashSeek.h"
#include "billing/cashreceipts/TFormZNECashSet.h"
#include "billing/cashreceipts/TFormZNECashSort.h"
#include "billing/cashreceipts/TFormZNScope46.h"
#include "billing/cashreceipts/TZNPrt54.h"
#include "billing/cashreceipts/TZNPrt55.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>

using namespace qb::billing;
using qb::kit::Right;

namespace {

// Names the stored window position, the grid layout and the sort section alike; with another
// value, what users have already saved under it would no longer be found.
const QString kECashKey = QStringLiteral("ZNECash7");
const QString kMarkField = QStringLiteral("ZNEC99");
const QString kStateField = QStringLiteral("ZNEC10");

// Cancelled receipts in red, failed ones in blue, both on light yellow while
// selected.
StateColors receiptColors(const QString& state, bool) {
    const QColor yellow(0xFC, 0xE7, 0x9E);
    if (state == ecash::Cancelled) return {Qt::red, yellow};
    if (state == ecash::Failed) return {Qt::blue, yellow};
    return {};
}

RegisterLook eCashLook() {
    RegisterLook l;
    l.objectName = "FormZNECash";
    l.caption = QStringLiteral(" 현금영수증 관리");
    l.settings.positionKey = kECashKey;
    l.settings.defaultTop = 130;
    l.settings.defaultLeft = 12;
    l.settings.gridName = kECashKey;
    l.settings.sortSection = kECashKey;
    l.markField = kMarkField;
    l.stateField = kStateField;
    l.colors = receiptColors;
    l.colorNumbers = true;
    return l;
}

} // namespace

TFormZNECash::TFormZNECash(QWidget* parent) : TxMarkRegister(eCashLook(), parent) {
    setRegisterColumns({ECashColumn("ZNEC18", 80),
                        ECashColumn("ZNEC01", 76),
                        ECashColumn("ZNEC02", 64),
                        ECashColumn("ZNEC14", 70),
                        ECashColumn("ZNEC15", 110),
                        ECashColumn("ZNEC03", 40),
                        ECashColumn("ZNEC04", 120),
                        ECashColumn("ZNEC10", 64),
                        ECashColumn("ZNEC05", 80),
                        ECashColumn("ZNEC06", 80, 'R', "###,###,##0"),
                        ECashColumn("ZNEC07", 70, 'R', "##,###,##0"),
                        ECashColumn("ZNEC09", 80, 'R', "###,###,##0"),
                        ECashColumn("ZNEC13", 130),
                        ECashColumn("ZNEC17", 120),
                        ECashColumn("ZNEC21", 76),
                        ECashColumn("ZNEC22", 72),
                        ECashColumn("ZNEC23", 130),
                        ECashColumn("ZNEC11", 72),
                        ECashColumn("ZNEC12", 76),
                        ECashColumn("ZNEC24", 110)});

    // The pop-up items are made before the bindKey calls below, which take the action pointers:
    // bound earlier, Ctrl+A and Ctrl+D would be given null.
    ActionCancel = popupItem("&1. 승인취소 - 현재위치의 자료를 승인취소합니다 ( 승인자료만 해당 )", Right::Rep,
                        [this] { CancelApproval(); });
    ActionDelete = popupItem("&2. 자료삭제 - 현재위치의 현금영수증 자료를 삭제합니다", Right::Del,
                        [this] { DeleteRecord(); });
    ActionPeriod = popupItem("&3. 기간별 발행내역 - 일별,월별,기간별 발행내역을 보고서로 인쇄합니다", Right::Prt,
                        [this] { PrintReport(false); });
    ActionIdentity = popupItem("&4. 고객별 발행내역 - 고객별로 발행내역 소계를 보고서로 인쇄합니다", Right::Prt,
                          [this] { PrintReport(true); });
    DBGrid1->addLayoutItems(4);
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_A), ActionCancel);
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_D), ActionDelete);

    addEntryButtons(QStringLiteral("검색[F5]"), QStringLiteral("정렬[F6]"));
    setSortDialog<TFormZNECashSort>();
    // Passed for the buttons that have no shortcut key.
    const QKeyCombination none(Qt::Key_unknown);
    ButtonPrint = actionButton("ButtonPrint", QStringLiteral("현금영수증 인쇄[F7]"), Right::Prt, Qt::Key_F7,
                               [this] { PrintReceipt(); });
    ButtonKT = actionButton("ButtonKT", QStringLiteral("KT 현금영수증"), Right::None, none, [this] { SendReceipts(); });
    ButtonHistory = actionButton("ButtonHistory", QStringLiteral("개인이력"), Right::None, none, [this] { ShowHistory(); });
    ButtonSettings =
        actionButton("ButtonSettings", QStringLiteral("환경설정"), Right::None, none, [this] { EditSettings(); });
    addCloseButton();
    // The layout takes the button pointers as they are now, so it has to follow the calls that
    // create them; a button added later would be missing from the row.
    layOutRegister(false, {{ButtonNew, ButtonChange, ButtonSearch, ButtonSort, ButtonPrint, ButtonKT, ButtonHistory,
                            ButtonSettings}},
                   QSize(1022, 590));

    m_table.setTableName(QStringLiteral("ZNECASH.DBF"));
}

TFormZNECash::~TFormZNECash() = default;

// ---------------------------------------------------------------- show and close

void TFormZNECash::OpenTables() {
    clearMarks();
    OpenZNECASH(xServerName(), m_table, false, false);
    setTable(&m_table);
    drawMark();
    // Read at every opening, so changes made to the INI file since the last one are picked up.
    ReadIssuerSettings();
}

// Keeps CFORM, CPUM and the keys that begin with FR, and passes over the rest of ECashSetKeys(). A
// key missing from the INI file is entered with its default, so the map holds an entry for each
// key kept.
void TFormZNECash::ReadIssuerSettings() {
    const qb::IniFile ini(ECashSetFile());
    IssuerSettings.clear();
    for (const auto& [key, def] : ECashSetKeys())
        if (key == QLatin1String("CFORM") || key == QLatin1String("CPUM") ||
            key.startsWith(QLatin1String("FR")))
            IssuerSettings.insert(key, ini.readString(ECashSection, key, def));
}

// ---------------------------------------------------------------- entry

void TFormZNECash::runEntry(const QString& mode) {
    // The dialog gets the address of the register's own table, so a change applies to the record
    // the cursor stands on. The reload runs whatever the dialog returned.
    TFormZNECashData d(this);
    d.Mode = mode;
    d.Table = &m_table;
    d.OnPickSaup = OnPickSaup;
    d.exec();
    reload(false);
}

QString TFormZNECash::DeleteQuestion() const {
    return QStringLiteral(
        "확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 발행정보도 모두 삭제됩니다.\r삭제를 하더라도 "
        "승인완료된 자료가 승인취소가 되는것은 아닙니다");
}

void TFormZNECash::DeleteCurrent() {
    ECashRecords::Delete(m_table);
}

// ---------------------------------------------------------------- search and sort

qint64 TFormZNECash::SearchRecord() {
    TFormZNECashSeek seek(this);
    // 0 means that no record was chosen; otherwise the result is the record number the search
    // found.
    if (seek.exec() != TFormZNECashSeek::ResultOK) return 0;
    return seek.FoundRecNo;
}


// ---------------------------------------------------------------- marks and the receipt

void TFormZNECash::PrintReceipt() {
    if (!m_table.active() || m_table.eof()) return;
    // Filled by xQueryValue and handed back to xQueryRestore, so the cursor can return to its
    // receipt after printing.
    qint64 recNo = 0;
    // Marks counted but none found: nothing is printed (the user was told).
    if (!xQueryValue(m_table, kMarkField, SelMark, SelCount, QString(), 0, recNo)) return;
    // A query left on the table by xQueryValue means that it was narrowed to the marked receipts;
    // a blank one means that nothing was marked.
    const bool narrowed = !xIsBlank(m_table.query());
    // Set up only after xQueryValue succeeded, and run on every way out from here, an exception
    // included. Without it the register would stay limited to the marked receipts after a print.
    const auto restore = qScopeGuard([this, &recNo] {
        xQueryRestore(m_table, QString(), false, recNo);
        RefreshList();
        ShowCurrent();
        DBGrid1->setFocus();
    });
    TFormZNECashPrint p;
    p.Table = &m_table;
    // With marks the user chooses the range of the marked receipts; without,
    // the receipt under the cursor is printed: a range kept from an earlier
    // print never prints the whole register.
    p.RangeFree = narrowed;
    p.PrintReceipt();
}

// ---------------------------------------------------------------- the service

void TFormZNECash::SendReceipts() {
    {
        // The inner block destroys the dialog before the list is reloaded.
        TFormZNECashKT kt(this);
        kt.SelMark = SelMark;
        kt.SelCount = SelCount;
        kt.exec();
    }
    // The send wrote the states through its own data set.
    reload(false);
}

void TFormZNECash::CancelApproval() {
    if (!m_table.active() || m_table.eof()) return;
    const QString notCancellable =
        QStringLiteral("승인완료 또는 취소예정인 자료에 한해서 승인취소가 가능합니다");
    // Text fields of a DBF table are padded with blanks, so the state is trimmed before it is
    // compared.
    const QString state = xTrimRight(m_table.field(kStateField));
    // Checked here so that the user is not asked for a reason in vain. CancelRecord checks the
    // state again under the record lock, because it may change while the reason is being typed.
    if (state != ecash::Approved && state != ecash::ToCancel) {
        xMessage(notCancellable);
        return;
    }
    QString reason;
    {
        TFormZNECashCancel ask(this);
        if (ask.exec() != TFormZNECashCancel::ResultOK) return;
        reason = ask.Reason;
    }
    // Placed after the question, so that closing the dialog costs no reload. As a guard it also
    // refreshes the list when CancelRecord raises the lock error of a record held by another user.
    const auto refresh = qScopeGuard([this] { reload(false); });
    ECashService service(xServerName());
    const ECashRequest r = service.CancelRecord(m_table, reason);
    // Another PC changed its state meanwhile: nothing was sent.
    if (r.requestTime.isEmpty()) xMessage(notCancellable);
}

// ---------------------------------------------------------------- history and settings

void TFormZNECash::ShowHistory() {
    if (!m_table.active() || m_table.eof()) return;
    TFormZNECashPri* w = runWindow("FormZNECashPri", m_history);
    // The name and number have to be set before LoadHistory, which takes no arguments, and they
    // are set at each call so that the window follows the current receipt.
    w->GuestName = m_table.field(QStringLiteral("ZNEC15"));
    w->GuestNo = m_table.field(QStringLiteral("ZNEC14"));
    w->show();
    w->raise();
    w->LoadHistory();
}

void TFormZNECash::EditSettings() {
    TFormZNECashSet set(this);
    // The stored settings are read again only after a confirmed dialog; otherwise IssuerSettings
    // stays as it is.
    if (set.exec() == TFormZNECashSet::ResultOK) ReadIssuerSettings();
}

// ---------------------------------------------------------------- reports

void TFormZNECash::PrintReport(bool perIdentity) {
    if (!m_table.active()) return;
    // Title and filter live outside the block because the dialog that works them out is destroyed
    // before the report runs.
    QString title;
    QString filter;
    {
        TFormZNScope46 scope(this);
        // At the end of the table there is no current receipt to take suggestions from, so the
        // dialog opens without them; the report itself can still run.
        if (!m_table.eof()) {
            scope.IdNo = m_table.field(QStringLiteral("ZNEC04"));
            scope.Item = m_table.field(QStringLiteral("ZNEC17"));
            scope.GuestNo = m_table.field(QStringLiteral("ZNEC14"));
        }
        if (scope.exec() != TFormZNScope92::ResultOK || scope.RangeKind == 0) return;
        title = scope.Title(perIdentity ? QStringLiteral("고객별 발행내역서")
                                        : QStringLiteral("기간별 발행내역서"));
        filter = scope.Filter();
    }
    if (perIdentity) {
        TZNPrt55 r;
        r.Filter = filter;
        r.Run(title);
    } else {
        TZNPrt54 r;
        r.Filter = filter;
        // Only the period report follows the register's sort order. When the current order has no
        // tag name, the report keeps the order it starts with.
        const QString order = m_table.tagName(m_table.order());
        if (!order.isEmpty()) r.Order = order;
        r.Run(title);
    }
    DBGrid1->setFocus();
}
