// The pack plate and its button.
#include "shell/level_mark.h"

#include "catalogue/mode_type.h"
#include "catalogue/game_mode_control.h"
#include "shell/base/style.h"
#include "shell/game_manager.h"
#include "storage/user_storage.h"

namespace {

constexpr float kPlateWidth = 560;
constexpr float kPlateHeight = 140;

engine::Sprite& Plate(engine::SceneObject& parent, const char* name, float width, float height) {
    engine::SceneObject& object = *parent.CreateChild(name);
    auto& sprite = object.AddComponent<engine::Sprite>();
    sprite.width = width;
    sprite.height = height;
    sprite.depth = 1;
    return sprite;
}

}  // namespace

void LevelMark::Set() {
    int pack = UserStorage::CurStageType();
    if (pack == daily) pack = beginner;
    GameManager* manager = GameManager::instance();
    const bool level = GameManager::IsLevelMode(pack);
    const std::string picture = manager ? manager->GetPlatePicture(pack) : std::string();
    if (engine::Sprite* s = iconLevel.Get()) {
        s->Object().SetActive(level);
        if (level) s->picture = picture;
    }
    if (engine::Sprite* s = icon.Get()) {
        s->Object().SetActive(!level);
        if (!level) s->picture = picture;
    }
    // The name follows the interface language when it changes.
    if (engine::Label* l = lblName.Get()) {
        if (manager && manager->gameModeControl) UiStyle::Localize(*l, manager->gameModeControl->GetModeInfo(pack).name);
        else l->text.clear();
    }
}

LevelMark& LevelMark::Build(engine::SceneObject& parent, const std::string& name, float x, float y) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition({x, y, 0});
    auto& mark = object.AddComponent<LevelMark>();
    // Level plates are the wide wooden sign; the other packs' plates are their own art.
    mark.iconLevel = &Plate(object, "iconLevel", kPlateWidth, kPlateHeight);
    mark.icon = &Plate(object, "icon", kPlateWidth, kPlateHeight);
    engine::SceneObject& text = *object.CreateChild("lblName");
    text.SetLocalPosition({0, -6, 0});
    // Within the plate's light pill, between its end pieces.
    engine::Label& label = UiStyle::AddLabel(text, "", UiStyle::kFontHeader, 50, kPlateWidth * 0.56f, kPlateHeight - 50);
    label.shrinkToFit = true;
    label.depth = 2;
    mark.lblName = &label;
    return mark;
}

void TitlePlayButton::Init() {
    if (engine::Button* b = btnPlay.Get())
        b->onClick = [] {
            if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::SelectLevel);
        };
}

void TitlePlayButton::Set() {
    if (LevelMark* mark = levelMark.Get()) mark->Set();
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
