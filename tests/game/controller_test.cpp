// The stage controller: the rating, the move label, undo, the clear's record and the stage chain.
#include "game/stage_play_fixture.h"

#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/game_block_pool.h"
#include "game/level_mark.h"
#include "kit/popup_control.h"
#include "rewards/panel_clear.h"
#include "rewards/panel_retry_confirm.h"
#include "storage/user_storage.h"

namespace {

using GCB = GameControllerBase;

class Controller_ : public StagePlayTest {};

TEST_F(Controller_, RatesTheClearAgainstTheMinimumAndTheHint) {
    struct Case {
        int moves;
        bool hint;
        GameClearResult result;
        int stars;
    } const cases[] = {
        {10, false, GameClearResult::perfect, 3}, {10, true, GameClearResult::wonderful, 3},
        {13, false, GameClearResult::wonderful, 3}, {14, false, GameClearResult::great, 2},
        {17, false, GameClearResult::great, 2}, {18, false, GameClearResult::good, 1},
    };
    GameController& c = Controller();
    c.bestMoves = 10;
    for (const Case& k : cases) {
        c.useHint = k.hint;
        c.TotalMove(k.moves);
        EXPECT_EQ(c.CalcClearResult(), k.result) << k.moves << (k.hint ? " with a hint" : "");
        EXPECT_EQ(GCB::StarCount(k.result), k.stars);
        EXPECT_EQ(c.lblCurrentMoves->GetColor(), GCB::MoveColor(k.result));
    }
    // The very first stage keeps its perfect even with the hint.
    GlobalData::CurStageType(beginner);
    GlobalData::CurStageID(1);
    c.useHint = true;
    c.TotalMove(10);
    EXPECT_EQ(c.CalcClearResult(), GameClearResult::perfect);
}

TEST_F(Controller_, UndoWalksBackEveryMoveInTouchOrderAndDisablesItselfAtZero) {
    GameController& c = Controller();
    EXPECT_FALSE(c.btnUndo->IsEnabled());
    const int bottom = IndexAt(5, 3);
    const std::vector<Block> start = GCB::GameBoard().Blocks();
    Drag(bottom, -2, 0);
    Drag(IndexAt(0, 3), 0, 2);
    EXPECT_EQ(c.TotalMove(), 2);
    EXPECT_TRUE(c.btnUndo->IsEnabled());
    c.btnUndo->onClick();
    c.btnUndo->onClick();  // ignored while the first undo moves its block
    EXPECT_EQ(c.TotalMove(), 1);
    Settle();
    c.btnUndo->onClick();
    Settle();
    EXPECT_EQ(c.TotalMove(), 0);
    EXPECT_FALSE(c.btnUndo->IsEnabled());
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_TRUE(GCB::GameBoard().Blocks()[i].Equals(start[i])) << i;
        EXPECT_NEAR(ObjectOf(static_cast<int>(i)).Position().x, GCB::GetBlockPosition(start[i]).x, 1e-4f);
        EXPECT_NEAR(ObjectOf(static_cast<int>(i)).Position().y, GCB::GetBlockPosition(start[i]).y, 1e-4f);
    }
    // A block moved after an undo can be dragged again at once.
    Drag(bottom, -1, 0);
    EXPECT_EQ(BlockOf(bottom).Column(), 2);
}

TEST_F(Controller_, AMoveRewardNeverTakesTheCountBelowZero) {
    Drag(IndexAt(5, 3), -1, 0);
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::MoveReward, 5);
    EXPECT_EQ(Controller().TotalMove(), 0);
}

TEST_F(Controller_, AClearWritesTheRecordOpensTheNextStageAndCountsOnce) {
    const int id = play_->StageId(beginner, 5);
    ASSERT_TRUE(TableStage::instance().IsLocked(beginner, id + 1));
    OpenThePath();
    Drag(0, 5, 0);
    GameController& c = Controller();
    ASSERT_TRUE(c.levelClear);
    EXPECT_EQ(c.clearResult, GameClearResult::perfect);
    EXPECT_EQ(c.clearStarNum, 3);
    EXPECT_EQ(c.addedStarNum, 3);
    EXPECT_EQ(UserStorage::TotalStar(), 3);
    EXPECT_EQ(UserStorage::StarForReward(), 3);
    EXPECT_EQ(UserStorage::ClearNum(), 1);
    EXPECT_EQ(UserStorage::PushTimes(), 5);
    EXPECT_EQ(TableStage::instance().GetStageData(beginner, id)->ToRecordString(), "1|0|3|5|1");
    EXPECT_FALSE(TableStage::instance().IsLocked(beginner, id + 1));
    EXPECT_TRUE(c.transObj->ActiveSelf());
    c.LevelClear();  // a second clear of the attempt changes nothing
    EXPECT_EQ(UserStorage::ClearNum(), 1);

    // The clear panel comes after the exit; next waits for the end of its act.
    world_->Run(0.5f);
    PopupControl& popups = *play_->popups;
    ASSERT_TRUE(popups.IsOpen(PopupType::clear));
    auto& panel = popups.PopupAt<PanelClear>(PopupType::clear);
    EXPECT_FALSE(panel.btnNext->Object().ActiveSelf());
    world_->Run(panel.ActTime());
    ASSERT_TRUE(panel.btnNext->Object().ActiveSelf());
    panel.btnNext->onClick();
    EXPECT_EQ(GlobalData::CurStageID(), id + 1);
    EXPECT_FALSE(c.levelClear);
    EXPECT_EQ(c.TotalMove(), 0);
    EXPECT_FALSE(c.transObj->ActiveSelf());
    EXPECT_FALSE(popups.IsOpen(PopupType::clear));
    EXPECT_EQ(c.curStageID, id + 1);
}

TEST_F(Controller_, RetryStartsTheSameStageAfresh) {
    GameController& c = Controller();
    const std::vector<Block> start = GCB::GameBoard().Blocks();
    Drag(IndexAt(5, 3), -2, 0);
    ASSERT_TRUE(c.btnRetry->IsEnabled());
    c.btnRetry->onClick();
    // The confirmation asks first; its OK starts over.
    PopupControl& popups = *play_->popups;
    ASSERT_TRUE(popups.IsOpen(PopupType::retryConfirm));
    EXPECT_EQ(c.TotalMove(), 1);
    popups.PopupAt<PanelRetryConfirm>(PopupType::retryConfirm).btnOK->onClick();
    EXPECT_FALSE(popups.IsOpen(PopupType::retryConfirm));
    EXPECT_EQ(c.TotalMove(), 0);
    EXPECT_TRUE(GCB::blockpositionList().empty());
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_TRUE(GCB::GameBoard().Blocks()[i].Equals(start[i]));
}

TEST_F(Controller_, PreviousAndNextFollowTheOpenStages) {
    GameController& c = Controller();
    EXPECT_TRUE(c.btnPrevStage->IsEnabled());
    EXPECT_FALSE(c.btnNextStage->IsEnabled());  // stage 6 is still locked
    c.btnPrevStage->onClick();
    EXPECT_EQ(GlobalData::CurStageID(), play_->StageId(beginner, 4));
    play_->Play(beginner, 1);
    EXPECT_FALSE(c.btnPrevStage->IsEnabled());  // beginner does not chain backwards
}

TEST_F(Controller_, UndoPressedWhileABlockIsInMotionWaitsForItToLand) {
    GameController& c = Controller();
    PopupControl& popups = *play_->popups;
    const Slide slide = FreeObstacle();
    Drag(slide.index, slide.dCols, slide.dRows);
    const Block moved = BlockOf(slide.index);
    ASSERT_EQ(c.TotalMove(), 1);
    EXPECT_FALSE(popups.IsBlocked());

    // Thrown back the way it came: from the touch until it lands, the screen takes no input.
    Lift(Hold(slide.index, -slide.dCols * 0.8f, -slide.dRows * 0.8f, /*fling=*/true));
    ASSERT_TRUE(MovementOf(slide.index).IsFlinging());
    EXPECT_TRUE(popups.IsBlocked());
    TapInterface(c.btnUndo->Object());
    EXPECT_FALSE(c.isUndoing);
    EXPECT_EQ(GCB::blockpositionList().size(), 1u);
    Settle();
    EXPECT_FALSE(MovementOf(slide.index).IsFlinging());
    EXPECT_FALSE(popups.IsBlocked());
    ASSERT_EQ(c.TotalMove(), 2);

    // Landed, the same button undoes the throw, the last move.
    TapInterface(c.btnUndo->Object());
    Settle();
    EXPECT_EQ(c.TotalMove(), 1);
    EXPECT_TRUE(BlockOf(slide.index).Equals(moved));
    EXPECT_NEAR(ObjectOf(slide.index).Position().x, GCB::GetBlockPosition(moved).x, 1e-4f);
    EXPECT_NEAR(ObjectOf(slide.index).Position().y, GCB::GetBlockPosition(moved).y, 1e-4f);
}

TEST_F(Controller_, AnUndoMovesItsBlockAtOneSteadySpeed) {
    GameController& c = Controller();
    const Slide slide = FreeObstacle();
    Drag(slide.index, slide.dCols, slide.dRows);
    c.btnUndo->onClick();
    engine::PositionTween* tween = nullptr;
    for (engine::PositionTween* t : ObjectOf(slide.index).GetComponents<engine::PositionTween>())
        if (t->name == "UndoTween") tween = t;
    ASSERT_NE(tween, nullptr);
    EXPECT_NEAR(tween->duration, engine::Vector3::Distance(tween->from, tween->to) / 20.0f, 1e-5f);
    EXPECT_FLOAT_EQ(tween->EasedFactor(tween->duration / 4), 0.25f);
}

TEST_F(Controller_, ANewCharacterTakesBlockZerosPlaceWithThePoolsNewObject) {
    // The player block is moved first, when it can, so its place is not the stage's start.
    if (GCB::GameBoard().CalculateMovement(0).Right > 0) Drag(0, 1, 0);
    const Block player = BlockOf(0);
    GameBlockPool& pool = *play_->pool;
    engine::SceneObject* old = &ObjectOf(0);

    // What the game manager does when the chosen character changes.
    pool.UpdatePlayer();
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::ChangePlayer);

    ASSERT_NE(pool.player.Get(), nullptr);
    EXPECT_NE(pool.player.Get(), old);
    ASSERT_EQ(GCB::gameObjs()[0].Get(), pool.player.Get());
    engine::SceneObject& now = ObjectOf(0);
    EXPECT_TRUE(now.ActiveInHierarchy());
    EXPECT_EQ(now.Name(), "0");
    EXPECT_EQ(now.Tag(), "Player");
    EXPECT_NEAR(now.Position().x, GCB::GetBlockPosition(player).x, 1e-4f);
    EXPECT_NEAR(now.Position().y, GCB::GetBlockPosition(player).y, 1e-4f);
    EXPECT_EQ(MovementOf(0).thisblockId, 0);
    EXPECT_TRUE(MovementOf(0).thisBlock.Equals(player));
    EXPECT_TRUE(MovementOf(0).IsPlayer());
}

TEST_F(Controller_, TheLevelMarkShowsTheCurrentPacksKindOfPlateAndItsName) {
    GameController& c = Controller();
    struct Case {
        ModeType pack;
        bool level;
    } const cases[] = {{beginner, true}, {advanced, true}, {static_cast<ModeType>(101), false},
                       {static_cast<ModeType>(1001), false}};
    for (const Case& k : cases) {
        play_->Play(k.pack, 1);
        LevelMark& mark = *c.levelMark;
        EXPECT_EQ(mark.iconLevel->Object().ActiveSelf(), k.level) << k.pack;
        EXPECT_EQ(mark.icon->Object().ActiveSelf(), !k.level) << k.pack;
        EXPECT_EQ(mark.lblName->text, play_->modeControl->GetModeName(k.pack)) << k.pack;
        EXPECT_FALSE(mark.lblName->text.empty()) << k.pack;
    }
}

TEST_F(Controller_, TheMoveCountGoesToTheLabelThePackControlHoldsForThePack) {
    GameController& c = Controller();
    // Without a label of its own, a pack is given the screen's.
    EXPECT_EQ(play_->modeControl->GetModeInfo(beginner).lblCurMove.Get(), c.lblCurrentMoves.Get());
    engine::Label& own = *c.lblCurrentMoves;

    engine::SceneObject& holder = *world_->CreateObject("packMoves");
    engine::Label& packs = holder.AddComponent<engine::Label>();
    play_->modeControl->GetModeInfo(beginner).lblCurMove = &packs;
    play_->Play(beginner, 5);
    ASSERT_EQ(c.lblCurrentMoves.Get(), &packs);
    const Slide slide = FreeObstacle();
    Drag(slide.index, slide.dCols, slide.dRows);
    EXPECT_EQ(packs.text, "1");
    EXPECT_EQ(own.text, "0");
}

}  // namespace
