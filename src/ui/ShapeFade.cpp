/*
 * Dims a group of shapes to nothing and brings them back through a tween. The starting alphas are
 * recorded once. The tween's callback and the returned disposable share that record, so either can
 * finish the fade.
 */
#include "ui/ShapeFade.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/objects/Tween.h"
#include "framework/Disposable.h"

namespace Game::UI {

namespace {

// Rounds to the nearest step: 255 at level 0.5 gives 128. The level has to stay within 0 to 1, as
// a larger result might not fit the byte.
std::uint8_t Scaled(std::uint8_t alpha, float level) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(alpha) * level));
}

// Every shape under the root with the alpha it was given, set back when the fade ends.
struct FadingShapes {
    struct Entry {
        Engine::Ref<Engine::Shape> shape;
        std::uint8_t alpha = 255;
        std::uint8_t alphaBottom = 255;
    };
    std::vector<Entry> entries;

    void Apply(float level) const {
        for (const Entry& entry : entries) {
            Engine::Shape* shape = entry.shape.Get();
            // A shape destroyed during the fade is skipped.
            if (shape == nullptr)
                continue;
            shape->color.a = Scaled(entry.alpha, level);
            if (auto* rect = dynamic_cast<Engine::RectShape*>(shape))
                rect->colorBottom.a = Scaled(entry.alphaBottom, level);
            shape->Restyle();
        }
    }
};

}  // namespace

Orbant::Framework::DisposablePtr FadeInShapes(Engine::GameObject& root, float seconds) {
    auto fading = std::make_shared<FadingShapes>();
    for (auto& shape : root.GetComponentsInChildren<Engine::Shape>()) {
        FadingShapes::Entry entry{shape, shape->color.a, shape->color.a};
        if (auto* rect = dynamic_cast<Engine::RectShape*>(shape.Get()))
            entry.alphaBottom = rect->colorBottom.a;
        fading->entries.push_back(std::move(entry));
    }
    // Applied at once, so nothing shows at full colour before the tween's first step.
    fading->Apply(0);
    auto tween = Engine::TweenProgress(root.transform(), seconds, Engine::Ease::OutQuad,
                                       [fading](float level) { fading->Apply(level); });
    return Orbant::Framework::MakeDisposable([fading, tween] {
        // Tween first: a later step of it would dim the shapes again.
        tween->Dispose();
        fading->Apply(1);
    });
}

}  // namespace Game::UI
