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
    explicit JsonLinesFile(std::filesystem::path path);

    void Append(const nlohmann::ordered_json& object);
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
    std::ofstream _out;
    bool _failed = false;
};

}  // namespace Sdk
