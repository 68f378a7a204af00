// The start screen's widgets and its small motions.
#include "app/start_screen.h"

#include "engine/collider.h"
#include "engine/tween.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "shell/base/easing_util.h"

namespace {

// Builds the start screen once as a tree of objects under one root, then leaves the motion to
// looping tweens and a click handler. The background, logo, hero and prompt are children of that
// root, and the prompt's text is a child of the prompt, so it scales with it. No state is kept
// here: the world holds the objects once the function returns. AddLabel sizes a label's box from
// its font, so size 60 gives a height of 96.
engine::Label& AddLabel(engine::SceneObject& object, const std::string& text, const char* font, float size) {
    auto& label = object.AddComponent<engine::Label>();
    label.text = text;
    label.font = font;
    label.fontSize = size;
    label.width = 1000;
    label.height = size * 1.6f;
    return label;
}

}  // namespace

void BuildStartScreen(engine::World& world, const engine::Localization& texts) {
    engine::SceneObject& root = *world.CreateObject("StartScreen");

    engine::SceneObject& background = *root.CreateChild("imgBackground");
    auto& pattern = background.AddComponent<engine::Sprite>();
    pattern.picture = "art/game/backgrounds/default.svg";
    pattern.width = 1080;
    pattern.height = 1920;
    pattern.depth = -10;

    // The logo carries the game's name.
    engine::SceneObject& logo = *root.CreateChild("imgLogo");
    logo.SetLocalPosition({0, 420, 0});
    auto& picture = logo.AddComponent<engine::Sprite>();
    picture.picture = "art/logo.svg";
    picture.width = 820;
    picture.height = 820;

    // The player's sushi hops in place, waiting for the first puzzle.
    engine::SceneObject& hero = *root.CreateChild("imgPlayer");
    hero.SetLocalPosition({0, -160, 0});
    auto& sushi = hero.AddComponent<engine::Sprite>();
    sushi.picture = "art/game/characters/Sushi_01_Open.svg";
    sushi.width = 480;
    sushi.height = 240;
    // Swings between y -160, set above, and -120, so the start position is also the low point of
    // the hop.
    engine::MoveTo(hero, {0, -120, 0}, 0.6f,
                   {.name = "hop", .easing = EasingUtil::QuadOut, .loop = engine::TweenLoop::PingPong});

    // The prompt breathes, so the screen does not look frozen.
    engine::SceneObject& prompt = *root.CreateChild("btnStart");
    prompt.SetLocalPosition({0, -520, 0});
    engine::Button& button = engine::MakeButton(prompt, "art/button.svg", 620, 150, engine::Insets{60, 60, 60, 60});
    engine::SceneObject& promptText = *prompt.CreateChild("lblTapToStart");
    engine::Label& label = AddLabel(promptText, texts.Get("ENGINE_TAP_TO_START"), "Fonts/FontRef_Header", 60);
    label.depth = 1;
    label.SetColor(engine::Color{0xFF, 0xFD, 0xF7, 255});
    engine::ScaleTo(prompt, {1.06f, 1.06f, 1}, 0.9f,
                    {.name = "breathe", .easing = EasingUtil::SineInOut, .loop = engine::TweenLoop::PingPong});

    // The handler outlives this function, so it keeps a pointer to the logo object, which must
    // exist for as long as the prompt can be clicked.
    engine::SceneObject* logoRef = &logo;
    button.onClick = [logoRef] {
        // The sudden shrink gives the tween a distance to cover; a logo already resting at scale 1
        // would not move.
        logoRef->SetLocalScale({0.85f, 0.85f, 1});
        engine::ScaleTo(*logoRef, {1, 1, 1}, 0.35f, {.name = "bounce", .easing = EasingUtil::BackOut});
    };
}
