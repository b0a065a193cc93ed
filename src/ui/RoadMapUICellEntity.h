#pragma once

#include <memory>

#include "engine/content/Template.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"

namespace Game::UI {

class RoadMapUICellView;

// One cell of the road map, standing for one enemy tower. Its lifetime is bound to the road
// map's view, not to an owning entity.
class RoadMapUICellEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> stagePassed;
        // Zero-based position of the enemy tower in the level's enemy towers.
        int cellIndex = 0;
        Engine::Ref<Engine::Transform> root;
        const Engine::Template* viewPrefab = nullptr;
    };

    // Copies the record and builds the view; the view's scene object is destroyed on disposal.
    explicit RoadMapUICellEntity(Ctx ctx);

    // The cell's component, for tools and checks; empty once the cell is gone.
    [[nodiscard]] const Engine::Ref<RoadMapUICellView>& GetView() const { return view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreateView();

    Ctx _ctx;
    Engine::Ref<RoadMapUICellView> view;
};

}  // namespace Game::UI
