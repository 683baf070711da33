/*
 * Fills one grid with either orders or customers and opens order windows for the row selected in
 * it. The drop-down, F4, a closed order window and a change reported from elsewhere lead to
 * listOrders, while the search box leads to SearchGuests; both build rows of the same column
 * layout and end in listed, which selects a row and sets the caption of ButtonChange. That caption
 * is the only record of what the grid holds, and ChangeOrder branches on it. FormShow must have
 * run before a listing, because it sets the folder, the day and the state table that the listings
 * use.
 */
#include "orders/desk/TFormQBOrder.h"

#include "core/excel/TFormDBF2Excel.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "orders/customers/EntryBoxes.h"
#include "orders/desk/OrderNotice.h"
#include "orders/desk/TFormQBOrderData.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qb::kit;
using qb::tables::DataSet;

namespace {

// The values are positions in a row, so their order must match the columns set in the constructor
// and the string lists built in listOrders and SearchGuests. ChangeOrder and AddOrder read
// CGuestNo and COrderNo back from the grid, and a shifted column would hand them another field.
enum DeskColumn {
    CNo,
    CState,
    CTaker,
    CName,
    CGoods,
    CSales,
    CAddress,
    CPhone,
    CMobile1,
    CPaid,
    CPayer,
    CBank,
    CWhen,
    COrderNo,
    CGuestNo,
    CMobile2,
    CBundles,
    CFreight
};

// These two words are put before the stored state words in the drop-down, and listOrders compares
// its filter with them; they choose a way of listing and are not looked for in QBH02.
const QString kToday = QStringLiteral("금일");
const QString kAll = QStringLiteral("전체");
// Kept without the leading space that the constructor's caption has; ListsOrders trims the
// button's text before it compares, so both spellings count as the same.
const QString kChangeCaption = QStringLiteral("오더변경[F3]");
const QString kHistoryCaption = QStringLiteral("오더이력[F3]");

QString rowNo(qsizetype n) {
    return xPadLeft(QString::number(n), 4);
}

// The parts are joined by one space whatever they hold, so a customer with neither part gives a
// single space and not an empty text.
QString address(DataSet& qbm) {
    return xTrim(qbm.field(QStringLiteral("QBM22"))) + QLatin1Char(' ') +
           xTrim(qbm.field(QStringLiteral("QBM23")));
}

} // namespace

QString TFormQBOrder::notFoundText() {
    return QStringLiteral("해당 자료가 없습니다");
}

QString TFormQBOrder::seekLabelText() {
    return QStringLiteral("찾을 고객은[F10]");
}

TFormQBOrder::TFormQBOrder(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBOrder"));
    setWindowTitle(QStringLiteral(" 오더관리"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setPositionKey(QStringLiteral("QBOrder"), 90, 2);

    AdvStringGrid1 = new TxStringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    qb::orders::rowList(AdvStringGrid1);
    AdvStringGrid1->setFixedColumns(4);
    AdvStringGrid1->setColumns(
        {TxColumn({}, QStringLiteral("순번"), 40), TxColumn({}, QStringLiteral("상태"), 36, 'C'),
         TxColumn({}, QStringLiteral("접수자"), 50), TxColumn({}, QStringLiteral("고객명"), 90),
         TxColumn({}, QStringLiteral("품목명"), 290), TxColumn({}, QStringLiteral("   판매금액"), 90),
         TxColumn({}, QStringLiteral("고객주소"), 320), TxColumn({}, QStringLiteral("전화번호"), 106),
         TxColumn({}, QStringLiteral("휴대폰1"), 106), TxColumn({}, QStringLiteral("입금일자"), 80),
         TxColumn({}, QStringLiteral("입금자명"), 110), TxColumn({}, QStringLiteral("입금은행"), 100),
         TxColumn({}, QStringLiteral("접수일시"), 120), TxColumn({}, QStringLiteral("접수번호"), 124),
         TxColumn({}, QStringLiteral("  고객번호"), 80), TxColumn({}, QStringLiteral("휴대폰2"), 110),
         TxColumn({}, QStringLiteral("묶음"), 36), TxColumn({}, QStringLiteral("   택배비"), 72)});
    AdvStringGrid1->addPopupItem(
        QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [this] {
            guarded([this] {
                xExcelFromGrid(this, AdvStringGrid1, QStringLiteral("QBOrder"), xDocExcelFile("오더관리"));
            });
        });

    ComboBoxQBH02 = new QComboBox(this);
    ComboBoxQBH02->setObjectName(QStringLiteral("ComboBoxQBH02"));
    ComboBoxQBH02->setMaxVisibleItems(20);
    xEditSeek = qb::orders::entryBox(this, QStringLiteral("xEditSeek"), 40);
    xEditSeek->SetKeyEnter(false);
    LabelMessage = new QLabel(seekLabelText(), this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setToolTip(QStringLiteral("?를 붙이면 고객명 중간문자 검색을 합니다"));
    ButtonNew = newButton("ButtonNew", QStringLiteral(" 고객등록[F2]"));
    ButtonChange = newButton("ButtonChange", QStringLiteral(" 오더변경[F3]"));
    ButtonRefresh = newButton("ButtonRefresh", QStringLiteral(" 화면갱신[F4]"));
    ButtonSeek = newButton("ButtonSeek", QStringLiteral(" ▷F5"));
    ButtonAdd = newButton("ButtonAdd", QStringLiteral(" 오더추가[F9]"));
    ButtonClose = newButton("ButtonClose", QStringLiteral(" 닫기  "));
    // Both calls use the controls through their members, so they come after the last one is made.
    layOut();
    wire();
}

TFormQBOrder::~TFormQBOrder() = default;

void TFormQBOrder::layOut() {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("상태"), this));
    top->addWidget(ComboBoxQBH02);
    ComboBoxQBH02->setFixedWidth(90);
    top->addSpacing(12);
    top->addWidget(LabelMessage);
    top->addWidget(xEditSeek);
    xEditSeek->setFixedWidth(200);
    top->addWidget(ButtonSeek);
    top->addSpacing(12);
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonRefresh, ButtonAdd, ButtonClose})
        top->addWidget(b);
    top->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(top);
    v->addWidget(AdvStringGrid1, 1);
    // A window of fixed design: on a 1366x768 screen it stands whole, title bar included.
    setFixedSize(1350, 600);
}

void TFormQBOrder::wire() {
    onClick(ButtonNew, [this] { NewGuest(); });
    onClick(ButtonChange, [this] { ChangeOrder(); });
    onClick(ButtonRefresh, [this] { RefreshOrderList(); });
    onClick(ButtonSeek, [this] { SearchGuests(); });
    onClick(ButtonAdd, [this] { AddOrder(); });
    onClick(ButtonClose, [this] { close(); });
    bindKey(Qt::Key_F2, ButtonNew);
    bindKey(Qt::Key_F3, ButtonChange);
    bindKey(Qt::Key_F4, ButtonRefresh);
    // A payment or a state saved in another window shows at once, as after F4.
    qb::orders::onOrdersChanged(this, qb::kit::guard([this] {
        // A hidden desk is skipped because FormShow lists anew, and a customer search is left
        // standing. The orders of one customer count as orders too, so a change reported then
        // replaces them with the drop-down's choice.
        if (isVisible() && ListsOrders()) RefreshOrderList();
    }));
    bindKey(Qt::Key_F5, ButtonSeek);
    bindKey(Qt::Key_F9, ButtonAdd);
    bindKey(Qt::Key_F10, [this] {
        xEditSeek->selectAll();
        xEditSeek->setFocus();
        return true;
    });
    // Enter in the search box starts the search. The key is taken by reference and zeroed first,
    // so that the press is not handled a second time as a plain Enter.
    xEditSeek->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        key = 0;
        guarded([this] { SearchGuests(); });
    };
    connect(ComboBoxQBH02, &QComboBox::currentTextChanged, this, guard([this](const QString& text) {
                const QString state = xTrim(text);
                if (!state.isEmpty()) ListOrders(state);
            }));
    connect(AdvStringGrid1, &QAbstractItemView::doubleClicked, this, guard([this](const QModelIndex& i) {
                if (i.isValid() && ButtonChange->isEnabled()) ChangeOrder();
            }));
}

// ---------------------------------------------------------------- show

void TFormQBOrder::FormShow() {
    // The day is read here and kept, so a desk left open past midnight goes on listing the day it
    // was shown; showing it again moves the day on.
    m_folder = xServerName();
    m_today = xDateStr(qb::Clock::today());
    m_stat = qb::orders::LoadStatTable(m_folder);
    {
        // Clearing and refilling the drop-down changes its current text and would start listings
        // through the connection made in wire. With the signals held back, the one call of
        // RefreshOrderList below does the listing.
        const QSignalBlocker quiet(ComboBoxQBH02);
        ComboBoxQBH02->clear();
        ComboBoxQBH02->addItems(QStringList{kToday, kAll} + qb::orders::StatWords(m_stat));
        ComboBoxQBH02->setCurrentIndex(0);
    }
    RefreshOrderList();
    // This stands after the listing because listed gives the focus to the grid when there are
    // rows; here the search box takes it back, with its text selected so that typing replaces it.
    xEditSeek->SetText(QStringLiteral(" "));
    xEditSeek->selectAll();
    xEditSeek->setFocus();
}

void TFormQBOrder::RefreshOrderList() {
    ListOrders(xTrim(ComboBoxQBH02->currentText()));
}

// The customer's number and name are not needed: the whole list is read again, which also brings
// back the drop-down's choice after a search.
void TFormQBOrder::OrderWindowClosed(const QString&, const QString&) {
    RefreshOrderList();
}

// The button's caption is the state itself, set by listed after each listing. Changing that text
// anywhere else would also change what F3 and a double click do.
bool TFormQBOrder::ListsOrders() const {
    return xTrim(ButtonChange->text()) == kChangeCaption;
}

// ---------------------------------------------------------------- listing

void TFormQBOrder::ListOrders(const QString& state) {
    listOrders(state, false);
}

void TFormQBOrder::ListGuestOrders(const QString& guestNo) {
    listOrders(guestNo, true);
}

namespace {

// The last `max` of the visible records in the data set's order, in that
// order: a walk back from the end that stops once it has them.
QList<qint64> lastRecords(DataSet& ds, int max) {
    // The walk collects backwards and the list is turned round at the end: of records 1 to 5 with
    // a max of 3 it finds 5, 4, 3 and returns 3, 4, 5. An empty data set gives an empty list, and
    // a skip that moves by 0 has reached the top.
    QList<qint64> found;
    for (ds.goBottom(); !ds.eof() && found.size() < max;) {
        found << ds.recNo();
        if (ds.skip(-1) == 0) break;
    }
    std::reverse(found.begin(), found.end());
    return found;
}

} // namespace

// Works in two steps: first the record numbers to show are gathered, then each order is read with
// its customer and made into a row. The flag tells a customer's number from a state word, since
// both come as plain text.
void TFormQBOrder::listOrders(const QString& filter, bool guestNo) {
    WaitCursor wait;
    DataSet qbh, qbm;
    OpenQBH(m_folder, qbh, false, false);
    qbh.setOrderTag(QStringLiteral("QBH01"));
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    // In order-number order, the most recent when there are more than the list
    // holds. A customer's orders and a day's are found through their tags.
    const auto holding = [&](const QString& field, const QString& value) {
        const QList<qint64> all = qbh.recordsHolding(field, value, QStringLiteral("QBH01"));
        // Cuts from the front, so the latest remain: with 30,005 records found the first 5 are
        // dropped. With fewer than kMaxRows the start is held at 0.
        return all.mid(std::max<qsizetype>(0, all.size() - kMaxRows));
    };
    QList<qint64> found;
    if (guestNo) {
        // Customer numbers are compared as stored, right-aligned in ten, so the number is trimmed
        // and padded again however the caller passed it.
        found = holding(QStringLiteral("QBH05"), xPadLeft(xTrim(filter), 10));
    } else if (filter == kToday) {
        found = holding(QStringLiteral("QBH03"), m_today);
    } else {
        if (filter != kAll && !filter.isEmpty()) qbh.setQuery(xQuoted(filter) + QStringLiteral(" = QBH02"));
        found = lastRecords(qbh, kMaxRows);
    }
    QList<QStringList> rows;
    QList<const qb::orders::TStatTable*> colours;
    for (qint64 recNo : found) {
        qbh.go(recNo);
        const auto h = [&](const char* name) { return xTrimRight(qbh.field(QLatin1String(name))); };
        // The seek alone is not trusted to mean a match; the number found is compared with the
        // order's. An order without a customer record is still listed, with its customer columns
        // blank.
        const bool guest = qbm.seek(qbh.field(QStringLiteral("QBH05"))) && !qbm.eof() &&
                           qbm.field(QStringLiteral("QBM01")) == qbh.field(QStringLiteral("QBH05"));
        const auto m = [&](const char* name) {
            return guest ? xTrimRight(qbm.field(QLatin1String(name))) : QString();
        };
        rows << QStringList{rowNo(rows.size() + 1),
                            h("QBH02"),
                            h("QBH06"),
                            m("QBM03"),
                            h("QBH31"),
                            xFormatNumber(h("QBH33"), QStringLiteral("999,999,999")),
                            guest ? address(qbm) : QString(),
                            xPhoneValue(m("QBM24")),
                            xPhoneValue(m("QBM25")),
                            h("QBH41"),
                            h("QBH43"),
                            h("QBH42"),
                            h("QBH03") + QLatin1Char(' ') + h("QBH04"),
                            h("QBH01"),
                            h("QBH05"),
                            xPhoneValue(m("QBM26")),
                            xPadLeft(xTrim(h("QBH32")), 3),
                            xFormatNumber(h("QBH34"), QStringLiteral("9,999,999"))};
        // Grows in step with rows, so entry i belongs to grid row i + 1, row 0 being the heading.
        // A state that is not in the table gives null and its cell keeps the grid's own colours.
        colours << qb::orders::FindStat(m_stat, h("QBH02"));
    }
    AdvStringGrid1->loadRows(rows);
    for (int i = 0; i < colours.size(); ++i)
        if (const qb::orders::TStatTable* s = colours[i])
            AdvStringGrid1->setCellColors(i + 1, CState, toQColor(s->FColor), toQColor(s->Color));
    listed(true);
}

void TFormQBOrder::SearchGuests() {
    const QString text = xTrim(xEditSeek->Text());
    // An empty search resets the label and leaves the list as it is.
    if (text.isEmpty()) {
        LabelMessage->setText(seekLabelText());
        return;
    }
    WaitCursor wait;
    DataSet qbm;
    OpenQBM(m_folder, qbm, false, false);
    qbm.setOrderTag(QStringLiteral("QBM01"));
    QList<QStringList> rows;
    // Builds a row in the order layout from the customer record at which qbm stands. The order
    // number stays empty, the column of the order's time carries QBM02, and the customer's number
    // sits where ChangeOrder and AddOrder look for it.
    const auto add = [&] {
        const auto m = [&](const char* name) { return xTrimRight(qbm.field(QLatin1String(name))); };
        rows << QStringList{rowNo(rows.size() + 1),
                            QStringLiteral("검색"),
                            QString(),
                            m("QBM03"),
                            QString(),
                            QString(),
                            address(qbm),
                            xPhoneValue(m("QBM24")),
                            xPhoneValue(m("QBM25")),
                            QString(),
                            QString(),
                            QString(),
                            m("QBM02"),
                            QString(),
                            m("QBM01"),
                            xPhoneValue(m("QBM26")),
                            QString(),
                            QString()};
    };
    const QChar first = text.front();
    if (first == QLatin1Char('/')) {
        // Exactly that number, as stored: right-aligned in ten.
        const QString number = xPadLeft(text.mid(1), 10);
        if (qbm.seek(number) && !qbm.eof() && qbm.field(QStringLiteral("QBM01")) == number) add();
    } else {
        // A text that begins with a digit is taken for a telephone number: 010-1234 is searched as
        // 0101234 anywhere within ZNM55. A name that begins with a digit is therefore found
        // through the question mark form.
        if (first.isDigit())
            qbm.setQuery(xQuoted(QString(text).remove(QLatin1Char('-'))) + QStringLiteral(" $ ZNM55"));
        else if (first == QLatin1Char('?'))
            qbm.setQuery(xQuoted(text.mid(1)) + QStringLiteral(" $ QBM03"));
        else
            qbm.setQuery(QStringLiteral("QBM03 = ") + xQuoted(text));
        // The scan runs forward from the lowest number and stops at kMaxRows, so a search with too
        // many hits keeps the first ones, whereas the order list keeps the last.
        for (qbm.goTop(); !qbm.eof() && rows.size() < kMaxRows; qbm.skip(1))
            add();
    }
    AdvStringGrid1->loadRows(rows);
    for (int r = 1; r <= rows.size(); ++r)
        AdvStringGrid1->setCellColors(r, CState, QColor(0, 0, 0), QColor(255, 255, 255));
    listed(false);
    // With nothing found the text is selected again, ready to be typed over.
    if (rows.isEmpty()) {
        xEditSeek->selectAll();
        xEditSeek->setFocus();
    }
}

// Ends both kinds of listing. The grid's row count includes the heading while the model counts
// data rows from 0, so 12 orders give a count of 13 and the last one is model index 11. With
// orders in number order that last row is the latest order.
void TFormQBOrder::listed(bool orders) {
    const int rows = AdvStringGrid1->rowCount() - 1;
    if (rows > 0) {
        AdvStringGrid1->setCurrentIndex(AdvStringGrid1->model()->index(rows - 1, CState));
        AdvStringGrid1->scrollTo(AdvStringGrid1->currentIndex());
        AdvStringGrid1->setFocus();
    }
    LabelMessage->setText(rows > 0 ? seekLabelText() : notFoundText());
    ButtonChange->setText(orders ? kChangeCaption : kHistoryCaption);
}

// ---------------------------------------------------------------- the buttons

void TFormQBOrder::NewGuest() {
    qb::orders::OpenOrderWindow(this, QStringLiteral("QBOrder"), QStringLiteral("NEW"));
}

// Does two things, depending on the list. On a customer it lists his orders, which turns the
// caption, so a second F3 opens the selected order; on an order it opens the window at once.
void TFormQBOrder::ChangeOrder() {
    const int row = AdvStringGrid1->currentDataRow();
    if (row < 1) {
        xMessage(QStringLiteral("선택된 오더가 없습니다"));
        return;
    }
    const QString guestNo = AdvStringGrid1->cell(row, CGuestNo);
    if (!ListsOrders()) {
        ListGuestOrders(guestNo);
        return;
    }
    const QString orderNo = xTrim(AdvStringGrid1->cell(row, COrderNo));
    if (orderNo.isEmpty() || xIsBlank(guestNo)) {
        xMessage(
            QStringLiteral("접수번호나 고객번호가 공백이라서 처리가 안됩니다\r고객지원실로 문의바랍니다"));
        return;
    }
    qb::orders::OpenOrderWindow(this, QStringLiteral("QBOrder"), QStringLiteral("REP"), guestNo, orderNo);
}

// Works from either kind of list, because orders and customers both carry the customer's number in
// the same column.
void TFormQBOrder::AddOrder() {
    const int row = AdvStringGrid1->currentDataRow();
    if (row < 1) {
        xMessage(QStringLiteral("선택된 고객이 없습니다"));
        return;
    }
    const QString guestNo = AdvStringGrid1->cell(row, CGuestNo);
    if (xIsBlank(guestNo)) {
        xMessage(
            QStringLiteral("선택된 고객번호가 없습니다\r오더를 추가할 고객을 검색하여 선택하셔야합니다"));
        return;
    }
    qb::orders::OpenOrderWindow(this, QStringLiteral("QBOrder"), QStringLiteral("ADD"), guestNo);
}
