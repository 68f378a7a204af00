// The fewer-moves popup: a roulette of move reductions that stops on a weighted draw and takes that many moves off.
#pragma once

#include <vector>

#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "kit/popup_base.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

// Set(curMove) draws the reduction at once; the roulette only shows it. When the roulette
// stops (after ACT_DURATION or on skip) the claim part shows and MoveReward is dispatched
// with the reduction; the popup can be closed (back key included) only from then on.
class PanelMoveReward : public PopupBase {
public:
    static constexpr float ACT_DURATION = 2.0f;
    static constexpr float MAX_REWARD_RATE = 50.0f;  // percent
    static constexpr float ROULETTE_STEP = 0.05f;
    // The drawn rate: 10 % weight 35, 20 % weight 30, 30 % 20, 40 % 10, 50 % 5.
    static inline const std::vector<int> RATE_WEIGHTS{35, 30, 20, 10, 5};
    static constexpr int RATE_STEP = 10;

    engine::Ref<engine::Button> btnSkip, btnClose;
    engine::Ref<engine::Label> lblRewardMoveCount;
    engine::Ref<engine::SceneObject> widClaim;
    int rewardMoveCount = 0;
    int maxRewardMoveCount = 0;

    // max(1, curMove x rate / 100 rounded to the nearest integer, halves to the even one).
    static int Reduction(int curMove, int ratePercent);
    // The roulette's text of n: "-{0}", and "{0}" for 0.
    static std::string MoveText(int n);

    void Init(PopupType type) override;
    void Close(bool tween) override;
    bool CanClose() override { return claimed_; }

    void Set(int curMove);
    void OnClick_Skip();
    void OnClick_Close();
    bool IsClaimed() const { return claimed_; }

    static PanelMoveReward& Build(engine::SceneObject& parent);

private:
    void StopRoulette();
    void ShowResult();

    engine::StepHandle roulette_, timer_;
    bool claimed_ = false;
    int shown_ = 0;
};
