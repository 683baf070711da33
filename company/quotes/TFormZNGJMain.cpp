/*
 * Shows the quotations in an upper grid and the item rows of the current one in a lower grid, and
 * starts every action on them. Both grids read data sets owned by this window, opened on show and
 * closed with it; the quotation set leads, and LoadEntry narrows the row set to its current
 * number. New, change and copy share runEditor, which lends both sets to the editor and then calls
 * reload to show the list again. LoadEntry also keeps a text copy of the rows it showed, which
 * DeleteCurrent compares with the stored ones before it deletes.
 */
#include "company/quotes/TFormZNGJMain.h"

#include "company/quotes/QuoteRecords.h"
#include "company/quotes/TFormZNGJFound.h"
#include "company/quotes/TFormZNGJItem.h"
#include "company/quotes/TFormZNGJSet.h"
#include "company/quotes/TFormZNGJSort.h"
#include "company/quotes/TZNPrtE0.h"
#include "core/kit/TxGrid.h"
#include "core/kit/error.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWindowState.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::kit::ListButton;
using qb::kit::Right;
using qb::kit::TxColumn;

namespace qb::company {

namespace {

const QString kQuoteMainKey = QStringLiteral("ZNGJMain2");
const QString kQuoteAmountFormat = QStringLiteral("###,###,###,##0");
// The eighth column's colour ($00FAEDDA), after the sort column's.
const QColor kQuoteEighthColumn(0xDA, 0xED, 0xFA);

// Titles are Korean and so are decoded as UTF-8, while field names pass as Latin-1 and must stay
// plain ASCII. Only amount columns get the 'R' and the number format; the others keep TxColumn's
// defaults.
TxColumn quoteColumn(const char* field, const char* title, int width, bool amount = false) {
    return amount ? TxColumn(QLatin1String(field), QString::fromUtf8(title), width, 'R', kQuoteAmountFormat)
                  : TxColumn(QLatin1String(field), QString::fromUtf8(title), width);
}

} // namespace

TFormZNGJMain::TFormZNGJMain(QWidget* parent) : TxListForm(parent) {
    setObjectName(QStringLiteral("FormZNGJMain"));
    setWindowTitle(QStringLiteral(" 견적서 문서관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // One key names the window position, the grid layout and the sort section alike, so changing
    // it cuts the list off from all three as kept so far.
    configure({.positionKey = kQuoteMainKey,
               .defaultTop = 100,
               .defaultLeft = 80,
               .gridName = kQuoteMainKey,
               .sortSection = kQuoteMainKey});

    createHintAndCounter(LabelHint, LabelCount);

    DBGrid1 = new kit::TxDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Two columns carry the same title: ZNGJ10 is shown as an amount, ZNGJ12 as plain text.
    DBGrid1->setColumns({quoteColumn("ZNGJ01", "견적서번호", 84), quoteColumn("ZNGJ02", "견적일자", 80),
                         quoteColumn("ZNGJ04", "판매처", 190), quoteColumn("ZNGJ05", "담당자", 90),
                         quoteColumn("ZNGJ07", "판매금액", 100, true),
                         quoteColumn("ZNGJ10", "부가세", 90, true),
                         quoteColumn("ZNGJ11", "합계금액", 100, true),
                         quoteColumn("ZNGJ03", "고객", 44).colored(kQuoteEighthColumn),
                         quoteColumn("ZNGJ06", "단가구분", 64), quoteColumn("ZNGJ12", "부가세", 50)});
    setGrid(DBGrid1);
    DBGrid1->addFontItem(QStringLiteral("&1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"));
    DBGrid1->addResetItem(
        QStringLiteral("&2. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"));

    DBGrid2 = new kit::TxDBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setColumns(
        {quoteColumn("ZNGJS02", "제 품 명", 200), quoteColumn("ZNGJS03", "제품규격", 200),
         quoteColumn("ZNGJS04", "판매단가", 100, true), quoteColumn("ZNGJS05", "판매수량", 90, true),
         quoteColumn("ZNGJS06", "판매금액", 110, true), quoteColumn("ZNGJS01", "견적번호", 84)});

    // Used for the buttons whose work is a method of this class. Delete, sort and close come from
    // addButton instead, and this class supplies their part through the overrides DeleteCurrent,
    // SortTable and CloseTables.
    auto button = [this](const char* name, const char* caption, Right right, QKeyCombination key,
                         std::function<void()> act) {
        return actionButton(name, QString::fromUtf8(caption), right, key, std::move(act));
    };
    ButtonNew = button("ButtonNew", "신규입력[F2]", Right::Add, Qt::Key_F2, [this] { NewQuote(); });
    ButtonChange = button("ButtonChange", "자료수정[F3]", Right::Rep, Qt::Key_F3, [this] { ChangeQuote(); });
    ButtonDelete = addButton(ListButton::Delete, QStringLiteral("자료삭제[F4]"));
    ButtonFind = button("ButtonFind", "자료찾기[F5]", Right::None, Qt::Key_F5, [this] { FindQuote(); });
    ButtonSort = addButton(ListButton::Sort, QStringLiteral("정렬순서[F6]"));
    ButtonCopy = button("ButtonCopy", "복사신규[F7]", Right::Rep, Qt::Key_F7, [this] { CopyQuote(); });
    ButtonPrint = button("ButtonPrint", "견적서출력[F9]", Right::Prt, Qt::Key_F9, [this] { PrintQuote(); });
    // Key_unknown fills the key argument because this button has no shortcut, and its caption
    // names none.
    ButtonSettings = button("ButtonSettings", "환경설정", Right::None, QKeyCombination(Qt::Key_unknown),
                            [this] { EditSettings(); });
    ButtonClose = addButton(ListButton::Close, QStringLiteral("완료[Esc]"));
    ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
    ButtonSort->setObjectName(QStringLiteral("ButtonSort"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Without a focus policy these buttons take the keyboard focus neither by a click nor by Tab,
    // so it stays where it was, normally in the grid.
    for (QPushButton* b : {ButtonDelete, ButtonSort, ButtonClose})
        b->setFocusPolicy(Qt::NoFocus);
    // A double click on an item row also edits the whole quotation. It goes through the button
    // rather than straight to ChangeQuote, so mouse, key and button share one path.
    for (kit::TxDBGrid* g : {DBGrid1, DBGrid2})
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { press(ButtonChange); });

    auto* top = new QHBoxLayout;
    top->addWidget(LabelHint, 1);
    top->addWidget(LabelCount);
    top->addWidget(createNavigator());
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNew, ButtonChange, ButtonDelete, ButtonFind, ButtonSort, ButtonCopy,
                           ButtonPrint, ButtonSettings})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 3);
    l->addWidget(DBGrid2, 2);
    l->addLayout(buttons);
    // Fixed, so that it fits a 1366x768 screen where it is placed.
    setFixedSize(1000, 600);

    m_quotes.setTableName(QStringLiteral("ZNGJ.DBF"));
    m_rows.setTableName(QStringLiteral("ZNGJS.DBF"));
}

TFormZNGJMain::~TFormZNGJMain() = default;

// ---------------------------------------------------------------- show and close

void TFormZNGJMain::OpenTables() {
    DBGrid2->setFixedColor(kit::toQColor(formColor()));
    const QString folder = xServerName();
    // The rows are opened and put in ZNGJS01 order before the list gets its table, because
    // LoadEntry scopes them by quotation number and does nothing while either set is closed.
    OpenZNGJS(folder, m_rows, true, false);
    m_rows.setOrderTag(QStringLiteral("ZNGJS01"));
    OpenZNGJ(folder, m_quotes, true, false);
    setTable(&m_quotes);
    DBGrid2->setCursor(&m_rows);
}

void TFormZNGJMain::CloseTables() {
    // The lower grid lets go of its cursor before the set behind it is closed.
    DBGrid2->setCursor(nullptr);
    m_quotes.close();
    m_rows.close();
}

void TFormZNGJMain::LoadEntry() {
    // The rows of the current quotation only, the last one current.
    if (!m_rows.active() || !m_quotes.active()) return;
    // Past the last record there is no number to look for. The substitute is one character longer
    // than a quotation number and made of 0x7F, so it matches no row and the lower grid comes out
    // empty.
    const QString key = m_quotes.eof() ? QString(kQuoteNumberWidth + 1, QChar(0x7F))
                                       : m_quotes.field(QStringLiteral("ZNGJ01"));
    // The same key as lower and upper bound leaves exactly the rows of one quotation.
    m_rows.setScope(key, key);
    m_rows.goBottom();
    DBGrid2->refresh();
    DBGrid2->syncToCursor();
    // Taken each time the rows are shown, so that DeleteCurrent compares against what the user
    // last saw.
    m_shownRows = storedRows();
}

void TFormZNGJMain::reload() {
    if (!m_quotes.active()) return;
    // Goes to the same record number again, so the list keeps its place; at the end of the file
    // there is no record to go to.
    if (!m_quotes.eof()) m_quotes.go(m_quotes.recNo());
    RefreshList();
    ShowCurrent();
    DBGrid1->setFocus();
}

// ---------------------------------------------------------------- the buttons

void TFormZNGJMain::NewQuote() {
    // Needs no current record, so it works on an empty list too, unlike change and copy, which do
    // nothing at the end of the file.
    runEditor(QStringLiteral("신규"));
}

void TFormZNGJMain::ChangeQuote() {
    if (!m_quotes.eof()) runEditor(QStringLiteral("수정"));
}

void TFormZNGJMain::CopyQuote() {
    if (!m_quotes.eof()) runEditor(QStringLiteral("복사"));
}

// The editor works on the list's own data sets through pointers, not on copies. The inner block
// destroys it before reload runs, and reload runs whatever the editor's result was.
void TFormZNGJMain::runEditor(const QString& mode) {
    if (!m_quotes.active()) return;
    {
        TFormZNGJItem d(this);
        d.Mode = mode;
        d.QuoteTable = &m_quotes;
        d.RowTable = &m_rows;
        d.OnPickGood = OnPickGood;
        d.exec();
    }
    reload();
}

QString TFormZNGJMain::DeleteQuestion() const {
    return QuoteRecords::DeleteQuestionText();
}

// The comparison comes before QuoteRecords touches either table, so a mismatch deletes nothing.
void TFormZNGJMain::DeleteCurrent() {
    // Rows another PC changed since the list showed them ask as a changed
    // header does: the list's delete shows the quotation again and asks.
    if (storedRows() != m_shownRows) throw kit::RecordChanged(xRecordChangedText());
    QuoteRecords(m_quotes, m_rows).DeleteCurrent();
}

// Each text starts with the record number, followed by the fields as name=value, for example
// "12|ZNGJS01=...|ZNGJS05=3". A row added, removed or edited by someone else therefore makes the
// list differ from m_shownRows. Without a current quotation the list is empty.
QStringList TFormZNGJMain::storedRows() {
    // Read through a data set of its own: the row list keeps its place.
    QStringList rows;
    if (!m_quotes.active() || m_quotes.eof()) return rows;
    const QString key = m_quotes.field(QStringLiteral("ZNGJ01"));
    tables::DataSet probe;
    OpenZNGJS(xServerName(), probe, false, false);
    probe.setOrderTag(QStringLiteral("ZNGJS01"));
    // The probe has no scope, so the key comparison is what ends the walk at the first row of the
    // next quotation.
    for (bool hit = probe.seek(key); hit && !probe.eof() && probe.field(QStringLiteral("ZNGJS01")) == key;
         probe.skip(1)) {
        const kit::ShownRecord row = probe.shownRecord();
        QStringList fields;
        for (auto f = row.fields.cbegin(); f != row.fields.cend(); ++f)
            fields << f.key() + QLatin1Char('=') + f.value();
        // Sorted so that equal records give equal text whatever order the fields arrive in.
        fields.sort();
        rows << QString::number(probe.recNo()) + QLatin1Char('|') + fields.join(QLatin1Char('|'));
    }
    return rows;
}

void TFormZNGJMain::FindQuote() {
    if (!m_quotes.active()) return;
    TFormZNGJFound find(this);
    find.Table = &m_quotes;
    // The finder moves the list's own data set, so every move it reports has to bring the item
    // rows below up to date.
    find.OnMoved = [this] { ShowCurrent(); };
    find.exec();
    ShowCurrent();
}

void TFormZNGJMain::SortTable() {
    TFormZNGJSort sort(this);
    runSortDialog(sort);
}

void TFormZNGJMain::PrintQuote() {
    if (!m_quotes.active() || m_quotes.eof()) return;
    // Read here only for the check; TZNPrtE0::Run loads the settings again, so a supplier saved in
    // the window opened below reaches the print.
    if (QuoteSupplierMissing(LoadQuoteSettings())) {
        const bool enter = xMessageYN(
            QStringLiteral("견적서에 인쇄할 공급자정보(등록번호, 업체명)가 저장되어 있지 않습니다.\r\r"
                           "지금 [환경설정]에 입력하시겠습니까 ?\r"
                           "( 아니오 : 공급자 칸을 비워둔 채로 인쇄합니다 )"));
        // Printed only once the supplier was saved; a cancelled window prints nothing.
        if (enter && EditSettings(1) != TFormZNGJSet::ResultOK) return;
    }
    {
        TZNPrtE0 print(m_quotes, m_rows);
        print.RangeFree = false;
        print.Run(QStringLiteral("견적서출력"));
    }
    reload();
}

int TFormZNGJMain::EditSettings(int page) {
    TFormZNGJSet set(this);
    // Must be set before exec, because FormShow reads it to choose the page.
    set.StartPage = page;
    return set.exec();
}

} // namespace qb::company
