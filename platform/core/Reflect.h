#pragma once
// What a component class's header needs to declare itself: the Component base, handles,
// routines and SL_COMPONENT. Its .cpp, where reflect() states the fields and
// operations, includes ClassBuilder.h: the codecs, the registry and the scene graph.
#include "Component.h"
#include "Handle.h"
#include "Routine.h"

namespace sl {
class ClassInfo;
template <class C>
class ClassBuilder;
}  // namespace sl

// Inside the class body: declares the reflection of a component class.
#define SL_COMPONENT(Class)                                                                \
public:                                                                                    \
    static constexpr const char* className() { return #Class; }                            \
    static const ::sl::ClassInfo& staticClass();                                           \
    const ::sl::ClassInfo& classInfo() const override { return staticClass(); }            \
    static void reflect(::sl::ClassBuilder<Class>& c);                                     \
                                                                                           \
private:
