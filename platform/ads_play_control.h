// The interstitial placement: the step between a clear (or a retry) and what follows it.
#pragma once

#include <functional>

#include "engine/scene_object.h"

// Interstitials are not shown in this game, so the step ends before it returns and
// StartInterstitial, which would precede a shown one, is never sent.
class AdsPlayControl : public engine::Component {
public:
    void HandleInterstitial(const std::function<void()>& onEnd);
};
