#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// Limits every content file is held to, far above anything a designer writes, so that a
// hostile or broken file is refused with one line instead of exhausting memory or the stack.
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{16} * 1024 * 1024;
// Objects and arrays nested inside one another in one file.
inline constexpr int kMaxContentNesting = 64;
// Objects of one template, and of one scene, each object with all its children. A level
// builds a block and a unit template for every floor, so what one template may hold is what
// bounds the cost of the tallest level; a scene is built once a level.
inline constexpr std::size_t kMaxTemplateObjects = 64;
inline constexpr std::size_t kMaxSceneObjects = 512;
// The largest magnitude of a decimal content number (a coordinate, a size, an angle, a time):
// a thousand screens away, and small enough that float arithmetic on it stays far finer than
// a pixel.
inline constexpr double kMaxContentMagnitude = 1'000'000.0;

// Whether `value` is a number no larger than kMaxContentMagnitude either way.
[[nodiscard]] inline bool IsContentNumber(const nlohmann::json& value) {
    if (!value.is_number())
        return false;
    const double number = value.get<double>();
    return number >= -kMaxContentMagnitude && number <= kMaxContentMagnitude;
}
// How a content number past kMaxContentMagnitude is refused.
inline constexpr const char* kContentNumberRange = "from -1000000 to 1000000";

// A content file read as text, or why it cannot be.
struct ContentFileText {
    enum class Problem {
        None,
        // Named inside the folder but not there.
        Missing,
        // The name leaves the content folder (after links), is absolute, or holds a NUL.
        Outside,
        // There, but no regular file, too large, or unreadable: `why` says which.
        Unusable,
    };
    Problem problem = Problem::None;
    std::string why;
    std::string text;
};

// The content folder, its own path resolved (links followed) once when it is there, so that
// finding where each file it names leads resolves only the file's part of the path. A folder
// that is not there yet is resolved again for every file, as it may appear later.
class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path path);

    // The folder as given.
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }
    // The folder with every link resolved.
    [[nodiscard]] std::filesystem::path Resolved() const;
    // `relativePath` inside the folder with every link resolved (as weakly_canonical does).
    [[nodiscard]] std::filesystem::path Resolve(const std::filesystem::path& relativePath) const;

private:
    std::filesystem::path _path;
    std::optional<std::filesystem::path> _resolved;
};

// Why the path that content names as `relativePath` does not stay inside `folder` (it is
// absolute, holds a NUL, or leads out of the folder, also through links); empty when it stays.
[[nodiscard]] std::string OutsideContentFolder(const ContentFolder& folder,
                                               const std::string& relativePath);

// Who named a file: a path that content names must stay inside the content folder; one that
// the program or its user names (content.json itself, a level file given to a tool) may be
// anywhere.
enum class NamedBy { Content, User };

// Reads the file named `relativePath`, relative to `folder`.
[[nodiscard]] ContentFileText ReadContentFile(const ContentFolder& folder,
                                              const std::string& relativePath,
                                              NamedBy namedBy = NamedBy::Content);

// Parses the text of content file `file`, refusing invalid JSON and nesting past the limit
// with a ContentError.
[[nodiscard]] nlohmann::json ParseContentJson(const std::string& text, const std::string& file);

// What a file's reader made of its text instead of a JSON tree (a level read as plain text),
// and the further files it names; an empty value leaves the text to the JSON parser.
struct TextReading {
    std::any value;
    std::vector<std::string> names;
};
// Reads the text of the content file named (its path, its text), or leaves it to the parser.
using TextReader = std::function<TextReading(const std::string&, const std::string&)>;

// A content file read and, when it could be read, parsed; or why not.
struct ParsedContentFile {
    // What reading found; its text is gone once parsed.
    ContentFileText read;
    nlohmann::json json;
    // What the text reader made of the text, when it took it: then there is no JSON tree.
    TextReading readAsText;
    // What reading or parsing threw (the parser's refusal, or worse), kept to be thrown where
    // the file is used; the problem is then None.
    std::exception_ptr failure;

    // The parsed JSON of a file that was read; throws what reading or parsing threw.
    [[nodiscard]] nlohmann::json TakeJson();
};

// ReadContentFile, then `textReader` (when given) and ParseContentJson when the reader did not
// take the text.
[[nodiscard]] ParsedContentFile ReadAndParseContentFile(const ContentFolder& folder,
                                                        const std::string& relativePath,
                                                        NamedBy namedBy = NamedBy::Content,
                                                        const TextReader& textReader = nullptr);

}  // namespace Engine
