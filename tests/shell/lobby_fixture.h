// A fresh world holding the scene changer, the popup control with real and test popups, and a journal of screens, callbacks and bus events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/panel_transition.h"
#include "kit/popup_control.h"
#include "kit/scene_base.h"
#include "kit/style.h"
#include "shell/scene_changer.h"
#include "storage/encrypted_prefs.h"

namespace shelltest {

// Writes "<scene>:<step>" for each life-cycle step; Enter dispatches ChangeScene as every
// real screen does.
class JournalScene : public SceneBase {
public:
    JournalScene(SceneType type, std::vector<std::string>& journal) : type_(type), journal_(journal) {}
    SceneType GetSceneType() const override { return type_; }
    void Init() override { Note("Init"), SceneBase::Init(); }
    void Show() override { Note("Show"), SceneBase::Show(); }
    void Hide() override { Note("Hide"), SceneBase::Hide(); }
    void Enter() override {
        SceneBase::Enter();
        Note("Enter");
        Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::ChangeScene, type_);
    }
    void Exit() override { Note("Exit"), SceneBase::Exit(); }
    void OnGameEvent(GameEventType e) override { Note(std::string("event ") + std::string(EnumName(e))); }

private:
    void Note(const std::string& step) { journal_.push_back(std::string(EnumName(type_)) + ":" + step); }
    SceneType type_;
    std::vector<std::string>& journal_;
};

// A popup with two panels (authored depths 5 and 2, so that sorting shows) and, when asked,
// one opening tween of kOpen seconds on a direct child.
class TestPopup : public PopupBase {
public:
    static constexpr float kOpen = 0.2f;
    bool canClose = true;
    bool CanClose() override { return canClose; }
};

class LobbyTest : public ::testing::Test {
protected:
    LobbyTest() {
        previousSink_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        EncryptedPrefs::SetStore(&store);
        engine::WidgetLayer::For(world).Attach(world, nullptr);  // picking depths every frame
        engine::SceneObject& lobby = *world.CreateObject("Lobby");
        managers = lobby.CreateChild("Managers");
        popupControl = &managers->AddComponent<PopupControl>();
        sceneChanger = &managers->AddComponent<SceneChanger>();
        sceneChanger->popupControl = popupControl;
        screens = lobby.CreateChild("Screens");
        popupsRoot = lobby.CreateChild("Popups");
        popupControl->block = &UiStyle::MakeBlocker(lobby);
        transition = &PanelTransition::Build(*popupsRoot);
        popupControl->popups[static_cast<int>(PopupType::transition)] = transition;
        Marlo::EventBusSystem::EventBus::Subscribe(Marlo::EventBusSystem::ParamHandler<GameEventType>{
            Marlo::EventBusSystem::HandlerIdentity{.receiver = this},
            [this](GameEventType e, const Marlo::EventBusSystem::EventParam& p) {
                if (e == GameEventType::OpenPanel || e == GameEventType::ClosePanel || e == GameEventType::CloseEndPanel ||
                    e == GameEventType::ChangeScene || e == GameEventType::ChangeStageType)
                    journal.push_back(std::string(EnumName(e)) + " " + p.Text());
            }});
    }
    ~LobbyTest() override { engine::SetLogSink(previousSink_); }

    // A screen of type with an interface root, put into the changer's list.
    JournalScene& AddScene(SceneType type) {
        engine::SceneObject& object = *screens->CreateChild(std::string(EnumName(type)));
        auto& scene = object.AddComponent<JournalScene>(type, journal);
        scene.uiRoot = object.CreateChild("uiRoot");
        sceneChanger->scenes[static_cast<int>(type)] = &scene;
        return scene;
    }

    // A test popup for type; its opening tween scales a direct child.
    TestPopup& AddPopup(PopupType type, bool withTween = true) {
        engine::SceneObject& object = *popupsRoot->CreateChild(std::string(EnumName(type)));
        engine::SceneObject& top = *object.CreateChild("top");
        top.AddComponent<engine::Panel>().depth = 5;
        engine::SceneObject& back = *object.CreateChild("back");
        back.AddComponent<engine::Panel>().depth = 2;
        if (withTween) {
            auto& grow = back.AddComponent<engine::ScaleTween>();
            grow.from = {0.5f, 0.5f, 1};
            grow.duration = TestPopup::kOpen;
        }
        auto& popup = object.AddComponent<TestPopup>();
        popupControl->popups[static_cast<int>(type)] = &popup;
        return popup;
    }

    // The depths of the popup's panels, in its panels' order.
    std::vector<int> Depths(PopupType type) const {
        std::vector<int> out;
        for (const auto& p : popupControl->PopupAt(type).panels) out.push_back(p->depth);
        return out;
    }

    // The bus's popup and scene events of the journal, without the screens' own lines.
    std::vector<std::string> BusEvents() const {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.find(':') == std::string::npos) out.push_back(line);
        return out;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick();
    }
    // Frames until the transition has run its course.
    void RunTransition() { world.Run(UiStyle::kTransitionCover + UiStyle::kTransitionHold + UiStyle::kTransitionUncover + 0.1f); }

    std::vector<std::string> journal;  // before the world: objects may still write while it goes
    engine::MemoryKeyValueStore store;
    engine::World world;
    std::vector<std::string> errors;
    engine::SceneObject* managers = nullptr;
    engine::SceneObject* screens = nullptr;
    engine::SceneObject* popupsRoot = nullptr;
    PopupControl* popupControl = nullptr;
    SceneChanger* sceneChanger = nullptr;
    PanelTransition* transition = nullptr;

private:
    engine::LogSink previousSink_;
};

}  // namespace shelltest
