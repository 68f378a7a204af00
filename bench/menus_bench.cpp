// The lobby's cost on a virtual clock: start-up to an interactive title (from the lobby, and from the splash), frames of the title, and frames of the stage list dragged from the top to the bottom of beginner's 200 stages, without drawing and drawn at 540 x 960 and 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "bench/frame_clock.h"
#include "bench/peak_memory.h"
#include "engine/folders.h"
#include "engine/render/canvas.h"
#include "engine/key_value_store.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/mode_type.h"
#include "kit/popup_control.h"
#include "shell/game_manager.h"
#include "shell/scene_changer.h"
#include "shell/scene_select_stage.h"
#include "shell/scene_splash.h"
#include "shell/stage_scroll_view.h"
#include "storage/encrypted_prefs.h"

namespace {

namespace fs = std::filesystem;

// Far beyond any start-up or screen change, so a lobby that never settles ends the run
// instead of hanging it.
constexpr int kFrameGuard = 100000;

// A fresh first run each time: an empty store and data folder, the real assets.
struct Lobby {
    fs::path dir = fs::temp_directory_path() / ("makijam-menus-bench-" + std::to_string(getpid()));
    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::Canvas> canvas;
    std::unique_ptr<engine::World> world;
    GameManager* manager = nullptr;

    // Without a size, as in the headless game: no canvas, but the widget layer orders the
    // widgets and gives the touch areas their depths every frame, which is part of a frame's
    // cost. With one, every frame is drawn into a software canvas of that size.
    explicit Lobby(int width = 0, int height = 0) {
        fs::remove_all(dir);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir);
        std::string error;
        if (width > 0) canvas = engine::Canvas::CreateOffscreen(width, height, &error);
        if (width > 0 && !canvas) throw std::runtime_error("no offscreen canvas: " + error);
        world = std::make_unique<engine::World>();
        engine::WidgetLayer::For(*world).Attach(*world, canvas.get());
    }
    ~Lobby() {
        world.reset();
        canvas.reset();
        fs::remove_all(dir);
    }

    // Interactive means the screen is current and nothing blocks a touch: no transition,
    // no loading popup, no blocker.
    bool Settled(SceneType type) const { return manager->GetCurSceneType() == type && !manager->popupControl->IsBlocked(); }

    // Ticks until the screen is interactive; the answer is the frames ticked.
    int TickUntilSettled(SceneType type) {
        int frames = 0;
        while (!Settled(type)) {
            if (++frames > kFrameGuard) throw std::runtime_error("the lobby never settled");
            world->Tick();
        }
        return frames;
    }

    void StartToTitle() {
        manager = &GameManager::Build(*world, {&store, nullptr, nullptr, nullptr});
        manager->Start();
        TickUntilSettled(SceneType::title);
    }
};

// The world is made and torn down outside the timing: what is timed is the game manager's
// Build and Start and the frames up to the interactive title. On the virtual clock a frame
// waits for nothing, so the time is the work alone; the frames are reported beside it for
// the virtual time the player would sit through (frames / 60 s).
void BM_StartUpToTitle(benchmark::State& state) {
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lobby = std::make_unique<Lobby>();
        state.ResumeTiming();
        lobby->manager = &GameManager::Build(*lobby->world, {&lobby->store, nullptr, nullptr, nullptr});
        lobby->manager->Start();
        frames += lobby->TickUntilSettled(SceneType::title);
        state.PauseTiming();
        lobby.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond);

// The whole launch as the program runs it: the splash (language, fonts, its logo and loading
// sign), the lobby it loads, the game manager's start-up and the title behind the
// transition, up to the interactive title. The splash's timed waits (its logo and wipes,
// about 2.9 s) are passed over in a few long ticks of the virtual clock, so what is timed is
// the work alone; frames counts only the ordinary frames after the splash.
void BM_LaunchToTitle(benchmark::State& state) {
    double frames = 0, splashTicks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lobby = std::make_unique<Lobby>();
        engine::World& world = *lobby->world;
        EncryptedPrefs::SetStore(&lobby->store);
        state.ResumeTiming();
        world.RegisterScene(SceneChanger::LOBBY_SCENE, [&lobby](engine::World& w) {
            lobby->manager = &GameManager::Build(w, {&lobby->store, nullptr, nullptr, nullptr});
            lobby->manager->Start();
        });
        SceneSplash& splash = SceneSplash::Build(world);
        splash.startNetworkClock = false;
        splash.Begin();
        int ticks = 0;
        while (!lobby->manager) {
            if (++ticks > kFrameGuard) throw std::runtime_error("the splash never loaded the lobby");
            world.Tick(0.5f);
        }
        splashTicks += ticks;
        frames += lobby->TickUntilSettled(SceneType::title);
        state.PauseTiming();
        lobby.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["splash_ticks"] = benchmark::Counter(splashTicks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToTitle)->Unit(benchmark::kMillisecond);

// One iteration is one frame of beginner's stage list dragged a quarter row down (fifteen
// rows a second at 60 frames a second, a brisk steady scroll): the content moves the way a
// finger drag moves it (the toolkit scroll view's relative move, clip offset and all), and
// the frame recycles the rows that left the window and runs the rows' scale effect. At the
// bottom the list jumps back to the top outside the timing, so every timed frame is a frame
// of dragging down.
// Arguments: the canvas's width and height, 0 x 0 for none.
void BM_StageListScroll(benchmark::State& state) {
    Lobby lobby(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    lobby.StartToTitle();
    lobby.manager->ChangeToSelectStage(beginner);
    lobby.TickUntilSettled(SceneType::SelectStage);
    auto* screen = dynamic_cast<SceneSelectStage*>(lobby.manager->sceneChanger->scenes[static_cast<int>(SceneType::SelectStage)].Get());
    StageScrollView& list = *screen->scrollView;
    engine::ScrollView& view = *list.scrollView;
    engine::World& world = *lobby.world;

    // The list's own bound: every row's height less the window's.
    const float window = view.GetPanel()->GetViewSize().y;
    const float range = std::max(0.0f, list.GetItemSize() * static_cast<float>(list.itemDataList.size()) - window);
    const engine::Vector3 top = list.GetScrollBeginPos();
    const float step = list.GetItemSize() / 4;
    if (range <= 0) {
        state.SkipWithError("the stage list does not scroll");
        return;
    }
    list.MoveDirectly(top);
    world.Tick();

    double passes = 0;
    bench::WorstFrame worst;
    bool sawLast = false;
    std::size_t mostRows = list.itemList.size();
    for (auto _ : state) {
        const float scrolled = list.GetScrollViewPos().y - top.y;
        if (scrolled + step > range) {
            state.PauseTiming();
            sawLast = sawLast || world.FindObject("btnStage_200");
            list.MoveDirectly(top);
            world.Tick();
            ++passes;
            state.ResumeTiming();
        }
        worst.Begin();
        view.MoveRelative({0, step, 0});
        world.Tick();
        worst.End();
        mostRows = std::max(mostRows, list.itemList.size());
    }
    // A drag that never brought the last stage into view would make the figures mean nothing.
    sawLast = sawLast || world.FindObject("btnStage_200");
    if (passes > 0 && !sawLast) state.SkipWithError("the last stage never came into view");
    state.counters["stages"] = static_cast<double>(lobby.manager->catalogue.GetPuzzelCount(beginner));
    state.counters["rows_in_list"] = static_cast<double>(list.itemDataList.size());
    // Every row object the list ever made (in use and idle): the pool, not one per row of stages.
    state.counters["pooled_rows"] = static_cast<double>(list.itemPool.size());
    state.counters["rows_in_use_most"] = static_cast<double>(mostRows);
    state.counters["frames_per_pass"] = std::floor(range / step);
    state.counters["passes"] = passes;
    state.counters["worst_ms"] = worst.wallMs;
    state.counters["worst_cpu_ms"] = worst.cpuMs;
    state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
    state.counters["private_mib"] = bench::PrivateResidentMiB();
}
BENCHMARK(BM_StageListScroll)->Args({0, 0})->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// One iteration is one frame of the interactive title left alone (its idle motion runs),
// drawn into a software canvas of the size given.
void BM_TitleFrame(benchmark::State& state) {
    Lobby lobby(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    lobby.StartToTitle();
    bench::WorstFrame worst;
    for (auto _ : state) {
        worst.Begin();
        lobby.world->Tick();
        worst.End();
    }
    state.counters["worst_ms"] = worst.wallMs;
    state.counters["worst_cpu_ms"] = worst.cpuMs;
    state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
    state.counters["private_mib"] = bench::PrivateResidentMiB();
}
BENCHMARK(BM_TitleFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
