/*
 * Tallies trigger enters and exits by the other object's name, so objects that share a name share
 * one count.
 */
#include "TriggerLog.h"

#include "core/ClassBuilder.h"
#include "physics/Collider.h"

namespace sl::test {

SL_REGISTER_COMPONENT(TriggerLog)

void TriggerLog::reflect(ClassBuilder<TriggerLog>&) {}

void TriggerLog::onTriggerEnter(Collider& other) { ++entered[other.gameObject()->name()]; }
void TriggerLog::onTriggerExit(Collider& other) { ++left[other.gameObject()->name()]; }

}  // namespace sl::test
