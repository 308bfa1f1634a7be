#include "Controls.h"

SL_REGISTER_COMPONENT(Controls)

bool Controls::isFX = false;
bool Controls::isSound = false;

void Controls::reflect(sl::ClassBuilder<Controls>& c) {
    c.staticField("isFX", &Controls::isFX).staticField("isSound", &Controls::isSound);
}
