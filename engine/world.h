// The world: one process-wide, resettable owner of the scene tree, clock, timed steps, tweens, input, cameras and random generator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/gestures.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/tween.h"

namespace engine {

// Everything that would otherwise be process-wide lives in the current world, so a test
// builds a fresh World (virtual clock by default) and gets a fresh everything. Making a
// world makes it current; destroying it destroys its objects (with their callbacks) and
// makes the world that was current before it current again. While current it installs its
// random generator as the game's generator and its clock as the millisecond source.
//
// One frame (Tick):
//   1. the clock advances; queued pointer events become gestures (Gestures::ProcessFrame);
//   2. OnUpdate of every component of every active object, in tree order (objects made
//      during this phase are updated from the next frame on);
//   3. timed steps (Scheduler::RunTimedSteps);
//   4. tweens (Tweens::Advance);
//   5. the render hook, if one is set;
//   6. steps waiting for the end of the frame;
//   7. deferred destroys and component removals.
// An exception from a callback in any phase is logged (engine log, as an error) and the
// frame goes on.
//
// Scenes: objects belong to named scenes. LoadScene replaces every loaded scene by a new
// one (its objects are destroyed at the end of the frame) except objects marked with
// DontDestroyOnLoad, which survive every load.
class World {
public:
    explicit World(Clock clock = Clock::Virtual(), std::uint64_t seed = 1);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The current world; throws std::logic_error when there is none.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Scheduler& Steps() { return scheduler_; }
    Tweens& GetTweens() { return tweens_; }
    Gestures& GetGestures() { return gestures_; }
    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }
    Camera& MainCamera() { return mainCamera_; }            // the board, in world units
    Camera& InterfaceCamera() { return interfaceCamera_; }  // the interface, in UI units
    const Camera& CameraFor(View view) const { return view == View::Main ? mainCamera_ : interfaceCamera_; }
    RandomGenerator& Random() { return random_; }

    // One frame of dt seconds (the target frame time by default).
    void Tick(float dt = Clock::kTargetFrameTime);
    // Ticks frames of the target frame time until seconds have passed (at least one frame).
    // Throws std::out_of_range for a time that is not a number or needs more frames than
    // an int counts.
    void Run(float seconds);
    // The frames Run(seconds) ticks;
    static int FramesIn(float seconds);  // throws as Run does
    bool InFrame() const { return inFrame_; }
    // The application left the screen (true) or came back (false): every enabled component
    // hears OnApplicationPause, once per change.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return applicationPaused_; }
    void SetRenderHook(std::function<void(World&)> hook) { renderHook_ = std::move(hook); }

    // Objects. A null parent makes a root of the active scene.
    SceneObject* CreateObject(std::string name = {}, SceneObject* parent = nullptr);
    // Takes a detached tree into the world: OnCreated for all its components, then OnEnabled
    // for the active ones.
    SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object) { object.Destroy(); }
    // Carries out the pending destroys now (the frame loop does it at the end of each frame);
    // does nothing inside a frame.
    void FlushDestroyed();

    // Lookups over every loaded scene, in tree order; destroyed objects never count.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = true) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = true) const;
    template <class T>
    std::size_t CountComponents(bool includeInactive = true) const {
        return FindComponents<T>(includeInactive).size();
    }
    // The roots of every loaded scene, in the order they were made.
    std::vector<SceneObject*> Roots() const;

    // Scenes by name. A registered builder makes the scene's objects when it is loaded;
    // loading a name without one gives an empty scene.
    void RegisterScene(std::string name, std::function<void(World&)> build);
    void LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    // Marks the object's root to survive every later LoadScene.
    void DontDestroyOnLoad(SceneObject& object);
    bool SurvivesLoad(const SceneObject& object) const;

    // Per-world storage for what would otherwise be a static: one V per type, made on first
    // use, destroyed with the world after its objects (in reverse order of making).
    template <class V>
    V& Slot();

    // Called by scene objects.
    void Queue(SceneObject& object);
    void Queue(Component& component);
    void StructureChanged() { ++structureVersion_; }
    void Enable(Component& component);
    void Disable(Component& component);
    // Calls OnEnabled or OnDisabled on the components of the objects whose activity in the
    // hierarchy changed, parents first, and stops the steps that end with it.
    void ActivationChanged(const std::vector<SceneObject*>& changed);
    void Create(Component& component);

private:
    friend class SceneObject;

    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class V>
    struct SlotOf : SlotBase {
        V value;
    };

    template <class F>
    void VisitAll(F&& f, bool includeInactive) const;
    void UpdateComponents();
    void Teardown();
    void Install();
    SceneObject* PutRoot(std::unique_ptr<SceneObject> object);  // into the active scene
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& root);
    void DestroyNow(SceneObject& object);

    Clock clock_;
    RandomGenerator random_;
    Screen screen_;
    Camera mainCamera_;
    Camera interfaceCamera_;
    Scheduler scheduler_;
    Tweens tweens_;
    Gestures gestures_;
    std::function<void(World&)> renderHook_;
    bool inFrame_ = false;
    bool applicationPaused_ = false;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    int activeScene_ = 1;  // 0 is the scene of surviving objects
    std::string activeSceneName_;
    std::vector<std::pair<std::string, std::function<void(World&)>>> builders_;

    std::vector<std::weak_ptr<const void>> pendingObjectTokens_;
    std::vector<SceneObject*> pendingObjects_;
    std::vector<std::weak_ptr<const void>> pendingComponentTokens_;
    std::vector<Component*> pendingComponents_;

    std::uint64_t structureVersion_ = 1;
    std::uint64_t updateListVersion_ = 0;
    std::vector<Component*> updateList_;

    std::vector<std::pair<std::type_index, std::unique_ptr<SlotBase>>> slots_;

    World* previous_ = nullptr;
    RandomGenerator* previousRandom_ = nullptr;
    std::function<int()> previousMillisecond_;
    bool tornDown_ = false;
};

template <class F>
void World::VisitAll(F&& f, bool includeInactive) const {
    for (const auto& root : roots_)
        if (includeInactive || root->ActiveSelf()) root->Visit(f, includeInactive);
}

template <class T>
T* World::FindComponent(bool includeInactive) const {
    T* found = nullptr;
    VisitAll(
        [&](SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return !found;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    VisitAll(
        [&](SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class V>
V& World::Slot() {
    const std::type_index key(typeid(V));
    for (auto& [type, slot] : slots_)
        if (type == key) return static_cast<SlotOf<V>*>(slot.get())->value;
    slots_.emplace_back(key, std::make_unique<SlotOf<V>>());
    return static_cast<SlotOf<V>*>(slots_.back().second.get())->value;
}

}  // namespace engine
