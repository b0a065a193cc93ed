/*
 * Makes a display-only twin of an object tree, and fades groups of shapes through their alpha.
 * CopyLook creates the new root beside the source, then CopyParts recurses through the source's
 * children and attaches copied components as it goes. ShapeAlphas is independent of that: it
 * records the alphas once when constructed, and Apply scales from that record, so repeated calls
 * do not compound.
 */
#include "engine/drawing/LookCopy.h"

#include <cmath>
#include <memory>

#include "engine/drawing/Shapes.h"

namespace Engine {

namespace {

// `to` stands outside `from`, so creating objects here does not change the child list being
// walked.
void CopyParts(const GameObject& from, GameObject& to) {
    for (const auto& component : from.components()) {
        const Component::EngineKind kind = component->engineKind();
        if (kind != Component::EngineKind::Shape && kind != Component::EngineKind::DrawLayer)
            continue;
        if (!component->enabled())
            continue;
        if (auto copied = component->CopyOfFields(to.pool())) {
            to.Attach(std::move(copied));
            to.components().back()->Awake();
        }
    }
    for (Transform* child : from.transform().children()) {
        const GameObject& part = child->gameObject();
        if (!part.activeSelf() || part.IsDestroyed())
            continue;
        GameObject& copy = CreateGameObject(part.name(), &to.transform());
        copy.transform().SetLocalPosition(child->localPosition());
        copy.transform().SetLocalRotation(child->localRotation());
        copy.transform().SetLocalScale(child->localScale());
        CopyParts(part, copy);
    }
}

// Rounds to the nearest step, halves upward: 255 at level 0.5 is 127.5 and gives 128. A level
// outside 0 to 1 could leave the byte's range.
std::uint8_t Scaled(std::uint8_t alpha, float level) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(alpha) * level));
}

}  // namespace

GameObject& CopyLook(const GameObject& source) {
    const Transform& placed = source.transform();
    GameObject& copy = CreateGameObject(source.name(), placed.parent());
    copy.transform().SetLocalPosition(placed.localPosition());
    copy.transform().SetLocalRotation(placed.localRotation());
    copy.transform().SetLocalScale(placed.localScale());
    CopyParts(source, copy);
    return copy;
}

ShapeAlphas::ShapeAlphas(const GameObject& root) {
    for (auto& shape : root.GetComponentsInChildren<Shape>()) {
        Entry entry{shape, shape->color.a, shape->color.a};
        if (auto* rect = dynamic_cast<RectShape*>(shape.Get()))
            entry.alphaBottom = rect->colorBottom.a;
        _entries.push_back(std::move(entry));
    }
}

void ShapeAlphas::Apply(float level) const {
    for (const Entry& entry : _entries) {
        Shape* shape = entry.shape.Get();
        if (shape == nullptr)
            continue;
        shape->color.a = Scaled(entry.alpha, level);
        if (auto* rect = dynamic_cast<RectShape*>(shape))
            rect->colorBottom.a = Scaled(entry.alphaBottom, level);
        // Without this the kept draw command would go on showing the old alpha.
        shape->Restyle();
    }
}

}  // namespace Engine
