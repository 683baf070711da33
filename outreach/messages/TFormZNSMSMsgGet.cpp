/*
 * Edits one template record through a table that belongs to the opener. FormShow fills the boxes,
 * blank for a new template and from the current record for a change; BitBtnOkClick writes them
 * back through saveShown, and FormClose ends the change either way. Mode and Table must be set
 * before the window is shown, because FormShow reads both.
 */
#include "outreach/messages/TFormZNSMSMsgGet.h"

#include "core/kit/TxCursor.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "outreach/messages/SmsGateway.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TFormZNSMSMsgGet::TFormZNSMSMsgGet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNSMSMsgGet"));
    setWindowTitle(QStringLiteral(" 이모티콘-등록"));
    setPositionKey(QStringLiteral("SMSMsgGet"), 120, 120);

    xEditGroup = new TxEdit(this);
    xEditGroup->setObjectName(QStringLiteral("xEditGroup"));
    xEditGroup->SetMaxLength(20);
    xEditGroup->SetImeMode(TxEdit::ImeMode::Hangul);
    MemoMessage = new QPlainTextEdit(this);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    BitBtnOk = new QPushButton(QStringLiteral("자료저장[F12]"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnCancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnOk->setAutoDefault(false);
    BitBtnCancel->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("메시지 그룹"), this), 0, 0);
    layout->addWidget(xEditGroup, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("메시지 내용"), this), 1, 0, Qt::AlignTop);
    layout->addWidget(MemoMessage, 1, 1, 1, 2);
    layout->addWidget(BitBtnOk, 2, 1);
    layout->addWidget(BitBtnCancel, 2, 2);
    // About sixteen Hangul syllables a line, as a phone shows them.
    MemoMessage->setFixedSize(220, 200);
    // A dialog of its designed size: no stored size applies.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onClick(BitBtnOk, [this] { BitBtnOkClick(); });
    onClick(BitBtnCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, BitBtnOk);
    bindKey(Qt::Key_Escape, BitBtnCancel);
}

void TFormZNSMSMsgGet::FormClose() {
    // The change ends with the window, saved or not.
    if (Table) Table->endChange();
}

void TFormZNSMSMsgGet::FormShow() {
    const bool change = Mode == QLatin1String("REP") && Table && !Table->eof();
    // The change starts from the message as stored now.
    if (change) {
        // Ending first makes FormShow repeatable: saveShown gets it as a callback, and by then the
        // change begun at the first showing may still be open.
        Table->endChange();
        Table->beginChange();
    }
    xEditGroup->SetText(change ? xTrim(Table->field(QStringLiteral("SMSGRP"))) : QString());
    qb::outreach::xSmsSetMemoText(MemoMessage, change ? Table->field(QStringLiteral("SMSMEM")) : QString());
    xEditGroup->setFocus();
}

void TFormZNSMSMsgGet::BitBtnOkClick() {
    if (!Table) return;
    const QString group = xEditGroup->Text();
    const QString text = qb::outreach::xSmsMemoText(MemoMessage);
    const auto write = [&] {
        // The first argument is true for a new record and false for the current one. The three
        // fields are set together: SMSMSG is the single line that the list's grid shows, SMSMEM
        // the full text that the previews and the gateway window take.
        Table->writeRecord(Mode == QLatin1String("ADD"), [&] {
            Table->setField(QStringLiteral("SMSGRP"), group);
            Table->setField(QStringLiteral("SMSMSG"), xMemoToText(text, 0));
            Table->setField(QStringLiteral("SMSMEM"), text);
        });
    };
    // accept is reached only when saveShown reports success, so the window does not close over a
    // template that was not stored.
    if (!qb::kit::saveShown(write, [this] { FormShow(); })) return;
    accept();
}
