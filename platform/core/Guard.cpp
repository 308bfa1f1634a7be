/*
 * Builds the log's name for a step, such as "Door.update on /House/Door"; the component must have
 * an object.
 */
#include "Guard.h"

#include "ClassInfo.h"
#include "Component.h"
#include "GameObject.h"

namespace sl {

std::string describeStep(const Component& component, const char* step) {
    return component.classInfo().name() + "." + step + " on " + component.gameObject()->path();
}

}  // namespace sl
