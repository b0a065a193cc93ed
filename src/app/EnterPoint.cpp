#include "app/EnterPoint.h"

#include <any>

#include "app/Root.h"
#include "data/ContentProvider.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"

namespace Game {

void EnterPoint::Deserialize(Engine::FieldReader& fields) {
    if (!fields.Has("uiRoot"))
        fields.Fail("uiRoot", "must name the scene's UI root object");
    fields.TransformRef("uiRoot", uiRoot);
    contentProvider = fields.String("contentProvider", "");
    if (contentProvider.empty())
        fields.Fail("contentProvider", "must name the content asset");
}

void EnterPoint::Start() {
    // The asset is registered once content has loaded, after scenes were checked, so it is
    // looked up here rather than while the fields are read.
    const std::any* asset = Engine::Runtime::Current().templates().FindAsset(contentProvider);
    const auto* provider = asset ? std::any_cast<const GameData::ContentProvider*>(asset) : nullptr;
    if (!provider || !*provider) {
        throw Engine::ContentError("scenes/" + gameObject().sceneName() + ".json",
                                   gameObject().name() + ".EnterPoint.contentProvider",
                                   "no content asset named \"" + contentProvider + "\"");
    }
    Root::Ctx ctx;
    ctx.contentProvider = *provider;
    ctx.uiRoot = uiRoot;
    _root = Root::CreateRoot(std::move(ctx));
}

void EnterPoint::OnDestroy() {
    if (_root)
        _root->Dispose();
    _root = nullptr;
}

}  // namespace Game
