// Reflection: one statement per class serves fields, operations by name and
// argument, routine operations and button bindings.
#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "ui/Button.h"

namespace sl::test {

using Lines = std::vector<std::string>;

// Operations with overloads and each kind of argument; every call goes to the log.
class Receiver : public Component {
    SL_COMPONENT(Receiver)
public:
    void hit(int n) { note("hit " + std::to_string(n)); }
    void next() { note("next"); }
    void next(bool wrap) { note(std::string("next ") + (wrap ? "true" : "false")); }
    void scale(float f) { note("scale " + formatFloat(f)); }
    void take(GameObject* o) { note("take " + (o ? o->path() : std::string("none"))); }
    // The part up to co_await runs inside the call itself, so "blink 1" is logged before the
    // caller gets control back, and "blink 2" only once the engine resumes the routine a frame
    // later.
    Routine blinkTwice() {
        note("blink 1");
        co_await waitFrame();
        note("blink 2");
    }

private:
    // Writing to the probes' log puts these calls in one sequence with the lifecycle events. The
    // prefix is fixed text, so the expected lines keep it whatever the object is called.
    static void note(const std::string& what) { Probe::log().push_back("Receiver." + what); }
    int power = 5;
    int hits = 0;
};
SL_REGISTER_COMPONENT(Receiver)
void Receiver::reflect(ClassBuilder<Receiver>& c) {
    // The order of this chain is the order the first test expects from fields() and operations().
    // The two next overloads need the casts, because &Receiver::next alone doesn't say which
    // function is meant.
    c.field("power", &Receiver::power)
        .state("hits", &Receiver::hits)
        .op("hit", &Receiver::hit)
        .op("next", static_cast<void (Receiver::*)()>(&Receiver::next))
        .op("next", static_cast<void (Receiver::*)(bool)>(&Receiver::next))
        .op("scale", &Receiver::scale)
        .op("take", &Receiver::take)
        .op("blinkTwice", &Receiver::blinkTwice);
}

namespace {
template <class List>
Lines namesOf(const List& items) {
    Lines out;
    for (auto& i : items) out.push_back(i.name);
    return out;
}
}  // namespace

class ReflectionTest : public EngineFixture {
protected:
    // The first frame and its lifecycle lines are over before the log is cleared, so each test
    // begins with an empty log.
    ReflectionTest() {
        open("Buttons");
        step();
        Probe::log().clear();
    }
    Receiver& receiver() { return component<Receiver>("/Receiver"); }
    Button& button() { return component<Button>("/Canvas/Button"); }
};

TEST_F(ReflectionTest, EachClassStatesItsFieldsAndOperationsOnce) {
    const ClassInfo& info = Receiver::staticClass();
    // Comparing addresses shows that the static accessor, the registry and the object share one
    // ClassInfo, not equal copies.
    EXPECT_EQ(&info, ClassRegistry::instance().find("Receiver"));
    EXPECT_EQ(&receiver().classInfo(), &info);
    EXPECT_EQ(info.name(), "Receiver");
    EXPECT_EQ(namesOf(info.fields()), (Lines{"power", "hits"}));
    EXPECT_EQ(info.field("power")->kind, FieldKind::Scene);
    EXPECT_EQ(info.field("hits")->kind, FieldKind::State);
    EXPECT_EQ(namesOf(info.operations()), (Lines{"hit", "next", "next", "scale", "take", "blinkTwice"}));

    EXPECT_NE(Button::staticClass().field("onClick"), nullptr);
    EXPECT_NE(Button::staticClass().operationFor("press", nullptr), nullptr);

    auto all = ClassRegistry::instance().all();
    EXPECT_EQ(std::count(all.begin(), all.end(), &info), 1);
    // Every registered class: a field name once, an operation name once per argument kind.
    for (const ClassInfo* cls : all) {
        SCOPED_TRACE(cls->name());
        Lines fields = namesOf(cls->fields()), ops;
        std::sort(fields.begin(), fields.end());
        EXPECT_EQ(std::adjacent_find(fields.begin(), fields.end()), fields.end());
        // The argument kind is part of the key, so next() and next(bool) give two different
        // strings, while a second next(bool) would give the same one and fail.
        for (auto& op : cls->operations()) ops.push_back(op.name + "/" + std::to_string(int(op.argument)));
        std::sort(ops.begin(), ops.end());
        EXPECT_EQ(std::adjacent_find(ops.begin(), ops.end()), ops.end());
    }
}

TEST_F(ReflectionTest, FieldsReadAndWriteThroughValues) {
    const FieldInfo* power = Receiver::staticClass().field("power");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->get(&receiver()).format(), "5");
    // set() answers with an error text, and an empty one means the value was written.
    EXPECT_EQ(power->set(&receiver(), Value(9)), "");
    EXPECT_EQ(power->get(&receiver()).format(), "9");
    // A refused write must leave the old value, so 9 is read again below.
    EXPECT_NE(power->set(&receiver(), Value("nine")), "");
    EXPECT_EQ(power->get(&receiver()).format(), "9");
}

TEST_F(ReflectionTest, OperationForPicksTheOverloadThatTakesTheArgument) {
    const ClassInfo& info = Receiver::staticClass();
    const Value yes(true), three(3), text("x"), half(0.5);
    EXPECT_EQ(info.operationFor("next", nullptr)->argument, ArgumentKind::None);
    EXPECT_EQ(info.operationFor("next", &yes)->argument, ArgumentKind::Boolean);
    // There is no conversion from integer to boolean: 3 fits neither next() nor next(bool), so the
    // lookup gives null.
    EXPECT_EQ(info.operationFor("next", &three), nullptr);
    EXPECT_EQ(info.operationFor("hit", &three)->argument, ArgumentKind::Integer);
    EXPECT_EQ(info.operationFor("hit", &half), nullptr);
    EXPECT_EQ(info.operationFor("hit", &text), nullptr);
    EXPECT_EQ(info.operationFor("hit", nullptr), nullptr);
    EXPECT_EQ(info.operationFor("scale", &three)->argument, ArgumentKind::Float) << "an integer fits a float";
    EXPECT_EQ(info.operationFor("nope", nullptr), nullptr);

    EXPECT_EQ(info.operationFor("next", &yes)->invoke(receiver(), yes), "");
    EXPECT_EQ(info.operationFor("next", nullptr)->invoke(receiver(), Value()), "");
    EXPECT_EQ(info.operationFor("scale", &three)->invoke(receiver(), three), "");
    // operation() looks up by name alone, so the text reaches invoke(), which has to check the
    // type itself. The log below has no hit line, which shows that the method never ran.
    EXPECT_NE(info.operation("hit")->invoke(receiver(), text), "") << "a wrong argument is refused, not passed on";
    EXPECT_EQ(Probe::withoutUpdates(), (Lines{"Receiver.next true", "Receiver.next", "Receiver.scale 3"}));
}

TEST_F(ReflectionTest, CallingARoutineOperationStartsTheRoutine) {
    const OperationInfo* op = Receiver::staticClass().operationFor("blinkTwice", nullptr);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->routine);
    EXPECT_FALSE(Receiver::staticClass().operation("hit")->routine);
    EXPECT_EQ(op->invoke(receiver(), Value()), "");
    // No step has run yet: invoke() itself carried the routine to its first wait, where it stays
    // counted until the next frame.
    EXPECT_EQ(Probe::log(), (Lines{"Receiver.blink 1"}));
    EXPECT_EQ(engine.routines().count(), 1u);
    step();
    EXPECT_EQ(Probe::log(), (Lines{"Receiver.blink 1", "Receiver.blink 2"}));
}

TEST_F(ReflectionTest, ButtonRunsItsBindingsInOrderWhenLiveAndInteractable) {
    // The scene gives the button five bindings; the five lines expected below show their order,
    // and that next is bound once with an argument and once without.
    ASSERT_EQ(button().onClick().size(), 5u);
    EXPECT_TRUE(button().press());
    EXPECT_EQ(Probe::log(), (Lines{"Receiver.hit 3", "Receiver.next true", "Receiver.next", "Receiver.scale 2",
                                   "Receiver.take /Canvas"}));

    // Each entry switches one condition off and on again. Restoring it and pressing once more
    // shows that this condition alone blocked the press, and leaves a live button for the next
    // entry.
    const struct {
        const char* name;
        std::function<void(bool)> set;  // false: the state that forbids a press
    } blockers[] = {
        {"not interactable", [&](bool on) { button().setInteractable(on); }},
        {"disabled", [&](bool on) { button().setEnabled(on); }},
        {"object inactive", [&](bool on) { object("/Canvas").setActive(on); }},
    };
    for (const auto& b : blockers) {
        SCOPED_TRACE(b.name);
        Probe::log().clear();
        b.set(false);
        EXPECT_FALSE(button().press());
        EXPECT_TRUE(Probe::log().empty());
        b.set(true);
        EXPECT_TRUE(button().press());
        EXPECT_EQ(Probe::log().size(), 5u);
    }
}

TEST_F(ReflectionTest, BindingWhoseTargetIsGoneLogsAnErrorInsteadOfCrashing) {
    World::destroy(object("/Receiver"));
    step();
    // Only errors from the press count, so whatever was logged up to here is dropped first.
    errors.clear();
    button().press();
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(Probe::log().empty());
}

}  // namespace sl::test
