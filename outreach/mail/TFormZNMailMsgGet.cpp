/*
 * Edits one e-mail template in three fields and writes it to a table that belongs to the caller.
 * FormShow uses Mode and the table's state to choose between empty fields and the current record.
 * For a change it also begins a change on that record, SaveTemplate writes through it and
 * FormClose ends it.
 */
#include "outreach/mail/TFormZNMailMsgGet.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormZNMailMsgGet::TFormZNMailMsgGet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNMailMsgGet"));
    setWindowTitle(QStringLiteral(" 메일보내기-등록"));
    setPositionKey(QStringLiteral("ZNMailMsgGet"), 120, 120);

    EditGroup = new TxEdit(this);
    EditGroup->setObjectName(QStringLiteral("EditGroup"));
    EditGroup->SetMaxLength(20);
    EditGroup->SetKeyEnter(true);
    EditTitle = new TxEdit(this);
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    EditTitle->SetMaxLength(50);
    EditTitle->SetKeyEnter(true);
    MemoText = new QPlainTextEdit(this);
    MemoText->setObjectName(QStringLiteral("MemoText"));

    ButtonSave = newButton("ButtonSave", QStringLiteral("자료저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("저장취소[Esc]"));
    onClick(ButtonSave, [this] { SaveTemplate(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("메시지 그룹"), EditGroup);
    form->addRow(QStringLiteral("메시지 제목"), EditTitle);
    form->addRow(QStringLiteral("메시지 내용"), MemoText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 420);
}

void TFormZNMailMsgGet::FormClose() {
    // The change ends with the window, saved or not.
    if (Table) Table->endChange();
}

void TFormZNMailMsgGet::FormShow() {
    // REP on an empty table counts as no change: the fields start empty, no change is begun, and
    // SaveTemplate appends a record.
    const bool change = Mode == QLatin1String("REP") && Table && Table->active() && !Table->eof();
    // The change starts from the template as stored now.
    if (change) {
        // SaveTemplate also hands this method to saveShown as its second callback. A change begun
        // by the first show can then still be open, so it is ended before a new one begins, and
        // the fields below are filled from the record again, replacing what was typed.
        Table->endChange();
        Table->beginChange();
    }
    EditGroup->SetText(change ? Table->fieldTrim(QStringLiteral("MAILGRP")).trimmed() : QString());
    EditTitle->SetText(change ? Table->fieldTrim(QStringLiteral("MAILMSG")).trimmed() : QString());
    MemoText->setPlainText(change ? Table->field(QStringLiteral("MAILMEM")) : QString());
    EditGroup->setFocus();
}

void TFormZNMailMsgGet::SaveTemplate() {
    if (!Table) return;
    // One writer serves both append and change, so a new template and a changed one get the same
    // three fields. It reads the controls when it is called, not when it is defined.
    const auto write = [this](qb::tables::DataSet& t) {
        t.setField(QStringLiteral("MAILGRP"), EditGroup->Text());
        t.setField(QStringLiteral("MAILMSG"), EditTitle->Text());
        t.setField(QStringLiteral("MAILMEM"), MemoText->toPlainText());
    };
    // A change with no template to change adds one, as a new one would.
    if (Mode == QLatin1String("ADD") || Table->eof())
        Table->append(write);
    else if (!qb::kit::saveShown([&] { Table->change(write); }, [this] { FormShow(); }))
        return;
    // Reached after an append or a successful change. When saveShown returns false the method has
    // already returned, and the window stays open.
    accept();
}
