// The window registry: windows of the run found by name.
#include "core/kit/WindowRegistry.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <memory>
#include <stdexcept>
#include <vector>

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

namespace {

// The windows a maker made, in order, owned by the test.
struct MadeWindows {
    std::vector<std::unique_ptr<QWidget>> made;
    WindowRegistry::Maker maker() {
        return [this] {
            made.push_back(std::make_unique<QWidget>());
            return made.back().get();
        };
    }
};

} // namespace

// A window with a maker is made at its first look-up or show, once; the looks
// that only ask (is it there, is it open, which are made) make none.
TEST(WindowRegistry, MakesAWindowAtItsFirstUseOnly) {
    WindowRegistry& r = WindowRegistry::instance();
    r.clear();
    MadeWindows card;
    r.addMaker(QStringLiteral("FormQBGuest"), card.maker());
    EXPECT_TRUE(r.has(QStringLiteral("FormQBGuest")));
    EXPECT_FALSE(r.has(QStringLiteral("FormQBGuestRep")));
    EXPECT_EQ(r.findMade(QStringLiteral("FormQBGuest")), nullptr);
    EXPECT_EQ(r.findOpen(QStringLiteral("FormQBGuest")), nullptr);
    EXPECT_TRUE(r.windows().isEmpty());
    EXPECT_TRUE(card.made.empty());

    QWidget* w = r.find(QStringLiteral("FormQBGuest"));
    ASSERT_EQ(card.made.size(), 1u);
    EXPECT_EQ(w, card.made[0].get());
    EXPECT_EQ(w->objectName(), QStringLiteral("FormQBGuest")); // registered under the maker's name
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(r.find(QStringLiteral("FormQBGuest")), w);
    EXPECT_TRUE(r.showWindow(QStringLiteral("FormQBGuest")));
    EXPECT_EQ(r.findOpen(QStringLiteral("FormQBGuest")), w);
    EXPECT_EQ(card.made.size(), 1u);
    w->hide();

    // Shown before any look-up: made by the show.
    MadeWindows history;
    r.addMaker(QStringLiteral("FormQBGuestSum"), history.maker());
    EXPECT_TRUE(r.showWindow(QStringLiteral("FormQBGuestSum")));
    ASSERT_EQ(history.made.size(), 1u);
    EXPECT_TRUE(history.made[0]->isVisible());
    history.made[0]->hide();

    // A made window that was destroyed is made again.
    card.made.clear();
    EXPECT_EQ(r.findMade(QStringLiteral("FormQBGuest")), nullptr);
    EXPECT_NE(r.find(QStringLiteral("FormQBGuest")), nullptr);
    EXPECT_EQ(card.made.size(), 1u);

    // Forgotten makers make nothing.
    r.removeMaker(QStringLiteral("FormQBGuestSum"));
    history.made.clear();
    EXPECT_FALSE(r.has(QStringLiteral("FormQBGuestSum")));
    EXPECT_EQ(r.find(QStringLiteral("FormQBGuestSum")), nullptr);
    r.clear();
    EXPECT_EQ(r.find(QStringLiteral("FormQBGuest")), nullptr);
    EXPECT_EQ(card.made.size(), 1u);
}

// Hooks for a name reach the window however it comes: already there, made
// later, or registered by hand; each in the order given, each time one comes.
TEST(WindowRegistry, HooksReachTheWindowWhenItIsMade) {
    WindowRegistry& r = WindowRegistry::instance();
    r.clear();
    QStringList log;
    const auto hook = [&log](const char* what) {
        return [&log, what](QWidget* w) { log << w->objectName() + ':' + QLatin1String(what); };
    };

    QWidget corp;
    corp.setObjectName(QStringLiteral("FormCorpMain"));
    r.add(&corp);
    r.whenMade(QStringLiteral("FormCorpMain"), hook("title"));
    EXPECT_EQ(log, QStringList{"FormCorpMain:title"}); // at once on a window that is there

    MadeWindows card;
    r.addMaker(QStringLiteral("FormQBGuest"), card.maker());
    r.whenMade(QStringLiteral("FormQBGuest"), hook("links"));
    r.whenMade(QStringLiteral("FormQBGuest"), hook("texts"));
    EXPECT_EQ(log.size(), 1); // nothing made for a hook
    EXPECT_TRUE(card.made.empty());
    QWidget* w = r.find(QStringLiteral("FormQBGuest"));
    EXPECT_EQ(log, QStringList({"FormCorpMain:title", "FormQBGuest:links", "FormQBGuest:texts"}));
    // A typed hook sees the window as its class; one of another class is passed over.
    int typed = 0;
    r.whenMade<QWidget>(QStringLiteral("FormQBGuest"), [&typed, w](QWidget* t) { typed += t == w; });
    r.whenMade<QDialog>(QStringLiteral("FormQBGuest"), [&typed](QDialog*) { typed += 10; });
    EXPECT_EQ(typed, 1);

    // Made again after it went: the hooks run again.
    log.clear();
    card.made.clear();
    r.find(QStringLiteral("FormQBGuest"));
    EXPECT_EQ(log, QStringList({"FormQBGuest:links", "FormQBGuest:texts"}));
    r.clear();
}

// A maker that looks up other windows of the run gets them made; one that looks
// up its own name finds none instead of making itself again; one that fails
// leaves the name to be made at the next look-up.
TEST(WindowRegistry, MakersThatLookUpWindows) {
    WindowRegistry& r = WindowRegistry::instance();
    r.clear();
    MadeWindows history;
    r.addMaker(QStringLiteral("FormZNECashPri"), history.maker());
    std::vector<std::unique_ptr<QWidget>> made;
    QWidget* seenHistory = nullptr;
    QWidget* seenSelf = reinterpret_cast<QWidget*>(1);
    r.addMaker(QStringLiteral("FormZNECash"), [&] {
        seenHistory = r.find(QStringLiteral("FormZNECashPri"));
        seenSelf = r.find(QStringLiteral("FormZNECash"));
        made.push_back(std::make_unique<QWidget>());
        return made.back().get();
    });
    QWidget* list = r.find(QStringLiteral("FormZNECash"));
    ASSERT_EQ(history.made.size(), 1u);
    EXPECT_EQ(seenHistory, history.made[0].get());
    EXPECT_EQ(seenSelf, nullptr);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(r.find(QStringLiteral("FormZNECash")), list);

    bool fail = true;
    MadeWindows tax;
    const WindowRegistry::Maker makeTax = tax.maker();
    r.addMaker(QStringLiteral("FormZNTaxMain"), [&] {
        if (fail) throw std::runtime_error("no table");
        return makeTax();
    });
    EXPECT_THROW(r.find(QStringLiteral("FormZNTaxMain")), std::runtime_error);
    fail = false;
    EXPECT_NE(r.find(QStringLiteral("FormZNTaxMain")), nullptr);
    EXPECT_EQ(tax.made.size(), 1u);
    r.clear();
}
