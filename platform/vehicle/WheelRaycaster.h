#pragma once
// The rays of a vehicle's wheels. Bullet's own raycaster stops at the first object on
// the ray and keeps it only when it is a rigid body, so a trigger volume lying on the
// road (a checkpoint, a fail zone) or static level geometry would leave the wheel in
// the air. These rays skip trigger volumes and the vehicle's own chassis, and stand
// on anything solid.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace sl {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace sl
