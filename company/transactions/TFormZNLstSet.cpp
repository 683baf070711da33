/*
 * Lets the user edit the print settings of the transaction statement, with the boxes themselves as
 * the only working copy. Showing the form fills them from LstPrintSettings::Read, and saving
 * builds a new settings object from them and writes it. The position in the layout list ties the
 * parts together: it is stored as the form number and also picks the template file that the text
 * editor opens.
 */
#include "company/transactions/TFormZNLstSet.h"

#include "company/transactions/LstRecords.h"
#include "core/kit/error.h"
#include "core/kit/xEdit.h"
#include "core/kit/xLauncher.h"
#include "core/report/xPrintForm.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormZNLstSet::TFormZNLstSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNLstSet"));
    setWindowTitle(QStringLiteral(" 환경설정"));
    setPositionKey(QStringLiteral("ZNLSTSET"), 120, 100);

    GroupBoxSet = new QGroupBox(QStringLiteral(" 양식을 다음과 같이 설정합니다. "), this);
    ComboBoxForm = new QComboBox(GroupBoxSet);
    ComboBoxForm->setObjectName(QStringLiteral("ComboBoxForm"));
    // The order of these names matters, since the index is what gets saved and what numbers the
    // template file.
    ComboBoxForm->addItems(qb::company::LstFormNames());
    CheckBoxLine = new QCheckBox(QStringLiteral("2. 거래내역서 하단에 다음과 같이 인쇄합니다"), GroupBoxSet);
    CheckBoxLine->setObjectName(QStringLiteral("CheckBoxLine"));
    xEditLine = new TxEdit(GroupBoxSet);
    xEditLine->setObjectName(QStringLiteral("xEditLine"));
    xEditLine->SetMaxLength(200);
    xEditLine->SetImeMode(TxEdit::ImeMode::Hangul);
    ButtonForm = newButton("ButtonForm", QStringLiteral("양식변경"), QStringLiteral("양식을 사용자 임의로 변경합니다"));
    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));

    auto* g = new QGridLayout(GroupBoxSet);
    g->addWidget(new QLabel(QStringLiteral("1. 거래내역서에 사용할 양식을 선택하세요."), GroupBoxSet), 0, 0, 1, 2);
    g->addWidget(ComboBoxForm, 1, 0);
    g->addWidget(ButtonForm, 1, 1);
    g->addWidget(CheckBoxLine, 2, 0, 1, 2);
    g->addWidget(xEditLine, 3, 0, 1, 2);
    ComboBoxForm->setMinimumWidth(380);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GroupBoxSet);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // SaveSettings throws when the write fails, so done is not reached and the dialog stays open
    // with the input intact.
    onClick(ButtonSave, [this] {
        SaveSettings();
        done(ResultOK);
    });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    onClick(ButtonForm, [this] { EditForm(); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

void TFormZNLstSet::FormShow() {
    const qb::company::LstPrintSettings s = qb::company::LstPrintSettings::Read();
    const int form = xStrToInt(s.form);
    // The stored number is used only when the settings yield a template name; otherwise the first
    // layout is selected.
    ComboBoxForm->setCurrentIndex(s.TemplateName().isEmpty() ? 0 : form);
    xEditLine->SetText(s.line);
    CheckBoxLine->setChecked(s.lineOn);
}

void TFormZNLstSet::SaveSettings() {
    qb::company::LstPrintSettings s;
    // Counted from zero: the third layout in the list is stored as "2".
    s.form = QString::number(ComboBoxForm->currentIndex());
    s.lineOn = CheckBoxLine->isChecked();
    s.line = xEditLine->Text();
    if (!s.Write())
        throw qb::Error(QStringLiteral("설정을 저장할 수 없습니다: ") + xProgramLogFile(QStringLiteral("ZNLST.INI")));
}

// Works on the layout now selected in the box, saved or not; index 2 gives ZNPRT#R2.TXT.
void TFormZNLstSet::EditForm() {
    // The program's own layout is put in place first when the shop has none.
    const QString form = xPrintFormPath(QStringLiteral("ZNPRT#R%1.TXT").arg(ComboBoxForm->currentIndex()));
    // The editor starts only if xInstallPrintForm reports success.
    if (xInstallPrintForm(form)) xOpenInEditor(qb::paths::native(form));
}
