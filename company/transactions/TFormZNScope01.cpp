/*
 * Asks for the range of a statement by adding an all-dates choice, a content box and a note box to
 * the common range dialog. The base class supplies the date widgets and their state (ScopeKind,
 * FromText, ToText), and the constructor rearranges its layout to make room. The answers are
 * copied out of the widgets in done, so a caller reads them after the dialog has closed, and
 * ScopeMode tells whether they count.
 */
#include "company/transactions/TFormZNScope01.h"

#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormZNScope01::TFormZNScope01(QWidget* parent) : TFormZNScope92(parent) {
    setObjectName(QStringLiteral("FormZNScope01"));
    setPositionKey(QStringLiteral("ZNScope01"), 330, 360);
    GroupBoxScope->setTitle(QStringLiteral("적요일자 범위지정"));
    RadioButtonAll = new QRadioButton(QStringLiteral("전  체"), GroupBoxScope);
    RadioButtonAll->setObjectName(QStringLiteral("RadioButtonAll"));
    // The cast is unchecked: it relies on the base class having given this group a QGridLayout,
    // and takes row 3 of it.
    static_cast<QGridLayout*>(GroupBoxScope->layout())->addWidget(RadioButtonAll, 3, 0);
    onClick(RadioButtonAll, [this] { followKind(); });

    GroupBoxContent = new QGroupBox(QStringLiteral("거래내용*"), this);
    GroupBoxContent->setObjectName(QStringLiteral("GroupBoxContent"));
    xEditContent = new TxEdit(GroupBoxContent);
    xEditContent->setObjectName(QStringLiteral("xEditContent"));
    // A picked content is the whole stored text, which must match exactly.
    xEditContent->SetMaxLength(52);
    xEditContent->SetImeMode(TxEdit::ImeMode::Hangul);
    ButtonTable = newButton("ButtonTable", QStringLiteral("테이블"));
    ButtonBlank = newButton("ButtonBlank", QStringLiteral("공 백"));
    auto* c = new QGridLayout(GroupBoxContent);
    c->addWidget(xEditContent, 0, 0);
    c->addWidget(ButtonTable, 0, 1);
    c->addWidget(ButtonBlank, 0, 2);
    int row = 1;
    for (const char* hint : {"거래내용이 공백이면 전체 거래내용을 대상으로 ", "보고서가 작성됩니다.",
                             "거래내용에서 공백으로 엔터를 치거나 테이블", "버튼을 클릭하면 거래내용 테이블이 나타납니다."})
        c->addWidget(new QLabel(QString::fromUtf8(hint), GroupBoxContent), row++, 0, 1, 3);

    GroupBoxNote = new QGroupBox(QStringLiteral("비고사항%"), this);
    GroupBoxNote->setObjectName(QStringLiteral("GroupBoxNote"));
    xEditNote = new TxEdit(GroupBoxNote);
    xEditNote->setObjectName(QStringLiteral("xEditNote"));
    xEditNote->SetMaxLength(10);
    xEditNote->SetKeyEnter(true);
    xEditNote->SetImeMode(TxEdit::ImeMode::Hangul);
    auto* n = new QVBoxLayout(GroupBoxNote);
    n->addWidget(xEditNote);
    n->addWidget(new QLabel(QStringLiteral("비고사항은 문자의 일부분만 같아도 됩니다."), GroupBoxNote));

    onClick(ButtonTable, [this] { PickContent(); });
    // This puts in one space, whereas FormShow sets an empty string. done passes the box's text on
    // without trimming it, so whoever uses ScopeContent must treat both as blank.
    onClick(ButtonBlank, [this] { xEditContent->SetText(QStringLiteral(" ")); });
    // Enter is consumed in both cases by zeroing the key: a blank box opens the pick list, a
    // filled one moves on to the note.
    xEditContent->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        key = 0;
        if (xIsBlank(xEditContent->Text()))
            qb::kit::guarded([this] { PickContent(); });
        else
            xEditNote->setFocus();
    };

    // The date group and the buttons of the common dialog, the content and
    // the note under the dates.
    auto* l = static_cast<QGridLayout*>(layout());
    // removeWidget only frees the layout cells; the buttons stay alive as children of the dialog
    // and go back in at row 3, below the two new groups.
    l->removeWidget(ButtonSet);
    l->removeWidget(ButtonCancel);
    l->addWidget(GroupBoxContent, 1, 0, 1, 2);
    l->addWidget(GroupBoxNote, 2, 0, 1, 2);
    l->addWidget(ButtonSet, 3, 0);
    l->addWidget(ButtonCancel, 3, 1);
}

// The base prepares its date part first. Content and note start empty at each showing, so a filter
// from an earlier run does not carry over.
void TFormZNScope01::FormShow() {
    TFormZNScope92::FormShow();
    ScopeMode = 0;
    xEditContent->SetText(QString());
    xEditNote->SetText(QString());
}

// If Execute returns false the text in the box stays as it was; the focus returns to the box
// either way.
void TFormZNScope01::PickContent() {
    TxTable pick;
    pick.Owner = this;
    if (pick.Execute(QStringLiteral("ZNLST03"))) xEditContent->SetText(pick.Value);
    xEditContent->setFocus();
}

// Enter in the "to" box moves to "설정[F12]" as in the day and month boxes.
bool TFormZNScope01::FormKeyDown(QKeyEvent* e) {
    // Handled before the base class sees the key; returning true ends the matter here.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == xEditTo) {
        ButtonSet->setFocus();
        return true;
    }
    return TFormZNScope92::FormKeyDown(e);
}

// ScopeMode drops to 0 first, so a result other than ResultOK leaves it there. The remaining
// answers are not cleared then and may hold values from an earlier run, so check ScopeMode before
// using them. The base is called last, when the answers are already in place.
void TFormZNScope01::done(int result) {
    ScopeMode = 0;
    if (result == ResultOK) {
        // The all-dates button is tested first because ScopeKind belongs to the base dialog, which
        // has no value for it here. Mode 4 leaves both dates empty, mode 3 fills both, and modes 1
        // and 2 fill only ScopeFrom.
        ScopeMode = RadioButtonAll->isChecked() ? 4 : ScopeKind;
        ScopeFrom = ScopeMode == 4 ? QString() : FromText;
        ScopeTo = ScopeMode == 3 ? ToText : QString();
        ScopeContent = xEditContent->Text();
        ScopeNote = xEditNote->Text();
    }
    TFormZNScope92::done(result);
}
