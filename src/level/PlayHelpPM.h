#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "data/WinningLine.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "ui/PlayHelpChannels.h"

namespace Game {

// The level's play help: after every move it finds out, off the frame, whether a winning line
// is still left, and tells the player once when none is; the hint button shows the next move
// of a shortest winning line from the position as it stands, once a rewarded video has paid for
// it where hints cost one.
class PlayHelpPM final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and services this object is given.
    struct Ctx {
        const GameData::LevelInfo* levelInfo = nullptr;
        // Does the searching; without one the level gives no hints and never says stuck.
        LineFinder* lineFinder = nullptr;
        std::shared_ptr<const GameData::TowerBlocksByTowers> towerBlocksByTowers;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<const GameData::UnitInfo*>>
            draggedUnit;
        // Every move, merge and fight the rules resolve: (from, to).
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<
            const GameData::TowerBlockInfo*, const GameData::TowerBlockInfo*>>
            onMoveResolved;
        std::shared_ptr<UI::PlayHelpChannels> playHelp;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onHintShown;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLevelStuck;
        // Shows a move with the tutorial hand, or takes the shown one away (empty).
        std::function<void(const std::optional<LineMove>&)> showMove;
        // Each hint waits for a rewarded video watched to its reward.
        bool hintCostsVideo = false;
    };

    explicit PlayHelpPM(Ctx ctx);

    // The moves played so far, in script reference form.
    [[nodiscard]] const std::vector<LineMove>& played() const { return _played; }

    // "Hint: player:1 -> enemy:0:2".
    [[nodiscard]] static std::string HintLine(const LineMove& move);

private:
    void OnMoveResolved(const GameData::TowerBlockInfo* from, const GameData::TowerBlockInfo* to);
    void OnHintCalled();
    void OnHintVideoWatched();
    void StartSearch();
    void EveryUpdate();
    void OnAnswer(const LineAnswer& answer);
    void SayStuck();
    void ShowHint(const LineMove& move);
    [[nodiscard]] std::optional<BlockRef> RefOf(const GameData::TowerBlockInfo* block) const;
    [[nodiscard]] bool InPlay() const;

    Ctx _ctx;
    std::vector<LineMove> _played;
    // The search for the position after `_played`, while it runs.
    std::unique_ptr<LineSearchTask> _search;
    // The answer for the position as it stands, once known.
    std::optional<LineAnswer> _answer;
    // A hint was asked for and waits for the answer (or for the next frame).
    bool _hintAsked = false;
    bool _saidStuck = false;
    bool _hintShown = false;
    // Where hints cost a video: one has been asked for and not yet watched, and one watched
    // pays for the next hint shown, whatever moves come first.
    bool _videoAsked = false;
    bool _hintPaid = false;
};

}  // namespace Game
