#include "orders/customers/TFormQBGuestAll.h"

#include "core/kit/xWaitCursor.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "orders/customers/TFormQBGuestSort.h"
#include "orders/customers/uLibQBPrt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::TxColumn;

QList<TxColumn> TFormQBGuestAll::Columns() {
    const QString money = QStringLiteral("###,###,##0");
    return {TxColumn(QStringLiteral("QBM01"), QStringLiteral("  고객번호"), 70, 'R'),
            TxColumn(QStringLiteral("QBM02"), QStringLiteral("등록일자"), 84),
            TxColumn(QStringLiteral("QBM03"), QStringLiteral("고객명"), 100),
            TxColumn(QStringLiteral("QBM04"), QStringLiteral("고객등급"), 60),
            TxColumn(QStringLiteral("QBM05"), QStringLiteral("최근거래일"), 84),
            TxColumn(QStringLiteral("QBM21"), QStringLiteral("우편번호"), 56),
            TxColumn(QStringLiteral("QBM22"), QStringLiteral("주소(행정구역)"), 180),
            TxColumn(QStringLiteral("QBM23"), QStringLiteral("주소(상세주소)"), 180),
            TxColumn(QStringLiteral("QBM24"), QStringLiteral("전화번호"), 112),
            TxColumn(QStringLiteral("QBM25"), QStringLiteral("휴대폰1"), 112),
            TxColumn(QStringLiteral("QBM26"), QStringLiteral("휴대폰2"), 112),
            TxColumn(QStringLiteral("QBM41"), QStringLiteral("  판매금액"), 80, 'R', money),
            TxColumn(QStringLiteral("QBM42"), QStringLiteral("판매수"), 48, 'R', QStringLiteral("##,##0")),
            TxColumn(QStringLiteral("ZNM18"), QStringLiteral("E-Mail"), 150)};
}

TFormQBGuestAll::TFormQBGuestAll(qb::tables::DataSet& guests, QWidget* parent)
    : TxListForm(parent), m_guests(guests) {
    setObjectName(QStringLiteral("FormQBGuestAll"));
    setWindowTitle(QStringLiteral(" 전체보기"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    qb::kit::ListSettings s;
    s.positionKey = QStringLiteral("QBGuestAll");
    s.defaultTop = 100;
    s.defaultLeft = 2;
    s.gridName = QStringLiteral("QBGuestAll");
    configure(s);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    setCounterLabel(LabelCount);
    DBGrid1 = new qb::kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(Columns());
    setGrid(DBGrid1);
    DBGrid1->addLayoutItems(1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonClose); });

    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    ButtonSearch = addButton(ListButton::Search, QStringLiteral("자료검색[F5]"));
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    ButtonClose = addButton(ListButton::Close, QStringLiteral("작업완료[Esc]"));
    const QList<std::pair<QPushButton*, const char*>> names = {{ButtonDelete, "ButtonDelete"},
                                                               {ButtonSearch, "ButtonSearch"},
                                                               {ButtonSort, "ButtonSort"},
                                                               {ButtonClose, "ButtonClose"}};
    for (const auto& [b, name] : names) {
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(createNavigator());
    top->addStretch(1);
    top->addWidget(LabelCount);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonDelete, ButtonSearch, ButtonSort})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    resize(1022, 640);
}

void TFormQBGuestAll::OpenTables() {
    // The card's data set: opened by the card, left open when the list closes.
    if (!m_guests.active()) return;
    m_start = m_guests.eof() ? 0 : m_guests.recNo();
    setTable(&m_guests);
}

void TFormQBGuestAll::FormShow() {
    TxListForm::FormShow();
    // The list opens on the customer the card shows.
    if (table() && m_start > 0 && m_guests.go(m_start)) ShowCurrent();
}

QString TFormQBGuestAll::DeleteQuestion() const {
    return m_guests.field(QStringLiteral("QBM03")) + QStringLiteral("  (") + m_guests.field(QStringLiteral("QBM01")) +
           QStringLiteral(" )\r\r확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 거래처정보와 관련된 모든 자료가 삭제됩니다\r\r") +
           qb::orders::GuestRecords(xServerName()).DeletionNote(m_guests.field(QStringLiteral("QBM01")));
}

void TFormQBGuestAll::DeleteCurrent() {
    qb::kit::WaitCursor wait;
    qb::orders::GuestRecords(xServerName()).DeleteGuestCascade(m_guests, m_guests.field(QStringLiteral("QBM01")));
}

qint64 TFormQBGuestAll::SearchRecord() {
    TPickGuestResult found;
    return PickGuestRecord({}, found) ? found.RecNo : 0;
}

void TFormQBGuestAll::SortTable() {
    TFormQBGuestSort sort(this);
    runSortDialog(sort);
}
