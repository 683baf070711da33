/*
 * Adds a "no date" choice and an e-tax choice to the date range form TFormZNScope92. The
 * constructor puts the extra radio button into the base form's date box and a new group below it,
 * then moves the two buttons to the foot. FormShow restores the e-tax choice, and done turns the
 * checked buttons into results and saves that choice before calling the base class.
 */
#include "billing/taxdocs/TFormZNScope45.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kScope45Section = QStringLiteral("ZNScope45");
} // namespace

TFormZNScope45::TFormZNScope45(QWidget* parent) : TFormZNScope92(parent) {
    setObjectName(QStringLiteral("FormZNScope45"));
    setPositionKey(kScope45Section, 240, 110);
    GroupBoxScope->setTitle(QStringLiteral("발행일자"));
    // Made a child of GroupBoxScope so that it excludes the other radio buttons whose parent is
    // that box.
    RadioButtonNone = new QRadioButton(QStringLiteral("지정안함"), GroupBoxScope);
    RadioButtonNone->setObjectName(QStringLiteral("RadioButtonNone"));
    static_cast<QGridLayout*>(GroupBoxScope->layout())->addWidget(RadioButtonNone, 3, 0);
    // No date: no box.
    onClick(RadioButtonNone, [this] {
        for (TxEdit* e : {xEditDay, xEditMonth, xEditFrom, xEditTo})
            e->setVisible(false);
    });

    GroupBoxETax = new QGroupBox(QStringLiteral("기타옵션"), this);
    GroupBoxETax->setObjectName(QStringLiteral("GroupBoxETax"));
    auto* g = new QVBoxLayout(GroupBoxETax);
    for (const char* line : {"전자세금계산서를 아직 발행안한 자료만을", "대상으로 하려면 아래의 옵션을 사용하세요"})
        g->addWidget(new QLabel(QString::fromUtf8(line), GroupBoxETax));
    // Each call appends to the group's layout, so the order of the calls is the order on screen,
    // below the two explanation lines.
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), GroupBoxETax);
        r->setObjectName(QLatin1String(name));
        g->addWidget(r);
        return r;
    };
    RadioButtonETaxAll = radio("RadioButtonETaxAll", "전체자료를 대상으로 합니다");
    RadioButtonETaxNot = radio("RadioButtonETaxNot", "전자세금계산서 발행안한 자료만으로 합니다");
    RadioButtonETaxDone = radio("RadioButtonETaxDone", "전자세금계산서를 발행한 자료만으로 합니다");

    auto* l = static_cast<QGridLayout*>(layout());
    l->removeWidget(ButtonSet);
    l->removeWidget(ButtonCancel);
    l->addWidget(GroupBoxETax, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSet);
    buttons->addWidget(ButtonCancel);
    l->addLayout(buttons, 2, 0, 1, 2);
}

void TFormZNScope45::FormShow() {
    RadioButtonDay->setChecked(true);
    TFormZNScope92::FormShow();
    // A stored value other than "1" or "2" selects the issued documents.
    const QString stored = xReadString(kScope45Section, QStringLiteral("SCOPE"), QStringLiteral("1"));
    (stored == QLatin1String("1")   ? RadioButtonETaxAll
     : stored == QLatin1String("2") ? RadioButtonETaxNot
                                    : RadioButtonETaxDone)
        ->setChecked(true);
    DateMode = 0;
}

void TFormZNScope45::done(int result) {
    // Read before the result is tested, since the choice is saved on cancel as well.
    ETaxScope = RadioButtonETaxNot->isChecked() ? 2 : RadioButtonETaxDone->isChecked() ? 3 : 1;
    if (result == ResultOK) {
        // Mode 4 exists only here and takes precedence over ScopeKind. DateFrom tests DateMode, so
        // this line must come first: "no date" gives 4 and an empty DateFrom, a month gives 2 with
        // FromText and an empty DateTo.
        DateMode = RadioButtonNone->isChecked() ? 4 : ScopeKind;
        DateFrom = DateMode == 4 ? QString() : FromText;
        DateTo = ScopeKind == 3 ? ToText : QString();
    } else {
        DateMode = 0;
    }
    xWriteString(kScope45Section, QStringLiteral("SCOPE"), QString::number(ETaxScope));
    TFormZNScope92::done(result);
}
