#pragma once

#include "engine/drawing/DrawList.h"

namespace TestSupport {

// One draw command of a flat colour, the fields a painting test sets most.
inline Engine::DrawCommand Command(Engine::DrawCommand::Kind kind, Engine::Color color,
                                   Engine::Vector2 center, Engine::Vector2 size = {},
                                   float radius = 0, float outline = 0) {
    Engine::DrawCommand command;
    command.kind = kind;
    command.color = color;
    command.colorBottom = color;
    command.center = center;
    command.size = size;
    command.radius = radius;
    command.outline = outline;
    return command;
}

}  // namespace TestSupport
