// The pack plate.
#include "game/level_mark.h"

#include "catalogue/game_mode_control.h"
#include "kit/mode_type.h"
#include "kit/style.h"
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
    const bool level = GameModeControl::IsLevelMode(pack);
    const std::string picture = modeControl ? modeControl->GetPlatePicture(pack) : std::string();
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
        if (modeControl) UiStyle::Localize(*l, modeControl->GetModeInfo(pack).name);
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
