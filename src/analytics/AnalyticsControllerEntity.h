#pragma once

#include <memory>

#include "analytics/AnalyticsControllerPmBase.h"
#include "framework/BaseDisposable.h"

namespace Game {

// Reports level progress and every advertisement notice to the analytics SDK.
class AnalyticsControllerEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The same channels as the model's record: the entity hands them on unchanged.
    using Ctx = AnalyticsControllerPmBase::Ctx;

    explicit AnalyticsControllerEntity(Ctx ctx);

private:
    void CreatePMs();

    Ctx _ctx;
};

}  // namespace Game
