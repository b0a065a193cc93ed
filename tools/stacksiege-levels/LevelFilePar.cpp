/*
 * Edits one member of a JSON text in place instead of parsing and writing it back, which would
 * lose the layout. WithPar first has the JSON library confirm that the text is one object, and the
 * small scanners below rely on that: they check no syntax themselves. FindTopMember walks the text
 * and uses ValueEnd to step over strings and values, and WithPar then replaces, erases or inserts
 * just the characters concerned.
 */
#include "stacksiege-levels/LevelFilePar.h"

#include <cctype>
#include <cstddef>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Game {

namespace {

// Where a top-level member stands in the text: from its key's opening quote to the end of
// its value.
struct MemberSpan {
    std::size_t keyStart = 0;
    std::size_t valueEnd = 0;
};

bool IsSpace(char c) {
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // can give for non-ASCII bytes.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The end of the JSON value that starts at `at` (just past it).
std::size_t ValueEnd(const std::string& text, std::size_t at) {
    // Counts brackets outside strings. A string or bracketed value ends just after its closing
    // character, while a number or word ends at the comma, space or closing bracket behind it: in
    // `12, ` from index 0 the result is 2, the comma's index.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escaped character is skipped whole, so `\"` does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            if (!inString && depth == 0)
                return i + 1;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (depth == 0 && (c == ',' || IsSpace(c))) {
            return i;
        }
    }
    return text.size();
}

// Finds the member `name` of the top-level object.
std::optional<MemberSpan> FindTopMember(const std::string& text, const std::string& name) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = ValueEnd(text, i);
            // Strings at depth 1 are the object's own keys; a nested member called `name` sits
            // deeper and is passed over.
            if (depth == 1) {
                const std::string key = text.substr(i + 1, end - i - 2);
                std::size_t colon = end;
                while (colon < text.size() && IsSpace(text[colon]))
                    ++colon;
                if (colon < text.size() && text[colon] == ':') {
                    std::size_t value = colon + 1;
                    while (value < text.size() && IsSpace(text[value]))
                        ++value;
                    const std::size_t valueEnd = ValueEnd(text, value);
                    if (key == name)
                        return MemberSpan{i, valueEnd};
                    // Jumps over the whole value, so a string value is not taken for a key and
                    // depth stays at 1. The loop's ++i then lands on valueEnd.
                    i = valueEnd - 1;
                    continue;
                }
            }
            i = end - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string WithPar(const std::string& text, std::optional<int> par) {
    // The final false makes the parser return a discarded value instead of throwing its own
    // exception type.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::runtime_error("not one JSON object");
    std::string result = text;
    const auto member = FindTopMember(text, "par");
    if (member && par) {
        // The key is `par` and holds no colon, so the first one found is the separator. The
        // spacing behind it is kept.
        const std::size_t colon = text.find(':', member->keyStart);
        std::size_t value = colon + 1;
        while (IsSpace(text[value]))
            ++value;
        result.replace(value, member->valueEnd - value, std::to_string(*par));
        return result;
    }
    if (member) {
        // Takes the member out with the comma that separates it from its neighbour.
        std::size_t from = member->keyStart;
        std::size_t to = member->valueEnd;
        std::size_t before = from;
        while (before > 0 && IsSpace(text[before - 1]))
            --before;
        // With a comma before it, `{"a": 1, "par": 2}` loses `, "par": 2` and becomes `{"a": 1}`.
        // A first member gives up the comma after it instead, and erasing stops at a line break so
        // the next line keeps its indentation.
        if (before > 0 && text[before - 1] == ',') {
            from = before - 1;
        } else {
            while (to < text.size() && IsSpace(text[to]))
                ++to;
            if (to < text.size() && text[to] == ',')
                ++to;
            while (to < text.size() && IsSpace(text[to]) && text[to] != '\n')
                ++to;
        }
        result.erase(from, to - from);
        return result;
    }
    if (!par)
        return result;
    // A new last member, on a line of its own like the others.
    const std::size_t close = text.rfind('}');
    // Goes back over the space before the closing brace, so the comma lands right behind the last
    // value and the brace keeps its own line.
    std::size_t last = close;
    while (last > 0 && IsSpace(text[last - 1]))
        --last;
    const bool empty = text[last - 1] == '{';
    result.insert(last, std::string(empty ? "" : ",") + "\n  \"par\": " + std::to_string(*par));
    return result;
}

}  // namespace Game
