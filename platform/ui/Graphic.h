#pragma once
// What Image and Text share: a colour, whether the element takes presses, and the
// tint a Button lays over it for its state. The renderer draws color() × tint(), so
// the game's own colour survives the button's state changes.
#include "core/Math.h"
#include "core/Reflect.h"

namespace sl {

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    const Color& tint() const { return tint_; }
    void setTint(const Color& tint) { tint_ = tint; }
    Color drawColor() const;

    // Live, enabled and a raycast target: hit testing stops here.
    bool takesPresses() const;

protected:
    Graphic(const Color& color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}

    // The shared fields, in each drawn class's reflect().
    template <class C>
    static void reflectGraphic(ClassBuilder<C>& c) {
        c.field("color", static_cast<Color C::*>(&Graphic::color_))
            .field("raycastTarget", static_cast<bool C::*>(&Graphic::raycastTarget_))
            .state("tint", static_cast<Color C::*>(&Graphic::tint_));
    }

private:
    Color color_;
    bool raycastTarget_;
    Color tint_{1, 1, 1, 1};
};

}  // namespace sl
