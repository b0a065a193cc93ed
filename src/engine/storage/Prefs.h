#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The key-value store: string keys to string values, kept in memory and written only by an
// explicit Save, as one JSON object in prefs.json in the data folder. A save writes a
// temporary file, flushes it and renames it over the old file, so a crash never leaves a
// half-written store; every save has a temporary name of its own. A prefs.json that cannot be
// read (not a regular file, past 1 MB, not openable, not a JSON object) is renamed aside
// (prefs.json.corrupt-N, the first free N) with one line on standard error, and the store
// starts empty. A JSON object with some members that are not strings keeps its string
// members; a copy of the file is kept as prefs.json.corrupt-N. Left-over temporary files are
// ignored and removed. A save of exactly the text prefs.json already holds, in the very file
// this store read or wrote, writes nothing: the disk has it already.
class PlayerPrefs {
public:
    // An in-memory store that never touches the disk.
    PlayerPrefs() = default;
    explicit PlayerPrefs(std::filesystem::path dataDir);

    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& fallback = "") const;
    void SetString(const std::string& key, std::string value);
    [[nodiscard]] bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Writes the store to disk now (does nothing for an in-memory store). A failed write
    // leaves the previous file as it was. The first refused save says so on standard error,
    // "stacksiege: progress could not be saved: REASON", and later ones keep quiet until a
    // save is kept again: a full disk must not print a line for every level.
    void Save();

    // Whether the last save was refused, by the disk or by the place a copy is kept (the
    // page's localStorage), with no save kept since.
    [[nodiscard]] bool saveRefused() const { return _diskRefusal || _copyRefusal; }
    // Runs after every save that left the disk holding the store, so that a copy kept
    // elsewhere can follow; the copy reports back with CopyKept or CopyRefused.
    void SetAfterSave(std::function<void()> afterSave) { _afterSave = std::move(afterSave); }
    void CopyKept();
    void CopyRefused(const std::string& reason);

    [[nodiscard]] const std::map<std::string, std::string>& values() const { return _values; }

    // The running engine's store.
    [[nodiscard]] static PlayerPrefs& Current();

private:
    void Load();
    void MoveAside(const std::filesystem::path& file, const std::string& problem);
    void KeepCopyAside(const std::filesystem::path& file, const std::string& text,
                       const std::vector<std::string>& badMembers);
    // The store as a save writes it.
    [[nodiscard]] std::string SavedText() const;

    // What prefs.json held when this store last read or wrote it, and which file that was
    // (device, inode, size and modification time), so that a file changed since is not taken
    // for it.
    struct FileOnDisk {
        std::string text;
        std::uintmax_t device = 0;
        std::uintmax_t inode = 0;
        std::intmax_t size = 0;
        std::intmax_t modifiedSeconds = 0;
        std::intmax_t modifiedNanoseconds = 0;
        bool operator==(const FileOnDisk&) const = default;
    };
    [[nodiscard]] bool FileStillHolds(const std::string& text) const;
    // Notes a save refused by the disk (or by the copy), saying so when it is the first.
    void Refused(bool& which, const std::string& reason);

    std::optional<std::filesystem::path> _dataDir;
    std::map<std::string, std::string> _values;
    // Set when an unreadable prefs.json could not be moved aside: saving would overwrite it.
    bool _readOnly = false;
    // Saves made by this store, which number its temporary files.
    int _saves = 0;
    std::optional<FileOnDisk> _onDisk;
    bool _diskRefusal = false;
    bool _copyRefusal = false;
    std::function<void()> _afterSave;
};

}  // namespace Engine
