/*
 * Switches LevelLoading's container camera on when a collider tagged Player enters this trigger
 * and off when it leaves; without a live LevelLoading both events do nothing.
 */
#include "ContainerEnter.h"

#include "LevelLoading.h"
#include "core/ClassBuilder.h"
#include "physics/Collider.h"

SL_REGISTER_COMPONENT(ContainerEnter)

void ContainerEnter::reflect(sl::ClassBuilder<ContainerEnter>&) {}

void ContainerEnter::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject()->compareTag("Player") && LevelLoading::instance) LevelLoading::instance->activateContainerCam();
}

void ContainerEnter::onTriggerExit(sl::Collider& other) {
    if (other.gameObject()->compareTag("Player") && LevelLoading::instance)
        LevelLoading::instance->deactivateContainerCam();
}
