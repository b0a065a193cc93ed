#pragma once

#include <memory>
#include <optional>

#include "data/Enums.h"
#include "data/LevelMaps.h"
#include "engine/content/Template.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"

namespace Game {

class TutorialView;

// The first-move hint of a level that carries one.
class TutorialEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        const Engine::Template* tutorialPrefab = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
        // Where the units stand, and the level: the hint runs from the player's first unit to
        // the first enemy of its type, as they stand on screen. Either may be left empty (the
        // hint then stays where its template puts it).
        std::shared_ptr<const GameData::UnitsTransforms> unitsTransforms;
        const GameData::LevelInfo* levelInfo = nullptr;
    };

    // Copies the record, creates `show` (false), then the model and the view.
    explicit TutorialEntity(Ctx ctx);

    // The hint template's component, for tools and checks; empty once the level is gone.
    [[nodiscard]] const Engine::Ref<TutorialView>& GetView() const { return view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreatePM();
    void CreateView();
    // The transform of the first unit of `tower` of the given side (and type, when one is
    // given); empty when there is none.
    [[nodiscard]] Engine::Ref<Engine::Transform> FirstUnit(
        const GameData::TowerInfo* tower, std::optional<GameData::UnitType> type) const;

    Ctx _ctx;
    Engine::Ref<TutorialView> view;
    std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> show;
};

}  // namespace Game
