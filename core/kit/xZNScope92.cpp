/*
 * Asks for a day, a month or a from-to period and hands the choice back as the text of the boxes.
 * The constructor builds the boxes and ties the radio buttons to followKind; FormShow fills the
 * boxes from the clock and resets ScopeKind. setClicked turns the checked button into ScopeKind
 * and the texts, then closes with ResultOK. Cancelling closes with ResultCancel and leaves
 * ScopeKind at 0, so a caller can go by either value.
 */
#include "core/kit/xZNScope92.h"

#include "core/kit/xEdit.h"
#include "platform/seams/clock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TFormZNScope92::TFormZNScope92(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNScope92"));
    setWindowTitle(QStringLiteral(" 범위설정"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("ZNScope92"), 330, 360);

    GroupBoxScope = new QGroupBox(QStringLiteral("해당일자 범위지정"), this);
    RadioButtonDay = new QRadioButton(QStringLiteral("일  별"), GroupBoxScope);
    RadioButtonMonth = new QRadioButton(QStringLiteral("월  별"), GroupBoxScope);
    RadioButtonTerm = new QRadioButton(QStringLiteral("기간별"), GroupBoxScope);
    RadioButtonDay->setChecked(true);
    // The last argument differs by box: day and month pass false because FormKeyDown answers Enter
    // for them, while the two period boxes pass true and FormKeyDown leaves their Enter alone.
    auto makeBox = [this](const char* name, const QString& mask, bool keyEnter) {
        auto* e = new TxEdit(GroupBoxScope);
        e->setObjectName(QLatin1String(name));
        e->SetTextFormat(mask);
        e->SetKeyEnter(keyEnter);
        return e;
    };
    xEditDay = makeBox("xEditDay", QStringLiteral("9999.99.99"), false);
    xEditMonth = makeBox("xEditMonth", QStringLiteral("9999.99"), false);
    xEditFrom = makeBox("xEditFrom", QStringLiteral("9999.99.99"), true);
    xEditTo = makeBox("xEditTo", QStringLiteral("9999.99.99"), true);
    ButtonSet = new QPushButton(QStringLiteral("설정[F12]"), this);
    ButtonSet->setObjectName(QStringLiteral("ButtonSet"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* g = new QGridLayout(GroupBoxScope);
    g->addWidget(RadioButtonDay, 0, 0);
    g->addWidget(RadioButtonMonth, 1, 0);
    g->addWidget(RadioButtonTerm, 2, 0);
    // The day, month and from boxes share this one cell. They don't overlap because followKind
    // hides them before it shows the one in use.
    g->addWidget(xEditDay, 0, 1);
    g->addWidget(xEditMonth, 0, 1);
    g->addWidget(xEditFrom, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("~"), GroupBoxScope), 0, 2);
    g->addWidget(xEditTo, 0, 3);
    auto* l = new QGridLayout(this);
    l->addWidget(GroupBoxScope, 0, 0, 1, 2);
    l->addWidget(ButtonSet, 1, 0);
    l->addWidget(ButtonCancel, 1, 1);
    // A tool window's border: the dialog keeps its own size (a stored or
    // default size is for windows the user can resize).
    l->setSizeConstraint(QLayout::SetFixedSize);

    for (QRadioButton* r : {RadioButtonDay, RadioButtonMonth, RadioButtonTerm})
        onClick(r, [this] { followKind(); });
    onClick(ButtonSet, [this] { setClicked(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSet);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormZNScope92::FormShow() {
    const QDate today = qb::Clock::today();
    xEditDay->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    xEditMonth->SetText(today.toString(QStringLiteral("yyyy.MM")));
    // The 01 is literal text in the format, so the period starts on the first of the month: on the
    // 17th it runs from the 1st to the 17th.
    xEditFrom->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    xEditTo->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    // Makes a cancelled dialog read as nothing chosen even if it was confirmed earlier. The texts
    // are not cleared, so they count only with a ScopeKind other than 0, and ToText only with 3.
    ScopeKind = 0;
    followKind();
}

void TFormZNScope92::followKind() {
    for (TxEdit* e : {xEditDay, xEditMonth, xEditFrom, xEditTo})
        e->setVisible(false);
    TxEdit* first = nullptr;
    if (RadioButtonDay->isChecked())
        first = xEditDay;
    else if (RadioButtonMonth->isChecked())
        first = xEditMonth;
    else if (RadioButtonTerm->isChecked()) {
        first = xEditFrom;
        xEditTo->setVisible(true);
    }
    if (!first) return;
    first->setVisible(true);
    first->setFocus();
}

void TFormZNScope92::setClicked() {
    if (RadioButtonDay->isChecked()) {
        ScopeKind = 1;
        FromText = xEditDay->Text();
    } else if (RadioButtonMonth->isChecked()) {
        ScopeKind = 2;
        FromText = xEditMonth->Text();
    } else if (RadioButtonTerm->isChecked()) {
        // A refused period keeps the dialog open with ScopeKind and both texts untouched.
        if (!checkPeriod(xEditFrom, xEditTo)) return;
        ScopeKind = 3;
        FromText = xEditFrom->Text();
        ToText = xEditTo->Text();
    }
    done(ResultOK);
}

// Enter in the day or month box moves to "설정[F12]".
bool TFormZNScope92::FormKeyDown(QKeyEvent* e) {
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; both count here.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* f = focusWidget();
    if (f != xEditDay && f != xEditMonth) return false;
    ButtonSet->setFocus();
    return true;
}
