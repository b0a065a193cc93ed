#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestFiles.h"

namespace MainTest {

// The shared test files, also under the names the whole-program tests know them by.
using TestSupport::ReadFile;
using TestSupport::ReadLines;
using TestSupport::TempFolder;
using TestSupport::WriteFile;

// What a finished run of a program left behind.
struct ProcessResult {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
    // The child's peak resident memory, as the kernel reports it.
    long peakResidentKilobytes = 0;
    // The most anonymous memory (heap and stacks, no mapped files) seen while it ran, sampled
    // every few milliseconds.
    long peakAnonymousKilobytes = 0;
};

// Runs `program` with `args` to completion, capturing both output streams. The child has this
// process's environment with `environment` ("NAME=value" entries) on top.
[[nodiscard]] ProcessResult RunProcess(const std::filesystem::path& program,
                                       const std::vector<std::string>& args,
                                       const std::vector<std::string>& environment = {});

}  // namespace MainTest
