// The probe of stage play: the game screen, the popup control's top popup and the tagged store's values.
#pragma once

#include "app/probe.h"
#include "engine/key_value_store.h"

class PopupControl;

class PlayProbe : public GameProbe {
public:
    PlayProbe(const engine::KeyValueStore& store, const PopupControl* popups) : store_(store), popups_(popups) {}
    std::string SceneName() const override { return "Game"; }
    std::string TopPopupName() const override;
    // Read through the integrity tags: a value whose tag does not match reads as not set.
    std::optional<std::string> Pref(const std::string& key) const override;

private:
    const engine::KeyValueStore& store_;
    const PopupControl* popups_;
};
