// The reward popup: credited at filling, the icons and their shares, the counter from the old count to the new, the box, and closing itself.
#include <gtest/gtest.h>

#include <limits>

#include "engine/widgets/label.h"
#include "rewards/number_plus_actor.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/reward_fixture.h"

namespace {

using Box = PanelHintStageReward::GiftBoxType;
using Mode = PanelHintStageReward::Mode;

class RewardPopupTest : public rewardtest::RewardWorld {
protected:
    PanelHintStageReward& Popup(PopupType type = PopupType::hintStageReward) {
        return popups->PopupAt<PanelHintStageReward>(type);
    }
    // Opens the popup and fills it at once, as every opener does.
    PanelHintStageReward& OpenWith(PuzzleRewardType type, int amount, Box box = Box::Normal) {
        closed = 0;
        auto* popup = popups->Open<PanelHintStageReward>(PopupType::hintStageReward, [this] { ++closed; });
        EXPECT_NE(popup, nullptr);
        popup->Set(type, amount, Mode::Bonus, box);
        return *popup;
    }
    std::string CounterText() { return Popup().hintNumActor->lblNumber->text; }
    int ShownIcons() {
        int n = 0;
        for (const auto& icon : Popup().rewardList) n += icon->ActiveSelf();
        return n;
    }
    int closed = 0;
};

TEST_F(RewardPopupTest, SevenCoinsOverFiveIconsArriveAsTwoTwoTwoOneAndNothing) {
    UserStorage::Coin(40);
    PanelHintStageReward& popup = OpenWith(PuzzleRewardType::Coin, 7);
    // Credited as the popup is filled; the counter still shows the old count.
    EXPECT_EQ(UserStorage::Coin(), 47);
    EXPECT_EQ(CounterText(), "40");
    EXPECT_EQ(popup.lblRewardCount->text, "+7");
    EXPECT_EQ(popup.IconCount(), 5);
    ASSERT_EQ(popup.rewardList.size(), 5u);

    // Each landing adds its share to the counter.
    std::vector<int> seen;
    int last = 40;
    for (int frame = 0; frame < 600 && popups->IsOpen(PopupType::hintStageReward); ++frame) {
        const int remain = popup.remainHintNumForAct;
        world->Tick();
        if (popup.remainHintNumForAct < remain) seen.push_back(remain - popup.remainHintNumForAct);
        last = static_cast<int>(popup.hintNumActor->GetCurNumber());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 2, 1}));  // the fifth icon's share is nothing
    EXPECT_EQ(popup.remainHintNumForAct, 0);
    EXPECT_EQ(last, 47);
    EXPECT_EQ(CounterText(), "47");
    EXPECT_FALSE(popups->IsOpen(PopupType::hintStageReward));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UserStorage::Coin(), 47);
    EXPECT_EQ(Count("SFX_UI_HintAppear"), 5);
    EXPECT_EQ(Count("SFX_UI_HintCollect"), 5);
}

TEST_F(RewardPopupTest, TheLargestRewardSaturatesTheWalletAndItsSharesStillAddUp) {
    constexpr int kMost = std::numeric_limits<int>::max();
    for (const PuzzleRewardType type : {PuzzleRewardType::Coin, PuzzleRewardType::Hint}) {
        SCOPED_TRACE(static_cast<int>(type));
        const auto held = [type] { return type == PuzzleRewardType::Coin ? UserStorage::Coin() : UserStorage::Hint(); };
        if (type == PuzzleRewardType::Coin) UserStorage::Coin(40);
        else UserStorage::Hint(5);
        for (int reward = 0; reward < 2; ++reward) {
            PanelHintStageReward& popup = OpenWith(type, kMost);
            EXPECT_EQ(held(), kMost);
            long long shared = 0;
            for (int frame = 0; frame < 600 && popups->IsOpen(PopupType::hintStageReward); ++frame) {
                const int remain = popup.remainHintNumForAct;
                world->Tick();
                EXPECT_GE(popup.remainHintNumForAct, 0);
                if (popup.remainHintNumForAct < remain) shared += remain - popup.remainHintNumForAct;
            }
            EXPECT_EQ(shared, kMost);
            EXPECT_EQ(closed, 1);
        }
    }
}

TEST_F(RewardPopupTest, OneHintUsesOneIconAndTheHintLooks) {
    UserStorage::Hint(2);
    PanelHintStageReward& popup = OpenWith(PuzzleRewardType::Hint, 1);
    EXPECT_EQ(UserStorage::Hint(), 3);
    EXPECT_EQ(popup.IconCount(), 1);
    EXPECT_TRUE(popup.rewardHint->ActiveSelf());
    EXPECT_FALSE(popup.rewardCoin->ActiveSelf());
    EXPECT_TRUE(popup.receiveBtnMarkHint->ActiveSelf());
    EXPECT_FALSE(popup.receiveBtnMarkCoin->ActiveSelf());
    EXPECT_EQ(CounterText(), "2");
    world->Run(0.2f + PanelHintStageReward::TWEEN_DELAY + 0.05f);  // opened; the first icon is out
    EXPECT_EQ(ShownIcons(), 1);
    EXPECT_TRUE(popup.rewardList[0]->FindChild("Hint")->ActiveSelf());
    EXPECT_FALSE(popup.rewardList[0]->FindChild("Coin")->ActiveSelf());
    // The closing timer: the icon's flight, one delay and the wait after it.
    const float act = popup.rewards[0].GetTweenEndingTime() + PanelHintStageReward::TWEEN_DELAY + PanelHintStageReward::CLOSE_WAIT;
    world->Run(act);
    EXPECT_FALSE(popups->IsOpen(PopupType::hintStageReward));
    EXPECT_EQ(CounterText(), "3");
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardPopupTest, OnlyTheBoxOfItsTypeShowsAndTheClosedBoxOpens) {
    struct Case {
        Box box;
        std::size_t index;
    };
    for (const Case c : {Case{Box::Normal, 0}, Case{Box::Gold, 3}, Case{Box::Star, 4}}) {
        PanelHintStageReward& popup = OpenWith(PuzzleRewardType::Coin, 3, c.box);
        for (std::size_t i = 0; i < popup.closedBoxes.size(); ++i) {
            EXPECT_EQ(popup.closedBoxes[i]->ActiveSelf(), i == c.index) << i;
            EXPECT_EQ(popup.openedBoxes[i]->ActiveSelf(), i == c.index) << i;
        }
        EXPECT_TRUE(popup.actSteps[0]->ActiveSelf());
        EXPECT_FALSE(popup.actSteps[1]->ActiveSelf());
        world->Run(0.5f);
        EXPECT_FALSE(popup.actSteps[0]->ActiveSelf());
        EXPECT_TRUE(popup.actSteps[1]->ActiveSelf());
        world->Run(3);
        ASSERT_FALSE(popups->IsOpen(PopupType::hintStageReward));
    }
    // The daily clear steps are the bronze, silver and gold boxes.
    auto* popup = popups->Open<PanelHintStageReward>(PopupType::hintStageReward);
    popup->SetDailyReward(PuzzleRewardType::Hint, 2, PanelHintStageReward::DailyClearType::Step2);
    EXPECT_TRUE(popup->closedBoxes[static_cast<int>(Box::Silver)]->ActiveSelf());
    EXPECT_EQ(UserStorage::Hint(), 2);
}

TEST_F(RewardPopupTest, TheUserCannotCloseItAndAnEarlyCloseOrATornDownWorldKeepsTheReward) {
    UserStorage::Coin(5);
    PanelHintStageReward& popup = OpenWith(PuzzleRewardType::Coin, 20);
    EXPECT_FALSE(popup.CanClose());
    world->Run(0.3f);
    popups->Close(PopupType::hintStageReward, false);  // interrupted mid-act
    world->Run(3);
    EXPECT_EQ(UserStorage::Coin(), 25);
    EXPECT_EQ(closed, 1);

    // The attendance reward popup is a second object of the same popup.
    auto* attendance = popups->Open<PanelHintStageReward>(PopupType::attendanceReward);
    ASSERT_NE(attendance, nullptr);
    EXPECT_NE(attendance, &popup);
    attendance->Set(PuzzleRewardType::Hint, 3, Mode::Bonus);
    world.reset();  // the run ends right after the filling
    engine::World next;
    EncryptedPrefs::SetStore(&store);
    EXPECT_EQ(UserStorage::Hint(), 3);
    EXPECT_EQ(UserStorage::Coin(), 25);
}

TEST_F(RewardPopupTest, OverlappingCountsEndOnTheSumAndACountDownStopsOnItsTarget) {
    engine::SceneObject& object = *root->CreateChild("Counter");
    UiStyle::AddLabel(object, "", UiStyle::kFontHeader, 40, 200, 60);
    NumberPlusActor& counter = object.AddComponent<NumberPlusActor>();
    counter.Init(1000);
    EXPECT_EQ(object.GetComponent<engine::Label>()->text, "1,000");
    int ends = 0;
    counter.Plus(5, [&] { ++ends; });
    world->Run(0.3f);
    counter.Plus(7, [&] { ++ends; });
    world->Run(1.5f);
    EXPECT_EQ(counter.GetCurNumber(), 1012);
    EXPECT_EQ(ends, 1);  // the first count was stopped by the second
    counter.Plus(-12, 0.5f, {});
    world->Run(1);
    EXPECT_EQ(counter.GetCurNumber(), 1000);
    EXPECT_EQ(object.GetComponent<engine::Label>()->text, "1,000");
}

}  // namespace
