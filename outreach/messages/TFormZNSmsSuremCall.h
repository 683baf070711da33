#pragma once
// TFormZNSmsSuremCall: the send window of the Surem gateway (codes "1" and
// "2": the dispatcher stores the code, which chooses the account). The common
// window over the Surem link, whose start-up registers the service's two
// component classes when they are not registered.

#include "outreach/messages/TFormZNSmsCall.h"

namespace qb::outreach {

class TFormZNSmsSuremCall : public TFormZNSmsCall {
    Q_OBJECT
  public:
    explicit TFormZNSmsSuremCall(QWidget* parent = nullptr);
};

} // namespace qb::outreach
