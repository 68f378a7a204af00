// The turning rays of light behind a prize.
#include "rewards/reward_rays.h"

#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/widgets/sprite.h"
#include "kit/style.h"

engine::Sprite& AddRays(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, float size, float turn,
                        float seconds) {
    engine::Sprite& rays = UiStyle::AddPicture(parent, name, at, "art/rewards/rays.svg", size, size, 1);
    auto& spin = rays.Object().AddComponent<engine::RotationTween>();
    spin.from = {0, 0, 0};
    spin.to = {0, 0, turn};
    spin.duration = seconds;
    spin.loop = engine::TweenLoop::Loop;
    spin.PlayForward();
    return rays;
}
