/*
 * Shows up to 100 products as pairs of a name cell and a quantity cell and turns clicks on them
 * into a goods text and an amount. FormShow reads the products, takes over the quantities found in
 * GoodsText and paints the pairs; from then on eventFilter passes clicks to NameClicked or
 * CountClicked and mouse moves to hover. Entry i, StaticTextA[i] and StaticTextB[i] belong
 * together by index alone. GoodsText must be set before the window is shown, and the results count
 * only after OK, since Confirm alone writes them.
 */
#include "orders/desk/TFormQBOrderGood.h"

#include "core/address/xModuleAddress.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xWindowState.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibQB.h"
#include "core/module/xModule.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using qb::tables::DataSet;

namespace {

constexpr quint32 kChosen = 10338813; // a pair with a quantity
constexpr quint32 kNone = 15461355;   // a pair at 0, the window colour
constexpr quint32 kHover = 0xFFFFFF;  // the cell under the mouse
constexpr int kPanels = 4;
// 100 cells in 4 panels make 25 rows. The division must come out even: otherwise fewer than Cells
// labels would be made, while FormShow goes through all Cells indexes.
constexpr int kRows = TFormQBOrderGood::Cells / kPanels;

const QString kSoldOut = QStringLiteral("품절");

// The index counts from 0, the name from 1: kind A with i 0 gives StaticTextA001, with i 99
// StaticTextA100.
QString cellName(char kind, int i) {
    return QStringLiteral("StaticText") + QLatin1Char(kind) +
           QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

QLabel* makeCell(QWidget* parent, const QString& name, int width, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(width, 19);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMouseTracking(true);
    return l;
}

} // namespace

TFormQBOrderGood::TFormQBOrderGood(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBOrderGood"));
    setWindowTitle(
        QStringLiteral(" 품목을 클릭하면 수량이 1개 증가하며  수량을 클릭하면 수량이 1개 감소합니다 "));
    setModal(true);
    setPositionKey(QStringLiteral("QBOrderGood"), 190, 60);

    auto* panels = new QHBoxLayout;
    for (int p = 0; p < kPanels; ++p) {
        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
        auto* g = new QGridLayout(panel);
        g->setContentsMargins(4, 4, 4, 4);
        g->setHorizontalSpacing(1);
        g->setVerticalSpacing(1);
        for (int r = 0; r < kRows; ++r) {
            // The cells run down one panel before the next begins, so panel 1, row 0 is index 25.
            // The loops visit i in rising order, which is why appending to the two lists puts cell
            // i at index i.
            const int i = p * kRows + r;
            QLabel* name = makeCell(panel, cellName('A', i), 118, Qt::AlignLeft);
            QLabel* count = makeCell(panel, cellName('B', i), 34, Qt::AlignRight);
            for (QLabel* cell : {name, count})
                cell->installEventFilter(this);
            StaticTextA << name;
            StaticTextB << count;
            g->addWidget(name, r, 0);
            g->addWidget(count, r, 1);
        }
        m_panels << panel;
        panels->addWidget(panel);
    }
    ButtonOK = new QPushButton(QStringLiteral("    선택[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("    취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // A dialog makes its push buttons auto-default; switched off, Enter does not press one of them
    // by accident.
    for (QPushButton* b : {ButtonOK, ButtonCancel})
        b->setAutoDefault(false);
    onClick(ButtonOK, [this] { Confirm(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addLayout(panels);
    l->addLayout(buttons);
    // Taken last, when the layout holds all cells and both buttons, so that the hint covers them.
    setFixedSize(sizeHint());
}

TFormQBOrderGood::~TFormQBOrderGood() = default;

void TFormQBOrderGood::FormShow() {
    m_entries.clear();
    m_touched = -1;
    qb::kit::guarded([this] {
        DataSet qbg;
        OpenQBG(xServerName(), qbg, false, false);
        qbg.setOrderTag(QStringLiteral("QBG01"));
        // A sold out product is skipped without using up a cell, so more than 100 records may be
        // read to find 100 entries.
        for (qbg.goTop(); !qbg.eof() && m_entries.size() < Cells; qbg.skip(1)) {
            if (xTrim(qbg.field(QStringLiteral("QBG04"))) == kSoldOut) continue;
            m_entries.append(
                {xTrim(qbg.field(QStringLiteral("QBG02"))), qint64(qbg.number(QStringLiteral("QBG03"))), 0});
        }
    });
    // The goods text as the picker wrote it: names with their quantities in
    // brackets, one blank between. A name may hold blanks of its own.
    aPairs200 pairs;
    xSplitCounts(GoodsText, true, pairs);
    // The pairs lie flat, the name of pair k at 2k and its quantity at 2k + 1: "곶감(2) 사과(1)" gives
    // 곶감, 2, 사과, 1.
    for (int k = 0; k < Cells; ++k) {
        const QString name = xTrim(pairs[size_t(2 * k)]);
        if (name.isEmpty()) continue;
        for (Entry& e : m_entries) {
            if (e.name == name) {
                // Adding lets a product named twice sum up; the break gives the quantity to the
                // first entry of that name only.
                e.quantity += xStrToInt(pairs[size_t(2 * k + 1)]);
                break;
            }
        }
    }
    for (int i = 0; i < Cells; ++i)
        showEntry(i);
}

void TFormQBOrderGood::showEntry(int i) {
    // A cell without a product is blanked, which also clears what an earlier show left in it.
    if (i >= m_entries.size()) {
        StaticTextA[i]->clear();
        StaticTextB[i]->clear();
        paint(i, kNone);
        return;
    }
    const Entry& e = m_entries[i];
    StaticTextA[i]->setText(e.name);
    StaticTextB[i]->setText(QString::number(e.quantity));
    paint(i, e.quantity > 0 ? kChosen : kNone);
}

void TFormQBOrderGood::paint(int i, quint32 bgr) {
    for (QLabel* cell : {StaticTextA[i], StaticTextB[i]})
        qb::kit::setBackground(cell, bgr);
}

void TFormQBOrderGood::NameClicked(int i) {
    if (i < 0 || i >= m_entries.size() || StaticTextA[i]->text().isEmpty()) return;
    ++m_entries[i].quantity;
    showEntry(i);
    // The pair is remembered with its new colour, so that the next hover puts back the chosen
    // colour and not the one from before the click.
    m_touched = i;
    m_touchedColor = kChosen;
}

void TFormQBOrderGood::CountClicked(int i) {
    if (i < 0 || i >= m_entries.size() || StaticTextA[i]->text().isEmpty()) return;
    m_entries[i].quantity = std::max(0, m_entries[i].quantity - 1);
    showEntry(i);
    m_touched = i;
    m_touchedColor = m_entries[i].quantity > 0 ? kChosen : kNone;
}

void TFormQBOrderGood::Confirm() {
    QString text;
    qint64 amount = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        // The quantity comes from the cell, which showEntry keeps equal to the entry. 곶감 at 3000
        // taken twice and 사과 at 5000 once give "곶감(2) 사과(1)" and 11000. With nothing chosen the
        // text is empty, the amount 0, and the dialog still ends with OK.
        const int quantity = xStrToInt(StaticTextB[i]->text());
        if (quantity <= 0) continue;
        text += QLatin1Char(' ') + m_entries[i].name + QLatin1Char('(') + QString::number(quantity) +
                QLatin1Char(')');
        amount += m_entries[i].price * quantity;
    }
    ChosenText = xTrim(text);
    ChosenAmount = amount;
    accept();
}

void TFormQBOrderGood::hover(int i) {
    // The pair touched last gets its colour back; the name under the mouse turns white.
    if (m_touched >= 0) paint(m_touched, m_touchedColor);
    // The index may lie past the entries, as blank cells react to the mouse too; such a pair
    // counts as not chosen.
    m_touched = i;
    m_touchedColor = i < m_entries.size() && m_entries[i].quantity > 0 ? kChosen : kNone;
    qb::kit::setBackground(StaticTextA[i], kHover);
}

bool TFormQBOrderGood::eventFilter(QObject* obj, QEvent* e) {
    if (auto* cell = qobject_cast<QLabel*>(obj)) {
        const int a = int(StaticTextA.indexOf(cell));
        const int b = int(StaticTextB.indexOf(cell));
        if (a >= 0 || b >= 0) {
            if (e->type() == QEvent::Enter) {
                if (a >= 0) hover(a);
            } else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
                // The second press of a fast pair arrives as a double click. Handled like a press,
                // it makes three quick clicks count as three.
                if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                    qb::kit::guarded([&] { a >= 0 ? NameClicked(a) : CountClicked(b); });
                    return true;
                }
            }
        }
    } else if (e->type() == QEvent::Enter && m_panels.contains(static_cast<QFrame*>(obj)) && m_touched >= 0) {
        paint(m_touched, m_touchedColor);
    }
    return TxForm::eventFilter(obj, e);
}
