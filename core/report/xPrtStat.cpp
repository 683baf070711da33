// The printing-status window.
#include "core/report/xPrtStat.h"

#include "core/kit/xMessage.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormPrtStat::TFormPrtStat(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormPrtStat"));
    setWindowTitle(QStringLiteral(" 인쇄중"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    GroupBoxTitle = new QGroupBox(this);
    GroupBoxTitle->setObjectName(QStringLiteral("GroupBoxTitle"));
    LabelStat = new QLabel(QStringLiteral("현재 인쇄중인 페이지 : 1"), GroupBoxTitle);
    LabelStat->setObjectName(QStringLiteral("LabelStat"));
    LabelStat->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(GroupBoxTitle);
    inner->addWidget(LabelStat);
    ButtonCancel = new QPushButton(QStringLiteral("인쇄취소[F12]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxTitle);
    layout->addWidget(ButtonCancel);
    setFixedSize(320, 130);
    onClick(ButtonCancel, [this] {
        xMessage(QStringLiteral("인쇄가 취소되었습니다."));
        Cancelled = true;
        hide();
    });
    bindKey(Qt::Key_F12, ButtonCancel);
}

void TFormPrtStat::FormShow() {
    GroupBoxTitle->setTitle(DocTitle);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TFormPrtStat::SetStat(const QString& text) {
    // A report calls this for every record, and a repaint costs more than
    // most records: the window catches up (and hears its cancel button) at
    // the first call and then at most five times a second.
    if (m_shown.isValid() && m_shown.elapsed() < kStatIntervalMs) return;
    m_shown.start();
    QCoreApplication::processEvents();
    LabelStat->setText(text);
}
