// The scene tree: hierarchy, activation, transforms and the attaching and removing of components.
#include "engine/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/guard.h"
#include "engine/world.h"

namespace engine {

// Keeps a tree in which parents own their children and components, while the links upwards are
// plain pointers. World transforms are worked out from the local values by walking up those links
// at each call. Inside a world, changes of structure and activation are passed on to the World,
// and removal or destruction only sets a flag and queues the work. A detached tree has no World to
// tell, so its changes take effect at once and without callbacks.
World* Component::GetWorld() const { return object_ ? object_->world_ : nullptr; }

// Destroying an object flags its whole subtree, so components of its descendants stop being live
// at the same moment.
bool Component::IsLive() const { return !removed_ && object_ && !object_->destroying_; }

// The component must already be attached, since Object() dereferences its owner.
Bounds Renderer::WorldBounds() const { return Object().WorldMatrix().Apply(LocalBounds()); }

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components, as the tree was built.
    children_.clear();
    // Members are destroyed in reverse order of declaration, so without these explicit clears the
    // components would go before the children.
    components_.clear();
}

std::unique_ptr<SceneObject> SceneObject::Make(std::string name) { return std::make_unique<SceneObject>(std::move(name)); }

// Under an inactive parent only the object's own flag changes: its state in the hierarchy stays
// false, the list stays empty and the world is not told.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<SceneObject*> changed;
    // A root counts as having an active parent.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (world_ && !changed.empty()) world_->ActivationChanged(changed);
}

// Updates the flags of the affected subtree and lists the changed objects, parents before
// children. A child switched off by itself stays false either way, so the walk stops there.
void SceneObject::RefreshActive(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;  // the subtree below depends only on this
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (auto& child : children_) child->RefreshActive(now, changed);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Position among the parent's children or the world's roots, found by a linear search; -1 if the
// list does not hold the object. A detached root gives 0. Siblings waiting for destruction still
// count under a parent.
int SceneObject::SiblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    if (world_) {
        const auto roots = world_->Roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
    }
    return 0;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Takes one name per turn: "Panel/Button" looks for "Panel" here, then for "Button" inside it. The
// first live child with a matching name is taken, with no return to a later namesake if the rest
// of the path fails. An empty path gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_)
            if (!child->destroying_ && child->name_ == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::CreateChild(std::string name) { return AddChild(Make(std::move(name))); }

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    if (!child) throw std::invalid_argument("AddChild: no object given");
    if (child->parent_ || child->world_) throw std::invalid_argument("AddChild: the object already has a place in a tree");
    // In a world the adoption is left to the World, which also has to create and enable the
    // components of the new subtree.
    if (world_) return world_->Adopt(std::move(child), this);
    SceneObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // No world means no callbacks, so the list of changes is dropped.
    std::vector<SceneObject*> ignored;
    raw->activeInHierarchy_ = !activeInHierarchy_;  // forces the refresh below to run
    raw->RefreshActive(activeInHierarchy_, ignored);
    return raw;
}

// Hands ownership of a direct child to the caller, or null if it is not one. Only the parent link
// is cleared; world_ stays set, which suits SetParent, where the object remains in the same world.
std::unique_ptr<SceneObject> SceneObject::Release(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

// The checks come before the first change, so a refused move leaves the tree as it was.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (!world_) throw std::logic_error("SetParent: '" + name_ + "' is not in a world; use AddChild to build a detached tree");
    if (parent == parent_) return;
    // IsChildOf is true for the object itself too, so this also refuses making an object its own
    // parent. Either case would form a cycle, and the walks up parent_ would not end.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("SetParent: '" + parent->name_ + "' lies inside '" + name_ + "'");
    if (parent && parent->world_ != world_)
        throw std::invalid_argument("SetParent: '" + parent->name_ + "' is not in the same world as '" + name_ + "'");

    // World values depend on the old ancestors, so they must be read before the object is
    // unlinked.
    const Vector3 position = Position();
    const Vector3 euler = EulerAngles();
    const Vector3 scale = LossyScale();

    // While the object is in neither list, this local pointer is its only owner.
    std::unique_ptr<SceneObject> self = parent_ ? parent_->Release(*this) : world_->TakeRoot(*this);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        world_->PutRoot(std::move(self));
    }
    // Local values are recomputed against the new parent: a world angle of 90 under a parent at 30
    // becomes 60, and a world scale of 2 under a parent scale of 0.5 becomes 4.
    if (worldPositionStays) {
        SetPosition(position);
        const Vector3 parentEuler = parent_ ? parent_->EulerAngles() : Vector3{};
        const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3{1, 1, 1};
        localEuler_ = euler - parentEuler;
        // A parent scale of zero cannot be divided out, so the world value is kept as the local
        // one.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
    }
    world_->StructureChanged();
    std::vector<SceneObject*> changed;
    // The new parent may differ in activation from the old one. This runs after relinking, so it
    // reads the new parent's state.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (!changed.empty()) world_->ActivationChanged(changed);
}

// Uses the parent's matrix, not the object's own, because localPosition_ is given in the parent's
// space.
Vector3 SceneObject::Position() const {
    return parent_ ? parent_->WorldMatrix().Apply(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vector3 worldPosition) {
    localPosition_ = parent_ ? parent_->WorldMatrix().Inverse().Apply(worldPosition) : worldPosition;
}

// The sum is not wrapped to one turn: 270 under 180 gives 450.
Vector3 SceneObject::EulerAngles() const {
    Vector3 sum;
    for (const SceneObject* o = this; o; o = o->parent_) sum = sum + o->localEuler_;
    return sum;
}

Vector3 SceneObject::LossyScale() const {
    Vector3 product{1, 1, 1};
    for (const SceneObject* o = this; o; o = o->parent_) product = Vector3::Scale(product, o->localScale_);
    return product;
}

// The local matrix stands on the right, so a point passes through the object's own transform
// before its ancestors'. Nothing is cached, so the local setters have nothing to invalidate, but
// the cost of a call grows with depth.
Affine SceneObject::WorldMatrix() const { return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix(); }

Bounds SceneObject::RendererBounds() const {
    if (const Renderer* r = GetComponent<Renderer>()) return r->WorldBounds();
    return {Position(), {}};
}

// The owner is set before the world hears of the component, so its callbacks can use Object(). On
// a detached object the component waits until CollectCreate picks it up.
Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    if (world_) {
        world_->StructureChanged();
        world_->Create(*c);
        // Tested after Create, because OnCreated may have deactivated or destroyed the object.
        if (activeInHierarchy_ && !destroying_) world_->Enable(*c);
    }
    return *c;
}

// The flag hides the component from GetComponent at once. In a world it stays in the list until
// the queue is handled, so loops over components_ are not disturbed; on a detached object it is
// deleted here and the caller's reference dangles. A second call during the wait does nothing.
void SceneObject::RemoveComponent(Component& component) {
    if (component.object_ != this) throw std::invalid_argument("RemoveComponent: the component belongs to another object");
    if (component.removed_) return;
    component.removed_ = true;
    if (world_) {
        world_->Queue(component);
        return;
    }
    // Never live, so no callbacks are owed.
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

void SceneObject::Destroy() {
    if (destroying_ || !world_) return;  // a detached tree is deleted by its owner
    // The whole subtree is flagged but only its top is queued, so a later Destroy on a descendant
    // returns early.
    MarkDestroying();
    world_->Queue(*this);
}

void SceneObject::MarkDestroying() {
    destroying_ = true;
    for (auto& child : children_) child->MarkDestroying();
}

// Components read the world through their owner, so only the objects need updating.
void SceneObject::SetWorldRecursive(World* world) {
    world_ = world;
    for (auto& child : children_) child->SetWorldRecursive(world);
}

// Gathers components without running callbacks, so the tree holds still during the walk. Parents
// come before children, the order promised for OnCreated, and the created_ test keeps a component
// from getting it twice.
void SceneObject::CollectCreate(std::vector<Component*>& out) {
    for (auto& c : components_)
        if (!c->created_ && !c->removed_) out.push_back(c.get());
    for (auto& child : children_) child->CollectCreate(out);
}

}  // namespace engine
