#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// A fresh folder under the system's temporary folder, named after `label`, removed with
// everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return _path / name;
    }

private:
    std::filesystem::path _path;
};

// The whole file, or empty when it cannot be read.
[[nodiscard]] std::string ReadFile(const std::filesystem::path& file);
// Writes a text file whole, making its folder; throws std::runtime_error when it cannot.
void WriteFile(const std::filesystem::path& file, const std::string& text);
// The lines of a text file, without their line ends (none when it does not exist).
[[nodiscard]] std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace TestSupport
