#include "app/Root.h"

#include "app/RootEntity.h"

namespace Game {

namespace {

// The live root. It is held weakly: the entry component owns the root, and a root that goes
// without being disposed must not leave a dangling registration.
std::weak_ptr<Root>& LiveRoot() {
    static std::weak_ptr<Root> instance;
    return instance;
}

}  // namespace

std::shared_ptr<Root> Root::CreateRoot(Ctx ctx) {
    if (RootExists())
        return nullptr;
    auto root = std::make_shared<Root>(ConstructionKey{}, std::move(ctx));
    LiveRoot() = root;
    return root;
}

bool Root::RootExists() {
    return !LiveRoot().expired();
}

Root* Root::Instance() {
    return LiveRoot().lock().get();
}

Root::Root(ConstructionKey /*key*/, Ctx ctx) : _ctx(std::move(ctx)) {
    CreateRootEntity();
}

Root::~Root() = default;

void Root::RecreateRootEntity() {
    if (_rootEntity)
        _rootEntity->Dispose();
    CreateRootEntity();
}

void Root::CreateRootEntity() {
    RootEntity::Ctx ctx;
    ctx.contentProvider = _ctx.contentProvider;
    ctx.uiRoot = _ctx.uiRoot;
    _rootEntity = AddUnsafe(std::make_shared<RootEntity>(std::move(ctx)));
}

void Root::OnDispose() {
    BaseDisposable::OnDispose();
    if (LiveRoot().lock().get() == this || LiveRoot().expired())
        LiveRoot().reset();
}

}  // namespace Game
