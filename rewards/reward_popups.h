// Building the reward popups into a popup control: the reward popup and the attendance reward popup.
#pragma once

namespace engine {
class Audio;
class SceneObject;
}  // namespace engine
class PopupControl;

// hintStageReward and attendanceReward, two objects of the reward popup, built under root and
// put into the control's list; call before its Init. Their sounds play through audio (and
// through it every other offer popup of the world); silent without.
void AddRewardPopups(engine::SceneObject& root, PopupControl& popups, engine::Audio* audio = nullptr);
