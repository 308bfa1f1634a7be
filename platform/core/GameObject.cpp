/*
 * Keeps a tree of objects in which a parent owns its children, decides which of them are live, and
 * caches world transforms. Liveness flows down: refreshLive() compares the wanted state with live_
 * and, on a change, passes it to the components and then the children. Transform setters store
 * local values and call forgetWorld(), which clears the cached world values down the tree; getters
 * work them out again on demand, asking the parent first. That clearing stops at an object with no
 * bits in worldKnown_, so an object may hold cached values only while its parent has some bit set.
 */
#include "GameObject.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "ClassInfo.h"
#include "Component.h"
#include "DebugLog.h"
#include "LaterChildren.h"
#include "Scene.h"

namespace sl {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

bool GameObject::activeInLiveScene() const {
    return scene_ && scene_->isLive() && !pendingDestroy_ && activeInHierarchy();
}

// The object's own switch is compared, not its liveness: switching on a child of an inactive
// parent is recorded, and takes effect when the parent goes live.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Built while this object is still off, so children added now find a parent that is not live
    // and wait for refreshLive() below. A failed build is logged, and the object is switched on
    // all the same.
    if (active) buildLaterChildren();
    activeSelf_ = active;
    structureChanged();
    refreshLive();
}

void GameObject::setLaterChildren(std::unique_ptr<LaterChildren> later) { laterChildren_ = std::move(later); }

bool GameObject::buildLaterChildren() {
    if (!laterChildren_) return true;
    const auto later = std::move(laterChildren_);  // once, whatever comes of it
    std::string error;
    if (later->build(*this, error)) return true;
    DebugLog::error(error);
    return false;
}

// Reads the parent's live_ instead of walking up, so a parent must be updated before its children;
// goLive() and goDead() set live_ first for that reason. Where nothing changes, the walk down ends
// here.
void GameObject::refreshLive() {
    const bool should = scene_ && scene_->isLive() && activeSelf_ && (!parent_ || parent_->live_);
    if (should && !live_) goLive();
    if (!should && live_) goDead();
}

void GameObject::goLive() {
    live_ = true;
    structureChanged();
    // By index: an awake may add components or children, or switch this object off.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Asked again before each call, because the previous one may have switched this object off
        // or doomed it, and goDead() has then already run inside this loop.
        if (!live_ || pendingDestroy_) return;
        components_[i]->becomeLive();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!live_ || pendingDestroy_) return;
        children_[i]->refreshLive();
    }
}

void GameObject::goDead() {
    live_ = false;
    structureChanged();
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->becomeDead();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshLive();
}

void GameObject::setScene(Scene* scene) {
    // Called on both sides of the assignment because structureChanged() tells whichever scene
    // scene_ points at: first the one being left, then the one being joined.
    structureChanged();
    scene_ = scene;
    structureChanged();
    for (auto& c : children_) c->setScene(scene);
}

void GameObject::markPendingDestroy() {
    pendingDestroy_ = true;
    structureChanged();
    // The objects below are marked as well, since checks such as the one in activeInLiveScene()
    // read an object's own flag and not its parents'.
    for (auto& c : children_) c->markPendingDestroy();
}

void GameObject::structureChanged() const {
    if (scene_) scene_->structureChanged();
}

GameObject* GameObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Walks the path one part at a time, skipping empty parts and ".". "../Door//Knob" goes to the
// parent, its child Door, then Knob. An empty path gives this object; a missing child, or ".."
// above the root, gives null.
GameObject* GameObject::findRelative(std::string_view path) {
    GameObject* at = this;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            continue;
        }
        at = at->childNamed(part);
    }
    return at;
}

namespace {

using NameIndex = std::vector<std::pair<std::string_view, GameObject*>>;

// Shorter names first, then by their bytes: most names of a long list differ in length
// or late in the name ("Level98", "Level312").
bool nameOrder(std::string_view a, std::string_view b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }
bool nameBefore(const std::pair<std::string_view, GameObject*>& entry, std::string_view name) {
    return nameOrder(entry.first, name);
}

}  // namespace

GameObject* GameObject::childNamed(std::string_view name) const {
    // A parent of many children keeps them sorted by name once asked: a scene's lists
    // name hundreds of levels, and a search each would make loading grow with their
    // square. Sorted pairs, not a hash table: a third of the memory, and built in one go.
    if (children_.size() > kIndexFrom && !byName_) {
        byName_ = std::make_unique<NameIndex>();
        byName_->reserve(children_.size());
        for (auto& c : children_) byName_->emplace_back(c->name_, c.get());
        // Stable: the first child of a name is the one found.
        std::stable_sort(byName_->begin(), byName_->end(),
                         [](const auto& a, const auto& b) { return nameOrder(a.first, b.first); });
    }
    if (byName_) {
        // The search has to use the order of the sort, length before bytes. lower_bound() gives
        // the first entry not before the name, which may be a different name, hence the comparison
        // below.
        const auto it = std::lower_bound(byName_->begin(), byName_->end(), name, nameBefore);
        return it == byName_->end() || it->first != name ? nullptr : it->second;
    }
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void GameObject::setName(std::string name) {
    name_ = std::move(name);
    // The parent's index holds views into its children's names, and this one now points at
    // replaced text. The next childNamed() that wants an index builds a new one.
    if (parent_) parent_->byName_.reset();
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string GameObject::path() const {
    std::string out = "/" + name_;
    for (const GameObject* p = parent_; p; p = p->parent_) out = "/" + p->name_ + out;
    return out;
}

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    // Anything worked out before the object had this parent is stale. Clearing it also keeps the
    // rule that a child has cached values only if its parent does.
    raw->forgetWorld();
    children_.push_back(std::move(child));
    if (byName_)  // after any of the same name, which stays the one found
        byName_->insert(std::upper_bound(byName_->begin(), byName_->end(), raw->name_,
                                         [](std::string_view name, const auto& entry) { return nameOrder(name, entry.first); }),
                        {raw->name_, raw});
    structureChanged();
    // The scene goes down the subtree before refreshLive(), which needs it to decide whether the
    // child is live.
    raw->setScene(scene_);
    raw->refreshLive();
    return raw;
}

// Hands ownership to the caller, so dropping the result frees the object; null means it was not a
// direct child. Only the tie to the parent is undone here: scene_ and live_ keep their values.
std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    byName_.reset();
    structureChanged();
    out->parent_ = nullptr;
    out->forgetWorld();
    return out;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    structureChanged();
    // On an object that is not live yet, the component waits for goLive().
    if (live_ && !pendingDestroy_) raw->becomeLive();
    return raw;
}

// Classes are matched by the address of their ClassInfo, so a component with another ClassInfo is
// passed over even if its class derives from the one asked for. Of several matches, the first
// added is returned.
Component* GameObject::getComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (&c->classInfo() == &cls) return c.get();
    return nullptr;
}

// --- transform ---

static glm::mat4 localMatrix(const Vec3& p, const Vec3& e, const Vec3& s) {
    // Applied right to left: scale, turn, then move. With scale 2, no turn and position (5, 0, 0),
    // the point (1, 0, 0) lands on (7, 0, 0).
    return glm::translate(glm::mat4(1), p) * glm::mat4_cast(quatFromEuler(e)) * glm::scale(glm::mat4(1), s);
}

// Bit for bit: a -0 written over 0 is a change the world values must show.
static bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

void GameObject::forgetWorld() {
    if (!worldKnown_) return;  // nor do its children know anything
    if (worldKnown_ & kCounted) ++placeChanges_;
    worldKnown_ = 0;
    for (auto& c : children_) c->forgetWorld();
}

void GameObject::setLocalPosition(const Vec3& p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    forgetWorld();
}

void GameObject::setLocalEulerAngles(const Vec3& e) {
    turnPending_ = false;  // this turn replaces it
    // Returning is right even if a lazy turn was just dropped: the world values were forgotten
    // when that turn was given.
    if (sameBits(e, localEuler_)) return;
    localEuler_ = e;
    forgetWorld();
}

void GameObject::setLocalScale(const Vec3& s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    forgetWorld();
}

// The count goes up only for the first change after it was read, so it tells that the place
// changed, not how often: read 3, move twice, read 4.
std::uint64_t GameObject::placeChanges() const {
    if (!(worldKnown_ & kCounted)) {
        worldKnown_ |= kCounted;
        // Marks the ancestors that know nothing, or forgetWorld() on one of them would stop there
        // and never reach this object. The walk can end at the first that knows something, as
        // those above it do too.
        for (const GameObject* p = parent_; p && !p->worldKnown_; p = p->parent_) p->worldKnown_ |= kChild;
    }
    return placeChanges_;
}

bool GameObject::chainIdentity() const {
    settleTurn();
    if (!(worldKnown_ & kChainIdentity)) {
        // The parent is asked first, so it knows something whenever this object does.
        const bool parents = !parent_ || parent_->chainIdentity();
        // Identity concerns turn and scale only. A parent at (3, 0, 0) with neither still counts,
        // which is why position() adds the parent's position.
        chainIdentity_ = parents && localEuler_ == Vec3(0) && localScale_ == Vec3(1);
        worldKnown_ |= kChainIdentity;
    }
    return chainIdentity_;
}

bool GameObject::parentsIdentity() const { return !parent_ || parent_->chainIdentity(); }

const glm::mat4& GameObject::inverseWorldMatrix() const {
    if (!(worldKnown_ & kInverse) || !inverseWorld_) {
        const glm::mat4 inverse = glm::inverse(worldMatrix());
        // Later results overwrite the same allocation, so a reference returned earlier shows the
        // new matrix after a move and another call.
        if (inverseWorld_)
            *inverseWorld_ = inverse;
        else
            inverseWorld_ = std::make_unique<glm::mat4>(inverse);
        worldKnown_ |= kInverse;
    }
    return *inverseWorld_;
}

glm::mat4 GameObject::worldMatrix() const {
    settleTurn();
    if (!(worldKnown_ & kMatrix)) {
        const glm::mat4 local = localMatrix(localPosition_, localEuler_, localScale_);
        worldMatrix_ = parent_ ? parent_->worldMatrix() * local : local;
        worldKnown_ |= kMatrix;
    }
    return worldMatrix_;
}

// An object's own turn does not move its own origin, so no settleTurn() is needed here; a parent's
// pending turn is settled by the calls made on the parent.
Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    if (!(worldKnown_ & kPosition)) {
        if (parentsIdentity())
            worldPosition_ = parent_->position() + localPosition_;
        else
            worldPosition_ = Vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1));
        worldKnown_ |= kPosition;
    }
    return worldPosition_;
}

void GameObject::setPosition(const Vec3& world) {
    if (!parent_)
        setLocalPosition(world);
    else if (parentsIdentity())
        setLocalPosition(world - parent_->position());
    else
        setLocalPosition(Vec3(parent_->inverseWorldMatrix() * glm::vec4(world, 1)));
}

Quat GameObject::rotation() const {
    settleTurn();
    if (!(worldKnown_ & kRotation)) {
        const Quat local = quatFromEuler(localEuler_);
        worldRotation_ = parent_ ? parent_->rotation() * local : local;
        worldKnown_ |= kRotation;
    }
    return worldRotation_;
}

Vec3 GameObject::eulerAngles() const {
    settleTurn();
    // With no turn or scale above, the stored numbers are returned without a trip through a
    // quaternion: a y of 370 stays 370.
    if (parentsIdentity()) return localEuler_;
    if (!(worldKnown_ & kEuler)) {
        worldEuler_ = eulerFromQuat(rotation());
        worldKnown_ |= kEuler;
    }
    return worldEuler_;
}

void GameObject::setEulerAngles(const Vec3& world) {
    if (parentsIdentity())
        setLocalEulerAngles(world);
    else
        setLocalEulerAngles(eulerFromQuat(glm::inverse(parent_->rotation()) * quatFromEuler(world)));
}

void GameObject::setRotationLazily(const Quat& world) {
    if (!pendingTurn_) pendingTurn_ = std::make_unique<PendingTurn>();
    // The parent's values are taken now, since the parent may turn before this is settled. A
    // second lazy turn simply overwrites the first, so only the last is ever converted.
    const bool identity = parentsIdentity();
    *pendingTurn_ = {world, identity ? Quat(1, 0, 0, 0) : parent_->rotation(), identity};
    turnPending_ = true;
    // Whatever follows from the angles is stale now; what they become is worked out later.
    forgetWorld();
}

// As setEulerAngles() would have done at the call, with the parents' values kept from then.
void GameObject::settlePendingTurn() const {
    turnPending_ = false;
    const PendingTurn& t = *pendingTurn_;
    // Goes through world angles, though t.world could be used directly, to repeat the rounding of
    // setEulerAngles(), which starts from angles.
    const Vec3 world = eulerFromQuat(t.world);
    const Vec3 local = t.parentsIdentity ? world : eulerFromQuat(glm::inverse(t.parentRotation) * quatFromEuler(world));
    // The world values were forgotten when the turn was given, so only the number changes.
    const_cast<GameObject*>(this)->localEuler_ = local;
}

Vec3 GameObject::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 GameObject::forward() const { return rotation() * Vec3(0, 0, 1); }

void GameObject::rotate(const Vec3& delta) {
    settleTurn();
    // A turn about the up axis of an upright object keeps the numbers exact.
    if (delta.x == 0 && delta.z == 0 && localEuler_.x == 0 && localEuler_.z == 0) {
        // The sum is not wrapped: 350 turned by 20 is stored as 370.
        setLocalEulerAngles(Vec3(localEuler_.x, localEuler_.y + delta.y, localEuler_.z));
        return;
    }
    // With delta on the right, the turn is about the object's own axes, not its parent's.
    setLocalEulerAngles(eulerFromQuat(quatFromEuler(localEuler_) * quatFromEuler(delta)));
}

}  // namespace sl
