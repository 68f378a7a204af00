// The game screen's shared style: text colours, cards and buttons built the same way everywhere on it.
#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/block_looks.h"

namespace game_ui {

inline constexpr engine::Color kTextDark{0x3B, 0x2A, 0x1A, 255};
inline constexpr engine::Color kRice{0xFF, 0xFD, 0xF7, 255};
inline constexpr engine::Color kAccent{0xFF, 0x6B, 0x57, 255};

engine::Label& AddLabel(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, const std::string& text,
                        float size, bool header = false, engine::Color color = kTextDark, int depth = 2);
// A pill button with a caption; the caption is the child "lbl".
engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, float width,
                          float height, const std::string& caption, float captionSize = 46);
// The caption label of a button made by AddButton.
engine::Label& Caption(engine::Button& button);
// A soft rounded card.
RoundedBox& AddCard(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, float width, float height,
                    engine::Color color, int depth = 0);

}  // namespace game_ui
