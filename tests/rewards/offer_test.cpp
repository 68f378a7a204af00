// The offer button: its random type, availability looks, the title's cool-down on the virtual clock, and the random reward amounts.
#include <gtest/gtest.h>

#include <map>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "rewards/number_plus_actor.h"
#include "rewards/reward_ad_button.h"
#include "rewards/reward_amount.h"
#include "rewards/reward_fixture.h"
#include "storage/date_formats.h"

namespace {

using rewardtest::At;

class OfferTest : public rewardtest::RewardWorld {
protected:
    RewardAdButton& MakeOffer(bool remainLabel = false) {
        return RewardAdButton::Build(*root, "Offer", {.remainLabel = remainLabel});
    }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->Object().ActiveSelf(); }
};

TEST_F(OfferTest, ARandomOfferIsHintsAboutThirtyPercentOfTheTime) {
    RewardAdButton& offer = MakeOffer();
    offer.Init([](PuzzleRewardType) {});
    int hints = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        offer.SetRewardType(PuzzleRewardType::Random);
        ASSERT_TRUE(offer.rewardType == PuzzleRewardType::Hint || offer.rewardType == PuzzleRewardType::Coin);
        hints += offer.rewardType == PuzzleRewardType::Hint;
    }
    EXPECT_NEAR(static_cast<double>(hints) / kDraws, 0.30, 0.015);
    // A configured type never changes.
    offer.SetRewardType(PuzzleRewardType::Coin);
    for (int i = 0; i < 50; ++i) {
        offer.SetRewardType(PuzzleRewardType::Coin);
        EXPECT_EQ(offer.rewardType, PuzzleRewardType::Coin);
    }
}

TEST_F(OfferTest, TheLookFollowsTheNetworkEveryHalfSecondAndOnlyTheActiveLookReportsATap) {
    RewardAdButton& offer = MakeOffer();
    std::vector<PuzzleRewardType> taps;
    offer.Init(PuzzleRewardType::Hint, [&](PuzzleRewardType t) { taps.push_back(t); });
    EXPECT_TRUE(Shown(offer.onButtonHint));
    EXPECT_FALSE(Shown(offer.offButtonHint));
    EXPECT_FALSE(Shown(offer.onButtonCoin) || Shown(offer.offButtonCoin));

    application.SetNetworkReachable(false);
    world->Run(RewardAdButton::CHECK_INTERVAL + 0.05f);
    EXPECT_FALSE(Shown(offer.onButtonHint));
    EXPECT_TRUE(Shown(offer.offButtonHint));
    EXPECT_FALSE(offer.offButtonHint->IsEnabled());
    offer.onButtonHint->onClick();  // a stale tap on the hidden look
    EXPECT_TRUE(taps.empty());

    application.SetNetworkReachable(true);
    world->Run(RewardAdButton::CHECK_INTERVAL + 0.05f);
    ASSERT_TRUE(Shown(offer.onButtonHint));
    offer.onButtonHint->onClick();
    EXPECT_EQ(taps, std::vector<PuzzleRewardType>{PuzzleRewardType::Hint});

    // Hidden stays hidden until the offer is set up again.
    offer.HideAllButtons();
    world->Run(1.2f);
    EXPECT_FALSE(Shown(offer.onButtonHint) || Shown(offer.offButtonHint));
    offer.SetRewardType(PuzzleRewardType::Coin);
    EXPECT_TRUE(Shown(offer.onButtonCoin));
    EXPECT_FALSE(Shown(offer.onButtonHint));
}

TEST_F(OfferTest, TheTitleCoolDownCountsThreeMinutesFromTheStoredTimeOnTheVirtualClock) {
    // The reward was completed at 10:00:00, which is now.
    UserStorage::RewardedTimeFromTitle(DateFormats::FormatInvariant(At(10, 0, 0), UserStorage::TIME_FORMAT));
    RewardAdButton& offer = MakeOffer(true);
    offer.Init([](PuzzleRewardType) {});
    offer.SetRemainTime(3);
    const auto active = [&] { return offer.IsActiveShown(); };
    const auto label = [&] { return offer.lblRemainTime->text; };
    EXPECT_FALSE(active());
    EXPECT_EQ(label(), "03:00");
    EXPECT_TRUE(offer.lblRemainTime->Object().ActiveSelf());
    // The periodic check moves the label on by itself.
    world->Run(1.1f);
    EXPECT_NE(label(), "03:00");
    world->Run(59.1f);  // 10:01:00.2, sampled at once: the checks drift by frames
    offer.CheckState();
    EXPECT_EQ(label(), "01:59");
    EXPECT_FALSE(active());
    world->Run(119.0f);  // 10:02:59.2
    offer.CheckState();
    EXPECT_EQ(label(), "00:00");
    EXPECT_FALSE(active());
    world->Run(1.6f);  // past 10:03:00, with a check since
    EXPECT_TRUE(active());
    EXPECT_FALSE(offer.showRemain);
    EXPECT_FALSE(offer.lblRemainTime->Object().ActiveSelf());

    // A new completion starts the mode again; an hour or more shows hours.
    UserStorage::RewardedTimeFromTitle(DateFormats::FormatInvariant(At(11, 30, 0), UserStorage::TIME_FORMAT));
    EXPECT_FALSE(active());
    EXPECT_EQ(label(), "01:29:59");

    // Without the network: no look at all and an empty label.
    application.SetNetworkReachable(false);
    world->Run(0.6f);
    EXPECT_EQ(label(), "");
    for (const auto* b : {&offer.onButtonHint, &offer.offButtonHint, &offer.onButtonCoin, &offer.offButtonCoin})
        EXPECT_FALSE(Shown(*b));
}

TEST_F(OfferTest, WithNothingStoredTheCoolDownIsAlreadyOver) {
    RewardAdButton& offer = MakeOffer(true);
    offer.Init([](PuzzleRewardType) {});
    offer.SetRemainTime(3);
    EXPECT_TRUE(offer.IsActiveShown());
    EXPECT_FALSE(offer.lblRemainTime->Object().ActiveSelf());
}

TEST_F(OfferTest, TheFirstCoinRewardIsTwentyFiveThenTheTablesHold) {
    EXPECT_EQ(GetRewardNumRandomly(PuzzleRewardType::Coin), RewardAmount::FIRST_COIN_REWARD);
    EXPECT_TRUE(UserStorage::AdCoinFirst());
    std::map<int, int> coins, hints;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        world->Tick(0.001f);  // the shared pick re-seeds from the clock's milliseconds
        ++coins[GetRewardNumRandomly(PuzzleRewardType::Coin)];
        ++hints[GetRewardNumRandomly(PuzzleRewardType::Hint)];
    }
    EXPECT_GE(coins.begin()->first, 15);
    EXPECT_LE(coins.rbegin()->first, 25);
    EXPECT_GE(hints.begin()->first, 1);
    EXPECT_LE(hints.rbegin()->first, 3);
    // The heaviest amounts (19 and 20 at 19 %) and the hint table's 60 % for one.
    EXPECT_NEAR(static_cast<double>(coins[20]) / kDraws, 0.19, 0.05);
    EXPECT_NEAR(static_cast<double>(hints[1]) / kDraws, 0.60, 0.06);
    EXPECT_EQ(UserStorage::Coin(), 0);  // drawing credits nothing
}

TEST_F(OfferTest, CountsAreShownWithThousandsSeparators) {
    for (const auto& [value, text] : std::vector<std::pair<long long, std::string>>{
             {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"}})
        EXPECT_EQ(NumberPlusActor::FormatN0(value), text);
}

}  // namespace
