/*
 * Holds string settings in memory and stores them as one JSON object in the data folder. The
 * constructor loads them; setting or deleting a key changes memory alone until Save. Save writes a
 * temporary file, forces it to disk and renames it over the old one, so a reader finds either the
 * old store or the new one whole. A file that Load cannot use is moved aside, or, if that fails,
 * blocks later saves.
 */
#include "engine/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kTemporaryName = "prefs.json.tmp";

// Writes all of `text` to a new file and forces it to the disk; false with errno set on failure.
bool WriteDurably(const std::filesystem::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take fewer bytes than offered: of 100, 60 may go now and 40 on the next
        // turn.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // close may overwrite errno, which Save turns into its message.
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // The data must be on disk before Save renames the file, or a power loss could leave the new
    // name on incomplete contents.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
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
    // Load uses _dataDir without checking it, which holds here because the initialiser has just
    // set it.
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
    const std::filesystem::path temporary = *_dataDir / kTemporaryName;
    std::error_code error;
    // A save that stopped half way left this behind; prefs.json still holds the last good store.
    std::filesystem::remove(temporary, error);

    // On a first start there is no file: the settings stay empty and can be saved.
    if (!std::filesystem::exists(file, error))
        return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bool readable = static_cast<bool>(in) || in.eof();

    // Filled apart from _values, so a bad member leaves nothing half loaded: {"a":"1","b":2} is
    // refused whole, "a" included.
    std::map<std::string, std::string> loaded;
    bool valid = false;
    if (readable) {
        // With exceptions off, malformed text, an empty file included, gives a discarded value,
        // which is not an object.
        auto json = nlohmann::json::parse(text.str(), nullptr, false);
        if (json.is_object()) {
            valid = true;
            for (const auto& [key, value] : json.items()) {
                if (!value.is_string()) {
                    valid = false;
                    break;
                }
                loaded[key] = value.get<std::string>();
            }
        }
    }
    if (valid) {
        _values = std::move(loaded);
        return;
    }

    // Keep the unreadable file for inspection under the first free name; never overwrite it.
    for (int n = 1;; ++n) {
        // With -1 and -2 already there, the file becomes prefs.json.corrupt-3.
        std::string asideName = std::string(kFileName) + ".corrupt-" + std::to_string(n);
        std::filesystem::path aside = *_dataDir / asideName;
        if (std::filesystem::exists(aside, error))
            continue;
        std::filesystem::rename(file, aside, error);
        if (error) {
            ReportDiagnostic(
                file.string() + ": not a JSON object of strings and cannot be moved aside (" +
                error.message() + "); starting with empty settings that will not be saved");
            // The bad file still has the store's name, so a save would replace it; this flag makes
            // Save refuse.
            _readOnly = true;
        } else {
            SyncFolder(*_dataDir);
            ReportDiagnostic(file.string() + ": not a JSON object of strings; kept aside as " +
                             asideName + ", starting with empty settings");
        }
        return;
    }
}

void PlayerPrefs::Save() {
    if (!_dataDir)
        return;
    const std::filesystem::path file = *_dataDir / kFileName;
    if (_readOnly) {
        ReportDiagnostic(file.string() + ": not saved, the unreadable file there is kept as it is");
        return;
    }
    // Starting from an object makes empty settings save as {} and not null, which Load would
    // reject.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : _values)
        json[key] = value;
    // Bytes that are not valid UTF-8 become the replacement character, where the default handler
    // would throw; such a value does not come back unchanged.
    std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::error_code error;
    // A failure here needs no check of its own: without the folder, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(*_dataDir, error);
    // In the same folder as the target, so that the rename stays on one file system and replaces
    // the old file in a single step.
    const std::filesystem::path temporary = *_dataDir / kTemporaryName;
    if (!WriteDurably(temporary, text)) {
        ReportDiagnostic(temporary.string() + ": cannot write the settings (" +
                         std::strerror(errno) + "); the saved settings are unchanged");
        // Removed only after the report, since this call could change the errno it prints.
        std::filesystem::remove(temporary, error);
        return;
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        ReportDiagnostic(file.string() + ": cannot replace the settings (" + error.message() +
                         "); the saved settings are unchanged");
        std::filesystem::remove(temporary, error);
        return;
    }
    SyncFolder(*_dataDir);
}

PlayerPrefs& PlayerPrefs::Current() {
    return Runtime::Current().prefs();
}

}  // namespace Engine
