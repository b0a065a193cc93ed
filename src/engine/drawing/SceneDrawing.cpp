/*
 * Keeps a sorted list of draw commands in step with the scene by redoing only the work a change
 * calls for. Add, Remove and Restyled just mark entries or flags; Refresh later does the work in a
 * fixed sequence: walk the hierarchy, place and project entries, order the commands, then fill
 * them. Shapes and entries refer to each other through a slot number, and an entry finds its
 * command by index, so whatever moves commands must also update those indices. Removed slots are
 * reused, which keeps the other slot numbers stable.
 */
#include "engine/drawing/SceneDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/drawing/Camera.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

// As in BuildDrawList: shapes nearer than this are behind the camera or on its lens.
constexpr float kNearestDepth = 1e-3f;

// Pixels per world unit at depth 1, as the camera works it out.
float FocalLength(float fieldOfViewDegrees) {
    // Halving the angle and converting to radians in one step: 10 degrees become about 0.0873,
    // whose tangent gives a focal length of about 5486 pixels.
    const float halfAngle = fieldOfViewDegrees * std::numbers::pi_v<float> / 360.0f;
    return Camera::kScreenHeight / 2 / std::tan(halfAngle);
}

}  // namespace

SceneDrawing::~SceneDrawing() = default;

// A new entry starts hidden, fresh and restyled, so it draws nothing until the next Refresh walks
// the hierarchy and places it.
void SceneDrawing::Add(Shape& shape) {
    std::uint32_t slot = 0;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
        _entries[slot] = Entry{};
    } else {
        slot = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& entry = _entries[slot];
    entry.shape = &shape;
    entry.transform = &shape.transform();
    // The default of 0 is a real place in the list, so an entry without a command has to say so
    // explicitly.
    entry.command = kNone;
    shape._drawSlot.index = static_cast<std::int32_t>(slot);
    // Walk skips the component scan of objects where this count is 0 and no layer lifts them, so
    // it must match the shapes holding a slot.
    ++shape.gameObject()._shapesDrawn;
    _structureStale = true;
}

// Does nothing for a shape that holds no slot, so a second call is harmless.
void SceneDrawing::Remove(Shape& shape) {
    const std::int32_t slot = shape._drawSlot.index;
    if (slot < 0)
        return;
    shape._drawSlot.index = -1;
    --shape.gameObject()._shapesDrawn;
    // The group vectors and the restyle queue may still name this slot. Refresh passes over
    // entries without a shape, and the stale flag has the groups rebuilt before they are used
    // again.
    _entries[static_cast<std::uint32_t>(slot)] = Entry{};
    _entries[static_cast<std::uint32_t>(slot)].command = kNone;
    _freeSlots.push_back(static_cast<std::uint32_t>(slot));
    _structureStale = true;
}

void SceneDrawing::Restyled(Shape& shape) {
    const std::int32_t slot = shape._drawSlot.index;
    if (slot < 0)
        return;
    Entry& entry = _entries[static_cast<std::uint32_t>(slot)];
    // The flag keeps a slot from being queued twice. A hidden shape keeps its flag even after the
    // queue is cleared, and is placed when a later walk shows it again.
    if (entry.restyled)
        return;
    entry.restyled = true;
    _restyled.push_back(static_cast<std::uint32_t>(slot));
}

// The shapes and their objects must still be alive here, since both are written to. With the slot
// index at -1, a later Remove returns early and does not lower the count below 0.
void SceneDrawing::ReleaseShapes() {
    for (Entry& entry : _entries) {
        if (entry.shape != nullptr) {
            entry.shape->_drawSlot.index = -1;
            entry.shape->gameObject()._shapesDrawn = 0;
        }
    }
    _entries.clear();
    _freeSlots.clear();
    _restyled.clear();
    _background.clear();
    _world.clear();
    _ui.clear();
    _list.commands.clear();
    _structureStale = true;
}

// The commands leave with the list, so each entry forgets its index. Kept placements stay valid:
// the next Refresh walks, and Order hands every visible entry a blank command to fill. The clear
// colour goes back to its default as well.
DrawList SceneDrawing::TakeList() {
    for (Entry& entry : _entries)
        entry.command = kNone;
    _structureStale = true;
    return std::exchange(_list, DrawList{});
}

bool SceneDrawing::Refresh() {
    const Camera& camera = _runtime.mainCamera();
    // A focal length of 0 marks a projection not yet worked out, so the first call counts as a
    // camera move whatever the camera's values are.
    const bool cameraMoved = camera.position != _projection.position ||
                             camera.fieldOfView != _projection.fieldOfView ||
                             _projection.focalLength == 0;
    const bool structural = _structureStale || _runtime.hierarchyEpoch() != _hierarchySeen ||
                            _runtime.activityEpoch() != _activitySeen;
    const bool moved = _runtime.sceneEpoch() != _sceneSeen;
    if (!structural && !moved && !cameraMoved && _restyled.empty())
        return false;
    ++_work.refreshes;
    _sceneSeen = _runtime.sceneEpoch();
    _activitySeen = _runtime.activityEpoch();
    _hierarchySeen = _runtime.hierarchyEpoch();
    if (cameraMoved)
        _projection = {camera.position, camera.fieldOfView, FocalLength(camera.fieldOfView)};

    Reorder reorder;
    if (structural) {
        // Everything is hidden until the walk reaches it, so shapes under inactive objects need no
        // separate handling. The previous group is kept to tell which shapes changed space and
        // must be placed anew.
        for (Entry& entry : _entries) {
            entry.groupWas = entry.group;
            entry.group = Group::Hidden;
        }
        _background.clear();
        _world.clear();
        _ui.clear();
        _walkSequence = 0;
        _walkObjects = 0;
        // Starting from the parentless objects alone reaches each child through its parent, with
        // the parent's layer and screen space already known.
        for (const auto& object : _runtime.objects()) {
            if (object->transform().parent() == nullptr)
                Walk(*object, false, 0);
        }
        ++_work.hierarchyWalks;
        _structureStale = false;
        reorder.walked = true;
    }

    // Places what moved or was restyled, and projects the world again where the camera
    // moved. Commands are written once the order is known, since reordering moves them.
    std::vector<std::uint32_t> rewrite;
    // A hidden entry is left untouched, including its move count and restyle flag, so changes made
    // while hidden are noticed once it is shown.
    auto update = [&](std::uint32_t slot) {
        Entry& entry = _entries[slot];
        if (entry.shape == nullptr || entry.group == Group::Hidden)
            return;
        const bool place = entry.fresh || entry.restyled || entry.group != entry.groupWas ||
                           entry.transform->moveCount() != entry.movesSeen;
        if (place) {
            const float order = entry.order;
            Place(entry);
            if (entry.order != order) {
                if (entry.group == Group::World)
                    reorder.keys = true;
                else
                    reorder.screenOrder = true;
            }
        }
        // A camera that only slides sideways leaves depths alone: the commands are rewritten but
        // nothing is sorted. Moving it from z -132 to -130 takes a shape at z 0 from depth 132 to
        // 130, and the order has to be checked.
        if (entry.group == Group::World && (place || cameraMoved)) {
            const bool wasBehind = entry.behind;
            if (Project(entry))
                reorder.keys = true;
            if (entry.behind != wasBehind)
                reorder.behind = true;
        }
        if (place || (cameraMoved && entry.group == Group::World))
            rewrite.push_back(slot);
    };
    // The scene epoch says only that something moved, so all entries are checked against their
    // move counts. With restyles alone, the queue names the few that matter.
    if (structural || moved || cameraMoved) {
        for (std::uint32_t slot = 0; slot < _entries.size(); ++slot)
            update(slot);
    } else {
        for (const std::uint32_t slot : _restyled)
            update(slot);
    }
    _restyled.clear();
    // Otherwise a changed group would still look changed in later frames without a walk, and the
    // shape would be placed again each time.
    if (structural) {
        for (Entry& entry : _entries)
            entry.groupWas = entry.group;
    }

    // Order has to come before the filling: it assigns the command indices used below and adds
    // entries with blank commands to `rewrite`.
    if (reorder.any())
        Order(reorder, rewrite);
    for (const std::uint32_t slot : rewrite) {
        const Entry& entry = _entries[slot];
        // A shape behind the camera has no command, which also keeps ScreenPlace from dividing by
        // a depth of 0.
        if (entry.command == kNone)
            continue;
        const OnScreen onScreen = ScreenPlace(entry);
        entry.shape->Fill(onScreen.origin, onScreen.pixels, _list.commands[entry.command]);
    }
    return true;
}

// An inactive or destroyed object ends the descent, so its whole subtree stays hidden. The layer
// is passed by value and adds up downward: a layer of 3 under a parent at 2 puts the object and
// its children at 5, without affecting siblings.
void SceneDrawing::Walk(const GameObject& object, bool underUiRoot, int parentLayer) {
    if (object.IsDestroyed() || !object.activeSelf())
        return;
    const bool inScreenSpace = underUiRoot || object.carriesUIRoot();
    int layer = parentLayer;
    // Objects without shapes are counted too; the UI rank needs only to rise along the walk, not
    // to be free of gaps.
    const std::uint32_t objectSequence = _walkObjects++;
    if (object._shapesDrawn != 0 || object._liftsLayer) {
        const auto& components = object.components();
        if (!inScreenSpace && object._liftsLayer) {
            // The object's first layer lifts it, as GetComponent finds it.
            for (const auto& component : components) {
                if (component->engineKind() == Component::EngineKind::DrawLayer) {
                    if (component->enabled())
                        layer += static_cast<const DrawLayer&>(*component).layer;
                    // The search ends at the first layer even when it is disabled, so a second one
                    // on the same object has no effect.
                    break;
                }
            }
        }
        for (const auto& component : components) {
            if (component->engineKind() != Component::EngineKind::Shape || !component->enabled())
                continue;
            auto& shape = static_cast<Shape&>(*component);
            if (shape._drawSlot.index < 0)
                continue;
            const auto slot = static_cast<std::uint32_t>(shape._drawSlot.index);
            Entry& entry = _entries[slot];
            entry.sequence = _walkSequence++;
            // The background flag is tested first, so it wins even under a UI root.
            if (shape.background) {
                entry.group = Group::Background;
                entry.rank = 0;
                _background.push_back(slot);
            } else if (inScreenSpace) {
                entry.group = Group::Ui;
                entry.rank = static_cast<std::int32_t>(objectSequence);
                _ui.push_back(slot);
            } else {
                entry.group = Group::World;
                entry.rank = layer;
                _world.push_back(slot);
            }
        }
    }
    for (const Transform* child : object.transform().children())
        Walk(child->gameObject(), inScreenSpace, layer);
}

// Recording the move count and clearing both flags here is what stops the entry from being placed
// again next frame. The offset grows with the scale: 2 at scale 1.5 on an object at x 10 gives 13.
void SceneDrawing::Place(Entry& entry) {
    const Shape& shape = *entry.shape;
    const Transform& transform = *entry.transform;
    const Vector3 position = transform.position();
    const Vector3 scale = transform.lossyScale();
    entry.movesSeen = transform.moveCount();
    entry.order = shape.order;
    entry.restyled = false;
    entry.fresh = false;
    ++_work.shapesPlaced;
    if (entry.group == Group::World) {
        entry.origin = position + Vector3{shape.offset.x * scale.x, shape.offset.y * scale.y, 0};
        entry.scale = {scale.x, scale.y};
        return;
    }
    // Screen space: the world position is logical pixels, one local unit one pixel times the
    // lossy scale.
    entry.origin = {position.x + shape.offset.x * scale.x, position.y + shape.offset.y * scale.y,
                    0};
    entry.scale = {scale.x, scale.y};
    // A shape that was behind the camera as part of the world would otherwise stay out of the list
    // after moving to screen space.
    entry.behind = false;
}

bool SceneDrawing::Project(Entry& entry) {
    const Projection& camera = _projection;
    const float depth = entry.origin.z - camera.position.z;
    const bool changed = depth != entry.depth;
    entry.depth = depth;
    entry.behind = !(depth > kNearestDepth);
    return changed;
}

// For the default camera at (0, 9, -132) and a world point (1, 10, 0), the depth is 132 and a unit
// spans about 41.56 pixels, giving x 311.56 and y 438.44. The y scale is negative because local y
// runs up; screen-space entries keep their own sign.
SceneDrawing::OnScreen SceneDrawing::ScreenPlace(const Entry& entry) const {
    if (entry.group != Group::World)
        return {{entry.origin.x, entry.origin.y}, entry.scale};
    const Projection& camera = _projection;
    const float depth = entry.depth;
    const float f = camera.focalLength;
    const float pixels = f / depth;
    // Screen y runs down while world y runs up.
    return {{Camera::kScreenWidth / 2 + (entry.origin.x - camera.position.x) / depth * f,
             Camera::kScreenHeight / 2 - (entry.origin.y - camera.position.y) / depth * f},
            {pixels * entry.scale.x, -pixels * entry.scale.y}};
}

// Both entries must belong to the same group, as only the first one's is looked at. In the world a
// lower layer comes first, then the farther shape, so nearer ones paint over it. The walk's
// sequence differs for each drawn shape, so no two tie and the unstable std::sort still gives one
// fixed order.
bool SceneDrawing::Before(std::uint32_t a, std::uint32_t b) const {
    const Entry& first = _entries[a];
    const Entry& second = _entries[b];
    switch (first.group) {
        case Group::World:
            if (first.rank != second.rank)
                return first.rank < second.rank;
            if (first.depth != second.depth)
                return first.depth > second.depth;
            break;
        case Group::Ui:
            if (first.rank != second.rank)
                return first.rank < second.rank;
            break;
        case Group::Background:
        case Group::Hidden:
            break;
    }
    if (first.order != second.order)
        return first.order < second.order;
    return first.sequence < second.sequence;
}

bool SceneDrawing::WorldSorted() const {
    for (size_t i = 1; i < _world.size(); ++i) {
        if (Before(_world[i], _world[i - 1]))
            return false;
    }
    return true;
}

// Sorts the slots, then permutes the commands to match. If only keys changed and the world is
// still in order, it returns with each command where it was.
void SceneDrawing::Order(const Reorder& reorder, std::vector<std::uint32_t>& rewrite) {
    auto before = [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); };
    bool moved = reorder.walked || reorder.behind;
    if (reorder.walked || reorder.screenOrder) {
        std::sort(_background.begin(), _background.end(), before);
        std::sort(_world.begin(), _world.end(), before);
        std::sort(_ui.begin(), _ui.end(), before);
        ++_work.sorts;
        moved = true;
    } else if (reorder.keys && !WorldSorted()) {
        // Between two walks only depths, orders and what is behind the camera change, mostly
        // of a few shapes: the order is nearly right, and an insertion sort costs about one
        // pass over it.
        for (size_t i = 1; i < _world.size(); ++i) {
            const std::uint32_t moving = _world[i];
            size_t at = i;
            while (at > 0 && Before(moving, _world[at - 1])) {
                _world[at] = _world[at - 1];
                --at;
            }
            _world[at] = moving;
        }
        ++_work.sorts;
        moved = true;
    }
    if (!moved)
        return;

    // The commands move to their new places within the list itself: a second list as long as
    // the first would double what the tallest levels keep for a frame, at every reorder.
    std::vector<DrawCommand>& commands = _list.commands;
    const size_t oldCount = commands.size();
    // The new place of the command at each old place, or kNone for one that is dropped.
    std::vector<std::uint32_t> destination(oldCount, kNone);
    // New places whose shape had no command: they start from a blank one.
    std::vector<std::uint32_t> blank;
    std::uint32_t newCount = 0;
    // This sequence is the painting order: background at the bottom, the UI on top.
    for (const auto* group : {&_background, &_world, &_ui}) {
        for (const std::uint32_t slot : *group) {
            Entry& entry = _entries[slot];
            if (entry.behind) {
                // The old place is left without a destination, which is how its command gets
                // dropped.
                entry.command = kNone;
                continue;
            }
            const std::uint32_t place = newCount++;
            if (entry.command == kNone) {
                blank.push_back(place);
                rewrite.push_back(slot);
            } else {
                destination[entry.command] = place;
            }
            entry.command = place;
        }
    }
    if (reorder.walked) {
        for (Entry& entry : _entries) {
            // A shape hidden by this walk may still hold an index from the old list, which now
            // belongs to another shape's command.
            if (entry.group == Group::Hidden)
                entry.command = kNone;
        }
    }
    // The dropped commands and the room past the old end fill the places no kept command
    // goes to, so that the moves make one permutation, done by swaps along its cycles.
    const size_t count = std::max<size_t>(oldCount, newCount);
    destination.resize(count, kNone);
    // The list grows only with the shapes: room for all of them at once, since a list that
    // grew one by one would be copied whole each time, two lists at that moment again.
    if (count > commands.capacity())
        commands.reserve(_entries.size());
    commands.resize(count);
    size_t nextBlank = 0;
    std::uint32_t pastNew = newCount;
    // Say the list was A, B, C, with B now hidden and a new D drawn last. A and C go to 0 and 1,
    // and D's blank is place 2, so the destinations {0, none, 1} become {0, 2, 1}. Without D, B
    // would go to 2 as well, past the new end.
    for (std::uint32_t& to : destination) {
        if (to == kNone)
            to = nextBlank < blank.size() ? blank[nextBlank++] : pastNew++;
    }
    // Each swap puts one command in its final place, so there are fewer swaps than commands. In
    // the example, one swap turns A, B, C into A, C, B.
    for (std::uint32_t from = 0; from < count; ++from) {
        while (destination[from] != from) {
            const std::uint32_t to = destination[from];
            std::swap(commands[from], commands[to]);
            std::swap(destination[from], destination[to]);
        }
    }
    commands.resize(newCount);
    // A blank place may have received a dropped command, B in the example, so it is reset before
    // Refresh fills it for its new shape.
    for (const std::uint32_t place : blank)
        commands[place] = DrawCommand{};
}

}  // namespace Engine
