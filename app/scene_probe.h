// The probe of the real game's screens and popups: the scene changer's current screen and the popup control's top popup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/probe.h"
#include "kit/popup_control.h"
#include "shell/game_manager.h"
#include "shell/scene_changer.h"

// Names are those of SceneType and PopupType ("title", "Game", "exitGame"); "none" while
// no screen has been entered or no popup is open. Saved values come from pref, which the
// owner sets to read them the way the game does; without one, no key has a value.
class ScenePopupProbe : public GameProbe {
public:
    using PrefReader = std::function<std::optional<std::string>(const std::string&)>;

    ScenePopupProbe(const SceneChanger& changer, const PopupControl& popups, PrefReader pref = {})
        : changer_(changer), popups_(popups), pref_(std::move(pref)) {}

    std::string SceneName() const override { return std::string(EnumName(changer_.GetCurSceneType())); }
    std::string TopPopupName() const override { return std::string(EnumName(popups_.GetTopPopupType())); }
    std::optional<std::string> Pref(const std::string& key) const override {
        return pref_ ? pref_(key) : std::nullopt;
    }

private:
    const SceneChanger& changer_;
    const PopupControl& popups_;
    PrefReader pref_;
};

// The probe of the whole run: "splash" until the lobby is loaded, then the lobby's screen
// and top popup as ScenePopupProbe names them.
class LobbyProbe : public GameProbe {
public:
    explicit LobbyProbe(ScenePopupProbe::PrefReader pref = {}) : pref_(std::move(pref)) {}

    std::string SceneName() const override {
        const GameManager* m = GameManager::instance();
        return m ? std::string(EnumName(m->GetCurSceneType())) : "splash";
    }
    std::string TopPopupName() const override {
        const GameManager* m = GameManager::instance();
        return std::string(EnumName(m ? m->GetTopPopupType() : PopupType::none));
    }
    std::optional<std::string> Pref(const std::string& key) const override {
        return pref_ ? pref_(key) : std::nullopt;
    }

private:
    ScenePopupProbe::PrefReader pref_;
};
