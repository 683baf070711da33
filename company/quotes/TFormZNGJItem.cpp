/*
 * Holds a quotation in memory while it is edited: the row records and the totals are the data, and
 * the number boxes are a view of them. Opening loads a Quote through QuoteRecords according to the
 * mode and copies it into the records and boxes. Typing updates the records at once, leaving a box
 * works out the amounts and totals, and saving gathers everything with Entry() and hands it to
 * SaveQuote. The record number noted on opening decides there between changing a header and
 * appending one, so it must belong to the quotation shown.
 */
#include "company/quotes/TFormZNGJItem.h"

#include "core/kit/xCalendar.h"
#include "core/kit/xChoice.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb::company {

namespace {

const QString kItemSection = QStringLiteral("ZNGJItem");
const QString kItemModeCopy = QStringLiteral("복사");
const QString kItemModeChange = QStringLiteral("수정");
constexpr quint32 kItemReadOnlyColor = 15461355;
constexpr int kItemRowHeight = 22;

// The whole number a numeric box shows (separators and blanks dropped; a
// number too long for 64 bits is clamped, not read as 0).
qint64 itemBoxValue(const TxEdit* box) {
    return xStrToInt64(box->Text());
}

// For figures that are already in a record: this changes what the box shows and leaves the record
// alone.
void itemSetValue(TxEdit* box, qint64 v) {
    box->SetText(QString::number(v));
}

QLabel* itemCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TFormZNGJItem::TFormZNGJItem(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNGJItem"));
    setWindowTitle(QStringLiteral(" 견적서 문서관리"));
    setModal(true);
    setPositionKey(kItemSection, 100, 260);

    // Both buttons must exist before buildFoot runs, since it places them in its layout.
    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));

    auto* l = new QVBoxLayout(this);
    l->setSpacing(4);
    l->addWidget(buildHeader());
    l->addWidget(buildRows(), 1);
    l->addWidget(buildFoot());
    // Fits a 1366x768 screen with its title and task bars; the rows scroll.
    setFixedSize(900, 680);

    onClick(ButtonSave, [this] { SaveClick(); });
    onClick(ButtonCancel, [this] { CancelClick(); });
    onClick(LabelZNGJ02, [this] { CalendarClick(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
    // Connected after the three builders: filling the empty combo box selects its first entry and
    // signals a change, and SumTotals would then write to total boxes that buildFoot had yet to
    // create.
    connect(ComboBoxZNGJ12, &QComboBox::currentTextChanged, this, [this] { SumTotals(); });
    // A total typed by hand goes straight into the editor's figures and is saved as typed. It
    // lasts until the next SumTotals, which a change of the VAT rule, a product choice or leaving
    // a name, price or quantity box brings about.
    bindFigure(xEditZNGJ07, [this](qint64 v) { m_totals.net = v; });
    bindFigure(xEditZNGJ10, [this](qint64 v) { m_totals.vat = v; });
    bindFigure(xEditZNGJ11, [this](qint64 v) { m_totals.total = v; });
    connect(CheckBoxName, &QCheckBox::toggled, this, [this] { applyLanguage(); });
    connect(CheckBoxSpec, &QCheckBox::toggled, this, [this] { applyLanguage(); });
    bindRows();
}

TFormZNGJItem::~TFormZNGJItem() = default;

QWidget* TFormZNGJItem::buildHeader() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    // A plain box: the numbers the program gives are right-aligned with blanks.
    xEditZNGJ01 = entryBox(w, QStringLiteral("xEditZNGJ01"), 10);
    xEditZNGJ02 = entryBox(w, QStringLiteral("xEditZNGJ02"), 0, QStringLiteral("9999.99.99"));
    xEditZNGJ04 = entryBox(w, QStringLiteral("xEditZNGJ04"), 24);
    xEditZNGJ05 = entryBox(w, QStringLiteral("xEditZNGJ05"), 10);
    LabelZNGJ02 = clickableCaption(w, QStringLiteral("LabelZNGJ02"), QStringLiteral("*견적일자"));
    ComboBoxZNGJ12 = new QComboBox(w);
    ComboBoxZNGJ12->setObjectName(QStringLiteral("ComboBoxZNGJ12"));
    // The first entry stays selected until showHeader picks the quotation's own rule.
    ComboBoxZNGJ12->addItems({kQuoteVatIncluded, kQuoteVatAdded, kQuoteVatNone});
    xEditZNGJ01->setFixedWidth(110);
    xEditZNGJ02->setFixedWidth(110);
    xEditZNGJ04->setFixedWidth(220);
    xEditZNGJ05->setFixedWidth(120);
    g->addWidget(itemCaption(QStringLiteral(" 문서번호"), w), 0, 0);
    g->addWidget(xEditZNGJ01, 0, 1);
    g->addWidget(LabelZNGJ02, 0, 2, Qt::AlignRight);
    g->addWidget(xEditZNGJ02, 0, 3);
    g->addWidget(itemCaption(QStringLiteral("부가세"), w), 0, 4);
    g->addWidget(ComboBoxZNGJ12, 0, 5);
    g->addWidget(itemCaption(QStringLiteral(" 판 매 처"), w), 1, 0);
    g->addWidget(xEditZNGJ04, 1, 1, 1, 2);
    g->addWidget(itemCaption(QStringLiteral(" 담 당 자"), w), 1, 3);
    g->addWidget(xEditZNGJ05, 1, 4, 1, 2);
    g->setColumnStretch(6, 1);
    return w;
}

QWidget* TFormZNGJItem::buildRows() {
    auto* frame = new QWidget(this);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Shared by the titles and the cells, so both lists must keep this order. The columns take 854
    // pixels and the five gaps of 2 another 10, which leaves 36 of the window's 900 for margins
    // and the vertical scroll bar. The horizontal bar is off, so a wider column would be cut off
    // at the right.
    const int widths[] = {34, 230, 230, 110, 110, 140};
    const QStringList titles = {QStringLiteral("No"),          QStringLiteral("제   품   명"),
                                QStringLiteral("제 품 규 격"), QStringLiteral("판매단가"),
                                QStringLiteral("수   량"),     QStringLiteral("판매금액")};
    // The titles stand outside the scroll area and stay in sight while the rows move. Their
    // spacing of 2 must match the grid's horizontal spacing, or titles and columns drift apart.
    auto* head = new QHBoxLayout;
    head->setSpacing(2);
    for (int c = 0; c < titles.size(); ++c) {
        auto* t = new QLabel(titles[c], frame);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedWidth(widths[c]);
        t->setFrameShape(QFrame::Panel);
        head->addWidget(t);
    }
    head->addStretch(1);
    v->addLayout(head);

    // Created without a parent because setWidget below gives it to the scroll area, which then
    // owns it and its boxes.
    auto* inner = new QWidget;
    auto* g = new QGridLayout(inner);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    for (int r = 0; r < kQuoteRows; ++r) {
        RowBoxes& b = Rows[size_t(r)];
        // Two digits for the object names, so row 7 has "xEditName07", while its label shows plain
        // "7".
        const QString nn = QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0'));
        b.Label = clickableCaption(inner, QStringLiteral("LabelRow") + nn, QString::number(r + 1));
        b.Name = entryBox(inner, QStringLiteral("xEditName") + nn, 22);
        b.Spec = entryBox(inner, QStringLiteral("xEditSpec") + nn, 22);
        b.Dans = entryBox(inner, QStringLiteral("xEditDans") + nn, 0, QStringLiteral("99,999,999"));
        b.Suea = entryBox(inner, QStringLiteral("xEditSuea") + nn, 0, QStringLiteral("99,999,999"));
        b.Cost = entryBox(inner, QStringLiteral("xEditCost") + nn, 0, QStringLiteral("999,999,999,999"));
        const QList<QWidget*> cells = {b.Label, b.Name, b.Spec, b.Dans, b.Suea, b.Cost};
        for (int c = 0; c < cells.size(); ++c) {
            cells[c]->setFixedSize(widths[c], kItemRowHeight);
            g->addWidget(cells[c], r, c);
        }
    }
    g->setColumnStretch(6, 1);
    ScrollRows = new QScrollArea(frame);
    ScrollRows->setObjectName(QStringLiteral("ScrollRows"));
    ScrollRows->setWidget(inner);
    ScrollRows->setWidgetResizable(true);
    ScrollRows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(ScrollRows, 1);
    return frame;
}

QWidget* TFormZNGJItem::buildFoot() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    xEditZNGJ07 = entryBox(w, QStringLiteral("xEditZNGJ07"), 0, QStringLiteral("999,999,999,999"));
    xEditZNGJ10 = entryBox(w, QStringLiteral("xEditZNGJ10"), 0, QStringLiteral("99,999,999,999"));
    xEditZNGJ11 = entryBox(w, QStringLiteral("xEditZNGJ11"), 0, QStringLiteral("999,999,999,999"));
    auto* totals = new QHBoxLayout;
    for (const auto& [caption, box] : {std::pair{QStringLiteral("판매금액"), xEditZNGJ07},
                                       std::pair{QStringLiteral("부가세액"), xEditZNGJ10},
                                       std::pair{QStringLiteral("합계금액"), xEditZNGJ11}}) {
        box->setFixedWidth(140);
        totals->addWidget(itemCaption(caption, w));
        totals->addWidget(box);
    }
    totals->addStretch(1);
    g->addLayout(totals, 0, 0, 1, 2);

    MemoZNGJ88 = new QPlainTextEdit(w);
    MemoZNGJ88->setObjectName(QStringLiteral("MemoZNGJ88"));
    MemoZNGJ88->setFixedHeight(96);
    // Without this, Tab would put a tab character into the note instead of moving on.
    MemoZNGJ88->setTabChangesFocus(true);
    g->addWidget(MemoZNGJ88, 1, 0);

    auto* side = new QVBoxLayout;
    side->setSpacing(1);
    for (const char* note : {"제품명 입력란에 자료를 입력하고 [ENTER]를 누르면 테이블이 나타납니다.",
                             "테이블에서 선택하지 않고 직접 입력하려면 입력하고나서 [TAB]을 누르세요.",
                             "수량을 0으로 입력하고 [저장] 버튼을 누르면 목록에서 삭제됩니다."}) {
        auto* n = new QLabel(QString::fromUtf8(note), w);
        n->setStyleSheet(QStringLiteral("color: blue;"));
        side->addWidget(n);
    }
    CheckBoxName = new QCheckBox(QStringLiteral("제품명을 한글로 입력합니다."), w);
    CheckBoxName->setObjectName(QStringLiteral("CheckBoxName"));
    CheckBoxSpec = new QCheckBox(QStringLiteral("제품규격을 한글로 입력합니다."), w);
    CheckBoxSpec->setObjectName(QStringLiteral("CheckBoxSpec"));
    side->addWidget(CheckBoxName);
    side->addWidget(CheckBoxSpec);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    side->addLayout(buttons);
    g->addLayout(side, 1, 1);
    g->setColumnStretch(0, 1);
    return w;
}

void TFormZNGJItem::bindFigure(TxEdit* box, std::function<void(qint64)> typed) {
    // textEdited is raised by the user's typing and not by text set from code. Showing a record
    // therefore cannot feed the box's text back into it, which matters when the box shows "#" for
    // a figure too wide for it.
    connect(box, &QLineEdit::textEdited, this, [box, typed = std::move(typed)] { typed(itemBoxValue(box)); });
}

void TFormZNGJItem::bindRows() {
    for (int r = 1; r <= kQuoteRows; ++r) {
        RowBoxes& b = Rows[size_t(r - 1)];
        // The handlers keep this pointer for the life of the form. That holds because m_rows is a
        // fixed array inside the form and FormShow copies new rows into the same places; a
        // container that reallocates would leave the pointers dangling.
        QuoteRow* rec = &m_rows[size_t(r - 1)];
        bindFigure(b.Dans, [rec](qint64 v) { rec->price = v; });
        bindFigure(b.Suea, [rec](qint64 v) { rec->qty = v; });
        // A typed amount stands until the row's price or quantity box is left, which makes it
        // their product again.
        bindFigure(b.Cost, [rec](qint64 v) { rec->amount = v; });
        b.Name->OnExit = [this, r] { nameExit(r); };
        b.Spec->OnExit = [this, r] { m_rows[size_t(r - 1)].spec = xTrim(Rows[size_t(r - 1)].Spec->Text()); };
        b.Dans->OnExit = [this, r] { numberExit(r); };
        b.Suea->OnExit = [this, r] { numberExit(r); };
        // Enter opens the picker with the text typed so far. The key is cleared first so that it
        // has no further effect; without a picker it is left as it came and keeps its usual
        // meaning.
        b.Name->OnKeyDown = [this, r](int& key, Qt::KeyboardModifiers) {
            if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !OnPickGood) return;
            key = 0;
            TxEdit* name = Rows[size_t(r - 1)].Name;
            if (PickRow(r, name->Text())) returnToBox(name, true);
        };
        // A click on the row number passes an empty text instead of what the name box holds, and
        // after a choice the focus goes on to the specification.
        onClick(b.Label, [this, r] {
            if (PickRow(r, QString())) returnToBox(Rows[size_t(r - 1)].Spec, false);
        });
    }
}

// ---------------------------------------------------------------- show and close

bool TFormZNGJItem::isNew() const {
    return Mode != kItemModeChange;
}

// Needs both data sets, so callers test the pointers first. The object holds just references to
// them, which is why BeginChange, SaveQuote and EndChange can be called through separate
// short-lived instances: what a change keeps lies in the data sets.
QuoteRecords TFormZNGJItem::records() const {
    return QuoteRecords(*QuoteTable, *RowTable);
}

// Also handed to saveShown as its reload step, so it must be able to run more than once on the
// same window. It therefore sets the record number, rows, header and save button anew and drops
// what was typed.
void TFormZNGJItem::FormShow() {
    ButtonSave->setEnabled(true);
    Quote q;
    // 0 makes SaveQuote append a header; the change branch below replaces it with the record to be
    // changed.
    m_recNo = 0;
    if (QuoteTable && RowTable) {
        QuoteRecords recs = records();
        if (Mode == kItemModeChange && !QuoteTable->eof()) {
            // Deleted meanwhile: shown as read, and its save is refused.
            if (!recs.BeginChange(q)) q = recs.Read();
            m_recNo = QuoteTable->recNo();
        } else if (Mode == kItemModeCopy && !QuoteTable->eof()) {
            q = recs.CopyOf();
        } else {
            // Taken for "신규", and also when a copy or a change finds no current quotation.
            q = recs.Fresh();
        }
    }
    // Must come before the showRow calls, which read from m_rows.
    m_rows = q.rows;
    showHeader(q);
    for (int r = 1; r <= kQuoteRows; ++r)
        showRow(r);
    // Item rows are stored under the quotation number, so a change keeps the number it was opened
    // with.
    const bool fixed = Mode == kItemModeChange;
    xEditZNGJ01->setReadOnly(fixed);
    xEditZNGJ01->SetColor(fixed ? kItemReadOnlyColor : 0xFFFFFF);
    CheckBoxName->setChecked(xReadString(kItemSection, QStringLiteral("Name"), QStringLiteral("N")) ==
                             QLatin1String("Y"));
    CheckBoxSpec->setChecked(xReadString(kItemSection, QStringLiteral("Spec"), QStringLiteral("N")) ==
                             QLatin1String("Y"));
    // Called directly because setChecked signals only when the state changes: a box that was
    // already as stored would leave the input modes unset.
    applyLanguage();
    xEditZNGJ02->setFocus();
}

// Does not look at the result, so the language choices are kept after a cancel too, and the start
// of a change is forgotten either way.
void TFormZNGJItem::FormClose() {
    if (QuoteTable && RowTable) records().EndChange();
    const auto yn = [](const QCheckBox* c) {
        return c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    };
    xWriteString(kItemSection, QStringLiteral("Name"), yn(CheckBoxName));
    xWriteString(kItemSection, QStringLiteral("Spec"), yn(CheckBoxSpec));
}

void TFormZNGJItem::showHeader(const Quote& q) {
    xEditZNGJ01->SetText(q.number);
    xEditZNGJ02->SetText(q.date);
    xEditZNGJ04->SetText(q.buyer);
    xEditZNGJ05->SetText(q.person);
    {
        // The stored totals stand as they are; a rule change recomputes them.
        const QSignalBlocker still(ComboBoxZNGJ12);
        // A quotation stored without a rule is shown as "별도".
        showStored(ComboBoxZNGJ12, q.rule.isEmpty() ? kQuoteVatAdded : q.rule);
    }
    // Set together with the three boxes, because Entry() takes the totals from here.
    m_totals = {q.net, q.vat, q.total};
    itemSetValue(xEditZNGJ07, q.net);
    itemSetValue(xEditZNGJ10, q.vat);
    itemSetValue(xEditZNGJ11, q.total);
    // The counterpart of Entry(), which puts the carriage returns back: "A\r\nB" is edited as
    // "A\nB" and stored as "A\r\nB" again.
    MemoZNGJ88->setPlainText(QString(q.note).remove(QLatin1Char('\r')));
}

void TFormZNGJItem::showRow(int row) {
    const QuoteRow& rec = m_rows[size_t(row - 1)];
    RowBoxes& b = Rows[size_t(row - 1)];
    b.Name->SetText(rec.name);
    b.Spec->SetText(rec.spec);
    itemSetValue(b.Dans, rec.price);
    itemSetValue(b.Suea, rec.qty);
    itemSetValue(b.Cost, rec.amount);
}

void TFormZNGJItem::applyLanguage() {
    using Ime = TxEdit::ImeMode;
    for (RowBoxes& b : Rows) {
        b.Name->SetImeMode(CheckBoxName->isChecked() ? Ime::Hangul : Ime::Alpha);
        b.Spec->SetImeMode(CheckBoxSpec->isChecked() ? Ime::Hangul : Ime::Alpha);
    }
}

bool TFormZNGJItem::FormKeyDown(QKeyEvent* e) {
    // Enter moves on from the VAT rule as it does from the boxes.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* focus = focusWidget();
    // With the focus elsewhere Enter is not turned into a move, so it can still start a new line
    // in the note.
    if (!qobject_cast<QComboBox*>(focus) && !qobject_cast<QCheckBox*>(focus)) return false;
    focusNextChild();
    return true;
}

// ---------------------------------------------------------------- rows and totals

void TFormZNGJItem::nameExit(int row) {
    RowBoxes& b = Rows[size_t(row - 1)];
    QuoteRow& rec = m_rows[size_t(row - 1)];
    // Both texts are taken before showRow, which would otherwise overwrite the boxes with the
    // record's older values. The amount stays as it is, even one typed by hand.
    rec.name = b.Name->Text();
    rec.spec = b.Spec->Text();
    showRow(row);
    SumTotals();
}

void TFormZNGJItem::numberExit(int row) {
    QuoteRow& rec = m_rows[size_t(row - 1)];
    // A price of 12,500 and a quantity of 4 give 50,000. Two figures of eight nines give
    // 9,999,999,800,000,001, which fits 64 bits but not the amount box, so the record and not the
    // box has to carry it.
    rec.amount = rec.price * rec.qty;
    showRow(row);
    SumTotals();
}

void TFormZNGJItem::SumTotals() {
    // Replaces totals typed by hand. A sum of 55,000 gives 50,000 + 5,000 = 55,000 under "포함",
    // 55,000 + 5,500 = 60,500 under "별도", and 55,000 without VAT under "없음".
    m_totals = QuoteVat(QuoteSum(m_rows), ComboBoxZNGJ12->currentText());
    itemSetValue(xEditZNGJ07, m_totals.net);
    itemSetValue(xEditZNGJ10, m_totals.vat);
    itemSetValue(xEditZNGJ11, m_totals.total);
}

bool TFormZNGJItem::PickRow(int row, const QString& typed) {
    if (!OnPickGood || row < 1 || row > kQuoteRows) return false;
    TPickGoodResult out;
    // The record is untouched up to here, so a cancelled choice leaves the row as it was.
    if (!OnPickGood(typed, out)) return false;
    QuoteRow& rec = m_rows[size_t(row - 1)];
    rec.name = out.Name;
    rec.spec = out.Standard;
    // The picker's figures are rounded one by one to whole numbers, halves away from zero. The
    // amount is the picker's own and may differ from the product: 333.4 x 3 = 1000.2 becomes price
    // 333 and amount 1000, and leaving the price box later makes it 999.
    rec.price = std::llround(out.UnitPrice);
    rec.qty = std::llround(out.Qty);
    rec.amount = std::llround(out.Amount);
    // The totals show the product at once, not only once the name is left.
    showRow(row);
    SumTotals();
    return true;
}

// ---------------------------------------------------------------- save

Quote TFormZNGJItem::Entry() const {
    Quote q;
    q.number = xEditZNGJ01->Text();
    q.date = xEditZNGJ02->Text();
    q.buyer = xEditZNGJ04->Text();
    q.person = xEditZNGJ05->Text();
    q.rule = ComboBoxZNGJ12->currentText();
    q.net = m_totals.net;
    q.vat = m_totals.vat;
    q.total = m_totals.total;
    q.note = MemoZNGJ88->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    q.rows = m_rows;
    return q;
}

void TFormZNGJItem::SaveClick() {
    if (!QuoteTable || !RowTable) return;
    // F12 can arrive while a box still has the focus and its exit step has yet to run. Without
    // this, a quantity just typed would be saved with the old amount and totals.
    if (!leaveFocusedBox()) return;
    QuoteRecords recs = records();
    if (isNew()) {
        // Each yes puts the next free number into the box. That number is tested before it is
        // shown, so the following round normally ends the loop; a no returns to the box with
        // nothing saved.
        while (recs.NumberTaken(xEditZNGJ01->Text())) {
            if (!xMessageYN(QuoteRecords::DuplicateQuestionText())) {
                xEditZNGJ01->setFocus();
                return;
            }
            const QString next = recs.NextNumber();
            // A proposal that is taken too would ask again for ever.
            if (recs.NumberTaken(next)) {
                xMessage(QStringLiteral("문서번호를 입력하세요."));
                xEditZNGJ01->setFocus();
                return;
            }
            xEditZNGJ01->SetText(next);
        }
    }
    if (xIsBlank(xEditZNGJ01->Text())) {
        xMessage(QStringLiteral("문서번호를 입력하세요."));
        xEditZNGJ01->setFocus();
        return;
    }
    QuoteRecords::Save saved = QuoteRecords::Save::Saved;
    // The entry is gathered inside the action, after the number is settled. When saveShown returns
    // false the window stays open.
    if (!qb::kit::saveShown([&] { saved = recs.SaveQuote(Entry(), m_recNo); }, [this] { FormShow(); }))
        return;
    // The save allows eleven digits, fewer than the twelve of the amount box: 10,000,000 x 10,000
    // = 100,000,000,000 can be shown but is refused here, and the user can correct it.
    if (saved == QuoteRecords::Save::TooLarge) {
        xMessage(QuoteRecords::TooLargeText());
        return;
    }
    // Stays off until FormShow turns it on again.
    ButtonSave->setEnabled(false);
    done(ResultOK);
}

void TFormZNGJItem::CancelClick() {
    ButtonSave->setEnabled(false);
    done(ResultCancel);
}

void TFormZNGJItem::CalendarClick() {
    QString date = xEditZNGJ02->Text();
    // The text is replaced only when a day was chosen; the focus returns to the date box in both
    // cases.
    if (xCalendar(date)) xEditZNGJ02->SetText(date);
    returnToBox(xEditZNGJ02, false);
}

} // namespace qb::company
