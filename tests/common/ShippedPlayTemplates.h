#pragma once

#include "data/ContentProvider.h"
#include "engine/content/Template.h"

namespace TestContent {

// Points a tower content record at the shipped tower, block and top templates (loading and
// checking them), for tests that build towers without the rest of the game's content.
void LoadShippedTowerTemplates(Engine::TemplateLibrary& templates, GameData::TowerContent& tower);

// The same for everything a running level instantiates: towers, units, the road map and the
// camera, with the shipped spacing (towers 6 apart, floors 2.2 high from 1.1).
void LoadShippedPlayTemplates(Engine::TemplateLibrary& templates,
                              GameData::ContentProvider& content);

}  // namespace TestContent
