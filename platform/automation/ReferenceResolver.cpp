/*
 * Walks a reference from left to right: base finds the starting component, object or class, then
 * read and follow alternate, so the value of one member becomes the owner of the next. The public
 * calls differ in how far they walk. referent goes through all members, while value and member
 * stop one short, because the last member is a field to read or a name to hand back. No result is
 * kept between calls, so each one looks the reference up again.
 */
#include "automation/ReferenceResolver.h"

#include "automation/CommandError.h"
#include "core/ClassInfo.h"
#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace sl {

// One takes the singular and zero the plural: "1 entry", "0 entries".
static std::string count(size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

GameObject& ReferenceResolver::object(const Token& word) const {
    // The whole word as a path first, so that an object named "v1.2" is found.
    if (!word.text.empty() && word.text[0] == '/')
        if (GameObject* o = engine_.findObject(word.text)) return *o;
    // When no object has the whole word as its path, the word is split at its dots and its members
    // are followed.
    const Referent r = referent(word);
    // referent does not throw for a class without a live component; it returns the class alone,
    // which has no object to give.
    if (!r.object) throw CommandError::nothingThere("no live " + word.text);
    return *r.object;
}

Referent ReferenceResolver::referent(const Token& word) const {
    const Reference ref = Reference::parse(word.text);
    return evaluate(ref, ref.members().size());
}

Value ReferenceResolver::value(const Token& word) const {
    const Reference ref = Reference::parse(word.text);
    const size_t n = ref.members().size();
    if (n == 0) throw CommandError(word.text + " names no field (write " + word.text + ".field)");
    // For Main.levels[2] n is 1: evaluate follows no member and yields Main, then read takes
    // member 0 with its index 2.
    return read(evaluate(ref, n - 1), ref, n - 1);
}

MemberReference ReferenceResolver::member(const Token& word) const {
    const Reference ref = Reference::parse(word.text);
    const size_t n = ref.members().size();
    if (n == 0) throw CommandError(word.text + " names no member (write " + word.text + ".name)");
    const ReferenceMember& last = ref.members().back();
    // MemberReference carries only a name, so an index would be lost without notice.
    if (last.index) throw CommandError(word.text + ": name the whole " + last.name + ", without an index");
    return MemberReference{evaluate(ref, n - 1), ref.prefix(n - 1), last.name};
}

// Expects owner to have at least one pointer set, as base and follow ensure; the object is used
// unchecked once the other two are ruled out. ownerText serves only the error message.
FieldAccess ReferenceResolver::field(const Referent& owner, const std::string& ownerText,
                                     const std::string& name) const {
    if (owner.component) {
        const ClassInfo& cls = owner.component->classInfo();
        // Only this component's class is searched, not the other components of its object.
        if (const FieldInfo* f = cls.field(name)) return {f, owner.component};
        throw CommandError(cls.name() + " has no field " + name);
    }
    if (owner.classOnly) {
        const FieldInfo* f = owner.classOnly->field(name);
        if (!f) throw CommandError(owner.classOnly->name() + " has no field " + name);
        // A field that is not static needs an instance to be read from, and here there is none.
        if (f->kind != FieldKind::Static)
            throw CommandError::nothingThere("no live " + owner.classOnly->name() +
                                             " (without one only its static fields can be reached)");
        return {f, nullptr};
    }
    for (auto& c : owner.object->components())
        if (const FieldInfo* f = c->classInfo().field(name)) return {f, c.get()};
    throw CommandError("no component of " + ownerText + " has a field " + name);
}

Referent ReferenceResolver::evaluate(const Reference& ref, size_t memberCount) const {
    Referent at = base(ref);
    // For A.b.c with both members, the first pass reads b on A and moves to the object it holds,
    // and the second reads c there. prefix(i + 1) includes the member just read, so an error names
    // the exact step that failed.
    for (size_t i = 0; i < memberCount; ++i) at = follow(read(at, ref, i), ref.prefix(i + 1));
    return at;
}

Referent ReferenceResolver::base(const Reference& ref) const {
    const std::string& name = ref.base();
    if (ref.isPath()) {
        GameObject* o = engine_.findObject(name);
        if (!o) throw CommandError::nothingThere("no object " + name);
        return Referent{nullptr, o, nullptr};
    }
    // Registered classes win over tags, so a tag spelled like a class cannot be reached by that
    // name.
    if (const ClassInfo* cls = ClassRegistry::instance().find(name)) {
        const auto live = engine_.findLive(*cls);
        if (!ref.baseIndex()) {
            // Only the form without an index may fall back to the class: with nothing live, Main
            // still gives its static fields, while Main[0] fails below.
            if (live.empty()) return Referent{nullptr, nullptr, cls};
            return Referent{live.front(), live.front()->gameObject(), nullptr};
        }
        if (*ref.baseIndex() >= live.size())
            throw CommandError::nothingThere(ref.prefix(0) + ": there " + (live.size() == 1 ? "is " : "are ") +
                                             count(live.size(), "live " + name, "live " + name + "s"));
        Component* c = live[*ref.baseIndex()];
        return Referent{c, c->gameObject(), nullptr};
    }
    if (!ref.baseIndex())
        throw CommandError("unknown class " + name + " (a tag is written with an index: " + name + "[0])");
    const auto tagged = engine_.findLiveWithTag(name);
    if (*ref.baseIndex() >= tagged.size())
        throw CommandError::nothingThere(
            ref.prefix(0) + ": " + count(tagged.size(), "live object is", "live objects are") + " tagged " + name);
    return Referent{nullptr, tagged[*ref.baseIndex()], nullptr};
}

// Reads one member of owner; member must be below the number of members in ref. An index is
// applied after the whole field has been fetched, and it must lie below the list's size.
Value ReferenceResolver::read(const Referent& owner, const Reference& ref, size_t member) const {
    const ReferenceMember& m = ref.members()[member];
    const FieldAccess access = field(owner, ref.prefix(member), m.name);
    Value v = access.field->get(access.component);
    if (!m.index) return v;
    const std::string listText = ref.prefix(member) + "." + m.name;
    if (!v.is<Value::List>()) throw CommandError(listText + " is not a list");
    const auto& list = v.as<Value::List>();
    if (*m.index >= list.size())
        throw CommandError::nothingThere(listText + " has " + count(list.size(), "entry", "entries"));
    return list[*m.index];
}

Referent ReferenceResolver::follow(const Value& value, const std::string& text) {
    if (!value.is<Object*>()) throw CommandError(text + " holds " + value.format() + ", not an object");
    Object* o = value.as<Object*>();
    if (!o) throw CommandError::nothingThere(text + " holds none");
    // A component also brings its object, so a reference ending in a component field serves where
    // an object is wanted.
    if (auto c = dynamic_cast<Component*>(o)) return Referent{c, c->gameObject(), nullptr};
    if (auto g = dynamic_cast<GameObject*>(o)) return Referent{nullptr, g, nullptr};
    throw CommandError(text + " holds something that is neither an object nor a component");
}

}  // namespace sl
