/*
 * Registers the click counter and reflects its running total and its add operation by name.
 */
#include "ClickCounter.h"

#include "core/ClassBuilder.h"

namespace sl::test {

SL_REGISTER_COMPONENT(ClickCounter)

void ClickCounter::reflect(ClassBuilder<ClickCounter>& c) { c.state("total", &ClickCounter::total_).op("add", &ClickCounter::add); }

}  // namespace sl::test
