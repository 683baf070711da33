/*
 * Shows three radio buttons and turns the checked one into the text in Choice when the user
 * confirms. Cancelling leaves the "stop" that was set on show, so the caller can go by Choice
 * alone and ignore the dialog's result.
 */
#include "core/excel/TFormExcel2Stat.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormExcel2Stat::TFormExcel2Stat(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormExcel2Stat"));
    setWindowTitle(QStringLiteral(" 엑셀자료저장"));
    setPositionKey(QStringLiteral("Excel2Stat"), 200, 200);

    LabelText = new QLabel(QStringLiteral("엑셀자료를 저장할 때 다음과 같이 처리합니다"), this);
    RadioButtonSkip = new QRadioButton(QStringLiteral("1. 중복된 자료가 있으면 건너 뜁니다"), this);
    RadioButtonSkip->setObjectName(QStringLiteral("RadioButtonSkip"));
    RadioButtonOver = new QRadioButton(QStringLiteral("2. 중복된 자료가 있으면 덮어씁니다"), this);
    RadioButtonOver->setObjectName(QStringLiteral("RadioButtonOver"));
    RadioButtonInit = new QRadioButton(QStringLiteral("3. 기존 자료를 모두 삭제하고 새로 저장합니다"), this);
    RadioButtonInit->setObjectName(QStringLiteral("RadioButtonInit"));
    // The preselected answer is the one that neither overwrites nor deletes records, so confirming
    // at once keeps the existing data.
    RadioButtonSkip->setChecked(true);
    ButtonSelect = new QPushButton(QStringLiteral("선택[F12]"), this);
    ButtonSelect->setObjectName(QStringLiteral("ButtonSelect"));
    ButtonSelect->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelText);
    l->addWidget(RadioButtonSkip);
    l->addWidget(RadioButtonOver);
    l->addWidget(RadioButtonInit);
    l->addLayout(buttons);
    setFixedSize(380, sizeHint().height());

    onClick(ButtonSelect, [this] {
        // Choice is written before done ends the dialog, since the caller reads it right after
        // exec returns.
        if (RadioButtonSkip->isChecked())
            Choice = QStringLiteral("skip");
        else if (RadioButtonOver->isChecked())
            Choice = QStringLiteral("over");
        else if (RadioButtonInit->isChecked())
            Choice = QStringLiteral("init");
        done(ResultOK);
    });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSelect);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormExcel2Stat::FormShow() {
    // Reset on every show, so that an answer from an earlier showing cannot pass for a new one
    // after a cancel.
    Choice = QStringLiteral("stop");
}
