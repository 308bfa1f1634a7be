#include "Showads.h"

#include "core/ClassBuilder.h"

SL_REGISTER_COMPONENT(Showads)

void Showads::reflect(sl::ClassBuilder<Showads>& c) { c.field("Timer", &Showads::Timer).op("showads", &Showads::showads); }

void Showads::start() { invoke("showads", Timer); }

// Nothing to show: the in-house rotation carries the promotions.
void Showads::showads() {}
