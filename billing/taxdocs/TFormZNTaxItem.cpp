/*
 * Shows one tax document for entry, new or existing, keeps its figures consistent while they are
 * typed, and saves it through TaxDocuments. The constructor builds the widgets and then binds
 * them; FormShow fills them, and FormClose ends the change that FormShow began. Leaving a price or
 * quantity box starts a chain: line amount, line VAT, totals, balance. SaveClick first leaves the
 * focused box so that this chain has run, checks lines, totals and number, and then hands over
 * what Entry reads from the boxes. The widgets hold the document's working copy; beside them stand
 * the record number, the TaxDocuments object and a count of refused figures.
 */
#include "billing/taxdocs/TFormZNTaxItem.h"

#include "billing/taxdocs/TFormZNTaxSeek.h"
#include "core/kit/xCalendar.h"
#include "core/kit/xChoice.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "platform/seams/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qb::billing::TaxCounterparty;
using qb::billing::TaxDocument;
using qb::billing::TaxDocuments;
using qb::billing::TaxLine;

namespace {

const QString kNew = QStringLiteral("신규");
// These two captions also carry data: setPartyKind shows one of them and Entry compares the label
// with kManagementNo to get the party's kind back. Setting the label to any other text would
// change what is saved.
const QString kCompanyNo = QStringLiteral("업체번호");
const QString kManagementNo = QStringLiteral("관리번호");
const QString kBizError = QStringLiteral("사업자등록번호에 오류가 있습니다");
const QString kDateMask = QStringLiteral("9999.99.99");
const QString kTaxItemBizMask = QStringLiteral("999-99-99999");
const QString kTotalMask = QStringLiteral("99,999,999,999"); // one digit more than a document may hold
const QString kAmountMask = QStringLiteral("9,999,999,999");
const QString kPriceMask = QStringLiteral("999,999,999");
const QString kQtyMask = QStringLiteral("9,999,999");
constexpr int kRowHeight = 22;

// Texts below "0000.00.00" (blank or partly typed) are no date.
bool blankDate(const QString& text) {
    // Compared character by character: an empty text or a leading space sorts before "0", while a
    // text that starts with 1 to 9 passes whatever follows it.
    return text < QLatin1String("0000.00.00");
}

// Separators don't count: "1,234" has four digits.
int digitCount(const QString& text) {
    int n = 0;
    for (QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

// A numeric box takes no more digits than its format shows: laid out on
// leaving, a longer number would lose its leading digits unseen.
void capDigits(TxEdit* e) {
    // The format itself gives the limit, so "999,999,999" allows nine digits and a changed mask
    // needs no change here.
    const int most = int(e->TextFormat().count(QLatin1Char('9')));
    e->OnKeyPress = [e, most](QChar& key) {
        // With a selection the key is let through even in a full box, because it replaces the
        // selected text. Otherwise the key is blanked and nothing is entered.
        if (key.isDigit() && !e->hasSelectedText() && digitCount(e->text()) >= most) key = QChar();
    };
}

// A maxBytes of 0 sets no limit. Only formats with a thousands group get the digit cap; the date
// and business number masks don't contain ",999" and stay without it.
TxEdit* box(QWidget* parent, const char* name, int maxBytes = 0, const QString& format = QString()) {
    auto* e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (!format.isEmpty()) e->SetTextFormat(format);
    if (format.contains(QLatin1String(",999"))) capDigits(e);
    if (maxBytes > 0) e->SetMaxLength(maxBytes);
    return e;
}

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

QString number(qint64 v) {
    return QString::number(v);
}

} // namespace

TFormZNTaxItem::TFormZNTaxItem(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNTaxItem"));
    setWindowTitle(QStringLiteral(" 거래내역"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNTaxITem"), 120, 30);

    ButtonSave = new QPushButton(QStringLiteral("자료저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonCancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* note = new QLabel(QStringLiteral("품목을 공백으로 저장하면 목록에서 자동으로 삭제됩니다."), this);

    auto* right = new QVBoxLayout;
    right->addWidget(buildLines());
    right->addWidget(buildTotals());
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(buildHeader());
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(ButtonSave);
    bottom->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 6, 8, 6);
    l->addLayout(top);
    l->addLayout(bottom);
    // Enter moves through the fields in this window, so no button may take it as the dialog's
    // automatic default. The loop has to follow buildHeader, which creates three of these buttons.
    for (QPushButton* b : {ButtonSeek, ButtonSaup, ButtonSave, ButtonCancel, ButtonDate})
        b->setAutoDefault(false);

    // Bindings and tab order use the widget pointers, so all three build methods must have run
    // before. The size is fixed last, when the layout is complete.
    bindHeader();
    bindLines();
    setEntryOrder();
    setFixedSize(sizeHint());
}

void TFormZNTaxItem::setEntryOrder() {
    // Enter and Tab walk the header, then the rows, then the totals.
    QList<QWidget*> order = {xEditZNTAX01, xEditZNTAX02, xEditZNTAX03, xEditZNTAX04, xEditZNTAX34,
                             xEditZNTAX05, xEditZNTAX06, xEditZNTAX07, xEditZNTAX08, xEditZNTAX09,
                             xEditZNTAX10, xEditZNTAX24, xEditZNTAX25, xEditZNTAX26, xEditZNTAX19,
                             xEditZNTAX20, ComboZNTAX21, ComboZNTAX23, ComboZNTAX29};
    // Amount is left out: it is computed, read-only and takes no focus.
    for (const LineRow& r : Rows)
        order << r.Date << r.Item << r.Spec << r.Price << r.Qty << r.Unit << r.Included << r.Vat;
    order << xEditZNTAX13 << xEditZNTAX14 << xEditZNTAX15 << xEditZNTAX16 << xEditZNTAX17 << xEditZNTAX18
          << ButtonSeek << ButtonSaup << ButtonSave << ButtonCancel;
    // Each call links one pair, so the list's order becomes one unbroken chain. A new field has to
    // be put into the list at its place, or it falls outside this chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

TFormZNTaxItem::~TFormZNTaxItem() = default;

// ---------------------------------------------------------------- layout

QWidget* TFormZNTaxItem::buildHeader() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);

    ButtonSeek = new QPushButton(QStringLiteral("세금계산서 발행내역"), w);
    ButtonSeek->setObjectName(QStringLiteral("ButtonSeek"));
    ButtonSaup = new QPushButton(QStringLiteral("사업자 정보"), w);
    ButtonSaup->setObjectName(QStringLiteral("ButtonSaup"));
    auto* fetch = new QHBoxLayout;
    fetch->addWidget(ButtonSeek);
    fetch->addWidget(ButtonSaup);
    g->addLayout(fetch, 0, 0, 1, 2);

    // The same width limits the typing here and fills the number up when the box is left.
    xEditZNTAX01 = box(w, "xEditZNTAX01", qb::billing::kTaxNumberWidth);
    ButtonDate = new QPushButton(QStringLiteral("*발행일자"), w);
    ButtonDate->setObjectName(QStringLiteral("ButtonDate"));
    ButtonDate->setFlat(true);
    ButtonDate->setCursor(Qt::PointingHandCursor);
    // Without focus of its own, the button can be clicked while the focus, and with it the
    // unfinished entry, stays in the current box.
    ButtonDate->setFocusPolicy(Qt::NoFocus);
    ButtonDate->setStyleSheet(QStringLiteral("text-align: left; padding: 0px;"));
    xEditZNTAX02 = box(w, "xEditZNTAX02", 0, kDateMask);
    LabelZNTAX03 = caption(kCompanyNo, w);
    LabelZNTAX03->setObjectName(QStringLiteral("LabelZNTAX03"));
    xEditZNTAX03 = box(w, "xEditZNTAX03", 10);
    xEditZNTAX04 = box(w, "xEditZNTAX04", 0, kTaxItemBizMask);
    xEditZNTAX34 = box(w, "xEditZNTAX34", 0, kTaxItemBizMask);
    xEditZNTAX05 = box(w, "xEditZNTAX05", 26);
    xEditZNTAX06 = box(w, "xEditZNTAX06", 16);
    xEditZNTAX07 = box(w, "xEditZNTAX07", 32);
    xEditZNTAX08 = box(w, "xEditZNTAX08", 32);
    xEditZNTAX09 = box(w, "xEditZNTAX09", 32);
    xEditZNTAX10 = box(w, "xEditZNTAX10", 32);
    xEditZNTAX24 = box(w, "xEditZNTAX24", 30);
    xEditZNTAX25 = box(w, "xEditZNTAX25", 20);
    xEditZNTAX26 = box(w, "xEditZNTAX26", 40);
    xEditZNTAX19 = box(w, "xEditZNTAX19", 42);
    xEditZNTAX20 = box(w, "xEditZNTAX20", 42);
    for (TxEdit* e : {xEditZNTAX25, xEditZNTAX26})
        e->SetImeMode(TxEdit::ImeMode::Alpha);
    ComboZNTAX21 = new QComboBox(w);
    ComboZNTAX21->setObjectName(QStringLiteral("ComboZNTAX21"));
    ComboZNTAX21->addItems({QStringLiteral("영수"), QStringLiteral("청구"), QStringLiteral("제외")});
    ComboZNTAX23 = new QComboBox(w);
    ComboZNTAX23->setObjectName(QStringLiteral("ComboZNTAX23"));
    ComboZNTAX23->addItems({QString(), QStringLiteral("현금"), QStringLiteral("수표"), QStringLiteral("어음"),
                            QStringLiteral("외상")});
    ComboZNTAX29 = new QComboBox(w);
    ComboZNTAX29->setObjectName(QStringLiteral("ComboZNTAX29"));
    ComboZNTAX29->addItems({QStringLiteral("연동예정"), QStringLiteral("연동완료"),
                            QStringLiteral("수정예정"), QStringLiteral("발행안함")});

    LabelBizError = caption(kBizError, w);
    LabelBizError->setObjectName(QStringLiteral("LabelBizError"));
    LabelSubError = caption(kBizError, w);
    LabelSubError->setObjectName(QStringLiteral("LabelSubError"));
    // Puts the error text beside its box. FormShow hides both labels, and checkBizNo decides from
    // then on whether they show.
    auto withError = [](TxEdit* e, QLabel* error) {
        error->setStyleSheet(QStringLiteral("color: red;"));
        e->setFixedWidth(120);
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        h->addWidget(e);
        h->addWidget(error);
        h->addStretch(1);
        return h;
    };

    // Row 0 holds the two fetch buttons. Both helpers below advance this counter after placing the
    // field, so the order of the calls is the order on the screen.
    int row = 1;
    auto add = [&](QWidget* label, QWidget* field) {
        g->addWidget(label, row, 0);
        g->addWidget(field, row++, 1);
    };
    auto addLayout = [&](QWidget* label, QLayout* field) {
        g->addWidget(label, row, 0);
        g->addLayout(field, row++, 1);
    };
    xEditZNTAX01->setFixedWidth(120);
    xEditZNTAX02->setFixedWidth(120);
    xEditZNTAX03->setFixedWidth(120);
    add(caption(QStringLiteral(" 문서번호"), w), xEditZNTAX01);
    add(ButtonDate, xEditZNTAX02);
    add(LabelZNTAX03, xEditZNTAX03);
    addLayout(caption(QStringLiteral("사업자번호"), w), withError(xEditZNTAX04, LabelBizError));
    addLayout(caption(QStringLiteral("종사업장번호"), w), withError(xEditZNTAX34, LabelSubError));
    add(caption(QStringLiteral("업체상호"), w), xEditZNTAX05);
    add(caption(QStringLiteral("대표자명"), w), xEditZNTAX06);
    add(caption(QStringLiteral("사업장주소1"), w), xEditZNTAX07);
    add(caption(QStringLiteral("주소2"), w), xEditZNTAX08);
    add(caption(QStringLiteral("업태"), w), xEditZNTAX09);
    add(caption(QStringLiteral("종목"), w), xEditZNTAX10);
    add(caption(QStringLiteral("담당자명"), w), xEditZNTAX24);
    add(caption(QStringLiteral("휴대폰"), w), xEditZNTAX25);
    add(caption(QStringLiteral("이메일"), w), xEditZNTAX26);
    add(caption(QStringLiteral("기타1"), w), xEditZNTAX19);
    add(caption(QStringLiteral("기타2"), w), xEditZNTAX20);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(ComboZNTAX21);
    kinds->addWidget(caption(QStringLiteral("결제구분"), w));
    kinds->addWidget(ComboZNTAX23);
    kinds->addStretch(1);
    addLayout(caption(QStringLiteral("발행구분"), w), kinds);
    auto* state = new QHBoxLayout;
    state->addWidget(ComboZNTAX29);
    state->addStretch(1);
    addLayout(caption(QStringLiteral("전자발행상태"), w), state);
    // The counter now points past the last field; that empty row takes the spare height and keeps
    // the fields together at the top.
    g->setRowStretch(row, 1);
    w->setFixedWidth(400);
    return w;
}

QWidget* TFormZNTaxItem::buildLines() {
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("PanelLines"));
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(1);
    g->setVerticalSpacing(1);
    const QStringList titles = {QStringLiteral("No"),         QStringLiteral("거래일자"),
                                QStringLiteral("품      목"), QStringLiteral("규   격"),
                                QStringLiteral("단   가"),    QStringLiteral("수  량"),
                                QStringLiteral("단 위"),      QStringLiteral("공급가액"),
                                QStringLiteral("포함"),       QStringLiteral("부가세액")};
    // One width for each title, with the row number's column first. The cells below start at the
    // second entry, hence widths[c + 1].
    const QList<int> widths = {24, 84, 170, 110, 96, 78, 56, 112, 34, 96};
    for (int c = 0; c < titles.size(); ++c) {
        auto* t = caption(titles[c], w);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedWidth(widths[c]);
        t->setStyleSheet(QStringLiteral("background-color: #EBEBEB; border: 1px solid #C0C0C0;"));
        g->addWidget(t, 0, c);
    }
    QFont small;
    for (int r = 0; r < RowCount; ++r) {
        // Rows counts from 0 here, while object names, captions and the methods that take a row
        // count from 1.
        LineRow& row = Rows[size_t(r)];
        const QByteArray n = QByteArray::number(r + 1);
        row.Date = box(w, "xEditDate" + n, 0, kDateMask);
        row.Item = box(w, "xEditItem" + n, 20);
        row.Spec = box(w, "xEditSpec" + n, 12);
        row.Price = box(w, "xEditPrice" + n, 0, kPriceMask);
        row.Qty = box(w, "xEditQty" + n, 0, kQtyMask);
        // The unit field holds 6 bytes: no more is taken than is kept.
        row.Unit = box(w, "xEditUnit" + n, 6);
        row.Amount = box(w, "xEditAmount" + n, 0, kAmountMask);
        // The amount comes only from price and quantity, through lineAmount, or from the stored
        // line.
        row.Amount->setReadOnly(true);
        row.Amount->setFocusPolicy(Qt::NoFocus);
        row.Amount->SetColor(xFixedColor);
        row.Included = new QCheckBox(w);
        row.Included->setObjectName(QStringLiteral("CheckIncluded%1").arg(r + 1));
        row.Included->setToolTip(
            QStringLiteral("단가와 공급가액에 부가세가 이미 포함되어있는 경우에 선택합니다."));
        row.Vat = box(w, "xEditVat" + n, 0, QStringLiteral("999,999,999"));
        auto* no = caption(QString::number(r + 1), w);
        no->setAlignment(Qt::AlignCenter);
        g->addWidget(no, r + 1, 0);
        // Must keep the order of the titles after "No", because position decides both column and
        // width. The tick box is cell 7, which is the one that gets centred below.
        const QList<QWidget*> cells = {row.Date, row.Item,   row.Spec,     row.Price, row.Qty,
                                       row.Unit, row.Amount, row.Included, row.Vat};
        for (int c = 0; c < cells.size(); ++c) {
            cells[c]->setFixedSize(widths[c + 1], kRowHeight);
            if (auto* e = qobject_cast<TxEdit*>(cells[c])) {
                small = e->font();
                small.setPointSize(10);
                e->setFont(small);
            }
            g->addWidget(cells[c], r + 1, c + 1, c == 7 ? Qt::AlignCenter : Qt::Alignment());
        }
    }
    return w;
}

QWidget* TFormZNTaxItem::buildTotals() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 4, 0, 0);
    g->setVerticalSpacing(2);
    xEditZNTAX13 = box(w, "xEditZNTAX13", 0, kTotalMask);
    xEditZNTAX14 = box(w, "xEditZNTAX14", 0, kTotalMask);
    xEditZNTAX15 = box(w, "xEditZNTAX15", 0, kTotalMask);
    xEditZNTAX16 = box(w, "xEditZNTAX16", 0, kTotalMask);
    xEditZNTAX17 = box(w, "xEditZNTAX17", 0, kTotalMask);
    xEditZNTAX18 = box(w, "xEditZNTAX18", 0, kTotalMask);
    const QList<QPair<QString, TxEdit*>> cells = {
        {QStringLiteral("공급가"), xEditZNTAX13},   {QStringLiteral("부가세"), xEditZNTAX14},
        {QStringLiteral("합계"), xEditZNTAX15},     {QStringLiteral("이전미수"), xEditZNTAX16},
        {QStringLiteral("입금금액"), xEditZNTAX17}, {QStringLiteral("결제잔액"), xEditZNTAX18}};
    for (int i = 0; i < cells.size(); ++i) {
        auto* t = caption(cells[i].first, w);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells[i].second->setFixedWidth(150);
        // Three pairs to a row, each taking two columns: the fifth pair (i = 4) has its caption in
        // row 1, column 2 and its box in column 3.
        g->addWidget(t, i / 3, (i % 3) * 2);
        g->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
    }
    g->setColumnStretch(6, 1);
    return w;
}

// ---------------------------------------------------------------- bindings

void TFormZNTaxItem::bindHeader() {
    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { CancelClick(); });
    onClick(ButtonSeek, [this] { SeekClick(); });
    onClick(ButtonSaup, [this] { SaupClick(); });
    onClick(ButtonDate, [this] { CalendarClick(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);

    // Trims a typed number and fills it up on the right, so that it has the same form however it
    // was typed.
    xEditZNTAX01->OnExit = [this] {
        xEditZNTAX01->SetText(xPadRight(xTrim(xEditZNTAX01->Text()), qb::billing::kTaxNumberWidth));
    };
    xEditZNTAX02->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && blankDate(xEditZNTAX02->Text())) {
            // Clearing the key uses up this Enter, so that it doesn't also move on from the box.
            // With a date present Enter passes through untouched.
            key = 0;
            CalendarClick();
        }
    };
    xEditZNTAX04->OnExit = [this] { checkBizNo(xEditZNTAX04, LabelBizError); };
    xEditZNTAX34->OnExit = [this] { checkBizNo(xEditZNTAX34, LabelSubError); };
    // Previous debt and payment change nothing but the balance, so the split into supply and VAT
    // is left alone.
    for (TxEdit* e : {xEditZNTAX16, xEditZNTAX17})
        e->OnExit = [this] { applyBalance(); };
    // A total typed by hand is worked back into supply and VAT first, and then the balance follows
    // from it.
    xEditZNTAX15->OnExit = [this] {
        showTotalSplit();
        applyBalance();
    };
}

void TFormZNTaxItem::bindLines() {
    for (int r = 1; r <= RowCount; ++r) {
        // The handlers below keep a reference to this element, so Rows must not be moved or
        // resized once they are bound. The row number is captured by value, because the loop
        // variable is gone when they run.
        LineRow& row = Rows[size_t(r - 1)];
        row.Date->OnEnter = [this, &row] {
            if (blankDate(row.Date->Text())) row.Date->SetText(xEditZNTAX02->Text());
        };
        // One remembered text serves all rows, since only one box has the focus at a time.
        row.Item->OnEnter = [this, &row] { m_itemBefore = row.Item->Text(); };
        row.Item->OnExit = [this, &row] {
            const bool blank = xIsBlank(row.Item->Text());
            if (!blank && blankDate(row.Date->Text())) row.Date->SetText(xEditZNTAX02->Text());
            // A row that gains or loses its item joins or leaves the document.
            if (blank != xIsBlank(m_itemBefore)) SumLines();
        };
        row.Price->OnExit = [this, r] { priceExit(r); };
        row.Qty->OnExit = [this, r] { qtyExit(r); };
        // toggled also fires when code sets the tick, which is why showLine and clearLine block
        // the signal.
        connect(row.Included, &QCheckBox::toggled, this, qb::kit::guard([this, r] { LineVat(r); }));
    }
}

// ---------------------------------------------------------------- showing

bool TFormZNTaxItem::isNew() const {
    return Mode == kNew;
}

// Created on first use, because the opener sets the tables only after construction. The same
// object is kept from then on, so that the change begun in FormShow is the one that SaveClick
// saves and FormClose ends. Setting other tables after the first use has no effect on it.
qb::billing::TaxDocuments& TFormZNTaxItem::docs() {
    if (!HeaderTable || !LineTable) throw qb::Error(QStringLiteral("The tax document tables are not set"));
    if (!m_docs) m_docs = std::make_unique<TaxDocuments>(*HeaderTable, *LineTable);
    return *m_docs;
}

void TFormZNTaxItem::FormClose() {
    // The change ends with the window, saved or not.
    if (m_docs) m_docs->EndChange();
}

// Also handed to the save as the way to fill the window afresh, so it must reset everything and
// not rely on a newly built window. The error labels are hidden first because showParty looks at
// whether they are visible.
void TFormZNTaxItem::FormShow() {
    LabelBizError->hide();
    LabelSubError->hide();
    for (int r = 1; r <= RowCount; ++r)
        clearLine(r);

    if (isNew()) {
        TaxDocument doc;
        doc.date = xDateStr(qb::Clock::now().date());
        // "C" makes the caption read "업체번호", and Entry reads the kind back from there.
        doc.party.kind = QStringLiteral("C");
        doc.issueKind = QStringLiteral("청구");
        doc.state = QStringLiteral("연동예정");
        showHeader(doc);
        // A new document has no record yet. NextDocumentNo must come after showHeader, which has
        // just written the empty number of the blank document into the box.
        m_recNo = 0;
        NextDocumentNo();
    } else {
        TaxDocument doc;
        // Deleted meanwhile: shown as read, and its save is refused.
        if (!docs().BeginChange(doc)) doc = docs().Read();
        // Kept for the save: it tells SaveDocument which record to replace and lets NumberTaken
        // pass over the document's own number.
        m_recNo = HeaderTable->recNo();
        showHeader(doc);
        for (int r = 1; r <= doc.lines.size() && r <= RowCount; ++r)
            showLine(r, doc.lines[r - 1]);
        // The lock is set only for existing documents; the focus then starts in the date box
        // instead.
        if (Settings.SGS_ChangeNo() == QLatin1String("Y")) {
            xEditZNTAX01->setReadOnly(true);
            xEditZNTAX01->setFocusPolicy(Qt::NoFocus);
            xEditZNTAX01->SetColor(xFixedColor);
        }
        (xEditZNTAX01->isReadOnly() ? xEditZNTAX02 : xEditZNTAX01)->setFocus();
    }

    const auto ime = [](const QString& flag) {
        return flag == QLatin1String("Y") ? TxEdit::ImeMode::Hangul : TxEdit::ImeMode::Alpha;
    };
    for (LineRow& row : Rows) {
        row.Item->SetImeMode(ime(Settings.SGS_HANName()));
        row.Spec->SetImeMode(ime(Settings.SGS_HANSpec()));
    }
    ButtonSaup->setEnabled(bool(OnPickSaup));
    // SaveClick and CancelClick leave the button disabled when they close the window, so it has to
    // be enabled again for the next showing.
    ButtonSave->setEnabled(true);
}

// Writes the figures as stored and recomputes nothing. Opening a document therefore doesn't alter
// its totals; they change only once something is edited.
void TFormZNTaxItem::showHeader(const TaxDocument& doc) {
    xEditZNTAX01->SetText(doc.number);
    xEditZNTAX02->SetText(doc.date);
    showParty(doc.party, true);
    // A word the lists do not offer (a state the e-tax send wrote, "발행완료")
    // is shown as it is and saved back unchanged.
    showStored(ComboZNTAX21, doc.issueKind);
    showStored(ComboZNTAX23, doc.payKind);
    showStored(ComboZNTAX29, doc.state);
    xEditZNTAX13->SetText(number(doc.supply));
    xEditZNTAX14->SetText(number(doc.vat));
    xEditZNTAX15->SetText(number(doc.total));
    xEditZNTAX16->SetText(number(doc.previous));
    xEditZNTAX17->SetText(number(doc.paid));
    xEditZNTAX18->SetText(number(doc.balance));
}

// The caption is the only place where the window keeps the kind. Any kind other than "C" shows
// "관리번호" and is read back by Entry as "P".
void TFormZNTaxItem::setPartyKind(const QString& kind) {
    LabelZNTAX03->setText(kind == QLatin1String("C") ? kCompanyNo : kManagementNo);
}

void TFormZNTaxItem::showParty(const TaxCounterparty& p, bool withNotes) {
    setPartyKind(p.kind);
    xEditZNTAX03->SetText(p.number);
    xEditZNTAX04->SetText(p.bizNo);
    xEditZNTAX34->SetText(p.subNo);
    xEditZNTAX05->SetText(p.name);
    xEditZNTAX06->SetText(p.representative);
    xEditZNTAX07->SetText(p.addr1);
    xEditZNTAX08->SetText(p.addr2);
    xEditZNTAX09->SetText(p.businessType);
    xEditZNTAX10->SetText(p.businessItem);
    xEditZNTAX24->SetText(p.contact);
    xEditZNTAX25->SetText(p.mobile);
    xEditZNTAX26->SetText(p.email);
    // The two notes are filled when a whole document or an earlier one is the source. SaupClick
    // passes false, so notes already typed survive.
    if (withNotes) {
        xEditZNTAX19->SetText(p.note1);
        xEditZNTAX20->SetText(p.note2);
    }
    // A visible error is checked again even if the new number is blank, so that the message left
    // by the previous party doesn't simply stay. A blank number with no error showing isn't
    // checked.
    if (LabelBizError->isVisible() || !xIsBlank(p.bizNo)) checkBizNo(xEditZNTAX04, LabelBizError);
    if (LabelSubError->isVisible() || !xIsBlank(p.subNo)) checkBizNo(xEditZNTAX34, LabelSubError);
}

void TFormZNTaxItem::showLine(int row, const TaxLine& line) {
    LineRow& r = Rows[size_t(row - 1)];
    r.Date->SetText(line.date);
    r.Item->SetText(line.item);
    r.Spec->SetText(line.spec);
    r.Price->SetText(number(line.unitPrice));
    r.Qty->SetText(number(line.quantity));
    r.Unit->SetText(line.unit);
    r.Amount->SetText(number(line.amount));
    // Without this the tick would run LineVat and SumLines. The totals that showHeader has just
    // written from the record would then be replaced by sums over rows that are only partly
    // filled.
    const QSignalBlocker block(r.Included);
    r.Included->setChecked(line.vatIncluded);
    r.Vat->SetText(number(line.vat));
}

void TFormZNTaxItem::clearLine(int row) {
    LineRow& r = Rows[size_t(row - 1)];
    for (TxEdit* e : {r.Date, r.Item, r.Spec, r.Price, r.Unit})
        e->SetText(QString());
    r.Qty->SetDefault(QStringLiteral("1"));
    r.Amount->SetText(QStringLiteral("0"));
    r.Vat->SetText(QStringLiteral("0"));
    // Clearing a ticked row must not start a recalculation either, as the other rows may still
    // hold the last document.
    const QSignalBlocker block(r.Included);
    r.Included->setChecked(false);
}

bool TFormZNTaxItem::FormKeyDown(QKeyEvent* e) {
    // Enter moves on from a tick box or a list as it does from the boxes.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* focus = focusWidget();
    // Only these two kinds of widget are handled here; for all others the key is reported as not
    // handled.
    if (!qobject_cast<QCheckBox*>(focus) && !qobject_cast<QComboBox*>(focus)) return false;
    focusNextChild();
    return true;
}

// ---------------------------------------------------------------- rules

TaxLine TFormZNTaxItem::lineOf(int row) const {
    const LineRow& r = Rows[size_t(row - 1)];
    TaxLine l;
    l.date = r.Date->Text();
    l.item = r.Item->Text();
    l.spec = r.Spec->Text();
    l.unitPrice = xStrToInt64(r.Price->Text());
    l.quantity = xStrToInt64(r.Qty->Text());
    l.amount = xStrToInt64(r.Amount->Text());
    l.vatIncluded = r.Included->isChecked();
    l.vat = xStrToInt64(r.Vat->Text());
    l.unit = r.Unit->Text();
    return l;
}

// Collects the whole window into one document without changing or checking anything. The kind
// comes from the caption, and all rows go along, blank ones too, so leaving out empty lines isn't
// done here.
TaxDocument TFormZNTaxItem::Entry() const {
    TaxDocument d;
    d.number = xEditZNTAX01->Text();
    d.date = xEditZNTAX02->Text();
    TaxCounterparty& p = d.party;
    p.kind = LabelZNTAX03->text() == kManagementNo ? QStringLiteral("P") : QStringLiteral("C");
    p.number = xEditZNTAX03->Text();
    p.bizNo = xEditZNTAX04->Text();
    p.subNo = xEditZNTAX34->Text();
    p.name = xEditZNTAX05->Text();
    p.representative = xEditZNTAX06->Text();
    p.addr1 = xEditZNTAX07->Text();
    p.addr2 = xEditZNTAX08->Text();
    p.businessType = xEditZNTAX09->Text();
    p.businessItem = xEditZNTAX10->Text();
    p.note1 = xEditZNTAX19->Text();
    p.note2 = xEditZNTAX20->Text();
    p.contact = xEditZNTAX24->Text();
    p.mobile = xEditZNTAX25->Text();
    p.email = xEditZNTAX26->Text();
    d.issueKind = ComboZNTAX21->currentText();
    d.payKind = ComboZNTAX23->currentText();
    d.state = ComboZNTAX29->currentText();
    d.supply = xStrToInt64(xEditZNTAX13->Text());
    d.vat = xStrToInt64(xEditZNTAX14->Text());
    d.total = xStrToInt64(xEditZNTAX15->Text());
    d.previous = xStrToInt64(xEditZNTAX16->Text());
    d.paid = xStrToInt64(xEditZNTAX17->Text());
    d.balance = xStrToInt64(xEditZNTAX18->Text());
    for (int r = 1; r <= RowCount; ++r)
        d.lines.append(lineOf(r));
    return d;
}

void TFormZNTaxItem::NextDocumentNo() {
    xEditZNTAX01->SetText(docs().NextDocumentNo());
    xEditZNTAX01->setFocus();
}

// The price has its own limit, tested before the amount, so that the message names the figure that
// is wrong and not the product. qtyExit does the same for the quantity.
void TFormZNTaxItem::priceExit(int row) {
    TxEdit* price = Rows[size_t(row - 1)].Price;
    if (xStrToInt64(price->Text()) > qb::billing::kTaxMaxLineAmount) {
        refuseFigure(row, price, TaxDocuments::UnitPriceText());
        return;
    }
    lineAmount(row, price);
}

void TFormZNTaxItem::qtyExit(int row) {
    TxEdit* qty = Rows[size_t(row - 1)].Qty;
    if (xStrToInt64(qty->Text()) > qb::billing::kTaxMaxQuantity) {
        refuseFigure(row, qty, TaxDocuments::QuantityText());
        return;
    }
    lineAmount(row, qty);
}

// Both exits end here; typed is the box just left, which gets the focus back if price and quantity
// give no amount that a line can hold. Otherwise the new amount leads on to LineVat and from there
// to the totals.
void TFormZNTaxItem::lineAmount(int row, TxEdit* typed) {
    const LineRow& r = Rows[size_t(row - 1)];
    const std::optional<qint64> amount = qb::billing::TaxLineAmount(xStrToInt64(r.Price->Text()),
                                                                    xStrToInt64(r.Qty->Text()));
    if (!amount) {
        refuseFigure(row, typed, TaxDocuments::LineAmountText());
        return;
    }
    r.Amount->SetText(number(*amount));
    LineVat(row);
}

void TFormZNTaxItem::refuseFigure(int row, TxEdit* typed, const QString& text) {
    // The line has no amount until the figure is put right: it shows none,
    // and a save is refused (linesHold).
    const LineRow& r = Rows[size_t(row - 1)];
    // Blanked before SumLines runs, so that the totals no longer contain the refused line's old
    // amount.
    r.Amount->SetText(QString());
    r.Vat->SetText(QString());
    SumLines();
    // Lets linesHold see that a message has been shown. The message comes before the focus change,
    // so that the focus ends in the box once the message is closed.
    ++m_refusals;
    xMessage(text);
    typed->setFocus(Qt::OtherFocusReason);
    typed->selectAll();
}

// Makes the same three tests in the same order as priceExit, qtyExit and lineAmount, but over all
// rows, and stops at the first that fails. If the count was 4 when the save began and leaving the
// box made it 5, the user has just been told and only false is returned; if it is still 4, the
// refusal is shown from here.
bool TFormZNTaxItem::linesHold(int shownBefore) {
    for (int row = 1; row <= RowCount; ++row) {
        const LineRow& r = Rows[size_t(row - 1)];
        const qint64 price = xStrToInt64(r.Price->Text());
        const qint64 qty = xStrToInt64(r.Qty->Text());
        QString text;
        // The price box is the default, also when only the product of the two figures is too
        // large.
        TxEdit* box = r.Price;
        if (price > qb::billing::kTaxMaxLineAmount)
            text = TaxDocuments::UnitPriceText();
        else if (qty > qb::billing::kTaxMaxQuantity)
            text = TaxDocuments::QuantityText(), box = r.Qty;
        else if (!qb::billing::TaxLineAmount(price, qty))
            text = TaxDocuments::LineAmountText();
        if (text.isEmpty()) continue;
        // Refused where it was typed just now (the save left that box): once is enough.
        if (m_refusals == shownBefore) refuseFigure(row, box, text);
        return false;
    }
    return true;
}

// Replaces whatever stands in the VAT box, including a figure typed by hand. It runs on each
// accepted exit from price or quantity, changed or not, and when the tick is switched.
void TFormZNTaxItem::LineVat(int row) {
    const LineRow& r = Rows[size_t(row - 1)];
    const qint64 vat = qb::billing::TaxLineVat(xStrToInt64(r.Amount->Text()),
                                               r.Included->isChecked(), Settings);
    r.Vat->SetText(number(vat));
    SumLines();
}

// Adds up all rows anew instead of adjusting the old sum, so the result doesn't depend on what
// stood there before. A total typed by hand is overwritten.
void TFormZNTaxItem::SumLines() {
    QList<TaxLine> lines;
    for (int r = 1; r <= RowCount; ++r)
        lines.append(lineOf(r));
    const qb::billing::TaxTotals t = qb::billing::SumTaxLines(lines);
    xEditZNTAX13->SetText(number(t.supply));
    xEditZNTAX14->SetText(number(t.vat));
    xEditZNTAX15->SetText(number(t.total));
    applyBalance();
}

void TFormZNTaxItem::applyBalance() {
    const std::optional<qint64> balance = qb::billing::TaxBalance(
        xStrToInt64(xEditZNTAX15->Text()), xStrToInt64(xEditZNTAX16->Text()),
        xStrToInt64(xEditZNTAX17->Text()));
    // Without a result the box keeps the balance it showed before.
    if (balance) xEditZNTAX18->SetText(number(*balance));
}

void TFormZNTaxItem::checkBizNo(TxEdit* box, QLabel* error) {
    error->setVisible(!xCheckBizNo(box->Text()));
}

void TFormZNTaxItem::focusNumber() {
    // A locked number can't take the focus, so the date box gets it.
    QWidget* target = xEditZNTAX01->isReadOnly() ? static_cast<QWidget*>(xEditZNTAX02) : xEditZNTAX01;
    target->setFocus();
    xEditZNTAX01->selectAll();
}

// ---------------------------------------------------------------- buttons

void TFormZNTaxItem::CalendarClick() {
    QString date;
    // Closing the calendar without a choice leaves the date as it was.
    if (xCalendar(date)) xEditZNTAX02->SetText(date);
}

void TFormZNTaxItem::SeekClick() {
    // Created once as a child of this window and reused. It keeps its fields between openings, so
    // the scope is cleared each time before it is shown.
    if (!m_seek) m_seek = new TFormZNTaxSeek(this);
    m_seek->ScopeCount = 0;
    m_seek->ScopeFilter.clear();
    if (m_seek->exec() != TFormZNTaxSeek::ResultOK) return;
    // Lines, amounts and kinds stay as they are.
    showParty(m_seek->Picked, true);
}

void TFormZNTaxItem::SaupClick() {
    // The button is disabled without this callback, but FormShow sets that only once, when the
    // window is filled.
    if (!OnPickSaup) return;
    TSaupRecord rec;
    if (OnPickSaup(rec)) showParty(qb::billing::CounterpartyOfSaup(rec), false);
}

void TFormZNTaxItem::showTotalSplit() {
    // The present supply and VAT go in as starting values. If xSplitGross returns false, neither
    // box is touched.
    qint64 supply = xStrToInt64(xEditZNTAX13->Text()), vat = xStrToInt64(xEditZNTAX14->Text());
    if (!xSplitGross(xStrToInt64(xEditZNTAX15->Text()), supply, vat)) return;
    xEditZNTAX13->SetText(number(supply));
    xEditZNTAX14->SetText(number(vat));
}

bool TFormZNTaxItem::totalsHold() {
    // The split is made again at saving, so that the comparison below uses supply and VAT as they
    // follow from the total now in the box. A mismatch is announced and leads back to the total.
    showTotalSplit();
    const QString fault = qb::billing::TaxTotalsMismatch(xStrToInt64(xEditZNTAX13->Text()),
                                                         xStrToInt64(xEditZNTAX14->Text()),
                                                         xStrToInt64(xEditZNTAX15->Text()));
    if (fault.isEmpty()) return true;
    xMessage(fault);
    xEditZNTAX15->setFocus(Qt::OtherFocusReason);
    xEditZNTAX15->selectAll();
    return false;
}

void TFormZNTaxItem::SaveClick() {
    // Read before leaveFocusedBox, whose exit handlers may refuse a figure and raise the count.
    // Leaving the box must come first in the next line, because F12 alone doesn't move the focus
    // and the last typed figure would not yet be worked in.
    const int refusals = m_refusals;
    if (!leaveFocusedBox() || !linesHold(refusals) || !totalsHold()) return;
    TaxDocuments& d = docs();
    if (xIsBlank(xEditZNTAX01->Text())) {
        xMessage(TaxDocuments::BlankNumberText());
        focusNumber();
        return;
    }
    if (isNew()) {
        // A loop, because the free number offered may itself be taken by the time it is tested
        // again. Answering no keeps the entry open with its number.
        while (d.NumberTaken(xEditZNTAX01->Text())) {
            if (!xMessageYN(TaxDocuments::DuplicateText() +
                            QStringLiteral("\r\r새로운 문서번호를 자동으로 부여한 후\r저장하겠습니까 ?")))
                return;
            xEditZNTAX01->SetText(d.FreeDocumentNo());
        }
    } else if (d.NumberTaken(xEditZNTAX01->Text(), m_recNo)) {
        // Reached only if another record has the number, as m_recNo excludes this document. No new
        // number is offered here, unlike for a new document.
        xMessage(TaxDocuments::DuplicateText());
        focusNumber();
        return;
    }

    // Keeps a second click or F12 from starting another save while this one runs. Each way out
    // that leaves the window open must enable the button again.
    ButtonSave->setEnabled(false);
    TaxDocuments::Save result = TaxDocuments::Save::Saved;
    bool saved = false;
    try {
        // A new document is saved with record 0, an existing one with the record it was read from.
        // The result is looked at only if saveShown returns true, so its starting value of Saved
        // can't close the window after a failed save.
        saved = qb::kit::saveShown([&] { result = d.SaveDocument(Entry(), isNew() ? 0 : m_recNo); },
                                   [this] { FormShow(); });
    } catch (...) {
        ButtonSave->setEnabled(true); // nothing was written: the entry stays for another try
        throw;
    }
    if (!saved) {
        ButtonSave->setEnabled(true);
        return;
    }
    // Only Saved closes the window. The other results leave the entry as typed and go on to enable
    // the button. The number can still be refused here after the tests above, since those ran
    // before the save itself.
    switch (result) {
    case TaxDocuments::Save::Saved:
        done(ResultOK);
        return;
    case TaxDocuments::Save::TooLarge:
        xMessage(TaxDocuments::TooLargeText());
        break;
    case TaxDocuments::Save::Duplicate: // another PC took it meanwhile
        xMessage(TaxDocuments::DuplicateText());
        focusNumber();
        break;
    case TaxDocuments::Save::BlankNumber:
        xMessage(TaxDocuments::BlankNumberText());
        focusNumber();
        break;
    }
    ButtonSave->setEnabled(true);
}

void TFormZNTaxItem::CancelClick() {
    // Stays disabled until FormShow runs again. The change in the tables isn't ended here but in
    // FormClose.
    ButtonSave->setEnabled(false);
    done(ResultCancel);
}
