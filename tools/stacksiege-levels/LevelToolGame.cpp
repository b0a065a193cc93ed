/*
 * Runs the game as child processes and turns the way each one ends into a GameRun, and also
 * provides the temporary folder and the files a run needs. RunGame is a batch of one handed to
 * RunGames, which starts children through StartGame, waits for them and reads their results
 * through Ended. The job's folder links the two ends: StartGame sends standard error to stderr.txt
 * there, and Ended takes the last line back from it. The folder must therefore exist before the
 * start, and jobs that run at the same time need different folders.
 */
#include "stacksiege-levels/LevelToolGame.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "stacksiege-levels/LevelToolContent.h"

namespace Game {

namespace {

// Skips empty lines, so trailing blank lines don't hide the last message. A file that is missing
// or has no text gives an empty string.
std::string LastLine(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::string last;
    while (std::getline(stream, line)) {
        if (!line.empty())
            last = line;
    }
    return last;
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stacksiege-levels-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder: " +
                                 std::string(std::strerror(errno)));
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    if (_keep)
        return;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path GameBinary() {
    return ExecutableDir() / "stacksiege";
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Closing flushes the buffer, so a write that fails only at the end, as on a full disk, still
    // shows in the check below.
    stream.close();
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

void WriteStartingProfile(const std::filesystem::path& dataDir, int levelIndex) {
    std::filesystem::create_directories(dataDir);
    // The profile is stored as a string inside the prefs, not as a nested object: level index 3
    // gives {"GameProfile":"{\"levelIndex\":3,\"userLevelAttempts\":0}"}.
    const nlohmann::json profile = {{"levelIndex", levelIndex}, {"userLevelAttempts", 0}};
    const nlohmann::json prefs = {{"GameProfile", profile.dump()}};
    WriteTextFile(dataDir / "prefs.json", prefs.dump() + "\n");
}

namespace {

// Starts the game for one job; gives its process id, or -1 with `failure` filled in.
pid_t StartGame(const GameJob& job, GameRun& failure) {
    const std::string binary = GameBinary().string();
    // `argv` points into these strings, so `words` must not change or go away before the spawn.
    std::vector<std::string> words{binary};
    words.insert(words.end(), job.args.begin(), job.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string out = (job.folder / "stdout.txt").string();
    const std::string err = (job.folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the message uses `spawned` and not errno.
    if (spawned != 0) {
        failure.exitStatus = 127;
        failure.lastErrorLine = "cannot run " + binary + ": " + std::strerror(spawned);
        return -1;
    }
    return child;
}

// Turns a wait status into a result: exit code 2 stays 2, while signal 11 becomes 139.
GameRun Ended(const GameJob& job, int status) {
    GameRun run;
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.exitStatus = 128 + WTERMSIG(status);
    }
    run.lastErrorLine = LastLine(job.folder / "stderr.txt");
    // The game's own last message wins; the signal is named only when standard error has no text.
    if (run.lastErrorLine.empty() && WIFSIGNALED(status)) {
        run.lastErrorLine = "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return run;
}

}  // namespace

GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    GameRun result;
    RunGames({GameJob{args, folder}}, 1,
             [&result](std::size_t, const GameRun& run) { result = run; });
    return result;
}

void RunGames(const std::vector<GameJob>& jobs, int parallel,
              const std::function<void(std::size_t job, const GameRun& run)>& finished) {
    // Results wait here until their turn. If job 2 ends first, it stays in its slot until jobs 0
    // and 1 have been reported.
    std::vector<std::optional<GameRun>> runs(jobs.size());
    std::map<pid_t, std::size_t> running;
    std::size_t nextToStart = 0;
    std::size_t nextToReport = 0;
    const auto report = [&] {
        while (nextToReport < jobs.size() && runs[nextToReport]) {
            finished(nextToReport, *runs[nextToReport]);
            ++nextToReport;
        }
    };
    while (nextToReport < jobs.size()) {
        // At least one job may run even when `parallel` is 0 or negative; otherwise nothing would
        // start and the outer loop would never end.
        while (nextToStart < jobs.size() &&
               static_cast<int>(running.size()) < std::max(parallel, 1)) {
            GameRun failure;
            const pid_t child = StartGame(jobs[nextToStart], failure);
            if (child < 0) {
                // A failed start counts as an ended run and takes up no place in `running`.
                runs[nextToStart] = failure;
            } else {
                running.emplace(child, nextToStart);
            }
            ++nextToStart;
        }
        // Failed starts have no child to wait for, so they are reported here, before the wait.
        report();
        if (running.empty())
            continue;
        int status = 0;
        // Waits for whichever child ends first, so a slow job doesn't keep a free place from being
        // refilled. A child that isn't in `running` is ignored below.
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR)
                continue;
            // No child left to wait for: whatever still runs is lost to us.
            for (const auto& [pid, job] : running) {
                runs[job] =
                    GameRun{127, "lost the game process: " + std::string(std::strerror(errno))};
            }
            // With the map empty, the next pass starts the remaining jobs and reports the lost
            // ones in order.
            running.clear();
            continue;
        }
        const auto found = running.find(ended);
        if (found == running.end())
            continue;
        runs[found->second] = Ended(jobs[found->second], status);
        running.erase(found);
        report();
    }
}

}  // namespace Game
