// The static facade the game calls.
#include <gtest/gtest.h>

#include "store/Store.h"

namespace sl {
namespace {

// With a null store in use, current() still gives one that takes writes and reads them back, but
// reports itself as not persistent.
TEST(Store, WithoutAStoreSetAnInMemoryOneStandsIn) {
    Store::use(nullptr);
    ASSERT_NE(Store::current(), nullptr);
    EXPECT_FALSE(Store::current()->persistent());
    Store::setInt("StandInNumber", 3);
    Store::setString("StandInText", "three");
    EXPECT_EQ(Store::getInt("StandInNumber"), 3);
    EXPECT_EQ(Store::getString("StandInText"), "three");
}

TEST(Store, CallsGoToTheStoreInUseUntilItIsWithdrawn) {
    const auto chosen = ProgressStore::inMemory();
    Store::use(chosen.get());
    EXPECT_EQ(Store::current(), chosen.get());
    Store::setInt("Chosen", 9);
    Store::setString("ChosenText", "nine");
    EXPECT_EQ(chosen->getInt("Chosen"), 9);
    EXPECT_EQ(chosen->getString("ChosenText"), "nine");

    Store::use(nullptr);
    EXPECT_NE(Store::current(), chosen.get());
    EXPECT_EQ(Store::getInt("Chosen"), 0);
    EXPECT_EQ(Store::getString("ChosenText"), "");
}

}  // namespace
}  // namespace sl
