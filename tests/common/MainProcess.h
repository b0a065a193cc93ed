#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace MainTest {

// What a finished run of a program left behind.
struct ProcessResult {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
    // The child's peak resident memory, as the kernel reports it.
    long peakResidentKilobytes = 0;
};

// Runs `program` with `args` to completion, capturing both output streams.
[[nodiscard]] ProcessResult RunProcess(const std::filesystem::path& program,
                                       const std::vector<std::string>& args);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempFolder {
public:
    TempFolder();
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

[[nodiscard]] std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);
// The lines of a text file, without their line ends.
[[nodiscard]] std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace MainTest
