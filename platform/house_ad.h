// The desktop build's ads SDK: a house video, a full-screen card with a count-down and a close button.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ad_sdk.h"

namespace engine {
class Localization;
class RandomGenerator;
class World;
}  // namespace engine

struct HouseAdSettings {
    float loadDelay = 1.5f;    // seconds from a load request to its answer
    float failureRate = 0.1f;  // share of loads that fail, from 0 to 1
    int countdownSeconds = 5;  // how long the card runs before the reward is earned
    // The fills' own sequence of the engine's generator, apart from the game's draws, so a
    // script's ads fill the same way whatever else the game draws; the world's generator
    // without.
    std::optional<std::uint64_t> seed{};

    // "" when the settings can be used, else what is wrong with them.
    std::string Problem() const;
};

// Above every popup: the card belongs to the SDK, not to the game's popup stack.
inline constexpr int kHouseAdPanelDepth = 10000;

// A load answers after loadDelay seconds of the world's clock; whether it fails is drawn
// from the settings' seeded sequence (or the world's generator), so a seed replays the same
// fills. Showing a loaded ad
// builds the card as a root of the world (kept across scene loads), blocking every touch
// beneath it: the count-down runs on the real-time clock, the reward is earned when it ends,
// and the close button (there from the start) closes the card, earned or not. Each ad shows
// once. Every notification comes on the main thread. The card's close button is the object
// "btnAdClose", a name no popup uses, so a script can find it over an open popup.
class HouseAdSdk : public AdSdk {
public:
    // Throws std::invalid_argument naming the setting that cannot be used.
    HouseAdSdk(engine::World& world, const engine::Localization& texts, HouseAdSettings settings = {});

    // The house video needs no account.
    void Initialize(const std::string& appId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId, RewardedAdHandlers handlers) override;

    const HouseAdSettings& Settings() const { return settings_; }

private:
    engine::World& world_;
    const engine::Localization& texts_;
    HouseAdSettings settings_;
    std::shared_ptr<engine::RandomGenerator> fills_;  // null: the world's generator
};
