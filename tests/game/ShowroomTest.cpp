// The vehicle showroom: the starting vehicle, the slides and buying.
#include "Catalogue.h"
#include "MenuSession.h"

namespace menu {
namespace {

// Drives the showroom through console commands and compares the replies, mostly as exact strings.
// The fixture opens the showroom for each test, which then presses the arrows and checks the
// game's index against what is active on screen. A slide takes time, so checks on a vehicle at
// rest come after a wait of 0.7, while checks on the slide itself come straight after the press or
// three frames later. The buying cases leave the fixture out: each starts its own session, so no
// balance or purchase carries over.
const std::string kName = "/Canvas/CarPanel/CarName";
const std::string kPriceTag = "/Canvas/CarPanel/PriceTag";
const std::string kSelect = "/Canvas/CarPanel/SelectBtn";
const std::string kBuy = "/Canvas/CarPanel/PurchaseBtn";
const std::string kNext = "/Canvas/CarPanel/NextArrow";
const std::string kBack = "/Canvas/CarPanel/BackArrow";

class Showroom : public Menu {
protected:
    void SetUp() override {
        // This override replaces the base setup, so it has to call it itself, and before the
        // showroom is opened.
        Menu::SetUp();
        openShowroom();
    }
    // The vehicle on display, as code and screen agree it is.
    void expectOnDisplay(int index) {
        // Holds only at rest: the position is compared exactly, so a vehicle still sliding fails
        // here.
        EXPECT_EQ(game.ok("get Main.carIndex"), "ok " + std::to_string(index));
        EXPECT_TRUE(active(car(index)));
        EXPECT_EQ(game.ok("get position " + car(index)), "ok 1.5 -1 0");
    }
};

TEST_F(Showroom, OpensOnTheHighestOwnedVehicleReadyToSelect) {
    expectOnDisplay(9);
    EXPECT_EQ(activeCars(), 1);
    EXPECT_EQ(text(kName), "ok \"Lambo vembo\"");
    EXPECT_TRUE(active(kSelect));
    EXPECT_FALSE(active(kBuy));
    EXPECT_FALSE(active(kPriceTag));
}

TEST_F(Showroom, ASlideTakesTheArrowsOutOfPlayUntilItEndsWithOneVehicleShown) {
    press(kNext);
    EXPECT_EQ(game.ok("get Main.carIndex"), "ok 0") << "next on the last vehicle wraps to the first";
    EXPECT_EQ(game.ok("get position " + car(0)), "ok -11 -1 0") << "it comes in from the left";
    EXPECT_FALSE(interactable(kNext));
    EXPECT_FALSE(interactable(kBack));
    // Few enough frames that the slide is still running, so both vehicles can be seen.
    game.ok("frames 3");
    EXPECT_EQ(activeCars(), 2) << "the incoming and the outgoing vehicle";
    game.ok("press " + kNext);  // taken by the arrow, which ignores it
    // Still 0: a second step taken during the slide would have made it 1.
    EXPECT_EQ(game.ok("get Main.carIndex"), "ok 0");
    // The reply reads like "ok 1.5 -1 0": substr(3) drops "ok " and stof stops at the first space,
    // which leaves x.
    const float outgoingX = std::stof(game.ok("get position " + car(9)).substr(3));
    EXPECT_GT(outgoingX, 1.5f) << "vehicle 9 leaves to the right";
    game.ok("wait 0.7");
    expectOnDisplay(0);
    EXPECT_EQ(activeCars(), 1);
    EXPECT_TRUE(interactable(kNext));
    EXPECT_TRUE(interactable(kBack));
}

TEST_F(Showroom, EveryArrowPressShowsTheRightVehicleNameTagAndButton) {
    struct Step {
        const std::string& arrow;
        int index;
        const char* name;
        const char* price;  // null: the tag is hidden
        bool owned;
    };
    // The rows are one walk that starts from vehicle 9, so each index depends on the presses
    // before it: next gives 0 then 1, back gives 0, 9, 8, 7, 6. A row added or moved shifts all
    // those after it.
    const Step steps[] = {
        {kNext, 0, "", nullptr, true},   {kNext, 1, "", "350", false},           {kBack, 0, "", nullptr, true},
        {kBack, 9, "Lambo vembo", nullptr, true},                                 // 0 slides out to the left
        {kBack, 8, "Ferrar 124", nullptr, true}, {kBack, 7, "Cyber Truck", nullptr, true},
        {kBack, 6, "", "3200", false},
    };
    for (const Step& s : steps) {
        press(s.arrow);
        game.ok("wait 0.7");
        SCOPED_TRACE("vehicle " + std::to_string(s.index));
        expectOnDisplay(s.index);
        EXPECT_EQ(activeCars(), 1);
        EXPECT_EQ(text(kName), "ok \"" + std::string(s.name) + "\"");
        EXPECT_EQ(active(kPriceTag), s.price != nullptr);
        // The price text is read only when there is one, since a std::string must not be built
        // from a null pointer.
        if (s.price) {
            EXPECT_EQ(text(kPriceTag + "/Price"), "ok \"" + std::string(s.price) + "\"");
        }
        EXPECT_EQ(active(kSelect), s.owned);
        EXPECT_EQ(active(kBuy), !s.owned);
    }
}

TEST_F(Showroom, PreviousOnTheFirstVehicleWrapsToTheLastWhichComesInFromTheRight) {
    // Steps from vehicle 9 to 0 first, so that the back press below starts on the first vehicle.
    press(kNext);
    game.ok("wait 0.7");
    press(kBack);
    EXPECT_EQ(game.ok("get Main.carIndex"), "ok 9");
    // The mirror of the next arrow, whose vehicle starts at x -11.
    EXPECT_EQ(game.ok("get position " + car(9)), "ok 11 -1 0");
    game.ok("frames 3");
    EXPECT_LT(std::stof(game.ok("get position " + car(0)).substr(3)), 1.5f) << "vehicle 0 leaves to the left";
    game.ok("wait 0.7");
    expectOnDisplay(9);
    EXPECT_FALSE(active(car(0)));
}

// Each vehicle on display fills the bars with its own handling shares, also after a slide.
TEST_F(Showroom, TheBarsShowTheHandlingOfTheVehicleOnDisplay) {
    const auto expectBars = [&](int index) {
        SCOPED_TRACE("vehicle " + std::to_string(index));
        // The expected shares are read from the catalogue by index, not written out here.
        const catalogue::VehicleListing& v = catalogue::kVehicles[index];
        const std::pair<const char*, float> bars[] = {{"Speed", v.speed}, {"Acceleration", v.acceleration}, {"Grip", v.grip}};
        for (const auto& [name, share] : bars)
            EXPECT_NEAR(std::stod(game.ok(std::string("get fill /Canvas/CarPanel/Handling/") + name + "Bar").substr(3)), share, 1e-4)
                << name;
    };
    expectBars(9);
    // The order follows the arrow: one press each takes 9 to 0, then 1, then 2.
    for (int index : {0, 1, 2}) {
        press(kNext);
        game.ok("wait 0.7");
        expectBars(index);
    }
}

TEST(ShowroomBuying, NeedsTheWholePriceAndOtherwiseOpensTheStore) {
    struct Case {
        int index, balance, balanceAfter;
        bool bought;
        const char* needed;  // the store's note of what the car still needs, when it opens
    };
    // Both sides of the limit: 350 coins buy vehicle 1 and leave 0, while 349 leave the balance
    // alone and report 1 missing. Vehicle 4 takes 2000 of 2500.
    const Case cases[] = {{1, 350, 0, true, ""},
                          {1, 349, 349, false, "Not enough coins: this car needs 1 more"},
                          {4, 2500, 500, true, ""},
                          {6, 0, 0, false, "Not enough coins: this car needs 3200 more"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.index) + " with " + std::to_string(c.balance));
        ConsoleSession fresh;
        // A failed ASSERT returns from the whole test, so the cases after it do not run.
        ASSERT_TRUE(reachScene(fresh, "Main"));
        fresh.ok("set store Coins " + std::to_string(c.balance));
        fresh.ok("press /Canvas/MainPanel/PlayBtn");
        // Goes to the vehicle without the arrows. The Buy button checked below shows that it
        // counts as not yet owned before the press.
        fresh.ok("set Main.carIndex " + std::to_string(c.index));
        fresh.ok("call Main.activateCurrentCar");
        EXPECT_EQ(fresh.ok("get active " + kBuy), "ok true");
        const std::string key = "Player" + std::to_string(c.index);
        // The press gets the same reply whether or not the car is bought, so the outcome is read
        // from the store and the panels.
        EXPECT_EQ(fresh.ok("press " + kBuy), "ok " + kBuy);
        EXPECT_EQ(fresh.ok("get store Coins"), "ok " + std::to_string(c.balanceAfter));
        EXPECT_EQ(fresh.ok("get store " + key), c.bought ? "ok 1" : "ok 0");
        EXPECT_EQ(fresh.ok("get active /Canvas/StorePanel"), c.bought ? "ok false" : "ok true");
        EXPECT_EQ(fresh.ok("get tween /Canvas/TopBar/Coins"), c.bought ? "ok 0" : "ok 1");
        EXPECT_EQ(fresh.ok("get active " + kSelect), c.bought ? "ok true" : "ok false");
        if (c.bought) {
            EXPECT_EQ(fresh.ok("get text /Canvas/TopBar/Coins"), "ok \"" + std::to_string(c.balanceAfter) + "\"");
        } else {
            EXPECT_EQ(fresh.ok("get text /Canvas/StorePanel/CoinsNeeded"), std::string("ok \"") + c.needed + "\"");
            EXPECT_EQ(fresh.ok("get active /Canvas/StorePanel/CoinsNeeded"), "ok true");
            // The store opened from the top bar makes no such claim.
            fresh.ok("press /Canvas/StorePanel/StoreBack");
            fresh.ok("press /Canvas/TopBar/StoreBtn");
            EXPECT_EQ(fresh.ok("get active /Canvas/StorePanel/CoinsNeeded"), "ok false");
        }
        // Vehicles 1 to 6 take in each index of the table, so a purchase written under another
        // case's key would show.
        for (int other = 1; other <= 6; ++other)
            if (other != c.index) {
                EXPECT_EQ(fresh.ok("get store Player" + std::to_string(other)), "ok 0");
            }
    }
}

}  // namespace
}  // namespace menu
