// The lobby's cost on a virtual clock: start-up from an empty world to an interactive title, and frames of the stage list scrolled from the top to the bottom of beginner's 200 stages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "catalogue/mode_type.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/world.h"
#include "shell/base/popup_control.h"
#include "shell/base/scene_changer.h"
#include "shell/game_manager.h"
#include "shell/scene_select_stage.h"
#include "shell/stage_scroll_view.h"

namespace {

namespace fs = std::filesystem;

// Far beyond any start-up or screen change, so a lobby that never settles ends the run
// instead of hanging it.
constexpr int kFrameGuard = 100000;

// A fresh first run each time: an empty store and data folder, the real assets.
struct Lobby {
    fs::path dir = fs::temp_directory_path() / ("makijam-menus-bench-" + std::to_string(getpid()));
    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::World> world;
    GameManager* manager = nullptr;

    Lobby() {
        fs::remove_all(dir);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir);
        world = std::make_unique<engine::World>();
    }
    ~Lobby() {
        world.reset();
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

// One iteration is one frame of beginner's stage list moving a quarter row down (fifteen
// rows a second at 60 frames a second, a brisk steady scroll), the rows recycling as they
// leave the window. At the bottom the list goes back to the top outside the timing, so
// every timed frame is a frame of scrolling down.
void BM_StageListScroll(benchmark::State& state) {
    Lobby lobby;
    lobby.StartToTitle();
    lobby.manager->ChangeToSelectStage(beginner);
    lobby.TickUntilSettled(SceneType::SelectStage);
    auto* screen = dynamic_cast<SceneSelectStage*>(lobby.manager->sceneChanger->scenes[static_cast<int>(SceneType::SelectStage)].Get());
    StageScrollView& list = *screen->scrollView;
    engine::World& world = *lobby.world;

    // The list's own bound: every row's height less the window's.
    const float window = list.scrollView->GetPanel()->GetViewSize().y;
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
    std::size_t mostRows = list.itemList.size();
    for (auto _ : state) {
        float scrolled = list.GetScrollViewPos().y - top.y;
        if (scrolled >= range) {
            state.PauseTiming();
            list.MoveDirectly(top);
            world.Tick();
            ++passes;
            scrolled = 0;
            state.ResumeTiming();
        }
        list.MoveDirectly(top + engine::Vector3{0, std::min(scrolled + step, range), 0});
        world.Tick();
        mostRows = std::max(mostRows, list.itemList.size());
    }
    // A list that never reached its last stage would make the figures mean nothing.
    list.MoveDirectly(top + engine::Vector3{0, range, 0});
    world.Tick();
    if (!world.FindObject("btnStage_200")) state.SkipWithError("the last stage never came into view");
    state.counters["stages"] = static_cast<double>(list.itemDataList.size() * StageScrollView::STAGE_COUNT_PER_VIEW);
    state.counters["rows_in_list"] = static_cast<double>(list.itemDataList.size());
    // Rows in use at most, and those idle in the pool: together, every row object the list made.
    state.counters["row_objects"] = static_cast<double>(mostRows);
    state.counters["idle_rows"] = static_cast<double>(list.poolItemParent ? list.poolItemParent->ChildCount() : 0);
    state.counters["frames_per_pass"] = std::ceil(range / step);
    state.counters["passes"] = passes;
}
BENCHMARK(BM_StageListScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
