/*
 * A dialog for choosing a font name and size with a live preview. The constructor builds the
 * widgets and ties both inputs to UpdatePreview; FormShow then loads the font list and the
 * caller's presets, so these must be set before the dialog is shown. The choice is not written
 * back to FontName or FontSize: it stays in the widgets.
 */
#include "core/kit/xFontChange.h"

#include "core/kit/uZNMessage.h"
#include "core/module/xModule.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TFormFontChange::TFormFontChange(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormFontChange"));
    setWindowTitle(QStringLiteral(" 폰트(Font)지정"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ComboBoxFName = new QComboBox(this);
    ComboBoxFName->setObjectName(QStringLiteral("ComboBoxFName"));
    ComboBoxFName->setEditable(true);
    // A typed name stays in the edit line and is not added to the list of families.
    ComboBoxFName->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxFName->setMinimumWidth(220);
    SpinEditFSize = new QSpinBox(this);
    SpinEditFSize->setObjectName(QStringLiteral("SpinEditFSize"));
    SpinEditFSize->setRange(1, 99);
    LabelFont = new QLabel(this);
    LabelFont->setObjectName(QStringLiteral("LabelFont"));
    LabelFont->setMinimumSize(420, 90);
    LabelFont->setAlignment(Qt::AlignCenter);
    ButtonOK = new QPushButton(QStringLiteral("확인[F12]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* fontCaption = new QLabel(QStringLiteral("&Font"), this);
    // The buddy makes the caption's "&" letter work: Alt+F moves to the name, Alt+Z to the size.
    fontCaption->setBuddy(ComboBoxFName);
    auto* sizeCaption = new QLabel(QStringLiteral("Si&ze"), this);
    sizeCaption->setBuddy(SpinEditFSize);
    auto* grid = new QGridLayout(this);
    grid->addWidget(fontCaption, 0, 0);
    grid->addWidget(ComboBoxFName, 0, 1);
    grid->addWidget(sizeCaption, 0, 2);
    grid->addWidget(SpinEditFSize, 0, 3);
    grid->addWidget(LabelFont, 1, 0, 1, 4);
    grid->addWidget(ButtonOK, 2, 2);
    grid->addWidget(ButtonCancel, 2, 3);

    onClick(ButtonOK, [this] { done(ResultOK); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);
    connect(ComboBoxFName, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(); });
    connect(SpinEditFSize, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
}

void TFormFontChange::FormShow() {
    // The fonts the system can print with.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    // Clearing and filling the list changes the current text, which would otherwise redraw the
    // preview with names nobody chose.
    ComboBoxFName->blockSignals(true);
    ComboBoxFName->clear();
    ComboBoxFName->addItems(families);
    ComboBoxFName->blockSignals(false);
    if (!xIsBlank(SampleText))
        setWindowTitle(windowTitle() + QStringLiteral(" : ") + SampleText);
    else
        SampleText = QStringLiteral("현재 지정된 글씨체와 크기입니다");
    // Set after the list is filled, since filling selects an entry of its own. A name missing from
    // the list still shows as text.
    ComboBoxFName->setEditText(FontName);
    // The spin box clamps to its range of 1 to 99, so "120" shows as 99.
    SpinEditFSize->setValue(xStrToInt(FontSize));
    // Needed even after the two setters: they emit nothing when the value is unchanged, for
    // example size 1 in a fresh box.
    UpdatePreview();
    qb::kit::centreOnScreen(this);
}

void TFormFontChange::UpdatePreview() {
    QFont f(ComboBoxFName->currentText());
    f.setPointSize(std::max(1, SpinEditFSize->value()));
    LabelFont->setFont(f);
    LabelFont->setText(SampleText);
}
