/*
 * Runs a closest-hit query through the physics world with its own filter, then copies the point,
 * unit normal and fraction of the hit into Bullet's result. On a miss it returns null and leaves
 * the result as it was.
 */
#include "vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "physics/PhysicsWorld.h"

namespace sl {

namespace {

struct SolidHit : btCollisionWorld::ClosestRayResultCallback {
    SolidHit(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {
        m_collisionFilterGroup = PhysicsWorld::DynamicGroup;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~PhysicsWorld::TriggerGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // An object without contact response is refused even when it is outside the trigger group,
        // so a mere sensor cannot hold a wheel up.
        if (object == &chassis || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& chassis;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SolidHit hit(from, to, chassis_);
    world_.rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    result.m_distFraction = hit.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit.m_collisionObject);
}

}  // namespace sl
