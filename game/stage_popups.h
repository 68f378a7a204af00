// The popups of stage play: pause, hint, the wait while a hint is solved, the retry and stage-move confirmations, the fewer-moves roulette and the reward stage's banner.
#pragma once

namespace engine {
class SceneObject;
}
class PopupControl;

// Builds them under root and puts them into the control's list; call before its Init.
void AddStagePlayPopups(engine::SceneObject& root, PopupControl& popups);
