// One coin lying on the board: shown waiting for a touch, then collected once and left showing its touch visual.
#pragma once

#include <functional>
#include <vector>

#include "engine/collider.h"
#include "engine/scene_object.h"
#include "engine/tween.h"

namespace engine {
class Audio;
}  // namespace engine
class IngameCoinControl;

// Lives on a board object with one child per state (exactly one active). While active the
// coin registers with the board's touch dispatcher; only the start of a touch counts: it
// calls onClick, turns the collider off, so the coin cannot be collected twice, and shows
// the touch state until the next Hide.
class IngameCoin : public engine::Component {
public:
    enum class StateType { Normal = 0, Touch = 1 };

    std::vector<engine::Ref<engine::Tween>> anim;  // the touch animation, started with Touch
    std::vector<engine::Ref<engine::SceneObject>> states;  // by StateType
    IngameCoinControl* owner = nullptr;
    std::function<void(IngameCoin&)> onClick;
    engine::Ref<engine::Collider2D> coll;
    engine::Audio* audio = nullptr;  // the collection's chime; silent without

    // Keeps both, finds the collider and shows Normal.
    void Init(IngameCoinControl* control, std::function<void(IngameCoin&)> click);
    // At the position with depth 0, active, the collider on, Normal.
    void Show(engine::Vector3 position);
    // Inactive and the collider off.
    void Hide();
    void SetState(StateType state);
    StateType State() const { return state_; }
    // Whether a touch would collect it now.
    bool IsWaiting() const;

    // The coin's board object as the lobby makes it: a gold disc of diameter size (world
    // units), its touch visual and collider; the caller calls Init.
    static IngameCoin& Build(engine::SceneObject& parent, const std::string& name, float size);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnTouchStart();
    StateType state_ = StateType::Normal;
};
