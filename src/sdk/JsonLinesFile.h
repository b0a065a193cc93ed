#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk {

// A file that JSON objects are appended to, one compact object a line, each line flushed as
// it is written so that a run that stops early loses nothing. An empty path writes nowhere.
// A file that cannot be opened is reported once on standard error; the game goes on.
class JsonLinesFile {
public:
    // Opens nothing yet: the file is opened for appending at the first line.
    explicit JsonLinesFile(std::filesystem::path path);

    // Writes the object as one line and flushes it.
    void Append(const nlohmann::ordered_json& object);
    // Where the lines go; empty for nowhere.
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
    std::ofstream _out;
    bool _failed = false;
};

}  // namespace Sdk
