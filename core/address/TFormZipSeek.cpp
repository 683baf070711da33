/*
 * Searches the two postcode tables and hands back one chosen row as address, detail, postcode,
 * area code and record number. The caller sets the mode, word and detail before showing; FormShow
 * then picks the tab and, given a word, searches at once. fill opens the table of the tab, copies
 * the hits into the grid and closes it, so a choice is later read from the grid cells alone.
 * Choose stores the result in the Chosen fields and closes the window. The static lookups bypass
 * the window and share only the address building.
 */
#include "core/address/TFormZipSeek.h"

#include "core/tables/DataSet.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWaitCursor.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "platform/text/cp949.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using qb::kit::TxColumn;
using qb::kit::TxStringGrid;
using qb::tables::DataSet;

namespace {

const QString kHint = QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다");

// Grid columns of the two tabs.
enum RoadColumn { RNo, RZip, REtc, RRec, RSido, RGugun, RDong, RRoad, RBulk, RLegal, RDdd };
// The first seven columns stand at the same places in both enums, and fill writes them by bare
// number for either grid. A column put in before LDong or RDong must go into both enums, both
// setup methods and fill.
enum LotColumn { LNo, LZip, LEtc, LRec, LSido, LGugun, LDong, LDdd };

// Empty text counts as digits, so a blank search takes the postcode branch of fill. Only the ASCII
// digits pass, not other Unicode digits.
bool digitsOnly(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The parent owns the grid. Whole single rows are selected and editing is off, because the cells
// are the source from which a choice is built.
TxStringGrid* makeGrid(QWidget* parent, const char* name) {
    auto* g = new TxStringGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->setFixedColumns(1);
    return g;
}

} // namespace

TFormZipSeek::TFormZipSeek(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZipSeek"));
    setWindowTitle(QStringLiteral(" 주소찾기"));
    setModal(true);
    setPositionKey(QStringLiteral("ZipSeek2"), 130, 250);

    auto* label = new QLabel(QStringLiteral("찾을 주소(동,도로명,건물명) 또는 우편번호"), this);
    EditSeek = new QLineEdit(this);
    EditSeek->setObjectName(QStringLiteral("EditSeek"));
    EditSeek->setAttribute(Qt::WA_InputMethodEnabled, true); // Hangul input
    ButtonSeek = new QPushButton(QStringLiteral(" ▷F5"), this);
    ButtonSeek->setObjectName(QStringLiteral("ButtonSeek"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    GridRoad = makeGrid(this, "AdvStringGridRoad");
    GridLot = makeGrid(this, "AdvStringGridLot");
    PageControl1->addTab(GridRoad, QStringLiteral(" 도로명 "));
    PageControl1->addTab(GridLot, QStringLiteral(" 지번주소 "));

    LabelHint = new QLabel(kHint, this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    ButtonOK = new QPushButton(QStringLiteral("자료선택[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("   취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // An auto-default button in a dialog would react to Enter, which FormKeyDown uses for
    // searching and choosing.
    for (QPushButton* b : {ButtonSeek, ButtonOK, ButtonCancel})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(EditSeek, 1);
    top->addWidget(ButtonSeek);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelHint, 1);
    bottom->addWidget(ButtonOK);
    bottom->addWidget(ButtonCancel);
    auto* l = new QGridLayout(this);
    l->addLayout(top, 0, 0);
    l->addWidget(PageControl1, 1, 0);
    l->addLayout(bottom, 2, 0);
    resize(820, 520);

    onClick(ButtonSeek, [this] { SearchButtonClick(); });
    onClick(ButtonOK, [this] { Choose(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F5, ButtonSeek);
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // F8 returns to the search box from the list, with the old text selected so that typing
    // replaces it.
    bindKey(Qt::Key_F8, [this] {
        EditSeek->setFocus();
        EditSeek->selectAll();
        return true;
    });
    // Changing the tab empties the grid that comes up, so hits from an earlier visit are gone and
    // the search has to be run again.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 0)
            SetupRoadGrid();
        else
            SetupLotGrid();
    });
    for (TxStringGrid* g : {GridRoad, GridLot})
        connect(g, &QAbstractItemView::doubleClicked, this, qb::kit::guard([this] { Choose(); }));
}

// The columns must stand in the order of RoadColumn, since fill and PickRoad address the cells by
// those numbers. Emptying the rows makes this the reset before each search too.
void TFormZipSeek::SetupRoadGrid() {
    GridRoad->setColumns(
        {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("우편번호"), 60),
         TxColumn({}, QStringLiteral("도로명주소"), 300), TxColumn({}, QStringLiteral("자료위치"), 60, 'R'),
         TxColumn({}, QStringLiteral("시도"), 80), TxColumn({}, QStringLiteral("구군"), 80),
         TxColumn({}, QStringLiteral("동"), 60), TxColumn({}, QStringLiteral("도로명"), 100),
         TxColumn({}, QStringLiteral("대량배달처"), 120), TxColumn({}, QStringLiteral("법정동"), 70),
         TxColumn({}, QStringLiteral("DDD"), 40)});
    GridRoad->clearRows();
}

// Same contract as the road grid, with LotColumn as the order that fill and PickLot rely on.
void TFormZipSeek::SetupLotGrid() {
    GridLot->setColumns(
        {TxColumn({}, QStringLiteral("순번"), 40, 'R'), TxColumn({}, QStringLiteral("우편번호"), 60),
         TxColumn({}, QStringLiteral("지번주소"), 360), TxColumn({}, QStringLiteral("자료위치"), 60, 'R'),
         TxColumn({}, QStringLiteral("시도"), 50), TxColumn({}, QStringLiteral("구군"), 90),
         TxColumn({}, QStringLiteral("동"), 120), TxColumn({}, QStringLiteral("DDD"), 40)});
    GridLot->clearRows();
}

TxStringGrid* TFormZipSeek::ActiveGrid() const {
    return PageControl1->currentIndex() == 0 ? GridRoad : GridLot;
}

void TFormZipSeek::FormShow() {
    // currentChanged fires only when the index really changes. If the wanted tab is already in
    // front, the grid has to be set up directly, or it would have no columns.
    const int tab = RoadMode ? 0 : 1;
    if (PageControl1->currentIndex() != tab)
        PageControl1->setCurrentIndex(tab); // sets the grid up
    else if (RoadMode)
        SetupRoadGrid();
    else
        SetupLotGrid();
    LabelHint->setText(kHint);
    if (!xIsBlank(SeekWord)) {
        EditSeek->setText(xTrim(SeekWord));
        Search();
    } else {
        EditSeek->clear();
        EditSeek->setFocus();
    }
}

// Enter means search in the text box and choose in a list; anywhere else the key is left
// unhandled. Both the main and the keypad Enter count.
bool TFormZipSeek::FormKeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* focus = focusWidget();
    if (focus == EditSeek) {
        Search(); // also with a blank box: the postcode order from its start
        return true;
    }
    if (focus == GridRoad || focus == GridLot) {
        Choose();
        return true;
    }
    return false;
}

// Only the button refuses a blank box; Enter in the box calls Search directly and lists from the
// first postcode.
void TFormZipSeek::SearchButtonClick() {
    if (xIsBlank(EditSeek->text())) {
        LabelHint->setText(QStringLiteral("공백으로는 검색이 안됩니다"));
        return;
    }
    Search();
}

void TFormZipSeek::Search() {
    if (PageControl1->currentIndex() == 0)
        SearchRoad();
    else
        SearchLot();
}

void TFormZipSeek::SearchRoad() {
    fill(true);
}
void TFormZipSeek::SearchLot() {
    fill(false);
}

// Fills the grid of one tab from a table opened just for this search. Digits position the table in
// postcode order and let the list run on; other text filters on ETC. Either way the loop below
// simply reads forward until the end of the table or kMaxRows rows.
void TFormZipSeek::fill(bool road) {
    qb::kit::WaitCursor wait;
    const QString text = EditSeek->text();
    // The copy without hyphens serves only to tell a postcode from text: "135-080" becomes
    // "135080" and passes as digits, while the seek below uses the text with its hyphen.
    QString copy = xTrim(text);
    copy.remove(QLatin1Char('-'));

    DataSet ds;
    if (road)
        OpenZIPCODE(xServerName(), ds, false, false);
    else
        OpenPOSTCODE(xServerName(), ds, false, false);
    if (digitsOnly(copy)) {
        // A postcode, sought as typed ("135-080"); the list runs on in postcode order.
        ds.setOrderTag(QStringLiteral("ZIPCODE"));
        // The result of the seek is not tested: the rows come from wherever it leaves the table,
        // and a position at the end gives an empty list.
        const QString key = xTrim(text);
        if (key.isEmpty())
            ds.goTop(); // every key is at or after the empty one
        else
            ds.seek(key);
    } else {
        ds.setOrderTag(QStringLiteral("ETC"));
        // In xBase expressions $ asks whether the left string occurs in the right one, so a word
        // from the middle of an address matches too.
        ds.setQuery(xQuoted(xTrim(text)) + QStringLiteral(" $ ETC"));
    }

    TxStringGrid* grid = road ? GridRoad : GridLot;
    if (road)
        SetupRoadGrid();
    else
        SetupLotGrid();
    int n = 0;
    for (; n < kMaxRows && !ds.eof(); ds.skip(1)) {
        // Rows are written from 1, and PickRoad and PickLot use the same numbers.
        const int row = ++n;
        grid->setCell(row, 0, QString::number(n).rightJustified(4));
        grid->setCell(row, 1, ds.fieldTrim(QStringLiteral("ZIPCODE")));
        grid->setCell(row, 2, ds.fieldTrim(QStringLiteral("ETC")));
        // The record number lets a list window jump to the chosen record after this table is
        // closed.
        grid->setCell(row, 3, QString::number(ds.recNo()));
        grid->setCell(row, 4, ds.fieldTrim(QStringLiteral("SIDO")));
        grid->setCell(row, 5, ds.fieldTrim(QStringLiteral("GUGUN")));
        grid->setCell(row, 6, ds.fieldTrim(QStringLiteral("DONG")));
        if (road) {
            grid->setCell(row, RRoad, ds.fieldTrim(QStringLiteral("DNAME")));
            grid->setCell(row, RBulk, ds.fieldTrim(QStringLiteral("DR")));
            grid->setCell(row, RLegal, ds.fieldTrim(QStringLiteral("BNAME")));
            grid->setCell(row, RDdd, ds.fieldTrim(QStringLiteral("DDD")));
        } else {
            grid->setCell(row, LDdd, ds.fieldTrim(QStringLiteral("DDD")));
        }
    }
    ds.close();
    // The count is one more than the hits: three hits fill rows 1 to 3 and set 4, and Choose
    // accepts only rows from 1 up to below that count.
    grid->setRowCount(n + 1);
    if (n > 0) {
        // With the focus in the list, a second Enter takes the first hit. Without hits the focus
        // stays where it was, so the text can be corrected at once.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->setFocus();
    }
}

// A blank town is left out together with its space: "서울특별시", "강남구", "" and "테헤란로" give "서울특별시 강남구
// 테헤란로 ". The closing space lets a building number follow directly.
QString TFormZipSeek::RoadAddress(const QString& sido, const QString& gugun, const QString& dong,
                                  const QString& road) {
    QString a = xTrim(sido) + QLatin1Char(' ') + xTrim(gugun);
    if (!xIsBlank(dong)) a += QLatin1Char(' ') + xTrim(dong);
    return a + QLatin1Char(' ') + xTrim(road) + QLatin1Char(' ');
}

// "역삼동" and "한빛빌딩" give "  (역삼동,한빛빌딩)"; one part alone stands without a comma, and two blank parts
// give an empty string, not empty brackets.
QString TFormZipSeek::RoadDetail(const QString& legalDong, const QString& bulk) {
    QString d = xTrim(legalDong);
    if (!xIsBlank(bulk)) d = d.isEmpty() ? xTrim(bulk) : d + QLatin1Char(',') + xTrim(bulk);
    return d.isEmpty() ? d : QStringLiteral("  (") + d + QLatin1Char(')');
}

// Each part brings its own closing space, so a blank district or town leaves no double space:
// "세종", "" and "조치원읍" give "세종 조치원읍 ".
QString TFormZipSeek::LotAddress(const QString& sido, const QString& gugun, const QString& dong) {
    QString a = xTrim(sido) + QLatin1Char(' ');
    if (!xIsBlank(gugun)) a += xTrim(gugun) + QLatin1Char(' ');
    if (!xIsBlank(dong)) a += xTrim(dong) + QLatin1Char(' ');
    return a;
}

// Builds the choice from the grid cells. The detail comes from the row, legal district and bulk
// delivery name, and CallerDetail plays no part.
ZipChoice TFormZipSeek::PickRoad(int row) const {
    const TxStringGrid* g = GridRoad;
    ZipChoice c;
    c.Address =
        RoadAddress(g->cell(row, RSido), g->cell(row, RGugun), g->cell(row, RDong), g->cell(row, RRoad));
    c.Detail = RoadDetail(g->cell(row, RLegal), g->cell(row, RBulk));
    c.PostCode = g->cell(row, RZip);
    c.AreaCode = g->cell(row, RDdd);
    c.RoadName = true;
    c.RecNo = g->cell(row, RRec).toLongLong();
    return c;
}

// A lot-number row has no detail of its own, so the caller's detail is handed back, preceded by
// whatever part of the address does not fit.
ZipChoice TFormZipSeek::PickLot(int row, const QString& callerDetail) const {
    const TxStringGrid* g = GridLot;
    ZipChoice c;
    c.Address = LotAddress(g->cell(row, LSido), g->cell(row, LGugun), g->cell(row, LDong));
    c.Detail = callerDetail;
    // The limit is in CP949 bytes, not characters: Hangul takes two bytes each, so 21 Hangul are
    // 42 bytes and already too long. The closing space from LotAddress counts as well.
    if (qb::cp949::byteLength(c.Address) > 40) {
        // The address box holds 40 bytes: the rest opens the detail. A detail
        // that holds it already (the search repeated) loses it first.
        QString rest;
        QString first;
        xSplitText(c.Address, 1, 40, rest, first);
        QString detail = callerDetail;
        if (!rest.isEmpty() && detail.contains(rest)) detail = detail.mid(rest.size());
        c.Address = first;
        c.Detail = rest + detail;
    }
    c.PostCode = g->cell(row, LZip);
    c.AreaCode = g->cell(row, LDdd);
    c.RoadName = false;
    c.RecNo = g->cell(row, LRec).toLongLong();
    return c;
}

void TFormZipSeek::Choose() {
    TxStringGrid* grid = ActiveGrid();
    const int row = grid->currentDataRow();
    // An empty list offers nothing to take; the window stays open.
    if (row < 1 || row >= grid->rowCount()) return;
    // The visible tab decides the kind of address, so the result may differ from the RoadMode the
    // caller asked for; ChosenRoadName tells which it was.
    const ZipChoice c = grid == GridRoad ? PickRoad(row) : PickLot(row, CallerDetail);
    ChosenAddress = c.Address;
    ChosenDetail = c.Detail;
    ChosenPostCode = c.PostCode;
    ChosenAreaCode = c.AreaCode;
    ChosenRoadName = c.RoadName;
    ChosenRecNo = c.RecNo;
    accept();
}

namespace {

// Finds one postcode without a window and builds the same address as a picked row. On false the
// choice is left untouched; on true everything but Detail is filled, which stays with the caller.
bool lookup(bool road, const QString& postCode, ZipChoice& choice) {
    DataSet ds;
    if (road)
        OpenZIPCODE(xServerName(), ds, false, false);
    else
        OpenPOSTCODE(xServerName(), ds, false, false);
    // The postcode order must be set before the seek, because the key is looked up in the active
    // order.
    ds.setOrder(1);
    if (!ds.seek(postCode) || ds.deleted()) return false;
    if (road)
        choice.Address =
            TFormZipSeek::RoadAddress(ds.field(QStringLiteral("SIDO")), ds.field(QStringLiteral("GUGUN")),
                                      ds.field(QStringLiteral("DONG")), ds.field(QStringLiteral("DNAME")));
    else
        choice.Address =
            TFormZipSeek::LotAddress(ds.field(QStringLiteral("SIDO")), ds.field(QStringLiteral("GUGUN")),
                                     ds.field(QStringLiteral("DONG")));
    choice.PostCode = ds.fieldTrim(QStringLiteral("ZIPCODE"));
    choice.AreaCode = ds.fieldTrim(QStringLiteral("DDD"));
    choice.RoadName = road;
    choice.RecNo = ds.recNo();
    return true;
}

} // namespace

bool TFormZipSeek::LookupRoad(const QString& postCode, ZipChoice& choice) {
    return lookup(true, postCode, choice);
}
bool TFormZipSeek::LookupLot(const QString& postCode, ZipChoice& choice) {
    return lookup(false, postCode, choice);
}
