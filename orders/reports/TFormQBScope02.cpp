/*
 * Builds a small dialog that asks for a start and an end date and hands them back as text. Both
 * constructors lead to build(), the protected one letting a derived dialog bring its own position
 * key and defaults. FormShow fills the two edits, FormKeyDown moves the focus on Enter, and
 * setClicked copies the edits into FromDate and ToDate before closing; a cancel leaves those two
 * untouched.
 */
#include "orders/reports/TFormQBScope02.h"

#include "core/kit/xEdit.h"
#include "platform/seams/clock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormQBScope02::TFormQBScope02(QWidget* parent)
    : TFormQBScope02(parent, QStringLiteral("QBScope02"), 330, 360) {
    setObjectName(QStringLiteral("FormQBScope02"));
}

TFormQBScope02::TFormQBScope02(QWidget* parent, const QString& positionKey, int defTop, int defLeft)
    : TxForm(parent) {
    setWindowTitle(QStringLiteral(" 범위설정"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(positionKey, defTop, defLeft);
    build();
}

void TFormQBScope02::build() {
    GroupBoxDate = new QGroupBox(QStringLiteral(" 접수일자 범위지정 "), this);
    GroupBoxDate->setObjectName(QStringLiteral("GroupBoxDate"));
    auto date = [this](const char* name) {
        auto* e = new TxEdit(GroupBoxDate);
        e->setObjectName(QLatin1String(name));
        e->SetTextFormat(QStringLiteral("9999.99.99"));
        e->setFixedWidth(96);
        return e;
    };
    xEditFrom = date("xEditFrom");
    xEditTo = date("xEditTo");
    auto* g = new QGridLayout(GroupBoxDate);
    g->addWidget(new QLabel(QStringLiteral("시작일자"), GroupBoxDate), 0, 0);
    g->addWidget(xEditFrom, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("종료일자"), GroupBoxDate), 1, 0);
    g->addWidget(xEditTo, 1, 1);
    g->setColumnStretch(2, 1);

    ButtonSet = newButton("ButtonSet", QStringLiteral("설정[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSet);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBoxDate);
    l->addLayout(buttons);
    // The window follows the layout's size hint, so it grows by itself when addRow puts in another
    // row.
    l->setSizeConstraint(QLayout::SetFixedSize);

    // setClicked is called at the click, not here, so a derived dialog's override runs although
    // build() itself is called from this constructor.
    onClick(ButtonSet, [this] { setClicked(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSet);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormQBScope02::addRow(QWidget* row) {
    auto* l = static_cast<QVBoxLayout*>(layout());
    // The buttons are the last item, so a new row goes in just above them: with only dates and
    // buttons the count is 2 and the row lands at index 1, the next one at 2.
    l->insertWidget(l->count() - 1, row);
}

void TFormQBScope02::FormShow() {
    const QDate today = qb::Clock::today();
    // The 01 is literal text in the format, so on 17 March the range starts at 03.01 and ends at
    // 03.17.
    xEditFrom->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    xEditTo->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    xEditFrom->setFocus();
}

void TFormQBScope02::setClicked() {
    FromDate = xEditFrom->Text();
    ToDate = xEditTo->Text();
    done(ResultOK);
}

QWidget* TFormQBScope02::afterDates() const {
    return ButtonSet;
}

// Enter in the start date moves to the end date, there on.
bool TFormQBScope02::FormKeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* f = focusWidget();
    if (f == xEditFrom)
        xEditTo->setFocus();
    else if (f == xEditTo)
        afterDates()->setFocus();
    else
        return false;
    // True reports the key as used; with the focus elsewhere, such as on a button, false leaves
    // Enter to the caller.
    return true;
}
