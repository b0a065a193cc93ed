#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Math.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Engine {

class ContentPrefetch;
class Runtime;
class Template;
class TemplateLibrary;
struct TemplatePrototype;

// Knows every component type that templates and scenes may name. Each game folder registers
// its own types with their template names.
class ComponentRegistry {
public:
    // Makes a fresh component in the pool (on the heap without one).
    using Factory = std::function<std::shared_ptr<Component>(const ObjectPool::Handle& pool)>;

    template <class T>
    void Register(const std::string& typeName) {
        _factories[typeName] = [](const ObjectPool::Handle& pool) {
            return std::static_pointer_cast<Component>(MakePooled<T>(pool));
        };
        _names[std::type_index(typeid(T))] = typeName;
    }
    [[nodiscard]] bool Has(std::string_view typeName) const;
    // A component of the type on the heap, or null for a type it does not know.
    [[nodiscard]] std::shared_ptr<Component> Create(std::string_view typeName) const;
    // The factory of a type, or null; it stays valid for the registry's life.
    [[nodiscard]] const Factory* FindFactory(std::string_view typeName) const;

    // The registry with the engine's own components (shapes, collider, button, UI root,
    // virtual camera, blender, animator).
    [[nodiscard]] static ComponentRegistry WithEngineComponents();

private:
    std::map<std::string, Factory, std::less<>> _factories;
    std::unordered_map<std::type_index, std::string> _names;
};

// Every object path of a template or scene, for the references between its objects.
using ObjectPaths = std::set<std::string>;

// Reads one component's fields from its JSON object. Wrong types and unknown references are
// refused with a ContentError naming the file and JSON path. A missing field, or one set to
// null, keeps the given default (Has answers false for both). Fields the component never reads
// are refused as unknown after Deserialize.
//
// References to other objects of the same template go by child path from the template's root
// ("" or "." is the root, "body/head" a grandchild); they are resolved once the whole tree is
// built, before Awake. A path that names no object is refused when the file loads, and so is
// one whose object lacks the component the field needs. Template references name a file
// relative to the content folder.
class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string file, std::string jsonPath,
                TemplateLibrary& library, const ObjectPaths& objectPaths);
    // A reader for building an object from a checked template: the names it is given stay
    // alive for the reader's life, and which fields are read is not kept (nothing is left to
    // refuse). With a `sink`, the references read go straight there, each naming its
    // component's JSON path.
    //
    // Every instance of a template asks its fields the same questions, so the reader that
    // first reads a component of a checked file can `record` what it found, and the readers
    // of the instances `replay` it: while a component asks what was recorded, in the same
    // order, the answers come from the record instead of the JSON and the file's object paths.
    struct PendingRef;
    struct Answers;
    struct Building {
        Answers* record = nullptr;
        const Answers* replay = nullptr;
    };
    FieldReader(Building building, const nlohmann::json& fields, std::string_view file,
                std::string_view jsonPath, TemplateLibrary& library, const ObjectPaths& objectPaths,
                std::vector<PendingRef>* sink = nullptr);

    [[nodiscard]] bool Has(std::string_view name) const;
    float Float(std::string_view name, float fallback);
    int Int(std::string_view name, int fallback);
    bool Bool(std::string_view name, bool fallback);
    std::string String(std::string_view name, const std::string& fallback);
    Vector2 Vec2(std::string_view name, Vector2 fallback);
    Vector3 Vec3(std::string_view name, Vector3 fallback);
    Color ColorValue(std::string_view name, Color fallback);
    std::vector<Vector2> Points(std::string_view name);
    std::vector<std::string> Strings(std::string_view name);

    // A reference to an object of this template, resolved after building.
    void ObjectRef(std::string_view name, Ref<GameObject>& slot);
    void TransformRef(std::string_view name, Ref<Transform>& slot);
    template <class T>
    void ComponentRef(std::string_view name, Ref<T>& slot) {
        const auto named = ReadPath(name);
        if (!named)
            return;
        Pending().push_back({named->path, named->field, ComponentPath(), named->object,
                             &PointAt<Ref<T>, T>, &slot});
    }
    template <class T>
    void ComponentRefs(std::string_view name, std::vector<Ref<T>>& slots) {
        const auto named = ReadPaths(name);
        slots.reserve(slots.size() + named.paths.size());
        for (size_t i = 0; i < named.paths.size(); ++i) {
            slots.emplace_back();
            Pending().push_back({named.paths[i], named.field, ComponentPath(),
                                 named.objects.empty() ? kFindByPath : named.objects[i],
                                 &PointAt<std::vector<Ref<T>>, T>, &slots, slots.size() - 1});
        }
    }
    // Another template (loaded and checked on first use); null when the field is absent or null.
    const Template* TemplateRef(std::string_view name);
    std::vector<const Template*> TemplateRefs(std::string_view name);

    // The raw JSON of a field for components with nested structures (null when absent); the
    // field counts as read. Errors inside it are reported with FailAt.
    const nlohmann::json* Json(std::string_view name);
    // Refuses a value below this component's JSON path, e.g. FailAt(".clips.Attack.duration").
    [[noreturn]] void FailAt(const std::string& subPath, const std::string& message) const;
    // The path of the object this component sits on ("" for the template root), and whether a
    // path relative to that object names an object of the template.
    void SetOwnerPath(std::string path) { _ownerPath = std::move(path); }
    [[nodiscard]] const std::string& ownerPath() const { return _ownerPath; }
    [[nodiscard]] bool HasObjectRelativeToOwner(std::string_view relativePath) const;

    // Called by the template builder. The path and the field name are views of the file's
    // JSON, which outlives every build from it.
    struct PendingRef {
        std::string_view path;
        std::string_view field;
        // The JSON path of the component it belongs to, when building into a sink.
        std::string_view component;
        // The object's place in the template's build order, when the file's compiled tree
        // knows it already; otherwise the builder finds it by path.
        size_t object = kFindByPath;
        // Points the slot (the `index`th of a list) at the target; false when the target
        // lacks the component the field needs. A plain function and the field's address: a
        // level makes several of these for every floor.
        bool (*point)(GameObject& target, void* slot, size_t index) = nullptr;
        void* slot = nullptr;
        size_t index = 0;

        bool Resolve(GameObject& target) const { return point(target, slot, index); }
    };
    static constexpr size_t kFindByPath = static_cast<size_t>(-1);
    [[nodiscard]] std::vector<PendingRef> TakePendingRefs() { return std::move(_pending); }
    void RefuseUnreadFields() const;
    [[noreturn]] void Fail(std::string_view name, const std::string& message) const;

private:
    std::vector<PendingRef>& Pending() { return _sink ? *_sink : _pending; }
    // A reference slot, or one of a list of them, pointed at the target's component of kind T.
    template <class Slot, class T>
    static bool PointAt(GameObject& target, void* slot, size_t index) {
        auto& ref = [&]() -> Ref<T>& {
            if constexpr (std::is_same_v<Slot, Ref<T>>)
                return *static_cast<Slot*>(slot);
            else
                return (*static_cast<Slot*>(slot))[index];
        }();
        if constexpr (std::is_same_v<T, GameObject>)
            ref = Ref<GameObject>(target.shared_from_this());
        else
            ref = target.GetComponent<T>();
        return ref.IsAlive();
    }
    [[nodiscard]] std::string_view ComponentPath() const {
        return _sink ? _jsonPath : std::string_view();
    }
    // A field's value and its name as the file spells it; no value when absent or null.
    struct Named {
        const nlohmann::json* value = nullptr;
        std::string_view field;
    };
    // Looks the field up in the JSON, or takes it from the replayed answers.
    Named FieldNamed(std::string_view name);
    Named LookUp(std::string_view name);
    const nlohmann::json* Field(std::string_view name) { return FieldNamed(name).value; }
    // The object path a reference field names (normalised: "" is the root), or none when the
    // field is absent or null.
    struct NamedPath {
        std::string_view path;
        std::string_view field;
        size_t object = kFindByPath;
    };
    std::optional<NamedPath> ReadPath(std::string_view name);
    // The objects are known only when the answer was replayed (empty otherwise).
    struct NamedPaths {
        std::span<const std::string_view> paths;
        std::string_view field;
        std::span<const size_t> objects;
    };
    NamedPaths ReadPaths(std::string_view name);
    struct Answer;

    const nlohmann::json& _fields;
    // Own copies when checking; views of the template's compiled names when building.
    std::string _fileStorage;
    std::string _jsonPathStorage;
    std::string_view _file;
    std::string_view _jsonPath;
    TemplateLibrary& _library;
    const ObjectPaths& _objectPaths;
    std::string _ownerPath;
    bool _trackReads = true;
    // The fields of the component's JSON that it read, as views of the JSON's own names: only
    // a field that is there can be left unread, and a component asks for many it is not given.
    std::vector<std::string_view> _read;
    std::vector<PendingRef> _pending;
    std::vector<PendingRef>* _sink = nullptr;
    Answers* _record = nullptr;
    const Answers* _replay = nullptr;
    // How many fields the component has asked for so far, and the answer that the last one
    // was taken from or went into.
    size_t _asked = 0;
    const Answer* _replayed = nullptr;
    Answer* _recorded = nullptr;
    // The paths of the last reference list read when no answer held them.
    std::vector<std::string_view> _pathsRead;
};

// One template file: a tree of objects with named components and their fields.
//
//   { "name": "...", "active": true, "position": [x, y, z], "rotation": [x, y, z],
//     "scale": [x, y, z],
//     "components": [ { "type": "RectShape", "size": [1, 2], "color": "#ff8800" }, ... ],
//     "children": [ { ...same shape... } ] }
//
// Every member is optional: the name defaults to the file's stem for a template root and to
// "GameObject" below it, active to true, position and rotation (Euler degrees) to zero, scale
// to one. An object's position is its local position under its parent. Members other than
// these, and component fields that the component does not read, are refused as unknown.
// Object references inside component fields are paths of child names from the template's
// root ("" or "." is the root, "body/head" a grandchild); in a scene file they start at the
// scene's root objects by name ("UIRoot/panel").
class Template {
public:
    Template();
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] const nlohmann::json& json() const { return _json; }
    // The type names of the root object's components.
    [[nodiscard]] const std::vector<std::string>& rootComponentTypes() const { return _rootTypes; }
    // Whether the root carries a component of type T (or derived from it).
    template <class T>
    [[nodiscard]] bool RootHas() const {
        for (const auto& probe : _rootProbes) {
            if (std::dynamic_pointer_cast<T>(probe))
                return true;
        }
        return false;
    }

private:
    friend class TemplateLibrary;
    std::string _path;
    nlohmann::json _json;
    std::vector<std::string> _rootTypes;
    std::vector<std::shared_ptr<Component>> _rootProbes;
    // The tree compiled once when the file is loaded; every instance is built from it.
    std::unique_ptr<TemplatePrototype> _prototype;
};

// Loads and checks template files (relative to the content folder) and keeps them for the run.
class TemplateLibrary {
public:
    // Templates build into `runtime`, the engine that owns this library; checking a file's
    // object references makes stand-in objects there to try the references on.
    TemplateLibrary(std::filesystem::path contentDir, const ComponentRegistry& registry,
                    Runtime& runtime);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Loads, checks and keeps a template; refused files throw ContentError. `referencedFrom`
    // names the file and JSON path that asked for it, written "FILE: JSON-PATH"; a missing or
    // cyclic reference is then reported there. Templates named by template fields load (and are
    // checked) with the template that names them; a cycle of references is refused.
    const Template& Load(const std::string& relativePath, const std::string& referencedFrom = "");
    [[nodiscard]] const Template* Find(const std::string& relativePath) const;
    [[nodiscard]] const std::filesystem::path& contentDir() const { return _content.path(); }
    [[nodiscard]] const ContentFolder& contentFolder() const { return _content; }

    // Starts reading and parsing these files (each named by content) on other threads, in the
    // order a load will ask for them, and the files `followUp` finds named in each (its path,
    // its JSON), read ahead of the rest; EndPrefetch stops and lets go of what was not asked
    // for.
    using NamedFiles =
        std::function<std::vector<std::string>(const std::string&, const nlohmann::json&)>;
    void Prefetch(const std::vector<std::string>& relativePaths, NamedFiles followUp,
                  TextReader textReader = nullptr);
    void EndPrefetch();
    // A content file read and parsed, taken from the prefetch when it holds it (and read by the
    // prefetch's text reader then); otherwise read here, by `textReader` first when given.
    [[nodiscard]] ParsedContentFile ReadParsed(const std::string& relativePath,
                                               NamedBy namedBy = NamedBy::Content,
                                               const TextReader& textReader = nullptr);
    [[nodiscard]] const ComponentRegistry& registry() const { return _registry; }

    // Builds an object tree from template JSON (a template, or an object of a scene) into the
    // running engine and runs Awake on its components. Instantiate and scenes build from the
    // tree compiled when their file loaded instead.
    GameObject& Build(const nlohmann::json& objectJson, const std::string& file, Transform* parent);
    // Where a built root goes in the world, applied before Awake.
    struct Placement {
        Vector3 position{};
        Quaternion rotation{};
    };
    GameObject& Build(const nlohmann::json& objectJson, const std::string& file, Transform* parent,
                      const Placement& placement);
    // Builds a loaded template from its compiled tree.
    GameObject& Build(const Template& source, Transform* parent, const Placement* placement);

    // Loads and checks content/scenes/NAME.json once and keeps it; refused files throw
    // ContentError.
    const nlohmann::json& LoadScene(const std::string& name);
    // Builds every object of a loaded scene at the scene root, tagged with the scene's name.
    std::vector<GameObject*> BuildScene(const std::string& name);
    [[nodiscard]] static std::string SceneFile(const std::string& name) {
        return "scenes/" + name + ".json";
    }

    // Named assets that fields may refer to (the content provider).
    void RegisterAsset(const std::string& name, std::any asset) {
        _assets[name] = std::move(asset);
    }
    [[nodiscard]] const std::any* FindAsset(const std::string& name) const;

private:
    struct BuildRoot {
        const nlohmann::json* json = nullptr;
        std::string path;
    };
    // A checked file's components of kinds that copy themselves have their fields read once,
    // here; building from JSON that was never checked reads them for each object built.
    enum class Checked { No, Yes };
    [[nodiscard]] std::unique_ptr<TemplatePrototype> Compile(const std::vector<BuildRoot>& roots,
                                                             const std::string& file,
                                                             Checked checked);
    // Returns the first root built (null when there is none) and adds every root to `roots`.
    GameObject* BuildTrees(const TemplatePrototype& prototype, Transform* parent,
                           const Placement* placement, std::vector<GameObject*>* roots = nullptr);
    // The working lists of a build, kept from one build to the next; one set for each build in
    // progress, since a component's Awake may build another template.
    struct BuildLists {
        std::vector<GameObject*> built;
        std::vector<FieldReader::PendingRef> pending;
    };
    std::vector<std::unique_ptr<BuildLists>> _buildLists;
    size_t _buildDepth = 0;
    nlohmann::json ReadJson(const std::string& relativePath, const std::string& referencedFrom);
    // What checking one file gathers: the probes of the root's components, the component
    // types on every object path, and the object references to verify once all are known.
    struct CheckState;
    void Check(const nlohmann::json& objectJson, const std::string& file,
               const std::string& jsonPath, const std::string& objectPath, const ObjectPaths& paths,
               CheckState& state, bool isRoot);
    void CheckReferenceKinds(CheckState& state, const std::string& file);

    ContentFolder _content;
    std::unique_ptr<ContentPrefetch> _prefetch;
    const ComponentRegistry& _registry;
    Runtime& _runtime;
    std::unordered_map<std::string, std::unique_ptr<Template>> _templates;
    std::set<std::string> _loading;
    std::unordered_map<std::string, nlohmann::json> _scenes;
    std::unordered_map<std::string, std::unique_ptr<TemplatePrototype>> _scenePrototypes;
    std::unordered_map<std::string, std::any> _assets;
};

// Instantiates a template into the running engine: under `parent` (null: the scene root), at
// its template position, or at a world position when given.
GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
GameObject& Instantiate(const Template& source, Vector3 worldPosition, Quaternion rotation,
                        Transform* parent = nullptr);

// Instantiates and returns the root's component of type T (empty if it has none).
template <class T>
Ref<T> Instantiate(const Template& source, Transform* parent = nullptr) {
    return Instantiate(source, parent).GetComponent<T>();
}
template <class T>
Ref<T> Instantiate(const Template& source, Vector3 worldPosition, Quaternion rotation,
                   Transform* parent = nullptr) {
    return Instantiate(source, worldPosition, rotation, parent).GetComponent<T>();
}

}  // namespace Engine
