#include "main/Program.h"

#include <any>
#include <chrono>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/EnterPoint.h"
#include "app/GameComponents.h"
#include "audio/MuteSetting.h"
#include "audio/SoundSetup.h"
#include "data/ContentLoader.h"
#include "engine/content/ContentError.h"
#include "engine/content/MessageText.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/FlagSetting.h"
#include "main/CommandLine.h"
#include "main/Folders.h"
#include "main/LocalDate.h"
#include "play/Autoplay.h"
#include "play/FrameDriver.h"
#include "play/PlayTask.h"
#include "play/ScriptRunner.h"
#include "sdk/SdkSetup.h"
#include "solver/DailyLevel.h"
#include "solver/GeneratedDailyLevels.h"
#include "solver/SolverLineFinder.h"

namespace Game {
namespace {

// Exit statuses of the game.
constexpr int kExitDone = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitStepFailed = 3;

// Frames a headless run with neither a script nor autoplay plays.
constexpr std::int64_t kDefaultHeadlessFrames = 600;

// Under the address sanitizer every run frees all it made, so that its leak check at exit
// sees the whole of the engine's clean-up.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

// A refusal of the command line, a script or content: one line on standard error and exit 2,
// before anything has run or been saved.
struct BadInput {
    std::string line;
};

Script ReadScript(const std::filesystem::path& file) {
    // A regular file, or a pipe (a script given as <(...)); a folder or a device is no script.
    constexpr std::size_t kMaxScriptBytes = std::size_t{16} * 1024 * 1024;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // Built by appending: g++ 12 warns falsely about "literal" + std::string&&.
    std::string name(1, '\'');
    name.append(Engine::EscapeForMessage(file.string(), 200));
    name.push_back('\'');
    std::ifstream in;
    if (!std::filesystem::is_directory(status)) {
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
            !std::filesystem::is_fifo(status))
            throw BadInput{"stacksiege: --script: " + name + " is not a regular file"};
        in.open(file, std::ios::binary);
    }
    if (!in.is_open())
        throw BadInput{"stacksiege: --script: cannot read " + name};
    std::string text;
    std::vector<char> buffer(65536);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes)
            throw BadInput{"stacksiege: --script: " + name + " is larger than 16 MB"};
    }
    std::string why;
    auto script = ParseScript(text, file.string(), why);
    if (!script)
        throw BadInput{why};
    return std::move(*script);
}

std::filesystem::path ResolveContent(const ProgramOptions& options) {
    if (options.contentDir) {
        std::error_code error;
        if (!std::filesystem::is_directory(*options.contentDir, error)) {
            throw BadInput{"stacksiege: --content: '" + options.contentDir->string() +
                           "' is not a folder"};
        }
        return *options.contentDir;
    }
    auto shipped = FindShippedContent();
    if (!shipped) {
        throw BadInput{"stacksiege: the shipped content was not found; give it with --content DIR"};
    }
    return *shipped;
}

std::filesystem::path ResolveDataFolder(const ProgramOptions& options, const ProgramHost& host) {
    std::filesystem::path folder;
    if (options.dataDir) {
        folder = *options.dataDir;
    } else {
        std::string why;
        auto user = host.userDataFolder(why);
        if (!user) {
            throw BadInput{"stacksiege: no user data folder (" + why +
                           "); give one with --data-dir"};
        }
        folder = *user;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw BadInput{"stacksiege: --data-dir: cannot use '" + folder.string() + "' as a folder" +
                       (error ? ": " + error.message() : std::string())};
    }
    return folder;
}

std::unique_ptr<Engine::DataFolderLock> LockDataFolder(const std::filesystem::path& folder) {
    Engine::DataFolderLock::Outcome outcome{};
    std::string why;
    auto lock = Engine::DataFolderLock::Acquire(folder, outcome, why);
    if (outcome == Engine::DataFolderLock::Outcome::InUse)
        throw BadInput{"stacksiege: the data folder '" + folder.string() +
                       "' is in use by another running game"};
    if (!lock)
        throw BadInput{"stacksiege: --data-dir: cannot lock '" + folder.string() + "': " + why};
    return lock;
}

// Checks that an output file can be appended to, so that a bad path is refused up front
// rather than lines being lost during the run.
void CheckWritable(const char* flag, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::app);
    if (!out)
        throw BadInput{std::string("stacksiege: ") + flag + ": cannot write '" + file.string() +
                       "'"};
}

void CheckFolder(const char* flag, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw BadInput{std::string("stacksiege: ") + flag + ": cannot use '" + folder.string() +
                       "' as a folder"};
    }
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::weakly_canonical(a, error) ==
           std::filesystem::weakly_canonical(b, error);
}

// The sound file is rewritten from the start, so it must not be one of the run's other
// outputs, nor a folder.
void CheckAudioOut(const ProgramOptions& options) {
    const std::filesystem::path& file = *options.audioOut;
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw BadInput{"stacksiege: --audio-out: '" + file.string() + "' is a folder"};
    const std::pair<const char*, const std::optional<std::filesystem::path>*> others[] = {
        {"--log", &options.logFile}, {"--analytics-out", &options.analyticsOut}};
    for (const auto& [flag, other] : others) {
        if (*other && SameFile(file, **other)) {
            throw BadInput{"stacksiege: --audio-out: '" + file.string() + "' is also the " + flag +
                           " file"};
        }
    }
    CheckWritable("--audio-out", file);
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Everything decided before the game starts.
struct RunPlan {
    ProgramOptions options;
    std::optional<Script> script;
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    bool headless = true;
    std::shared_ptr<Engine::DebugLogSink> log;
    // Held for the whole run: one game at a time writes a data folder.
    std::unique_ptr<Engine::DataFolderLock> dataLock;
    // The engine the game runs on, and the content loaded and checked into it.
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<GameData::ContentProvider> content;
    // The day the level list's daily takes for today, when the environment fixes it.
    std::optional<GameData::CalendarDate> fixedToday;
};

// Loads and checks every content file, once, into the engine the game will run on, before
// any data folder is opened: a refused file stops the game before it touches one.
void LoadCheckedContent(RunPlan& plan) {
    plan.runtime = std::make_unique<Engine::Runtime>(
        Engine::Runtime::Options{.contentDir = plan.contentDir,
                                 .dataDir = std::nullopt,
                                 .seed = plan.options.seed.value_or(ClockSeed())},
        CreateGameComponentRegistry());
    try {
        plan.content = GameData::LoadContent(plan.runtime->templates());
        if (plan.options.levelFile) {
            const std::filesystem::path& file = *plan.options.levelFile;
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) {
                std::string name(1, '\'');
                name.append(Engine::EscapeForMessage(file.string(), 200));
                name.push_back('\'');
                throw BadInput{"stacksiege: --level: cannot read " + name};
            }
            GameData::PlayOneLevel(*plan.content,
                                   GameData::LoadLevelFile(plan.runtime->templates(), file));
        }
        if (plan.options.dailyDate) {
            const GameData::CalendarDate& date = *plan.options.dailyDate;
            GameData::PlayOneLevel(
                *plan.content, GameData::LoadLevelText(plan.runtime->templates(),
                                                       DailyLevelName(date), DailyLevelText(date)));
            plan.content->dailyDate = date.ToString();
        }
    } catch (const Engine::ContentError& error) {
        throw BadInput{error.what()};
    }
}

RunPlan Prepare(const std::vector<std::string>& args, const ProgramHost& host) {
    RunPlan plan;
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options)
        throw BadInput{"stacksiege: " + error};
    plan.options = std::move(*options);
    if (plan.options.help)
        return plan;
    std::string todayRefused;
    plan.fixedToday = FixedToday(todayRefused);
    if (!todayRefused.empty())
        throw BadInput{todayRefused};

    if (plan.options.driver == ProgramOptions::Driver::Script) {
        plan.script = ReadScript(plan.options.scriptFile);
    }
    plan.contentDir = ResolveContent(plan.options);
    if (plan.options.headless && host.startHeadlessPlatform)
        host.startHeadlessPlatform();
    LoadCheckedContent(plan);

    // Outputs are checked before the data folder is made, so that a refused one leaves
    // nothing behind.
    if (plan.options.analyticsOut)
        CheckWritable("--analytics-out", *plan.options.analyticsOut);
    if (plan.options.logFile)
        CheckWritable("--log", *plan.options.logFile);
    if (plan.options.audioOut)
        CheckAudioOut(plan.options);
    plan.dataDir = ResolveDataFolder(plan.options, host);
    plan.dataLock = LockDataFolder(plan.dataDir);
    if (plan.options.screenshotDir)
        CheckFolder("--screenshot-dir", *plan.options.screenshotDir);

    plan.headless = plan.options.headless;
    if (!plan.headless && !host.displayAvailable()) {
        Engine::ReportDiagnostic("No display found; running headless.");
        plan.headless = true;
    }

    if (plan.options.logFile) {
        plan.log = Engine::DebugLogSink::ToFile(*plan.options.logFile);
    } else if (plan.headless) {
        plan.log = Engine::DebugLogSink::ToStandardOutput();
    } else {
        plan.log = Engine::DebugLogSink::ToFile(plan.dataDir / "debug.log");
    }
    return plan;
}

// Destroys the entry point's scene object, which tears the whole game down, and runs the
// end-of-frame destruction at once without advancing time.
void TearDown(Engine::Runtime& runtime) {
    std::vector<Engine::Ref<EnterPoint>> entries;
    for (const auto& object : runtime.objects()) {
        if (auto entry = object->GetComponent<EnterPoint>())
            entries.push_back(entry);
    }
    for (const auto& entry : entries) {
        if (entry)
            Engine::Destroy(entry->gameObject());
    }
    runtime.FlushDestruction();
}

}  // namespace

// The running program: everything a run holds, off any caller's stack, so that a desktop loop
// and the browser's frame callback step the same run. Set up in this order and let go of in
// the reverse one: the engine (with the content loaded into it), the log, the content, the
// play help's searches, the daily levels, the SDKs, the platform, the sound, then the frames
// and the play that drives them.
class ProgramRun {
public:
    ProgramRun(RunPlan plan, const ProgramHost& host) : _plan(std::move(plan)), _host(host) {}
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();

    // Starts the game up to its first frame; false when there is no platform to run on.
    [[nodiscard]] bool Begin();
    // One turn of the game; false once the run is over, torn down and its exit known.
    [[nodiscard]] bool Step();
    [[nodiscard]] const ProgramExit& exit() const { return _exit; }
    [[nodiscard]] Engine::Platform* platform() const { return _platform.get(); }

private:
    void End();

    RunPlan _plan;
    const ProgramHost _host;
    // Freeing the engine's objects one by one, once everything else is shut down, saved and
    // written, took about a millisecond of every run; a process that ends with the run leaves
    // that memory to the system instead.
    bool _leaveToProcessEnd = false;
    std::unique_ptr<Engine::Runtime> _engine;
    std::unique_ptr<Engine::ScopedDebugLog> _log;
    std::unique_ptr<GameData::ContentProvider> _content;
    std::unique_ptr<SolverLineFinder> _lineFinder;
    std::unique_ptr<GeneratedDailyLevels> _dailyLevels;
    bool _sdkInstalled = false;
    std::unique_ptr<Engine::Platform> _platform;
    std::shared_ptr<Audio::SoundSystem> _sound;
    bool _soundCurrent = false;
    std::unique_ptr<FrameDriver> _frames;
    std::unique_ptr<TaskFrames> _play;
    bool _over = false;
    ProgramExit _exit;
};

bool ProgramRun::Begin() {
    const ProgramOptions& options = _plan.options;
    _engine = std::move(_plan.runtime);
    Engine::Runtime& runtime = *_engine;
    _leaveToProcessEnd = _host.runEndsProcess && !kLeakChecked;
    runtime.OpenDataFolder(_plan.dataDir);
    if (_host.followSaves)
        _host.followSaves(runtime.prefs());
    _log = std::make_unique<Engine::ScopedDebugLog>(_plan.log);
    _content = std::move(_plan.content);

    const GameData::ContentProvider* provider = _content.get();
    runtime.templates().RegisterAsset("content.json", std::any(provider));
    // The play help's searches: headless and scripted runs take each answer on the next frame
    // so that they repeat; a window searches beside its frames, the page in slices of them.
    const auto pacing = _plan.headless || options.driver != ProgramOptions::Driver::None
                            ? SolverLineFinder::Pacing::NextFrame
                        : _host.hasThreads ? SolverLineFinder::Pacing::WorkerThread
                                           : SolverLineFinder::Pacing::FrameSlices;
    _lineFinder = std::make_unique<SolverLineFinder>(LimitsFor(*provider), pacing);
    runtime.templates().RegisterAsset(kLineFinderAssetName,
                                      std::any(static_cast<LineFinder*>(_lineFinder.get())));
    // The level list offers the day's level; a run that plays one level of its own has no list.
    if (provider->progress == GameData::ProgressKeeping::Kept) {
        std::function<GameData::CalendarDate()> today = &LocalDate;
        if (_plan.fixedToday)
            today = [day = *_plan.fixedToday] { return day; };
        _dailyLevels =
            std::make_unique<GeneratedDailyLevels>(runtime.templates(), std::move(today));
        runtime.templates().RegisterAsset(
            kDailyLevelSourceAssetName,
            std::any(static_cast<DailyLevelSource*>(_dailyLevels.get())));
    }

    Sdk::Install({.ads = options.ads,
                  .offline = options.offline,
                  .socialOk = options.socialOk,
                  .analyticsFile = options.analyticsOut.value_or(_plan.dataDir / "analytics.jsonl"),
                  .sdkCallsFile = _plan.dataDir / "sdk-calls.jsonl"});
    _sdkInstalled = true;

    _platform = _host.createPlatform(_plan.headless);
    if (!_platform)
        return false;
    runtime.AttachPlatform(_platform.get());

    // The sound starts before the start scene, so the mute button finds it.
    for (const Engine::FlagSetting setting :
         {Engine::kMusicSetting, Engine::kHapticsSetting, Engine::kReducedMotionSetting}) {
        Engine::ReportBadFlag(runtime.prefs(), setting);
    }
    _sound =
        Audio::StartSound({.muted = options.mute || Audio::ReadMuteSetting(runtime.prefs()),
                           .wavFile = options.audioOut,
                           .device = !_plan.headless,
                           .music = !_plan.headless || options.music,
                           .musicOn = Engine::ReadFlag(runtime.prefs(), Engine::kMusicSetting)});
    Audio::SoundSystem::SetCurrent(_sound);
    _soundCurrent = true;

    Engine::SceneManager::LoadSceneAdditive("start");

    std::optional<std::int64_t> frameLimit = options.frames;
    if (!frameLimit && _plan.headless && options.driver == ProgramOptions::Driver::None) {
        frameLimit = kDefaultHeadlessFrames;
    }
    // Scripts and autoplay run on the fixed step even at a window, so that they repeat.
    auto timing = _plan.headless || options.driver != ProgramOptions::Driver::None
                      ? FrameDriver::Timing::Fixed
                      : FrameDriver::Timing::RealTime;
    _frames = std::make_unique<FrameDriver>(runtime, _platform.get(), timing, frameLimit);
    _frames->AttachSound(_sound.get());

    switch (options.driver) {
        case ProgramOptions::Driver::Script:
            _play = std::make_unique<TaskFrames>(ScriptTask(*_plan.script, *_frames), *_frames);
            break;
        case ProgramOptions::Driver::Autoplay:
            _play = std::make_unique<TaskFrames>(
                AutoplayTask(*_frames, *provider,
                             {.solving = _plan.headless ? AutoplayOptions::Solving::OnTheFrame
                                                        : AutoplayOptions::Solving::InTheBackground,
                              .screenshotDir = options.screenshotDir}),
                *_frames);
            break;
        case ProgramOptions::Driver::None:
            break;
    }
    return true;
}

bool ProgramRun::Step() {
    if (_over)
        return false;
    try {
        const bool more = _play ? _play->Step() : _frames->Advance() != FrameDriver::Outcome::Over;
        if (!more)
            End();
    } catch (const std::exception& error) {
        _exit = {kExitFailure, std::string("stacksiege: ") + error.what()};
        _over = true;
    }
    return !_over;
}

void ProgramRun::End() {
    _over = true;
    const StepResult result = _play ? _play->Result() : StepResult{};
    TearDown(*_engine);
    if (result.status == StepResult::Status::Failed)
        _exit = {kExitStepFailed, result.error};
    else
        _exit = {kExitDone, {}};
}

ProgramRun::~ProgramRun() {
    _play.reset();
    _frames.reset();
    if (_soundCurrent)
        Audio::SoundSystem::SetCurrent(nullptr);
    _sound.reset();
    // Whatever remains is destroyed before the platform goes. A destructor cannot throw, so a
    // failure here is reported on its own line. Headless, a process that ends with the run
    // then leaves the platform's surfaces, renderers and fonts to the system as well (about a
    // millisecond more): unlike a window, it has nothing to give back to the desktop.
    if (_platform) {
        try {
            _engine->Shutdown();
        } catch (const std::exception& error) {
            Engine::ReportDiagnostic(std::string("stacksiege: while shutting down: ") +
                                     error.what());
        }
        if (_plan.headless && _leaveToProcessEnd)
            static_cast<void>(_platform.release());
    }
    _platform.reset();
    if (_sdkInstalled)
        Sdk::Uninstall();
    _dailyLevels.reset();
    _lineFinder.reset();
    _content.reset();
    _log.reset();
    if (_leaveToProcessEnd)
        static_cast<void>(_engine.release());
    _engine.reset();
}

void ProgramRunDeleter::operator()(ProgramRun* run) const {
    delete run;
}

ProgramStart::ProgramStart() = default;
ProgramStart::ProgramStart(ProgramStart&&) noexcept = default;
ProgramStart& ProgramStart::operator=(ProgramStart&&) noexcept = default;
ProgramStart::~ProgramStart() = default;

ProgramStart StartProgram(const std::vector<std::string>& args, const ProgramHost& host) {
    ProgramStart start;
    try {
        RunPlan plan = Prepare(args, host);
        if (plan.options.help) {
            std::cout << UsageText();
            start.exit = {kExitDone, {}};
            return start;
        }
        ProgramRunPtr run(new ProgramRun(std::move(plan), host));
        if (!run->Begin()) {
            start.exit = {kExitFailure, {}};
            return start;
        }
        start.run = std::move(run);
    } catch (const BadInput& bad) {
        start.exit = {kExitBadInput, bad.line};
    } catch (const std::exception& error) {
        start.exit = {kExitFailure, std::string("stacksiege: ") + error.what()};
    }
    return start;
}

bool StepProgram(ProgramRun& run) {
    return run.Step();
}

Engine::Platform* ProgramPlatform(ProgramRun& run) {
    return run.platform();
}

ProgramExit FinishProgram(ProgramRunPtr run) {
    ProgramExit exit = run->exit();
    run.reset();
    return exit;
}

ProgramExit RunProgram(const std::vector<std::string>& args, const ProgramHost& host) {
    ProgramStart start = StartProgram(args, host);
    if (!start.run)
        return start.exit;
    while (StepProgram(*start.run)) {
    }
    return FinishProgram(std::move(start.run));
}

}  // namespace Game
