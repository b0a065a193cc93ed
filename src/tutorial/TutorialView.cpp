/*
 * Switches the hint's visuals with `show` and, when both drag ends are given, lays the hand, arrow
 * and bubble along the line between them on screen. Deserialize must run before SetCtx, which
 * already uses the references and lengths read there. SetCtx places the pieces once and then again
 * on each update while the visuals are on, so they keep up when the camera or the ends move.
 */
#include "tutorial/TutorialView.h"

#include <algorithm>
#include <utility>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Physics.h"
#include "engine/objects/Scheduler.h"
#include "tutorial/HintArrow.h"

namespace Game {

void TutorialView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("view", view);
    fields.ComponentRef("hand", hand);
    fields.TransformRef("arrow", arrow);
    fields.TransformRef("bubble", bubble);
    arrowLength = fields.Float("arrowLength", arrowLength);
    // Written as a negation so that NaN is refused as well, since every comparison with NaN is
    // false.
    if (!(arrowLength > 0))
        fields.Fail("arrowLength", "must be a positive number of pixels");
    arrowHead = fields.Float("arrowHead", arrowHead);
    if (arrowHead < 0 || arrowHead >= arrowLength)
        fields.Fail("arrowHead", "must be a number of pixels from 0 to below arrowLength");
    bubbleAbove = fields.Float("bubbleAbove", bubbleAbove);
    // Both keys are optional: a missing one leaves its floor empty, while one that is present but
    // does not parse is reported as a failure.
    for (auto [name, slot] : {std::pair{"from", &fromFloor}, std::pair{"to", &toFloor}}) {
        if (!fields.Has(name))
            continue;
        *slot = BlockRef::Parse(fields.String(name, ""));
        if (!*slot)
            fields.Fail(name, "must be a floor reference: player:F or enemy:T:F");
    }
}

void TutorialView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(_ctx.show->Subscribe([this](const bool& visible) {
        if (auto visuals = view.Get())
            visuals->SetActive(visible);
    }),
                  *this);
    if (_ctx.dragFrom && _ctx.dragTo) {
        if (arrow) {
            _arrowShape = arrow->GetComponent<Engine::PolygonShape>();
            if (_arrowShape)
                _arrowDrawn = _arrowShape->points;
        }
        // Placed once at the start even if hidden, because the update below skips hidden visuals.
        FollowUnits();
        Engine::AddTo(Engine::EveryUpdate([this] {
                          if (IsShown())
                              FollowUnits();
                      }),
                      *this);
    }
}

void TutorialView::FollowUnits() {
    if (!_ctx.dragFrom || !_ctx.dragTo)
        return;
    const Engine::Camera& camera = Engine::Camera::main();
    const auto onScreen = [&camera](const Engine::Transform& unit) {
        // The middle of the figure, where a player would put a finger.
        Engine::Vector3 at = unit.position();
        if (auto collider = unit.GetComponent<Engine::BoxCollider>())
            at = collider->WorldCenter();
        const Engine::Vector3 screen = camera.WorldToScreenPoint(at);
        return Engine::Vector2{screen.x, screen.y};
    };
    const Engine::Vector2 from = onScreen(*_ctx.dragFrom);
    const Engine::Vector2 to = onScreen(*_ctx.dragTo);
    if (hand) {
        hand->from = from;
        hand->to = to;
    }
    // With ends at (100, 300) and (300, 500) the arrow is centred at (200, 400); a bubbleAbove of
    // 80 puts the bubble at y 220, measured from the smaller y.
    const Engine::Vector2 middle = (from + to) * 0.5f;
    if (arrow) {
        arrow->SetLocalPosition({middle.x, middle.y, arrow->localPosition().z});
        // The outline itself is turned: shapes are drawn unrotated, so a turned transform
        // would not show.
        if (_arrowShape && _arrowLaidAlong != std::pair{from, to}) {
            _arrowLaidAlong = std::pair{from, to};
            // Each layout starts from the points saved in SetCtx, not from the shape's current
            // ones, so turns and stretches do not add up.
            _arrowShape->points = ArrowAlong(_arrowDrawn, {arrowLength, arrowHead}, from, to);
            _arrowShape->Restyle();
        }
    }
    if (bubble) {
        bubble->SetLocalPosition({bubble->localPosition().x, std::min(from.y, to.y) - bubbleAbove,
                                  bubble->localPosition().z});
    }
}

}  // namespace Game
