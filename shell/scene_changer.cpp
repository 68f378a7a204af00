// The two phases of a screen change.
#include "shell/scene_changer.h"

#include <stdexcept>
#include <string>

#include "catalogue/global_data.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/panel_transition.h"
#include "kit/style.h"
#include "storage/user_storage.h"

void SceneChanger::Init() {
    for (const auto& ref : scenes)
        if (SceneBase* scene = ref.Get()) {
            scene->Init();
            scene->Hide();
        }
}

SceneBase& SceneChanger::SceneAt(SceneType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw std::out_of_range("SceneChanger: no scene list entry for value " + std::to_string(index));
    SceneBase* scene = scenes[static_cast<std::size_t>(index)].Get();
    if (!scene) throw std::out_of_range("SceneChanger: no scene for " + std::string(EnumName(type)));
    return *scene;
}

void SceneChanger::ChangeTo(SceneType type) {
    SceneBase& next = SceneAt(type);
    PopupControl* control = popupControl.Get();
    if (!control) throw std::logic_error("SceneChanger: no popup control to run the transition");
    auto* transition = control->Open<PanelTransition>(PopupType::transition);
    if (!transition) return;  // a transition is still running: the request is dropped
    engine::Ref<SceneChanger> self(this);
    engine::Ref<SceneBase> target(&next);
    transition->Set([self, target] {
        if (!self || !target) return;
        self->Switch(*target.Get());
        // What the screen set on entering is made while the curtain holds over it, before
        // what is still waiting from the fall.
        engine::WidgetLayer::For(*self->GetWorld()).MakeTextsSoon(target->Object(), kTextsUnderCurtainPerFrame);
    });
    // The next screen's texts are made while the curtain falls over this one, a couple a
    // frame, rather than all on the frame it shows under the curtain.
    UiStyle::MakeTextsAhead(next.Object(), 2);
    // The first screen has nothing before it to hide: the curtain starts down, so the
    // splash's last picture is followed by the curtain rather than by an empty screen.
    if (!curScene) transition->CoverAtOnce();
}

void SceneChanger::Switch(SceneBase& next) {
    if (SceneBase* current = curScene.Get()) {
        prevScene = current;
        current->Exit();
        current->Hide();
    }
    curScene = &next;
    next.Show();
    next.Enter();
}

void SceneChanger::ChangeToPrev() {
    if (SceneBase* prev = prevScene.Get()) ChangeTo(prev->GetSceneType());
}

void SceneChanger::ChangeToSelectStage(ModeType stageType) {
    GlobalData::CurStageType(stageType);
    ChangeTo(SceneType::SelectStage);
}

void SceneChanger::ChangeToGame(int stageID, bool atOnce) {
    GlobalData::CurStageID(stageID);
    UserStorage::CurStageType(GlobalData::CurStageType());
    if (atOnce) Switch(SceneAt(SceneType::Game));
    else ChangeTo(SceneType::Game);
}

void SceneChanger::ChangeToDailyPuzzle() {
    GlobalData::CurStageType(daily);
    ChangeTo(SceneType::DailyPuzzle);
}

SceneType SceneChanger::GetCurSceneType() const {
    const SceneBase* current = curScene.Get();
    return current ? current->GetSceneType() : SceneType::none;
}

void SceneChanger::ChangeToLobby() { engine::World::Current().LoadScene(LOBBY_SCENE); }
