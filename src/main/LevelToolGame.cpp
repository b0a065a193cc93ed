/*
 * Starts the game executable as a child process, waits for it to end and reduces the outcome to an
 * exit status and one line of text. RunGame sends the child's output to two files in the given
 * folder, which must already exist; TempFolder can supply one. WriteStartingProfile has to run
 * before the game starts if the game is to find that profile in its data folder.
 */
#include "main/LevelToolGame.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "main/LevelToolContent.h"

extern char** environ;

namespace Game {

namespace {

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
    // mkdtemp replaces the six X characters in place, so afterwards pattern holds the real folder
    // name.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder: " +
                                 std::string(std::strerror(errno)));
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    if (_keep)
        return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path GameBinary() {
    return ExecutableDir() / "stacksiege";
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Closing flushes the buffer, so a write that fails only at that point is still caught by the
    // check below.
    stream.close();
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

void WriteStartingProfile(const std::filesystem::path& dataDir, int levelIndex) {
    std::filesystem::create_directories(dataDir);
    const nlohmann::json profile = {{"levelIndex", levelIndex}, {"userLevelAttempts", 0}};
    // The profile is stored as a string holding JSON, not as a nested object, hence the two dumps.
    const nlohmann::json prefs = {{"GameProfile", profile.dump()}};
    WriteTextFile(dataDir / "prefs.json", prefs.dump() + "\n");
}

GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    const std::string binary = GameBinary().string();
    std::vector<std::string> words{binary};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers refer into the strings of words, so words must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    GameRun run;
    pid_t child = 0;
    // posix_spawn returns the error number itself, so the message below uses that instead of
    // errno.
    const int spawned =
        posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.exitStatus = 127;
        run.lastErrorLine = "cannot run " + binary + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            run.exitStatus = 127;
            run.lastErrorLine = "lost the game process: " + std::string(std::strerror(errno));
            return run;
        }
    }
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // Signal 9 gives 137, as a shell would report it.
        run.exitStatus = 128 + WTERMSIG(status);
    }
    run.lastErrorLine = LastLine(err);
    if (run.lastErrorLine.empty() && WIFSIGNALED(status)) {
        run.lastErrorLine = "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return run;
}

}  // namespace Game
