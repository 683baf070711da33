#pragma once
// TOrderCaller: a window that opens order windows and is told when one of
// them closes. An order window knows its opener only by the caller key it was
// given ("QBGuest", "QBOrder", "QBSong", "QBGuestSum", "QBMisu" ...): when it
// closes it finds the opener in the window registry under "Form" + that key
// and, while the opener is visible, tells it through OrderWindowClosed and
// brings it to the front. An opener that only comes to the front (the
// drill-down lists, the receipts desk) does not implement it; one that is not
// part of the program, or is hidden, is passed over.

#include <QString>

namespace qb::orders {

class TOrderCaller {
  public:
    virtual ~TOrderCaller() = default;
    // The orderer as the closing window showed him last (number as stored, name).
    virtual void OrderWindowClosed(const QString& guestNo, const QString& guestName) = 0;
};

} // namespace qb::orders
