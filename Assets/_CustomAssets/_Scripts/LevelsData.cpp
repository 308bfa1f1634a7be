/*
 * Registers the component and exposes its road table to reflection.
 */
#include "LevelsData.h"

#include "core/ClassBuilder.h"

SL_REGISTER_COMPONENT(LevelsData)

void LevelsData::reflect(sl::ClassBuilder<LevelsData>& c) { c.field("levelRoad", &LevelsData::levelRoad); }
