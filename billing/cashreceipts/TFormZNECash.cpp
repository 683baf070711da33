#include "billing/cashreceipts/TFormZNECash.h"

#include "billing/cashreceipts/ECashGrid.h"
#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/ECashService.h"
#include "billing/RegisterMarks.h"
#include "billing/StateGridDelegate.h"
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
#include "core/kit/WindowRegistry.h"
#include "core/kit/xMessage.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace qb::billing;
using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;

namespace {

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

} // namespace

TFormZNECash::TFormZNECash(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNECash"));
    setWindowTitle(QStringLiteral(" 현금영수증 관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    qb::kit::ListSettings s;
    s.positionKey = kECashKey;
    s.defaultTop = 130;
    s.defaultLeft = 12;
    s.gridName = kECashKey;
    s.sortSection = kECashKey;
    s.startAtLast = true;
    configure(s);

    LabelHint = new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);

    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({TxColumn(QStringLiteral("ZNEC99_N"), QStringLiteral("선택"), 36, 'C')
                             .computed([this](const qb::kit::TxCursor& c) {
                                 return xTrim(c.field(kMarkField)) == SelMark ? QStringLiteral("선택")
                                                                              : QString();
                             }),
                         ECashColumn("ZNEC18", 80),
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
    DBGrid1->setItemDelegate(new StateGridDelegate(
        DBGrid1, kStateField,
        [this](const QString& field) {
            return m_table.active() && m_table.hasField(field) ? m_table.fieldWidth(field) : 4;
        },
        receiptColors, true));
    setGrid(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonChange); });

    auto item = [this](const char* caption, Right right, std::function<void()> act) {
        QAction* a = DBGrid1->addPopupItem(QString::fromUtf8(caption), std::move(act));
        followBrowse(a, right);
        return a;
    };
    ActionCancel = item("&1. 승인취소 - 현재위치의 자료를 승인취소합니다 ( 승인자료만 해당 )", Right::Rep,
                        [this] { CancelApproval(); });
    ActionDelete = item("&2. 자료삭제 - 현재위치의 현금영수증 자료를 삭제합니다", Right::Del,
                        [this] { DeleteRecord(); });
    ActionPeriod = item("&3. 기간별 발행내역 - 일별,월별,기간별 발행내역을 보고서로 인쇄합니다", Right::Prt,
                        [this] { PrintReport(false); });
    ActionIdentity = item("&4. 고객별 발행내역 - 고객별로 발행내역 소계를 보고서로 인쇄합니다", Right::Prt,
                          [this] { PrintReport(true); });
    DBGrid1->addLayoutItems(4);
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_A), ActionCancel);
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_D), ActionDelete);

    auto button = [this](const char* name, const char* caption, Right right, QKeyCombination key,
                         std::function<void()> act) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        onClick(b, std::move(act));
        followBrowse(b, right);
        if (key.key() != Qt::Key_unknown) bindKey(key, b);
        return b;
    };
    ButtonNew = button("ButtonNew", "신규입력[F2]", Right::Add, Qt::Key_F2, [this] { NewReceipt(); });
    ButtonChange =
        button("ButtonChange", "자료수정[F3]", Right::Rep, Qt::Key_F3, [this] { ChangeReceipt(); });
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("검색[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬[F6]"));
    ButtonPrint =
        button("ButtonPrint", "현금영수증 인쇄[F7]", Right::Prt, Qt::Key_F7, [this] { PrintReceipt(); });
    ButtonKT = button("ButtonKT", "KT 현금영수증", Right::None, Qt::Key_unknown, [this] { SendReceipts(); });
    ButtonHistory =
        button("ButtonHistory", "개인이력", Right::None, Qt::Key_unknown, [this] { ShowHistory(); });
    ButtonSettings =
        button("ButtonSettings", "환경설정", Right::None, Qt::Key_unknown, [this] { EditSettings(); });
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    for (QPushButton* b : {ButtonSearch, ButtonSort, ButtonClose}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setObjectName(b == ButtonSearch ? QStringLiteral("ButtonSearch")
                         : b == ButtonSort ? QStringLiteral("ButtonSort")
                                           : QStringLiteral("ButtonClose"));
    }
    // Space marks the receipt under the grid's cursor.
    bindKey(Qt::Key_Space, [this] {
        if (!DBGrid1->hasFocus()) return false;
        ToggleMark();
        return true;
    });

    auto* top = new QHBoxLayout;
    top->addWidget(LabelHint, 1);
    top->addWidget(LabelCount);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonSearch, ButtonSort, ButtonPrint, ButtonKT,
                           ButtonHistory, ButtonSettings})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    // Fixed, so that it fits a 1366x768 screen where it is placed.
    setFixedSize(1022, 590);

    m_table.setTableName(QStringLiteral("ZNECASH.DBF"));
}

TFormZNECash::~TFormZNECash() = default;

// ---------------------------------------------------------------- show and close

void TFormZNECash::OpenTables() {
    SelMark.clear();
    SelCount = 0;
    OpenZNECASH(xServerName(), m_table, false, false);
    setTable(&m_table);
    // A mark that no receipt holds: those of earlier showings do not count.
    SelMark = xDrawMark(m_table, kMarkField);
    ReadIssuerSettings();
}

void TFormZNECash::CloseTables() {
    m_table.close();
}

void TFormZNECash::ReadIssuerSettings() {
    const qb::IniFile ini(ECashSetFile());
    IssuerSettings.clear();
    for (const auto& [key, def] : ECashSetKeys())
        if (key == QLatin1String("CFORM") || key == QLatin1String("CPUM") ||
            key.startsWith(QLatin1String("FR")))
            IssuerSettings.insert(key, ini.readString(ECashSection, key, def));
}

void TFormZNECash::reload() {
    if (!m_table.active()) return;
    if (!m_table.eof()) m_table.go(m_table.recNo());
    RefreshList();
    ShowCurrent();
}

// ---------------------------------------------------------------- entry

void TFormZNECash::NewReceipt() {
    if (m_table.active()) runEntry(QStringLiteral("신규"));
}

void TFormZNECash::ChangeReceipt() {
    if (m_table.active() && !m_table.eof()) runEntry(QStringLiteral("수정"));
}

void TFormZNECash::runEntry(const QString& mode) {
    TFormZNECashData d(this);
    d.Mode = mode;
    d.Table = &m_table;
    d.OnPickSaup = OnPickSaup;
    d.exec();
    reload();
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
    if (seek.exec() != TFormZNECashSeek::ResultOK) return 0;
    return seek.FoundRecNo;
}

void TFormZNECash::SortTable() {
    TFormZNECashSort sort(this);
    runSortDialog(sort);
}

// ---------------------------------------------------------------- marks and the receipt

void TFormZNECash::ToggleMark() {
    ToggleRegisterMark(*this, m_table, kMarkField, SelMark, SelCount);
}

void TFormZNECash::PrintReceipt() {
    if (!m_table.active() || m_table.eof()) return;
    qint64 recNo = 0;
    xQueryValue(m_table, kMarkField, SelMark, SelCount, QString(), 0, recNo);
    const bool narrowed = !xIsBlank(m_table.query());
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
        TFormZNECashKT kt(this);
        kt.SelMark = SelMark;
        kt.SelCount = SelCount;
        kt.exec();
    }
    // The send wrote the states through its own data set.
    reload();
}

void TFormZNECash::CancelApproval() {
    if (!m_table.active() || m_table.eof()) return;
    const QString notCancellable =
        QStringLiteral("승인완료 또는 취소예정인 자료에 한해서 승인취소가 가능합니다");
    const QString state = xTrimRight(m_table.field(kStateField));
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
    const auto refresh = qScopeGuard([this] { reload(); });
    ECashService service(xServerName());
    const ECashRequest r = service.CancelRecord(m_table, reason);
    // Another PC changed its state meanwhile: nothing was sent.
    if (r.requestTime.isEmpty()) xMessage(notCancellable);
}

// ---------------------------------------------------------------- history and settings

TFormZNECashPri* TFormZNECash::historyWindow() {
    auto* w = qb::kit::WindowRegistry::instance().find<TFormZNECashPri>(QStringLiteral("FormZNECashPri"));
    if (w) return w;
    if (!m_history) m_history = new TFormZNECashPri(this);
    return m_history;
}

void TFormZNECash::ShowHistory() {
    if (!m_table.active() || m_table.eof()) return;
    TFormZNECashPri* w = historyWindow();
    w->GuestName = m_table.field(QStringLiteral("ZNEC15"));
    w->GuestNo = m_table.field(QStringLiteral("ZNEC14"));
    w->show();
    w->raise();
    w->LoadHistory();
}

void TFormZNECash::EditSettings() {
    TFormZNECashSet set(this);
    if (set.exec() == TFormZNECashSet::ResultOK) ReadIssuerSettings();
}

// ---------------------------------------------------------------- reports

void TFormZNECash::PrintReport(bool perIdentity) {
    if (!m_table.active()) return;
    QString title;
    QString filter;
    {
        TFormZNScope46 scope(this);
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
        const QString order = m_table.tagName(m_table.order());
        if (!order.isEmpty()) r.Order = order;
        r.Run(title);
    }
    DBGrid1->setFocus();
}
