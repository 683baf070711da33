#pragma once
// The message window behind xMessage: one text, one button, sized to the text.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormZNMessage : public QDialog {
    Q_OBJECT
  public:
    explicit TFormZNMessage(QWidget* parent = nullptr);

    // Set before showing; lines are separated by CR.
    QString Message;

    QLabel* LabelMessage = nullptr;
    QPushButton* ButtonOK = nullptr;

    // Sizes the window to Message and puts the text into the label; run on show.
    void FormShow();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

namespace qb::kit {
// The line count and the widest line in CP949 bytes of a message (lines cut at
// CR); both message windows size themselves from these.
struct MessageExtent {
    int lines = 1;
    int widest = 0;
};
MessageExtent messageExtent(const QString& text);
// Round half to even of n / 2, as the windows place their buttons.
int halfToEven(int n);
// The label's text: two empty lines, then the message, CR as line breaks.
QString messageLabelText(const QString& text);
// Both windows: caption, border, stay-on-top, colours and centring.
void prepareMessageWindow(QDialog* dialog);
// The window's message label, "LabelMessage", unwrapped, at the top left.
QLabel* addMessageLabel(QDialog* dialog);
void centreOnScreen(QWidget* w);
} // namespace qb::kit
