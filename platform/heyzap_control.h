// The game's one gateway to the ads SDK: rewarded videos that grant only when watched, and interstitials and banners that show nothing.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/scheduler.h"
#include "kit/singleton_mb.h"
#include "platform/ad_sdk.h"

namespace engine {
class Application;
}

// A rewarded request ends in exactly one way: the reward action runs once (the reward was
// earned and the ad closed), or the request is dropped without it (load failure, show
// failure, closed without the reward). After every ending a new ad starts loading, so the
// next request usually finds one ready.
//
// The SDK's notifications may come on any thread; they only append to the current ad's
// queue or set its reward flag. Every decision (showing, granting, reloading) is taken by the
// notification loop on the main thread, at the end of each frame, one notification a frame.
// Each ad gets a queue of its own, so what a replaced ad still sends lands where nobody reads.
class HeyzapControl : public SingletonMB<HeyzapControl> {
public:
    // What a notification means, as queued for the loop.
    enum class AdState {
        None = 0,
        AdLoaded = 1,
        AdFailedToLoad = 2,
        AdOpening = 3,
        AdFailedToShow = 4,    // showing failed, or closed without the reward
        UserEarnedReward = 5,  // never queued: the reward flag records it
        AdClosed = 6,          // closed after the reward was earned
        AdWaitReward = 7,      // closed before the reward notice arrived
    };

    // The account's identifiers at the ad network: "APP_ID", and the ad units "BANNER",
    // "INTERSTITIAL", "VIDEO" and "TEST_VIDEO". The values here are the desktop house ad's; a
    // phone build replaces them with the operator's before Init.
    static inline std::map<std::string, std::string> AD_OPTIONS = {
        {"APP_ID", "makijam-desktop"},
        {"BANNER", "house-banner"},
        {"INTERSTITIAL", "house-interstitial"},
        {"VIDEO", "house-video"},
        {"TEST_VIDEO", "house-video-test"},
    };

    // How long a closed ad waits for a late reward notice: five checks, 100 ms apart.
    static constexpr float REWARD_WAIT_STEP = 0.1f;
    static constexpr int REWARD_WAIT_CHECKS = 5;

    // The SDK to ask and the program whose network reachability counts. Changing the SDK
    // drops the current ad and any pending request (they belong to the old one).
    void SetSdk(AdSdk* sdk);
    void SetApplication(const engine::Application* application);

    // Initialises the SDK with "APP_ID" and starts loading a rewarded video.
    void Init();

    // onComplete runs once the user has earned the reward and the ad has closed, and never
    // otherwise. Only one request is pending: a new one replaces the action of the last.
    // Without an SDK the request is dropped at once.
    void ShowRewardVideo(std::function<void()> onComplete);
    // Whether the network is reachable (not whether a video is loaded): the offers enable
    // themselves from this. False without an SDK or a program to ask.
    bool IsRewardVideoAvailable() const;
    bool IsLoadedVideo() const;

    // Calls onEnd before returning: no interstitial is shown in this game.
    void ShowInterstitial(const std::function<void()>& onEnd);
    // No banner is shown in this game.
    void ShowBanner();

protected:
    void OnDestroyed() override;

private:
    // The notifications of one ad: written by the SDK's threads, read by the main thread.
    class AdStateQueue {
    public:
        void Push(AdState state);
        std::optional<AdState> Pop();
        void SetRewarded();
        bool Rewarded() const;
        // Queues AdClosed when the reward was earned, else AdWaitReward: one step, so a reward
        // notice racing the close is seen by one side or the other.
        void PushClosed();
        void Clear();

    private:
        mutable std::mutex mutex_;
        std::deque<AdState> states_;
        bool rewarded_ = false;
    };

    void CreateVideo();
    void DestroyVideo();
    // Stops the loop and the reward wait, empties the queue, clears the reward flag and
    // starts a fresh loop.
    void RestartVideoLoop();
    // One notification; false once the loop leaves its waiting condition.
    bool HandleVideoState(AdState state);
    engine::Routine VideoLoop();
    engine::Routine VideoRewardWait();

    AdSdk* sdk_ = nullptr;
    const engine::Application* application_ = nullptr;

    std::unique_ptr<RewardedAd> video;
    std::shared_ptr<AdStateQueue> videoStates = std::make_shared<AdStateQueue>();
    std::function<void()> onCompleteRewardVideo;
    engine::StepHandle videoTask;
    engine::StepHandle videoRewardTask;
};
