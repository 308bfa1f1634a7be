#pragma once
// A directional light shining along its object's forward axis, with the scene's
// ambient colour. The first live, enabled light lights the scene.
#include "core/Reflect.h"

namespace sl {

class Light : public Component {
    SL_COMPONENT(Light)
public:
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity; }
    const Color& ambient() const { return ambient_; }
    void setAmbient(const Color& ambient) { ambient_ = ambient; }

private:
    Color color_{1, 0.96f, 0.9f, 1};
    float intensity_ = 1;
    Color ambient_{0.4f, 0.42f, 0.48f, 1};
};

}  // namespace sl
