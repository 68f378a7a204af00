// The popups of stage play that live in game/: pause, hint and the wait while a hint is solved.
#pragma once

namespace engine {
class SceneObject;
}
class PopupControl;

// Builds them under root and puts them into the control's list; call before its Init.
void AddStagePlayPopups(engine::SceneObject& root, PopupControl& popups);
