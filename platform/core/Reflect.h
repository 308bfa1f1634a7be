#pragma once
// Everything a component class needs to declare itself.
#include "ClassBuilder.h"
#include "ClassRegistry.h"
#include "Component.h"
#include "GameObject.h"
#include "Routine.h"
