/*
 * Keeps the installed maker of print layouts behind a mutex and builds a new set for each caller,
 * falling back to one that prints nothing, so no caller gets null.
 */
#include "courier/service/WaybillLayouts.h"

#include <QMutex>

namespace qb::courier {
namespace {

class NoLayouts : public WaybillLayouts {
  public:
    bool print(const QString&, const WaybillPrint&) override { return false; }
    void endDocument() override {}
};

QMutex& makerLock() {
    static QMutex m;
    return m;
}
WaybillLayoutsMaker& maker() {
    static WaybillLayoutsMaker m;
    return m;
}

} // namespace

void setWaybillLayoutsMaker(WaybillLayoutsMaker m) {
    QMutexLocker l(&makerLock());
    maker() = std::move(m);
}

std::unique_ptr<WaybillLayouts> makeWaybillLayouts() {
    WaybillLayoutsMaker m;
    {
        // Only the copy is made under the lock; the maker runs after it is released, so one that
        // calls setWaybillLayoutsMaker cannot deadlock.
        QMutexLocker l(&makerLock());
        m = maker();
    }
    std::unique_ptr<WaybillLayouts> layouts = m ? m() : nullptr;
    if (!layouts) layouts = std::make_unique<NoLayouts>();
    return layouts;
}

} // namespace qb::courier
