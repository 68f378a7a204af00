// Block looks: the animations gathered once, replayed on every change of state.
#include "game/block_state.h"

void BlockState::OnCreated() {
    animList = Object().GetComponentsInChildren<engine::Tween>(true);
}

void BlockState::Play() {
    for (engine::Tween* tween : animList) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}
