// The title: the logo, the user's sushi character, the current pack's plate and Play, the reward-ad bubble, and the chain of popups on entering.
#pragma once

#include <string>
#include <vector>

#include "core/puzzle_records.h"
#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"
#include "kit/popup_type.h"
#include "kit/scene_base.h"
#include "shell/title_play_button.h"

class CurPlayer;
class DailyPuzzleButton;
class RewardAdButton;

// Entering runs, one after the other: the attendance step (with attendance due, input is
// held for 0.3 s and the attendance popup opens; the chain goes on when it closes), the
// opened levels, the new characters, the bank and the rating step (the game manager's).
// The daily-puzzle check starts at once, not after the chain; leaving stops it.
//
// The buttons of popups and screens this build does not have (records, shop, characters,
// attendance) stay hidden until they exist; each comes with its own.
class SceneTitle : public SceneBase {
public:
    static constexpr int AD_REWARD_MINUTE = 3;
    static constexpr float ATTENDANCE_DELAY = 0.3f;
    // What the title's video grants: hints for a hint offer, coins for any other.
    static constexpr int AD_REWARD_HINTS = 3;
    static constexpr int AD_REWARD_COINS = 20;

    engine::Ref<TitlePlayButton> playButton;
    engine::Ref<engine::Button> btnStartPlay, btnRecord, btnOption, btnShop, btnPlayerSelect, btnAttendance;
    engine::Ref<DailyPuzzleButton> btnDailyPuzzle;
    engine::Ref<CurPlayer> curPlayer;
    engine::Ref<RewardAdButton> btnRewardAD;

    SceneType GetSceneType() const override { return SceneType::title; }
    void Init() override;
    void Enter() override;
    void Exit() override;

    void OnClick_AD(PuzzleRewardType rewardType);
    static int GetRewardNum(PuzzleRewardType rewardType);
    // The daily puzzle's button shows once the fourth beginner stage is cleared.
    static bool IsDailyPuzzleOpen();

    static SceneTitle& Build(engine::SceneObject& parent);
    // The art the title shows besides the splash's backdrop and logo and the player's look,
    // named before the lobby exists so that the splash can have it made while it shows.
    static std::vector<std::string> StartUpPictures();

private:
    void StartEntryChain();
    void HandleLevelOpenStep();
    // Shows button only while the popup it opens exists.
    static void ShowWithPopup(const engine::Ref<engine::Button>& button, PopupType type);
};
