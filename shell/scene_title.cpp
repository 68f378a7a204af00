// The title's widgets, its buttons and what entering and leaving it starts and stops.
#include "shell/scene_title.h"

#include <fmt/format.h>

#include "catalogue/mode_type.h"
#include "engine/tween.h"
#include "shell/base/easing_util.h"
#include "shell/base/event_bus.h"
#include "shell/base/style.h"
#include "shell/game_manager.h"
#include "shell/menu_parts.h"
#include "storage/user_storage.h"
#include "time/daily_puzzle_checker.h"

using Marlo::EventBusSystem::EventBus;

namespace {

constexpr int kCharacterCount = 16;  // the character art shipped

}  // namespace

std::string SceneTitle::PlayerPicture(int playerID) {
    if (playerID < 1 || playerID > kCharacterCount) playerID = 1;
    return fmt::format("art/game/characters/Sushi_{:02}_Open.svg", playerID);
}

void SceneTitle::Init() {
    SceneBase::Init();
    btnStartPlay->onClick = [] {
        if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::SelectLevel);
    };
    btnOption->SetEnabled(false);
}

void SceneTitle::Enter() {
    SceneBase::Enter();
    if (engine::Sprite* s = curPlayer.Get()) s->picture = PlayerPicture(UserStorage::CurPlayer());
    // The pack the user plays now, as on the stage list (the daily pack shows as the first level).
    int pack = UserStorage::CurStageType();
    if (pack == daily) pack = beginner;
    if (GameManager* m = GameManager::instance()) {
        if (engine::Sprite* s = levelMark.Get()) s->picture = m->GetPlatePicture(pack);
        if (engine::Label* l = lblLevelMark.Get()) l->text = m->GetModeName(pack);
    }
    if (DailyPuzzleChecker::IsExistInstance()) DailyPuzzleChecker::instance().TurnOn();
    EventBus::Dispatch(GameEventType::ChangeScene, SceneType::title);
}

void SceneTitle::Exit() {
    if (DailyPuzzleChecker::IsExistInstance()) DailyPuzzleChecker::instance().TurnOff();
    SceneBase::Exit();
}

SceneTitle& SceneTitle::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("SceneTitle");
    engine::SceneObject& root = menu::ScreenRoot(object);
    SceneTitle& screen = object.AddComponent<SceneTitle>();
    screen.uiRoot = &root;

    menu::Picture(root, "imgLogo", UiStyle::kLogoPicture, 0, 440, 820, 820);

    // The user's sushi hops in place, waiting for the next puzzle.
    engine::Sprite& hero = menu::Picture(root, "imgPlayer", PlayerPicture(1), 0, -140, 480, 240, 2);
    screen.curPlayer = &hero;
    engine::MoveTo(hero.Object(), {0, -100, 0}, 0.6f,
                   {.name = "hop", .easing = EasingUtil::QuadOut, .loop = engine::TweenLoop::PingPong});

    // The plate of the current pack sits above the play button.
    engine::Sprite& plate = menu::Picture(root, "imgLevelMark", "art/game/plates/level.svg", 0, -380, 560, 140, 1);
    screen.levelMark = &plate;
    engine::SceneObject& plateText = *plate.Object().CreateChild("lblLevelMark");
    plateText.SetLocalPosition({0, -6, 0});
    engine::Label& plateLabel = UiStyle::AddLabel(plateText, "", UiStyle::kFontHeader, 50, 480, 80);
    plateLabel.depth = 2;
    screen.lblLevelMark = &plateLabel;

    engine::Button& play = UiStyle::AddButton(root, "btnStartPlay", "MJ_TITLE_PLAY", 620);
    play.Object().SetLocalPosition({0, -560, 0});
    screen.btnStartPlay = &play;
    engine::ScaleTo(play.Object(), {1.05f, 1.05f, 1}, 0.9f,
                    {.name = "breathe", .easing = EasingUtil::SineInOut, .loop = engine::TweenLoop::PingPong});

    engine::Button& option = UiStyle::AddButton(root, "btnOption", "MJ_SETTINGS_TITLE", 420, true);
    option.Object().SetLocalPosition({0, -760, 0});
    screen.btnOption = &option;
    return screen;
}
