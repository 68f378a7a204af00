// The interface's shared look: colours, fonts, sizes and timings, and the builders of the standard pieces every screen and popup is made of.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/fonts.h"
#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"

namespace engine {
class Sprite;
class Localization;
}

// A plain rectangle in the object's colour (rounded when radius is set): backdrops, bars.
class FilledRect : public engine::Widget {
public:
    float radius = 0;  // in the widget's units
    void Draw(engine::Canvas& canvas, const engine::WidgetPlacement& at) override;
};

// Keeps a label showing the text of a localisation key in the current language: looked up
// each time the label's object becomes active, and again for the labels shown at a language
// change (G::RefreshTexts), so every label reads the new language from then on. With args, the key's text is a
// format ("Stage {0}") filled with them.
class LocalizedLabel : public engine::Component {
public:
    std::string key;
    std::vector<std::string> args;
    void Refresh();

protected:
    void OnEnabled() override { Refresh(); }
};

class UiStyle {
public:
    UiStyle() = delete;

    // ---- palette ----
    static constexpr engine::Color kCream{0xFF, 0xF6, 0xE8, 255};
    static constexpr engine::Color kRice{0xFF, 0xFD, 0xF7, 255};
    static constexpr engine::Color kRiceShade{0xED, 0xE6, 0xD6, 255};
    static constexpr engine::Color kTextDark{0x3B, 0x2A, 0x1A, 255};
    static constexpr engine::Color kAccent{0xFF, 0x6B, 0x57, 255};
    static constexpr engine::Color kAccentPressed{0xE0, 0x52, 0x3F, 255};
    static constexpr engine::Color kWood{0xE9, 0xC9, 0x8F, 255};
    static constexpr engine::Color kNori{0x1F, 0x3B, 0x2D, 255};
    // The dimmed screen under a popup: the dark text colour at this alpha.
    static constexpr float kDimAlpha = 0.55f;

    // ---- fonts ----
    static constexpr std::string_view kFontHeader = engine::kFontRefHeader;
    static constexpr std::string_view kFontNormal = engine::kFontRefNormal;
    static constexpr float kTitleSize = 66;
    static constexpr float kBodySize = 46;
    static constexpr float kButtonTextSize = 50;

    // ---- sizes, in interface units (one per logical pixel of the 1080 x 1920 screen) ----
    static constexpr float kScreenWidth = 1080;
    static constexpr float kScreenHeight = 1920;
    static constexpr float kMinTouch = 120;
    static constexpr float kButtonWidth = 340;
    static constexpr float kButtonHeight = 140;
    static constexpr float kCardWidth = 880;
    static constexpr float kCardPadding = 64;
    static constexpr float kSpacing = 40;
    static constexpr float kTitleHeight = 96;

    // ---- art ----
    static constexpr const char* kButtonPicture = "art/button.svg";
    static constexpr const char* kButtonPressedPicture = "art/button_pressed.svg";
    static constexpr const char* kButtonQuietPicture = "art/button_disabled.svg";
    static constexpr const char* kCardPicture = "art/panel.svg";
    static constexpr const char* kBackgroundPicture = "art/game/backgrounds/default.svg";
    static constexpr const char* kLogoPicture = "art/logo.svg";
    static constexpr engine::Insets kButtonBorder{56, 56, 56, 56};
    static constexpr engine::Insets kCardBorder{80, 80, 80, 80};

    // ---- motion, in seconds ----
    static constexpr float kPopupOpen = 0.2f;        // scale-up with an ease-out back, closed in reverse
    static constexpr float kPopupOpenScale = 0.7f;   // where the scale-up starts
    static constexpr float kTransitionCover = 0.3f;
    static constexpr float kTransitionHold = 0.1f;
    static constexpr float kTransitionUncover = 0.3f;

    // ---- depths ----
    // The input blocker sits over every popup, the loading popup included.
    static constexpr int kBlockDepth = 5000;

    // ---- texts ----
    // The current world's texts; without any, a key shows itself.
    static void SetTexts(const engine::Localization* texts);
    static std::string Text(const std::string& key);

    // ---- builders ----
    // A label of a fixed text (already localised, or a name) in the dark text colour.
    static engine::Label& AddLabel(engine::SceneObject& object, const std::string& text, std::string_view font, float size,
                                   float width, float height);
    // A picture named name under parent at `at`, drawn width × height at depth.
    static engine::Sprite& AddPicture(engine::SceneObject& parent, const std::string& name, engine::Vector3 at,
                                      const std::string& picture, float width, float height, int depth);
    // Makes label show the text of key (a format filled with args) from now on, in whatever
    // language is chosen later.
    static void Localize(engine::Label& label, const std::string& key, std::vector<std::string> args = {});
    // A label that shows the text of key.
    static engine::Label& AddText(engine::SceneObject& object, const std::string& key, std::string_view font, float size,
                                  float width, float height);
    // A pill button named name under parent with the text of key on it: the accent pill
    // with light text, or the quiet rice pill with dark text. Never smaller than kMinTouch.
    static engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, const std::string& key,
                                     float width = kButtonWidth, bool quiet = false);
    // A full-screen touch area on object: touches there reach nothing underneath.
    static void AddTouchShield(engine::SceneObject& object);
    // Has the text pictures of the labels under root made ahead, a few a frame (see
    // WidgetLayer::MakeTextsAhead). A localized label fills its text when it first shows, so
    // the hidden ones are filled now with what they will show.
    static void MakeTextsAhead(engine::SceneObject& root, int perFrame = engine::WidgetLayer::kTextsAheadPerFrame);
    // The popup control's input blocker: an inactive full-screen touch area over the whole
    // interface (the board's blocks under it are still picked).
    static engine::SceneObject& MakeBlocker(engine::SceneObject& parent);

    // The standard popup face: the dimmed screen ("imgDim") and the cream card ("card")
    // with a title, a body and a row of buttons, both direct children of popup with their
    // opening tweens (the dim fades in, the card scales up). An empty key leaves the title
    // or the body out.
    struct ButtonSpec {
        std::string name{};
        std::string key{};
        bool quiet = false;
    };
    struct CardLayout {
        std::string titleKey{};
        std::string bodyKey{};
        float bodyHeight = 200;
        // A body label without a key, for a text handed over at run time (bodyKey unused).
        bool plainBody = false;
        std::vector<ButtonSpec> buttons{};
        float width = kCardWidth;
    };
    struct Card {
        engine::SceneObject* dim = nullptr;
        engine::SceneObject* card = nullptr;
        engine::Label* title = nullptr;
        engine::Label* body = nullptr;
        std::vector<engine::Button*> buttons;  // in the order the layout lists them
    };
    static Card MakeCard(engine::SceneObject& popup, const CardLayout& layout);
};
