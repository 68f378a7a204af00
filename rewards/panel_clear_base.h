// The base of the clear panels: the rating and move labels, the opening act with its timer and skip, next, the character offer or the bonus video, the jingle and the music's pause.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/game_clear_result.h"
#include "core/puzzle_records.h"
#include "engine/scheduler.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "kit/back_key_receiver.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/popup_base.h"

namespace engine {
class Audio;
}
class GameModeControl;
class TablePuzzle;
class PlayerInfos;
class RewardAdButton;

// What the clear panels need from the rest of the game, handed over by whoever builds them.
class CurPlayer;

struct ClearPanelServices {
    engine::Audio* audio = nullptr;                  // silent without
    const GameModeControl* modeControl = nullptr;    // pack names and plates; none shown without
    const TablePuzzle* catalogue = nullptr;          // the packs' last stages; required by the stage panels
    const PlayerInfos* players = nullptr;            // the characters' looks; the art's numbering without
};

// A clear panel is either in its opening act (buttons hidden, skip enabled, the act timer
// pending) or past it (buttons shown, skip gone). Set starts the act; the timer, the skip
// button or the back key end it. The two counters of openings live for the run of one
// world and are not stored.
class PanelClearBase : public PopupBase, public BackKeyReceiver {
public:
    static constexpr int OPEN_COUNT_BUYABLE_PLAYER = 5;
    static constexpr float BGM_PAUSE_FADE = 0.1f;
    static constexpr float BGM_RESUME_FADE = 3.0f;

    engine::Ref<engine::Label> lblResult, lblMove;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Label> nextButtonDesc;
    engine::Ref<engine::Button> btnActSkip;
    engine::Ref<engine::Button> btnPlayerSelect;
    engine::Ref<CurPlayer> curPlayer;
    engine::Ref<engine::SceneObject> clearDesc;
    engine::Ref<engine::Button> btnBuyPlayer;
    engine::Ref<engine::Sprite> textureBuyablePlayer;
    std::string soundClear = "SFX_Clear";
    engine::Ref<engine::Sprite> levelMark;
    engine::Ref<engine::Label> levelMarkName;
    engine::Ref<RewardAdButton> btnReward;

    GameClearResult result = GameClearResult::good;
    std::string moveString, resultString_1, resultString_2, resultString_3, resultString_4;
    std::function<void()> onOpeningActEnd = [] {};
    std::function<void()> onClickNext = [] {};
    bool lockNextButton = false;

    ClearPanelServices services;
    // The characters sold for coins that the user does not own and can afford now. Without
    // a character table there are none, so the fifth opening shows the bonus offer.
    std::function<std::vector<int>()> buyablePlayers;
    // The character offered by the last fifth opening, or -1.
    int offeredPlayer = -1;

    // Openings of any clear panel in this world since start-up.
    static int& openCount();

    void Init(PopupType type) override;
    // Draws the bonus offer's type afresh, plays the jingle, counts the opening, pauses the
    // music and listens to the bus until Close.
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void Close(bool tween) override;

    virtual bool IsNextLocked() { return false; }
    virtual bool IsButtonsDisabled() { return false; }
    virtual void SkipAct() {}
    virtual void SetButtonsActive(bool enabled);
    virtual void StopAllSound();
    virtual void OnGameEvent_NoParam(GameEventType e);
    virtual void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);

    // The end of the opening act: skip gone, buttons shown, the music back, the opener told.
    void OnOpeningActEnd();
    bool IsActRunning() const;
    // Seconds from Set to the end of the act as it was started.
    float ActTime() const { return actTime_; }

    void OnClick_ActSkip();
    void OnClick_Next();
    void OnClick_PlayerSelect();
    void OnClick_BuyPlayer();
    // The bonus video of type t: the reward only once it has been watched, through the reward popup.
    void OnClick_Reward(PuzzleRewardType t);
    // While the act runs the key skips it; afterwards it is Next.
    void OnClickByAndroidBackButton() override;
    // The texts Set fills, alone: a clear sets them while its celebration plays, so that
    // their pictures are made before the panel's first frame. Set fills them the same.
    virtual void SetTexts(int totalMove, GameClearResult result);

protected:
    // The shared part of filling: callbacks, the lock, the texts, the offer, the character and the pack.
    void Set(int totalMove, GameClearResult result, std::function<void()> onOpeningActEnd,
             std::function<void()> onClickNext);
    void StartActTimer(float seconds);
    void SetRewardAndBuyablePlayerButton();
    // btnBuyPlayer and its picture under card at height y, hidden: the caption right of the character.
    void BuildBuyPlayerButton(engine::SceneObject& card, float y);
    // btnActSkip on the popup's object, hidden: while the act runs a tap anywhere skips it.
    void BuildActSkip(engine::SceneObject& popup);
    // A shrink-to-fit caption named name under parent: the text of key, or empty for a text
    // set later, in the header or the body font.
    static engine::Label& AddCaption(engine::SceneObject& parent, const std::string& name, engine::Vector3 at,
                                     const std::string& key, float size, bool header, float width, int depth = 3);
    void ShowBonusOffer(bool shown);
    void CloseWithoutTween();
    bool HasPopup(PopupType type) const;
    void PlaySound(const std::string& name);
    void StopSound(const std::string& name);
    // Plays name after seconds unless the panel closes or its sounds are stopped first.
    void PlaySoundAfter(const std::string& name, float seconds);
    void CancelPendingSounds();
    std::string ResultString(GameClearResult r) const;

    float actTime_ = 0;

private:
    engine::StepHandle actTimer_;
    std::vector<engine::StepHandle> pendingSounds_;
    bool subscribed_ = false;
};
