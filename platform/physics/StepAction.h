#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>

#include <functional>
#include <utility>

namespace sl {

// Runs a component's part of each fixed step inside Bullet's step, between the world's
// own substeps, as Bullet's vehicles do.
class StepAction final : public btActionInterface {
public:
    explicit StepAction(std::function<void(float)> step) : step_(std::move(step)) {}
    void updateAction(btCollisionWorld*, btScalar step) override { step_(float(step)); }
    void debugDraw(btIDebugDraw*) override {}

private:
    std::function<void(float)> step_;
};

}  // namespace sl
