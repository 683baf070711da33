/*
 * Shows the stored print options of one settings section, and on confirmation hands them to the
 * opener and writes them back. The opener sets SettingsKey and DefaultTitle first, because
 * FormShow fills the controls from that section each time it runs. Printing copies the controls
 * into the public answer members, stores the same values and ends with ResultOK; cancelling ends
 * the dialog without touching either.
 */
#include "orders/customers/TFormQBPrtRSet.h"

#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/module/xModule.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Reading and writing both come through here, so the log folder is asked for before the settings
// file is opened, even on a first run.
qb::IniFile prtRSetSettings() {
    qb::paths::makeDir(xProgramLogDir());
    return qb::IniFile(xProgramLogFile(QStringLiteral("QBPrtRSet.INI")));
}

// The letters are both the stored form and the answer the opener reads, and FormShow compares
// against this same "Y".
QString yesNo(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TFormQBPrtRSet::TFormQBPrtRSet(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormQBPrtRSet"));
    setWindowTitle(QStringLiteral(" 보고서 환경설정"));
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPositionKey(QStringLiteral("QBPrtRSet"), 100, 2);

    auto* options = new QGroupBox(QStringLiteral("보고서 옵션"), this);
    CheckBoxTitle = new QCheckBox(QStringLiteral("2. 보고서 제목을 다음과 같이 변경합니다."), options);
    CheckBoxTitle->setObjectName(QStringLiteral("CheckBoxTitle"));
    xEditTitle = new TxEdit(options);
    xEditTitle->setObjectName(QStringLiteral("xEditTitle"));
    xEditTitle->SetImeMode(TxEdit::ImeMode::Hangul);
    xEditTitle->SetMaxLength(60);
    CheckBoxNoScope = new QCheckBox(QStringLiteral("3. 보고서 제목에 범위설정기간을 명시하지 않습니다."), options);
    CheckBoxNoScope->setObjectName(QStringLiteral("CheckBoxNoScope"));
    CheckBoxNoLine = new QCheckBox(QStringLiteral("4. 자료사이의 경계선을 사용하지 않습니다."), options);
    CheckBoxNoLine->setObjectName(QStringLiteral("CheckBoxNoLine"));
    auto* o = new QVBoxLayout(options);
    o->addWidget(CheckBoxTitle);
    o->addWidget(xEditTitle);
    o->addWidget(CheckBoxNoScope);
    o->addWidget(CheckBoxNoLine);

    auto* layouts = new QGroupBox(QStringLiteral("보고서 양식"), this);
    RadioButtonR0 = new QRadioButton(
        QStringLiteral("1. 거래처 기본신상(고객명,주소,연력), 비고, 최근거래, 이메일        ( QBPRT#R0 )"), layouts);
    RadioButtonR0->setObjectName(QStringLiteral("RadioButtonR0"));
    auto* f = new QVBoxLayout(layouts);
    f->addWidget(RadioButtonR0);

    ButtonPrint = newButton("ButtonPrint", QStringLiteral("인쇄작업[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("인쇄취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(layouts);
    l->addWidget(options);
    l->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonPrint, [this] { print(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonPrint);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// The section is read here and not in the constructor, since the opener assigns SettingsKey after
// construction.
void TFormQBPrtRSet::FormShow() {
    const qb::IniFile ini = prtRSetSettings();
    // A missing entry counts as "N", and a value other than exactly "Y" leaves the box unticked.
    const auto yes = [&](const char* key) {
        return ini.readString(SettingsKey, QLatin1String(key), QStringLiteral("N")) == QLatin1String("Y");
    };
    // One layout so far: "0" is QBPRT#R0.
    RadioButtonR0->setChecked(ini.readString(SettingsKey, QStringLiteral("RFORM"), QStringLiteral("0")) ==
                              QLatin1String("0"));
    CheckBoxTitle->setChecked(yes("RTITLEOK"));
    // DefaultTitle serves while the section has no RTITLE. Since print() stores the title even
    // with its switch off, a later show under the same key brings back that text.
    xEditTitle->SetText(ini.readString(SettingsKey, QStringLiteral("RTITLE"), DefaultTitle));
    CheckBoxNoScope->setChecked(yes("RNOSCOPE"));
    CheckBoxNoLine->setChecked(yes("RNOLINE"));
    ButtonPrint->setFocus();
}

void TFormQBPrtRSet::print() {
    // The one layout there is prints whether or not its choice is ticked.
    const QString form = QStringLiteral("0");
    // The answer members are filled before done(), because the opener reads them once it sees
    // ResultOK.
    LayoutId = QStringLiteral("QBPRT#R0");
    TitleSwitch = yesNo(CheckBoxTitle);
    Title = xEditTitle->Text();
    NoScopeSwitch = yesNo(CheckBoxNoScope);
    NoLineSwitch = yesNo(CheckBoxNoLine);
    // Options that cannot be kept still serve this print; the user is told.
    const QString file = prtRSetSettings().path();
    // The section and entry names must match those FormShow reads, or the choices are lost at the
    // next show.
    const bool kept = qb::writeIniEntries(file, SettingsKey,
                        {{QStringLiteral("RFORM"), form},
                         {QStringLiteral("RTITLEOK"), TitleSwitch},
                         {QStringLiteral("RTITLE"), Title},
                         {QStringLiteral("RNOSCOPE"), NoScopeSwitch},
                         {QStringLiteral("RNOLINE"), NoLineSwitch}});
    xSettingsWritten(kept, file);
    done(ResultOK);
}
