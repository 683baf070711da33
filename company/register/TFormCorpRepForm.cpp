/*
 * Lets the user choose one of three list layouts with radio buttons and writes the choice to the
 * settings at once. Showing the form checks the stored button, and each newly checked button, as
 * well as the OK button, goes through store(). There is no cancel: Esc also confirms, and a choice
 * already made stays written.
 */
#include "company/register/TFormCorpRepForm.h"

#include "company/register/CorpPrints.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormCorpRepForm::TFormCorpRepForm(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormCorpRepForm"));
    setWindowTitle(QStringLiteral(" 업체자료 관리대장 양식지정"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("ZNCorpRepForm"), 220, 300);

    RadioGroupForm = new QGroupBox(QStringLiteral(" 양식선택 "), this);
    RadioGroupForm->setObjectName(QStringLiteral("RadioGroupForm"));
    auto* g = new QVBoxLayout(RadioGroupForm);
    // The index of a caption is the value stored, so the order must match what PrintCorpRegister
    // expects.
    const char* captions[3] = {"업체명부#1 ( ZNPRT#C0 ) - 관리번호,대표자,업체명,전화번호,팩스번호등 2줄",
                               "업체명부#2 ( ZNPRT#C1 ) - 담당자직책,주소,업체,종목,분류,구분일자추가 4줄",
                               "업체명부#3 ( ZNPRT#C2 ) - 위의 양식에 전자메일,홈페이지주소추가 4줄"};
    for (int i = 0; i < 3; ++i) {
        RadioForm[i] = new QRadioButton(QString::fromUtf8(captions[i]), RadioGroupForm);
        RadioForm[i]->setObjectName(QStringLiteral("RadioForm%1").arg(i));
        g->addWidget(RadioForm[i]);
    }
    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RadioGroupForm);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonOK, [this] {
        store();
        accept();
    });
    bindKey(Qt::Key_Escape, ButtonOK);
    bindKey(Qt::Key_Return, ButtonOK);
    bindKey(Qt::Key_Enter, ButtonOK);
    // A change toggles two buttons, one off and one on. Reacting only to the one switched on gives
    // one write per change.
    for (QRadioButton* r : RadioForm)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) store();
        });
}

// Checking a button here also fires toggled, so the value is written back. Text that is not a
// number reads as 0 and selects the first layout; a number such as 7 leaves all three unchecked.
void TFormCorpRepForm::FormShow() {
    const int form = ReadCorpRepForm().toInt();
    if (form >= 0 && form < 3) RadioForm[form]->setChecked(true);
}

// Writes nothing while no button is checked, so an unknown stored value survives a plain OK.
void TFormCorpRepForm::store() {
    for (int i = 0; i < 3; ++i)
        if (RadioForm[i]->isChecked()) WriteCorpRepForm(QString::number(i));
}
