// Frame cost of the engine's loop: 200 objects with per-frame callbacks and running tweens, no rendering.
#include <benchmark/benchmark.h>

#include "engine/world.h"

namespace {

// A little work per frame, as a block or a widget would do.
class Spinner : public engine::Component {
protected:
    void OnUpdate() override {
        engine::SceneObject& o = Object();
        engine::Vector3 e = o.LocalEulerAngles();
        e.z += 90.0f * GetWorld()->GetClock().DeltaTime();
        o.SetLocalEulerAngles(e);
    }
};

// groups x perGroup objects, each under a parent of its group, each with a spinner and a
// ping-pong position tween that never ends.
void Build(engine::World& world, int groups, int perGroup) {
    for (int g = 0; g < groups; ++g) {
        engine::SceneObject* parent = world.CreateObject("group");
        parent->SetLocalPosition({static_cast<float>(g), 0, 0});
        for (int i = 0; i < perGroup; ++i) {
            engine::SceneObject* o = parent->CreateChild("item");
            o->AddComponent<Spinner>();
            auto& t = o->AddComponent<engine::PositionTween>();
            t.from = {0, 0, 0};
            t.to = {0, 1, 0};
            t.duration = 0.5f + 0.01f * static_cast<float>(i);
            t.loop = engine::TweenLoop::PingPong;
            t.PlayForward();
        }
    }
}

void BM_Tick200(benchmark::State& state) {
    engine::World world;
    const int groups = static_cast<int>(state.range(0));
    Build(world, groups, 200 / groups);
    for (auto _ : state) world.Tick();
    state.counters["tweens"] = static_cast<double>(world.GetTweens().PlayingCount());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Tick200)->Arg(200)->Arg(20)->ArgName("roots");

// The same scene with a timed step per object that waits one frame at a time.
engine::Routine EveryFrame(int& counter) {
    for (;;) {
        co_await engine::WaitForFrames{1};
        ++counter;
    }
}

void BM_Tick200WithSteps(benchmark::State& state) {
    engine::World world;
    Build(world, 20, 10);
    int counter = 0;
    for (engine::SceneObject* root : world.Roots())
        for (std::size_t i = 0; i < root->ChildCount(); ++i) world.Steps().Start(EveryFrame(counter), root->Child(i));
    for (auto _ : state) world.Tick();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Tick200WithSteps);

}  // namespace

BENCHMARK_MAIN();
