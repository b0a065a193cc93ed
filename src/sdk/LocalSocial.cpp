/*
 * Imitates a social SDK locally: Init schedules its completion for the next frame, and calls are
 * recorded when a log is present.
 */
#include "sdk/LocalSocial.h"

#include <utility>

#include "engine/objects/Scheduler.h"

namespace Sdk {

LocalSocial::LocalSocial(InitOutcome outcome, std::shared_ptr<SdkCallLog> calls)
    : _outcome(outcome), _calls(std::move(calls)) {}

LocalSocial::~LocalSocial() {
    // The scheduled handlers capture `this`, so they must be cancelled before the object goes.
    for (auto& pending : _pendingInits)
        pending->Dispose();
}

bool LocalSocial::IsInitialized() {
    if (_calls)
        _calls->Record("social", "isInitialized", {{"result", _initialized}});
    return _initialized;
}

void LocalSocial::Init(InitCallback onInitComplete, HideGameCallback onHideGame,
                       std::optional<std::string> authResponse) {
    (void)onHideGame;
    (void)authResponse;
    if (_calls)
        _calls->Record("social", "init");
    _pendingInits.push_back(Engine::NextFrame([this, callback = std::move(onInitComplete)] {
        // The flag is set before the callback runs, so a handler asking IsInitialized sees the
        // result; the callback runs after a failure too.
        if (_outcome == InitOutcome::Succeeds)
            _initialized = true;
        if (callback)
            callback();
    }));
}

void LocalSocial::ActivateApp() {
    ++_activations;
    if (_calls)
        _calls->Record("social", "activateApp");
}

}  // namespace Sdk
