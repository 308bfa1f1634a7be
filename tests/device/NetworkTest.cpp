/*
 * Checks the reachability a desktop process starts with, and that changed() fires for a new value
 * but not for a repeated one.
 */
#include "device/Network.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/Engine.h"

namespace sl {
namespace {

TEST(NetworkTest, DesktopStartsReachableOverTheLocalArea) {
    // A fresh process, so that no earlier test has changed it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(Network::reachability() == Reachability::ViaLocalArea && Network::reachable() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

TEST(NetworkTest, ChangedFiresOncePerRealChange) {
    Engine engine({"", true});  // whose listeners hear the changes
    // Sets a known state before the listener connects, so an earlier test's state cannot add an
    // entry to seen.
    Network::setReachable(true);
    std::vector<Reachability> seen;
    sl::Connection id = Network::changed().connect([&](Reachability r) { seen.push_back(r); });

    Network::setReachable(true);  // no change
    Network::setReachable(false);
    EXPECT_FALSE(Network::reachable());
    Network::setReachable(false);  // no change
    Network::setReachability(Reachability::ViaCarrierData);
    EXPECT_TRUE(Network::reachable());
    // The network was already reachable, but over carrier data. setReachable(true) moves it to the
    // local area, and that counts as a change.
    Network::setReachable(true);
    id.disconnect();

    EXPECT_EQ(seen, (std::vector{Reachability::NotReachable, Reachability::ViaCarrierData,
                                 Reachability::ViaLocalArea}));
    EXPECT_EQ(Network::reachability(), Reachability::ViaLocalArea);
}

}  // namespace
}  // namespace sl
