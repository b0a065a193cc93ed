#include "ui/LevelListUIView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"
#include "engine/storage/Prefs.h"
#include "ui/LevelListCellView.h"
#include "ui/LevelListDailyView.h"
#include "ui/ProgressRecords.h"
#include "ui/ShapeFade.h"

namespace Game::UI {

void LevelListUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("openButton", openButton);
    fields.ObjectRef("viewRoot", viewRoot);
    fields.TransformRef("cellsRoot", cellsRoot);
    cellTemplate = fields.TemplateRef("cellTemplate");
    top = fields.Float("top", top);
    bottom = fields.Float("bottom", bottom);
    fields.ComponentRef("dailyEntry", dailyEntry);
    if (bottom - top < kCellPitchY)
        fields.FailAt(".bottom", "the window must be at least one row high");
}

void LevelListUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    if (viewRoot)
        viewRoot->SetActive(false);
    Engine::AddTo(openButton->onClick().Subscribe([this] { SetOpen(!_open); }), *this);
    if (auto entry = dailyEntry.Get()) {
        entry->gameObject().SetActive(_ctx.dailyLevels != nullptr);
        if (auto button = entry->button())
            button->AddListener([this] { OnDailyClicked(); });
    }
    // One row more than the window holds, so a row half out at each end still has cells.
    const int slots = (static_cast<int>(std::ceil((bottom - top) / kCellPitchY)) + 1) * kColumns;
    if (cellTemplate && cellsRoot) {
        for (int i = 0; i < slots; ++i) {
            auto cell = Engine::Instantiate<LevelListCellView>(*cellTemplate, cellsRoot.Get());
            if (!cell)
                continue;
            if (auto button = cell->button()) {
                const LevelListCellView* shown = cell.Get();
                button->AddListener([this, shown] { OnCellClicked(*shown); });
            }
            _cells.push_back(cell);
        }
    }
    Engine::AddTo(Engine::EveryUpdate([this] { EveryUpdate(); }), *this);
}

void LevelListUIView::OnDestroy() {
    if (_open)
        Engine::Runtime::Current().pointer().SetCapturedByOverlay(false);
}

int LevelListUIView::Rows() const {
    return (_ctx.levelCount + kColumns - 1) / kColumns;
}

float LevelListUIView::MaxScroll() const {
    return std::max(0.0f, static_cast<float>(Rows()) * kCellPitchY - (bottom - top));
}

void LevelListUIView::SetOpen(bool open) {
    if (open == _open)
        return;
    _open = open;
    // The list holds the pointer like an advertisement's card: the level under it takes no
    // press, and only the list's own buttons (marked as overlay buttons meanwhile) are clicked.
    Engine::Runtime::Current().pointer().SetCapturedByOverlay(open);
    openButton->overlay = open;
    for (const auto& cell : _cells) {
        if (auto button = cell.IsAlive() ? cell->button() : nullptr)
            button->overlay = open;
    }
    if (auto button = dailyEntry.IsAlive() ? dailyEntry->button() : nullptr)
        button->overlay = open;
    if (_fade) {
        _fade->Dispose();
        _fade = nullptr;
    }
    if (viewRoot && !open) {
        _exit.Hiding(*viewRoot);
        viewRoot->SetActive(false);
    } else if (viewRoot) {
        viewRoot->SetActive(true);
        _exit.Shown();
    }
    // Over the level's own screens (the road map), which are made after the list.
    if (open)
        transform().SetAsLastSibling();
    _following = false;
    _dragged = false;
    if (!open)
        return;
    _stars.assign(static_cast<std::size_t>(_ctx.levelCount) + 1, 0);
    for (const auto& [level, stars] : LoadLevelStars(Engine::PlayerPrefs::Current())) {
        if (level <= _ctx.levelCount)
            _stars[static_cast<std::size_t>(level)] = stars;
    }
    ShowDailyEntry();
    // Opened where the player is: the furthest level reached in view.
    const int furthest = _ctx.furthestLevelIndex ? _ctx.furthestLevelIndex->Value() : 0;
    _scroll = 0;
    if (!Reveal(std::min(furthest, std::max(_ctx.levelCount - 1, 0)) + 1))
        Layout();
    // Faded in where it stands: its cells are pressable from the first frame.
    if (viewRoot)
        _fade = FadeInShapes(*viewRoot, kScreenExitSeconds);
}

bool LevelListUIView::Reveal(int number) {
    if (!_open || number < 1 || number > _ctx.levelCount)
        return false;
    const int row = (number - 1) / kColumns;
    const float rowTop = static_cast<float>(row) * kCellPitchY;
    const float height = bottom - top;
    if (rowTop < _scroll || rowTop + kCellPitchY > _scroll + height)
        _scroll = std::clamp(rowTop + kCellPitchY / 2 - height / 2, 0.0f, MaxScroll());
    Layout();
    return true;
}

void LevelListUIView::ShowDailyEntry() {
    auto entry = dailyEntry.Get();
    if (!entry || !_ctx.dailyLevels)
        return;
    _day = _ctx.dailyLevels->Today();
    const DailyResults results = LoadDailyResults(Engine::PlayerPrefs::Current());
    const auto result = results.find(_day.ToString());
    entry->Show(result != results.end() ? std::optional<int>(result->second) : std::nullopt);
}

void LevelListUIView::Layout() {
    const int furthest = _ctx.furthestLevelIndex ? _ctx.furthestLevelIndex->Value() : 0;
    const int firstRow = static_cast<int>(_scroll / kCellPitchY);
    for (std::size_t slot = 0; slot < _cells.size(); ++slot) {
        auto cell = _cells[slot].Get();
        if (!cell)
            continue;
        const int row = firstRow + static_cast<int>(slot) / kColumns;
        const int column = static_cast<int>(slot) % kColumns;
        const int number = row * kColumns + column + 1;
        const float x = 270 + (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kCellPitchX;
        const float y = top + kCellPitchY / 2 + static_cast<float>(row) * kCellPitchY - _scroll;
        const bool shown = number <= _ctx.levelCount && y - kCellPitchY / 2 < bottom;
        cell->gameObject().SetActive(shown);
        if (!shown)
            continue;
        cell->transform().SetLocalPosition({x, y, 0});
        // Open up to the furthest level reached; a profile past the end of the list has
        // played every level.
        const bool open = number - 1 <= furthest;
        cell->Show(number, _stars.empty() ? 0 : _stars[static_cast<std::size_t>(number)], open);
        // The header and the footer cover a cell half out of the window; its button takes
        // presses only while its centre is inside.
        cell->SetReachable(y >= top && y <= bottom);
    }
}

void LevelListUIView::EveryUpdate() {
    if (!_open)
        return;
    const Engine::PointerState& pointer = Engine::Runtime::Current().pointer();
    if (pointer.pressedThisFrame()) {
        const float y = pointer.pressPosition().y;
        _following = y >= top && y <= bottom;
        _dragged = false;
        _pressY = y;
        _scrollAtPress = _scroll;
    }
    if (_following && pointer.isDown()) {
        const float moved = pointer.position().y - _pressY;
        if (std::fabs(moved) > kDragThreshold)
            _dragged = true;
        if (_dragged) {
            _scroll = std::clamp(_scrollAtPress - moved, 0.0f, MaxScroll());
            Layout();
        }
    }
    if (pointer.releasedThisFrame())
        _following = false;
}

void LevelListUIView::OnCellClicked(const LevelListCellView& cell) {
    // A press that scrolled the rows is no tap, wherever it was let go.
    if (_dragged || !_open)
        return;
    const int number = cell.number();
    SetOpen(false);
    if (_ctx.onLevelChosen)
        _ctx.onLevelChosen->Notify(number - 1);
}

void LevelListUIView::OnDailyClicked() {
    if (!_open || !_ctx.dailyLevels)
        return;
    SetOpen(false);
    if (_ctx.onDailyChosen)
        _ctx.onDailyChosen->Notify(_day);
}

}  // namespace Game::UI
