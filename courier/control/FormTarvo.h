#pragma once
// The bridge's dialog: one send button, one close button and a hidden waybill
// control. Send runs the job file through the control parcel by parcel and
// writes the result file line by line; close leaves without a file.
//
// The job run checks the job first (the file there and readable, ten header
// lines whose numbers fit) and creates the result file before the first
// parcel; anything wrong is shown, nothing is sent, no result file is left and
// the dialog stays open. Each result line reaches the file before the next
// parcel goes. The first parcel whose number comes back empty ends the run
// (its line written with the empty number); the dialog then closes. A number
// that comes back goes to `recordNumber` before its result line is written;
// when it cannot be stored there, or its line cannot be written, the user is
// told the key and the number and no further parcel goes. While the run goes,
// the buttons, Esc and closing the window do nothing.

#include "courier/control/Waybiller.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;

namespace qb::courier {

// Makes the dialog's control. A control that cannot be made raises an error
// with the reason. Tests put a stand-in in its place.
using WaybillControlMaker = std::function<std::unique_ptr<WaybillControl>()>;
void setWaybillControlMaker(WaybillControlMaker maker); // empty: the real Waybiller

class FormTarvo : public QDialog {
    Q_OBJECT
  public:
    explicit FormTarvo(QWidget* parent = nullptr);
    ~FormTarvo() override;

    QString srcFileName; // the job file
    QString tagFileName; // the result file
    WaybillRecorder recordNumber; // empty: the result file alone keeps the numbers

    QPushButton* CommandSend;
    QPushButton* CommandClose;
    // The control; empty when it could not be made (controlError() says why).
    std::unique_ptr<WaybillControl> Waybiller1;
    const QString& controlError() const { return m_controlError; }

    // The job run of the send button.
    void CommandSendClick();
    bool running() const { return m_running; }

    static QString missingJobText(const QString& path);

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void message(const QString& text);

    QString m_controlError;
    bool m_running = false;
};

} // namespace qb::courier
