// The star reward wheel in the real clear chain: when a spin is offered and what the gauge shows after it.
#include "game/stage_play_fixture.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "kit/popup_control.h"
#include "rewards/panel_clear.h"
#include "rewards/panel_star_reward.h"
#include "rewards/spin_wheel.h"
#include "storage/user_storage.h"

namespace {

class WheelChain : public StagePlayTest {
protected:
    PopupControl& Popups() { return *play_->popups; }
    void RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 3600 && !done(); ++frame) world_->Tick();
        ASSERT_TRUE(done());
    }
    // Clears beginner stage 5 for the first time with a perfect (3 new stars) and plays the
    // clear panel's act to its end; answers the panel.
    PanelClear& ClearWithGauge(int gauge) {
        UserStorage::StarForReward(gauge);
        OpenThePath();
        Drag(0, 5, 0);
        EXPECT_EQ(UserStorage::StarForReward(), gauge + 3);
        RunUntil([&] { return Popups().IsOpen(PopupType::clear); });
        auto& panel = Popups().PopupAt<PanelClear>(PopupType::clear);
        world_->Run(panel.ActTime() + 0.1f);
        return panel;
    }
    // Spins the open wheel and waits until it and its prize have closed.
    void SpinAndCollect() {
        auto& wheel = Popups().PopupAt<PanelStarReward>(PopupType::starReward);
        RunUntil([&] { return wheel.Wheel().widStopSpin->ActiveSelf(); });
        wheel.Wheel().btnStopSpin->onClick();
        RunUntil([&] { return Popups().IsOpen(PopupType::hintStageReward); });
        RunUntil([&] { return !Popups().IsOpen(PopupType::starReward); });
    }
};

TEST_F(WheelChain, NineteenStarsOfferNoSpin) {
    PanelClear& panel = ClearWithGauge(16);
    world_->Run(1.0f);
    EXPECT_FALSE(Popups().IsOpen(PopupType::starReward));
    EXPECT_EQ(UserStorage::StarForReward(), 19);
    EXPECT_EQ(panel.lblStarGauge->text, "19 / 20");
}

TEST_F(WheelChain, TwentyStarsOfferOneSpinAndTheGaugeThenShowsNone) {
    PanelClear& panel = ClearWithGauge(17);
    ASSERT_TRUE(Popups().IsOpen(PopupType::starReward));
    EXPECT_EQ(panel.lblStarGauge->text, "20 / 20");
    SpinAndCollect();
    EXPECT_EQ(UserStorage::StarForReward(), 0);
    EXPECT_EQ(panel.lblStarGauge->text, "0 / 20");
    EXPECT_FLOAT_EQ(panel.starGaugeAfter->GetValue(), 0);
    EXPECT_TRUE(Popups().IsOpen(PopupType::clear));
}

TEST_F(WheelChain, FortyFiveStarsOfferOneSpinAndTheGaugeThenShowsTwentyFiveOfTwenty) {
    const int coins = UserStorage::Coin(), hints = UserStorage::Hint();
    PanelClear& panel = ClearWithGauge(42);
    ASSERT_TRUE(Popups().IsOpen(PopupType::starReward));
    // The gauge pays nothing while the wheel is only being shown.
    EXPECT_EQ(UserStorage::StarForReward(), 45);
    SpinAndCollect();
    EXPECT_EQ(UserStorage::StarForReward(), 25);
    EXPECT_EQ(panel.lblStarGauge->text, "25 / 20");
    EXPECT_FLOAT_EQ(panel.starGaugeBefore->GetValue(), 1);
    EXPECT_FLOAT_EQ(panel.starGaugeAfter->GetValue(), 1);
    auto& wheel = Popups().PopupAt<PanelStarReward>(PopupType::starReward);
    const bool coin = static_cast<PuzzleRewardType>(wheel.Wheel().rewardItemID) == PuzzleRewardType::Coin;
    EXPECT_EQ(UserStorage::Coin() - coins, coin ? wheel.Wheel().rewardItemCount : 0);
    EXPECT_EQ(UserStorage::Hint() - hints, coin ? 0 : wheel.Wheel().rewardItemCount);
    // Only one spin for this clear, though 25 stars are still gathered.
    world_->Run(2.0f);
    EXPECT_FALSE(Popups().IsOpen(PopupType::starReward));
}

}  // namespace
