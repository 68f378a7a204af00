// The title's plate button.
#include "shell/title_play_button.h"

#include "kit/style.h"
#include "shell/game_manager.h"

namespace {

// The plate's size, as the pack plate draws it.
constexpr float kPlateWidth = 560;
constexpr float kPlateHeight = 140;

}  // namespace

void TitlePlayButton::Init() {
    if (engine::Button* b = btnPlay.Get())
        b->onClick = [] {
            if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::SelectLevel);
        };
}

void TitlePlayButton::Set() {
    if (LevelMark* mark = levelMark.Get()) {
        const GameManager* m = GameManager::instance();
        mark->modeControl = m ? m->gameModeControl : nullptr;
        mark->Set();
    }
}

TitlePlayButton& TitlePlayButton::Build(engine::SceneObject& parent, const std::string& name, float x, float y) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition({x, y, 0});
    auto& play = object.AddComponent<TitlePlayButton>();
    play.levelMark = &LevelMark::Build(object, "levelMark", 0, 0);
    // A touch area the size of the plate over it: the plate itself is the button.
    // On its own object: the transparent colour would otherwise fade the plate under it too.
    engine::Button& button = engine::MakeButton(*object.CreateChild("btnPlay"), UiStyle::kButtonPicture, kPlateWidth, kPlateHeight);
    button.normalColor = button.disabledColor = engine::Color{255, 255, 255, 0};
    play.btnPlay = &button;
    return play;
}
