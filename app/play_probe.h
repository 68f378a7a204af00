// The probe of the running game: its screen, the popup control's top popup and the tagged store's values.
#pragma once

#include <string>
#include <utility>

#include "app/probe.h"
#include "engine/key_value_store.h"

class PopupControl;

class PlayProbe : public GameProbe {
public:
    PlayProbe(const engine::KeyValueStore& store, const PopupControl* popups, std::string scene = "Game")
        : store_(store), popups_(popups), scene_(std::move(scene)) {}
    std::string SceneName() const override { return scene_; }
    std::string TopPopupName() const override;
    // Read through the integrity tags: a value whose tag does not match reads as not set.
    std::optional<std::string> Pref(const std::string& key) const override;

private:
    const engine::KeyValueStore& store_;
    const PopupControl* popups_;
    std::string scene_;
};
