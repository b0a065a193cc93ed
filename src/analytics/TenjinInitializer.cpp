/*
 * Leads both start and resume to one connect call that uses ApiKey, so the key must have been read
 * before Start runs.
 */
#include "analytics/TenjinInitializer.h"

#include "engine/content/Template.h"
#include "sdk/Attribution.h"

namespace Game {

void TenjinInitializer::TenjinConnect() const {
    Sdk::AttributionSdk::Current().GetInstance(ApiKey).Connect();
}

void TenjinInitializer::Start() {
    TenjinConnect();
}

void TenjinInitializer::OnApplicationPause(bool paused) {
    if (!paused)
        TenjinConnect();
}

void TenjinInitializer::Deserialize(Engine::FieldReader& fields) {
    ApiKey = fields.String("ApiKey", ApiKey);
}

}  // namespace Game
