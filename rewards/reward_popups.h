// Building the reward popups into a popup control: the reward popup, the attendance reward popup and the star reward wheel.
#pragma once

namespace engine {
class Audio;
class SceneObject;
}  // namespace engine
class PopupControl;

// hintStageReward and attendanceReward, two objects of the reward popup, and starReward with
// the wheel of content/wheel.json (left out, with the problems logged, when that file is
// wrong), built under root and put into the control's list; call before its Init. Their
// sounds play through audio (and through it every other offer popup of the world); silent
// without.
void AddRewardPopups(engine::SceneObject& root, PopupControl& popups, engine::Audio* audio = nullptr);
