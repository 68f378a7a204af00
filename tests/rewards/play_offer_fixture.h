// Stage play from the shipped catalogue on a virtual clock, with its popups, an ad service over a scripted SDK, and a finger that taps objects and slides blocks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/global_data.h"
#include "core/puzzle.h"
#include "engine/application.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "game/block_movement.h"
#include "game/game_controller.h"
#include "kit/event_bus.h"
#include "kit/mode_type.h"
#include "kit/popup_control.h"
#include "platform/heyzap_control.h"
#include "platform/scripted_ad_sdk.h"
#include "storage/user_storage.h"
#include "support/stage_play.h"

namespace playoffer {

class PlayOfferTest : public ::testing::Test {
protected:
    using GCB = GameControllerBase;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("makijam-offers-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir_);
        world_ = std::make_unique<engine::World>(engine::Clock::Virtual(), 3);
        engine::WidgetLayer::For(*world_).Attach(*world_, nullptr);
        HeyzapControl::instance().SetSdk(&sdk);
        HeyzapControl::instance().SetApplication(&application);
        play_ = std::make_unique<StagePlay>(*world_, StagePlay::Services{Store(), nullptr, nullptr});
        // The first stages' teaching overlays would hold the board; they have tests of their own.
        UserStorage::HintTutorial(true);
        UserStorage::CoinTutorial(true);
    }
    // The store the game keeps its progress in: memory unless a suite wants a file.
    virtual engine::KeyValueStore* Store() { return &store_; }

    void TearDown() override {
        HeyzapControl::instance().SetSdk(nullptr);
        play_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Enters the stage and lets its entry settle.
    void Play(int pack, int stage) {
        play_->Play(pack, stage);
        world_->Tick();
    }
    GameController& Controller() { return *play_->controller; }
    PopupControl& Popups() { return *play_->popups; }
    template <class P>
    P& Popup(PopupType type) {
        return Popups().PopupAt<P>(type);
    }
    bool IsOpen(PopupType type) { return Popups().IsOpen(type); }

    // A finger tap in the middle of what the object shows, through the input path, then
    // time for what it opens to finish opening.
    void Tap(engine::SceneObject& object) {
        ASSERT_TRUE(object.ActiveInHierarchy()) << object.Name() << " is not on screen";
        engine::View view = engine::View::Interface;
        if (const auto* widget = object.GetComponent<engine::Widget>()) view = widget->view;
        const engine::Vector2 at = engine::WorldToScreen(*world_, view, object.RendererBounds().center);
        world_->GetGestures().PointerDown(at);
        world_->Tick();
        world_->GetGestures().PointerUp(at);
        world_->Tick();
        world_->Run(0.5f);
    }
    template <class C>
    void Tap(const engine::Ref<C>& part) {
        ASSERT_TRUE(part.Get());
        Tap(part->Object());
    }

    // Slides block index to (row, col) with the finger, slowly enough to stop there.
    void MoveBlock(int index, int row, int col) {
        const Block block = GCB::GameBoard().Blocks()[static_cast<std::size_t>(index)];
        engine::SceneObject& object = *GCB::gameObjs()[static_cast<std::size_t>(index)].Get();
        auto* movement = object.GetComponent<BlockMovement>();
        engine::Camera& camera = world_->MainCamera();
        const float cell = GCB::BoxSize() / 100.0f;
        const engine::Vector3 grab = movement->GetBodyCenterPos();
        const engine::Vector3 shift{cell * (col - block.Column()), -cell * (row - block.Row()), 0};
        const engine::Vector2 from = camera.WorldToScreen(grab), to = camera.WorldToScreen(grab + shift);
        const float cellPixels = cell / camera.UnitsPerLogicalPixel();
        const int steps = std::max(2, static_cast<int>(std::ceil((to - from).Length() / (cellPixels * 0.07f))));
        engine::Gestures& finger = world_->GetGestures();
        finger.PointerDown(from);
        world_->Tick();
        for (int i = 1; i <= steps; ++i) {
            finger.PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            world_->Tick();
        }
        for (int i = 0; i < 8; ++i) world_->Tick();
        finger.PointerUp(to);
        world_->Tick();
        for (int i = 0; i < 180 && movement->IsMoving(); ++i) world_->Tick();
        const Block now = GCB::GameBoard().Blocks()[static_cast<std::size_t>(index)];
        ASSERT_TRUE(now.Row() == row && now.Column() == col) << "block " << index << " stopped short";
    }
    // The first moves of the shortest solution (all of them by default, which clears it).
    void PlaySolution(int moves = 1000) {
        const std::optional<BoardSolution> solution =
            Puzzle::FindSolutionBFS(Board(std::vector<Block>(GCB::GameBoard().Blocks())));
        ASSERT_TRUE(solution);
        const std::vector<Board> steps = solution->Sequence();
        for (std::size_t k = 1; k < steps.size() && static_cast<int>(k) <= moves; ++k) {
            const std::vector<Block>& before = steps[k - 1].Blocks();
            const std::vector<Block>& after = steps[k].Blocks();
            for (std::size_t i = 0; i < after.size(); ++i)
                if (!after[i].Equals(before[i])) {
                    MoveBlock(static_cast<int>(i), after[i].Row(), after[i].Column());
                    break;
                }
        }
    }

    // The requested video loads, and the user watches it to the end or closes it early.
    void LoadAndWatch(bool toTheEnd = true) {
        ASSERT_FALSE(sdk.ads.empty()) << "no video was requested";
        ScriptedAdSdk::Ad& ad = sdk.Latest();
        ScriptedAdSdk::FromAnotherThread([&] { ad.Loaded(); });
        world_->Tick();
        ASSERT_EQ(ad.shows.load(), 1);
        ad.Watched(toTheEnd);
        world_->Run(0.7f);
    }

    std::filesystem::path dir_;
    engine::MemoryKeyValueStore store_;
    engine::Application application;
    ScriptedAdSdk sdk;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<StagePlay> play_;
};

// Records the bus's events of one kind with their text parameter.
struct TextEvents {
    GameEventType kind;
    std::vector<std::string> seen{};
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param) {
        if (e != kind) return;
        const std::string* text = param.TryGet<std::string>();
        seen.push_back(text ? *text : std::string("?"));
    }
    void OnGameEvent_NoParam(GameEventType e) {
        if (e == kind) seen.push_back("");
    }
};

}  // namespace playoffer
