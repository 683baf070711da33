/*
 * Shows a parentless widget; isVisible() turns true without running the event loop.
 */
#include <gtest/gtest.h>

#include <QWidget>

TEST(Kit, WidgetsRunHeadless) {
    QWidget w;
    w.show();
    EXPECT_TRUE(w.isVisible());
}
