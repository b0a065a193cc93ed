#pragma once

#include <memory>
#include <vector>

#include "data/CalendarDate.h"
#include "data/DailyLevelSource.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "ui/ScreenExit.h"

namespace Engine {
class Template;
}

namespace Game::UI {

class LevelListCellView;
class LevelListDailyView;

// The level list: the `levels` button in the top band opens a window of every level of the
// content's list, in rows, with its best stars. Levels up to the furthest reached are open and
// played when tapped; the others are locked. The header's "Daily" entry plays the day's level
// and shows its result once won. A drag scrolls the rows; only as many cells exist
// as fit in the window, and they take the levels that scroll into it. While the list is open it
// holds the pointer, as an advertisement does, so nothing under it takes a press.
class LevelListUIView final : public Engine::Component {
public:
    // The channels and records this object is given.
    struct Ctx {
        // The furthest level index reached: levels up to it (and every level once the list has
        // been played through) are open.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> furthestLevelIndex;
        // Notified with the index of the level tapped (its place in the list, from 0).
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> onLevelChosen;
        // How many levels the content's list holds.
        int levelCount = 0;
        // Tells the day whose level the "Daily" entry plays; without one the entry is hidden.
        const DailyLevelSource* dailyLevels = nullptr;
        // Notified with that day when the entry is tapped.
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<GameData::CalendarDate>> onDailyChosen;
    };

    // Geometry of the rows, in logical pixels.
    static constexpr int kColumns = 4;
    static constexpr float kCellPitchX = 118;
    static constexpr float kCellPitchY = 128;
    // A press that moves further than this scrolls instead of tapping.
    static constexpr float kDragThreshold = 12;

    // Reads "openButton" (the `levels` button), "viewRoot" (the window, hidden while closed),
    // "cellsRoot", "cellTemplate" (a template whose root carries LevelListCellView), the
    // window's band "top" and "bottom" (pixels from the top) that the cells scroll in, and
    // "dailyEntry" (a LevelListDailyView; may be left out).
    void Deserialize(Engine::FieldReader& fields) override;
    void SetCtx(Ctx ctx);
    // Gives the pointer back if the list is destroyed while open.
    void OnDestroy() override;

    [[nodiscard]] bool IsOpen() const { return _open; }
    // Opens or closes the list.
    void SetOpen(bool open);
    // Scrolls the row of level `number` (1-based) into the window; false when the list is
    // closed or has no such level.
    bool Reveal(int number);
    // The scroll offset, in pixels from the first row.
    [[nodiscard]] float scroll() const { return _scroll; }

private:
    void EveryUpdate();
    void Layout();
    void OnCellClicked(const LevelListCellView& cell);
    void OnDailyClicked();
    // Shows the day's entry with that day's result, read from the store as the list opens.
    void ShowDailyEntry();
    [[nodiscard]] float MaxScroll() const;
    [[nodiscard]] int Rows() const;

    Engine::Ref<Engine::Button> openButton;
    Engine::Ref<Engine::GameObject> viewRoot;
    Engine::Ref<Engine::Transform> cellsRoot;
    const Engine::Template* cellTemplate = nullptr;
    Engine::Ref<LevelListDailyView> dailyEntry;
    float top = 150;
    float bottom = 900;

    Ctx _ctx;
    std::vector<Engine::Ref<LevelListCellView>> _cells;
    // Best stars by level number, read from the store each time the list opens.
    std::vector<int> _stars;
    // The day the entry showed when the list opened: the one it plays, even past midnight.
    GameData::CalendarDate _day;
    bool _open = false;
    // The window fades in where it stands and leaves through its copy.
    Orbant::Framework::DisposablePtr _fade;
    ScreenExit _exit;
    float _scroll = 0;
    // The press being followed: where it went down and the scroll at that moment.
    bool _following = false;
    bool _dragged = false;
    float _pressY = 0;
    float _scrollAtPress = 0;
};

}  // namespace Game::UI
