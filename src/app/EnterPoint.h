#pragma once

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Game {

class Root;

// The component in the start scene that starts the whole game when it starts and tears it
// down when its scene object is destroyed. Fields: "uiRoot", the object under which screens
// are instantiated, and "contentProvider", the name of the content asset.
class EnterPoint final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> uiRoot;
    std::string contentProvider;

    // Reads the two fields; both are required.
    void Deserialize(Engine::FieldReader& fields) override;
    // Builds the whole game: the root, and with it the first level.
    void Start() override;
    // Disposes the root it holds, tearing the game down.
    void OnDestroy() override;

    // The root this entry point created; null when another root was live at its start.
    [[nodiscard]] Root* root() const { return _root.get(); }

private:
    std::shared_ptr<Root> _root;
};

}  // namespace Game
