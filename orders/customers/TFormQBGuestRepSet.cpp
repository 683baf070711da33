/*
 * Lets the user choose between two column layouts for the Excel import and keeps the choice in a
 * small settings file. ImportFormat reads that file afresh on each call, so callers see the last
 * saved choice without needing the dialog. FormShow sets the radio buttons from it, and save
 * writes the choice back and closes with ResultOK only if the write succeeded.
 */
#include "orders/customers/TFormQBGuestRepSet.h"

#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("QBGuestRep");
const QString kCell = QStringLiteral("CELL");

// The directory is created before the file is opened, so a first save has somewhere to go. Reading
// and writing both come through here and therefore use the same file.
qb::IniFile settings() {
    qb::paths::makeDir(xProgramLogDir());
    return qb::IniFile(xProgramLogFile(QStringLiteral("QBGuestRep.INI")));
}

} // namespace

QString TFormQBGuestRepSet::ImportFormat() {
    return settings().readString(kSection, kCell, QStringLiteral("1"));
}

TFormQBGuestRepSet::TFormQBGuestRepSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBGuestRepSet"));
    setWindowTitle(QStringLiteral(" 환경설정 "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("QBGuestRepSet"), 300, 450);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral(" 1.거래처 엑셀붙여넣기 "));
    RadioButtonCell1 = new QRadioButton(
        QStringLiteral("1. 고객번호,등록일자,고객명,고객등급,최근거래일,소개처번호,우편번호,행정주소,상세주소,전화번호,"), page);
    RadioButtonCell1->setObjectName(QStringLiteral("RadioButtonCell1"));
    // Continues the caption of the first choice on a second line. It is a plain label, so clicking
    // it does not select the radio button.
    auto* more = new QLabel(QStringLiteral("휴대폰1,휴대폰2,판매금액,판매횟수,E-Mail,도로명여부.DM여부,SMS여부"), page);
    RadioButtonCell2 = new QRadioButton(QStringLiteral("2. 거래처명,거래처주소,전화번호,휴대폰"), page);
    RadioButtonCell2->setObjectName(QStringLiteral("RadioButtonCell2"));
    auto* p = new QVBoxLayout(page);
    p->addWidget(RadioButtonCell1);
    p->addWidget(more);
    p->setSpacing(6);
    more->setContentsMargins(22, 0, 0, 8);
    p->addWidget(RadioButtonCell2);
    p->addStretch(1);

    ButtonSave = newButton("ButtonSave", QStringLiteral("저장[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1);
    l->addLayout(buttons);
    // Keeps the dialog at the size its contents need; the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonSave, [this] { save(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// Any stored value other than "2" selects the first layout, so an unexpected entry in the file
// still leaves one button checked.
void TFormQBGuestRepSet::FormShow() {
    (ImportFormat() == QLatin1String("2") ? RadioButtonCell2 : RadioButtonCell1)->setChecked(true);
}

void TFormQBGuestRepSet::save() {
    // A failed save keeps the dialog open with the choice made.
    qb::IniFile ini = settings();
    // The value written is "1" or "2" and nothing else, which is what FormShow compares against.
    if (!xSettingsWritten(
            ini.writeString(kSection, kCell, RadioButtonCell2->isChecked() ? QStringLiteral("2") : QStringLiteral("1")),
            ini.path()))
        return;
    done(ResultOK);
}
