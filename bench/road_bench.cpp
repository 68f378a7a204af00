// Frame times along a new player's first road: start-up, the menus to beginner stage 1, its solution, the clear panel and Next to stage 2, every frame drawn into a software canvas of 540 x 960 and of 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/driver.h"
#include "app/play_probe.h"
#include "app/scene_probe.h"
#include "app/script.h"
#include "bench/frame_clock.h"
#include "bench/peak_memory.h"
#include "engine/application.h"
#include "engine/folders.h"
#include "engine/key_value_store.h"
#include "engine/localization.h"
#include "engine/render/canvas.h"
#include "engine/widgets/widget.h"
#include "engine/world.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "platform/house_ad.h"
#include "shell/game_manager.h"
#include "shell/scene_changer.h"
#include "shell/scene_splash.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"

namespace {

namespace fs = std::filesystem;

// What a first run goes through before it plays on: the checks make a road that went
// somewhere else fail instead of timing the wrong frames.
constexpr const char* kRoad = R"(# start-up
expect-scene splash
wait 3
wait 1
expect-scene title
# the menus
tap-object btnStartPlay
wait 1
expect-scene SelectLevel
tap-object btnPack_beginner
wait 1
expect-scene SelectStage
tap-object btnStage_1
wait 1
expect-scene Game
# the stage's introduction, then its solution, its clear panel and its act
wait 3
play-solution
wait 3
expect-popup clear
tap-object btnClearNext
wait 1
expect-scene Game
expect-text Stage 2
)";

// A frame's slot in the road: the script line it belongs to and its place among that
// line's frames.
struct FrameTime {
    double ms = 0;
    double cpuMs = 0;  // the main thread's own time: what other work on the core takes is left out
    int line = 0;
    int frameOfLine = 0;
    int textsMade = 0;  // text pictures rasterised in the frame
    std::string screen;  // the screen and top popup after the frame
};

std::string LineText(int line) {
    std::istringstream in(kRoad);
    std::string text;
    for (int i = 0; i < line && std::getline(in, text);) ++i;
    return text;
}

// The whole game as the program runs it headless from a fresh data folder (the real
// preference file, the splash and the lobby it loads, the house ads), with a software canvas
// of the size given drawing every frame.
struct Run {
    fs::path dir = fs::temp_directory_path() / ("makijam-road-bench-" + std::to_string(getpid()));
    engine::Application application{engine::Application::UrlOpener::RecordOnly};
    engine::Localization texts;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Canvas> canvas;
    std::unique_ptr<HouseAdSdk> ads;
    bench::PrivatePeak privatePeak;  // sampled after every frame, outside its time

    Run(int width, int height) {
        fs::remove_all(dir);
        engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
        engine::SetDataFolder(dir);
        texts.LoadFromAssets();
        texts.AddFromAssets("localization/game.tsv");
        store = engine::OpenPreferenceStore();
        world = std::make_unique<engine::World>();
        ads = std::make_unique<HouseAdSdk>(*world, texts, HouseAdSettings{.seed = 1});
        HeyzapControl::instance().SetSdk(ads.get());
        HeyzapControl::instance().SetApplication(&application);
        EncryptedPrefs::SetStore(store.get());
        UserStorage::SetLocalization(&texts);
        UiStyle::SetTexts(&texts);
        std::string error;
        canvas = engine::Canvas::CreateOffscreen(width, height, &error);
        if (!canvas) throw std::runtime_error("no offscreen canvas: " + error);
        engine::WidgetLayer::For(*world).Attach(*world, canvas.get());
        world->RegisterScene(SceneChanger::LOBBY_SCENE, [this](engine::World& lobby) {
            GameManager::Build(lobby, {store.get(), nullptr, &texts, &application}).Start();
        });
    }
    ~Run() {
        if (HeyzapControl::IsExistInstance()) HeyzapControl::instance().SetSdk(nullptr);
        ads.reset();
        world.reset();
        canvas.reset();
        store.reset();
        fs::remove_all(dir);
    }

    // Plays the road from the splash on; every frame is timed on the steady clock, tick
    // and drawing together.
    std::vector<FrameTime> Play() {
        SceneSplash& splash = SceneSplash::Build(*world);
        splash.startNetworkClock = false;
        splash.readCatalogueAhead = true;  // as the window's runs do
        splash.Begin();
        auto prefs = std::make_shared<PlayProbe>(*store, nullptr);
        const LobbyProbe probe([prefs](const std::string& key) { return prefs->Pref(key); });
        HeadlessDriver driver(*world, probe);
        std::vector<FrameTime> frames;
        int lastLine = -1, ofLine = 0;
        driver.SetFrameRunner([&](const ScriptCommand& command, engine::World& w) {
            ofLine = command.line == lastLine ? ofLine + 1 : 1;
            lastLine = command.line;
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = bench::ThreadCpuMs();
            w.Tick();
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            frames.push_back({spent.count(), bench::ThreadCpuMs() - cpuStart, command.line, ofLine, canvas->FrameStats().textsMade,
                              probe.SceneName() + "/" + probe.TopPopupName()});
            privatePeak.Sample();
        });
        driver.Run(ParseScript(kRoad));
        return frames;
    }
};

// One road per canvas: what it measures is first use (pictures and text made the first
// time they show), which a second road on the same canvas would not see. The time
// column is the whole road; the counters are per frame, in milliseconds.
void BM_NewPlayerRoad(benchmark::State& state) {
    std::vector<FrameTime> frames;
    double peakPrivate = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.ResumeTiming();
        frames = run->Play();
        state.PauseTiming();
        peakPrivate = std::max(peakPrivate, run->privatePeak.MiB());
        run.reset();
        state.ResumeTiming();
    }
    if (frames.empty()) return state.SkipWithError("the road ran no frames");
    std::vector<double> ms;
    for (const FrameTime& f : frames) ms.push_back(f.ms);
    std::sort(ms.begin(), ms.end());
    const auto worst = std::max_element(frames.begin(), frames.end(), [](const FrameTime& a, const FrameTime& b) { return a.ms < b.ms; });
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["worst_ms"] = worst->ms;
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    state.counters["over_20ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 20; }));
    state.SetLabel("worst: line " + std::to_string(worst->line) + " \"" + LineText(worst->line) + "\", its frame " +
                   std::to_string(worst->frameOfLine) + ", on " + worst->screen);

    // The slowest frames with their steps, for finding what makes them slow.
    std::vector<FrameTime> slowest(frames);
    std::sort(slowest.begin(), slowest.end(), [](const FrameTime& a, const FrameTime& b) { return a.ms > b.ms; });
    slowest.resize(std::min<std::size_t>(slowest.size(), 8));
    std::printf("Slowest frames of the road at %lld x %lld:\n", static_cast<long long>(state.range(0)),
                static_cast<long long>(state.range(1)));
    for (const FrameTime& f : slowest)
        std::printf("  %7.2f ms (cpu %6.2f, %2d texts made)  line %2d, frame %3d: %-24s on %s\n", f.ms, f.cpuMs, f.textsMade,
                    f.line, f.frameOfLine, LineText(f.line).c_str(), f.screen.c_str());
    // The worst and the median frame of each screen (with its top popup), in the order first shown.
    std::vector<std::string> screens;
    for (const FrameTime& f : frames)
        if (std::find(screens.begin(), screens.end(), f.screen) == screens.end()) screens.push_back(f.screen);
    // The CPU columns are the steadier figure on a shared machine.
    std::printf("Per screen (frames, median, worst; cpu median, cpu worst):\n");
    for (const std::string& screen : screens) {
        std::vector<double> of, cpu;
        for (const FrameTime& f : frames)
            if (f.screen == screen) of.push_back(f.ms), cpu.push_back(f.cpuMs);
        std::sort(of.begin(), of.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("  %-32s %5zu %7.2f ms %7.2f ms; %7.2f ms %7.2f ms\n", screen.c_str(), of.size(), of[of.size() / 2],
                    of.back(), cpu[cpu.size() / 2], cpu.back());
    }
    state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
    state.counters["peak_private_mib"] = peakPrivate;
}
BENCHMARK(BM_NewPlayerRoad)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
