#include "stacksiege-levels/LevelFilePar.h"

#include <cctype>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

namespace Game {

namespace {

// Where a top-level member stands in the text: from its key's opening quote to the end of
// its value, and where its value starts.
struct MemberSpan {
    std::size_t keyStart = 0;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// Just past the string whose opening quote is at `at`.
std::size_t StringEnd(const std::string& text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    throw std::runtime_error("not one JSON object");
}

// Just past the JSON value that starts at `at`, in a text already known to be valid JSON.
std::size_t ValueEnd(const std::string& text, std::size_t at) {
    if (at >= text.size())
        throw std::runtime_error("not one JSON object");
    if (text[at] == '"')
        return StringEnd(text, at);
    if (text[at] == '{' || text[at] == '[') {
        int depth = 0;
        for (std::size_t i = at; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                i = StringEnd(text, i) - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return i + 1;
            }
        }
        throw std::runtime_error("not one JSON object");
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
           !IsSpace(text[end]))
        ++end;
    return end;
}

// Every member of the top-level object whose key, once its escapes are read, is `name`: a
// key may be spelt with escapes ("p\u0061r"), and a repeated key is still the same member to
// the parser, which keeps the last.
std::vector<MemberSpan> FindTopMembers(const std::string& text, const std::string& name) {
    std::vector<MemberSpan> found;
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{')
        throw std::runtime_error("not one JSON object");
    at = SkipSpace(text, at + 1);
    while (at < text.size() && text[at] != '}') {
        const std::size_t keyStart = at;
        const std::size_t keyEnd = StringEnd(text, keyStart);
        const auto key = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(keyStart),
                                               text.begin() + static_cast<std::ptrdiff_t>(keyEnd));
        const std::size_t colon = SkipSpace(text, keyEnd);
        const std::size_t valueStart = SkipSpace(text, colon + 1);
        const std::size_t valueEnd = ValueEnd(text, valueStart);
        if (key.get<std::string>() == name)
            found.push_back({keyStart, valueStart, valueEnd});
        at = SkipSpace(text, valueEnd);
        if (at < text.size() && text[at] == ',')
            at = SkipSpace(text, at + 1);
    }
    return found;
}

// Takes a member out of the text with the comma that separates it from its neighbour.
void EraseMember(std::string& text, const MemberSpan& member) {
    std::size_t from = member.keyStart;
    std::size_t to = member.valueEnd;
    std::size_t before = from;
    while (before > 0 && IsSpace(text[before - 1]))
        --before;
    if (before > 0 && text[before - 1] == ',') {
        from = before - 1;
    } else {
        to = SkipSpace(text, to);
        if (to < text.size() && text[to] == ',')
            ++to;
        while (to < text.size() && IsSpace(text[to]) && text[to] != '\n')
            ++to;
    }
    text.erase(from, to - from);
}

// The level as the game reads it, or a refusal: the whole text must be one JSON object (a
// NUL byte would end the parser's text early).
nlohmann::json ParseLevelObject(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        throw std::runtime_error("holds a NUL byte; a level file is one JSON object of text");
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::runtime_error("not one JSON object");
    return parsed;
}

}  // namespace

std::string WithPar(const std::string& text, std::optional<int> par) {
    nlohmann::json expected = ParseLevelObject(text);
    std::string result = text;
    auto members = FindTopMembers(text, "par");
    if (par && !members.empty()) {
        // The last one is the one the game reads: its value is replaced and any earlier one
        // goes, from the back so the earlier places stay where they were.
        const MemberSpan last = members.back();
        members.pop_back();
        result.replace(last.valueStart, last.valueEnd - last.valueStart, std::to_string(*par));
    }
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        EraseMember(result, *member);
    if (par && members.empty() && !expected.contains("par")) {
        // A new last member, on a line of its own like the others.
        const std::size_t close = result.rfind('}');
        std::size_t last = close;
        while (last > 0 && IsSpace(result[last - 1]))
            --last;
        const bool empty = result[last - 1] == '{';
        result.insert(last, std::string(empty ? "" : ",") + "\n  \"par\": " + std::to_string(*par));
    }

    // What is written must read back as the level with only its par changed.
    if (par)
        expected["par"] = *par;
    else
        expected.erase("par");
    const auto written = nlohmann::json::parse(result, nullptr, false);
    if (result.find('\0') != std::string::npos || written != expected)
        throw std::runtime_error("the par could not be written into the file's text");
    return result;
}

}  // namespace Game
