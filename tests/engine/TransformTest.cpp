// World transforms are kept between asks: every change of an object's own transform
// or of its place in the tree must reach what it and everything under it report.
#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace sl::test {
namespace {

// Local to world worked out from scratch, parent by parent.
glm::mat4 freshWorld(const GameObject& o) {
    // Scale acts first, then rotation, then translation. It is built from the local values alone,
    // so a stale world value in the object cannot leak into the expectation.
    const glm::mat4 local = glm::translate(glm::mat4(1), o.localPosition()) *
                            glm::mat4_cast(quatFromEuler(o.localEulerAngles())) *
                            glm::scale(glm::mat4(1), o.localScale());
    // The parent's matrix goes on the left and the recursion ends at the object without a parent.
    // For the tree SetUp builds, C comes out at a height of 1 + 1 + 1 = 3.
    return o.parent() ? freshWorld(*o.parent()) * local : local;
}

::testing::AssertionResult matchesFresh(const GameObject& o) {
    const glm::mat4 fresh = freshWorld(o);
    const Vec3 freshPosition(fresh[3]);
    // With w = 0 the translation drops out and only the direction is left. Scaled parents stretch
    // that direction, hence the normalize.
    const Vec3 up = glm::normalize(Vec3(fresh * glm::vec4(0, 1, 0, 0)));
    const float dx = glm::length(o.position() - freshPosition), du = glm::length(o.up() - up);
    float dm = 0;
    // The largest distance between matching columns. It catches what position and up axis cannot
    // show, such as a wrong scale or a wrong x axis.
    for (int c = 0; c < 4; ++c) dm = std::max(dm, glm::length(o.worldMatrix()[c] - fresh[c]));
    if (dx < 1e-4f && du < 1e-4f && dm < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o.path() << " is off by " << dx << " m, " << du << " in its up axis, "
                                         << dm << " in its matrix";
}

// Builds one small tree and reads it once, so that every test starts with world values already
// worked out. The using line makes the engine public because the table of moves reaches it through
// a TransformTest reference, from lambdas that are not members.
class TransformTest : public EngineFixture {
public:
    using EngineFixture::engine;
    // /A/B/C, each one metre above its parent, every world value asked for once.
    void SetUp() override {
        auto a = std::make_unique<GameObject>("A");
        b = a->addChild(std::make_unique<GameObject>("B"));
        c = b->addChild(std::make_unique<GameObject>("C"));
        loose = b->addChild(std::make_unique<GameObject>("Loose"));
        // The local a hides the member, hence this->a. The scene takes ownership here; b, c and
        // loose were taken from addChild earlier and stay valid because the objects themselves do
        // not move.
        this->a = engine.activeScene().addRoot(std::move(a));
        for (GameObject* o : {this->a, b, c, loose}) o->setLocalPosition(Vec3(0, 1, 0));
        readAll();
    }
    // Asks for each kind of world value and drops the result. A move made without this first would
    // find nothing kept, and a missing update below it would go unnoticed.
    void readAll() {
        for (GameObject* o : {a, b, c, loose}) {
            (void)o->position();
            (void)o->eulerAngles();
            (void)o->worldMatrix();
            (void)o->up();
        }
    }
    // Plain pointers into the tree the scene owns. Running SetUp again points them at the new
    // tree.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* loose = nullptr;
};

TEST_F(TransformTest, EveryKindOfMoveReachesTheObjectsBelowIt) {
    // Each row makes one change through the fixture, and the same checks follow whichever object
    // it touched. The last two rows change the tree itself: detachChild hands over ownership and
    // addChild or addRoot takes it.
    const struct {
        const char* what;
        std::function<void(TransformTest&)> move;
    } moves[] = {
        {"the root moves", [](TransformTest& t) { t.a->setLocalPosition(Vec3(5, 0, -2)); }},
        {"the root turns", [](TransformTest& t) { t.a->setLocalEulerAngles(Vec3(0, 90, 0)); }},
        {"the middle tilts", [](TransformTest& t) { t.b->rotate(Vec3(30, 0, 10)); }},
        {"the middle turns about its up axis", [](TransformTest& t) { t.b->rotate(Vec3(0, 45, 0)); }},
        {"the middle grows", [](TransformTest& t) { t.b->setLocalScale(Vec3(2, 2, 2)); }},
        {"the middle is put in world space", [](TransformTest& t) { t.b->setPosition(Vec3(1, 2, 3)); }},
        {"the middle is turned in world space", [](TransformTest& t) { t.b->setEulerAngles(Vec3(0, 0, 90)); }},
        {"the leaf is put in world space under turned parents",
         [](TransformTest& t) {
             t.a->setLocalEulerAngles(Vec3(0, 90, 0));
             // Read after the root's turn, so that setPosition has to convert through a turned
             // parent whose values are already kept.
             t.readAll();
             t.c->setPosition(Vec3(4, 0, 0));
         }},
        {"the leaf moves to the root", [](TransformTest& t) { t.a->addChild(t.b->detachChild(t.c)); }},
        {"the middle leaves its parent", [](TransformTest& t) { t.engine.activeScene().addRoot(t.a->detachChild(t.b)); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        // Builds a new tree for each row, because some rows take the leaf or the middle out of its
        // place and the next row counts on the /A/B/C shape.
        SetUp();
        a->setLocalEulerAngles(Vec3(0, 0, 0));
        readAll();
        m.move(*this);
        // All four are compared, also those the row did not touch: a change must neither miss an
        // object below it nor disturb one beside it.
        for (GameObject* o : {a, b, c, loose}) EXPECT_TRUE(matchesFresh(*o));
        readAll();
        // A second move after the first was read: nothing kept from before either.
        b->setLocalPosition(b->localPosition() + Vec3(0, 0, 1));
        for (GameObject* o : {a, b, c, loose}) EXPECT_TRUE(matchesFresh(*o));
    }
}

TEST_F(TransformTest, AWorldPositionSetUnderATurnedParentReadsBack) {
    a->setLocalEulerAngles(Vec3(0, 90, 0));
    a->setLocalScale(Vec3(1, 2, 1));
    readAll();
    c->setPosition(Vec3(3, 4, 5));
    EXPECT_LT(glm::length(c->position() - Vec3(3, 4, 5)), 1e-4f);
    // The middle faced 90 degrees in the world through its parent and now faces 10, an 80 degree
    // turn about the vertical.
    b->setEulerAngles(Vec3(0, 10, 0));  // the parent turns after: the leaf turns with it
    EXPECT_TRUE(matchesFresh(*c));
    // Shows that the leaf was really carried along. It stands about 5.8 m from the middle's
    // vertical axis (the root of 3² + 5²), so 80 degrees move it about 7.5 m, far above the 0.1
    // asked for.
    EXPECT_GT(glm::length(c->position() - Vec3(3, 4, 5)), 0.1f);
}

TEST_F(TransformTest, UnturnedParentsKeepTheExactNumbers) {
    a->setLocalPosition(Vec3(0.1f, 0.2f, 0.3f));
    // Compared with ==, so the additions must run in the same order, root first: float sums depend
    // on their order. Going through a rotation matrix could also change the last bits.
    EXPECT_EQ(c->position(), Vec3(0.1f, 0.2f, 0.3f) + Vec3(0, 1, 0) + Vec3(0, 1, 0));
    c->setPosition(Vec3(7, 8, 9));
    // The expectation repeats the rounding of a round trip, taking off the parent's position and
    // adding it again. That need not give back 7, 8, 9 to the last bit.
    EXPECT_EQ(c->position(), Vec3(7, 8, 9) - b->position() + b->position());
    // A slight tilt of the parent is enough to leave the exact path, so this step is checked only
    // within the tolerance of matchesFresh.
    b->setLocalEulerAngles(Vec3(0, 0, 0.5f));
    c->setEulerAngles(Vec3(0, 0, 0));
    EXPECT_TRUE(matchesFresh(*c));
    b->setLocalEulerAngles(Vec3(0, 0, 0));  // upright again: the numbers are the object's own
    EXPECT_EQ(c->eulerAngles(), c->localEulerAngles());
}

// Followers (the physics' colliders) keep the count they saw and skip an object whose
// count stands still, so every move above it must move the count, even through parents
// that were never asked for anything.
TEST_F(TransformTest, APlaceCountMovesWithEveryMoveAboveItAndOnlyThen) {
    // Made apart from the fixture's tree and never asked for a world value before the loop starts.
    auto root = std::make_unique<GameObject>("R");
    GameObject* middle = root->addChild(std::make_unique<GameObject>("M"));
    GameObject* leaf = middle->addChild(std::make_unique<GameObject>("L"));
    GameObject* sibling = middle->addChild(std::make_unique<GameObject>("S"));
    GameObject* r = engine.activeScene().addRoot(std::move(root));
    const struct {
        const char* what;
        std::function<void()> change;
        // Whether the leaf's count must differ after the change. The rows share one tree and run
        // in order: the third sets the position the second already gave, and the last works only
        // once the leaf hangs under the root.
        bool moves;
    } changes[] = {
        {"nothing", [] {}, false},
        {"the root moves", [&] { r->setLocalPosition(Vec3(1, 0, 0)); }, true},
        {"the root is put where it is", [&] { r->setLocalPosition(Vec3(1, 0, 0)); }, false},
        {"the middle turns", [&] { middle->setLocalEulerAngles(Vec3(0, 30, 0)); }, true},
        {"the middle grows", [&] { middle->setLocalScale(Vec3(2)); }, true},
        {"the sibling moves", [&] { sibling->setLocalPosition(Vec3(0, 5, 0)); }, false},
        {"the leaf is put in world space", [&] { leaf->setPosition(Vec3(3, 2, 1)); }, true},
        {"the leaf moves to the root", [&] { r->addChild(middle->detachChild(leaf)); }, true},
        {"its new parent turns", [&] { r->setLocalEulerAngles(Vec3(0, 0, 10)); }, true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = leaf->placeChanges();
        c.change();
        // Only a difference is asked for, not a step of one, so a single change may move the count
        // by more.
        EXPECT_EQ(leaf->placeChanges() != before, c.moves);
        // Asking for the count must not move it, or a follower would see a move on every look.
        EXPECT_EQ(leaf->placeChanges(), leaf->placeChanges());
    }
}

// A wheel's turn is worked out only when read, against its parents as they were when
// it was given: every read must show the numbers an immediate setEulerAngles gave.
TEST_F(TransformTest, ALazyTurnReadsAsTheImmediateOneBitForBit) {
    const struct {
        const char* what;
        std::function<void(GameObject& o)> after;  // run on both objects' parent after the turn
        // Read from the turned object. The first read after the turn is the one that has to work
        // it out, so each way of reading gets its own row.
        std::function<Vec3(GameObject& o)> read;
    } cases[] = {
        {"its angles", [](GameObject&) {}, [](GameObject& o) { return o.eulerAngles(); }},
        {"its own angles", [](GameObject&) {}, [](GameObject& o) { return o.localEulerAngles(); }},
        {"after the parent turned", [](GameObject& p) { p.setLocalEulerAngles(Vec3(5, 80, 0)); },
         [](GameObject& o) { return o.localEulerAngles(); }},
        {"a child's place", [](GameObject&) {}, [](GameObject& o) { return o.child(0)->position(); }},
        {"its up axis", [](GameObject&) {}, [](GameObject& o) { return o.up(); }},
        {"after a turn about its axes", [](GameObject&) {},
         [](GameObject& o) {
             // A relative turn needs the angles it adds to, so the pending turn has to be settled
             // before the 15 degrees go on top.
             o.rotate(Vec3(0, 0, 15));
             return o.eulerAngles();
         }},
    };
    // A slanted axis, no turn at all, and 3.1 radians, about 177.6 degrees, close to the half turn
    // where different Euler angles can describe nearly the same rotation.
    const Quat turns[] = {glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3))), Quat(1, 0, 0, 0),
                          glm::angleAxis(3.1f, Vec3(1, 0, 0))};
    for (const auto& c : cases)
        for (const Quat& q : turns)
            for (const Vec3 parentAngles : {Vec3(0), Vec3(10, 20, 30)}) {
                SCOPED_TRACE(c.what);
                // Two equal trees for each combination: index 0 gets its turn at once, index 1
                // lazily. Everything else done to them is the same, so a differing bit can come
                // only from the lazy path.
                GameObject* parents[2];
                GameObject* turned[2];
                for (int i = 0; i < 2; ++i) {
                    auto p = std::make_unique<GameObject>("P");
                    p->setLocalEulerAngles(parentAngles);
                    turned[i] = p->addChild(std::make_unique<GameObject>("T"));
                    // The child sits 1 m out along z so that the parent's turn shows in its
                    // position. That position is read below before the turn, which leaves an old
                    // value the turn has to replace.
                    turned[i]->addChild(std::make_unique<GameObject>("Child"))->setLocalPosition(Vec3(0, 0, 1));
                    (void)turned[i]->child(0)->position();
                    parents[i] = engine.activeScene().addRoot(std::move(p));
                }
                turned[0]->setEulerAngles(eulerFromQuat(q));
                turned[1]->setRotationLazily(q);
                // Runs before the lazy object is first read. In the row that turns the parent,
                // working the angles out against the parent's new rotation would give other
                // numbers than the eager object holds.
                for (GameObject* p : parents) c.after(*p);
                const Vec3 eager = c.read(*turned[0]), lazy = c.read(*turned[1]);
                // Compares the bytes because == would take -0 and +0 for equal.
                EXPECT_EQ(std::memcmp(&eager, &lazy, sizeof(Vec3)), 0)
                    << eager.x << " " << eager.y << " " << eager.z << " vs " << lazy.x << " " << lazy.y << " " << lazy.z;
            }
}

TEST_F(TransformTest, AnAngleSetAfterALazyTurnReplacesIt) {
    c->setRotationLazily(glm::angleAxis(1.0f, Vec3(0, 1, 0)));
    // Set while the turn is still unread. Zero angles must win, and reading them must not bring
    // the pending turn back.
    c->setLocalEulerAngles(Vec3(0, 0, 0));
    EXPECT_EQ(c->localEulerAngles(), Vec3(0));
    EXPECT_TRUE(matchesFresh(*c));
    const std::uint64_t count = c->placeChanges();
    c->setRotationLazily(glm::angleAxis(1.0f, Vec3(0, 1, 0)));
    // The count moves as soon as the turn is given, before any read, so a follower that looks only
    // at the count learns of it.
    EXPECT_NE(c->placeChanges(), count);
    EXPECT_TRUE(matchesFresh(*c));
}

// quatFromEuler keeps the last turn about each axis: whatever was asked before, the
// answer is glm's, bit for bit, -0 and +0 apart.
TEST(QuatFromEuler, AnAnswerDoesNotDependOnWhatWasAskedBefore) {
    // The reference keeps nothing between calls. The product applies z first, then x, then y;
    // another order would give another rotation.
    auto fresh = [](const Vec3& e) {
        const Vec3 r = glm::radians(e);
        return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
               glm::angleAxis(r.z, Vec3(0, 0, 1));
    };
    // The order matters. Neighbours repeat the angle of one axis while another changes, as (90,
    // 10, 0) and (90, 11, 0) do, and zeros of both signs follow each other, where a kept turn
    // looked up with == would answer with the wrong sign.
    const Vec3 angles[] = {Vec3(0), Vec3(-0.0f, 0, -0.0f), Vec3(90, 10, 0), Vec3(90, 11, 0), Vec3(0), Vec3(-0.0f),
                           Vec3(90, 10, -0.0f), Vec3(1e-30f, 370, -720), Vec3(90, 10, 0)};
    for (const Vec3& e : angles) {
        const Quat got = quatFromEuler(e), want = fresh(e);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof(Quat)), 0) << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace
}  // namespace sl::test
