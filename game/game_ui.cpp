// The game screen's labels, buttons and cards.
#include "game/game_ui.h"

#include "engine/render/fonts.h"

namespace game_ui {

engine::Label& AddLabel(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, const std::string& text,
                        float size, bool header, engine::Color color, int depth) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition(at);
    auto& label = object.AddComponent<engine::Label>();
    label.text = text;
    label.font = std::string(header ? engine::kFontRefHeader : engine::kFontRefNormal);
    label.fontSize = size;
    label.width = 900;
    label.height = size * 1.6f;
    label.depth = depth;
    label.SetColor(color);
    return label;
}

engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, float width,
                          float height, const std::string& caption, float captionSize) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition(at);
    engine::Button& button = engine::MakeButton(object, "art/button.svg", width, height, engine::Insets{60, 60, 60, 60});
    button.pressedPicture = "art/button_pressed.svg";
    button.disabledPicture = "art/button_disabled.svg";
    if (engine::Sprite* sprite = object.GetComponent<engine::Sprite>()) sprite->depth = 1;
    engine::Label& label = AddLabel(object, "lbl", {0, 4, 0}, caption, captionSize, true, kRice, 2);
    label.width = width - 40;
    label.shrinkToFit = true;
    return button;
}

engine::Label& Caption(engine::Button& button) { return *button.Object().FindChild("lbl")->GetComponent<engine::Label>(); }

RoundedBox& AddCard(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, float width, float height,
                    engine::Color color, int depth) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition(at);
    auto& card = object.AddComponent<RoundedBox>();
    card.width = width;
    card.height = height;
    card.color = color;
    card.radius = 0.22f;
    card.depth = depth;
    return card;
}

}  // namespace game_ui
