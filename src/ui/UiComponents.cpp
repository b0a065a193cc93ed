/*
 * Ties UI component types to the strings that templates and scenes name them by, in one function
 * that fills the registry it is handed.
 */
#include "ui/UiComponents.h"

#include "engine/content/Template.h"
#include "ui/ButtonSound.h"
#include "ui/GameOverScreenUIView.h"
#include "ui/LevelInfoScreenUIView.h"
#include "ui/LevelListCellView.h"
#include "ui/LevelListDailyView.h"
#include "ui/LevelListUIView.h"
#include "ui/MuteButtonView.h"
#include "ui/RoadMapUICellView.h"
#include "ui/RoadMapUIView.h"
#include "ui/RowLayout.h"
#include "ui/SaveNoticeView.h"
#include "ui/SettingsPanelView.h"
#include "ui/SettingsToggleView.h"
#include "ui/StartScreenUIView.h"
#include "ui/WinScreenUIView.h"

namespace Game::UI {

// The string is what content refers to, so a class can be renamed freely while its string stays,
// but changing a string means changing the content too. Namespaces are left out of the strings:
// StartScreenUI::StartScreenUIView goes in as plain StartScreenUIView.
void RegisterUiComponents(Engine::ComponentRegistry& registry) {
    registry.Register<StartScreenUI::StartScreenUIView>("StartScreenUIView");
    registry.Register<WinScreenUI::WinScreenUIView>("WinScreenUIView");
    registry.Register<GameOverScreenUIView>("GameOverScreenUIView");
    registry.Register<LevelInfoScreenUIView>("LevelInfoScreenUIView");
    registry.Register<RoadMapUIView>("RoadMapUIView");
    registry.Register<RoadMapUICellView>("RoadMapUICellView");
    registry.Register<RowLayout>("RowLayout");
    registry.Register<MuteButtonView>("MuteButtonView");
    registry.Register<SaveNoticeView>("SaveNoticeView");
    registry.Register<ButtonSound>("ButtonSound");
    registry.Register<LevelListUIView>("LevelListUIView");
    registry.Register<LevelListCellView>("LevelListCellView");
    registry.Register<LevelListDailyView>("LevelListDailyView");
    registry.Register<SettingsPanelView>("SettingsPanelView");
    registry.Register<SettingsToggleView>("SettingsToggleView");
}

}  // namespace Game::UI
