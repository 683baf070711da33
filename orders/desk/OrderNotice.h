#pragma once
// Windows that list orders follow what other windows of the run write into
// them: whoever saves an order's state or payment calls ordersChanged(), and
// every listener runs once the event loop is back (several writes in one
// event, one run). The order desk listens, so a payment shows at once.

#include <functional>

class QObject;

namespace qb::orders {

// Calls `listener` after orders were written, for as long as `owner` lives.
void onOrdersChanged(QObject* owner, std::function<void()> listener);
// Orders were written.
void ordersChanged();

} // namespace qb::orders
