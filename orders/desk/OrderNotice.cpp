/*
 * Passes the news of written orders through one shared single-shot timer of zero interval, so that
 * a burst of changes restarts it and the listeners run from the event loop, not inside the
 * writer's call.
 */
#include "orders/desk/OrderNotice.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace qb::orders {

namespace {

class OrderNoticeHub : public QObject {
  public:
    static OrderNoticeHub& instance() {
        static OrderNoticeHub hub;
        return hub;
    }
    void listen(QObject* owner, std::function<void()> listener) {
        // The owner is the connection's context object, so Qt drops the listener when the owner is
        // destroyed.
        connect(&m_timer, &QTimer::timeout, owner, std::move(listener));
    }
    void changed() {
        // Without an event loop nothing listens; a console run stays quiet.
        if (!QCoreApplication::instance()) return;
        m_timer.start();
    }

  private:
    OrderNoticeHub() {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
    }
    QTimer m_timer;
};

} // namespace

void onOrdersChanged(QObject* owner, std::function<void()> listener) {
    OrderNoticeHub::instance().listen(owner, std::move(listener));
}

void ordersChanged() {
    OrderNoticeHub::instance().changed();
}

} // namespace qb::orders
