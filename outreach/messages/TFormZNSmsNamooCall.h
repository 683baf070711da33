#pragma once
// TFormZNSmsNamooCall: the send window of the Namoonet gateway (code "3"),
// the simplest of the four: one SMS of at most 80 bytes, no title, picture,
// Excel list or exclusion, and its own duplicate switch. It starts and closes
// in its own way: the options, the first five lines of the message and the
// sender are kept in ZNSTRING.INI [Namoo] (the sender not after the
// dispatcher loaded a group in this run), and the service's object is
// created only when its library lies in the program folder.

#include "outreach/messages/TFormZNSmsCall.h"

class QPushButton;

namespace qb::outreach {

class TNamooLink;

class TFormZNSmsNamooCall : public TFormZNSmsCall {
    Q_OBJECT
  public:
    explicit TFormZNSmsNamooCall(QWidget* parent = nullptr);

    QPushButton* SpeedButtonHome = nullptr; // "고객지원": the service's home page

    void SpeedButtonHomeClick();
    // Payment and sent messages are the service's own windows.
    void OpenPage(TSmsPage page) override;

  protected:
    void StartUp() override;
    void KeepMessage() override;

  private:
    void restoreMessage();

    TNamooLink* m_namoo = nullptr; // the window's link
};

} // namespace qb::outreach
