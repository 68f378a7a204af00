// The shared rewarded-ad offer: a hint or coin look, active or inactive by the ad service every half second, with a cool-down mode.
#pragma once

#include <functional>
#include <string>

#include "core/puzzle_records.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "kit/game_event_type.h"
#include "time/time_util.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

// The button only reports the tap with the type it offered; the owner asks for the video
// and grants in the ad service's completion callback. After every tap the type is drawn
// again (a random offer may change its look).
//
// Offer state, checked when the type is set, when the object becomes active and every 0.5 s
// while it is: available = the ad service answers IsRewardVideoAvailable (network
// reachability). The current type shows its active look when available, else its inactive
// look (a disabled button that cannot be tapped); the other type's looks are hidden. In the
// cool-down mode the active look waits for the stored RewardedTimeFromTitle plus the
// cool-down, showing the inactive look with the time left meanwhile.
//
// HideAllButtons hides every look and holds the checks until the offer is set again
// (Init, SetRewardType or SetRemainTime), so a hidden offer stays hidden.
class RewardAdButton : public engine::Component {
public:
    static constexpr int HINT_RATE = 30;  // percent of random offers that are hints
    static constexpr float CHECK_INTERVAL = 0.5f;

    // Either pair may be absent.
    engine::Ref<engine::Button> onButtonHint, offButtonHint, onButtonCoin, offButtonCoin;
    engine::Ref<engine::Label> lblRemainTime;  // optional: the cool-down's time left
    bool showRemain = false;
    int maxRemainSec = 0;
    DateTime targetTimeForReward{};
    PuzzleRewardType rewardSetType = PuzzleRewardType::Random;
    PuzzleRewardType rewardType = PuzzleRewardType::Coin;

    // Random type / the given type. onClick gets the type that was offered.
    void Init(std::function<void(PuzzleRewardType)> onClick);
    void Init(PuzzleRewardType rewardSetType, std::function<void(PuzzleRewardType)> onClick);
    void SetRewardType(PuzzleRewardType rewardSetType);
    // The cool-down mode of minutes after the stored RewardedTimeFromTitle.
    void SetRemainTime(int minutes);
    void HideAllButtons();

    // One state check (the periodic step calls it).
    void CheckState();
    bool IsAvailable() const;
    // The active look of the current type is shown (a tap would be reported).
    bool IsActiveShown() const;
    // The type a random offer draws: Hint when r < HINT_RATE for r uniform in 0 ... 99.
    static PuzzleRewardType DrawRandomType();

    // The standard look: a pill of width x height per type and state, with the coin or bulb
    // icon, a small video mark and the caption of hintKey / coinKey; with remainLabel a
    // time-left label under it. Children: btnHintOn, btnHintOff, btnCoinOn, btnCoinOff,
    // lblRemainTime. The object is named name.
    struct Look {
        float width = 560;
        float height = 140;
        std::string hintKey = "MJ_BTN_FREE";
        std::string coinKey = "MJ_BTN_FREE";
        bool remainLabel = false;
        float textSize = 46;
    };
    static RewardAdButton& Build(engine::SceneObject& parent, const std::string& name, const Look& look);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnGameEvent_NoParam(GameEventType e);
    void DrawType();
    void ApplyLook(bool active, bool inactive);
    void ComputeTarget();
    void StartChecks();
    void Clicked();

    std::function<void(PuzzleRewardType)> onClick_;
    engine::StepHandle checks_;
    bool initialised_ = false;
    bool held_ = false;
    bool subscribed_ = false;
};
