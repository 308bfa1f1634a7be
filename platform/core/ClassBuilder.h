/*
 * Turns member pointers into the type-erased functions that a ClassInfo stores, so code that knows
 * only Component and Value can read, write and call members of a concrete class. Each registration
 * fills a FieldInfo or OperationInfo with lambdas, moves it into the ClassInfo and returns the
 * builder for chaining. TypeCodec converts the values, and whether a type satisfies ArgumentType
 * decides if a field gets a setter. Operations go through one guarded call that also starts
 * routines.
 */
#pragma once
// The one statement of a component class's fields and operations:
//
//   void GamePlay::reflect(sl::ClassBuilder<GamePlay>& c) {
//       c.field("gamePlay", &GamePlay::gamePlay)          // from scene data
//        .field("mass", &GamePlay::mass, FieldRule::positive)  // with a rule it keeps
//        .state("timer", &GamePlay::timer)                // runtime, readable
//        .staticField("collectableValue", &GamePlay::collectableValue)
//        .op("pause", &GamePlay::pause);
//   }
//
// It serves the scene loader, button bindings, delayed calls and the console.
// Included by the .cpp that defines reflect() and registers the class
// (SL_REGISTER_COMPONENT), so it brings what that needs: the codecs, the registry,
// and the scene graph the reference codecs look into.
#include <string>
#include <type_traits>

#include "ClassInfo.h"
#include "ClassRegistry.h"
#include "EnumCodec.h"
#include "FieldRule.h"
#include "GameObject.h"
#include "Guard.h"
#include "JsonText.h"
#include "Reflect.h"
#include "Routine.h"
#include "TypeCodec.h"

namespace sl {

// Types are matched exactly: double or unsigned would come out as Object, like any type not
// listed. The op overload that uses this asserts ArgumentType first.
template <class T>
ArgumentKind argumentKindOf() {
    if constexpr (std::is_same_v<T, int>) return ArgumentKind::Integer;
    else if constexpr (std::is_same_v<T, float>) return ArgumentKind::Float;
    else if constexpr (std::is_same_v<T, bool>) return ArgumentKind::Boolean;
    else if constexpr (std::is_same_v<T, std::string>) return ArgumentKind::Text;
    else return ArgumentKind::Object;
}

// The stored lambdas capture pointers and checks by value, never the builder, so the builder can
// go once reflect() returns. The ClassInfo it refers to must outlive it.
template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T>
    ClassBuilder& field(const char* name, T C::*member) {
        info_.addField(sceneField(name, member));
        return *this;
    }

    // A scene field whose value must also keep `check`, from scene data and the console.
    template <class T>
    ClassBuilder& field(const char* name, T C::*member, std::type_identity_t<FieldCheck<T>> check) {
        // type_identity_t in the signature keeps T deduced from the member alone, so the check
        // only has to convert to FieldCheck<T>.
        FieldInfo f = sceneField(name, member);
        f.read = [member, check](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            TypeCodec<T>::read(static_cast<C&>(c).*member, j, ctx);
            // The check sees the member after the codec has written it. Null accepts the value;
            // text becomes the start of the FieldError.
            if (const char* why = check(static_cast<C&>(c).*member))
                throw FieldError(std::string(why) + ", not " + JsonText::excerpt(j));
        };
        if constexpr (ArgumentType<T>)
            f.set = [member, check](Component* c, const Value& v) -> std::string {
                // Decoded into a local first, so a refused value leaves the member alone: if it
                // holds 5 and the check turns down -1, the reason is returned and 5 stays.
                T value{};
                if (!TypeCodec<T>::fromValue(value, v)) return "expected " + std::string(TypeCodec<T>::name());
                if (const char* why = check(value)) return why;
                static_cast<C*>(c)->*member = value;
                return "";
            };
        info_.addField(std::move(f));
        return *this;
    }

    // Leaves read empty, so scene data has no way in, while types that satisfy ArgumentType still
    // get a setter.
    template <class T>
    ClassBuilder& state(const char* name, T C::*member) {
        info_.addField(readable(name, FieldKind::State, member));
        return *this;
    }

    template <class T>
    ClassBuilder& staticField(const char* name, T* variable) {
        // The getter and setter ignore the component, so a null one will do. They keep the raw
        // pointer, so the variable must stay alive as long as they can be called.
        FieldInfo f;
        f.name = name;
        f.kind = FieldKind::Static;
        f.typeName = std::string(TypeCodec<std::remove_cv_t<T>>::name());
        f.get = [variable](const Component*) { return TypeCodec<std::remove_cv_t<T>>::toValue(*variable); };
        if constexpr (ArgumentType<T>)
            f.set = [variable](Component*, const Value& v) -> std::string {
                return TypeCodec<T>::fromValue(*variable, v) ? "" : "expected " + std::string(TypeCodec<T>::name());
            };
        info_.addField(std::move(f));
        return *this;
    }

    template <class R>
    ClassBuilder& op(const char* name, R (C::*method)()) {
        OperationInfo o;
        o.name = name;
        o.routine = std::is_same_v<R, Routine>;
        o.invoke = [method](Component& c, const Value&) -> std::string {
            run(c, [&] { return (static_cast<C&>(c).*method)(); });
            return {};
        };
        info_.addOperation(std::move(o));
        return *this;
    }

    template <class R, class A>
    ClassBuilder& op(const char* name, R (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(ArgumentType<Arg>, "operations take an integer, float, bool, text or object");
        OperationInfo o;
        o.name = name;
        o.argument = argumentKindOf<Arg>();
        o.argumentType = std::string(TypeCodec<Arg>::name());
        o.routine = std::is_same_v<R, Routine>;
        o.invoke = [method](Component& c, const Value& v) -> std::string {
            Arg arg{};
            // A value that does not fit is reported here, before the method is entered.
            if (!TypeCodec<Arg>::fromValue(arg, v)) return "expected " + std::string(TypeCodec<Arg>::name());
            run(c, [&] { return (static_cast<C&>(c).*method)(arg); });
            return {};
        };
        info_.addOperation(std::move(o));
        return *this;
    }

private:
    template <class T>
    static FieldInfo sceneField(const char* name, T C::*member) {
        static_assert(SceneReadable<T>, "this type cannot be set from scene data");
        FieldInfo f = readable(name, FieldKind::Scene, member);
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            TypeCodec<T>::read(static_cast<C&>(c).*member, j, ctx);
        };
        return f;
    }

    // The downcasts to C are unchecked, so these lambdas may only be given components of the class
    // this builder describes.
    template <class T>
    static FieldInfo readable(const char* name, FieldKind kind, T C::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = kind;
        f.typeName = std::string(TypeCodec<T>::name());
        f.get = [member](const Component* c) { return TypeCodec<T>::toValue(static_cast<const C*>(c)->*member); };
        if constexpr (ArgumentType<T>)
            f.set = [member](Component* c, const Value& v) -> std::string {
                return TypeCodec<T>::fromValue(static_cast<C*>(c)->*member, v) ? ""
                                                                                : "expected " + std::string(TypeCodec<T>::name());
            };
        return f;
    }

    // Calling a routine operation starts the routine on the component.
    template <class F>
    static void run(Component& c, F&& call) {
        // The return type picks the branch at compile time: a Routine goes to startRoutine, other
        // results are dropped. On an inactive object startRoutine logs an error and returns an
        // empty handle, yet invoke still answers with an empty string.
        guarded(c, "operation", [&] {
            if constexpr (std::is_same_v<decltype(call()), Routine>)
                c.startRoutine(call());
            else
                (void)call();
        });
    }

    ClassInfo& info_;
};

}  // namespace sl
