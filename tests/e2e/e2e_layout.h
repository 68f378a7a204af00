// Where the test scene puts its script labels, shared by the scene and the test that reads its screenshot.
#pragma once

#include <array>

namespace e2e {

// Interface units: one per logical pixel, y up, the origin at the screen's centre.
struct ScriptLabel {
    const char* name;      // the label's object
    const char* language;  // the column of its text
    float y;               // its centre
};
inline constexpr std::array<ScriptLabel, 4> kScriptLabels{{
    {"lblLatin", "en", 560},
    {"lblKorean", "ko", 440},
    {"lblJapanese", "ja", 320},
    {"lblThai", "th", 200},
}};
inline constexpr float kScriptLabelWidth = 900;
inline constexpr float kScriptLabelHeight = 100;
inline constexpr float kScriptLabelSize = 64;
// A stretch of the background with nothing on it, between the labels and the sushi.
inline constexpr float kEmptyTop = 120;
inline constexpr float kEmptyBottom = 20;

// A box on the logical screen (top-left origin, y down) from interface units.
struct ScreenBox {
    float x, y, w, h;
};
constexpr ScreenBox LabelBox(float centreY) {
    return {540 - kScriptLabelWidth / 2, 960 - centreY - kScriptLabelHeight / 2, kScriptLabelWidth, kScriptLabelHeight};
}
constexpr ScreenBox EmptyBox() { return {540 - kScriptLabelWidth / 2, 960 - kEmptyTop, kScriptLabelWidth, kEmptyTop - kEmptyBottom}; }

}  // namespace e2e
