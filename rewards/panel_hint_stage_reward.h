// The reward popup: the one path by which a coin or hint reward is credited, shown with a gift box, flying icons and a counter.
#pragma once

#include <functional>
#include <vector>

#include "core/puzzle_records.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "kit/popup_base.h"
#include "storage/wallet.h"

namespace engine {
class Label;
}
class NumberPlusActor;

// Set credits the reward at once (UserStorage.Coin or Hint += the amount); the act that
// follows only shows it, so a popup closed early or a world torn down loses nothing. The
// popup closes itself when the last icon has landed on the counter; the user cannot close
// it (CanClose is false), and the opener's onClose goes on from there.
//
// The act: the closed box shakes and opens; n = min(amount, N) icons fly out one every
// TWEEN_DELAY, each landing on the counter with its share of ceil(amount / n), the last
// ones taking what remains, so the counter goes from the old count to the new one.
class PanelHintStageReward : public PopupBase {
public:
    enum class ActStep { Step_0 = 0, Step_1 = 1 };
    enum class Mode { Bonus = 0 };
    enum class GiftBoxType { Normal = 0, Bronze = 1, Silver = 2, Gold = 3, Star = 4 };
    enum class DailyClearType { Step1 = 1, Step2 = 2, AllClear = 3 };

    static constexpr float TWEEN_DELAY = 0.1f;
    static constexpr float CLOSE_WAIT = 0.3f;      // after the last icon's landing
    static constexpr float COLLECT_LEAD = 0.4f;    // the collect sound comes this early
    static constexpr float COUNT_DURATION = 0.1f;  // one icon's share counting in

    // One flying icon: four tweens on root; the end-scale's finish reports the landing.
    class Reward {
    public:
        engine::Ref<engine::SceneObject> root, hint, coin;
        engine::Ref<engine::PositionTween> tweenStart, tweenEnd;
        engine::Ref<engine::ScaleTween> tweenStartScale, tweenEndScale;

        // Start: origin to placed (scale 0 to 1); end: placed to target (1 to 0), after the
        // start. onLanded runs when the end-scale finishes.
        Reward(engine::SceneObject& root, engine::Vector3 origin, engine::Vector3 target, float startDuration,
               float endDuration, std::function<void()> onLanded);
        float GetTweenEndingTime() const;
        void Play(PuzzleRewardType type);
    };

    engine::Ref<NumberPlusActor> hintNumActor;
    std::vector<engine::Ref<engine::SceneObject>> actSteps;  // by ActStep
    engine::Ref<engine::SceneObject> rewardEndTarget;
    std::vector<engine::Ref<engine::SceneObject>> rewardList;
    engine::Ref<engine::Label> lblRewardCount;
    std::vector<engine::Ref<engine::SceneObject>> modes;  // by Mode
    engine::Ref<engine::SceneObject> rewardHint, rewardCoin, receiveBtnMarkHint, receiveBtnMarkCoin;
    std::vector<engine::Ref<engine::SceneObject>> closedBoxes, openedBoxes;  // by GiftBoxType
    std::vector<Reward> rewards;

    int remainHintNumForAct = 0;
    int hintNumPerReward = 0;
    int rewardNum = 0;
    PuzzleRewardType rewardType = PuzzleRewardType::Coin;

    void Init(PopupType type) override;
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void Close(bool tween) override;
    bool CanClose() override { return false; }
    void OnFinishOpening() override;

    void Set(PuzzleRewardType rewardType, int rewardNum, Mode mode);
    void Set(PuzzleRewardType rewardType, int rewardNum, Mode mode, GiftBoxType boxType);
    // The same crediting for reason, with (when given) written in the credit's own batch, so
    // what the reward was paid with and the reward are kept together or not at all.
    void Set(PuzzleRewardType rewardType, int rewardNum, Mode mode, GiftBoxType boxType, Wallet::Reason reason,
             const std::function<void()>& with);
    void SetDailyReward(PuzzleRewardType rewardType, int rewardNum, DailyClearType clearType);

    // One icon has landed: its share counts in.
    void OnRewardActEnd();
    // How many icons the act flies (min(amount, N)).
    int IconCount() const;

    static PanelHintStageReward& Build(engine::SceneObject& parent, const std::string& name);

private:
    void SetMode(Mode mode, Wallet::Reason reason, const std::function<void()>& with);
    void StartAct();
    void StopAct();
    void CloseSelf();

    engine::StepHandle actStep_, closeStep_;
    std::vector<engine::StepHandle> soundSteps_;
    // Built by Build, made into rewards at Init (they need the world).
    std::vector<engine::Vector3> iconPlaces_;
};
