/*
 * Times the two halves of drawing one synthetic scene separately: turning scene objects into a
 * draw list, and handing a finished list to a platform that draws it. Both benchmarks construct a
 * runtime first and then fill the scene, because the scene builder takes no runtime and creates
 * its objects through the engine's free functions. The builder is deterministic, so both measure
 * the same shapes.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/Template.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

constexpr int kShapes = 1000;

Engine::Runtime::Options BenchOptions() {
    Engine::Runtime::Options options;
    options.contentDir = STACKSIEGE_CONTENT_DIR;
    return options;
}

// A busy level's worth of shapes: towers of rectangles, rounded blocks, unit heads, concave
// star sparkles and health labels spread over the view at several depths, plus a UI layer.
void BuildScene() {
    Engine::GameObject& ui = Engine::CreateGameObject("ui");
    ui.AddComponent<Engine::UIRoot>();
    for (int i = 0; i < kShapes; ++i) {
        // Every tenth shape goes under the UI root, 100 of the 1000. Multiples of ten are also
        // multiples of five, so these are always the plain rectangles of case 0.
        const bool onUi = i % 10 == 0;
        Engine::GameObject& object =
            Engine::CreateGameObject("shape", onUi ? &ui.transform() : nullptr);
        // Fills rows of 25: shape 26 lands in column 1, row 1, which in the world is (-11, 0.5) at
        // depth 5.
        const auto column = static_cast<float>(i % 25);
        const auto row = static_cast<float>(i / 25);
        if (onUi) {
            object.transform().SetLocalPosition({column * 21 + 10, row * 24 + 10, 0});
        } else {
            object.transform().SetPosition({column - 12, row * 0.5f, static_cast<float>(i % 7)});
        }
        const float size = onUi ? 18.0f : 0.8f;
        // The red channel wraps at 256, so shape 7 gets 259 - 256 = 3. Every eighth shape is
        // translucent.
        const Engine::Color color{static_cast<std::uint8_t>(i * 37), 120, 200,
                                  static_cast<std::uint8_t>(i % 8 == 0 ? 160 : 255)};
        switch (i % 5) {
            case 0: {
                auto& rect = object.AddComponent<Engine::RectShape>();
                rect.size = {size, size};
                rect.color = color;
                break;
            }
            case 1: {
                auto& rect = object.AddComponent<Engine::RectShape>();
                rect.size = {size, size * 0.6f};
                rect.cornerRadius = size * 0.2f;
                rect.color = color;
                break;
            }
            case 2: {
                auto& circle = object.AddComponent<Engine::CircleShape>();
                circle.radius = size / 2;
                circle.color = color;
                break;
            }
            case 3: {
                auto& star = object.AddComponent<Engine::PolygonShape>();
                const float s = size / 2;
                // Tips at distance s alternate with inner corners at 0.2s on both axes. A straight
                // edge between two tips would pass through 0.5s, so the inner corners make the
                // outline concave.
                star.points = {{0, s},  {s * 0.2f, s * 0.2f},   {s, 0},  {s * 0.2f, -s * 0.2f},
                               {0, -s}, {-s * 0.2f, -s * 0.2f}, {-s, 0}, {-s * 0.2f, s * 0.2f}};
                star.color = color;
                break;
            }
            default: {
                auto& text = object.AddComponent<Engine::TextShape>();
                // Only indices ending in 4 or 9 get here, which gives ten different labels, "4" to
                // "49".
                text.text = std::to_string(i % 50);
                text.fontSize = size * 0.8f;
                text.color = color;
                break;
            }
        }
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    Engine::Runtime runtime{BenchOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    BuildScene();
    for (auto _ : state) {
        // The list is also destroyed inside the loop, so its release is part of the measured time.
        Engine::DrawList list = Engine::BuildDrawList();
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_PresentHeadless(benchmark::State& state) {
    auto platform = Engine::Sdl::CreatePlatform({});
    if (platform == nullptr) {
        state.SkipWithError("no headless platform");
        return;
    }
    Engine::Runtime runtime{BenchOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    BuildScene();
    // Built once, outside the timed loop, so only presenting and drawing are measured.
    const Engine::DrawList list = Engine::BuildDrawList();
    for (auto _ : state) {
        platform->Present(list);
        platform->DrawPendingFrame();
    }
    // Counts draw commands rather than shapes, unlike the list-building benchmark.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.commands.size()));
}
BENCHMARK(BM_PresentHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
