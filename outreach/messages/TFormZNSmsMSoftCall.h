#pragma once
// TFormZNSmsMSoftCall (" 문자메시지-엠소프트"): the send window of the M-Soft
// service, gateway code "4". The window is the shared send window with
// M-Soft's record of differences; its service side is TSmsMSoftLink
// (outreach/messages/MSoftLink.h). It logs in at start-up and on its login button
// only, and sends a group one text per receiver.

#include "outreach/messages/MSoftLink.h"
#include "outreach/messages/TFormZNSmsCall.h"

namespace qb::outreach {

class TFormZNSmsMSoftCall : public TFormZNSmsCall {
    Q_OBJECT
  public:
    explicit TFormZNSmsMSoftCall(QWidget* parent = nullptr);

    TSmsMSoftLink& MSoftLink() const;
};

} // namespace qb::outreach
