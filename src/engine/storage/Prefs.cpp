#include "engine/storage/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/MessageText.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

constexpr const char* kFileName = "prefs.json";
// Saves write "prefs.json.tmp-PID-N"; older versions wrote "prefs.json.tmp".
constexpr const char* kTemporaryPrefix = "prefs.json.tmp-";
constexpr const char* kOldTemporaryName = "prefs.json.tmp";
// Far above anything the game stores (one short profile and a few flags).
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1024} * 1024;

// Writes all of `text` to a file and forces it to the disk; false with errno set on failure.
// An exclusive write refuses a file that already exists. `onDisk`, when given, describes the
// file as it was forced to the disk.
bool WriteDurably(const std::filesystem::path& path, const std::string& text,
                  bool exclusive = false, struct stat* onDisk = nullptr) {
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0644);
    if (fd < 0)
        return false;
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0 || (onDisk != nullptr && ::fstat(fd, onDisk) != 0)) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

// Reads a whole regular file, and describes the file it read; false with the system's reason
// on failure.
bool ReadWhole(const std::filesystem::path& file, std::string& text, struct stat& read,
               std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            if (::fstat(fd, &read) != 0) {
                why = std::strerror(errno);
                ::close(fd);
                return false;
            }
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > kMaxFileBytes) {
            why = "it grew while being read";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// A save that stopped half way left its temporary file behind; prefs.json still holds the
// last good store. Only the game holding the data folder's lock gets here, so no other
// game's save is in progress.
void RemoveLeftOverTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::remove(folder / kOldTemporaryName, error);
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTemporaryPrefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

std::string FirstFreeAsideName(const std::filesystem::path& folder) {
    std::error_code error;
    for (int n = 1;; ++n) {
        std::string name = std::string(kFileName) + ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, error)))
            return name;
    }
}

// A file's text with what tells that file apart from any other, or from itself once changed.
template <typename FileOnDisk>
FileOnDisk Describe(const std::string& text, const struct stat& info) {
    return {.text = text,
            .device = static_cast<std::uintmax_t>(info.st_dev),
            .inode = static_cast<std::uintmax_t>(info.st_ino),
            .size = static_cast<std::intmax_t>(info.st_size),
            .modifiedSeconds = static_cast<std::intmax_t>(info.st_mtim.tv_sec),
            .modifiedNanoseconds = static_cast<std::intmax_t>(info.st_mtim.tv_nsec)};
}

// Makes a rename inside the folder durable too.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {
    Load();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) const {
    auto found = _values.find(key);
    return found == _values.end() ? fallback : found->second;
}

void PlayerPrefs::SetString(const std::string& key, std::string value) {
    _values[key] = std::move(value);
}

bool PlayerPrefs::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    _values.erase(key);
}

void PlayerPrefs::Load() {
    const std::filesystem::path file = *_dataDir / kFileName;
    std::error_code error;
    RemoveLeftOverTemporaries(*_dataDir);

    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status) &&
        !std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
        return;

    // What is wrong with the file, or empty when it is a JSON object of strings.
    std::string problem;
    std::string text;
    struct stat read {};
    if (!std::filesystem::is_regular_file(status)) {
        problem = "not a regular file";
    } else if (std::filesystem::file_size(file, error) > kMaxFileBytes) {
        problem =
            "larger than " + std::to_string(kMaxFileBytes / (std::uintmax_t{1024} * 1024)) + " MB";
    } else if (!ReadWhole(file, text, read, problem)) {
        problem = "cannot be read (" + problem + ")";
    }

    std::map<std::string, std::string> loaded;
    std::vector<std::string> badMembers;
    if (problem.empty()) {
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object()) {
            problem = "not a JSON object of strings";
        } else {
            for (const auto& [key, value] : json.items()) {
                if (value.is_string())
                    loaded[key] = value.get<std::string>();
                else
                    badMembers.push_back(key);
            }
        }
    }
    if (problem.empty() && badMembers.empty()) {
        _values = std::move(loaded);
        // A file in another spelling of the same store is written again at the next save.
        if (SavedText() == text)
            _onDisk = Describe<FileOnDisk>(text, read);
        return;
    }
    if (problem.empty()) {
        // The readable members are kept; a copy of the whole file keeps the others.
        _values = std::move(loaded);
        KeepCopyAside(file, text, badMembers);
        return;
    }
    MoveAside(file, problem);
}

void PlayerPrefs::MoveAside(const std::filesystem::path& file, const std::string& problem) {
    std::error_code error;
    const std::string asideName = FirstFreeAsideName(*_dataDir);
    std::filesystem::rename(file, *_dataDir / asideName, error);
    if (error) {
        ReportDiagnostic(file.string() + ": " + problem + " and cannot be moved aside (" +
                         error.message() +
                         "); starting with empty settings that will not be saved");
        _readOnly = true;
        return;
    }
    SyncFolder(*_dataDir);
    ReportDiagnostic(file.string() + ": " + problem + "; kept aside as " + asideName +
                     ", starting with empty settings");
}

void PlayerPrefs::KeepCopyAside(const std::filesystem::path& file, const std::string& text,
                                const std::vector<std::string>& badMembers) {
    const std::string asideName = FirstFreeAsideName(*_dataDir);
    const std::string which = badMembers.size() == 1
                                  ? "member " + QuoteForMessage(badMembers.front()) + " is"
                                  : std::to_string(badMembers.size()) + " members are";
    if (!WriteDurably(*_dataDir / asideName, text, /*exclusive=*/true)) {
        ReportDiagnostic(file.string() + ": " + which + " not a string and cannot be kept aside (" +
                         std::strerror(errno) +
                         "); the other settings are kept, and the file will not be saved over");
        _readOnly = true;
        return;
    }
    SyncFolder(*_dataDir);
    ReportDiagnostic(file.string() + ": " + which + " not a string; the file is kept as " +
                     asideName + " and the other settings are kept");
}

std::string PlayerPrefs::SavedText() const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : _values)
        json[key] = value;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PlayerPrefs::FileStillHolds(const std::string& text) const {
    if (!_onDisk || _onDisk->text != text)
        return false;
    // Read again, however unlikely a change is in a locked folder: an edit within the clock's
    // tick would keep the size and the modification time.
    std::string now;
    struct stat info {};
    std::string why;
    return ReadWhole(*_dataDir / kFileName, now, info, why) &&
           Describe<FileOnDisk>(now, info) == *_onDisk;
}

void PlayerPrefs::Refused(bool& which, const std::string& reason) {
    if (!saveRefused())
        ReportDiagnostic("stacksiege: progress could not be saved: " + reason);
    which = true;
}

void PlayerPrefs::CopyKept() {
    _copyRefusal = false;
}

void PlayerPrefs::CopyRefused(const std::string& reason) {
    Refused(_copyRefusal, reason);
}

void PlayerPrefs::Save() {
    if (!_dataDir)
        return;
    const std::filesystem::path file = *_dataDir / kFileName;
    if (_readOnly) {
        Refused(_diskRefusal, file.string() + " cannot be read and is kept as it is");
        return;
    }
    std::string text = SavedText();
    // The game saves its profile at every level start, mostly unchanged: writing and forcing
    // the same bytes to the disk again would keep nothing more, at the cost of two disk syncs.
    if (!FileStillHolds(text)) {
        std::error_code error;
        std::filesystem::create_directories(*_dataDir, error);
        // A name of its own for every save, so that no other writer can ever share it.
        const std::filesystem::path temporary =
            *_dataDir / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                         std::to_string(++_saves));
        _onDisk.reset();
        struct stat written {};
        if (!WriteDurably(temporary, text, /*exclusive=*/true, &written)) {
            const std::string why = std::strerror(errno);
            std::filesystem::remove(temporary, error);
            Refused(_diskRefusal, "cannot write " + temporary.string() + " (" + why + ")");
            return;
        }
        std::filesystem::rename(temporary, file, error);
        if (error) {
            const std::string why = error.message();
            std::filesystem::remove(temporary, error);
            Refused(_diskRefusal, "cannot replace " + file.string() + " (" + why + ")");
            return;
        }
        SyncFolder(*_dataDir);
        _onDisk = Describe<FileOnDisk>(text, written);
    }
    _diskRefusal = false;
    // A copy refused before is tried again at every save, whether or not the disk changed.
    if (_afterSave)
        _afterSave();
}

PlayerPrefs& PlayerPrefs::Current() {
    return Runtime::Current().prefs();
}

}  // namespace Engine
