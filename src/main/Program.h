#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Platform.h"

namespace Engine {
class PlayerPrefs;
}

namespace Game {

// What the desktop and the browser start-ups do differently; the rest of the program is one.
struct ProgramHost {
    // Makes the platform the game runs on (drawing offscreen when `headless`); null when it
    // cannot, having said why on standard error.
    std::function<std::unique_ptr<Engine::Platform>(bool headless)> createPlatform;
    // Starts on another thread what a headless platform needs of neither the content nor the
    // data folder, so that it is made while the content loads; createPlatform(true) takes it.
    // It reports nothing. Empty where nothing can start ahead.
    std::function<void()> startHeadlessPlatform;
    // True when a window can open; without one the game runs headless and says so.
    std::function<bool()> displayAvailable;
    // The data folder used when none is given, or empty with the reason in `why`.
    std::function<std::optional<std::filesystem::path>(std::string& why)> userDataFolder;
    // True when the process ends as soon as the run does (the desktop executable, not a
    // program run inside another): the engine's memory is then left for the system to take
    // back with the process, once every save and log is written.
    bool runEndsProcess = false;
    // False where the program has one thread only (the page): long searches are then cut into
    // slices of the frame instead of running beside it.
    bool hasThreads = true;
    // Given the key-value store once its data folder is open, for a host that keeps a copy
    // of it elsewhere (the page's localStorage) and follows every save. Empty elsewhere.
    std::function<void(Engine::PlayerPrefs&)> followSaves;
};

// How a run ended: the exit status, and the one line saying why when it was refused or a
// step failed (empty otherwise). The entry shows the line where its platform shows errors.
struct ProgramExit {
    int status = 0;
    std::string errorLine;
};

// The stacksiege program on the arguments after the program name: command line, content,
// engine, start scene, main loop. --help prints the usage on standard output.
[[nodiscard]] ProgramExit RunProgram(const std::vector<std::string>& args, const ProgramHost& host);

// The same in turns, for a host whose frames come from elsewhere (the browser's frame
// callback): StartProgram checks and starts everything up to the first frame, StepProgram
// runs one turn (false once the run is over and torn down), FinishProgram lets go of the run
// and tells its exit. RunProgram is these three in a loop.
class ProgramRun;
// Lets go of a run (its teardown) where the run's type is known.
struct ProgramRunDeleter {
    void operator()(ProgramRun* run) const;
};
using ProgramRunPtr = std::unique_ptr<ProgramRun, ProgramRunDeleter>;
struct ProgramStart {
    ProgramStart();
    ProgramStart(ProgramStart&&) noexcept;
    ProgramStart& operator=(ProgramStart&&) noexcept;
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;
    ~ProgramStart();
    // The run, or null when the program ended at once (refused, --help) with `exit`.
    ProgramRunPtr run;
    ProgramExit exit;
};
[[nodiscard]] ProgramStart StartProgram(const std::vector<std::string>& args,
                                        const ProgramHost& host);
[[nodiscard]] bool StepProgram(ProgramRun& run);
// The platform the run draws on.
[[nodiscard]] Engine::Platform* ProgramPlatform(ProgramRun& run);
[[nodiscard]] ProgramExit FinishProgram(ProgramRunPtr run);

}  // namespace Game
