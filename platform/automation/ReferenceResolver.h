#pragma once
// Looks references up in the running game (see Reference.h for their forms).
// Every failure is a CommandError: malformed or naming an unknown class or field, or
// nothingThere() when the reference is sound but names nothing right now.
#include <string>

#include "automation/Reference.h"
#include "automation/Token.h"
#include "core/Value.h"

namespace sl {

class ClassInfo;
class Component;
class Engine;
class GameObject;
struct FieldInfo;

// What a reference names: a component, an object, or, for `Class` while none is
// live, only the class (whose static fields can still be read).
struct Referent {
    Component* component = nullptr;
    GameObject* object = nullptr;  // a component's own object too
    const ClassInfo* classOnly = nullptr;
};

// A field found on a referent; component is null for a static field read without one.
struct FieldAccess {
    const FieldInfo* field = nullptr;
    Component* component = nullptr;
};

// The last member of a reference and what owns it (`Main.selectLevel`, `/Game.count`).
struct MemberReference {
    Referent owner;
    std::string ownerText;
    std::string name;
};

class ReferenceResolver {
public:
    explicit ReferenceResolver(Engine& engine) : engine_(engine) {}

    // OBJ: an object, or the object of the component a reference names.
    GameObject& object(const Token& word) const;
    // Anything that names a component or an object (an operation's object argument).
    Referent referent(const Token& word) const;
    // REF.field or REF.field[i]: the value it holds now.
    Value value(const Token& word) const;
    // REF.name, the last member without an index.
    MemberReference member(const Token& word) const;
    // The field `name` of owner: its class's own field for a component, the first
    // component carrying one for an object.
    FieldAccess field(const Referent& owner, const std::string& ownerText, const std::string& name) const;

private:
    Referent evaluate(const Reference& ref, size_t memberCount) const;
    Referent base(const Reference& ref) const;
    Value read(const Referent& owner, const Reference& ref, size_t member) const;
    static Referent follow(const Value& value, const std::string& text);

    Engine& engine_;
};

}  // namespace sl
