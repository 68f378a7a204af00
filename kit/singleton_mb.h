// The persistent-singleton base: one instance of a component per world, found in the loaded scenes or made on first use.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/world.h"

namespace singleton_detail {
// "_" followed by the type's full name with its namespaces joined by dots.
std::string ObjectName(const std::type_info& type);
void ReportDuplicates();
}  // namespace singleton_detail

// T derives from SingletonMB<T>. The instance lives in the current world (there is no
// process-wide static), so every test's fresh world starts without one.
//
// instance(): the stored instance while it is live; otherwise the first live T in the
// loaded scenes (inactive objects included). More than one live T logs an error and keeps
// the first. None at all: a new object named "_<full type name>" is made with a T on it and
// marked to survive scene loads. Requires a current world (std::logic_error otherwise).
template <class T>
class SingletonMB : public engine::Component {
public:
    static T& instance();
    // Whether a live instance is stored; never makes one (false without a current world).
    static bool IsExistInstance();

private:
    struct Slot {
        engine::Ref<T> __instance;
    };
};

template <class T>
T& SingletonMB<T>::instance() {
    engine::World& world = engine::World::Current();
    Slot& slot = world.Slot<Slot>();
    if (T* live = slot.__instance.Get()) return *live;

    T* found = world.FindComponent<T>(true);
    slot.__instance = found;
    if (world.CountComponents<T>(true) > 1) {
        singleton_detail::ReportDuplicates();
    } else if (!found) {
        // Built detached and adopted, so that T's own callbacks already find it stored.
        auto object = engine::SceneObject::Make(singleton_detail::ObjectName(typeid(T)));
        T& made = object->template AddComponent<T>();
        slot.__instance = &made;
        world.DontDestroyOnLoad(*world.Adopt(std::move(object)));
    }
    return *slot.__instance.Get();
}

template <class T>
bool SingletonMB<T>::IsExistInstance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world && world->Slot<Slot>().__instance.Get() != nullptr;
}
