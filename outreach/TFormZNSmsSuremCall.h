#pragma once
// TFormZNSmsSuremCall: the send window of the Surem gateway (codes "1" and
// "2": the dispatcher stores the code, which chooses the account). The common
// window over the Surem link; each start-up first checks that the service's
// two component classes are registered and registers their libraries when
// they are not.

#include "outreach/TFormZNSmsCall.h"

namespace qb::outreach {

class TFormZNSmsSuremCall : public TFormZNSmsCall {
    Q_OBJECT
  public:
    explicit TFormZNSmsSuremCall(QWidget* parent = nullptr);

  protected:
    void StartUp() override;
};

} // namespace qb::outreach
