// What a headless script may ask the game about: its screen, its top popup and its saved values.
#pragma once

#include <optional>
#include <string>

// The front end drives the world; the game (or a test scene) answers through this.
class GameProbe {
public:
    virtual ~GameProbe() = default;
    virtual std::string SceneName() const = 0;
    virtual std::string TopPopupName() const = 0;  // "none" when no popup is open
    // A saved value as the game reads it, as text; empty when the key has no value.
    virtual std::optional<std::string> Pref(const std::string& key) const = 0;
};
