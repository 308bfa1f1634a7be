/*
 * Builds and runs the screen shown over the game during a pretend rewarded video. The object tree
 * is made once in the engine's persistent scene and stays inactive until show. While it is up,
 * update copies the time left from the SDK into the countdown, and a press on Close goes through
 * the reflected operation back to the SDK. The screen holds only a bare pointer to the SDK, which
 * must therefore outlive its use here.
 */
#include "ads/AdVideoScreen.h"

#include <cmath>
#include <string>

#include "ads/LocalAdSdk.h"
#include "core/ClassBuilder.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace sl {

SL_REGISTER_COMPONENT(AdVideoScreen)

void AdVideoScreen::reflect(ClassBuilder<AdVideoScreen>& c) {
    // The operation's name is looked up as text in build, so the two must change together.
    c.state("countdown", &AdVideoScreen::countdown_).op("close", &AdVideoScreen::close);
}

namespace {

// The parent owns the new object; the reference returned is good only as long as the parent keeps
// it.
GameObject& child(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject& o = *parent.addChild(std::make_unique<GameObject>(name));
    auto* rect = o.addComponent<RectTransform>();
    rect->setAnchors(anchorMin, anchorMax);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return o;
}

Text& label(GameObject& o, const std::string& text, int size) {
    auto* t = o.addComponent<Text>();
    t->setText(text);
    t->setFontSize(size);
    t->setColor({1, 1, 1, 1});
    t->setAlignment(TextAlignment::MiddleCenter);
    return *t;
}

}  // namespace

AdVideoScreen& AdVideoScreen::build(Engine& engine, LocalAdSdk& sdk) {
    auto owned = std::make_unique<GameObject>("AdVideo");
    // Switched off before it joins the scene, so the screen is never live while half built.
    owned->setActive(false);
    GameObject& root = *engine.persistentScene().addRoot(std::move(owned));
    root.addComponent<Canvas>()->setScreenMatchMode(ScreenMatchMode::Expand);
    auto* screen = root.addComponent<AdVideoScreen>();
    screen->sdk_ = &sdk;

    // Takes every press, so nothing of the game below can be touched.
    GameObject& backdrop = child(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Anchors from corner to corner with no extra size make it cover the whole root.
    backdrop.addComponent<Image>()->setColor({0.02f, 0.02f, 0.05f, 0.94f});
    label(child(root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 90}), "Rewarded video", 56);
    screen->countdown_ = &label(child(root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {900, 60}), "", 36);

    GameObject& close = child(root, "Close", {1, 1}, {1, 1}, {-100, -60}, {160, 70});
    close.addComponent<Image>()->setColor({0.9f, 0.9f, 0.92f, 1});
    auto* button = close.addComponent<Button>();
    OperationBinding binding;
    binding.target = screen;
    binding.operation = staticClass().operation("close");
    button->addOnClick(std::move(binding));
    // Overrides the white that label sets, which would hardly show on the pale button.
    label(child(close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Close", 30).setColor({0.1f, 0.1f, 0.15f, 1});
    return *screen;
}

void AdVideoScreen::show() { gameObject()->setActive(true); }
void AdVideoScreen::hide() { gameObject()->setActive(false); }

// Does not hide the screen itself; it only passes the wish on to the SDK.
void AdVideoScreen::close() {
    if (sdk_) sdk_->closeVideo();
}

void AdVideoScreen::update() {
    if (!sdk_ || !countdown_) return;
    // Rounded up, so 4.2 seconds left reads 5, and 0 does not appear while time remains.
    const int seconds = int(std::ceil(sdk_->secondsLeft()));
    countdown_->setText("Your reward in " + std::to_string(seconds) + " s");
}

}  // namespace sl
