/*
 * Registers the Light component and ties four field names to its private members for reflection.
 */
#include "render/Light.h"

#include "core/ClassBuilder.h"

namespace sl {

SL_REGISTER_COMPONENT(Light)

void Light::reflect(ClassBuilder<Light>& c) {
    c.field("color", &Light::color_).field("intensity", &Light::intensity_).field("ambient", &Light::ambient_)
        .field("shadows", &Light::shadows_);
}

}  // namespace sl
