#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace GameData {

// A position inside one content file: the JSON value, the file it came from and its JSON path
// ("$.enemyTowers[0].side"). Every refusal is an Engine::ContentError naming both.
class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string file, std::string path)
        : _value(&value),
          _file(std::make_shared<const std::string>(std::move(file))),
          _path(std::move(path)) {}

    [[nodiscard]] const nlohmann::json& value() const { return *_value; }
    [[nodiscard]] const std::string& file() const { return *_file; }
    [[nodiscard]] const std::string& path() const { return _path; }
    // "FILE: JSON-PATH", the form in which a template load names who asked for it.
    [[nodiscard]] std::string Where() const { return *_file + ": " + _path; }

    [[noreturn]] void Fail(const std::string& message) const;

    // Refuses anything but an object, and any member not in `known` (a misspelt member would
    // otherwise be silently replaced by its default).
    void ExpectObject(std::initializer_list<std::string_view> known) const;
    void ExpectArray() const;

    [[nodiscard]] bool Has(std::string_view name) const;
    // The member, which must exist ("missing member" otherwise).
    [[nodiscard]] JsonNode Member(std::string_view name) const;
    [[nodiscard]] std::optional<JsonNode> OptionalMember(std::string_view name) const;
    [[nodiscard]] JsonNode Element(size_t index) const;
    [[nodiscard]] size_t Size() const { return _value->size(); }

    // Scalars of this node.
    [[nodiscard]] float AsFloat() const;
    [[nodiscard]] std::int32_t AsInt() const;
    [[nodiscard]] bool AsBool() const;
    [[nodiscard]] std::string AsString() const;
    [[nodiscard]] Engine::Vector3 AsVector3() const;

    // Optional members of an object: the fallback when absent.
    [[nodiscard]] float Float(std::string_view name, float fallback) const;
    [[nodiscard]] std::int32_t Int(std::string_view name, std::int32_t fallback) const;
    [[nodiscard]] bool Bool(std::string_view name, bool fallback) const;
    [[nodiscard]] std::string String(std::string_view name, const std::string& fallback) const;
    [[nodiscard]] Engine::Vector3 Vector3(std::string_view name, Engine::Vector3 fallback) const;

private:
    // A member or element of a node: of the same file, whose name it shares.
    JsonNode(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path)
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    const nlohmann::json* _value;
    std::shared_ptr<const std::string> _file;
    std::string _path;
};

}  // namespace GameData
