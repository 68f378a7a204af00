// Rewarded requests over the scripted SDK, notifications sent from another thread: every ending runs the reward once or not at all.
#include "platform/heyzap_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/world.h"
#include "platform/ads_play_control.h"
#include "platform/scripted_ad_sdk.h"

namespace {

using Ad = ScriptedAdSdk::Ad;

class HeyzapControlTest : public ::testing::Test {
protected:
    HeyzapControlTest() {
        ads.SetSdk(&sdk);
        ads.SetApplication(&application);
    }

    std::function<void()> Count(int& counter) {
        return [&counter] { ++counter; };
    }

    engine::World world;
    engine::Application application;
    ScriptedAdSdk sdk;
    HeyzapControl& ads = HeyzapControl::instance();
};

// One notification sent from the SDK's thread, then the frames that pass before the next.
struct Step {
    std::function<void(Ad&)> send;
    float thenWait = 0;  // seconds; at least one frame passes
};

struct Ending {
    std::string name;
    std::vector<Step> steps;
    int rewards;
    int shows;
};

const auto kLoaded = [](Ad& ad) { ad.Loaded(); };
const auto kFailedToLoad = [](Ad& ad) { ad.FailedToLoad(); };
const auto kOpening = [](Ad& ad) { ad.Opening(); };
const auto kFailedToShow = [](Ad& ad) { ad.FailedToShow(); };
const auto kEarned = [](Ad& ad) { ad.Earned(); };
const auto kClosed = [](Ad& ad) { ad.Closed(); };

class RequestEndingTest : public HeyzapControlTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(RequestEndingTest, RewardRunsOnceOrNotAtAllAndANewAdLoads) {
    const Ending& ending = GetParam();
    int rewards = 0;
    ads.ShowRewardVideo(Count(rewards));
    ASSERT_EQ(sdk.ads.size(), 1u);
    Ad& first = *sdk.ads[0];
    EXPECT_EQ(first.unitId, HeyzapControl::AD_OPTIONS["VIDEO"]);
    EXPECT_EQ(first.loads, 1);

    for (const Step& step : ending.steps) {
        ScriptedAdSdk::FromAnotherThread([&] { step.send(first); });
        world.Run(step.thenWait);
    }
    world.Run(2.0f);

    EXPECT_EQ(rewards, ending.rewards);
    EXPECT_EQ(first.shows, ending.shows);
    // The ended request's ad is gone and exactly one fresh ad is loading for the next one.
    EXPECT_TRUE(first.dropped);
    ASSERT_EQ(sdk.ads.size(), 2u);
    EXPECT_EQ(sdk.Latest().loads, 1);
    EXPECT_FALSE(sdk.Latest().dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RequestEndingTest,
    ::testing::Values(Ending{"RewardEarned", {{kLoaded}, {kOpening}, {kEarned}, {kClosed}}, 1, 1},
                      Ending{"RewardNoticeBeforeOpening", {{kLoaded}, {kEarned}, {kOpening}, {kClosed}}, 1, 1},
                      Ending{"RewardNotice200msAfterClose", {{kLoaded}, {kOpening}, {kClosed, 0.2f}, {kEarned}}, 1, 1},
                      Ending{"RewardNotice600msAfterClose", {{kLoaded}, {kOpening}, {kClosed, 0.6f}, {kEarned}}, 0, 1},
                      Ending{"ClosedEarly", {{kLoaded}, {kOpening}, {kClosed}}, 0, 1},
                      Ending{"ClosedTwice", {{kLoaded}, {kOpening}, {kEarned}, {kClosed}, {kClosed}}, 1, 1},
                      Ending{"LoadFailure", {{kFailedToLoad}}, 0, 0},
                      Ending{"ShowFailure", {{kLoaded}, {kFailedToShow}}, 0, 1}),
    [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

// The notifications of one showing arrive together, before the frame that reads them.
TEST_F(HeyzapControlTest, NotificationsQueuedTogetherAreReadOneAFrame) {
    int rewards = 0;
    ads.ShowRewardVideo(Count(rewards));
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
    world.Tick();
    ASSERT_EQ(sdk.ads[0]->shows, 1);
    sdk.ads[0]->Watched();
    world.Tick();  // opening
    EXPECT_EQ(rewards, 0);
    world.Tick();  // closed: the reward
    EXPECT_EQ(rewards, 1);
    world.Run(1.0f);
    EXPECT_EQ(rewards, 1);
}

// The SDK's thread keeps sending while the frames run: nothing is lost or read twice.
TEST_F(HeyzapControlTest, NotificationsSentWhileFramesRunAreEachReadOnce) {
    int rewards = 0;
    ads.ShowRewardVideo(Count(rewards));
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
    world.Tick();
    Ad& shown = *sdk.ads[0];
    ASSERT_EQ(shown.shows, 1);

    std::atomic<bool> sent = false;
    std::thread sdkThread([&shown, &sent] {
        for (int i = 0; i < 300; ++i) shown.Opening();  // a chatty SDK, to overlap the frames
        shown.Earned();
        shown.Closed();
        sent = true;
    });
    int frames = 0, framesAfterSending = 0;
    for (; rewards == 0 && framesAfterSending < 400; ++frames) {
        world.Tick();
        if (sent) ++framesAfterSending;
    }
    sdkThread.join();
    world.Run(1.0f);

    EXPECT_EQ(rewards, 1);
    EXPECT_GE(frames, 301);  // one notification a frame, the reward with the last
    EXPECT_EQ(sdk.ads.size(), 2u);
}

TEST_F(HeyzapControlTest, TwoQuickPressesGiveOneAdAndOneReward) {
    int firstRewards = 0, secondRewards = 0;
    ads.ShowRewardVideo(Count(firstRewards));
    world.Tick();
    ads.ShowRewardVideo(Count(secondRewards));
    ASSERT_EQ(sdk.ads.size(), 2u);
    Ad& replaced = *sdk.ads[0];
    Ad& shown = *sdk.ads[1];
    EXPECT_TRUE(replaced.dropped);

    // The replaced ad still answers, as a real SDK may: nothing comes of it.
    ScriptedAdSdk::FromAnotherThread([&] { replaced.Loaded(); });
    world.Run(0.1f);
    EXPECT_EQ(replaced.shows, 0);

    ScriptedAdSdk::FromAnotherThread([&] { shown.Loaded(); });
    world.Tick();
    EXPECT_EQ(shown.shows, 1);
    ScriptedAdSdk::FromAnotherThread([&] {
        shown.Opening();
        shown.Earned();
        shown.Closed();
        replaced.Earned();
        replaced.Closed();
    });
    world.Run(2.0f);

    EXPECT_EQ(firstRewards, 0);
    EXPECT_EQ(secondRewards, 1);
    EXPECT_EQ(replaced.shows + shown.shows, 1);
}

TEST_F(HeyzapControlTest, InitPreloadsSoAPressShowsAtOnce) {
    ads.Init();
    EXPECT_EQ(sdk.appId, HeyzapControl::AD_OPTIONS["APP_ID"]);
    ASSERT_EQ(sdk.ads.size(), 1u);
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
    world.Run(0.5f);
    EXPECT_EQ(sdk.ads[0]->shows, 0);  // loaded and waiting: nobody asked yet
    EXPECT_TRUE(ads.IsLoadedVideo());

    int rewards = 0;
    ads.ShowRewardVideo(Count(rewards));
    EXPECT_EQ(sdk.ads[0]->shows, 1);
    EXPECT_EQ(sdk.ads.size(), 1u);
    EXPECT_FALSE(ads.IsLoadedVideo());
    ScriptedAdSdk::FromAnotherThread([&] {
        sdk.ads[0]->Opening();
        sdk.ads[0]->Earned();
        sdk.ads[0]->Closed();
    });
    world.Run(0.5f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HeyzapControlTest, RequestDroppedByAFailedLoadIsNotShownByTheRetry) {
    int rewards = 0;
    ads.ShowRewardVideo(Count(rewards));
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().FailedToLoad("timeout"); });
    world.Tick();
    ASSERT_EQ(sdk.ads.size(), 2u);
    // Loads keep being retried while they fail.
    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().FailedToLoad("timeout"); });
    world.Tick();
    ASSERT_EQ(sdk.ads.size(), 3u);

    ScriptedAdSdk::FromAnotherThread([&] { sdk.Latest().Loaded(); });
    world.Run(1.0f);
    EXPECT_EQ(sdk.Latest().shows, 0);
    EXPECT_TRUE(ads.IsLoadedVideo());
    EXPECT_EQ(rewards, 0);
}

TEST_F(HeyzapControlTest, AvailabilityFollowsTheNetworkNotTheLoadedAd) {
    EXPECT_FALSE(ads.IsLoadedVideo());
    EXPECT_TRUE(ads.IsRewardVideoAvailable());
    application.SetNetworkReachable(false);
    EXPECT_FALSE(ads.IsRewardVideoAvailable());
    application.SetNetworkReachable(true);
    ads.SetApplication(nullptr);
    EXPECT_FALSE(ads.IsRewardVideoAvailable());
}

TEST_F(HeyzapControlTest, WithoutAnSdkARequestIsDropped) {
    ads.ShowRewardVideo([] {});
    ads.SetSdk(nullptr);
    EXPECT_TRUE(sdk.ads[0]->dropped);
    EXPECT_FALSE(ads.IsRewardVideoAvailable());
    int rewards = 0;
    ads.ShowRewardVideo(Count(rewards));
    world.Run(1.0f);
    EXPECT_EQ(sdk.ads.size(), 1u);
    EXPECT_EQ(rewards, 0);
}

TEST_F(HeyzapControlTest, InterstitialsEndBeforeTheyReturnAndAskNothingOfTheSdk) {
    int ended = 0;
    ads.ShowInterstitial(Count(ended));
    EXPECT_EQ(ended, 1);
    engine::SceneObject& manager = *world.CreateObject("GameManager");
    manager.AddComponent<AdsPlayControl>().HandleInterstitial(Count(ended));
    EXPECT_EQ(ended, 2);
    ads.ShowBanner();
    world.Run(0.5f);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(sdk.ads.empty());
}

}  // namespace
