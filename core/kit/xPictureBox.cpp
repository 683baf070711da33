/*
 * Draws the image the box points at over a white background that Qt fills before paintEvent, so a
 * null or empty picture leaves the box plain white.
 */
#include "core/kit/xPictureBox.h"

#include <QPainter>

namespace qb::kit {

TxPictureBox::TxPictureBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TxPictureBox::paintEvent(QPaintEvent*) {
    if (!picture || picture->isNull()) return;
    QPainter painter(this);
    if (!fitted) {
        painter.drawImage(QPoint(0, 0), *picture);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = picture->size().scaled(this->size(), Qt::KeepAspectRatio);
    // A 100x200 picture in a 300x100 box scales to 50x100 and starts at x = 125.
    painter.drawImage(QRect(QPoint((width() - size.width()) / 2, 0), size), *picture);
}

} // namespace qb::kit
