// The colour an object is drawn in, as one small component that alpha tweens and the widgets share.
#pragma once

#include "engine/scene_object.h"

namespace engine {

// Channels are 0 ... 1. The widget layer derives its drawables from this (or reads it) so
// that fading an object is the same operation whatever draws it.
class ColorHolder : public Component {
public:
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;

    float Alpha() const { return alpha_; }
    // Clamped to 0 ... 1; a subclass hears of every change.
    void SetAlpha(float alpha) {
        alpha_ = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
        OnAlphaChanged();
    }

protected:
    virtual void OnAlphaChanged() {}

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
