/*
 * Extends the shared range dialog with a description box, placed between the range and the
 * buttons. FormShow empties the results, the user fills the boxes by typing or from the pick list,
 * and done() copies them out only on OK, so a cancelled dialog leaves all three texts empty.
 */
#include "ledgers/bank/TFormZNScope91.h"

#include "core/kit/xEdit.h"
#include "core/codes/xTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFormZNScope91::TFormZNScope91(QWidget* parent) : TFormZNScope92(parent) {
    setObjectName(QStringLiteral("FormZNScope91"));
    setWindowTitle(QStringLiteral(" 예금관리 범위설정"));
    setPositionKey(QStringLiteral("ZNScope91"), 330, 360);

    GroupBoxZNB02 = new QGroupBox(QStringLiteral("적요"), this);
    GroupBoxZNB02->setObjectName(QStringLiteral("GroupBoxZNB02"));
    StaticTextZNB02 = clickableCaption(GroupBoxZNB02, QStringLiteral("StaticTextZNB02"), QStringLiteral("*적   요"));
    xEditZNB02 = new TxEdit(GroupBoxZNB02);
    xEditZNB02->setObjectName(QStringLiteral("xEditZNB02"));
    xEditZNB02->SetMaxLength(12);
    xEditZNB02->SetImeMode(TxEdit::ImeMode::Hangul);
    auto* g = new QGridLayout(GroupBoxZNB02);
    g->addWidget(StaticTextZNB02, 0, 0);
    g->addWidget(xEditZNB02, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("적요를 공백으로 하면 전체적요를 대상으로 합니다."), GroupBoxZNB02), 1, 0, 1, 2);
    onClick(StaticTextZNB02, [this] { PickDescription(); });

    // The description goes between the range and the two buttons.
    auto* l = qobject_cast<QGridLayout*>(layout());
    // The base class must have installed a grid layout with the range in row 0. Taking the buttons
    // out does not delete them; they go back in at row 2, leaving row 1 free.
    l->removeWidget(ButtonSet);
    l->removeWidget(ButtonCancel);
    l->addWidget(GroupBoxZNB02, 1, 0, 1, 2);
    l->addWidget(ButtonSet, 2, 0);
    l->addWidget(ButtonCancel, 2, 1);
}

void TFormZNScope91::FormShow() {
    TFormZNScope92::FormShow();
    FirstText.clear();
    SecondText.clear();
    ScopeText.clear();
    xEditZNB02->SetText(QString());
}

// The results are copied before the base class finishes closing. ScopeText is taken untrimmed.
void TFormZNScope91::done(int result) {
    if (result == ResultOK) {
        FirstText = FromText;
        SecondText = ToText;
        ScopeText = xEditZNB02->Text();
    }
    TFormZNScope92::done(result);
}

void TFormZNScope91::PickDescription() {
    TxTable pick;
    pick.Owner = this;
    if (pick.Execute(QStringLiteral("ZNB022"))) xEditZNB02->SetText(pick.Value);
    returnToBox(xEditZNB02, false);
}

// Enter in the day or month box goes on to the description; Enter in a blank
// description opens the pick list and then goes on to "설정[F12]".
bool TFormZNScope91::FormKeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* f = focusWidget();
    if (f == xEditDay || f == xEditMonth) {
        xEditZNB02->setFocus();
        xEditZNB02->selectAll();
        return true;
    }
    if (f != xEditZNB02) return TFormZNScope92::FormKeyDown(e);
    // Comes before Text() is read, so that the blank test sees the last of the typing.
    xEditZNB02->FinishTyping();
    // Spaces alone count as blank. If the pick is cancelled the box stays blank, which means all
    // descriptions, and the focus still moves on.
    if (xEditZNB02->Text().trimmed().isEmpty()) {
        TxTable pick;
        pick.Owner = this;
        if (pick.Execute(QStringLiteral("ZNB022"))) xEditZNB02->SetText(pick.Value);
    }
    ButtonSet->setFocus();
    return true;
}
