#pragma once
// The yes/no window behind xMessageYN.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormZNMessageYN : public QDialog {
    Q_OBJECT
  public:
    // Modal results of the two buttons; the close box gives neither.
    static constexpr int ResultYes = 1;
    static constexpr int ResultNo = 2;

    explicit TFormZNMessageYN(QWidget* parent = nullptr);

    QString Message;

    QLabel* LabelMessage = nullptr;
    QPushButton* ButtonYes = nullptr;
    QPushButton* ButtonNo = nullptr;

    void FormShow();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
