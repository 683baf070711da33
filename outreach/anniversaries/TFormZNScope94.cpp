/*
 * Asks for the date range, content and customer class that limit an anniversary listing. The
 * opener fills FromDate, ToDate, Content and CustomerClass, FormShow copies them into the boxes,
 * and Confirm copies the boxes back and sets Confirmed. Cancel leaves the four values as the
 * opener set them. Content and class can be typed or picked from a code list, by a click on the
 * caption or by Enter in a blank box.
 */
#include "outreach/anniversaries/TFormZNScope94.h"

#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/module/xModule.h"
#include "core/codes/xTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::outreach {

namespace {

// Makes an explanatory text in dark blue, set apart from the captions. The parent owns the label,
// so callers need not free it.
QLabel* note(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #0000a0"));
    return l;
}

} // namespace

TFormZNScope94::TFormZNScope94(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNScope94"));
    setWindowTitle(QStringLiteral(" 기념일현황 범위설정"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNScope94"), 300, 360);

    xEditFrom = entryBox(this, QStringLiteral("xEditFrom"), 10);
    xEditFrom->SetTextFormat(QStringLiteral("9999.99.99"));
    xEditTo = entryBox(this, QStringLiteral("xEditTo"), 10);
    xEditTo->SetTextFormat(QStringLiteral("9999.99.99"));
    xEditContent = entryBox(this, QStringLiteral("xEditContent"), 20);
    xEditContent->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditClass = entryBox(this, QStringLiteral("xEditClass"), 10);
    xEditClass->SetImeMode(TxEdit::ImeMode::Hangul);
    StaticTextContent = clickableCaption(this, QStringLiteral("StaticTextContent"), QStringLiteral("*기념내용"));
    StaticTextClass = clickableCaption(this, QStringLiteral("StaticTextClass"), QStringLiteral("*고객분류"));
    ButtonOK = newButton("ButtonOK", QStringLiteral("설정[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonOK, [this] { Confirm(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
    onClick(StaticTextContent, [this] { Pick(xEditContent, QStringLiteral("ZNMS04")); });
    onClick(StaticTextClass, [this] { Pick(xEditClass, QStringLiteral("ZNM04")); });
    // Gives both pick boxes the same Enter handling. The stored handler copies the box pointer and
    // the code, because it runs long after the constructor and its arguments are gone; the inner
    // call may use references since they live as long as the handler's run.
    auto pickOnEnter = [this](TxEdit* e, const QString& code) {
        e->OnKeyDown = [this, e, code](int& key, Qt::KeyboardModifiers) {
            if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !xIsBlank(e->Text())) return;
            key = 0;
            kit::guarded([&] { Pick(e, code); });
        };
    };
    pickOnEnter(xEditContent, QStringLiteral("ZNMS04"));
    pickOnEnter(xEditClass, QStringLiteral("ZNM04"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("양력일자"), this), 0, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(xEditFrom);
    dates->addWidget(new QLabel(QStringLiteral("~"), this));
    dates->addWidget(xEditTo);
    g->addLayout(dates, 0, 1);
    g->addWidget(note(this, QStringLiteral("나이계산과 음력환산으로 인하여\n동일한 년도만 처리가 가능합니다.")), 1, 1);
    g->addWidget(StaticTextContent, 2, 0);
    g->addWidget(xEditContent, 2, 1);
    g->addWidget(note(this, QStringLiteral("기념내역을 공백으로 하면\n전체기념을 대상으로 합니다.")), 3, 1);
    g->addWidget(StaticTextClass, 4, 0);
    g->addWidget(xEditClass, 4, 1);
    g->addWidget(note(this, QStringLiteral("고객분류를 지정하면 해당\n자료만으로 한정합니다.")), 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(buttons);
    // Fixes the window at the size the finished layout asks for, so it must follow all additions
    // to the layout.
    setFixedSize(sizeHint());
}

TFormZNScope94::~TFormZNScope94() = default;

void TFormZNScope94::FormShow() {
    // Cleared on each show, so a dialog that was confirmed once and is cancelled the next time
    // does not still report the earlier confirmation.
    Confirmed = false;
    xEditFrom->SetText(FromDate);
    xEditTo->SetText(ToDate);
    xEditContent->SetText(Content);
    xEditClass->SetText(CustomerClass);
    xEditFrom->setFocus();
}

void TFormZNScope94::Pick(TxEdit* e, const QString& code) {
    TxTable pick;
    pick.Owner = this;
    // A cancelled list leaves the text alone. Either way the focus returns to the box, so the user
    // can correct the value or go on from there.
    if (pick.Execute(code)) e->SetText(pick.Value);
    e->setFocus();
}

void TFormZNScope94::Confirm() {
    FromDate = xEditFrom->Text();
    ToDate = xEditTo->Text();
    // Trimming turns a box with nothing but spaces into an empty text, which by the note in the
    // window stands for all anniversaries. The dates are taken as the boxes give them.
    Content = xTrim(xEditContent->Text());
    CustomerClass = xTrim(xEditClass->Text());
    Confirmed = true;
    accept();
}

} // namespace qb::outreach
