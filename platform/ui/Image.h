#pragma once
// A coloured rectangle, optionally showing a sprite, optionally filled only in part:
//   none        the whole rectangle
//   horizontal  from the left edge, fillAmount of the width
//   radial      a clockwise sweep from the top, fillAmount of the full turn
// fillAmount always reads within 0..1, whatever was written.
// hidesBeneath: a panel's backing. While it shows, the UI laid out before it whose
// centre it covers is neither drawn nor pressed, even where the backing lets the 3D
// picture through: a panel hides the screen it is opened over (see UiLayout).
#include <string>
#include <utility>

#include "core/EnumNames.h"
#include "core/Reflect.h"
#include "ui/Graphic.h"

namespace sl {

enum class FillMethod { None, Horizontal, Radial };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::None, "none"}, {FillMethod::Horizontal, "horizontal"}, {FillMethod::Radial, "radial"}};
};

class Image : public Graphic {
    SL_COMPONENT(Image)
public:
    Image() : Graphic(Color{1, 1, 1, 1}, true) {}

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return clampFill(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

    bool hidesBeneath() const { return hidesBeneath_; }
    void setHidesBeneath(bool on) { hidesBeneath_ = on; }

    void awake() override { fillAmount_ = clampFill(fillAmount_); }

private:
    static float clampFill(float amount);  // NaN reads as empty

    std::string sprite_;  // empty: a plain rectangle
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1;
    bool hidesBeneath_ = false;
};

}  // namespace sl
