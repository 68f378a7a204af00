// A wrap content that tells its owner after every wrap step, so the owner can follow a change of the clip window.
#pragma once

#include <functional>

#include "engine/widgets/scroll_view.h"

class CustomWrapContent : public engine::WrapContent {
public:
    std::function<void()> onWrapContent = [] {};

    void Wrap() override;
};
