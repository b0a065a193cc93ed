#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "data/BlockRef.h"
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
        // Where the units stand, and the level: without floors named by the template, the
        // hint runs from the player's first unit to the first enemy of its type. Either may be
        // left empty (the hint then stays where its template puts it).
        std::shared_ptr<const GameData::UnitsTransforms> unitsTransforms;
        const GameData::LevelInfo* levelInfo = nullptr;
        // The floor a reference names, as the level stands; when given, the hint points at
        // floors (the template's, or those of the units above) rather than following units.
        std::function<Engine::Ref<Engine::Transform>(const BlockRef&)> floorTransform;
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
    // The floor number (1 at the bottom) of that unit; empty when there is none.
    [[nodiscard]] static std::optional<int> FirstUnitFloor(const GameData::TowerInfo* tower,
                                                           std::optional<GameData::UnitType> type);

    Ctx _ctx;
    Engine::Ref<TutorialView> view;
    std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> show;
};

}  // namespace Game
