#pragma once
// TxPictureBox: a picture on white, fitted into the box (proportions kept,
// centred across, from the top) or at its own size from the top-left corner,
// clipped. The box shows the image it is pointed at; the owner keeps it and
// calls update() when it changes.

#include <QImage>
#include <QWidget>

namespace qb::kit {

class TxPictureBox : public QWidget {
  public:
    explicit TxPictureBox(QWidget* parent = nullptr);
    const QImage* picture = nullptr;
    bool fitted = true;

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace qb::kit
