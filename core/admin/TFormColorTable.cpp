/*
 * Shows the automatic background colours as a fixed grid of captioned swatches in a modal window.
 * Everything is built once in the constructor from the shared colour array, and the button or Esc
 * ends the window.
 */
#include "core/admin/TFormColorTable.h"

#include "core/kit/xWindowState.h"
#include "core/module/xModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormColorTable::TFormColorTable(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormColorTable"));
    setWindowTitle(QStringLiteral(" 자동색상표 보기"));
    setModal(true);
    setUsesColor(false); // a fixed display

    auto* grid = new QGridLayout;
    // The array must hold a colour for every swatch. Four go to a row: index 5 lands in row 1,
    // column 1, and is named "Panel6" because names count from 1.
    for (size_t i = 0; i < Swatch.size(); ++i) {
        auto* l = new QLabel(ColorText(xAutoColors[i]), this);
        l->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(110, 40);
        l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                             .arg(qb::kit::toQColor(xAutoColors[i]).name()));
        grid->addWidget(l, int(i / 4), int(i % 4));
        Swatch[i] = l;
    }
    ButtonOK = new QPushButton(QStringLiteral("확인[Esc]"), this);
    ButtonOK->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ButtonOK, 0, Qt::AlignRight);
    // The size hint is only right once grid and button are in the layout.
    setFixedSize(sizeHint());

    onClick(ButtonOK, [this] { done(1); });
    bindKey(Qt::Key_Escape, ButtonOK);
}

// Pads with zeros to eight digits, so 255 becomes "000000FF".
QString TFormColorTable::ColorText(quint32 bgr) {
    return QStringLiteral("%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}
