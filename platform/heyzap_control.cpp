// The rewarded-video request, its notification loop and the wait for a late reward notice.
#include "platform/heyzap_control.h"

#include <fmt/format.h>

#include <utility>

#include "engine/application.h"
#include "engine/world.h"
#include "platform/log_wrapper.h"

namespace {

constexpr const char* kTrace = "[MARLO::AdServiceAdmob] {0}::";
constexpr const char* kTraceDetail = "[MARLO::AdServiceAdmob] {0}:: {1}";

}  // namespace

void HeyzapControl::AdStateQueue::Push(AdState state) {
    const std::lock_guard lock(mutex_);
    states_.push_back(state);
}

std::optional<HeyzapControl::AdState> HeyzapControl::AdStateQueue::Pop() {
    const std::lock_guard lock(mutex_);
    if (states_.empty()) return std::nullopt;
    const AdState state = states_.front();
    states_.pop_front();
    return state;
}

void HeyzapControl::AdStateQueue::SetRewarded() {
    const std::lock_guard lock(mutex_);
    rewarded_ = true;
}

bool HeyzapControl::AdStateQueue::Rewarded() const {
    const std::lock_guard lock(mutex_);
    return rewarded_;
}

void HeyzapControl::AdStateQueue::PushClosed() {
    const std::lock_guard lock(mutex_);
    states_.push_back(rewarded_ ? AdState::AdClosed : AdState::AdWaitReward);
}

void HeyzapControl::AdStateQueue::Clear() {
    const std::lock_guard lock(mutex_);
    states_.clear();
    rewarded_ = false;
}

void HeyzapControl::SetSdk(AdSdk* sdk) {
    if (sdk == sdk_) return;
    DestroyVideo();
    onCompleteRewardVideo = nullptr;
    sdk_ = sdk;
}

void HeyzapControl::SetApplication(const engine::Application* application) { application_ = application; }

void HeyzapControl::Init() {
    if (!sdk_) return;
    sdk_->Initialize(AD_OPTIONS["APP_ID"]);
    CreateVideo();
}

void HeyzapControl::ShowRewardVideo(std::function<void()> onComplete) {
    if (!sdk_) {
        LogWrapper::Log(fmt::format(kTraceDetail, "ShowRewardVideo", "no ad SDK"));
        return;
    }
    onCompleteRewardVideo = std::move(onComplete);
    if (!video || !video->IsLoaded()) {
        // The loop shows it as soon as it has loaded.
        CreateVideo();
        return;
    }
    RestartVideoLoop();
    video->Show();
}

bool HeyzapControl::IsRewardVideoAvailable() const {
    return sdk_ && application_ && application_->IsNetworkReachable();
}

bool HeyzapControl::IsLoadedVideo() const { return video && video->IsLoaded(); }

void HeyzapControl::ShowInterstitial(const std::function<void()>& onEnd) {
    if (onEnd) onEnd();
}

void HeyzapControl::ShowBanner() {}

void HeyzapControl::OnDestroyed() {
    DestroyVideo();
    onCompleteRewardVideo = nullptr;
}

void HeyzapControl::CreateVideo() {
    const std::string& unitId = AD_OPTIONS["VIDEO"];
    LogWrapper::Log(fmt::format("[MARLO::AdServiceAdmob] {0}:: adUnitId={1}", "CreateVideo", unitId));
    DestroyVideo();
    if (!sdk_) return;

    // The handlers hold the new ad's own queue, never this object: they may run on another
    // thread, or after this object is gone.
    videoStates = std::make_shared<AdStateQueue>();
    RewardedAdHandlers handlers;
    handlers.onLoaded = [states = videoStates] {
        states->Push(AdState::AdLoaded);
        LogWrapper::Log(fmt::format(kTrace, "OnVideoLoaded"));
    };
    handlers.onFailedToLoad = [states = videoStates](const std::string& message) {
        states->Push(AdState::AdFailedToLoad);
        LogWrapper::Log(fmt::format(kTraceDetail, "OnVideoFailedToLoad", message));
    };
    handlers.onOpening = [states = videoStates] { states->Push(AdState::AdOpening); };
    handlers.onFailedToShow = [states = videoStates](const std::string& message) {
        states->Push(AdState::AdFailedToShow);
        LogWrapper::Log(fmt::format(kTraceDetail, "OnVideoFailedToShow", message));
    };
    handlers.onUserEarnedReward = [states = videoStates] { states->SetRewarded(); };
    handlers.onClosed = [states = videoStates] { states->PushClosed(); };

    video = sdk_->CreateRewardedAd(unitId, std::move(handlers));
    if (video) video->Load();
    videoTask = GetWorld()->Steps().Start(VideoLoop(), &Object());
}

void HeyzapControl::DestroyVideo() {
    videoTask.Stop();
    videoRewardTask.Stop();
    videoStates->Clear();
    if (!video) return;
    video.reset();
    LogWrapper::Log(fmt::format(kTrace, "DestroyVideo"));
}

void HeyzapControl::RestartVideoLoop() {
    videoTask.Stop();
    videoRewardTask.Stop();
    videoStates->Clear();
    videoTask = GetWorld()->Steps().Start(VideoLoop(), &Object());
}

bool HeyzapControl::HandleVideoState(AdState state) {
    switch (state) {
        case AdState::AdLoaded:
            if (onCompleteRewardVideo && video) video->Show();
            return true;
        case AdState::AdFailedToLoad:
        case AdState::AdFailedToShow:
            return false;
        case AdState::AdClosed: {
            // Taken out before the call: whatever the action does, it cannot run a second time.
            std::function<void()> reward = std::exchange(onCompleteRewardVideo, nullptr);
            if (reward) reward();
            return false;
        }
        case AdState::AdWaitReward:
            videoRewardTask.Stop();
            videoRewardTask = GetWorld()->Steps().Start(VideoRewardWait(), &Object());
            return true;
        case AdState::AdOpening:
        case AdState::None:
        case AdState::UserEarnedReward:
            return true;
    }
    return true;
}

engine::Routine HeyzapControl::VideoLoop() {
    bool waiting = true;
    while (waiting) {
        co_await engine::WaitForEndOfFrame{};
        if (const std::optional<AdState> state = videoStates->Pop()) waiting = HandleVideoState(*state);
    }
    onCompleteRewardVideo = nullptr;
    // The fresh ad brings its own loop; this one ends here.
    videoTask = {};
    CreateVideo();
}

engine::Routine HeyzapControl::VideoRewardWait() {
    const std::shared_ptr<AdStateQueue> states = videoStates;
    for (int check = 0; check < REWARD_WAIT_CHECKS; ++check) {
        co_await engine::WaitForRealSeconds{REWARD_WAIT_STEP};
        if (states->Rewarded()) {
            states->Push(AdState::AdClosed);
            co_return;
        }
    }
    states->Push(AdState::AdFailedToShow);
}
