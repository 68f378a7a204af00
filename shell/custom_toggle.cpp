// The pill switch: its two faces and the flip.
#include "shell/custom_toggle.h"

#include <algorithm>

#include "engine/widgets/sprite.h"
#include "kit/style.h"

namespace {

constexpr float kWidth = 230;
constexpr float kHeight = 120;
constexpr float kKnob = 88;

// One face of the switch: the pill, the knob on its side and the state's word on the other.
engine::SceneObject& Face(engine::SceneObject& parent, const char* name, bool on) {
    engine::SceneObject& face = *parent.CreateChild(name);
    auto& pill = face.AddComponent<engine::Sprite>();
    pill.picture = on ? UiStyle::kButtonPicture : UiStyle::kButtonQuietPicture;
    pill.border = UiStyle::kButtonBorder;
    pill.width = kWidth;
    pill.height = kHeight;
    pill.depth = 2;
    const float side = (kWidth - kKnob) / 2 - 16;
    engine::SceneObject& knob = *face.CreateChild("imgKnob");
    knob.SetLocalPosition({on ? side : -side, 4, 0});
    auto& disc = knob.AddComponent<FilledRect>();
    disc.width = disc.height = kKnob;
    disc.radius = kKnob / 2;
    disc.SetColor(on ? UiStyle::kRice : UiStyle::kRiceShade);
    disc.depth = 3;
    // The word keeps to the free side, between the pill's rim and the knob, however long
    // the language's word is.
    const float outer = kWidth / 2 - 18, inner = side - kKnob / 2 - 8;
    engine::SceneObject& word = *face.CreateChild("lblState");
    word.SetLocalPosition({on ? (inner - outer) / 2 : (outer - inner) / 2, 4, 0});
    engine::Label& label = UiStyle::AddText(word, on ? "MJ_SETTINGS_ON" : "MJ_SETTINGS_OFF", UiStyle::kFontHeader, 36,
                                            outer + inner, kHeight - 30);
    label.shrinkToFit = true;
    label.SetColor(on ? UiStyle::kRice : UiStyle::kTextDark);
    label.depth = 3;
    return face;
}

}  // namespace

void CustomToggle::On(bool value) {
    on = value;
    Show();
}

void CustomToggle::OnClick() {
    on = !on;
    Show();
    onClick(on);
}

void CustomToggle::Show() {
    if (engine::SceneObject* o = imgOn.Get()) o->SetActive(on);
    if (engine::SceneObject* o = imgOff.Get()) o->SetActive(!on);
}

CustomToggle& CustomToggle::Build(engine::SceneObject& parent, const std::string& name, float x, float y) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition({x, y, 0});
    engine::SceneObject& onFace = Face(object, "imgOn", true);
    engine::SceneObject& offFace = Face(object, "imgOff", false);
    // The touch area covers both faces: a transparent sprite on an object of its own (its
    // colour would fade everything under it).
    engine::Button& button =
        engine::MakeButton(*object.CreateChild("btnToggle"), UiStyle::kButtonPicture, kWidth, std::max(kHeight, UiStyle::kMinTouch));
    button.normalColor = button.disabledColor = engine::Color{255, 255, 255, 0};
    auto& toggle = object.AddComponent<CustomToggle>();
    toggle.imgOn = &onFace;
    toggle.imgOff = &offFace;
    toggle.button = &button;
    button.onClick = [t = engine::Ref<CustomToggle>(&toggle)] {
        if (t) t->OnClick();
    };
    toggle.Show();
    return toggle;
}
