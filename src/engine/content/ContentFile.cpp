#include "engine/content/ContentFile.h"

#include <fcntl.h>
#include <unistd.h>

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

// OutsideContentFolder, also giving the file's path with every link resolved (its
// `resolved`), so that reading it does not resolve the same links again.
std::string OutsideContentFolder(const ContentFolder& folder, const std::string& relativePath,
                                 std::filesystem::path& resolved) {
    if (relativePath.find('\0') != std::string::npos)
        return "holds a NUL character";
    const std::filesystem::path named(relativePath);
    if (named.is_absolute())
        return "is not relative to the content folder";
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
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser's message names the line and column; its "[json.exception...] " tag
        // means nothing to a content author.
        std::string what = error.what();
        if (const size_t tagEnd = what.find("] "); tagEnd != std::string::npos)
            what = what.substr(tagEnd + 2);
        throw ContentError(file, "$", "invalid JSON: " + what);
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
                                          const std::string& relativePath, NamedBy namedBy) {
    ParsedContentFile file;
    // Whatever reading or parsing throws is kept, to be thrown where the file is used: it may
    // be read on another thread.
    try {
        file.read = ReadContentFile(folder, relativePath, namedBy);
        if (file.read.problem == ContentFileText::Problem::None)
            file.json = ParseContentJson(file.read.text, relativePath);
    } catch (...) {
        file.read.problem = ContentFileText::Problem::None;
        file.failure = std::current_exception();
    }
    file.read.text = std::string();
    return file;
}

}  // namespace Engine
