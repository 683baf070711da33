// The window registry: windows of the run found by name.
#include "core/kit/WindowRegistry.h"

#include <gtest/gtest.h>

using qb::kit::WindowRegistry;

TEST(WindowRegistry, FindsLiveWindowsByNameAndForgetsDestroyedOnes) {
    WindowRegistry& r = WindowRegistry::instance();
    r.clear();
    QWidget guest;
    guest.setObjectName(QStringLiteral("FormQBGuest"));
    r.add(&guest);
    EXPECT_EQ(r.find(QStringLiteral("FormQBGuest")), &guest);
    EXPECT_EQ(r.findOpen(QStringLiteral("FormQBGuest")), nullptr); // created at start, not shown yet
    EXPECT_TRUE(r.showWindow(QStringLiteral("FormQBGuest")));
    EXPECT_EQ(r.findOpen(QStringLiteral("FormQBGuest")), &guest);
    EXPECT_FALSE(r.showWindow(QStringLiteral("FormQBGuestRep")));
    {
        QWidget order;
        order.setObjectName(QStringLiteral("QBOrder250301120000123"));
        r.add(&order);
        EXPECT_EQ(r.find(QStringLiteral("QBOrder250301120000123")), &order);
    }
    // An order window that freed itself is gone from the registry.
    EXPECT_EQ(r.find(QStringLiteral("QBOrder250301120000123")), nullptr);
    EXPECT_EQ(r.windows().size(), 1);
    r.clear();
}
