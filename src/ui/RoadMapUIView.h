#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"

namespace Game::UI {

// The road map's component: the current and next level numbers and one cell per enemy tower.
class RoadMapUIView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> onStagePassed;
        const GameData::LevelInfo* levelInfo = nullptr;
        const GameData::ContentProvider* contentProvider = nullptr;
    };

    // Stores the context, writes the level numbers once and creates the cells in tower order.
    void SetCtx(Ctx ctx);

    // Reads the "cellsRoot", "currentLevelText" and "nextLevelText" references.
    void Deserialize(Engine::FieldReader& fields) override;

    // The lit state of every cell, in tower order, for tools and checks.
    [[nodiscard]] std::vector<bool> CellsLit() const;
    // The two level numbers as shown.
    [[nodiscard]] std::string CurrentLevelText() const;
    [[nodiscard]] std::string NextLevelText() const;

private:
    void RefreshLevelsView();
    void CreateCellEntity(int cellIndex);

    Engine::Ref<Engine::Transform> cellsRoot;
    Engine::Ref<Engine::TextShape> currentLevelText;
    Engine::Ref<Engine::TextShape> nextLevelText;
    Ctx _ctx;
};

}  // namespace Game::UI
