// Frame cost of the widget layer: 200 labels, sprites and buttons in panels, updated and drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/peak_memory.h"
#include "engine/render/canvas.h"
#include "engine/tween.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"

namespace {

constexpr engine::Color kTextDark{0x3B, 0x2A, 0x1A, 255};
const std::string kArt = std::string(MAKIJAM_ASSETS_DIR) + "/art/";

// A screen of the game's kind: a header, a clipped list of rows (button, sprite, two labels)
// and a popup card over it with a progress bar; one label counts frames and a tween pulses
// the popup, so text is remade and colours change as on a real screen.
struct Scene {
    engine::World world;
    std::unique_ptr<engine::Canvas> canvas;
    engine::Label* counter = nullptr;
    int widgets = 0;

    explicit Scene(int width, int height) {
        using namespace engine;
        std::string error;
        if (width > 0) canvas = Canvas::CreateOffscreen(width, height, &error);
        WidgetLayer::For(world).Attach(world, canvas.get());

        SceneObject* screen = world.CreateObject("screen");
        screen->AddComponent<Panel>().depth = 0;
        SceneObject* title = world.CreateObject("title", screen);
        title->SetLocalPosition({0, 860, 0});
        Label& header = title->AddComponent<Label>();
        header.text = "Select a stage";
        header.font = std::string(kFontRefHeader);
        header.fontSize = 72;
        header.width = 1000;
        header.height = 120;
        header.effect = TextEffect::Outline;
        header.SetColor(kWhite);
        counter = &world.CreateObject("counter", screen)->AddComponent<Label>();
        counter->Object().SetLocalPosition({400, 760, 0});
        counter->width = 240;
        counter->height = 60;
        counter->SetColor(kTextDark);
        widgets = 2;

        SceneObject* list = world.CreateObject("list", screen);
        Panel& clip = list->AddComponent<Panel>();
        clip.depth = 1;
        clip.clipping = Panel::Clipping::Hard;
        clip.clipRegion = {{0, 0}, {1000, 1400}};
        list->AddComponent<ScrollView>();
        const char* words[] = {"Beginner", "초급", "初級", "ระดับต้น", "Новичок"};
        for (int row = 0; widgets < 180; ++row) {
            SceneObject* r = world.CreateObject("row" + std::to_string(row), list);
            r->SetLocalPosition({0, 640.0f - row * 160, 0});
            Button& b = MakeButton(*world.CreateObject("play", r), kArt + "button.svg", 300, 120, {56, 56, 56, 56});
            b.Object().SetLocalPosition({320, 0, 0});
            Label& text = world.CreateObject("text", &b.Object())->AddComponent<Label>();
            text.text = "Play";
            text.width = 280;
            text.height = 100;
            text.SetColor(kWhite);
            Sprite& icon = world.CreateObject("icon", r)->AddComponent<Sprite>();
            icon.picture = kArt + "logo.svg";
            icon.width = 160;
            icon.height = 100;
            icon.Object().SetLocalPosition({-400, 0, 0});
            Label& name = world.CreateObject("name", r)->AddComponent<Label>();
            name.text = std::string(words[row % 5]) + " " + std::to_string(row + 1);
            name.width = 400;
            name.height = 100;
            name.alignment = TextAlign::Left;
            name.SetColor(kTextDark);
            name.Object().SetLocalPosition({-100, 0, 0});
            widgets += 4;
        }

        SceneObject* popup = world.CreateObject("popup", screen);
        popup->AddComponent<Panel>().depth = 10;
        Sprite& card = popup->AddComponent<Sprite>();
        card.picture = kArt + "panel.svg";
        card.border = {80, 80, 80, 80};
        card.width = 800;
        card.height = 600;
        SceneObject* track = world.CreateObject("track", popup);
        Sprite& back = track->AddComponent<Sprite>();
        back.picture = kArt + "progress_track.svg";
        back.border = {24, 24, 24, 24};
        back.width = 600;
        back.height = 48;
        SceneObject* fillObject = world.CreateObject("fill", track);
        Sprite& fill = fillObject->AddComponent<Sprite>();
        fill.picture = kArt + "progress_fill.svg";
        fill.border = {24, 24, 24, 24};
        fill.pivot = {0, 0.5f};
        fill.width = 600;
        fill.height = 48;
        fill.depth = 1;
        fillObject->SetLocalPosition({-300, 0, 0});
        ProgressBar& bar = track->AddComponent<ProgressBar>();
        bar.foreground = &fill;
        bar.SetValue(0.6f);
        widgets += 3;
        while (widgets < 200) {
            Label& line = world.CreateObject("line", popup)->AddComponent<Label>();
            line.text = "Stars " + std::to_string(widgets);
            line.Object().SetLocalPosition({0, 240.0f - (widgets % 17) * 28, 0});
            line.width = 700;
            line.height = 40;
            line.fontSize = 28;
            line.SetColor(kTextDark);
            ++widgets;
        }
        FadeTo(*popup, 0.6f, 0.5f, {.loop = TweenLoop::PingPong});
        world.Tick();
    }

    void Frame() {
        counter->text = std::to_string(world.GetClock().FrameCount() / 60);
        world.Tick();
    }
};

// The time column is the cost of one frame, in milliseconds.
void Report(benchmark::State& state, const Scene& scene) {
    state.counters["widgets"] = scene.widgets;
    state.counters["texts_made"] = scene.canvas ? scene.canvas->FrameStats().textsMade : 0;
    state.counters["draw_calls"] = scene.canvas ? scene.canvas->FrameStats().drawCalls : 0;
    state.counters["kept_drawn"] = scene.canvas ? scene.canvas->FrameStats().keptDrawn : 0;
    state.counters["peak_rss_mib"] = bench::PeakResidentMiB();
}

// Update only: the frame loop and the layer's ordering, as a headless run without frames.
void BM_Update200Widgets(benchmark::State& state) {
    Scene scene(0, 0);
    for (auto _ : state) scene.Frame();
    Report(state, scene);
}
BENCHMARK(BM_Update200Widgets)->Unit(benchmark::kMillisecond);

// Update and a full software-rendered frame at the given output size.
void BM_Frame200Widgets(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) scene.Frame();
    Report(state, scene);
}
BENCHMARK(BM_Frame200Widgets)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A seal slammed down at 1080 x 1920: it shrinks from 2.6 times its size while it turns and
// fades in, so no frame repeats the one before. Argument: stretch caching off (0) or on (1).
void BM_TurningStamp(benchmark::State& state) {
    std::string error;
    auto canvas = engine::Canvas::CreateOffscreen(1080, 1920, &error);
    if (!canvas) return state.SkipWithError(error.c_str());
    canvas->SetStretchCaching(state.range(0) != 0);
    const engine::CanvasTexture* stamp = canvas->LoadTexture(kArt + "rewards/perfect_stamp.svg", &error);
    if (!stamp) return state.SkipWithError(error.c_str());
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 18) / 18.0f;
        const float size = 200 * (2.6f - 1.6f * t);
        canvas->BeginFrame({0xFF, 0xF6, 0xE8, 255});
        canvas->DrawTextureRotated(*stamp, {640 - size / 2, 640 - size / 2, size, size}, 40 - 26 * t,
                                   {255, 255, 255, static_cast<std::uint8_t>(std::min(255.0f, 510 * t))});
        canvas->EndFrame();
    }
}
BENCHMARK(BM_TurningStamp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
