#pragma once
// Every component class, by its declared name. Classes register themselves when
// their translation unit is linked (game and engine components are linked as object
// libraries so that none is dropped).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClassInfo.h"

namespace sl {

template <class C>
class ClassBuilder;

class ClassRegistry {
public:
    static ClassRegistry& instance();

    const ClassInfo* find(const std::string& name) const;
    std::vector<const ClassInfo*> all() const;

    template <class C>
    static const ClassInfo& build(const char* name) {
        auto info = std::make_unique<ClassInfo>(name);
        info->setFactory([] { return std::unique_ptr<Component>(new C()); });
        ClassBuilder<C> builder(*info);
        C::reflect(builder);
        return instance().add(std::move(info));
    }

private:
    const ClassInfo& add(std::unique_ptr<ClassInfo> info);
    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace sl

// In the class's .cpp file, next to its reflect().
#define SL_REGISTER_COMPONENT(Class)                                                       \
    const ::sl::ClassInfo& Class::staticClass() {                                          \
        static const ::sl::ClassInfo& info = ::sl::ClassRegistry::build<Class>(#Class);    \
        return info;                                                                       \
    }                                                                                      \
    [[maybe_unused]] static const bool slRegistered_##Class = (Class::staticClass(), true);
