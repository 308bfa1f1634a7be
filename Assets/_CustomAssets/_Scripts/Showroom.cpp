/*
 * Shows one vehicle at a time and keeps its number in Main's carIndex, which therefore outlasts
 * this object. Stepping changes carIndex and activates the new vehicle; startSlide then places it
 * off stage, and repeated slideStep calls bring it in while the old one leaves. Which buttons show
 * depends on ownership, read from the player's progress each time rather than remembered here.
 * Buying goes through that progress too, and a refusal for want of coins leads to the store.
 */
#include "Showroom.h"

#include <algorithm>
#include <string>

#include "Catalogue.h"
#include "LevelMap.h"
#include "Main.h"
#include "MenuSteps.h"
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "core/DebugLog.h"
#include "core/Time.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

constexpr int kCarCount = catalogue::kVehicleCount;

bool listed(int index) { return index >= 0 && index < kCarCount; }

const char* carName(int index) { return listed(index) ? catalogue::kVehicles[index].name : ""; }

// Past the listings there is no price to show either.
bool gifted(int index) { return index >= kCarCount || (listed(index) && catalogue::kVehicles[index].gifted); }

bool owned(int index) { return PlayerProgress::current().owns(index); }

// A next slide runs from left to right, a back slide from right to left. The way in from the left
// is 12.5 units, a little over 0.4 seconds at speed 30.
const sl::Vec3 kDisplaySpot{1.5f, -1, 0};
const sl::Vec3 kLeftOffStage{-11, -1, 0};
const sl::Vec3 kRightOffStage{11, -1, 0};
constexpr float kSlideSpeed = 30;
constexpr float kSlideInterval = 0.02f;
constexpr float kArrivedWithin = 0.1f;

constexpr float kCarPanelHideDelay = 2;

// Straight towards the target by at most maxStep; onto it when that is far enough.
void moveTowards(sl::GameObject& object, const sl::Vec3& target, float maxStep) {
    const sl::Vec3 from = object.position();
    const sl::Vec3 way = target - from;
    const float distance = glm::length(way);
    // The distance is tested before the division, so a vehicle already on its target never divides
    // by zero.
    object.setPosition(distance <= maxStep || distance == 0 ? target : from + way / distance * maxStep);
}

}  // namespace

Showroom::Showroom(Main& menu)
    : menu_(menu),
      cars(menu.cars),
      carIndex(menu.carIndex),
      carNameText(menu.carNameText),
      carPriceTxt(menu.carPriceTxt),
      carPriceBtn(menu.carPriceBtn),
      selectBtn(menu.selectBtn),
      purchaseBtn(menu.purchaseBtn),
      speedBar(menu.speedBar),
      accelerationBar(menu.accelerationBar),
      gripBar(menu.gripBar),
      BackBtn(menu.BackBtn),
      nextBtn(menu.nextBtn),
      coinTxt(menu.coinTxt),
      coinsNeededTxt(menu.coinsNeededTxt),
      carPanel(menu.carPanel),
      carBack(menu.carBack),
      mainPanel(menu.mainPanel),
      mainBack(menu.mainBack),
      topbar(menu.topbar) {}

int Showroom::listings() { return kCarCount; }

void Showroom::open() {
    menu_.playGuiSound();
    // Picks the vehicle first, since activateCurrentCar sets the select, purchase and price
    // buttons for whatever carIndex holds.
    FristCarSet();
    activateCurrentCar();
    // A hide still pending from selectCar would otherwise close the panel shortly after it is
    // reopened.
    menu_.cancelInvoke("deactiveCarPanel");
    SceneSteps::show(carPanel, true);
    SceneSteps::show(mainBack, false);
    SceneSteps::show(carBack, true);
    SceneSteps::show(mainPanel, false);
    SceneSteps::show(topbar, true);
}

void Showroom::leave() {
    menu_.playGuiSound();
    SceneSteps::show(mainPanel, true);
    SceneSteps::show(carPanel, false);
    SceneSteps::show(mainBack, true);
    SceneSteps::show(carBack, false);
}

void Showroom::hide() { SceneSteps::show(carPanel, false); }

// The shorter of the scene's list and the catalogue sets the limit: 7 cars with 5 listings give 4.
// An empty scene list gives -1.
int Showroom::lastCarIndex() const { return std::min(int(cars.size()), kCarCount) - 1; }

sl::GameObject* Showroom::car(int index) const { return MenuSteps::entry(cars, index, "cars"); }

// Starts on the highest-numbered vehicle owned: with 0, 2 and 3 owned it shows 3. Vehicle 0 is the
// fallback and needs no ownership check.
void Showroom::FristCarSet() {
    carIndex = 0;
    for (int i = 1; i <= lastCarIndex(); ++i)
        if (owned(i)) carIndex = i;
    // Everything is hidden first, because a slide cut short can leave two vehicles active.
    for (auto& c : cars) SceneSteps::show(c, false);
    if (sl::GameObject* shown = car(carIndex)) {
        shown->setActive(true);
        shown->setPosition(kDisplaySpot);
    }
    SceneSteps::setText(carNameText, carName(carIndex));
    if (gifted(carIndex)) SceneSteps::show(carPriceBtn, false);
    showHandling();
}

// A vehicle past the listings gets empty bars instead of a read beyond the catalogue.
void Showroom::showHandling() {
    const bool known = listed(carIndex);
    const auto fill = [](const sl::Handle<sl::Image>& bar, float share) {
        if (bar) bar->setFillAmount(share);
    };
    fill(speedBar, known ? catalogue::kVehicles[carIndex].speed : 0);
    fill(accelerationBar, known ? catalogue::kVehicles[carIndex].acceleration : 0);
    fill(gripBar, known ? catalogue::kVehicles[carIndex].grip : 0);
}

void Showroom::activateCurrentCar() {
    if (sl::GameObject* shown = car(carIndex)) shown->setActive(true);
    unlockCar();
}

// Run again after a purchase, this swaps the purchase and price buttons for the select button.
void Showroom::unlockCar() {
    if (owned(carIndex)) {
        SceneSteps::show(selectBtn, true);
        SceneSteps::show(purchaseBtn, false);
        SceneSteps::show(carPriceBtn, false);
    } else {
        SceneSteps::show(selectBtn, false);
        SceneSteps::show(purchaseBtn, true);
        showPrice();
        SceneSteps::show(carPriceBtn, true);
    }
}

void Showroom::showPrice() { SceneSteps::setText(carPriceTxt, std::to_string(price())); }

// An unlisted vehicle is logged but still gets a price from PlayerProgress, one that no balance
// can meet.
int Showroom::price() const {
    if (!listed(carIndex)) sl::DebugLog::error("Main: no price for vehicle " + std::to_string(carIndex));
    return PlayerProgress::vehiclePrice(carIndex);
}

void Showroom::nextCar() {
    menu_.playGuiSound();
    // Wraps round at the end: with last index 4, next goes from 4 to 0. The vehicle being left
    // stays active so that it can be seen sliding out.
    carIndex = carIndex >= lastCarIndex() ? 0 : carIndex + 1;
    activateCurrentCar();
}

void Showroom::previousCar() {
    menu_.playGuiSound();
    carIndex = carIndex <= 0 ? lastCarIndex() : carIndex - 1;
    activateCurrentCar();
}

// Expects carIndex to name the new vehicle already; the outgoing one is worked out from it.
void Showroom::startSlide(bool next) {
    SceneSteps::setText(carNameText, carName(carIndex));
    showHandling();
    // A vehicle that was bought rather than gifted matches neither branch, so its price button
    // stays as unlockCar left it.
    if (gifted(carIndex))
        SceneSteps::show(carPriceBtn, false);
    else if (!owned(carIndex))
        SceneSteps::show(carPriceBtn, true);
    if (sl::GameObject* incoming = car(carIndex)) incoming->setPosition(next ? kLeftOffStage : kRightOffStage);
    // The repeat is bound to Main's operation by name, and slideStep must cancel the same name to
    // stop it.
    menu_.invokeRepeating(next ? "Next" : "Back", kSlideInterval, kSlideInterval);
    // Both buttons stay locked during the slide, since another step would change carIndex and with
    // it the outgoing vehicle.
    MenuSteps::setInteractable(BackBtn, false);
    MenuSteps::setInteractable(nextBtn, false);
}

// The vehicle that leaves: the one before the new one after a next, the one after it after a back.
int Showroom::outgoingCar(bool next) const {
    // Undoes the step just taken, wrap included: at 0 after a next, with last index 4, the vehicle
    // leaving is 4.
    if (next) return carIndex <= 0 ? lastCarIndex() : carIndex - 1;
    return carIndex >= lastCarIndex() ? 0 : carIndex + 1;
}

void Showroom::slideStep(bool next) {
    const char* step = next ? "Next" : "Back";
    sl::GameObject* incoming = car(carIndex);
    sl::GameObject* outgoing = car(outgoingCar(next));
    if (!incoming) {
        // Nothing can arrive: end the slide rather than repeat the error.
        menu_.cancelInvoke(step);
        MenuSteps::setInteractable(BackBtn, true);
        MenuSteps::setInteractable(nextBtn, true);
        return;
    }
    // Arrival is tested before the move, so the last call still moves the vehicle. A 0.02 second
    // frame allows 0.6 units, which covers the remaining 0.1 and puts it exactly on the spot.
    if (glm::length(incoming->position() - kDisplaySpot) < kArrivedWithin) {
        if (outgoing) outgoing->setActive(false);
        MenuSteps::setInteractable(BackBtn, true);
        MenuSteps::setInteractable(nextBtn, true);
        menu_.cancelInvoke(step);
    }
    const float maxStep = kSlideSpeed * sl::Time::deltaTime();
    moveTowards(*incoming, kDisplaySpot, maxStep);
    if (outgoing) moveTowards(*outgoing, next ? kRightOffStage : kLeftOffStage, maxStep);
}

void Showroom::purchaseCar() {
    menu_.playGuiSound();
    const PlayerProgress::Purchase purchase = PlayerProgress::current().buyVehicle(carIndex);
    // With a price of 500 and a balance of 420, shortBy is 80 and the store opens with that
    // figure.
    if (purchase.shortBy > 0) {
        SceneSteps::restartTween(coinTxt ? coinTxt->gameObject() : nullptr, "Main");
        menu_.showStore();
        // Said before the video is offered: what the car costs beyond the balance.
        SceneSteps::setText(coinsNeededTxt,
                            "Not enough coins: this car needs " + std::to_string(purchase.shortBy) + " more");
        SceneSteps::show(coinsNeededTxt ? coinsNeededTxt->gameObject() : nullptr, true);
        return;
    }
    // Reached when the vehicle is already owned or not listed; nothing was written, so the display
    // stays as it is.
    if (!purchase.bought) return;
    SceneSteps::setText(coinTxt, std::to_string(purchase.balance));
    unlockCar();
}

void Showroom::selectCar() {
    menu_.playGuiSound();
    LevelMap(menu_).open();
    // The level map opens at once while the car panel stays for 2 more seconds; open cancels this
    // if the player returns sooner.
    menu_.invoke("deactiveCarPanel", kCarPanelHideDelay);
    SceneSteps::show(carBack, false);
    PlayerProgress::current().chooseVehicle(carIndex);
    MenuSteps::setTopBar(topbar, true);
}
