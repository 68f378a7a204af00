// The world: the frame loop, the roots of the loaded scenes, deferred destroys and the current-world stack.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/guard.h"
#include "engine/log.h"

namespace engine {
namespace {

// Live worlds, the current one last. A world leaving makes the one below it current again,
// whatever order worlds are destroyed in.
std::vector<World*>& Stack() {
    static std::vector<World*> stack;
    return stack;
}

}  // namespace

namespace detail {

void ReportCallbackError(const char* where) noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string(where) + " failed: " + e.what());
    } catch (...) {
        LogError(std::string(where) + " failed with an unknown exception");
    }
}

}  // namespace detail

World::World(Clock clock, std::uint64_t seed)
    : clock_(std::move(clock)), random_(seed), scheduler_(clock_), tweens_(clock_), gestures_(*this) {
    interfaceCamera_.halfHeight = Screen::kLogicalHeight / 2;  // one interface unit per logical pixel
    previousRandom_ = SetGameRandom(nullptr);
    previousMillisecond_ = SetMillisecondSource({});
    Stack().push_back(this);
    Install();
}

World::~World() {
    Teardown();
    auto& stack = Stack();
    const bool wasCurrent = !stack.empty() && stack.back() == this;
    std::erase(stack, this);
    if (!wasCurrent) return;
    if (!stack.empty()) {
        stack.back()->Install();
    } else {
        SetGameRandom(previousRandom_);
        SetMillisecondSource(previousMillisecond_);
    }
}

World& World::Current() {
    if (Stack().empty()) throw std::logic_error("there is no current world");
    return *Stack().back();
}

World* World::CurrentOrNull() { return Stack().empty() ? nullptr : Stack().back(); }

void World::MakeCurrent() {
    std::erase(Stack(), this);
    Stack().push_back(this);
    Install();
}

void World::Install() {
    SetGameRandom(&random_);
    SetMillisecondSource([this] { return clock_.Millisecond(); });
}

void World::Teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Callbacks of the last objects may still reach for the current world.
    World* const before = CurrentOrNull();
    if (before != this) MakeCurrent();
    for (auto& root : roots_) root->MarkDestroying();
    // Callbacks may make objects while others go; a bounded number of rounds ends it.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        std::vector<SceneObject*> doomed;
        for (auto& root : roots_) {
            root->MarkDestroying();
            doomed.push_back(root.get());
        }
        for (SceneObject* root : doomed) DestroyNow(*root);
    }
    roots_.clear();
    pendingObjects_.clear();
    pendingObjectTokens_.clear();
    pendingComponents_.clear();
    pendingComponentTokens_.clear();
    while (!slots_.empty()) slots_.pop_back();
    if (before && before != this) before->MakeCurrent();
}

void World::Tick(float dt) {
    if (inFrame_) throw std::logic_error("World::Tick called inside a frame");
    inFrame_ = true;
    clock_.Advance(dt);
    detail::Guarded("Gestures", [&] { gestures_.ProcessFrame(); });
    UpdateComponents();
    scheduler_.RunTimedSteps();
    tweens_.Advance();
    if (renderHook_) detail::Guarded("Rendering", [&] { renderHook_(*this); });
    scheduler_.RunEndOfFrame();
    inFrame_ = false;
    FlushDestroyed();
}

int World::FramesIn(float seconds) {
    const double frames = std::ceil(static_cast<double>(seconds) / Clock::kTargetFrameTime - 1e-4);
    if (!(frames <= std::numeric_limits<int>::max()))  // also refuses NaN
        throw std::out_of_range("World::Run: " + std::to_string(seconds) + " seconds is more frames than a run counts");
    return std::max(1, static_cast<int>(std::max(frames, 0.0)));
}

void World::Run(float seconds) {
    for (int i = FramesIn(seconds); i > 0; --i) Tick();
}

void World::SetApplicationPaused(bool paused) {
    if (applicationPaused_ == paused) return;
    applicationPaused_ = paused;
    // A finger on the screen as the application leaves it is lifted where it was.
    if (paused && gestures_.IsDown()) gestures_.PointerUp(gestures_.PointerPosition());
    // What a handler opens or destroys must not disturb the walk: take the list first and
    // skip whatever is gone or disabled by the time its turn comes.
    std::vector<std::pair<Component*, std::weak_ptr<const void>>> listeners;
    VisitAll(
        [&](SceneObject& o) {
            for (auto& c : o.components_)
                if (c->enabled_) listeners.emplace_back(c.get(), c->LifeToken());
            return true;
        },
        false);
    for (const auto& listener : listeners) {
        Component* c = listener.first;
        if (listener.second.expired() || !c->enabled_ || c->removed_ || c->object_->destroying_) continue;
        detail::Guarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void World::UpdateComponents() {
    if (updateListVersion_ != structureVersion_) {
        updateList_.clear();
        VisitAll(
            [&](SceneObject& o) {
                for (auto& c : o.components_) updateList_.push_back(c.get());
                return true;
            },
            true);
        updateListVersion_ = structureVersion_;
    }
    // Destroys wait for the end of the frame, so every pointer here stays valid.
    for (std::size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Component* c = updateList_[i];
        if (!c->enabled_ || c->removed_ || c->object_->destroying_ || !c->object_->activeInHierarchy_) continue;
        try {
            c->OnUpdate();
        } catch (...) {
            detail::ReportCallbackError("OnUpdate");
        }
    }
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(SceneObject::Make(std::move(name)), parent);
}

SceneObject* World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    if (!tree) throw std::invalid_argument("Adopt: no object given");
    if (tree->world_ || tree->parent_) throw std::invalid_argument("Adopt: '" + tree->name_ + "' already has a place in a tree");
    if (parent && parent->world_ != this) throw std::invalid_argument("Adopt: the parent is not in this world");
    SceneObject* raw = tree.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(tree));
    } else {
        PutRoot(std::move(tree));
    }
    raw->SetWorldRecursive(this);
    std::vector<SceneObject*> ignored;
    const bool parentActive = parent ? parent->activeInHierarchy_ : true;
    raw->activeInHierarchy_ = !(parentActive && raw->activeSelf_);  // forces the refresh below to run
    raw->RefreshActive(parentActive, ignored);
    if (parent && parent->destroying_) raw->MarkDestroying();
    StructureChanged();

    std::vector<Component*> created;
    raw->CollectCreate(created);
    for (Component* c : created) Create(*c);
    std::vector<Component*> all;
    raw->Visit(
        [&](SceneObject& o) {
            for (auto& c : o.components_) all.push_back(c.get());
            return true;
        },
        true);
    for (Component* c : all)
        if (c->object_->activeInHierarchy_ && !c->object_->destroying_) Enable(*c);
    return raw;
}

SceneObject* World::PutRoot(std::unique_ptr<SceneObject> object) {
    object->scene_ = activeScene_;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
    return roots_.back().get();
}

std::unique_ptr<SceneObject> World::TakeRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void World::Create(Component& c) {
    if (c.created_ || c.removed_) return;
    c.created_ = true;
    detail::Guarded("OnCreated", [&] { c.OnCreated(); });
}

void World::Enable(Component& c) {
    if (!c.created_ || c.enabled_ || c.removed_ || !c.object_->activeInHierarchy_) return;
    c.enabled_ = true;
    detail::Guarded("OnEnabled", [&] { c.OnEnabled(); });
}

void World::Disable(Component& c) {
    if (!c.enabled_) return;
    c.enabled_ = false;
    detail::Guarded("OnDisabled", [&] { c.OnDisabled(); });
}

void World::ActivationChanged(const std::vector<SceneObject*>& changed) {
    // Copies: callbacks may add components while we walk.
    std::vector<Component*> components;
    for (SceneObject* o : changed) {
        if (!o->activeInHierarchy_) scheduler_.OwnerDisabled(*o);
        for (auto& c : o->components_) components.push_back(c.get());
    }
    for (Component* c : components) {
        if (c->object_->activeInHierarchy_)
            Enable(*c);
        else
            Disable(*c);
    }
}

void World::Queue(SceneObject& object) {
    pendingObjects_.push_back(&object);
    pendingObjectTokens_.push_back(object.LifeToken());
}

void World::Queue(Component& component) {
    pendingComponents_.push_back(&component);
    pendingComponentTokens_.push_back(component.LifeToken());
}

void World::FlushDestroyed() {
    if (inFrame_) return;
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto components = std::exchange(pendingComponents_, {});
        auto componentTokens = std::exchange(pendingComponentTokens_, {});
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (componentTokens[i].expired()) continue;
            Component* c = components[i];
            SceneObject* owner = c->object_;
            Disable(*c);
            if (c->created_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                detail::Guarded("OnDestroyed", [component = c] { component->OnDestroyed(); });
            }
            std::erase_if(owner->components_, [&](const auto& p) { return p.get() == c; });
            StructureChanged();
        }
        auto objects = std::exchange(pendingObjects_, {});
        auto objectTokens = std::exchange(pendingObjectTokens_, {});
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!objectTokens[i].expired()) DestroyNow(*objects[i]);
    }
}

void World::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    std::vector<std::pair<Component*, std::weak_ptr<const void>>> components;
    for (SceneObject* o : subtree)
        for (auto& c : o->components_) components.emplace_back(c.get(), c->LifeToken());
    for (auto& [c, token] : components)
        if (!token.expired()) Disable(*c);
    for (SceneObject* o : subtree) scheduler_.OwnerDestroyed(*o);
    for (auto& [c, token] : components)
        if (!token.expired() && c->created_ && !c->destroyedCalled_) {
            c->destroyedCalled_ = true;
            detail::Guarded("OnDestroyed", [component = c] { component->OnDestroyed(); });
        }
    std::unique_ptr<SceneObject> owned = object.parent_ ? object.parent_->Release(object) : TakeRoot(object);
    StructureChanged();
    owned.reset();
}

SceneObject* World::FindObject(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    VisitAll(
        [&](SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
            return !found;
        },
        includeInactive);
    return found;
}

SceneObject* World::FindWithTag(std::string_view tag, bool includeInactive) const {
    SceneObject* found = nullptr;
    VisitAll(
        [&](SceneObject& o) {
            if (!found && o.Tag() == tag) found = &o;
            return !found;
        },
        includeInactive);
    return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    VisitAll(
        [&](SceneObject& o) {
            if (o.Tag() == tag) out.push_back(&o);
            return true;
        },
        includeInactive);
    return out;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (const auto& root : roots_)
        if (!root->destroying_) out.push_back(root.get());
    return out;
}

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(build);
            return;
        }
    builders_.emplace_back(std::move(name), std::move(build));
}

void World::LoadScene(const std::string& name) {
    for (auto& root : roots_)
        if (root->scene_ != 0) root->Destroy();
    ++activeScene_;
    activeSceneName_ = name;
    for (auto& [n, build] : builders_)
        if (n == name) {
            auto copy = build;  // the builder may register scenes
            copy(*this);
            break;
        }
}

void World::DontDestroyOnLoad(SceneObject& object) {
    if (object.world_ != this) throw std::invalid_argument("DontDestroyOnLoad: the object is not in this world");
    object.Root().scene_ = 0;
}

bool World::SurvivesLoad(const SceneObject& object) const {
    const SceneObject* o = &object;
    while (o->parent_) o = o->parent_;
    return o->world_ == this && o->scene_ == 0;
}

}  // namespace engine
