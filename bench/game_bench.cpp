// Frame cost of the game screen: beginner stage 5 laid out, at rest and with a block following the finger, updated alone and with a software-rendered frame at 540 x 960 and 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "bench/frame_clock.h"
#include "bench/peak_memory.h"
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

    // No canvas when width is 0: the update alone.
    Screen(int width, int height) {
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir);
        world = std::make_unique<engine::World>();
        std::string error;
        if (width > 0) canvas = engine::Canvas::CreateOffscreen(width, height, &error);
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

// The worst frame is reported beside the mean: a frame over its budget drops one on screen.
void Frames(benchmark::State& state, bool dragging) {
    Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::World& world = *screen.world;
    // The bottom block at (5, 3) slides one cell left and right under a held finger.
    engine::SceneObject* block = nullptr;
    const auto& blocks = GameControllerBase::GameBoard().Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].Row() == 5) block = GameControllerBase::gameObjs()[i].Get();
    const engine::Vector2 at = world.MainCamera().WorldToScreen(block->GetComponent<BlockMovement>()->GetBodyCenterPos());
    if (dragging) world.GetGestures().PointerDown(at);
    int frame = 0;
    bench::WorstFrame worst;
    for (auto _ : state) {
        worst.Begin();
        if (dragging) {
            const float phase = static_cast<float>(frame++ % 60) / 60.0f;
            world.GetGestures().PointerMove(at + engine::Vector2{-150.0f * (phase < 0.5f ? phase : 1 - phase) * 2, 0});
        }
        world.Tick();
        worst.End();
    }
    state.counters["fps_equiv"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["worst_ms"] = worst.wallMs;
    state.counters["worst_cpu_ms"] = worst.cpuMs;
    state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
    state.counters["private_mib"] = bench::PrivateResidentMiB();
}

void BM_GameFrame(benchmark::State& state) { Frames(state, false); }
void BM_GameFrame_Dragging(benchmark::State& state) { Frames(state, true); }

// Arguments: the output's width and height; 0 x 0 is the update without drawing.
BENCHMARK(BM_GameFrame)->Args({0, 0})->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame_Dragging)->Args({0, 0})->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
