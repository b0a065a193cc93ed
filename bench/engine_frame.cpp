#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Template.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"

namespace {

// One engine frame (update phases only, no platform attached) over a scene of `range(0)`
// objects, each with a shape and a per-frame subscription bound to it, as unit and block
// views have.
void BM_EngineFrame(benchmark::State& state) {
    Engine::Runtime::Options options;
    options.contentDir = STACKSIEGE_CONTENT_DIR;
    Engine::Runtime runtime(options, Engine::ComponentRegistry::WithEngineComponents());
    const auto count = static_cast<int>(state.range(0));
    long long ticks = 0;
    for (int i = 0; i < count; ++i) {
        auto& object = runtime.NewObject("block " + std::to_string(i), nullptr);
        object.transform().SetPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
        auto& shape = object.AddComponent<Engine::RectShape>();
        Engine::AddTo(Engine::EveryUpdate([&ticks] { ++ticks; }), shape);
    }
    runtime.Frame();
    for (auto _ : state) {
        runtime.Frame();
    }
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * count);
    runtime.Shutdown();
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
