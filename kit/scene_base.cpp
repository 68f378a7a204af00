// Showing, hiding, entering and leaving a screen.
#include "kit/scene_base.h"

#include "engine/world.h"
#include "kit/event_bus.h"

using Marlo::EventBusSystem::EventBus;

namespace {
struct SleepSetting {
    SleepTimeout timeout = SleepTimeout::SystemSetting;
};
}  // namespace

void SceneBase::Init() {
    if (engine::SceneObject* root = uiRoot.Get()) root->SetActive(false);
}

void SceneBase::Show() {
    Object().SetActive(true);
    if (engine::SceneObject* root = uiRoot.Get()) root->SetActive(true);
}

void SceneBase::Hide() {
    Object().SetActive(false);
    if (engine::SceneObject* root = uiRoot.Get()) root->SetActive(false);
}

void SceneBase::Enter() {
    SetSleepTimeout(SleepTimeout::SystemSetting);
    EventBus::Subscribe(this, &SceneBase::OnGameEvent);
}

void SceneBase::Exit() { EventBus::Unsubscribe(this, &SceneBase::OnGameEvent); }

void SceneBase::OnGameEvent(GameEventType) {}

SleepTimeout SceneBase::GetSleepTimeout() { return engine::World::Current().Slot<SleepSetting>().timeout; }

void SceneBase::SetSleepTimeout(SleepTimeout timeout) { engine::World::Current().Slot<SleepSetting>().timeout = timeout; }
