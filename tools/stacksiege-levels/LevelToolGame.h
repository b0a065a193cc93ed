#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Game {

// A fresh folder under the system's temporary folder, removed with everything in it when this
// goes unless it was asked to stay (to look at a failed run).
class TempFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }
    void Keep() { _keep = true; }

private:
    std::filesystem::path _path;
    bool _keep = false;
};

// The game executable, which ships beside this tool.
[[nodiscard]] std::filesystem::path GameBinary();

// Writes a prefs.json into `dataDir` whose saved profile makes the game start at `levelIndex`.
void WriteStartingProfile(const std::filesystem::path& dataDir, int levelIndex);

// Writes a text file whole; throws std::runtime_error when it cannot.
void WriteTextFile(const std::filesystem::path& file, const std::string& text);

// How a run of the game ended.
struct GameRun {
    // The exit status; 128 + the signal number when a signal ended it, 127 when it could not be
    // started.
    int exitStatus = 0;
    // The last line the game wrote to standard error, for the report.
    std::string lastErrorLine;
};

// Runs the game with these arguments and waits for it. Its standard output and error go to
// files in `folder`.
[[nodiscard]] GameRun RunGame(const std::vector<std::string>& args,
                              const std::filesystem::path& folder);

// One run of the game: its arguments and the folder that takes its standard output and error.
struct GameJob {
    std::vector<std::string> args;
    std::filesystem::path folder;
};

// Runs every job, at most `parallel` at a time, and calls `finished` once for every job, in the
// order of the jobs, as soon as it and every job before it have ended.
void RunGames(const std::vector<GameJob>& jobs, int parallel,
              const std::function<void(std::size_t job, const GameRun& run)>& finished);

}  // namespace Game
