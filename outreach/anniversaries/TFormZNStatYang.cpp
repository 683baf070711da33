/*
 * Runs a small modal question and hands its answer back as a short text. Ask builds the dialog on
 * the stack and runs it; SelectClick turns the ticked radio button into Choice and accepts, and
 * Ask copies Choice out only after an accepted run. F12 and Escape are bound to the two buttons,
 * so a key and a click end the dialog alike.
 */
#include "outreach/anniversaries/TFormZNStatYang.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qb::outreach {

TFormZNStatYang::TFormZNStatYang(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNStatYang"));
    setWindowTitle(QStringLiteral(" 양력/음력구분"));
    setModal(true);
    setPositionKey(QStringLiteral("xYang"), 200, 200);

    RadioButtonYang = new QRadioButton(QStringLiteral("양력"), this);
    RadioButtonYang->setObjectName(QStringLiteral("RadioButtonYang"));
    RadioButtonUm = new QRadioButton(QStringLiteral("음력"), this);
    RadioButtonUm->setObjectName(QStringLiteral("RadioButtonUm"));
    RadioButtonNo = new QRadioButton(QStringLiteral("모름"), this);
    RadioButtonNo->setObjectName(QStringLiteral("RadioButtonNo"));
    RadioButtonYang->setChecked(true);
    ButtonOK = newButton("ButtonOK", QStringLiteral("선택[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    onClick(ButtonOK, [this] { SelectClick(); });
    onClick(ButtonCancel, [this] { reject(); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    auto* radios = new QHBoxLayout;
    for (QRadioButton* r : {RadioButtonYang, RadioButtonUm, RadioButtonNo})
        radios->addWidget(r);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(radios);
    l->addLayout(buttons);
    setFixedSize(sizeHint());
}

TFormZNStatYang::~TFormZNStatYang() = default;

// The two blanks for "모름" are an answer of their own: a caller can tell them from the empty Choice
// of a dialog that was not confirmed, as long as it does not trim them.
void TFormZNStatYang::SelectClick() {
    if (RadioButtonUm->isChecked())
        Choice = QStringLiteral("음");
    else if (RadioButtonNo->isChecked())
        Choice = QStringLiteral("  ");
    else
        Choice = QStringLiteral("양");
    accept();
}

bool TFormZNStatYang::Ask(QWidget* parent, QString& answer) {
    TFormZNStatYang dialog(parent);
    // After a cancel `answer` still holds what the caller had in it.
    if (dialog.exec() != QDialog::Accepted) return false;
    answer = dialog.Choice;
    return true;
}

} // namespace qb::outreach
