// Dragging blocks as a finger does: the free range, the release rule, throws caught in flight, the exit and hint mode.
#include "game/stage_play_fixture.h"

#include <algorithm>

#include "engine/tween.h"
#include "game/touch_checker.h"
#include "kit/popup_control.h"

namespace {

using GCB = GameControllerBase;

class BlockDragging : public StagePlayTest {};

TEST_F(BlockDragging, ReleaseSnapsToTheNearestCellAndCountsOnlyAChangedCell) {
    // The bottom block at (5, 3) has three free cells to its left and one to its right.
    struct Case {
        float cells;
        int column;
        int moves;
    } const cases[] = {{-0.3f, 3, 0}, {-0.7f, 2, 1}, {0.3f, 3, 0}, {0.7f, 4, 1}};
    for (const Case& c : cases) {
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        const int bottom = IndexAt(5, 3);
        Drag(bottom, c.cells, 0);
        EXPECT_EQ(BlockOf(bottom).Column(), c.column) << c.cells;
        EXPECT_EQ(Controller().TotalMove(), c.moves) << c.cells;
        EXPECT_EQ(GCB::blockpositionList().size(), static_cast<std::size_t>(c.moves)) << c.cells;
        EXPECT_NEAR(ObjectOf(bottom).Position().x, GCB::GetBlockPosition(BlockOf(bottom)).x, 1e-4f) << c.cells;
    }
}

TEST_F(BlockDragging, StopsAtTheEndOfItsFreeRangeAndIgnoresAStepBeyond) {
    const int bottom = IndexAt(5, 3);
    const float start = ObjectOf(bottom).Position().x;
    Drag(bottom, 2.5f, 0, false, false);  // one free cell to the right, then the edge
    EXPECT_NEAR(ObjectOf(bottom).Position().x, start + Cell(), 1e-3f);
    Settle();
    EXPECT_EQ(BlockOf(bottom).Column(), 4);

    // One finger step that would carry the block past its range leaves it where it was.
    const engine::Vector2 at = ScreenOf(MovementOf(bottom).GetBodyCenterPos());
    const float before = ObjectOf(bottom).Position().x;
    world_->GetGestures().PointerDown(at);
    world_->Tick();
    const engine::Vector2 far = at + engine::Vector2{-4.5f * CellPixels(), 0};
    world_->GetGestures().PointerMove(far);
    world_->Tick();
    EXPECT_FLOAT_EQ(ObjectOf(bottom).Position().x, before);
    for (int i = 0; i < 8; ++i) world_->Tick();
    world_->GetGestures().PointerUp(far);
    Settle();
    EXPECT_EQ(BlockOf(bottom).Column(), 4);
}

TEST_F(BlockDragging, AFlingGoesWithTheFingersSpeedAndAThrowCaughtInFlightIsOneMove) {
    const int bottom = IndexAt(5, 3);
    Drag(bottom, -1.2f, 0, /*fling=*/true, /*settle=*/false);
    EXPECT_TRUE(MovementOf(bottom).IsFlinging());
    EXPECT_LT(BlockOf(bottom).Column(), 2);  // thrown past where the finger let go, written at once
    EXPECT_EQ(Controller().TotalMove(), 0);  // counted when it lands

    // Caught after two frames and set down where it was caught: the screen's input blocker,
    // up while the block moves, keeps the buttons still but not the board.
    EXPECT_TRUE(play_->popups->IsBlocked());
    world_->Tick();
    world_->Tick();
    Drag(bottom, 0, 0);
    EXPECT_FALSE(MovementOf(bottom).IsFlinging());
    EXPECT_EQ(Controller().TotalMove(), 1);
    ASSERT_EQ(GCB::blockpositionList().size(), 1u);
    EXPECT_EQ(GCB::blockpositionList()[0].block.Column(), 3);  // undo goes back to before the throw
    EXPECT_NEAR(ObjectOf(bottom).Position().x, GCB::GetBlockPosition(BlockOf(bottom)).x, 1e-4f);
}

TEST_F(BlockDragging, ThePlayerLeavesBySlowDragPastTheEdgeButNotAtColumnFour) {
    OpenThePath();
    Drag(0, 3, 0);
    EXPECT_EQ(BlockOf(0).Column(), 3);
    Drag(0, 1, 0);
    EXPECT_EQ(BlockOf(0).Column(), 4);
    EXPECT_FALSE(Controller().levelClear);
    sounds.clear();
    Drag(0, 1, 0);
    EXPECT_EQ(BlockOf(0).Column(), 5);
    EXPECT_TRUE(Controller().levelClear);
    EXPECT_EQ(Controller().TotalMove(), 7);
    // Outside hint mode the release settles on the cell beyond the edge: no slide on out.
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "SFX_Exit"), sounds.end());
    EXPECT_NEAR(ObjectOf(0).Position().x, GCB::GetBlockPosition(BlockOf(0)).x, 1e-3f);
}

// The snap of a block under way, or null.
engine::PositionTween* SnapOf(engine::SceneObject& object) {
    for (engine::PositionTween* t : object.GetComponents<engine::PositionTween>())
        if (t->name == "TouchUpTween" && t->IsPlaying()) return t;
    return nullptr;
}

TEST_F(BlockDragging, EachReleaseSettlesLinearlyInItsOwnTimeAndOnlyAHintedExitSlidesOut) {
    struct Case {
        const char* what;
        float seconds;
        bool toTheExit;
    } const cases[] = {
        {"slow release", 0.01f, false},
        {"hinted move", 0.05f, false},
        {"hinted way out", 0.1f, true},
        {"slow release past the edge", 0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        const std::string what = c.what;
        int index = 0;
        engine::Vector2 at;
        if (what == "slow release") {
            const Slide slide = FreeObstacle();
            index = slide.index;
            at = Hold(index, slide.dCols, slide.dRows);
        } else if (what == "hinted move") {
            GCB::Stage().HintMode(true);
            Controller().GetSolution();
            Controller().SetHint();
            index = HintedIndex();
            ASSERT_GE(index, 0);
            at = Hold(index, 0, 0);
        } else {
            ASSERT_TRUE(PlayHintsToTheExit());
            if (what == "slow release past the edge") {
                Controller().OnPauseHint();
                at = Hold(0, static_cast<float>(Board::GetClearCol() - BlockOf(0).Column()), 0);
            } else {
                at = Hold(0, 0, 0);
            }
        }
        sounds.clear();
        Lift(at, 0.001f);  // a frame short enough to find the snap still running
        engine::PositionTween* snap = SnapOf(ObjectOf(index));
        ASSERT_NE(snap, nullptr);
        EXPECT_FLOAT_EQ(snap->duration, c.seconds);
        EXPECT_FLOAT_EQ(snap->EasedFactor(c.seconds / 4), 0.25f);  // linear
        const float x = c.toTheExit ? GCB::GetExitPosition().x : GCB::GetBlockPosition(BlockOf(index)).x;
        EXPECT_NEAR(snap->to.x, x, 1e-4f);
        const bool out = what.find("way out") != std::string::npos || what.find("edge") != std::string::npos;
        EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "SFX_Exit") != sounds.end(), c.toTheExit);
        Settle();
        EXPECT_NEAR(ObjectOf(index).Position().x, x, 1e-4f);
        EXPECT_EQ(Controller().levelClear, out);
    }
}

TEST_F(BlockDragging, AFlungPlayerWithAClearPathLeavesWhicheverWayItIsThrown) {
    OpenThePath();
    Drag(0, 1, 0);
    Drag(0, -0.8f, 0, /*fling=*/true);  // thrown back towards column 0
    EXPECT_EQ(BlockOf(0).Column(), Board::GetClearCol());
    EXPECT_TRUE(Controller().levelClear);
    EXPECT_EQ(Controller().TotalMove(), 6);
    EXPECT_EQ(Controller().clearResult, GameClearResult::wonderful);
}

TEST_F(BlockDragging, InHintModeOnlyTheHintedBlockMovesAndATapMakesTheHintedMove) {
    GCB::Stage().HintMode(true);
    Controller().GetSolution();
    Controller().SetHint();
    const int hintedIndex = HintedIndex();
    ASSERT_GE(hintedIndex, 0);
    const Board next = GCB::sln()->Sequence()[1];
    const Block expected = next.Blocks()[static_cast<std::size_t>(hintedIndex)];

    // Another block that could move freely does not react.
    const int bottom = IndexAt(5, 3);
    const int other = hintedIndex == bottom ? 0 : bottom;
    const Block before = BlockOf(other);
    Drag(other, other == 0 ? 1.0f : -1.0f, 0, /*fling=*/true);
    EXPECT_TRUE(BlockOf(other).Equals(before));
    EXPECT_EQ(Controller().TotalMove(), 0);

    Tap(hintedIndex);
    EXPECT_TRUE(BlockOf(hintedIndex).Equals(expected));
    EXPECT_EQ(Controller().TotalMove(), 1);
    EXPECT_EQ(Controller().hintMove, 2);
}

TEST_F(BlockDragging, TheTouchCheckerKeepsTheFirstRegistrationAndLetsGoOfAnObjectPutAway) {
    TouchChecker& checker = TouchChecker::instance();
    engine::SceneObject& object = *world_->CreateObject("probe");
    int first = 0, second = 0;
    checker.AddCallback_TouchStart(object, [&](engine::Vector3) { ++first; });
    checker.AddCallback_TouchStart(object, [&](engine::Vector3) { ++second; });
    auto& area = object.AddComponent<engine::Collider2D>();
    area.rect = {{0, 0}, {0.3f, 0.3f}};
    object.SetPosition({0, -3.2f, 0});  // below the board
    const engine::Vector2 at = ScreenOf(object.Position());
    world_->GetGestures().PointerDown(at);
    world_->Tick();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    checker.RemoveCallback_TouchStart(object);
    EXPECT_EQ(checker.TouchTarget(), nullptr);
    world_->GetGestures().PointerUp(at);
    world_->Tick();
}

}  // namespace
