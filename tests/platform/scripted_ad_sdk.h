// An ads SDK driven by the test: every ad it makes is kept, and any of its notifications can be sent, in any order, from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ad_sdk.h"

class ScriptedAdSdk : public AdSdk {
public:
    // One ad as the SDK sees it. It outlives the object handed out, as an SDK's would, so a
    // test can still send notifications after the game has dropped the ad.
    struct Ad {
        std::string unitId;
        RewardedAdHandlers handlers;
        std::atomic<int> loads = 0;
        std::atomic<int> shows = 0;
        std::atomic<bool> loaded = false;
        std::atomic<bool> dropped = false;

        void Loaded() {
            loaded = true;
            handlers.onLoaded();
        }
        void FailedToLoad(const std::string& message = "no fill") { handlers.onFailedToLoad(message); }
        void Opening() { handlers.onOpening(); }
        void FailedToShow(const std::string& message = "could not show") { handlers.onFailedToShow(message); }
        void Earned() { handlers.onUserEarnedReward(); }
        void Closed() { handlers.onClosed(); }
        // The player watches the ad, to its end (the reward earned) or closing it early, its
        // notifications sent from the SDK's own thread.
        void Watched(bool toTheEnd = true) {
            FromAnotherThread([&] {
                Opening();
                if (toTheEnd) Earned();
                Closed();
            });
        }
    };

    std::string appId;
    std::vector<std::shared_ptr<Ad>> ads;  // every ad made, oldest first

    void Initialize(const std::string& id) override { appId = id; }

    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId, RewardedAdHandlers handlers) override {
        auto ad = std::make_shared<Ad>();
        ad->unitId = adUnitId;
        ad->handlers = std::move(handlers);
        ads.push_back(ad);
        return std::make_unique<Handle>(ad);
    }

    Ad& Latest() { return *ads.back(); }

    // Runs notifications on a thread of their own, as SDKs do, and waits for it.
    static void FromAnotherThread(const std::function<void()>& notifications) {
        std::thread sdkThread(notifications);
        sdkThread.join();
    }

private:
    class Handle : public RewardedAd {
    public:
        explicit Handle(std::shared_ptr<Ad> ad) : ad_(std::move(ad)) {}
        ~Handle() override { ad_->dropped = true; }
        void Load() override { ++ad_->loads; }
        bool IsLoaded() const override { return ad_->loaded; }
        void Show() override {
            ++ad_->shows;
            ad_->loaded = false;  // an ad shows once
        }

    private:
        std::shared_ptr<Ad> ad_;
    };
};
