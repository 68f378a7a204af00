// Registering the reward popups.
#include "rewards/reward_popups.h"

#include "engine/world.h"
#include "kit/popup_control.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/reward_sound.h"

void AddRewardPopups(engine::SceneObject& root, PopupControl& popups, engine::Audio* audio) {
    if (audio && root.GetWorld()) RewardSound::SetAudio(*root.GetWorld(), audio);
    popups.popups[static_cast<int>(PopupType::hintStageReward)] = &PanelHintStageReward::Build(root, "PanelHintStageReward");
    popups.popups[static_cast<int>(PopupType::attendanceReward)] = &PanelHintStageReward::Build(root, "PanelAttendanceReward");
}
