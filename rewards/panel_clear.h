// The stage-clear panel: the stars landing one after another, the perfect stamp, the star gauge, the daily-puzzle and bank entries, and stages, next and replay.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "rewards/panel_clear_base.h"

// Every star, its sparkles, the stamp and the gauge animate from the moment Set runs, each
// by the timings it was built with; the act lasts until the stamp's first tween ends on a
// perfect clear, else until the last shown star's first tween ends. A skip leaves every one
// of them where a full act would.
class PanelClear : public PanelClearBase {
public:
    static constexpr int OPEN_COUNT_DAILY_BASE = 3;
    static constexpr int STAR_COUNT = 3;

    std::vector<engine::Ref<engine::SceneObject>> stars, starParticles;
    engine::Ref<engine::SceneObject> perfectMark;
    engine::Ref<engine::Button> btnStages, btnReplay, btnDailyPuzzle, btnBank;
    engine::Ref<engine::Label> stageButtonDesc, replaytButtonDesc;
    engine::Ref<engine::Tween> tweenDailyPuzzle;
    engine::Ref<engine::ProgressBar> starGaugeBefore, starGaugeAfter;
    engine::Ref<engine::Label> lblStarGauge;
    // Per star: every tween under it and its sound, gathered once at Init; the same for the stamp.
    std::vector<std::vector<engine::Ref<engine::Tween>>> tweensForStar;
    std::vector<std::string> soundsForStar{"SFX_Star_1", "SFX_Star_2", "SFX_Star_3"};
    std::vector<float> soundDelaysForStar;
    std::vector<engine::Ref<engine::Tween>> tweensForPerfect;
    std::string soundForPerfect = "SFX_Perfect";
    float soundDelayForPerfect = 0;
    std::function<void()> onClickStages = [] {};
    std::function<void()> onClickReplay = [] {};
    int starNum = 0;
    int addedStarNum = 0;

    // The daily-puzzle screen's entry; while there is none the button stays hidden.
    std::function<void()> onEnterDailyPuzzle;

    // Openings of the stage-clear panel in this world since start-up, from OPEN_COUNT_DAILY_BASE.
    static int& openCountForDaily();

    void Init(PopupType type) override;
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void Set(int totalMove, int starNum, int addedStarNum, GameClearResult result, bool hideBtnDaily,
             std::function<void()> onOpeningActEnd, std::function<void()> onClickStages,
             std::function<void()> onClickNext, std::function<void()> onClickReplay);

    // With the result's colour and the star gauge's count.
    void SetTexts(int totalMove, GameClearResult result) override;

    bool IsNextLocked() override;
    bool IsButtonsDisabled() override;
    void SkipAct() override;
    void SetButtonsActive(bool enabled) override;
    void StopAllSound() override;
    void OnGameEvent_NoParam(GameEventType e) override;
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param) override;

    void SetDailyPuzzle(bool hide);
    // Text and both bars from the stored StarForReward, the gauge's animation stopped.
    void RefreshStarGauge();
    void RefreshBankButton();

    void OnClick_Stages();
    void OnClick_Replay();
    void OnClick_DailyPuzzle();
    void OnClick_Bank();

    // The gauge's share for a star count: count / STAR_FOR_COIN_REWARD.
    static float GaugeValue(int stars);

    static PanelClear& Build(engine::SceneObject& parent, const ClearPanelServices& services);

private:
    void SetStarGauge();
    void SetStarGaugeText(int stars);
    engine::Ref<engine::ValueTween> gaugeTween_;
    std::vector<std::vector<engine::Ref<engine::Tween>>> tweensForParticles_;
};
