// Stage play: the catalogue's stage, its record in the stage table, the stage buttons, the board's look and the clear panel's steps.
#include "game/game_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "catalogue/table_puzzle.h"
#include "catalogue/table_stage.h"
#include "engine/collider.h"
#include "engine/tween.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "game/game_block_pool.h"
#include "game/game_ui.h"
#include "game/hint_button.h"
#include "game/hint_checker.h"
#include "game/level_mark.h"
#include "game/panel_pause.h"
#include "game/play_screen.h"
#include "game/tutorial.h"
#include "kit/easing_util.h"
#include "kit/enum_util.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "rewards/cur_player.h"
#include "rewards/in_game_reward_ad_button.h"
#include "rewards/panel_clear.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/panel_stage_move_confirm.h"
#include "storage/constants.h"
#include "storage/user_storage.h"
#include "storage/wallet.h"

namespace {

using Marlo::EventBusSystem::EventBus;
using namespace game_ui;

constexpr engine::Color kCardColor{0xFF, 0xFD, 0xF7, 235};
constexpr float kCelebrationPause = 0.35f;  // seconds between the exit and the clear panel
constexpr float kLevelMarkScale = 0.75f;    // the pack plate above the stage number

bool PopupIn(const PopupControl* popups, PopupType type) {
    return popups && popups->popups[static_cast<int>(type)];
}

}  // namespace

int GameController::EndStageID() const { return catalogue->GetEndStageID(GlobalData::CurStageType()); }

// ---- set-up ----

void GameController::Init() {
    if (!catalogue) throw std::logic_error("the game controller needs the puzzle catalogue");
    BuildBoard();
    BuildInterface();
    if (!hintChecker) hintChecker = &Object().AddComponent<HintChecker>();
    GameControllerBase::Init();
    if (TutorialHint* t = tutorialHint.Get()) t->Init();
    if (TutorialCoin* t = tutorialCoin.Get()) t->Init();
    // Without a pause popup or a character list the buttons would lead nowhere.
    if (engine::Button* b = btnPause.Get())
        b->SetEnabled(popupControl && popupControl->popups[static_cast<int>(PopupType::pause)]);
    if (engine::Button* b = btnChangePlayer.Get()) {
        b->Object().SetActive(PopupIn(popupControl, PopupType::playerSelect));
        b->onClick = [this] { OnClickChangePlayer(); };
    }
    if (CurPlayer* face = curPlayer.Get()) {
        face->playerInfos = blockPool ? blockPool->playerInfos : nullptr;
        face->Init();
        face->Set();
    }
    onPlayerExit = [this] { PlayExitCelebration(); };
}

void GameController::SetTheme() {
    // The packs' move labels are this screen's: every pack without its own gets these (the
    // pack table is loaded by the time a stage is entered, not yet at Init).
    if (modeControl)
        for (GameModeControl::ModeInfo& info : modeControl->modeInfos) {
            if (!info.lblCurMove) info.lblCurMove = ownCurrentMoves_;
            if (!info.lblBestMove) info.lblBestMove = ownBestMoves_;
        }
    GameControllerBase::SetTheme();
}

void GameController::BuildBoard() {
    const play_screen::BoardDecor decor = play_screen::BuildBoard(Object(), boardArt ? *boardArt : BoardArt{}, boxSize, LeftTopPos);
    curtain = decor.curtain;
    sparkles = decor.sparkles;
}

void GameController::BuildInterface() {
    engine::SceneObject& ui = *Object().CreateChild("UI");
    auto& panel = ui.AddComponent<engine::Panel>();
    panel.depth = 5;

    levelMark = &LevelMark::Build(ui, "levelMark", 0, 875);
    levelMark->Object().SetLocalScale({kLevelMarkScale, kLevelMarkScale, 1});
    lblLevel = levelMark->lblName;
    lblStage = &AddLabel(ui, "lblStage", {0, 790, 0}, "", 66, true);
    btnPrevStage = &AddButton(ui, "btnPrevStage", {-240, 790, 0}, 130, 120, "\u25C0", 44);
    btnNextStage = &AddButton(ui, "btnNextStage", {240, 790, 0}, 130, 120, "\u25B6", 44);
    btnPrevStage->onClick = [this] { OnClickPrevStage(); };
    btnNextStage->onClick = [this] { OnClickNextStage(); };

    // The character change, on the quiet rice pill, in the corner under the video offer.
    engine::SceneObject& change = *ui.CreateChild("btnChangePlayer");
    change.SetLocalPosition({420, 695, 0});
    btnChangePlayer = &engine::MakeButton(change, UiStyle::kButtonQuietPicture, 170, 120, UiStyle::kButtonBorder);
    change.GetComponent<engine::Sprite>()->depth = 1;
    engine::Sprite& face = UiStyle::AddPicture(change, "imgCurPlayer", {-6, 6, 0}, "", 128, 64, 3);
    curPlayer = &CurPlayer::AddTo(face);
    UiStyle::AddPicture(change, "imgChange", {62, -34, 0}, "art/rewards/change_badge.svg", 50, 50, 4);

    for (int i = 0; i < 3; ++i) {
        engine::Sprite& star = UiStyle::AddPicture(ui, fmt::format("imgStar{}", i), {-80.0f + 80 * i, 695, 0},
                                          "art/game/icons/star.svg", 70, 70, 3);
        UiStyle::AddPicture(ui, fmt::format("imgStarEmpty{}", i), {-80.0f + 80 * i, 695, 0}, "art/game/icons/star_empty.svg", 70, 70, 2);
        stars.push_back(&star.Object());
    }
    // The perfect seal right of the stars, small enough to stay behind the clear panel's plate.
    perfectMark = &UiStyle::AddPicture(ui, "imgPerfect", {150, 695, 0}, "art/rewards/perfect_stamp.svg", 66, 66, 3).Object();

    ownCurrentMoves_ = &play_screen::BuildControls(Object(), ui, *this, catalogue, showDragFactor, {-210, 555, 0});
    AddCard(ui, "cardBest", {210, 555, 0}, 380, 150, kCardColor, 0);
    UiStyle::Localize(AddLabel(ui, "lblBestCaption", {210, 598, 0}, "", 32, false, kTextDark.Faded(0.7f)), "MJ_GAME_BEST");
    lblBestMoves = ownBestMoves_ = &AddLabel(ui, "lblBestMoves", {210, 538, 0}, "-", 64, true);

    // The teaching overlays of the first stages, over the board and this interface.
    tutorialHint = &TutorialHint::Build(Object(), hintButton->Object().LocalPosition());
    tutorialCoin = &TutorialCoin::Build(Object());
}

// ---- the stage's data ----

Board GameController::GetPuzzle() { return catalogue->GetPuzzle(GlobalData::CurStageType(), GlobalData::CurStageID()); }

int GameController::GetStageMinMove() {
    return catalogue->GetMinMove(GlobalData::CurStageType(), GlobalData::CurStageID());
}

void GameController::SetBlockTheme() {
    GlobalData::BlockTheme(modeControl ? modeControl->GetBlockTheme(GlobalData::CurStageType(), GlobalData::CurStageID())
                                       : BlockTheme::theme_001);
}

void GameController::SetNewLevel() {
    ClearStage();
    GlobalData::CurStageID(curStageID);
    SetPuzzle();
}

void GameController::SetStageInfo() {
    noClearedStage = !TableStage::instance().IsCleared(GlobalData::CurStageType(), GlobalData::CurStageID());
    HideTransObj();
}

void GameController::Enter() {
    GameControllerBase::Enter();
    if (HintChecker* checker = hintChecker.Get()) checker->Enter();
}

void GameController::Exit() {
    GameControllerBase::Exit();
    if (HintChecker* checker = hintChecker.Get()) checker->Exit();
    for (TutorialBase* t : {static_cast<TutorialBase*>(tutorialHint.Get()), static_cast<TutorialBase*>(tutorialCoin.Get())})
        if (t && t->IsShowing()) {
            t->Hide();
            EventBus::Dispatch(GameEventType::Tutorial_End);
        }
}

void GameController::SetTutorial() {
    if (IsFirstStageInFirstLevel()) {
        if (HasPopup(PopupType::tutorialStageEnter)) popupControl->Open(PopupType::tutorialStageEnter);
    } else if (GlobalData::CurStageType() == beginner && GlobalData::CurStageID() == 2 && !UserStorage::HintTutorial()) {
        if (TutorialHint* t = tutorialHint.Get()) t->Show();
    }
}

void GameController::SetEnterAct() {
    canReceiveReward = catalogue->GetRewardNum(GlobalData::CurStageType(), GlobalData::CurStageID()) != 0 && noClearedStage;
    if (canReceiveReward && HasPopup(PopupType::rewardStageEnter)) popupControl->Open(PopupType::rewardStageEnter);
}

bool GameController::IsFirstStageInFirstLevel() {
    return GlobalData::CurStageType() == beginner && GlobalData::CurStageID() == 1;
}

void GameController::SetUI() {
    GameControllerBase::SetUI();
    const int pack = GlobalData::CurStageType();
    // The level mark shows the pack's plate and its name, in the interface language.
    if (LevelMark* mark = levelMark.Get()) {
        mark->modeControl = modeControl;
        mark->Set();
    }
    if (engine::Label* l = lblStage.Get())
        UiStyle::Localize(*l, "MJ_GAME_STAGE", {std::to_string(catalogue->GetStageNumber(pack, curStageID))});
    UpdateStageButtons();
    // The very first stage teaches hint mode: it starts by itself and costs nothing.
    if (IsFirstStageInFirstLevel()) UseHint();
}

void GameController::SetBestMovesUI() {
    const int best = TableStage::instance().GetBestMoves(GlobalData::CurStageType(), GlobalData::CurStageID());
    if (engine::Label* l = lblBestMoves.Get())
        l->text = fmt::format("{0}/{1}", best <= 0 ? std::string("-") : std::to_string(best), GetStageMinMove());
}

void GameController::SetResultUI() {
    const TableStage& table = TableStage::instance();
    const int n = table.GetStarNum(GlobalData::CurStageType(), GlobalData::CurStageID());
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::SceneObject* s = stars[i].Get()) s->SetActive(static_cast<int>(i) < n);
    if (engine::SceneObject* mark = perfectMark.Get())
        mark->SetActive(table.IsPerfect(GlobalData::CurStageType(), GlobalData::CurStageID()));
    SetBestMovesUI();
    UpdateStageButtons();
}

// ---- the clear ----

void GameController::UpdateClearRecord() {
    clearResult = CalcClearResult();
    clearStarNum = clearResult == GameClearResult::perfect ? 3 : static_cast<int>(clearResult);
    const int before = UserStorage::TotalStar();
    // The stars the clear adds go into the gauge in the clear's own batch.
    TableStage::instance().SetStageClear(GlobalData::CurStageType(), GlobalData::CurStageID(), clearStarNum, TotalMove(),
                                         clearResult, [before] {
                                             Wallet::Credit(Wallet::Kind::starGauge, UserStorage::TotalStar() - before,
                                                            Wallet::Reason::stageClear);
                                         });
    addedStarNum = UserStorage::TotalStar() - before;
}

void GameController::HandleClearStage(GameClearResult gameResult) {
    // The next stage's skin is made in the background while the celebration and the clear
    // panel show, so that Next draws its first frame without rasterising it.
    const auto next = NextStage();
    engine::Canvas* canvas = engine::WidgetLayer::For(*GetWorld()).GetCanvas();
    if (next && canvas && blockPool && modeControl)
        canvas->Prefetch(blockPool->ObstaclePictures(modeControl->GetBlockTheme(next->first, next->second)));
    // The clear panel's texts are set now and their pictures made over the celebration's
    // frames, which have time to spare, rather than all on the panel's first frame.
    if (PopupIn(popupControl, PopupType::clear)) {
        PanelClear& panel = popupControl->PopupAt<PanelClear>(PopupType::clear);
        panel.SetTexts(TotalMove(), gameResult);
        UiStyle::MakeTextsAhead(panel.Object(), 1);
    }
    // After the celebration, the lobby's clear chain; stage play without a lobby (--play)
    // runs this controller's own steps of it.
    GetWorld()->Steps().After(
        kCelebrationPause,
        [this, gameResult] {
            if (onClearStage) return onClearStage(gameResult);
            HandleRewardStageClearAct([this] { OpenClearPopup([this] { SetResultUI(); }); });
        },
        &Object());
}

void GameController::HandleRewardStageClearAct(std::function<void()> onEnd) {
    // A negative amount in the catalogue is coins, a positive one hints.
    const int r = catalogue->GetRewardNum(GlobalData::CurStageType(), GlobalData::CurStageID());
    if (!canReceiveReward || r == 0 || !HasPopup(PopupType::hintStageReward)) return onEnd();
    auto* reward = popupControl->Open<PanelHintStageReward>(PopupType::hintStageReward, onEnd);
    // Already open for something else: its own close action stays, so go on at once.
    if (!reward) return onEnd();
    reward->Set(r < 0 ? PuzzleRewardType::Coin : PuzzleRewardType::Hint, std::abs(r), PanelHintStageReward::Mode::Bonus,
                PanelHintStageReward::GiftBoxType::Normal, Wallet::Reason::rewardStage, {});
}

void GameController::OpenClearPopup(std::function<void()> onEnd) {
    engine::Ref<GameController> self(this);
    auto openClear = [self, onEnd] {
        GameController* me = self.Get();
        PopupControl* popups = me ? me->popupControl : nullptr;
        auto* panel = PopupIn(popups, PopupType::clear) ? popups->Open<PanelClear>(PopupType::clear) : nullptr;
        if (!panel) return onEnd();
        auto actEnd = [self, onEnd] {
            GameController* c = self.Get();
            const int stars = UserStorage::StarForReward();
            // The wheel's 20 stars stay gathered while there is no wheel to spin.
            if (!c || stars < Marlo::Constants::STAR_FOR_COIN_REWARD || !PopupIn(c->popupControl, PopupType::starReward))
                return onEnd();
            // The wheel pays its 20 stars in the batch that credits its prize; by the time it
            // closes the gauge already holds the rest.
            if (!c->popupControl->Open(PopupType::starReward, onEnd)) onEnd();
        };
        auto stages = [self] {
            if (self) self->OnClickStagesOfPopup();
        };
        auto next = [self] {
            if (self) self->OnClickNextOfPopup();
        };
        auto replay = [self] {
            if (GameController* c = self.Get()) c->HandleInterstitial([self] {
                if (self) self->OnClickReplayOfPopup();
            });
        };
        panel->Set(me->TotalMove(), me->clearStarNum, me->addedStarNum, me->clearResult, false, actEnd, stages, next, replay);
    };
    // The first clear of a pack's last stage: the pack-completed popup, then the clear panel.
    if (noClearedStage && curStageID == EndStageID() && HasPopup(PopupType::StageAllClear) &&
        popupControl->Open(PopupType::StageAllClear, openClear))
        return;
    openClear();
}

void GameController::OnClickStagesOfPopup() {
    HideTransObj();
    ClearStage();
    if (onGotoStageList) onGotoStageList();
}

void GameController::OnClickNextOfPopup() {
    engine::Ref<GameController> self(this);
    HandleInterstitial([self] {
        if (!self) return;
        self->HideTransObj();
        self->GotoNextStage();
    });
}

void GameController::OnClickReplayOfPopup() {
    HideTransObj();
    GetWorld()->Steps().StopAll(Object());
    SetNewLevel();
}

void GameController::HandleInterstitial(std::function<void()> then) {
    if (onInterstitial) return onInterstitial(std::move(then));
    then();
}

void GameController::GotoNextStage() {
    const int pack = GlobalData::CurStageType();
    if (curStageID < EndStageID()) {
        ++curStageID;
    } else if (Marlo::EnumUtil::IsLevel(pack) && !TableStage::NoCanUnlockLevel(pack + 1)) {
        GlobalData::CurStageType(static_cast<ModeType>(pack + 1));
        UserStorage::CurStageType(pack + 1);
        curStageID = catalogue->GetStartStageId(pack + 1);
    }
    SetNewLevel();
}

// ---- previous and next ----

std::optional<std::pair<int, int>> GameController::PrevStage() const {
    const int pack = GlobalData::CurStageType();
    const TableStage& table = TableStage::instance();
    if (curStageID > catalogue->GetStartStageId(pack)) return std::pair{pack, curStageID - 1};
    if (Marlo::EnumUtil::IsLevel(pack) && pack != beginner) {
        const int last = catalogue->GetEndStageID(pack - 1);
        if (!table.IsLocked(pack - 1, last)) return std::pair{pack - 1, last};
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> GameController::NextStage() const {
    const int pack = GlobalData::CurStageType();
    const TableStage& table = TableStage::instance();
    if (curStageID < EndStageID()) {
        if (!table.IsLocked(pack, curStageID + 1)) return std::pair{pack, curStageID + 1};
        return std::nullopt;
    }
    if (Marlo::EnumUtil::IsLevel(pack) && pack < Marlo::EnumUtil::GetLevelCount() - 1) {
        const int first = catalogue->GetStartStageId(pack + 1);
        if (!table.IsLocked(pack + 1, first)) return std::pair{pack + 1, first};
    }
    return std::nullopt;
}

void GameController::OnClickChangePlayer() {
    if (PopupIn(popupControl, PopupType::playerSelect)) popupControl->Open(PopupType::playerSelect);
}

void GameController::UpdateStageButtons() {
    if (engine::Button* b = btnPrevStage.Get()) b->SetEnabled(PrevStage().has_value());
    if (engine::Button* b = btnNextStage.Get()) b->SetEnabled(NextStage().has_value());
}

void GameController::GoTo(int pack, int stageID) {
    if (pack != GlobalData::CurStageType()) {
        GlobalData::CurStageType(static_cast<ModeType>(pack));
        UserStorage::CurStageType(pack);
    }
    curStageID = stageID;
    SetNewLevel();
}

void GameController::MoveOrConfirm(const std::optional<std::pair<int, int>>& to, bool next) {
    if (!to) return;
    engine::Ref<GameController> self(this);
    auto move = [self, pack = to->first, id = to->second] {
        if (self) self->GoTo(pack, id);
    };
    // Work on this stage would be lost. The first stage's own hint mode is no work of the user's.
    const bool ask = TotalMove() != 0 || (HintMode() && !(next && IsFirstStageInFirstLevel()));
    if (!ask || !HasPopup(PopupType::stageMoveConfirm)) return move();
    if (auto* confirm = popupControl->Open<PanelStageMoveConfirm>(PopupType::stageMoveConfirm))
        confirm->Set(move);
}

void GameController::OnClickPrevStage() {
    MoveOrConfirm(PrevStage(), false);
    EventBus::Dispatch(GameEventType::ClickIngameButton, std::string("PrevStage"));
}

void GameController::OnClickNextStage() {
    MoveOrConfirm(NextStage(), true);
    EventBus::Dispatch(GameEventType::ClickIngameButton, std::string("NextStage"));
}

void GameController::OpenPausePanel() {
    if (!popupControl) return;
    if (auto* pause = popupControl->Open<PanelPauseBase>(PopupType::pause))
        pause->Set([this] { OnClickStagesOfPopup(); }, [this] { OnClickReplayOfPopup(); });
}

// ---- the exit ----

void GameController::PlayExitCelebration() { play_screen::PlayExitCelebration(curtain.Get(), sparkles.Get()); }
