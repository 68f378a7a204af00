// A fresh world playing beginner stage 5 from the shipped catalogue, with a finger that drags blocks by cells.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/game_mode_control.h"
#include "engine/audio.h"
#include "engine/collider.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/block_movement.h"
#include "game/game_controller.h"
#include "kit/mode_type.h"
#include "support/recording_audio.h"
#include "support/stage_play.h"

// Beginner stage 5: the player block at (2, 0); vertical blocks at (0, 3) length 3, (1, 4)
// and (2, 5) length 2 stand in its way; a horizontal block lies at (5, 3). Blocks are named
// by their cells, whatever their index.
class StagePlayTest : public ::testing::Test {
protected:
    using GCB = GameControllerBase;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("makijam-game-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir_);
        audio_ = std::make_unique<engine::Audio>(std::make_unique<RecordingAudio>(&sounds));
        world_ = std::make_unique<engine::World>();
        play_ = std::make_unique<StagePlay>(*world_, StagePlay::Services{&store_, audio_.get(), nullptr});
        play_->Play(beginner, 5);
        world_->Tick();
    }
    void TearDown() override {
        play_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
    }

    GameController& Controller() { return *play_->controller; }
    int IndexAt(int row, int col) const {
        const auto& blocks = GCB::GameBoard().Blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].Row() == row && blocks[i].Column() == col) return static_cast<int>(i);
        ADD_FAILURE() << "no block at (" << row << ", " << col << ")";
        return 0;
    }
    Block BlockOf(int index) const { return GCB::GameBoard().Blocks()[static_cast<std::size_t>(index)]; }
    engine::SceneObject& ObjectOf(int index) const { return *GCB::gameObjs()[static_cast<std::size_t>(index)].Get(); }
    BlockMovement& MovementOf(int index) const { return *ObjectOf(index).GetComponent<BlockMovement>(); }
    float Cell() const { return GCB::BoxSize() / 100.0f; }
    engine::Vector2 ScreenOf(engine::Vector3 world) { return world_->MainCamera().WorldToScreen(world); }
    float CellPixels() { return Cell() / world_->MainCamera().UnitsPerLogicalPixel(); }

    // Finger down on the block, moved by cells along (dx, dy) (x right, y down the rows) in
    // steps of a tenth of a cell; then held still until the finger's speed is gone and
    // lifted (release), or lifted while still moving (fling).
    void Drag(int index, float dCols, float dRows, bool fling = false, bool settle = true) {
        Lift(Hold(index, dCols, dRows, fling));
        if (settle) Settle();
    }
    // The same with the finger left down where it ended; answers where that is.
    engine::Vector2 Hold(int index, float dCols, float dRows, bool fling = false) {
        const engine::Vector2 from = ScreenOf(MovementOf(index).GetBodyCenterPos());
        const engine::Vector2 to = from + engine::Vector2{dCols, dRows} * CellPixels();
        engine::Gestures& finger = world_->GetGestures();
        finger.PointerDown(from);
        world_->Tick();
        const int steps = std::max(2, static_cast<int>(std::ceil((to - from).Length() / (CellPixels() * 0.1f))));
        for (int i = 1; i <= steps; ++i) {
            finger.PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            world_->Tick();
        }
        if (!fling)
            for (int i = 0; i < 8; ++i) world_->Tick();
        return to;
    }
    // Lifts the finger there, in a frame of frameSeconds.
    void Lift(engine::Vector2 at, float frameSeconds = engine::Clock::kTargetFrameTime) {
        world_->GetGestures().PointerUp(at);
        world_->Tick(frameSeconds);
    }
    // A finger down and up on an interface object, a frame apart.
    void TapInterface(const engine::SceneObject& object) {
        const engine::Vector2 at = world_->InterfaceCamera().WorldToScreen(object.Position());
        world_->GetGestures().PointerDown(at);
        world_->Tick();
        Lift(at);
    }
    void Tap(int index) {
        const engine::Vector2 at = ScreenOf(MovementOf(index).GetBodyCenterPos());
        world_->GetGestures().PointerDown(at);
        world_->Tick();
        world_->GetGestures().PointerUp(at);
        world_->Tick();
        Settle();
    }
    void Settle() { world_->Run(1.0f); }
    // The index of the block hint mode points at, or -1 when none is hinted.
    static int HintedIndex() {
        const auto& objects = GCB::gameObjs();
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->GetComponent<BlockMovement>()->isthiscurrHintObj) return static_cast<int>(i);
        return -1;
    }

    // A block other than the player's that can slide at least one cell, and the way it
    // goes (cells along x and y, as Drag takes them); whatever the stage's map is.
    struct Slide {
        int index;
        float dCols, dRows;
    };
    static Slide FreeObstacle() {
        const Board& board = GCB::GameBoard();
        for (int i = 1; i < static_cast<int>(board.Blocks().size()); ++i) {
            if (board.Blocks()[static_cast<std::size_t>(i)].BlockType() == obstacleFixed) continue;
            const Board::Movement m = board.CalculateMovement(i);
            if (m.Left > 0) return {i, -1, 0};
            if (m.Right > 0) return {i, 1, 0};
            if (m.Up > 0) return {i, 0, -1};
            if (m.Down > 0) return {i, 0, 1};
        }
        ADD_FAILURE() << "no block can move";
        return {1, 0, 0};
    }
    // Hint mode on, and its moves made by taps until the next one is the player block's
    // way out; false when the hints end before that.
    bool PlayHintsToTheExit() {
        GCB::Stage().HintMode(true);
        Controller().GetSolution();
        Controller().SetHint();
        for (int guard = 0; guard < 64 && GCB::sln(); ++guard) {
            const int hinted = HintedIndex();
            const std::vector<Board> steps = GCB::sln()->Sequence();
            if (hinted < 0 || Controller().hintMove >= static_cast<int>(steps.size())) return false;
            if (hinted == 0 && steps[static_cast<std::size_t>(Controller().hintMove)].IsCleared()) return true;
            Tap(hinted);
        }
        return false;
    }

    // The four moves that open the player's path: the bottom block to the left, the long
    // block down, (1, 4) up and (2, 5) down.
    void OpenThePath() {
        Drag(IndexAt(5, 3), -3, 0);
        Drag(IndexAt(0, 3), 0, 3);
        Drag(IndexAt(1, 4), 0, -1);
        Drag(IndexAt(2, 5), 0, 2);
        ASSERT_TRUE(GCB::GameBoard().IsCleared(0));
    }

    std::filesystem::path dir_;
    engine::MemoryKeyValueStore store_;
    std::vector<std::string> sounds;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<StagePlay> play_;
};
