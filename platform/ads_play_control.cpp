// The interstitial placement asks the ad service, which completes at once.
#include "platform/ads_play_control.h"

#include "platform/heyzap_control.h"

void AdsPlayControl::HandleInterstitial(const std::function<void()>& onEnd) {
    HeyzapControl::instance().ShowInterstitial(onEnd);
}
