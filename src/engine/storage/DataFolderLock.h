#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// Holds a data folder for one running game, so that two games never write the same saved
// settings. The hold is an advisory lock on a file in the folder; the system drops it when
// the process ends, however it ends, so a crash never leaves the folder locked. Platforms
// whose storage belongs to a single game (the browser's) take no lock and always succeed.
class DataFolderLock {
public:
    enum class Outcome { Held, InUse, Failed };

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Takes the folder's lock. On InUse or Failed the result is empty and `error` says why.
    [[nodiscard]] static std::unique_ptr<DataFolderLock> Acquire(
        const std::filesystem::path& folder, Outcome& outcome, std::string& error);

    // The name of the lock file inside the data folder.
    static constexpr const char* kFileName = "stacksiege.lock";

private:
    explicit DataFolderLock(int descriptor) : _descriptor(descriptor) {}
    // Unused where no lock is taken (the browser).
    [[maybe_unused]] int _descriptor = -1;
};

}  // namespace Engine
