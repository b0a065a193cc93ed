/*
 * Turns JSON object trees from content files into live GameObjects. Load and LoadScene read a
 * file, check all of it with Check and CheckReferenceKinds, and store it; Compile flattens the
 * tree into a TemplatePrototype, from which BuildTrees creates the objects, resolves their
 * references and wakes them. Components take their fields from a FieldReader at each stage:
 * strictly while checking, recording the answers while a checked file is compiled, and replaying
 * them while building. Prototypes point into the JSON they were compiled from, so that JSON must
 * outlive them and stay in place.
 */
#include "engine/content/Template.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentPrefetch.h"
#include "engine/content/MessageText.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/input/Physics.h"
#include "engine/objects/Animator.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

using JsonValue = nlohmann::json;

// Check refuses any other key on an object, so a field that Compile learns to read must be added
// here as well.
const char* const kObjectFields[] = {"name",  "active",     "position", "rotation",
                                     "scale", "components", "children"};

// Names and paths from content files can hold anything; a message stays one line.
std::string Quoted(std::string_view text) {
    return Engine::QuoteForMessage(text);
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// A template's root has the empty path, so its children get no leading slash: "" and "a" give "a",
// then "a" and "b" give "a/b".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// "" and "." are the object itself; "./a" is "a".
std::string_view NormalisedView(std::string_view path) {
    // The result views the text it was given and lives no longer than that text; NormalisePath is
    // the form that copies.
    if (path == ".")
        return {};
    if (path.starts_with("./"))
        path.remove_prefix(2);
    return path;
}

// Asked once for every field of every instance built: the plain comparison, kept inline.
bool SameName(std::string_view recorded, std::string_view asked) {
    return recorded.size() == asked.size() &&
           std::char_traits<char>::compare(recorded.data(), asked.data(), asked.size()) == 0;
}

std::string NormalisePath(const std::string& path) {
    return std::string(NormalisedView(path));
}

// Whole and decimal numbers both count. A null pointer is simply no array, so a caller may pass a
// field that was not found.
bool IsNumberArray(const JsonValue* value, size_t size) {
    if (!value || !value->is_array() || value->size() != size)
        return false;
    for (const auto& item : *value) {
        if (!item.is_number())
            return false;
    }
    return true;
}

// The first element of a number array past the content numbers' range, or none.
std::optional<size_t> FirstOutOfRange(const JsonValue& numbers) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!IsContentNumber(numbers[i]))
            return i;
    }
    return std::nullopt;
}

const std::string kExpectedInRange = std::string("expected a number ") + kContentNumberRange;

// find gives end() on a value that is no object, so malformed children may be passed in. A name
// that is no string is treated as missing here; Check is what refuses it.
std::string ObjectName(const JsonValue& object, const std::string& fallback) {
    auto found = object.find("name");
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// Every object path of a tree, for references; tolerant of malformed parts (checked later).
void CollectPaths(const JsonValue& object, const std::string& path, ObjectPaths& paths) {
    paths.insert(path);
    if (!object.is_object())
        return;
    auto children = object.find("children");
    if (children == object.end() || !children->is_array())
        return;
    for (const auto& child : *children) {
        if (!child.is_object())
            continue;
        // The fallback name must be the one that Check and Compile give nameless children, or
        // references would be tested against paths that no object has.
        CollectPaths(child, JoinPath(path, ObjectName(child, "GameObject")), paths);
    }
}

// Refuses a template or scene whose objects (`roots` and everything under them) are more than
// `limit`: counted before anything is checked, stopping at the first one past it.
void CheckObjectCount(const JsonValue& roots, bool isList, std::size_t limit,
                      const std::string& file, const std::string& jsonPath) {
    // A list of objects still to visit takes the place of recursion; the order does not matter for
    // a count. With a limit of 64, the 64th object passes and the 65th throws, whatever is still
    // on the list.
    std::vector<const JsonValue*> open;
    if (isList) {
        for (const auto& root : roots)
            open.push_back(&root);
    } else {
        open.push_back(&roots);
    }
    std::size_t objects = 0;
    while (!open.empty()) {
        const JsonValue* object = open.back();
        open.pop_back();
        if (++objects > limit)
            throw ContentError(file, jsonPath,
                               "holds more than " + std::to_string(limit) +
                                   " objects with all their children; " +
                                   (isList ? "a scene" : "a template") + " holds at most " +
                                   std::to_string(limit));
        // Whatever stands in a children array has been counted by now, even a value that is no
        // object, which Check refuses later.
        if (!object->is_object())
            continue;
        const auto children = object->find("children");
        if (children == object->end() || !children->is_array())
            continue;
        for (const auto& child : *children)
            open.push_back(&child);
    }
}

// Splits "FILE: JSON-PATH" as ContentError writes it.
std::pair<std::string, std::string> SplitLocation(const std::string& location) {
    // "a.json: $.components[0].prefab" gives "a.json" and "$.components[0].prefab". A location
    // without the separator is taken as a file name alone, and the error then points at the file's
    // root.
    size_t colon = location.find(": ");
    if (colon == std::string::npos)
        return {location, "$"};
    return {location.substr(0, colon), location.substr(colon + 2)};
}

// Lenient where Check is strict: anything but three numbers gives the fallback without a message,
// and the range is not tested.
Vector3 ReadVector(const JsonValue& object, const char* key, Vector3 fallback) {
    auto found = object.find(key);
    if (found == object.end() || !IsNumberArray(&*found, 3))
        return fallback;
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

// Gives -1 for anything that is no hex digit, which ColorValue turns into a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// One field a component asked for, as it found it, and for a reference or a template field
// what that led to.
struct FieldReader::Answer {
    std::string name;
    // Leads into the component's JSON. A null value is recorded too, so that the absence of a
    // field is replayed like any other answer.
    Named named;
    // A reference field's normalised object paths, and where each object comes in the build
    // order once the whole tree is compiled.
    bool readAsReference = false;
    // True when each path led to an object; while it is false, a replaying reader goes through the
    // JSON strings again.
    bool objectsFound = false;
    // Views of the strings in the JSON tree, normalised by cutting off the front, so no path is
    // copied.
    std::vector<std::string_view> paths;
    std::vector<size_t> objects;
    // Set by TemplateRef alone; a list read by TemplateRefs is looked up in the library again for
    // each instance.
    const Template* templateRef = nullptr;
};

struct FieldReader::Answers {
    std::vector<Answer> answers;

    // Paths can name objects compiled after the component that refers to them.
    void FindObjects(const std::map<std::string, size_t, std::less<>>& objectByPath) {
        // An answer that is no reference keeps objectsFound false. A reference list without paths
        // counts as found, so ReadPaths can replay an empty list.
        for (Answer& answer : answers) {
            answer.objects.clear();
            answer.objectsFound = answer.readAsReference;
            for (const std::string_view path : answer.paths) {
                auto found = objectByPath.find(path);
                if (found == objectByPath.end()) {
                    // One path without an object voids the whole answer, so a reader does not get
                    // fewer objects than paths.
                    answer.objectsFound = false;
                    answer.objects.clear();
                    break;
                }
                answer.objects.push_back(found->second);
            }
        }
    }
};

// A template's object tree as building needs it, worked out once from its checked JSON: the
// objects in build order (each parent before its children), their components' factories and
// field objects, and the object paths that references name.
struct TemplatePrototype {
    struct ComponentPrototype {
        // Null for a type the registry lacks; building refuses it there, as it always did.
        const ComponentRegistry::Factory* factory = nullptr;
        // Kept for the message when the factory is null.
        std::string type;
        // Borrowed from the JSON tree that was compiled, not owned.
        const nlohmann::json* fields = nullptr;
        std::string jsonPath;
        // For kinds that copy themselves, the component with its fields read once from a
        // checked file; every object built gets a copy of it instead of reading them again.
        std::shared_ptr<const Component> copied;
        // For the other kinds from a checked file, what reading its fields found the first
        // time, for every instance to read again faster.
        FieldReader::Answers answers;
    };
    struct Node {
        std::string name;
        bool active = true;
        Vector3 position{};
        // Converted from the file's three Euler angles when the node is compiled, so instances do
        // not repeat the conversion.
        Quaternion rotation{};
        Vector3 scale = Vector3::One();
        // The object path from the template's root, and where the object sits in the file.
        std::string path;
        std::string jsonPath;
        // Index of the parent node; none for a root.
        std::optional<size_t> parent;
        std::vector<ComponentPrototype> components;
        // Components of the object, its transform included, and its children.
        size_t componentCount = 1;
        size_t childCount = 0;
    };
    std::string file;
    // A node's index is also the index of its object in BuildTrees' list of built objects; parents
    // and recorded references are both stored as such indexes.
    std::vector<Node> nodes;
    // The paths a FieldReader tests references against, gathered before any component is compiled.
    ObjectPaths paths;
    // References that building one instance resolves (known for checked files).
    size_t referenceCount = 0;
    // The first object of each path, as references find it.
    std::map<std::string, size_t, std::less<>> nodeByPath;
};

namespace {

// Reads a component's fields from a checked file once: kept when its kind copies itself, and
// counted for the references that every instance of the others will resolve.
struct ReadOnce {
    std::shared_ptr<const Component> copied;
    size_t references = 0;
};
ReadOnce ReadFieldsOnce(TemplatePrototype::ComponentPrototype& component,
                        const TemplatePrototype& prototype, const std::string& ownerPath,
                        TemplateLibrary& library) {
    // Made with a default pool handle and attached to no object. It serves to read the fields and,
    // for a kind that copies itself, stays on as the source of the copies.
    std::shared_ptr<Component> read = (*component.factory)(ObjectPool::Handle());
    FieldReader reader(FieldReader::Building{.record = &component.answers}, *component.fields,
                       prototype.file, component.jsonPath, library, prototype.paths);
    reader.SetOwnerPath(ownerPath);
    read->Deserialize(reader);
    // No sink was given to this reader, so the references it queued are still in the reader
    // itself. They are only counted here and not resolved; they hold addresses inside this
    // component, not inside an instance.
    const size_t references = reader.TakePendingRefs().size();
    // A kind that refers to other objects needs its references resolved on each instance.
    if (references != 0 || !read->CopyOfFields(ObjectPool::Handle()))
        return {nullptr, references};
    // Instances of this component are made by copying and read no fields, so the recorded answers
    // are of no further use.
    component.answers = {};
    return {std::move(read), 0};
}

}  // namespace

// TemplatePrototype is a complete type by this point, which a unique_ptr to it has to see before
// it can delete one.
Template::Template() = default;
Template::~Template() = default;

bool ComponentRegistry::Has(std::string_view typeName) const {
    return _factories.find(typeName) != _factories.end();
}

// Gives null for an unknown type; Check relies on that to refuse the component at its "type"
// field. The component gets a default pool handle, whereas BuildTrees calls the factory with the
// runtime's pool.
std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto found = _factories.find(typeName);
    return found == _factories.end() ? nullptr : found->second(ObjectPool::Handle());
}

// Prototypes keep this pointer, so the registry and its entries must stay in place for as long as
// the prototypes are used.
const ComponentRegistry::Factory* ComponentRegistry::FindFactory(std::string_view typeName) const {
    auto found = _factories.find(typeName);
    return found == _factories.end() ? nullptr : &found->second;
}

// The strings are what a component's "type" in a content file must match exactly; renaming one
// breaks the files that use it.
ComponentRegistry ComponentRegistry::WithEngineComponents() {
    ComponentRegistry registry;
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<RectShape>("RectShape");
    registry.Register<CircleShape>("CircleShape");
    registry.Register<DrawLayer>("DrawLayer");
    registry.Register<PolygonShape>("PolygonShape");
    registry.Register<TextShape>("TextShape");
    registry.Register<Button>("Button");
    registry.Register<UIRoot>("UIRoot");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBlender>("CameraBlender");
    registry.Register<Animator>("Animator");
    return registry;
}

// This form keeps its own copies of the file name and JSON path and views those, so it may be
// given temporaries. Check uses it, and its reads are tracked for RefuseUnreadFields.
FieldReader::FieldReader(const nlohmann::json& fields, std::string file, std::string jsonPath,
                         TemplateLibrary& library, const ObjectPaths& objectPaths)
    : _fields(fields),
      _fileStorage(std::move(file)),
      _jsonPathStorage(std::move(jsonPath)),
      _file(_fileStorage),
      _jsonPath(_jsonPathStorage),
      _library(library),
      _objectPaths(objectPaths) {}

// This form only views the file name and JSON path, so the caller must keep both alive while the
// reader is used. Reads are not tracked, so RefuseUnreadFields has no meaning here: it would find
// each field unread. With a sink, the references of all components of one build gather in a single
// list.
FieldReader::FieldReader(Building building, const nlohmann::json& fields, std::string_view file,
                         std::string_view jsonPath, TemplateLibrary& library,
                         const ObjectPaths& objectPaths, std::vector<PendingRef>* sink)
    : _fields(fields),
      _file(file),
      _jsonPath(jsonPath),
      _library(library),
      _objectPaths(objectPaths),
      _trackReads(false),
      _sink(sink),
      _record(building.record),
      _replay(building.replay) {}

// Recorded answers are matched by position. A component that read "width" and then "height" while
// recording finds them at positions 0 and 1 without a search; should an instance ask for "height"
// first, the names differ and that field is looked up as usual.
FieldReader::Named FieldReader::FieldNamed(std::string_view name) {
    const size_t asked = _asked++;
    _recorded = nullptr;
    if (_replay) {
        // The answer stands for the name it was recorded for; a component that asks something
        // else here is simply looked up.
        const auto& answers = _replay->answers;
        _replayed = asked < answers.size() && SameName(answers[asked].name, name) ? &answers[asked]
                                                                                  : nullptr;
        if (_replayed)
            return _replayed->named;
    }
    const Named named = LookUp(name);
    if (_record) {
        // The pointer holds until the next answer is added, so the readers that complete it
        // (ReadPath, ReadPaths, TemplateRef) do so before another field is asked for.
        _recorded = &_record->answers.emplace_back();
        _recorded->name = name;
        _recorded->named = named;
    }
    return named;
}

FieldReader::Named FieldReader::LookUp(std::string_view name) {
    if (!_fields.is_object())
        return {};
    auto found = _fields.find(name);
    if (found == _fields.end())
        return {};
    // Noted before the test for null: a field written as null acts as absent but still counts as
    // read, so it is not refused as unknown.
    if (_trackReads)
        _read.emplace_back(found.key());
    if (found->is_null())
        return {};
    return {&*found, found.key()};
}

// Asking here does not count as reading. A field that is only tested with Has is still refused by
// RefuseUnreadFields, and the position in the recorded answers does not move.
bool FieldReader::Has(std::string_view name) const {
    if (!_fields.is_object())
        return false;
    auto found = _fields.find(name);
    return found != _fields.end() && !found->is_null();
}

// Throws in all cases, and the readers below depend on it: they use the value right after a failed
// test would have called this. For "width" in "$.components[0]" the error points at
// "$.components[0].width".
void FieldReader::Fail(std::string_view name, const std::string& message) const {
    throw ContentError(std::string(_file), std::string(_jsonPath) + "." + std::string(name),
                       message);
}

// Unlike Fail, this adds no dot; the caller's subPath brings its own, as in ".points[2]".
void FieldReader::FailAt(const std::string& subPath, const std::string& message) const {
    throw ContentError(std::string(_file), std::string(_jsonPath) + subPath, message);
}

float FieldReader::Float(std::string_view name, float fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    if (!value->is_number())
        Fail(name, "expected a number");
    // Tested while the number is still a double, before it is narrowed to float.
    if (!IsContentNumber(*value))
        Fail(name, kExpectedInRange);
    return value->get<float>();
}

int FieldReader::Int(std::string_view name, int fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    // The JSON type decides, not the value: 3 is accepted and 3.0 is refused.
    if (!value->is_number_integer())
        Fail(name, "expected a whole number");
    // The parser stores whole numbers as unsigned or signed 64-bit values, and each is compared in
    // its own type before it is narrowed. 2147483647 passes and 2147483648 is refused; converted
    // first, 4294967296 would turn into 0 and slip through.
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        Fail(name, "expected a whole number that fits in 32 bits");
    return value->get<int>();
}

bool FieldReader::Bool(std::string_view name, bool fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        Fail(name, "expected true or false");
    return value->get<bool>();
}

std::string FieldReader::String(std::string_view name, const std::string& fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    if (!value->is_string())
        Fail(name, "expected a string");
    return value->get<std::string>();
}

Vector2 FieldReader::Vec2(std::string_view name, Vector2 fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    if (!IsNumberArray(value, 2))
        Fail(name, "expected an array of 2 numbers");
    // The shape has been tested above, so the elements can be read as numbers. The error names the
    // element at fault: a y out of range in "size" is reported at ".size[1]".
    if (auto outside = FirstOutOfRange(*value))
        FailAt(Index("." + std::string(name), *outside), kExpectedInRange);
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

Vector3 FieldReader::Vec3(std::string_view name, Vector3 fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    if (!IsNumberArray(value, 3))
        Fail(name, "expected an array of 3 numbers");
    if (auto outside = FirstOutOfRange(*value))
        FailAt(Index("." + std::string(name), *outside), kExpectedInRange);
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

Color FieldReader::ColorValue(std::string_view name, Color fallback) {
    const JsonValue* value = Field(name);
    if (!value)
        return fallback;
    const std::string expected = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    if (!value->is_string())
        Fail(name, expected);
    const std::string text = value->get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        Fail(name, expected);
    // Alpha starts at 255, which the six-digit form leaves untouched.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // Each turn reads two digits after the "#". For "#ff8000", i = 0 gives 255, i = 2 gives 128
    // and i = 4 gives 0, and the loop stops at i = 6 as 7 is not below the length of 7. With nine
    // characters i = 6 is taken too and fills alpha.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = HexDigit(text[i + 1]);
        int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            Fail(name, expected);
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::vector<Vector2> FieldReader::Points(std::string_view name) {
    std::vector<Vector2> points;
    const JsonValue* value = Field(name);
    if (!value)
        return points;
    if (!value->is_array())
        Fail(name, "expected an array of points [x, y]");
    for (size_t i = 0; i < value->size(); ++i) {
        const JsonValue& point = (*value)[i];
        if (!IsNumberArray(&point, 2)) {
            FailAt(Index("." + std::string(name), i), "expected an array of 2 numbers");
        }
        // Index is applied twice, so an x out of range in the third point is reported at
        // ".points[2][0]" for a field called "points".
        if (auto outside = FirstOutOfRange(point))
            FailAt(Index(Index("." + std::string(name), i), *outside), kExpectedInRange);
        points.push_back({point[0].get<float>(), point[1].get<float>()});
    }
    return points;
}

std::vector<std::string> FieldReader::Strings(std::string_view name) {
    std::vector<std::string> strings;
    const JsonValue* value = Field(name);
    if (!value)
        return strings;
    if (!value->is_array())
        Fail(name, "expected an array of strings");
    for (size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_string())
            FailAt(Index("." + std::string(name), i), "expected a string");
        strings.push_back((*value)[i].get<std::string>());
    }
    return strings;
}

// Hands over the value with no test of its kind or range, so the component has to check it itself.
// It still counts as read.
const nlohmann::json* FieldReader::Json(std::string_view name) {
    return Field(name);
}

// The path is taken from the object given to SetOwnerPath. For the owner "Door", "./Handle" asks
// for "Door/Handle", and "" or "." asks for "Door" itself.
bool FieldReader::HasObjectRelativeToOwner(std::string_view relativePath) const {
    std::string path = NormalisePath(std::string(relativePath));
    return _objectPaths.count(path.empty() ? _ownerPath : JoinPath(_ownerPath, path)) != 0;
}

std::optional<FieldReader::NamedPath> FieldReader::ReadPath(std::string_view name) {
    const Named named = FieldNamed(name);
    if (!named.value)
        return std::nullopt;
    // The path was tested when the answer was recorded, so the tests below are skipped and the
    // index of the target goes along with it.
    if (_replayed && _replayed->objectsFound && _replayed->objects.size() == 1)
        return NamedPath{_replayed->paths.front(), named.field, _replayed->objects.front()};
    if (!named.value->is_string())
        Fail(name, "expected an object path (a string)");
    const std::string_view path = NormalisedView(named.value->get_ref<const std::string&>());
    // Tested against the paths of the whole tree, gathered beforehand, so a field can name an
    // object that comes later in the file.
    if (_objectPaths.count(std::string(path)) == 0)
        Fail(name, "no object at path " + Quoted(path));
    if (_recorded) {
        _recorded->readAsReference = true;
        _recorded->paths = {path};
    }
    // No index is known here, so BuildTrees finds the object by its path.
    return NamedPath{path, named.field};
}

FieldReader::NamedPaths FieldReader::ReadPaths(std::string_view name) {
    const Named named = FieldNamed(name);
    const nlohmann::json* value = named.value;
    if (!value)
        return {{}, named.field, {}};
    // Paths and objects run in parallel here; the result at the end of this method has no objects,
    // and its paths are looked up when the references are resolved.
    if (_replayed && _replayed->objectsFound)
        return {_replayed->paths, named.field, _replayed->objects};
    if (!value->is_array())
        Fail(name, "expected an array of object paths");
    _pathsRead.clear();
    _pathsRead.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_string())
            FailAt(Index("." + std::string(name), i), "expected an object path (a string)");
        const std::string_view path = NormalisedView((*value)[i].get_ref<const std::string&>());
        if (_objectPaths.count(std::string(path)) == 0)
            FailAt(Index("." + std::string(name), i), "no object at path " + Quoted(path));
        _pathsRead.push_back(path);
    }
    if (_recorded) {
        _recorded->readAsReference = true;
        // Copied, because _pathsRead is cleared when this reader reads its next list.
        _recorded->paths = _pathsRead;
    }
    return {_pathsRead, named.field, {}};
}

// Queues the reference instead of resolving it, as the target may not be built yet. The queue
// holds the address of slot, so the component must stay alive and in place until the reference is
// resolved. An absent field leaves slot as it was.
void FieldReader::ObjectRef(std::string_view name, Ref<GameObject>& slot) {
    const auto named = ReadPath(name);
    if (!named)
        return;
    Pending().push_back({named->path, named->field, ComponentPath(), named->object,
                         &PointAt<Ref<GameObject>, GameObject>, &slot});
}

void FieldReader::TransformRef(std::string_view name, Ref<Transform>& slot) {
    const auto named = ReadPath(name);
    if (!named)
        return;
    Pending().push_back({named->path, named->field, ComponentPath(), named->object,
                         &PointAt<Ref<Transform>, Transform>, &slot});
}

const Template* FieldReader::TemplateRef(std::string_view name) {
    const nlohmann::json* value = Field(name);
    if (!value)
        return nullptr;
    // A recorded template is used without asking the library, which must therefore keep the
    // templates it has loaded.
    if (_replayed && _replayed->templateRef)
        return _replayed->templateRef;
    if (!value->is_string())
        Fail(name, "expected a template file name (a string)");
    // Most references name a file loaded already; where they come from only matters for one
    // that is not.
    const Template* found = _library.Find(value->get_ref<const std::string&>());
    // While a file is checked, a template it names is loaded from here, in the middle of that
    // check; this nesting is what lets Load notice a cycle. The location passed along has the form
    // that SplitLocation takes apart.
    if (!found) {
        found = &_library.Load(
            value->get<std::string>(),
            std::string(_file) + ": " + std::string(_jsonPath) + "." + std::string(name));
    }
    if (_recorded)
        _recorded->templateRef = found;
    return found;
}

std::vector<const Template*> FieldReader::TemplateRefs(std::string_view name) {
    std::vector<const Template*> templates;
    const nlohmann::json* value = Field(name);
    if (!value)
        return templates;
    if (!value->is_array())
        Fail(name, "expected an array of template file names");
    for (size_t i = 0; i < value->size(); ++i) {
        const std::string where = Index("." + std::string(name), i);
        if (!(*value)[i].is_string())
            FailAt(where, "expected a template file name (a string)");
        // Load gives back a template it holds already, so naming the same file twice costs a
        // lookup and not a second reading.
        templates.push_back(
            &_library.Load((*value)[i].get<std::string>(),
                           std::string(_file) + ": " + std::string(_jsonPath) + where));
    }
    return templates;
}

void FieldReader::RefuseUnreadFields() const {
    if (!_fields.is_object())
        return;
    // A component makes its fields known by asking for them, so this must run after Deserialize,
    // and a field the component asks for only under some condition is refused when the condition
    // does not hold. "type" is exempt because Check reads it without the reader.
    for (const auto& [key, value] : _fields.items()) {
        if (key == "type" || std::find(_read.begin(), _read.end(), key) != _read.end())
            continue;
        throw ContentError(std::string(_file), std::string(_jsonPath) + "." + key,
                           "unknown field " + Quoted(key));
    }
}

TemplateLibrary::TemplateLibrary(std::filesystem::path contentDir,
                                 const ComponentRegistry& registry, Runtime& runtime)
    : _content(std::move(contentDir)), _registry(registry), _runtime(runtime) {}

TemplateLibrary::~TemplateLibrary() = default;

const std::any* TemplateLibrary::FindAsset(const std::string& name) const {
    auto found = _assets.find(name);
    return found == _assets.end() ? nullptr : &found->second;
}

// Names are compared as written, with no normalising: "a.json" and "./a.json" are two entries, and
// the file would be loaded once for each.
const Template* TemplateLibrary::Find(const std::string& relativePath) const {
    auto found = _templates.find(relativePath);
    return found == _templates.end() ? nullptr : found->second.get();
}

void TemplateLibrary::Prefetch(const std::vector<std::string>& relativePaths, NamedFiles followUp,
                               TextReader textReader) {
    // The new prefetch is started before the old one, if any, is destroyed; that destruction waits
    // for the files its workers are reading.
    _prefetch =
        std::make_unique<ContentPrefetch>(_content, relativePaths, ContentPrefetch::WorkersToUse(),
                                          std::move(followUp), std::move(textReader));
}

void TemplateLibrary::EndPrefetch() {
    // Waits for the files being read and drops what was not taken. Later loads read their files
    // themselves.
    _prefetch.reset();
}

ParsedContentFile TemplateLibrary::ReadParsed(const std::string& relativePath, NamedBy namedBy,
                                              const TextReader& textReader) {
    // The prefetch reads files under the rule that content must stay inside its folder, so a file
    // named by the user, which may be anywhere, does not go through it.
    if (_prefetch && namedBy == NamedBy::Content) {
        // A file the prefetch's text reader took is read again for a caller that wants its
        // JSON (a level's file named as a template too).
        if (auto file = _prefetch->Take(relativePath);
            file && (textReader || !file->readAsText.value.has_value()))
            return std::move(*file);
    }
    return ReadAndParseContentFile(_content, relativePath, namedBy, textReader);
}

// Blames the right file for a failure: a missing or outside file is reported where it was named,
// if that is known, and an unusable one is reported as itself.
nlohmann::json TemplateLibrary::ReadJson(const std::string& relativePath,
                                         const std::string& referencedFrom) {
    ParsedContentFile file = ReadParsed(relativePath);
    const ContentFileText& read = file.read;
    switch (read.problem) {
        case ContentFileText::Problem::None:
            // Invalid JSON met by a worker thread is thrown from here, on the loading thread.
            return file.TakeJson();
        case ContentFileText::Problem::Missing:
        case ContentFileText::Problem::Outside: {
            const std::string what = read.problem == ContentFileText::Problem::Missing
                                         ? "file not found " + Quoted(relativePath)
                                         : "file " + Quoted(relativePath) + " " + read.why;
            if (referencedFrom.empty())
                throw ContentError(relativePath, "$", read.why);
            // From here on, file and path mean the place that named the missing file. If "a.json:
            // $.components[0].prefab" names an absent b.json, the error carries a.json and
            // "$.components[0].prefab", and its message quotes b.json.
            auto [file, path] = SplitLocation(referencedFrom);
            throw ContentError(file, path, what);
        }
        case ContentFileText::Problem::Unusable:
            break;
    }
    throw ContentError(relativePath, "$", read.why);
}

// What the recursive Check gathers over one whole file. CheckReferenceKinds uses it afterwards,
// when the component types of all objects are known.
struct TemplateLibrary::CheckState {
    struct Reference {
        std::string componentPath;
        FieldReader::PendingRef ref;
    };
    // The probes of the top object's components; Load hands them to the template, so they outlive
    // the check.
    std::vector<std::shared_ptr<Component>> rootProbes;
    // Probes stay alive while their references are verified (the resolvers write into them).
    std::vector<std::shared_ptr<Component>> probes;
    // Objects without components have an entry too, with an empty list, so a reference to a bare
    // object finds its target.
    std::map<std::string, std::vector<std::string>> typesByPath;
    std::vector<Reference> references;
};

void TemplateLibrary::CheckReferenceKinds(CheckState& state, const std::string& file) {
    if (state.references.empty())
        return;
    std::map<std::string, std::shared_ptr<GameObject>, std::less<>> standIns;
    for (const auto& [path, types] : state.typesByPath) {
        auto object = std::make_shared<GameObject>(_runtime, path);
        // Create cannot give null here: Check has refused unknown types before it adds a type to
        // the list.
        for (const auto& type : types)
            object->Attach(_registry.Create(type));
        standIns.emplace(path, std::move(object));
    }
    for (auto& [componentPath, ref] : state.references) {
        auto target = standIns.find(ref.path);
        if (target == standIns.end() || !ref.Resolve(*target->second)) {
            throw ContentError(file, componentPath + "." + std::string(ref.field),
                               "the object at path " + Quoted(ref.path) +
                                   " has no component of the kind this field needs");
        }
    }
}

// Gives back the stored template, or reads, counts, checks and compiles the file. The template is
// stored last, so a file refused on the way leaves no entry and is read again at the next request.
const Template& TemplateLibrary::Load(const std::string& relativePath,
                                      const std::string& referencedFrom) {
    if (const Template* loaded = Find(relativePath))
        return *loaded;
    // _loading holds the files whose check is under way. If a.json names b.json and b.json names
    // a.json, the second request for a.json finds no stored template but finds the name here;
    // without this test the two would load each other without end.
    if (_loading.count(relativePath) != 0) {
        auto [file, path] = SplitLocation(referencedFrom);
        throw ContentError(file, path, "template reference cycle through " + Quoted(relativePath));
    }
    // Made on the heap at once, so that its JSON keeps its address when the pointer moves into the
    // map; the prototype points into that JSON.
    auto created = std::make_unique<Template>();
    created->_path = relativePath;
    created->_json = ReadJson(relativePath, referencedFrom);
    // Counted before the recursive work, so an oversized tree is refused before any probe is made.
    CheckObjectCount(created->_json, false, kMaxTemplateObjects, relativePath, "$");

    ObjectPaths paths;
    CollectPaths(created->_json, "", paths);
    _loading.insert(relativePath);
    try {
        CheckState state;
        Check(created->_json, relativePath, "$", "", paths, state, true);
        CheckReferenceKinds(state, relativePath);
        created->_rootProbes = std::move(state.rootProbes);
    } catch (...) {
        // Without this, the next request for a file that failed would be reported as a reference
        // cycle.
        _loading.erase(relativePath);
        throw;
    }
    _loading.erase(relativePath);
    // Check has made sure that each entry is an object with a string "type", so at and get cannot
    // throw here.
    for (const auto& component : created->_json.value("components", JsonValue::array())) {
        created->_rootTypes.push_back(component.at("type").get<std::string>());
    }
    // Compiled after the check, because Checked::Yes reads the fields into prototypes at once. The
    // templates those fields name were loaded during the check, so reading them again only finds
    // them.
    created->_prototype = Compile({{&created->_json, ""}}, relativePath, Checked::Yes);
    auto& stored = _templates[relativePath];
    stored = std::move(created);
    return *stored;
}

// Checks an object, then its children, depth first. Field values are judged by the components
// themselves: a probe of each type is created and reads its fields, and whatever it refuses or
// leaves unread becomes the error. References are only collected, as their targets may not have
// been visited.
void TemplateLibrary::Check(const nlohmann::json& objectJson, const std::string& file,
                            const std::string& jsonPath, const std::string& objectPath,
                            const ObjectPaths& paths, CheckState& state, bool isRoot) {
    if (!objectJson.is_object())
        throw ContentError(file, jsonPath, "expected an object");
    for (const auto& [key, value] : objectJson.items()) {
        bool known = false;
        for (const char* field : kObjectFields)
            known = known || key == field;
        if (!known)
            throw ContentError(file, jsonPath + "." + key, "unknown field " + Quoted(key));
    }
    // An absent key passes whatever ok says. That is why the calls below may work ok out from a
    // null default: without a "name", is_string is false and still nothing is thrown.
    auto expect = [&](const char* key, bool ok, const char* message) {
        if (objectJson.contains(key) && !ok)
            throw ContentError(file, jsonPath + "." + key, message);
    };
    expect("name", objectJson.value("name", JsonValue()).is_string(), "expected a string");
    expect("active", objectJson.value("active", JsonValue()).is_boolean(),
           "expected true or false");
    for (const char* key : {"position", "rotation", "scale"}) {
        auto found = objectJson.find(key);
        expect(key, found != objectJson.end() && IsNumberArray(&*found, 3),
               "expected an array of 3 numbers");
        if (found != objectJson.end()) {
            // The value is known to be an array of three numbers here, since expect has thrown for
            // anything else.
            if (auto outside = FirstOutOfRange(*found))
                throw ContentError(file, Index(jsonPath + "." + key, *outside), kExpectedInRange);
        }
    }
    expect("components", objectJson.value("components", JsonValue()).is_array(),
           "expected an array");
    expect("children", objectJson.value("children", JsonValue()).is_array(), "expected an array");

    // The file's own values, not copies: references keep views of their paths until they are
    // verified.
    const JsonValue none = JsonValue::array();
    auto listed = [&](const char* key) -> const JsonValue& {
        auto found = objectJson.find(key);
        return found == objectJson.end() ? none : *found;
    };
    const JsonValue& components = listed("components");
    for (size_t i = 0; i < components.size(); ++i) {
        const JsonValue& component = components[i];
        const std::string componentPath = Index(jsonPath + ".components", i);
        if (!component.is_object())
            throw ContentError(file, componentPath, "expected an object");
        auto type = component.find("type");
        if (type == component.end()) {
            throw ContentError(file, componentPath, "missing the component \"type\"");
        }
        if (!type->is_string())
            throw ContentError(file, componentPath + ".type", "expected a string");
        auto probe = _registry.Create(type->get<std::string>());
        if (!probe) {
            throw ContentError(file, componentPath + ".type",
                               "unknown component type " + Quoted(type->get<std::string>()));
        }
        FieldReader reader(component, file, componentPath, *this, paths);
        reader.SetOwnerPath(objectPath);
        // This can load other templates through this library, and so come back into Load and Check
        // for another file before this one is done.
        probe->Deserialize(reader);
        reader.RefuseUnreadFields();
        // The collected references hold addresses inside the probe, which is why the probe is
        // stored in state below.
        for (auto& ref : reader.TakePendingRefs())
            state.references.push_back({componentPath, ref});
        state.typesByPath[objectPath].push_back(type->get<std::string>());
        state.probes.push_back(probe);
        if (isRoot)
            state.rootProbes.push_back(probe);
    }
    // Adds an empty list for an object without components and leaves an existing list alone.
    state.typesByPath.try_emplace(objectPath);

    const JsonValue& children = listed("children");
    for (size_t i = 0; i < children.size(); ++i) {
        const std::string childJsonPath = Index(jsonPath + ".children", i);
        const std::string childPath = JoinPath(objectPath, ObjectName(children[i], "GameObject"));
        // The children pass false, so rootProbes holds the components of the top object and none
        // from below it.
        Check(children[i], file, childJsonPath, childPath, paths, state, false);
    }
}

// Scenes are kept by name once checked. A scene that fails any test is not stored, and the next
// call reads its file again.
const nlohmann::json& TemplateLibrary::LoadScene(const std::string& name) {
    auto found = _scenes.find(name);
    if (found != _scenes.end())
        return found->second;
    const std::string file = SceneFile(name);
    JsonValue scene = ReadJson(file, "");
    if (!scene.is_object())
        throw ContentError(file, "$", "expected an object");
    for (const auto& [key, value] : scene.items()) {
        if (key != "objects")
            throw ContentError(file, "$." + key, "unknown field " + Quoted(key));
    }
    auto objects = scene.find("objects");
    if (objects == scene.end())
        throw ContentError(file, "$", "missing \"objects\"");
    if (!objects->is_array())
        throw ContentError(file, "$.objects", "expected an array");
    CheckObjectCount(*objects, true, kMaxSceneObjects, file, "$.objects");
    // The paths of all roots are gathered before the first is checked, so one root can refer to
    // another. A scene object's path starts with its own name, as in "Door/Handle", while a
    // template's root has the empty path.
    ObjectPaths paths;
    for (const auto& object : *objects) {
        if (object.is_object())
            CollectPaths(object, ObjectName(object, "GameObject"), paths);
    }
    CheckState state;
    for (size_t i = 0; i < objects->size(); ++i) {
        const JsonValue& object = (*objects)[i];
        Check(object, file, Index("$.objects", i), ObjectName(object, "GameObject"), paths, state,
              false);
    }
    CheckReferenceKinds(state, file);
    // BuildScene compiles from this stored tree and not from the local one, so its prototype
    // points into the cache.
    return _scenes.emplace(name, std::move(scene)).first->second;
}

std::vector<GameObject*> TemplateLibrary::BuildScene(const std::string& name) {
    const JsonValue& scene = LoadScene(name);
    auto& prototype = _scenePrototypes[name];
    // Compiled at the first build and used again afterwards. If Compile throws, the empty entry
    // stays in the map and the next call compiles anew.
    if (!prototype) {
        std::vector<BuildRoot> roots;
        for (const auto& object : scene.at("objects"))
            roots.push_back({&object, ObjectName(object, "GameObject")});
        prototype = Compile(roots, SceneFile(name), Checked::Yes);
    }
    std::vector<GameObject*> built;
    BuildTrees(*prototype, nullptr, nullptr, &built);
    // All objects share this one string instead of holding a copy each. The name is set after
    // BuildTrees has returned, and so after Awake has run on the objects: an Awake cannot count on
    // it.
    const auto sceneName = std::make_shared<const std::string>(name);
    for (GameObject* root : built) {
        for (auto& tagged : root->GetComponentsInChildren<Transform>()) {
            tagged->gameObject().SetSceneName(sceneName);
        }
    }
    return built;
}

// Takes JSON that has not been through Check: it is compiled for this one build, no answers are
// recorded, and wrong fields or references throw while the objects are built. The temporary
// prototype lasts until BuildTrees returns, and with one root the result is not null.
GameObject& TemplateLibrary::Build(const nlohmann::json& objectJson, const std::string& file,
                                   Transform* parent) {
    return *BuildTrees(*Compile({{&objectJson, ""}}, file, Checked::No), parent, nullptr);
}

GameObject& TemplateLibrary::Build(const nlohmann::json& objectJson, const std::string& file,
                                   Transform* parent, const Placement& placement) {
    return *BuildTrees(*Compile({{&objectJson, ""}}, file, Checked::No), parent, &placement);
}

GameObject& TemplateLibrary::Build(const Template& source, Transform* parent,
                                   const Placement* placement) {
    // Load gives its templates a prototype; one that has none is compiled for this build alone and
    // treated as unchecked.
    if (!source._prototype)
        return *BuildTrees(*Compile({{&source.json(), ""}}, source.path(), Checked::No), parent,
                           placement);
    return *BuildTrees(*source._prototype, parent, placement);
}

std::unique_ptr<TemplatePrototype> TemplateLibrary::Compile(const std::vector<BuildRoot>& roots,
                                                            const std::string& file,
                                                            Checked checked) {
    auto prototype = std::make_unique<TemplatePrototype>();
    prototype->file = file;
    // Gathered first, because components of a checked file are read during compilation and their
    // references are tested against these paths.
    for (const auto& root : roots)
        CollectPaths(*root.json, root.path, prototype->paths);
    // Names a root that has no "name" of its own: "units/door.json" gives "door".
    const std::string defaultRootName = std::filesystem::path(file).stem().string();

    // A lambda cannot name itself, so it gets itself as its last argument in order to recurse.
    auto compile = [&](const JsonValue& json, const std::string& jsonPath, const std::string& path,
                       std::optional<size_t> parent, const std::string& fallbackName,
                       auto& self) -> void {
        // Held as an index because adding the children may move the nodes; the reference taken in
        // the block below ends before that happens.
        const size_t index = prototype->nodes.size();
        prototype->nodes.emplace_back();
        // emplace leaves an entry that exists alone, so of two objects with the same path the
        // earlier one is found.
        prototype->nodeByPath.emplace(path, index);
        {
            TemplatePrototype::Node& node = prototype->nodes.back();
            node.name = ObjectName(json, fallbackName);
            node.active = json.value("active", true);
            node.position = ReadVector(json, "position", Vector3::Zero());
            Vector3 euler = ReadVector(json, "rotation", Vector3::Zero());
            node.rotation = Quaternion::Euler(euler.x, euler.y, euler.z);
            node.scale = ReadVector(json, "scale", Vector3::One());
            node.path = path;
            node.jsonPath = jsonPath;
            node.parent = parent;
            auto components = json.find("components");
            if (components != json.end() && components->is_array()) {
                for (size_t i = 0; i < components->size(); ++i) {
                    const JsonValue& fields = (*components)[i];
                    TemplatePrototype::ComponentPrototype component;
                    component.type = fields.value("type", "");
                    component.factory = _registry.FindFactory(component.type);
                    component.fields = &fields;
                    component.jsonPath = Index(jsonPath + ".components", i);
                    // Unchecked JSON is not read ahead: its fields are read for the first time
                    // when the object is built, and its errors come from there.
                    if (checked == Checked::Yes && component.factory != nullptr) {
                        ReadOnce once = ReadFieldsOnce(component, *prototype, path, *this);
                        component.copied = std::move(once.copied);
                        // Used to reserve room in BuildTrees, so a count that is too low costs
                        // time but not correctness.
                        prototype->referenceCount += once.references;
                    }
                    node.components.push_back(std::move(component));
                }
            }
            // The transform counts as one, so an object listing two components has a count of 3.
            node.componentCount = 1 + node.components.size();
        }
        auto children = json.find("children");
        if (children == json.end() || !children->is_array())
            return;
        prototype->nodes[index].childCount = children->size();
        for (size_t i = 0; i < children->size(); ++i) {
            const JsonValue& child = (*children)[i];
            self(child, Index(jsonPath + ".children", i),
                 JoinPath(path, ObjectName(child, "GameObject")), index, "GameObject", self);
        }
    };
    for (size_t i = 0; i < roots.size(); ++i) {
        // A lone root with the empty path is a template or a single object and is called "$". A
        // scene with one object named "Door" does not match, as its path is not empty, and gets
        // "$.objects[0]".
        const std::string jsonPath =
            roots.size() == 1 && roots[i].path.empty() ? std::string("$") : Index("$.objects", i);
        const std::string fallback = roots[i].path.empty() ? defaultRootName : "GameObject";
        compile(*roots[i].json, jsonPath, roots[i].path, std::nullopt, fallback, compile);
    }
    // Done after all roots are compiled, when nodeByPath is complete: a component of the first
    // node may refer to the last.
    for (auto& node : prototype->nodes) {
        for (auto& component : node.components)
            component.answers.FindObjects(prototype->nodeByPath);
    }
    return prototype;
}

// Works in passes over the whole tree: create the objects with their components, place the roots,
// resolve the references, then wake. The order matters, as a reference may lead to an object
// created later, and Awake may use any reference or the final position. Gives back the first
// object, or null for a prototype without nodes.
GameObject* TemplateLibrary::BuildTrees(const TemplatePrototype& prototype, Transform* parent,
                                        const Placement* placement,
                                        std::vector<GameObject*>* roots) {
    Runtime& runtime = _runtime;
    // Builds can nest: a component may instantiate another template from its Awake while the loop
    // below still walks this build's list. Each depth therefore has its own lists. They are held
    // by pointer, so adding a deeper pair does not move the ones in use.
    if (_buildDepth == _buildLists.size())
        _buildLists.push_back(std::make_unique<BuildLists>());
    BuildLists& lists = *_buildLists[_buildDepth];
    // Leaves the lists empty for the next build at this depth, however this one ends.
    struct Leave {
        size_t& depth;
        BuildLists& lists;
        Leave(size_t& depth, BuildLists& lists) : depth(depth), lists(lists) { ++depth; }
        Leave(const Leave&) = delete;
        Leave& operator=(const Leave&) = delete;
        ~Leave() {
            // clear keeps the memory of both lists for the next build at this depth.
            lists.built.clear();
            lists.pending.clear();
            --depth;
        }
    } leave(_buildDepth, lists);
    std::vector<GameObject*>& built = lists.built;
    built.reserve(prototype.nodes.size());
    std::vector<FieldReader::PendingRef>& pending = lists.pending;
    pending.reserve(prototype.referenceCount);

    try {
        for (const TemplatePrototype::Node& node : prototype.nodes) {
            // Nodes list a parent before its children, so the parent's object is in built already.
            // A root goes under the caller's parent.
            Transform* under = node.parent ? &built[*node.parent]->transform() : parent;
            GameObject& object = runtime.NewObject(node.name, under, node.componentCount);
            if (node.childCount > 1)
                object.transform().ReserveChildren(node.childCount);
            built.push_back(&object);
            object.SetActive(node.active);
            Transform& transform = object.transform();
            transform.SetLocalPosition(node.position);
            transform.SetLocalRotation(node.rotation);
            transform.SetLocalScale(node.scale);
            for (const auto& prototypeComponent : node.components) {
                if (prototypeComponent.factory == nullptr) {
                    throw ContentError(prototype.file, prototypeComponent.jsonPath + ".type",
                                       "unknown component type " + Quoted(prototypeComponent.type));
                }
                // A kind is kept for copying only if its fields hold no references, so there is
                // nothing to add to pending here.
                if (prototypeComponent.copied) {
                    object.Attach(prototypeComponent.copied->CopyOfFields(runtime.pool()));
                    continue;
                }
                auto component = (*prototypeComponent.factory)(runtime.pool());
                Component* attached = component.get();
                // Attached before its fields are read, whereas Check and ReadFieldsOnce call
                // Deserialize on a component that has no object. A Deserialize has to work in both
                // cases.
                object.Attach(std::move(component));
                // For unchecked JSON the recorded answers are empty, and each field is looked up
                // by name.
                FieldReader reader(FieldReader::Building{.replay = &prototypeComponent.answers},
                                   *prototypeComponent.fields, prototype.file,
                                   prototypeComponent.jsonPath, *this, prototype.paths, &pending);
                reader.SetOwnerPath(node.path);
                attached->Deserialize(reader);
            }
        }
        // A root is placed once its whole tree is built.
        if (placement) {
            for (size_t i = 0; i < built.size(); ++i) {
                // Children follow their root, so only nodes without a parent are moved.
                if (prototype.nodes[i].parent)
                    continue;
                // Sets the position in the world, replacing the local one from the file; the scale
                // from the file stays.
                built[i]->transform().SetPosition(placement->position);
                built[i]->transform().SetRotation(placement->rotation);
            }
        }
        for (auto& ref : pending) {
            // Composes the location only when an error needs it, so that references that resolve
            // build no string.
            const auto where = [&ref] {
                std::string at(ref.component);
                at += '.';
                at += ref.field;
                return at;
            };
            size_t object = ref.object;
            // Marks a reference that was read without a recorded index, as in unchecked JSON; the
            // others skip the search by path.
            if (object == FieldReader::kFindByPath) {
                auto target = prototype.nodeByPath.find(ref.path);
                if (target == prototype.nodeByPath.end()) {
                    throw ContentError(prototype.file, where(),
                                       "no object at path " + Quoted(ref.path));
                }
                object = target->second;
            }
            if (!ref.Resolve(*built[object])) {
                throw ContentError(prototype.file, where(),
                                   "the object at path " + Quoted(ref.path) +
                                       " has no component of the kind this field needs");
            }
        }
    } catch (...) {
        // Nothing half-built stays in the scene.
        for (GameObject* object : built)
            Destroy(*object);
        throw;
    }

    // Awake may add components to its object (they wake as they are added); only the ones
    // built here wake from this loop. Components leave only with their object, at the end of
    // a frame, so the list never shrinks meanwhile.
    for (GameObject* object : built) {
        // Read by index up to a count taken beforehand. A component added by an Awake may make the
        // list reallocate, which would break an iterator but not an index into the same list.
        const auto& components = object->components();
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) {
            Component* component = components[i].get();
            if (component != &object->transform())
                component->Awake();
        }
    }
    // The caller gets the roots in the order in which the prototype lists them, after they have
    // woken.
    if (roots) {
        for (size_t i = 0; i < built.size(); ++i) {
            if (!prototype.nodes[i].parent)
                roots->push_back(built[i]);
        }
    }
    // Compile adds a root before anything under it, so the first object is the first root.
    return built.empty() ? nullptr : built.front();
}

// Without a placement, the root keeps the position and rotation from its file, relative to parent.
GameObject& Instantiate(const Template& source, Transform* parent) {
    return Runtime::Current().templates().Build(source, parent, nullptr);
}

// The position and rotation are those in the world even under a parent, and they are in place
// before any Awake of the new objects runs.
GameObject& Instantiate(const Template& source, Vector3 worldPosition, Quaternion rotation,
                        Transform* parent) {
    const TemplateLibrary::Placement placement{worldPosition, rotation};
    return Runtime::Current().templates().Build(source, parent, &placement);
}

}  // namespace Engine
