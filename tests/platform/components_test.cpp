// The component layer: class entries found by ProgID, the library an entry
// provides, and creation that fails softly.
#include "platform/seams/components.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

namespace components = qb::components;

struct Greeter : components::Component {
    virtual QString hello() const { return QStringLiteral("hello"); }
};
struct Other : components::Component {};

struct Components : ::testing::Test {
    Components() { components::reset(); }
    ~Components() override { components::reset(); }
};

} // namespace

TEST_F(Components, ClassEntriesByProgId) {
    EXPECT_EQ(components::classDescription("Shop.Greeter"), QString());
    EXPECT_EQ(components::create("Shop.Greeter"), nullptr);
    EXPECT_FALSE(components::provided("greeter.dll"));

    components::registerClass({"Shop.Greeter", "C:\\Shop\\Greeter.DLL", "Greeter Class",
                               [] { return std::make_unique<Greeter>(); }});
    // The registry's names are matched without regard to case; the entry
    // provides its library by the file's name.
    EXPECT_EQ(components::classDescription("SHOP.GREETER"), "Greeter Class");
    EXPECT_TRUE(components::provided("greeter.dll"));
    const auto greeter = components::createAs<Greeter>("shop.greeter");
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->hello(), "hello");
    // An object of another interface is none.
    EXPECT_EQ(components::createAs<Other>("Shop.Greeter"), nullptr);

    components::reset();
    EXPECT_EQ(components::classDescription("Shop.Greeter"), QString());
    EXPECT_FALSE(components::provided("greeter.dll"));
}

// A class registered whose object cannot be made counts as one that is not
// there: no object, and no exception for the caller.
TEST_F(Components, FailedCreationGivesNoObject) {
    const QList<components::ComponentFactory> factories = {
        {},
        [] { return std::unique_ptr<components::Component>(); },
        []() -> std::unique_ptr<components::Component> { throw std::runtime_error("library broken"); },
    };
    for (const components::ComponentFactory& f : factories) {
        components::registerClass({"Shop.Broken", "Broken.DLL", "Broken Class", f});
        EXPECT_EQ(components::create("Shop.Broken"), nullptr);
        EXPECT_EQ(components::classDescription("Shop.Broken"), "Broken Class");
    }
}
