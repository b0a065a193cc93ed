#pragma once

#include <memory>

namespace Orbant::Framework {

// What the ownership base needs of an engine object (a scene object or a component) that it
// destroys when its owner is disposed. The engine layer implements it for its handles.
class EngineObject {
public:
    virtual ~EngineObject() = default;
    // False once the engine has removed the object.
    [[nodiscard]] virtual bool IsAlive() const = 0;
    // The engine's deferred destruction.
    virtual void DestroyObject() = 0;
};

using EngineObjectPtr = std::shared_ptr<EngineObject>;

}  // namespace Orbant::Framework
