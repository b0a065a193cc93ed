#pragma once

#include <array>
#include <memory>

#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/input/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "rules/Decision.h"
#include "rules/Level.h"

namespace Game {

// While the player holds a unit, marks the floor under the pointer with what a drop there
// would do (a move or merge, a fight, a losing fight, nothing) and names that floor for the
// units, so the one standing there can move its badge aside. A look only: the rules decide at
// the release as before. The template root carries it, one child object per look.
class DropHintView final : public Engine::Component {
public:
    // Given by the level entity right after instantiation.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<const GameData::UnitInfo*>>
            draggedUnit;
        // The level's live position, whose rules say what a drop would do.
        std::shared_ptr<const rules::Level> level;
        // Written here: the floor under the pointer while a unit is held, else none.
        std::shared_ptr<Orbant::Reactive::ObservableValue<const GameData::TowerBlockInfo*>>
            hoveredBlock;
    };

    // Binds the view and starts following the pointer every frame.
    void SetCtx(Ctx ctx);

    // Reads "moveOrMerge", "fight", "losingFight" and "nothing", the looks' objects.
    void Deserialize(Engine::FieldReader& fields) override;

    // The outcome whose look is shown now; none while nothing is held over a floor.
    [[nodiscard]] const rules::Outcome* shownOutcome() const {
        return _shown ? &_outcome : nullptr;
    }

private:
    void EveryUpdate();
    void Hide();
    void Show(rules::Outcome outcome, Engine::Vector3 at);
    // The floor whose collider the pointer's ray meets first, skipping units and the rest.
    [[nodiscard]] const Engine::Component* FloorUnderPointer();

    std::array<Engine::Ref<Engine::GameObject>, 4> looks;
    Ctx _ctx;
    std::array<Engine::RaycastHit, 10> hits{};
    rules::Outcome _outcome = rules::Outcome::Nothing;
    bool _shown = false;
};

}  // namespace Game
