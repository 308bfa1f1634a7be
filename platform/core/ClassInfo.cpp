/*
 * Stores a class's fields and operations in declaration order and finds them by linear search, so
 * the first match wins. Lookups return pointers into the vectors; adding another entry can
 * invalidate them, so declarations must be finished before pointers are kept.
 */
#include "ClassInfo.h"

#include "Component.h"
#include "DebugLog.h"

namespace sl {

std::unique_ptr<Component> ClassInfo::create() const { return factory_(); }

const FieldInfo* ClassInfo::field(const std::string& name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(const std::string& name) const {
    for (auto& o : operations_)
        if (o.name == name) return &o;
    return nullptr;
}

// Both floating-point types count as Float, and a value of no listed type counts as None.
static ArgumentKind kindOf(const Value& v) {
    if (v.is<std::int64_t>()) return ArgumentKind::Integer;
    if (v.is<double>() || v.is<float>()) return ArgumentKind::Float;
    if (v.is<bool>()) return ArgumentKind::Boolean;
    if (v.is<std::string>()) return ArgumentKind::Text;
    if (v.is<Object*>()) return ArgumentKind::Object;
    return ArgumentKind::None;
}

const OperationInfo* ClassInfo::operationFor(const std::string& name, const Value* argument) const {
    const ArgumentKind want = argument ? kindOf(*argument) : ArgumentKind::None;
    const OperationInfo* widened = nullptr;
    for (auto& o : operations_) {
        if (o.name != name) continue;
        if (o.argument == want) return &o;
        // An integer meeting a float overload is only remembered, and the search goes on. With
        // f(float) declared before f(int), the argument 3 still reaches f(int); without f(int) it
        // falls back to f(float). A float never narrows to an integer.
        if (want == ArgumentKind::Integer && o.argument == ArgumentKind::Float) widened = &o;
    }
    return widened;
}

void ClassInfo::addField(FieldInfo f) {
    // A duplicate is logged but still stored; lookups by name keep returning the earlier one.
    if (field(f.name)) DebugLog::error(name_ + ": field " + f.name + " is declared twice");
    fields_.push_back(std::move(f));
}

void ClassInfo::addOperation(OperationInfo op) {
    // Overloads share a name (Next() and Next(bool)); the first declared is the one
    // that bindings and delayed calls reach.
    operations_.push_back(std::move(op));
}

}  // namespace sl
