#pragma once
// TFormZNSmsMunjane (" 문자메시지 ( 문자네2012 )"): the send window of the
// Munjane service, gateway code "5" and the default. The window is the
// shared send window with Munjane's record of differences; its service side
// is TSmsMunjaneLink (outreach/messages/MunjaneLink.h). It logs in before every send
// and before opening a page, and sends a group in batches of 500 numbers.

#include "outreach/messages/MunjaneLink.h"
#include "outreach/messages/TFormZNSmsCall.h"

namespace qb::outreach {

class TFormZNSmsMunjane : public TFormZNSmsCall {
    Q_OBJECT
  public:
    explicit TFormZNSmsMunjane(QWidget* parent = nullptr);

    TSmsMunjaneLink& MunjaneLink() const;
};

} // namespace qb::outreach
