/*
 * Asks for the cancellation reason in a small modal dialog. A radio button copies its caption into
 * the edit box, so the box alone holds the reason and the confirm button checks only that. The
 * caller runs exec and reads Reason after ResultOK; each show empties Reason first.
 */
#include "billing/cashreceipts/TFormZNECashCancel.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kNote = QStringLiteral("취소사유를 선택하거나 직접 입력하면 됩니다");
constexpr int kReasonWidth = 20; // ZNEC23
} // namespace

TFormZNECashCancel::TFormZNECashCancel(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNECashCancel"));
    setWindowTitle(QStringLiteral(" 현금영수증 승인취소"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setPositionKey(QStringLiteral("ZNECashCencel"), 300, 360);

    LabelNote = new QLabel(kNote, this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    auto* box = new QGroupBox(QStringLiteral("취소사유"), this);
    RadioButtonDeal = new QRadioButton(QStringLiteral("거래취소"), box);
    RadioButtonDeal->setObjectName(QStringLiteral("RadioButtonDeal"));
    RadioButtonError = new QRadioButton(QStringLiteral("오류발급취소"), box);
    RadioButtonError->setObjectName(QStringLiteral("RadioButtonError"));
    xEditReason = new TxEdit(box);
    xEditReason->setObjectName(QStringLiteral("xEditReason"));
    // Keeps the typed reason within the width of the field it is stored in.
    xEditReason->SetMaxLength(kReasonWidth);
    xEditReason->SetKeyEnter(false);
    ButtonOK = new QPushButton(QStringLiteral("확인[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonClose = new QPushButton(QStringLiteral("닫기[Esc]"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // In a Qt dialog push buttons are auto-default, so Enter in the edit box could press one of
    // them; this switches that off.
    for (QPushButton* b : {ButtonOK, ButtonClose})
        b->setAutoDefault(false);

    auto* g = new QGridLayout(box);
    g->addWidget(RadioButtonDeal, 0, 0);
    g->addWidget(RadioButtonError, 0, 1);
    g->addWidget(xEditReason, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonClose);
    auto* l = new QGridLayout(this);
    l->addWidget(LabelNote, 0, 0);
    l->addWidget(box, 1, 0);
    l->addLayout(buttons, 2, 0);
    setFixedSize(360, 170);

    for (QRadioButton* r : {RadioButtonDeal, RadioButtonError})
        onClick(r, [this, r] {
            // Replaces whatever was typed; the focus then moves to the box so that the text can be
            // edited further.
            xEditReason->SetText(r->text());
            xEditReason->setFocus();
        });
    onClick(ButtonOK, [this] { ButtonOKClick(); });
    onClick(ButtonClose, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonClose);
}

bool TFormZNECashCancel::ValidReason(const QString& text) {
    // Counts code-page-949 bytes, not characters: "거래" has 4 and passes, "abc" has 3 and is
    // refused, and blanks around the text do not count.
    return qb::cp949::byteLength(xTrim(text)) > 3;
}

void TFormZNECashCancel::FormShow() {
    Reason.clear();
    xEditReason->SetText(QString());
    // Puts back the normal hint, which a refused reason in an earlier show may have replaced.
    LabelNote->setText(kNote);
    xEditReason->setFocus();
}

void TFormZNECashCancel::ButtonOKClick() {
    if (!ValidReason(xEditReason->Text())) {
        LabelNote->setText(QStringLiteral("취소사유를 한글로 2글자 이상 입력하세요"));
        xEditReason->setFocus();
        xEditReason->selectAll();
        return;
    }
    // Stored before done, since the caller reads it as soon as exec returns.
    Reason = xTrim(xEditReason->Text());
    done(ResultOK);
}
