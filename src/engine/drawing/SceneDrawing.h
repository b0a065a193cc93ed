#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/drawing/DrawList.h"

namespace Engine {

class GameObject;
class Runtime;
class Shape;
class Transform;

// The runtime's draw list, kept from frame to frame (the order and the look are those of
// BuildDrawList, which builds the same list afresh). Every shape attached to an object of the
// scene has an entry holding where it was last placed and its command in the list. A frame
// brings only what changed up to date:
// - a shape whose transform moved (its move count rose) is placed again and its command
//   rewritten where it stands;
// - a camera that moved or zoomed projects the world's shapes again, from their kept world
//   placement;
// - a restyled shape rewrites its command;
// - a parent, an active or enabled flag, a layer, a shape attached or removed walks the
//   hierarchy again for what is drawn and in which order;
// and the world's order is sorted again only when a depth, a layer or an order changed. A
// frame in which none of these happened does nothing at all: Refresh answers false at once.
//
// Invariant: after Refresh, `list()` equals BuildDrawList() for the same scene and camera.
// It rests on every change of a shape's fields being followed by Shape::Restyle and every
// change of a DrawLayer's layer going through SetLayer (transforms, flags and parents tell
// the runtime themselves).
class SceneDrawing {
public:
    explicit SceneDrawing(Runtime& runtime) : _runtime(runtime) {}
    SceneDrawing(const SceneDrawing&) = delete;
    SceneDrawing& operator=(const SceneDrawing&) = delete;
    ~SceneDrawing();

    // A shape was attached to an object of the scene.
    void Add(Shape& shape);
    // The shape's object goes: its entry is let go before its memory is.
    void Remove(Shape& shape);
    // The shape's look changed (Shape::Restyle).
    void Restyled(Shape& shape);
    // A DrawLayer changed its layer.
    void LayersChanged() { _structureStale = true; }
    // Lets go of every shape without touching it (the runtime goes, and the objects with it).
    void ReleaseShapes();

    // Brings the list up to date with the scene and the main camera; false when nothing that
    // is drawn changed since the last call, which then did no work.
    [[nodiscard]] bool Refresh();
    // The list as the last Refresh left it.
    [[nodiscard]] const DrawList& list() const { return _list; }
    // Hands the list over as the last Refresh left it, and starts again from an empty one,
    // which the next Refresh fills.
    [[nodiscard]] DrawList TakeList();

    // What the frames did, for tests and benchmarks: the calls that found something to bring
    // up to date, the shapes placed and commands written, the walks of the hierarchy, and the
    // sorts of the world's order.
    struct Work {
        std::int64_t refreshes = 0;
        std::int64_t shapesPlaced = 0;
        std::int64_t hierarchyWalks = 0;
        std::int64_t sorts = 0;
    };
    [[nodiscard]] const Work& work() const { return _work; }

private:
    enum class Group : std::uint8_t { Hidden, Background, World, Ui };
    // One a shape, so a level of ten thousand floors keeps a third of a million of them: the
    // fields are laid out to fill 64 bytes with nothing between them. Where a shape lands on
    // the screen is not kept, only what it is worked out from.
    struct Entry {
        Shape* shape = nullptr;
        Transform* transform = nullptr;
        // World: the placed origin and scale before the projection. Screen space: the origin
        // and scale themselves, the scale being the pixels one local unit spans.
        Vector3 origin{};
        Vector2 scale{};
        // The transform's move count when the shape was last placed.
        std::uint32_t movesSeen = 0;
        // Where the command sits in the list, or kNone.
        std::uint32_t command = 0;
        // Hierarchy order of the walk (objects depth first, components in order).
        std::uint32_t sequence = 0;
        // World: the layer the shape stands on. UI: the walk's place of the shape's object
        // (the UI sorts by object, then by order among one object's shapes).
        std::int32_t rank = 0;
        // World: the depth in front of the camera.
        float depth = 0;
        float order = 0;
        Group group : 2 = Group::Hidden;
        Group groupWas : 2 = Group::Hidden;
        // Behind the camera: kept in the world group but not in the list.
        bool behind : 1 = false;
        bool restyled : 1 = true;
        bool fresh : 1 = true;
    };
    static constexpr std::uint32_t kNone = 0xffffffffU;

    // The main camera's projection, worked out once per frame.
    struct Projection {
        Vector3 position{};
        float fieldOfView = 0;
        float focalLength = 0;
    };

    void Walk(const GameObject& object, bool underUiRoot, int parentLayer);
    // Reads the transform and the shape's offset: the origin and scale before projection.
    void Place(Entry& entry);
    // Projects a world entry with this frame's camera; true when its depth changed.
    bool Project(Entry& entry);
    // Where the entry's command puts it: its origin on the screen and the pixels one local
    // unit spans along each screen axis.
    struct OnScreen {
        Vector2 origin{};
        Vector2 pixels{};
    };
    [[nodiscard]] OnScreen ScreenPlace(const Entry& entry) const;
    // What changed the order of the list since the last frame.
    struct Reorder {
        // The hierarchy was walked: every group is sorted anew.
        bool walked = false;
        // A depth or an order changed, or a shape went behind the camera or came out.
        bool keys = false;
        bool behind = false;
        bool screenOrder = false;
        [[nodiscard]] bool any() const { return walked || keys || behind || screenOrder; }
    };
    // The entries in drawing order, the list rebuilt in that order (commands move along);
    // entries given a fresh command join `rewrite`.
    void Order(const Reorder& reorder, std::vector<std::uint32_t>& rewrite);
    [[nodiscard]] bool WorldSorted() const;
    [[nodiscard]] bool Before(std::uint32_t a, std::uint32_t b) const;

    Runtime& _runtime;
    DrawList _list;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint32_t> _restyled;
    // Drawing order by entry: the background, the world (sorted by FarToNear), the UI.
    std::vector<std::uint32_t> _background;
    std::vector<std::uint32_t> _world;
    std::vector<std::uint32_t> _ui;
    Projection _projection;
    Projection _projected;
    unsigned long long _sceneSeen = 0;
    unsigned long long _activitySeen = 0;
    unsigned long long _hierarchySeen = 0;
    std::uint32_t _walkSequence = 0;
    std::uint32_t _walkObjects = 0;
    bool _structureStale = true;
    Work _work;
};

}  // namespace Engine
