// Scene objects and their components: the tree the world is made of, with its life-cycle callbacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/vector.h"

namespace engine {

class World;
class SceneObject;

// Something attached to a scene object and owned by it.
//
// Callbacks, in the order they come for one component:
//   OnCreated   once, when the component is live: at AddComponent on an object already in a
//               world, or when a detached tree holding it is added to a world (then every
//               component of the tree gets OnCreated, parents before children, before any
//               OnEnabled, so a component may look at its whole subtree);
//   OnEnabled   each time its object becomes active in the hierarchy (also right after
//               OnCreated when it already is);
//   OnUpdate    once per frame while its object is active in the hierarchy;
//   OnDisabled  each time its object stops being active in the hierarchy, and before
//               OnDestroyed when it was enabled;
//   OnDestroyed once, when its object is destroyed or the component is removed; both happen
//               at the end of the frame in which they were asked for.
// Besides, OnApplicationPause(true) comes to every enabled component when the application
// leaves the screen (sent to the background, minimised, or its window loses the focus), and
// OnApplicationPause(false) when it comes back.
// OnEnabled and OnDisabled strictly alternate, starting with OnEnabled.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *object_; }
    World* GetWorld() const;  // null while the object is not in a world
    // False once the component was removed or its object destroyed (even before the end of
    // the frame carries it out).
    bool IsLive() const;
    bool IsEnabled() const { return enabled_; }  // between OnEnabled and OnDisabled

    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    std::shared_ptr<const void> life_ = std::make_shared<char>();
    bool created_ = false;
    bool enabled_ = false;
    bool removed_ = false;
    bool destroyedCalled_ = false;
};

// A component that draws something and reports the box it covers.
class Renderer : public Component {
public:
    // The drawing's box in the object's own space.
    virtual Bounds LocalBounds() const = 0;
    // The same box carried into world space (the box around the transformed box).
    Bounds WorldBounds() const;
};

// A weak reference to a scene object or a component: empty once it is destroyed or removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT: converts like a pointer
        if (target) life_ = target->LifeToken();
    }

    T* Get() const { return target_ && !life_.expired() && target_->IsLive() ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

// One node of the scene tree: name, tag, activation, transform, sorting order, children and
// components. Objects in a world are made by World::CreateObject or CreateChild and owned by
// their parent (roots by the world); a detached tree (Make) is owned by whoever holds it
// until World::Adopt takes it.
class SceneObject {
public:
    explicit SceneObject(std::string name = {});
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // A detached object: no callbacks run until its tree is adopted by a world.
    static std::unique_ptr<SceneObject> Make(std::string name = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Order of drawing among objects of the same depth; larger is drawn later (on top).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Activation. An object is active in the hierarchy when it and all its ancestors are
    // active; only then do its components get per-frame callbacks.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // The tree.
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t index) const { return children_.at(index).get(); }
    int SiblingIndex() const;
    bool IsChildOf(const SceneObject& ancestor) const;  // true for the object itself
    // A descendant by a path of names ("Panel/Button"), inactive ones included; null if none.
    SceneObject* FindChild(std::string_view path) const;
    SceneObject* CreateChild(std::string name = {});
    SceneObject* AddChild(std::unique_ptr<SceneObject> child);
    // Moves this object under parent (null: a root of the world's active scene). With
    // worldPositionStays the object keeps its place on screen; otherwise its local values.
    // A parent inside this object's own subtree, or in another world, is refused
    // (std::invalid_argument).
    void SetParent(SceneObject* parent, bool worldPositionStays = true);

    // The transform: local values relative to the parent, world values in the world.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 LocalEulerAngles() const { return localEuler_; }  // degrees
    void SetLocalEulerAngles(Vector3 degrees) { localEuler_ = degrees; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    // Angles and scale summed and multiplied up the tree: exact for objects that turn about
    // z only, as 2D objects do.
    Vector3 EulerAngles() const;
    Vector3 LossyScale() const;
    Affine LocalMatrix() const { return Affine::Compose(localPosition_, localEuler_, localScale_); }
    Affine WorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldMatrix().Inverse().Apply(world); }

    // The world box of the object's first renderer; without one, an empty box at Position().
    Bounds RendererBounds() const;

    // Components. T is constructed from args; the object owns it.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object's and its descendants', parents before children; inactive descendants only
    // when asked for (this object always counts).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;  // this object or the nearest ancestor with one
    std::size_t ComponentCount() const { return components_.size(); }
    // Removes (and deletes) the component at the end of the frame; OnDisabled/OnDestroyed first.
    void RemoveComponent(Component& component);

    // Destroys this object and its subtree at the end of the current frame (or of the next
    // one when called between frames). From now on it is no longer found, updated or picked.
    void Destroy();
    bool IsDestroyed() const { return destroying_; }
    bool IsLive() const { return !destroying_; }
    World* GetWorld() const { return world_; }
    std::weak_ptr<const void> LifeToken() const { return life_; }

    // Visits this object and its descendants, parents before children; f returns false to
    // skip an object's children. The tree must not change during the visit.
    template <class F>
    void Visit(F&& f, bool includeInactive = true);

private:
    friend class World;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    void SetWorldRecursive(World* world);
    void RefreshActive(bool parentActive, std::vector<SceneObject*>& changed);
    void CollectCreate(std::vector<Component*>& out);
    void MarkDestroying();
    std::unique_ptr<SceneObject> Release(SceneObject& child);

    std::string name_;
    std::string tag_;
    int sortingOrder_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    int scene_ = 0;  // roots only: the world's scene the root belongs to
    SceneObject* parent_ = nullptr;
    World* world_ = nullptr;
    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const void> life_ = std::make_shared<char>();
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F>
void SceneObject::Visit(F&& f, bool includeInactive) {
    if (destroying_) return;
    if (!f(*this)) return;
    for (const auto& child : children_)
        if (includeInactive || child->activeSelf_) child->Visit(f, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (child->destroying_ || (!includeInactive && !child->activeSelf_)) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out = GetComponents<T>();
    for (const auto& child : children_) {
        if (child->destroying_ || (!includeInactive && !child->activeSelf_)) continue;
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
