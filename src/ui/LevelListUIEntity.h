#pragma once

#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "ui/LevelListUIView.h"

namespace Engine {
class Template;
}

namespace Game::UI {

// The level list with its `levels` button in the top band, alive for the whole game.
class LevelListUIEntity final : public Orbant::Framework::BaseDisposable {
public:
    // Copies the view's record and builds the view from `screen` under `uiRoot`; the view's
    // scene object is destroyed on disposal.
    LevelListUIEntity(LevelListUIView::Ctx ctx, const Engine::Template& screen,
                      const Engine::Ref<Engine::Transform>& uiRoot);

    // The list's component; empty once the list is gone.
    [[nodiscard]] const Engine::Ref<LevelListUIView>& GetView() const { return _view; }

protected:
    void OnDispose() override;

private:
    Engine::Ref<LevelListUIView> _view;
};

}  // namespace Game::UI
