// The stage controller: the rating, the move label, undo, the clear's record and the stage chain.
#include "game/stage_play_fixture.h"

#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "rewards/panel_clear.h"
#include "rewards/panel_retry_confirm.h"
#include "shell/base/popup_control.h"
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
    auto& panel = dynamic_cast<PanelClear&>(popups.PopupAt(PopupType::clear));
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
    dynamic_cast<PanelRetryConfirm&>(popups.PopupAt(PopupType::retryConfirm)).btnOK->onClick();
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

}  // namespace
