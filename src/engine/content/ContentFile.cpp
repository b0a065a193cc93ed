#include "engine/content/ContentFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"

namespace Engine {

namespace {

bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& candidate) {
    const auto relative = candidate.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// The JSON path of the first value (in a depth-first walk, last member first) nested
// kMaxContentNesting deep, or none. Paths are built only when `named`; otherwise a found one
// is empty.
std::optional<std::string> FirstNestedTooDeep(const nlohmann::json& root, bool named) {
    struct Open {
        const nlohmann::json* value;
        std::string path;
        int depth;
    };
    std::vector<Open> stack{{&root, named ? "$" : "", 0}};
    while (!stack.empty()) {
        Open at = std::move(stack.back());
        stack.pop_back();
        if (!at.value->is_structured())
            continue;
        if (at.depth >= kMaxContentNesting)
            return std::move(at.path);
        if (at.value->is_object()) {
            for (const auto& [key, member] : at.value->items()) {
                if (member.is_structured())
                    stack.push_back(
                        {&member, named ? at.path + "." + key : std::string(), at.depth + 1});
            }
        } else {
            size_t index = 0;
            for (const auto& element : *at.value) {
                if (element.is_structured())
                    stack.push_back(
                        {&element,
                         named ? at.path + "[" + std::to_string(index) + "]" : std::string(),
                         at.depth + 1});
                ++index;
            }
        }
    }
    return std::nullopt;
}

// Walks a text the DOM parser refused for a reason its message does not place (a number too
// large for a double), only to find where: the JSON path of the value being read when the
// parser stopped, and the byte it stopped at. Nothing is built.
class RefusalLocator {
public:
    using json = nlohmann::json;

    bool null() { return Value(); }
    bool boolean(bool /*value*/) { return Value(); }
    bool number_integer(json::number_integer_t /*value*/) { return Value(); }
    bool number_unsigned(json::number_unsigned_t /*value*/) { return Value(); }
    bool number_float(json::number_float_t /*value*/, const json::string_t& /*text*/) {
        return Value();
    }
    bool string(json::string_t& /*value*/) { return Value(); }
    bool binary(json::binary_t& /*value*/) { return Value(); }
    bool start_object(std::size_t /*size*/) { return Open(false); }
    bool key(json::string_t& name) {
        _open.back().key = name;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t /*size*/) { return Open(true); }
    bool end_array() { return Close(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        // The parser stands just past the token it refused.
        _start = position - std::min(position, token.size());
        _why = error.what();
        return false;
    }

    // The path of the value the parser was reading when it stopped, and where its text starts.
    [[nodiscard]] std::string Path() const {
        std::string path = "$";
        for (const Container& open : _open)
            path += open.isArray ? "[" + std::to_string(open.next) + "]" : "." + open.key;
        return path;
    }
    [[nodiscard]] std::size_t start() const { return _start; }
    [[nodiscard]] const std::string& why() const { return _why; }

private:
    struct Container {
        bool isArray = false;
        std::size_t next = 0;
        std::string key;
    };
    bool Value() {
        if (!_open.empty() && _open.back().isArray)
            ++_open.back().next;
        return true;
    }
    bool Open(bool isArray) {
        _open.push_back({isArray, 0, {}});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return Value();
    }

    std::vector<Container> _open;
    std::size_t _start = 0;
    std::string _why;
};

// The parser's message without its "[json.exception...] " tag, which means nothing to a
// content author.
std::string WithoutTag(std::string what) {
    if (const size_t tagEnd = what.find("] "); tagEnd != std::string::npos)
        what.erase(0, tagEnd + 2);
    return what;
}

// "line L, column C" of the last of the first `consumed` bytes of `text`, counted from 1.
std::string LineAndColumn(const std::string& text, std::size_t consumed) {
    consumed = std::min(consumed, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < consumed; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(consumed - lineStart);
}

// What Linux file systems take: a path of at most PATH_MAX - 1 bytes, names of at most NAME_MAX.
// Longer names cannot be opened, so they are refused as such rather than as missing or outside.
constexpr std::size_t kMaxPathBytes = 4095;
constexpr std::size_t kMaxNameBytes = 255;

bool TooLongForFileSystem(const std::filesystem::path& path) {
    if (path.native().size() > kMaxPathBytes)
        return true;
    return std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) {
        return part.native().size() > kMaxNameBytes;
    });
}

std::string TooLongMessage() {
    return "is too long for a file path (at most " + std::to_string(kMaxPathBytes) + " bytes, " +
           std::to_string(kMaxNameBytes) + " in one name)";
}

// OutsideContentFolder, also giving the file's path with every link resolved (its
// `resolved`), so that reading it does not resolve the same links again.
std::string OutsideContentFolder(const ContentFolder& folder, const std::string& relativePath,
                                 std::filesystem::path& resolved) {
    if (relativePath.find('\0') != std::string::npos)
        return "holds a NUL character";
    const std::filesystem::path named(relativePath);
    if (named.is_absolute())
        return "is not relative to the content folder";
    if (TooLongForFileSystem(folder.path() / named))
        return TooLongMessage();
    resolved = folder.Resolve(named);
    if (resolved.empty() || !InsideFolder(folder.Resolved(), resolved))
        return "is outside the content folder";
    return {};
}

}  // namespace

ContentFolder::ContentFolder(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(_path, error);
    if (!error && std::filesystem::is_directory(resolved, error))
        _resolved = std::move(resolved);
}

std::filesystem::path ContentFolder::Resolved() const {
    if (_resolved)
        return *_resolved;
    std::error_code error;
    return std::filesystem::weakly_canonical(_path, error);
}

std::filesystem::path ContentFolder::Resolve(const std::filesystem::path& relativePath) const {
    std::error_code error;
    if (_resolved) {
        // A name whose every part is there and none is a link, "." or "..", resolves to itself
        // under the resolved folder: one lstat a part instead of a readlink for every folder
        // from the root down.
        std::filesystem::path plain = *_resolved;
        bool isPlain = !relativePath.empty();
        for (const auto& part : relativePath) {
            if (part.empty() || part == "." || part == "..") {
                isPlain = false;
                break;
            }
            plain /= part;
            const auto status = std::filesystem::symlink_status(plain, error);
            if (error || !std::filesystem::exists(status) || std::filesystem::is_symlink(status)) {
                isPlain = false;
                break;
            }
        }
        if (isPlain)
            return plain;
        error.clear();
    }
    auto resolved = std::filesystem::weakly_canonical(_path / relativePath, error);
    if (error)
        return {};
    return resolved;
}

std::string OutsideContentFolder(const ContentFolder& folder, const std::string& relativePath) {
    std::filesystem::path resolved;
    return OutsideContentFolder(folder, relativePath, resolved);
}

ContentFileText ReadContentFile(const ContentFolder& folder, const std::string& relativePath,
                                NamedBy namedBy) {
    ContentFileText result;
    auto fail = [&result](ContentFileText::Problem problem, std::string why) {
        result.problem = problem;
        result.why = std::move(why);
        return result;
    };
    std::filesystem::path full;
    std::error_code error;
    if (namedBy == NamedBy::Content) {
        if (auto outside = OutsideContentFolder(folder, relativePath, full); !outside.empty())
            return fail(ContentFileText::Problem::Outside, std::move(outside));
    } else {
        if (TooLongForFileSystem(folder.path() / relativePath))
            return fail(ContentFileText::Problem::Unusable, TooLongMessage());
        full = std::filesystem::weakly_canonical(folder.path() / relativePath, error);
    }

    const auto status = std::filesystem::status(full, error);
    if (!std::filesystem::exists(status))
        return fail(ContentFileText::Problem::Missing, "file not found");
    if (!std::filesystem::is_regular_file(status))
        return fail(ContentFileText::Problem::Unusable, "not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(full, error);
    if (size > kMaxContentFileBytes)
        return fail(ContentFileText::Problem::Unusable, "larger than 16 MB");

    // Opened without blocking, so that a file swapped for a FIFO after the check cannot hang.
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(ContentFileText::Problem::Unusable,
                    std::string("cannot be read (") + std::strerror(errno) + ")");
    // Content files are a few kilobytes: the text is sized once for the file as it was checked
    // and read through a stack buffer, so a read allocates and clears nothing.
    result.text.reserve(static_cast<std::size_t>(size));
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int cause = errno;
            ::close(fd);
            return fail(ContentFileText::Problem::Unusable,
                        std::string("cannot be read (") + std::strerror(cause) + ")");
        }
        if (got == 0)
            break;
        result.text.append(buffer.data(), static_cast<size_t>(got));
        if (result.text.size() > kMaxContentFileBytes) {
            ::close(fd);
            result.text.clear();
            return fail(ContentFileText::Problem::Unusable, "larger than 16 MB");
        }
    }
    ::close(fd);
    return result;
}

nlohmann::json ParseContentJson(const std::string& text, const std::string& file) {
    // The parser takes a NUL byte for the end of the text, so whatever follows one would be
    // ignored here and read by any other tool: a file is one JSON document or nothing.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        throw ContentError(file, "$",
                           "invalid JSON: a NUL byte at " + LineAndColumn(text, nul + 1) +
                               "; a content file is one JSON document of text");
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser's message names the line and column.
        throw ContentError(file, "$", "invalid JSON: " + WithoutTag(error.what()));
    } catch (const nlohmann::json::exception& error) {
        // A number past what a double holds (1e309) is refused without saying where: the text
        // is walked again to name the value and its place.
        RefusalLocator locator;
        (void)nlohmann::json::sax_parse(text, &locator);
        const std::string why = WithoutTag(locator.why().empty() ? error.what() : locator.why());
        throw ContentError(
            file, locator.Path(),
            "invalid JSON: " + why + " at " + LineAndColumn(text, locator.start() + 1));
    }
    // The readers walk the tree recursively: nesting is bounded here, once, without recursion.
    // The walk names no paths; only when it finds a value nested too deep does it walk again,
    // in the same order, to name the first one.
    if (auto tooDeep = FirstNestedTooDeep(parsed, false))
        throw ContentError(
            file, *FirstNestedTooDeep(parsed, true),
            "nested deeper than " + std::to_string(kMaxContentNesting) + " objects and arrays");
    return parsed;
}

nlohmann::json ParsedContentFile::TakeJson() {
    if (failure)
        std::rethrow_exception(failure);
    return std::move(json);
}

ParsedContentFile ReadAndParseContentFile(const ContentFolder& folder,
                                          const std::string& relativePath, NamedBy namedBy,
                                          const TextReader& textReader) {
    ParsedContentFile file;
    // Whatever reading or parsing throws is kept, to be thrown where the file is used: it may
    // be read on another thread.
    try {
        file.read = ReadContentFile(folder, relativePath, namedBy);
        if (file.read.problem == ContentFileText::Problem::None) {
            if (textReader)
                file.readAsText = textReader(relativePath, file.read.text);
            if (!file.readAsText.value.has_value())
                file.json = ParseContentJson(file.read.text, relativePath);
        }
    } catch (...) {
        file.read.problem = ContentFileText::Problem::None;
        file.failure = std::current_exception();
    }
    file.read.text = std::string();
    return file;
}

}  // namespace Engine
