// Registering the reward popups.
#include "rewards/reward_popups.h"

#include "engine/log.h"
#include "engine/world.h"
#include "kit/popup_control.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/panel_star_reward.h"
#include "rewards/reward_sound.h"

void AddRewardPopups(engine::SceneObject& root, PopupControl& popups, engine::Audio* audio) {
    if (audio && root.GetWorld()) RewardSound::SetAudio(*root.GetWorld(), audio);
    popups.popups[static_cast<int>(PopupType::hintStageReward)] = &PanelHintStageReward::Build(root, "PanelHintStageReward");
    popups.popups[static_cast<int>(PopupType::attendanceReward)] = &PanelHintStageReward::Build(root, "PanelAttendanceReward");
    // Without its pieces there is no wheel: no spin is offered and the stars stay gathered.
    std::vector<std::string> problems;
    const std::vector<StarWheelPieceInfo> pieces = PanelStarReward::LoadPieces(problems);
    for (const std::string& problem : problems) engine::LogError(problem + "; the star reward wheel is left out");
    if (!pieces.empty()) popups.popups[static_cast<int>(PopupType::starReward)] = &PanelStarReward::Build(root, pieces);
}
