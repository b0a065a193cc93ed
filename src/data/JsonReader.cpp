/*
 * Turns a position in a parsed JSON document into typed values, refusing bad content with an error
 * that names the file and JSON path. Navigation makes child nodes that point into the same
 * document, so the document must outlive them. The As... readers check a node's type and range
 * before converting it. The named readers look a member up and hand it to the matching As...
 * reader, or return the fallback.
 */
#include "data/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/content/MessageText.h"

namespace GameData {

namespace {

// Names and paths from content files can hold anything; a message stays one line.
std::string Quoted(std::string_view text) {
    return Engine::QuoteForMessage(text);
}

}  // namespace

void JsonNode::Fail(const std::string& message) const {
    throw Engine::ContentError(*_file, _path, message);
}

void JsonNode::ExpectObject(std::initializer_list<std::string_view> known) const {
    if (!_value->is_object())
        Fail("must be an object");
    // Stops at the first unknown name, so a file with two misspelt members is refused for one at a
    // time.
    for (const auto& [name, member] : _value->items()) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            Fail("unknown member " + Quoted(name));
        }
    }
}

void JsonNode::ExpectArray() const {
    if (!_value->is_array())
        Fail("must be an array");
}

bool JsonNode::Has(std::string_view name) const {
    return _value->is_object() && _value->contains(name);
}

// A node that is not an object also ends here as a missing member, because OptionalMember returns
// empty for it.
JsonNode JsonNode::Member(std::string_view name) const {
    if (auto member = OptionalMember(name))
        return std::move(*member);
    Fail("missing member " + Quoted(name));
}

// A member written as null counts as present: the caller gets a node, and a typed read of it is
// refused instead of giving the fallback.
std::optional<JsonNode> JsonNode::OptionalMember(std::string_view name) const {
    // Two hundred levels are read at every start: one look-up a member, and the path built
    // once at its length.
    if (!_value->is_object())
        return std::nullopt;
    const auto found = _value->find(name);
    if (found == _value->end())
        return std::nullopt;
    std::string path;
    path.reserve(_path.size() + 1 + name.size());
    path.append(_path).append(".").append(name);
    return JsonNode(*found, _file, std::move(path));
}

// The index must be below Size(), since at() throws the JSON library's own exception, without file
// or path. Index 2 under "$.floors" gives "$.floors[2]".
JsonNode JsonNode::Element(size_t index) const {
    const std::string number = std::to_string(index);
    std::string path;
    path.reserve(_path.size() + number.size() + 2);
    path.append(_path).append("[").append(number).append("]");
    return JsonNode(_value->at(index), _file, std::move(path));
}

float JsonNode::AsFloat() const {
    if (!_value->is_number())
        Fail("must be a number");
    if (!Engine::IsContentNumber(*_value))
        Fail(std::string("must be a number ") + Engine::kContentNumberRange);
    return _value->get<float>();
}

// A number written as 3.0 is refused, because the parser stores it as floating point.
std::int32_t JsonNode::AsInt() const {
    if (!_value->is_number_integer())
        Fail("must be a whole number");
    // Unsigned values are compared as 64-bit unsigned first: 18446744073709551615 read as signed
    // would become -1 and pass the range check below.
    if (_value->is_number_unsigned()) {
        if (_value->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail("must fit in a 32-bit signed integer");
        }
        return static_cast<std::int32_t>(_value->get<std::uint64_t>());
    }
    const auto wide = _value->get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
        Fail("must fit in a 32-bit signed integer");
    }
    return static_cast<std::int32_t>(wide);
}

bool JsonNode::AsBool() const {
    if (!_value->is_boolean())
        Fail("must be true or false");
    return _value->get<bool>();
}

std::string JsonNode::AsString() const {
    if (!_value->is_string())
        Fail("must be a string");
    return _value->get<std::string>();
}

Engine::Vector3 JsonNode::AsVector3() const {
    if (!_value->is_array() || _value->size() != 3)
        Fail("must be an array of three numbers");
    // Braces evaluate left to right, so the first bad component is the one named, such as "[1]"
    // for y.
    return Engine::Vector3{Element(0).AsFloat(), Element(1).AsFloat(), Element(2).AsFloat()};
}

// The fallback covers absence alone; a present member of the wrong type is still refused.
float JsonNode::Float(std::string_view name, float fallback) const {
    const auto member = OptionalMember(name);
    return member ? member->AsFloat() : fallback;
}

std::int32_t JsonNode::Int(std::string_view name, std::int32_t fallback) const {
    const auto member = OptionalMember(name);
    return member ? member->AsInt() : fallback;
}

bool JsonNode::Bool(std::string_view name, bool fallback) const {
    const auto member = OptionalMember(name);
    return member ? member->AsBool() : fallback;
}

std::string JsonNode::String(std::string_view name, const std::string& fallback) const {
    const auto member = OptionalMember(name);
    return member ? member->AsString() : fallback;
}

Engine::Vector3 JsonNode::Vector3(std::string_view name, Engine::Vector3 fallback) const {
    const auto member = OptionalMember(name);
    return member ? member->AsVector3() : fallback;
}

}  // namespace GameData
