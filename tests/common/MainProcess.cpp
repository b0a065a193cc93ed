#include "common/MainProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace MainTest {

namespace {

// The "RssAnon" line of a process's status file; 0 once the process is gone.
long AnonymousKilobytes(const std::string& statusFile) {
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("RssAnon:", 0) == 0)
            return std::strtol(line.c_str() + 8, nullptr, 10);
    }
    return 0;
}

}  // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
    TestSupport::TempFolder capture("process");
    const auto outFile = capture / "stdout";
    const auto errFile = capture / "stderr";

    std::vector<std::string> argvStrings;
    argvStrings.push_back(program.string());
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argvStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Made before the fork: the child only execs.
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view whole(*entry);
        const std::string_view name = whole.substr(0, whole.find('='));
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [&](const std::string& set) {
                return set.starts_with(name) && set.size() > name.size() && set[name.size()] == '=';
            });
        if (!replaced)
            envStrings.emplace_back(*entry);
    }
    envStrings.insert(envStrings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0)
            _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // The anonymous memory is sampled while the child runs: the kernel keeps the peak of the
    // whole resident set only, and the share of it that maps shared libraries moves by more
    // than a megabyte with what else the machine is doing.
    long peakAnonymous = 0;
    const std::string statusFile = "/proc/" + std::to_string(child) + "/status";
    for (;;) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child)
            break;
        if (ended != 0)
            throw std::runtime_error("waitpid failed");
        peakAnonymous = std::max(peakAnonymous, AnonymousKilobytes(statusFile));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    ProcessResult result;
    result.peakResidentKilobytes = usage.ru_maxrss;
    result.peakAnonymousKilobytes = peakAnonymous;
    // A crash shows as 128 + the signal, as a shell would report it.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.standardOutput = TestSupport::ReadFile(outFile);
    result.standardError = TestSupport::ReadFile(errFile);
    return result;
}

}  // namespace MainTest
