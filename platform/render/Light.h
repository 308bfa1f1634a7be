#pragma once
// A directional light shining along its object's forward axis, with the scene's
// ambient colour. The first live, enabled light lights the scene.
//
// Its shadows are one of:
//   contact  a soft disc under each shadow caster (cheap; the default)
//   map      a real shadow map of the casters, seen from the light, over the area
//            around the camera (every lit surface can be shaded)
#include <utility>

#include "core/EnumNames.h"
#include "core/Math.h"
#include "core/Reflect.h"

namespace sl {

enum class ShadowKind { Contact, Map };

template <>
struct EnumNames<ShadowKind> {
    static constexpr std::pair<ShadowKind, const char*> values[] = {{ShadowKind::Contact, "contact"},
                                                                    {ShadowKind::Map, "map"}};
};

class Light : public Component {
    SL_COMPONENT(Light)
public:
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity; }
    const Color& ambient() const { return ambient_; }
    void setAmbient(const Color& ambient) { ambient_ = ambient; }
    ShadowKind shadows() const { return shadows_; }
    void setShadows(ShadowKind kind) { shadows_ = kind; }

private:
    Color color_{1, 0.96f, 0.9f, 1};
    float intensity_ = 1;
    Color ambient_{0.4f, 0.42f, 0.48f, 1};
    ShadowKind shadows_ = ShadowKind::Contact;
};

}  // namespace sl
