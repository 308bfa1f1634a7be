#pragma once
// What the engine knows of a component class: its declared name, how to make one,
// its fields and its operations. Built once per class from the class's reflect().
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Value.h"

namespace sl {

class Component;
class LoadContext;

enum class FieldKind {
    Scene,   // set from scene data
    State,   // runtime state, readable only
    Static,  // process-wide, readable without an instance
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Scene;
    std::string typeName;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;  // scene fields
    std::function<Value(const Component*)> get;                                // null for statics
    // Tests and the console: returns an empty string, or why the value does not fit.
    // Absent for types that have no written form.
    std::function<std::string(Component*, const Value&)> set;
};

enum class ArgumentKind { None, Integer, Float, Boolean, Text, Object };

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::string argumentType;
    bool routine = false;  // calling it starts a routine on the component
    // Returns an empty string, or what was wrong with the argument.
    std::function<std::string(Component&, const Value&)> invoke;
};

class ClassInfo {
public:
    explicit ClassInfo(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::unique_ptr<Component> create() const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const FieldInfo* field(const std::string& name) const;
    // The first operation declared under that name (the one delayed calls reach).
    const OperationInfo* operation(const std::string& name) const;
    // The overload that takes this argument (none: no argument); an integer also
    // fits a float parameter.
    const OperationInfo* operationFor(const std::string& name, const Value* argument) const;

    void setFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
    void addField(FieldInfo f);
    void addOperation(OperationInfo op);

private:
    std::string name_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

}  // namespace sl
