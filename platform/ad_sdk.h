// What the game needs of a mobile-ads SDK: rewarded videos made for an ad unit, loaded, shown and reported through notifications.
#pragma once

#include <functional>
#include <memory>
#include <string>

// The notifications of one rewarded ad. An SDK may call them on any thread, in any order and
// more than once; whoever receives them only records what happened.
struct RewardedAdHandlers {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;  // the ad covers the screen
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onClosed;
};

// One rewarded ad of an ad unit. Its operations are called on the main thread. Dropping the
// object detaches its handlers as far as the SDK can; a notification already on its way may
// still arrive, so receivers must not rely on silence afterwards.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    // Starts loading with a default request; the answer is onLoaded or onFailedToLoad.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad full screen: onOpening, then onUserEarnedReward once the reward is
    // earned, and onClosed; onFailedToShow when it cannot be shown.
    virtual void Show() = 0;
};

// The SDK itself. The desktop build plugs in the house ad (HouseAdSdk); tests plug in a
// scripted one; a phone build would wrap the real SDK.
class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId, RewardedAdHandlers handlers) = 0;
};
