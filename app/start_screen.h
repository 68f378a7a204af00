// The start screen shown until the game's own screens take over: logo, title and a tap prompt.
#pragma once

#include <optional>
#include <string>

#include "app/probe.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/world.h"

// Builds the screen's objects in world. Tapping the prompt makes the logo bounce.
void BuildStartScreen(engine::World& world, const engine::Localization& texts);

// The probe of the start screen: one scene, no popups, values straight from the store.
class StartScreenProbe : public GameProbe {
public:
    explicit StartScreenProbe(const engine::KeyValueStore& store) : store_(store) {}
    std::string SceneName() const override { return "Start"; }
    std::string TopPopupName() const override { return "none"; }
    std::optional<std::string> Pref(const std::string& key) const override;

private:
    const engine::KeyValueStore& store_;
};
