// Frame cost of the game screen: beginner stage 5 laid out, at rest and with a block following the finger, updated alone and with a software-rendered 540 x 960 frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/render/canvas.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "game/block_movement.h"
#include "game/game_controller_base.h"
#include "kit/mode_type.h"
#include "support/stage_play.h"

namespace {

struct Screen {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("makijam-game-bench-" + std::to_string(getpid()));
    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Canvas> canvas;
    std::unique_ptr<StagePlay> play;

    explicit Screen(bool render) {
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir);
        world = std::make_unique<engine::World>();
        std::string error;
        if (render) canvas = engine::Canvas::CreateOffscreen(540, 960, &error);
        engine::WidgetLayer::For(*world).Attach(*world, canvas.get());
        play = std::make_unique<StagePlay>(*world, StagePlay::Services{&store, nullptr, nullptr});
        play->Play(beginner, 5);
        world->Run(0.5f);
    }
    ~Screen() {
        play.reset();
        world.reset();
        std::filesystem::remove_all(dir);
    }
};

void Frames(benchmark::State& state, bool render, bool dragging) {
    Screen screen(render);
    engine::World& world = *screen.world;
    // The bottom block at (5, 3) slides one cell left and right under a held finger.
    engine::SceneObject* block = nullptr;
    const auto& blocks = GameControllerBase::GameBoard().Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].Row() == 5) block = GameControllerBase::gameObjs()[i].Get();
    const engine::Vector2 at = world.MainCamera().WorldToScreen(block->GetComponent<BlockMovement>()->GetBodyCenterPos());
    if (dragging) world.GetGestures().PointerDown(at);
    int frame = 0;
    for (auto _ : state) {
        if (dragging) {
            const float phase = static_cast<float>(frame++ % 60) / 60.0f;
            world.GetGestures().PointerMove(at + engine::Vector2{-150.0f * (phase < 0.5f ? phase : 1 - phase) * 2, 0});
        }
        world.Tick();
    }
    state.counters["fps_equiv"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameFrame_Update(benchmark::State& state) { Frames(state, false, false); }
void BM_GameFrame_UpdateDragging(benchmark::State& state) { Frames(state, false, true); }
void BM_GameFrame_Rendered540x960(benchmark::State& state) { Frames(state, true, false); }
void BM_GameFrame_Rendered540x960Dragging(benchmark::State& state) { Frames(state, true, true); }

BENCHMARK(BM_GameFrame_Update);
BENCHMARK(BM_GameFrame_UpdateDragging);
BENCHMARK(BM_GameFrame_Rendered540x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame_Rendered540x960Dragging)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
