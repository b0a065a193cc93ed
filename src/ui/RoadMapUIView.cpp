/*
 * Builds the road map's strip once, when SetCtx runs, and has no update step of its own. Later
 * changes bypass this component: each cell gets the shared onStagePassed event and lights itself.
 * The remaining methods read the scene back, so they report what is shown rather than a separate
 * record.
 */
#include "ui/RoadMapUIView.h"

#include <utility>

#include "data/LevelIndex.h"
#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "ui/RoadMapUICellEntity.h"
#include "ui/RoadMapUICellView.h"
#include "ui/RowLayout.h"

namespace Game::UI {

void RoadMapUIView::Deserialize(Engine::FieldReader& fields) {
    fields.TransformRef("cellsRoot", cellsRoot);
    fields.ComponentRef("currentLevelText", currentLevelText);
    fields.ComponentRef("nextLevelText", nextLevelText);
}

// The context is stored first because both helpers read it. The references must have been read by
// Deserialize before this runs, as cellsRoot and the labels are used without a check.
void RoadMapUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    RefreshLevelsView();
    const int cells = static_cast<int>(_ctx.levelInfo->enemyTowers.size());
    for (int cellIndex = 0; cellIndex < cells; ++cellIndex)
        CreateCellEntity(cellIndex);
    // Line the cells up before the first frame is drawn.
    if (auto layout = cellsRoot->gameObject().GetComponent<RowLayout>().Get())
        layout->Arrange();
}

void RoadMapUIView::RefreshLevelsView() {
    // Read once: the numbers stay as they were when the level was built.
    const int levelIndex = _ctx.levelIndex->Value();
    const int nextIndex =
        GameData::NextLevelIndex(levelIndex, _ctx.contentProvider->Levels().size());
    currentLevelText->SetText(std::to_string(GameData::LevelNumber(levelIndex)));
    nextLevelText->SetText(std::to_string(GameData::LevelNumber(nextIndex)));
}

// The index decides when the cell lights: a count of 2 lights cells 0 and 1 and leaves cell 2
// dark.
void RoadMapUIView::CreateCellEntity(int cellIndex) {
    auto cell = std::make_shared<RoadMapUICellEntity>(RoadMapUICellEntity::Ctx{
        _ctx.onStagePassed, cellIndex, cellsRoot, _ctx.contentProvider->UI().RoadMapUICellView});
    // No entity owns the cell: it is disposed when this component is destroyed.
    Engine::AddTo(cell, *this);
}

std::vector<bool> RoadMapUIView::CellsLit() const {
    std::vector<bool> lit;
    auto root = cellsRoot.Get();
    if (!root)
        return lit;
    // Child order is creation order here, which gives tower order. A child without a cell
    // component is skipped and adds no entry.
    for (Engine::Transform* child : root->children()) {
        if (auto cell = child->gameObject().GetComponent<RoadMapUICellView>().Get()) {
            lit.push_back(cell->IsLit());
        }
    }
    return lit;
}

std::string RoadMapUIView::CurrentLevelText() const {
    // A label that no longer exists reads as an empty text.
    auto label = currentLevelText.Get();
    return label ? label->text : std::string();
}

std::string RoadMapUIView::NextLevelText() const {
    auto label = nextLevelText.Get();
    return label ? label->text : std::string();
}

}  // namespace Game::UI
